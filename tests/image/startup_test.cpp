#include <gmock/gmock.h>

#include "tests/image/support/traced_board.h"

namespace {

enum cp0 : unsigned { status = 12, cause = 13, config = 16, watch_lo = 18 };

// As unhelpful as a firmware can be that still enters in kernel mode.
void leave_processor_untidy(traced_board& board) {
    board.write_cp0(watch_lo, 0x12345670);
    board.write_cp0(cause, 0x00000300);
    board.write_cp0(status, 0x0040ff1f);
    board.write_cp0(config, 0x80008484);
}

const trace processor_set_up = {
    "mtc0 18 00000000",
    "mtc0 19 00000000",
    "mtc0 13 00000000",
    "mfc0 12",
    "mtc0 12 1040ff00",
    "ehb",
    "mfc0 16",
    "mtc0 16 80008483",
    "mtc0 9 00000000",
    "mtc0 11 00000000",
    "ehb",
};

void expect_ready_for_main(traced_board& board, const built_image& image) {
    EXPECT_TRUE(same(board.copy_of_ram(link_address, image.raw.size()), image.raw));
    EXPECT_THAT(board.bss_words(image), testing::Each(0));
    EXPECT_EQ(board.ram(image.symbols.at("bss_end"), 1)[0], board.ram_fill);
    EXPECT_EQ(board.general_register(board.sp), image.symbols.at("stack_top") - 16);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(board.general_register(4 + i), firmware_arguments[i]) << "a" << i;
    }
}

TEST(Startup, ReachesTheMainSequenceInTheSameStateFromEveryEntry) {
    const built_image image = build_image(noise(1000));
    const trace copy_flushed =
        cache_maintenance(link_address, image.offset("bss_start") / 32) + trace{"sync"};
    const struct {
        const char* name;
        uint32_t address;
        trace after_set_up;
    } entries[] = {
        {"load address", load_address, copy_flushed},
        {"uncached alias", 0xa0060000, copy_flushed},
        {"link address", link_address, {}},
    };
    for (const auto& [name, address, after_set_up] : entries) {
        SCOPED_TRACE(name);
        traced_board board;
        leave_processor_untidy(board);
        board.at_main = [&] { expect_ready_for_main(board, image); };

        ASSERT_EQ(board.boot(image, address).how, emulator::ending::kernel_entered);
        EXPECT_TRUE(same(board.startup, processor_set_up + after_set_up));
        EXPECT_TRUE(same(board.copy_of_ram(load_address, 1000), image.kernel));
        EXPECT_EQ(board.read_cp0(status), 0x1040ff00);
        EXPECT_EQ(board.read_cp0(config), 0x80008483);
        EXPECT_EQ(board.read_cp0(cause), 0);
        EXPECT_EQ(board.read_cp0(watch_lo), 0);
    }
}

// An image whose stream ends `place` bytes into a cache line.
built_image image_ending_at(uint32_t place) {
    for (size_t size = 100; size < 1000;) {
        built_image image = build_image(noise(size));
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
        const uint32_t filled = (end + 3) / 4 * 4;
        ASSERT_EQ(image.raw.size(), filled);
        EXPECT_THAT(bytes(image.raw.begin() + end, image.raw.end()), testing::Each(0));
        EXPECT_EQ(image.offset("bss_start"), filled);
        EXPECT_EQ(image.offset("stack_top"), filled + 32 + 8192);

        traced_board board;
        leave_processor_untidy(board);
        board.at_main = [&] { expect_ready_for_main(board, image); };
        const emulator::outcome result = board.boot(image);
        ASSERT_EQ(result.how, emulator::ending::kernel_entered);
        EXPECT_EQ(result.registers, firmware_arguments);
        EXPECT_TRUE(
            same(board.startup,
                 processor_set_up + cache_maintenance(link_address, filled / 32) + trace{"sync"}));
        EXPECT_TRUE(same(board.copy_of_ram(load_address, image.kernel.size()), image.kernel));

        const auto stream_size =
            std::filesystem::file_size(output_folder() / "obj/image/kernel.lzma");
        EXPECT_EQ(board.bss_words(image)[0], stream_size - 13);
    }
}

}  // namespace
