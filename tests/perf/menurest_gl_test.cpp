// The main menu draws only what changes: with its cards held still it draws nothing over hundreds
// of loop passes, each kind of change draws again, the flying cards are drawn only where they were
// and are, and every picture equals the one a frame drawn whole gives, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/controller.h"
#include "framework/qlxapp.h"
#include "framework/qlxelements.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"
#include "tests/support/redrawloop.h"

namespace {
constexpr int kW = 1280, kH = 720;

class MenuRedraw : public ::testing::Test {
protected:
    MenuRedraw() : folder(true), app(true, kCollectionEdition) {}
    void SetUp() override {
        ASSERT_TRUE(OpenMainFormDisplay(app, kW, kH));
        app.ResizeHook();
        app.SetView(kW, kH);
        app.LayoutChanged();
        LoadSceneEnvironment(app, 1, 1);
        cg.SetMenuButtonMode(0);
        if (MenuBackgroundTexture == 0)
            app.LoadTextureCached(MenuBackgroundTexture, "data/bilder/back.bmp", false, -1);
        InitMenuScene();
        // The cards' paths from a fixed seed.
        StartMenuCardsFrom(17);
        app.OpenDialog(ShellDialogs().mainMenu);
        // The main loop's mode; a pass that draws nothing "waits" by moving the clock on.
        app.redraw.onChange = true;
        app.redraw.wait = [this](int ms) {
            clock.Advance(static_cast<uint32_t>(ms));
            plat::ProcessPendingEvents([this](const plat::Event& e) { app.HandlePlatformEvent(e); });
        };
        app.MarkChanged();
    }
    void TearDown() override { app.pause = 0; }
    // One pass of the main loop; the frames it drew.
    int Pass() { return LoopPass(app, clock); }
    // Passes until one draws nothing; the frames drawn on the way.
    int Settle() {
        const int drawn = LoopUntilRest(app, clock);
        if (drawn < 0)
            ADD_FAILURE() << "the menu never came to rest";
        return drawn;
    }
    // The next pass drawn as the loop draws it, then again from the same state drawn whole: the
    // same picture.
    void ExpectNextPassAsDrawnWhole() {
        TMenuCard cards[11];
        for (int i = 0; i <= 10; ++i)
            cards[i] = MenuCards[i];
        const TQLXInfo info = app.info;
        float angles[11];
        std::copy(std::begin(app.angles), std::end(app.angles), angles);
        const uint32_t now = clock.Now();
        Pass();
        const GLFrame lazy = ReadGLFrame(kW, kH);
        for (int i = 0; i <= 10; ++i)
            MenuCards[i] = cards[i];
        app.info = info;
        std::copy(std::begin(angles), std::end(angles), app.angles);
        clock.Set(now);
        app.redraw.everyFrame = true;
        Pass();
        app.redraw.everyFrame = false;
        const GLFrame whole = ReadGLFrame(kW, kH);
        ASSERT_EQ(lazy.px.size(), whole.px.size());
        EXPECT_TRUE(lazy.px == whole.px) << ChangedPixels(lazy, whole, 0, 0, kW, kH) << " pixels differ";
    }
    // The window pixels of the middle of an element (from the window's top left).
    void ElementMiddle(int dialog, int element, int& x, int& y) {
        const TQLXDialog& d = *app.Dialog(dialog);
        const TQLXElement& e = d.El(element);
        x = static_cast<int>((d.x + e.x + e.width / 2.0) * app.viewportWidth / 808);
        y = static_cast<int>((d.y + e.y + e.height / 2.0) * app.viewportHeight / 608);
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_F(MenuRedraw, FlyingCardsAreDrawnOnlyWhereTheyWereAndAreAndShowTheWholeFramesPicture) {
    // The cards fly once the loop has measured its frame rate.
    for (int i = 0; i < 60 && app.info.fps <= 0.1f; ++i)
        Pass();
    ASSERT_GT(app.info.fps, 0.1f);
    const int64_t boxedBefore = app.redraw.boxedFrames;
    int64_t area = 0, boxed = 0;
    for (int round = 0; round < 4; ++round) {
        // A few dozen frames drawn in boxes: a missed pixel would stay behind and show.
        for (int i = 0; i < 25; ++i) {
            const float y = MenuCards[1].y;
            ASSERT_EQ(Pass(), 1) << "every pass draws while the cards fly";
            EXPECT_NE(MenuCards[1].y, y) << "the cards fly on";
            if (app.redraw.boxedFrames > boxedBefore + boxed) {
                ++boxed;
                for (const TWindowBox& b : app.redraw.drawnBoxes)
                    area += static_cast<int64_t>(b.x1 - b.x0) * (b.y1 - b.y0);
            }
        }
        ExpectNextPassAsDrawnWhole();
    }
    // Nearly every frame is drawn in boxes, over the table and background kept from the last whole
    // frame, and the boxes cover far less than the window.
    EXPECT_TRUE(app.redraw.stillKept);
    EXPECT_GE(boxed, 90);
    ASSERT_GT(boxed, 0);
    EXPECT_LT(area / boxed, static_cast<int64_t>(kW) * kH / 2);
}

TEST_F(MenuRedraw, CardsHeldStillDrawNothingAndEachKindOfChangeDrawsAgain) {
    Pass();
    app.pause = 1;
    Settle();
    // Nothing moves: hundreds of passes draw nothing.
    const int64_t before = app.redraw.drawnFrames;
    for (int i = 0; i < 300; ++i)
        Pass();
    EXPECT_EQ(app.redraw.drawnFrames, before);
    const TShellDialogs& s = ShellDialogs();
    int bx = 0, by = 0;
    const TQLXDialog& menu = *app.Dialog(s.mainMenu);
    int button = 0;
    for (int e = 1; e <= menu.elementCount && button == 0; ++e)
        if (menu.El(e).visible && menu.El(e).kind == ekButton)
            button = e;
    ASSERT_GT(button, 0);
    ElementMiddle(s.mainMenu, button, bx, by);
    struct Change {
        const char* name;
        std::function<void()> make;
        bool rests;  // the menu comes to rest after the change (a hovered button pulses)
    };
    const auto mouseTo = [](int x, int y) {
        plat::Event move;
        move.kind = plat::EvKind::MouseMove;
        move.x = x;
        move.y = y;
        plat::PushEvent(move);
    };
    const std::vector<Change> changes = {
        {"a card flies",
         [&] {
             app.pause = 0;
             for (int i = 0; i < 20; ++i)
                 Pass();
             ExpectNextPassAsDrawnWhole();
             app.pause = 1;
         },
         true},
        {"the mouse over a button", [&] { mouseTo(bx, by); }, false},
        {"the mouse leaves the button", [&] { mouseTo(4, kH / 2); }, true},
        {"a dialog opened", [&] { app.OpenDialog(s.fpsPanel); }, true},
        {"a dialog closed", [&] { app.CloseDialog(s.fpsPanel); }, true},
    };
    bool resting = true;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 8 && resting; ++i)
            ASSERT_EQ(Pass(), 0) << "the menu was not at rest before the change";
        const int64_t drawn = app.redraw.drawnFrames;
        c.make();
        for (int i = 0, more = 0; i < 8 && more == 0; ++i)
            more += Pass();
        EXPECT_GT(app.redraw.drawnFrames, drawn);
        if (c.rests) {
            Settle();
        } else {
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(Pass(), 1);
        }
        ExpectNextPassAsDrawnWhole();
        if (c.rests)
            Settle();
        resting = c.rests;
    }
    EXPECT_NE(app.Dialog(s.mainMenu)->El(button).mouseState, 1) << "the mouse left the button";
}

// A frame drawn in boxes leaves a dialog out of each box its drawing cannot reach: drawn alone,
// over white and over black, every dialog the menu leads to changes no pixel outside that reach.
TEST_F(MenuRedraw, EveryMenuDialogDrawsOnlyInsideTheReachItIsLeftOutBy) {
    const TShellDialogs& s = ShellDialogs();
    app.pause = 1;
    Settle();
    struct Dialog {
        const char* name;
        int dialog;
        bool bounded;  // false: its drawing can reach anywhere (the credits scroll by their owner)
    };
    const std::vector<Dialog> dialogs = {
        {"main menu", s.mainMenu, true},    {"game menu", s.gameMenu, true}, {"new game", s.newGameMenu, true},
        {"options", s.optionsMenu, true},   {"display", s.display, true},    {"extras", s.extrasMenu, true},
        {"high scores", s.highscore, true}, {"help", s.help, true},          {"credits", s.credits, false},
        {"load", s.loadMenu, true},         {"save", s.saveMenu, true},      {"network", s.netMenu, true},
        {"lessons", s.tutorialMenu, true},  {"message", s.messageBox, true}};
    // The pixels dialog i changes when drawn alone over the given grey, as DrawGui draws it; its
    // reach under the same frame.
    const auto drawAlone = [&](int i, float grey, TWindowBox& reach, bool& bounded) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(grey, grey, grey, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        app.BeginGuiViewport();
        glDepthFunc(GL_ALWAYS);
        glDisable(GL_FOG);
        bounded = DialogWindowReach(app, i, reach);
        DrawGuiDialog(app, i);
        glDepthFunc(GL_LEQUAL);
        app.EndGuiViewport();
        glClearColor(0, 0, 0, 1);
        return ReadGLFrame(kW, kH);
    };
    for (const auto& [name, dialog, bounded] : dialogs) {
        SCOPED_TRACE(name);
        ASSERT_GT(dialog, 0);
        app.OpenDialog(dialog);
        // Its fade ends (a dialog with a scroll bar keeps pulsing, and is always drawn whole).
        for (int i = 0; i < 40; ++i)
            Pass();
        TWindowBox reach;
        bool known = false;
        int x0 = kW, y0 = kH, x1 = 0, y1 = 0;
        for (const float grey : {0.0f, 1.0f}) {
            const GLFrame f = drawAlone(dialog, grey, reach, known);
            const unsigned char g = grey > 0 ? 255 : 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const unsigned char* p = &f.px[(static_cast<size_t>(y) * kW + x) * 3];
                    if (p[0] == g && p[1] == g && p[2] == g)
                        continue;
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
        }
        EXPECT_LT(x0, x1) << "the dialog drew nothing";
        EXPECT_EQ(known, bounded);
        if (known) {
            EXPECT_LE(reach.x0, x0);
            EXPECT_LE(reach.y0, y0);
            EXPECT_GE(reach.x1, x1);
            EXPECT_GE(reach.y1, y1);
            // And it is not much wider: a box the cards cross beside a dialog leaves it out.
            EXPECT_LT((reach.x1 - reach.x0) * (reach.y1 - reach.y0), 1.6 * (x1 - x0) * (y1 - y0));
        }
        app.CloseDialog(dialog);
        for (int i = 0; i < 40; ++i)
            Pass();
    }
}

}  // namespace
