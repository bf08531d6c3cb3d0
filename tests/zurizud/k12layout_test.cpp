// Where the meld groups and their cards lie: the first group in each view, row breaks, the fixed
// jitter per group, positions beyond twenty, and the helper curves.
#include "tests/zurizud/zztest.h"

namespace {

// Fixture for the layout tests. The view hook reads the member at every call, so a test can change
// the view between two positions without setting the hook again.
class LayoutTest : public ZurizudTest {
protected:
    LayoutTest() {
        K12Hooks().View = [this] { return view; };
    }
    // Builds a group of any size, since the layout depends on the number of cards. The suits cycle
    // through 1 to 4, starting with 2 for the first card.
    static THand Kings(int n) {
        THand h;
        for (int i = 1; i <= n; ++i)
            handaddk(h, C(rkKing, 1 + i % 4));
        return h;
    }
    int view = 0;
};

TEST_F(LayoutTest, FirstGroupInTheNormalView) {
    cg.gameType = gtRomme;
    LayGroup(1, Kings(3));
    TK12GroupPos p;
    k12.GroupPosition(1, false, p, 0);
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_FLOAT_EQ(p.z, -360);
    EXPECT_FLOAT_EQ(p.y, 272);
    EXPECT_FLOAT_EQ(p.angle, -79);
    EXPECT_FLOAT_EQ(p.fifth, -6);
    // The same group is asked for again under the other game: the start point depends on the game
    // type at the time of the call and is not kept with the group.
    cg.gameType = gtCanasta;
    k12.GroupPosition(1, false, p, 0);
    EXPECT_FLOAT_EQ(p.x, 105);
    EXPECT_FLOAT_EQ(p.z, -380);
    EXPECT_FLOAT_EQ(p.y, 272);
    // The far side's first group and the side view.
    cg.gameType = gtRomme;
    LayGroup(2, Kings(3));
    k12.GroupPosition(21, false, p, 0);
    // The far side starts at x 70 and z -610, whatever the number of groups on the near side.
    EXPECT_FLOAT_EQ(p.x, -210 + 280);
    EXPECT_FLOAT_EQ(p.z, -800 + 190);
    // View 2 is the side view. It turns the group by 90 degrees, from -79 to 11, and lifts it by
    // an amount that grows with the card scale.
    view = 2;
    k12.GroupPosition(1, false, p, 0);
    // Rommé's side view starts its near row further left, so that four groups fit a 4:3 screen.
    EXPECT_FLOAT_EQ(p.x, -135 - 170 + 280);
    EXPECT_FLOAT_EQ(p.z, -550 + 70 + 190);
    EXPECT_FLOAT_EQ(p.angle, -79 + 90);
    EXPECT_FLOAT_EQ(p.y, 272 + cg.gs.cardScale * 60 / 0.82f);
}

TEST_F(LayoutTest, ANearRowFillsUpToItsLimit) {
    cg.gameType = gtRomme;
    // Three-card groups take 1.9 units each; the limit of near row 0 is 18.5 units.
    for (int i = 1; i <= 11; ++i)
        LayGroup(1, Kings(3));
    TK12GroupPos p;
    k12.GroupPosition(9, false, p, 0);
    // Eight groups lie before the ninth, 15.2 units of 104 each. With the ninth the row holds 17.1
    // units and stays under 18.5; a tenth would make it 19 and so starts the next row.
    EXPECT_NEAR(p.x, 320 + 8 * 1.9 * 104, 1e-3);
    EXPECT_FLOAT_EQ(p.z, -360);
    k12.GroupPosition(10, false, p, 0);
    EXPECT_FLOAT_EQ(p.x, 390 + 280);
    EXPECT_FLOAT_EQ(p.z, -305 + 190);
    // The second row counts from its own start at 670, so the eleventh group lies just one group
    // width, 197.6, further right.
    k12.GroupPosition(11, false, p, 0);
    EXPECT_NEAR(p.x, 670 + 1.9 * 104, 1e-3);
}

TEST_F(LayoutTest, ACanastaTakesTheWidthOfOneCard) {
    LayGroup(1, Kings(7));
    LayGroup(1, Kings(3));
    LayGroup(1, Kings(3));
    // In Zurizud the card width is first cut by an inset of 4 times 1.3, giving 98.8, and then
    // scaled by 0.85 to 83.98.
    const float u = 104 - 4 * 1.3f;
    const float w = u * 0.85f;
    TK12GroupPos p2, p3;
    k12.GroupPosition(2, false, p2, 0);
    k12.GroupPosition(3, false, p3, 0);
    // A group's width is 0.2 per card plus 1.3. The seven kings count as one card, 1.5 units or
    // about 126, while three plain cards take 1.9 units or about 160.
    EXPECT_NEAR(p2.x - 105, (1 * 0.2f + 1.3f) * w, 1e-3);
    EXPECT_NEAR(p3.x - p2.x, (3 * 0.2f + 1.3f) * w, 1e-3);
}

TEST_F(LayoutTest, JitterIsFixedPerGroup) {
    LayGroup(1, Kings(3));
    LayGroup(1, Kings(3));
    struct Case {
        int group;
        float dy, dx, da;
    };
    // Two groups are needed, as the offsets have to differ between groups yet stay the same for
    // one group.
    for (const Case& c : {Case{1, 1.6f, 0.0f, 0.9f}, Case{2, -3.2f, 2.4f, -0.6f}}) {
        SCOPED_TRACE(c.group);
        TK12CardPos a, b;
        k12.CardPosition(c.group, 1, 0, 0, a);
        // The second, identical call shows that the offset is not drawn anew each time; otherwise
        // the cards would tremble from frame to frame.
        k12.CardPosition(c.group, 1, 0, 0, b);
        EXPECT_NEAR(a.y, c.dy, 1e-5);
        EXPECT_NEAR(a.x, c.dx, 1e-5);
        EXPECT_NEAR(a.angle2, c.da, 1e-5);
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.fifth, 0.5f);
        EXPECT_EQ(a.group, c.group);
        EXPECT_EQ(a.position, 1);
    }
    // The side view of Zurizud is drawn without it.
    view = 2;
    TK12CardPos s;
    // Group 2 is used because both its offsets differ from 0 in the normal view, whereas group 1
    // has no x offset to lose.
    k12.CardPosition(2, 1, 0, 0, s);
    EXPECT_FLOAT_EQ(s.y, 0);
    EXPECT_FLOAT_EQ(s.x, 0);
}

TEST_F(LayoutTest, CardPositionsRunToSixtyFour) {
    cg.gameType = gtRomme;
    LayGroup(1, Kings(30));
    TK12CardPos c;
    k12.CardPosition(1, 25, 0, 0, c);
    EXPECT_EQ(c.group, 1);
    EXPECT_EQ(c.position, 25);
    // Card 25 lies 24 steps from the first, each 104 times 0.2 times 1.5, which makes 748.8. Group
    // 1 adds no x offset of its own.
    EXPECT_NEAR(c.x, 104 * 24 * 0.2f * 1.5f + 0.0f, 1e-3);
    k12.CardPosition(1, 64, 0, 0, c);
    EXPECT_EQ(c.position, 64);
    // Outside the groups or positions the card falls back to group 1, position 1.
    for (auto [g, p] : {std::pair{1, 65}, std::pair{1, 0}, std::pair{21, 1}, std::pair{0, 3}}) {
        k12.CardPosition(g, p, 0, 0, c);
        EXPECT_EQ(c.group, 1);
        EXPECT_EQ(c.position, 1);
    }
    // Without a lay under way the card's slot is recorded at its position.
    k12.CardPosition(1, 2, 0, 17, c);
    EXPECT_EQ(k12.groups[1].k(2).hi, 17);
}

TEST_F(LayoutTest, ACardFlyingOffTheGroupRises) {
    LayGroup(1, H({C(rkTwo, suSpades), C(rkKing), C(rkKing), C(rkKing)}));
    TCardSlot& two = TablePile(kMeldPile).slot(1);
    // The first card is marked as moving and a fifth of the way along, where the lift curve has
    // its expected height of 420.
    two.bewegt = 1;
    two.fortschritt = 0.2f;
    TK12CardPos c;
    k12.CardPosition(1, 1, 0, 0, c);
    EXPECT_NEAR(c.z, 420, 1e-2);
    TK12CardPos next;
    k12.CardPosition(1, 2, 0, 0, next);
    const float v = (104 - 4 * 3) * 0.85f;
    // The full step would be 78.2 times 0.3, or 23.46. With the first card 0.2 on its way the
    // second has closed a fifth of the gap and lies at 18.77, so the group draws together without
    // a jump.
    EXPECT_NEAR(next.x, v * (1 - 0.2f) * 0.2f * 1.5f, 1e-3);
}

TEST_F(LayoutTest, HelperCurves) {
    // The card starts and ends at height 0 and comes down over the later part of the flight, as
    // the values at 0.6 and 0.9 show.
    EXPECT_FLOAT_EQ(LiftCurve(0), 0);
    EXPECT_NEAR(LiftCurve(0.2f), 420, 1e-3);
    EXPECT_NEAR(LiftCurve(1), 0, 1e-3);
    EXPECT_GT(LiftCurve(0.1f), 0);
    EXPECT_GT(LiftCurve(0.6f), LiftCurve(0.9f));

    EXPECT_FLOAT_EQ(MeldPileShrink(50), 1);
    EXPECT_FLOAT_EQ(MeldPileShrink(105), 1);
    EXPECT_FLOAT_EQ(MeldPileShrink(115), 1 - 10 * 0.0015f);
    // 166 is 61 above the threshold of 105 but counts as 30, so the shrinking stops at 0.955.
    EXPECT_FLOAT_EQ(MeldPileShrink(166), 1 - 30 * 0.0015f);

    EXPECT_FLOAT_EQ(NearRowSpacing(30), 50);
    EXPECT_FLOAT_EQ(NearRowSpacing(60), 35);
    // The spacing has reached 0 here and has not become negative, which would push the rows into
    // each other.
    EXPECT_FLOAT_EQ(NearRowSpacing(160), 0);

    EXPECT_FLOAT_EQ(FarRowOffset(3, 3, false), -170);
    EXPECT_FLOAT_EQ(FarRowOffset(10, 6, false), -170 + 36 - 48 + 0);
    EXPECT_FLOAT_EQ(FarRowOffset(0, 10, false), 60 - 170);
    EXPECT_FLOAT_EQ(FarRowOffset(0, 40, false), 270 - 170);
    // The last argument scales the whole offset by 1.08, including the fixed -170, so equal rows
    // give -183.6 instead of -170.
    EXPECT_FLOAT_EQ(FarRowOffset(3, 3, true), -170 * 1.08f);
    EXPECT_FLOAT_EQ(FarRowOffset(30, 0, true), (-260 - 170) * 1.08f);
    EXPECT_FLOAT_EQ(k12.LayoutInset(), 4);
    cg.gameType = gtRomme;
    EXPECT_FLOAT_EQ(k12.LayoutInset(), 0);
}

}  // namespace
