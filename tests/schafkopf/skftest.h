// Schafkopf's rules headless: the controller's own table, Schafkopf's trump test in its slot, the
// suit names of the first deck style and named seats.
#ifndef ZZ_TESTS_SCHAFKOPF_SKFTEST_H
#define ZZ_TESTS_SCHAFKOPF_SKFTEST_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "games/trick/schafkopf.h"
#include "tests/cards/cardtest.h"
#include "tests/support/globals.h"
#include "tests/support/tablepile.h"

// Every card of the 32-card deck.
inline std::vector<TKarte> Deck32() {
    std::vector<TKarte> d;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = rkSeven; rank <= rkAce; ++rank)
            d.push_back(makek(rank, suit));
    return d;
}

inline SchafkopfGameChoice Game(int type, int suit = 0, bool tout = false) {
    SchafkopfGameChoice g;
    g.type = static_cast<uint8_t>(type);
    g.suit = static_cast<uint8_t>(suit);
    g.tout = tout ? 1 : 0;
    return g;
}

class SchafkopfTest : public ::testing::Test {
protected:
    SchafkopfTest() { Reset(); }
    ~SchafkopfTest() override { Reset(); }
    static void Reset() {
        ResetRulesTable();
        SchafkopfSt() = SchafkopfState();
        SchafkopfServices() = TSchafkopfServices();
        schafkopf::RegisterRules();
        cg.gameType = gtSchafkopf;
        const char* suits[5] = {"", "Eichel", "Gras", "Herz", "Schellen"};
        for (int s = 0; s <= 4; ++s)
            CardNameTables().Suit(1, s) = suits[s];
        const char* names[5] = {"", "Anna", "Berta", "Carla", "Dora"};
        for (int seat = 1; seat <= 4; ++seat)
            cg.seatNames[seat] = names[seat];
    }
    // Makes `game` the game being played by the announcing seat, the party views reset at the
    // deal's start and the events of the start of play run.
    static void StartPlay(const SchafkopfGameChoice& game, int announcer) {
        SchafkopfState& st = SchafkopfSt();
        st.current = SchafkopfGameChoice();
        schafkopfpartyevent(1, 0);
        st.highestBidder = announcer;
        schafkopfsetgame(game);
        schafkopfpartystart();
    }
    // `seat` plays `card` to the trick.
    static void Play(int seat, TKarte card) {
        SchafkopfState& st = SchafkopfSt();
        card.hi = static_cast<uint16_t>(seat);
        handaddk(st.trick, card);
        ++st.trickPos;
        schafkopfpartyevent(2, seat);
    }
};

#endif
