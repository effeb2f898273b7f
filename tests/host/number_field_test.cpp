/*
 * Calls print_number with a table of settings and compares the returned length and the characters
 * with the expected field, in a buffer of exactly the field's size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/number.h"

namespace {

// The width counts the sign and is a minimum: 42, negative, at width 5 gives -0042, and 123 at
// width 2 still gives -123. A pad of '0' goes after the sign, another pad before it, and left
// adjustment fills with blanks even where the pad is '0'.
TEST(NumberField, HasTheRightTextAndStaysInsideItsLength) {
    const struct {
        uint32_t value, base;
        bool negative;
        // A negative width acts as none: INT32_MIN gives plain -5.
        int32_t width;
        bool left_adjust;
        char pad;
        bool upper_case;
        std::string field;
    } cases[] = {
        {0, 10, false, 0, false, ' ', false, "0"},
        {8, 8, false, 0, false, ' ', false, "10"},
        {42, 10, false, 5, false, '0', false, "00042"},
        {42, 10, false, 5, true, '0', false, "42   "},
        {42, 10, true, 5, false, '0', false, "-0042"},
        {42, 10, true, 4, false, '0', false, "-042"},
        {42, 10, true, 3, false, '0', false, "-42"},
        {42, 10, true, 5, false, ' ', false, "  -42"},
        {42, 10, true, 5, true, '0', false, "-42  "},
        {7, 10, true, 4, false, '*', false, "**-7"},
        {0, 10, true, 4, false, '0', false, "-000"},
        {123, 10, true, 2, false, '0', false, "-123"},
        {5, 10, true, INT32_MIN, false, '0', false, "-5"},
        {0x9af, 16, false, 0, false, ' ', false, "9af"},
        {0x9af, 16, false, 0, false, ' ', true, "9AF"},
        {35, 36, false, 0, false, ' ', false, "z"},
        {0xffffffff, 2, true, 0, false, ' ', false, "-" + std::string(32, '1')},
    };
    for (const auto& c : cases) {
        std::vector<char> buffer(c.field.size());  // not a byte to spare
        const int32_t length = print_number(buffer.data(), c.value, c.base, c.negative, c.width,
                                            c.left_adjust, c.pad, c.upper_case);
        EXPECT_EQ(length, std::ssize(c.field)) << c.field;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.field);
    }
}

}  // namespace
