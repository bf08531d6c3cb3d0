// The Jass computer player ("ki": künstliche Intelligenz, the computer player). It answers the Weis
// questions with its highest Weis, chooses trumps from its longest suit or pushes the choice to its
// partner (Schieben) when the partner holds more of a suit, and plays cards by a few rules over the
// current trick. Level 3 seats and seat 3 first look over the rest of the trick for a card that wins
// the match; that look-ahead reads a copy of the cards, so that it can run on the computer-player
// worker while the table goes on. The player sees every seat's cards.
#ifndef ZZ_GAMES_TRICK_JASSKI_H
#define ZZ_GAMES_TRICK_JASSKI_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/cards.h"

// What the look-ahead reads: the seats' cards, the trick and the rules of the deal, copied from
// the table so that the search needs nothing else.
struct TJassAISearchCards {
    int seatOnTurn = 1;
    int trumpType = -1;       // the game type: a suit 1..4 is trumps
    int tricksDone = 0;       // tricks completed in the deal (the Slalom direction of this one)
    int points[5][14] = {};   // [suit][rank]: card points in the game type
    bool stoeckOption = false;
    int stoeck[5][5] = {};    // [seat][suit]: Stöck states
    std::vector<TKarte> hands[5];  // each seat's cards in pile order
    std::vector<TKarte> trick;     // the current trick, `hi` the seat
    std::vector<uint8_t> rootLegal;  // per card of the seat on turn: it may be played
    friend bool operator==(const TJassAISearchCards&, const TJassAISearchCards&) = default;
};

// The copy of the current table for the seat on turn.
TJassAISearchCards JassAISearchCardsNow();
// The rule book's follow rules and trick winner over such a copy.
bool JassAIMayPlay(const TJassAISearchCards& cards, TKarte card, const std::vector<TKarte>& holdings);
TKarte JassAIWinner(const TJassAISearchCards& cards);
// The cards seat s may play at the next trick position, in pile order.
std::vector<TKarte> JassAILegalOf(const TJassAISearchCards& cards, int s);
// The look-ahead from walking seat s over the rest of the trick: the points the seat on turn's
// team takes in it at best (play of both sides assumed best). `calls` counts the calls.
int JassAISearch(TJassAISearchCards& cards, int s, long& calls);
// The look-ahead's value of each card of the seat on turn (hand order), −1 for a card it may not play.
std::vector<int> JassAIRootValues(TJassAISearchCards cards, long& calls);

// The decisions. Seats are 1..4; hand indexes are 1-based pile positions, −1 none.
int JassAIChooseTrump(int seat, bool mayPush);
// The hand index of a card that wins the match for the seat on turn's team in this trick, or 0.
int JassAIFindWinningCard();
// The same from the look-ahead's values (as JassAIRootValues gives them).
int JassAIWinningCardOf(const std::vector<int>& values);
// The normal card play: submits a card.
void JassAIPlayCard();
int JassAICheapestWinner();
// "spiele wertlose passende Karte": play a worthless card that follows suit; its hand index.
int spieleWertlosePassendeKarte();
bool JassAICanStillTake(int seat);
bool JassAIPartnerLeads();
bool JassAIPlaysLast();
int JassAITrickPoints();
bool JassAISameTeam(int seat);
int JassAIPartner();
int JassAISuitCount(int seat, int suit);
// A trace line of the seat on turn: "Spieler ", the seat, " ", the text.
void JassAITrace(const std::string& text);

// What the computer player leaves outside; unset entries use the program's own.
struct TJassAIServices {
    // Receives each trace line (unset: the computer players' note sink).
    std::function<void(const std::string& line)> Trace;
};
TJassAIServices& JassAIServices();

namespace jasski {
// One call per frame while a computer seat owes Jass a move: answers the open question or plays a
// card through the controller's submit entry; submits nothing while its look-ahead is on the
// worker or (at the game choice) on most frames.
void AIMove();
// Drops a look-ahead still on the worker; its result is then never taken up.
void Reset();
}  // namespace jasski

#endif
