/*
 * Runs make and other commands for the tests and collects their exit status and output. All files
 * live in one temporary folder, made on first use and removed at exit. build_image() writes a
 * kernel there, runs make on it and reads the results into memory, so an image stays valid when
 * the next build overwrites the files.
 */
#include "tests/image/support/workshop.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

struct temporary_folder {
    std::string name = fs::temp_directory_path() / "kelvarn-XXXXXX";

    temporary_folder() {
        // mkdtemp() replaces the six X in place, so from here on the string holds the real name.
        if (mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error(name + ": cannot be made");
        }
    }
    ~temporary_folder() { fs::remove_all(name); }
};

// Runs in the child after the fork and never returns. The words are taken by value because
// execvp() wants pointers to writable characters.
[[noreturn]] void become(words command, const path& out, const path& err) {
    // What the make that started the tests passes down is not for the makes that the tests start.
    for (const char* name : {"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "KERNEL", "RAM_MIB", "O", "V"}) {
        unsetenv(name);
    }
    setpgid(0, 0);
    // An ignored signal would stay ignored across exec, so the default is restored by hand.
    signal(SIGINT, SIG_DFL);
    std::vector<char*> argv;
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    if (freopen(out.c_str(), "w", stdout) && freopen(err.c_str(), "w", stderr)) {
        execvp(argv[0], argv.data());
    }
    // Reached if a redirection or the exec fails. A plain exit() would run the destructors
    // inherited from the tests, and so delete their temporary folder.
    _exit(127);
}

}  // namespace

command_result run(const words& command) {
    const path out = scratch("stdout");
    const path err = scratch("stderr");
    // Output still in a buffer would be inherited by the child and written twice.
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        become(command, out, err);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        throw std::runtime_error(command.front() + ": cannot be run");
    }
    // Both files are reused by the next command, so they are read here. A child killed by signal 9
    // gives 137.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
            emulator::read_text(out), emulator::read_text(err)};
}

path scratch(const std::string& name) {
    // Made at the first call. Only the folder exists then; the name inside it is for the caller to
    // create.
    static const temporary_folder folder;
    return folder.name / path(name);
}

path output_folder() {
    return scratch("out");
}

command_result make(const words& arguments) {
    words command{"make", "-j4", "O=" + output_folder().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run(command);
}

std::string kernel_setting(const path& file) {
    return "KERNEL=" + file.string();
}

path write_file(const path& file, const bytes& content) {
    return write_text(file, {content.begin(), content.end()});
}

path write_text(const path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

path fake_command(const std::string& name, const std::string& script) {
    // Numbers the folders, so a second fake of the same name does not replace the first.
    static int count = 0;
    const path folder = scratch("commands-" + std::to_string(++count));
    fs::permissions(write_text(folder / name, "#!/bin/sh\n" + script), fs::perms::owner_all);
    return folder;
}

bytes noise(size_t size) {
    bytes content(size);
    // Each call starts a new generator with the default seed, so a shorter result is the beginning
    // of a longer one.
    std::ranges::generate(
        content, [random = std::mt19937()]() mutable { return static_cast<uint8_t>(random()); });
    return content;
}

built_image build_image(const bytes& kernel) {
    const command_result result = make({kernel_setting(write_file(scratch("kernel"), kernel))});
    if (result.status != 0) {
        throw std::runtime_error("make image failed: " + result.err);
    }
    return {kernel, emulator::read_image_file(output_folder() / "loader.elf"),
            emulator::read_symbols(output_folder() / "obj/image/symbols.txt")};
}
