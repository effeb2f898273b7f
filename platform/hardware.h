// What the console needs of the hardware. The image links hardware.cpp; the host tests link a
// stand-in that records the calls.
#pragma once

#include <stdint.h>

namespace platform {

// Each call is exactly one 32-bit access to the UART, made in program order.
[[nodiscard]] uint32_t read_line_status();
void write_transmit_register(uint32_t word);

// Branches to itself until the board is reset.
[[noreturn]] void spin_forever();

}  // namespace platform
