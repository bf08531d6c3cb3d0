// A clean Zurizud table for each case: the controller, its own pile table, the meld groups and
// the Zurizud slot registered, four seats, Zurizud on, settings at their defaults.
#ifndef ZZ_TESTS_ZURIZUD_ZZTEST_H
#define ZZ_TESTS_ZURIZUD_ZZTEST_H

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "games/canasta/canasta.h"
#include "tests/support/cardhand.h"
#include "tests/support/fakes.h"
#include "tests/support/gamefigures.h"

inline void ResetZurizud() {
    cg.Reset();
    ClearGameSlots();
    // The games' figures the shared results and the answer panel read, as the games give them.
    UseGameFigures();
    CtlServices() = TControllerServices();
    TablePileHook = nullptr;
    for (int p = 1; p <= kPileRecords; ++p)
        TablePile(p) = TSpieler();
    k12 = Tk12Container();
    K12Hooks() = TK12Hooks();
    CanastaServices() = TCanastaServices();
    canasta::Register();
    cg.gameType = gtCanasta;
    cg.gs.akspieler = 1;
    SeatCount = 4;
}

// Card shorthands.
inline TKarte C(int rank, int suit = suClubs) {
    return makek(rank, suit);
}
inline THand H(std::initializer_list<TKarte> cards) {
    return HandOf(cards);
}

class ZurizudTest : public ::testing::Test {
protected:
    ZurizudTest() {
        ResetZurizud();
        SeedRandom(5);
    }
    ~ZurizudTest() override { ResetZurizud(); }

    // Puts the cards into a pile (a seat's hand, the stock or the discard pile).
    static void SetPile(int pile, const THand& cards) {
        TSpieler& p = TablePile(pile);
        p = TSpieler();
        for (int i = 1; i <= cards.anz; ++i)
            p.slot(i).karte = cards.k(i);
        p.anzahl = cards.anz;
    }
    // Lays a group out for a seat as a lay-out move does: the cards go to the end of the meld
    // pile, each slot learns its group and position, and the group is rebuilt from the slots.
    static int LayGroup(int seat, const THand& cards) {
        const int saved = cg.gs.akspieler;
        cg.gs.akspieler = seat;
        const int g = k12.AddGroup(seat, cards.anz);
        cg.gs.akspieler = saved;
        TSpieler& p = TablePile(kMeldPile);
        for (int i = 1; i <= cards.anz; ++i) {
            TCardSlot& s = p.slot(++p.anzahl);
            s.karte = cards.k(i);
            s.gruppe = g;
            s.gruppenpos = i;
        }
        k12.RebuildFromCards();
        return g;
    }
    static std::vector<int> Slots(int g) {
        std::vector<int> v;
        for (int i = 1; i <= k12.groups[g].anz; ++i)
            v.push_back(k12.groups[g].k(i).hi);
        return v;
    }

    TCanastaSettings& Settings() { return cg.gs.can.settings; }
    void TeamPlay() {
        Settings().teamPlay = 1;
        const uint8_t teams[4] = {1, 2, 1, 2};
        for (int s = 1; s <= 4; ++s)
            cg.gs.can.teams[s] = teams[s - 1];
    }
};

#endif
