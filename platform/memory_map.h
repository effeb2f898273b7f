// The fixed addresses and sizes of the board. Plain macros, because C++, assembly, the link maps
// and the image script all read them from here.
#pragma once

#define RAM_ADDRESS 0x80000000     // physical address 0, through the cached kseg0 window
#define LOAD_ADDRESS 0x80060000    // where the boot firmware puts the image and enters it
#define KERNEL_ADDRESS 0x80060000  // where the kernel is decoded to and entered
#define LINK_ADDRESS 0x81800000    // where the loader moves itself and runs

// Both lie below the loader: the image before it has moved, the kernel afterwards.
#define MAX_IMAGE_SIZE (LINK_ADDRESS - LOAD_ADDRESS)
#define MAX_KERNEL_SIZE (LINK_ADDRESS - KERNEL_ADDRESS)

#define BSS_SIZE 32
#define STACK_SIZE 8192
#define ARGUMENT_SAVE_AREA 16  // o32 lets a callee store a0 to a3 above its caller's stack pointer

#define CACHE_LINE_SIZE 32

// A 16550-compatible UART at physical address 0x18020000, through the uncached kseg1 window.
#define UART_ADDRESS 0xb8020000
#define UART_THR 0x00       // transmit holding register
#define UART_LSR 0x14       // line status register
#define UART_LSR_THRE 0x20  // the transmit holding register is empty
