// The poker computer players' win probability: the chance that a seat's hand wins the pot against
// a number of players. Before the flop it is the pre-flop table's; from the flop on it is estimated
// analytically, category by category from the royal flush down, with the same estimate for an
// opponent's two unseen cards.
#ifndef ZZ_GAMES_CASINO_POKER_WIN_H
#define ZZ_GAMES_CASINO_POKER_WIN_H

#include <cstdint>
#include <functional>
#include <string>

#include "core/cards.h"

namespace poker {

// Chances of drawing, in single precision: k or more served cards among n drawn from N of which K
// serve; at least one served card; one card of each of two different needs. g weighs the served
// cards of the first two draws (K x g instead of K); a weighted count below the cards already
// served leaves none, so no chance goes below 0.
float DrawAtLeast(float K, int N, int n, int k, float g = 1);
float DrawOne(float K, int N, int n, float g = 1);
float DrawTwo(float K1, float K2, int N, int n, float g = 1);
// Whether a flush of the suit can still be made: the cards still to come and the known cards of
// that suit are five or more.
bool FlushStillPossible(int toCome, int knownOfSuit);

// The 52 cards of a poker deck: suit by suit, in each suit from the two up to the ace.
void PokerFullDeck(THand64& out);

// What a category's targets give: the chance to complete one of them (reach) and, with the win
// asked for, the chance to complete one and win with it, for one or two counts of players.
struct TTargetEstimate {
    float reach = 0;
    float win = 0;
    float win2 = 0;
};
// The targets of one category over the seat's known cards (board and hole cards) and the cards
// still to draw (cards to come + extra draws). The rest deck is the unseen cards in the deck's
// order; a target that drew exactly one card takes it out of the rest deck for every target after
// it. With tie, a target counts only where it beats the reference hand. With win, each completed
// target's chance to beat every opponent is weighed in (against n players, and n2 when above 0).
TTargetEstimate PokerTargetEstimate(THand64& rest, const THand64& board, const THand64& hole, int n, bool tie,
                                    bool win, int extraDraws, int toCome, int category, const THand64& reference,
                                    int n2 = 0);
// The chance that none of n opponents, each with two unseen cards, beats the own five cards of the
// own category; the second count's chance goes to second when n2 is above 0.
float PokerOpponentWin(int n, const THand64& rest, const THand64& board, const THand64& ownFive, int ownCategory,
                       int n2 = 0, float* second = nullptr);

// The factor the strong computer seats put on an opponent's served cards: 0.2 + 0.8 x the mean of
// the poker counter's weights at the stage over the ranks of the cards drawn (1 without a counter or
// without cards).
float PokerStatWeight(int stage, const TKarte* drawn, int count);

// The chance (0..1) that the seat's hand wins against n players (the seat counted among them).
// With log, each category's line and the sum are added to the test log text.
float CalcWinProbability(int seat, int n, bool log);
// The two chances at once, for the players in the hand (first) and the seats at the table
// (second); keeps the window drawn while the estimate runs longer than half a frame.
void CalcWinProbabilityTimed(int seat, int first, int second, float& p1, float& p2);
// The timed estimate as the computer seats ask for it: a seat that bets again on the same board
// with the same cards, counts and weights gets the estimate it was given before instead of a
// second run of the same computation (the same figures, at once and with no frames drawn).
void CalcWinProbabilityKept(int seat, int first, int second, float& p1, float& p2);

// How long the timed estimate computes before it lets a frame be drawn: half a frame at the
// measured rate, and half a frame at 60 frames a second while no rate of more than 1 is measured.
int EstimateFrameBudgetMs(float framesPerSecond);
// Runs one frame from inside the timed estimate. Unset, the application draws a frame that holds
// back the player's input until the next ordinary frame; tests count the frames through it.
std::function<void()>& EstimateFrameHook();
// The frame the estimate runs when no hook is set.
void RunEstimateFrame();

// The developer box: both entries for the seat on turn with the time each took.
std::string PokerWinProbabilityTimesText();
void PokerWinProbabilityTimes();
// The developer's first poker test: seat 1 against 1 and 3 players, each category's line.
std::string PokerWinProbabilityTestText();

}  // namespace poker

#endif
