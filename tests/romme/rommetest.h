// A clean rummy table for each case: the controller and its own pile table, the meld groups, the
// Rommé slot registered, four seats, Rommé (or Gin Rummy) on, the settings at their defaults.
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

inline TKarte C(int rank, int suit = suClubs) {
    return makek(rank, suit);
}
inline const TKarte kJoker = makek(rkJoker, suClubs);
inline THand H(std::initializer_list<TKarte> cards) {
    THand h;
    for (TKarte k : cards)
        handaddk(h, k);
    return h;
}

class RommeTest : public ::testing::Test {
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
        ResetGameAndTableState();
        TablePileHook = nullptr;
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p) = TSpieler();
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

    // Puts the cards into a pile (a seat's hand, the stock or the discard pile).
    static void SetPile(int pile, const THand& cards) {
        TSpieler& p = TablePile(pile);
        p = TSpieler();
        for (int i = 1; i <= cards.anz; ++i)
            p.slot(i).karte = TKarte{cards.k(i).rank, cards.k(i).suit, 0};
        p.anzahl = cards.anz;
    }
    // Lays a group out for a seat as a lay-out move does.
    static int LayGroup(int seat, const THand& cards) {
        const int saved = cg.gs.akspieler;
        cg.gs.akspieler = seat;
        const int g = k12.AddGroup(seat, cards.anz);
        cg.gs.akspieler = saved;
        TSpieler& p = TablePile(kMeldPile);
        for (int i = 1; i <= cards.anz; ++i) {
            TCardSlot& s = p.slot(++p.anzahl);
            s.karte = TKarte{cards.k(i).rank, cards.k(i).suit, 0};
            s.gruppe = g;
            s.gruppenpos = i;
        }
        k12.RebuildFromCards();
        return g;
    }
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
