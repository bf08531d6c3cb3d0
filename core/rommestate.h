// The Rommé and Gin Rummy part of the controller's game state: the settings of the two options
// dialogs and the state of the running hand. It lives in the core beside Zurizud's because the
// controller holds it inside its state record (and a saved game will carry it); the rules and the
// flow in games/canasta read and write it.
#ifndef ZZ_CORE_ROMMESTATE_H
#define ZZ_CORE_ROMMESTATE_H

#include <cstdint>

#include "core/cards.h"
#include "core/parray.h"

// The settings read from the Rommé or the Gin Rummy dialog at the start of every match.
struct TRommeOptions {
    int32_t firstDealer = 1;      // 1 random, k + 1 seat k
    int32_t nextDealer = 5;       // 1..7
    uint8_t positiveScoring = 0;  // otherwise the cards left in hand count against their holder
    int32_t handLimit = 99999;    // 99999: no limit
    int32_t pointLimit = 0;       // 0 (or 99999): no limit
    int32_t firstMeldMinimum = 40;
    int32_t decks = 1;  // card sets, 1..3
    int32_t jokerValue = 20;
    uint8_t cornerRuns = 0;    // king-ace-two may be laid
    uint8_t doubledSuits = 0;  // a set may hold one suit twice
    uint8_t layOnOthers = 1;   // cards may be laid off onto other seats' groups
    uint8_t sortByValue = 0;   // the hand is sorted by rank rather than by suit
    int32_t cardsDealt = 13;
    uint8_t oklahomaGin = 0;      // the first up-card sets the knock limit
    uint8_t layOffOnKnocker = 1;  // the defender may lay off onto the knocker's melds
    uint8_t layOffOnGin = 0;      // ... also when the knocker went gin
};

// Capacity of the Gin deadwood cache: one value per hand position.
constexpr int kRommeCacheSize = 166;

struct TRommeState {
    TRommeOptions options;
    // The card taken from the discard pile in this turn (rank 0: none); `hi` is its slot in the hand.
    TKarte takenDiscard;
    // Gin Rummy: the knock and its stages.
    uint8_t knocked = 0;
    uint8_t knockFinal = 0;    // the knocker has discarded
    uint8_t secondTurn = 0;    // the defender is on turn after the knocker finished
    int32_t knocker = 0;
    int32_t knockLimit = 10;
    int32_t passes = 0;        // passes on the first up-card; 2 ends the offer
    uint8_t handVoid = 0;      // the stock ran down without a knock
    THand ginDeadwoodHand;     // the unmelded cards of the best melding found last
    THand ginLayOffList;       // the defender's lay-offs; `hi` is the group
    PArray<int16_t, 1, kRommeCacheSize> deadwoodCache;  // -1: not known
    int32_t cacheCount = 0;    // the hand count the cache belongs to
    uint8_t deadwoodSearch = 0;  // the deadwood search runs: a hand may be melded completely
    // The turn.
    int32_t turnStartCount = 0;  // the seat's hand count after its draw
    THand turnStartHand;         // its cards then (what a take-back may return)
    int32_t turns = 0;
    int32_t decisions = 0;
    int32_t waitFrames = 0;
    int32_t lastDiscarder = 0;
    int32_t frameCounter = 0;
    int32_t frameCounter2 = 0;
    int32_t dealTick = 0;
    int16_t shuffleCounter = 0;
    uint8_t firstHand = 0;  // the first hand of the match
    uint8_t noGame = 0;     // the hand ended without a winner
    // Joker plays per seat group (1, 2 lay-offs; 3, 5 new groups), for the info line.
    PArray<int32_t, 1, 5> jokerStats;
    // The computer player's hand positions kept back for a planned Hand-Rommé, per seat.
    PArray<PArray<uint8_t, 1, kRommeCacheSize>, 1, 6> reserved;
};

#endif
