// The Schnapsen search on the computer-player worker: the move it leads to is the one the search
// on the main thread makes (same card or answer, same random numbers drawn), and while the worker
// searches the frames go on without the main thread searching.
#include <algorithm>
#include <future>
#include <random>

#include "core/workers.h"
#include "framework/qlxrandom.h"
#include "games/trick/schnapsenki.h"
#include "tests/schnapsen/snptest.h"
#include "tests/support/workerwait.h"

namespace {

const std::vector<TKarte> kDeck = {
    K(rkJack, suHearts), K(rkQueen, suSpades), K(rkKing, suSpades), K(rkKing, suDiamonds), K(rkQueen, suDiamonds),
    K(rkAce, suDiamonds), K(rkAce, suHearts), K(rkAce, suClubs), K(rkTen, suClubs), K(rkQueen, suClubs),
    K(rkJack, suClubs), K(rkQueen, suHearts), K(rkKing, suHearts), K(rkTen, suHearts), K(rkJack, suDiamonds),
    K(rkTen, suDiamonds), K(rkKing, suClubs), K(rkJack, suSpades), K(rkTen, suSpades), K(rkAce, suSpades)};

// Blocks the worker until opened, as a long search before ours would.
struct TGate {
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    explicit TGate(TAIThread& worker) { EXPECT_TRUE(worker.Post([o = opened] { o.wait(); })); }
    void Open() { gate.set_value(); }
};

class SchnapsenWorker : public SchnapsenTableTest {
protected:
    SchnapsenWorker() {
        SchnapsenAIServices().FrameRate = [] { return 60.0; };
        SchnapsenAIServices().WorkerClock = [] { return 0u; };
        SchnapsenAIReset();
    }
    ~SchnapsenWorker() override {
        SchnapsenAIReset();
        cg.aiThread = nullptr;
        SchnapsenAIServices() = TSchnapsenAIServices();
    }
    // A match of `type` dealt from the deck shuffled by `seed` (Sechsundsechzig with the nines),
    // played on by the computer for `moves` moves, seat 2 at `level`.
    void Position(int type, uint32_t seed, int moves, int level) {
        std::vector<TKarte> deck = kDeck;
        if (type == gtSechsundsechzig)
            for (int s = 1; s <= 4; ++s)
                deck.push_back(K(rkNine, s));
        std::shuffle(deck.begin(), deck.end(), std::mt19937(seed));
        SeatCount = 2;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(type, 0, false);
        cg.gs.computerOff = 1;
        cg.gs.dealer = 1;
        cg.gs.akspieler = 1;
        TSpieler& p = spi(kSnpTalon);
        p.anzahl = static_cast<int>(deck.size());
        for (int i = 1; i <= p.anzahl; ++i)
            p.slot(i).karte = deck[static_cast<size_t>(p.anzahl - i)];
        cg.StartGame();
        for (int s = 1; s <= 2; ++s)
            cg.gs.setup[s].level = level;
        SeedRandom(seed);
        for (int m = 0; m < moves; ++m) {
            const int code = RunToPrompt(400);
            if (code <= 0)
                return;
            for (int i = 0; i < 2000 && cg.gs.promptState == psAwaiting; ++i)
                schnapsenki::AIMove();
        }
        RunToPrompt(400);
    }
    struct TMade {
        int kind = 0, a = 0, b = 0;
        std::vector<uint32_t> random = std::vector<uint32_t>(kRandomStateWords);
    };
    static TMade Made() {
        TMade m;
        m.kind = cg.gs.move.kind;
        m.a = cg.gs.move.a;
        m.b = cg.gs.move.b;
        GetRandomState(m.random.data());
        return m;
    }
};

TEST_F(SchnapsenWorker, TheMoveSearchedOnTheWorkerIsTheOneSearchedAtOnce) {
    struct Case {
        int type;
        uint32_t seed;
        int moves, level;
    };
    const Case cases[] = {
        {gtSchnapsen, 1, 0, 3}, {gtSchnapsen, 2, 1, 3}, {gtSchnapsen, 3, 3, 3},  {gtSchnapsen, 4, 6, 3},
        {gtSchnapsen, 5, 2, 2}, {gtSchnapsen, 6, 4, 1}, {gtSchnapsen, 7, 9, 3},  {gtSechsundsechzig, 8, 0, 3},
        {gtSechsundsechzig, 9, 3, 2}, {gtSechsundsechzig, 10, 7, 3}, {gtSechsundsechzig, 11, 5, 1},
    };
    int searched = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " seed " + std::to_string(c.seed) + " moves " +
                     std::to_string(c.moves) + " level " + std::to_string(c.level));
        Position(c.type, c.seed, c.moves, c.level);
        if (cg.gs.promptState != psAwaiting || cg.gs.phase != 4)
            continue;  // the game ended within the moves
        SchnapsenAIReset();
        const TGameState gs = cg.gs;
        const SchnapsenState st = SchnapsenSt();
        std::vector<uint32_t> before(kRandomStateWords);
        GetRandomState(before.data());

        int calls = 0;
        for (; calls < 2000 && cg.gs.promptState == psAwaiting; ++calls)
            schnapsenki::AIMove();
        ASSERT_NE(cg.gs.promptState, psAwaiting);
        const TMade direct = Made();
        // One call: a move without a search (the trump exchange is always taken at once).
        const bool searches = calls > 1;
        searched += searches;

        cg.gs = gs;
        SchnapsenSt() = st;
        SchnapsenAIReset();
        ASSERT_TRUE(SetRandomState(before.data()));
        TAIThread worker;
        cg.aiThread = &worker;
        {
            TGate gate(worker);
            for (int frame = 0; frame < 20; ++frame)
                schnapsenki::AIMove();
            if (searches) {
                EXPECT_EQ(cg.gs.promptState, psAwaiting) << "a move before the search was in";
            }
            gate.Open();
        }
        for (int i = 0; i < 2000 && cg.gs.promptState == psAwaiting; ++i) {
            WorkerThrough(worker);
            schnapsenki::AIMove();
        }
        worker.Terminate();
        worker.WaitFor();
        cg.aiThread = nullptr;
        const TMade viaWorker = Made();
        EXPECT_EQ(viaWorker.kind, direct.kind);
        EXPECT_EQ(viaWorker.a, direct.a);
        EXPECT_EQ(viaWorker.b, direct.b);
        EXPECT_TRUE(viaWorker.random == direct.random) << "the random numbers drawn differ";
    }
    EXPECT_GE(searched, 6) << "too few positions were searched at all";
}

// The frames of the table run on while the worker holds the search: the main thread makes no move
// and processes no node of it; once the worker is through, the next frame plays.
TEST_F(SchnapsenWorker, FramesGoOnWhileTheWorkerSearches) {
    Position(gtSchnapsen, 3, 1, 3);
    ASSERT_EQ(cg.gs.promptState, psAwaiting);
    const int seat = cg.gs.akspieler;
    for (int s = 1; s <= 2; ++s)
        cg.SetSeatKind(s, skComputer);
    cg.gs.computerOff = 0;
    SchnapsenAIReset();
    tBaumBuilder& pool = *SchnapsenAIPool();
    TAIThread worker;
    cg.aiThread = &worker;
    {
        TGate gate(worker);
        for (int frame = 0; frame < 100; ++frame)
            Frame();
        EXPECT_EQ(cg.gs.promptState, psAwaiting);
        EXPECT_EQ(cg.gs.akspieler, seat);
        EXPECT_NE(pool.state, bsIdle) << "the search was begun";
        EXPECT_EQ(pool.processed, 0) << "the main thread searched";
        EXPECT_GE(worker.Pending(), 1) << "the search waits on the worker";
        gate.Open();
    }
    WorkerThrough(worker);
    EXPECT_GT(pool.processed, 0);
    Frame();
    EXPECT_NE(cg.gs.promptState, psAwaiting) << "the move follows in the next frame";
    worker.Terminate();
    worker.WaitFor();
    cg.aiThread = nullptr;
}

// A reset while the worker holds a search (a new game, a loaded one) gives it up at once: the pool
// is the main thread's again when the reset returns.
TEST_F(SchnapsenWorker, AResetGivesTheWorkersSearchUp) {
    Position(gtSchnapsen, 4, 0, 3);
    ASSERT_EQ(cg.gs.promptState, psAwaiting);
    TAIThread worker;
    cg.aiThread = &worker;
    {
        TGate gate(worker);
        schnapsenki::AIMove();
        SchnapsenAIReset();  // claimed before it began
        EXPECT_EQ(SchnapsenAIPool()->state, bsIdle);
        gate.Open();
    }
    WorkerThrough(worker);
    EXPECT_EQ(SchnapsenAIPool()->processed, 0) << "a claimed search never runs";
    EXPECT_EQ(SchnapsenAIPool()->state, bsIdle);
    schnapsenki::AIMove();  // a search of its own again, now running
    SchnapsenAIReset();
    EXPECT_EQ(SchnapsenAIPool()->state, bsIdle);
    for (int i = 0; i < 2000 && cg.gs.promptState == psAwaiting; ++i) {
        WorkerThrough(worker);
        schnapsenki::AIMove();
    }
    EXPECT_NE(cg.gs.promptState, psAwaiting);
    worker.Terminate();
    worker.WaitFor();
    cg.aiThread = nullptr;
}

}  // namespace
