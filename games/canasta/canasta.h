// Zurizud: the rule book (cards, melds, canastas, the discard pile, the first meld, the deal),
// the scoring of a hand, the match end and the high-score entry. Everything here is a query over
// the cards of the table, the meld groups and the Zurizud part of the game state; the flow and
// the computer player call it.
#ifndef ZZ_GAMES_CANASTA_CANASTA_H
#define ZZ_GAMES_CANASTA_CANASTA_H

#include <functional>
#include <string>

#include "core/canastastate.h"
#include "core/cards.h"

struct TGameResult;

// Piles of the Zurizud table.
constexpr int kCanastaStock = 11;
constexpr int kCanastaMelds = 12;
constexpr int kCanastaDiscard = 13;

// --- Cards ------------------------------------------------------------------------------------
bool CanastaIsWildCard(TKarte card);
bool CanastaIsRedThree(TKarte card);
bool CanastaIsBlackThree(TKarte card);
bool CanastaIsStopCard(TKarte card);
int CanastaCardValue(TKarte card);
// The card points of a list; a list that begins with a red three counts 0.
int CanastaCardPoints(const THand& cards);
// Writes the shuffled stock of the chosen card sets and empties the meld groups.
void CanastaBuildDeck();
// The top card of the discard pile (no card when it is empty).
TKarte CanastaPileTop();
// The cards in a seat's hand pile, in slot order.
void CanastaSeatHand(int seat, THand& hand);

// --- Melds ------------------------------------------------------------------------------------
bool ismeldung(const THand& cards);
bool CanastaRanksAgree(const THand& cards);
int CanastaMeldRank(const THand& cards);
int CanastaFirstNatural(const THand& cards);
bool CanastaIsCanasta(const THand& cards);
bool CanastaGroupIsCanasta(int group);
bool CanastaSideHasCanasta(int seat);
bool CanastaSideHasRank(int seat, int rank);
bool CanastaSideHasRankGroup(int seat, int rank);
int CanastaSideRankGroup(int seat, int rank);
bool CanastaNotYetMelded(int seat);

// --- Turns ------------------------------------------------------------------------------------
// seat 0: the seat on turn.
bool CanastaSelectionValid(const THand& cards, int seat);
bool CanastaHoldsTwo(int seat, TKarte card);
bool CanastaCanUseTopCard(int seat, TKarte top, int under);
bool CanastaCanTakePile();
int CanastaNextSeat(int seat);
int CanastaPrevSeat(int seat);
int CanastaDealCount();
// The minimum first meld for a running score, and setting it for the seat on turn.
int CanastaFirstMeldMinimum(int runningScore);
void CanastaSetFirstMeldMinimum(int seat);

// --- Scoring ----------------------------------------------------------------------------------
enum : int { cmvFull = 0, cmvCardPoints = 1, cmvRedThrees = 2, cmvCanasta = 3 };
int CanastaMeldValue(const THand& cards, int mode);
// The seat that went out in this hand, 0 when the stock ran out.
int CanastaWentOutSeat(bool& concealed);
int CanastaGoingOutBonus(int seat);
void CanastaHandScore(int seat, int& score, std::string& text);
// The hand's result: every seat's hand score and the result text.
void CanastaBuildRoundResult(TGameResult& result);
void CanastaRoundResults();
void CanastaSeatComment(int kind, int seat, int n);

// What Zurizud uses of the sound and the shell.
struct TCanastaServices {
    // The sound container's comment: (seat, flag, mood, kind, code).
    std::function<void(int seat, int flag, int mood, int kind, int code)> SayComment;
    // The computer plays every seat and no texts are shown (false).
    std::function<bool()> SelfPlay;
};
TCanastaServices& CanastaServices();

namespace canasta {
std::string ResultText(const TGameResult& result);
std::string MatchInfoText();
bool IsMatchOver();
std::string HighscoreEntry();
bool HandFaceUp(int seat);
// Fills Zurizud's game-type slot, its table hooks and the meld container's Zurizud test.
void Register();
}  // namespace canasta

#endif
