// Schnapsen and Sechsundsechzig's rule book, headless.
#include <gtest/gtest.h>

#include <vector>

#include "games/trick/schnapsen_rulebook.h"
#include "tests/rules/headless.h"

using SchnapsenRules = THeadlessRules;

namespace {

// The same numbering from 1 to 4 that Deck() runs through, so its loop covers all suits.
constexpr int kClubs = 1, kSpades = 2, kHearts = 3, kDiamonds = 4;

std::vector<TKarte> Deck(bool sixtySix) {
    std::vector<TKarte> d;
    // Relies on the ranks being consecutive up to the ace. Starting at the jack gives 5 x 4 = 20
    // cards, starting at the nine 6 x 4 = 24.
    for (int rank = schnapsen::LowestRank(sixtySix); rank <= rkAce; ++rank)
        for (int suit = 1; suit <= 4; ++suit)
            d.push_back(K(rank, suit));
    return d;
}

}  // namespace

// The nine counts nothing, so the four extra cards of Sechsundsechzig leave the total at 120. Each
// suit makes 2 + 3 + 4 + 10 + 11 = 30 in either game.
TEST_F(SchnapsenRules, TheDecksHold120AugenIn20Or24Cards) {
    const int points[][2] = {{rkNine, 0}, {rkJack, 2}, {rkQueen, 3}, {rkKing, 4}, {rkTen, 10}, {rkAce, 11}};
    for (const auto& p : points)
        EXPECT_EQ(schnapsen::CardPoints(p[0]), p[1]) << "rank " << p[0];
    EXPECT_EQ(Deck(false).size(), 20u);
    EXPECT_EQ(Deck(true).size(), 24u);
    EXPECT_EQ(schnapsen::HandPoints(Deck(false)), 120);
    EXPECT_EQ(schnapsen::HandPoints(Deck(true)), 120);
    EXPECT_EQ(schnapsen::DealtCards(false), 5);
    EXPECT_EQ(schnapsen::DealtCards(true), 6);
}

// Hearts are trumps in every row. The third argument of TrickWinner() is the seat that played the
// second card, and the result is a seat, not a position in the trick.
TEST_F(SchnapsenRules, TheSecondCardWinsByAHigherCardOfTheLedSuitOrAsTheOnlyTrump) {
    struct Case {
        const char* what;
        TKarte first, second;
        int winner;  // seat 2 plays the second card
    } cases[] = {
        {"the ten above the king", K(rkKing, kClubs), K(rkTen, kClubs), 2},
        {"the ace above the ten", K(rkTen, kClubs), K(rkAce, kClubs), 2},
        {"a lower card of the suit loses", K(rkAce, kClubs), K(rkTen, kClubs), 1},
        {"another plain suit never wins", K(rkJack, kClubs), K(rkAce, kSpades), 1},
        {"a trump beats the led ace", K(rkAce, kClubs), K(rkJack, kHearts), 2},
        {"a higher trump on a trump lead", K(rkQueen, kHearts), K(rkKing, kHearts), 2},
        {"a plain card on a trump lead loses", K(rkJack, kHearts), K(rkAce, kClubs), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(schnapsen::TrickWinner(c.first, c.second, 2, kHearts), c.winner) << c.what;
        // Plays the same two cards with the seats exchanged. The expression c.winner % 2 + 1 turns
        // 1 into 2 and 2 into 1, so a result tied to a fixed seat would fail in one of the two
        // checks.
        EXPECT_EQ(schnapsen::TrickWinner(c.first, c.second, 1, kHearts), c.winner % 2 + 1)
            << c.what << ", seats turned";
    }
}

// The king of clubs is led and hearts are trumps throughout. Under the strict rules the duties
// come in order: head the trick in its suit, else follow lower, else trump, else play anything.
// Most rows come in pairs that ask about both cards of one hand, so the forbidden and the
// compulsory card are both checked.
TEST_F(SchnapsenRules, OnceTheTalonIsClosedOrUsedUpTheTrickMustBeHeadedOrFollowedOrTrumped) {
    const TKarte led = K(rkKing, kClubs);
    struct Case {
        const char* what;
        // False while the talon is open, when any card may be played even if the suit could be
        // followed.
        bool strict;
        std::vector<TKarte> hand;
        TKarte card;
        bool allowed;
    } cases[] = {
        {"free play while the talon is open", false, {K(rkAce, kClubs), K(rkJack, kSpades)}, K(rkJack, kSpades), true},
        {"a higher card of the suit must be played",
         true,
         {K(rkAce, kClubs), K(rkJack, kClubs)},
         K(rkJack, kClubs),
         false},
        {"... and may be", true, {K(rkAce, kClubs), K(rkJack, kClubs)}, K(rkAce, kClubs), true},
        {"no higher card: the suit is followed",
         true,
         {K(rkJack, kClubs), K(rkAce, kHearts)},
         K(rkAce, kHearts),
         false},
        {"... with a lower card", true, {K(rkJack, kClubs), K(rkAce, kHearts)}, K(rkJack, kClubs), true},
        {"void: a trump must be played", true, {K(rkJack, kHearts), K(rkAce, kSpades)}, K(rkAce, kSpades), false},
        {"... any trump", true, {K(rkJack, kHearts), K(rkAce, kSpades)}, K(rkJack, kHearts), true},
        {"neither suit nor trump: any card", true, {K(rkTen, kSpades), K(rkAce, kDiamonds)}, K(rkAce, kDiamonds), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(schnapsen::MayPlay(c.card, led, HandOf(c.hand), c.strict, kHearts), c.allowed) << c.what;
}

// Returns the position of the card in the hand, counted from 1, and -1 when it is missing. The
// hand holds both trump nine and trump jack, so only the last argument, Sechsundsechzig or not,
// decides between positions 2 and 3.
TEST_F(SchnapsenRules, TheTrumpJackOrInSechsundsechzigTheNineIsExchanged) {
    const THand hand = HandOf({K(rkAce, kClubs), K(rkNine, kHearts), K(rkJack, kHearts)});
    EXPECT_EQ(schnapsen::ExchangeCard(hand, kHearts, false), 3);
    EXPECT_EQ(schnapsen::ExchangeCard(hand, kHearts, true), 2);
    EXPECT_EQ(schnapsen::ExchangeCard(hand, kClubs, false), -1) << "no trump jack";
}

// Both offers need an empty trick and free play. Beyond that, closing depends only on its option,
// while the exchange needs its option and the card in the hand.
TEST_F(SchnapsenRules, ClosingAndTheExchangeAreOfferedOnlyAtTheLeadWhileTheTalonIsOpen) {
    struct Case {
        const char* what;
        // In the same order as the arguments of LeadOffers(). All are plain bools, so a swapped
        // pair would compile without complaint.
        bool strict, trickEmpty, closingAllowed, exchangeAllowed, holdsExchangeCard;
        bool close, exchange;
    } cases[] = {
        {"both at the lead", false, true, true, true, true, true, true},
        {"no exchange card", false, true, true, true, false, true, false},
        {"as the options allow", false, true, false, false, true, false, false},
        {"not in answer to a card", false, false, true, true, true, false, false},
        {"not under the follow rules", true, true, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        const schnapsen::TLeadOffers o =
            schnapsen::LeadOffers(c.strict, c.trickEmpty, c.closingAllowed, c.exchangeAllowed, c.holdsExchangeCard);
        EXPECT_EQ(o.close, c.close) << c.what;
        EXPECT_EQ(o.exchange, c.exchange) << c.what;
    }
}

// MarriagePartner() takes and returns positions counted from 1, with 0 for no partner;
// ExchangeCard() above uses -1 for nothing found. A position past the hand also gives 0 and does
// not throw.
TEST_F(SchnapsenRules, AMarriageIsQueenAndKingOfASuitWorth40InTrumps) {
    const THand hand = HandOf({K(rkKing, kClubs), K(rkQueen, kSpades), K(rkQueen, kClubs), K(rkJack, kClubs)});
    EXPECT_EQ(schnapsen::MarriagePartner(hand, 1), 3) << "the king finds its queen";
    EXPECT_EQ(schnapsen::MarriagePartner(hand, 3), 1) << "the queen finds its king";
    EXPECT_EQ(schnapsen::MarriagePartner(hand, 2), 0) << "a queen without her king";
    EXPECT_EQ(schnapsen::MarriagePartner(hand, 4), 0) << "a jack";
    EXPECT_EQ(schnapsen::MarriagePartner(hand, 5), 0) << "past the hand";
    EXPECT_EQ(schnapsen::MarriageValue(K(rkQueen, kClubs), kClubs), 40);
    EXPECT_EQ(schnapsen::MarriageValue(K(rkQueen, kClubs), kHearts), 20);
    // A marriage counts once its seat has won a trick.
    EXPECT_EQ(schnapsen::CountedAugen(0, 40), 0);
    // The first argument is the Augen from tricks, the second those from marriages. With no Augen
    // from tricks the 40 stay uncounted; with 5 they add up to 45.
    EXPECT_EQ(schnapsen::CountedAugen(5, 40), 45);
}

// Three ways to the winner are tried: by Augen, by the last trick, and by the closer's success or
// failure. The points then depend on how few Augen the other side has. When the talon was closed,
// the totals at closing decide this and not the final ones: 50 at the end but 32 at closing still
// costs 2 points.
TEST_F(SchnapsenRules, TheGameEndsWithItsWinnerAndOneToThreeGamePoints) {
    using R = schnapsen::TEndReason;
    using P = schnapsen::TPointsReason;
    struct Case {
        const char* what;
        // The totals are indexed from 0, so the first entry is seat 1's. The totals at closing
        // stay empty in games that were not closed.
        schnapsen::TGameEndState state;
        // The bonus is given in Augen, the points in game points; only the last trick in
        // Sechsundsechzig brings the 10.
        int winner, points, bonus;
        R why;
        P extra;
        // The seat whose low Augen raised the points, or 0 when nothing did. Usually this is the
        // loser, but when the closer fails it is the winner, who had no Augen at closing.
        int extraSeat;
    } cases[] = {
        // sixtySix, closed, closer, lastTrickWinner, seatOnTurn, totals, totals at closing
        {"66 reached, the loser has 33 or more", {false, false, 0, 0, 1, {70, 40}, {}}, 1, 1, 0, R::augen, P::none, 0},
        {"the loser below 33", {false, false, 0, 0, 2, {20, 66}, {}}, 2, 2, 0, R::augen, P::under33, 1},
        {"the loser without Augen", {false, false, 0, 0, 1, {66, 0}, {}}, 1, 3, 0, R::augen, P::noAugen, 2},
        {"a tie goes to seat 2", {false, false, 0, 0, 1, {60, 60}, {}}, 2, 1, 0, R::augen, P::none, 0},
        {"Schnapsen: the last trick wins", {false, false, 0, 2, 1, {70, 50}, {}}, 2, 1, 0, R::lastTrick, P::none, 0},
        {"Sechsundsechzig: the seat on turn wins with 10 more",
         {true, false, 0, 1, 1, {50, 30}, {}},
         1,
         2,
         10,
         R::lastTrickBonus,
         P::under33,
         2},
        {"the closer reaches 66", {false, true, 1, 0, 2, {66, 40}, {20, 40}}, 1, 1, 0, R::closerReached, P::none, 0},
        {"... against a loser below 33 when closing",
         {false, true, 2, 0, 1, {50, 70}, {32, 40}},
         2,
         2,
         0,
         R::closerReached,
         P::under33AtClosing,
         1},
        {"... against a loser without Augen when closing",
         {false, true, 2, 0, 1, {20, 70}, {0, 40}},
         2,
         3,
         0,
         R::closerReached,
         P::noAugenAtClosing,
         1},
        {"the closer fails: 2 points to the other seat",
         {false, true, 1, 0, 1, {60, 50}, {40, 10}},
         2,
         2,
         0,
         R::closerFailed,
         P::none,
         0},
        {"... 3 when that seat had no Augen when closing",
         {false, true, 1, 0, 1, {60, 50}, {40, 0}},
         2,
         3,
         0,
         R::closerFailed,
         P::noAugenAtClosing,
         2},
    };
    for (const Case& c : cases) {
        const schnapsen::TGameEnd end = schnapsen::GameEnd(c.state);
        EXPECT_EQ(end.winner, c.winner) << c.what;
        EXPECT_EQ(end.points, c.points) << c.what;
        EXPECT_EQ(end.bonus, c.bonus) << c.what;
        EXPECT_EQ(end.why, c.why) << c.what;
        EXPECT_EQ(end.extra, c.extra) << c.what;
        EXPECT_EQ(end.extraSeat, c.extraSeat) << c.what;
    }
}

// Countdown() subtracts the points won from those still needed: 7 - 3 leaves 4. Reaching 0
// exactly, as with 1 - 1, is already a Bummerl, and a surplus is cut off and not carried over.
TEST_F(SchnapsenRules, TheGamePointsCountDownABummerl) {
    const schnapsen::TCountdown on = schnapsen::Countdown(7, 3);
    EXPECT_EQ(on.remaining, 4);
    EXPECT_FALSE(on.bummerl);
    const schnapsen::TCountdown won = schnapsen::Countdown(2, 3);
    EXPECT_EQ(won.remaining, 0) << "never below nought";
    EXPECT_TRUE(won.bummerl);
    EXPECT_TRUE(schnapsen::Countdown(1, 1).bummerl);
    // Takes the Bummerl won and the number needed for the match.
    EXPECT_TRUE(schnapsen::MatchOver(2, 2));
    EXPECT_FALSE(schnapsen::MatchOver(1, 2));
}
