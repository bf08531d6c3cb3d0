// The full-screen modes the graphics dialog offers: which of the system's modes are kept, how
// they read, and which entry the dialog shows.
#include "platform/displaymodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/qlxapp.h"
#include "framework/qlxfullscreen.h"
#include "tests/support/fakes.h"

namespace {

using plat::DisplayMode;

// Installs a fixed enumeration while it lives.
struct FakeModes {
    explicit FakeModes(std::vector<DisplayMode> modes, DisplayMode desktop) {
        // The lambda holds its own copies of both arguments, so the source stays usable after the
        // constructor has returned.
        plat::SetDisplayModeSource([modes, desktop] { return plat::DisplayModeList{modes, desktop}; });
    }
    // Passing nullptr takes the fixed lists away again, so they do not carry over into the next
    // test.
    ~FakeModes() { plat::SetDisplayModeSource(nullptr); }
};

TEST(DisplayModeFilter, KeepsUsableModesInTheSystemsOrder) {
    // Only a repeat of the last kept mode is dropped. In {a, 1024 x 768 x 24, a} the 24-bit mode
    // fails the depth check and the second a is compared with the first, leaving {a}. In {a, b, a}
    // the last kept mode is b, so both copies of a stay.
    const DisplayMode a{1024, 768, 32}, b{800, 600, 32};
    const struct {
        const char* what;
        std::vector<DisplayMode> in, out;
    } cases[] = {
        {"refresh-rate variants side by side", {a, a, a, b}, {a, b}},
        {"apart, a second copy stays", {a, b, a}, {a, b, a}},
        {"compared with the mode kept before", {a, {1024, 768, 24}, a}, {a}},
        {"order is not changed", {b, a}, {b, a}},
        {"width limits",
         {{0, 0, 32}, {511, 384, 32}, {512, 384, 32}, {4000, 2000, 32}, {4001, 2000, 32}},
         {{512, 384, 32}, {4000, 2000, 32}}},
        {"16 and 32 bits only",
         {{800, 600, 8}, {800, 600, 16}, {800, 600, 24}, {800, 600, 32}},
         {{800, 600, 16}, {800, 600, 32}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterDisplayModes(c.in), c.out) << c.what;
}

TEST(DisplayModeFilter, Texts) {
    EXPECT_EQ(DisplayModeText({1920, 1080, 32}, true), "1920 x 1080, 32 Bit");
    EXPECT_EQ(DisplayModeText({800, 600, 16}, false), "800 x 600, 16");
}

// Applications are locals of the test bodies and so end before these members. That order matters
// because an application writes its option files when it ends, and the folder must still exist
// then.
struct GraphicsDialog : ::testing::Test {
    TempProgramFolder folder;
    RecordingMessageSink sink;
    const DisplayMode desktop{1280, 1024, 32};
    // Four of these six survive the filter: the second 1920 x 1080 repeats its neighbour, and 320
    // lies below the smallest width of 512.
    const std::vector<DisplayMode> modes{{1920, 1080, 32}, {1920, 1080, 32}, {1280, 1024, 32},
                                         {1024, 768, 16},  {320, 200, 32},   {640, 480, 32}};

    static int List(const TQLXApplication& app) { return app.displayChoices.displayModeList; }
    static std::vector<std::string> Entries(const TQLXApplication& app) {
        std::vector<std::string> out;
        const int g = app.input.graphicsDialog;
        // List entries count from 1 up to and including Stringscount; index 0 stands for no entry.
        for (int k = 1; k <= app.Element(g, List(app))->Stringscount; ++k)
            out.push_back(app.GetListString(g, List(app), k));
        return out;
    }
};

TEST_F(GraphicsDialog, ListsTheKeptModesAndShowsTheDesktopsMode) {
    // The fake must be in place before the application is built, because the list is already
    // filled once the constructor returns.
    FakeModes fake(modes, desktop);
    TQLXApplication app(false);
    const int g = app.input.graphicsDialog;
    EXPECT_EQ(Entries(app), (std::vector<std::string>{"1920 x 1080, 32 Bit", "1280 x 1024, 32 Bit",
                                                      "1024 x 768, 16 Bit", "640 x 480, 32 Bit"}));
    // The desktop's 1280 x 1024 x 32 is third in the raw list but second after the repeat is
    // dropped, so the index refers to the filtered list.
    EXPECT_EQ(app.GetTopIndex(g, List(app)), 2);
    EXPECT_EQ(app.GetElementText(g, List(app)), "1280 x 1024, 32 Bit");
    EXPECT_EQ(app.displayChoices.fullScreen.IndexOfMode(1024, 768, 16), 3);
    // Colour depth is part of the match: 1024 x 768 is kept with 16 bits only, so asking for 32
    // gives 0, meaning not found.
    EXPECT_EQ(app.displayChoices.fullScreen.IndexOfMode(1024, 768, 32), 0);
}

TEST_F(GraphicsDialog, TheEntryOfTheOptionFilesStaysWhileItNamesAMode) {
    {
        FakeModes fake(modes, desktop);
        TQLXApplication app(false);
        app.SetTopIndex(app.input.graphicsDialog, List(app), 4);
        app.SaveOptionFiles();
    }
    // Every application saves the file again when it ends; each case starts from the first one.
    const std::string saved = folder.Read("qlxgraph.dco");
    // An empty file would let the cases below run without any stored choice, so the test stops
    // here.
    ASSERT_FALSE(saved.empty());
    const struct {
        const char* what;
        std::vector<DisplayMode> now;
        // The stored choice is entry 4. A list of two has no such entry, so the desktop's mode,
        // entry 2, is shown; if that is not listed either, entry 1 is.
        int entry;
        const char* shown;
    } cases[] = {
        {"same screen", modes, 4, "640 x 480, 32 Bit"},
        {"fewer modes: the desktop's", {{1920, 1080, 32}, {1280, 1024, 32}}, 2, "1280 x 1024, 32 Bit"},
        {"desktop mode not listed: the first", {{1600, 1200, 32}}, 1, "1600 x 1200, 32 Bit"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the application below reads it.
        std::ofstream(folder.File("qlxgraph.dco"), std::ios::binary) << saved;
        FakeModes fake(c.now, desktop);
        TQLXApplication app(false);
        EXPECT_EQ(app.GetTopIndex(app.input.graphicsDialog, List(app)), c.entry) << c.what;
        EXPECT_EQ(app.GetElementText(app.input.graphicsDialog, List(app)), c.shown) << c.what;
    }
}

TEST_F(GraphicsDialog, NoModesLeaveTheListEmpty) {
    // The single mode 0 x 0 x 0 fails the width and depth checks, which leaves a filtered list
    // without entries.
    FakeModes fake({{0, 0, 0}}, {});
    TQLXApplication app(false);
    EXPECT_TRUE(Entries(app).empty());
    EXPECT_EQ(app.GetTopIndex(app.input.graphicsDialog, List(app)), 0);
}

TEST_F(GraphicsDialog, WindowSizesInTheirNumbering) {
    TQLXApplication app(false);
    const int g = app.input.graphicsDialog, e = app.displayChoices.windowSizeList;
    // No fake modes are needed, since these entries do not depend on the screen. Inserting or
    // reordering a size shifts the numbers checked here.
    EXPECT_EQ(app.Element(g, e)->Stringscount, 27);
    EXPECT_EQ(app.GetListString(g, e, 1), "640 x 480");
    EXPECT_EQ(app.GetListString(g, e, 4), "800 x 600");
    EXPECT_EQ(app.GetListString(g, e, 14), "1280 x 720 (16:9)");
    EXPECT_EQ(app.GetListString(g, e, 18), "1280 x 1024");
    EXPECT_EQ(app.GetListString(g, e, 27), "1920 x 1200 (16:10)");
}

}  // namespace
