#include <gmock/gmock.h>

#include "tests/image/support/traced_board.h"

namespace {

using namespace std::string_literals;

// The whole image file for a raw image, field by field.
bytes expected_image_file(const bytes& raw) {
    bytes file;
    const auto text = [&](const std::string& content) {
        file.insert(file.end(), content.begin(), content.end());
    };
    const auto fields = [&](int size, std::initializer_list<uint32_t> values) {
        for (const uint32_t value : values) {
            for (int byte = size; byte-- > 0;) {
                file.push_back(static_cast<uint8_t>(value >> 8 * byte));
            }
        }
    };
    const auto size = static_cast<uint32_t>(raw.size());
    const uint32_t tables = 0x1000 + size;

    text("\177ELF\1\2\1\0\0\0\0\0\0\0\0\0"s);
    fields(2, {2, 8});                                    // an executable for MIPS
    fields(4, {1, load_address, 0x34, tables + 212, 0});  // version, entry, two tables, flags
    fields(2, {52, 32, 1, 40, 5, 4});                     // the tables' sizes
    fields(4, {1, 0x1000, load_address, load_address, size, size, 5, 0x1000});  // the segment
    file.resize(0x1000);
    file.insert(file.end(), raw.begin(), raw.end());

    // Symbols: name, value, size, and in one word the type, the visibility and the section.
    fields(4, {0, 0, 0, 0});
    fields(4, {0, load_address, 0, 0x03000001});
    fields(4, {1, load_address, 0, 0x10000001});
    fields(4, {9, size, 0, 0x1000fff1});
    fields(4, {33, load_address, 0, 0x10000001});
    fields(4, {58, load_address + size, 0, 0x10000001});
    text("\0startup\0_binary_loader_bin_size\0_binary_loader_bin_start\0_binary_loader_bin_end\0"s);
    text("\0.symtab\0.strtab\0.shstrtab\0.text\0\0\0"s);

    // Sections: name, type, flags, address, offset, size, link, info, alignment, entry size.
    fields(4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    fields(4, {27, 1, 6, load_address, 0x1000, size, 0, 0, 1, 0});
    fields(4, {1, 2, 0, 0, tables, 96, 3, 2, 4, 16});
    fields(4, {9, 3, 0, 0, tables + 96, 81, 0, 0, 1, 0});
    fields(4, {17, 3, 0, 0, tables + 177, 33, 0, 0, 1, 0});
    return file;
}

TEST(ImageFile, WrapsTheRawImageToTheByte) {
    for (const size_t kernel_size : {1u, 5u, 9u, 13u, 100'000u}) {
        build_image(noise(kernel_size));
        EXPECT_TRUE(same(emulator::read_file(output_folder() / "loader.elf"),
                         expected_image_file(emulator::read_file(output_folder() / "loader.bin"))))
            << "kernel of " << kernel_size << " bytes";
    }
}

TEST(ImageFile, StreamDeclaresItsSettingsAndSizeAndHasNoEndMarker) {
    built_image image = build_image(noise(0x1234));
    const auto stream = image.raw.begin() + image.offset("payload_start");
    EXPECT_EQ(bytes(stream, stream + 13),
              (bytes{0x6d, 0, 0, 0x80, 0, 0x34, 0x12, 0, 0, 0, 0, 0, 0}));

    // With an end marker behind the last byte, a far larger size would still boot.
    stream[7] = 1;
    EXPECT_EQ(traced_board().boot(image).how, emulator::ending::halted);
}

TEST(ImageFile, ReadOnlyDataAreTheEmptyStringAndTenAlignedMessages) {
    const built_image image = build_image(noise(1));
    const std::string area(image.raw.begin() + image.offset("end_marker"),
                           image.raw.begin() + image.offset("payload_start"));
    EXPECT_EQ(image.offset("end_marker") % 4, 0);

    words strings;
    std::string rebuilt;
    while (rebuilt.size() < area.size()) {
        strings.emplace_back(area.c_str() + rebuilt.size());
        rebuilt += strings.back() + std::string(4 - strings.back().size() % 4, '\0');
    }
    EXPECT_EQ(area, rebuilt);
    ASSERT_EQ(strings.size(), 11);
    EXPECT_EQ(strings.front(), "");
}

}  // namespace
