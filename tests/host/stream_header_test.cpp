/*
 * Puts a 13-byte header into the faked stream area, calls read_stream_header and checks the words
 * it fills: decoder_state, kernel_size and payload_cursor.
 */
#include <gtest/gtest.h>

#include "loader/stream.h"
#include "tests/host/support/fake_areas.h"

namespace {

// The byte is (pb * 5 + lp) * 9 + lc, with lc below 9 and the others below 5, hence 225 values:
// 109 gives lc 1, lp 2 and pb 2.
TEST(StreamHeader, EveryPropertiesByteBelow225IsSplitAndNoOther) {
    for (uint32_t byte = 0; byte <= 255; ++byte) {
        SCOPED_TRACE(byte);
        fake_areas& areas = fresh_areas();
        areas.stream = bytes{static_cast<uint8_t>(byte), 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0};
        const bool valid = byte < 225;

        EXPECT_EQ(read_stream_header() == header_result::valid, valid);
        EXPECT_EQ(decoder_state.lc, valid ? byte % 9 : 0);
        EXPECT_EQ(decoder_state.lp, valid ? byte % 45 / 9 : 0);
        EXPECT_EQ(decoder_state.pb, valid ? byte / 45 : 0);
        EXPECT_EQ(kernel_size, 9);
        EXPECT_EQ(payload_cursor.bytes_left, 0);
    }
}

TEST(StreamHeader, TakesTheLowHalfOfTheSizeAndLeavesTheCursorOnTheBody) {
    fake_areas& areas = fresh_areas();
    // The size is little-endian, so 0x81 comes out lowest; 5 to 8 are its ignored high half.
    areas.stream = bytes{0x6d, 0xff, 0xff, 0xff, 0xff, 0x81, 0x82, 0x83, 0x84, 5, 6, 7, 8, 0, 0};

    EXPECT_EQ(read_stream_header(), header_result::valid);
    EXPECT_EQ(kernel_size, 0x84838281);
    EXPECT_EQ(payload_cursor.next_byte, &areas.stream[13]);
    EXPECT_EQ(payload_cursor.bytes_left, 2);
}

}  // namespace
