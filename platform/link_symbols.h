// The addresses that depend on the size of the image. boot/loader.ld defines them.
#pragma once

#include <stdint.h>

extern "C" const uint8_t payload_start[];
extern "C" const uint8_t payload_end[];
extern "C" uint32_t stack_top[];
