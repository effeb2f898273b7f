/*
 * Runs the real make with good, bad and interrupted inputs and checks its status, its messages and
 * the files it leaves. Helpers put a script in the place of lzma_alone, or copy the sources so
 * that a test may edit them. Tests without a copy mostly share output_folder(), so what one build
 * left there is what the next one finds, and the order of builds inside a test matters. The
 * sources are named by relative paths, so the program must start in their root folder.
 */
#include <gmock/gmock.h>

#include <csignal>

#include "tests/image/support/workshop.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// With a kernel of its own, so that no stream from another compressor is kept or reused.
words with_compressor(const std::string& script) {
    // The script's folder goes first in PATH, so that make finds it before the real command.
    const path folder = fake_command("lzma_alone", script);
    return {"PATH=" + folder.string() + ":" + std::getenv("PATH"),
            kernel_setting(write_text(folder / "kernel", folder))};
}

// The real compressor, with its stream then cut or stretched to `size`.
words with_stream_of(uint32_t size) {
    // Dropping the first PATH entry, the script's own folder, keeps the script from calling
    // itself. $3 is the stream's file.
    return with_compressor("PATH=${PATH#*:}\n lzma_alone \"$@\" && truncate -s " +
                           std::to_string(size) + " \"$3\"");
}

words operator+(words settings, const std::string& one_more) {
    settings.push_back(one_more);
    return settings;
}

words everything_in(const path& folder) {
    words found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        found.push_back(entry.path().lexically_relative(folder));
    }
    return found;
}

// Starts from a good image, which must not outlast the failure.
command_result expect_failure(const words& settings) {
    build_image(noise(1));
    const command_result result = make(settings);
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(fs::exists(output_folder() / "loader.elf"));
    EXPECT_FALSE(fs::exists(output_folder() / "loader.bin"));
    return result;
}

path copy_of_sources(const std::string& name) {
    const path tree = scratch(name);
    fs::create_directory(tree);
    // Only sources are copied and no build folder, so that the copy compiles from nothing.
    for (const char* part : {"Makefile", "mk", "boot", "loader", "console", "platform", "demo"}) {
        fs::copy(part, tree / part, fs::copy_options::recursive);
    }
    return tree;
}

command_result make_in(const path& tree, const std::string& argument = "image") {
    return run({"make", "-j4", "-C", tree, argument});
}

TEST(Build, RefusesBadInputInOneSentenceAndLeavesNoImage) {
    const path too_large = write_file(scratch("too-large"), bytes(room_below_loader + 1));
    // The loader in front of the stream shares the room. One byte more makes 24,772,609, which is
    // reported as 24,772,612, the next multiple of four.
    const uint32_t largest_stream =
        room_below_loader - build_image(noise(1)).offset("payload_start");
    const std::pair<words, std::string> cases[] = {
        {{"KERNEL=absent"}, "absent: no such file"},
        {{"KERNEL=."}, ".: not a readable file"},
        {{"KERNEL="}, "KERNEL is empty"},
        {{kernel_setting(write_text(scratch("empty"), ""))}, "0 bytes, but a kernel is at least 1"},
        {{kernel_setting(too_large)}, "24,772,609 bytes, but at most 24,772,608 fit"},
        {with_stream_of(12), "a stream of 12 bytes, but its header alone takes 13"},
        {with_stream_of(largest_stream + 1), "24,772,612 bytes, but at most 24,772,608 fit"},
        {with_compressor("head -c 20 /dev/zero >\"$3\""), "a stream that declares 0 bytes"},
        {with_compressor("echo; echo no room; echo left; exit 1"),
         "lzma_alone failed: no room left"},
        {{"RAM_MIB=24"}, "needs 25 MiB of RAM"},
        {{"RAM_MIB=32M"}, "RAM_MIB is '32M'"},
    };
    for (const auto& [settings, sentence] : cases) {
        SCOPED_TRACE(sentence);
        const std::string errors = expect_failure(settings).err;
        EXPECT_THAT(errors.substr(0, errors.find('\n')), HasSubstr(sentence));
        EXPECT_EQ(std::ranges::count(errors, '\n'), 2) << errors;  // the second line is make's
    }
}

TEST(Build, AcceptsWhatJustFits) {
    const uint32_t loader = build_image(noise(1)).offset("payload_start");
    // This leaves 8,348,424 bytes for the loader and the stream together, the most that 32 MiB of
    // RAM takes; the next byte raises the need to 33.
    const uint32_t fills_32_mib = (8 << 20) - 31'960 - 8192 - 32 - loader;
    // A bare header of 13 bytes passes, as the build does not check that the stream decodes.
    EXPECT_EQ(make(with_stream_of(13)).status, 0);
    // So large a stream needs more than the default RAM, hence the 48.
    EXPECT_EQ(make(with_stream_of(room_below_loader - loader) + "RAM_MIB=48").status, 0);
    EXPECT_EQ(make(with_stream_of(fills_32_mib)).status, 0);

    const words one_byte_more = with_stream_of(fills_32_mib + 1);
    EXPECT_THAT(make(one_byte_more).err, HasSubstr("needs 33 MiB of RAM"));
    EXPECT_EQ(make(one_byte_more + "RAM_MIB=33").status, 0);
}

TEST(Build, InterruptionOrBrokenToolchainLeavesNoImage) {
    for (const int signal : {SIGINT, SIGKILL}) {
        // Process 0 stands for the whole process group, so make is struck together with the
        // script, which has by then written half a stream.
        const std::string script = "echo half >\"$3\"; kill -" + std::to_string(signal) + " 0";
        SCOPED_TRACE(script);
        const command_result result = expect_failure(with_compressor(script));
        EXPECT_EQ(result.status, 128 + signal) << result.err;
        EXPECT_EQ(emulator::read_text(output_folder() / "obj/image/kernel.lzma"), "half\n");
    }
    EXPECT_THAT(expect_failure({"CROSS_COMPILE=absent-"}).err, HasSubstr("absent-gcc: "));
}

TEST(Build, KeepsTheStreamOnlyWhileItIsWhole) {
    const built_image first = build_image(noise(60));
    // build_image left its kernel in this file; with nothing changed, no compression step may show
    // in the output.
    EXPECT_EQ(make({kernel_setting(scratch("kernel"))}).out.find("LZMA"), std::string::npos);

    // The cut makes the stream newer than its kernel, so comparing times alone would not show the
    // damage.
    fs::resize_file(output_folder() / "obj/image/kernel.lzma", 40);
    EXPECT_EQ(build_image(first.kernel).raw, first.raw);
}

TEST(Build, NeverOverwritesAKernelThatLiesWhereItWrites) {
    for (const char* name : {"loader.bin", "loader.elf", "obj/image/kernel.lzma"}) {
        SCOPED_TRACE(name);
        const path kernel = write_file(output_folder() / name, noise(50));
        EXPECT_THAT(make({kernel_setting(kernel)}).err, HasSubstr("the build writes this file"));
        EXPECT_EQ(emulator::read_file(kernel), noise(50));
        // Removed so that the next case does not find noise in place of a build's output.
        fs::remove(kernel);
    }
}

TEST(Build, TakesAnOlderKernelWhateverItsPathHolds) {
    const bytes expected = build_image(noise(70)).raw;
    // Leaves an image of another kernel, newer than the file below, so that comparing times alone
    // would keep it.
    build_image(noise(71));

    // If make or a shell expanded these parts of the name, touch would create the file that SIGN
    // names.
    const std::string touch = "touch ${SIGN}";
    const path kernel = write_file(
        scratch("it's a \"kernel\"; $(shell " + touch + ") $(" + touch + ") `" + touch + "` #%*\\"),
        noise(70));
    fs::last_write_time(kernel, fs::last_write_time(kernel) - std::chrono::days(1));
    const command_result result = make({kernel_setting(kernel), "SIGN=" + scratch("ran").string()});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(emulator::read_file(output_folder() / "loader.bin"), expected);
    EXPECT_FALSE(fs::exists(scratch("ran")));
    EXPECT_THAT(result.out, testing::ContainsRegex("loader.elf: kernel 70 bytes, [^\n]*\n$"));
}

TEST(Build, GivesTheSameBytesInAnotherFolderAndFollowsAChangedHeader) {
    const path tree = copy_of_sources("other folder");
    ASSERT_EQ(make({}).status, 0);
    ASSERT_EQ(make_in(tree).status, 0);
    const bytes first = emulator::read_file(output_folder() / "loader.elf");
    // Equal bytes show that the folder's path, here one with a space, does not get into the image.
    EXPECT_EQ(emulator::read_file(tree / "build/loader.elf"), first);

    run({"sed", "-i", "s/HIT_INVALIDATE_I 0x10/HIT_INVALIDATE_I 0/", tree / "platform/mips.h"});
    ASSERT_EQ(make_in(tree).status, 0);
    EXPECT_NE(emulator::read_file(tree / "build/loader.elf"), first);
}

TEST(Build, FollowsAChangedHeaderHoweverTheFolderIsSpelled) {
    const path tree = copy_of_sources("respelled");
    const path image = tree / "build/loader.bin";
    ASSERT_EQ(make_in(tree).status, 0);
    for (const std::string& folder : words{"build/", tree / "build", "./build"}) {
        SCOPED_TRACE(folder);
        // The & is the matched text, so each turn adds another 0x100 and the image has to change
        // again.
        run({"sed", "-i", "s/UART_ADDRESS 0x[0-9a-f]*/& + 0x100/", tree / "platform/memory_map.h"});
        const bytes stale = emulator::read_file(image);
        ASSERT_EQ(make_in(tree, "O=" + folder).status, 0);
        // A build in an empty folder shows what the header now demands. If it equalled the stale
        // image, the edit would have had no effect; if the respelled build differed from it, a
        // dependency would have been missed.
        ASSERT_EQ(make_in(tree, "O=fresh").status, 0);
        const bytes fresh = emulator::read_file(tree / "fresh/loader.bin");
        EXPECT_NE(fresh, stale);
        EXPECT_EQ(emulator::read_file(image), fresh);
        fs::remove_all(tree / "fresh");
    }
}

TEST(Build, LinkFailsWhenTheLoaderOutgrowsItsMap) {
    const path tree = copy_of_sources("outgrown");
    const std::pair<std::string, std::string> cases[] = {
        {"int counter = 1;", "no initialised writable data"},
        {"int ninth_word;", "exactly eight words"},
        {"[[gnu::constructor]] void early() { asm(\"sync\"); }", ".init_array"},
        {"[[gnu::section(\".stray\")]] extern const int stray = 1;", ".stray"},
    };
    for (const auto& [code, complaint] : cases) {
        // Each case overwrites the same file, so that only its own complaint is due.
        write_text(tree / "loader/extra.cpp", code);
        const command_result result = make_in(tree);
        EXPECT_NE(result.status, 0) << code;
        EXPECT_THAT(result.err, HasSubstr(complaint));
    }
}

TEST(Build, CleanRemovesAllThatItMadeAndNothingElse) {
    const path folder = scratch("shared-folder");
    const std::string setting = "O=" + folder.string();
    write_text(folder / "notes", "mine");
    write_text(folder / "obj/board/mine.o", "mine");
    ASSERT_EQ(make({setting}).status, 0);
    // This is no valid make syntax: clean has to work even where a dependency file was left
    // unfinished.
    write_text(folder / "obj/board/loader/main.d", "cut off");
    ASSERT_EQ(make({setting, "clean"}).status, 0);
    EXPECT_THAT(everything_in(folder),
                testing::UnorderedElementsAre("notes", "obj", "obj/board", "obj/board/mine.o"));

    // These values are empty, hold a blank or a tab, or mean something to the shell. With
    // --dry-run, one that slipped through would delete nothing.
    for (const char* unusable : {"O=", "O=a b", "O=out ", "O=out\t", "O=*", "O=a;b"}) {
        EXPECT_THAT(make({unusable, "--dry-run", "clean"}).err, HasSubstr("O must name one folder"))
            << unusable;
    }
}

}  // namespace
