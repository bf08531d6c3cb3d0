// Schnapsen's rule book: card points, the trick winner, strict and free play, the exchange card,
// the points label of a trick pile, the option numbers and the deck of both variants.
#include <map>
#include <set>

#include "core/cardsort.h"
#include "core/gamedialogs.h"
#include "framework/qlxrandom.h"
#include "platform/encoding.h"
#include "tests/schnapsen/snptest.h"

namespace {

// Checks Schnapsen's rule functions one at a time on small hands and piles laid out by hand, with
// no game running. Hand builds a separate hand for functions that take one as an argument, while
// SetPile writes into the global table for functions that look at the piles themselves. The
// fixture makes hearts trump for two seats, so clubs, spades and diamonds are plain suits unless a
// test changes that. State and piles are reset around a test because they are global.
class Rules : public ::testing::Test {
protected:
    Rules() {
        ResetSchnapsen();
        cg.gameType = gtSchnapsen;
        SeatCount = 2;
        SchnapsenSt().trumpSuit = suHearts;
    }
    ~Rules() override { ResetSchnapsen(); }
    // The cards get slots in the order given, counted from 1. The positions expected by the tests
    // below rely on that.
    static THand Hand(std::initializer_list<TKarte> cards) {
        THand h;
        for (TKarte c : cards)
            handaddk(h, c);
        return h;
    }
    // Replaces the pile's contents. Cards and count are written straight into the record, so
    // handsyncfromcards has to run after both are complete.
    static void SetPile(int pile, std::initializer_list<TKarte> cards) {
        TSpieler& p = TablePile(pile);
        p.anzahl = 0;
        for (TKarte c : cards)
            p.slot(++p.anzahl).karte = c;
        handsyncfromcards(p);
    }
};

TEST_F(Rules, CardPointsByRank) {
    // Seven and two are in neither variant's deck, yet the lookup must still answer 0 for them.
    const std::map<int, int> points = {{rkNine, 0}, {rkJack, 2}, {rkQueen, 3}, {rkKing, 4},
                                       {rkTen, 10}, {rkAce, 11}, {rkSeven, 0}, {rkTwo, 0}};
    for (const auto& [rank, p] : points)
        EXPECT_EQ(SchnapsenCardPoints(rank), p) << "rank " << rank;
}

TEST_F(Rules, TheNineOfSixtySixLosesToEveryCardOfItsSuit) {
    SchnapsenSt().variant = 1;
    // Clubs are plain and both cards share the suit, so rank alone decides. The nine loses whether
    // it is led or played second.
    for (int r = rkJack; r <= rkAce; ++r) {
        EXPECT_EQ(SchnapsenTrickWinner(K(rkNine, suClubs), K(r, suClubs), 2), 2) << r;
        EXPECT_EQ(SchnapsenTrickWinner(K(r, suClubs), K(rkNine, suClubs), 2), 1) << r;
    }
}

TEST_F(Rules, TrickWinner) {
    struct Case {
        TKarte first, second;
        int winner;  // the second card is seat 2's
    };
    // Hearts are trump. The second row also fixes the order of ranks: the ten beats the king.
    const Case cases[] = {
        {K(rkKing, suClubs), K(rkAce, suClubs), 2},     // higher of the led suit
        {K(rkTen, suClubs), K(rkKing, suClubs), 1},     // lower of the led suit
        {K(rkAce, suClubs), K(rkJack, suHearts), 2},    // a trump on a plain card
        {K(rkJack, suHearts), K(rkAce, suClubs), 1},    // a plain card on a trump
        {K(rkAce, suClubs), K(rkAce, suSpades), 1},     // another plain suit
        {K(rkQueen, suHearts), K(rkTen, suHearts), 2},  // trump on trump
    };
    for (const Case& c : cases)
        EXPECT_EQ(SchnapsenTrickWinner(c.first, c.second, 2), c.winner)
            << int(c.first.rank) << "/" << int(c.first.suit) << " " << int(c.second.rank) << "/" << int(c.second.suit);
    // The trick on the table is judged for the seat on turn, who played the second card.
    SetPile(kSnpTrick, {K(rkTen, suSpades), K(rkJack, suHearts)});
    // Seat 1 is on turn and therefore played the second card, the trump jack, which takes the ten
    // of spades.
    cg.gs.akspieler = 1;
    EXPECT_EQ(SchnapsenTrickWinnerOnTable(), 1);
    // With a single card on the table there is no winner yet, which is reported as 0.
    SetPile(kSnpTrick, {K(rkTen, suSpades)});
    EXPECT_EQ(SchnapsenTrickWinnerOnTable(), 0);
}

TEST_F(Rules, StrictPlayAndFreePlay) {
    const TKarte led = K(rkKing, suClubs);
    struct Case {
        const char* what;
        THand hand;
        TKarte candidate;
        bool strictAllowed;
    };
    // The king of clubs is led. The rows follow the strict order of duties: beat it in its suit,
    // else follow suit, else trump, else play any card.
    const Case cases[] = {
        {"must beat the led card", Hand({K(rkAce, suClubs), K(rkJack, suClubs)}), K(rkJack, suClubs), false},
        {"beats the led card", Hand({K(rkAce, suClubs), K(rkJack, suClubs)}), K(rkAce, suClubs), true},
        {"follows without a higher card", Hand({K(rkJack, suClubs), K(rkAce, suHearts)}), K(rkJack, suClubs), true},
        {"may not trump while it can follow", Hand({K(rkJack, suClubs), K(rkAce, suHearts)}), K(rkAce, suHearts),
         false},
        {"must trump without the suit", Hand({K(rkAce, suSpades), K(rkJack, suHearts)}), K(rkAce, suSpades), false},
        {"trumps without the suit", Hand({K(rkAce, suSpades), K(rkJack, suHearts)}), K(rkJack, suHearts), true},
        {"any card without suit and trump", Hand({K(rkAce, suSpades), K(rkJack, suDiamonds)}), K(rkJack, suDiamonds),
         true},
    };
    for (const Case& c : cases) {
        // The same candidate is tried under both rules. Free play must accept even the cards that
        // strict play refuses.
        EXPECT_EQ(SchnapsenLegalCard(c.candidate, led, c.hand, true), c.strictAllowed) << c.what;
        EXPECT_TRUE(SchnapsenLegalCard(c.candidate, led, c.hand, false)) << c.what << " (free play)";
    }
    // Free play: discarding a plain card on a led trump while holding a higher trump.
    const THand trumps = Hand({K(rkAce, suHearts), K(rkJack, suSpades)});
    EXPECT_TRUE(SchnapsenLegalCard(K(rkJack, suSpades), K(rkKing, suHearts), trumps, false));
    // Strict play demands the ace of hearts here, as it follows the led king and beats it.
    EXPECT_FALSE(SchnapsenLegalCard(K(rkJack, suSpades), K(rkKing, suHearts), trumps, true));
}

TEST_F(Rules, CardChecksOfTheTable) {
    SetPile(1, {K(rkAce, suClubs), K(rkJack, suClubs), K(rkAce, suHearts)});
    cg.gs.akspieler = 1;
    cg.gs.phase = 4;
    SchnapsenSt().strict = 1;
    // A copy of slot 2. Slot 1 holds the ace of clubs, which can beat the king laid down below, so
    // strict play must refuse the jack.
    TCardSlot jack = TablePile(1).slot(2);
    // Leading: any card.
    EXPECT_TRUE(schnapsen::CardSelectable(jack));
    SetPile(kSnpTrick, {K(rkKing, suClubs)});
    EXPECT_FALSE(schnapsen::CardSelectable(jack));
    EXPECT_TRUE(schnapsen::CardSelectable(TablePile(1).slot(1)));
    EXPECT_FALSE(schnapsen::MoveAllowed(jack.karte, K(rkKing, suClubs)));
    // The ace would be legal against the king, so the refusal comes from the phase alone.
    cg.gs.phase = 1;
    EXPECT_FALSE(schnapsen::MoveAllowed(K(rkAce, suClubs), K(rkKing, suClubs)));
}

TEST_F(Rules, ExchangeCardIsTheTrumpJackOrInSixtySixTheNine) {
    // The jack lies in slot 2 and the nine in slot 3, so the slot returned tells which rank the
    // variant looks for.
    SetPile(1, {K(rkAce, suClubs), K(rkJack, suHearts), K(rkNine, suHearts)});
    EXPECT_EQ(SchnapsenTrumpExchangeCard(1), 2);
    SchnapsenSt().variant = 1;
    EXPECT_EQ(SchnapsenTrumpExchangeCard(1), 3);
    // The hand holds no nine of clubs, so there is nothing to exchange and the result is -1.
    SchnapsenSt().trumpSuit = suClubs;
    EXPECT_EQ(SchnapsenTrumpExchangeCard(1), -1);
    // A seat number outside the valid range raises an exception and does not return -1.
    EXPECT_THROW(SchnapsenTrumpExchangeCard(21), ERangeError);
}

TEST_F(Rules, PointsLabelCountsMarriagesFromTheFirstTrick) {
    // Marriage points are entered before any trick is won. The label shows them in brackets, but
    // they do not count towards the total until the pile holds cards.
    SchnapsenSt().marriagePoints[0] = 40;
    std::string text;
    SchnapsenSeatPointsText(7, text);
    EXPECT_EQ(text, "(40)");
    SchnapsenUpdateTotals();
    EXPECT_EQ(SchnapsenSt().total[0], 0);
    // Ace 11 and jack 2 make 13, and the waiting 40 now counts: 53. That is below 66, so
    // SchnapsenUpdateTotals returns false.
    SetPile(7, {K(rkAce, suClubs), K(rkJack, suClubs)});
    SchnapsenSeatPointsText(7, text);
    EXPECT_EQ(text, "53");
    EXPECT_FALSE(SchnapsenUpdateTotals());
    EXPECT_EQ(SchnapsenSt().total[0], 53);
    // The cards give 11 + 2 + 10 + 4 = 27, and with the 40 that makes 67. Having reached 66, the
    // update returns true.
    SetPile(7, {K(rkAce, suClubs), K(rkJack, suClubs), K(rkTen, suClubs), K(rkKing, suSpades)});
    EXPECT_TRUE(SchnapsenUpdateTotals());
    EXPECT_EQ(SchnapsenSeatTotal(7), 67);
}

TEST_F(Rules, MarriagePartnerAndValue) {
    const THand h = Hand({K(rkQueen, suHearts), K(rkAce, suClubs), K(rkKing, suHearts), K(rkKing, suClubs)});
    // The partner is returned as a slot number: the queen in slot 1 finds the king in slot 3 and
    // the reverse. 0 means that there is no partner, as for the ace in slot 2.
    EXPECT_EQ(SchnapsenMarriagePartner(h, 1), 3);
    EXPECT_EQ(SchnapsenMarriagePartner(h, 3), 1);
    EXPECT_EQ(SchnapsenMarriagePartner(h, 4), 0);  // no queen of clubs
    EXPECT_EQ(SchnapsenMarriagePartner(h, 2), 0);
    // A marriage in trumps is worth 40, one in another suit 20. Either of its two cards gives the
    // value.
    EXPECT_EQ(SchnapsenMarriageValue(K(rkQueen, suHearts)), 40);
    EXPECT_EQ(SchnapsenMarriageValue(K(rkKing, suClubs)), 20);
}

TEST_F(Rules, HandFindCardTestsAndCombinations) {
    // The arguments after the hand are the first test, its value, the second value, the second
    // test and the way to combine them, with -1 for no second test. The result is a slot or -1.
    // For the exclusive or, the jack of clubs meets both tests and the other cards neither, so
    // nothing is found.
    const THand h = Hand({K(rkJack, suClubs), K(rkAce, suSpades), K(rkKing, suHearts)});
    EXPECT_EQ(HandFindCard(h, 7, suSpades, 0, 0, -1), 2);           // suit alone
    EXPECT_EQ(HandFindCard(h, 7, suHearts, rkQueen, 2, 1), 3);      // suit and higher rank
    EXPECT_EQ(HandFindCard(h, 7, suHearts, rkKing, 4, 1), -1);      // suit and lower rank
    EXPECT_EQ(HandFindCard(h, 1, rkAce, suClubs, 7, 2), 1);         // rank or suit
    EXPECT_EQ(HandFindCard(h, 1, rkJack, suClubs, 7, 3), -1);       // exclusive or
    EXPECT_EQ(HandFindCard(h, 1, rkJack, suClubs, 7, 4), 2);        // neither
    EXPECT_EQ(HandFindCard(h, 1, rkJack, suClubs, 7, 5), 2);        // not both
    EXPECT_TRUE(HandHasCard(h, 12, suHearts, 0, 0, -1));             // a suit unequal to hearts
    EXPECT_FALSE(HandHasCard(h, 10, suClubs, 0, 0, -1));             // no suit below clubs
}

TEST_F(Rules, OptionNumbers) {
    // The number at the start of the entry is taken. A text without one gives 99999, which the
    // options reader must turn into kSnpNoLimitBummerl.
    EXPECT_EQ(SchnapsenOptionNumber("7 Punkte"), 7);
    EXPECT_EQ(SchnapsenOptionNumber("100 Bummerl"), 100);
    EXPECT_EQ(SchnapsenOptionNumber("Keine Grenze"), 99999);
    EXPECT_EQ(SchnapsenOptionNumber(""), 99999);
}

TEST_F(Rules, OptionsReaderMapsNoLimit) {
    TQLXApplication app(false);
    const int d = app.CreateDialog(0, 0, 400, 300, true, "Schnapsen", false, 0, "", 1);
    // CreateElement takes no dialog argument, so the new dialog must be made current before its
    // controls are created.
    app.SetCurrentDialog(d);
    TGameDialogIds& ids = GameDialogs(gtSchnapsen);
    ids.optionsDialog = d;
    ids.roundsList = app.CreateElement(ekSpinnerList, 10, 10, "", 200, 30, 0, 1);
    app.AddString(ids.roundsList, "3 Bummerl", 0);
    app.AddString(ids.roundsList, "Keine Grenze", 0);
    ids.pointsList = app.CreateElement(ekSpinnerList, 10, 50, "", 200, 30, 0, 1);
    app.AddString(ids.pointsList, "7 Punkte", 0);
    app.AddString(ids.pointsList, "11 Punkte", 0);
    const int close = app.CreateElement(ekCheckBox, 10, 90, plat::W1252("Sperren des Talons (Zudrehen) erlaubt "), 200,
                                        30, 0, 1);
    // The reader finds this box by its registered name. No exchange box is registered, and
    // exchangeAllowed is therefore expected to be 0.
    NameOptionControl(gtSchnapsen, "closing", close);
    app.SetChecked(d, close, true);

    app.SetTopIndex(d, ids.roundsList, 1);
    app.SetTopIndex(d, ids.pointsList, 2);
    schnapsen::ReadOptions();
    EXPECT_EQ(SchnapsenSt().bummerlLimit, 3);
    EXPECT_EQ(SchnapsenSt().pointsPerBummerl, 11);
    EXPECT_EQ(SchnapsenSt().closingAllowed, 1);
    EXPECT_EQ(SchnapsenSt().exchangeAllowed, 0);
    EXPECT_EQ(SeatCount, 2);
    app.SetTopIndex(d, ids.roundsList, 2);
    schnapsen::ReadOptions();
    EXPECT_EQ(SchnapsenSt().bummerlLimit, kSnpNoLimitBummerl);
    // The dialog numbers are global and would otherwise still refer to this test's dialog after
    // its application is gone.
    ClearGameDialogs();
}

TEST_F(Rules, DeckSlotsOfBothVariants) {
    for (int variant : {0, 1}) {
        SchnapsenSt().variant = static_cast<uint8_t>(variant);
        // A fixed seed makes the deck the same on each run.
        RandSeed(5);
        SchnapsenBuildDeck();
        const TSpieler& talon = TablePile(kSnpTalon);
        const int low = variant ? rkNine : rkJack;
        // Four suits of five ranks make 20 cards; the nines of the other variant bring them to 24.
        EXPECT_EQ(talon.anzahl, variant ? 24 : 20);
        std::set<std::pair<int, int>> seen;
        for (int i = 1; i <= talon.anzahl; ++i) {
            const TKarte c = talon.slot(i).karte;
            EXPECT_GE(c.rank, low);
            EXPECT_LE(c.rank, rkAce);
            seen.insert({c.rank, c.suit});
        }
        // A repeated card would enter the set once and leave it smaller than the pile.
        EXPECT_EQ(static_cast<int>(seen.size()), talon.anzahl) << "a card twice";
    }
}

TEST_F(Rules, SortKeysPutSuitOneFirstThenRank) {
    SchnapsenSortKeys();
    // The hundreds carry the suit and the rest the rank, so suit outweighs rank: a jack of clubs
    // sorts above an ace of spades.
    EXPECT_EQ(CardOrderTable.at(1, rkAce), 408);
    EXPECT_EQ(CardOrderTable.at(4, rkJack), 104);
    EXPECT_TRUE(mehrwertn(K(rkJack, suClubs), K(rkAce, suSpades)));
}

TEST_F(Rules, SeatsAfterAndBeforeWithTwoPlayers) {
    // The argument is the number of steps from the seat on turn. With two seats, one step either
    // way reaches the other seat, and two steps lead back.
    cg.gs.akspieler = 1;
    EXPECT_EQ(SchnapsenNextSeat(1), 2);
    EXPECT_EQ(SchnapsenPrevSeat(1), 2);
    cg.gs.akspieler = 2;
    EXPECT_EQ(SchnapsenNextSeat(1), 1);
    EXPECT_EQ(SchnapsenNextSeat(2), 2);
}

}  // namespace
