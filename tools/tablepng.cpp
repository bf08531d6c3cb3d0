// Draws one frame of a Zurizud table in mid-game offscreen and writes it as a PPM picture.
//
//   tablepng <program folder> <out.png|out.ppm> [--table N] [--room N] [--kind K] [--view V] [--size WxH]
//            [--frames N] [--labels 0|1] [--menu 1] [--cards 0|1] [--detail 1..6] [--profile 1]
//            [--dialogs 1] [--game <internal name>] [--seats 4|6] [--bubbles N] [--full-dialog 1]
// --bubbles N: seats 2 to N + 1 each show a chat line in a speech bubble (with --labels 1).
// --dialogs 1 draws the written frame whole: the scene, the dialogs' reflection passes and the dialogs.
// kind: 0 plain, 2 shadows, 4 reflections, 5 both (default 5); view: 0 normal, 1 top, 2 side
// (default 2, the view Zurizud is played in; 0 with --game).
// With --frames the frame is drawn N times and the mean time per frame is printed.
// With --profile 1 as well, each of the N frames (clear, scene, the dialogs' reflection passes,
// dialogs) is timed pass by pass and the mean, median and worst of the frame and of every pass are
// printed with the machine's load, beside the processor time of all threads and of the main thread
// alone. The benchmark build (tablebench) also counts the GL calls and state changes of every pass.
// With --game the table is that trick game's in mid-game, played there by its computer players;
// --game chips draws the test chip game's table instead (bank, pot, the seats' stacks with their
// markers and labels, chips in the air; --seats sets its seats, 6 unless given).
// --seats 6 deals Zurizud's late hand at six seats with long names and melds of every kind.
// --volumes 2 draws the shadow volumes in two passes, one per face (default 1: both in one).
// --arrays 0 sends the card faces vertex by vertex (default 1: each face from vertex arrays).
// --full-dialog 1 opens the GUI tests' dialog with one element of every kind over the table, in the
// richest window style (the profile's "gui" line is then that dialog's frame).
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "framework/qlxservices.h"
#include "platform/ticks.h"
#include "platform/window.h"
#include "games/casino/chips.h"
#include "shell/env.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/scene/midgame.h"
#include "tests/support/everyelement.h"
#include "tests/support/testchipgame.h"
#include "tools/glcount.h"
#include "tools/trickmidgame.h"

namespace {
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall-clock times of one measure over the frames, the processor time of all threads, and (in the
// benchmark build) the GL calls and state changes of the last frame.
struct TSeries {
    std::vector<double> ms, cpu, mainCpu;
    uint64_t calls = 0, states = 0;
    int64_t fragments = -1;  // fragments shaded in the last frame, -1 where not counted
    void Print(const char* name) const {
        if (ms.empty())
            return;
        double sum = 0;
        for (double v : ms)
            sum += v;
        std::printf("  %-9s mean %6.2f  median %6.2f  worst %6.2f ms   cpu median %6.2f ms", name,
                    sum / static_cast<double>(ms.size()), Median(ms), *std::max_element(ms.begin(), ms.end()),
                    Median(cpu));
        if (!mainCpu.empty())
            std::printf("   main %6.2f ms", Median(mainCpu));
        if (GLCount.counting)
            std::printf("   gl calls %6llu  states %5llu", static_cast<unsigned long long>(calls),
                        static_cast<unsigned long long>(states));
        if (fragments >= 0)
            std::printf("   fragments %6.2f M", static_cast<double>(fragments) / 1e6);
        std::printf("\n");
    }
};

// The fragments the renderer shades, counted by a pipeline statistics query where the driver
// offers one: the work of a pass in a figure the machine's load does not change.
struct TFragmentCounter {
    bool available = false;
    bool on = false;  // counts in this frame (the last of a profile, so the times stay untouched)
    GLuint query = 0;
    bool running = false;
    void Init() {
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        available = ext && std::strstr(ext, "GL_ARB_pipeline_statistics_query") != nullptr;
        if (available)
            glGenQueries(1, &query);
    }
    void Start() {
        if (!available || !on)
            return;
        Stop();
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
        running = true;
    }
    // The fragments since Start, or -1 without a counter.
    int64_t Stop() {
        if (!running)
            return -1;
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        running = false;
        GLuint64 n = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &n);
        return static_cast<int64_t>(n);
    }
};
TFragmentCounter gFragments;

// The processor time of the calling thread alone: on the software renderer the main thread
// prepares every vertex and bins every triangle while its rasteriser threads shade, so its time
// bounds a frame from below however many threads shade.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1000.0 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e6;
}

// The GL counters and the main thread's time at the last pass mark, and what is charged to each pass since.
TGLCount gMarkCount;
double gMarkMain = 0, gPassMain[spPassCount] = {};
uint64_t gPassCalls[spPassCount] = {}, gPassStates[spPassCount] = {};
int64_t gPassFragments[spPassCount] = {};
void MarkPassCounts(int pass) {
    const int64_t fragments = gFragments.Stop();
    if (pass >= 0 && pass < spPassCount) {
        gPassCalls[pass] += GLCount.calls - gMarkCount.calls;
        gPassStates[pass] += GLCount.states - gMarkCount.states;
        if (fragments >= 0)
            gPassFragments[pass] += fragments;
        gPassMain[pass] += ThreadCpuMs() - gMarkMain;
    }
    gMarkCount = GLCount;
    gMarkMain = ThreadCpuMs();
    gFragments.Start();
}

std::string LoadAverage() {
    char text[128] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, f))
            text[0] = 0;
        std::fclose(f);
    }
    std::string s = text;
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

double CpuMs(std::clock_t from) {
    return 1000.0 * static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC;
}

// Draws the whole frame `frames` times: first untouched (one glFinish per frame), then with a
// glFinish after every pass, which names the pass that costs most.
void ProfileFrames(TQLXApplication& app, int kind, int frames) {
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    auto frame = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(static_cast<uint8_t>(kind), false);
        app.DrawReflectionPasses();
        app.DrawGui();
        app.CopyScreenForOverlay();
    };
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer: %s, llvmpipe threads: %s (of %ld processors)\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), threads ? threads : "default",
                sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("load before: %s\n", LoadAverage().c_str());
    gFragments.Init();
    for (int f = 0; f < 5; ++f)
        frame();
    glFinish();
    TSeries whole;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        const std::clock_t c0 = std::clock();
        const double m0 = ThreadCpuMs();
        const TGLCount before = GLCount;
        frame();
        glFinish();
        whole.ms.push_back(since(t0));
        whole.cpu.push_back(CpuMs(c0));
        whole.mainCpu.push_back(ThreadCpuMs() - m0);
        whole.calls = GLCount.calls - before.calls;
        whole.states = GLCount.states - before.states;
    }
    std::printf("frame, kind %d, %dx%d, %d frames:\n", kind, app.viewportWidth, app.viewportHeight, frames);
    whole.Print("frame");
    TSeries total, clear, reflections, gui, passes[spPassCount];
    SceneProfile().on = true;
    SceneProfile().onMark = MarkPassCounts;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        const std::clock_t c0 = std::clock();
        const TGLCount atStart = GLCount;
        const double m0 = ThreadCpuMs();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
        clear.ms.push_back(since(t0));
        clear.cpu.push_back(CpuMs(c0));
        for (int p = 0; p < spPassCount; ++p) {
            gPassCalls[p] = gPassStates[p] = 0;
            gPassFragments[p] = 0;
            gPassMain[p] = 0;
        }
        gFragments.on = f == frames - 1;
        RenderScene(static_cast<uint8_t>(kind), false);
        gFragments.Stop();
        const auto t1 = Clock::now();
        const std::clock_t c1 = std::clock();
        TGLCount before = GLCount;
        double m1 = ThreadCpuMs();
        gFragments.Start();
        app.DrawReflectionPasses();
        glFinish();
        reflections.fragments = gFragments.Stop();
        reflections.ms.push_back(since(t1));
        reflections.cpu.push_back(CpuMs(c1));
        reflections.mainCpu.push_back(ThreadCpuMs() - m1);
        m1 = ThreadCpuMs();
        reflections.calls = GLCount.calls - before.calls;
        reflections.states = GLCount.states - before.states;
        const auto t2 = Clock::now();
        const std::clock_t c2 = std::clock();
        before = GLCount;
        gFragments.Start();
        app.DrawGui();
        app.CopyScreenForOverlay();
        glFinish();
        gui.fragments = gFragments.Stop();
        gFragments.on = false;
        gui.ms.push_back(since(t2));
        gui.cpu.push_back(CpuMs(c2));
        gui.mainCpu.push_back(ThreadCpuMs() - m1);
        gui.calls = GLCount.calls - before.calls;
        gui.states = GLCount.states - before.states;
        for (int p = 0; p < spPassCount; ++p) {
            passes[p].ms.push_back(SceneProfile().ms[p]);
            passes[p].cpu.push_back(SceneProfile().cpu[p]);
            passes[p].mainCpu.push_back(gPassMain[p]);
            passes[p].calls = gPassCalls[p];
            passes[p].states = gPassStates[p];
            if (gFragments.available)
                passes[p].fragments = gPassFragments[p];
        }
        total.ms.push_back(since(t0));
        total.cpu.push_back(CpuMs(c0));
        total.mainCpu.push_back(ThreadCpuMs() - m0);
        total.calls = GLCount.calls - atStart.calls;
        total.states = GLCount.states - atStart.states;
    }
    SceneProfile().on = false;
    SceneProfile().onMark = nullptr;
    if (gFragments.available) {
        total.fragments = reflections.fragments + gui.fragments;
        for (const TSeries& p : passes)
            total.fragments += p.fragments;
    }
    std::printf("passes (glFinish after each):\n");
    clear.Print("clear");
    for (int p = 0; p < spPassCount; ++p)
        passes[p].Print(ScenePassName(p));
    reflections.Print("dlg-refl");
    gui.Print("gui");
    total.Print("sum");
    std::printf("load after: %s\n", LoadAverage().c_str());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: tablepng <program folder> <out.png|out.ppm> [--table N] [--room N] [--kind K] "
                     "[--view V] [--size WxH] [--frames N] [--labels 0|1] [--menu 1] [--cards 0|1] [--detail 1..6] "
                     "[--profile 1] [--dialogs 1] [--game <internal name>] [--seats 4|6] [--bubbles N] [--full-dialog 1]\n");
        return 2;
    }
    int table = 1, room = 1, kind = 5, view = 2, width = 1280, height = 720, frames = 1, labels = 1, menu = 0,
        cards = 1, seats = 4, bubbles = 0;
    int profile = 0, detail = 3, reflectionPasses = 0, fullDialog = 0;
    std::string game;
    bool viewGiven = false, seatsGiven = false;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--table")
            table = std::atoi(value);
        else if (key == "--room")
            room = std::atoi(value);
        else if (key == "--kind")
            kind = std::atoi(value);
        else if (key == "--view") {
            view = std::atoi(value);
            viewGiven = true;
        }
        else if (key == "--frames")
            frames = std::atoi(value);
        else if (key == "--labels")
            labels = std::atoi(value);
        else if (key == "--menu")
            menu = std::atoi(value);
        else if (key == "--cards")
            cards = std::atoi(value);
        else if (key == "--profile")
            profile = std::atoi(value);
        else if (key == "--dialogs")
            reflectionPasses = std::atoi(value);
        else if (key == "--extrude")
            ShadowExtrusion = std::atof(value);
        else if (key == "--floor")
            ShadowFloorDepth = std::atof(value);
        else if (key == "--volumes")
            ShadowVolumesInOnePass = std::atoi(value) == 1;
        else if (key == "--arrays")
            CardMeshArrays = std::atoi(value) != 0;
        else if (key == "--detail")
            detail = std::atoi(value);
        else if (key == "--game") {
            game = value;
            // The trick games are played in the normal view unless one is asked for.
            if (!viewGiven)
                view = 0;
        } else if (key == "--seats") {
            seats = std::atoi(value);
            seatsGiven = true;
        }
        else if (key == "--bubbles")
            bubbles = std::atoi(value);
        else if (key == "--full-dialog")
            fullDialog = std::atoi(value);
        else if (key == "--size")
            std::sscanf(value, "%dx%d", &width, &height);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string out = argv[2][0] == '/' ? argv[2] : std::string(getcwd(nullptr, 0)) + "/" + argv[2];
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 1;
    }
    TQLXApplication app(true);
    app.aspectMode = 4;
    app.options.reflection = 1;
    app.effShadows = 1;
    // The entry of the "3D - Detailstufe" list: 6 ("Extrem hoch") is detail 5.
    app.options.detail3D = std::clamp(detail, 1, 5);
    // The offscreen driver's one display is 1024 x 768, and the view never grows past the screen's
    // height: a size asked for is taken as the screen's, so that a larger frame is drawn whole.
    plat::SetScreenSizeOverride(std::max(width, 1024), std::max(height, 768));
    app.InitDisplay(width, height, false);
    if (!app.HasGL()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    // The fonts and frame pictures of the labels and bubbles.
    app.LoadFonts();
    app.LoadFrameworkTextures();
    app.LoadSurfaces();
    env.view = view;
    TableServices().View = [] { return static_cast<int>(env.view); };
    // The game's table is set up before the environment, whose textures follow the game, and again
    // after it, whose view the layout follows.
    if (game == "chips" && !seatsGiven)
        seats = 6;
    auto setup = [&game, seats] {
        if (game == "chips") {
            SetupChipTable(std::clamp(seats, 2, 6));
            return true;
        }
        if (game.empty()) {
            if (seats == 6)
                SetupSixSeatMeldTable();
            else
                SetupMidGameTable();
            return true;
        }
        std::string error;
        if (!SetupTrickMidGame(game, error)) {
            std::fprintf(stderr, "tablepng: %s\n", error.c_str());
            return false;
        }
        return true;
    };
    if (!setup())
        return 1;
    LoadSceneEnvironment(app, table, room);
    // The dialogs' reflection passes of the frame draw the table's layers through this hook.
    InstallSceneDrawing();
    QLXNeighbours().TableViewStep = [] { return 1; };
    env.view = view;
    if (!setup())
        return 1;
    if (game == "chips")
        pk_loadchips(app, UseEuroChips());
    else if (labels)
        ShowMidGameLabels();
    if (labels && bubbles > 0) {
        SeatLabelHooks().ChatText = [bubbles](int seat) {
            return seat >= 2 && seat <= bubbles + 1 ? "Guten Abend, wer gibt? (" + std::to_string(seat) + ")"
                                                    : std::string();
        };
    }
    SceneOptions().hideCards = cards ? 0 : 1;
    if (fullDialog) {
        QLXFonts().windowStyle = 4;
        app.CreateMessageButtons();
        OpenEveryElementDialog(app, [](int, int) {});
        app.FitDialogsToAspect(true, -1, false);
        app.SetView(width, height);
        // The dialog's fade-in run to its end on a clock of its own.
        uint32_t now = plat::GetTickCount();
        plat::SetTickSource([&now] { return now; });
        for (int k = 0; k < 3; ++k) {
            now += 400;
            app.UpdateFades();
        }
        plat::SetTickSource(nullptr);
    }
    if (menu) {
        MenuButtonMode = 0;
        app.LoadTextureCached(MenuBackgroundTexture, "data/bilder/back.bmp", false, -1);
        InitMenuScene();
        app.info.fps = 30;
        for (int f = 0; f < 20; ++f)
            StepMenuScene(30, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        DrawMenuScene();
        glFinish();
        if (!WriteFrameImage(out, app.viewportWidth, app.viewportHeight))
            return 1;
        std::printf("%s\n", out.c_str());
        return 0;
    }
    if (profile && frames > 1) {
        ProfileFrames(app, kind, frames);
        frames = 1;
    } else if (frames > 1) {
        // Each scene kind on its own, to name the pass that costs most.
        for (int k : {0, 2, 4, 5}) {
            const auto t0 = std::chrono::steady_clock::now();
            for (int f = 0; f < frames; ++f) {
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                RenderScene(static_cast<uint8_t>(k), false);
                glFinish();
            }
            std::printf(
                "kind %d: %.2f ms\n", k,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames);
        }
        double x = 0, y = 0;
        CardScreenCentre(1, 5, x, y);
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f)
            PickCard(static_cast<int>(x), static_cast<int>(y));
        glFinish();
        std::printf("picking: %.2f ms\n",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames);
    }
    const auto start = std::chrono::steady_clock::now();
    // The last frame's picture is what the dialogs' reflection passes show: one frame ahead.
    if (reflectionPasses) {
        RenderScene(static_cast<uint8_t>(kind), false);
        app.DrawReflectionPasses();
        app.DrawGui();
        app.CopyScreenForOverlay();
    }
    for (int f = 0; f < frames; ++f) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(static_cast<uint8_t>(kind), false);
        if (reflectionPasses) {
            app.DrawReflectionPasses();
            app.DrawGui();
        }
        glFinish();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    if (frames > 1)
        std::printf("%.2f ms per frame (%d frames, %dx%d)\n", ms, frames, app.viewportWidth, height);
    if (!WriteFrameImage(out, app.viewportWidth, app.viewportHeight)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
