// The main sequence: everything from the end of start-up to the kernel's first instruction.

#include <stdint.h>

#include "console/print.h"
#include "loader/decode.h"
#include "loader/stream.h"
#include "platform/cpu.h"
#include "platform/hardware.h"
#include "platform/memory_map.h"

// The last of the eight BSS words. The link map places it by name.
uint32_t kernel_address;

namespace {

[[noreturn]] void halt_system() {
    console_printf("\nSystem halted!\n");
    platform::spin_forever();
}

// The decoder wrote through the data cache, which instruction fetch does not look into, and the
// instruction cache may still hold the start-up code that ran from the same addresses.
void make_fetchable(uint32_t address, uint32_t size) {
    if (size == 0) {
        return;
    }
    constexpr uint32_t line_mask = ~uint32_t{CACHE_LINE_SIZE - 1};
    const uint32_t last_line = (address + size - 1) & line_mask;
    for (uint32_t line = address & line_mask;; line += CACHE_LINE_SIZE) {
        platform::write_back_and_invalidate_data_line(line);
        platform::invalidate_instruction_line(line);
        if (line == last_line) {
            return;
        }
    }
}

}  // namespace

// Entered once, by start-up, at the link address and with the BSS cleared.
extern "C" [[noreturn]] void decompress_and_boot(uint32_t a0, uint32_t a1, uint32_t a2,
                                                 uint32_t a3) {
    const boot_args arguments{a0, a1, a2, a3};

    console_printf("\n\nKelvarn kernel loader for AR7XXX/AR9XXX\n");
    console_printf("Big-endian MIPS32, LZMA-compressed kernel\n");

    kernel_address = KERNEL_ADDRESS;
    if (read_stream_header() == header_result::invalid_properties) {
        console_printf("Incorrect LZMA stream properties!\n");
        halt_system();
    }

    console_printf("Decompressing kernel... ");
    if (decode_payload() == decode_result::data_error) {
        console_printf("failed, ");
        console_printf("data error!\n");
        halt_system();
    }
    console_printf("done!\n");

    const uint32_t entry = kernel_address;
    make_fetchable(entry, kernel_size);
    console_printf("Starting kernel at %08x...\n\n", entry);
    platform::jump_to_kernel(entry, arguments);
}
