// Formatted output on the serial console.
//
// A directive is  %[l][-][0][width][.precision]conversion  with its elements in that order. The
// "l" and the precision are ignored, "-" adjusts to the left, and "0" fills numbers with zeros.
//
//     d D  signed decimal      b    binary     x X  hexadecimal, in small or capital letters
//     u U  unsigned decimal    o O  octal      c    character      s  string
//
// Each of these takes one 32-bit argument. Any other conversion byte is printed as it is, and a
// directive cut off by the end of the format prints nothing; neither takes an argument.
//
// A field, or a run of literal text, of more than 256 characters is fatal: in its place comes
// "fatal error in lp_Print!", and the call never returns.
#pragma once

#include <stdarg.h>

// Returns when the whole message has been sent.
void console_printf(const char* format, ...);

// Makes one call of console_write for each literal run, empty ones included, one for each field,
// and a last one with the end marker.
void lp_Print(const char* format, va_list arguments);
