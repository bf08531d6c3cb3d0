// Jass's rules headless: the controller's own table, Jass's entries in its slot, the suit and
// game names of the first deck style and named seats.
#ifndef ZZ_TESTS_JASS_JASSTEST_H
#define ZZ_TESTS_JASS_JASSTEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "games/trick/jass.h"
#include "tests/cards/cardtest.h"
#include "tests/support/globals.h"
#include "tests/support/tablepile.h"

// Builds cards and a known Jass table for the rule tests. The rules keep their state in globals,
// so the fixture resets them before and after each test, and a test may call Reset again between
// cases. Game then picks the game type and builds the card order, and Play adds cards to the trick
// for the rule functions to judge. Reset replaces the whole Jass state, so it has to come before
// Game and Play.
inline TKarte C(int rank, int suit) {
    return makek(rank, suit);
}

// The 36 cards: six to ace in four suits.
inline std::vector<TKarte> Deck36() {
    std::vector<TKarte> d;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank : {int(rkSix), int(rkSeven), int(rkEight), int(rkNine), int(rkTen), int(rkJack), int(rkQueen),
                         int(rkKing), int(rkAce)})
            d.push_back(makek(rank, suit));
    return d;
}

class JassTest : public ::testing::Test {
public:
    static void Reset() {
        ResetRulesTable();
        JassSt() = JassState();
        JassServices() = TJassServices();
        jass::RegisterRules();
        cg.gameType = gtJass;
        SeatCount = 4;
        cg.seatCount = 4;
        const char* games[20] = {"",
                                 "Eicheln",
                                 "Schilten",
                                 "Rosen",
                                 "Schellen",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "Obenabe",
                                 "Undenufe",
                                 "Slalom",
                                 "Slalom Obenabe",
                                 "Slalom Undenufe"};
        // The index is the game type's number: 1 to 4 are the suits as trumps, 15 to 19 the games
        // without trumps.
        for (int i = 0; i < 20; ++i)
            CardNameTables().Suit(1, i) = games[i];
        // The positions do not follow a suit's order in play: the ten stands after the king, and
        // the six comes last at 13.
        const char* ranks[14] = {"",     "Sieben", "Acht", "Neun", "Bube", "Dame", "König",
                                 "Zehn", "Ass",    "",     "",     "",     "",     "Sechs"};
        for (int i = 0; i < 14; ++i)
            CardNameTables().Rank(1, i) = ranks[i];
        const char* names[5] = {"", "Anna", "Berta", "Carla", "Dora"};
        for (int seat = 1; seat <= 4; ++seat)
            cg.seatNames[seat] = names[seat];
    }

protected:
    JassTest() { Reset(); }
    ~JassTest() override { Reset(); }
    // The game type set and the current trick's order built, as at a turn's start.
    static void Game(int type, int tricksDone = 0) {
        // Both values must be stored before the order is built, because the call is not given
        // them; in Slalom the count of tricks done decides whether high or low cards win.
        JassSt().trumpType = type;
        JassSt().tricksDone = tricksDone;
        JassSetTrickOrder(false);
    }
    // `seat` plays `card` to the trick.
    static void Play(int seat, TKarte card) {
        // The card carries its seat in hi, which is how a test reads the winner's seat from the
        // winning card.
        card.hi = static_cast<uint16_t>(seat);
        handaddk(JassSt().trick, card);
        JassSt().trickPos = JassSt().trick.anz + 1;
    }
};

#endif
