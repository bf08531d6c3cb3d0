// A Go Fish table that waits for the player to hand over cards comes to rest: the cards the game
// raised for the player stand still at their height while the pointer is elsewhere, so the main
// loop draws nothing; with the pointer on the hand they wobble.
#include <gtest/gtest.h>

#include <vector>

#include "core/controller.h"
#include "framework/qlxapp.h"
#include "games/family/family.h"
#include "games/family/gofish.h"
#include "platform/window.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

namespace {
constexpr int kW = 640, kH = 480;

class GoFishRest : public ::testing::Test {
protected:
    GoFishRest() : folder(true), app(true) {}
    void SetUp() override {
        // With this deal a computer seat asks seat 1 for a rank it holds before seat 1's first turn.
        ASSERT_TRUE(OpenFamilyTable(app, kW, kH, gtGoFish, 7, 3));
        SetupTableLayout(false);
        code = RunToSeatOnesPrompt(app, clock);
        ASSERT_EQ(code, kGoFishPromptGiveSeat1);
        // The main loop's mode; a pass that draws nothing waits by moving the clock on.
        app.redraw.onChange = true;
        app.redraw.wait = [this](int ms) {
            clock.Advance(static_cast<uint32_t>(ms));
            plat::ProcessPendingEvents([this](const plat::Event& e) { app.HandlePlatformEvent(e); });
        };
        app.MarkChanged();
    }
    void TearDown() override { CloseFamilyTable(); }
    // One pass of the main loop; the frames it drew.
    int Pass() {
        clock.Advance(16);
        const int64_t before = app.redraw.drawnFrames;
        app.DoFrame(false);
        return static_cast<int>(app.redraw.drawnFrames - before);
    }
    // Passes until one draws nothing; false when the picture never comes to rest.
    bool Settle() {
        for (int i = 0; i < 400; ++i)
            if (Pass() == 0)
                return true;
        return false;
    }
    // The raised cards of seat 1's hand.
    int RaisedCards() const {
        int n = 0;
        const TSpieler& hand = spi(1);
        for (int i = 1; i <= hand.anzahl; ++i)
            n += GoFishRaised(hand.slot(i)) ? 1 : 0;
        return n;
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
    int code = 0;
};

TEST_F(GoFishRest, TheCardsRaisedToHandOverStandStillAndTheTableDrawsNothingWhileItWaits) {
    ASSERT_TRUE(Settle()) << "the picture never came to rest";
    ASSERT_GT(RaisedCards(), 0) << "the asked rank's cards stand raised";
    const int64_t before = app.redraw.drawnFrames;
    for (int i = 0; i < 300; ++i)
        app.DoFrame(false);
    EXPECT_EQ(app.redraw.drawnFrames, before) << "frames drawn while waiting for the player";
    EXPECT_EQ(cg.gs.prompt.code, kGoFishPromptGiveSeat1);
    EXPECT_GT(RaisedCards(), 0);
}

// The table's animation step alone (the main loop's pick would move the pointer back where the
// window's mouse is): the raised cards wobble together while the pointer rests on the hand, and hold
// still once it leaves.
TEST_F(GoFishRest, TheRaisedCardsWobbleTogetherOnlyWhileThePointerRestsOnTheHand) {
    const TSpieler& hand = spi(1);
    std::vector<int> raised;
    for (int i = 1; i <= hand.anzahl; ++i)
        if (GoFishRaised(hand.slot(i)))
            raised.push_back(i);
    ASSERT_FALSE(raised.empty());
    const int first = raised.front();
    // The rise ends.
    Selcard = 0;
    Ziehcard = TPileIndex();
    for (int i = 0; i < 100 && hand.slot(first).hubphase != 2; ++i)
        AnimateFrame();
    ASSERT_EQ(hand.slot(first).hubphase, 2);
    struct Pointer {
        const char* where;
        int selcard;
        TPileIndex pile;
        bool wobbles;
    };
    const Pointer pointers[] = {
        {"on a card of the hand", first, TPileIndex(), true},
        {"off the table", 0, TPileIndex(), false},
        {"on the stock", 0, TPileIndex{kFamilyStock, 1}, false},
        {"on the hand again", raised.back(), TPileIndex(), true},
    };
    for (const Pointer& p : pointers) {
        Selcard = p.selcard;
        Ziehcard = p.pile;
        const float phase = hand.slot(first).wippphase;
        const float tilt = hand.slot(first).flugrot[0];
        for (int i = 0; i < 5; ++i)
            AnimateFrame();
        if (p.wobbles) {
            EXPECT_NE(hand.slot(first).wippphase, phase) << p.where;
            EXPECT_NE(hand.slot(first).flugrot[0], tilt) << p.where;
        } else {
            EXPECT_EQ(hand.slot(first).wippphase, phase) << p.where;
            EXPECT_EQ(hand.slot(first).flugrot[0], tilt) << p.where;
        }
        for (int i : raised) {
            EXPECT_FLOAT_EQ(hand.slot(i).wippphase, hand.slot(first).wippphase) << p.where << ", card " << i;
            EXPECT_FLOAT_EQ(hand.slot(i).versatz[1], -40) << p.where << ", card " << i << " stands raised";
        }
    }
    Selcard = 0;
}

}  // namespace
