#include "console/uart.h"

#include "platform/hardware.h"
#include "platform/memory_map.h"

namespace {

void wait_until_holding_register_is_empty() {
    while ((platform::read_line_status() & UART_LSR_THRE) == 0) {
    }
}

}  // namespace

void uart_putc(uint32_t character) {
    // The boot firmware may have left a character behind; we leave none for the kernel to lose.
    wait_until_holding_register_is_empty();
    platform::write_transmit_register(character);
    wait_until_holding_register_is_empty();
}
