/*
 * Boots whole loader images on the emulated board and judges the part from the loader's main
 * routine on: console text, cache operations, the RAM left behind and how the boot ends. A test
 * builds an image around a kernel, may overwrite some of its bytes, and boots it on a fresh board.
 * The board's trace of the main sequence is then compared with text and cache events put together
 * here. Text that no cache operation interrupts arrives as one entry, so the expected strings are
 * joined the same way.
 */
#include <gmock/gmock.h>

#include "tests/image/support/traced_board.h"

namespace {

using emulator::ending;
using testing::ElementsAre;

const std::string banner =
    "\n\r\n\rKelvarn kernel loader for AR7XXX/AR9XXX\n\r"
    "Big-endian MIPS32, LZMA-compressed kernel\n\r";
const std::string done = banner + "Decompressing kernel... done!\n\r";
const std::string starting = "Starting kernel at 80060000...\n\r\n\r";
const std::string halt = "\n\rSystem halted!\n\r";
// The properties are judged before the decompressing message begins, so it is absent here. A data
// error ends that message's line instead.
const std::string bad_properties = banner + "Incorrect LZMA stream properties!\n\r" + halt;
const std::string data_error = banner + "Decompressing kernel... failed, data error!\n\r" + halt;

// The two texts are separate entries only because cache operations come between them. With 0 lines
// the board would record one joined string.
trace successful_boot(uint32_t kernel_lines) {
    return trace{done} + cache_maintenance(load_address, kernel_lines) + trace{starting};
}

// Works on a copy, so one built image serves many cases. The damage must end inside the image.
built_image overwritten(built_image image, size_t offset, const bytes& damage) {
    std::ranges::copy(damage, &image.raw.at(offset));
    return image;
}

TEST(MainSequence, DecodesFlushesEveryLineOfTheKernelAndHandsOver) {
    // A partial line counts as a whole one, so 33 bytes need 2 lines. The largest kernel reaches
    // from 80060000 right up to the link address 81800000: 24'772'608 / 32 = 774'144 lines.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {1, 1}, {32, 1}, {33, 2}, {room_below_loader, 774'144}};
    for (const auto& [size, lines] : cases) {
        SCOPED_TRACE(testing::Message() << "kernel of " << size << " bytes");
        bytes kernel = noise(std::min(size, 5000u));
        // The filler goes in front and compresses well, so even the largest kernel gives a short
        // stream that still ends in noise.
        kernel.insert(kernel.begin(), size - kernel.size(), 0x11);
        const built_image image = build_image(kernel);
        const uint32_t body = image.symbols.at("payload_start") + 13;
        const uint32_t stack_top = image.symbols.at("stack_top");

        traced_board board;
        const emulator::outcome result = board.boot(image);
        ASSERT_EQ(result.how, ending::kernel_entered) << describe(result);
        EXPECT_EQ(result.registers, firmware_arguments);
        EXPECT_EQ(board.general_register(board.sp), stack_top - 16);
        EXPECT_TRUE(same(board.main_sequence, successful_boot(lines)));
        EXPECT_TRUE(same(board.copy_of_ram(load_address, size), kernel));
        EXPECT_THAT(board.bss_words(image),
                    ElementsAre(image.symbols.at("payload_end") - body, body, 1, 2, 2, stack_top,
                                size, load_address));
    }
}

TEST(MainSequence, WritesNoRamButItsOwnAndTheKernels) {
    const built_image image = build_image(emulator::read_file("/bin/sh"));
    traced_board board;
    ASSERT_EQ(board.boot(image).how, ending::kernel_entered);

    constexpr uint32_t ram_address = 0x80000000;
    bytes expected(32 << 20, board.ram_fill);
    const auto place = [&](uint32_t address, const bytes& content) {
        std::ranges::copy(content, &expected[address - ram_address]);
    };
    const auto allow = [&](uint32_t address, uint32_t size) {
        place(address, board.copy_of_ram(address, size));
    };
    place(load_address, image.raw);
    // The kernel is decoded over the image that was booted, so it must be placed second. Where it
    // is shorter, the rest of the image still shows.
    place(load_address, image.kernel);
    place(link_address, image.raw);
    allow(image.symbols.at("bss_start"), 32);
    // Allowed ranges are copied from the board and so always match. Only 512 bytes of the stack
    // are allowed, so a deeper stack would show up as a difference.
    allow(image.symbols.at("stack_top") - 512, 512 + 31'960);
    EXPECT_TRUE(same(board.copy_of_ram(ram_address, expected.size()), expected));

    // The cells are 32 bits wide and fill the workspace to its end.
    EXPECT_LT(emulator::big_endian(board.ram(image.symbols.at("stack_top") + 31'956, 4)), 2048);
}

TEST(MainSequence, DamagedStreamHaltsWithItsMessageAndNoCacheOperation) {
    const built_image image = build_image(noise(1000));
    // The stream's header has the properties at byte 0, the dictionary size at 1 and the
    // little-endian size at 5; the body follows at 13. Properties go up to 224, so 225 is the
    // first bad value. The size of 1000 is stored as e8 03 00 00: zeroing two bytes gives 0, and a
    // 1 at byte 7 gives 66'536.
    const struct {
        const char* name;
        size_t offset;  // in the stream
        bytes damage;
        const std::string& console;
    } cases[] = {
        {"properties of 225", 0, {225}, bad_properties},
        {"header erased", 0, bytes(13, 0xff), bad_properties},
        {"properties of 224", 0, {224}, data_error},
        {"size of 0", 5, {0, 0}, data_error},
        {"size beyond the body", 7, {1}, data_error},
        {"size erased", 5, bytes(8, 0xff), data_error},
        {"body erased", 13, bytes(512, 0xff), data_error},
    };
    for (const auto& [name, offset, damage, console] : cases) {
        SCOPED_TRACE(name);
        // In 32 MiB that workspace would not fit, as the loader is linked 24 MiB into RAM.
        traced_board board(64);  // properties of 224 need a workspace of 12 MiB
        const emulator::outcome result =
            board.boot(overwritten(image, image.offset("payload_start") + offset, damage));
        EXPECT_EQ(result.how, ending::halted) << describe(result);
        EXPECT_THAT(board.main_sequence, ElementsAre(console));
    }
}

TEST(MainSequence, DictionarySizeAndHighHalfOfTheSizeAreIgnored) {
    built_image image = build_image(emulator::read_file("/bin/sh"));
    image = overwritten(image, image.offset("payload_start") + 1, bytes(4, 0));
    image = overwritten(image, image.offset("payload_start") + 9, bytes(4, 0xff));
    traced_board board;
    EXPECT_EQ(board.boot(image).how, ending::kernel_entered);
    EXPECT_TRUE(same(board.copy_of_ram(load_address, image.kernel.size()), image.kernel));
}

// No stream leads to an empty range, so the word is changed once the kernel has been decoded.
TEST(MainSequence, CacheMaintenanceFollowsTheStoredSizeDownToNothing) {
    const built_image image = build_image(noise(100));
    traced_board board;
    board.in_main = [&] {
        // True only between the exclamation mark and the line end that follows it, which is after
        // decoding and before the cache loop.
        if (board.console().ends_with("done!")) {
            std::ranges::fill(board.ram(image.symbols.at("kernel_size"), 4), 0);
        }
    };
    EXPECT_EQ(board.boot(image).how, ending::kernel_entered);
    EXPECT_THAT(board.main_sequence, ElementsAre(done + starting));
}

// The loader's own messages use one directive only; others are written over it here.
TEST(MainSequence, FormatterBehavesOnTheBoardAsOnTheHost) {
    const built_image image = build_image(noise(1));
    const size_t directive = std::string(image.raw.begin(), image.raw.end()).find("%08x");
    // Each format gets the argument 80060000. As a signed number that is -2147090432, 11
    // characters, so a width of 12 adds one space. As a character it is the low byte, 0, and the
    // explicit length of 9 keeps that NUL in the string.
    const struct {
        std::string format, text;
        ending how;
    } cases[] = {
        {"%12d", " -2147090432...\n\r\n\r", ending::kernel_entered},
        {"%-2c", std::string("\0 ...\n\r\n\r", 9), ending::kernel_entered},
        {"%257x", "fatal error in lp_Print!", ending::halted},
    };
    for (const auto& [format, text, how] : cases) {
        traced_board board;
        EXPECT_EQ(board.boot(overwritten(image, directive, {format.begin(), format.end()})).how,
                  how)
            << format;
        EXPECT_EQ(board.console(), done + "Starting kernel at " + text);
    }
}

}  // namespace
