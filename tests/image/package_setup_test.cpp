/*
 * Checks how the build gets its Debian packages, without installing any. One test runs the install
 * script on pretend machines, each a PATH made of folders with fake commands that report their
 * calls. The other reads make's dry-run plan and checks that the packages are asked for ahead of
 * the first compilation.
 */
#include <gmock/gmock.h>

#include "tests/image/support/workshop.h"

namespace {

// A command that reports its call on standard error, and does nothing.
path reporting(const std::string& name) {
    return fake_command(name, "echo \"" + name + " $*\" >&2");
}

TEST(PackageSetup, InstallsOnlyWhatIsMissingOrSaysWhyItCannot) {
    const path basics = scratch("basics");
    std::filesystem::create_directory(basics);
    std::filesystem::create_symlink("/bin/cat", basics / "cat");
    std::filesystem::create_symlink("/usr/bin/env", basics / "env");
    std::filesystem::create_symlink("/bin/true", basics / "clang-format");
    // Each fake gets its own folder, so two versions of id can exist side by side and a machine
    // picks one by its PATH.
    const path root = fake_command("id", "echo 0");
    const path user = fake_command("id", "echo 1000");
    const path apt = reporting("apt-get");
    const path sudo = reporting("sudo");

    const std::string missing = "Missing Debian packages: clang-tidy\n";
    const std::string install = "apt-get install -qq --no-install-recommends clang-tidy\n";
    const struct {
        const char* name;
        std::vector<path> commands;
        int status;
        std::string messages;
    } machines[] = {
        {"nothing missing", {user, apt, sudo, reporting("clang-tidy")}, 0, ""},
        {"root", {root, apt, sudo}, 0, missing + "apt-get update -qq\n" + install},
        {"user",
         {user, apt, sudo},
         0,
         missing + "sudo apt-get update -qq\nsudo env DEBIAN_FRONTEND=noninteractive " + install},
        {"no apt", {root}, 1, missing + "This machine has no apt: install them, then try again.\n"},
        {"failing apt", {root, fake_command("apt-get", "exit 100")}, 100, missing},
    };
    for (const auto& [name, commands, status, messages] : machines) {
        std::string search_path = "PATH=" + basics.string();
        for (const path& folder : commands) {
            search_path += ":" + folder.string();
        }
        const command_result result = run({"env", search_path, "mk/install-packages.sh", "lint"});
        EXPECT_EQ(result.status, status) << name;
        EXPECT_EQ(result.err, messages) << name;
    }
}

TEST(PackageSetup, EachGoalAsksForItsPackagesBeforeItCompiles) {
    const std::pair<words, std::string> cases[] = {
        {{"test"}, "lzma cross host test"},
        {{"run"}, "lzma cross host"},
        {{"image"}, "lzma cross"},
    };
    for (auto [arguments, groups] : cases) {
        arguments.insert(arguments.end(), {"--dry-run", "CROSS_COMPILE=mips-linux-gnu-"});
        const std::string plan = make(arguments).out;
        // The newline keeps "lzma cross" from matching "lzma cross host". If the call is absent,
        // find gives npos, the largest value, and the comparison fails.
        EXPECT_LT(plan.find("install-packages.sh " + groups + "\n"), plan.find(" -c ")) << groups;
    }
}

}  // namespace
