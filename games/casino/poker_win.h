// The poker computer players' win probability: the chance that a seat's hand wins the pot against
// a number of players. Before the flop it is the pre-flop table's; from the flop on it is estimated
// analytically, category by category from the royal flush down, with the same estimate for an
// opponent's two unseen cards.
#ifndef ZZ_GAMES_CASINO_POKER_WIN_H
#define ZZ_GAMES_CASINO_POKER_WIN_H

#include <string>

#include "core/cards.h"

namespace poker {

// Chances of drawing, in single precision: k or more served cards among n drawn from N of which K
// serve; at least one served card; one card of each of two different needs.
float DrawAtLeast(float K, int N, int n, int k);
float DrawOne(float K, int N, int n);
float DrawTwo(float K1, float K2, int N, int n);

// The 52 cards of a poker deck.
void PokerFullDeck(THand64& out);

// The chance (0..1) that the seat's hand wins against n players (the seat counted among them).
// With log, each category's line and the sum are added to the test log text.
float CalcWinProbability(int seat, int n, bool log);
// The two chances at once, for the players in the hand (first) and the seats at the table
// (second); keeps the window drawn while the estimate runs longer than half a frame.
void CalcWinProbabilityTimed(int seat, int first, int second, float& p1, float& p2);

// The developer box: both entries for the seat on turn with the time each took.
std::string PokerWinProbabilityTimesText();
void PokerWinProbabilityTimes();

}  // namespace poker

#endif
