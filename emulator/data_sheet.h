// What the hardware and the boot firmware are like, whatever the loader believes.
//
// platform/memory_map.h has the same numbers, and they are not shared on purpose: a board that took
// them from the loader would agree with any mistake in them.
#pragma once

#include <cstdint>

namespace emulator {

// Two windows on the same 512 MiB of physical addresses.
constexpr uint32_t kseg0 = 0x80000000;  // cached
constexpr uint32_t kseg1 = 0xa0000000;  // uncached

constexpr uint32_t physical(uint32_t address) {
    return address & 0x1fffffff;
}

constexpr uint32_t window(uint32_t address) {
    return address - physical(address);
}

// Where the firmware puts an image and enters it. Kernels for this board are linked for it too.
constexpr uint32_t load_address = 0x80060000;

// A 16550 whose registers are words, 4 bytes apart.
constexpr uint32_t uart_base = 0x18020000;  // physical
constexpr uint32_t uart_size = 0x1000;
constexpr uint32_t uart_transmit_holding = 4 * 0;
constexpr uint32_t uart_line_status = 4 * 5;
constexpr uint32_t uart_holding_register_empty = 1 << 5;

}  // namespace emulator
