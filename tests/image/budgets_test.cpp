/*
 * Builds an image, runs make's bench target and holds the figures it prints to lower and upper
 * limits.
 */
#include <gmock/gmock.h>

#include "tests/image/support/workshop.h"

namespace {

using testing::AllOf;
using testing::Gt;
using testing::Le;
using testing::Lt;

TEST(Budgets, LoaderIsFastSmallAndShallowOnRealMipsCode) {
    const bytes to_be_flashed = build_image(noise(1)).raw;
    const command_result bench = make({"bench"});
    ASSERT_EQ(bench.status, 0) << bench.err;
    const auto figure = [&](const std::string& label) {
        const size_t place = bench.out.find(label);
        // A label that is missing gives 0, which each lower bound below refuses.
        return place == std::string::npos ? 0 : std::stod(bench.out.substr(place + label.size()));
    };

    // The lower bounds catch a measurement that sees nothing.
    EXPECT_THAT(figure("instructions per kernel byte:"), AllOf(Gt(20), Le(78)));
    EXPECT_THAT(figure("loader bytes before the payload:"), AllOf(Gt(4096), Le(10'240)));
    EXPECT_THAT(figure("deepest stack use in bytes:"), AllOf(Gt(256 + 16), Lt(512)));
    // The bench must leave loader.bin as the build before it made it.
    EXPECT_EQ(emulator::read_file(output_folder() / "loader.bin"), to_be_flashed);
}

}  // namespace
