#pragma once

#include <stdint.h>

// Writes the magnitude `value` in `base` (2 to 36) to `buffer` as one field, with no NUL after it,
// and returns the field's length: the number with its sign, or `width` if that is greater. The
// caller provides room for that length, which is at most the greater of `width` and 33.
//
//     left_adjust    "-42  "    always filled with spaces
//     pad '0'        "-0042"
//     any other pad  "  -42"
[[nodiscard]] int32_t print_number(char* buffer, uint32_t value, uint32_t base, bool negative,
                                   int32_t width, bool left_adjust, char pad, bool upper_case);
