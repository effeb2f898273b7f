#include "console/number.h"

namespace {

char digit_character(uint32_t digit, bool upper_case) {
    if (digit < 10) {
        return static_cast<char>('0' + digit);
    }
    return static_cast<char>(upper_case ? 'A' + (digit - 10) : 'a' + (digit - 10));
}

// Returns the length of the filled field.
int32_t fill(char* buffer, int32_t length, int32_t width, char pad) {
    while (length < width) {
        buffer[length++] = pad;
    }
    return length;
}

void reverse(char* buffer, int32_t length) {
    for (char *low = buffer, *high = buffer + length - 1; low < high; ++low, --high) {
        const char held = *low;
        *low = *high;
        *high = held;
    }
}

}  // namespace

int32_t print_number(char* buffer, uint32_t value, uint32_t base, bool negative, int32_t width,
                     bool left_adjust, char pad, bool upper_case) {
    // Division yields the last digit first, so the field is built backwards and then turned round.
    int32_t length = 0;
    do {
        buffer[length++] = digit_character(value % base, upper_case);
        value /= base;
    } while (value != 0);

    const int32_t digits = length;
    if (negative) {
        buffer[length++] = '-';
    }
    if (!left_adjust) {
        length = fill(buffer, length, width, pad);
        if (negative && pad == '0') {  // the sign goes in front of the zeros
            buffer[digits] = '0';
            buffer[length - 1] = '-';
        }
    }
    reverse(buffer, length);
    return fill(buffer, length, width, ' ');
}
