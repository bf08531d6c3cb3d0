// Helpers of the card tests: hands written as lists, and a recorder of the card tools' notices.
#ifndef ZZ_TESTS_CARDS_CARDTEST_H
#define ZZ_TESTS_CARDS_CARDTEST_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/cards.h"
#include "tests/support/cardhand.h"

// A card with its table marks (`hi`).
inline TKarte K(int rank, int suit, int hi) {
    TKarte c = makek(rank, suit);
    c.hi = static_cast<uint16_t>(hi);
    return c;
}

inline std::vector<TKarte> CardsOf(const THand& h) {
    return std::vector<TKarte>(h.cards, h.cards + h.anz);
}
inline std::vector<TKarte> CardsOf(const THand64& h) {
    return std::vector<TKarte>(h.cards, h.cards + h.anz);
}

// A hand's cards without their table marks, as the rules lists compare them.
inline std::vector<TKarte> PlainCardsOf(const THand& h) {
    std::vector<TKarte> v;
    for (int i = 1; i <= h.anz; ++i)
        v.push_back(makek(h.k(i).rank, h.k(i).suit));
    return v;
}
inline std::vector<uint8_t> Bytes(const THand& h) {
    std::vector<uint8_t> b(kHandBytes);
    WriteHand(h, b.data());
    return b;
}
inline std::vector<uint8_t> Bytes(const THand64& h) {
    std::vector<uint8_t> b(kHand64Bytes);
    WriteHand64(h, b.data());
    return b;
}
inline std::vector<uint8_t> Bytes(const THand25& h) {
    std::vector<uint8_t> b(kHand25Bytes);
    WriteHand25(h, b.data());
    return b;
}

inline void PrintTo(const TKarte& c, std::ostream* os) {
    *os << "(" << int(c.rank) << "," << int(c.suit) << "," << c.hi << ")";
}

// Records the notices of the card tools and resets the game rules for each test.
class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Notices().clear();
        CardNoticeHook = [](const std::string& text) { Notices().push_back(text); };
        CardRules() = TCardRules{};
    }
    void TearDown() override {
        CardNoticeHook = nullptr;
        CardRules() = TCardRules{};
    }
    static std::vector<std::string>& Notices() {
        static std::vector<std::string> notices;
        return notices;
    }
};

#endif
