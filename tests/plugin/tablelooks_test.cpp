// What the card drawing and the seat labels read from the games' slots: each game's table answers
// as it is laid out (the middle cards' size, the own name's height, the lessons' smaller table, a
// pick's pile, the mirror images' strength), and a cleared slot answers as a plain table.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "framework/gametypes.h"
#include "games/games.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/support/globals.h"

namespace {

// Each test starts from reset state with the games registered, picks a game with Play, and then
// asks the drawing helpers what they answer for it. Most of those helpers take no game type, so
// Play has to run before them. SetUp registers the games anew each time, so the test that clears
// the slots leaves nothing missing for the next one. TearDown also puts back the card mesh and the
// reflection setting, which the tests change directly.
class TableLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameAndTableState();
        RegisterGames();
        MenuButtonMode = 1;
    }
    void TearDown() override {
        CardMesh = TCardMeshState();
        SceneEnv.param.reflection = 0;
        ResetGameAndTableState();
    }
    static void Play(int gameType) { cg.gameType = static_cast<uint8_t>(gameType); }
};

// Every game type, the variants' own numbers too.
const int kAllTypes[] = {gtCanasta, gtRomme,     gtGinRummy,   gtPoker,  gtBlackjack, gtSiebzehnUndVier,
                         gtSkat,    gtSchafkopf, gtDoppelkopf, gtJass,   gtSchnapsen, gtSechsundsechzig,
                         gtHearts,  gtMauMau,    gtSchwimmen,  gtGoFish, gtOldMaid,   gtWar};

TEST_F(TableLooksTest, EachTableAnswersAsItIsLaidOut) {
    const struct {
        int type;
        float ownNameHeight;
        bool smallerLessonTable;
        bool smallBoard;
        // Pick name 305 is seat 3 times 100 plus card 5. Old Maid answers 5 with pile 3; the other
        // games answer 205, the fifth card of the own hand, with pile 0.
        int pickedPile;  // the pile a hit on seat 3's fifth card names (0: the own hand's)
    } cases[] = {
        {gtCanasta, 0.73f, false, false, 0},  {gtRomme, 0.73f, false, false, 0},
        {gtGinRummy, 0.73f, false, false, 0}, {gtPoker, 0.73f, true, true, 0},
        {gtBlackjack, 0.73f, true, false, 0}, {gtSkat, 0.73f, true, false, 0},
        {gtSchafkopf, 0.73f, true, false, 0}, {gtDoppelkopf, 0.73f, true, false, 0},
        {gtJass, 0.73f, true, false, 0},      {gtSchnapsen, 0.765f, false, false, 0},
        {gtHearts, 0.73f, true, false, 0},    {gtMauMau, 0.73f, true, false, 0},
        {gtSchwimmen, 0.79f, true, false, 0}, {gtGoFish, 0.73f, true, false, 0},
        {gtOldMaid, 0.73f, true, false, 3},   {gtWar, 0.73f, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Play(c.type);
        cg.gs.tutorial = 0;
        EXPECT_FLOAT_EQ(OwnNameHeight(c.type), c.ownNameHeight);
        // Checks only that Poker's middle pile is drawn smaller, not by how much; pile 1 keeps
        // full size in every game.
        EXPECT_EQ(PileCardScale(12) < 1.0f, c.smallBoard);
        EXPECT_EQ(PileCardScale(1), 1.0f);
        // A fresh index for each game, so a pile decoded for the game before cannot pass as this
        // one's answer.
        TPileIndex draw;
        EXPECT_EQ(DecodePickName(305, draw), c.pickedPile ? 5 : 205);
        EXPECT_EQ(draw.pile, c.pickedPile);
        // The lesson flag goes on only now, so the checks above see the table outside a lesson.
        cg.gs.tutorial = 1;
        EXPECT_EQ(LessonTableShrink(), c.smallerLessonTable ? kLessonTableShrink : 1.0f);
    }
}

TEST_F(TableLooksTest, MirrorImagesFadeAsEachTableHasThem) {
    SceneEnv.param.reflection = 99;
    const struct {
        int type, pile;
        float alpha;
    } cases[] = {
        {gtWar, 12, 1.0f},        {gtPoker, 12, 1.0f},     {gtBlackjack, 5, 0.4f},  {gtBlackjack, 1, 0.08f},
        {gtBlackjack, 13, 0.28f}, {gtSchnapsen, 11, 0.3f}, {gtSchnapsen, 12, 1.0f}, {gtMauMau, 12, 0.3f},
        {gtMauMau, 11, 1.0f},     {gtGoFish, 12, 0.08f},   {gtOldMaid, 12, 0.08f},  {gtOldMaid, 11, 1.0f},
        {gtSkat, 1, 0.3f},        {gtSkat, 12, 0.04f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " pile " + std::to_string(c.pile));
        Play(c.type);
        // Start from a default mesh, so rows differ only in game and pile: Blackjack's pile 5
        // gives 0.4, its pile 1 only 0.08.
        CardMesh = TCardMeshState();
        CardMesh.pile = c.pile;
        CardMesh.rA = CardMesh.rB = 1;
        EXPECT_NEAR(ReflectionAlpha(0.5f), c.alpha, 1e-5f);
    }
}

TEST_F(TableLooksTest, AClearedSlotAnswersAsAPlainTable) {
    // SetUp has just registered the games, so they must be emptied here, before the first
    // question.
    ClearGameSlots();
    SceneEnv.param.reflection = 99;
    for (int type : kAllTypes) {
        SCOPED_TRACE(type);
        Play(type);
        cg.gs.tutorial = 1;
        EXPECT_EQ(LessonTableShrink(), 1.0f);
        cg.gs.tutorial = 0;
        // Schnapsen's 0.765 and Schwimmen's 0.79 fall back to the common height.
        EXPECT_FLOAT_EQ(OwnNameHeight(type), 0.73f);
        EXPECT_EQ(PileCardScale(12), 1.0f);
        TPileIndex draw;
        // Old Maid gave 5 here while registered; without its slot the pick counts as the own
        // hand's.
        EXPECT_EQ(DecodePickName(305, draw), 205);
        CardMesh = TCardMeshState();
        CardMesh.pile = 12;
        CardMesh.rA = CardMesh.rB = 1;
        EXPECT_NEAR(ReflectionAlpha(0.5f), 1.0f, 1e-5f);
    }
}

}  // namespace
