#pragma once

enum class decode_result { success, data_error };

// Decodes the stream's body into the kernel output area. Call it after read_stream_header has
// found the header valid. Whatever the body holds, it reads no input outside the body and writes
// only the workspace, the first kernel_size bytes of the output, and decoder_state.probabilities.
//
// success      kernel_size bytes were decoded, or at least one byte and then an end marker.
//              Input that is left over is ignored.
// data_error   the body ends too soon, a match reaches back before the first byte, no byte was
//              decoded at all, or kernel_size is more than fits below the loader.
[[nodiscard]] decode_result decode_payload();
