/* The loader at its link address; the bytes up to bss_start are the raw image, loader_image.
 * Preprocessed before use.
 *
 * What a change to the code can break is an ASSERT here. The limits that depend on the kernel are
 * in make-image.sh, because an ASSERT cannot print the figure. */

#include "platform/memory_map.h"

OUTPUT_ARCH(mips)
ENTRY(startup)

SECTIONS
{
    /* The boot firmware enters the image at its first byte. */
    .text LINK_ADDRESS : SUBALIGN(4) {
        *(.startup)
        *(.text .text.*)
    }

    /* The empty string that ends each message, then the messages, each on a word boundary. */
    .rodata : SUBALIGN(4) {
        *(.rodata.end_marker)
        *(.rodata .rodata.*)
        . = ALIGN(4);
    }

    /* Start-up copies whole words, so zeros fill the last one. They are no part of the stream. */
    .payload : {
        payload_start = .;
        *(.payload)
        payload_end = .;
        . = ALIGN(4);
    }

    /* The loader's eight words, in a fixed order for whoever reads them with a debugger. */
    .bss ALIGN(4) (NOLOAD) : SUBALIGN(4) {
        bss_start = .;
        *(.bss.payload_cursor)
        *(.bss.decoder_state)
        *(.bss.kernel_size)
        *(.bss.kernel_address)
        *(.bss .bss.* COMMON)
        bss_end = .;
    }

    /* The stack grows down from here and the decoder's workspace up. A multiple of 4, not always
     * of 8: nothing in the loader loads or stores more than a word. */
    stack_top = bss_end + STACK_SIZE;

    /* Every object has this section; it must stay empty. */
    .data : { *(.data .data.*) }

    /* Notes for tools. A section that is named nowhere in this map fails the link: the table of a
     * static constructor, for one, which nothing would run. */
    /DISCARD/ : {
        *(.MIPS.abiflags .reginfo .pdr .mdebug.* .gnu.attributes .comment .note.*)
    }
}

ASSERT(startup == LINK_ADDRESS, "startup must be the first byte of the image")
ASSERT(bss_start == ALIGN(payload_end, 4), "the BSS must follow the payload's last word directly")
ASSERT(bss_end - bss_start == BSS_SIZE, "the loader's BSS must be exactly eight words")
ASSERT(SIZEOF(.data) == 0, "the loader must have no initialised writable data")
