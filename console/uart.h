#pragma once

#include <stdint.h>

// Sends bits 0 to 7 of `character`, and returns when the transmit holding register is empty again.
// The UART is used as the boot firmware set it up. There is no time-out.
void uart_putc(uint32_t character);
