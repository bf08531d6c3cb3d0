// War for two seats: the human in seat 1, a computer player in seat 2. Each turn both seats turn
// their top card onto their battle pile and the higher card takes every battle card into its
// seat's won pile; equal cards, or a joker, start a war: three cards face down and a new one face
// up. A seat's hand that runs low is refilled from its won pile and shuffled. The round ends when a
// seat has no card left, or when a seat has won the set number of wars; the round's points are
// the wars won.
//
// Piles: 1 and 2 the face-down hands, 7 and 8 (seat + 6) the won piles, 15 and 16 (seat + 14) the
// battle piles, 11 the stock.
#ifndef ZZ_GAMES_FAMILY_WAR_H
#define ZZ_GAMES_FAMILY_WAR_H

#include <cstdint>
#include <string>
#include <vector>

#include "games/family/family.h"

struct TGameResult;
struct TGameState;
struct TSpieler;

// The turn modes of War's step.
enum : int32_t { wmTurnCard = 1, wmDecide = 8, wmAsk = 4, wmWar = 5, wmCollect = 7, wmRefill = 6 };
// The step within them: while the seats turn their cards or lay their war cards it counts the
// seats done, both at wsBothSeats; while the battle cards are collected it names the stage.
enum : int32_t {
    wsBothSeats = 2,    // both seats have turned (or laid) their cards
    wsCollectShow = 1,  // collecting: the battle cards are turned face up
    wsCollectAsk = 2,   // collecting after a war: the human is asked to go on
    wsCollectTake = 3,  // collecting: the leader takes the battle cards
};
constexpr int kWarPromptTurn = 124;
constexpr int kWarPromptGoOn = 37;
constexpr int kWarPiles = 20, kWarPositions = 60;

struct TWarState {
    TFamilyOptions opt;
    uint8_t jokers = 0;    // two jokers in the deck; a joker on a battle pile starts a war
    int32_t warsLimit = 0;  // 0, 3, 6 or 9; 0 plays until a seat has no card
    int32_t wars[7] = {};   // per seat 1..6, this round
    // Per pile 1..20 and position 1..60 whether the card lies face up; battle piles share their
    // seat's row.
    uint8_t visible[kWarPiles][kWarPositions] = {};
    int32_t comparisons = 0;     // battles decided in the match
    int32_t lastWarComment = -100;
    int32_t leader = 0;          // the seat whose card leads the battle
    int32_t collected = 0;       // cards the last battle brought in
    int32_t savedSeat = 0;       // the seat on turn while seat 1 is asked to go on
    int32_t shuffleCounter = 0;  // shuffle passes left of a refilled hand
    int32_t shuffleSeat = 0;
    int32_t phaseCounter = 0;    // steps since the phase changed
    int32_t battlesThisRound = 0;
    // Per seat 1..6 and battle-pile position 1..60: turned face up in a battle of this round.
    uint8_t turned[7][kWarPositions + 1] = {};
};
TWarState& WarSt();

// The record's stored form in a saved game: fixed size, little-endian. Decode refuses a wrong
// size or a value out of range and then leaves `out` as it was.
size_t WarStateBytes();
std::vector<uint8_t> EncodeWarState(const TWarState& s);
bool DecodeWarState(const std::vector<uint8_t>& bytes, TWarState& out, std::string& why);

int WarDeckSize();
std::string WarWarsText(int seat);
bool WarCardVisible(int pile, int position);
void WarSetCardOrder();
// Before a seat must play: a hand holding fewer than `needed` cards takes its won pile and is
// shuffled in three animated passes. True once the hand is ready.
bool WarRefill(int seat, int needed);
// 0 while the round goes on; -seat for a seat without any card, +seat for a seat that reached the
// wars limit (the last seat tested decides).
int WarRoundOver();
int WarLeader();
bool WarTie(int pileA, int pileB);
bool WarIsWar();
// Lays out hands, won piles and battle piles; the battle pile's new position is turned face up.
void WarTableLayout(int battlePile, int newPosition);
void WarCopyDeckLayout(int pile);
// Lays a seat's hand out as a face-down stack on the table at the seat's spot.
void WarLayHand(TSpieler& hand, int seat);
// The round's points by the wars a seat won; with two seats.
int WarCardsCollectedWars(int cards);

namespace war {
void ReadOptions();
void NewGame(bool newMatch);
void Prepare();
void FrameStep(TGameState& gs);
bool BuildPrompt(int code);
void MatchResult();
std::string ResultText(const TGameResult& r);
bool IsMatchOver(const TGameResult& r);
std::string MatchInfoText(const TGameResult& r);
std::string HighscoreEntry();
void Register();
}  // namespace war

#endif
