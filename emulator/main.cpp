// kelvarn-board: boots an image file on the emulated board.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "emulator/board.h"
#include "emulator/data_sheet.h"
#include "emulator/files.h"
#include "platform/memory_map.h"

namespace {

using emulator::ending;
using emulator::load_address;

// Also the text of the exception that parse throws, so main prints it for a bad command line.
constexpr char usage[] = R"(usage: kelvarn-board [OPTION]... loader.elf

  --ram-mib=N       the board's RAM (default: 32)
  --run-kernel      let the kernel run to its end, and do not stop at its first instruction
  --bench=SYMBOLS   print the loader's figures in place of its console; takes its symbols.txt

The console goes to standard output, and a line on how the run ended to standard error.
Exit status: 0 kernel entered, 1 halted, 2 faulted, 3 nothing was run.)";

// The order gives the exit statuses 0 to 3 that the usage text promises.
enum exit_status { kernel_entered, halted, faulted, not_run };

// Four values that cannot be mistaken for each other, or for something that the loader made.
constexpr emulator::arguments firmware_arguments{0xa0a0a0a0, 0xa1a1a1a1, 0xa2a2a2a2, 0xa3a3a3a3};

struct options {
    uint32_t ram_mib = 32;
    bool run_kernel = false;
    std::string symbols;
    std::string image;
};

// The whole text must be a decimal number: "64k" stops at the k, and an empty text, a minus sign
// or a value over 32 bits is an error.
bool parse_number(std::string_view text, uint32_t& number) {
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    return error == std::errc{} && end == text.end();
}

options parse(std::span<char*> words) {
    options chosen;
    bool valid = true;
    for (const std::string_view word : words) {
        // Without a '=', find returns npos, and adding 1 wraps to 0. The value is then the whole
        // word, which no branch uses.
        const std::string_view value = word.substr(word.find('=') + 1);
        if (word == "--run-kernel") {
            chosen.run_kernel = true;
        } else if (word.starts_with("--ram-mib=")) {
            valid = valid && parse_number(value, chosen.ram_mib) && chosen.ram_mib > 0;
        } else if (word.starts_with("--bench=")) {
            chosen.symbols = value;
        } else {
            // An unknown option and a second image both end up here and make the command line
            // invalid.
            valid = valid && !word.starts_with('-') && chosen.image.empty();
            chosen.image = word;
        }
    }
    if (!valid || chosen.image.empty()) {
        throw std::runtime_error(usage);
    }
    return chosen;
}

exit_status report(const emulator::outcome& result, std::string_view sequel = "") {
    std::cerr << "board: " << describe(result) << sequel << '\n';
    if (result.how == ending::kernel_entered) {
        return kernel_entered;
    }
    return result.how == ending::halted ? halted : faulted;
}

exit_status run(const options& chosen, const emulator::bytes& image) {
    emulator::board board(chosen.ram_mib, std::cout);
    const emulator::outcome loader = board.boot(image, load_address, firmware_arguments);
    if (loader.how != ending::kernel_entered || !chosen.run_kernel) {
        return report(loader);
    }
    const emulator::outcome kernel = board.run_kernel();
    // A kernel that halts is a success, so the loader's outcome is reported and gives status 0.
    // Otherwise the kernel's own ending counts.
    return kernel.how == ending::halted ? report(loader, ", and ran to its end")
                                        : report(kernel, " (in the kernel)");
}

exit_status bench(const options& chosen, const emulator::bytes& image) {
    const emulator::symbol_table symbols = emulator::read_symbols(chosen.symbols);
    // Collects the console's text, which is not printed, so that standard output holds the figures
    // alone.
    std::ostringstream console;
    emulator::board board(chosen.ram_mib, console);

    // By the stack pointer and not by what was written, so that unused parts of a frame count.
    uint32_t lowest_sp = symbols.at("stack_top");
    board.observe([&](uint32_t, uint32_t) {
        const uint32_t sp = board.general_register(emulator::board::sp);
        if (sp != 0) {  // as it is until start-up sets it
            lowest_sp = std::min(lowest_sp, sp);
        }
    });

    const emulator::outcome result = board.boot(image, load_address, firmware_arguments);
    // After a halt or a fault the figures would describe an unfinished boot, so only the report is
    // made.
    if (result.how == ending::kernel_entered) {
        // The symbol gives an address; the size itself is read from the board's RAM after the
        // loader has run.
        const uint32_t kernel_size = emulator::big_endian(board.ram(symbols.at("kernel_size"), 4));
        // 7,800,000 instructions for a kernel of 100,000 bytes give 78.00, just within the budget.
        std::printf("instructions per kernel byte: %.2f (budget: at most 78; %s in all)\n",
                    static_cast<double>(result.instructions) / kernel_size,
                    std::to_string(result.instructions).c_str());
        std::printf("loader bytes before the payload: %u (budget: at most 10240)\n",
                    symbols.at("payload_start") - LINK_ADDRESS);
        // With stack_top at 0x80800000 and a lowest sp of 0x807ffe40, this prints 448.
        std::printf("deepest stack use in bytes: %u (budget: under 512)\n",
                    symbols.at("stack_top") - lowest_sp);
        // Puts the figures ahead of the report on standard error when both go to the same place.
        std::fflush(stdout);
    }
    return report(result);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const options chosen = parse({argv + 1, argv + argc});
        const emulator::bytes image = emulator::read_image_file(chosen.image);
        return chosen.symbols.empty() ? run(chosen, image) : bench(chosen, image);
    } catch (const std::exception& error) {
        // Bad options, unusable files and an image too large for RAM arrive here as exceptions,
        // each with its message.
        std::cerr << error.what() << '\n';
        return not_run;
    }
}
