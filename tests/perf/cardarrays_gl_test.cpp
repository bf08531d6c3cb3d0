// The card faces and their shadow volumes sent as vertex arrays against the same drawn vertex by
// vertex: every table set and view, every scene kind and the dialogs' reflection passes give the
// same pixels, and the frame leaves the GL state behind that the vertex-by-vertex drawing left.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/controller.h"
#include "framework/qlxapp.h"
#include "framework/qlxservices.h"
#include "shell/env.h"
#include "table/glu_draw.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class CardArrays : public ::testing::Test {
protected:
    void SetUp() override {
        app = MakeWideTableApp(kWidth, kHeight);
        ASSERT_TRUE(app->HasGL());
        TableServices().View = [this] { return view; };
        InstallSceneDrawing();
        QLXNeighbours().TableViewStep = [] { return 1; };
    }
    void TearDown() override {
        CardMeshArrays = true;
        QLXNeighbours().TableViewStep = nullptr;
        SceneOptions() = TSceneOptions();
        TableServices() = TTableServices();
        cg.Reset();
        ClearTable();
    }
    // One whole frame: the scene, then the dialogs' reflection passes (which draw the cards once
    // more into their masks) over last frame's copy of the screen.
    std::vector<unsigned char> Frame(uint8_t kind) const {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(kind, false);
        app->DrawReflectionPasses();
        std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        app->CopyScreenForOverlay();
        return px;
    }
    static int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int n = 0;
        for (size_t i = 0; i + 2 < a.size(); i += 3)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }
    void SetUpTable(int tableSet, int tableView) {
        view = tableView;
        SetupMidGameTable();
        LoadSceneEnvironment(*app, tableSet, 1);
        SetupMidGameTable();
        // The reflection passes show the copy of the frame before: one frame to fill it.
        Frame(5);
    }
    TempProgramFolder folder{true};
    std::unique_ptr<TQLXApplication> app;
    int view = vwSide;
};

TEST_F(CardArrays, GiveTheSameFramesAsVertexByVertex) {
    const int kCases[7][2] = {{1, vwSide}, {2, vwSide}, {3, vwSide}, {4, vwSide},
                              {5, vwSide}, {1, vwNormal}, {1, vwTop}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "table " << c[0] << " view " << c[1]);
        SetUpTable(c[0], c[1]);
        ASSERT_TRUE(app->overlayPicture);
        for (uint8_t kind : {0, 2, 4, 5}) {
            SCOPED_TRACE(static_cast<int>(kind));
            CardMeshArrays = false;
            const std::vector<unsigned char> plain = Frame(kind);
            CardMeshArrays = true;
            const std::vector<unsigned char> arrays = Frame(kind);
            EXPECT_EQ(DifferingPixels(plain, arrays), 0);
            // The cards are there: a frame without them differs.
            SceneOptions().hideCards = 1;
            EXPECT_GT(DifferingPixels(Frame(kind), arrays), 5000) << "no card was drawn";
            SceneOptions().hideCards = 0;
        }
    }
}

// What follows the cards (labels, chips, dialogs) finds the colour and texture coordinate the last
// vertex set, and no vertex array left switched on.
TEST_F(CardArrays, LeaveTheStateTheVertexByVertexDrawingLeft) {
    SetUpTable(1, vwSide);
    SceneOptions().guiVisible = 0;  // the scene ends with the cards' and shadows' own state
    for (uint8_t kind : {0, 4, 5}) {
        SCOPED_TRACE(static_cast<int>(kind));
        float colour[2][4] = {}, coord[2][4] = {};
        for (int arrays = 0; arrays < 2; ++arrays) {
            CardMeshArrays = arrays == 1;
            glColor4f(0.3f, 0.2f, 0.1f, 0.5f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            RenderScene(kind, false);
            glGetFloatv(GL_CURRENT_COLOR, colour[arrays]);
            glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coord[arrays]);
            EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
            EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(colour[0][i], colour[1][i]) << i;
            EXPECT_EQ(coord[0][i], coord[1][i]) << i;
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace
