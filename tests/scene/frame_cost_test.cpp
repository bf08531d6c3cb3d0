// What the frame's savings on the software renderer rely on: the scissor of the shadow passes holds
// every pixel the darkening can reach, the room picture drawn behind an opaque table gives the frame
// it gives when drawn first, and the profiling clock charges each pass that ran.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/controller.h"
#include "shell/env.h"
#include "table/glu_draw.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

class FrameCost : public ::testing::Test {
protected:
    void SetUp() override {
        app = MakeTestApp(true);
        ASSERT_TRUE(app->HasGL());
        TableServices().View = [this] { return view; };
        SetupMidGameTable();
    }
    void TearDown() override {
        SceneOptions() = TSceneOptions();
        SceneProfile() = TSceneProfile();
        TableServices() = TTableServices();
        cg.Reset();
        ClearTable();
    }
    std::vector<unsigned char> Pixels() const {
        std::vector<unsigned char> px(static_cast<size_t>(app->viewportWidth) * app->viewportHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, app->viewportWidth, app->viewportHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    std::unique_ptr<TQLXApplication> app;
    TempProgramFolder folder{true};
    int view = vwSide;
};

TEST_F(FrameCost, TheShadowScissorHoldsTheWholeDarkeningRectangle) {
    LoadSceneEnvironment(*app, 1, 1);
    SceneEnv.param.gray = 99;
    for (int v : {vwNormal, vwTop, vwSide}) {
        SCOPED_TRACE(v);
        view = v;
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
        DrawShadowRect(false);
        const std::vector<unsigned char> px = Pixels();
        const int w = app->viewportWidth, h = app->viewportHeight;
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(static_cast<size_t>(y) * w + x) * 3] < 255) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        ASSERT_GE(x1, x0) << "the darkening rectangle drew nothing";
        int box[4] = {};
        ASSERT_TRUE(ShadowRectScreenBox(false, box));
        // Every darkened pixel lies inside, and the box is no looser than its margin.
        EXPECT_LE(box[0], x0);
        EXPECT_LE(box[1], y0);
        EXPECT_GE(box[0] + box[2], x1 + 1);
        EXPECT_GE(box[1] + box[3], y1 + 1);
        EXPECT_GE(box[0], x0 - 3);
        EXPECT_GE(box[1], y0 - 3);
        EXPECT_LE(box[0] + box[2], x1 + 4);
        EXPECT_LE(box[1] + box[3], y1 + 4);
    }
}

TEST_F(FrameCost, TheRoomDrawnBehindTheTableGivesTheSameFrame) {
    // Every table shape, with and without reflections and shadows, in the flat and the tilted view.
    for (int table = 1; table <= 5; ++table) {
        LoadSceneEnvironment(*app, table, 1);
        SetupMidGameTable();
        for (int v : {vwNormal, vwSide}) {
            view = v;
            for (uint8_t kind : {0, 5}) {
                SCOPED_TRACE(testing::Message() << "table " << table << " view " << v << " kind " << int(kind));
                std::vector<unsigned char> frames[2];
                for (int behind = 0; behind <= 1; ++behind) {
                    BackdropBehindTable = behind != 0;
                    glClearColor(0, 0, 0, 1);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                    RenderScene(kind, false);
                    frames[behind] = Pixels();
                }
                BackdropBehindTable = true;
                size_t differing = 0;
                for (size_t i = 0; i < frames[0].size(); ++i)
                    differing += frames[0][i] != frames[1][i];
                EXPECT_EQ(differing, 0u);
            }
        }
    }
}

TEST_F(FrameCost, TheProfileChargesThePassesThatRan) {
    LoadSceneEnvironment(*app, 1, 1);
    SetupMidGameTable();
    SceneProfile().on = true;
    RenderScene(5, false);
    for (int p = 0; p < spPassCount; ++p)
        EXPECT_GT(SceneProfile().ms[p], 0) << ScenePassName(p);
    RenderScene(0, false);
    EXPECT_EQ(SceneProfile().ms[spMirror], 0);
    EXPECT_EQ(SceneProfile().ms[spShadows], 0);
    EXPECT_GT(SceneProfile().ms[spCards], 0);
    // Off, the frame leaves the last figures alone.
    SceneProfile().on = false;
    SceneProfile().ms[spCards] = -1;
    RenderScene(5, false);
    EXPECT_EQ(SceneProfile().ms[spCards], -1);
}

}  // namespace
