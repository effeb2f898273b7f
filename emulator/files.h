// Reading what the build made. Each function throws std::runtime_error, with a sentence that names
// the file, if it cannot be read or is not of the right kind.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace emulator {

using bytes = std::vector<uint8_t>;
using symbol_table = std::map<std::string, uint32_t>;

[[nodiscard]] bytes read_file(const std::string& path);
[[nodiscard]] std::string read_text(const std::string& path);

// The raw image: the one segment of an image file, which is loaded and entered at load_address.
[[nodiscard]] bytes read_image_file(const std::string& path);

// The linked loader's symbols, from a listing by nm.
[[nodiscard]] symbol_table read_symbols(const std::string& path);

// The number in up to four bytes, in the board's byte order.
[[nodiscard]] inline uint32_t big_endian(std::span<const uint8_t> field) {
    uint32_t value = 0;
    for (const uint8_t byte : field) {
        value = value << 8 | byte;
    }
    return value;
}

}  // namespace emulator
