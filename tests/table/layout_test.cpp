/*
 * Checks the numbers the table layout writes into piles: anchors, slot positions and slot
 * rotations. Most tests set the globals the layout reads (cg.gameType, SeatCount, view, aspect),
 * put cards on piles with Fill, run SetupTableLayout and compare what spi(n) then holds, so the
 * globals must be set before the layout runs. Others call a placement function such as HandFanPos
 * or TrickCardPlacement directly and look at the placement it fills in. Where the layout scatters
 * cards a little, a test accepts a range; where a coordinate is fixed, it compares the exact
 * float.
 */
#include <cmath>

#include "table/glu_draw.h"
#include "tabletest.h"

namespace {
// Stops at the first NaN or infinity among the n floats; with n = 0 the answer is true.
bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The first pile or slot with a value that is not finite, "" when all are.
std::string FirstNonFinite() {
    // Numbers 1 to 20 reach the first table and -1 to -20 the second. 0 belongs to neither and
    // would throw ERangeError, so it is skipped.
    for (int n = -20; n <= 20; ++n) {
        if (n == 0)
            continue;
        const TSpieler& p = spi(n);
        if (!Finite(p.anker, 6))
            return "anchor of pile " + std::to_string(n);
        // Goes through every slot, not just the first anzahl ones, because the layout's values in
        // slots beyond the last card have to be finite as well.
        for (int i = 1; i <= kPileSlots; ++i) {
            const TCardSlot& s = p.slot(i);
            if (!Finite(s.pos, 3) || !Finite(s.rot, 3) || !std::isfinite(s.schraeg) || !std::isfinite(s.biegung))
                return "slot " + std::to_string(i) + " of pile " + std::to_string(n);
        }
    }
    return "";
}
}  // namespace

using TableLayout = TableTest;

// Runs 5 seat counts x 2 views x 2 fresh flags, so 20 layouts for each game type. The checks are
// EXPECTs, so one bad combination doesn't hide the others, and the message names the one that
// failed.
TEST_F(TableLayout, EveryGameSeatCountViewAndFreshFlagGivesFiniteValues) {
    UseGameLayouts();
    for (int gt = 0; gt < kGameTypes; ++gt) {
        for (int seats = 2; seats <= 6; ++seats) {
            for (int v : {vwTop, vwSide}) {
                for (bool fresh : {false, true}) {
                    ClearTable();
                    cg.gameType = static_cast<uint8_t>(gt);
                    SeatCount = seats;
                    view = v;
                    // The hands get different sizes: 7, 11, 15, 19, 23 and 27 cards for seats 1 to
                    // 6.
                    for (int s = 1; s <= seats; ++s)
                        Fill(s, 3 + 4 * s);  // up to 27 cards
                    Fill(11, 40);
                    Fill(12, 6);
                    Fill(13, 1);  // a single card on the discard pile
                    Fill(14, 1);
                    SetupTableLayout(fresh);
                    const std::string bad = FirstNonFinite();
                    EXPECT_EQ(bad, "") << "game " << gt << ", " << seats << " seats, view " << v << ", fresh " << fresh;
                }
            }
        }
    }
}

TEST_F(TableLayout, ASingleDiscardCardLeavesTheHeapFinite) {
    cg.gameType = gtMauMau;
    Fill(13, 1);
    SetupTableLayout(false);
    // With one card the later heap slots lie as the middle of the heap: c = -pi/4 - 0.18.
    const double c = -0.5 * kPi / 2 - 0.18;
    // c is about -0.9654, so 180 - 180 * c is about 353.77 and each angle must lie between 333.77
    // and 373.77. The 1e-3 leaves room for float rounding.
    for (int k = 2; k <= 10; ++k) {
        const float third = spi(13).slot(k).rot[2];
        ASSERT_TRUE(std::isfinite(third)) << k;
        EXPECT_GE(third, 180 - 180 * c - 20 - 1e-3) << k;
        EXPECT_LT(third, 180 - 180 * c + 20 + 1e-3) << k;
    }
}

// The two is turned by exactly 90 degrees against its neighbours: both kinds of card share a
// window of nine degrees, 5 to 14 for the others and 95 to 104 for the two.
TEST_F(TableLayout, ZurizudTwosLieCrosswiseOnTheDiscardPile) {
    UseGameLayouts();
    cg.gameType = gtCanasta;
    Fill(13, 6);
    // Must come after Fill and before the layout, which picks the angle by the card it finds in
    // the slot.
    spi(13).slot(3).karte = makek(rkTwo, suSpades);
    for (int v : {vwTop, vwSide}) {
        view = v;
        SetupTableLayout(false);
        for (int i = 1; i <= 6; ++i) {
            const float third = spi(13).slot(i).rot[2];
            if (i == 3) {
                EXPECT_GE(third, 95);
                EXPECT_LE(third, 104);
            } else {
                EXPECT_GE(third, 5) << i;
                EXPECT_LE(third, 14) << i;
            }
        }
    }
}

TEST_F(TableLayout, AFreshLayoutEmptiesPilesElevenToSixteen) {
    UseGameLayouts();
    for (int gt : {gtMauMau, gtCanasta, gtPoker, gtHearts, gtRomme}) {
        cg.gameType = static_cast<uint8_t>(gt);
        for (int n = 11; n <= 16; ++n)
            Fill(n, 5);
        // The same piles are laid out without the fresh flag first. This shows that the flag, and
        // not the layout as such, empties them.
        SetupTableLayout(false);
        for (int n = 11; n <= 16; ++n)
            EXPECT_EQ(spi(n).anzahl, 5) << gt << "/" << n;
        SetupTableLayout(true);
        for (int n = 11; n <= 16; ++n)
            EXPECT_EQ(spi(n).anzahl, 0) << gt << "/" << n;
    }
}

// In a network game the fresh flag spares pile 11 only as far as is checked here: pile 13 is still
// emptied in the same call.
TEST_F(TableLayout, ANetworkGameKeepsItsStock) {
    UseGameLayouts();
    CtlServices().net.IsNetGameActive = [] { return true; };
    for (int gt : {gtMauMau, gtCanasta, gtRomme}) {
        cg.gameType = static_cast<uint8_t>(gt);
        for (int n = 11; n <= 16; ++n)
            Fill(n, 5);
        SetupTableLayout(true);
        EXPECT_EQ(spi(11).anzahl, 5) << gt;
        EXPECT_EQ(spi(13).anzahl, 0) << gt;
    }
}

// The fresh flag is set, and yet both counts stay as they were filled.
TEST_F(TableLayout, BlackjackNeverEmptiesTheTable) {
    UseGameLayouts();
    cg.gameType = gtBlackjack;
    Fill(11, 52);
    Fill(13, 4);
    SetupTableLayout(true);
    EXPECT_EQ(spi(11).anzahl, 52);
    EXPECT_EQ(spi(13).anzahl, 4);
}

TEST_F(TableLayout, PokerBoardIsARowOfFive) {
    UseGameLayouts();
    cg.gameType = gtPoker;
    SetupTableLayout(true);
    const TSpieler& middle = spi(12);
    // Side by side, a little apart: the board's cards are drawn smaller than the hands'.
    const double scale = cg.gs.cardScale > 0 ? cg.gs.cardScale : 1.0;
    const double width = SceneEnv.cardWidth * 0.99 * scale * kPokerBoardCardScale;
    const float apart = middle.slot(2).pos[0] - middle.slot(1).pos[0];
    EXPECT_GT(apart, width + 20);
    // Slot 3 is the middle of the row at x = 40. Slot 1 therefore lies at 40 - 2 * apart and slot
    // 5 at 40 + 2 * apart.
    EXPECT_FLOAT_EQ(middle.slot(3).pos[0], 40);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FLOAT_EQ(middle.slot(i).pos[0], 40 + apart * static_cast<float>(i - 3)) << i;
        // y may fall anywhere from 94 to 110, while x and z are exact.
        EXPECT_GE(middle.slot(i).pos[1], 110 - 16) << i;
        EXPECT_LE(middle.slot(i).pos[1], 110 + 0) << i;
        EXPECT_FLOAT_EQ(middle.slot(i).pos[2], -97);
    }
}

// A pile's nummer need not be its index: piles 15 to 18 carry the numbers 7 to 10 here.
TEST_F(TableLayout, TrickPilesOfWarAndGoFishAreNumberedAsTheFirstFour) {
    UseGameLayouts();
    for (int gt : {gtWar, gtGoFish}) {
        cg.gameType = static_cast<uint8_t>(gt);
        SetupTableLayout(true);
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(spi(15 + t).nummer, 7 + t) << gt;
        EXPECT_FLOAT_EQ(spi(15).anker[0], -20);
        EXPECT_FLOAT_EQ(spi(18).anker[2], -820);
    }
    // Blackjack is the contrast: pile 7 is read under its own index and has an anchor of its own.
    cg.gameType = gtBlackjack;
    SetupTableLayout(false);
    EXPECT_FLOAT_EQ(spi(7).anker[0], 140);
    EXPECT_FLOAT_EQ(spi(7).anker[2], -440);
}

TEST_F(TableLayout, WithTwoSeatsTheOpponentSitsOppositeAtTheMiddleOfTheArc) {
    UseGameLayouts();
    SeatCount = 2;
    for (int gt = 0; gt < kGameTypes; ++gt) {
        // Three games use an arc that puts the opponent higher and further back, at y 155 and z
        // -1590 instead of 125 and -1260. x is 770 on both arcs.
        const bool wideArc = gt == gtRomme || gt == gtCanasta || gt == gtPoker;
        const bool deepArc = gt == gtDoppelkopf || gt == gtSchafkopf || gt == gtJass || gt == gtHearts;
        if (deepArc)
            continue;  // their arc starts 0.06 further round
        cg.gameType = static_cast<uint8_t>(gt);
        TSpieler& p = spi(2);
        // CardTargetPos is handed the pile object and not its index, so nummer has to be set
        // before the call.
        p.nummer = 2;
        CardTargetPos(p, false, 0);
        EXPECT_NEAR(p.anker[0], 770, 1e-3) << gt;
        EXPECT_NEAR(p.anker[1], wideArc ? 155 : 125, 1e-3) << gt;
        EXPECT_NEAR(p.anker[2], wideArc ? -1590 : -1260, 1e-3) << gt;
    }
}

TEST_F(TableLayout, ASingleCardLiesRightOfTheMiddle) {
    UseGameLayouts();
    Fill(1, 1);
    spi(1).nummer = 1;
    struct Case {
        int gameType;
        float x;
    };
    // The factor 0.3 is common to the three games and only the width differs: 120 * 0.3 = 36, and
    // 80 * 0.3 = 24 for Poker.
    for (const Case& c : {Case{gtMauMau, 120 * 0.3f}, Case{gtPoker, 80 * 0.3f}, Case{gtHearts, 120 * 0.3f}}) {
        cg.gameType = static_cast<uint8_t>(c.gameType);
        TPlacement p;
        HandFanPos(spi(1), 1, p, 1);
        EXPECT_FLOAT_EQ(p.pos[0], c.x) << c.gameType;
        EXPECT_GT(p.rot[0], 0) << c.gameType;
    }
}

TEST_F(TableLayout, LongZurizudHandsSpreadWider) {
    UseGameLayouts();
    cg.gameType = gtCanasta;
    spi(1).nummer = 1;
    TPlacement p30, p40;
    HandFanPos(spi(1), 30, p30, 30);  // the right end: b = 1.15
    HandFanPos(spi(1), 40, p40, 40);
    // 30 cards end at x = 230. 40 cards are stretched by another 1.11 and end at 255.3.
    EXPECT_NEAR(p30.pos[0], 200 * 1.15, 1e-3);
    EXPECT_NEAR(p40.pos[0], 200 * 1.15 * 1.11, 1e-3);
    // z has a part that grows with the square of b, 30 * 1.3225 = 39.675, and it is not stretched.
    // Taking it off leaves the stretched part, 102.12.
    EXPECT_NEAR(p40.pos[2] - 30 * 1.15 * 1.15, 80 * 1.15 * 1.11, 1e-3);
    // From 30 cards on the arc of y changes formula.
    const double w = 1.15 * kPi / 2;
    EXPECT_NEAR(p30.pos[1], -40 * std::cos(0.8 * w - 0.03) + 20, 1e-3);
    TPlacement p29;
    HandFanPos(spi(1), 29, p29, 29);
    // With w about 1.806 this gives y = 4.67 for the last of 29 cards, against 13.80 for the last
    // of 30.
    EXPECT_NEAR(p29.pos[1], -20 * std::cos(w), 1e-3);
}

TEST_F(TableLayout, ZurizudSeatsSeenFromAboveSitByScreenClass) {
    UseGameLayouts();
    cg.gameType = gtCanasta;
    view = vwTop;
    SeatCount = 4;
    SetupTableLayout(true);
    const float near[6] = {-135, 125, -650, 20, 285, -10};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(spi(2).anker[i], near[i]) << i;
    EXPECT_FLOAT_EQ(spi(3).anker[0], 4 * 560 - 1585);
    EXPECT_FLOAT_EQ(spi(3).anker[2], -1140);
    EXPECT_FLOAT_EQ(spi(4).anker[0], 1300);
    EXPECT_FLOAT_EQ(spi(4).anker[4], 87);

    // The anchors are stored in the piles, so the layout must run again after the aspect changes.
    // The wide screen moves both side seats 110 outwards: -135 to -245 and 1300 to 1410.
    aspect = 16.0 / 9.0;
    SetupTableLayout(true);
    EXPECT_FLOAT_EQ(spi(2).anker[0], -245);
    EXPECT_FLOAT_EQ(spi(4).anker[0], 1410);
}

TEST_F(TableLayout, SkatSeatAnchorsFollowTheirPiles) {
    UseGameLayouts();
    cg.gameType = gtSkat;
    SeatCount = 3;
    view = vwSide;
    SetupTableLayout(true);
    float a[6];
    GetSeatAnchor(2, a);
    // The seat anchor is an offset from the pile's present anchor, and the offset differs by seat.
    EXPECT_FLOAT_EQ(a[0], spi(2).anker[0] - 160);
    EXPECT_FLOAT_EQ(a[2], spi(2).anker[2] + 100);
    GetSeatAnchor(3, a);
    EXPECT_FLOAT_EQ(a[0], spi(3).anker[0] - 100);
    EXPECT_FLOAT_EQ(a[4], spi(3).anker[4] - 180);
}

TEST_F(TableLayout, OtherSeatAnchorsComeFromTheShiftedArc) {
    UseGameLayouts();
    cg.gameType = gtCanasta;
    view = vwSide;
    SetupTableLayout(true);
    float a[6];
    GetSeatAnchor(3, a);
    auto copy = std::make_unique<TSpieler>(spi(3));
    // CardTargetPos writes into the pile it is given. Working on a copy leaves spi(3) as the
    // layout set it.
    CardTargetPos(*copy, true, 0);
    EXPECT_FLOAT_EQ(a[0], copy->anker[0] - 120 + 80);
    EXPECT_FLOAT_EQ(a[4], (copy->anker[4] - 180) * 0.5f);
    cg.gs.tutorial = 1;
    float t[6];
    GetSeatAnchor(3, t);
    EXPECT_FLOAT_EQ(t[2], a[2] + 550);
}

TEST_F(TableLayout, BlackjackRowsAreWrittenIntoBothTables) {
    UseGameLayouts();
    cg.gameType = gtBlackjack;
    SeatCount = 3;
    Fill(2, 3);
    PositionPileCards(2, 1, 3, 1, 0, 0);
    for (int j = 1; j <= 3; ++j) {
        // Gives x = -320, -140 and 40 for the three cards, in pile 2 and in its counterpart -2
        // alike.
        EXPECT_FLOAT_EQ(spi(2).slot(j).pos[0], 180 * j - 500);
        EXPECT_FLOAT_EQ(spi(-2).slot(j).pos[0], 180 * j - 500);
        EXPECT_FLOAT_EQ(spi(2).slot(j).pos[2], -97);
    }
    // Piles beyond the seats are not Blackjack hands.
    Fill(5, 2);
    // With three seats pile 5 gets no row: its first card stays at 0, where a Blackjack hand would
    // have it at -320.
    PositionPileCards(5, 1, 2, 1, 0, 0);
    EXPECT_FLOAT_EQ(spi(5).slot(1).pos[0], 0);
}

TEST_F(TableLayout, TrickCardsOfSkatAndHeartsLieStraight) {
    UseGameLayouts();
    for (int gt : {gtSkat, gtHearts}) {
        cg.gameType = static_cast<uint8_t>(gt);
        for (int seat = 1; seat <= 3; ++seat) {
            // No layout has run here; the placement is filled from the seat and card number alone.
            // The z of -97 shows that it was really written.
            TPlacement p;
            TrickCardPlacement(seat, 1, p);
            EXPECT_FLOAT_EQ(p.rot[2], 0) << gt;
            EXPECT_FLOAT_EQ(p.schraeg, 0) << gt;
            EXPECT_FLOAT_EQ(p.pos[2], -97) << gt;
        }
    }
}
