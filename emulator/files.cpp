/*
 * Loads the files of a build into memory and rejects those that the board could not use. The
 * public functions all read through read_file, so a missing or unreadable file fails in one place.
 * For an image, the checks run from the outside in: each ELF record is tested to lie within the
 * file before it is copied out, and the fields found there lead to the next one.
 */
#include "emulator/files.h"

#include <elf.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "emulator/data_sheet.h"

namespace emulator {
namespace {

// The ELF record of type Record that lies at `offset` of a file.
template <typename Record>
class elf_record {
public:
    // The caller has checked that the whole record lies in the file. Copying it avoids any demand
    // on the alignment of `offset`.
    elf_record(const bytes& file, size_t offset) {
        std::memcpy(&record_, file.data() + offset, sizeof record_);
    }

    // The field's own size decides how many bytes are joined, so the two-byte e_machine and the
    // four-byte e_entry both come out in host order.
    template <typename Field>
    uint32_t operator[](Field Record::*field) const {
        return big_endian({reinterpret_cast<const uint8_t*>(&(record_.*field)), sizeof(Field)});
    }

private:
    Record record_;
};

}  // namespace

bytes read_file(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        throw std::runtime_error(path + ": " + error.message());
    }
    bytes content(size);
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(size))) {
        throw std::runtime_error(path + ": cannot be read");
    }
    return content;
}

std::string read_text(const std::string& path) {
    const bytes content = read_file(path);
    return {content.begin(), content.end()};
}

bytes read_image_file(const std::string& path) {
    const bytes file = read_file(path);
    const auto require = [&](bool condition, const char* problem) {
        if (!condition) {
            throw std::runtime_error(path + ": not a loader image: " + problem);
        }
    };
    // In 64 bits the sum of two 32-bit fields cannot wrap round and pass as a small number.
    const auto require_in_file = [&](uint64_t offset, uint64_t size) {
        require(offset + size <= file.size(), "the file is cut short");
    };

    require(file.size() >= SELFMAG && std::memcmp(file.data(), ELFMAG, SELFMAG) == 0,
            "it is no ELF file");
    require_in_file(0, sizeof(Elf32_Ehdr));
    const elf_record<Elf32_Ehdr> header(file, 0);
    require(file[EI_CLASS] == ELFCLASS32 && file[EI_DATA] == ELFDATA2MSB &&
                header[&Elf32_Ehdr::e_machine] == EM_MIPS && header[&Elf32_Ehdr::e_type] == ET_EXEC,
            "it is no executable for big-endian MIPS32");
    require(header[&Elf32_Ehdr::e_phnum] == 1, "it does not have exactly one segment");

    require_in_file(header[&Elf32_Ehdr::e_phoff], sizeof(Elf32_Phdr));
    const elf_record<Elf32_Phdr> segment(file, header[&Elf32_Ehdr::e_phoff]);
    const uint32_t offset = segment[&Elf32_Phdr::p_offset];
    const uint32_t size = segment[&Elf32_Phdr::p_filesz];
    require(segment[&Elf32_Phdr::p_type] == PT_LOAD && size > 0, "it has nothing to load");
    require(segment[&Elf32_Phdr::p_vaddr] == load_address &&
                header[&Elf32_Ehdr::e_entry] == load_address,
            "it is not loaded and entered at the board's load address");
    require_in_file(offset, size);
    return {file.begin() + offset, file.begin() + offset + size};
}

symbol_table read_symbols(const std::string& path) {
    std::istringstream lines(read_text(path));
    symbol_table symbols;
    uint64_t address = 0;  // nm widens an address with its sign
    std::string kind;
    std::string name;
    // Reading ends at the first line that does not begin with a hexadecimal address. If a name
    // occurs twice, the later address stays.
    while (lines >> std::hex >> address >> kind >> name) {
        // ffffffff80060000 becomes 80060000, the form that the board's functions take.
        symbols[name] = static_cast<uint32_t>(address);
    }
    if (!symbols.contains("stack_top")) {
        throw std::runtime_error(path + ": not a listing of the loader's symbols");
    }
    return symbols;
}

}  // namespace emulator
