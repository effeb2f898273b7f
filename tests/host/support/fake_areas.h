// The host's stand-in for platform/areas.h. Each buffer is a heap block of its own, so that with an
// exact size AddressSanitizer catches the first byte outside it.
#pragma once

#include <cstdint>
#include <vector>

using bytes = std::vector<uint8_t>;

struct fake_areas {
    bytes stream;
    std::vector<uint32_t> workspace;
    bytes output;
};

// Empties the buffers and clears the loader's words, as start-up does.
fake_areas& fresh_areas();
