// The graphics auto-configuration: it estimates the machine's graphics power from its video memory
// or, when that gives no answer, counts the frames of three test scenes the main form draws, and
// writes the settings it chooses into the graphics dialog.
#include "framework/qlxautoconfig.h"

#include <algorithm>

#include "framework/qlxerrors.h"
#include "platform/ticks.h"
#include "platform/window.h"

namespace {

// Both bounds are inclusive, and a size between two ranges or above 2112 matches nothing. A higher
// firstRange leaves out the smaller sizes.
bool InRanges(int mb, int firstRange) {
    static const int kRanges[7][2] = {{62, 68},     {126, 134},   {253, 268},  {508, 528},
                                      {1016, 1056}, {1524, 1584}, {2032, 2112}};
    for (int i = firstRange; i < 7; ++i)
        if (mb >= kRanges[i][0] && mb <= kRanges[i][1]) return true;
    return false;
}

// The order of the candidates is the order of preference. Position 0 means "not listed", both from
// IndexOfMode and as this result when no candidate is found.
int FirstListed(const tFullScreen& modes, std::initializer_list<plat::DisplayMode> candidates) {
    for (const plat::DisplayMode& m : candidates) {
        const int position = modes.IndexOfMode(m.width, m.height, m.bits);
        if (position != 0) return position;
    }
    return 0;
}

// Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFFB to 5 gives 10.
uint32_t Since(uint32_t tick) { return plat::GetTickCount() - tick; }

}  // namespace

// The classes are nested: a size in C is also in B and A, and one in B is also in A. Code that
// tells them apart has to test C first, then B, then A.
bool InMemoryClassA(int mb) { return InRanges(mb, 0); }
bool InMemoryClassB(int mb) { return InRanges(mb, 1); }
bool InMemoryClassC(int mb) { return InRanges(mb, 2); }

// Raises shadow800 to a floor for the memory class instead of counting frames. With no penalty,
// 200 reaches the first row of ChooseGraphics, 120 the second and 60 the third.
// RunAutoConfiguration only checks the returned position against 0; the mode itself is picked
// later by FindFullScreenMode.
int MemoryEstimate(int mb, const tFullScreen& modes, TBenchmarkCounts& c) {
    int position = 0;
    if (InMemoryClassC(mb)) {
        position = FirstListed(modes, {{1280, 1024, 32}, {1024, 768, 32}, {800, 600, 32}, {800, 600, 16}, {640, 480, 16}});
        c.shadow800 = std::max(c.shadow800, 200);
    } else if (InMemoryClassB(mb)) {
        position = FirstListed(modes, {{1024, 768, 32}, {800, 600, 32}, {800, 600, 16}, {640, 480, 16}});
        c.shadow800 = std::max(c.shadow800, 120);
    } else if (InMemoryClassA(mb)) {
        position = FirstListed(modes, {{800, 600, 32}, {800, 600, 16}, {640, 480, 16}});
        c.shadow800 = std::max(c.shadow800, 60);
    }
    return position;
}

// Replaces the counted shadow800 when the high-detail scene ran well enough; less video memory
// needs fewer frames for this. The result is subtracted from the thresholds of ChooseGraphics:
// with 8, a shadow800 of 93 still passes the 100 row, as the limit becomes 92.
int AfterBenchmark(int mb, TBenchmarkCounts& c) {
    int d = 0;
    if (c.high800 >= 40)
        c.shadow800 = 200;
    else if (InMemoryClassB(mb) && c.high800 >= 28)
        c.shadow800 = 200;
    else if (InMemoryClassA(mb) && c.high800 >= 16)
        c.shadow800 = 120;
    else if (InMemoryClassA(mb))
        d = 8;
    return d;
}

// Without a usable 640x480 count, the sum of the 800x600 counts stands in for it. After a memory
// estimate plain800 is still 0, so nothing is filled in.
void FillPlain640(TBenchmarkCounts& c) {
    if (c.plain640 < 2 && c.shadow800 >= 2 && c.plain800 >= 2) c.plain640 = c.shadow800 + c.plain800 + c.high800;
}

// The first row that matches wins, so the shadow rows must stay ahead of the plain ones and run
// from high to low. For example, shadow800 = 135 with d = 0 fails 150 and passes 100; being over
// 130 as well, it gives resolution 3, texture 3, detail 4 and effects detail 2.
TQLXGraphicsChoice ChooseGraphics(const TBenchmarkCounts& c, int d, bool noAux) {
    const uint8_t aux = noAux ? 0 : 1;
    // colour32, effects, soft, resolution, texture, 3D detail, effects detail
    if (c.shadow800 >= 150 - d) return {1, 1, aux, 4, 3, c.shadow800 >= 180 - d ? 5 : 4, 2};
    if (c.shadow800 >= 100 - d) {
        const bool upper = c.shadow800 >= 130 - d;
        return {1, 1, aux, 3, c.shadow800 >= 120 - d ? 3 : 2, upper ? 4 : 3, upper ? 2 : 1};
    }
    if (c.shadow800 >= 50 - d) return {1, 1, 0, 2, 2, 2, 1};
    if (c.plain800 >= 160 - d) return {1, 0, 0, 3, 2, 4, 1};
    if (c.plain800 >= 80 - d) return {1, 0, 0, 2, 2, 3, 1};
    if (c.plain640 >= 90 - d) return {0, 0, 0, 2, 2, 4, 1};
    // This limit is not lowered by d. Counts that are all zero end here, at the lowest settings.
    if (c.plain640 < 30) return {0, 0, 0, 1, 1, 1, 1};
    return {0, 0, 0, 1, 2, 2, 1};
}

int FindFullScreenMode(const TQLXGraphicsChoice& choice, const tFullScreen& modes, int screenWidth, int screenHeight) {
    int bits = choice.colour32 ? 32 : 16;
    int width = 640, height = 480;
    if (choice.resolution == 4) {
        width = screenWidth;
        height = screenHeight;
    } else if (choice.resolution == 3) {
        width = 1024;
        height = 768;
    } else if (choice.resolution == 2) {
        width = 800;
        height = 600;
    }
    int position = modes.IndexOfMode(width, height, bits);
    // Each fallback starts from the width the one before left behind. On a 1920 wide screen,
    // resolution 4 tries the screen's size, then 1024x768, then 800x600, all at the same colour
    // depth.
    if (position == 0 && width > 1024) {
        width = 1024;
        height = 768;
        position = modes.IndexOfMode(width, height, bits);
    }
    if (position == 0 && width > 800) {
        width = 800;
        height = 600;
        position = modes.IndexOfMode(width, height, bits);
    }
    // Colour depth is given up only after the sizes, and only for the last size tried. If 640x480
    // at 16 bits is not listed either, the result is 0 and the caller falls back to a window.
    if (position == 0 && bits == 32) {
        bits = 16;
        position = modes.IndexOfMode(width, height, bits);
    }
    if (position == 0) position = modes.IndexOfMode(640, 480, 16);
    return position;
}

// The shadow figure is the one the choice rests on: it can be a value set by MemoryEstimate or
// AfterBenchmark and not a frame count.
std::string BenchmarkReport(const TBenchmarkCounts& c, int mb, uint64_t bytes) {
    const std::string br = "\n\r";
    return "640x480x16:" + std::to_string(c.plain640) + br + "800x600x32(shadow):" + std::to_string(c.shadow800) + br +
           "800x600x32:" + std::to_string(c.plain800) + br + "800x600x32(shadowHIGH):" + std::to_string(c.high800) +
           br + "VideoMemory:" + std::to_string(mb) + "(" + std::to_string(bytes) + ")";
}

// Only sets the dialog's controls and the stored texture level; the caller has to run ApplyOptions
// afterwards for them to take effect. With position 0 the window radio is chosen and the other
// controls stay as they are.
void TQLXApplication::WriteGraphicsChoice(const TQLXGraphicsChoice& choice, int modePosition) {
    const int g = input.graphicsDialog;
    const TQLXOptionElements& el = options.elements;
    if (!Dialog(g)) return;
    if (modePosition == 0) {
        ChooseDisplayRadio(false);
        return;
    }
    ChooseDisplayRadio(true);
    ShowGraphicsListEntry(el.fullList, modePosition);
    SetChecked(g, el.shadowBox, choice.effects != 0);
    SetChecked(g, el.reflectionBox, choice.effects != 0);
    SetChecked(g, el.softBox, choice.effects != 0 && choice.soft != 0);
    // The level from ChooseGraphics is replaced by 2 here. RunAutoConfiguration passes
    // graphicsChoice itself as choice, so this assignment changes choice too.
    graphicsChoice.texture = 2;
    ShowGraphicsListEntry(el.textureList, graphicsChoice.texture);
    ShowGraphicsListEntry(el.detailList, choice.detail3D);
    ShowGraphicsListEntry(el.effectsDetailList, choice.effectsDetail);
}

// Runs in three stages: fill the counts from the memory size or the benchmark, return to window
// mode, then turn the counts into settings and apply them. A colour depth failure ends it before
// any setting is written.
void TQLXApplication::RunAutoConfiguration(bool showReport) {
    const auto handler = [this](const plat::Event& ev) { HandlePlatformEvent(ev); };
    // The switches pass through the running state; the start-up gets its own state back.
    const uint8_t entryState = state;
    // A context to measure with: the window the display start-up goes on with.
    Raise(evReadUserName, evReadUserName);
    if (withDisplay && !plat::HasWindow()) {
        plat::WindowRequest req;
        req.title = Title;
        if (!plat::CreateMainWindow(req)) throw EPlatformError("Could not create the OpenGL window: " + plat::LastError());
    }
    if (withDisplay) InitGLContext(640, 480);
    Raise(evReadUserName, evReadUserName);
    TBenchmarkCounts c;
    uint64_t bytes = 0;
    int penalty = 0;
    const tFullScreen& modes = displayChoices.fullScreen;
    if (!colourDepthFailure) {
        bytes = plat::QueryVideoMemory();
        // Millions of bytes, not binary megabytes: 64 MiB is 67108864 bytes and becomes 67, which
        // the range 62 to 68 takes in.
        videoMemoryMB = static_cast<int32_t>(bytes / 1000000u);
        const int estimate = MemoryEstimate(videoMemoryMB, modes, c);
        // The benchmark is skipped only if the memory size falls in a known range and one of the
        // class's modes is listed. Otherwise the floor set by the estimate is dropped, so that
        // only counted frames remain.
        if (!(InMemoryClassA(videoMemoryMB) && estimate != 0)) {
            // The benchmark: each scene drawn for a little over a second after a settling time.
            c = TBenchmarkCounts{};
            const auto settle = [&] {
                // Events are still handled while waiting, so the window can react to the mode
                // switch before the counting starts.
                const uint32_t t = plat::GetTickCount();
                while (Since(t) <= 200) plat::WaitForEvent(handler, 10);
            };
            // The time is checked between frames only, so a slow frame begun within the second is
            // finished and counted.
            const auto measure = [&](int pass, int32_t& counter) {
                const uint32_t t = plat::GetTickCount();
                while (Since(t) <= 1000) {
                    Raise(evBenchmarkDraw, pass);
                    if (glReady) plat::SwapBuffers();
                    counter += 1;
                }
            };
            // Full screen at a listed mode (a failed switch is silent: the scene is measured
            // where it is), the view for its size, then the settling time.
            const auto enter = [&](int position, int width, int height) {
                SwitchToFullScreen(position, false);
                SetView(width, height);
                Raise(evReadUserName, evReadUserName);
                settle();
            };
            // A mode that isn't listed is not tested and its counts stay 0, which the later steps
            // allow for.
            if (const int p640 = modes.IndexOfMode(640, 480, 16)) {
                enter(p640, 640, 480);
                measure(1, c.plain640);
                SetWindowMode();
            }
            if (const int p800 = modes.IndexOfMode(800, 600, 32)) {
                enter(p800, 800, 600);
                measure(2, c.shadow800);
                measure(1, c.plain800);
                // The high-detail scene is left out when the shadow scene managed fewer than 2
                // frames, as it would only hold up a slow machine.
                if (c.shadow800 >= 2) measure(3, c.high800);
            }
            // Must follow all three 800x600 counts and precede FillPlain640, which adds up the
            // adjusted shadow800.
            penalty = AfterBenchmark(videoMemoryMB, c);
        }
        FillPlain640(c);
    }
    Raise(evHideStartPanel, evHideStartPanel);
    // Tested again because the flag may have been set since the first test. A quit request made
    // meanwhile is kept; any other state goes back to the one at entry.
    if (colourDepthFailure) {
        if (state != qsQuit) state = entryState;
        return;
    }
    // Leaves the 800x600 test mode, which the benchmark does not do itself.
    SetWindowMode();
    // The report waits for the message box, which exists once the start-up has drawn anything.
    if (showReport) benchmarkReport = BenchmarkReport(c, videoMemoryMB, bytes);
    QueryGLCaps(false);
    graphicsChoice = ChooseGraphics(c, penalty, noAuxBuffer != 0);
    int sw = 0, sh = 0;
    plat::GetScreenSize(sw, sh);
    const int position = FindFullScreenMode(graphicsChoice, modes, sw, sh);
    WriteGraphicsChoice(graphicsChoice, position);
    ApplyOptions(true);
    if (state != qsQuit) state = entryState;
}

// Selects window mode without measuring. With plainEffects it also sets the effects and detail
// levels, in graphicsChoice and in the dialog alike so that the two agree; without it those
// settings are left alone.
void TQLXApplication::ApplyWindowPreset(bool plainEffects) {
    const int g = input.graphicsDialog;
    const TQLXOptionElements& el = options.elements;
    if (!Dialog(g)) return;
    ChooseDisplayRadio(false);
    int sw = 0, sh = 0;
    plat::GetScreenSize(sw, sh);
    ShowGraphicsListEntry(el.windowList, sw < 800 ? 1 : 3);
    if (plainEffects) {
        graphicsChoice.effects = 0;
        graphicsChoice.texture = 2;
        graphicsChoice.detail3D = 3;
        graphicsChoice.effectsDetail = 1;
        for (int box : {el.shadowBox, el.reflectionBox, el.softBox}) SetChecked(g, box, false);
        ShowGraphicsListEntry(el.textureList, graphicsChoice.texture);
        ShowGraphicsListEntry(el.detailList, graphicsChoice.detail3D);
        ShowGraphicsListEntry(el.effectsDetailList, graphicsChoice.effectsDetail);
    }
    // Comes last, once all the controls hold their new values.
    ApplyOptions(true);
}
