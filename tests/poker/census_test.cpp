// Every seven-card hand, and the exact chance of a pair of aces against a pair of kings before the
// flop over every board. Built with optimisation and without the sanitizers (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <array>

#include "tests/poker/pokertest.h"

using namespace pokertest;

namespace {

// Checks the hand evaluator by exhaustion. The first test sorts each seven-card hand into its
// category and compares the tally with the known counts; the second deals each possible board to
// two fixed pairs and turns the results of ComparePokerHands into a winning chance. In both, each
// loop starts one past the index of the loop around it, so a set of cards comes up once and not in
// its other orders.
TEST(PokerCensus, EverySevenCardHandFallsIntoItsCategory) {
    std::array<long, 11> categories{};
    THand64 h;
    h.anz = 7;
    TPokerHandResult r;
    for (int a = 0; a < 52; ++a) {
        // Each loop fills its own slot, so the outer cards stay in place while the inner ones
        // change.
        h.cards[0] = DeckCard(a);
        for (int b = a + 1; b < 52; ++b) {
            h.cards[1] = DeckCard(b);
            for (int c = b + 1; c < 52; ++c) {
                h.cards[2] = DeckCard(c);
                for (int d = c + 1; d < 52; ++d) {
                    h.cards[3] = DeckCard(d);
                    for (int e = d + 1; e < 52; ++e) {
                        h.cards[4] = DeckCard(e);
                        for (int f = e + 1; f < 52; ++f) {
                            h.cards[5] = DeckCard(f);
                            for (int g = f + 1; g < 52; ++g) {
                                h.cards[6] = DeckCard(g);
                                EvaluatePokerHand(h, false, r);
                                ++categories[static_cast<size_t>(r.category)];
                            }
                        }
                    }
                }
            }
        }
    }
    // Indexed by category. Slot 0 wants 0, so a hand left without a category fails the test; the
    // others add up to 133,784,560, the number of ways to take 7 cards from 52.
    const std::array<long, 11> expected = {0,       23294460, 58627800, 31433400, 6461620, 6180020,
                                           4047644, 3473184,  224848,   37260,    4324};
    EXPECT_EQ(categories, expected);
}

// Aces against kings over all 1,712,304 boards of the 48 other cards, a tie counted half.
TEST(PokerCensus, AcesAgainstKingsBeforeTheFlopExactly) {
    const THand64 aces = Hand("As Ah"), kings = Hand("Kc Kd");
    int rest[48];
    int n = 0;
    for (int i = 0; i < 52; ++i)
        if (!handhask64(aces, DeckCard(i)) && !handhask64(kings, DeckCard(i)))
            rest[n++] = i;
    ASSERT_EQ(n, 48);
    THand64 a = aces, k = kings;
    // The pairs keep slots 0 and 1 of the copies, and the board fills slots 2 to 6.
    a.anz = k.anz = 7;
    long wins = 0, ties = 0, boards = 0;
    for (int p = 0; p < n; ++p)
        for (int q = p + 1; q < n; ++q)
            for (int r = q + 1; r < n; ++r)
                for (int s = r + 1; s < n; ++s)
                    for (int t = s + 1; t < n; ++t) {
                        const int board[5] = {rest[p], rest[q], rest[r], rest[s], rest[t]};
                        for (int i = 0; i < 5; ++i)
                            a.cards[2 + i] = k.cards[2 + i] = DeckCard(board[i]);
                        const int order = ComparePokerHands(a, k);
                        // 1 means the first hand, the aces, wins; a result that is neither 1 nor 0
                        // counts only as a board.
                        wins += order == 1;
                        ties += order == 0;
                        ++boards;
                    }
    EXPECT_EQ(boards, 1712304);
    // Dividing by 2.0 keeps the half of an odd number of ties.
    const double chance = (static_cast<double>(wins) + ties / 2.0) / static_cast<double>(boards);
    EXPECT_NEAR(chance, 0.82, 0.01) << wins << " wins, " << ties << " ties";
}

}  // namespace
