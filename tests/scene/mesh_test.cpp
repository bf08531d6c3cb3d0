// The card's bend, the selection names of the table piles and the reflection's end alphas.
#include <gtest/gtest.h>

#include "table/glu_draw.h"

namespace {

TEST(CardBend, FlatAtZeroBend) {
    for (bool kipp : {false, true})
        for (bool backside : {false, true}) {
            TCardMeshState c;
            c.kipp = kipp;
            c.backside = backside;
            c.skew = 0.7f;
            for (int mode = 1; mode <= 3; ++mode)
                for (float u : {0.0f, 0.3f, 1.0f})
                    for (float v : {0.0f, 0.5f, 0.9f}) EXPECT_EQ(CardBendOf(c, mode, 0, v, u), 0.0f);
        }
}

TEST(CardBend, SymmetricAboutTheMiddle) {
    TCardMeshState c;
    c.skew = 0;
    for (float v : {0.0f, 0.2f, 0.45f}) {
        // The height rises the same at both ends; the ends move towards the middle alike.
        EXPECT_FLOAT_EQ(CardBendOf(c, 3, 12, v, 0.4f), CardBendOf(c, 3, 12, 1 - v, 0.4f));
        EXPECT_FLOAT_EQ(CardBendOf(c, 2, 12, v, 0.4f), -CardBendOf(c, 2, 12, 1 - v, 0.4f));
    }
    EXPECT_FLOAT_EQ(CardBendOf(c, 3, 12, 0.5f, 0.4f), 0);
    EXPECT_GT(CardBendOf(c, 3, 12, 0, 0.4f), 0);
    // Across the width for a card bent that way.
    c.kipp = true;
    EXPECT_FLOAT_EQ(CardBendOf(c, 3, 12, 0.3f, 0.1f), CardBendOf(c, 3, 12, 0.3f, 0.9f));
    EXPECT_FLOAT_EQ(CardBendOf(c, 1, 12, 0.3f, 0.1f), -CardBendOf(c, 1, 12, 0.3f, 0.9f));
    // The back bends the same way in the world: its z is negated before the half turn.
    c.backside = true;
    TCardMeshState front = c;
    front.backside = false;
    EXPECT_FLOAT_EQ(CardBendOf(c, 3, 12, 0.3f, 0.1f), -CardBendOf(front, 3, 12, 0.3f, 0.9f));
}

TEST(PickNames, EachMiddlePileDecodesToItsOwnRange) {
    struct Case {
        int32_t name;
        int32_t result, pile, index;
    };
    const Case cases[] = {
        {50, 0, 0, 0},       {105, 5, 0, 0},      {166, 66, 0, 0},     {2203, 0, 11, 3},
        {2400 + 17, 0, 12, 17}, {2606, 0, 13, 6}, {3001, 0, 15, 1},     {3200 + 166, 0, 16, 166},
    };
    for (const Case& c : cases) {
        TPileIndex draw;
        EXPECT_EQ(DecodePickName(c.name, draw), c.result) << c.name;
        EXPECT_EQ(draw.pile, c.pile) << c.name;
        EXPECT_EQ(draw.index, c.index) << c.name;
    }
}

TEST(Reflection, EndAlphasFadeWithHeightButNeverBelowATenth) {
    SceneEnv = TSceneEnvironment();
    SceneEnv.param.ref_weg = 40;
    float rA = 0, rB = 0;
    ReflectionEndAlphas(0, 0, rA, rB);
    EXPECT_FLOAT_EQ(rA, 1);
    EXPECT_FLOAT_EQ(rB, 1);
    ReflectionEndAlphas(48, 0, rA, rB);
    EXPECT_FLOAT_EQ(rB, 0.5f);
    ReflectionEndAlphas(48, 1, rA, rB);
    EXPECT_FLOAT_EQ(rA, 0.1f);
    ReflectionEndAlphas(5000, 0, rA, rB);
    EXPECT_FLOAT_EQ(rB, 0.1f);
    // A fade distance of 0 means the mirror image does not fade at all.
    SceneEnv.param.ref_weg = 0;
    ReflectionEndAlphas(300, 0, rA, rB);
    EXPECT_FLOAT_EQ(rA, 1);
    EXPECT_FLOAT_EQ(rB, 1);
    SceneEnv = TSceneEnvironment();
}

TEST(TableShapes, SegmentCountsByDetail) {
    EXPECT_EQ(OvalSegments(1, false), 30);
    EXPECT_EQ(OvalSegments(1, true), 40);
    EXPECT_EQ(OvalSegments(5, true), 110);
    EXPECT_EQ(OvalSegments(9, false), 48);
    EXPECT_EQ(RoundSegments(3), 60);
    EXPECT_EQ(StripCount(4), 30);
    EXPECT_EQ(FloorRepeats(1, 4.0 / 3.0), 4);
    EXPECT_EQ(FloorRepeats(2, 4.0 / 3.0), 7);
}

}  // namespace
