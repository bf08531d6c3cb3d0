// The poker computer player's win probability: the drawing formulas against exact hypergeometric
// values, the targets on the river and a card that serves only one target, the two-count form
// against two single estimates, the pre-flop table before the flop, the estimate against an exact
// count of every run-out and opponent holding, and the frames the timed estimate lets run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/controller.h"
#include "core/devtexts.h"
#include "core/percent.h"
#include "core/pile.h"
#include "core/pokercounter.h"
#include "framework/qlxapp.h"
#include "games/casino/poker_win.h"
#include "platform/ticks.h"
#include "table/glu.h"
#include "tests/poker/pokertest.h"
#include "tests/support/fakes.h"

using namespace pokertest;

namespace {

// C(n, k) in double precision.
double Choose(int n, int k) {
    if (k < 0 || k > n)
        return 0;
    double c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

// P(X >= k) for X the served cards among n drawn without replacement from N of which K serve.
double Hypergeometric(int K, int N, int n, int k) {
    double p = 0;
    for (int j = std::max(k, 0); j <= n; ++j)
        p += Choose(K, j) * Choose(N - K, n - j) / Choose(N, n);
    return p;
}

TEST(PokerWinDraws, TheFormulasGiveTheExactHypergeometricChances) {
    struct Case {
        int K, N, n, k;
    };
    const Case cases[] = {{9, 47, 2, 1}, {9, 47, 2, 2}, {4, 47, 2, 1}, {2, 46, 1, 1}, {13, 45, 4, 2},
                          {3, 45, 4, 3}, {1, 47, 2, 1}, {4, 40, 5, 2}, {0, 47, 2, 1}, {8, 46, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "K " << c.K << " N " << c.N << " n " << c.n << " k " << c.k);
        EXPECT_NEAR(poker::DrawAtLeast(static_cast<float>(c.K), c.N, c.n, c.k), Hypergeometric(c.K, c.N, c.n, c.k),
                    1e-5);
        EXPECT_NEAR(poker::DrawOne(static_cast<float>(c.K), c.N, c.n), Hypergeometric(c.K, c.N, c.n, 1), 1e-5);
    }
    EXPECT_EQ(poker::DrawOne(4, 47, 0), 0);
    // Two different needs: the first on one draw; the first and then the second on two.
    EXPECT_NEAR(poker::DrawTwo(4, 3, 47, 1), 4.0 / 47, 1e-6);
    EXPECT_NEAR(poker::DrawTwo(4, 3, 47, 2), 4.0 / 47 * 3.0 / 46, 1e-6);
    EXPECT_EQ(poker::DrawTwo(4, 3, 47, 0), 0);
}

TEST(PokerWinDraws, AWeightOnTheFirstTwoDrawsCountsTheServedCardsTimesTheWeight) {
    // Within two draws a weight of one half is the chance of half as many served cards.
    EXPECT_NEAR(poker::DrawAtLeast(8, 47, 2, 1, 0.5f), Hypergeometric(4, 47, 2, 1), 1e-5);
    EXPECT_NEAR(poker::DrawAtLeast(8, 47, 2, 2, 0.5f), Hypergeometric(4, 47, 2, 2), 1e-5);
    EXPECT_NEAR(poker::DrawOne(6, 46, 2, 0.5f), Hypergeometric(3, 46, 2, 1), 1e-5);
    EXPECT_NEAR(poker::DrawTwo(4, 6, 46, 2, 0.5f), 2.0 / 46 * 3.0 / 45, 1e-6);
    // One served card weighed down to a half cannot serve twice: no chance below 0.
    for (int n = 2; n <= 4; ++n) {
        EXPECT_GE(poker::DrawAtLeast(1, 47, n, 2, 0.5f), 0) << n;
        EXPECT_GE(poker::DrawAtLeast(1, 47, n, 1, 0.5f), 0) << n;
    }
    EXPECT_EQ(poker::DrawAtLeast(1, 47, 2, 2, 0.5f), 0);
}

TEST(PokerWinDraws, TheFullDeckHoldsEveryCardOnceInTheDecksOrder) {
    THand64 deck;
    poker::PokerFullDeck(deck);
    ASSERT_EQ(deck.anz, 52);
    for (int i = 0; i < 52; ++i)
        EXPECT_TRUE(ksame(deck.cards[i], DeckCard(i))) << i;
}

// --- Estimates over hand records ----------------------------------------------------------------

THand64 RestOf(const std::string& known) {
    THand64 deck, rest;
    poker::PokerFullDeck(deck);
    const THand64 k = Hand(known);
    for (int i = 0; i < deck.anz; ++i)
        if (!handhask64(k, deck.cards[i]))
            rest.cards[rest.anz++] = deck.cards[i];
    return rest;
}

TEST(PokerWinTargets, OnTheRiverAMadeHandReachesItsCategoryAndNothingAbove) {
    struct Case {
        const char *hole, *board;
        int made;
    };
    const Case cases[] = {{"As Ks", "Qs Js Ts 2h 3d", phRoyalFlush},
                          {"9c 9d", "9h 4s 4c Kd 2h", phFullHouse},
                          {"Ah 7h", "2h 9h Kh 4c 4d", phFlush},
                          {"Qc Jd", "Qs Jh 5c 2d 8h", phTwoPairs},
                          {"Ac 7d", "Ks Jh 5c 2d 8h", phHighCard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hole) + " / " + c.board);
        const THand64 hole = Hand(c.hole), board = Hand(c.board);
        THand64 rest = RestOf(std::string(c.hole) + " " + c.board);
        for (int category = phRoyalFlush; category >= c.made; --category) {
            const poker::TTargetEstimate e =
                poker::PokerTargetEstimate(rest, board, hole, 2, false, false, 0, 0, category, rest);
            EXPECT_FLOAT_EQ(e.reach, category == c.made ? 1.0f : 0.0f) << "category " << category;
        }
        EXPECT_EQ(rest.anz, 45);  // nothing was drawn
    }
}

TEST(PokerWinTargets, ASingleNeededCardServesOnlyTheFirstTargetThatDrawsIt) {
    // On the flop only the ten of spades completes the royal flush and the ace-high straight flush.
    const THand64 hole = Hand("As Ks"), board = Hand("Qs Js 3d");
    THand64 rest = RestOf("As Ks Qs Js 3d");
    const poker::TTargetEstimate royal =
        poker::PokerTargetEstimate(rest, board, hole, 2, false, false, 0, 2, phRoyalFlush, rest);
    EXPECT_NEAR(royal.reach, 2.0 / 47, 1e-6);
    EXPECT_EQ(rest.anz, 46);
    EXPECT_FALSE(handhask64(rest, Card("Ts")));
    // The straight flush finds the ten gone: none of its targets is complete.
    const poker::TTargetEstimate after =
        poker::PokerTargetEstimate(rest, board, hole, 2, false, false, 0, 2, phStraightFlush, rest);
    EXPECT_EQ(after.reach, 0);
    // With the ten still in the deck it would have counted again.
    THand64 fresh = RestOf("As Ks Qs Js 3d");
    EXPECT_GT(poker::PokerTargetEstimate(fresh, board, hole, 2, false, false, 0, 2, phStraightFlush, fresh).reach, 0);
}

TEST(PokerWinTargets, TheTwoCountFormsGiveWhatTwoSingleCallsGive) {
    const THand64 hole = Hand("Ah Kh"), board = Hand("Qh 7c 2h"), five = Hand("Ah Kh Qh 7c 2h");
    THand64 rest = RestOf("Ah Kh Qh 7c 2h");
    for (int category : {phFlush, phPair, phHighCard}) {
        THand64 a = rest, b = rest, both = rest;
        const auto one = poker::PokerTargetEstimate(a, board, hole, 2, false, true, 0, 2, category, rest);
        const auto six = poker::PokerTargetEstimate(b, board, hole, 6, false, true, 0, 2, category, rest);
        const auto dual = poker::PokerTargetEstimate(both, board, hole, 2, false, true, 0, 2, category, rest, 6);
        EXPECT_EQ(dual.reach, one.reach);
        EXPECT_EQ(dual.win, one.win);
        EXPECT_EQ(dual.win2, six.win);
    }
    float second = -1;
    const float first = poker::PokerOpponentWin(3, rest, board, five, phFlush, 5, &second);
    EXPECT_EQ(first, poker::PokerOpponentWin(3, rest, board, five, phFlush));
    EXPECT_EQ(second, poker::PokerOpponentWin(5, rest, board, five, phFlush));
    EXPECT_GT(first, second);  // more opponents, less chance
}

// --- The entries over the table's piles ---------------------------------------------------------

std::string RepoFolder() {
    return std::filesystem::path(RepoDataFolder()).parent_path().string();
}

struct PokerWin : ::testing::Test {
    PokerWin() {
        cg.gs.step = 3;  // the flop's betting
        cg.gs.setup[1].level = 2;
    }
    ~PokerWin() override {
        for (int pile : {1, 2, 12})
            spi(pile).anzahl = 0;
        handsyncfromcards(spi(1));
        handsyncfromcards(spi(2));
        handsyncfromcards(spi(12));
        ClearPreflopTable();
        poker::EstimateFrameHook() = nullptr;
        plat::SetTickSource(nullptr);
        TestLogText().clear();
        cg.gs.step = 0;
        cg.gs.setup[1].level = 3;
    }
    void Deal(const std::string& hole, const std::string& board) {
        SetPile(1, hole);
        SetPile(12, board);
    }
};

TEST_F(PokerWin, BeforeTheFlopTheChancesAreThePreflopTables) {
    ASSERT_TRUE(PreflopTable(RepoFolder()));
    Deal("Ah Kd", "");
    for (int n = 2; n <= 7; ++n) {
        const float expected = static_cast<float>(PreflopWinChance(Card("Ah"), Card("Kd"), n));
        EXPECT_EQ(poker::CalcWinProbability(1, n, false), expected);
        float a = -1, b = -1;
        poker::CalcWinProbabilityTimed(1, n, 7, a, b);
        EXPECT_EQ(a, expected);
        EXPECT_EQ(b, static_cast<float>(PreflopWinChance(Card("Ah"), Card("Kd"), 7)));
    }
}

TEST_F(PokerWin, AcesStandAboveSevenTwoOffSuitForEveryCount) {
    ASSERT_TRUE(PreflopTable(RepoFolder()));
    for (const char* board : {"", "Kd 8c 4h", "Kd 8c 4h Js", "Kd 8c 4h Js 5d"}) {
        for (int n = 2; n <= 7; ++n) {
            SCOPED_TRACE(::testing::Message() << "board '" << board << "' count " << n);
            Deal("As Ac", board);
            const float aces = poker::CalcWinProbability(1, n, false);
            Deal("7h 2d", board);
            const float sevenTwo = poker::CalcWinProbability(1, n, false);
            EXPECT_GT(aces, sevenTwo);
            EXPECT_GE(sevenTwo, 0);
            EXPECT_LE(aces, 1.0f);
        }
    }
}

TEST_F(PokerWin, TheTimedFormGivesTheSingleEstimatesForBothCounts) {
    for (const char* board : {"Qh 7c 2h", "Qh 7c 2h 9s", "Qh 7c 2h 9s Td"}) {
        SCOPED_TRACE(board);
        Deal("Ah Kh", board);
        float a = -1, b = -1;
        poker::CalcWinProbabilityTimed(1, 3, 6, a, b);
        // The timed form leaves out targets below a chance of 0.0000001.
        EXPECT_NEAR(a, poker::CalcWinProbability(1, 3, false), 1e-5);
        EXPECT_NEAR(b, poker::CalcWinProbability(1, 6, false), 1e-5);
    }
}

TEST_F(PokerWin, TheStrongSeatsWeighTheOpponentsCardsByTheHoleCardStatistics) {
    TPokerCounter counter;
    counter.Reset();
    TPokerCounter* previous = PokerCounter();
    PokerCounter() = &counter;
    Deal("Ah Kh", "Qh 7c 2h");
    float plain1 = 0, plain2 = 0, strong1 = 0, strong2 = 0;
    poker::CalcWinProbabilityTimed(1, 3, 6, plain1, plain2);
    cg.gs.setup[1].level = 3;
    poker::CalcWinProbabilityTimed(1, 3, 6, strong1, strong2);
    // Outside the flop, turn and river the weights do not apply.
    cg.gs.step = 1;
    float early1 = 0, early2 = 0;
    poker::CalcWinProbabilityTimed(1, 3, 6, early1, early2);
    EXPECT_NE(strong1, plain1);
    EXPECT_EQ(early1, plain1);
    EXPECT_EQ(early2, plain2);
    // Weights above 1 for the high ranks, below for the low: the mean of a king and a two.
    const TKarte drawn[2] = {Card("Kc"), Card("2d")};
    EXPECT_NEAR(poker::PokerStatWeight(2, drawn, 2), 0.2f + 0.8f * (1.28f + 0.62f) / 2, 1e-6);
    EXPECT_EQ(poker::PokerStatWeight(1, drawn, 2), 1.0f);
    PokerCounter() = previous;
}

TEST_F(PokerWin, NoEstimateHandsTheEvaluatorACardTwice) {
    // An opponent's two pairs of sixes and fives on the board six, six, five draws the five of
    // clubs, the rest deck's fourth card, and fills its fifth card from the rest deck's fourth
    // position, where the drawn card still lies; compared with the own two pairs.
    TempProgramFolder folder;
    {
        auto app = MakeTestApp(false);
        const THand64 board = Hand("6h 6d 5s"), five = Hand("6h 6d 5s Kd Qh");
        const float chance = poker::PokerOpponentWin(2, RestOf("6h 6d 5s Kd Qh"), board, five, phTwoPairs);
        EXPECT_GE(chance, 0);
        EXPECT_LE(chance, 1.0f);
        for (const char* spot : {"6h 6d 5s", "5h 5d 5s Kc", "5h 5d 5s Kh Kd"}) {
            Deal("Qc 2d", spot);
            poker::CalcWinProbability(1, 3, false);
        }
    }
    EXPECT_EQ(folder.Read("proto3.txt").find("Logikfehler"), std::string::npos) << folder.Read("proto3.txt");
}

TEST_F(PokerWin, TheLogHasALinePerCategoryAndTheSum) {
    Deal("9c 9d", "9h 4s 4c Kd 2h");
    const float p = poker::CalcWinProbability(1, 2, true);
    const std::string& log = TestLogText();
    size_t lines = 0;
    for (size_t at = log.find("\n\r"); at != std::string::npos; at = log.find("\n\r", at + 2))
        ++lines;
    EXPECT_EQ(lines, 11u);
    // Nothing above the full house is reached; the full house is made.
    EXPECT_EQ(log.rfind("\n\r-, win: -\n\r-, win: -\n\r-, win: -\n\r100.000%, win: ", 0), 0u) << log;
    const std::string sum = "SUMME: 100.000%, WINWK: " +
                            formatpercent(static_cast<int>(std::nearbyint(10000 * p)), 10000, 3);
    EXPECT_NE(log.find(sum), std::string::npos) << log;
}

TEST_F(PokerWin, TheDevelopersTestsShowBothCountsAndBothEntries) {
    Deal("As Ks", "Qs Js Ts 2h 3d");
    const std::string test = poker::PokerWinProbabilityTestText();
    const size_t three = test.find("3-GEGENSPIELER:");
    ASSERT_NE(three, std::string::npos);
    EXPECT_NE(test.find("WINWK: 100.000%"), std::string::npos);
    EXPECT_NE(test.find("WINWK: 100.000%", three), std::string::npos);
}

// --- Against an exact count -------------------------------------------------------------------

// The seat's chances against one opponent over every run-out and every holding of the opponent:
// wins and ties, each a share of all cases.
struct TExact {
    double win = 0, tie = 0;
};
TExact ExactAgainstOne(const std::string& hole, const std::string& board) {
    const THand64 h = Hand(hole), b = Hand(board);
    int rest[52];
    int n = 0;
    for (int i = 0; i < 52; ++i)
        if (!handhask64(h, DeckCard(i)) && !handhask64(b, DeckCard(i)))
            rest[n++] = i;
    const int toCome = 5 - b.anz;
    THand64 own = h, opp;
    handappendall64(own, b);
    own.anz = 7;
    opp.anz = 7;
    for (int i = 0; i < b.anz; ++i)
        opp.cards[2 + i] = b.cards[i];
    long wins = 0, ties = 0, cases = 0;
    int pick[2] = {0, 0};
    // Every run-out (0, 1 or 2 cards), then every holding of the other cards.
    auto runOut = [&](auto&& self, int depth, int from) -> void {
        if (depth == toCome) {
            TPokerHandResult mine, theirs;
            EvaluatePokerHand(own, false, mine);
            for (int x = 0; x < n; ++x) {
                if ((toCome > 0 && x == pick[0]) || (toCome > 1 && x == pick[1]))
                    continue;
                for (int y = x + 1; y < n; ++y) {
                    if ((toCome > 0 && y == pick[0]) || (toCome > 1 && y == pick[1]))
                        continue;
                    opp.cards[0] = DeckCard(rest[x]);
                    opp.cards[1] = DeckCard(rest[y]);
                    EvaluatePokerHand(opp, false, theirs);
                    const int order = ComparePokerResults(mine, theirs);
                    wins += order == 1;
                    ties += order == 0;
                    ++cases;
                }
            }
            return;
        }
        for (int i = from; i < n; ++i) {
            pick[depth] = i;
            own.cards[2 + b.anz + depth] = opp.cards[2 + b.anz + depth] = DeckCard(rest[i]);
            self(self, depth + 1, i + 1);
        }
    };
    runOut(runOut, 0, 0);
    return TExact{static_cast<double>(wins) / static_cast<double>(cases),
                  static_cast<double>(ties) / static_cast<double>(cases)};
}

TEST_F(PokerWin, AgainstOneOpponentTheEstimateFollowsTheExactCount) {
    struct Spot {
        const char *name, *hole, *board;
    };
    const Spot spots[] = {{"set on the flop", "7c 7d", "7h Kd 2s"},
                          {"flush draw on the flop", "Ah 9h", "Kh 6h 2c"},
                          {"open-ended straight draw on the turn", "9c 8d", "7h 6s 2c Kd"},
                          {"the nuts on the river", "As Ks", "Qs Js Ts 2h 3d"},
                          {"a beaten hand on the river", "2c 3d", "Ah Kh Qh Jh 9c"}};
    std::printf("%-38s %9s %9s %9s\n", "spot", "estimate", "exact win", "exact tie");
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.name);
        Deal(s.hole, s.board);
        // One opponent: the count includes the seat itself.
        const float estimate = poker::CalcWinProbability(1, 2, false);
        const TExact exact = ExactAgainstOne(s.hole, s.board);
        std::printf("%-38s %9.4f %9.4f %9.4f\n", s.name, estimate, exact.win, exact.tie);
        EXPECT_GE(estimate, 0);
        EXPECT_LE(estimate, 1.0f);
        if (std::string(s.name) == "the nuts on the river") {
            EXPECT_EQ(exact.win, 1.0);
            EXPECT_FLOAT_EQ(estimate, 1.0f);
        } else if (std::string(s.name) == "a beaten hand on the river") {
            EXPECT_EQ(exact.win, 0.0);
            EXPECT_LT(estimate, 0.05f);
        } else {
            // The analytic estimate is an approximation: it lies within a quarter of the count.
            EXPECT_NEAR(estimate, exact.win + exact.tie / 2, 0.25);
        }
    }
}

// --- The frames of the timed estimate -----------------------------------------------------------

TEST(PokerWinFrames, TheBudgetIsHalfAFrameAndHalfASixtiethWithoutARate) {
    const std::pair<float, int> cases[] = {{0, 8}, {1, 8}, {-5, 8}, {60, 8}, {30, 17}, {100, 5}, {2, 250}};
    for (const auto& [fps, ms] : cases)
        EXPECT_EQ(poker::EstimateFrameBudgetMs(fps), ms) << fps;
}

TEST_F(PokerWin, AnEstimateLongerThanTheBudgetRunsAtMostThreeFramesACategory) {
    auto app = MakeTestApp(false);
    Deal("Ah Kh", "Qh 7c 2h");
    int frames = 0;
    poker::EstimateFrameHook() = [&] {
        ++frames;
        app->DoHeldInputFrame();
    };
    // A clock that no estimate can keep up with: every reading is 100 ms later.
    uint32_t now = 1000;
    plat::SetTickSource([&] { return now += 100; });
    float a = 0, b = 0;
    poker::CalcWinProbabilityTimed(1, 3, 6, a, b);
    EXPECT_EQ(frames, 30);  // three after each of the ten categories
    EXPECT_EQ(app->info.skipCatchUp, 1);

    // A clock that stands: the estimate takes no time, and no frame runs.
    frames = 0;
    app->info.skipCatchUp = 0;
    plat::SetTickSource([] { return 5000u; });
    poker::CalcWinProbabilityTimed(1, 3, 6, a, b);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(app->info.skipCatchUp, 0);
}

TEST_F(PokerWin, TheFrameAfterTheEstimatesFramesLeavesTheirTimeOutOfTheFrameRate) {
    auto app = MakeTestApp(false);
    uint32_t now = 1000;
    plat::SetTickSource([&] { return now; });
    app->info.fps = 60;
    app->info.sampleTick = app->info.secondTick = now;
    // The estimate took three seconds; the frame after it measures afresh from its own start.
    now += 3000;
    app->info.skipCatchUp = 1;
    app->DoFrame(false);
    EXPECT_EQ(app->info.skipCatchUp, 0);
    EXPECT_EQ(app->info.fps, 60);
    EXPECT_EQ(app->info.sampleTick, now);
    EXPECT_EQ(app->info.secondTick, now);
    // Without the flag the same pause enters the rate.
    now += 3000;
    app->DoFrame(false);
    EXPECT_LT(app->info.fps, 60);
}

TEST_F(PokerWin, TheEstimatesFramesRunNoGameStepAndKeepTheInputForTheNextFrame) {
    auto app = MakeTestApp(false);
    std::vector<std::pair<int, int>> events;
    app->OnEvent = [&](int id, int param) { events.emplace_back(id, param); };
    Deal("Ah Kh", "Qh 7c 2h");
    // A key and a click arrive while the estimate runs.
    poker::EstimateFrameHook() = [&] {
        plat::Event key;
        key.kind = plat::EvKind::KeyDown;
        key.vk = 'N';
        plat::PushEvent(key);
        plat::Event click;
        click.kind = plat::EvKind::MouseDown;
        click.x = 5;
        click.y = 5;
        plat::PushEvent(click);
        app->DoHeldInputFrame();
    };
    uint32_t now = 1000;
    plat::SetTickSource([&] { return now += 100; });
    float a = 0, b = 0;
    poker::CalcWinProbabilityTimed(1, 3, 6, a, b);
    int frames = 0;
    for (const auto& [id, param] : events) {
        EXPECT_TRUE(id == evFrame || id == evDrawScene) << id;  // no key, no table click
        EXPECT_EQ(param, 0);  // nested: the shell runs no computer move or game step in it
        frames += id == evFrame;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(app->heldInput.size(), 60u);
    EXPECT_FALSE(app->InputHeld());
    // The next ordinary frame takes the keys and clicks.
    events.clear();
    app->DoFrame(false);
    int keys = 0, clicks = 0;
    for (const auto& [id, param] : events) {
        keys += id == evKey && param == 'N';
        clicks += id == evTableClick;
    }
    EXPECT_EQ(keys, 30);
    EXPECT_EQ(clicks, 30);
    EXPECT_TRUE(app->heldInput.empty());
    app->OnEvent = nullptr;
}

}  // namespace
