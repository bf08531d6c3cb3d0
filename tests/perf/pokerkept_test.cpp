// The computer seats' kept win estimates: a seat asked again on the same board with the same cards,
// counts and weights gets the figures of its first estimate without a second run; anything the
// estimate reads that changed runs it anew, with the figures the plain timed estimate gives.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "core/pile.h"
#include "core/pokercounter.h"
#include "games/casino/poker_win.h"
#include "platform/ticks.h"
#include "table/glu.h"
#include "tests/poker/pokertest.h"

using namespace pokertest;

namespace {

struct PokerKept : ::testing::Test {
    int frames = 0;
    uint32_t now = 1000;
    PokerKept() {
        cg.gs.step = 3;  // the flop's betting
        cg.gs.setup[1].level = 2;
        // Every estimate that runs lets frames draw: each clock reading is 100 ms later.
        poker::EstimateFrameHook() = [this] { ++frames; };
        plat::SetTickSource([this] { return now += 100; });
    }
    ~PokerKept() override {
        for (int pile : {1, 12}) {
            spi(pile).anzahl = 0;
            handsyncfromcards(spi(pile));
        }
        poker::EstimateFrameHook() = nullptr;
        plat::SetTickSource(nullptr);
        cg.gs.step = 0;
        cg.gs.setup[1].level = 3;
    }
    // The kept estimate, with whether it ran (drew frames) and whether its figures are the plain
    // timed estimate's.
    bool Kept(int first, int second, float& a, float& b) {
        frames = 0;
        poker::CalcWinProbabilityKept(1, first, second, a, b);
        const bool ran = frames > 0;
        float plain1 = -1, plain2 = -1;
        poker::CalcWinProbabilityTimed(1, first, second, plain1, plain2);
        EXPECT_EQ(a, plain1);
        EXPECT_EQ(b, plain2);
        return ran;
    }
};

TEST_F(PokerKept, OnlyAnEstimateWithAllItsInputsAsBeforeIsTakenFromTheMemory) {
    TPokerCounter counter;
    counter.Reset();
    TPokerCounter* previous = PokerCounter();
    PokerCounter() = &counter;
    float a = -1, b = -1;
    SetPile(1, "Ah Kh");
    SetPile(12, "Qh 7c 2h");
    EXPECT_TRUE(Kept(3, 6, a, b));
    const float first1 = a, first2 = b;
    EXPECT_FALSE(Kept(3, 6, a, b));
    EXPECT_EQ(a, first1);
    EXPECT_EQ(b, first2);

    // Each step changes one input: the estimate runs; asked again unchanged, it does not.
    struct Step {
        const char* what;
        std::string hole, board;
        int first, second, level;
        float kingWeight;
    };
    const Step steps[] = {
        {"another count in the hand", "Ah Kh", "Qh 7c 2h", 2, 6, 2, 1.0f},
        {"another count at the table", "Ah Kh", "Qh 7c 2h", 2, 5, 2, 1.0f},
        {"other hole cards", "Ah Kd", "Qh 7c 2h", 2, 5, 2, 1.0f},
        {"a strong seat weighs the opponents' cards", "Ah Kd", "Qh 7c 2h", 2, 5, 3, 1.0f},
        {"the counter's weights moved", "Ah Kd", "Qh 7c 2h", 2, 5, 3, 1.5f},
        {"the turn", "Ah Kd", "Qh 7c 2h 9s", 2, 5, 3, 1.5f},
        {"the first hole cards again on the turn", "Ah Kh", "Qh 7c 2h 9s", 3, 6, 2, 1.5f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        SetPile(1, s.hole);
        SetPile(12, s.board);
        cg.gs.setup[1].level = s.level;
        counter.weights[2][rkKing] = s.kingWeight;
        counter.weights[3][rkKing] = s.kingWeight;
        EXPECT_TRUE(Kept(s.first, s.second, a, b));
        EXPECT_FALSE(Kept(s.first, s.second, a, b));
    }
    PokerCounter() = previous;
}

TEST_F(PokerKept, BeforeTheFlopAndWithoutHoleCardsTheTimedEstimateAnswers) {
    float a = -1, b = -1;
    SetPile(1, "Ah");
    SetPile(12, "Qh 7c 2h");
    Kept(3, 6, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    SetPile(1, "Ah Kh");
    SetPile(12, "");
    Kept(3, 6, a, b);  // the pre-flop table, not loaded here: the same figures as the timed form
}

}  // namespace
