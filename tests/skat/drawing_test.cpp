// The card drawing's entry for the Skat: the trick's mirror image fades out towards the cards'
// tops, and the middle's card that matches the Skat's first card keeps more of it than the other
// trick cards; a card anywhere else is mirrored at most at 0.3.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "games/trick/skat.h"
#include "table/glu_draw.h"

namespace {

class SkatMirror : public ::testing::Test {
protected:
    void SetUp() override {
        saved = SceneEnv.param.reflection;
        skat::RegisterRules();
        cg.gameType = gtSkat;
        SceneEnv.param.reflection = 99;
        handclear(SkatSkat);
        handaddk(SkatSkat, makek(rkQueen, 4));
        handaddk(SkatSkat, makek(rkNine, 4));
    }
    void TearDown() override {
        SceneEnv.param.reflection = saved;
        CardMesh = TCardMeshState();
        handclear(SkatSkat);
        cg.gameType = 0;
    }
    static float Alpha(int pile, TKarte card, float v, int target = 0) {
        CardMesh = TCardMeshState();
        CardMesh.pile = pile;
        CardMesh.card = card;
        CardMesh.moving = target != 0;
        CardMesh.target = target;
        return ReflectionAlpha(v);
    }
    int saved = 0;
};

TEST_F(SkatMirror, TheSkatsFirstCardKeepsMoreOfItsMirrorInTheMiddle) {
    const TKarte first = makek(rkQueen, 4), second = makek(rkNine, 4), other = makek(rkAce, 1);
    struct Case {
        int pile, target;
        TKarte card;
        float v, alpha;
    };
    const Case cases[] = {
        {12, 0, first, 0.0f, 0.2f},  {12, 0, other, 0.0f, 0.13f}, {12, 0, second, 0.0f, 0.13f},
        {12, 0, first, 1.0f, 0.02f}, {12, 0, other, 1.0f, 0.0f},   // faded out at the top
        {1, 12, first, 0.0f, 0.2f},  {1, 12, other, 0.0f, 0.13f},  // flying into the trick
        {1, 0, first, 0.0f, 0.3f},   {11, 0, other, 0.5f, 0.3f},   // elsewhere: at most 0.3
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Alpha(c.pile, c.card, c.v, c.target), c.alpha, 1e-5f)
            << "pile " << c.pile << " to " << c.target << ", card " << int(c.card.rank) << "/" << int(c.card.suit)
            << ", v " << c.v;
    // Without a Skat known no card of the trick is the Skat's.
    handclear(SkatSkat);
    EXPECT_NEAR(Alpha(12, first, 0.0f), 0.13f, 1e-5f);
}

}  // namespace
