#pragma once

#include <stdint.h>

// Takes the `length` bytes at `data`, which need no terminator and may include NULs. Two kinds of
// call write nothing: a `length` of 0 or less, and the end marker that closes a message, which is
// one NUL byte with a `length` of 1.
using output_sink = void(uint32_t argument, const char* data, int32_t length);

// The console's sink. Sends a carriage return *after* every line feed, ignores `argument`, and
// returns when the last byte has left the UART's holding register.
output_sink console_write;
