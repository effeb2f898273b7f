/*
 * Runs a raw loader image on a Unicorn MIPS core and turns what happens into an outcome. The
 * constructor maps RAM, one ROM page and the UART and installs the hooks; boot and run_kernel then
 * go through run, which clears the previous result and starts the core. From there control comes
 * back through the hooks: they watch basic blocks, UART accesses and exceptions, and report to
 * end_run, which stores the first ending in outcome_ and stops the core. Coprocessor 0 is reached
 * differently, by executing one instruction from the ROM page between runs.
 */
#include "emulator/board.h"

#include <endian.h>
#include <unicorn/unicorn.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "emulator/data_sheet.h"
#include "platform/memory_map.h"  // only for where the loader chooses to run

namespace emulator {
namespace {

// 384 << 20 is 0x18000000, below uart_base at 0x18020000, so RAM capped here cannot overlap the
// UART's mapping.
constexpr uint32_t devices_mib = 384;
constexpr uint32_t rom_address = 0xbfc00000;
constexpr uint32_t page_size = 0x1000;
constexpr uint32_t nowhere = 1;  // no instruction has this address

constexpr unsigned busy_polls_per_byte = 3;

constexpr unsigned k0 = 26;
constexpr unsigned a0 = 4;
// The number of the coprocessor register is added at bit 11: for register 12, read_cp0 builds
// 0x401a6000.
constexpr uint32_t mfc0_k0 = 0x40000000 | k0 << 16;
constexpr uint32_t mtc0_k0 = 0x40800000 | k0 << 16;
// The offset of -1 word counts from the delay slot, which leads back to the branch.
constexpr uint32_t branch_to_itself = 0x1000ffff;

// No boot takes this long. A byte of the stream holds at most some 360 binary decisions of about 20
// instructions each, and copying and flushing a byte of the kernel take fewer than 10.
constexpr uint64_t instruction_limit(size_t image_size) {
    // 360 decisions of 20 instructions are 7,200, rounded up to 10,000. In 32 bits the product
    // would overflow for images above 429,496 bytes.
    return 10'000 * uint64_t{image_size} + 10 * uint64_t{MAX_KERNEL_SIZE};
}

std::string hex(uint64_t value) {
    char text[sizeof "12345678"];
    std::snprintf(text, sizeof text, "%08x", static_cast<uint32_t>(value));
    return text;
}

// The numbers are Unicorn's, not those of the Cause register.
std::string exception_name(uint32_t number) {
    switch (number) {
    case 12:
        return "address error on a load or fetch";
    case 13:
        return "address error on a store";
    case 17:
        return "system call";
    case 18:
        return "breakpoint";
    case 19:
        return "coprocessor unusable";
    case 20:
        return "reserved instruction";
    case 26:
        return "load or fetch outside kseg0 and kseg1";
    case 27:
        return "store outside kseg0 and kseg1";
    default:
        return "processor exception (Unicorn's number " + std::to_string(number) + ")";
    }
}

void check(uc_err error) {
    if (error != UC_ERR_OK) {
        throw std::runtime_error(std::string("Unicorn: ") + uc_strerror(error));
    }
}

uc_engine* open_core() {
    uc_engine* core = nullptr;
    check(uc_open(UC_ARCH_MIPS, static_cast<uc_mode>(UC_MODE_MIPS32 | UC_MODE_BIG_ENDIAN), &core));
    return core;
}

board& board_of(void* user_data) {
    return *static_cast<board*>(user_data);
}

template <typename Function>
void add_hook(uc_engine* core, int type, Function* callback, board* owner, uint64_t first = 0,
              uint64_t last = UINT64_MAX) {
    uc_hook hook = 0;
    check(uc_hook_add(core, &hook, type, reinterpret_cast<void*>(callback), owner, first, last));
}

}  // namespace

std::string describe(const outcome& result) {
    if (result.how == ending::halted) {
        return "halted at " + hex(result.address);
    }
    if (result.how == ending::faulted) {
        return "faulted in the code from " + hex(result.address) + ": " + result.fault;
    }
    std::string line = "kernel entered at " + hex(result.address) + " with";
    for (size_t i = 0; i < result.registers.size(); ++i) {
        line += " a" + std::to_string(i) + "=" + hex(result.registers[i]);
    }
    return line;
}

// core_ is declared after ram_ and so destroyed before it, which matters because the core works
// directly on the vector's memory.
board::board(uint32_t ram_mib, std::ostream& console)
    : ram_(size_t{std::min(ram_mib, devices_mib)} << 20, ram_fill),
      core_(open_core(), [](uc_engine* core) { uc_close(core); }),
      console_(console),
      uart_busy_polls_(busy_polls_per_byte) {  // the firmware's last byte is still going out
    uc_engine* core = core_.get();
    // The model comes first because Unicorn refuses to change it once the engine is initialised,
    // which the first mapping does.
    check(uc_ctl_set_cpu_model(core, UC_CPU_MIPS32_24KC));
    // The core and ram() share these bytes without copying, so ram_ must not be resized.
    check(uc_mem_map_ptr(core, 0, ram_.size(), UC_PROT_ALL, ram_.data()));
    check(uc_mem_map(core, physical(rom_address), page_size, UC_PROT_READ | UC_PROT_EXEC));

    const uc_cb_mmio_read_t uart_read = [](uc_engine*, uint64_t offset, unsigned size, void* self) {
        return uint64_t{board_of(self).on_uart_read(offset, size)};
    };
    const uc_cb_mmio_write_t uart_write = [](uc_engine*, uint64_t offset, unsigned size,
                                             uint64_t word, void* self) {
        board_of(self).on_uart_write(offset, size, static_cast<uint32_t>(word));
    };
    check(uc_mmio_map(core, uart_base, uart_size, uart_read, this, uart_write, this));

    // Those two never learn the virtual address. This hook does, just before either is called.
    const uc_cb_hookmem_t uncached = [](uc_engine*, uc_mem_type, uint64_t, int, int64_t,
                                        void* self) { board_of(self).uart_through_kseg1_ = true; };
    // The range is that of kseg1 alone, 0xb8020000 to 0xb8020fff. An access through kseg0 leaves
    // the flag false, and check_uart_window then faults it.
    add_hook(core, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE, uncached, this, kseg1 + uart_base,
             kseg1 + uart_base + uart_size - 1);

    const uc_cb_hookcode_t block = [](uc_engine*, uint64_t address, uint32_t size, void* self) {
        board_of(self).on_block(static_cast<uint32_t>(address), size);
    };
    const uc_cb_eventmem_t bad_access = [](uc_engine*, uc_mem_type type, uint64_t address, int,
                                           int64_t, void* self) {
        const bool mapped = type == UC_MEM_WRITE_PROT || type == UC_MEM_FETCH_PROT;
        board_of(self).fault((mapped ? "forbidden access to " : "no memory at ") + hex(address));
        // Declining to repair the access makes uc_emu_start return an error, whose text run cannot
        // record because the fault above came first.
        return false;
    };
    const uc_cb_hookintr_t exception = [](uc_engine*, uint32_t number, void* self) {
        board_of(self).fault(exception_name(number));
    };
    add_hook(core, UC_HOOK_BLOCK, block, this);
    add_hook(core, UC_HOOK_MEM_INVALID, bad_access, this);
    add_hook(core, UC_HOOK_INTR, exception, this);
}

board::~board() = default;

outcome board::boot(const bytes& image, uint32_t address, const arguments& values) {
    std::ranges::copy(image, ram(address, image.size()).begin());
    for (unsigned i = 0; i < values.size(); ++i) {
        set_general_register(a0 + i, values[i]);
    }
    // run_kernel keeps this limit, but run starts its count from 0 again.
    instruction_limit_ = instruction_limit(image.size());
    return run(address);
}

outcome board::run_kernel() {
    return run(load_address);
}

void board::observe(std::function<void(uint32_t, uint32_t)> observer) {
    observer_ = std::move(observer);
    const uc_cb_hookcode_t step = [](uc_engine*, uint64_t at, uint32_t, void* self) {
        const auto address = static_cast<uint32_t>(at);
        board_of(self).observer_(address, board_of(self).instruction_at(address));
    };
    add_hook(core_.get(), UC_HOOK_CODE, step, this);
}

std::span<uint8_t> board::ram(uint32_t address, size_t size) {
    // Dropping the window bits makes 0x80060000 and 0xa0060000 the same offset, 0x60000, so the
    // caller may use either window.
    if (physical(address) + size > ram_.size()) {
        throw std::runtime_error(std::to_string(size) + " bytes at " + hex(address) +
                                 " do not fit in " + std::to_string(ram_.size() >> 20) +
                                 " MiB of RAM");
    }
    return {ram_.data() + physical(address), size};
}

uint32_t board::general_register(unsigned number) const {
    uint32_t value = 0;
    check(uc_reg_read(core_.get(), static_cast<int>(UC_MIPS_REG_0 + number), &value));
    return value;
}

void board::set_general_register(unsigned number, uint32_t value) {
    check(uc_reg_write(core_.get(), static_cast<int>(UC_MIPS_REG_0 + number), &value));
}

uint32_t board::read_cp0(unsigned number) {
    // The value passes through k0, whose former content is lost.
    execute_from_rom(mfc0_k0 | number << 11);
    return general_register(k0);
}

void board::write_cp0(unsigned number, uint32_t value) {
    set_general_register(k0, value);
    execute_from_rom(mtc0_k0 | number << 11);
}

// Unicorn's interface does not reach most of coprocessor 0, so the core does it for us.
void board::execute_from_rom(uint32_t instruction) {
    const uint32_t code = htobe32(instruction);
    outcome_.emplace();  // this is no run, and nothing must try to end it
    check(uc_mem_write(core_.get(), physical(rom_address), &code, sizeof code));
    // Each instruction goes to the same address, so the core could otherwise run its cached
    // translation of the previous one.
    check(uc_ctl_remove_cache(core_.get(), uint64_t{rom_address},
                              uint64_t{rom_address} + sizeof code));
    check(uc_emu_start(core_.get(), rom_address, rom_address + sizeof code, 0, 0));
}

outcome board::run(uint32_t entry) {
    instructions_ = 0;
    // run_kernel starts at load_address, which on_block would take for another hand-over if the
    // loader's last block were still remembered. Physical address 0 lies below LINK_ADDRESS and
    // prevents that.
    block_ = 0;
    outcome_.reset();
    // The two zeros switch off Unicorn's own time and instruction limits; on_block enforces the
    // board's.
    const uc_err error = uc_emu_start(core_.get(), entry, nowhere, 0, 0);
    // Counts only if no hook has ended the run.
    fault(error != UC_ERR_OK ? uc_strerror(error) : "the processor stopped");
    return *outcome_;
}

uint32_t board::instruction_at(uint32_t address) const {
    const size_t offset = physical(address);
    return offset + 4 <= ram_.size() ? big_endian({ram_.data() + offset, 4}) : 0;
}

// The first ending counts: the core may need a few more instructions to come to a stop.
void board::end_run(ending how, uint32_t address, std::string fault) {
    if (outcome_) {
        return;
    }
    outcome_ = {how, address, {}, instructions_, std::move(fault)};
    for (unsigned i = 0; i < outcome_->registers.size(); ++i) {
        outcome_->registers[i] = general_register(a0 + i);
    }
    uc_emu_stop(core_.get());
}

void board::fault(std::string what) {
    end_run(ending::faulted, block_, std::move(what));
}

void board::on_block(uint32_t address, uint32_t size) {
    const uint32_t previous = std::exchange(block_, address);
    // The image starts at the kernel's address too, but only the moved loader can hand over.
    if (address == load_address && physical(previous) >= physical(LINK_ADDRESS)) {
        end_run(ending::kernel_entered, address);
    } else if (address == previous && instruction_at(address) == branch_to_itself) {
        // The first arrival has a different previous block, so the halt is noticed on the second.
        // Comparing the instruction as well keeps a short polling loop, which also re-enters its
        // own block, from counting as a halt.
        end_run(ending::halted, address);
    } else if (instructions_ > instruction_limit_) {
        fault("still running after " + std::to_string(instruction_limit_) + " instructions");
    }
    // Adding after the checks keeps the kernel's first block out of the loader's count. A block
    // counts in full on entry, so after a fault in its middle the total includes instructions that
    // were not reached.
    instructions_ += size / 4;
}

void board::check_uart_window() {
    // Taking the flag back to false makes each access prove its window anew.
    if (!std::exchange(uart_through_kseg1_, false)) {
        fault("UART access that is not through kseg1");
    }
}

uint32_t board::on_uart_read(uint64_t offset, unsigned size) {
    check_uart_window();
    if (offset != uart_line_status || size != 4) {
        fault("UART read that is not of the whole line status register");
    }
    // With a count of 3, three polls return 0 and the fourth finds the register empty. The core
    // gets an answer even after a fault, since end_run only asks it to stop.
    if (uart_busy_polls_ == 0) {
        return uart_holding_register_empty;
    }
    --uart_busy_polls_;
    return 0;
}

void board::on_uart_write(uint64_t offset, unsigned size, uint32_t word) {
    check_uart_window();
    if (offset != uart_transmit_holding || size != 4) {
        fault("UART write that is not of the whole transmit holding register");
    } else if (uart_busy_polls_ > 0) {
        fault("UART write while the transmitter is busy");
    } else {
        // Only the low byte goes out: 0xffffff85 is sent as 0x85. Flushing shows the text while
        // the run is still going on.
        console_.put(static_cast<char>(word)).flush();
        uart_busy_polls_ = busy_polls_per_byte;
    }
}

}  // namespace emulator
