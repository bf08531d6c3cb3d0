// Blackjack's shoe and the comparison on the table: when a new shoe is due, what it holds, the
// exchange of hidden cards when a game is resumed, and a player's result against the dealer's hand.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/casino/blackjack.h"
#include "tests/support/globals.h"

namespace {

// The seat count must be set before BlackjackStartSeats, which fills the seats from it. With all
// piles emptied first, the cards a test counts are only those put there during that test.
class BlackjackShoe : public ::testing::Test {
protected:
    BlackjackShoe() {
        ResetGameAndTableState();
        // The cards are counted over the seats' piles: none is left from another test.
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p) = TSpieler();
        BlackjackSt() = TBlackjackState();
        SeatCount = 5;  // the dealer is seat 3
        // A fixed seed repeats the same random draws on every run, so a failure can be reproduced.
        RandSeed(77);
        BlackjackStartSeats(true);
    }
    ~BlackjackShoe() override { ResetGameAndTableState(); }
    // Replaces the seat's hand. Slots count from 1, and the suit follows from the position alone:
    // suit++ % 4 + 1 gives 2, 3, 4, 1 and then 2 again. Equal ranks within a hand of up to four
    // cards therefore stay different cards.
    static void Hand(int seat, std::initializer_list<int> ranks) {
        TSpieler& p = TablePile(seat);
        p.anzahl = 0;
        int suit = 1;
        for (int r : ranks)
            p.slot(++p.anzahl).karte = makek(r, suit++ % 4 + 1);
    }
    // Every card of the seats' piles and the shoe, by rank and suit.
    static std::map<std::pair<int, int>, int> AllCards() {
        // Copies from several decks add up under one key, and a card that is nowhere has no key,
        // so the map's size is the number of different cards.
        std::map<std::pair<int, int>, int> n;
        for (int p : {1, 2, 3, 4, 5, kBlackjackShoe})
            for (int i = 1; i <= TablePile(p).anzahl; ++i)
                ++n[{TablePile(p).slot(i).karte.rank, TablePile(p).slot(i).karte.suit}];
        return n;
    }
};

TEST_F(BlackjackShoe, ANewShoeIsDueAtAMatchBySettingOrAfter39UsedCards) {
    TBlackjackState& st = BlackjackSt();
    EXPECT_TRUE(BlackjackShoeDue(true));
    // 38 and 39 are the two sides of the limit. The later case with 0 used cards shows that the
    // setting alone is enough.
    st.usedCards = 38;
    EXPECT_FALSE(BlackjackShoeDue(false));
    st.usedCards = 39;
    EXPECT_TRUE(BlackjackShoeDue(false));
    st.usedCards = 0;
    st.opt.newShoe = 1;
    EXPECT_TRUE(BlackjackShoeDue(false));
}

TEST_F(BlackjackShoe, TheShoeHoldsEveryDeck) {
    for (int variant : {0, 1})
        for (int decks = 1; decks <= 3; ++decks) {
            BlackjackSt().variant = static_cast<uint8_t>(variant);
            BlackjackSt().opt.decks = decks;
            // Starting from 45 proves that building the shoe sets the count back to 0.
            BlackjackSt().usedCards = 45;
            const int ranks = variant ? 8 : 13;
            EXPECT_EQ(BlackjackBuildShoe(), decks * ranks * 4);
            EXPECT_EQ(BlackjackSt().usedCards, 0);
            EXPECT_EQ(BlackjackSt().ai.shoeSize, decks * ranks * 4);
            const auto cards = AllCards();
            // With two decks of the variant this means 2 * 8 * 4 = 64 cards, of which 32 are
            // different and each is there twice. A shoe that was added to instead of replaced
            // would fail here in the next pass.
            EXPECT_EQ(static_cast<int>(cards.size()), ranks * 4);
            for (const auto& [card, count] : cards)
                EXPECT_EQ(count, decks) << card.first << "/" << card.second;
        }
}

TEST_F(BlackjackShoe, ResumingExchangesOnlyHiddenCards) {
    BlackjackSt().opt.dealerSecondOpen = 0;
    BlackjackSt().opt.playersSecondOpen = 1;
    BlackjackBuildShoe();
    Hand(1, {rkTen, rkNine});
    Hand(3, {rkAce, rkKing});  // the dealer's hidden king
    Hand(4, {rkTwo});
    // Take the hand cards out of the shoe so that every card is there once.
    TSpieler& shoe = TablePile(kBlackjackShoe);
    // The last card fills the gap and the count drops by one, so the shoe's order changes, which
    // does not matter here. The five hand cards all differ, and one deck of 52 therefore keeps 47.
    for (int p : {1, 3, 4})
        for (int i = 1; i <= TablePile(p).anzahl; ++i)
            for (int j = 1; j <= shoe.anzahl; ++j)
                if (ksame(shoe.slot(j).karte, TablePile(p).slot(i).karte)) {
                    shoe.slot(j).karte = shoe.slot(shoe.anzahl--).karte;
                    break;
                }
    const auto before = AllCards();
    const TKarte hidden = TablePile(3).slot(2).karte;
    int changed = 0;
    // Each round is compared with the king first dealt, not with the round before. One differing
    // round is enough, so a draw that brings the king back does no harm.
    for (int round = 0; round < 5; ++round) {
        BlackjackExchangeHiddenCards();
        EXPECT_EQ(AllCards(), before);
        EXPECT_EQ(shoe.anzahl, 52 - 5);
        // Suit 3 here and suit 2 for the ace come from the card's position in Hand.
        EXPECT_EQ(TablePile(1).slot(2).karte, makek(rkNine, 3));  // open: kept
        EXPECT_EQ(TablePile(3).slot(1).karte, makek(rkAce, 2));
        changed += !(TablePile(3).slot(2).karte == hidden);
    }
    EXPECT_GT(changed, 0);
}

TEST_F(BlackjackShoe, PlayersAgainstTheDealersHand) {
    TBlackjackState& st = BlackjackSt();
    struct Row {
        std::initializer_list<int> player, dealer;
        bool variant;
        int bet, result, amount;
        const char* key;
    };
    // A blackjack pays one and a half bets (10 gives 15), beats a 21 of three cards and ties with
    // another blackjack. Equal totals of 18 lose in the variant, where two aces win double (4
    // gives 8) but still lose to the dealer's ten and ace.
    const Row rows[] = {
        {{rkAce, rkKing}, {rkTen, rkSix, rkFive}, false, 10, 1, 15, "f_blackjack_win"},
        {{rkAce, rkKing}, {rkAce, rkQueen}, false, 10, 0, 0, "f_blackjack_unentschieden"},
        {{rkSeven, rkFour, rkKing}, {rkAce, rkQueen}, false, 10, -1, -10, "f_blackjack_lose"},
        {{rkTen, rkEight}, {rkTen, rkSix, rkNine}, false, 4, 1, 4, "f_blackjack_win"},
        {{rkTen, rkEight}, {rkNine, rkNine}, true, 4, -1, -4, "f_blackjack_lose"},
        {{rkAce, rkAce}, {rkTen, rkAce}, true, 4, -1, -4, "f_blackjack_lose"},
        {{rkAce, rkAce}, {rkTen, rkKing, rkSix}, true, 4, 1, 8, "f_blackjack_win"},
    };
    st.opt.twoAcesDouble = 1;
    for (const Row& r : rows) {
        st.variant = r.variant;
        // Cleared for each row, because a blackjack in an earlier row would otherwise leave seat 1
        // recorded here.
        st.blackjackSeat = 0;
        Hand(1, r.player);
        Hand(3, r.dealer);
        // The dealer's final value has to be in the state before the comparison, just as the bet
        // does.
        st.dealerFinal = BlackjackHandValue(3, -1);
        st.work[1].bet = r.bet;
        EXPECT_EQ(BlackjackComparePlayer(1), r.key) << "row " << (&r - rows);
        EXPECT_EQ(st.work[1].result, r.result) << "row " << (&r - rows);
        EXPECT_EQ(st.work[1].amount, r.amount) << "row " << (&r - rows);
        EXPECT_EQ(st.blackjackSeat, BlackjackHasBlackjack(1) ? 1 : 0) << "row " << (&r - rows);
    }
}

}  // namespace
