/*
 * Backs the platform's memory areas with vectors that a test can size and fill, one set shared by
 * the whole program.
 */
#include "tests/host/support/fake_areas.h"

#include "loader/stream.h"
#include "platform/areas.h"

namespace {

fake_areas areas;

}  // namespace

fake_areas& fresh_areas() {
    payload_cursor = {};
    decoder_state = {};
    kernel_size = 0;
    // Replaces the vectors, so pointers into the old ones must not be used afterwards.
    return areas = {};
}

const uint8_t* platform::stream_start() {
    return areas.stream.data();
}

const uint8_t* platform::stream_end() {
    return areas.stream.data() + areas.stream.size();
}

uint32_t* platform::probability_workspace() {
    return areas.workspace.data();
}

uint8_t* platform::kernel_output() {
    return areas.output.data();
}
