// Where the table's piles lie as a player sees them, drawn offscreen in the real main form: every
// card of the seats' piles inside the window, at the window sizes the program is played at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/controller.h"
#include "games/family/oldmaid.h"
#include "games/games.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

namespace {

struct PileCase {
    const char* game;
    int gameType, seats, w, h, view;
};

std::string Describe(const ScreenBox& b) {
    return "(" + std::to_string(int(b[0])) + "," + std::to_string(int(b[1])) + ")-(" + std::to_string(int(b[2])) + "," +
           std::to_string(int(b[3])) + ")";
}

class SeatPilesGL : public ::testing::TestWithParam<PileCase> {
protected:
    SeatPilesGL() : folder(true), app(true) {}
    void TearDown() override { CloseFamilyTable(); }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

// Each seat's pile holding a full round's cards (Hearts' won tricks, Old Maid's laid pairs) lies
// whole inside a 4:3 window, the narrowest the program is played at: the last seat's pile at the
// table's right end was cut by the window's edge.
TEST_P(SeatPilesGL, EverySeatsPileLiesInsideTheWindow) {
    const PileCase c = GetParam();
    ASSERT_TRUE(OpenFamilyTable(app, c.w, c.h, c.gameType, 7, c.seats));
    ASSERT_EQ(cg.seatCount, c.seats);
    ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
    const int view = c.view;
    TableServices().View = [view] { return view; };
    app.LayoutChanged();
    const int seats = cg.seatCount;
    const int first = c.gameType == gtHearts ? 7 : OldMaidDiscardPile(1);
    for (int s = 0; s < seats; ++s) {
        TSpieler& p = spi(first + s);
        const int n = c.gameType == gtHearts ? 13 : 12;
        for (int i = p.anzahl + 1; i <= n; ++i)
            p.slot(i).karte = spi(11).slot(1).karte;
        p.anzahl = n;
    }
    DrawnTable(c.w, c.h, false, "LOOKS_SHOTS",
               std::string(c.game) + "_piles_" + std::to_string(c.w) + "_" + std::to_string(c.seats) + "_" +
                   std::to_string(view));
    for (int s = 0; s < seats; ++s) {
        const int pile = first + s;
        for (int i = 1; i <= spi(pile).anzahl; ++i) {
            const ScreenBox b = CardScreenBox(pile, i);
            const std::string what =
                "card " + std::to_string(i) + " of seat " + std::to_string(s + 1) + "'s pile " + Describe(b);
            EXPECT_GE(b[0], 0) << what;
            EXPECT_GE(b[1], 0) << what;
            EXPECT_LE(b[2], c.w) << what;
            EXPECT_LE(b[3], c.h) << what;
        }
    }
}

const PileCase kPileCases[] = {
    {"hearts", gtHearts, 4, 960, 720, vwSide},     {"hearts", gtHearts, 4, 960, 720, vwNormal},
    {"oldmaid", gtOldMaid, 3, 960, 720, vwSide},   {"oldmaid", gtOldMaid, 4, 960, 720, vwSide},
    {"oldmaid", gtOldMaid, 5, 960, 720, vwNormal}, {"oldmaid", gtOldMaid, 6, 960, 720, vwSide},
};

INSTANTIATE_TEST_SUITE_P(Games, SeatPilesGL, ::testing::ValuesIn(kPileCases), [](const auto& info) {
    const PileCase& c = info.param;
    return std::string(c.game) + std::to_string(c.seats) + "_" + std::to_string(c.w) + "x" + std::to_string(c.h) +
           "_view" + std::to_string(c.view);
});

}  // namespace
