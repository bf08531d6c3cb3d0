// The Hearts pro player's simulation on the computer-player worker: the card it leads is the one
// the simulation on the main thread picks, with the same figures per candidate and no random
// number drawn, and while the worker simulates the main thread simulates nothing.
#include <algorithm>
#include <future>
#include <random>

#include "core/workers.h"
#include "games/family/hearts.h"
#include "tests/family/familytest.h"
#include "tests/support/workerwait.h"

namespace {

class HeartsWorker : public FamilyTableTest {
protected:
    HeartsWorker() {
        hearts::Register();
        HeartsSt() = THeartsState();
        HeartsFillOrderTables();
        SeatCount = 4;
        cg.gameType = gtHearts;
    }
    ~HeartsWorker() override {
        cg.aiThread = nullptr;
        HeartsSt() = THeartsState();
    }
    // `cards` cards to each seat from a deck shuffled by `seed`; `seat` leads to an empty middle.
    void Position(uint32_t seed, int cards, int seat) {
        std::vector<TKarte> deck;
        for (int s = 1; s <= 4; ++s)
            for (int r : {rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen,
                          rkKing, rkAce})
                deck.push_back(K(r, s));
        std::shuffle(deck.begin(), deck.end(), std::mt19937(seed));
        for (int s = 1; s <= 4; ++s)
            SetPile(s, std::vector<TKarte>(deck.begin() + (s - 1) * cards, deck.begin() + s * cards));
        SetPile(kHeartsMiddle, {});
        cg.gs.phase = 4;
        cg.gs.promptKind = htAskCard;
        cg.gs.akspieler = seat;
        handclear(HeartsSt().herzstich);
        HeartsSt().herzstichpos = 1;
        HeartsSt().herzgebrochen = static_cast<int>(seed % 2);
    }
};

TEST_F(HeartsWorker, TheLeadSimulatedOnTheWorkerIsTheOneSimulatedAtOnce) {
    struct Case {
        uint32_t seed;
        int cards, seat;
    };
    const Case cases[] = {{1, 7, 1}, {2, 7, 2}, {3, 6, 3}, {4, 5, 4}, {5, 7, 3}, {6, 4, 2}, {7, 2, 1}, {8, 7, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + std::to_string(c.cards) + " cards, seat " +
                     std::to_string(c.seat));
        Position(c.seed, c.cards, c.seat);
        std::vector<uint32_t> before(kRandomStateWords), after(kRandomStateWords);
        GetRandomState(before.data());
        THeartsUltraProAIPlayer here(c.seat);
        const int direct = here.ChooseCard();
        ASSERT_GE(direct, 1);
        ASSERT_FALSE(here.tricksPerCandidate.empty());

        TAIThread worker;
        cg.aiThread = &worker;
        THeartsUltraProAIPlayer pro(c.seat);
        {
            // The worker is busy, as with a long job before ours, until the gate opens.
            std::promise<void> gate;
            std::shared_future<void> opened = gate.get_future().share();
            ASSERT_TRUE(worker.Post([opened] { opened.wait(); }));
            for (int frame = 0; frame < 20; ++frame)
                EXPECT_EQ(pro.ChooseCardStep(), 0);
            EXPECT_TRUE(pro.tricksPerCandidate.empty()) << "the main thread simulated";
            gate.set_value();
        }
        WorkerThrough(worker);
        EXPECT_EQ(pro.ChooseCardStep(), direct);
        EXPECT_EQ(pro.tricksPerCandidate, here.tricksPerCandidate);
        worker.Terminate();
        worker.WaitFor();
        cg.aiThread = nullptr;
        GetRandomState(after.data());
        EXPECT_TRUE(before == after) << "a random number was drawn";
    }
}

// A simulation asked for on a table that has changed by the time it is in is not played: the
// decision starts afresh on the table as it lies.
TEST_F(HeartsWorker, AResultForHandsThatChangedIsNotPlayed) {
    Position(11, 6, 2);
    TAIThread worker;
    cg.aiThread = &worker;
    THeartsUltraProAIPlayer pro(2);
    EXPECT_EQ(pro.ChooseCardStep(), 0);
    Position(12, 5, 2);
    THeartsUltraProAIPlayer here(2);
    const int direct = here.ChooseCard();
    WorkerThrough(worker);
    EXPECT_EQ(pro.ChooseCardStep(), 0) << "the new table's simulation was asked for";
    WorkerThrough(worker);
    EXPECT_EQ(pro.ChooseCardStep(), direct);
    EXPECT_EQ(pro.tricksPerCandidate, here.tricksPerCandidate);
    worker.Terminate();
    worker.WaitFor();
    cg.aiThread = nullptr;
}

}  // namespace
