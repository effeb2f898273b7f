// The kernel of an image that is built without KERNEL. It borrows the loader's console code and
// runs on the stack that the loader leaves behind.

#include <stdint.h>

#include "console/print.h"
#include "platform/hardware.h"

extern "C" [[noreturn]] void kernel_entry(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
    console_printf("Hello from the demo kernel!\n");
    console_printf("a0=%08x a1=%08x a2=%08x a3=%08x\n", a0, a1, a2, a3);
    platform::spin_forever();
}
