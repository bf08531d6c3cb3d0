// The table's cheaper ways of drawing a frame against the plain ones they replace: each must give
// the picture a player saw before, pixel for pixel or within the few edge pixels named here.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "core/controller.h"
#include "framework/qlxapp.h"
#include "shell/env.h"
#include "table/glu_draw.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

class FastPaths : public ::testing::Test {
protected:
    void SetUp() override {
        app = MakeWideTableApp(1280, 720);
        ASSERT_TRUE(app->HasGL());
        TableServices().View = [this] { return view; };
    }
    void TearDown() override {
        ShadowFloorDepth = kFloorDepth;
        LightmapFolding = kFolding;
        MirrorMaskInTablePass = true;
        ShadowVolumesInOnePass = true;
        SceneOptions() = TSceneOptions();
        TableServices() = TTableServices();
        cg.Reset();
        ClearTable();
    }
    std::vector<unsigned char> Frame(uint8_t kind) const {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(kind, false);
        std::vector<unsigned char> px(static_cast<size_t>(app->viewportWidth) * app->viewportHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, app->viewportWidth, app->viewportHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    static int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int n = 0;
        for (size_t i = 0; i + 2 < a.size(); i += 3)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }
    // Every table set in the view Zurizud is played in and the oval table in the other two, in
    // mid-game, each frame drawn by `check`.
    void ForEveryTableAndView(const std::function<void()>& check) {
        const int kCases[7][2] = {{1, vwSide}, {2, vwSide}, {3, vwSide}, {4, vwSide},
                                  {5, vwSide}, {1, vwNormal}, {1, vwTop}};
        for (const auto& c : kCases) {
            table = c[0];
            view = c[1];
            SCOPED_TRACE(testing::Message() << "table " << table << " view " << view);
            SetupMidGameTable();
            LoadSceneEnvironment(*app, table, 1);
            SetupMidGameTable();
            check();
        }
    }
    // Two frames with the cheaper way off, two with it on, each second frame finding the state the
    // first left behind: the same pixels.
    void ExpectSameFrames(bool& cheaperWay, uint8_t kind) const {
        SCOPED_TRACE(static_cast<int>(kind));
        cheaperWay = false;
        const std::vector<unsigned char> plain[2] = {Frame(kind), Frame(kind)};
        cheaperWay = true;
        const std::vector<unsigned char> cheaper[2] = {Frame(kind), Frame(kind)};
        EXPECT_EQ(DifferingPixels(plain[0], cheaper[0]), 0);
        EXPECT_EQ(DifferingPixels(plain[1], cheaper[1]), 0);
    }
    static int FarPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int levels) {
        int n = 0;
        for (size_t i = 0; i + 2 < a.size(); i += 3)
            n += std::abs(a[i] - b[i]) > levels || std::abs(a[i + 1] - b[i + 1]) > levels ||
                 std::abs(a[i + 2] - b[i + 2]) > levels;
        return n;
    }
    const double kFloorDepth = ShadowFloorDepth;
    const bool kFolding = LightmapFolding;
    TempProgramFolder folder{true};
    std::unique_ptr<TQLXApplication> app;
    int table = 1;
    int view = vwSide;
};

TEST_F(FastPaths, ShadowVolumesEndingBelowTheTableCastTheFullLengthShadows) {
    ForEveryTableAndView([this] {
        ShadowFloorDepth = 1e9;  // the floor out of reach: the volumes keep their full length
        const std::vector<unsigned char> full = Frame(5);
        ShadowFloorDepth = kFloorDepth;
        const std::vector<unsigned char> bounded = Frame(5);
        // Where two volumes' silhouettes cross, a pixel or two on the edge may fall either way.
        EXPECT_LE(DifferingPixels(full, bounded), 3);
        EXPECT_GT(DifferingPixels(full, Frame(4)), 1000) << "no shadow was drawn";
    });
}

TEST_F(FastPaths, TheLightmapInTheTablesOwnPassShadesTheTableAsItsOwnPassDid) {
    ForEveryTableAndView([this] {
        for (uint8_t kind : {0, 5}) {
            SCOPED_TRACE(static_cast<int>(kind));
            LightmapFolding = false;
            const std::vector<unsigned char> ownPass = Frame(kind);
            LightmapFolding = true;
            const std::vector<unsigned char> folded = Frame(kind);
            // The colour is rounded once instead of twice. The lightmap pass also shaded the ends
            // of the oval's rim where they cover the top in the side view; folded, they keep the
            // rim's own shading.
            const int rimEnds = table == 1 && view == vwSide ? 3000 : 0;
            EXPECT_LE(FarPixels(ownPass, folded, 2), rimEnds);
            // The oval, the rectangle and the strips fold it; the round tables keep the pass.
            EXPECT_EQ(LightmapFoldable(), table == 1 || table == 2 || table == 4);
        }
    });
}

TEST_F(FastPaths, TheMirrorMaskMarkedInTheTablePassGivesTheSameFrames) {
    ForEveryTableAndView([this] {
        for (uint8_t kind : {4, 5}) ExpectSameFrames(MirrorMaskInTablePass, kind);
        // The reflecting tables show their mirrored cards through the marks (the round table in the
        // side view only a few hundred pixels of them).
        if (TableAllowsReflections()) {
            EXPECT_GT(DifferingPixels(Frame(4), Frame(0)), 200) << "no mirrored card was drawn";
        }
    });
}

TEST_F(FastPaths, TheShadowVolumesInOnePassGiveTheSameFrames) {
    ForEveryTableAndView([this] {
        for (uint8_t kind : {2, 5}) {
            ExpectSameFrames(ShadowVolumesInOnePass, kind);
            EXPECT_GT(DifferingPixels(Frame(kind), Frame(kind == 5 ? 4 : 0)), 1000) << "no shadow was drawn";
        }
    });
}

}  // namespace
