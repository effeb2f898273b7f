#include "console/print.h"

#include <stdint.h>

#include "console/number.h"
#include "console/sink.h"
#include "platform/hardware.h"

// External, so that the link map can place it by name at the head of the read-only data.
extern const char end_marker[] = "";

namespace {

constexpr int32_t max_length = 256;  // of a literal run and of a field

struct directive {
    bool left_adjust;
    char pad;
    int32_t width;
    char conversion;
};

// Inlined, so that not even the fatal stop adds a frame to the loader's deepest chain of calls.
[[gnu::always_inline]] inline void write_or_stop(const char* data, int32_t length) {
    if (length > max_length) {
        static constexpr char message[] = "fatal error in lp_Print!";
        console_write(0, message, sizeof message - 1);
        platform::spin_forever();
    }
    console_write(0, data, length);
}

// The number of bytes before the first `stop` or NUL.
int32_t length_up_to(const char* text, char stop) {
    int32_t length = 0;
    while (text[length] != stop && text[length] != '\0') {
        ++length;
    }
    return length;
}

bool skip(const char*& format, char wanted) {
    const bool found = *format == wanted;
    if (found) {
        ++format;
    }
    return found;
}

int32_t read_decimal(const char*& format) {
    uint32_t value = 0;  // unsigned, so that too many digits wrap
    for (; *format >= '0' && *format <= '9'; ++format) {
        value = value * 10 + static_cast<uint32_t>(*format - '0');
    }
    return static_cast<int32_t>(value);
}

// Starts behind the '%' and leaves `format` on the conversion byte, which may be the final NUL.
directive read_directive(const char*& format) {
    skip(format, 'l');
    const bool left_adjust = skip(format, '-');
    const char pad = skip(format, '0') ? '0' : ' ';
    const int32_t width = read_decimal(format);
    if (skip(format, '.')) {
        read_decimal(format);
    }
    return {left_adjust, pad, width, *format};
}

// 0 for a conversion that prints no number.
uint32_t base_of(char conversion) {
    switch (conversion) {
    case 'b':
        return 2;
    case 'o':
    case 'O':
        return 8;
    case 'd':
    case 'D':
    case 'u':
    case 'U':
        return 10;
    case 'x':
    case 'X':
        return 16;
    default:
        return 0;
    }
}

// Each builder returns its field's length, and places nothing if that is over the limit.

int32_t build_number(char* field_buffer, const directive& field, uint32_t base, uint32_t word) {
    if (field.width > max_length) {  // the number itself is 32 characters at most
        return field.width;
    }
    const bool is_signed = field.conversion == 'd' || field.conversion == 'D';
    const bool negative = is_signed && static_cast<int32_t>(word) < 0;
    return print_number(field_buffer, negative ? 0 - word : word, base, negative, field.width,
                        field.left_adjust, field.pad, field.conversion == 'X');
}

// Fills `text` up to `length` with spaces. A negative `length` leaves no room even for the text.
int32_t build_text(char* field_buffer, int32_t length, bool left_adjust, const char* text,
                   int32_t text_length) {
    if (length > max_length) {
        return length;
    }
    for (int32_t i = 0; i < length; ++i) {
        const int32_t source = left_adjust ? i : i - (length - text_length);
        field_buffer[i] = source >= 0 && source < text_length ? text[source] : ' ';
    }
    return length;
}

int32_t build_character(char* field_buffer, const directive& field, uint32_t word) {
    const auto character = static_cast<char>(word);
    const int32_t length = field.width == 0 ? 1 : field.width;
    return build_text(field_buffer, length, field.left_adjust, &character, 1);
}

int32_t build_string(char* field_buffer, const directive& field, const char* string) {
    const int32_t string_length = length_up_to(string, '\0');
    const int32_t length = field.width > string_length ? field.width : string_length;
    return build_text(field_buffer, length, field.left_adjust, string, string_length);
}

}  // namespace

void lp_Print(const char* format, va_list arguments) {
    char field_buffer[max_length];
    for (;;) {
        const int32_t run_length = length_up_to(format, '%');
        write_or_stop(format, run_length);
        format += run_length;
        if (!skip(format, '%')) {
            break;
        }

        const directive field = read_directive(format);
        if (field.conversion == '\0') {
            continue;  // without stepping over the NUL: the next run is empty and the last
        }
        const char* data = field_buffer;
        int32_t length = 1;
        if (field.conversion == 'c') {
            length = build_character(field_buffer, field, va_arg(arguments, uint32_t));
        } else if (field.conversion == 's') {
            length = build_string(field_buffer, field, va_arg(arguments, const char*));
        } else if (const uint32_t base = base_of(field.conversion); base != 0) {
            length = build_number(field_buffer, field, base, va_arg(arguments, uint32_t));
        } else {
            data = format;  // an unknown conversion byte stands for itself
        }
        write_or_stop(data, length);
        ++format;
    }
    console_write(0, end_marker, 1);
}

void console_printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    lp_Print(format, arguments);
    va_end(arguments);
}
