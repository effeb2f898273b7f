#include "platform/hardware.h"

#include "platform/memory_map.h"

namespace platform {
namespace {

volatile uint32_t& uart_register(uintptr_t offset) {
    return *reinterpret_cast<volatile uint32_t*>(UART_ADDRESS + offset);
}

}  // namespace

uint32_t read_line_status() {
    return uart_register(UART_LSR);
}

void write_transmit_register(uint32_t word) {
    uart_register(UART_THR) = word;
}

void spin_forever() {
    for (;;) {
        asm volatile("");  // C++ may assume that a loop with no side effect ends
    }
}

}  // namespace platform
