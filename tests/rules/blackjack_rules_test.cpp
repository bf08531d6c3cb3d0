// Blackjack and Siebzehn und Vier's rule book, headless: hand values and bust, the dealer's play,
// the outcome against the dealer with its payout, the bet steps, doubling, the shoe and the match.
#include <gtest/gtest.h>

#include <vector>

#include "games/casino/blackjack_rulebook.h"
#include "tests/rules/headless.h"

using BlackjackRules = THeadlessRules;
using namespace blackjack;

namespace {

// Suits run round from clubs, so up to four equal ranks in a row are different cards; the fifth
// card has the first one's suit again.
std::vector<TKarte> Ranks(std::initializer_list<int> ranks) {
    std::vector<TKarte> cards;
    int suit = suClubs;
    for (int r : ranks) {
        cards.push_back(K(r, suit));
        suit = suit % 4 + 1;
    }
    return cards;
}

// The dealer of Blackjack plays out its hand by the rule, drawing the given cards in turn.
std::vector<TKarte> DealerPlays(std::vector<TKarte> hand, const std::vector<TKarte>& shoe, bool hitSoft17) {
    // The rule is asked again with the current hand before each card. Play also ends when the shoe
    // runs out, so a row that tests stopping needs a card left over.
    for (const TKarte& next : shoe) {
        if (!BlackjackDealerDraws(BlackjackCardsValue(hand, -1, false), BlackjackCardsSoft17(hand), hitSoft17))
            break;
        hand.push_back(next);
    }
    return hand;
}

}  // namespace

// One ace at most counts 11, and only while the hand stays within 21: four aces and four twos make
// 4 + 8 = 12, since a high ace would give 22. In the variant an ace stays 11, except that exactly
// two aces make 21 instead of 22.
TEST_F(BlackjackRules, AcesCountHighUntilTheyWouldBustAndTheVariantsAceNever) {
    struct Row {
        std::vector<TKarte> cards;
        bool variant;
        int value;
        bool bust;
    };
    const Row rows[] = {
        {Ranks({rkAce, rkFive}), false, 16, false},
        {Ranks({rkAce, rkFive, rkKing}), false, 16, false},  // the soft 16 turns hard
        {Ranks({rkAce, rkFive, rkFive}), false, 21, false},
        {Ranks({rkAce, rkAce, rkAce, rkAce, rkTwo, rkTwo, rkTwo, rkTwo}), false, 12, false},
        {Ranks({rkKing, rkQueen, rkFive}), false, 25, true},
        {Ranks({rkKing, rkQueen, rkJack}), true, 9, false},  // 4 + 3 + 2
        {Ranks({rkAce, rkKing, rkSeven}), true, 22, true},   // the ace stays 11
        {Ranks({rkAce, rkAce}), true, 21, false},
        {Ranks({rkAce, rkAce, rkAce}), true, 33, true},  // only two aces alone are 21
    };
    for (const Row& r : rows) {
        const int value = BlackjackCardsValue(r.cards, -1, r.variant);
        // The loop variable refers into the array, so the pointer difference is the row's index,
        // counted from 0.
        EXPECT_EQ(value, r.value) << "row " << (&r - rows);
        EXPECT_EQ(BlackjackBust(value), r.bust) << "row " << (&r - rows);
    }
}

TEST_F(BlackjackRules, TheDealerDrawsBelowSeventeenAndOnASoftSeventeenOnlyWhenSetSo) {
    struct Row {
        const char* what;
        std::vector<TKarte> hand, shoe;
        bool hitSoft17;
        int cards, total;
    };
    // Card count and total together show where the dealer stopped. Ace and six with a king become
    // a hard 17, and the two stays in the shoe. Ten and two go 12, 15, 24, and the last two is not
    // drawn.
    const Row rows[] = {
        {"a soft 17 stands", Ranks({rkAce, rkSix}), Ranks({rkKing}), false, 2, 17},
        {"a soft 17 draws when set so", Ranks({rkAce, rkSix}), Ranks({rkKing, rkTwo}), true, 3, 17},
        {"only an ace and a six are a soft 17", Ranks({rkAce, rkFive}), Ranks({rkAce, rkKing}), true, 3, 17},
        {"a 16 draws, the ace counted low", Ranks({rkTen, rkSix}), Ranks({rkAce, rkNine}), false, 3, 17},
        {"the dealer draws into a bust", Ranks({rkTen, rkTwo}), Ranks({rkThree, rkNine, rkTwo}), false, 4, 24},
    };
    for (const Row& r : rows) {
        const std::vector<TKarte> hand = DealerPlays(r.hand, r.shoe, r.hitSoft17);
        EXPECT_EQ(static_cast<int>(hand.size()), r.cards) << r.what;
        EXPECT_EQ(BlackjackCardsValue(hand, -1, false), r.total) << r.what;
    }
}

// The amount is signed from the player's side: positive for a win, 0 for a push, minus the bet for
// a loss. The dealer's blackjack is passed apart from the total because 21 alone does not tell: a
// player's blackjack beats a plain 21 but only pushes against a blackjack.
TEST_F(BlackjackRules, AHandAgainstTheDealerWinsPushesOrLosesWithItsPayout) {
    struct Row {
        const char* what;
        std::vector<TKarte> player;
        int bet, dealerTotal;
        bool dealerBlackjack, variant, twoAcesDouble;
        int result, amount;
    };
    // The 3:2 payout halves the bet first in whole numbers: a bet of 10 gives 5 * 3 = 15, a bet of
    // 5 gives 2 * 3 = 6, not 7. Doubling for two aces applies only to a win; against a dealer's 21
    // the tie still costs the single bet.
    const Row rows[] = {
        {"a blackjack pays 3:2", Ranks({rkAce, rkKing}), 10, 21, false, false, false, 1, 15},
        {"of an odd bet its half rounded down, times 3", Ranks({rkQueen, rkAce}), 5, 19, false, false, false, 1, 6},
        {"two blackjacks push", Ranks({rkAce, rkKing}), 10, 21, true, false, false, 0, 0},
        {"three cards of 21 lose to a blackjack", Ranks({rkSeven, rkSeven, rkSeven}), 10, 21, true, false, false, -1,
         -10},
        {"the dealer busts", Ranks({rkTen, rkNine}), 10, 23, false, false, false, 1, 10},
        {"the higher dealer wins", Ranks({rkNine, rkSeven}), 10, 20, false, false, false, -1, -10},
        {"a tie pushes", Ranks({rkTen, rkSeven}), 10, 17, false, false, false, 0, 0},
        {"a tie loses in 17 und 4", Ranks({rkTen, rkSeven}), 10, 17, false, true, false, -1, -10},
        {"21 of two is no blackjack in 17 und 4", Ranks({rkAce, rkTen}), 10, 20, false, true, false, 1, 10},
        {"two aces pay double when set so", Ranks({rkAce, rkAce}), 10, 20, false, true, true, 1, 20},
        {"two aces pay once otherwise", Ranks({rkAce, rkAce}), 10, 20, false, true, false, 1, 10},
        {"two aces tie a dealer's 21 and lose", Ranks({rkAce, rkAce}), 10, 21, false, true, true, -1, -10},
    };
    for (const Row& r : rows) {
        const TBlackjackOutcome o =
            BlackjackOutcome(r.player, r.bet, r.dealerTotal, r.dealerBlackjack, r.variant, r.twoAcesDouble);
        EXPECT_EQ(o.result, r.result) << r.what;
        EXPECT_EQ(o.amount, r.amount) << r.what;
    }
}

// A step up is capped by both the maximum and the stack, whichever is lower: 10 + 20 becomes 20
// under a maximum of 20, and 25 with a stack of 25. When the stack cannot cover the minimum, or
// the button is unknown, the proposal stays as it was.
TEST_F(BlackjackRules, TheBetButtonsMoveTheProposalWithinTheLimitsAndTheStack) {
    struct Row {
        int proposed, button;
        bool variant;
        int minBet, maxBet, stack, after;
    };
    const Row rows[] = {
        {10, 1, false, 2, 20, 100, 12}, {10, 2, false, 2, 20, 100, 20},  // 30 is cut to the maximum
        {10, 2, false, 2, 80, 25, 25},                                   // and to the stack
        {4, 4, false, 2, 20, 100, 2},                                    // never below the minimum
        {10, 1, false, 2, 20, 1, 10},  // a stack below the minimum leaves the proposal
        {3, 1, true, 1, 10, 100, 4},   // 17 und 4's steps are 1 and 5
        {3, 2, true, 1, 10, 100, 8},    {3, 3, true, 1, 10, 100, 2},
        {10, 9, false, 2, 20, 100, 10},  // no such button
    };
    for (const Row& r : rows)
        EXPECT_EQ(BlackjackProposalAfterButton(r.proposed, r.button, r.variant, r.minBet, r.maxBet, r.stack), r.after)
            << "row " << (&r - rows);
}

TEST_F(BlackjackRules, DoublingIsOfferedOnTwoCardsAndTakesExactlyOneMore) {
    const TBlackjackSettings opt;
    // The two calls differ only in the flag, which alone withdraws the offer; settings, amounts
    // and the two cards are the same.
    EXPECT_TRUE(BlackjackCanDoubleWith(opt, false, 10, 10, 2));
    EXPECT_FALSE(BlackjackCanDoubleWith(opt, true, 10, 10, 2));
    // A doubled hand is complete at its third card, not before. Without doubling, three cards do
    // not end the hand by this rule.
    EXPECT_FALSE(BlackjackDoubledHandComplete(true, 2));
    EXPECT_TRUE(BlackjackDoubledHandComplete(true, 3));
    EXPECT_FALSE(BlackjackDoubledHandComplete(false, 3));
}

TEST_F(BlackjackRules, ANewShoeComesWithANewMatchEveryGameWhenSetOrAfter39Cards) {
    struct Row {
        bool newMatch, everyGame;
        int used;
        bool due;
    };
    // Either flag alone is enough even with no card used. With neither set the count decides, and
    // the limit is inclusive: 38 used cards keep the shoe, 39 replace it.
    const Row rows[] = {
        {true, false, 0, true}, {false, true, 0, true}, {false, false, 38, false}, {false, false, 39, true}};
    for (const Row& r : rows)
        EXPECT_EQ(BlackjackShoeDueWith(r.newMatch, r.everyGame, r.used), r.due) << "row " << (&r - rows);
}

TEST_F(BlackjackRules, PlayersDroppingInOneGameShareThePlaceAfterThoseStillPlaying) {
    // The place is the number still playing plus one: four players with two dropping out leave
    // two, so both take place 3; three with one dropping out also give 3.
    EXPECT_EQ(BlackjackEliminationPlace(4, 2), 3);
    EXPECT_EQ(BlackjackEliminationPlace(3, 1), 3);
    // The limit itself already breaks the bank; one below it does not.
    EXPECT_FALSE(BlackjackBreaksBank(kBlackjackBrokeAt - 1));
    EXPECT_TRUE(BlackjackBreaksBank(kBlackjackBrokeAt));
}
