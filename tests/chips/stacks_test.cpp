// The chip stacks: the fill limit of new chips, the columns of high piles, the shared offsets of
// three chips, the bank's starting reserve and markers, and the removal of gone chips.
#include "games/casino/chipmoney.h"
#include "tests/chips/chipfixture.h"

namespace {

TEST_F(ChipTest, NewChipsAreRefusedFromThreeHundredTwentyLessTheirNumber) {
    Give(1, 0, 318);
    EXPECT_TRUE(LayoutChipStack(1, 0, 1, -1, 0));   // 318 in use: one more fits
    EXPECT_FALSE(LayoutChipStack(1, 0, 1, -1, 0));  // 319 in use: refused
    EXPECT_EQ(ChipPile(1, 0).count, 319);
    Give(2, 1, 318);
    EXPECT_FALSE(LayoutChipStack(2, 1, 2, -1, 0));  // two at once at 318: refused
    EXPECT_EQ(ChipPile(2, 1).count, 318);
}

TEST_F(ChipTest, AHighPileStartsANewColumnAtItsGroundAndThreeChipsShareAnOffset) {
    Give(kChipPot, 2, 40);
    Give(3, 2, 70);
    const TChipPile& pot = ChipPile(kChipPot, 2);
    EXPECT_GT(pot.chips[32].pose.z, 0);
    EXPECT_FLOAT_EQ(pot.chips[33].pose.z, 0);  // the first chip of column 1
    const TChipPile& seat = ChipPile(3, 2);
    EXPECT_GT(seat.chips[65].pose.z, seat.chips[64].pose.z);
    EXPECT_FLOAT_EQ(seat.chips[66].pose.z, 0);
    const TChip* c = &seat.chips[0];
    EXPECT_FLOAT_EQ(c[3].pose.x, c[4].pose.x);
    EXPECT_FLOAT_EQ(c[4].pose.x, c[5].pose.x);
    EXPECT_FLOAT_EQ(c[3].pose.y, c[5].pose.y);
    EXPECT_NE(c[3].pose.x, c[6].pose.x);
    EXPECT_TRUE(c[3].pose.a3 != c[4].pose.a3 || c[4].pose.a3 != c[5].pose.a3);
    for (int s = 0; s < seat.count; ++s)
        ASSERT_EQ(seat.chips[s].slot, s);
}

// The last column takes every chip beyond the first two and stands no higher than they do: the
// bank's reserve of a 400 credit at six seats (166 chips of 40) made a tower of a hundred chips.
TEST_F(ChipTest, TheLastColumnStandsNoHigherThanTheOthers) {
    SeatCount = TestChipGame().seats = 6;
    TestChipGame().startCredit = 400;
    SetupChipStacks(kChipBank, 0);
    Give(1, 0, 200);
    struct Case {
        int stack, type, columnChips;
    } cases[] = {{kChipBank, 3, 33}, {1, 0, 66}};
    for (const Case& c : cases) {
        const TChipPile& p = ChipPile(c.stack, c.type);
        ASSERT_GT(p.count, 2 * c.columnChips + 2) << c.stack;
        const int last = 2 * c.columnChips;  // the last column's first slot
        const TChip& top = p.chips[static_cast<size_t>(last + c.columnChips - 1)];
        EXPECT_FLOAT_EQ(top.pose.z, p.chips[static_cast<size_t>(c.columnChips - 1)].pose.z) << c.stack;
        for (int s = last + c.columnChips; s < p.count; ++s) {
            const TChip& chip = p.chips[static_cast<size_t>(s)];
            EXPECT_FLOAT_EQ(chip.pose.z, top.pose.z) << c.stack << " slot " << s;
            EXPECT_FLOAT_EQ(chip.pose.x, top.pose.x) << c.stack << " slot " << s;
            EXPECT_FLOAT_EQ(chip.pose.a3, top.pose.a3) << c.stack << " slot " << s;
            EXPECT_EQ(ChipColumnHeight(s, c.stack), c.columnChips - 1);
            // Only the pile's top chip is drawn there; the others lie inside it.
            EXPECT_EQ(ChipMergedInColumn(chip), s < p.count - 1) << c.stack << " slot " << s;
        }
        EXPECT_FALSE(ChipMergedInColumn(p.chips[static_cast<size_t>(last + c.columnChips - 2)]));
    }
    // How the pile is drawn leaves its money as it is.
    EXPECT_EQ(ChipStackTotal(kChipBank), 166 * 40 + 19 * 200);
}

TEST_F(ChipTest, TheBanksStartingReserveByGameAndCapital) {
    struct Case {
        int game, players, capital;
        int reserve[5];
    } cases[] = {
        {gtPoker, 4, 100, {87, 86, 24, 16, 5}},
        {gtPoker, 2, 200, {64, 57, 39, 9, 6}},
        {gtPoker, 3, 400, {242, 227, 186, 88, 19}},
        {gtPoker, 6, 800, {0, 0, 0, 0, 38}},  // the reserves beyond the fill limit stay empty
        {gtPoker, 3, 300, {51, 50, 59, 32, 6}},
        {gtBlackjack, 5, 0, {137, 82, 95, 74, 58}},
    };
    for (const Case& c : cases) {
        cg.gameType = static_cast<uint8_t>(c.game);
        SeatCount = TestChipGame().seats = c.players;
        TestChipGame().startCredit = c.capital;
        SetupChipStacks(kChipBank, 0);
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(ChipPile(kChipBank, t).count, c.reserve[t]) << c.game << "/" << c.capital << " type " << t;
        const TChipPile& m = ChipPile(kChipBank, kChipMarker);
        if (c.game == gtPoker) {
            ASSERT_EQ(m.count, 3);
            EXPECT_EQ(m.chips[0].value, 0);  // dealer button
            EXPECT_EQ(m.chips[1].value, 2);  // small blind
            EXPECT_EQ(m.chips[2].value, 1);  // big blind
        } else {
            EXPECT_EQ(m.count, 0);
        }
    }
}

TEST_F(ChipTest, RemovingAGoneChipRenumbersTheChipsAboveAndTheirRunningMoves) {
    Give(1, 2, 5);
    // The top chip flies to the pot; then the chip at slot 1 leaves.
    ASSERT_TRUE(Q().AddMove(1, 8, 20, 1, smMax, 1));
    ASSERT_FALSE(Q().CheckIdle());
    ASSERT_EQ(Q().runningCount, 1);
    ASSERT_EQ(Q().running[0].sourceSlot, 4);
    ChipPile(1, 2).chips[1].state = csGone;
    ChipStack(1).gone = 1;
    RemoveGoneChips();
    const TChipPile& p = ChipPile(1, 2);
    EXPECT_EQ(p.count, 4);
    EXPECT_EQ(ChipStack(1).gone, 0);
    for (int s = 0; s < p.count; ++s)
        EXPECT_EQ(p.chips[s].slot, s);
    EXPECT_EQ(p.chips[3].state, csFlight);
    EXPECT_EQ(p.chips[3].runningMove, 0);
    EXPECT_EQ(Q().running[0].sourceSlot, 3);
}

TEST_F(ChipTest, AGoneMarkerOutsideTheBankKeepsItsSlotReserved) {
    ChipPile(2, kChipMarker).chips[0].value = 1;
    Give(2, kChipMarker, 1);
    ChipPile(2, kChipMarker).chips[0].state = csGone;
    ChipStack(2).gone = 1;
    RemoveGoneChips();
    EXPECT_EQ(ChipPile(2, kChipMarker).count, 1);
    EXPECT_EQ(ChipPile(2, kChipMarker).chips[0].state, csReserved);
    EXPECT_EQ(ChipStack(2).gone, 0);
}

// A changed layout lays each chip where it was laid into its slot: euro coins keep their heights.
TEST_F(ChipTest, ALayoutChangeKeepsTheEuroCoinsHeights) {
    ChipCurrency().poker = kCurrencyEuroCoins;
    for (int s = 1; s <= kChipStacks; ++s)
        SetupChipStacks(s, 1);
    for (int t = 0; t < 5; ++t)
        Give(1, t, 12);
    TChipPose laid[5];
    for (int t = 0; t < 5; ++t)
        laid[t] = ChipPile(1, t).chips[11].pose;
    LayoutAllChipStacks();
    for (int t = 0; t < 5; ++t) {
        const TChipPose& p = ChipPile(1, t).chips[11].pose;
        EXPECT_FLOAT_EQ(p.z, laid[t].z) << t;
        EXPECT_FLOAT_EQ(p.x, laid[t].x) << t;
    }
    // A coin's height step is its own thickness.
    float r = 0, h = 0;
    ChipModelSize(0, true, ChipScale(), r, h);
    EXPECT_NEAR(ChipPile(1, 0).chips[11].pose.z - ChipPile(1, 0).chips[10].pose.z, h, 1e-3);
}

}  // namespace
