#include "loader/stream.h"

#include "platform/areas.h"

stream_cursor payload_cursor;
decoder_parameters decoder_state;
uint32_t kernel_size;

namespace {

constexpr uint32_t lc_values = 9;
constexpr uint32_t lp_values = 5;
constexpr uint32_t pb_values = 5;

// No bound check: only the header is read this way, and the build refuses a shorter stream.
uint32_t read_payload_byte() {
    --payload_cursor.bytes_left;
    return *payload_cursor.next_byte++;
}

uint32_t read_little_endian_word() {
    uint32_t word = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        word |= read_payload_byte() << shift;
    }
    return word;
}

}  // namespace

header_result read_stream_header() {
    payload_cursor.next_byte = platform::stream_start();
    payload_cursor.bytes_left =
        static_cast<uint32_t>(platform::stream_end() - payload_cursor.next_byte);

    const uint32_t properties = read_payload_byte();
    read_little_endian_word();  // dictionary_size: the whole output serves as the dictionary
    kernel_size = read_little_endian_word();
    read_little_endian_word();  // the high half of uncompressed_size

    if (properties >= lc_values * lp_values * pb_values) {
        return header_result::invalid_properties;
    }
    decoder_state.pb = properties / lc_values / lp_values;
    decoder_state.lp = properties / lc_values % lp_values;
    decoder_state.lc = properties % lc_values;
    return header_result::valid;
}
