// The Zurizud part of the controller's game state. It lives in the core rather than with the
// game because the controller holds it inside its state record and the meld-group container,
// also in the core, asks it for the teams; the game's rules and flow only read and write it.
#ifndef ZZ_CORE_CANASTASTATE_H
#define ZZ_CORE_CANASTASTATE_H

#include <cstdint>
#include <string>

#include "core/cards.h"
#include "core/parray.h"

// The settings of the Zurizud options page, in the order they are read.
struct TCanastaSettings {
    int32_t firstDealer = 1;  // 1 random, k + 1 seat k
    int32_t nextDealer = 1;   // 1..7
    int32_t roundsLimit = 99999;
    int32_t pointsLimit = 5000;
    int32_t cardSets = 2;  // 1..3
    uint8_t teamPlay = 0;
    uint8_t negativeWithoutCanasta = 0;
    uint8_t wildCanastas = 0;
    int32_t cardsDealt = 13;
    uint8_t redThreesPositive = 0;
    int32_t goingOutBonus = 100;
    int32_t concealedBonus = 200;
    int32_t mixedCanasta = 300;
    int32_t naturalCanasta = 500;
    int32_t wildCanasta = 1000;
    int32_t redThreeBonus = 100;
    int32_t fourRedThreesBonus = 800;
    int32_t jokerValue = 50;
    int32_t cardsDrawn = 1;
    int32_t startCards = 0;  // 0: the standard count
    uint8_t pileAlwaysFrozen = 0;
};

// Take modes of the discard pile.
enum : uint8_t { ctmNone = 0, ctmFrozen = 1, ctmFirstMeld = 2, ctmNormal = 3 };

// One card laid in the turn: its group and position at the time, and the meld-pile slot it
// went to (slots stay put while a turn lasts, positions may move when wild cards join a group).
struct TCanastaHistoryEntry {
    uint8_t group = 0;
    uint8_t position = 0;
    int16_t slot = 0;
};
constexpr int kCanastaHistory = 166;

// The state of the hand's flow beside the rule flags.
struct TCanastaFlow {
    int32_t lastSeat = 0;  // the seat that ended the previous turn
    int32_t turnCounter = 0;
    int32_t cardsAtDraw = 0;
    int32_t meldActions = 0;
    int32_t startTick = 0;
    uint8_t autoLay = 0;       // the flow lays cards itself
    uint8_t redThreeFlag = 0;  // a red three was laid and its replacement is owed
    int32_t redThreesOwed = 0;
    int32_t drawnPile = 0;      // 11 or 13
    uint8_t pileTaken = 0;      // the rest of the taken pile still lies on the table
    uint8_t redThreeFound = 0;  // in the hand at the step before melding
    uint8_t holdsTwo = 0;       // the seat holds two of the top card's rank
    uint8_t laidPoints = 0;     // the seat on turn has laid points in this turn
    int32_t cardsThisTurn = 0;
    TKarte savedZwangkarte;          // "forced card": the forced cards as they stood after the draw
    TKarte savedMit2zwang;           // "mit 2 Zwang" (forced with two): the same for spielmit2zwang
    uint8_t partnerNoticeShown = 0;  // once per match
    uint8_t selectionSent = 0;
    PArray<TCanastaHistoryEntry, 1, kCanastaHistory> history;
    int32_t historyCount = 0;
    // The melds of the turn's best plan (each a list of cards) and its card points.
    PArray<THand, 1, 12> planMelds;
    int32_t planCount = 0;
    // The last lines of the flow's own trace, newest last.
    PArray<std::string, 1, 5> debugLines;
    int32_t firstMeldNotices = 0;
};

struct TCanastaState {
    TCanastaSettings settings;
    // Team number of seats 1..6 (team play only).
    PArray<uint8_t, 1, 6> teams;
    // Per side (indexed by team number with team play, else by seat).
    PArray<uint8_t, 1, 6> sideMelded;
    PArray<uint8_t, 1, 6> sideHasCanasta;  // refreshed by CanastaSideHasCanasta
    // Per seat.
    PArray<uint8_t, 1, 6> meldedEarlier;
    PArray<uint8_t, 1, 6> tookPile;
    // The discard pile as judged at the draw.
    uint8_t pileFrozen = 0;
    uint8_t takeMode = ctmNone;
    TKarte zwangkarte;      // "forced card": the taken top card that must be used
    TKarte spielmit2zwang;  // the same for a frozen pile (laid with two naturals)
    // The best plan of the turn with the top card: its card points, and the points kept for a
    // frozen pile (-1: not computed).
    int32_t planPoints = 0;
    int32_t frozenPilePoints = -1;
    int32_t minFirstMeld = 0;
    int32_t pointsThisTurn = 0;
    // The seat that went out (0: the stock ran out) and how.
    int32_t wentOut = 0;
    uint8_t wentOutConcealed = 0;
    TCanastaFlow flow;
};

// Team play is on (only ever in Zurizud).
bool CanastaTeamPlay();
// Seats a and b play on one side: the same team with team play, else the same seat.
bool CanastaSameTeam(int a, int b);
// The index of a seat's side into the per-side flags: its team with team play, else the seat.
int CanastaSideIndex(int seat);

#endif
