// Zurizud's computer player and the meld-plan searches it stands on. The searches are greedy
// constructions over the ranks of a hand that write one plan record: `maxzug` lays out the most
// points, `Minzug2` the smallest first meld that reaches the minimum, `Fertigzug` a way to lay
// out the whole hand and go out. The player executes a plan one meld per submitted move.
#ifndef ZZ_GAMES_CANASTA_CANASTAKI_H
#define ZZ_GAMES_CANASTA_CANASTAKI_H

#include <cstdint>

#include "core/cards.h"
#include "core/parray.h"

constexpr int kPlanMelds = 60;
// The sequence number that marks the discard pile's top card (or the forced card) in a plan.
constexpr uint16_t kPileCardMark = 777;

struct CanastaMoveEntry {
    THand64 cards;
    // 0: a new meld; otherwise the side's group the cards are laid onto.
    int16_t target = 0;
    int16_t cardPoints = 0;
    int16_t fullValue = 0;
};

struct CanastaMoveRecord {
    int32_t count = 0;
    PArray<CanastaMoveEntry, 1, kPlanMelds> melds;
    int32_t total = 0;        // the melds' card points
    int32_t secondTotal = 0;  // the card points plus the full value of the last meld
};

// --- Plan records -------------------------------------------------------------------------------
// Every operation that would pass 60 entries or a 16-bit field raises ERangeError.
void CanastaMoveClear(CanastaMoveRecord& plan);
void CanastaMoveAppend(CanastaMoveRecord& plan, const CanastaMoveEntry& entry);
void CanastaMoveSetPlain(CanastaMoveRecord& plan, const THand& cards);
void CanastaMoveSet(CanastaMoveRecord& plan, const THand& cards, int target);
// Inserts before position p (1..count+1).
void CanastaMoveInsertAt(CanastaMoveRecord& plan, int p, const CanastaMoveEntry& entry);
void CanastaMoveDelete(CanastaMoveRecord& plan, int n);
void CanastaMoveSwap(CanastaMoveRecord& plan, int a, int b);
void CanastaMoveTotals(CanastaMoveRecord& plan);
// One plain entry per rank of the hand, in rank order.
void CanastaMoveFromRanks(const THand& hand, CanastaMoveRecord& plan);
// Inserts keeping the entries by card points, highest first; ties keep the lower target first.
void CanastaMoveInsertSorted(CanastaMoveRecord& plan, const CanastaMoveEntry& entry);
// An entry of wild cards only is moved behind the natural entry aimed at the same group.
void CanastaMoveMergeWild(CanastaMoveRecord& plan);
// The cards of all entries.
int CanastaMoveCardCount(const CanastaMoveRecord& plan);
void CanastaMoveCards(const CanastaMoveRecord& plan, THand& cards);

// --- Search helpers -----------------------------------------------------------------------------
// Up to three naturals of the rank (suit 1..4 first when given) completed to three with jokers,
// then twos.
void CanastaPickMeldCards(const THand& hand, int rank, int suit, THand& cards);
// The naturals of the rank completed to seven with jokers, then twos (a wild rank counts none).
void CanastaPickCanastaCards(const THand& hand, int rank, THand& cards);
// The rank whose hand cards make the group a canasta, 0 when none.
int CanastaBestCanastaFromHand(const THand& group, const THand& hand);
// Adds hand cards to the meld while it stays valid and the budget is above 0; each card lowers
// the budget by its value and leaves the hand.
void CanastaLayOffAll(THand& meld, THand& hand, int& budget);
// A meld of the plan is a canasta, or the plan's lay-offs bring one of the side's groups to one.
bool CanastaMoveHasCanasta(const CanastaMoveRecord& plan);

// --- The searches -------------------------------------------------------------------------------
// The extra card (the discard pile's top card) is not part of `hand`; it joins the plan marked
// with kPileCardMark.
// "Maximalzug" (largest move): the most the seat can lay.
void maxzug(int seat, const THand& hand, TKarte extra, CanastaMoveRecord& plan, bool noLayOff);
void CanastaMaxMoveForSeat(int seat, CanastaMoveRecord& plan);
// "Minimalzug" (smallest move): the least that reaches the first meld's minimum.
void Minzug2(int seat, const THand& hand, TKarte forced, CanastaMoveRecord& plan);
// "Fertigzug" (finishing move): a plan that goes out.
void Fertigzug(int seat, const THand& hand, TKarte forced, CanastaMoveRecord& plan, bool notMelded);

// What the searches read of the running turn.
struct TCanastaTurnView {
    // The seat on turn drew from the stock in this turn.
    bool drewFromStock = false;
    // The best plan of the turn with the top card, kept by the flow.
    CanastaMoveRecord turnPlan;
};
TCanastaTurnView& CanastaTurnView();

// --- The player ---------------------------------------------------------------------------------
// The pressure to lay out before the hand ends (0..100) for the seat on turn, and its strongest
// rank of which its side has no group.
int CanastaEndDanger(int& strongRank);
// The hand position of the card the seat on turn discards.
int CanastaDiscardScore();
// Caches the first-meld plan when the seat on turn took the pile and its first meld is short.
void CanastaPrepareTurn();

namespace canastaki {
// One decision of the seat on turn at the draw, while melding or at the discard.
void AIMove();
// Every submitted move of the hand: comments and the card memory.
void OnMove(int kind, int a, int b);
}  // namespace canastaki

#endif
