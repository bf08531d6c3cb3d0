// Skat's rules headless: the controller's own table, Skat's slot registered, the Skat record and
// its services reset, the error dialog counted.
#ifndef ZZ_TESTS_SKAT_SKATTEST_H
#define ZZ_TESTS_SKAT_SKATTEST_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/cardsort.h"
#include "core/controller.h"
#include "games/trick/skat.h"
#include "tests/support/cardhand.h"
#include "tests/support/globals.h"
#include "tests/support/tablepile.h"

constexpr int Kr = suClubs, Pi = suSpades, He = suHearts, Ka = suDiamonds;  // Kreuz, Pik, Herz, Karo
constexpr int J = rkJack, A = rkAce, Z = rkTen, Kg = rkKing, Q = rkQueen;

// Shorthand for a hand of the cards.
inline THand H(std::initializer_list<TKarte> cards) {
    return HandOf(cards);
}

class SkatTest : public ::testing::Test {
protected:
    SkatTest() { Reset(); }
    ~SkatTest() override {
        Reset();
        SkatServices() = TSkatServices();
    }
    void Reset() {
        ResetRulesTable();
        SkatSt() = SkatState();
        SkatServices() = TSkatServices();
        SkatServices().ShowError = [this](const std::string& t) { errors.push_back(t); };
        SkatServices().Log = [this](const std::string& t) { logs.push_back(t); };
        skat::RegisterRules();
        cg.gameType = gtSkat;
        skattexts();
    }
    static void SetGame(int type) {
        SkatSt().play.gameType = type;
        SkatSt().game.gameType = static_cast<uint32_t>(type);
        skatcardorder(type);
    }
    std::vector<std::string> errors;
    std::vector<std::string> logs;
};

#endif
