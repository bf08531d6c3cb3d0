// The showdown over the seats' hand piles and the board: who wins the pot, ties split it, folded and
// ineligible seats stay out, and the flags mark the cards of each seat's best five.
#include <gtest/gtest.h>

#include <sstream>

#include "table/glu.h"
#include "tests/poker/pokertest.h"

using namespace pokertest;

namespace {

struct PokerShowdown : ::testing::Test {
    ~PokerShowdown() override {
        for (int pile : {1, 2, 3, 4, 12})
            spi(pile).anzahl = 0;
    }
    // Deals the board and each seat's hole cards; every seat in the hand.
    void Deal(const std::string& board, std::initializer_list<const char*> holes) {
        SetPile(12, board);
        n = 0;
        for (const char* h : holes) {
            SetPile(++n, h);
            seats[n - 1].state = 1;
            seats[n - 1].potWinner = 1;  // left from an earlier pot
            seats[n - 1].winnings = 50;
        }
    }
    std::string Winners() const {
        std::string w;
        for (int s = 0; s < 6; ++s)
            w += seats[s].potWinner ? char('1' + s) : '-';
        return w;
    }
    std::string Flags(int seat) const {
        std::string f;
        for (uint8_t b : seats[seat - 1].combinationFlags)
            f += b ? '1' : '0';
        return f;
    }
    TPokerShowdownSeat seats[6];
    int n = 0;
};

TEST_F(PokerShowdown, TheBestHandWinsAndItsFiveCardsAreMarked) {
    Deal("As Kc Kd 7h 2s", {"Ah Ad", "Kh Qh", "7c 7d"});
    THand64 seven;
    SeatSevenCards(2, seven);
    ASSERT_EQ(seven.anz, 7);
    EXPECT_TRUE(ksame(seven.cards[0], Card("Kh")));
    EXPECT_TRUE(ksame(seven.cards[2], Card("As")));

    ShowdownAllSeats(n, seats);
    EXPECT_EQ(Winners(), "1-----");
    EXPECT_EQ(Flags(1), "1111100");  // aces full of kings
    EXPECT_EQ(Flags(2), "1111100");  // three kings, the ace and the queen
    EXPECT_EQ(Flags(3), "1101110");  // sevens full of kings
    for (const TPokerShowdownSeat& s : seats)
        EXPECT_EQ(s.winnings, 0);
}

TEST_F(PokerShowdown, EqualHandsSplitThePotWhateverTheCardsThatDoNotPlay) {
    Deal("Tc Jd Qh Ks 9c", {"2c 3d", "4h 5s", "Kh 2h"});
    ShowdownAllSeats(n, seats);
    EXPECT_EQ(Winners(), "123---");
    EXPECT_EQ(Flags(1), "0011111");
    // Of two kings the straight takes the one that comes first: the seat's own.
    EXPECT_EQ(Flags(3), "1011101");
}

TEST_F(PokerShowdown, FoldedAndIneligibleSeatsCannotWin) {
    Deal("As Kc Kd 7h 2s", {"Ah Ad", "Kh Qh", "7c 7d", "3c 4c"});
    seats[0].state = 2;  // folded
    const bool eligible[6] = {true, false, true, true, true, true};
    FindShowdownWinners(eligible, n, seats);
    EXPECT_EQ(Winners(), "--3---");
    // Seats 1 to 3 stay out of a pot only seat 4 may win: it wins with its pair of kings.
    const bool onlyFour[6] = {false, false, false, true, false, false};
    FindShowdownWinners(onlyFour, n, seats);
    EXPECT_EQ(Winners(), "---4--");
}

}  // namespace
