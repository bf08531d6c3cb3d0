// Display modes, full screen and window sizes, the graphics auto-configuration and the
// framework's stopwatches: headless with a fake display-mode source and a fake full-screen switch,
// and offscreen with the real SDL driver.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/qlxautoconfig.h"
#include "framework/qlxapp.h"
#include "platform/displaymodes.h"
#include "platform/ticks.h"
#include "platform/window.h"
#include "tests/support/fakes.h"

namespace {

// A display that lists these modes (refresh-rate variants side by side, as systems list them) and
// a full-screen switch that records what it is asked.
class FakeDisplay {
public:
    explicit FakeDisplay(std::vector<plat::DisplayMode> modes, int screenW = 1920, int screenH = 1080) {
        // The modes and the screen size are copied into the source. The full-screen switch below
        // holds a pointer to this object instead, so the fake must outlive any application that
        // could still call it; the tests declare it first.
        plat::SetDisplayModeSource([modes, screenW, screenH] {
            plat::DisplayModeList list;
            list.modes = modes;
            list.desktop = {screenW, screenH, 32};
            return list;
        });
        plat::SetScreenSizeOverride(screenW, screenH);
        plat::SetFullScreenSwitch({[this](const plat::DisplayModeRequest& m) {
                                       // The request is recorded before the answer is given, so a
                                       // refused switch shows up in the list too.
                                       entered.push_back({m.width, m.height, m.bits});
                                       return accept;
                                   },
                                   [this] { ++left; }});
    }
    // These hooks are global to the process and would otherwise reach into a dead object in the
    // next test.
    ~FakeDisplay() {
        plat::SetDisplayModeSource(nullptr);
        plat::SetScreenSizeOverride(0, 0);
        plat::SetFullScreenSwitch({});
    }
    bool accept = true;
    std::vector<plat::DisplayMode> entered;
    int left = 0;
};

// 800 x 600 x 32 is listed twice. Once the duplicate is dropped, positions count from 1: 640 x 480
// at 1 and 2, 800 x 600 at 3 and 4, 1024 x 768 at 5 and 1920 x 1080 at 6. Later tests rely on
// these numbers.
const std::vector<plat::DisplayMode> kModes = {{640, 480, 16}, {640, 480, 32}, {800, 600, 16}, {800, 600, 32},
                                               {800, 600, 32}, {1024, 768, 32}, {1920, 1080, 32}};

// --- The resize rules ----------------------------------------------------------------------

TEST(ResizeRules, AspectModesAndLayoutOffsets) {
    TempProgramFolder folder;
    // The screen is larger than every size in the table, so no limit of the screen can change the
    // result.
    FakeDisplay display(kModes, 4000, 3000);
    TQLXApplication app(false);
    // The known shapes have fixed offsets and the free ones are computed. For 1000 x 900 the held
    // aspect gives 1.25 x 78.75 x 2.4 - 140 = 96.25, cut to 96. 1024 x 600 lies close to 16:9 but
    // is a mode of its own.
    struct Case {
        int w, h, mode;
        float aspect;
        int o1, o2, o3;
    } cases[] = {
        {1024, 600, 5, 1.7066667f, 115, 89, -25},  // free with the fixed wide aspect
        {1280, 1024, 3, 1.25f, 2, 1, 0},           // 5:4
        {2000, 600, 4, 2.0f, 238, 187, -51},       // free: a x 78.75 x 2.4 - 140 and so on, a = 2
        {1600, 1000, 1, 1.6f, 90, 68, -20},        // 16:10
        {800, 600, 0, 1.3333334f, 2, 1, 0},        // 4:3
        {1280, 800, 1, 1.6f, 90, 68, -20},         // 16:10
        {1920, 1080, 2, 1.7777778f, 140, 110, -30},  // 16:9
        {1000, 900, 4, 1.25f, 96, 76, -21},        // higher than 5:4: free, the aspect held at 1.25
    };
    for (const Case& c : cases) {
        app.state = qsDisplayInit;  // classification only
        app.windowWidth = c.w;
        app.windowHeight = c.h;
        app.ResizeHook();
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(app.aspectMode, c.mode);
        EXPECT_FLOAT_EQ(app.windowAspect, c.aspect);
        EXPECT_EQ(app.layoutOffset[0], c.o1);
        EXPECT_EQ(app.layoutOffset[1], c.o2);
        EXPECT_EQ(app.layoutOffset[2], c.o3);
    }
}

TEST(ResizeRules, RunningWindowTakesItsAspectAndStaysOnTheScreen) {
    TempProgramFolder folder;
    FakeDisplay display(kModes, 1920, 1080);
    TQLXApplication app(false);
    app.state = qsRunning;
    // Asked 1300 x 700: 16:9, halfway between the asked height and the width's.
    app.windowWidth = 1300;
    app.windowHeight = 700;
    app.ResizeHook();
    EXPECT_EQ(app.aspectMode, 2);
    EXPECT_EQ(app.windowHeight, 716);
    EXPECT_EQ(app.windowWidth, 1273);
    EXPECT_EQ(app.state, qsRunning);
    // The options follow the corrected size, not the asked one.
    EXPECT_EQ(app.options.windowWidth, 1273);
    // A window reaching past the screen's right edge is made narrower and keeps its aspect.
    app.MoveWindowTo(1000, 0);
    app.windowWidth = 1280;
    app.windowHeight = 720;
    app.ResizeHook();
    EXPECT_LE(app.windowWidth, 921);
    EXPECT_NEAR(app.windowWidth / static_cast<double>(app.windowHeight), 16.0 / 9.0, 0.01);
}

TEST(ResizeRules, ClampWindowSize) {
    TempProgramFolder folder;
    FakeDisplay display(kModes, 1024, 768);
    TQLXApplication app(false);
    struct Case {
        int w, h;
        bool fullScreen;
        int ew, eh;
    } cases[] = {
        {300, 200, false, 400, 300},
        {300, 200, true, 300, 200},       // nothing in full screen
        {1000, 900, false, 1024, 768},    // higher than the screen: its height, the window aspect
    };
    // The height is cut to 768 first, and the width then follows from this aspect: 768 x 4 / 3 =
    // 1024. A window that is too small is raised to 400 x 300 instead.
    app.windowAspect = 1.3333334f;
    for (const Case& c : cases) {
        app.fullScreenFlag = c.fullScreen;
        app.windowWidth = c.w;
        app.windowHeight = c.h;
        app.ClampWindowSize();
        EXPECT_EQ(app.windowWidth, c.ew) << c.w << " x " << c.h;
        EXPECT_EQ(app.windowHeight, c.eh) << c.w << " x " << c.h;
    }
}

TEST(WindowSize, FitWindowHeightMeasuresFromTheTopAndStopsAtTheFirstSize) {
    TempProgramFolder folder;
    {
        // Far to the right, but low enough: the height stays (the left edge does not count).
        FakeDisplay display(kModes, 1920, 1080);
        TQLXApplication app(false);
        // Top 50 plus a height of 1000 ends at 1050, above the screen's lower edge at 1080. The
        // width of 1440 from 1500 would run past the right edge, yet it does not count.
        app.MoveWindowTo(1500, 50);
        app.options.windowSizeIndex = 21;  // 1440 x 1080
        app.options.windowHeight = 1000;
        EXPECT_EQ(app.FitWindowHeight(1000), 1000);
        EXPECT_EQ(app.options.windowSizeIndex, 21);
    }
    {
        // A screen lower than every window size: the steps end at the first size.
        FakeDisplay display(kModes, 800, 400);
        TQLXApplication app(false);
        app.options.windowSizeIndex = 9;  // 1024 x 768
        app.options.windowHeight = 768;
        // The search steps down from entry 9 and ends at entry 1, whose height of 480 is returned
        // even though the screen has only 400. The options and the dialog's list both move to that
        // entry.
        EXPECT_EQ(app.FitWindowHeight(768), 480);
        EXPECT_EQ(app.options.windowSizeIndex, 1);
        EXPECT_EQ(app.GetTopIndex(app.input.graphicsDialog, app.options.elements.windowList), 1);
    }
}

// --- Switching -----------------------------------------------------------------------------

TEST(FullScreenSwitch, ModeNotListedIsRefused) {
    FakeDisplay display(kModes);
    tFullScreen fs;
    fs.Create(false);
    // The mode is looked up in the list first, so the switch is never asked and nothing is
    // recorded.
    EXPECT_FALSE(fs.SwitchTo(tFullScreen::MakeMode(1280, 1024, 32), true));
    EXPECT_FALSE(fs.IsFullScreen());
    EXPECT_TRUE(display.entered.empty());
    // HasMode writes the position found through this reference.
    int position = 0;
    EXPECT_TRUE(fs.HasMode(tFullScreen::MakeMode(800, 600, 32), position));
    EXPECT_EQ(position, 4);  // the adjacent duplicate is gone
}

TEST(FullScreenSwitch, SucceedsThenLeaveDisplayRestoresTheDesktop) {
    TempProgramFolder folder;
    FakeDisplay display(kModes);
    TQLXApplication app(false);
    // Position 5 is 1024 x 768 only because the duplicate before it was dropped.
    EXPECT_TRUE(app.SwitchToFullScreen(5, true));
    ASSERT_EQ(display.entered.size(), 1u);
    EXPECT_EQ(display.entered[0], (plat::DisplayMode{1024, 768, 32}));
    EXPECT_EQ(app.fullScreenFlag, 1);
    EXPECT_EQ(app.state, qsRunning);
    EXPECT_EQ(app.windowWidth, 1024);
    // Minimise and move only in a window.
    EXPECT_FALSE(app.IsVisible(app.dlg.overlayDialog, 2));
    // Leaving gives the desktop back exactly once, clears the full-screen state and ends the
    // application's run.
    app.LeaveDisplay();
    EXPECT_EQ(display.left, 1);
    EXPECT_EQ(app.fullScreenFlag, 0);
    EXPECT_FALSE(app.displayChoices.fullScreen.IsFullScreen());
    EXPECT_EQ(app.state, qsQuit);
}

TEST(FullScreenSwitch, FailureWithReloadFallsBackToAWindowAndEnds) {
    // The second application below reads its settings from this same folder.
    TempProgramFolder folder(true);
    FakeDisplay display(kModes);
    display.accept = false;
    RecordingMessageSink sink;
    {
        // The block ends the first application before the next one starts, so the check at the end
        // sees only what was saved.
        TQLXApplication app(false);
        const TQLXOptionElements& el = app.options.elements;
        const int g = app.input.graphicsDialog;
        app.ChooseDisplayRadio(true);
        app.ShowGraphicsListEntry(el.fullList, 4);
        // With -1 the position comes from the dialog's list. Entry 4 is 800 x 600, the size named
        // in the message.
        EXPECT_FALSE(app.SwitchToFullScreen(-1, true));
        EXPECT_EQ(app.options.fullScreen, 0);
        // The fallback has to change the option, both radio buttons and the window list together,
        // or the dialog would show full screen after the reset.
        EXPECT_EQ(app.options.windowSizeIndex, 4);
        EXPECT_TRUE(app.GetChecked(g, el.windowRadio));
        EXPECT_FALSE(app.GetChecked(g, el.fullRadio));
        EXPECT_EQ(app.GetTopIndex(g, el.windowList), 4);
        EXPECT_EQ(app.errorFlag, 1);
        EXPECT_EQ(app.state, qsQuit);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text,
                  "Could not change screen resolution.\rError message: Could not change screen resolution to 800 x "
                  "600 Error No.:0\rScreen resolution has been reset.");
    }
    // The window setting was saved: the next start reads it.
    TQLXApplication next(false);
    const TQLXOptionElements& el = next.options.elements;
    EXPECT_EQ(next.options.fullScreen, 0);
    EXPECT_EQ(next.GetTopIndex(next.input.graphicsDialog, el.windowList), 4);
}

TEST(FullScreenSwitch, FailureWithoutReloadIsSilent) {
    TempProgramFolder folder;
    FakeDisplay display(kModes);
    display.accept = false;
    RecordingMessageSink sink;
    TQLXApplication app(false);
    app.state = qsRunning;
    // The second argument decides how a failure is handled. Without it the caller gets only false:
    // no message, no error flag and no end of the run.
    EXPECT_FALSE(app.SwitchToFullScreen(2, false));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(app.errorFlag, 0);
    EXPECT_NE(app.state, qsQuit);
    EXPECT_EQ(app.fullScreenFlag, 0);
}

TEST(WindowSize, SetWindowModeTakesTheChosenSizeWithinTheScreen) {
    TempProgramFolder folder;
    // In the first case 100 + 1280 stays within 1920, so the window keeps its place. In the second
    // 500 + 1280 passes the edge at 1280 and the left goes to 0. In the third 1920 x 1080 shrinks
    // to the screen's width, and 1280 at 16:9 is 720 high.
    struct Case {
        int entry, screenW, screenH, left;
        int ew, eh, eleft;
    } cases[] = {
        {14, 1920, 1080, 100, 1280, 720, 100},  // 1280 x 720 where it fits
        {14, 1280, 800, 500, 1280, 720, 0},     // past the right edge: back to the left
        {26, 1280, 800, 0, 1280, 720, 0},       // 1920 x 1080 on a narrower screen: its width, same aspect
    };
    for (const Case& c : cases) {
        FakeDisplay display(kModes, c.screenW, c.screenH);
        TQLXApplication app(false);
        app.ShowGraphicsListEntry(app.options.elements.windowList, c.entry);
        app.MoveWindowTo(c.left, 0);
        app.state = qsRunning;
        app.SetWindowMode();
        int left = 0, top = 0;
        app.GetWindowPlace(left, top);
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(app.windowWidth, c.ew);
        EXPECT_EQ(app.windowHeight, c.eh);
        EXPECT_EQ(left, c.eleft);
        EXPECT_EQ(app.state, qsRunning);
        // The overlay element hidden in full screen must be shown again in a window.
        EXPECT_TRUE(app.IsVisible(app.dlg.overlayDialog, 2));
    }
}

// The real SDL driver: a window, full screen at the listed mode, a window again; the context and
// its textures go through it all.
TEST(FullScreenOffscreen, WindowFullScreenWindowKeepsTheContextAndTextures) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(true);
    ASSERT_TRUE(app->HasGL());
    const tFullScreen& fs = app->displayChoices.fullScreen;
    ASSERT_GE(fs.Count(), 1);
    // The texture's number is kept from before the switches. Were the context rebuilt on the way,
    // the number would no longer name a live texture and the check would fail.
    const int texture = app->textures.iconSheet;
    ASSERT_GE(texture, 40);
    const auto textured = [&] {
        // The framework's border picture drawn over the whole view: some pixel is not black.
        glViewport(0, 0, app->windowWidth, app->windowHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        // Both matrix stacks are pushed and later popped, so the framework finds its own matrices
        // again. With identity matrices the corners from -1 to 1 cover the whole view.
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // Lighting, depth test, fog and culling could each darken or drop the quad and make a good
        // texture look lost.
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_FOG);
        glDisable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        // Reads a square of 64 x 64 pixels from the lower left corner, four bytes each.
        std::vector<unsigned char> pixels(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        // A pixel counts as lit when its three colours add up to more than 30, which leaves out
        // pixels that are almost black. The step of 4 skips the alpha byte.
        for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30;
        // Both parts are needed: the name may still exist while its picture is gone.
        return glIsTexture(static_cast<GLuint>(texture)) == GL_TRUE && lit > 0;
    };
    // A first look before any switch, so that a later failure can be put down to the switch.
    EXPECT_TRUE(textured());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The offscreen driver lists only its desktop mode.
    const plat::DisplayMode desktop = fs.Desktop();
    const int position = fs.IndexOfMode(desktop.width, desktop.height, desktop.bits);
    // Positions start at 1, so anything lower means the desktop mode was not found.
    ASSERT_GE(position, 1);
    app->options.fullScreenIndex = position;
    app->state = qsRunning;
    ASSERT_TRUE(app->SwitchToFullScreen(position, true));
    EXPECT_TRUE(plat::IsFullScreen());
    EXPECT_EQ(app->fullScreenFlag, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(textured());
    // The way back is checked like the way in: the driver's state, the framework's flag, OpenGL's
    // error state and the texture's picture.
    app->SetWindowMode();
    EXPECT_FALSE(plat::IsFullScreen());
    EXPECT_EQ(app->fullScreenFlag, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(textured());
}

// --- The auto-configuration ----------------------------------------------------------------

TEST(AutoConfiguration, MemoryClasses) {
    // In these cases the classes nest: whatever is in C is also in B, and whatever is in B is also
    // in A. A size between two card sizes, such as 100, belongs to none, and 2112 is still inside
    // where 2113 is not.
    struct Case {
        int mb;
        bool a, b, c;
    } cases[] = {{64, true, false, false}, {128, true, true, false}, {100, false, false, false},
                 {134, true, true, false}, {256, true, true, true},  {2112, true, true, true},
                 {2113, false, false, false}, {0, false, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(InMemoryClassA(c.mb), c.a) << c.mb;
        EXPECT_EQ(InMemoryClassB(c.mb), c.b) << c.mb;
        EXPECT_EQ(InMemoryClassC(c.mb), c.c) << c.mb;
    }
}

TEST(AutoConfiguration, MemoryEstimateSkipsTheBenchmarkOnlyWithAListedMode) {
    FakeDisplay display(kModes);
    tFullScreen modes;
    modes.Create(false);
    TBenchmarkCounts c;
    // 128 MB: class B, the first of its modes that is listed (1024 x 768 x 32) and at least 120.
    EXPECT_EQ(MemoryEstimate(128, modes, c), modes.IndexOfMode(1024, 768, 32));
    EXPECT_EQ(c.shadow800, 120);
    // With those figures the second row of the table decides.
    const TQLXGraphicsChoice choice = ChooseGraphics(c, 0, true);
    EXPECT_EQ(choice.resolution, 3);
    TBenchmarkCounts none;
    // A size in no class gives 0 and leaves the counts untouched, which means there is no estimate
    // to go by.
    EXPECT_EQ(MemoryEstimate(100, modes, none), 0);
    EXPECT_EQ(none.shadow800, 0);
}

TEST(AutoConfiguration, AfterTheBenchmark) {
    // The function raises the shadow figure in place and returns the penalty for ChooseGraphics.
    // At 28 frames class B gets 200, while 64 MB, in class A only, gets 120. Class A still gets
    // 120 at 16 frames; at 15 the figure stays at 10 and the penalty is 8.
    struct Case {
        int mb, high800, shadow800;
        int eShadow, eD;
    } cases[] = {
        {0, 40, 10, 200, 0},    // many shadows: 200 in any class
        {128, 28, 10, 200, 0},  // class B
        {64, 28, 10, 120, 0},   // class A only
        {64, 16, 10, 120, 0},   // 64 MB, 16 frames: 120, not the penalty
        {64, 15, 10, 10, 8},    // class A below it: the penalty
        {100, 15, 10, 10, 0},   // no class: nothing
    };
    for (const Case& c : cases) {
        TBenchmarkCounts counts;
        counts.high800 = c.high800;
        counts.shadow800 = c.shadow800;
        // This call changes the counts, so it has to come before the check of the shadow figure.
        EXPECT_EQ(AfterBenchmark(c.mb, counts), c.eD) << c.mb << " " << c.high800;
        EXPECT_EQ(counts.shadow800, c.eShadow) << c.mb << " " << c.high800;
    }
    // The fields are plain 640, shadow 800, plain 800 and high 800. A missing first figure becomes
    // the sum of the others, 5 + 7 + 3 = 15, while one already measured stays as it is, even at 1.
    TBenchmarkCounts unmeasured640{0, 5, 7, 3};
    FillPlain640(unmeasured640);
    EXPECT_EQ(unmeasured640.plain640, 15);
    TBenchmarkCounts measured{1, 1, 7, 3};
    FillPlain640(measured);
    EXPECT_EQ(measured.plain640, 1);
}

TEST(AutoConfiguration, DecisionTable) {
    // The expected values stand in the order of the checks below: colour, effects, soft,
    // resolution, texture, 3D detail and effects detail. Most rows sit at or next to a bar. A
    // penalty of 8 works like eight more frames: 172 passes the bar of 180, plain 72 the bar of
    // 80, and 82 at 640 x 480 the bar of 90. In the second row the missing auxiliary buffer turns
    // soft off.
    struct Case {
        TBenchmarkCounts c;
        int d;
        bool noAux;
        TQLXGraphicsChoice e;
    } cases[] = {
        {{0, 180, 0, 0}, 0, false, {1, 1, 1, 4, 3, 5, 2}},
        {{0, 179, 0, 0}, 0, true, {1, 1, 0, 4, 3, 4, 2}},
        {{0, 172, 0, 0}, 8, false, {1, 1, 1, 4, 3, 5, 2}},  // the penalty lowers every bar
        {{0, 142, 0, 0}, 8, false, {1, 1, 1, 4, 3, 4, 2}},
        {{0, 142, 0, 0}, 0, false, {1, 1, 1, 3, 3, 4, 2}},
        {{0, 125, 0, 0}, 0, false, {1, 1, 1, 3, 3, 3, 1}},
        {{0, 119, 0, 0}, 0, false, {1, 1, 1, 3, 2, 3, 1}},
        {{0, 92, 0, 0}, 8, false, {1, 1, 1, 3, 2, 3, 1}},
        {{0, 92, 0, 0}, 0, false, {1, 1, 0, 2, 2, 2, 1}},
        {{0, 49, 160, 0}, 0, false, {1, 0, 0, 3, 2, 4, 1}},
        {{0, 42, 0, 0}, 8, false, {1, 1, 0, 2, 2, 2, 1}},
        {{0, 0, 159, 0}, 0, false, {1, 0, 0, 2, 2, 3, 1}},
        {{0, 0, 79, 0}, 0, false, {0, 0, 0, 1, 1, 1, 1}},
        {{90, 0, 72, 0}, 8, false, {1, 0, 0, 2, 2, 3, 1}},
        {{90, 0, 0, 0}, 0, false, {0, 0, 0, 2, 2, 4, 1}},
        {{82, 0, 0, 0}, 8, false, {0, 0, 0, 2, 2, 4, 1}},
        {{89, 0, 0, 0}, 0, false, {0, 0, 0, 1, 2, 2, 1}},
        {{30, 0, 0, 0}, 0, false, {0, 0, 0, 1, 2, 2, 1}},
        {{29, 0, 0, 0}, 0, false, {0, 0, 0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const TQLXGraphicsChoice g = ChooseGraphics(c.c, c.d, c.noAux);
        SCOPED_TRACE(std::to_string(c.c.plain640) + "/" + std::to_string(c.c.shadow800) + "/" +
                     std::to_string(c.c.plain800) + " d " + std::to_string(c.d));
        EXPECT_EQ(g.colour32, c.e.colour32);
        EXPECT_EQ(g.effects, c.e.effects);
        EXPECT_EQ(g.soft, c.e.soft);
        EXPECT_EQ(g.resolution, c.e.resolution);
        EXPECT_EQ(g.texture, c.e.texture);
        EXPECT_EQ(g.detail3D, c.e.detail3D);
        EXPECT_EQ(g.effectsDetail, c.e.effectsDetail);
    }
}

TEST(AutoConfiguration, ModeSearch) {
    // The search goes down in steps: the size asked for, then smaller sizes, then 16 bits. 1280 x
    // 1024 is listed in the last case but is neither the screen size nor one of the steps, so the
    // result is 0.
    struct Case {
        std::vector<plat::DisplayMode> modes;
        int colour32, resolution;
        plat::DisplayMode expected;  // zero: none
    } cases[] = {
        {kModes, 1, 4, {1920, 1080, 32}},                            // the screen size
        {{{1024, 768, 32}, {800, 600, 32}}, 1, 4, {1024, 768, 32}},  // wider than 1024: 1024 x 768
        {{{800, 600, 32}}, 1, 3, {800, 600, 32}},                    // then 800 x 600
        {{{800, 600, 16}}, 1, 2, {800, 600, 16}},                    // then 16 bits
        {{{640, 480, 16}, {1024, 768, 32}}, 0, 3, {640, 480, 16}},   // 16 bits asked, 1024 x 768 x 16 absent
        {{{1280, 1024, 32}}, 1, 1, {0, 0, 0}},                       // nothing fits
    };
    for (const Case& c : cases) {
        // Each case has its own list, and Create reads it, so the fake must be in place first.
        FakeDisplay display(c.modes, 1920, 1080);
        tFullScreen modes;
        modes.Create(false);
        TQLXGraphicsChoice choice;
        choice.colour32 = static_cast<uint8_t>(c.colour32);
        choice.resolution = c.resolution;
        const int position = FindFullScreenMode(choice, modes, 1920, 1080);
        if (c.expected.width == 0)
            EXPECT_EQ(position, 0);
        else
            EXPECT_EQ(position, modes.IndexOfMode(c.expected.width, c.expected.height, c.expected.bits))
                << c.expected.width << " x " << c.expected.height << ", " << c.expected.bits;
    }
}

TEST(AutoConfiguration, ReportLinesEndInLineFeedThenCarriageReturn) {
    // Four different figures, so two swapped fields would show in the text. The report prints the
    // memory twice, in megabytes and, in brackets, in bytes.
    const TBenchmarkCounts c{11, 22, 33, 44};
    EXPECT_EQ(BenchmarkReport(c, 134, 134217728),
              "640x480x16:11\n\r800x600x32(shadow):22\n\r800x600x32:33\n\r800x600x32(shadowHIGH):44\n\r"
              "VideoMemory:134(134217728)");
}

TEST(AutoConfiguration, GraphicsDialogAsTheChoiceSetsIt) {
    TempProgramFolder folder;
    FakeDisplay display(kModes);
    TQLXApplication app(false);
    const TQLXOptionElements& el = app.options.elements;
    const int g = app.input.graphicsDialog;
    app.noAuxBuffer = 0;
    // The second argument is the position in the full-screen list. The one effects value sets both
    // the shadow and the reflection box.
    app.WriteGraphicsChoice({1, 1, 1, 4, 3, 5, 2}, 5);
    EXPECT_TRUE(app.GetChecked(g, el.fullRadio));
    EXPECT_FALSE(app.GetChecked(g, el.windowRadio));
    EXPECT_EQ(app.GetTopIndex(g, el.fullList), 5);
    EXPECT_TRUE(app.GetChecked(g, el.shadowBox));
    EXPECT_TRUE(app.GetChecked(g, el.reflectionBox));
    EXPECT_TRUE(app.GetChecked(g, el.softBox));
    EXPECT_EQ(app.GetTopIndex(g, el.textureList), 2);  // always standard
    EXPECT_EQ(app.GetTopIndex(g, el.detailList), 5);
    EXPECT_EQ(app.GetTopIndex(g, el.effectsDetailList), 2);
    // Run after the rich choice, this shows that the boxes are cleared as well as set.
    app.WriteGraphicsChoice({0, 0, 0, 1, 1, 1, 1}, 3);
    EXPECT_FALSE(app.GetChecked(g, el.shadowBox));
    EXPECT_FALSE(app.GetChecked(g, el.reflectionBox));
    EXPECT_FALSE(app.GetChecked(g, el.softBox));
    // No mode found: the window.
    app.WriteGraphicsChoice({1, 1, 1, 4, 3, 5, 2}, 0);
    EXPECT_TRUE(app.GetChecked(g, el.windowRadio));
    EXPECT_FALSE(app.GetChecked(g, el.fullRadio));
}

TEST(AutoConfiguration, BenchmarkRunMeasuresTheListedModesAndReports) {
    TempProgramFolder folder;
    FakeDisplay display(kModes);
    // A clock that moves on with every look at it, so each measured second ends.
    uint32_t now = 1000;
    plat::SetTickSource([&now] { return now++; });
    {
        TQLXApplication app(false);
        std::vector<int> passes;
        // Records the pass number of each benchmark drawing, so the order of the passes can be
        // checked from the first to the last.
        app.OnEvent = [&](int id, int param) {
            if (id == evBenchmarkDraw) passes.push_back(param);
        };
        app.RunAutoConfiguration(true);
        EXPECT_EQ(app.state, qsNotStarted);
        // 640 x 480 and 800 x 600 (in the selected mode's depth, the desktop's 32 bits), then the
        // window again.
        ASSERT_EQ(display.entered.size(), 2u);
        EXPECT_EQ(display.entered[0], (plat::DisplayMode{640, 480, 32}));
        EXPECT_EQ(display.entered[1], (plat::DisplayMode{800, 600, 32}));
        EXPECT_FALSE(app.displayChoices.fullScreen.IsFullScreen());
        ASSERT_FALSE(passes.empty());
        EXPECT_EQ(passes.front(), 1);
        EXPECT_EQ(passes.back(), 3);
        EXPECT_EQ(app.benchmarkReport.rfind("640x480x16:", 0), 0u);
        EXPECT_NE(app.benchmarkReport.find("\n\r800x600x32(shadow):"), std::string::npos);
        // Hundreds of frames a second: the top row, full screen at the screen's size.
        EXPECT_EQ(app.graphicsChoice.resolution, 4);
        EXPECT_TRUE(app.GetChecked(app.input.graphicsDialog, app.options.elements.fullRadio));
        // 1920 x 1080 x 32 is position 6 once the duplicate in the mode list is gone.
        EXPECT_EQ(app.options.fullScreenIndex, 6);
    }
    plat::SetTickSource(nullptr);
}

TEST(AutoConfiguration, WindowPresets) {
    TempProgramFolder folder;
    FakeDisplay display(kModes, 1920, 1080);
    TQLXApplication app(false);
    const TQLXOptionElements& el = app.options.elements;
    const int g = app.input.graphicsDialog;
    // Starts from full screen with shadows on, so the preset has to undo both and cannot pass on
    // the default settings.
    app.ChooseDisplayRadio(true);
    app.SetChecked(g, el.shadowBox, true);
    app.ApplyWindowPreset(true);
    EXPECT_TRUE(app.GetChecked(g, el.windowRadio));
    EXPECT_EQ(app.options.windowSizeIndex, 3);
    EXPECT_FALSE(app.GetChecked(g, el.shadowBox));
    EXPECT_EQ(app.GetTopIndex(g, el.detailList), 3);
    EXPECT_EQ(app.options.fullScreen, 0);
}

// --- Timers --------------------------------------------------------------------------------

TEST(Timers, StopAddsWhatPassedAndTheResultShowsShares) {
    TempProgramFolder folder;
    // The clock stands still until the test advances it, so every total is exact.
    FakeClock clock(5000);
    TQLXApplication app(false);
    app.ResetTimers(2);
    app.StartTimer(1);
    app.StopTimer(1);  // the same millisecond: nothing
    EXPECT_EQ(app.timers.totals[1], 0u);
    clock.Advance(30);
    app.StopTimer(1);
    // Stopping adds the time since the start but does not clear the stamp, so a second stop adds
    // the same 30 ms again and the total is 60.
    app.StopTimer(1);  // twice: the time since the stamp twice
    EXPECT_EQ(app.timers.totals[1], 60u);
    clock.Advance(40);
    app.StartTimer(2);
    clock.Advance(30);
    app.StopTimer(2);
    EXPECT_EQ(app.timers.totals[2], 30u);
    // The shares are taken from the time since the reset, 30 + 40 + 30 = 100 ms, and not from the
    // sum of the timers. They need not add up to 100 %.
    EXPECT_EQ(app.TimerResultText(), "Zeit gesamt: 100 ms\n\rNr. 1 : 60 %\n\rNr. 2 : 30 %");
    // A reset in the same millisecond as the result: 0 % rather than a division by 0.
    app.ResetTimers(1);
    EXPECT_EQ(app.TimerResultText(), "Zeit gesamt: 0 ms\n\rNr. 1 : 0 %");
    // With no timers only the line with the total time is left.
    app.ResetTimers(0);
    clock.Advance(7);
    EXPECT_EQ(app.TimerResultText(), "Zeit gesamt: 7 ms");
}

}  // namespace
