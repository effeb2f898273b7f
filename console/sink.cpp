#include "console/sink.h"

#include "console/uart.h"

void console_write(uint32_t /*argument*/, const char* data, int32_t length) {
    const bool is_end_marker = length == 1 && data[0] == '\0';
    if (is_end_marker) {
        return;
    }
    for (int32_t i = 0; i < length; ++i) {
        // Through int8_t, so that the byte is widened with its sign whether or not char has one.
        const auto byte = static_cast<int8_t>(data[i]);
        uart_putc(static_cast<uint32_t>(byte));
        if (byte == '\n') {
            uart_putc('\r');
        }
    }
}
