/*
 * Runs images on the emulated board and checks its output, its closing line on the error stream
 * and its exit status. Whole kernels go through make run, while run_board hands altered image
 * files straight to the board program, which it has make build if absent. Status 0 means that the
 * kernel was entered, 1 that the loader halted, 2 that the board stopped a forbidden or endless
 * run, and 3 that the file was refused.
 */
#include <gmock/gmock.h>

#include "tests/image/support/workshop.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;

const std::string entered =
    "board: kernel entered at 80060000 with a0=a0a0a0a0 a1=a1a1a1a1 a2=a2a2a2a2 a3=a3a3a3a3";

command_result run_board(const bytes& file) {
    const path program = output_folder() / "obj/host/kelvarn-board";
    if (!std::filesystem::exists(program)) {
        make({"run"});
    }
    return run({program, write_file(scratch("image.elf"), file)});
}

bytes image_file_with(size_t offset, std::initializer_list<uint32_t> new_words) {
    build_image(noise(1));
    bytes file = emulator::read_file(output_folder() / "loader.elf");
    for (const uint32_t word : new_words) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            // Big-endian, as the emulated processor reads it; at() throws rather than write past
            // the file's end.
            file.at(offset++) = static_cast<uint8_t>(word >> shift);
        }
    }
    return file;
}

TEST(EmulatedRun, DemoKernelRunsToItsEndAndAnyOtherIsStoppedAtItsEntry) {
    const command_result demo = make({"run"});
    EXPECT_EQ(demo.status, 0);
    EXPECT_THAT(demo.out, EndsWith("Starting kernel at 80060000...\n\r\n\r"
                                   "Hello from the demo kernel!\n\r"
                                   "a0=a0a0a0a0 a1=a1a1a1a1 a2=a2a2a2a2 a3=a3a3a3a3\n\r"));
    EXPECT_EQ(demo.err, entered + ", and ran to its end\n");

    // A word of all ones is no instruction, so this kernel cannot get beyond its entry, and yet
    // being entered counts as success.
    const path undefined_instructions = write_file(scratch("not-code"), bytes(64, 0xff));
    const command_result other = make({"run", kernel_setting(undefined_instructions)});
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(other.err, entered + "\n");
}

TEST(EmulatedRun, AlwaysEndsWithOneLineAndAStatusToMatch) {
    // The raw image starts at this file offset, so words written here are the first that the board
    // executes.
    constexpr size_t code = 0x1000;
    constexpr uint32_t nop = 0;
    constexpr uint32_t lui_t0 = 0x3c080000;
    constexpr uint32_t lw_from_t0 = 0x8d090000;
    constexpr uint32_t sw_to_t0 = 0xad000000;
    // The offset of -2 counts from the delay slot and leads to the word before the branch, so nop,
    // branch, nop loops for ever.
    constexpr uint32_t branch_back_one = 0x1000fffe;
    const size_t stream = code + build_image(noise(1)).offset("payload_start");
    bytes cut_short = image_file_with(0, {});
    cut_short.resize(5000);

    // All ones at the stream's start give a properties byte of 255, not below 225, so the loader
    // halts. 0xb802 and 0x9802 reach the same device, through kseg1 and kseg0. Offsets 24 and 28
    // are the ELF header's entry point and program table offset; 0xfffffff0 plus the table's 32
    // bytes would wrap in 32 bits.
    const struct {
        bytes file;
        int status;
        std::string line;
    } cases[] = {
        {image_file_with(stream, {0xffffffff}), 1, "halted at 8180"},
        {image_file_with(code, {lui_t0 | 0x8f00, lw_from_t0}), 2,
         "80060000: no memory at 8f000000"},
        {image_file_with(code, {lui_t0 | 0x8000, lw_from_t0 | 1}), 2, "address error on a load"},
        {image_file_with(code, {0xffffffff}), 2, "reserved instruction"},
        {image_file_with(code, {lui_t0 | 0xb802, sw_to_t0}), 2, "the transmitter is busy"},
        {image_file_with(code, {lui_t0 | 0xb802, lw_from_t0 | 0x18}), 2, "whole line status"},
        {image_file_with(code, {lui_t0 | 0x9802, sw_to_t0}), 2, "not through kseg1"},
        {image_file_with(code,
                         {lui_t0 | 0xb802, lw_from_t0 | 0x14, lui_t0 | 0x9802, lw_from_t0 | 0x14}),
         2, "not through kseg1"},
        {image_file_with(code, {nop, branch_back_one, nop}), 2, "still running after"},
        {{}, 3, "not a loader image: it is no ELF file"},
        {emulator::read_file("/bin/sh"), 3, "no executable for big-endian MIPS32"},
        {cut_short, 3, "cut short"},
        {image_file_with(28, {0xfffffff0}), 3, "cut short"},
        {image_file_with(24, {link_address}), 3,
         "not loaded and entered at the board's load address"},
    };
    for (const auto& [file, status, line] : cases) {
        const command_result result = run_board(file);
        EXPECT_EQ(result.status, status) << line;
        EXPECT_THAT(result.err, HasSubstr(line));
        EXPECT_EQ(std::ranges::count(result.err, '\n'), 1) << result.err;
    }
}

}  // namespace
