// The adapter to the LZMA SDK's decoder (9.22), which is stricter than stored streams allow in
// some ways and more lenient than a boot can afford in others.

#include "loader/decode.h"

#include <LzmaDec.h>

#include "loader/stream.h"
#include "platform/areas.h"
#include "platform/memory_map.h"

namespace {

// The range decoder starts on this many bytes.
constexpr uint32_t min_body_size = 5;

// What the SDK leaves in remainLen after an end marker: one more than the longest match.
constexpr unsigned end_marker_length = 274;

SRes feed(CLzmaDec& decoder, const Byte* input, SizeT size) {
    ELzmaStatus status;
    const SRes result =
        LzmaDec_DecodeToDic(&decoder, kernel_size, input, &size, LZMA_FINISH_ANY, &status);
    return result == SZ_OK && status == LZMA_STATUS_NEEDS_MORE_INPUT ? SZ_ERROR_INPUT_EOF : result;
}

}  // namespace

decode_result decode_payload() {
    decoder_state.probabilities = platform::probability_workspace();

    // A larger kernel would overwrite the running loader.
    if (kernel_size > MAX_KERNEL_SIZE || payload_cursor.bytes_left < min_body_size) {
        return decode_result::data_error;
    }

    // The SDK allocates nothing when it is handed its memory; it sets the other fields itself.
    CLzmaDec decoder;
    decoder.prop.lc = decoder_state.lc;
    decoder.prop.lp = decoder_state.lp;
    decoder.prop.pb = decoder_state.pb;
    decoder.prop.dicSize = UINT32_MAX;  // only the bytes written so far bound a distance
    decoder.probs = decoder_state.probabilities;
    decoder.dic = platform::kernel_output();
    decoder.dicBufSize = kernel_size;
    LzmaDec_Init(&decoder);

    // The body's first byte carries no information, but the SDK refuses any value other than 0.
    const Byte first_byte = 0;
    feed(decoder, &first_byte, 1);
    const SRes result = feed(decoder, payload_cursor.next_byte + 1, payload_cursor.bytes_left - 1);

    // After an end marker the SDK also wants its range decoder flushed, which nothing here needs.
    const bool finished = result == SZ_OK || decoder.remainLen == end_marker_length;

    // With no byte decoded, the jump would land in the loader's load-time copy and boot for ever.
    return finished && decoder.dicPos > 0 ? decode_result::success : decode_result::data_error;
}
