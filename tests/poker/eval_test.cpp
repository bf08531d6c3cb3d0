// The hand evaluator against every five-card hand and an independent ranking of them, against the
// best of the 21 five-card parts of random seven-card hands, and on the hands where poker rules
// are easily got wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/cardsort.h"
#include "tests/poker/pokertest.h"

using namespace pokertest;

namespace {

// The hand's standing by plain poker rules, written without the evaluator: the class (0 high card
// up to 8 straight flush), then the ranks 2..14 that decide within the class, most copies first.
uint32_t IndependentKey(const TKarte (&cards)[5]) {
    // The rank code is the index and does not run in poker order: code 7 gives 10, while codes 4
    // to 6 give 11 to 13. Straights are found below by subtraction, so the codes have to become
    // consecutive numbers first.
    static const int kRankNumber[14] = {0, 7, 8, 9, 11, 12, 13, 10, 14, 2, 3, 4, 5, 6};
    int count[15] = {};
    bool flush = true;
    for (const TKarte& c : cards) {
        ++count[kRankNumber[c.rank]];
        flush = flush && c.suit == cards[0].suit;
    }
    // (copies, rank), most copies first, then the higher rank.
    std::pair<int, int> groups[5];
    size_t found = 0;
    // Copies form the outer loop and ranks the inner one, so the groups come out already sorted.
    // Three kings and two fives give (3,13), (2,5) and found = 2. Five cards hold at most five
    // different ranks, so groups cannot overflow.
    for (int copies = 4; copies >= 1; --copies)
        for (int r = 14; r >= 2; --r)
            if (count[r] == copies)
                groups[found++] = {copies, r};
    int straightHigh = 0;
    // Five groups mean five different ranks, and then a distance of 4 between highest and lowest
    // leaves no gap: 9 8 7 6 5 gives 9 - 5 = 4. With the ace on top and a five next, the other
    // three can only be 4, 3 and 2, so the ace counts low and the five leads.
    if (found == 5) {
        if (groups[0].second - groups[4].second == 4)
            straightHigh = groups[0].second;
        else if (groups[0].second == 14 && groups[1].second == 5)
            straightHigh = 5;
    }
    int cls;
    // The order of the tests matters: a full house also meets the test for three of a kind, and
    // two pairs also meet the test for one pair, so the stronger class has to be asked first.
    if (straightHigh && flush)
        cls = 8;
    else if (groups[0].first == 4)
        cls = 7;
    else if (groups[0].first == 3 && groups[1].first == 2)
        cls = 6;
    else if (flush)
        cls = 5;
    else if (straightHigh)
        cls = 4;
    else if (groups[0].first == 3)
        cls = 3;
    else if (groups[0].first == 2 && groups[1].first == 2)
        cls = 2;
    else if (groups[0].first == 2)
        cls = 1;
    else
        cls = 0;
    // The class goes in first and ends up in the highest bits, followed by five ranks of four bits
    // each (14 still fits), so comparing two keys as plain numbers compares the hands. A pair of
    // aces with king, queen and jack becomes 0x1EDCB0.
    uint32_t key = static_cast<uint32_t>(cls);
    for (size_t i = 0; i < 5; ++i) {
        // A straight is decided by its leading card alone, so the other places stay 0: the
        // mixed-suit straight from five to ace gives 0x450000. Writing the ace's 14 here would
        // rank it wrongly. Places beyond the last group are 0 too.
        const int r = straightHigh ? (i == 0 ? straightHigh : 0) : (i < found ? groups[i].second : 0);
        key = (key << 4) | static_cast<uint32_t>(r);
    }
    return key;
}

using Values = std::tuple<int, int, int, int, int, int, int>;
// Gathers the fields that make up a hand's standing so that they can be compared and kept in a
// set. bestFive is left out because its suits differ between hands of equal standing.
Values ComparedValues(const TPokerHandResult& r) {
    return {r.category, r.primary, r.secondary, r.further[0], r.further[1], r.further[2], r.further[3]};
}

// Each hand is ranked twice, by IndependentKey and by the evaluator. Equal keys must give equal
// results, and a higher key must give a winning result, so the two rankings have to agree over the
// whole deck.
TEST(PokerEvaluation, EveryFiveCardHandFallsIntoItsCategoryAndTheResultsOrderAsPlainPokerRules) {
    // Indexed by the evaluator's category, 1 to 10. Slot 0 has to stay empty, and at() throws
    // should a category fall outside the array.
    std::array<long, 11> categories{};
    std::unordered_map<uint32_t, TPokerHandResult> byKey;
    std::set<Values> distinct;
    long disagreements = 0;
    THand64 h;
    h.anz = 5;
    TKarte cards[5];
    // One record serves every hand, so the test also relies on EvaluatePokerHand leaving nothing
    // behind from the hand before.
    TPokerHandResult r;
    // Strictly rising indices visit each set of five cards once, whatever its order: 2,598,960
    // hands, which is also the sum of the expected counts below.
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        const int idx[5] = {a, b, c, d, e};
                        for (int i = 0; i < 5; ++i)
                            h.cards[i] = cards[i] = DeckCard(idx[i]);
                        EvaluatePokerHand(h, false, r);
                        ++categories.at(static_cast<size_t>(r.category));
                        // The first hand of a standing stores its result, and each later hand with
                        // the same key is compared with that one.
                        const auto [it, fresh] = byKey.try_emplace(IndependentKey(cards), r);
                        if (fresh)
                            distinct.insert(ComparedValues(r));
                        else if (ComparePokerResults(it->second, r) != 0)
                            ++disagreements;
                    }
    // The evaluator counts royal flushes apart from the other straight flushes (4 and 36), while
    // IndependentKey puts all 40 in class 8. The flush and straight counts leave these 40 out.
    const std::array<long, 11> expected = {0, 1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 36, 4};
    EXPECT_EQ(categories, expected);
    EXPECT_EQ(disagreements, 0) << "hands of one standing with different results";
    // Five-card poker has 7462 different standings. The first count checks the independent key,
    // the second that the evaluator never gives two standings the same values.
    EXPECT_EQ(byKey.size(), 7462u);
    EXPECT_EQ(distinct.size(), 7462u);

    // Every standing beats the one below it, and the result says so both ways round.
    std::vector<uint32_t> keys;
    for (const auto& [key, result] : byKey)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    long misordered = 0;
    // Only neighbours in the sorted order are compared, 7461 pairs instead of every pair. A result
    // of 1 means the first argument wins, 2 the second.
    for (size_t i = 1; i < keys.size(); ++i) {
        const TPokerHandResult& lower = byKey[keys[i - 1]];
        const TPokerHandResult& higher = byKey[keys[i]];
        if (ComparePokerResults(higher, lower) != 1 || ComparePokerResults(lower, higher) != 2)
            ++misordered;
    }
    EXPECT_EQ(misordered, 0);
}

TEST(PokerEvaluation, RandomSevenCardHandsEqualTheBestOfTheirFiveCardParts) {
    // The fixed seed and the plain remainder below, instead of a library distribution, give the
    // same hands on every run, so a reported round can be repeated.
    std::mt19937 random(6802);
    for (int round = 0; round < 50000; ++round) {
        int deck[52];
        for (int i = 0; i < 52; ++i)
            deck[i] = i;
        THand64 seven;
        for (int i = 0; i < 7; ++i) {
            // A shuffle that stops after seven cards: place i is filled from places i to 51, so no
            // card can be drawn twice.
            std::swap(deck[i], deck[i + static_cast<int>(random() % static_cast<unsigned>(52 - i))]);
            seven.cards[seven.anz++] = DeckCard(deck[i]);
        }
        TPokerHandResult whole, part, best;
        EvaluatePokerHand(seven, true, whole);
        bool first = true;
        // x and y are the two cards left out; with x < y this gives the 21 parts of five.
        for (int x = 0; x < 7; ++x)
            for (int y = x + 1; y < 7; ++y) {
                THand64 five;
                for (int i = 0; i < 7; ++i)
                    if (i != x && i != y)
                        five.cards[five.anz++] = seven.cards[i];
                EvaluatePokerHand(five, false, part);
                if (first || ComparePokerResults(part, best) == 1)
                    best = part;
                first = false;
            }
        // An assertion that ends the test, so one fault is reported once and not for thousands of
        // rounds.
        ASSERT_EQ(ComparedValues(whole), ComparedValues(best)) << "round " << round;
        // The best five are five of the seven and make the same hand on their own.
        ASSERT_EQ(whole.bestFive.anz, 5);
        // A set, so a card listed twice in bestFive would leave fewer than five entries even
        // though each copy is found in the seven.
        std::set<std::pair<int, int>> chosen;
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(handhask64(seven, whole.bestFive.cards[i]));
            chosen.insert({whole.bestFive.cards[i].rank, whole.bestFive.cards[i].suit});
        }
        ASSERT_EQ(chosen.size(), 5u);
        EvaluatePokerHand(whole.bestFive, false, part);
        ASSERT_EQ(ComparePokerResults(part, whole), 0) << "round " << round;
        ASSERT_EQ(ComparePokerHands(seven, whole.bestFive), 0);
    }
}

struct Case {
    const char* hand;
    int category, primary, secondary;
    std::array<int, 5> further;
};

// Values: two to six 9..13, seven to nine 14..16, ten 17, jack to king 18..20, ace 21.
TEST(PokerEvaluation, ResultRecordsOfTheHardHands) {
    const Case cases[] = {
        // Three pairs: the two highest, and the lowest pair's rank as the kicker when it is highest.
        {"Ah Ad Kh Kd 3s 3c 2h", phTwoPairs, 21, 20, {10, 0, 0, 0, 0}},
        {"Ah Ad Kh Kd 3s 3c Qh", phTwoPairs, 21, 20, {19, 0, 0, 0, 0}},
        // Two sets of three: the higher full of the lower.
        {"9h 9d 9s 5c 5d 5h Kc", phFullHouse, 16, 12, {0, 0, 0, 0, 0}},
        {"5c 5d 5h 9h 9d Kc Ks", phFullHouse, 12, 20, {0, 0, 0, 0, 0}},
        // A six-card flush uses its five highest cards.
        {"Ah Kh 9h 7h 4h 2h Ks", phFlush, 21, 20, {16, 14, 11, 0, 0}},
        // Five to ace: the five leads; it is a straight, and of one suit a straight flush.
        {"Ac 2d 3h 4s 5c Kd Jh", phStraight, 12, 11, {10, 9, 21, 0, 0}},
        {"Ah 2h 3h 4h 5h Kd Kc", phStraightFlush, 12, 11, {10, 9, 21, 0, 0}},
        {"Ac 2d 3h 4s 5c 6d Jh", phStraight, 13, 12, {11, 10, 9, 0, 0}},
        {"Th Jh Qh Kh Ah 2c 2d", phRoyalFlush, 21, 20, {19, 18, 17, 0, 0}},
        {"9h Th Jh Qh Kh Ah 2d", phRoyalFlush, 21, 20, {19, 18, 17, 0, 0}},
        {"Ah Ad As Ac Kh Kd Ks", phFourOfAKind, 21, 0, {20, 0, 0, 0, 0}},
        {"7h 7d 7s 2c Kd Jh 4s", phThreeOfAKind, 14, 0, {20, 18, 0, 0, 0}},
        {"7h 7d Ts 2c Kd Jh 4s", phPair, 14, 0, {20, 18, 17, 0, 0}},
        {"7h 8d Ts 2c Kd Jh 4s", phHighCard, 20, 0, {18, 17, 15, 14, 0}},
        // Before the flop: two cards.
        {"Ah Ad", phPair, 21, 0, {0, 0, 0, 0, 0}},
        {"Ah Kd", phHighCard, 21, 0, {20, 0, 0, 0, 0}},
        {"", 0, 0, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        const TPokerHandResult r = Eval(c.hand);
        EXPECT_EQ(r.category, c.category);
        EXPECT_EQ(r.searchCategory, c.category);
        EXPECT_EQ(r.primary, c.primary);
        EXPECT_EQ(r.secondary, c.secondary);
        // Compares all five places, including the last one, which ComparedValues does not look at.
        EXPECT_EQ(std::vector<int>(r.further, r.further + 5), std::vector<int>(c.further.begin(), c.further.end()));
    }
}

TEST(PokerEvaluation, ComparisonsOfTheHardHands) {
    const struct {
        const char *a, *b;
        int expected;
    } cases[] = {
        {"Ac 2d 3h 4s 5c", "2d 3h 4s 5c 6h", 2},  // five to ace is the lowest straight
        {"Ac 2d 3h 4s 5c", "Kc Kd Ks 2h 3h", 1},  // and still a straight
        {"Ac Kd Qh Js Tc", "9c Kd Qh Js Tc", 1},
        {"Ah 2h 3h 4h 5h", "2s 3s 4s 5s 6s", 2},
        {"Ah Kh 9h 7h 4h", "Ad Kd 9d 7d 3d", 1},              // two flushes card by card
        {"Ah Kh 9h 7h 4h 2h Ks", "Ad Kd 9d 7d 4d 3d", 0},     // the sixth card of a flush does not count
        {"Ah Kh Qd Jc 9s 2c 3d", "Ah Kh Qd Jc 9s 4c 5d", 0},  // sixth and seventh cards do not play
        {"Ah Ad Kh Kd 3s 3c 2h", "Ah Ad Kh Kd 2s 2c 3h", 0},
        {"Ah Ad Kh Kd 3s 3c Qh", "Ah Ad Kh Kd 3s 3c Jh", 1},
        {"2c 2d 2h 3s 3c", "Ah Kh 9h 7h 4h", 1},
        {"Tc Jd Qh Ks Ac", "Ah Ad Ac Kh Qs", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(ComparePokerHands(Hand(c.a), Hand(c.b)), c.expected);
        EXPECT_EQ(ComparePokerResults(Eval(c.a), Eval(c.b)), c.expected);
        // With the hands swapped the winner's number changes sides: 3 - 1 = 2 and 3 - 2 = 1, while
        // a tie stays 0.
        EXPECT_EQ(ComparePokerHands(Hand(c.b), Hand(c.a)), c.expected == 0 ? 0 : 3 - c.expected);
    }
}

TEST(PokerEvaluation, TheBestFiveAreTheCombinationThenTheHighestOthers) {
    const struct {
        const char *hand, *best;
    } cases[] = {
        {"Ah Ad Kh Kd 3s 3c 2h", "Ah Ad Kh Kd 3s"},  // of the lowest pair the first card
        {"3s 5d Ac 2d 4h Kd Jh", "5d 4h 3s 2d Ac"},
        {"Ah Kh 9h 7h 4h 2h Ks", "Ah Kh 9h 7h 4h"},
        {"2c 9h 9d 9s 5c 5d 5h", "9h 9d 9s 5c 5d"},
        {"7h 7d Ts 2c Kd Jh 4s", "7h 7d Kd Jh Ts"},
        {"Ah Kd", "Ah Kd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hand);
        const THand64 expected = Hand(c.best);
        const TPokerHandResult r = Eval(c.hand, true);
        // The count is asserted first because the loop reads as many cards as expected; a hand of
        // two cards gives a best hand of two.
        ASSERT_EQ(r.bestFive.anz, expected.anz);
        for (int i = 0; i < expected.anz; ++i)
            EXPECT_TRUE(ksame(r.bestFive.cards[i], expected.cards[i])) << i;
        // Without the flag the best five are not collected, and the count stays 0.
        EXPECT_EQ(Eval(c.hand, false).bestFive.anz, 0);
    }
}

TEST(PokerEvaluation, ACardOutsideTheDeckOrASecondCopyIsLeftOut) {
    // Five entries of which only two count. Were the second ace of hearts counted, the hand would
    // be a pair and not a high card.
    THand64 h = Hand("Ah Kd Ah");
    h.cards[h.anz++] = makek(rkJoker, suClubs);
    h.cards[h.anz++] = TKarte{};
    const TPokerHandResult r = [&] {
        TPokerHandResult out;
        EvaluatePokerHand(h, true, out);
        return out;
    }();
    EXPECT_EQ(r.category, phHighCard);
    EXPECT_EQ(r.primary, 21);
    EXPECT_EQ(r.further[0], 20);
    EXPECT_EQ(r.further[1], 0);
    EXPECT_EQ(r.bestFive.anz, 2);
}

TEST(PokerEvaluation, CardValuesPatternsAndNextLowerRanks) {
    const struct {
        int rank, value, lower, index;
    } ranks[] = {
        {rkTwo, 9, rkAce, 1},      {rkThree, 10, rkTwo, 2},   {rkFour, 11, rkThree, 3},
        {rkFive, 12, rkFour, 4},   {rkSix, 13, rkFive, 5},    {rkSeven, 14, rkSix, 6},
        {rkEight, 15, rkSeven, 7}, {rkNine, 16, rkEight, 8},  {rkTen, 17, rkNine, 9},
        {rkJack, 18, rkTen, 10},   {rkQueen, 19, rkJack, 11}, {rkKing, 20, rkQueen, 12},
        {rkAce, 21, rkKing, 13},   {rkJoker, 22, 0, 0},       {0, 0, 0, 0},
    };
    for (const auto& r : ranks) {
        SCOPED_TRACE(r.rank);
        for (int suit = 1; suit <= 4; ++suit)
            EXPECT_EQ(PokerCardValue(makek(r.rank, suit)), r.value);
        EXPECT_EQ(NextLowerRank(r.rank), r.lower);
        EXPECT_EQ(PreflopRankIndex(r.rank), r.index);
        // The last row has value 0, which stands for no card, so there is no way back from it to a
        // rank.
        if (r.value) {
            EXPECT_EQ(PokerValueCard(r.value).rank, r.rank);
            EXPECT_EQ(PokerValueCard(r.value).suit, suClubs);
        }
    }
    // 8 and 23 lie just outside the values 9 to 22 of the table and give the empty card.
    EXPECT_EQ(PokerValueCard(8), TKarte{});
    EXPECT_EQ(PokerValueCard(23), TKarte{});

    // The shared card order takes the poker values, so the shared sorts put the ace first.
    SetupPokerCardValues();
    // The sort has to come after SetupPokerCardValues, whose values it uses. The expected order is
    // ace, king, ten, two.
    THand64 h = Hand("2c Ah Td Ks");
    SortCards64(h, 1, 0, 0);
    EXPECT_TRUE(ksame(h.cards[0], Card("Ah")));
    EXPECT_TRUE(ksame(h.cards[2], Card("Td")));
    EXPECT_TRUE(ksame(h.cards[3], Card("2c")));

    const TPokerHandPattern full = PokerHandPattern(phFullHouse);
    EXPECT_EQ(full.cards, 5);
    EXPECT_TRUE(full.twoGroups);
    EXPECT_EQ(full.firstGroup, 3);
    EXPECT_EQ(full.secondGroup, 2);
    const TPokerHandPattern royal = PokerHandPattern(phRoyalFlush);
    EXPECT_EQ(std::make_tuple(royal.cards, royal.consecutive, royal.oneSuit, royal.aceFirst, royal.equalRanks),
              std::make_tuple(5, 1, 1, 1, 0));
    EXPECT_EQ(PokerHandPattern(phPair).cards, 2);
    // Categories end at 10, so 11 yields an empty pattern, as 0 does.
    EXPECT_EQ(PokerHandPattern(11).category, 0);
    EXPECT_EQ(PokerHandPattern(0).cards, 0);
    EXPECT_TRUE(PokerAceLowStraight());
}

}  // namespace
