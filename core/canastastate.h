// The Zurizud part of the controller's game state. It lives in the core rather than with the
// game because the controller holds it inside its state record and the meld-group container,
// also in the core, asks it for the teams; the game's rules and flow only read and write it.
#ifndef ZZ_CORE_CANASTASTATE_H
#define ZZ_CORE_CANASTASTATE_H

#include <cstdint>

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
    TKarte zwangkarte;      // the taken top card that must be used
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
};

// Team play is on (only ever in Zurizud).
bool CanastaTeamPlay();
// Seats a and b play on one side: the same team with team play, else the same seat.
bool CanastaSameTeam(int a, int b);
// The index of a seat's side into the per-side flags: its team with team play, else the seat.
int CanastaSideIndex(int seat);

#endif
