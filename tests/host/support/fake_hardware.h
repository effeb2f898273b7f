// The host's stand-in for platform/hardware.h: a UART that records what is done to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct fake_hardware {
    int busy_polls_per_byte = 0;
    int busy_polls = 0;  // left before the holding register is empty

    std::string accesses;         // 'b' for a poll that found it busy, 'e' empty, 'W' for a write
    std::vector<uint32_t> words;  // as they were written
    std::string line;             // as they were sent
    std::vector<std::string> sink_calls;
};

// What platform::spin_forever throws, since a test must go on.
struct spinning_forever {};

// Starts a new record, and returns it.
fake_hardware& fresh_hardware();
