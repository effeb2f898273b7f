// The processor instructions that C++ has no form for. For the board only.
#pragma once

#include <stdint.h>

#include "platform/link_symbols.h"
#include "platform/memory_map.h"
#include "platform/mips.h"

// The values of a0 to a3 with which the boot firmware entered the image. They are a matter between
// it and the kernel.
struct boot_args {
    uint32_t a0, a1, a2, a3;
};

namespace platform {

inline void write_back_and_invalidate_data_line(uint32_t address) {
    asm volatile("cache %0, 0(%1)" : : "i"(HIT_WRITEBACK_INV_D), "r"(address) : "memory");
}

inline void invalidate_instruction_line(uint32_t address) {
    asm volatile("cache %0, 0(%1)" : : "i"(HIT_INVALIDATE_I), "r"(address) : "memory");
}

// Jumps to `entry` with `arguments` in a0 to a3 and the stack empty, as start-up made it. A C++
// call would not do: it would keep the caller's frame.
[[noreturn]] inline void jump_to_kernel(uint32_t entry, const boot_args& arguments) {
    register uint32_t a0 asm("$4") = arguments.a0;
    register uint32_t a1 asm("$5") = arguments.a1;
    register uint32_t a2 asm("$6") = arguments.a2;
    register uint32_t a3 asm("$7") = arguments.a3;
    asm volatile(
        ".set push          \n"
        ".set noreorder     \n"
        "jr     %0          \n"
        " addiu $sp, %1, %2 \n"
        ".set pop"
        :
        : "r"(entry), "r"(stack_top), "i"(-ARGUMENT_SAVE_AREA), "r"(a0), "r"(a1), "r"(a2), "r"(a3)
        : "memory");
    __builtin_unreachable();
}

}  // namespace platform
