// Suit, trump and rank selections of hands, the Skat display sort, the card-order tables that
// every game fills with its own order, and the sorts and pile tools built on them.
#ifndef ZZ_CORE_CARDSORT_H
#define ZZ_CORE_CARDSORT_H

#include <string>

#include "core/cards.h"
#include "core/pile.h"

// --- Suit, trump and rank selections ------------------------------------------------------------
// Suit s: 1..4 a suit, 6 the trumps of the current game (the trump test of CardRules()).
int handkeepsuit(THand& h, int s);
int handkeepsuit64(THand64& h, int s);
int handremovesuit(THand& h, int s);
int handgetsuit(const THand& h, int s, THand& result);
int handcountsuitskat(const THand& h, int s);
int handcountsuit64(const THand64& h, int s);
int handcountsuit64val(THand64 h, int s);
int handcountsuit(const THand& h, int s);
// mode 0: the cards of the suit named by text; mode 2: the trumps. With wantSelected false the
// result is the hand without them.
void handselect(const THand& h, int mode, bool wantSelected, const std::string& text, THand& result);
void handfilterrank(const THand& h, int rank, THand& result);
void handextractrank(THand& h, int rank, THand& result);

// --- Skat card points and display order ---------------------------------------------------------
// Card points by rank code 1..15, filled by the Skat game when it loads its texts.
int& SkatCardPoints(int rank);
// Writes the Skat card values (seven, eight, nine 0; jack 2; queen 3; king 4; ten 10; ace 11).
void FillSkatCardPoints();
int handvaluesum(const THand& h);
// Display rank order by rank code 1..15 (0 until first filled).
double& SkatRankOrder(int rank);
// "Skat rank order": fills SkatRankOrder for a game kind (Null puts the ten below the jack).
void skatrankorder(int kind);
// Sorts for display in the Skat manner; kind 1..4 suit games, 10 Null, 11 and 12 jacks only.
void handsort(THand& h, int kind);

// --- Card-order tables --------------------------------------------------------------------------
struct TCardOrderTable {
    int32_t v[4][14] = {};
    // [suit 1..4][rank 1..14], ERangeError outside.
    int32_t& at(int suit, int rank);
    int32_t at(int suit, int rank) const;
};
extern TCardOrderTable CardOrderTable;
extern TCardOrderTable CardOrderTable2;  // the games' second order

// "Prioritätswert" (priority value): the card's entry in CardOrderTable.
int prlwert(TKarte card);
// "mehr wert" (worth more): a ranks above b in CardOrderTable; mehrwertn0 uses CardOrderTable2,
// mehrwert compares the cards of two slots.
bool mehrwertn(TKarte a, TKarte b);
bool mehrwertn0(TKarte a, TKarte b);
bool mehrwert(const TCardSlot& a, const TCardSlot& b);
int SortedInsertPos(const THand& h, TKarte card);
// Bubble sorts of start..start+count-1 (count 0: the whole hand or pile). Direction 0 puts the
// highest card first, 1 the lowest.
void SortCards(THand& h, int start, int count, int direction);
void SortCards0(THand& h, int start, int count, int direction);
void SortCards64(THand64& h, int start, int count, int direction);
void SortSeatCards(TSpieler& pile, int start, int count, int direction);
void SortSeatCards0(TSpieler& pile, int start, int count, int direction);

// --- Pile tools ---------------------------------------------------------------------------------
// First slot with the same rank, suit and card id; the pile's count when there is none.
int SeatCardIndex(const TCardSlot& slot, const TSpieler& pile);
void SeatInsertCard(TSpieler& pile, const TCardSlot& slot, bool atFront);
// The card table's empty slot; the engine may set it up once.
TCardSlot& BlankCardSlot();
void InitCardSlot(TCardSlot& slot);
void ShuffleDeck(TSpieler& pile);
void PokerRotateStraight(THand64& h);

#endif
