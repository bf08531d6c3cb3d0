// The rummy computer player's decisions, each at the flow's step it is made in: the draw, the
// melds with the urgency and the Hand-Rommé hold-back, the joker kept off other seats' groups, the
// Gin knock and the discards. The moves are read from the controller's last-move record, where a
// player's click would land.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "core/controller.h"
#include "core/workers.h"
#include "framework/qlxrandom.h"
#include "core/k12.h"
#include "games/canasta/romme.h"
#include "games/canasta/rommeki.h"
#include "tests/romme/rommetest.h"

namespace {

class RommeAI : public RommeTest {
protected:
    RommeAI() {
        cg.gs.phase = 4;
        for (int s = 1; s <= kMaxSeats; ++s)
            cg.gs.setup[s].level = 3;
    }
    // The seat on turn owes a move at this step.
    static void At(int seat, int step) {
        cg.gs.akspieler = seat;
        cg.gs.step = step;
        cg.gs.promptState = psAwaiting;
        cg.gs.move = TMoveRecord();
        cg.gs.move.kind = 99;
        cg.gs.prompt.playExpected = 1;
        cg.gs.prompt.takeExpected = 1;
    }
    static int Position(int seat, TKarte k) {
        for (int i = 1; i <= TablePile(seat).anzahl; ++i)
            if (ksame(TablePile(seat).slot(i).karte, k))
                return i;
        return 0;
    }
};

TEST_F(RommeAI, UrgencyBySeatHandsAndTurns) {
    struct Case {
        std::vector<int> hands;
        int turns, urgency;
    };
    const Case cases[] = {
        {{14, 13}, 0, 0},
        // A seat with three cards (1 + 9), 24 turns of four (2), seven cards a seat on average (6).
        {{3, 8, 8, 8}, 24, 18},
        // Two cards (2) and one (10), 1.5 turns rounded to the even 2, 1.5 cards rounded to 2 (6).
        {{2, 1}, 9, 20},
        // No short hand, 7/9 of a turn (1), twelve cards on average (2).
        {{12, 12, 11}, 7, 3},
    };
    for (const Case& c : cases) {
        SeatCount = static_cast<int>(c.hands.size());
        for (int s = 1; s <= SeatCount; ++s)
            TablePile(s).anzahl = c.hands[static_cast<size_t>(s - 1)];
        RommeSt().turns = c.turns;
        EXPECT_EQ(RommeTurnUrgency(), c.urgency) << c.hands.size() << " seats, " << c.turns << " turns";
    }
}

TEST_F(RommeAI, TheDrawTakesTheDiscardOnlyWhenItLengthensTheBestChain) {
    RommeOpt().firstMeldMinimum = 0;
    SeatCount = 2;
    SetPile(1, H({C(rkSeven, suHearts), C(rkEight, suHearts), C(rkKing, suSpades), C(rkTwo), C(rkFive, suDiamonds)}));
    SetPile(kRommeStock, H({C(rkAce, suDiamonds), C(rkFour, suClubs)}));
    struct Case {
        TKarte top;
        int pile;
    };
    for (const Case& c : {Case{C(rkNine, suHearts), kRommeDiscard}, Case{C(rkQueen, suDiamonds), kRommeStock}}) {
        SetPile(kRommeDiscard, H({c.top}));
        At(1, 1);
        rommeki::AIMove();
        EXPECT_EQ(cg.gs.move.kind, mkTakeCard);
        EXPECT_EQ(cg.gs.move.a, c.pile) << int(c.top.rank);
    }
}

TEST_F(RommeAI, ALevelThreePlayerKeepsAChainBackForAHandRomme) {
    SeatCount = 2;
    // Ten cards in two melds (a run of 55 points and three kings) and four loose cards, drawn in the
    // first turn: it lays nothing and keeps the chain.
    const THand chain = H({C(rkFive, suHearts), C(rkSix, suHearts), C(rkSeven, suHearts), C(rkEight, suHearts),
                           C(rkNine, suHearts), C(rkTen, suHearts), C(rkJack, suHearts), C(rkKing, suClubs),
                           C(rkKing, suSpades), C(rkKing, suDiamonds)});
    THand hand = chain;
    for (TKarte k : {C(rkFour, suSpades), C(rkNine, suClubs), C(rkQueen, suDiamonds), C(rkTwo, suSpades)})
        handaddk(hand, k);
    SetPile(2, hand);
    TablePile(1).anzahl = 13;
    SetPile(kRommeStock, H({C(rkThree, suDiamonds), C(rkSix, suClubs), C(rkJack, suSpades)}));
    RommeSt().turns = 1;
    RommeSt().decisions = 1;
    At(2, 3);
    rommeki::AIMove();
    EXPECT_EQ(cg.gs.move.kind, mkAnswer);
    EXPECT_EQ(cg.gs.move.b, rcDone);
    for (int i = 1; i <= chain.anz; ++i)
        EXPECT_TRUE(RommeReserved(2, Position(2, chain.k(i)))) << i;
    // Its discard is none of them.
    At(2, 6);
    rommeki::AIMove();
    ASSERT_EQ(cg.gs.move.kind, mkPlayCard);
    const TKarte gone = TablePile(2).slot(cg.gs.move.b).karte;
    EXPECT_EQ(handfindk(chain, gone), 0) << int(gone.rank) << "/" << int(gone.suit);

    // Late in the hand, or at level 2, the same hand lays its first meld.
    for (int variant = 0; variant < 2; ++variant) {
        RommeSt().turns = variant == 0 ? 12 : 1;
        cg.gs.setup[2].level = variant == 0 ? 3 : 2;
        RommeSt().decisions = 1;
        At(2, 3);
        rommeki::AIMove();
        EXPECT_TRUE(cg.gs.move.kind == mkAnswer && cg.gs.move.b == rcLayOut) << "variant " << variant;
    }
}

TEST_F(RommeAI, AJokerStaysOffAnotherSeatsGroupUntilTheHandIsShortOrTheGameUrgent) {
    SeatCount = 2;
    LayGroup(1, H({C(rkThree, suSpades), C(rkFour, suSpades), C(rkFive, suSpades)}));
    LayGroup(2, H({C(rkKing), C(rkKing, suSpades), C(rkKing, suHearts)}));
    cg.gs.akspieler = 2;
    struct Case {
        int held, urgency;
        bool jokerOnSeat1;
    };
    for (const Case& c : {Case{5, 0, false}, Case{5, 18, false}, Case{5, 19, true}, Case{2, 0, true}}) {
        THand hand = H({kJoker, C(rkNine, suHearts)});
        const TKarte loose[] = {C(rkAce, suDiamonds), C(rkSeven, suClubs), C(rkFour, suHearts)};
        for (int i = 3; i <= c.held; ++i)
            handaddk(hand, loose[i - 3]);
        SetPile(2, hand);
        RommeUrgency = c.urgency;
        RommeSearchSingle(hand);
        bool found = false;
        for (int e = 1; e <= Zugbuffer().count; ++e) {
            const TRommeMeldRecord& r = Zugbuffer().entries[e].records[0];
            found = found || (r.kind == 1 && r.group == 1 && r.cards.k(1).rank == rkJoker);
        }
        EXPECT_EQ(found, c.jokerOnSeat1) << c.held << " cards, urgency " << c.urgency;
    }
    RommeUrgency = 0;
}

TEST_F(RommeAI, GinKnocksAsSoonAsTheLimitAllowsAndDiscardsTheLeastDeadwood) {
    // Two runs and a set (9 cards) and two loose cards: the deadwood is the smaller one once the
    // larger goes as the discard.
    const THand melds = H({C(rkTwo, suHearts), C(rkThree, suHearts), C(rkFour, suHearts), C(rkFive, suSpades),
                           C(rkSix, suSpades), C(rkSeven, suSpades), C(rkQueen), C(rkQueen, suHearts),
                           C(rkQueen, suDiamonds)});
    struct Case {
        TKarte small;
        int limit;
        bool knocks;
    };
    for (const Case& c : {Case{C(rkTen, suDiamonds), 10, true}, Case{C(rkTwo, suClubs), 10, true},
                          Case{C(rkTen, suDiamonds), 9, false}}) {
        Gin();
        for (int s = 1; s <= kMaxSeats; ++s)
            cg.gs.setup[s].level = 3;
        cg.gs.phase = 4;
        RommeSt().passes = 2;
        RommeSt().knockLimit = c.limit;
        SetPile(kRommeStock, H({C(rkThree, suDiamonds), C(rkSix, suClubs), C(rkJack, suSpades)}));
        THand hand = melds;
        handaddk(hand, c.small);
        handaddk(hand, C(rkKing, suClubs));
        SetPile(2, hand);
        SetPile(1, H({C(rkAce), C(rkNine, suDiamonds)}));
        At(2, 3);
        rommeki::AIMove();
        EXPECT_EQ(cg.gs.move.kind == mkAnswer && cg.gs.move.b == rcKnock, c.knocks) << int(c.small.rank);
        if (!c.knocks)
            continue;
        // The knock stands; now the discard that leaves the least deadwood (the king beside a
        // two; beside a ten either leaves ten).
        RommeSt().knocked = 1;
        RommeSt().knocker = 2;
        At(2, 9);
        // One card's deadwood search a frame: the discard comes once every card's is known.
        rommeki::AIMove();
        EXPECT_NE(cg.gs.move.kind, mkPlayCard) << "all searches in the first frame";
        for (int frame = 2; frame <= TablePile(2).anzahl + 1 && cg.gs.move.kind != mkPlayCard; ++frame)
            rommeki::AIMove();
        ASSERT_EQ(cg.gs.move.kind, mkPlayCard);
        const TKarte gone = TablePile(2).slot(cg.gs.move.b).karte;
        if (c.small.rank == rkTwo)
            EXPECT_TRUE(ksame(gone, C(rkKing, suClubs)));
        else
            EXPECT_TRUE(ksame(gone, C(rkKing, suClubs)) || ksame(gone, c.small));
    }
}

TEST_F(RommeAI, WithTwoFourCardSetsOnTheTableTheHighestCardGoes) {
    struct Case {
        bool secondIsSet;
        int rank;
    };
    for (const Case& c : {Case{true, rkKing}, Case{false, rkFive}}) {
        Reset(false);
        SeatCount = 2;
        cg.gs.phase = 4;
        cg.gs.akspieler = 1;
        SetPile(kRommeStock, H({C(rkKing), C(rkQueen, suDiamonds), C(rkTwo, suHearts)}));
        SetPile(2, H({C(rkAce, suHearts), C(rkFour, suSpades), C(rkNine, suDiamonds)}));
        LayGroup(1, H({C(rkSeven), C(rkSeven, suSpades), C(rkSeven, suHearts), C(rkSeven, suDiamonds)}));
        if (c.secondIsSet)
            LayGroup(1, H({C(rkNine), C(rkNine, suSpades), C(rkNine, suHearts), C(rkNine, suDiamonds)}));
        else
            LayGroup(1, H({C(rkNine), C(rkTen), C(rkJack), C(rkQueen)}));
        SetPile(1, H({C(rkKing, suHearts), C(rkKing, suSpades), C(rkThree), C(rkFive, suDiamonds)}));
        THand offered;
        RommeSeatHand(1, offered);
        const TKarte gone = RommeChooseDiscard(offered);
        EXPECT_EQ(gone.rank, c.rank) << (c.secondIsSet ? "two sets" : "a set and a run");
    }
}

// With the worker running, a turn whose search is not in yet returns at once without a move; the
// move made once the search is in is the one the player decides in a single call, and it draws the
// same random numbers.
TEST_F(RommeAI, TheWorkerSearchesWhileFramesGoOnAndItsMoveIsTheOneDecidedAtOnce) {
    const THand chain = H({C(rkFive, suHearts), C(rkSix, suHearts), C(rkSeven, suHearts), C(rkEight, suHearts),
                           C(rkNine, suHearts), C(rkTen, suHearts), C(rkJack, suHearts), C(rkKing, suClubs),
                           C(rkKing, suSpades), C(rkKing, suDiamonds), C(rkFour, suSpades), C(rkNine, suClubs),
                           C(rkQueen, suDiamonds), C(rkTwo, suSpades)});
    const THand ginHand = H({C(rkTwo, suHearts), C(rkThree, suHearts), C(rkFour, suHearts), C(rkFive, suSpades),
                             C(rkSix, suSpades), C(rkSeven, suSpades), C(rkQueen), C(rkQueen, suHearts),
                             C(rkQueen, suDiamonds), C(rkTwo, suClubs), C(rkKing, suClubs)});
    struct Case {
        const char* what;
        bool gin;
        int level, step;
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"the draw", false, 2, 1,
         [] {
             SetPile(2, H({C(rkSeven, suHearts), C(rkEight, suHearts), C(rkKing, suSpades), C(rkTwo),
                           C(rkFive, suDiamonds)}));
             SetPile(kRommeDiscard, H({C(rkNine, suHearts)}));
         }},
        {"the first meld of fourteen cards", false, 3, 3,
         [&] {
             SetPile(2, chain);
             RommeSt().turns = 12;
         }},
        {"the held-back Hand-Rommé", false, 1, 3, [&] { SetPile(2, chain); }},
        {"the knock", true, 3, 3,
         [&] {
             RommeSt().passes = 2;
             SetPile(2, ginHand);
         }},
        {"the discard after the knock", true, 3, 9,
         [&] {
             RommeSt().passes = 2;
             RommeSt().knocked = 1;
             RommeSt().knocker = 2;
             SetPile(2, ginHand);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(c.gin);
        SeatCount = 2;
        cg.gs.phase = 4;
        for (int s = 1; s <= kMaxSeats; ++s)
            cg.gs.setup[s].level = c.level;
        SetPile(1, H({C(rkAce), C(rkNine, suDiamonds), C(rkThree, suClubs)}));
        SetPile(kRommeStock, H({C(rkThree, suDiamonds), C(rkSix, suClubs), C(rkJack, suSpades)}));
        RommeSt().decisions = 1;
        c.setup();
        At(2, c.step);
        const TRommeState state = RommeSt();
        uint32_t before[kRandomStateWords], once[kRandomStateWords], after[kRandomStateWords];
        GetRandomState(before);
        TRommeChoice direct;
        ASSERT_TRUE(RommeDecide(direct));
        GetRandomState(once);
        RommeSt() = state;
        ASSERT_TRUE(SetRandomState(before));

        TAIThread worker;
        cg.aiThread = &worker;
        // The worker is busy, as with a slow search, until the gate opens.
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        ASSERT_TRUE(worker.Post([opened] { opened.wait(); }));
        const auto start = std::chrono::steady_clock::now();
        rommeki::AIMove();
        const auto took = std::chrono::steady_clock::now() - start;
        // Handing the search over takes no time of its own; the bound leaves room for a sanitizer
        // build on a machine busy with the whole suite (30 ms was passed there once), and is taken
        // times the suite's time scale on a crowded one.
        EXPECT_LT(std::chrono::duration<double>(took).count(), 0.2 * TestTimeScale());
        EXPECT_EQ(cg.gs.move.kind, 99) << "a move before the search was in";
        gate.set_value();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ScaledSeconds(20));
        while (cg.gs.move.kind == 99 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            rommeki::AIMove();
        }
        worker.Terminate();
        worker.WaitFor();
        cg.aiThread = nullptr;
        EXPECT_EQ(cg.gs.move.kind, direct.kind);
        EXPECT_EQ(cg.gs.move.a, direct.a);
        EXPECT_EQ(cg.gs.move.b, direct.b);
        if (direct.select) {
            ASSERT_EQ(cg.gs.selhand.anz, direct.selection.anz);
            for (int i = 1; i <= direct.selection.anz; ++i)
                EXPECT_TRUE(cg.gs.selhand.k(i) == direct.selection.k(i)) << i;
        }
        GetRandomState(after);
        EXPECT_TRUE(std::equal(once, once + kRandomStateWords, after));
    }
}

}  // namespace
