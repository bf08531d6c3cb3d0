// The ground the rule books stand on: cards, hands and the protocol line, with no application.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "tests/rules/headless.h"

using CardsHeadless = THeadlessRules;

TEST_F(CardsHeadless, AFaultOfTheCardToolsReachesTheProtocolWithoutAnApplication) {
    THand h;
    // Setting the count alone makes the hand full without adding a card, so the next handaddk has
    // no room and must leave the count unchanged.
    h.anz = kHandSize;
    handaddk(h, K(rkAce, suHearts));
    EXPECT_EQ(h.anz, kHandSize);
    EXPECT_TRUE(Logged("handaddk"));
}

TEST_F(CardsHeadless, ARefusedHandRecordIsLoggedAndLeavesTheHandAsItWas) {
    THand h = HandOf({K(rkSeven, suClubs)});
    // The record has its full length, so only the count can cause the refusal.
    std::vector<uint8_t> bytes(kHandBytes, 0);
    bytes[664] = 0xff;  // a count of 255: more cards than a hand holds
    EXPECT_FALSE(ReadHand(bytes.data(), bytes.size(), h));
    EXPECT_EQ(h.anz, 1);
    EXPECT_TRUE(Logged("Hand record refused"));
}

TEST_F(CardsHeadless, ALogThatThrowsDoesNotStopTheRule) {
    // The overflow below writes a protocol line, so the throw happens inside handaddk and must be
    // caught before it reaches the caller.
    ProtocolLineSink = [](const std::string&) { throw std::runtime_error("disk full"); };
    THand h;
    h.anz = kHandSize;
    EXPECT_NO_THROW(handaddk(h, K(rkAce, suHearts)));
}

TEST_F(CardsHeadless, ASeededSourceReplaysTheSameShuffle) {
    auto shuffled = [] {
        // Seeding inside the lambda restarts the sequence for each call; otherwise the second
        // shuffle would continue where the first stopped.
        RandSeed(7);
        THand h = HandOf({K(rkSeven, suClubs), K(rkEight, suClubs), K(rkNine, suClubs), K(rkJack, suClubs),
                          K(rkQueen, suClubs), K(rkKing, suClubs), K(rkTen, suClubs), K(rkAce, suClubs)});
        handshuffle(h);
        // Ranks are enough to compare, as all eight cards differ in rank.
        std::vector<int> ranks;
        for (int i = 1; i <= h.anz; ++i)
            ranks.push_back(h.k(i).rank);
        return ranks;
    };
    EXPECT_EQ(shuffled(), shuffled());
}
