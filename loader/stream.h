// Opening the payload stream, which is in the LZMA-alone format. Its lzma_header is 13 bytes:
//
//     offset 0   properties          (pb * 5 + lp) * 9 + lc
//     offset 1   dictionary_size     32 bits, little-endian; not used
//     offset 5   uncompressed_size   64 bits, little-endian; the low half is kernel_size
//
// The compressed body follows. There is no magic number and no checksum.
#pragma once

#include <stdint.h>

struct stream_cursor {
    uint32_t bytes_left;
    const uint8_t* next_byte;
};

struct decoder_parameters {
    uint32_t lc;              // literal context bits, 0 to 8
    uint32_t lp;              // literal position bits, 0 to 4
    uint32_t pb;              // position bits, 0 to 4
    uint32_t* probabilities;  // the workspace; set by decode_payload
};

// Seven of the eight BSS words. The link map places them by name.
extern stream_cursor payload_cursor;
extern decoder_parameters decoder_state;
extern uint32_t kernel_size;

enum class header_result { valid, invalid_properties };

// Reads the header. Whatever the result, kernel_size is set and payload_cursor stands on the body;
// lc, lp and pb are set only if the result is valid. No field but the properties is judged.
[[nodiscard]] header_result read_stream_header();
