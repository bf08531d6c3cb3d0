// The generic random move: answers, cards and takes for every kind of prompt, with the timeout
// cases and the guards for an empty table.
#include "core/randommove.h"

#include <gtest/gtest.h>

#include "core/controller.h"
#include "core/moveslots.h"
#include "core/results.h"
#include "games/family/hearts.h"
#include "tests/controller/ctlfixture.h"

namespace {

// Every test sets up a table and a prompt, calls RandomAIMove and reads the result from
// cg.gs.move. The hooks live in global tables, so they are reset both before and after a test. The
// fixed seed makes the random picks repeat from run to run.
class RandomMoveTest : public ControllerTest {
protected:
    RandomMoveTest() {
        ResultServices() = TResultServices();
        ClearGameResultHooks();
        SeedRandom(5);
        SeatCount = 4;
        cg.gs.akspieler = 1;
        // A prompt must be waiting for its move. A move that is accepted turns this into psIdle,
        // which is what Moved() looks at.
        cg.gs.promptState = psAwaiting;
        // What the games' slots tell the random move, as their registration fills them.
        for (int type : {int(gtSkat), int(gtOldMaid), int(gtCanasta)})
            MoveEntries(type).AlwaysAnswers = true;
        MoveEntries(gtSkat).TimeoutEndsTake = true;
        // Each character is a prompt code for which a timeout picks the first answer; with other
        // codes the last one is taken. TimeoutAnswersAndCards tries both: 'B' is in the list and
        // gives 101, 'Z' is not and gives 103.
        MoveEntries(gtSkat).TimeoutFirstAnswerCodes = "2789<BC";
        MoveEntries(gtCanasta).WholeTurnTimerCode = 'R';
        MoveEntries(gtCanasta).NetTakeFromStock = true;
        MoveEntries(gtOldMaid).PlaysFromOtherSeat = true;
        // Hearts supplies a move of its own for passing cards, which
        // HeartsPassesTheFirstThreeCards exercises.
        MoveEntries(gtHearts).RandomOwnMove = [] { return hearts::RandomPass(); };
    }
    // Tests install hooks that hold references to their local variables. Clearing the services and
    // result hooks here keeps such a hook from being called once those variables are gone.
    ~RandomMoveTest() override {
        ResultServices() = TResultServices();
        ClearGameResultHooks();
    }

    // Slots are numbered from 1 and ranks run from i % 13 + 1: card 1 has rank 2, card 12 rank 13
    // and card 13 rank 1. Up to 13 cards therefore all differ in rank, which lets a test recognise
    // a card by its rank.
    void Deal(int pile, int cards) {
        TSpieler& p = TablePile(pile);
        p.anzahl = cards;
        for (int i = 1; i <= cards; ++i)
            p.slot(i).karte = TKarte{static_cast<uint8_t>(i % 13 + 1), 1, 0};
    }
    // Sets what is asked but leaves the prompt state, the prompt code and the selection mode
    // alone; a test that needs those sets them itself. All eight codes are filled with 101 to 108
    // whatever the answer count, so a pick beyond the count shows up as a code that is too high.
    void Prompt(bool question, int answers, bool play, bool take, int takePile = 11) {
        TPromptRecord& q = cg.gs.prompt;
        q.questionOpen = question;
        q.answerCount = answers;
        for (int i = 1; i <= 8; ++i)
            q.codes[i] = static_cast<int16_t>(100 + i);
        q.playExpected = play;
        q.takeExpected = take;
        q.takePile = takePile;
    }
    bool Moved() const { return cg.gs.promptState == psIdle; }
};

TEST_F(RandomMoveTest, AnswersInGamesThatAlwaysAnswer) {
    for (int type : {int(gtSkat), int(gtOldMaid), int(gtCanasta)}) {
        cg.gameType = static_cast<uint8_t>(type);
        for (int k = 0; k < 20; ++k) {
            // Playing a card is allowed as well, yet these games must answer. Twenty repetitions
            // make it very unlikely that a random choice between the two would go unnoticed.
            Prompt(true, 1, true, false);
            // The move before this one left the state at psIdle, so it has to be opened again for
            // each repetition.
            cg.gs.promptState = psAwaiting;
            RandomAIMove(false);
            EXPECT_EQ(cg.gs.move.kind, mkAnswer);
            EXPECT_EQ(cg.gs.move.b, 101);
        }
    }
}

TEST_F(RandomMoveTest, OtherGamesAnswerOrPlayAtRandom) {
    // Schwimmen has no AlwaysAnswers entry, so with a question open and a card playable both kinds
    // of move must turn up.
    cg.gameType = gtSchwimmen;
    Deal(1, 3);
    int answers = 0, cards = 0;
    for (int k = 0; k < 200; ++k) {
        Prompt(true, 3, true, false);
        cg.gs.promptState = psAwaiting;
        RandomAIMove(false);
        ASSERT_TRUE(Moved());
        if (cg.gs.move.kind == mkAnswer) {
            ++answers;
            EXPECT_GE(cg.gs.move.b, 101);
            EXPECT_LE(cg.gs.move.b, 103);
        } else {
            ++cards;
            EXPECT_EQ(cg.gs.move.kind, mkPlayCard);
        }
    }
    // The bounds are loose on purpose: of 200 moves, more than 50 of each kind shows that neither
    // is neglected, without demanding an even split.
    EXPECT_GT(answers, 50);
    EXPECT_GT(cards, 50);
}

TEST_F(RandomMoveTest, TimeoutAnswersAndCards) {
    cg.gameType = gtSkat;
    Prompt(true, 3, false, false);
    cg.gs.prompt.code = 'B';
    RandomAIMove(true);
    EXPECT_EQ(cg.gs.move.b, 101);
    cg.gs.prompt.code = 'Z';
    RandomAIMove(true);
    EXPECT_EQ(cg.gs.move.b, 103);

    // With the time run out the first selectable card goes.
    cg.gameType = gtMauMau;
    Deal(1, 5);
    // The first card gets rank 0, which the hook below refuses. The first selectable card is then
    // in slot 2, and the move names the slot.
    TablePile(1).slot(1).karte.rank = 0;
    TableHooks(gtMauMau).CardSelectable = [](const TCardSlot& s) { return s.karte.rank != 0; };
    Prompt(false, 0, true, false);
    RandomAIMove(true);
    EXPECT_EQ(cg.gs.move.kind, mkPlayCard);
    EXPECT_EQ(cg.gs.move.b, 2);
}

TEST_F(RandomMoveTest, ZurizudTimeoutOnTheMeldQuestion) {
    cg.gameType = gtCanasta;
    int drags = 0, plans = 0;
    ResultServices().EndLocalDrag = [&] { ++drags; };
    GameResultHooks(gtCanasta).PrepareTurn = [&] { ++plans; };
    Prompt(true, 3, false, false);
    cg.gs.prompt.code = 'R';
    // A card is already selected, so the count of 0 afterwards shows that the timeout drops the
    // selection.
    handaddk(cg.gs.canSelhand, TKarte{1, 1, 0});
    RandomAIMove(true);
    EXPECT_EQ(cg.gs.move.b, 103);
    EXPECT_EQ(cg.gs.canSelhand.anz, 0);
    EXPECT_EQ(cg.gs.prompt.moveCards.anz, 0);
    // With two answers instead of three, the same code 'R' no longer yields an answer: PrepareTurn
    // is called and RandomAIMove submits nothing itself.
    Prompt(true, 2, false, false);
    cg.gs.prompt.code = 'R';
    // The first half left 103 here; cleared, the field shows whether the second call wrote an
    // answer.
    cg.gs.move.b = 0;
    RandomAIMove(true);
    EXPECT_EQ(plans, 1);  // the Zurizud player makes the whole move
    EXPECT_EQ(cg.gs.move.b, 0);
    // Both calls end a drag that may be under way, whether or not they answer.
    EXPECT_EQ(drags, 2);
}

TEST_F(RandomMoveTest, HeartsPassesTheFirstThreeCards) {
    cg.gameType = gtHearts;
    Deal(1, 13);
    Prompt(false, 0, true, false);
    // The selection mode tells this prompt from ordinary play. The hook registered for Hearts then
    // answers with the cards to pass instead of playing one.
    cg.gs.prompt.selectionMode = 1;
    RandomAIMove(false);
    EXPECT_EQ(cg.gs.move.kind, mkAnswer);
    EXPECT_EQ(cg.gs.move.b, 116);
    const THand& pass = cg.gs.prompt.moveCards;
    ASSERT_EQ(pass.anz, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(pass.k(i).rank, TablePile(1).slot(i).karte.rank);
        // hi holds the hand slot a passed card came from, so the three cards must be those of
        // slots 1, 2 and 3, in that order.
        EXPECT_EQ(pass.k(i).hi, i);
    }
}

TEST_F(RandomMoveTest, OldMaidDrawsOnlyFromSeatsWithCards) {
    cg.gameType = gtOldMaid;
    GameResultHooks(gtOldMaid).RandomDraw = [] { return true; };
    // Seat 2 draws, and just seats 1 and 4 hold cards. In this game move.a names the seat drawn
    // from, so 3, which is empty, and 2 itself must never turn up in a hundred draws.
    cg.gs.akspieler = 2;
    Deal(1, 3);
    Deal(4, 2);
    for (int k = 0; k < 100; ++k) {
        Prompt(false, 0, true, false);
        cg.gs.promptState = psAwaiting;
        RandomAIMove(false);
        ASSERT_EQ(cg.gs.move.kind, mkPlayCard);
        EXPECT_TRUE(cg.gs.move.a == 1 || cg.gs.move.a == 4) << cg.gs.move.a;
    }
    // Without the switch the first seat with cards.
    GameResultHooks(gtOldMaid).RandomDraw = nullptr;
    RandomAIMove(false);
    EXPECT_EQ(cg.gs.move.a, 1);
}

TEST_F(RandomMoveTest, NothingToDrawOrTakeMakesNoMove) {
    // Old Maid with no other seat holding cards: no endless search, no move.
    cg.gameType = gtOldMaid;
    GameResultHooks(gtOldMaid).RandomDraw = [] { return true; };
    // The two cards belong to seat 1, which is itself the one to move, so there is no seat left to
    // draw from.
    Deal(1, 2);
    Prompt(false, 0, true, false);
    RandomAIMove(false);
    EXPECT_FALSE(Moved());
    // An empty pile to take from.
    cg.gameType = gtGoFish;
    Prompt(false, 0, false, true, 11);
    RandomAIMove(false);
    EXPECT_FALSE(Moved());
    Deal(11, 4);
    // The attempt on the empty pile left the prompt waiting, so it can be tried again without
    // setting it up anew. Four cards now lie there, and the move names pile 11 and a slot from 1
    // to 4.
    RandomAIMove(false);
    ASSERT_TRUE(Moved());
    EXPECT_EQ(cg.gs.move.kind, mkTakeCard);
    EXPECT_EQ(cg.gs.move.a, 11);
    EXPECT_GE(cg.gs.move.b, 1);
    EXPECT_LE(cg.gs.move.b, 4);
}

}  // namespace
