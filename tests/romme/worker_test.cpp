// Gin Rummy's checks of a computer player's knock on the worker: the flow's knock check takes the
// melding the worker searched for the decision instead of searching on the main thread again, and
// the melding it finds is the one a search here finds.
#include <gtest/gtest.h>

#include <future>

#include "core/controller.h"
#include "core/workers.h"
#include "games/canasta/romme.h"
#include "games/canasta/rommeki.h"
#include "tests/romme/rommetest.h"
#include "tests/support/workerwait.h"

namespace {

class GinWorker : public RommeTest {
protected:
    ~GinWorker() override { cg.aiThread = nullptr; }
    // Seat 2 owes its meld step holding `hand`, the offer over.
    static void KnockPosition(const THand& hand) {
        Reset(true);
        SeatCount = 2;
        cg.gs.phase = 4;
        for (int s = 1; s <= kMaxSeats; ++s)
            cg.gs.setup[s].level = 3;
        SetPile(1, H({C(rkAce), C(rkNine, suDiamonds), C(rkThree, suClubs)}));
        SetPile(kRommeStock, H({C(rkThree, suDiamonds), C(rkSix, suClubs), C(rkJack, suSpades)}));
        RommeSt().decisions = 1;
        RommeSt().passes = 2;
        SetPile(2, hand);
        cg.gs.akspieler = 2;
        cg.gs.step = 3;
        cg.gs.promptState = psAwaiting;
        cg.gs.move = TMoveRecord();
        cg.gs.move.kind = 99;
    }
    // The melding the knock check finds for the seat on turn's whole hand.
    static THand KnockMelding() {
        GinBestMelds(0);
        return RommeSt().ginDeadwoodHand;
    }
    static bool Same(const THand& a, const THand& b) {
        if (a.anz != b.anz)
            return false;
        for (int i = 1; i <= a.anz; ++i)
            if (!(a.k(i) == b.k(i)))
                return false;
        return true;
    }
};

TEST_F(GinWorker, TheKnockCheckTakesTheMeldingTheWorkerSearched) {
    const THand hands[] = {
        H({C(rkTwo, suHearts), C(rkThree, suHearts), C(rkFour, suHearts), C(rkFive, suSpades), C(rkSix, suSpades),
           C(rkSeven, suSpades), C(rkQueen), C(rkQueen, suHearts), C(rkQueen, suDiamonds), C(rkTwo, suClubs),
           C(rkKing, suClubs)}),
        H({C(rkAce, suSpades), C(rkTwo, suSpades), C(rkThree, suSpades), C(rkFour, suSpades), C(rkNine, suHearts),
           C(rkNine, suDiamonds), C(rkNine, suClubs), C(rkJack, suHearts), C(rkJack, suSpades), C(rkThree, suClubs),
           C(rkTwo, suDiamonds)}),
        H({C(rkFive, suDiamonds), C(rkSix, suDiamonds), C(rkSeven, suDiamonds), C(rkEight, suDiamonds),
           C(rkEight, suClubs), C(rkEight, suHearts), C(rkKing, suHearts), C(rkKing, suSpades), C(rkKing, suDiamonds),
           C(rkAce, suClubs), C(rkFour, suHearts)}),
    };
    for (const THand& hand : hands) {
        KnockPosition(hand);
        const TRommeState state = RommeSt();
        TRommeChoice direct;
        ASSERT_TRUE(RommeDecide(direct));
        const THand searchedHere = KnockMelding();
        RommeSt() = state;

        TAIThread worker;
        cg.aiThread = &worker;
        THand whole;
        GinMeldHand(0, whole);
        RommeSt().deadwoodSearch = 1;
        EXPECT_FALSE(RommeTakeSearched(whole, 8, false)) << "nothing searched yet";
        RommeSt().deadwoodSearch = 0;
        for (int i = 0; i < 50 && cg.gs.move.kind == 99; ++i) {
            WorkerThrough(worker);
            rommeki::AIMove();
        }
        EXPECT_EQ(cg.gs.move.kind, direct.kind);
        EXPECT_EQ(cg.gs.move.b, direct.b);
        // The flow's check of the knock: the worker's chains, and the melding a search here finds.
        RommeSt().deadwoodSearch = 1;
        EXPECT_TRUE(RommeTakeSearched(whole, 8, false)) << "the check would search again";
        RommeSt().deadwoodSearch = 0;
        EXPECT_TRUE(Same(KnockMelding(), searchedHere));
        worker.Terminate();
        worker.WaitFor();
        cg.aiThread = nullptr;
    }
}

}  // namespace
