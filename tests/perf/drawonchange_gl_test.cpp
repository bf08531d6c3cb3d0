// The frame loop draws only when the picture changes: a Mau-Mau table waiting for the player's
// move draws nothing over hundreds of loop passes, each kind of change draws again, and the last
// drawn picture is the one a frame drawn every time gives, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/voicelines.h"
#include "framework/qlxapp.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"
#include "tests/support/redrawloop.h"

namespace {
constexpr int kW = 640, kH = 480;

class DrawOnChange : public ::testing::Test {
protected:
    DrawOnChange() : folder(true), app(true) {}
    void SetUp() override {
        ASSERT_TRUE(OpenFamilyTable(app, kW, kH, gtMauMau, Seed(), 2));
        SetupTableLayout(false);
        for (int i = 0; i < 5000 && !(cg.gs.phase == 4 && cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 &&
                                      FlightsInProgress == 0);
             ++i) {
            clock.Advance(40);
            app.Raise(evFrame, -2);
        }
        ASSERT_EQ(cg.gs.akspieler, 1);
        // The main loop's mode; a pass that draws nothing "waits" by moving the clock on.
        app.redraw.onChange = true;
        app.redraw.wait = [this](int ms) {
            waits.push_back(ms);
            clock.Advance(static_cast<uint32_t>(ms));
            plat::ProcessPendingEvents([this](const plat::Event& e) { app.HandlePlatformEvent(e); });
        };
        app.MarkChanged();
    }
    void TearDown() override {
        SeatLabelHooks().NetStatus = nullptr;
        CloseFamilyTable();
    }
    // The deal: with seed 11 seat 1 has no card it may play at its first turn.
    virtual uint32_t Seed() const { return 11; }
    // One pass of the main loop; the frames it drew.
    int Pass() { return LoopPass(app, clock); }
    // Passes until one draws nothing; the frames drawn on the way.
    int Settle() {
        const int drawn = LoopUntilRest(app, clock);
        if (drawn < 0)
            ADD_FAILURE() << "the picture never came to rest";
        return drawn;
    }
    // The last drawn picture against one frame drawn the old way at the same moment (a figure that
    // moves on with the clock, such as the frame rate panel's, would differ a moment later).
    void ExpectPictureAsDrawnEveryFrame() {
        const GLFrame lazy = ReadGLFrame(kW, kH);
        app.redraw.everyFrame = true;
        app.DoFrame(false);
        app.redraw.everyFrame = false;
        const GLFrame every = ReadGLFrame(kW, kH);
        ASSERT_EQ(lazy.px.size(), every.px.size());
        EXPECT_TRUE(lazy.px == every.px) << ChangedPixels(lazy, every, 0, 0, kW, kH) << " pixels differ";
        Settle();
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
    std::vector<int> waits;
};

TEST_F(DrawOnChange, ATableWaitingForThePlayerDrawsNothingAndWaitsForInput) {
    EXPECT_GT(Settle(), 0);
    const int64_t before = app.redraw.drawnFrames;
    waits.clear();
    for (int i = 0; i < 300; ++i)
        app.DoFrame(false);
    EXPECT_EQ(app.redraw.drawnFrames, before);
    ASSERT_EQ(waits.size(), 300u);
    // With nothing due, each pass sleeps far longer than a frame.
    for (int w : waits)
        EXPECT_GT(w, 100);
    ExpectPictureAsDrawnEveryFrame();
}

struct Change {
    const char* name;
    std::function<void(DrawOnChange&, Tglapp&)> make;
    // What the change needs in place first; the table comes to rest after it.
    std::function<void(Tglapp&)> prepare = nullptr;
    // What takes away a change that would not let the next one be seen (a figure that moves on).
    std::function<void(Tglapp&)> undo = nullptr;
};

TEST_F(DrawOnChange, EachKindOfChangeDrawsAgainAndShowsThePictureOfEveryFrame) {
    Settle();
    const std::vector<Change> changes = {
        {"a key",
         [](DrawOnChange&, Tglapp&) {
             plat::Event ev;
             ev.kind = plat::EvKind::KeyDown;
             ev.vk = plat::VK_SHIFT;
             plat::PushEvent(ev);
         }},
        {"a dialog opened",
         [](DrawOnChange&, Tglapp& app) { app.SetDialogVisible(ShellDialogs().fpsPanel, 1); }, nullptr,
         [](Tglapp& app) { app.SetDialogVisible(ShellDialogs().fpsPanel, 0); }},
        {"a network record (a seat's status)",
         [](DrawOnChange&, Tglapp&) {
             SeatLabelHooks().NetStatus = [](int seat, const std::string&) {
                 return seat == 2 ? std::string(1, '\x04') : std::string();
             };
         }},
        {"a move timer's figure",
         [](DrawOnChange&, Tglapp&) {
             SeatLabelHooks().NetStatus = [](int seat, const std::string&) {
                 return seat == 1 ? std::string(1, '\x12') + static_cast<char>(100 + 57) : std::string();
             };
         }},
        {"a shown label's text changed",
         [](DrawOnChange&, Tglapp& app) {
             app.SetElementText(ShellDialogs().textPanel, ShellDialogs().textPanelLabel, 0, "Zweiter Text");
         },
         [](Tglapp& app) {
             app.SetDialogVisible(ShellDialogs().textPanel, 1);
             app.SetElementText(ShellDialogs().textPanel, ShellDialogs().textPanelLabel, 0, "Erster Text");
         }},
        {"a dialog moved", [](DrawOnChange&, Tglapp& app) { app.Dialog(ShellDialogs().textPanel)->x -= 40; }},
        {"a dialog closed",
         [](DrawOnChange&, Tglapp& app) { app.SetDialogVisible(ShellDialogs().textPanel, 0); }},
        {"a resize",
         [](DrawOnChange&, Tglapp&) {
             plat::Event ev;
             ev.kind = plat::EvKind::Resize;
             ev.w = kW;
             ev.h = kH;
             plat::PushEvent(ev);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        if (c.prepare) {
            c.prepare(app);
            Settle();
        }
        // Without the change the same passes draw nothing.
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(Pass(), 0) << "the table was not at rest before the change";
        c.make(*this, app);
        // The passes that take the change in: an event comes with a pass's wait, and the card
        // under the mouse is picked every few passes.
        int drawn = 0;
        for (int i = 0; i < 8 && drawn == 0; ++i)
            drawn += Pass();
        EXPECT_GT(drawn, 0);
        Settle();
        ExpectPictureAsDrawnEveryFrame();
        if (c.undo) {
            c.undo(app);
            Settle();
        }
    }
}

TEST_F(DrawOnChange, ASpeechBubbleIsWokenForAndDrawnAwayWhenItsTimeEnds) {
    Settle();
    PlayVoice("Hallo", 2, 0, false);
    EXPECT_GT(Settle(), 0);
    // The wait ends no later than the bubble.
    const TBubbleTimer& t = cg.gs.bubbles[2];
    ASSERT_EQ(t.state, kBubbleArmed);
    EXPECT_LE(app.redraw.lastWaitMs, t.displayTime);
    int drawn = 0;
    for (int i = 0; i < 400 && cg.gs.bubbles[2].state == kBubbleArmed; ++i)
        drawn += Pass();
    ASSERT_NE(cg.gs.bubbles[2].state, kBubbleArmed);
    drawn += Pass();
    EXPECT_GT(drawn, 0);
    Settle();
    ExpectPictureAsDrawnEveryFrame();
}

// A focused edit field pulses and its caret blinks: every pass draws and the caret turns on time;
// once the field's dialog is closed the table rests again.
TEST_F(DrawOnChange, AFocusedEditFieldIsDrawnEveryPassWithItsCaretTurning) {
    Settle();
    const TShellDialogs& s = ShellDialogs();
    app.OpenDialog(s.saveMenu);
    app.ClickElement(s.saveMenu, s.saveNameField);
    ASSERT_TRUE(app.Element(s.saveMenu, s.saveNameField)->editMark);
    waits.clear();
    uint8_t on = app.gui.caretOn;
    int turns = 0;
    // 1.6 s of passes: the caret shows 500 ms and hides 300 ms.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Pass(), 1) << "pass " << i;
        turns += app.gui.caretOn != on;
        on = app.gui.caretOn;
    }
    EXPECT_GE(turns, 3);
    EXPECT_TRUE(waits.empty());
    app.CloseDialog(s.saveMenu);
    EXPECT_GT(Settle(), 0);
    ExpectPictureAsDrawnEveryFrame();
}

// The main menu's cards fly on their own: every pass draws them moved on and none waits.
TEST_F(DrawOnChange, TheMenuSceneStaysAnimated) {
    Settle();
    cg.SetMenuButtonMode(0);
    InitMenuScene();
    waits.clear();
    for (int i = 0; i < 30; ++i) {
        const float y = MenuCards[1].y;
        EXPECT_EQ(Pass(), 1) << "pass " << i;
        EXPECT_NE(MenuCards[1].y, y) << "pass " << i;
    }
    EXPECT_TRUE(waits.empty());
}

// Mau-Mau lifts only the cards that may be played: this deal gives seat 1 three of them at its
// first turn.
class DrawOnChangeWithAPlayableCard : public DrawOnChange {
protected:
    uint32_t Seed() const override { return 2; }
};

// A raised card sways as long as the mouse rests on it, so the table draws every pass then; once the
// mouse leaves, the card settles and the table comes to rest again.
TEST_F(DrawOnChangeWithAPlayableCard, AMouseMoveThatLiftsACardDrawsAgainAndShowsThePictureOfEveryFrame) {
    Settle();
    int card = 0;
    double x = 0, y = 0;
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl && card == 0; ++i) {
        if (!GameCardSelectable(hand.slot(i)))
            continue;
        // The visible strip of a card that the next one overlaps; the last card shows whole.
        ASSERT_TRUE(CardScreenPoint(1, i, i == hand.anzahl ? 0.5f : 0.1f, 0.5f, x, y));
        card = i;
    }
    ASSERT_GT(card, 0) << "no card of the hand may be played";
    ASSERT_EQ(hand.slot(card).bewegt, 0);
    plat::Event move;
    move.kind = plat::EvKind::MouseMove;
    move.x = static_cast<int>(x);
    move.y = static_cast<int>(y);
    plat::PushEvent(move);
    int drawn = 0;
    for (int i = 0; i < 8 && drawn == 0; ++i)
        drawn += Pass();
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(Selcard, card);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(Pass(), 1) << "pass " << i << " while the card rises and sways";
    EXPECT_EQ(hand.slot(card).bewegt, 1);
    EXPECT_NE(hand.slot(card).versatz[1], 0.0f) << "the card is not raised";
    // The next pass drawn both ways from the same state: the same picture. The dialogs' reflection
    // on the table shows the frame before, which a restored state cannot bring back: it is left out
    // here.
    const uint8_t reflection = app.options.reflection;
    app.options.reflection = 0;
    ASSERT_EQ(Pass(), 1);
    const TSpieler before = hand;
    const TQLXInfo info = app.info;
    const uint32_t now = clock.Now();
    ASSERT_EQ(Pass(), 1);
    const GLFrame lazy = ReadGLFrame(kW, kH);
    spi(1) = before;
    app.info = info;
    clock.Set(now);
    app.redraw.everyFrame = true;
    Pass();
    app.redraw.everyFrame = false;
    const GLFrame every = ReadGLFrame(kW, kH);
    ASSERT_EQ(lazy.px.size(), every.px.size());
    EXPECT_TRUE(lazy.px == every.px) << ChangedPixels(lazy, every, 0, 0, kW, kH) << " pixels differ";
    app.options.reflection = reflection;
    // The mouse leaves: the card goes down and the table rests.
    move.x = 2;
    move.y = 2;
    plat::PushEvent(move);
    EXPECT_GT(Settle(), 0);
    EXPECT_EQ(hand.slot(card).bewegt, 0);
    ExpectPictureAsDrawnEveryFrame();
}

// Frames that tests and tools drive themselves draw every time, as before.
TEST_F(DrawOnChange, FramesOutsideTheMainLoopDrawEveryTime) {
    app.redraw.onChange = false;
    const int64_t before = app.redraw.drawnFrames;
    for (int i = 0; i < 5; ++i)
        app.DoFrame(false);
    EXPECT_EQ(app.redraw.drawnFrames, before + 5);
}

}  // namespace
