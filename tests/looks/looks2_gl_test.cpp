// What a player sees of the menus and the table's answer buttons, drawn offscreen in the real main
// form: the menu's flying cards stay behind the dialogs, and a dialog's reflection lies below it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/actionpanel.h"
#include "core/results.h"
#include "framework/qlxservices.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "table/glu_draw.h"
#include "tests/scene/midgame.h"
#include "shell/unit1.h"
#include "table/glu_labels.h"
#include "tests/looks/shapedgui.h"

namespace {

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};

class MenuSceneGL : public ShapedGuiTest {
protected:
    MenuSceneGL() : ShapedGuiTest(kCollectionEdition) {}
    // The menu scene and the dialogs as the frame draws them.
    GLFrame Frame() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        app.DrawFrameScene();
        app.DrawGui();
        return ReadGLFrame(app.viewportWidth, app.viewportHeight);
    }
    // The same frame with every flying card far out of sight.
    GLFrame FrameWithoutCards() {
        TMenuCard kept[11];
        for (int i = 1; i <= 10; ++i) {
            kept[i] = MenuCards[i];
            MenuCards[i].y = 100000;
        }
        const GLFrame f = Frame();
        for (int i = 1; i <= 10; ++i)
            MenuCards[i] = kept[i];
        return f;
    }
};

TEST_P(MenuSceneGL, TheFlyingCardsNeverShowThroughADialog) {
    LoadSceneEnvironment(app, 1, 1);
    InitMenuScene();
    // The cards' paths from a fixed seed; the frames themselves do not move them.
    StartMenuCardsFrom(17);
    app.info.fps = 0;
    const int menu = ShellDialogs().mainMenu;
    for (int dialog : {menu}) {
        ShowAlone(dialog);
        const TQLXDialog& d = *app.Dialog(dialog);
        // The dialog's window less a rim of two pixels, GL rows from below.
        const double x0 = PixelX(d.x) + 2, x1 = PixelX(d.x + d.width) - 2;
        const double y0 = app.viewportHeight - PixelY(d.y + d.height) + 2, y1 = app.viewportHeight - PixelY(d.y) - 2;
        int seenOutside = 0, seenUnderHidden = 0;
        for (int step = 0; step < 16; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const GLFrame with = Frame(), without = FrameWithoutCards();
            EXPECT_EQ(ChangedPixels(with, without, x0, y0, x1, y1), 0) << "a card shows through the dialog";
            seenOutside += ChangedPixels(with, without, 0, 0, app.viewportWidth, app.viewportHeight);
            // Without the dialog the cards do pass where it lies.
            app.HideDialog(dialog);
            Settle();
            seenUnderHidden += ChangedPixels(Frame(), FrameWithoutCards(), x0, y0, x1, y1);
            app.OpenDialog(dialog);
            Settle();
            for (int k = 0; k < 8; ++k)
                StepMenuScene(30, false);
        }
        EXPECT_GT(seenOutside, 1000) << "the cards were never drawn";
        EXPECT_GT(seenUnderHidden, 1000) << "the cards never passed where the dialog lies";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuSceneGL, ::testing::ValuesIn(kSizes), WindowSizeName);

// A mid-game table with the reflections on.
class ReflectionGL : public ShapedGuiTest {
protected:
    void SetUp() override {
        ShapedGuiTest::SetUp();
        env.view = vwSide;
        TableServices().View = [] { return static_cast<int>(env.view); };
        SetupMidGameTable();
        LoadSceneEnvironment(app, 1, 1);
        SetupMidGameTable();
        InstallSceneDrawing();
        MenuButtonMode = 1;
        const int g = app.input.graphicsDialog;
        app.SetChecked(g, app.options.elements.reflectionBox, true);
        app.ApplyOptions(false);
    }
    void TearDown() override {
        MenuButtonMode = 0;
        SceneOptions() = TSceneOptions();
        TableServices() = TTableServices();
        QLXNeighbours().ReflectionsOnTable = nullptr;
        ClearTable();
        ShapedGuiTest::TearDown();
    }
    // The result list shown alone at the given layout box, and one frame drawn and copied: the
    // reflection shows the last frame's picture.
    const TQLXDialog& WindowWithOneFrameCopied(int x, int y, int width, int height) {
        ShowAlone(ShellDialogIds().resultListDialog);
        TQLXDialog& d = *app.Dialog(ShellDialogIds().resultListDialog);
        d.x = x;
        d.y = y;
        d.width = width;
        d.height = height;
        Scene(true);
        app.DrawGui();
        app.CopyScreenForOverlay();
        return d;
    }
    GLFrame Scene(bool reflectionPasses) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(SceneKindFromOptions(), false);
        if (reflectionPasses)
            app.DrawReflectionPasses();
        return ReadGLFrame(app.viewportWidth, app.viewportHeight);
    }
};

TEST_P(ReflectionGL, ADialogsReflectionLiesBelowItsWindowAndNowhereElse) {
    // A window over the middle of the table, as the result list or a message stands there.
    const TQLXDialog& d = WindowWithOneFrameCopied(260, 150, 300, 150);
    const GLFrame without = Scene(false), with = Scene(true);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The window's columns as it is drawn (its frame reaches a few pixels past its layout box).
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const GLFrame black = ReadGLFrame(app.viewportWidth, app.viewportHeight);
    const InkExtent window = InkBetween(black, Gui());
    ASSERT_GT(window.count, 0);
    // GL rows from below: the window's lower edge and how far its reflection may reach below it.
    const double x0 = std::min<double>(PixelX(d.x), window.left) - 2,
                 x1 = std::max<double>(PixelX(d.x + d.width), window.right + 1) + 2;
    const double edge = app.viewportHeight - PixelY(d.y + d.height);
    const double reach = PixelY(d.height) * 0.6 + 3;
    const int below = ChangedPixels(without, with, x0, edge - reach, x1, edge + 3, 6);
    EXPECT_GT(below, 1000) << "no reflection below the window";
    // Above the lower edge (over the window and the cards above it), beside it and further down,
    // nothing changes.
    const int all = ChangedPixels(without, with, 0, 0, app.viewportWidth, app.viewportHeight, 6);
    EXPECT_EQ(all - below, 0) << "a copy of the window stands elsewhere";
}

TEST_P(ReflectionGL, MarkingOnlyTheReflectionsBoxGivesThePictureOfTheWholeTablesMarks) {
    // A window over the table's left half, whose reflection falls on cloth and cards.
    WindowWithOneFrameCopied(120, 100, 260, 140);
    const GLFrame boxed = Scene(true);
    // The same passes with the table's marks drawn everywhere, as the pass drew them before.
    Scene(false);
    app.BeginReflectionPass();
    DrawLayer(1, 8, false, false);
    app.EndReflectionPass();
    DrawDialogReflections(app.screenTextures[1], QLXNeighbours().TableMirrorStrength());
    app.FinishReflectionPass();
    app.LeaveTableOutOfOverlayCopy();
    const GLFrame whole = ReadGLFrame(app.viewportWidth, app.viewportHeight);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(ChangedPixels(boxed, whole, 0, 0, app.viewportWidth, app.viewportHeight), 0);
    // Without a window there is nothing to lay, and no box.
    app.HideDialog(ShellDialogIds().resultListDialog);
    Settle();
    int box[4] = {};
    EXPECT_FALSE(DialogReflectionsScreenBox(box));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReflectionGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace

namespace {

class ResultListGL : public ShapedGuiTest {};

TEST_P(ResultListGL, TheButtonAndTheRoundLineStandInTheListsMiddle) {
    const int rl = ShellDialogIds().resultListDialog;
    cg.ResultLayoutWide();
    cg.SetProgressText("Runde 1 von 3");
    app.SetElementText(rl, 2, 0, app.GetFragment("f_dialog_weiter"));
    ShowAlone(rl);
    const TQLXDialog& d = *app.Dialog(rl);
    const double middle = PixelX(d.x + d.width / 2.0);
    const int label = ResultDialogIds().progressLabel;
    for (int e : {2, label}) {
        SCOPED_TRACE(app.GetElementText(rl, e));
        const GLFrame with = Gui();
        app.SetVisibleNow(rl, e, false);
        const GLFrame without = Gui();
        app.SetVisibleNow(rl, e, true);
        const InkExtent ink = InkBetween(with, without);
        ASSERT_GT(ink.count, 50) << "not drawn";
        // A player sees it in the middle: its ink's middle within 2 % of the list's width of the list's.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, middle, PixelX(d.width) * 0.02);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResultListGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
