// Rommé and Gin Rummy's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own.
//
// A meld is a set (three or more cards of one rank, each suit once unless doubled suits are
// allowed) or a run (three or more cards of one suit in sequence), with at most one joker. In Rommé
// a run may start with a low ace and, if chosen, go round the corner (king, ace, two); a seat's
// first melds must reach the first meld's minimum and it may not lay off before it has melded. In
// Gin Rummy (no jokers) the ace is low only and counts 1, the other cards their pips, pictures 10;
// a seat may knock when its unmelded cards (its deadwood) stay within the knock limit, goes gin with none,
// and is undercut when the defender keeps no more deadwood than it.
#ifndef ZZ_GAMES_CANASTA_ROMME_RULEBOOK_H
#define ZZ_GAMES_CANASTA_ROMME_RULEBOOK_H

#include <vector>

#include "core/cards.h"

namespace rummy {

// The options the rules read, and which of the two games is played.
struct TRules {
    bool gin = false;
    bool cornerRuns = false;    // king-ace-two may be laid
    bool doubledSuits = false;  // a set may hold one suit twice
    int jokerValue = 20;
    int firstMeldMinimum = 40;
    bool layOnOthers = true;       // Rommé: cards may be laid off onto other seats' groups
    bool layOffOnKnocker = true;   // Gin: the defender may lay off onto the knocker's melds
    bool layOffOnGin = false;      // ... also when the knocker went gin
    bool positiveScoring = false;  // Rommé: the melded points count, not the cards left in hand
    int handLimit = 99999;         // 99999: no limit
    int pointLimit = 0;            // 0 or 99999: no limit
};

// --- Cards ----------------------------------------------------------------------------------------
// The run order of a rank: two 1 .. king 12, ace 13; 0 for the joker and unknown codes. Pure.
int RunOrder(int rank);
// The rank of run order 1..13, 0 outside. Pure.
int RankOfOrder(int order);
// The rank before and after in run order, wrapping round (before the two the ace, after the ace
// or a joker the two). Pure.
int PrevRank(int rank);
int NextRank(int rank);
// A card's place in the run order of the whole deck: suits in blocks of 13 (diamonds first), the
// joker 53, 0 for no card; in Gin Rummy the ace stands right below its suit's two. Pure.
int RunPosition(TKarte card, bool gin);
// The key the hand is sorted by: the run position, or with byValue rank first and suit second
// (a Gin ace lowest). Pure.
int SortValue(TKarte card, bool gin, bool byValue);
// The card's points: Rommé two to nine 5, ten to king 10, ace 15, the joker its option; Gin Rummy
// the pips, pictures 10, ace 1. 0 for no card. Pure.
int CardValue(TKarte card, const TRules& rules);
// The points of a list of cards. Pure.
int HandPoints(const THand& cards, const TRules& rules);

// --- Melds ----------------------------------------------------------------------------------------
// How many run steps card b stands above card a: an ace before a two or three stands low when
// aceLow or round the corner, and a king before a two is two steps round the corner. A card out of
// the deck writes a fault line and answers 0.
int RunDistance(TKarte a, TKarte b, bool aceLow, const TRules& rules);
// Every natural card has one suit. Pure.
bool SameSuit(const THand& cards);
// Every natural card has one rank, and a set holds four cards at most unless suits may double.
// Pure.
bool IsSetGroup(const THand& cards, const TRules& rules);
// Two cards of the same rank and suit. Pure.
bool HasDuplicate(const THand& cards);
// The cards, in their order, run up one step at a time (a joker fills one step, never a low ace
// before a two, nor the card after an ace unless round the corner); in Gin Rummy a run never ends on
// an ace. Pure (but for RunDistance's fault line).
bool IsRunGroup(const THand& cards, const TRules& rules);
// The group is a meld a seat may lay: three cards or more, at most one joker, a run of one suit or
// a set, no card twice unless suits may double. Unless skipMinimum (always in Gin Rummy), a seat
// without groups of its own must reach the first meld's minimum and may not lay off (layOff).
bool IsMeld(const THand& group, const TRules& rules, bool seatHasGroups, bool layOff, bool skipMinimum);

// --- Laying and discarding ------------------------------------------------------------------------
// A seat left with n cards may still end its turn: one card to discard, or none in Gin Rummy and
// while the deadwood search melds a hand completely. Pure.
bool EnoughLeft(int n, const TRules& rules, bool deadwoodSearch);
// Rommé: laying `cards` from `hand` leaves a card to discard, and that last card is not the card
// taken from the discard pile in this turn (taken: rank 0 for none). Pure.
bool MeldLeavesDiscard(const THand& hand, const THand& cards, TKarte taken, const TRules& rules, bool deadwoodSearch);
// Removes one copy of each card: the exact card (rank, suit and `hi`) when the hand holds it, else
// the first of the same rank and suit. Touches nothing but h.
void RemoveCards(THand& h, const THand& cards);
// Rommé: the card may be discarded from the hand: anything but the card taken from the discard
// pile in this turn, unless the hand holds a second copy of it and this is that copy. Pure.
bool MayDiscard(TKarte card, const THand& hand, TKarte taken);
// Laying off onto other seats' groups is allowed: in Rommé by the option; in Gin Rummy by the
// knocker option, and once the knocker finished (defenderAfterKnock) by the gin option when the
// knocker holds no cards. Pure.
bool LayOffAllowed(const TRules& rules, bool defenderAfterKnock, bool knockerHoldsCards);

// --- Gin Rummy ------------------------------------------------------------------------------------
// The deadwood of the unmelded cards: their points, less the highest card when one is still to be
// discarded. Pure.
int Deadwood(const THand& unmelded, bool discardStillDue, const TRules& rules);
// A seat may knock when its deadwood after its discard stays within the knock limit. Pure.
bool MayKnock(const THand& unmelded, int knockLimit, const TRules& rules);

constexpr int kGinBonus = 25;       // going gin, and an undercut
constexpr int kGinGameBonus = 100;  // winning the match, and a shutout
constexpr int kGinBoxBonus = 25;    // each hand won

// A hand's score after a knock.
enum : int { gbNone = 0, gbUndercut = 1, gbGin = 2 };
struct TGinScore {
    int winner = 0;      // seat 1 or 2
    int difference = 0;  // the loser's deadwood less the winner's
    int bonus = gbNone;
    int points = 0;             // the difference plus the bonus
    std::vector<int> deadwood;  // per seat, [0] seat 1
};
// Scores a knocked hand from both seats' hands (the cards they kept after laying): the lower
// deadwood wins, the defender on a tie (an undercut, worth the bonus); a knocker with no card left
// went gin and earns the bonus. Pure.
TGinScore ScoreGin(const std::vector<THand>& hands, int knocker, const TRules& rules);
// The bonus rows at the match's end: the hands won, the game won (the point limit reached, or with
// no limit the better total), a shutout (the other seat scored nothing). Pure.
int GinBoxBonus(int handsWon);
int GinGameBonus(int ownTotal, int otherTotal, int pointLimit);
int GinShutoutBonus(int otherTotal);

// --- Rommé scoring --------------------------------------------------------------------------------
// A seat went out in one go (Hand-Rommé: it held 13 cards or more when its last turn began), which
// doubles the hand's scores. Pure.
bool IsHandRomme(int cardsAtTurnStart, const TRules& rules);
// A seat's score of the hand: its melded points with positive scoring, else minus the points left
// in its hand; doubled for a Hand-Rommé. Pure.
int SeatScore(int meldedPoints, int handPoints, bool handRomme, const TRules& rules);
// The match is over: the hand limit reached, or a seat's total (negated with negative Rommé
// scoring, where the totals run below zero) at the point limit. totals[0] is seat 1. Pure.
bool MatchOver(int handsPlayed, const std::vector<int>& totals, const TRules& rules);
// The card sets (1..3) that hold every seat's deal, the up-card and a card in the stock, starting
// from the chosen ones. Pure.
int DecksNeeded(int decks, int seats, int cardsDealt, bool gin);

}  // namespace rummy

#endif
