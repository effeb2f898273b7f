#include <gmock/gmock.h>

#include "console/print.h"
#include "tests/host/support/fake_hardware.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

const std::string fatal = "fatal error in lp_Print!";
const std::string spins = "<spins for ever>";

// Prints from a buffer that ends with the format's NUL, so that a read past it is caught.
const fake_hardware& print(const std::string& format, auto... arguments) {
    const std::vector<char> exact(format.c_str(), format.c_str() + format.size() + 1);
    fake_hardware& hardware = fresh_hardware();
    try {
        console_printf(exact.data(), arguments...);
    } catch (const spinning_forever&) {
        hardware.line += spins;
    }
    return hardware;
}

std::string spaces(size_t count) {
    return std::string(count, ' ');
}

TEST(FormattedOutput, DirectiveFormatsExactlyOneWord) {
    const struct {
        std::string format;
        uint32_t word;
        std::string text;
    } cases[] = {
        {"%b", 0xffffffff, std::string(32, '1')},
        {"%o", 0xffffffff, "37777777777"},
        {"%O", 8, "10"},
        {"%u", 0xffffffff, "4294967295"},
        {"%U", 0x80000000, "2147483648"},
        {"%d", 0x7fffffff, "2147483647"},
        {"%d", 0x80000000, "-2147483648"},
        {"%D", -1u, "-1"},
        {"%08x", 0xabc, "00000abc"},
        {"%X", 0xfedcba98, "FEDCBA98"},
        {"%05d", -5u, "-0005"},
        {"%-05d", -5u, "-5   "},
        {"%l-5d", 42, "42   "},
        {"%00005d", 42, "00042"},
        {"%.3d", 1, "1"},
        {"%10.d", 2, "         2"},
        {"%c", 0x141, "A"},
        {"%c", 0xe9, "\xe9"},
        {"%03c", 'A', "  A"},
        {"%-3c", 'A', "A  "},
        {"%c", 0, ""},  // it looks like the end marker
        {"%2c", 0, " \0"s},
        // Widths that wrap: to 1, to -1 and to the most negative number.
        {"%4294967297d", 3, "3"},
        {"%4294967295d", 3, "3"},
        {"%4294967295c", 'A', ""},
        {"%2147483648c", 'A', ""},
    };
    for (const auto& [format, word, text] : cases) {
        EXPECT_EQ(print(format + "|%d", word, 7).line, text + "|7") << format;
    }
}

TEST(FormattedOutput, StringIsFilledWithSpacesAndNeverCut) {
    const struct {
        std::string format, string, text;
    } cases[] = {
        {"%s", "", ""},
        {"%s", "1%d", "1%d"},
        {"%06s", "abc", "   abc"},
        {"%-6s", "abc", "abc   "},
        {"%2.1s", "abcd", "abcd"},
        {"%2147483648s", "abc", "abc"},
    };
    for (const auto& [format, string, text] : cases) {
        EXPECT_EQ(print(format + "|%d", string.c_str(), 7).line, text + "|7") << format;
    }
}

TEST(FormattedOutput, UnknownConversionIsPrintedAndTakesNoWord) {
    const std::pair<std::string, std::string> cases[] = {
        {"%%", "%"},    {"%999%", "%"}, {"%i%B%C%S%p", "iBCSp"}, {"%\xb5", "\xb5"},
        {"%-ld", "ld"}, {"%lld", "ld"}, {"%0-5d", "-5d"},        {"%..d", ".d"},
    };
    for (const auto& [format, text] : cases) {
        EXPECT_EQ(print(format + "|%d", 7).line, text + "|7") << format;
    }
}

TEST(FormattedOutput, SinkGetsEachRunAndFieldAndThenTheEndMarker) {
    EXPECT_THAT(print("").sink_calls, ElementsAre("", "\0"s));
    EXPECT_THAT(print("%d", 5).sink_calls, ElementsAre("", "5", "", "\0"s));
    EXPECT_THAT(print("at %08x...\n", 0x80060000).sink_calls,
                ElementsAre("at ", "80060000", "...\n", "\0"s));
}

TEST(FormattedOutput, FormatMayEndInsideADirective) {
    for (const char* format : {"abc%", "abc%l", "abc%-", "abc%0", "abc%999", "abc%.", "abc%.1"}) {
        EXPECT_THAT(print(format).sink_calls, ElementsAre("abc", "", "\0"s)) << format;
    }
}

TEST(FormattedOutput, RunsAndFieldsOf256CharactersAreWritten) {
    const std::string longest(256, 'x');
    EXPECT_EQ(print(longest + "%s" + longest, longest.c_str()).line, longest + longest + longest);
    EXPECT_EQ(print("%256d", 1).line, spaces(255) + "1");
    EXPECT_EQ(print("%-256c", 'A').line, "A" + spaces(255));
    EXPECT_EQ(print("%256s", "ab").line, spaces(254) + "ab");
}

TEST(FormattedOutput, RunOrFieldOf257CharactersIsFatalAndNothingFollows) {
    const std::string too_long(257, 'x');
    EXPECT_EQ(print("%d" + too_long, 1).line, "1" + fatal + spins);
    EXPECT_EQ(print("a%sb", too_long.c_str()).line, "a" + fatal + spins);
    EXPECT_EQ(print("a%257sb", "").line, "a" + fatal + spins);
    EXPECT_EQ(print("a%257cb", 'A').line, "a" + fatal + spins);
    EXPECT_EQ(print("a%257db", 1).line, "a" + fatal + spins);
    EXPECT_THAT(print("a%2147483647db", 1).sink_calls, ElementsAre("a", fatal));
}

}  // namespace
