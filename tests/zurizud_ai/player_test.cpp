// The computer player's decisions on a prepared table: the draw by level, the discard score, the
// random discard of the first level, the forced card, and the memory of taken and discarded cards.
#include "framework/qlxrandom.h"
#include "games/canasta/canastaki.h"
#include "tests/zurizud/zztest.h"

namespace {

const TKarte kJoker = C(rkJoker, suClubs);
const TKarte kBlack3 = C(rkThree, suSpades);

class PlayerTest : public ZurizudTest {
protected:
    PlayerTest() {
        cg.gs.phase = 4;
        cg.gs.akspieler = 2;
        for (int s = 1; s <= kMaxSeats; ++s)
            cg.gs.setup[s].level = 3;
        cg.gs.prompt.takeExpected = 1;
        cg.gs.prompt.playExpected = 1;
        cg.gs.can.flow.turnCounter = 5;
        cg.gs.can.flow.drawnPile = kCanastaStock;
        THand stock;
        for (int i = 0; i < 40; ++i)
            handaddk(stock, C(rkSeven + i % 6, suHearts));
        SetPile(kCanastaStock, stock);
        for (int s = 1; s <= 4; ++s)
            SetPile(s, H({C(rkFour), C(rkFive), C(rkSix), C(rkNine), C(rkTen), C(rkJack), C(rkQueen)}));
    }
    void Melded(int seat) { cg.gs.can.sideMelded[CanastaSideIndex(seat)] = 1; }
    int DrawnPile() {
        cg.gs.step = 1;
        cg.gs.move = TMoveRecord();
        canastaki::AIMove();
        EXPECT_EQ(cg.gs.move.kind, mkTakeCard);
        return cg.gs.move.a;
    }
};

TEST_F(PlayerTest, DrawTakesThePileOnlyWhereTheLevelWantsIt) {
    struct Case {
        int level, pile, drawn;
        bool melded;
        int expected;
    };
    const Case cases[] = {
        {3, 1, 1, false, kCanastaStock},  // not melded: never a pile of one
        {3, 3, 1, false, kCanastaStock},   {3, 4, 1, false, kCanastaDiscard},
        {3, 1, 1, true, kCanastaDiscard},  {2, 2, 1, false, kCanastaStock},
        {2, 3, 1, false, kCanastaDiscard}, {3, 1, 2, true, kCanastaStock},  // two cards to draw: no pile of one
        {2, 1, 2, true, kCanastaStock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.pile) + "/" + std::to_string(c.drawn));
        cg.gs.setup[2].level = c.level;
        Settings().cardsDrawn = c.drawn;
        cg.gs.can.sideMelded[2] = c.melded ? 1 : 0;
        THand pile;
        for (int i = 0; i < c.pile; ++i)
            handaddk(pile, C(rkEight));
        SetPile(kCanastaDiscard, pile);
        cg.gs.prompt.secondTakePile = kCanastaDiscard;
        EXPECT_EQ(DrawnPile(), c.expected);
        // A pile the prompt does not offer is never taken.
        cg.gs.prompt.secondTakePile = 0;
        EXPECT_EQ(DrawnPile(), kCanastaStock);
    }
}

TEST_F(PlayerTest, LevelOneSometimesLeavesThePile) {
    cg.gs.setup[2].level = 1;
    Melded(2);
    SetPile(kCanastaDiscard, H({C(rkEight), C(rkEight), C(rkEight)}));
    cg.gs.prompt.secondTakePile = kCanastaDiscard;
    int stock = 0;
    for (int i = 0; i < 1000; ++i)
        stock += DrawnPile() == kCanastaStock;
    EXPECT_GT(stock, 140);
    EXPECT_LT(stock, 260);
}

TEST_F(PlayerTest, ABlackThreeGoesOnAPileOfFourAndAJokerStays) {
    SetPile(kCanastaDiscard, H({C(rkEight), C(rkNine), C(rkFour), C(rkFive)}));
    SetPile(2, H({C(rkKing), C(rkKing), kJoker, kBlack3, C(rkAce), C(rkSeven)}));
    EXPECT_EQ(CanastaDiscardScore(), 4);
    // Without the black three the cheap single goes; the joker and the pair stay.
    SetPile(2, H({C(rkKing), C(rkKing), kJoker, C(rkAce), C(rkSeven)}));
    EXPECT_EQ(CanastaDiscardScore(), 5);
}

TEST_F(PlayerTest, ACardTheNextSeatMeldsIsKept) {
    LayGroup(3, H({C(rkQueen), C(rkQueen), C(rkQueen)}));
    SetPile(kCanastaDiscard, H({C(rkEight), C(rkNine)}));
    SetPile(2, H({C(rkQueen, suHearts), C(rkSeven), C(rkAce)}));
    EXPECT_EQ(CanastaDiscardScore(), 2);
}

TEST_F(PlayerTest, TheScoreSurvivesOtherSeatsWithoutCards) {
    for (int s : {1, 3, 4})
        SetPile(s, THand());
    SetPile(2, H({kJoker, C(rkSeven), C(rkEight)}));
    EXPECT_EQ(CanastaDiscardScore(), 2);
}

TEST_F(PlayerTest, LevelOneDiscardsARandomCardOneTimeInFive) {
    cg.gs.setup[2].level = 1;
    SetPile(kCanastaDiscard, H({C(rkEight)}));
    // The black three is the clear choice; any other card comes from the random discard.
    SetPile(2, H({C(rkKing), C(rkKing), kBlack3, C(rkAce), C(rkAce)}));
    cg.gs.step = 6;
    int other = 0;
    for (int i = 0; i < 2000; ++i) {
        cg.gs.move = TMoveRecord();
        canastaki::AIMove();
        ASSERT_EQ(cg.gs.move.kind, mkPlayCard);
        other += cg.gs.move.b != 3;
    }
    // 2 x 4/5 of the discards.
    EXPECT_GT(other, 240);
    EXPECT_LT(other, 400);
}

TEST_F(PlayerTest, TheTakenTopCardIsLaidOffOntoTheSidesGroup) {
    Melded(2);
    LayGroup(2, H({C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce)}));
    const int kings = LayGroup(2, H({C(rkKing), C(rkKing), C(rkKing)}));
    const TKarte top = C(rkKing, suHearts);
    SetPile(2, H({C(rkFour), top, C(rkSix), C(rkNine), C(rkQueen), C(rkJack), C(rkFive)}));
    cg.gs.can.zwangkarte = top;
    cg.gs.can.flow.drawnPile = kCanastaDiscard;
    cg.gs.step = 3;
    canastaki::AIMove();
    EXPECT_EQ(cg.gs.move.kind, mkTakeCard);
    EXPECT_EQ(cg.gs.move.a, kCanastaMelds);
    EXPECT_EQ(TablePile(kCanastaMelds).slot(cg.gs.move.b).gruppe, kings);
    ASSERT_EQ(cg.gs.canSelhand.anz, 1);
    EXPECT_TRUE(ksame(cg.gs.canSelhand.k(1), top));
    EXPECT_EQ(cg.gs.canSelhand.k(1).hi, 2);  // its place in the hand
}

TEST_F(PlayerTest, MeldingPlaysAGoingOutPlanMeldByMeldThenFinishes) {
    Melded(2);
    LayGroup(2, H({C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce)}));
    SetPile(2, H({C(rkKing), C(rkKing), C(rkKing), C(rkQueen), C(rkQueen), C(rkQueen), C(rkSeven)}));
    cg.gs.step = 3;
    canastaki::AIMove();
    ASSERT_EQ(cg.gs.move.kind, mkAnswer);
    EXPECT_EQ(cg.gs.move.b, 82);
    EXPECT_EQ(cg.gs.canSelhand.anz, 3);
    EXPECT_TRUE(CanastaSelectionValid(cg.gs.canSelhand, 2));
}

TEST_F(PlayerTest, MemoryNotesTakenAndDiscardedCards) {
    SetPile(kCanastaDiscard, H({C(rkEight), C(rkNine), C(rkNine)}));
    canastaki::OnMove(mkTakeCard, kCanastaDiscard, 3);
    EXPECT_EQ(cg.gs.roundHands[2][1].anz, 3);
    SetPile(2, H({C(rkNine), C(rkSeven), C(rkFour)}));
    canastaki::OnMove(mkPlayCard, 0, 1);  // a nine known to be held goes
    EXPECT_EQ(handcountrank(cg.gs.roundHands[2][1], rkNine), 1);
    EXPECT_EQ(cg.gs.roundHands[2][2].anz, 0);  // the other known nine hides it
    canastaki::OnMove(mkPlayCard, 0, 2);
    EXPECT_EQ(handcountrank(cg.gs.roundHands[2][2], rkSeven), 1);
    // A stock draw is noted with its round; a two is not.
    SetPile(kCanastaStock, H({C(rkTwo), C(rkJack)}));
    Settings().cardsDrawn = 2;
    canastaki::OnMove(mkTakeCard, kCanastaStock, 2);
    ASSERT_EQ(cg.gs.roundHands[2][3].anz, 1);
    EXPECT_EQ(cg.gs.roundHands[2][3].k(1).rank, rkJack);
}

}  // namespace
