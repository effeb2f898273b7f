// The image's first instruction. The boot firmware enters here in kernel mode, with its caches
// initialised and four values for the kernel in a0 to a3, which nothing below touches.
//
// There is no stack yet, and this code need not lie where it was linked: up to the final jump every
// branch is relative, and a link-time address is only ever a value. Delay slots are indented.

#include "platform/memory_map.h"
#include "platform/mips.h"

    .set    noreorder
    .set    noat
    .section .startup, "ax"
    .globl  startup
    .type   startup, @function
startup:
    // No watch point, no pending software interrupt.
    mtc0    zero, CP0_WATCHLO
    mtc0    zero, CP0_WATCHHI
    mtc0    zero, CP0_CAUSE

    // Kernel mode with interrupts off, in a single write, so that none can be taken on the way.
    mfc0    t0, CP0_STATUS
    li      t1, STATUS_CU0 | STATUS_MODE
    or      t0, t0, t1
    xori    t0, t0, STATUS_MODE
    mtc0    t0, CP0_STATUS
    ehb

    // Cache kseg0, before the copy that runs through it.
    mfc0    t0, CP0_CONFIG
    li      t1, ~CONFIG_K0
    and     t0, t0, t1
    ori     t0, t0, CONFIG_K0_WRITEBACK
    mtc0    t0, CP0_CONFIG
    nop

    // Restart the timer.
    mtc0    zero, CP0_COUNT
    mtc0    zero, CP0_COMPARE
    ehb

    // t0 := the distance from where the image was linked to where it runs.
    la      t1, .Lhere
    bal     .Lhere
     nop
.Lhere:
    subu    t0, ra, t1
    beqz    t0, .Lclear_bss
     nop

    // Move out of the kernel's way: copy the image from t0 to t1, until t1 reaches t2.
    la      t1, startup
    addu    t0, t1, t0
    la      t2, bss_start
.Lcopy_word:
    lw      t3, 0(t0)
    addiu   t0, t0, 4
    sw      t3, 0(t1)
    addiu   t1, t1, 4
    sltu    t3, t1, t2
    bnez    t3, .Lcopy_word
     nop

    // Make the copy fetchable. A partial last line is left out: it holds no instruction.
    li      t3, ~(CACHE_LINE_SIZE - 1)
    la      t1, startup
    and     t1, t1, t3
    and     t2, t2, t3
.Lflush_line:
    beq     t1, t2, .Lflushed
     nop
    cache   HIT_WRITEBACK_INV_D, 0(t1)
    cache   HIT_INVALIDATE_I, 0(t1)
    b       .Lflush_line
     addiu  t1, t1, CACHE_LINE_SIZE
.Lflushed:
    sync

    // The BSS holds whatever the RAM held.
.Lclear_bss:
    la      t1, bss_start
    la      t2, bss_end
.Lclear_word:
    beq     t1, t2, .Lcleared
     nop
    sw      zero, 0(t1)
    b       .Lclear_word
     addiu  t1, t1, 4
.Lcleared:

    // The decoder's workspace begins at stack_top, so the callee's save area must lie below it.
    la      t1, stack_top
    addiu   sp, t1, -ARGUMENT_SAVE_AREA

    // The first step into the link-time copy, and there is no way back.
    la      t0, decompress_and_boot
    jr      t0
     nop
    .size   startup, . - startup
