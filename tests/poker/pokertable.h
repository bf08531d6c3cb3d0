// A fresh poker table for the flow tests: the game and table state cleared, the chip queue and
// services at full speed, Poker registered, the random seed left to the test.
#ifndef ZZ_TESTS_POKER_POKERTABLE_H
#define ZZ_TESTS_POKER_POKERTABLE_H

#include "core/controller.h"
#include "core/ctlservices.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "table/glu.h"
#include "tests/support/globals.h"

inline void ResetPokerTable() {
    ResetGameAndTableState();
    for (int p = 1; p <= kPileRecords; ++p)
        TablePile(p) = TSpieler();
    poker::PokerSt() = poker::TPokerState();
    CtlServices().SeedFromClock = [] {};
    InstallChipGameAtFullSpeed(poker::Register);
}

#endif
