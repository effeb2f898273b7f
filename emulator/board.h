// A stand-in for the board and its boot firmware: a big-endian 24Kc core, RAM and the UART. The
// core executes cache instructions, but there is no cache.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "emulator/files.h"

struct uc_struct;

namespace emulator {

using arguments = std::array<uint32_t, 4>;  // a0 to a3

enum class ending {
    kernel_entered,  // stopped before the kernel's first instruction
    halted,          // reached a branch to itself
    faulted,         // did what the board does not allow, or ran for too long
};

struct outcome {
    ending how;
    uint32_t address;       // where the run ended; for a fault, the start of its basic block
    arguments registers;    // as they were then
    uint64_t instructions;  // executed, delay slots included
    std::string fault;      // what went wrong, if it faulted
};

// One line, without its line feed.
[[nodiscard]] std::string describe(const outcome& result);

class board {
public:
    static constexpr uint8_t ram_fill = 0xa5;  // RAM is not zero after power-on
    static constexpr unsigned sp = 29;

    // What the UART sends goes to `console`. RAM ends at the devices, 384 MiB up, at the latest.
    board(uint32_t ram_mib, std::ostream& console);
    ~board();

    // Does what the boot firmware does: puts the raw image at `address` and enters it. Always
    // returns; throws std::runtime_error only if the image does not fit in RAM.
    [[nodiscard]] outcome boot(const bytes& image, uint32_t address, const arguments& values);

    // Goes on after ending::kernel_entered.
    [[nodiscard]] outcome run_kernel();

    // Calls `observer` before each instruction, which makes a run a few times slower. Call it
    // before boot. The observer may use ram and general_register.
    void observe(std::function<void(uint32_t address, uint32_t instruction)> observer);

    // RAM, at an address in kseg0 or kseg1.
    [[nodiscard]] std::span<uint8_t> ram(uint32_t address, size_t size);
    [[nodiscard]] uint32_t general_register(unsigned number) const;

    // Between runs only: the core itself executes the access, in sight of the observer.
    [[nodiscard]] uint32_t read_cp0(unsigned number);
    void write_cp0(unsigned number, uint32_t value);

private:
    outcome run(uint32_t entry);
    void execute_from_rom(uint32_t instruction);
    void set_general_register(unsigned number, uint32_t value);
    uint32_t instruction_at(uint32_t address) const;
    void end_run(ending how, uint32_t address, std::string fault = {});
    void fault(std::string what);

    void on_block(uint32_t address, uint32_t size);
    void check_uart_window();
    uint32_t on_uart_read(uint64_t offset, unsigned size);
    void on_uart_write(uint64_t offset, unsigned size, uint32_t word);

    bytes ram_;
    std::unique_ptr<uc_struct, void (*)(uc_struct*)> core_;
    std::ostream& console_;
    std::function<void(uint32_t, uint32_t)> observer_;
    unsigned uart_busy_polls_;
    bool uart_through_kseg1_ = false;  // of the access that is under way

    uint64_t instruction_limit_ = 0;
    uint64_t instructions_ = 0;
    uint32_t block_ = 0;  // the address of the basic block that is executing
    std::optional<outcome> outcome_;
};

}  // namespace emulator
