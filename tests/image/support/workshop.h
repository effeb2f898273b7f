// Running the build and other commands as a user would. The tests start in the project's root.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "emulator/data_sheet.h"
#include "emulator/files.h"

using emulator::bytes;
using emulator::load_address;
using std::filesystem::path;
using words = std::vector<std::string>;

constexpr uint32_t link_address = 0x81800000;
constexpr uint32_t room_below_loader = 24'772'608;

struct command_result {
    int status;  // 128 + n after signal n
    std::string out;
    std::string err;
};

// No shell sees the words. The command gets a process group of its own.
command_result run(const words& command);

// A name in a temporary folder that is removed when the tests end.
path scratch(const std::string& name);

// The output folder of make(). The tests share it, so that the loader is compiled only once.
path output_folder();
command_result make(const words& arguments);
std::string kernel_setting(const path& file);

path write_file(const path& file, const bytes& content);
path write_text(const path& file, const std::string& text);

// Returns a new folder that holds one command: a shell script.
path fake_command(const std::string& name, const std::string& script);

// The same bytes on every call. They do not compress.
bytes noise(size_t size);

struct built_image {
    bytes kernel;
    bytes raw;
    emulator::symbol_table symbols;

    // The place in `raw` of a symbol's first byte.
    [[nodiscard]] uint32_t offset(const std::string& symbol) const {
        return symbols.at(symbol) - link_address;
    }
};

// Runs `make image`, and takes the raw image from the image file. Throws if the build fails.
built_image build_image(const bytes& kernel);
