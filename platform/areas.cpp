#include "platform/areas.h"

#include "platform/link_symbols.h"
#include "platform/memory_map.h"

namespace platform {

const uint8_t* stream_start() {
    return payload_start;
}

const uint8_t* stream_end() {
    return payload_end;
}

uint32_t* probability_workspace() {
    return stack_top;
}

uint8_t* kernel_output() {
    return reinterpret_cast<uint8_t*>(KERNEL_ADDRESS);
}

}  // namespace platform
