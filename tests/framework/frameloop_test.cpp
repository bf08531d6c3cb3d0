// The application object's lifecycle and frame loop, headless and with an offscreen context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "framework/qlxapp.h"
#include "platform/window.h"
#include "tests/support/fakes.h"

namespace {

// One recorded event. The equality operator is what lets EXPECT_EQ compare whole vectors, so
// order, ids and parameters are all checked at once.
struct Ev {
    int id, param;
    bool operator==(const Ev& o) const { return id == o.id && param == o.param; }
};

// Runs a headless application whose sink records events and quits after `frames` main frames.
std::vector<Ev> RunRecorded(int frames, bool nestedFrameAtTwo) {
    TempProgramFolder folder;
    std::vector<Ev> events;
    {
        // The inner block destroys the application before the events are returned, so anything
        // raised during destruction is recorded too. The folder is declared outside it and
        // therefore outlives the application.
        TQLXApplication app(false);
        int mainFrames = 0;
        app.OnEvent = [&](int id, int param) {
            events.push_back({id, param});
            // A main frame carries evFrame as its parameter, a nested one carries 0. Without the
            // second condition the nested frame would be counted as the third and, with frames at
            // 3, would request the end too early.
            if (id == evFrame && param == evFrame) {
                ++mainFrames;
                if (nestedFrameAtTwo && mainFrames == 2) app.DoFrame(true);
                if (mainFrames == frames) app.RequestQuit();
            }
        };
        // Accepting the query is not enough to end the loop; the closing flag must be set as well,
        // or frames would go on in the quit state.
        app.OnCloseQuery = [&] {
            app.closing = 1;
            return true;
        };
        app.StartUp();
    }
    return events;
}

TEST(FrameLoop, EventOrderOfARun) {
    const auto events = RunRecorded(3, false);
    // Start-up has the player's name read first, and fits the dialogs to the screen once, which
    // announces the new layout.
    const std::vector<Ev> expected = {{-17, -17}, {-7, -7}, {-1, -1}, {-22, 0}, {-2, -2}, {-2, -2}, {-2, -2}, {-5, -5}};
    EXPECT_EQ(events, expected);
}

TEST(FrameLoop, NestedFrameRaisesFrameWithZero) {
    const auto events = RunRecorded(3, true);
    // The {-2, 0} entry directly follows the second main frame because DoFrame(true) is called
    // from inside that frame's handler, after its own event has been stored.
    const std::vector<Ev> expected = {{-17, -17}, {-7, -7}, {-1, -1}, {-22, 0}, {-2, -2}, {-2, -2}, {-2, 0}, {-2, -2}, {-5, -5}};
    EXPECT_EQ(events, expected);
}

TEST(FrameLoop, WireframeOverlayRaisesFrameTwiceAndNoNormalPassNone) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    int frames = 0;
    // The comparison yields 0 or 1, so the counter grows only for frame events and ignores others.
    app.OnEvent = [&](int id, int) { frames += id == evFrame; };
    app.options.wireframe = 1;
    app.DoFrame(false);
    EXPECT_EQ(frames, 2);
    frames = 0;
    app.options.wireframe = 0;
    app.options.noNormalPass = 1;
    app.DoFrame(false);
    EXPECT_EQ(frames, 0);
}

TEST(FrameLoop, RefusingCloseQueryKeepsRunning) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    bool allow = false;
    // The query captures the flag by reference, so changing the variable later changes the answer
    // without installing a new handler.
    app.OnCloseQuery = [&] { return allow; };
    app.state = qsRunning;
    app.RequestQuit();
    EXPECT_EQ(app.state, qsRunning);
    EXPECT_FALSE(app.IsQuitting());
    allow = true;
    app.RequestQuit();
    EXPECT_TRUE(app.IsQuitting());
}

TEST(FrameLoop, LoopRunsInQuitStateUntilClosingFlagIsSet) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    int frames = 0;
    app.OnCloseQuery = [] { return true; };
    // Frame 1 requests the quit and the query accepts, but closing is still unset, so frames 2 and
    // 3 run as usual. Frame 4 sets the flag and is the last one, which gives the count of 4.
    app.OnEvent = [&](int id, int param) {
        if (id != evFrame || param != evFrame) return;
        ++frames;
        if (frames == 1) app.RequestQuit();      // state 3, but the form has not closed yet
        if (frames == 4) app.closing = 1;
    };
    app.StartUp();
    EXPECT_EQ(frames, 4);
}

TEST(FrameLoop, SecondPaintDoesNothing) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    int startups = 0;
    app.OnEvent = [&](int id, int) {
        startups += id == evStartup;
        // Ends the first run after its opening frame. The second StartUp must then return without
        // raising the start-up event again.
        if (id == evFrame) app.ForceQuit();
    };
    app.StartUp();
    app.StartUp();
    EXPECT_EQ(startups, 1);
}

TEST(FrameLoop, TerminateEventEndsLikeAnAcceptedClose) {
    TempProgramFolder folder;
    std::vector<int> ids;
    {
        TQLXApplication app(false);
        // The refusal shows that a terminate event is not subject to the query: if it were,
        // StartUp would never return.
        app.OnCloseQuery = [] { return false; };  // a close query that would refuse
        app.OnEvent = [&](int id, int) {
            ids.push_back(id);
            if (id == evFrame) {
                plat::Event ev;
                ev.kind = plat::EvKind::Terminate;
                plat::PushEvent(ev);
            }
        };
        app.StartUp();
    }
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), evShutdown);
}

TEST(FrameLoop, ProtocolLogIsEmptiedAtEveryStart) {
    TempProgramFolder folder;
    {
        TQLXApplication app(false);
        app.WriteProtocol("first run");
    }
    // Read only after the block has destroyed the application, so the log is complete.
    // WriteProtocol adds the line end itself.
    EXPECT_EQ(folder.Read("proto3.txt"), "first run\r\n");
    {
        TQLXApplication app(false);
        app.WriteProtocol("second run");
    }
    EXPECT_EQ(folder.Read("proto3.txt"), "second run\r\n");
}

TEST(FrameTiming, FpsRingAndWeightedFps) {
    TempProgramFolder folder;
    FakeClock clock(50000);
    TQLXApplication app(false);
    // Both ticks start at the fake time, so the sample and the once-a-second step are measured
    // from here and not from whenever the application was built.
    app.info.sampleTick = app.info.secondTick = clock.Now();
    app.info.frameCounter = 0;
    // 20 frames in 201 ms, then one more frame: a sample of 21 / (201 / 200) frames.
    for (int i = 0; i < 20; ++i) {
        clock.Advance(10);
        app.DoFrame(false);
    }
    // At exactly 200 ms no sample is taken; the interval has to be exceeded, hence this extra
    // millisecond.
    clock.Advance(1);
    app.DoFrame(false);
    // The index counts from 1 and names the entry last written: 2 stands for ring[1], and after
    // the next sample 3 stands for ring[2].
    EXPECT_EQ(app.info.ringIndex, 2);
    EXPECT_TRUE(app.info.fpsUpdated);
    const float sample = 21.0f / (201.0f / 200.0f);
    EXPECT_FLOAT_EQ(app.info.sample, sample);
    // The first sample differs from the empty ring by more than 30 %, so all entries take it.
    for (float r : app.info.ring) EXPECT_FLOAT_EQ(r, sample);
    // A sample is scaled to 200 ms, a fifth of a second, so the rate is five times that: 21 /
    // 1.005 is about 20.9, or roughly 104.5 frames per second.
    EXPECT_FLOAT_EQ(app.info.fps, 5 * sample);
    EXPECT_EQ(app.info.frameCounter, 0);
    // A sample within 30 % replaces only its own entry.
    for (int i = 0; i < 22; ++i) {
        clock.Advance(10);
        app.DoFrame(false);
    }
    // The 21st frame of this loop falls 210 ms after the first sample and gives 21 / (210 / 200) =
    // 20. That is about 4 % below 20.9, so only ring[2] changes.
    EXPECT_EQ(app.info.ringIndex, 3);
    EXPECT_FLOAT_EQ(app.info.ring[0], sample);
    EXPECT_NE(app.info.ring[2], sample);
    // The once-a-second step weighs the figure with the history, newest first.
    app.info.fps = 100;
    app.info.history[0] = 50;
    app.info.history[1] = 20;
    app.info.history[2] = 10;
    app.info.secondTick = clock.Now();
    clock.Advance(1001);
    app.DoFrame(false);
    // 40 + 15 + 4 + 1 = 60. The history then moves down one place, dropping the 10. This needs the
    // step to use the 100 set above, not a rate newly sampled in the same frame.
    EXPECT_FLOAT_EQ(app.info.weightedFps, 0.4f * 100 + 0.3f * 50 + 0.2f * 20 + 0.1f * 10);
    EXPECT_FLOAT_EQ(app.info.history[0], 100);
    EXPECT_FLOAT_EQ(app.info.history[1], 50);
    EXPECT_FLOAT_EQ(app.info.history[2], 20);
}

TEST(FrameTiming, TotalFrameCounterResetsOnlyAtTheSecondStep) {
    TempProgramFolder folder;
    FakeClock clock(50000);
    TQLXApplication app(false);
    app.info.sampleTick = app.info.secondTick = clock.Now();
    // A counter this high still grows in an ordinary frame. Only the frame that comes more than a
    // second later sets it back to 0.
    app.info.totalFrames = 10005;
    app.DoFrame(false);
    EXPECT_EQ(app.info.totalFrames, 10006);
    clock.Advance(1001);
    app.DoFrame(false);
    EXPECT_EQ(app.info.totalFrames, 0);
}

TEST(FrameTiming, InactivityWaitPausesAndReactivationRestores) {
    TempProgramFolder folder;
    FakeClock clock(50000);
    TQLXApplication app(false);
    int drawn = 0;
    app.OnEvent = [&](int id, int) { drawn += id == evFrame; };
    // Set by hand because StartUp is not called; the 5-second grace period is measured from this
    // tick, and 5001 ms is just past it.
    app.mainLoopStartTick = clock.Now();
    clock.Advance(5001);
    // No FPS sample falls due in these frames, so the frame counter only grows.
    app.info.sampleTick = app.info.secondTick = clock.Now();
    app.info.fps = 60;
    app.info.frameCounter = 0;
    // Within the first 5 seconds nothing waits; after them an inactive application waits.
    plat::SetAppActiveOverride(0);
    app.DoFrame(false);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(app.inactiveFrames, 1);
    EXPECT_TRUE(app.pause);
    EXPECT_FLOAT_EQ(app.inactiveSave.fps, 60);
    // Every 50th frame still draws.
    for (int i = 0; i < 60; ++i) app.DoFrame(false);
    EXPECT_EQ(drawn, 1);
    // The first frame and the loop make 61 inactive frames, one of them drawn, yet the counter is
    // expected at 60. It is therefore not simply the number of DoFrame calls.
    EXPECT_EQ(app.inactiveFrames, 60);
    // Coming back: the saved values return, the pause ends after 200 ms in window mode.
    plat::SetAppActiveOverride(1);
    app.DoFrame(false);
    EXPECT_EQ(app.inactiveFrames, 0);
    EXPECT_FLOAT_EQ(app.info.fps, 60);
    EXPECT_TRUE(app.pause);
    clock.Advance(201);
    app.DoFrame(false);
    EXPECT_FALSE(app.pause);
    // Ends the override, so later tests do not run with a forced active state.
    plat::SetAppActiveOverride(-1);
}

TEST(FrameTiming, NoPauseWhenInactiveOptionKeepsPlaying) {
    TempProgramFolder folder;
    FakeClock clock(50000);
    TQLXApplication app(false);
    app.mainLoopStartTick = clock.Now();
    app.options.noPauseWhenInactive = 1;
    clock.Advance(6000);
    app.info.sampleTick = app.info.secondTick = clock.Now();
    plat::SetAppActiveOverride(0);
    app.DoFrame(false);
    // The option suppresses only the pause; the frame is still counted as inactive.
    EXPECT_EQ(app.inactiveFrames, 1);
    EXPECT_FALSE(app.pause);
    plat::SetAppActiveOverride(-1);
}

TEST(FrameTiming, TimedFadesRiseAndFall) {
    TempProgramFolder folder;
    FakeClock clock(1000);
    TQLXApplication app(false);
    // Fades are numbered from 1 but stored from index 0. After 100 of 400 ms the rising one stands
    // at 0.25 and the falling one at 1 - 0.25 = 0.75. At 500 ms both are past their end and must
    // stop exactly at 1 and 0, with state 0 for the finished fade.
    app.StartTimedFade(1, true, 400);
    app.StartTimedFade(2, false, 400);
    clock.Advance(100);
    app.StepTimedFades();
    EXPECT_FLOAT_EQ(app.options.fades[0].value, 0.25f);
    EXPECT_FLOAT_EQ(app.options.fades[1].value, 0.75f);
    clock.Advance(400);
    app.StepTimedFades();
    EXPECT_FLOAT_EQ(app.options.fades[0].value, 1.0f);
    EXPECT_EQ(app.options.fades[0].state, 0);
    EXPECT_FLOAT_EQ(app.options.fades[1].value, 0.0f);
}

TEST(ViewAngles, StoreIntegersAsFloatsAndCheckTheirRange) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    app.SetAngle(11, -25);
    EXPECT_FLOAT_EQ(app.GetAngle(11), -25.0f);
    // Angles are numbered from 1: 11 is accepted above, while 12 and 0 must throw instead of
    // touching memory outside the array.
    EXPECT_ANY_THROW(app.SetAngle(12, 1));
    EXPECT_ANY_THROW(app.GetAngle(0));
}

// Each pair of digits is a channel from 00 to 99, divided by 99, in the order red, green, blue,
// alpha. Missing digits count as 0 on the right, so "9" reads as 90 and gives red 90 / 99, and an
// empty text gives all zeros.
TEST(Colours, ParseColourReadsDecimalPairs) {
    struct Case {
        const char* text;
        float r, g, b, a;
    } cases[] = {
        {"99999999", 1, 1, 1, 1},
        {"00354570", 0, 35 / 99.0f, 45 / 99.0f, 70 / 99.0f},
        {"00003380", 0, 0, 33 / 99.0f, 80 / 99.0f},
        {"9", 90 / 99.0f, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"1020", 10 / 99.0f, 20 / 99.0f, 0, 0},
    };
    for (const Case& c : cases) {
        const TQLXColour col = ParseColour(c.text);
        EXPECT_FLOAT_EQ(col.r, c.r) << c.text;
        EXPECT_FLOAT_EQ(col.g, c.g) << c.text;
        EXPECT_FLOAT_EQ(col.b, c.b) << c.text;
        EXPECT_FLOAT_EQ(col.a, c.a) << c.text;
    }
}

// The result is major times ten plus minor, and text after the minor number is ignored. A part
// that is not a number counts as 0: "x.2" gives 2 and "3" gives 30. A null text gives 0 as well.
TEST(GLCaps, VersionTextParsing) {
    struct Case {
        const char* text;
        int version;
    } cases[] = {
        {"1.5 Mesa", 15}, {"4.5 (Compatibility Profile) Mesa 22.3.6", 45}, {"x.2", 2}, {"3", 30}, {"", 0}, {".", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseGLVersion(c.text), c.version) << c.text;
    EXPECT_EQ(ParseGLVersion(nullptr), 0);
}

TEST(Offscreen, ClearedFrameIsSwappedAndReadBack) {
    TempProgramFolder folder;
    auto app = MakeTestApp(true);
    ASSERT_TRUE(app->HasGL()) << plat::LastError();
    EXPECT_GE(app->glVersion, 21);
    // Mesa has no aux buffers, so soft shadows are never offered.
    EXPECT_TRUE(app->noAuxBuffer);
    // Both settings are turned on so that the missing aux buffer alone must keep soft shadows off.
    app->effShadows = app->effSoftShadows = 1;
    EXPECT_FALSE(app->SoftShadowsActive());
    app->OnEvent = [](int id, int) {
        if (id == evFrame) {
            glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    };
    app->DoFrame(false);
    unsigned char px[4] = {0, 0, 0, 0};
    // DoFrame has already swapped, so the finished picture is in the front buffer; the back
    // buffer's content is undefined after a swap.
    glReadBuffer(GL_FRONT);
    glReadPixels(100, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 0);
    // 0.5 * 255 is 127.5, which may be stored as 127 or 128, hence the tolerance.
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[2], 255);
    GLint stencil = 0, depth = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(stencil, 8);
    EXPECT_EQ(depth, 24);
    // Checked last, because OpenGL keeps an error flag until it is read, so a failure in any
    // earlier call of this test shows up here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Offscreen, LoadingScreenDrawsAFullBarAtOverOneHundred) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(true);
    ASSERT_TRUE(app->HasGL());
    app->ShowLoadingProgress(150, 1);
    EXPECT_EQ(app->loadingPercent, 100);
    // The bar's right end (virtual x 595 of 808) shows the fill colour.
    unsigned char px[4] = {0, 0, 0, 0};
    glReadBuffer(GL_FRONT);
    const int x = static_cast<int>(595.0 / 808 * app->viewportWidth);
    // The virtual screen of 808 by 608 is scaled to the viewport. Its y runs downwards while
    // glReadPixels counts from the bottom, so the value is flipped: in a viewport 608 high,
    // virtual y 565 lands near row 43.
    const int y = app->viewportHeight - static_cast<int>(565.0 / 608 * app->viewportHeight);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_GT(px[0], 150);
    EXPECT_GT(px[1], 120);
}

}  // namespace
