/* The demo kernel. Preprocessed before use. */

#include "platform/memory_map.h"

OUTPUT_ARCH(mips)
ENTRY(kernel_entry)

SECTIONS
{
    /* The loader enters a kernel at its first byte. */
    .text KERNEL_ADDRESS : {
        *(.text.kernel_entry)
        *(.text .text.* .rodata .rodata.*)
    }

    /DISCARD/ : { *(*) }
}

ASSERT(kernel_entry == KERNEL_ADDRESS, "kernel_entry must be the first byte of the kernel")
