// Doppelkopf's rules headless: the controller's own table, Doppelkopf's trump test in its slot, the
// names of the first deck style and named seats.
#ifndef ZZ_TESTS_DOPPELKOPF_DKTEST_H
#define ZZ_TESTS_DOPPELKOPF_DKTEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "games/trick/doppelkopf.h"
#include "tests/cards/cardtest.h"
#include "tests/support/globals.h"
#include "tests/support/tablepile.h"

namespace dk {
constexpr int C = suClubs, S = suSpades, H = suHearts, D = suDiamonds;
constexpr int N = rkNine, J = rkJack, Q = rkQueen, Kg = rkKing, T = rkTen, A = rkAce;
}  // namespace dk

// Every card of the 48-card deck, each twice.
inline std::vector<TKarte> Deck48() {
    std::vector<TKarte> d;
    for (int set = 0; set < 2; ++set)
        for (int suit = 1; suit <= 4; ++suit)
            for (int rank : {rkNine, rkJack, rkQueen, rkKing, rkTen, rkAce})
                d.push_back(makek(rank, suit));
    return d;
}

class DoppelkopfTest : public ::testing::Test {
protected:
    DoppelkopfTest() { Reset(); }
    ~DoppelkopfTest() override { Reset(); }
    static void Reset() {
        ResetRulesTable();
        DoppelkopfSt() = DoppelkopfState();
        DoppelkopfServices() = TDoppelkopfServices();
        doppelkopf::Register();
        cg.gameType = gtDoppelkopf;
        const char* suits[5] = {"", "Kreuz", "Pik", "Herz", "Karo"};
        for (int s = 0; s <= 4; ++s)
            CardNameTables().Suit(1, s) = suits[s];
        CardNameTables().Rank(1, rkJack) = "Bube";
        CardNameTables().Rank(1, rkQueen) = "Dame";
        const char* names[5] = {"", "Anna", "Berta", "Carla", "Dora"};
        for (int seat = 1; seat <= 4; ++seat)
            cg.seatNames[seat] = names[seat];
        cg.gs.dealer = 4;
    }
    static void Kind(int spielart) {
        DoppelkopfSt().spielart = spielart;
        doppelkopfgametable();
    }
    // `seat` plays `card` to the trick, as the flow does: the trick, the seat's card, the events.
    static void Play(int seat, TKarte card) {
        DoppelkopfState& st = DoppelkopfSt();
        card.hi = static_cast<uint16_t>(seat);
        handaddk(st.stichhand, card);
        st.stichkarten[seat] = card;
        ++st.stichpos;
        doppelkopfcardplayed(seat);
    }
    static void NewTrick() {
        DoppelkopfState& st = DoppelkopfSt();
        handclear(st.stichhand);
        for (TKarte& c : st.stichkarten)
            c = TKarte{};
        st.stichpos = 1;
    }
    // The hands of the four seats.
    static void Deal(const std::vector<TKarte> (&hands)[4]) {
        for (int seat = 1; seat <= 4; ++seat)
            SetPile(seat, hands[seat - 1]);
    }
};

#endif
