// A whole Zurizud hand on the real card table with scripted moves: red threes after the deal, the
// covered up-card, a frozen pile taken with its forced combination, a lay-out, a lay-off, a take-back,
// a refused finish, a concealed going out and the result with the running scores.
#include "core/results.h"
#include "tests/zurizud/flowtest.h"

namespace {

const TKarte kRed3 = K(rkThree, suHearts);

class HandTest : public FlowTest {
protected:
    // Two seats, two card sets, eight cards each; seat 2 deals, so seat 1 is served and plays first.
    void Deal() {
        TCanastaSettings& s = cg.gs.can.settings;
        s.cardSets = 2;
        s.startCards = 8;
        s.firstDealer = 3;
        s.cardsDrawn = 1;
        StartHand(2, {
                         // seat 1
                         kRed3,
                         K(rkKing, suSpades),
                         K(rkKing, suHearts),
                         K(rkAce, suClubs),
                         K(rkAce, suSpades),
                         K(rkAce, suHearts),
                         K(rkFive, suClubs),
                         K(rkSeven, suDiamonds),
                         // seat 2
                         K(rkQueen, suClubs),
                         K(rkQueen, suSpades),
                         K(rkQueen, suHearts),
                         K(rkQueen, suDiamonds),
                         K(rkQueen, suClubs),
                         K(rkQueen, suSpades),
                         K(rkQueen, suHearts),
                         K(rkQueen, suDiamonds),
                         // seat 1's replacement for its red three
                         K(rkNine, suClubs),
                         // up-cards: the two is covered by the king
                         K(rkTwo, suClubs),
                         K(rkKing, suDiamonds),
                         // seat 2's draw, then the rest of the stock
                         K(rkEight, suClubs),
                         K(rkFour, suClubs),
                         K(rkSix, suDiamonds),
                         K(rkJack, suSpades),
                         K(rkTen, suHearts),
                         K(rkFour, suHearts),
                         K(rkSix, suSpades),
                     });
        cards = TableCardTotal();
    }
    // The cards of the table stay the same through the hand.
    void ExpectCardsKept() { EXPECT_EQ(TableCardTotal(), cards); }

    int cards = 0;
};

TEST_F(HandTest, AScriptedHandRunsToItsResult) {
    Deal();
    ASSERT_EQ(cards, 26);

    // The deal, seat 1's red three laid out and replaced, the up-card covered.
    ASSERT_EQ(RunToPrompt(), 81);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(spi(1).anzahl, 8);
    EXPECT_EQ(spi(2).anzahl, 8);
    EXPECT_EQ(spi(kMeldPile).anzahl, 1);
    EXPECT_EQ(spi(kMeldPile).slot(1).karte.rank, rkThree);
    EXPECT_EQ(SlotOf(1, K(rkNine, suClubs)) > 0, true);
    ASSERT_EQ(spi(kCanastaDiscard).anzahl, 2);
    EXPECT_TRUE(ksame(CanastaPileTop(), K(rkKing, suDiamonds)));
    // The up-cards lie on the table, each a layer above the one it covers, the two crosswise; a
    // card placed below the table's surface is hidden from the player yet still caught by the
    // pick, over whatever is drawn above it.
    for (int k = 1; k <= 2; ++k)
        EXPECT_EQ(spi(kCanastaDiscard).slot(k).pos[2], 2 * k - 1) << "card " << k;
    EXPECT_GT(std::abs(spi(kCanastaDiscard).slot(1).rot[2]), 80);
    EXPECT_LT(std::abs(spi(kCanastaDiscard).slot(2).rot[2]), 10);
    ExpectCardsKept();

    // The pile holds a two, so it is frozen; seat 1 may take it with its two kings.
    EXPECT_EQ(cg.gs.prompt.secondTakePile, kCanastaDiscard);
    EXPECT_EQ(cg.gs.can.takeMode, ctmFrozen);
    Take(kCanastaDiscard, 2);

    // Only the top card comes first; the forced combination of three kings is laid by the flow, then
    // the rest of the pile follows.
    ASSERT_EQ(RunToPrompt(), 82);
    ExpectCardsKept();
    EXPECT_EQ(spi(kCanastaDiscard).anzahl, 0);
    EXPECT_EQ(spi(kMeldPile).anzahl, 4);
    ASSERT_EQ(k12.nearCount, 2);
    THand kings;
    k12.GetGroupCards(2, kings);
    EXPECT_EQ(kings.anz, 3);
    EXPECT_EQ(CanastaMeldRank(kings), rkKing);
    EXPECT_EQ(cg.gs.can.spielmit2zwang.rank, 0);
    EXPECT_EQ(cg.gs.can.pointsThisTurn, 30);
    EXPECT_GT(SlotOf(1, K(rkTwo, suClubs)), 0);

    // 30 of 50 points: finishing is not offered, and a finish sent anyway is refused.
    EXPECT_EQ(Answers(), (std::vector<int>{82, 83}));
    EXPECT_NE(cg.gs.prompt.texts[0].find("30"), std::string::npos);
    Answer(37);
    ASSERT_EQ(RunToPrompt(), 82);
    EXPECT_EQ(cg.gs.akspieler, 1);

    // Three aces, then the two laid off onto the kings.
    Select(1, {K(rkAce, suClubs), K(rkAce, suSpades), K(rkAce, suHearts)});
    Answer(82);
    ASSERT_EQ(RunToPrompt(), 82);
    EXPECT_EQ(Answers(), (std::vector<int>{82, 83, 37}));
    Select(1, {K(rkTwo, suClubs)});
    Take(kMeldPile, SlotOf(kMeldPile, K(rkKing, suSpades)));
    ASSERT_EQ(RunToPrompt(), 82);
    k12.GetGroupCards(2, kings);
    EXPECT_EQ(kings.anz, 4);
    EXPECT_EQ(cg.gs.can.pointsThisTurn, 110);
    EXPECT_EQ(spi(1).anzahl, 3);
    ExpectCardsKept();

    // Taking the turn back returns all seven cards and the obligation of the frozen pile.
    Answer(83);
    Frame();
    Frame();
    EXPECT_EQ(spi(1).anzahl, 10);
    EXPECT_EQ(spi(kMeldPile).anzahl, 1);
    EXPECT_EQ(k12.nearCount, 1);
    EXPECT_EQ(cg.gs.can.pointsThisTurn, 0);
    EXPECT_TRUE(ksame(cg.gs.can.spielmit2zwang, K(rkKing, suDiamonds)));
    ExpectCardsKept();

    // The flow lays the forced kings again; the seat lays its aces and the two and finishes.
    ASSERT_EQ(RunToPrompt(), 82);
    EXPECT_EQ(cg.gs.can.pointsThisTurn, 30);
    Select(1, {K(rkAce, suClubs), K(rkAce, suSpades), K(rkAce, suHearts)});
    Answer(82);
    ASSERT_EQ(RunToPrompt(), 82);
    Select(1, {K(rkTwo, suClubs)});
    Take(kMeldPile, SlotOf(kMeldPile, K(rkKing, suSpades)));
    ASSERT_EQ(RunToPrompt(), 82);
    Answer(37);
    ASSERT_EQ(RunToPrompt(), 80);
    Discard(1, K(rkNine, suClubs));

    // Seat 2 draws, lays all eight queens as a canasta and goes out with its discard: concealed.
    ASSERT_EQ(RunToPrompt(), 81);
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_TRUE(ksame(CanastaPileTop(), K(rkNine, suClubs)));
    Take(kCanastaStock, spi(kCanastaStock).anzahl);
    ASSERT_EQ(RunToPrompt(), 82);
    EXPECT_EQ(spi(2).anzahl, 9);
    Select(2, {K(rkQueen, suClubs), K(rkQueen, suSpades), K(rkQueen, suHearts), K(rkQueen, suDiamonds),
               K(rkQueen, suClubs), K(rkQueen, suSpades), K(rkQueen, suHearts), K(rkQueen, suDiamonds)});
    Answer(82);
    ASSERT_EQ(RunToPrompt(), 82);
    Answer(37);
    ASSERT_EQ(RunToPrompt(), 80);
    Discard(2, K(rkEight, suClubs));
    ASSERT_EQ(RunToPrompt(), -1);
    ExpectCardsKept();

    bool concealed = false;
    EXPECT_EQ(CanastaWentOutSeat(concealed), 2);
    EXPECT_TRUE(concealed);
    // Seat 1: 110 laid, 100 for the red three, minus five and seven in hand; seat 2: 80 laid, 500
    // for the natural canasta, 200 for going out concealed.
    EXPECT_EQ(cg.gs.totals[1], 200);
    EXPECT_EQ(cg.gs.totals[2], 780);
    EXPECT_EQ(cg.gs.roundCounter, 1);
    TGameResult result;
    CanastaBuildRoundResult(result);
    const std::string text = canasta::ResultText(result);
    EXPECT_NE(text.find(app.GetFragment("f_canasta_handausmachen")), std::string::npos) << text;
    EXPECT_NE(text.find("780"), std::string::npos) << text;
    EXPECT_TRUE(GameHandFaceUp(2));
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(HandTest, GoingOutWithTheLastStockCardStillCountsAsGoingOut) {
    Deal();
    ASSERT_EQ(RunToPrompt(), 81);
    // Seat 1 draws the last card but one; seat 2 draws the last card and goes out with it.
    TSpieler& stock = spi(kCanastaStock);
    while (stock.anzahl > 2) {
        stock.slot(stock.anzahl).karte = TKarte();
        --stock.anzahl;
    }
    cards = TableCardTotal();
    Take(kCanastaStock, 2);
    ASSERT_EQ(RunToPrompt(), 82);
    Answer(37);
    ASSERT_EQ(RunToPrompt(), 80);
    Discard(1, K(rkNine, suClubs));
    ASSERT_EQ(RunToPrompt(), 81);
    Take(kCanastaStock, 1);
    ASSERT_EQ(RunToPrompt(), 82);
    EXPECT_EQ(stock.anzahl, 0);
    Select(2, {K(rkQueen, suClubs), K(rkQueen, suSpades), K(rkQueen, suHearts), K(rkQueen, suDiamonds),
               K(rkQueen, suClubs), K(rkQueen, suSpades), K(rkQueen, suHearts), K(rkQueen, suDiamonds)});
    Answer(82);
    ASSERT_EQ(RunToPrompt(), 82);
    Answer(37);
    ASSERT_EQ(RunToPrompt(), 80);
    Discard(2, spi(2).slot(1).karte);
    ASSERT_EQ(RunToPrompt(), -1);
    EXPECT_EQ(cg.gs.can.wentOut, 2);
    EXPECT_EQ(CanastaGoingOutBonus(2), 200);
    ExpectCardsKept();
}

TEST_F(HandTest, AnEmptyStockEndsTheHandWithoutAGoingOut) {
    Deal();
    ASSERT_EQ(RunToPrompt(), 81);
    TSpieler& stock = spi(kCanastaStock);
    while (stock.anzahl > 1) {
        stock.slot(stock.anzahl).karte = TKarte();
        --stock.anzahl;
    }
    Take(kCanastaStock, 1);
    ASSERT_EQ(RunToPrompt(), 82);
    Answer(37);
    ASSERT_EQ(RunToPrompt(), 80);
    Discard(1, spi(1).slot(1).karte);
    ASSERT_EQ(RunToPrompt(), -1);
    EXPECT_EQ(cg.gs.can.wentOut, 0);
    EXPECT_EQ(CanastaGoingOutBonus(1), 0);
    EXPECT_EQ(CanastaGoingOutBonus(2), 0);
}

TEST_F(HandTest, ThePileMayNotBeTakenWhenItIsNotOffered) {
    Deal();
    ASSERT_EQ(RunToPrompt(), 81);
    // A stop card on top: the pile is not offered, and clicking it asks again.
    spi(kCanastaDiscard).slot(2).karte = K(rkThree, suClubs);
    cg.ShowPrompt(81);
    EXPECT_EQ(cg.gs.prompt.secondTakePile, 0);
    Take(kCanastaDiscard, 2);
    ASSERT_EQ(RunToPrompt(), 81);
    EXPECT_EQ(spi(kCanastaDiscard).anzahl, 2);
    EXPECT_EQ(spi(1).anzahl, 8);
}

TEST_F(HandTest, PromptRowsOfTheDrawAndTheMelding) {
    Deal();
    ASSERT_EQ(RunToPrompt(), 81);
    const TPromptRecord& q = cg.gs.prompt;
    EXPECT_EQ(q.takeExpected, 1);
    EXPECT_EQ(q.playExpected, 0);
    EXPECT_EQ(q.takePile, kCanastaStock);
    Take(kCanastaStock, spi(kCanastaStock).anzahl);
    ASSERT_EQ(RunToPrompt(), 82);
    EXPECT_EQ(q.takePile, kMeldPile);
    EXPECT_EQ(q.selectionMode, 1);
    EXPECT_EQ(q.texts[1], "!" + app.GetFragment("f_canasta_melden"));
    EXPECT_EQ(q.texts[3], "!" + app.GetFragment("f_canasta_fertig"));
    // Not yet melded: the heading names the points laid and the minimum.
    EXPECT_EQ(q.texts[0], "!0" + app.GetFragment("f_dialog_von") + "50" + app.GetFragment("f_canasta_mindestpunkt"));
    // An invalid meld is refused and the seat is asked again.
    Select(1, {K(rkAce, suClubs), K(rkKing, suSpades)});
    Answer(82);
    ASSERT_EQ(RunToPrompt(), 82);
    EXPECT_EQ(spi(kMeldPile).anzahl, 1);
}

TEST(CanastaFaces, PictureNumbersFollowTheRows) {
    CanastaBuildFaceTable();
    EXPECT_EQ(CanastaFaceNumber(rkTwo, 1), 9 * 5 + 1);
    EXPECT_EQ(CanastaFaceNumber(rkSeven, 4), 14 * 5 + 4);
    EXPECT_EQ(CanastaFaceNumber(rkTen, 2), 17 * 5 + 2);
    EXPECT_EQ(CanastaFaceNumber(rkJack, 3), 18 * 5 + 3);
    EXPECT_EQ(CanastaFaceNumber(rkAce, 1), 21 * 5 + 1);
    EXPECT_EQ(CanastaFaceNumber(rkJoker, 2), 22 * 5 + 2);
}

}  // namespace
