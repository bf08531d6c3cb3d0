// Blackjack's values and rules without a table: card values in both variants, hand totals with
// soft and hard aces, the dealer's rule, the comparison of a player with the dealer, the payout
// and when doubling is offered.
#include <gtest/gtest.h>

#include <vector>

#include "games/casino/blackjack.h"

namespace {

TKarte C(int rank) {
    return makek(rank, suClubs);
}

std::vector<TKarte> Cards(std::initializer_list<int> ranks) {
    std::vector<TKarte> v;
    for (int r : ranks)
        v.push_back(C(r));
    return v;
}

TEST(BlackjackValues, CardValuesOfBothVariants) {
    struct Row {
        int rank, blackjack, blackjackLow, variant;
    };
    const Row rows[] = {
        {rkSeven, 7, 7, 7},  {rkEight, 8, 8, 8},  {rkNine, 9, 9, 9},  {rkJack, 10, 10, 2}, {rkQueen, 10, 10, 3},
        {rkKing, 10, 10, 4}, {rkTen, 10, 10, 10}, {rkAce, 11, 1, 11}, {rkTwo, 2, 2, 0},    {rkSix, 6, 6, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(BlackjackCardValue(C(r.rank), false), r.blackjack) << r.rank;
        EXPECT_EQ(BlackjackCardValue(C(r.rank), false, true), r.blackjackLow) << r.rank;
        if (r.variant) {
            EXPECT_EQ(BlackjackCardValue(C(r.rank), true), r.variant) << r.rank;
            // In the variant an ace never counts low.
            EXPECT_EQ(BlackjackCardValue(C(r.rank), true, true), r.variant) << r.rank;
        }
    }
}

TEST(BlackjackValues, HandTotals) {
    struct Row {
        std::vector<TKarte> cards;
        bool variant;
        int value;
    };
    const Row rows[] = {
        {Cards({rkAce, rkSix}), false, 17},          // soft
        {Cards({rkAce, rkSix, rkKing}), false, 17},  // the ace goes low only when 11 busts
        {Cards({rkAce, rkNine}), false, 20},         // and stays high when it does not
        {Cards({rkAce, rkAce}), false, 12},          // one ace high, one low
        {Cards({rkAce, rkAce, rkNine}), false, 21},
        {Cards({rkAce, rkAce, rkAce, rkEight}), false, 21},
        {Cards({rkAce, rkKing}), false, 21},
        {Cards({rkTen, rkFive, rkKing}), false, 25},          // a bust stays over 21
        {Cards({rkAce, rkAce, rkKing, rkQueen}), false, 22},  // every ace low, still bust
        {Cards({rkAce, rkAce}), true, 21},                    // two aces in the variant
        {Cards({rkJack, rkQueen, rkKing}), true, 9},
        {Cards({rkAce, rkKing}), true, 15},
        {Cards({rkAce, rkTen}), true, 21},
        {Cards({rkAce, rkAce, rkSeven}), true, 29},  // the variant's ace is always 11
        {{}, false, 0},
    };
    for (const Row& r : rows)
        for (int mode : {-1, 1})
            EXPECT_EQ(BlackjackCardsValue(r.cards, mode, r.variant), r.value)
                << "row " << (&r - rows) << " mode " << mode;
}

TEST(BlackjackValues, BlackjackTwoAcesAndSoft17) {
    EXPECT_TRUE(BlackjackCardsBlackjack(Cards({rkAce, rkTen}), false));
    EXPECT_TRUE(BlackjackCardsBlackjack(Cards({rkQueen, rkAce}), false));
    EXPECT_FALSE(BlackjackCardsBlackjack(Cards({rkAce, rkTen}), true));  // no blackjack in the variant
    EXPECT_FALSE(BlackjackCardsBlackjack(Cards({rkSeven, rkFour, rkQueen}), false));
    EXPECT_TRUE(BlackjackCardsTwoAces(Cards({rkAce, rkAce}), true));
    EXPECT_FALSE(BlackjackCardsTwoAces(Cards({rkAce, rkAce}), false));
    EXPECT_FALSE(BlackjackCardsTwoAces(Cards({rkAce, rkAce, rkSeven}), true));
    EXPECT_TRUE(BlackjackCardsSoft17(Cards({rkSix, rkAce})));
    // Soft 17 is exactly an ace and a six, as the option's caption says.
    EXPECT_FALSE(BlackjackCardsSoft17(Cards({rkAce, rkTwo, rkFour})));
    EXPECT_FALSE(BlackjackCardsSoft17(Cards({rkAce, rkSeven})));
}

TEST(BlackjackValues, DealerRule) {
    struct Row {
        int total;
        bool soft17, hitSoft17, draws;
    };
    const Row rows[] = {{16, false, false, true}, {17, false, false, false}, {17, true, false, false},
                        {17, true, true, true},   {18, false, true, false},  {4, false, false, true}};
    for (const Row& r : rows)
        EXPECT_EQ(BlackjackDealerDraws(r.total, r.soft17, r.hitSoft17), r.draws) << r.total << r.soft17 << r.hitSoft17;
}

TEST(BlackjackValues, ComparisonWithTheDealer) {
    struct Row {
        int g, h;
        bool variant;
        int result;
        const char* what;
    };
    const Row rows[] = {
        {BlackjackScore(21, true), BlackjackScore(21, false), false, 1, "blackjack against a dealer's 21 of three"},
        {BlackjackScore(21, true), BlackjackScore(21, true), false, 0, "blackjack against blackjack"},
        {BlackjackScore(21, false), BlackjackScore(21, true), false, -1, "21 of three against a dealer's blackjack"},
        {BlackjackScore(18, false), BlackjackScore(23, false), false, 1, "the dealer busts"},
        {BlackjackScore(18, false), BlackjackScore(18, false), false, 0, "a tie pushes"},
        {BlackjackScore(18, false), BlackjackScore(18, false), true, -1, "a tie loses in the variant"},
        {BlackjackScore(17, false), BlackjackScore(20, false), false, -1, "the dealer is higher"},
        {BlackjackScore(20, false), BlackjackScore(17, false), true, 1, "the player is higher"},
        {BlackjackScore(21, false), BlackjackScore(21, false), true, -1, "two aces tie at 21 in the variant"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BlackjackCompare(r.g, r.h, r.variant), r.result) << r.what;
    EXPECT_EQ(BlackjackScore(22, false), 0);
    EXPECT_EQ(BlackjackScore(21, true), 22);
}

TEST(BlackjackValues, Payout) {
    struct Row {
        int bet;
        bool blackjack, twoAces, variant, twoAcesDouble;
        int payout;
    };
    const Row rows[] = {
        {10, true, false, false, false, 15},  // 3:2
        {5, true, false, false, false, 6},    // (bet div 2) x 3, as the rule gives it
        {10, false, false, false, false, 10},
        {10, false, true, true, true, 20},  // two aces pay double when the setting says so
        {10, false, true, true, false, 10},
        {10, false, true, false, true, 10},  // two aces mean nothing in Blackjack
    };
    for (const Row& r : rows)
        EXPECT_EQ(BlackjackPayout(r.bet, r.blackjack, r.twoAces, r.variant, r.twoAcesDouble), r.payout)
            << "row " << (&r - rows);
}

TEST(BlackjackValues, DoublingIsOffered) {
    TBlackjackSettings on, off;
    off.doubling = 0;
    struct Row {
        const TBlackjackSettings* opt;
        bool variant;
        int stack, bet, cards;
        bool offered;
    };
    const Row rows[] = {
        {&on, false, 20, 10, 2, true}, {&on, false, 10, 10, 2, true},   // the stack just covers the bet
        {&on, false, 9, 10, 2, false}, {&on, false, 50, 10, 3, false},  // three cards
        {&on, true, 50, 10, 2, false}, {&off, false, 50, 10, 2, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BlackjackCanDoubleWith(*r.opt, r.variant, r.stack, r.bet, r.cards), r.offered)
            << "row " << (&r - rows);
}

}  // namespace
