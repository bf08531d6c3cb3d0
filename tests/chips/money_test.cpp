// Chip types and money: the code maps, the column classes, the chip games, stack totals less the
// queued chips, and the seats found under the mouse.
#include <cmath>

#include "games/casino/chipmoney.h"
#include "tests/chips/chipfixture.h"

namespace {

TEST_F(ChipTest, TypeMapsAndTheWalkDownTheTypes) {
    const int values[] = {1, 4, 20, 40, 200, 0, 0};
    const int codes[] = {1, 2, 3, 4, 5, 0, 10};
    for (int t = 0; t < kChipTypes; ++t) {
        EXPECT_EQ(ChipTypeValue(t), values[t]) << t;
        EXPECT_EQ(ChipTypeCode(t), codes[t]) << t;
        EXPECT_EQ(ChipTypeFromCode(codes[t]), t) << t;
    }
    EXPECT_EQ(ChipTypeFromCode(7), kChipNone);
    EXPECT_EQ(ChipTypeFromCode(-3), kChipNone);
    // The next smaller type is the type of code - 1: type 0 steps to 5, which ends the walk.
    EXPECT_EQ(ChipTypeFromCode(ChipTypeCode(3) - 1), 2);
    EXPECT_EQ(ChipTypeFromCode(ChipTypeCode(0) - 1), kChipNone);
    EXPECT_EQ(ChipTypeFromValue(-111), kChipMarker);
    EXPECT_EQ(ChipTypeFromValue(57), kChipNone);
}

TEST_F(ChipTest, ColumnClassesOfCentralAndSeatStacks) {
    struct Case {
        int stack, count, columns;
    } cases[] = {{8, 32, 0}, {8, 33, 1}, {8, 65, 1},  {8, 66, 2},  {7, 32, 0}, {7, 33, 1},
                 {1, 65, 0}, {1, 66, 1}, {1, 131, 1}, {1, 132, 2}, {12, 66, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ChipStackColumns(c.stack, 0, c.count), c.columns) << c.stack << "/" << c.count;
    Give(8, 2, 40);  // count -1: the pile's slots in use less one
    EXPECT_EQ(ChipStackColumns(8, 2, -1), 1);
}

TEST_F(ChipTest, ChipGamesAndEuroCoins) {
    struct Case {
        int type, currency;
        bool chips, euro;
    } cases[] = {{gtPoker, 1, true, true},      {gtPoker, 2, true, false},
                 {gtBlackjack, 1, true, true},  {gtSiebzehnUndVier, 1, false, true},
                 {gtBlackjack, 3, true, false}, {gtSkat, 1, false, false}};
    for (const Case& c : cases) {
        cg.gameType = static_cast<uint8_t>(c.type);
        ChipCurrency().poker = ChipCurrency().blackjack = c.currency;
        EXPECT_EQ(IsChipGame(), c.chips) << c.type;
        EXPECT_EQ(UseEuroChips(), c.euro) << c.type;
    }
}

TEST_F(ChipTest, TotalsCountEverySlotAndPresenceLessTheQueuedChips) {
    Give(1, 0, 3);
    Give(1, 2, 2);
    Give(1, 4, 1);
    EXPECT_EQ(ChipStackTotal(1), 3 + 40 + 200);
    ASSERT_TRUE(Q().AddMove(1, 8, 20, 1, smMax, 1));
    EXPECT_EQ(ChipStackPresent(1, 2), 1);
    EXPECT_EQ(ChipStackPresent(1, kChipNone), 3 + 20 + 200);
    EXPECT_EQ(ChipStackTotal(1), 243);  // a queued move changes no stack
    EXPECT_TRUE(ChipStackHasOtherTypes(1, 2));
    EXPECT_FALSE(ChipStackHasOtherTypes(1, 4));
    EXPECT_EQ(ChipStartCredit(), 100);
}

// The mouse at a grid point of the 80 x 60 table grid.
void MouseAtGrid(TQLXApplication& app, double gx, double gy) {
    const double w = app.windowWidth, h = app.windowHeight, a = app.AspectFactor();
    app.mouseX = static_cast<int>(std::lround((gx * 1.25 * w / 80 - w / 2) / (a * 3 / 4) + w / 2));
    app.mouseY = static_cast<int>(std::lround(gy / 60 * 1.33 * h));
}

TEST_F(ChipTest, SeatsUnderTheMouseByPlayerCount) {
    app.windowWidth = 1280;
    app.windowHeight = 960;
    struct Case {
        int players;
        double gx, gy;
        int stackSeat, chipSeat;
    } cases[] = {
        {6, 30, 32, 1, 0}, {6, 34, 4, 4, 4}, {6, 58, 11, 6, 6}, {6, 23, 10, 3, 3}, {6, 54, 16, 0, 6},
        {6, 44, 14, 0, 5}, {5, 42, 5, 4, 4}, {4, 56, 10, 4, 4}, {4, 34, 9, 3, 3},  {3, 14, 8, 2, 2},
        {3, 51, 14, 3, 3}, {2, 34, 5, 2, 2}, {2, 70, 50, 0, 0}, {6, 36, 32, 1, 0},  // 36 from seat 1's point: within
                                                                                    // the reach of 40
        {6, 37, 32, 0, 0},                                                          // 49: out of reach
    };
    for (const Case& c : cases) {
        SeatCount = c.players;
        TestChipGame().seats = c.players;
        MouseAtGrid(app, c.gx, c.gy);
        EXPECT_EQ(ChipStackAtMouse(false, 0), c.stackSeat) << c.players << " at " << c.gx << "," << c.gy;
        EXPECT_EQ(ChipStackAtMouse(true, 0), c.stackSeat);
        EXPECT_EQ(ChipSeatAtMouse(), c.chipSeat) << c.players << " at " << c.gx << "," << c.gy;
    }
    // A seat out of the hand is never found.
    SeatCount = TestChipGame().seats = 6;
    ChipGameHooks().SeatActive = [](int seat) { return seat != 4; };
    MouseAtGrid(app, 34, 4);
    EXPECT_EQ(ChipStackAtMouse(false, 0), 0);
}

}  // namespace
