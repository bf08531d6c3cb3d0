// The chip drawing's model, without a window: the gone chips leave on the next drawn frame, the
// flight's arc, the coins' sizes, the segments and which chips show their top.
#include <cmath>

#include "tests/chips/chipfixture.h"

namespace {

using ChipDrawing = ChipTest;

TEST_F(ChipDrawing, AGoneChipLeavesItsPileOnTheNextDrawnFrame) {
    Give(1, 0, 5);
    Give(kChipPot, 2, 3);
    // The middle chip of seat 1's pile and the pot's bottom chip have left.
    ChipPile(1, 0).chips[2].state = csGone;
    // The stack's gone count is raised by hand because no landing did it here; state and count
    // must agree, and the drawn frame brings the count back to 0.
    ++ChipStack(1).gone;
    ChipPile(kChipPot, 2).chips[0].state = csGone;
    ++ChipStack(kChipPot).gone;
    DrawChips(7);
    EXPECT_EQ(ChipStack(1).gone, 0);
    EXPECT_EQ(ChipStack(kChipPot).gone, 0);
    EXPECT_EQ(ChipPile(1, 0).count, 4);
    EXPECT_EQ(ChipPile(kChipPot, 2).count, 2);
    for (int s : {1, kChipPot})
        for (int t : {0, 2})
            for (int i = 0; i < ChipPile(s, t).count; ++i) {
                // The pile closes up: seat 1's chips from slots 3 and 4 move down to 2 and 3, so
                // slot and index stay equal, which running moves rely on to find their chip.
                EXPECT_EQ(ChipPile(s, t).chips[i].slot, i);
                EXPECT_EQ(ChipPile(s, t).chips[i].state, csPresent);
            }
    // A gone marker outside the bank keeps its slot, reserved.
    ChipPile(1, kChipMarker).chips[0].value = 0;
    // The marker's value is written to the slot beforehand, and Give leaves it in place.
    Give(1, kChipMarker, 1);
    ChipPile(1, kChipMarker).chips[0].state = csGone;
    ++ChipStack(1).gone;
    DrawChips(7);
    EXPECT_EQ(ChipStack(1).gone, 0);
    EXPECT_EQ(ChipPile(1, kChipMarker).count, 1);
    EXPECT_EQ(ChipPile(1, kChipMarker).chips[0].state, csReserved);
}

TEST_F(ChipDrawing, AFlyingChipIs250UnitsAboveItsLineHalfway) {
    Give(1, 2, 4);
    TChip& chip = ChipPile(1, 2).chips[3];
    TChip dest;
    dest.stack = kChipPot;
    dest.type = 2;
    dest.slot = 0;
    // StartMove is called directly, past the queue, so the test books the landing slot itself;
    // count plus incoming is what a pile has in use.
    ++ChipPile(kChipPot, 2).incoming;
    Q().StartMove(chip, dest, rkMove);
    TChipImage at0[2], at1[2], half[2];
    // Progress t runs from 0 to 1 and is set by hand, so the poses depend on neither the clock nor
    // the step size.
    Q().running[0].t = 0;
    ASSERT_EQ(ChipImages(chip, at0), 1);
    Q().running[0].t = 1;
    ASSERT_EQ(ChipImages(chip, at1), 1);
    Q().running[0].t = 0.5f;
    ASSERT_EQ(ChipImages(chip, half), 1);
    EXPECT_NEAR(half[0].pose.x, (at0[0].pose.x + at1[0].pose.x) / 2, 0.01);
    EXPECT_NEAR(half[0].pose.y, (at0[0].pose.y + at1[0].pose.y) / 2, 0.01);
    // Only z gets the arc: ends at z 0 and 10 would give 5 + 250 = 255 halfway, while x and y stay
    // on the straight line.
    EXPECT_NEAR(half[0].pose.z, (at0[0].pose.z + at1[0].pose.z) / 2 + 250, 0.01);
    // The ends are the source's and the landing's places at rest.
    TChipImage rest[2];
    // Only the state changes and the move stays in the list; the resting pose must equal the pose
    // at t 0, or the chip would jump on take-off.
    chip.state = csPresent;
    ChipImages(chip, rest);
    EXPECT_NEAR(at0[0].pose.z, rest[0].pose.z, 0.01);
    EXPECT_NEAR(at0[0].pose.x, rest[0].pose.x, 0.01);
    EXPECT_NE(at1[0].pose.x, at0[0].pose.x);
}

TEST_F(ChipDrawing, AnExchangedChipFadesOutWhereItLiesAndInWhereItLands) {
    Give(1, 0, 1);
    TChip& chip = ChipPile(1, 0).chips[0];
    TChip dest;
    dest.stack = kChipBank;
    dest.type = 0;
    // Slots count from 0, so the pile's count is the first slot above its chips.
    dest.slot = ChipPile(kChipBank, 0).count;
    ++ChipPile(kChipBank, 0).incoming;
    Q().StartMove(chip, dest, rkExchange);
    TChipImage images[2];
    Q().running[0].t = 0;
    // An exchange yields two images, the source first and the landing second, so the array needs
    // room for both; a plain move yields one.
    ASSERT_EQ(ChipImages(chip, images), 2);
    EXPECT_FLOAT_EQ(images[0].opacity, 1);
    EXPECT_FLOAT_EQ(images[1].opacity, 0);
    Q().running[0].t = 1;
    ASSERT_EQ(ChipImages(chip, images), 2);
    EXPECT_FLOAT_EQ(images[0].opacity, 0);
    EXPECT_FLOAT_EQ(images[1].opacity, 1);
}

TEST_F(ChipDrawing, CoinsAndChipsHaveTheirSizes) {
    const float k = 0.9f;
    const struct {
        int type;
        // Coins scale a common radius and height by factors of their type, while plain chips of
        // types 0 and 4 share one size. The marker's row has no k: its size ignores that factor.
        bool euro;
        float radius, height;
    } cases[] = {
        {4, true, 0.98f * 0.09348f * k, 0.0123f * k},
        {0, true, 0.728f * 0.09348f * k, 0.759f * 0.0123f * k},
        {3, true, 0.942f * 0.09348f * k, 1.082f * 0.0123f * k},
        {0, false, 0.084f * k, 0.015f * k},
        {4, false, 0.084f * k, 0.015f * k},
        {kChipMarker, true, 0.1f, 0.0144f},
    };
    for (const auto& c : cases) {
        float r = 0, h = 0;
        ChipModelSize(c.type, c.euro, k, r, h);
        EXPECT_NEAR(r, c.radius * kTableScale, 1e-3) << c.type << " " << c.euro;
        EXPECT_NEAR(h, c.height * kTableScale, 1e-3) << c.type << " " << c.euro;
    }
}

TEST_F(ChipDrawing, SegmentsFallWithDetailAndCulling) {
    EXPECT_EQ(ChipSegments(3, 0), 22);
    EXPECT_EQ(ChipSegments(5, 0), 40);
    EXPECT_EQ(ChipSegments(1, 3), 6);
    // Culling 3 cuts the 40 segments of detail 5 to 16.
    EXPECT_EQ(ChipSegments(5, 3), 16);
    EXPECT_EQ(ChipSegments(2, 1), 11);
    EXPECT_EQ(ChipSegments(6, 0), 48);
}

TEST_F(ChipDrawing, TheTopOfAColumnShowsUnderTheNextColumnsChip) {
    Give(kChipPot, 0, 40);
    // A pot column holds 33 chips and a seat column 66, so the pot's 40 fill slots 0 to 32 and
    // start a second column with 7, and the seat's 70 leave 4 in the second.
    Give(1, 0, 70);
    const TChipPile& pot = ChipPile(kChipPot, 0);
    const TChipPile& seat = ChipPile(1, 0);
    EXPECT_FALSE(ChipTopVisible(pot.chips[31]));
    EXPECT_TRUE(ChipHiddenInPile(pot.chips[31]));
    EXPECT_TRUE(ChipTopVisible(pot.chips[32]));
    // Slot 32 ends a column in the pot but lies mid-column at a seat, covered by slot 33.
    EXPECT_FALSE(ChipTopVisible(seat.chips[32]));
    EXPECT_TRUE(ChipTopVisible(seat.chips[65]));
    EXPECT_TRUE(ChipTopVisible(seat.chips[69]));
    EXPECT_FALSE(ChipHiddenInPile(seat.chips[69]));
    EXPECT_EQ(ChipColumnHeight(33, kChipPot), 0);
    EXPECT_EQ(ChipColumnHeight(40, kChipPot), 7);
    EXPECT_EQ(ChipColumnHeight(40, 1), 40);
    // The height is the remainder over full columns: 66 chips fill one exactly, leaving 0 in the
    // next.
    EXPECT_EQ(ChipColumnHeight(66, 1), 0);
    // A chip whose upper neighbour has taken off shows its top.
    ChipPile(1, 0).chips[11].state = csFlight;
    EXPECT_TRUE(ChipTopVisible(seat.chips[10]));
}

TEST_F(ChipDrawing, TheTypeMapsGoBothWays) {
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(ChipTypeFromCode(ChipTypeCode(t)), t);
        EXPECT_EQ(ChipTypeFromValue(ChipTypeValue(t)), t);
    }
    EXPECT_EQ(ChipTypeCode(kChipMarker), 10);
    EXPECT_EQ(ChipTypeFromValue(kMarkerValue), kChipMarker);
    // An unknown type gets code 0, which maps back to kChipNone and not to a real chip.
    EXPECT_EQ(ChipTypeCode(9), 0);
    EXPECT_EQ(ChipTypeFromCode(7), kChipNone);
    // A value must match exactly; 3 is not rounded down to the 1-chip.
    EXPECT_EQ(ChipTypeFromValue(3), kChipNone);
    const TChipPose a{1, 2, 3, 4, 5, 6}, b{10, 20, 30, 40, 50, 60};
    // Each field is a + b * 0.5, angles included: x is 1 + 5 = 6 and a2 is 5 + 25 = 30.
    const TChipPose c = AddScaledPose(a, b, 0.5f);
    EXPECT_FLOAT_EQ(c.x, 6);
    EXPECT_FLOAT_EQ(c.a2, 30);
    EXPECT_FLOAT_EQ(c.a3, 36);
}

}  // namespace
