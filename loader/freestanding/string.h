// The image has no C library. This is all that the LZMA SDK's decoder wants of <string.h>, and it
// copies only the last few bytes of a stream that is cut off.
#pragma once

#include <stddef.h>

static inline void* memcpy(void* destination, const void* source, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        ((unsigned char*)destination)[i] = ((const unsigned char*)source)[i];
    }
    return destination;
}
