// Draws one frame of a Zurizud table in mid-game offscreen and writes it as a PPM picture.
//
//   tablepng <program folder> <out.png|out.ppm> [--table N] [--room N] [--kind K] [--view V] [--size WxH]
//            [--frames N] [--labels 0|1] [--menu 1] [--cards 0|1]
// kind: 0 plain, 2 shadows, 4 reflections, 5 both (default 5); view: 0 normal, 1 top, 2 side
// (default 2, the view Zurizud is played in).
// With --frames the frame is drawn N times and the mean time per frame is printed.
#include <GL/gl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/qlxapp.h"
#include "platform/window.h"
#include "shell/env.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/scene/midgame.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: tablepng <program folder> <out.png|out.ppm> [--table N] [--room N] [--kind K] "
                     "[--view V] [--size WxH] [--frames N] [--labels 0|1] [--menu 1] [--cards 0|1]\n");
        return 2;
    }
    int table = 1, room = 1, kind = 5, view = 2, width = 1280, height = 720, frames = 1, labels = 1, menu = 0, cards = 1;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--table")
            table = std::atoi(value);
        else if (key == "--room")
            room = std::atoi(value);
        else if (key == "--kind")
            kind = std::atoi(value);
        else if (key == "--view")
            view = std::atoi(value);
        else if (key == "--frames")
            frames = std::atoi(value);
        else if (key == "--labels")
            labels = std::atoi(value);
        else if (key == "--menu")
            menu = std::atoi(value);
        else if (key == "--cards")
            cards = std::atoi(value);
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
    SetupMidGameTable();
    LoadSceneEnvironment(app, table, room);
    env.view = view;
    SetupMidGameTable();
    if (labels)
        ShowMidGameLabels();
    SceneOptions().hideCards = cards ? 0 : 1;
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
    if (frames > 1) {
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
    for (int f = 0; f < frames; ++f) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(static_cast<uint8_t>(kind), false);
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
