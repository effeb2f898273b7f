// The emulated board, with a record of all that a boot does besides computing. It fails
// the test if the main sequence reaches RAM through any window but kseg0.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "emulator/board.h"
#include "tests/image/support/workshop.h"

constexpr emulator::arguments firmware_arguments{0x00000000, 0xffffffff, 0x80001234, 0x7654abcd};

// In order of occurrence, each one of
//
//     "mfc0 12"    "mtc0 12 10400000"    "ehb"    "sync"    "cache 15 81800000"
//
// or all the text that the UART sent between two of those. Start-up's trace also has each of its
// accesses to memory: "load 80060000", "store 81800000".
using trace = std::vector<std::string>;

class traced_board : std::ostringstream, public emulator::board {
public:
    explicit traced_board(uint32_t ram_mib = 32);

    emulator::outcome boot(const built_image& image, uint32_t address = load_address);

    [[nodiscard]] bytes copy_of_ram(uint32_t address, size_t size);
    [[nodiscard]] std::vector<uint32_t> bss_words(const built_image& image);

    // Called before the first instruction of the main sequence, and before each from then on.
    std::function<void()> at_main = [] {};
    std::function<void()> in_main = [] {};

    [[nodiscard]] std::string console() const { return str(); }

    trace startup;
    trace main_sequence;

private:
    void record(uint32_t instruction);
    void record_text();
    void check_window(uint32_t address);

    uint32_t main_address_ = 0;
    trace* events_ = nullptr;
    size_t text_recorded_ = 0;
    bool strayed_ = false;
};

// The text of an event, from a printf format with one or two words.
std::string formatted(const char* format, uint32_t first, uint32_t second = 0);

// The accesses that copy, or clear, `count` words upward.
trace word_copy(uint32_t from, uint32_t to, uint32_t count);
trace word_stores(uint32_t to, uint32_t count);

// Both cache operations on each of `count` lines.
trace cache_maintenance(uint32_t first_line, uint32_t count);

trace operator+(trace first, const trace& second);

// Says where two long sequences part, which a plain comparison does not.
template <typename Element>
testing::AssertionResult same(const std::vector<Element>& actual,
                              const std::vector<Element>& expected) {
    const auto [left, right] = std::ranges::mismatch(actual, expected);
    if (left == actual.end() && right == expected.end()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "element " << left - actual.begin() << " is "
           << (left == actual.end() ? "missing" : testing::PrintToString(*left)) << ", expected "
           << (right == expected.end() ? "the end" : testing::PrintToString(*right));
}
