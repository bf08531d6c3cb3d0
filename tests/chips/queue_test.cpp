// The chip-move queue: what it refuses, how amounts are split, the order moves start in, the
// first animation step, landing and settling, change-making, the pot's break, markers and hover.
#include <cmath>

#include "tests/chips/chipfixture.h"

namespace {

// The types of the running moves in the order the chips were queued (the list holds them in the
// reverse order, as the last queued starts first).
std::vector<int> QueuedTypes(const tAnimationHandler& q) {
    std::vector<int> types;
    for (int i = q.runningCount - 1; i >= 0; --i)
        types.push_back(q.running[i].sourceType);
    return types;
}

TEST_F(ChipTest, AZeroValueIsIgnoredAndAMarkerMoveIsQueued) {
    EXPECT_FALSE(Q().AddMove(1, 8, 0, 0, 1, 1));
    EXPECT_EQ(Q().queueCount, 0);
    EXPECT_TRUE(Q().AddMove(7, 2, kMarkerValue, 1, 4, 1));
    EXPECT_EQ(Q().queueCount, 1);
    EXPECT_TRUE(ChipNotices().empty());
}

TEST_F(ChipTest, MovesOutOfRangeAndAFullQueueAreRefusedWithALogicError) {
    Give(1, 0, 5);
    // The lines are in the program's own Windows-1252, as the protocol log and the notice show them.
    struct Case {
        int from, to, value, single;
        const char* line;
    } cases[] = {{1, 8, 40000, 0, "ChipMove ung\xFCltig 1->8 Wert 40000"},
                 {1, 8, 32768, 0, "ChipMove ung\xFCltig 1->8"},
                 {0, 8, 5, 0, "ChipMove ung\xFCltig 0->8"},
                 {1, 17, 5, 0, "ChipMove ung\xFCltig 1->17"},
                 {1, 8, 7, 1, "ChipMove kein Chipwert 1->8"}};
    for (const Case& c : cases) {
        ChipNotices().clear();
        EXPECT_FALSE(Q().AddMove(c.from, c.to, c.value, c.single, 4, 1)) << c.value;
        EXPECT_TRUE(Noticed(std::string("ACHTUNG! Logikfehler: ") + c.line)) << c.value;
    }
    EXPECT_EQ(Q().queueCount, 0);
    for (int i = 0; i < tAnimationHandler::kQueue; ++i)
        ASSERT_TRUE(Q().AddMove(1, 8, 1, 0, 4, 1));
    ChipNotices().clear();
    EXPECT_FALSE(Q().AddMove(1, 8, 1, 0, 4, 1));
    EXPECT_TRUE(Noticed("ACHTUNG! Logikfehler: ChipMove Warteschlange voll"));
    EXPECT_EQ(Q().queueCount, tAnimationHandler::kQueue);
}

TEST_F(ChipTest, TheMixedSplitOfAStartCredit) {
    cg.gs.phase = 2;
    ASSERT_TRUE(Q().AddMove(7, 1, 100, 0, smMixed, 1));
    EXPECT_FALSE(Q().CheckIdle());
    std::vector<int> expected(15, 0);
    expected.insert(expected.end(), 15, 1);
    expected.insert(expected.end(), {2, 0, 1});
    EXPECT_EQ(QueuedTypes(Q()), expected);
    EXPECT_EQ(Q().running[0].kind, rkMove);
    ASSERT_GE(RunToIdle(), 0);
    EXPECT_EQ(ChipStackTotal(1), 100);
    EXPECT_TRUE(ChipNotices().empty());
}

TEST_F(ChipTest, TheLargestChipsFirstWithAndWithoutEnoughSmallOnes) {
    Give(1, 3, 1);
    Give(1, 1, 4);
    Give(1, 0, 1);
    ASSERT_TRUE(Q().AddMove(1, 8, 57, 0, smMax, 1));
    Q().CheckIdle();
    EXPECT_EQ(QueuedTypes(Q()), (std::vector<int>{3, 1, 1, 1, 1, 0}));
    EXPECT_TRUE(ChipNotices().empty());
    ASSERT_GE(RunToIdle(), 0);
    EXPECT_EQ(ChipStackTotal(8), 57);

    for (int s : {1, 8})
        SetupChipStacks(s, 1);
    Give(1, 3, 1);
    Give(1, 1, 2);
    Give(1, 0, 1);
    ASSERT_TRUE(Q().AddMove(1, 8, 57, 0, smMax, 1));
    Q().CheckIdle();
    EXPECT_EQ(QueuedTypes(Q()), (std::vector<int>{3, 1, 1, 0}));
    EXPECT_TRUE(Noticed("ACHTUNG! Fehler bei Multi-Movesum typ:selMAX 1->8, sum:57"));
    ASSERT_GE(RunToIdle(), 0);
    EXPECT_EQ(ChipStackTotal(8), 49);  // the rest stays with the seat
    EXPECT_EQ(ChipStackTotal(1), 0);
}

TEST_F(ChipTest, TheDivisorSplitTakesAShareOfEachSmallType) {
    Give(2, 0, 6);
    Give(2, 1, 4);
    Give(2, 2, 3);
    // A share of a half: three 1-chips and two 4-chips, then the largest that fit.
    ASSERT_TRUE(Q().AddMove(2, 8, 51, 0, smDiv, 2));
    Q().CheckIdle();
    EXPECT_EQ(QueuedTypes(Q()), (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
    EXPECT_TRUE(ChipNotices().empty());
}

TEST_F(ChipTest, MovesQueuedInOneFrameStartInReverseOrder) {
    Give(1, 2, 1);
    Give(2, 2, 1);
    ASSERT_TRUE(Q().AddMove(1, 8, 20, 1, 4, 1));
    ASSERT_TRUE(Q().AddMove(2, 8, 20, 1, 4, 1));
    Q().CheckIdle();
    ASSERT_EQ(Q().runningCount, 2);
    EXPECT_EQ(Q().running[0].from, 2);
    EXPECT_EQ(Q().running[1].from, 1);
    // The move started last holds the lowest destination slot of its route.
    EXPECT_EQ(Q().running[0].destSlot, 0);
}

TEST_F(ChipTest, TheFirstStepAndAStepAfterAPauseAdvanceByAFiftieth) {
    Give(1, 2, 1);
    ASSERT_TRUE(Q().AddMove(1, 8, 20, 1, 4, 1));
    Q().CheckIdle();
    const float speed = Q().running[0].speed;
    EXPECT_FLOAT_EQ(speed, 16 * 1.5f);
    Q().Animate();
    const float t1 = 0.05f * speed * 0.14f;
    EXPECT_NEAR(Q().running[0].t, t1, 1e-5);
    clock.Advance(1000);
    Q().Animate();
    const float t2 = t1 + 0.05f * speed * std::min(0.78f, std::sin(3.14159f * t1) + 0.04f + 0.1f * (1 - t1));
    EXPECT_NEAR(Q().running[0].t, t2, 1e-5);
}

TEST_F(ChipTest, ABetSettlesOnlyWhenEveryChipHasLandedAndLeftItsPile) {
    Give(1, 0, 3);
    ASSERT_TRUE(Q().AddMove(1, 8, 3, 0, smMax, 1));
    EXPECT_FALSE(Q().CheckIdle());
    int frames = 0;
    while (Q().runningCount > 0 && frames++ < 500) {
        EXPECT_FALSE(Q().CheckIdle());
        clock.Advance(16);
        Q().Animate();
    }
    ASSERT_EQ(Q().runningCount, 0);
    EXPECT_EQ(ChipStack(1).gone, 3);
    EXPECT_FALSE(Q().CheckIdle());  // the gone chips still hold their slots
    RemoveGoneChips();
    EXPECT_TRUE(Q().CheckIdle());
    EXPECT_EQ(ChipStackTotal(1), 0);
    EXPECT_EQ(ChipStackTotal(8), 3);
}

TEST_F(ChipTest, ASingleMoveWithoutAChipIsDroppedAndTheQueueSettles) {
    ASSERT_TRUE(Q().AddMove(3, 8, 20, 1, 4, 1));
    EXPECT_TRUE(Noticed("ACHTUNG! Fehler: ChipMove Inkonsistenz at 3:0<20"));
    EXPECT_FALSE(Q().CheckIdle());
    EXPECT_TRUE(Noticed("ATTENTION! Error: Stack:ChipType:Idx-Downcount invalid Index at 3:3:-1"));
    EXPECT_EQ(Q().queueCount, 0);
    EXPECT_TRUE(Q().CheckIdle());
}

TEST_F(ChipTest, ALandingFillsAPileBeyondTheLimitOfNewChips) {
    Give(1, 0, 318);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Q().AddMove(7, 1, 1, 1, 4, 1));
    ASSERT_GE(RunToIdle(), 0);
    EXPECT_EQ(ChipPile(1, 0).count, 323);
    EXPECT_EQ(ChipStackTotal(1), 323);
    EXPECT_TRUE(ChipNotices().empty());
    // Near the top the chip started later, holding the lower slot, may land after the other.
    ASSERT_TRUE(LayoutChipStack(2, 0, 319, -1, 0));
    for (int s = 319; s < 335; ++s)
        ASSERT_TRUE(LandChip(2, 0, s, 0));
    ASSERT_TRUE(LandChip(2, 0, 336, 0));
    EXPECT_EQ(ChipPile(2, 0).chips[335].state, csReserved);
    ASSERT_TRUE(LandChip(2, 0, 335, 0));
    EXPECT_EQ(ChipStackTotal(2), kChipPileSlots);
    EXPECT_EQ(ChipPile(2, 0).chips[335].state, csPresent);
    // A pile with every slot in use takes no further chip: the move is refused before it starts.
    ChipPile(1, 0).count = kChipPileSlots;
    ASSERT_TRUE(Q().AddMove(7, 1, 1, 1, 4, 1));
    Q().CheckIdle();
    EXPECT_EQ(Q().runningCount, 0);
    EXPECT_TRUE(Noticed("ACHTUNG! Logikfehler: ChipMove kein Platz 7->1"));
    EXPECT_GE(RunToIdle(), 0);
}

TEST_F(ChipTest, ChangeIsNeededForASurplusOrAShortageBesideALargerType) {
    struct Case {
        int stack;
        int counts[5];
        bool needs;
    } cases[] = {
        {1, {30, 2, 0, 0, 0}, true},                                       // a surplus of 1-chips beside 4-chips
        {1, {10, 10, 10, 10, 10}, false}, {1, {3, 10, 10, 10, 10}, true},  // too few 1-chips
        {1, {30, 0, 0, 0, 0}, true},                                       // a surplus: the bank gives larger
        {8, {0, 0, 0, 0, 90}, false},                                      // nothing larger than 200-chips
        {8, {90, 1, 0, 0, 0}, true},      {8, {0, 0, 0, 0, 3}, false},     // the pot needs no small chips
        {8, {0, 90, 0, 0, 0}, true},  // a pot of one type: left alone it would fill its pile
    };
    for (const Case& c : cases) {
        SetupChipStacks(c.stack, 1);
        for (int t = 0; t < 5; ++t)
            if (c.counts[t] > 0)
                Give(c.stack, t, c.counts[t]);
        EXPECT_EQ(Q().NeedsChange(), c.needs) << c.stack << ": " << c.counts[0] << "," << c.counts[1];
        SetupChipStacks(c.stack, 1);
    }
}

TEST_F(ChipTest, ChangeMakingKeepsTheTotalAndEndsTheNeed) {
    Give(1, 0, 30);
    Give(1, 1, 2);
    Give(1, 4, 2);
    const int total = ChipStackTotal(1);
    int rounds = 0;
    while (Q().NeedsChange() && rounds++ < 20) {
        EXPECT_FALSE(Q().LowTerminateNew());
        ASSERT_GE(RunToIdle(), 0);
        EXPECT_EQ(ChipStackTotal(1), total);
    }
    EXPECT_FALSE(Q().NeedsChange());
    EXPECT_LE(Present(1, 0), 28);
    EXPECT_TRUE(ChipNotices().empty());
}

TEST_F(ChipTest, APotWithoutSmallChipsChangesItsSurplusUp) {
    // No 1-chips, a few 4-chips and a surplus of 20-chips: the change must reach the surplus (it
    // stopped at the 4-chips before and was asked for again every frame).
    Give(8, 1, 3);
    Give(8, 2, 85);
    Give(8, 3, 9);
    Give(8, 4, 3);
    const int total = ChipStackTotal(8);
    int rounds = 0;
    while (Q().NeedsChange() && rounds++ < 20) {
        EXPECT_FALSE(Q().LowTerminateNew());
        ASSERT_GE(RunToIdle(), 0);
        EXPECT_EQ(ChipStackTotal(8), total);
    }
    EXPECT_FALSE(Q().NeedsChange());
    EXPECT_LE(Present(8, 2), 84);
    EXPECT_TRUE(ChipNotices().empty());
}

TEST_F(ChipTest, BreakingA200ChipOfThePot) {
    Give(8, 4, 1);
    Q().BreakPotChip();
    int counts[5] = {};
    ASSERT_EQ(Q().queueCount, 15);
    for (int i = 0; i < 14; ++i) {
        const TChipMoveOrder& e = Q().queue[i];
        EXPECT_EQ(e.from, kChipBank);
        EXPECT_EQ(e.to, kChipPot);
        ++counts[ChipTypeFromValue(e.value)];
    }
    EXPECT_EQ((std::vector<int>(counts, counts + 5)), (std::vector<int>{4, 4, 3, 3, 0}));
    EXPECT_EQ(Q().queue[14].from, kChipPot);
    EXPECT_EQ(Q().queue[14].value, 200);
    ASSERT_GE(RunToIdle(), 0);
    EXPECT_EQ(ChipStackTotal(8), 200);
    EXPECT_EQ(ChipPile(8, 4).count, 0);
    // A pot of 1-chips has nothing to break.
    SetupChipStacks(8, 1);
    Give(8, 0, 5);
    Q().BreakPotChip();
    EXPECT_EQ(Q().queueCount, 0);
}

TEST_F(ChipTest, AMarkerCarriesItsKindToTheSeat) {
    SetupChipStacks(kChipBank, 0);
    ASSERT_TRUE(Q().AddMove(7, 2, kMarkerValue, 1, 4, 1));
    Q().CheckIdle();
    ASSERT_EQ(Q().runningCount, 1);
    EXPECT_EQ(Q().running[0].kind, rkMarker);
    EXPECT_FLOAT_EQ(Q().running[0].speed, 16 * 1.5f * 0.7f);
    ASSERT_GE(RunToIdle(), 0);
    ASSERT_EQ(ChipPile(2, kChipMarker).count, 1);
    EXPECT_EQ(ChipPile(2, kChipMarker).chips[0].value, 1);  // the big blind lay on top
    EXPECT_EQ(ChipPile(kChipBank, kChipMarker).count, 2);
}

TEST_F(ChipTest, AHoverCutShortTurnsBackFromWhereItWas) {
    Give(1, 2, 3);
    Q().SetHoverStack(13, false);
    ASSERT_EQ(Q().runningCount, 1);
    EXPECT_EQ(Q().running[0].kind, rkHoverOn);
    EXPECT_EQ(ChipPile(1, 2).chips[2].state, csFlight);
    Q().Animate();
    clock.Advance(16);
    Q().Animate();
    const float t = Q().running[0].t;
    ASSERT_GT(t, 0);
    ASSERT_LT(t, 1);
    Q().SetHoverStack(0, false);
    EXPECT_EQ(Q().running[0].kind, rkHoverOff);
    EXPECT_FLOAT_EQ(Q().running[0].t, 1 - t);
    Q().SetHoverStack(13, false);
    EXPECT_EQ(Q().running[0].kind, rkHoverOn);
    EXPECT_FLOAT_EQ(Q().running[0].t, t);
    Q().SetHoverStack(0, false);
    for (int f = 0; f < 100 && Q().runningCount > 0; ++f) {
        clock.Advance(16);
        Q().Animate();
    }
    EXPECT_EQ(Q().runningCount, 0);
    EXPECT_EQ(ChipPile(1, 2).chips[2].state, csPresent);
}

TEST_F(ChipTest, HoverCodesNameTheHumansAndTheBanksPiles) {
    struct Case {
        int code, stack, type;
    } cases[] = {{11, 1, 0}, {15, 1, 4}, {21, 7, 0}, {25, 7, 4}, {16, 0, 5}, {0, 0, 5}, {20, 0, 5}};
    for (const Case& c : cases) {
        int s = -1, t = -1;
        tAnimationHandler::DecodeHoverCode(c.code, s, t);
        EXPECT_EQ(s, c.stack) << c.code;
        EXPECT_EQ(t, c.type) << c.code;
    }
}

}  // namespace
