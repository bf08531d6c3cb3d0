// Blackjack's computer players ("ki", künstliche Intelligenz: the computer player). Level 1 plays
// at random around a fixed limit, level 2 by tables against the dealer's up-card, level 3 counts the
// cards it has seen: a running count for its bets and, from the unseen cards of the shoe, how likely
// the next card is to bust it. Every seat shares one memory (TBlackjackAIMemory), reset with every
// new shoe.
#ifndef ZZ_GAMES_CASINO_BLACKJACKKI_H
#define ZZ_GAMES_CASINO_BLACKJACKKI_H

#include <vector>

#include "games/casino/blackjack.h"

// The card's count value: 0 for seven, eight and nine, +1 below 10 (the ace as 11), else -1.
int BlackjackCountValue(TKarte card, bool variant);

// A new shoe of `shoeSize` cards: the count and the seen list are cleared, and each seat 1..n draws
// its zero-bet allowance (0..3) and its betting style.
void BlackjackAIReset(int shoeSize);

// What the card table reports of a card move that ended. Kinds: -1 other moves, 0 a card dealt,
// 1 a card landing on the shoe, 2 a card collected into the shoe, 3 a card turned up, 4 a face-up
// card turned in place. Collected cards and cards lying face down are not seen.
enum : int {
    bjSeenOther = -1,
    bjSeenDealt = 0,
    bjSeenOnShoe = 1,
    bjSeenCollected = 2,
    bjSeenTurned = 3,
    bjSeenInPlace = 4
};
void BlackjackAICardSeen(int kind, bool faceUp, TKarte card, int position);

// The bet of a seat by its style, the running count and the games played, clamped to the limits
// and the seat's stack. A seat whose zero-bet allowance runs out bets 2, clamped in turn; a seat
// that cannot reach the minimum bets 0.
int BlackjackAIBetSize(int seat, int minBet, int maxBet, int stack, int gamesPlayed);

// Whether a seat of the level doubles its total t against the dealer's up-card value u (2..11).
bool BlackjackAIDoubleDecision(int level, int t, int u);

// The draw limit of level 2 against the dealer's up-card value u (2..11).
int BlackjackAIDrawLimit(int u);
// Level 3: whether fewer than 60 % of the cards not yet seen would bust the total t. `own` are the
// seat's own cards, which count as seen.
bool BlackjackAIDrawByCount(int seat, int t, const std::vector<TKarte>& own, int decks, bool variant,
                            double* share = nullptr);
// Draw or stand: a total of 21 always stands; then by level (1 at random below 16, 2 by the table,
// 3 by the count).
bool BlackjackAIDrawDecision(int seat, int level, int t, int u, const std::vector<TKarte>& own);

// The comment of a settled seat: mood and code of an emotion, by result (1 won, 0 push, -1 lost),
// the seat's total t, the dealer's final total h and the player count n.
struct TBlackjackComment {
    int mood = 0, code = 0;
};
TBlackjackComment BlackjackAIResultMood(int result, int t, int h, int n);
// Speaks the comment of a settled computer seat (not the dealer, not seat 1).
void BlackjackAIResultComment(int seat);

namespace blackjackki {
// Answers the open prompt of the seat on turn: the bet, or card, no card or double.
void AIMove();
}  // namespace blackjackki

#endif
