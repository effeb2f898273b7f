/*
 * Checks the loader's start-up code, from the first instruction to the entry of the main sequence.
 * Each test puts the processor in a chosen state, hangs a check on the board's at_main hook and
 * boots an image. Afterwards the start-up trace must equal, event by event, a list computed from
 * the image's symbols, the entry address and the initial state. One test varies entry and state;
 * the other varies where the compressed stream ends, and with it the padding and the stack's
 * alignment.
 */
#include <gmock/gmock.h>

#include "tests/image/support/traced_board.h"

namespace {

enum cp0 : unsigned { status = 12, cause = 13, config = 16, watch_lo = 18 };

struct processor_state {
    uint32_t watch_lo, cause, status, config;
    // Start-up clears the low five bits of Status and sets bit 28; the others stay. So 0040ff1f
    // becomes 1040ff00, and 10000000 stays as it is.
    uint32_t status_afterwards;
};

// As unhelpful as a firmware can be that still enters in kernel mode.
constexpr processor_state untidy{0x12345670, 0x00000300, 0x0040ff1f, 0x80008484, 0x1040ff00};

// Nothing to change, and the bits of Status that start-up must keep are the other way round.
constexpr processor_state tidy{0, 0, 0x10000000, 0x80008483, 0x10000000};

// Must come before boot(). These writes are made from outside, so they do not appear in the trace.
void leave_processor(traced_board& board, const processor_state& state) {
    board.write_cp0(watch_lo, state.watch_lo);
    board.write_cp0(cause, state.cause);
    board.write_cp0(status, state.status);
    board.write_cp0(config, state.config);
}

trace expected_startup(const built_image& image, uint32_t entry, const processor_state& state) {
    trace events = {
        "mtc0 18 00000000",
        "mtc0 19 00000000",
        "mtc0 13 00000000",
        "mfc0 12",
        formatted("mtc0 12 %08x", state.status_afterwards),
        "ehb",
        "mfc0 16",
        "mtc0 16 80008483",
        "mtc0 9 00000000",
        "mtc0 11 00000000",
        "ehb",
    };
    // An image entered at its link address is already in place, so neither the copy nor its cache
    // operations are expected.
    if (entry != link_address) {
        const uint32_t size = image.offset("bss_start");
        // Both divisions round down, but only the one by 32 can lose something: 92 bytes are
        // copied as 23 words, and 2 whole lines are maintained.
        events = events + word_copy(entry, link_address, size / 4) +
                 cache_maintenance(link_address, size / 32) + trace{"sync"};
    }
    return events + word_stores(image.symbols.at("bss_start"), 8);
}

void expect_ready_for_main(traced_board& board, const built_image& image) {
    EXPECT_TRUE(same(board.copy_of_ram(link_address, image.raw.size()), image.raw));
    EXPECT_THAT(board.bss_words(image), testing::Each(0));
    // The byte after the cleared words must be untouched, which catches a loop that runs too far.
    EXPECT_EQ(board.ram(image.symbols.at("bss_end"), 1)[0], board.ram_fill);
    EXPECT_EQ(board.general_register(board.sp), image.symbols.at("stack_top") - 16);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(board.general_register(4 + i), firmware_arguments[i]) << "a" << i;
    }
}

TEST(Startup, ReachesTheMainSequenceInTheSameStateFromEveryEntry) {
    const built_image image = build_image(noise(1000));
    const struct {
        const char* name;
        uint32_t address;
        processor_state state;
    } entries[] = {
        {"load address", load_address, untidy},
        {"load address, processor already set up", load_address, tidy},
        {"uncached alias", 0xa0060000, untidy},
        {"other memory below the link address", 0x80a01004, untidy},
        {"other memory above it", 0x81c00000, untidy},
        {"link address", link_address, untidy},
    };
    for (const auto& [name, address, state] : entries) {
        SCOPED_TRACE(name);
        traced_board board;
        leave_processor(board, state);
        board.at_main = [&] { expect_ready_for_main(board, image); };

        const emulator::outcome result = board.boot(image, address);
        // Compared before the assertion below, so that a boot that fails still shows where
        // start-up went astray.
        EXPECT_TRUE(same(board.startup, expected_startup(image, address, state)));
        ASSERT_EQ(result.how, emulator::ending::kernel_entered) << describe(result);
        EXPECT_TRUE(same(board.copy_of_ram(load_address, 1000), image.kernel));
        EXPECT_EQ(board.read_cp0(status), state.status_afterwards);
        EXPECT_EQ(board.read_cp0(config), 0x80008483);
        EXPECT_EQ(board.read_cp0(cause), 0);
        EXPECT_EQ(board.read_cp0(watch_lo), 0);
    }
}

// An image whose stream ends `place` bytes into a cache line.
built_image image_ending_at(uint32_t place) {
    for (size_t size = 100; size < 1000;) {
        built_image image = build_image(noise(size));
        // The unsigned difference may wrap, which does no harm because 32 divides 2^32: for place
        // 25 and an end at 30 it gives 27. Noise grows the stream by about as much as the kernel,
        // so a few rounds are normally enough.
        const uint32_t missing = (place - image.offset("payload_end")) % 32;
        if (missing == 0) {
            return image;
        }
        size += missing;
    }
    throw std::runtime_error("no kernel gives such a stream");
}

// Each length of the zero fill, twice: with a full last cache line and a stack that is aligned to
// 8 bytes, and with a partial line and a stack that is not.
TEST(Startup, BootsWithEveryZeroFillAndBothStackAlignments) {
    for (const uint32_t place : {25u, 26u, 27u, 28u, 29u, 30u, 31u, 0u}) {
        SCOPED_TRACE(testing::Message() << "stream ends at byte " << place << " of a line");
        const built_image image = image_ending_at(place);
        const uint32_t end = image.offset("payload_end");
        // Rounded up to a word: an end at byte 25 of a line gives 28 with three zeros, and one at
        // 29 gives 32, also with three. The first four places thus leave a partial line, the last
        // four a full one.
        const uint32_t filled = (end + 3) / 4 * 4;
        // The check after this one forms a range from the stream's end to the image's end, so the
        // length has to be right first.
        ASSERT_EQ(image.raw.size(), filled);
        EXPECT_THAT(bytes(image.raw.begin() + end, image.raw.end()), testing::Each(0));
        EXPECT_EQ(image.offset("bss_start"), filled);
        EXPECT_EQ(image.offset("stack_top"), filled + 32 + 8192);

        traced_board board;
        leave_processor(board, untidy);
        board.at_main = [&] { expect_ready_for_main(board, image); };
        const emulator::outcome result = board.boot(image);
        ASSERT_EQ(result.how, emulator::ending::kernel_entered);
        EXPECT_EQ(result.registers, firmware_arguments);
        EXPECT_TRUE(same(board.startup, expected_startup(image, load_address, untidy)));
        EXPECT_TRUE(same(board.copy_of_ram(load_address, image.kernel.size()), image.kernel));

        // The file belongs to the latest build. The stored length leaves out the 13 header bytes
        // and the zero fill.
        const auto stream_size =
            std::filesystem::file_size(output_folder() / "obj/image/kernel.lzma");
        EXPECT_EQ(board.bss_words(image)[0], stream_size - 13);
    }
}

}  // namespace
