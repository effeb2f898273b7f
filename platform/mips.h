// Numbers of the MIPS32 architecture. Plain macros, because C++ and assembly both read them.
#pragma once

// Operations of the `cache` instruction, on the line that holds an address.
#define HIT_INVALIDATE_I 0x10
#define HIT_WRITEBACK_INV_D 0x15

#ifdef __ASSEMBLER__
// clang-format off

#define t0 $8
#define t1 $9
#define t2 $10
#define t3 $11
#define zero $0
#define sp $29
#define ra $31

#define CP0_COUNT $9
#define CP0_COMPARE $11
#define CP0_STATUS $12
#define CP0_CAUSE $13
#define CP0_CONFIG $16
#define CP0_WATCHLO $18
#define CP0_WATCHHI $19

#define STATUS_CU0 0x10000000  // coprocessor 0 is usable
#define STATUS_MODE 0x1f       // KSU, ERL, EXL and IE; all clear is kernel mode, interrupts off

#define CONFIG_K0 7            // how kseg0 is cached
#define CONFIG_K0_WRITEBACK 3  // cacheable, non-coherent, write-back

// clang-format on
#endif
