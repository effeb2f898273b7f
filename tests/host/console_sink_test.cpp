#include <gmock/gmock.h>

#include "console/sink.h"
#include "console/uart.h"
#include "tests/host/support/fake_hardware.h"

namespace {

using namespace std::string_literals;

TEST(Uart, WaitsForAnEmptyHoldingRegisterBeforeAndAfterEachWrite) {
    fake_hardware& uart = fresh_hardware();
    uart.busy_polls = 3;
    uart.busy_polls_per_byte = 2;
    uart_putc('a');
    EXPECT_EQ(uart.accesses, "bbbeWbbe");
    uart_putc('b');
    EXPECT_EQ(uart.accesses, "bbbeWbbeeWbbe");
    EXPECT_EQ(uart.line, "ab");
}

TEST(ConsoleSink, AddsCarriageReturnAfterLineFeedAndChangesNothingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"A", "A"},         {"\n", "\n\r"},     {"a\n\nb", "a\n\r\n\rb"},
        {"\r\n", "\r\n\r"}, {"\0\0"s, "\0\0"s}, {"\0A"s, "\0A"s},
    };
    for (const auto& [data, sent] : cases) {
        const fake_hardware& uart = fresh_hardware();
        console_write(7, data.data(), static_cast<int32_t>(data.size()));
        EXPECT_EQ(uart.line, sent);
    }
}

TEST(ConsoleSink, WidensEachByteWithItsSign) {
    const fake_hardware& uart = fresh_hardware();
    console_write(0, "\x7f\x80\x8a\xff", 4);
    EXPECT_THAT(uart.words, testing::ElementsAre(0x7f, 0xffffff80, 0xffffff8a, 0xffffffff));
}

TEST(ConsoleSink, EndMarkerAndEmptyCallsLeaveTheUartAlone) {
    const fake_hardware& uart = fresh_hardware();
    console_write(0, "", 1);
    for (const int32_t length : {0, -1, INT32_MIN}) {
        console_write(0, nullptr, length);
    }
    EXPECT_EQ(uart.accesses, "");
}

}  // namespace
