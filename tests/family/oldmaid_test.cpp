// Old Maid: the deal of the whole deck, the pairs with and without the colour rule, the seat a
// card is drawn from, the refused draws, and the round's loser.
#include "games/family/oldmaid.h"
#include "tests/family/familytest.h"

namespace {

// These tests check the game in two ways: some place cards by hand and call a rule function
// directly, others play a match on the card table and look at the piles after a prompt. Both work
// on the one state behind OldMaidSt(), which the fixture replaces before and after a test so that
// no setting leaks into the next. In a played match StartMatch comes first, then RunToDraw or
// RunToPrompt moves it on, and moves are given while a prompt waits. Seats, piles and slots count
// from 1.
class OldMaid : public FamilyTableTest {
protected:
    OldMaid() {
        oldmaid::Register();
        OldMaidSt() = TOldMaidState();
    }
    ~OldMaid() override { OldMaidSt() = TOldMaidState(); }
    // Writes the settings and the seat count before StartGame so that the deal can use them. It
    // stops short of the first prompt, so the caller has to run the table on. Card 1 leaves the
    // queen of spades as the odd card, card 2 the joker.
    void StartMatch(int seats, int oldMaidCard, bool anySeat) {
        TOldMaidState& st = OldMaidSt();
        st.oldMaidCard = oldMaidCard;
        st.anySeat = anySeat ? 1 : 0;
        SeatCount = seats;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtOldMaid, 0, false);
        cg.StartGame();
        cg.gs.computerOff = 1;
    }
    // Lays down every pair of the opening until the first draw is asked for.
    void RunToDraw() {
        // The 53 cards of the larger deck hold at most 26 pairs, so 100 rounds are ample and an
        // opening that never ends fails instead of hanging.
        for (int n = 0; n < 100; ++n) {
            const int p = RunToPrompt();
            if (p == kOldMaidPromptDraw)
                return;
            // A failed assertion here leaves just this helper; the caller must ask
            // HasFatalFailure() before going on.
            ASSERT_EQ(p, kOldMaidPromptPair);
            Answer(kOldMaidPromptPair);
        }
        FAIL() << "no draw";
    }
    // The pair the seat on turn would lay down, as rank/suit pairs.
    static std::vector<TKarte> Pair() {
        // pairHand holds what the latest OldMaidFindPair() found, so that call has to come first.
        // No pair gives an empty vector.
        std::vector<TKarte> v;
        const THand& h = OldMaidSt().pairHand;
        for (int i = 1; i <= h.anz; ++i)
            v.push_back(K(h.k(i).rank, h.k(i).suit));
        return v;
    }
    static int HandTotal() {
        int n = 0;
        for (int s = 1; s <= SeatCount; ++s)
            n += spi(s).anzahl;
        return n;
    }
};

TEST_F(OldMaid, TheWholeDeckIsDealtTheFirstSeatsGetTheRest) {
    // Each deck leaves one card over, which goes to seat 1: 49 cards for 3 seats are 3 * 16 + 1,
    // so 17, 16, 16.
    const struct {
        int seats, card;
        std::vector<int> hands;
    } cases[] = {{3, 1, {17, 16, 16}}, {2, 2, {27, 26}}, {6, 1, {9, 8, 8, 8, 8, 8}}, {4, 2, {14, 13, 13, 13}}};
    for (const auto& c : cases) {
        OldMaidSt().oldMaidCard = c.card;
        // No deal has run yet, so the deck size that goes with the card is set by hand.
        OldMaidSt().deckSize = c.card == 2 ? 53 : 49;
        SeatCount = c.seats;
        std::vector<int> hands;
        for (int s = 1; s <= c.seats; ++s)
            hands.push_back(OldMaidCardsFor(s));
        EXPECT_EQ(hands, c.hands) << c.seats << " seats";
    }
    StartMatch(3, 1, false);
    ASSERT_GT(RunToPrompt(), 0);
    EXPECT_EQ(OldMaidSt().deckSize, 49);
    int queens = 0, spadeQueen = 0;
    // The count takes in piles beyond the three hands, so a surplus queen lying elsewhere would be
    // noticed too.
    for (int p : {1, 2, 3, 15, 16, 17, 12})
        for (int i = 1; i <= spi(p).anzahl; ++i) {
            const TKarte c = spi(p).slot(i).karte;
            queens += c.rank == rkQueen;
            spadeQueen += c.rank == rkQueen && c.suit == suSpades;
        }
    EXPECT_EQ(queens, 1);
    EXPECT_EQ(spadeQueen, 1);
}

TEST_F(OldMaid, PairsFollowTheColourRule) {
    SeatCount = 2;
    cg.gs.akspieler = 1;
    // With the colour rule a red and a black king do not match, so a third king in diamonds pairs
    // with the hearts and skips the clubs. Without it equal rank is enough, yet two jokers still
    // make no pair.
    const struct {
        bool colour;
        std::vector<TKarte> hand;
        std::vector<TKarte> pair;
    } cases[] = {
        {true, {K(rkKing, suHearts), K(rkKing, suClubs)}, {}},
        {true, {K(rkKing, suHearts), K(rkKing, suClubs), K(rkKing, suDiamonds)},
         {K(rkKing, suHearts), K(rkKing, suDiamonds)}},
        {true, {K(rkKing, suHearts), K(rkKing, suSpades), K(rkKing, suClubs), K(rkJoker, 1)},
         {K(rkKing, suSpades), K(rkKing, suClubs)}},
        {false, {K(rkTwo, suHearts), K(rkKing, suHearts), K(rkKing, suClubs)},
         {K(rkKing, suHearts), K(rkKing, suClubs)}},
        {false, {K(rkJoker, 1), K(rkJoker, 2)}, {}},
    };
    for (const auto& c : cases) {
        OldMaidSt().colourRule = c.colour ? 1 : 0;
        SetPile(1, c.hand);
        const int rank = OldMaidFindPair();
        EXPECT_EQ(Pair(), c.pair);
        EXPECT_EQ(rank, c.pair.empty() ? 0 : c.pair[0].rank);
    }
}

TEST_F(OldMaid, WithTheJokerAndColoursEveryRankLeavesTwoPairsAndTheJokerStays) {
    SeatCount = 2;
    cg.gs.akspieler = 1;
    OldMaidSt().colourRule = 1;
    std::vector<TKarte> hand = {K(rkJoker, suClubs)};
    // Three ranks in four suits make twelve cards, hence six pairs, and the joker is the
    // thirteenth.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank : {rkAce, rkKing, rkTwo})
            hand.push_back(K(rank, suit));
    int pairs = 0;
    for (; pairs < 20; ++pairs) {
        // Finding a pair does not take it out of this local hand, so the loop erases it and lays
        // out the remainder again.
        SetPile(1, hand);
        if (OldMaidFindPair() == 0)
            break;
        const std::vector<TKarte> pair = Pair();
        EXPECT_EQ(pair[0].suit == suClubs || pair[0].suit == suSpades, pair[1].suit == suClubs || pair[1].suit == suSpades);
        for (TKarte c : pair)
            hand.erase(std::find(hand.begin(), hand.end(), c));
    }
    EXPECT_EQ(pairs, 6);
    ASSERT_EQ(hand.size(), 1u);
    EXPECT_EQ(hand[0].rank, rkJoker);
}

TEST_F(OldMaid, TheCardComesFromTheNearestSeatToTheRightThatHoldsCards) {
    SeatCount = 4;
    for (int s = 1; s <= 4; ++s)
        SetPile(s, {K(rkTwo, s)});
    // From seat 1 the search wraps to seat 4, then goes down to 3 and 2; 0 means that no other
    // seat has cards.
    cg.gs.akspieler = 1;
    EXPECT_EQ(OldMaidFirstSeatWithCards(), 4);
    SetPile(4, {});
    EXPECT_EQ(OldMaidFirstSeatWithCards(), 3);
    SetPile(3, {});
    SetPile(2, {});
    EXPECT_EQ(OldMaidFirstSeatWithCards(), 0) << "nobody left to draw from";
    EXPECT_EQ(OldMaidLastCardSeat(), 1);
    EXPECT_EQ(OldMaidLostCards(1), -1);
    EXPECT_EQ(OldMaidLostCards(2), 0);
}

TEST_F(OldMaid, ADrawFromASeatOrPlaceTheRuleDoesNotAllowIsRefused) {
    for (bool anySeat : {false, true}) {
        StartMatch(3, 1, anySeat);
        RunToDraw();
        if (HasFatalFailure())
            return;
        const int self = cg.gs.akspieler;
        const int right = OldMaidFirstSeatWithCards();
        ASSERT_NE(right, 0);
        // The three seat numbers add up to 6: with seat 2 drawing from seat 1, the third is 6 - 2
        // - 1 = 3.
        const int other = 6 - self - right;  // the third seat
        // One place past the end of the hand, place 0, the drawer's own hand, and seat numbers
        // below and above the table.
        const struct {
            int seat, position;
        } refused[] = {{right, spi(right).anzahl + 1}, {right, 0}, {self, 1}, {0, 1}, {7, 1}};
        for (const auto& m : refused) {
            const int before = spi(self).anzahl;
            cg.SubmitMove(mkPlayCard, m.seat, m.position, nullptr, true, false);
            ASSERT_EQ(RunToPrompt(), kOldMaidPromptDraw) << "the seat is asked again";
            EXPECT_EQ(cg.gs.akspieler, self);
            EXPECT_EQ(spi(self).anzahl, before) << "seat " << m.seat << " card " << m.position;
        }
        // The third seat is not the right-hand neighbour: only "any seat" lets it be drawn from.
        const int source = anySeat && spi(other).anzahl > 0 ? other : right;
        if (!anySeat && spi(other).anzahl > 0) {
            cg.SubmitMove(mkPlayCard, other, 1, nullptr, true, false);
            ASSERT_EQ(RunToPrompt(), kOldMaidPromptDraw);
        }
        const int sourceBefore = spi(source).anzahl;
        // Noted before the move, because the card leaves this slot when it is drawn.
        const TKarte drawn = spi(source).slot(1).karte;
        cg.SubmitMove(mkPlayCard, source, 1, nullptr, true, false);
        const int p = RunToPrompt();
        EXPECT_TRUE(p == kOldMaidPromptPair || p == kOldMaidPromptDraw || p == -1) << p;
        EXPECT_EQ(spi(source).anzahl, sourceBefore - 1);
        EXPECT_GT(PileSlotOf(self, drawn), 0) << "the card drawn joined the drawer's hand";
        // Repeats the fixture's set-up so the second pass does not start from the first one's
        // match.
        Reset();
        oldmaid::Register();
        OldMaidSt() = TOldMaidState();
    }
}

TEST_F(OldMaid, TheLoserHoldsTheOldMaidAndLosesOnePoint) {
    StartMatch(2, 2, false);
    cg.gs.computerOff = 0;
    cg.SetSeatKind(1, skComputer);
    OldMaidSt().opt.pointsLimit = 0;
    int n = 0;
    // The table plays itself here, seat 1 included; the frame limit stops a match that would not
    // end.
    while (MenuButtonMode != 2 && n++ < 20000)
        Frame();
    ASSERT_EQ(MenuButtonMode, 2);
    ASSERT_EQ(HandTotal(), 1);
    const int loser = cg.gs.akspieler;
    EXPECT_EQ(spi(loser).slot(1).karte.rank, rkJoker);
    for (int s = 1; s <= 2; ++s)
        EXPECT_EQ(cg.GetTableInt(1, s), s == loser ? -1 : 0);
    // The check matters when seat 2 loses, since seat 1 passes it in either case.
    EXPECT_TRUE(oldmaid::HandFaceUp(loser) || loser == 1) << "the loser's last card is shown";
}

// The round's result names the loser's one lost round in the singular, "-1 Punkt".
TEST_F(OldMaid, TheResultSaysMinusOnePointInTheSingular) {
    FamilySetPlayers(3);
    cg.gs.akspieler = 3;
    TGameResult r;
    r.winner = 3;
    r.scores[3] = -1;
    const std::string text = oldmaid::ResultText(r);
    EXPECT_NE(text.find(": -1 Punkt"), std::string::npos) << text;
    // The search above would also match the plural, which begins with the same letters, so the
    // plural is ruled out separately.
    EXPECT_EQ(text.find("Punkte"), std::string::npos) << text;
}

}  // namespace
