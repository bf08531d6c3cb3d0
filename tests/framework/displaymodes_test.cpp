// The display-mode enumeration on the drivers tests and headless machines run with.
#include "platform/displaymodes.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/qlxfullscreen.h"

namespace {

TEST(DisplayModes, NothingIsAskedWhileTheVideoSystemMayNotStart) {
    EXPECT_TRUE(plat::EnumerateDisplayModes(false).modes.empty());
}

class DisplayModesOnDriver : public ::testing::TestWithParam<const char*> {};

TEST_P(DisplayModesOnDriver, AtLeastTheDesktopModeAndAUsableOne) {
    // Each case runs in its own process, so the driver can be chosen here.
    setenv("SDL_VIDEODRIVER", GetParam(), 1);
    const plat::DisplayModeList list = plat::EnumerateDisplayModes(true);
    ASSERT_FALSE(list.modes.empty());
    EXPECT_GT(list.desktop.width, 0);
    for (const plat::DisplayMode& m : list.modes) {
        EXPECT_GT(m.width, 0);
        EXPECT_GT(m.height, 0);
    }
    // A padded 24-bit desktop counts as 32 bits, so the program can offer it.
    const std::vector<plat::DisplayMode> kept = FilterDisplayModes(list.modes);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front().bits, 32);
    // The question leaves the video system as it found it.
    EXPECT_TRUE(plat::EnumerateDisplayModes(false).modes.empty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, DisplayModesOnDriver, ::testing::Values("offscreen", "dummy"));

}  // namespace
