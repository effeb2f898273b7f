#include "tests/host/support/fake_hardware.h"

#include <algorithm>

#include "console/sink.h"
#include "platform/hardware.h"

namespace {

fake_hardware hardware;

}  // namespace

fake_hardware& fresh_hardware() {
    return hardware = {};
}

// All other bits say the opposite of bit 0x20, so that looking at a wrong one shows.
uint32_t platform::read_line_status() {
    const bool busy = hardware.busy_polls > 0;
    hardware.busy_polls -= busy ? 1 : 0;
    hardware.accesses += busy ? 'b' : 'e';
    if (hardware.accesses.ends_with("eeee")) {
        throw spinning_forever{};  // a wait that misses the bit fails the test, and does not hang
                                   // it
    }
    return busy ? ~0x20u : 0x20u;
}

void platform::write_transmit_register(uint32_t word) {
    hardware.accesses += 'W';
    hardware.words.push_back(word);
    hardware.line += static_cast<char>(word);
    hardware.busy_polls = hardware.busy_polls_per_byte;
}

void platform::spin_forever() {
    throw spinning_forever{};
}

// The link sends every call of console_write here first.
output_sink real_console_write asm("__real__Z13console_writejPKci");
output_sink record_console_write asm("__wrap__Z13console_writejPKci");

void record_console_write(uint32_t argument, const char* data, int32_t length) {
    hardware.sink_calls.emplace_back(data, data + std::max(length, 0));
    real_console_write(argument, data, length);
}
