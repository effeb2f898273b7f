// Where the decoding finds its memory. The image links areas.cpp, which answers from the link map;
// the host tests link a stand-in that answers with buffers of the exact size.
#pragma once

#include <stdint.h>

namespace platform {

// The payload stream: at least its 13 header bytes, and never written.
[[nodiscard]] const uint8_t* stream_start();
[[nodiscard]] const uint8_t* stream_end();

// Room for 1846 + (768 << (lc + lp)) cells. Nothing reserves it: it is the RAM above the stack.
[[nodiscard]] uint32_t* probability_workspace();

// Room for the kernel, up to MAX_KERNEL_SIZE bytes.
[[nodiscard]] uint8_t* kernel_output();

}  // namespace platform
