/*
 * Checks Skat's arithmetic: the bid table, the matador count, the game multiplier, the smallest
 * value covering a bid, and the queue of special Bock and Ramsch games. The rule functions take
 * little by argument and read the rest from the shared state behind SkatSt(), so a test first
 * writes options and game fields there and then calls the function. The queue tests add a fixture
 * that prepares a match with special games enabled. SkatSpecialQueue grows from call to call, so a
 * test that needs a fresh count clears it first.
 */
#include <algorithm>

#include "tests/skat/skattest.h"

namespace {

using SkatValues = SkatTest;

// Must stay ascending, because the test below finds the place for 59 by binary search. 59 itself
// is left out, since skatbidtable() is expected not to offer it while skatbidtablebase() does.
const std::vector<int> kBids = {18,  20,  22,  23,  24,  27,  30,  33,  35,  36,  40,  44,  45,  46,  48,
                                50,  54,  55,  60,  63,  66,  70,  72,  77,  80,  81,  84,  88,  90,  96,
                                99,  100, 108, 110, 117, 120, 121, 126, 130, 132, 135, 140, 143, 144, 150,
                                153, 154, 156, 160, 162, 165, 168, 170, 176, 180, 187, 192, 198, 204, 216};

std::vector<int> Table() {
    const auto& t = SkatSt().bidTable;
    std::vector<int> v;
    // The bids start at index 1, and the table carries its own length in the kSkatBidCount slot,
    // so that slot bounds the loop instead of the array size.
    for (int i = 1; i <= t[kSkatBidCount]; ++i)
        v.push_back(t[i]);
    return v;
}

TEST_F(SkatValues, BidTableForBothGrandBases) {
    for (int grand20 : {0, 1}) {
        SkatSt().options.grand20 = static_cast<uint8_t>(grand20);
        // A non-zero position makes the later check for 0 meaningful: it shows that building the
        // table also rewinds the bidding.
        SkatSt().bidTable[kSkatBidIndex] = 7;
        skatbidtable();
        EXPECT_EQ(Table(), kBids) << "Grand 20: " << grand20;
        EXPECT_EQ(SkatSt().bidTable[kSkatBidIndex], 0);
    }
    for (int base : {24, 20}) {
        skatbidtablebase(base);
        std::vector<int> with59 = kBids;
        // lower_bound yields the first bid not below 59, which is 60, so 59 lands between 55 and
        // 60 and the order holds.
        with59.insert(std::lower_bound(with59.begin(), with59.end(), 59), 59);
        EXPECT_EQ(Table(), with59) << "base " << base;
        EXPECT_EQ(skatbasevalue(sgGrand), base);
    }
}

// The run is counted down from the Kreuz jack and ends at the first change between held and
// missing. "Kreuz mit 9" has four jacks plus ace, ten, king, queen and nine; the missing eight
// ends it, so the seven adds nothing. "Kreuz ohne 7" lacks four jacks, ace, ten and king until the
// queen stops it. In Grand only the jacks are trumps, which caps the run at 4.
TEST_F(SkatValues, Spitzen) {
    struct Case {
        const char* name;
        THand hand;
        int game;
        int count;
        bool mit;
    } cases[] = {
        {"Kreuz mit 9",
         H({K(J, Kr), K(J, Pi), K(J, He), K(J, Ka), K(A, Kr), K(Z, Kr), K(Kg, Kr), K(Q, Kr), K(rkNine, Kr),
            K(rkSeven, Kr)}),
         sgKreuz, 9, true},
        {"Kreuz ohne 7", H({K(Q, Kr), K(rkNine, Kr), K(A, He), K(Z, He)}), sgKreuz, 7, false},
        {"Grand mit 2", H({K(J, Kr), K(J, Pi), K(J, Ka), K(A, Kr), K(Z, Kr)}), sgGrand, 2, true},
        {"Grand ohne 4", H({K(A, Kr)}), sgGrand, 4, false},
        {"run broken among the jacks", H({K(J, Kr), K(J, He), K(A, He), K(Z, He)}), sgHerz, 1, true},
        {"ohne 3 in Herz stops at the jacks", H({K(J, Ka), K(A, He)}), sgHerz, 3, false},
        {"all eleven",
         H({K(J, Kr), K(J, Pi), K(J, He), K(J, Ka), K(A, Ka), K(Z, Ka), K(Kg, Ka), K(Q, Ka), K(rkNine, Ka),
            K(rkEight, Ka), K(rkSeven, Ka)}),
         sgKaro, 11, true},
    };
    for (const Case& c : cases) {
        const TSkatSpitzen s = skatspitzen(c.hand, c.game);
        EXPECT_EQ(s.count, c.count) << c.name;
        EXPECT_EQ(s.mit, c.mit) << c.name;
    }
}

TEST_F(SkatValues, GameMultiplier) {
    // The missing Herz jack ends the run at 2, so the plain game counts 2 + 1 = 3. The expected
    // figures are multipliers, not yet multiplied by the suit's base value.
    const THand mit2 = H({K(J, Kr), K(J, Pi), K(A, Kr)});
    struct Case {
        uint8_t hand, level;
        int value;
    } cases[] = {{0, 0, 3}, {1, 0, 4}, {1, 1, 5}, {0, 2, 5}, {0, 3, 5}, {1, 3, 6}, {1, 4, 8}, {1, 5, 9}};
    // Schwarz in a Hand game adds Schneider and Schwarz: the Hand is counted once.
    SetGame(sgKreuz);
    for (const Case& c : cases) {
        SkatSt().game.hand = c.hand;
        SkatSt().game.level = c.level;
        EXPECT_EQ(skatgamevalue(mit2), c.value) << "hand " << int(c.hand) << " level " << int(c.level);
    }
}

// The result is the first multiple of the game's base that reaches the bid: for Karo at 30, 27
// falls short and 36 covers it, while 18 is met exactly. Null has fixed values, so 24 passes over
// 23 to 46. 9999 means nothing covers the bid: 433 lies just above 18 x 24 = 432.
TEST_F(SkatValues, SmallestCoveringValue) {
    struct Case {
        uint32_t game;
        int bid, value;
    } cases[] = {{sgKaro, 30, 36},     {sgKaro, 18, 18}, {sgKaro, 9, 9},    {sgGrand, 200, 216},
                 {sgGrand, 433, 9999}, {sgNull, 24, 46}, {sgNone, 18, 9999}};
    for (const Case& c : cases) {
        SkatSt().game.overbidGame = c.game;
        EXPECT_EQ(skatminvalue(c.bid), c.value) << "game " << c.game << " bid " << c.bid;
    }
}

class SkatQueue : public SkatTest {
protected:
    SkatQueue() {
        TSkatOptions& o = SkatSt().options;
        o.bockRamsch = 1;
        o.gameLimit = 36;
        // 33 of 36 games remain, well away from the match end.
        SkatSt().gamesPlayed = 3;
    }
    static void GrandHandWon() {
        TSkatGame& g = SkatSt().game;
        g.gameType = sgGrand;
        g.hand = 1;
        g.won = 1;
        g.declarerAugen = 80;
        g.value = 96;
    }
    static int Count(const std::string& text, char c) {
        return static_cast<int>(std::count(text.begin(), text.end(), c));
    }
};

TEST_F(SkatQueue, OneRoundOfBockForAWonGrandHand) {
    TSkatOptions& o = SkatSt().options;
    o.trigGrandHandWon = 1;
    o.bockLevel = 3;    // "Eine Runde"
    o.ramschLevel = 1;  // "Keine"
    GrandHandWon();
    const std::string text = skatbocktriggers();
    EXPECT_EQ(SkatSpecialQueue, "BBB");
    EXPECT_EQ(Count(text, '\r'), 1) << "one announcement";
    // The trigger off, or the special games off: nothing.
    o.trigGrandHandWon = 0;
    EXPECT_EQ(skatbocktriggers(), "");
    // Switched back on so that bockRamsch alone accounts for the next empty result.
    o.trigGrandHandWon = 1;
    o.bockRamsch = 0;
    EXPECT_EQ(skatbocktriggers(), "");
    EXPECT_EQ(SkatSpecialQueue, "BBB");
}

TEST_F(SkatQueue, ThreeRoundsEachQueueEighteenAndTheMatchEndFiresWithEighteenLeft) {
    TSkatOptions& o = SkatSt().options;
    o.bockLevel = 5;
    o.ramschLevel = 5;
    o.trigGrandHandLost = 1;
    EXPECT_EQ(skatbockrounds(), 18);
    GrandHandWon();
    SkatSt().game.won = 0;
    const std::string text = skatbocktriggers();
    EXPECT_EQ(SkatSpecialQueue, "BBBBBBBBBRRRRRRRRR");
    EXPECT_EQ(Count(text, '\r'), 2) << "the Bock and the Ramsch announcement";

    // The lost Grand Hand is still in the game record, so its trigger must be off for the match
    // end to be tested alone.
    o.trigGrandHandLost = 0;
    o.trigMatchEnd = 1;
    SkatSpecialQueue.clear();
    SkatSt().gamesPlayed = 17;  // 19 left
    EXPECT_EQ(skatbocktriggers(), "");
    SkatSt().gamesPlayed = 18;  // 18 left
    EXPECT_NE(skatbocktriggers(), "");
    EXPECT_EQ(SkatSpecialQueue.size(), 18u);
    // A match has at most 200 games: the queue stops there.
    for (int i = 0; i < 20; ++i)
        skatbocktriggers();
    // The 18 entries plus 20 x 18 more would make 378. As 200 is no multiple of 18, the last batch
    // is cut short instead of being dropped whole.
    EXPECT_EQ(SkatSpecialQueue.size(), 200u);
}

TEST_F(SkatQueue, TriggersByGame) {
    TSkatOptions& o = SkatSt().options;
    o.bockLevel = 2;  // one game
    o.trigPassedIn = o.trigKontraLost = o.trigOver100 = o.trig6060 = o.trigSchneider = 1;
    struct Case {
        const char* name;
        TSkatGame game;
        int queued;
    };
    auto game = [](int type, int augen, int kontra, int won, int value, int ramsch) {
        TSkatGame g;
        g.gameType = static_cast<uint32_t>(type);
        g.declarerAugen = augen;
        g.kontra = kontra;
        g.won = static_cast<uint8_t>(won);
        g.value = value;
        g.ramsch = static_cast<uint8_t>(ramsch);
        return g;
    };
    // Rows expecting a game are built to meet one condition each: 70 Augen, for example, is
    // neither 60:60 nor Schneider, leaving Kontra or the value to decide. Lost games carry
    // negative values, so -144 shows that over 100 goes by size, not sign.
    const Case cases[] = {
        {"passed in", game(sgPassedIn, 0, 0, 0, 0, 0), 1},
        {"passed in, played as Ramsch", game(sgPassedIn, 0, 0, 0, 0, 1), 0},
        {"Kontra lost", game(sgPik, 70, 1, 0, -44, 0), 1},
        {"Kontra won", game(sgPik, 70, 1, 1, 44, 0), 0},
        {"over 100 lost", game(sgGrand, 70, 0, 0, -144, 0), 1},
        {"60:60 in a suit game", game(sgHerz, 60, 0, 0, -40, 0), 1},
        {"60:60 and Schneider do not apply to Null", game(sgNull, 0, 0, 1, 23, 0), 0},
        {"declarer Schneider", game(sgKaro, 30, 0, 0, -36, 0), 1},
        {"Ramsch counts no declarer", game(sgRamsch, 30, 0, 0, -30, 1), 0},
        {"an ordinary won game", game(sgKreuz, 75, 0, 1, 48, 0), 0},
    };
    for (const Case& c : cases) {
        SkatSpecialQueue.clear();
        SkatSt().game = c.game;
        skatbocktriggers();
        EXPECT_EQ(static_cast<int>(SkatSpecialQueue.size()), c.queued) << c.name;
    }
}

TEST_F(SkatQueue, NetworkGameComparesTheAgreedCodes) {
    TSkatOptions& o = SkatSt().options;
    o.bockLevel = 2;
    o.ramschLevel = 2;
    o.trigGrandHandWon = 1;
    SkatServices().NetworkGame = [] { return true; };
    // Entry 6 answers 4 and the others 0, so although both levels are set to one game, only a "B"
    // is queued.
    SkatServices().NetOption = [](int entry) { return entry == 6 ? 4 : 0; };
    GrandHandWon();
    skatbocktriggers();
    EXPECT_EQ(SkatSpecialQueue, "B") << "only the Bock entry holds the Grand Hand code";
    EXPECT_TRUE(skatbocknetcheck(7, 0));
    EXPECT_FALSE(skatbocknetcheck(7, 4));
}

}  // namespace
