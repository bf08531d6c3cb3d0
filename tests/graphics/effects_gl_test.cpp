// The effect check boxes of the "Grafik" page reach the frame: the main form, offscreen, with a
// mid-game Zurizud table draws shadows beside the cards and mirrored cards in the table top only
// while they are checked, and the dialogs' reflection pass lays their reflections on the table. A
// new window size makes new screen textures.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "framework/qlxservices.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "table/glu_draw.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Tglapp>(true);
        app->aspectMode = 4;
        app->InitDisplay(kWidth, kHeight, false);
        ASSERT_TRUE(app->HasGL());
        app->LoadFonts();
        app->LoadSurfaces();
        app->SetLanguage("deutsch", 1);
        app->LoadFragments();
        app->diagcreate();
        env.view = vwSide;
        TableServices().View = [] { return static_cast<int>(env.view); };
        SetupMidGameTable();
        LoadSceneEnvironment(*app, 1, 1);
        SetupMidGameTable();
        InstallSceneDrawing();
        MenuButtonMode = 1;
        g = app->input.graphicsDialog;
    }
    void TearDown() override {
        MenuButtonMode = 0;
        SceneOptions() = TSceneOptions();
        TableServices() = TTableServices();
        QLXNeighbours().ReflectionsOnTable = nullptr;
        cg.Reset();
        ClearTable();
    }
    // The boxes as a player leaves them, applied as the dialog's preview applies them.
    void Check(bool shadows, bool reflection) {
        app->SetChecked(g, app->options.elements.shadowBox, shadows);
        app->SetChecked(g, app->options.elements.reflectionBox, reflection);
        app->ApplyOptions(false);
    }
    // The scene as the main form draws it, with or without the dialogs' reflection passes.
    std::vector<unsigned char> Frame(bool reflectionPasses) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(SceneKindFromOptions(), false);
        if (reflectionPasses) app->DrawReflectionPasses();
        glFinish();
        std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    // Pixels brighter in `b` than in `a` (sum of channels) by more than 24, and darker.
    static void Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, long& brighter,
                        long& darker, int threshold = 24) {
        brighter = darker = 0;
        for (size_t i = 0; i < a.size(); i += 3) {
            const int d = (b[i] + b[i + 1] + b[i + 2]) - (a[i] + a[i + 1] + a[i + 2]);
            brighter += d > threshold ? 1 : 0;
            darker += d < -threshold ? 1 : 0;
        }
    }
    TempProgramFolder folder{true};
    std::unique_ptr<Tglapp> app;
    int g = 0;
};

TEST_F(Effects, ShadowsAndTheMirrorFollowTheCheckBoxes) {
    Check(false, false);
    EXPECT_EQ(SceneKindFromOptions(), 0);
    const auto plain = Frame(false);
    Check(true, false);
    EXPECT_EQ(SceneKindFromOptions(), 2);
    const auto shadows = Frame(false);
    Check(false, true);
    EXPECT_EQ(SceneKindFromOptions(), 4);
    const auto mirror = Frame(false);
    Check(true, true);
    EXPECT_EQ(SceneKindFromOptions(), 5);
    const auto both = Frame(false);
    Check(false, false);
    const auto plainAgain = Frame(false);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    long brighter = 0, darker = 0;
    // Shadows only darken, beside the cards.
    Compare(plain, shadows, brighter, darker);
    EXPECT_GT(darker, 3000);
    EXPECT_LT(brighter, 50);
    // The mirrored cards are brighter than the cloth they lie in.
    Compare(plain, mirror, brighter, darker);
    EXPECT_GT(brighter, 3000);
    Compare(plain, both, brighter, darker);
    EXPECT_GT(brighter, 3000);
    EXPECT_GT(darker, 3000);
    // Unchecked again: neither.
    Compare(plain, plainAgain, brighter, darker);
    EXPECT_EQ(brighter + darker, 0);
}

TEST_F(Effects, TheReflectionPassLaysTheDialogsReflectionOnTheTable) {
    Check(true, true);
    // A window over the bare right half of the table to be reflected, its fade done.
    const int rl = ShellDialogIds().resultListDialog;
    app->OpenDialog(rl);
    TQLXDialog& d = *app->Dialog(rl);
    d.x = 450;
    d.y = 60;
    d.width = 300;
    d.height = 150;
    d.fade.alpha = 1;
    // The plane shows the last frame's picture: one frame copied first.
    Frame(true);
    app->DrawGui();
    app->CopyScreenForOverlay();
    const auto without = Frame(false);
    const auto with = Frame(true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    long brighter = 0, darker = 0;
    // The window's box reflects faintly (its text does not: that stood mirrored on the felt).
    Compare(without, with, brighter, darker, 6);
    // The window's faint reflection below it (the whole-screen plane that brightened thousands of
    // pixels stood over the cards and is gone).
    EXPECT_GT(brighter, 100) << "the additive reflection brightens the table";
    EXPECT_EQ(darker, 0);
    // Off the table and the cards (the room above the table's far edge) nothing changes.
    for (int y = kHeight - 20; y < kHeight; ++y)
        for (int x = 0; x < 40; ++x) {
            const size_t i = (static_cast<size_t>(y) * kWidth + x) * 3;
            ASSERT_EQ(with[i], without[i]) << x << "," << y;
        }
    // Without the reflection the passes draw nothing.
    Check(true, false);
    const auto plain = Frame(false);
    EXPECT_EQ(Frame(true), plain);
}

TEST_F(Effects, ANewWindowSizeMakesNewScreenTextures) {
    Check(false, true);
    Frame(true);
    EXPECT_EQ(app->screenTextureWidth, kWidth);
    EXPECT_EQ(app->screenTextureHeight, kHeight);
    app->windowWidth = 1024;
    app->windowHeight = 576;
    app->SetView(1024, 576);
    EXPECT_EQ(app->screenTextureWidth, 1024);
    EXPECT_EQ(app->screenTextureHeight, 576);
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, app->screenTextures[1]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 576);
    EXPECT_FALSE(app->overlayPicture) << "a new texture holds no picture yet";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
