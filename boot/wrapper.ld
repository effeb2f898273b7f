/* The image file: the raw image as the one segment that the boot firmware loads and enters.
 * Preprocessed before use. */

#include "platform/memory_map.h"

OUTPUT_ARCH(mips)
ENTRY(startup)

SECTIONS
{
    .text LOAD_ADDRESS : {
        startup = .;
        *(.text)
    }
}
