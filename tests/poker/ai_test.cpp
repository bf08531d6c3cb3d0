// The poker computer player's decisions on a table set up by hand: the win chances, the case
// memory's answer, the stacks and the random numbers are scripted, so each case shows one rule.
#include "games/casino/pokerki.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/devtexts.h"
#include "games/casino/poker.h"
#include "games/casino/poker_cases.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

using namespace poker;

namespace {

class PokerAI : public ::testing::Test {
protected:
    PokerAI() {
        ResetGameAndTableState();
        PokerSt() = TPokerState();
        AITraceText().clear();
        TPokerTable& t = PokerSt().t;
        t.n = 4;
        cg.seatCount = SeatCount = 4;
        for (int s = 1; s <= 4; ++s) {
            t.seats[s].state = ssInHand;
            t.seats[s].mayCall = t.seats[s].mayRaise = t.seats[s].mayAllIn = 1;
            cg.gs.setup[s].level = 3;
            stacks[s] = 200;
        }
        t.minimum = 10;
        t.rminimum = 10;
        t.stage = 3;
        t.pot = 40;
        t.startCredit = 1000;
        t.blindInterval = 10;
        t.gamesPlayed = 0;
        t.seatOnTurn = 3;
        PokerSt().roundSetUp = 1;
        cg.gs.step = 3;
        TablePile(kBoard).anzahl = 3;
        TPokerAIServices& sv = PokerAIServices();
        sv.WinChances = [this](int seat, int first, int second, float& p1, float& p2) {
            asked = {seat, first, second};
            p1 = hand;
            p2 = table;
        };
        sv.WinChance = [this](int, int n, bool) { return n == PokerSeatsInHand(PokerSt().t) ? hand : table; };
        sv.Nearest = [this](const TPokerSituation& s) {
            consulted = s;
            return nearest;
        };
        sv.Stack = [this](int seat) { return stacks[seat]; };
        sv.RandomReal = [this] {
            if (reals.empty())
                return rest;
            const double u = reals.front();
            reals.pop_front();
            return u;
        };
        sv.Random = [this](int range) {
            int r = 0;
            if (!ints.empty()) {
                r = ints.front();
                ints.pop_front();
            }
            EXPECT_LT(r, range);
            return r;
        };
    }
    ~PokerAI() override {
        PokerAIServices() = TPokerAIServices();
        TablePile(kBoard) = TSpieler();
        AITraceText().clear();
        ResetGameAndTableState();
    }

    TPokerTable& T() { return PokerSt().t; }

    TPokerDecision Decide(int seat = 3) {
        TPokerDecision d;
        PokerDecide(seat, d);
        return d;
    }

    float hand = 0.5f, table = 0.5f;
    int16_t nearest = 0;
    int32_t stacks[poker::kMaxSeats + 1] = {};
    std::deque<double> reals;
    std::deque<int> ints;
    double rest = 0.99;  // every draw after the scripted ones
    struct {
        int seat = 0, first = 0, second = 0;
    } asked;
    TPokerSituation consulted;
    RecordingMessageSink sink;
};

void ExpectDecision(const TPokerDecision& d, int kind, int amountKind, int32_t amount) {
    EXPECT_EQ(d.kind, kind);
    EXPECT_EQ(d.amountKind, amountKind);
    EXPECT_EQ(d.amount, amount);
}

}  // namespace

TEST_F(PokerAI, AggressionFollowsTheActivityIndexAndShrinksWithTheSeatsInTheHand) {
    struct Case {
        int activity, seats;
        std::vector<int> folded;
        int expected;
    } cases[] = {
        {20, 6, {}, -1},        // -2, five others in the hand: x 0.6
        {60, 6, {}, -1},        // -1 x 0.6 = -0.6
        {90, 6, {}, 0},
        {150, 6, {}, 1},        // 2 x 0.6 = 1.2
        {250, 6, {}, 4},        // 6 x 0.6 = 3.6
        {900, 6, {}, 11},       // 18 x 0.6 = 10.8
        {500, 4, {}, 10},       // 12, three others x 0.8 = 9.6
        {200, 5, {4, 5}, 4},    // 4, two others x 0.9 = 3.6
        {700, 6, {1, 3, 4, 5, 6}, 4},  // 15, one other; seat 1 out x 0.3 = 4.5, halves to even
        {800, 2, {}, 10},       // 17, one other; two at the table x 0.6 = 10.2
        {400, 3, {}, 7},        // 10, two others x 0.9 = 9; three at the table x 0.8 = 7.2
    };
    for (const Case& c : cases) {
        TPokerTable& t = T();
        t.n = c.seats;
        cg.seatCount = SeatCount = c.seats;
        t.activityIndex = c.activity;
        for (int s = 1; s <= c.seats; ++s)
            t.seats[s].state = ssInHand;
        for (int s : c.folded)
            t.seats[s].state = ssFolded;
        EXPECT_EQ(PokerAggression(), c.expected) << "activity " << c.activity << ", " << c.seats << " seats";
    }
}

TEST_F(PokerAI, TheSituationOfASeatFromTheTableTheChancesAndTheNoise) {
    TPokerTable& t = T();
    t.pot = 120;
    t.poteinsatz = 40;
    t.seats[3].setsum = 20;
    t.seats[2].raises = 1;
    stacks[3] = 180;
    PokerSt().roundSetUp = 3;
    cg.gs.setup[3].level = 2;
    hand = 0.40f;
    table = 0.30f;
    ints = {20};  // the level-2 noise: -15 + 20 = +5
    TPokerSituation s;
    PokerSituation(3, s);
    EXPECT_EQ(asked.seat, 3);
    EXPECT_EQ(asked.first, 4);
    EXPECT_EQ(asked.second, 4);
    // A 45, B 35; calm 100 - 8 (raises) - 12 (pot) - 4 (to bring) - 2 (of the stack) - 5 (position 50)
    // = 69, so W = 45 x 49/60 + 35 x 11/60.
    EXPECT_EQ(s.Win, 110);
    EXPECT_EQ(s.WinHand, 115);
    EXPECT_EQ(s.WinTable, 89);
    EXPECT_EQ(s.PotSum, 12);
    EXPECT_EQ(s.SetSum, 2);
    EXPECT_EQ(s.BringSum, 2);
    EXPECT_EQ(s.Stage, 13);
    EXPECT_EQ(s.Calm, 176);
    EXPECT_EQ(s.Gain, 40);
    EXPECT_EQ(s.TableGain, 1);
    EXPECT_EQ(s.Seat, 3);
    EXPECT_FLOAT_EQ(t.seats[3].gain, 40);
    EXPECT_NEAR(t.seats[3].winValue, 110 / 2.55, 1e-4);
}

TEST_F(PokerAI, AStrongSeatChangesNoChanceOfNinetyFivePercentOrMore) {
    cg.gs.setup[3].level = 3;
    struct Case {
        float hand, table;
        int winHand, winTable;
    } cases[] = {
        {0.97f, 0.50f, 247, 128},  // unchanged: 247.35 and 127.5, which rounds to even
        {0.96f, 0.20f, 245, 51},
        // Below 95 the level-3 noise applies: -7 + the aggression (activity 100: 2, three others in
        // the hand x 0.8) + 2 (step 3 / 2 + 1 + four in the hand = 6) = -3; B is held to A.
        {0.90f, 0.50f, 222, 120},
    };
    for (const Case& c : cases) {
        hand = c.hand;
        table = c.table;
        TPokerSituation s;
        PokerSituation(3, s);
        EXPECT_EQ(s.WinHand, c.winHand) << c.hand;
        EXPECT_EQ(s.WinTable, c.winTable) << c.hand;
    }
}

TEST_F(PokerAI, SeatOneIsAlwaysAStrongSeatAndANetworkGameReadsItsSeatTable) {
    cg.gs.setup[1].level = 1;
    cg.gs.setup[2].level = 1;
    cg.gs.setup[4].level = 2;
    EXPECT_EQ(GetSeatAILevel(1), 3);
    EXPECT_EQ(GetSeatAILevel(2), 1);
    EXPECT_EQ(GetSeatAILevel(4), 2);
    cg.gs.setup[4].level = 0;
    EXPECT_EQ(GetSeatAILevel(4), 3);
    TNetGameHooks& net = CtlServices().net;
    net.IsNetGameActive = [] { return true; };
    net.SeatAILevel = [](int seat) { return seat == 2 ? 2 : 0; };
    EXPECT_EQ(GetSeatAILevel(1), 3);
    EXPECT_EQ(GetSeatAILevel(2), 2);
    EXPECT_EQ(GetSeatAILevel(3), 3);  // no level in the seat table
    // Seat 1's situation takes the level-3 noise whatever its own set-up says.
    hand = 0.60f;
    table = 0.60f;
    T().seatOnTurn = 1;
    TPokerSituation s;
    PokerSituation(1, s);
    cg.gs.setup[1].level = 3;
    TPokerSituation strong;
    PokerSituation(1, strong);
    EXPECT_EQ(s.WinHand, strong.WinHand);
    EXPECT_NE(s.WinHand, 153);  // 60 percent changed by the noise
}

TEST_F(PokerAI, AnEmptyMemoryBetsTheSmallestRaiseWhenTheSeatCanAffordIt) {
    nearest = 0;
    T().rminimum = 20;  // two minimum bets
    ExpectDecision(Decide(), pdRaise, paChips, 20);
    EXPECT_EQ(consulted.Seat, 3);
    // The trace names the seat, its gain and its win chance.
    EXPECT_NE(AITraceText().find("\n\rNr3 - E:"), std::string::npos);
    // A stack that can pay the call but not the raise checks when nothing is to be brought.
    stacks[3] = 15;
    T().pot = 0;
    ExpectDecision(Decide(), pdCallOrCheck, paNone, 0);
}

TEST_F(PokerAI, ACaseLabelledMinusTenHandsTheDecisionToTheFallbackRules) {
    nearest = -10;
    hand = table = 0.35f;
    T().poteinsatz = 10;
    reals = {0.9};  // the fallback's last draw: no call by chance
    const TPokerDecision d = Decide();
    // Nobody raised, W 35 and one minimum bet to bring: the fallback calls.
    ExpectDecision(d, pdCallOrCheck, paNone, 0);
    const size_t e = AITraceText().find("Nr3 - E:"), g = AITraceText().find("Nr3 - G:1");
    ASSERT_NE(e, std::string::npos);
    ASSERT_NE(g, std::string::npos);
    EXPECT_LT(e, g);
}

TEST_F(PokerAI, AFoldLabelCanBecomeARaiseThroughTheLadder) {
    nearest = -2;
    hand = table = 0.96f;  // a strong seat leaves 96 percent as it is
    T().pot = 120;
    // The first ladder row: f = 0.6 on the flop x 1.15 for a gain of a minimum bet or more; 0.1 is
    // below 0.7 f, and 8 + 2 raises the label -2 to 8 minimum bets. No boost follows.
    reals = {0.1, 0.99, 0.99, 0.99};
    ints = {2};
    ExpectDecision(Decide(), pdRaise, paChips, 80);
    // Without the ladder's draw the label stays a check.
    reals = {0.5, 0.99, 0.99, 0.99};
    ExpectDecision(Decide(), pdCallOrCheck, paNone, 0);
}

TEST_F(PokerAI, TheCommonTail) {
    // Every other seat in the hand all-in: a raise is a call.
    nearest = 0;
    T().poteinsatz = 50;
    for (int s : {1, 2, 4}) {
        T().seats[s].allIn = 1;
        T().seats[s].setsum = 50;
    }
    ExpectDecision(Decide(), pdCall, paNone, 0);
    for (int s : {1, 2, 4})
        T().seats[s].allIn = 0;
    // What a call would leave: below one minimum bet goes all-in; below two when the blinds rise
    // with the next game.
    nearest = -1;
    hand = table = 0.5f;
    struct Case {
        int32_t stack;
        int gamesPlayed;
        int kind;
    } cases[] = {{55, 0, pdAllIn}, {59, 0, pdAllIn}, {60, 0, pdCall}, {65, 9, pdAllIn}, {65, 8, pdCall},
                 {70, 9, pdCall}};
    for (const Case& c : cases) {
        stacks[3] = c.stack;
        T().gamesPlayed = c.gamesPlayed;
        reals.clear();
        EXPECT_EQ(Decide().kind, c.kind) << "stack " << c.stack << ", games " << c.gamesPlayed;
    }
    // An all-in the seat may not make is a raise of the limit, or a call when it may not raise.
    nearest = 100;
    stacks[3] = 500;
    T().raiseMaximum = 120;
    T().seats[3].mayAllIn = 0;
    ExpectDecision(Decide(), pdRaise, paChips, 120);
    T().seats[3].mayRaise = 0;
    ExpectDecision(Decide(), pdCall, paNone, 0);
}

TEST_F(PokerAI, ANegativeStakeIsLoggedAsANoticeAndTheDecisionGoesOn) {
    const int faults = PokerFaultCount();
    T().seats[3].setsum = 30;
    T().poteinsatz = 10;
    nearest = -1;
    TPokerDecision d;
    PokerDecide(3, d);
    EXPECT_GT(PokerFaultCount(), faults);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_NE(d.kind, pdFold);
}

TEST_F(PokerAI, ThePreflopRulesRaiseAtMostTwentyMinimumBets) {
    T().stage = 1;
    TablePile(kBoard).anzahl = 0;
    cg.gs.setup[3].level = 2;
    hand = table = 0.60f;  // W 60: the third row of the ladder without a raise, 0.11 for ten bets
    stacks[3] = 1000;
    struct Case {
        int32_t rminimum;
        int kind, amount;
    } cases[] = {{10, pdRaise, 10}, {90, pdRaise, 10}, {150, pdRaise, 15}, {200, pdRaise, 20},
                 {210, pdCall, 0}, {400, pdCall, 0}};
    for (const Case& c : cases) {
        T().rminimum = c.rminimum;
        ints = {10};     // the level-2 noise 0
        reals = {0.05};  // the ladder's first try
        TPokerDecision d;
        PokerPreflopRules(3, d);
        EXPECT_EQ(d.kind, c.kind) << c.rminimum;
        EXPECT_EQ(d.amount, c.amount) << c.rminimum;
        if (d.kind == pdRaise) {
            EXPECT_EQ(d.amountKind, paMinimumBets);
        }
    }
}

TEST_F(PokerAI, TheFallbackRulesAfterTheFlop) {
    T().poteinsatz = 10;
    struct Case {
        int stage;
        float chance;
        int raiser;  // 0 nobody
        std::deque<double> draws;
        int kind;
        int32_t amount;
    } cases[] = {
        // Nobody raised, W >= 30 and one minimum bet to bring: a call on the flop and the river.
        {3, 0.35f, 0, {0.9}, pdCallOrCheck, 0},
        {7, 0.35f, 0, {0.9}, pdCallOrCheck, 0},
        {7, 0.66f, 0, {0.9}, pdCallOrCheck, 0},  // level 2 from W, lowered to a call
        {3, 0.35f, 2, {0.9}, pdFold, 0},         // after a raise W 35 folds
        {3, 0.35f, 2, {0.2}, pdCallOrCheck, 0},  // unless the last draw calls
        // On the turn the level is set anew from W; 0 and 1 rise by one with a draw above 0.1.
        {5, 0.35f, 0, {0.9, 0.5}, pdCallOrCheck, 0},
        {5, 0.35f, 0, {0.9, 0.05}, pdFold, 0},
        {5, 0.55f, 0, {0.9, 0.5}, pdRaise, 1},
        {5, 0.55f, 0, {0.9, 0.05}, pdCallOrCheck, 0},
    };
    for (const Case& c : cases) {
        T().stage = static_cast<uint8_t>(c.stage);
        T().seats[2].raises = c.raiser ? 1 : 0;
        hand = table = c.chance;
        reals = c.draws;
        TPokerDecision d;
        PokerFallbackRules(3, d);
        EXPECT_EQ(d.kind, c.kind) << "stage " << c.stage << ", chance " << c.chance << ", raiser " << c.raiser;
        EXPECT_EQ(d.amount, c.amount) << "stage " << c.stage << ", chance " << c.chance;
        EXPECT_TRUE(reals.empty()) << "stage " << c.stage << ", chance " << c.chance;
    }
}

TEST_F(PokerAI, AFallbackRaiseTheSeatCannotAffordFallsToTheNextSize) {
    // River, W 92 (level 5), two seats have raised: the calm is below 30, so no draw adds a level.
    TPokerTable& t = T();
    t.stage = 7;
    t.pot = 300;
    t.poteinsatz = 40;
    t.rminimum = 20;
    t.seats[2].raises = 3;
    t.seats[4].raises = 2;
    hand = table = 0.92f;
    struct Case {
        int32_t stack;
        int kind;
        int32_t amount;
    } cases[] = {{200, pdRaise, 10}, {100, pdRaise, 4}, {70, pdRaise, 2},
                 {55, pdCallOrCheck, 0},  // the smallest raise is two minimum bets
                 {45, pdCallOrCheck, 0}, {30, pdFold, 0}};
    for (const Case& c : cases) {
        stacks[3] = c.stack;
        reals = {0.5, 0.9};
        TPokerDecision d;
        PokerFallbackRules(3, d);
        EXPECT_EQ(d.kind, c.kind) << c.stack;
        EXPECT_EQ(d.amount, c.amount) << c.stack;
        EXPECT_TRUE(reals.empty()) << c.stack;
    }
}

TEST_F(PokerAI, AnAllInLabelLiftedByTheBoostStaysAllIn) {
    // Before the mend the doubled label 200 asked for a raise of 200 minimum bets, which the seat
    // could not afford, and the all-in case ended in a check or a fold.
    nearest = 100;
    hand = table = 0.96f;
    reals = {0.99, 0.01};  // no ladder step; the boost doubles
    ExpectDecision(Decide(), pdAllIn, paNone, 0);
    nearest = 95;
    reals = {0.1, 0.99, 0.99, 0.99};  // the first ladder row adds 8 + 2
    ints = {2};
    ExpectDecision(Decide(), pdAllIn, paNone, 0);
}

TEST_F(PokerAI, ADecisionBecomesTheAnswerOfTheBetControls) {
    TPokerTable& t = T();
    // The seat's flags: what the prompt offers it.
    enum { raise = 1, call = 2, allIn = 4, all = 7 };
    struct Case {
        TPokerDecision d;
        int32_t toCall;
        int may;
        int code;
        int32_t value;
    } cases[] = {
        {{pdRaise, paChips, 80}, 0, all, mvRaise, 80},
        {{pdRaise, paMinimumBets, 4}, 10, all, mvRaise, 40},
        {{pdRaise, paChips, 80}, 10, call | allIn, mvCall, 0},  // a raise the seat may not make
        {{pdRaise, paChips, 0}, 10, all, mvCall, 0},            // a raise of nothing
        {{pdCall, paNone, 0}, 10, all, mvCall, 0},
        {{pdCallOrCheck, paNone, 0}, 0, all, mvCheck, 0},
        {{pdCallOrCheck, paNone, 0}, 20, all, mvCall, 0},
        {{pdCall, paNone, 0}, 20, allIn, mvAllIn, 1},  // a call the seat cannot pay
        {{pdCall, paNone, 0}, 20, 0, mvFold, 0},       // a short stack after the raises of Split Limit
        {{pdFold, paNone, 0}, 20, all, mvFold, 0},
        {{pdAllIn, paNone, 0}, 20, all, mvAllIn, 1},
        {{pdAllIn, paNone, 0}, 20, raise | call, mvCall, 0},
    };
    for (const Case& c : cases) {
        t.poteinsatz = c.toCall;
        t.seats[3].mayRaise = (c.may & raise) != 0;
        t.seats[3].mayCall = (c.may & call) != 0;
        t.seats[3].mayAllIn = (c.may & allIn) != 0;
        int code = 0;
        int32_t value = -1;
        DecisionMove(c.d, code, value);
        EXPECT_EQ(code, c.code) << int(c.d.kind) << " " << c.d.amount;
        EXPECT_EQ(value, c.value) << int(c.d.kind) << " " << c.d.amount;
    }
}

TEST(PokerBrain, TheShippedCaseMemoryLoadsWholeWithTheLearntCasesOnly) {
    const std::string file = RepoDataFolder() + "/brain.txt";
    ASSERT_EQ(std::filesystem::file_size(file), kCaseFileBytes);
    tClusterer memory(file, true);
    EXPECT_FALSE(memory.LoadRefused());
    EXPECT_GT(memory.CaseCount(), 9000);
    EXPECT_LE(memory.CaseCount(), 9999);
    // The seed case that made every decision after the flop a fallback one is not among them.
    for (int i = 0; i < memory.CaseCount(); ++i)
        ASSERT_NE(memory.Case(i).Action, -10) << i;
    EXPECT_FALSE(memory.Changed());
}
