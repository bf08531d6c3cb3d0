// The fixture of every headless rule test: what a rule case of any game needs and nothing above the
// cards. It seeds the random source, so that a case replays exactly, and keeps the protocol lines
// the rules write, so that a case can say a rule found no fault, or which fault it found.
#ifndef ZZ_TESTS_RULES_HEADLESS_H
#define ZZ_TESTS_RULES_HEADLESS_H

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/cards.h"
#include "framework/qlxprotocol.h"
#include "framework/qlxrandom.h"
#include "tests/support/cardhand.h"

// The 32 cards seven to ace of every suit, suit by suit.
inline THand Deck32() {
    THand d;
    for (int s = suClubs; s <= suDiamonds; ++s)
        for (int r = rkSeven; r <= rkAce; ++r)
            handaddk(d, K(r, s));
    return d;
}

// The cards of a hand as (rank, suit) in their order, for a readable comparison.
inline std::vector<std::pair<int, int>> Cards(const THand& h) {
    std::vector<std::pair<int, int>> v;
    for (int i = 1; i <= h.anz; ++i)
        v.emplace_back(h.k(i).rank, h.k(i).suit);
    return v;
}

class THeadlessRules : public ::testing::Test {
protected:
    void SetUp() override {
        RandSeed(1);
        Lines().clear();
        ProtocolLineSink = [](const std::string& text) { Lines().push_back(text); };
    }
    void TearDown() override { ProtocolLineSink = nullptr; }

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // Some protocol line holds the text.
    static bool Logged(const std::string& part) {
        for (const std::string& line : Lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
};

#endif
