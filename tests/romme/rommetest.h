// A clean rummy table for each case: the controller and its own pile table, the meld groups, the
// Rommé slot registered, four seats, Rommé (or Gin Rummy) on, the settings at their defaults. The
// piles and groups are filled as in the Zurizud cases.
#ifndef ZZ_TESTS_ROMME_ROMMETEST_H
#define ZZ_TESTS_ROMME_ROMMETEST_H

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "games/canasta/romme.h"
#include "games/canasta/rommeki.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablepile.h"
#include "tests/zurizud/zztest.h"

inline const TKarte kJoker = makek(rkJoker, suClubs);

class RommeTest : public ZurizudTest {
protected:
    RommeTest() {
        Reset(false);
        SeedRandom(5);
    }
    ~RommeTest() override {
        ResetGameAndTableState();
        TablePileHook = nullptr;
    }
    static void Reset(bool gin) {
        ResetRulesTable();
        romme::Register();
        cg.gameType = gtRomme;
        cg.gs.ginFlag = gin ? 1 : 0;
        cg.gs.akspieler = 1;
        SeatCount = gin ? 2 : 4;
        RommeOpt() = TRommeOptions();
        if (gin) {
            RommeOpt().firstMeldMinimum = 0;
            RommeOpt().jokerValue = 0;
            RommeOpt().cardsDealt = 10;
        }
        RommeBuildOrderTables();
    }
    static void Gin() { Reset(true); }

    // Raises the hand cards of seat 1 at these slots, as a click selects them.
    static void Raise(std::initializer_list<int> slots) {
        for (int s : slots) {
            TCardSlot& c = TablePile(1).slot(s);
            c.bewegt = 1;
            c.animart = 1;
            c.hubphase = 0;
        }
    }
};

#endif
