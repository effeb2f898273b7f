/*
 * Turns a boot on the emulated board into two lists of events. The observer set up in the
 * constructor sees each instruction, switches from the start-up trace to the main one at the main
 * routine's address, and passes the instruction to record(). The UART's text gathers in the stream
 * base and is moved into the current trace before the next event, or when the boot ends. The free
 * functions build expected traces from the same event texts.
 */
#include "tests/image/support/traced_board.h"

#include <utility>

namespace {

std::string cache_event(uint32_t operation, uint32_t address) {
    return formatted("cache %02x %08x", operation, address);
}

std::string access_event(bool store, uint32_t address) {
    return formatted(store ? "store %08x" : "load %08x", address);
}

}  // namespace

// The board is handed the stream base of this same object, so that base has to stay first in the
// class's list of bases.
traced_board::traced_board(uint32_t ram_mib) : board(ram_mib, *this) {
    observe([this](uint32_t address, uint32_t instruction) {
        // Comes before the next test, so that the first instruction of the main sequence already
        // gets in_main() and the window check.
        if (events_ == &startup && address == main_address_) {
            events_ = &main_sequence;
            at_main();
        }
        if (events_ == &main_sequence) {
            in_main();
            check_window(address);
        }
        if (events_ != nullptr) {
            record(instruction);
        }
    });
}

emulator::outcome traced_board::boot(const built_image& image, uint32_t address) {
    main_address_ = image.symbols.at("decompress_and_boot");
    events_ = &startup;
    const emulator::outcome result = board::boot(image.raw, address, firmware_arguments);
    // Text after the last event is still pending here. It has to be stored while events_ still
    // points to a trace.
    record_text();
    events_ = nullptr;
    return result;
}

bytes traced_board::copy_of_ram(uint32_t address, size_t size) {
    const std::span<uint8_t> content = ram(address, size);
    return {content.begin(), content.end()};
}

std::vector<uint32_t> traced_board::bss_words(const built_image& image) {
    std::vector<uint32_t> values;
    for (uint32_t i = 0; i < 8; ++i) {
        values.push_back(emulator::big_endian(ram(image.symbols.at("bss_start") + 4 * i, 4)));
    }
    return values;
}

void traced_board::record(uint32_t instruction) {
    const uint32_t opcode = instruction >> 26;
    const uint32_t rs = instruction >> 21 & 31;
    const uint32_t rt = instruction >> 16 & 31;
    const uint32_t rd = instruction >> 11 & 31;
    // The 16-bit offset is signed: fffc with a base of 80060004 gives 80060000.
    const auto operand_address = [&] {
        return general_register(rs) + static_cast<uint32_t>(static_cast<int16_t>(instruction));
    };

    std::string what;
    if (instruction == 0x000000c0) {
        what = "ehb";
    } else if (instruction == 0x0000000f) {
        what = "sync";
    } else if (opcode == 0x10) {
        // The value is shown for a write only. On a read the target register still holds its old
        // content.
        what = formatted(rs == 0 ? "mfc0 %u" : "mtc0 %u %08x", rd, general_register(rt));
    } else if (opcode == 0x2f) {
        // Has to be tested before the loads and stores, since 2f lies in their range too.
        what = cache_event(rt, operand_address());
    } else if (opcode >= 0x20 && events_ == &startup) {  // all others from 0x20 up load or store
        // Bit 3 tells a store from a load: lw is 23, sw is 2b.
        what = access_event((opcode & 8) != 0, operand_address());
    } else if (opcode >= 0x20) {
        check_window(operand_address());
        // Leaves without record_text(), so an ordinary access does not split the console text.
        return;
    } else {
        return;
    }
    record_text();
    events_->push_back(what);
}

void traced_board::record_text() {
    if (view().size() > text_recorded_) {
        events_->emplace_back(view().substr(text_recorded_));
        text_recorded_ = view().size();
    }
}

// The UART's window is the board's to check. Only the first stray access is reported.
void traced_board::check_window(uint32_t address) {
    // Addresses below the UART wrap to large numbers, so one comparison covers both ends.
    const bool uart = emulator::physical(address) - emulator::uart_base < emulator::uart_size;
    if (emulator::window(address) != emulator::kseg0 && !uart && !std::exchange(strayed_, true)) {
        ADD_FAILURE() << "the main sequence left kseg0, for " << formatted("%08x", address);
    }
}

std::string formatted(const char* format, uint32_t first, uint32_t second) {
    char text[32];
    // The longest event, such as "cache 15 81800000", has 17 characters. printf ignores the second
    // word if the format does not use it.
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

trace word_copy(uint32_t from, uint32_t to, uint32_t count) {
    trace events;
    for (uint32_t offset = 0; offset < 4 * count; offset += 4) {
        events.push_back(access_event(false, from + offset));
        events.push_back(access_event(true, to + offset));
    }
    return events;
}

trace word_stores(uint32_t to, uint32_t count) {
    trace events;
    for (uint32_t offset = 0; offset < 4 * count; offset += 4) {
        events.push_back(access_event(true, to + offset));
    }
    return events;
}

trace cache_maintenance(uint32_t first_line, uint32_t count) {
    trace events;
    // Each line is written back from the data cache (15) before it is invalidated in the
    // instruction cache (10), so that a later fetch finds the new content in memory.
    for (uint32_t line = first_line; line < first_line + 32 * count; line += 32) {
        events.push_back(cache_event(0x15, line));
        events.push_back(cache_event(0x10, line));
    }
    return events;
}

trace operator+(trace first, const trace& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
