// Money is conserved: thousands of random transfers between the stacks of the test chip game,
// with change made by the bank, pots broken and markers passed, a fake clock and frames until the
// queue is idle. Only the bank makes or takes chips; every other stack holds its ledger.
#include <algorithm>
#include <random>

#include "tests/chips/chipfixture.h"

namespace {

class ConservationTest : public ChipTest {
protected:
    // After every frame: each chip's slot is its index, a chip in flight and its running move name
    // each other, and no pile is over its slots.
    void CheckLinks(int frame) {
        const tAnimationHandler& q = Q();
        for (int s = 1; s <= kChipStacks; ++s)
            for (int t = 0; t < kChipTypes; ++t) {
                const TChipPile& p = ChipPile(s, t);
                ASSERT_LE(p.count + p.incoming, kChipPileSlots);
                for (int i = 0; i < p.count; ++i) {
                    const TChip& c = p.chips[i];
                    ASSERT_EQ(c.slot, i) << "frame " << frame << " stack " << s << " type " << t;
                    if (c.state != csFlight)
                        continue;
                    ASSERT_GE(c.runningMove, 0);
                    ASSERT_LT(c.runningMove, q.runningCount);
                    const TRunningChipMove& m = q.running[c.runningMove];
                    ASSERT_EQ(m.from, s);
                    ASSERT_EQ(m.sourceType, t);
                    ASSERT_EQ(m.sourceSlot, i);
                }
            }
        for (int i = 0; i < q.runningCount; ++i) {
            const TRunningChipMove& m = q.running[i];
            const TChip& c = ChipPile(m.from, m.sourceType).chips[m.sourceSlot];
            ASSERT_EQ(c.state, csFlight) << "frame " << frame << " move " << i;
            ASSERT_EQ(c.runningMove, i);
        }
    }
    // Frames until idle, the links checked after each; false past the cap.
    bool Settle(int cap) {
        for (int f = 0; f < cap; ++f) {
            if (Frame())
                return true;
            CheckLinks(f);
            if (HasFatalFailure())
                return false;
        }
        return false;
    }
    void CheckLedger(const std::vector<int>& ledger) {
        for (int s = 1; s <= kChipStacks; ++s)
            if (s != kChipBank) {
                ASSERT_EQ(ChipStackTotal(s), ledger[s]) << "stack " << s;
            }
    }
    // An amount that the seat's present chips make up exactly: a random choice of them.
    static int PayableAmount(int stack, std::mt19937& rng) {
        int amount = 0;
        for (int t = 0; t < 5; ++t) {
            const int n = ChipStackPresent(stack, t);
            if (n > 0)
                amount += ChipTypeValue(t) * static_cast<int>(rng() % (n + 1));
        }
        return amount;
    }
};

TEST_F(ConservationTest, ThousandsOfRandomTransfersKeepEveryStacksLedger) {
    ChipGameHooks().AnimationSpeed = [] { return 6; };
    ChipGameHooks().GameSpeed = [] { return 6; };
    std::mt19937 rng(20261214);
    const int seats = 6;
    std::vector<int> ledger(kChipStacks + 1, 0);
    SetupChipStacks(kChipBank, 0);
    // The start credit from the bank, the chips flying while the bank pays.
    cg.gs.phase = 2;
    for (int s = 1; s <= seats; ++s) {
        ASSERT_TRUE(Q().AddMove(kChipBank, s, 400, 0, smMixed, 1));
        ledger[s] += 400;
    }
    ASSERT_TRUE(Settle(3000));
    CheckLedger(ledger);
    cg.gs.phase = 4;
    int transfers = 0, exchanges = 0, breaks = 0, markers = 0;
    for (int round = 0; round < 700 && !HasFatalFailure(); ++round) {
        // A few transfers from different stacks, queued in one frame.
        std::vector<int> sources = {1, 2, 3, 4, 5, 6, kChipPot, 9, 10};
        std::shuffle(sources.begin(), sources.end(), rng);
        const int batch = 1 + static_cast<int>(rng() % 4);
        // No stack receives in the batch it pays from, so that its chips are still those the
        // amount was chosen from when the amount starts.
        std::vector<int> targets(sources.begin() + batch, sources.end());
        for (int i = 0; i < batch; ++i) {
            const int from = sources[static_cast<size_t>(i)];
            const int to = targets[rng() % targets.size()];
            const int amount = PayableAmount(from, rng);
            if (amount <= 0)
                continue;
            const int method = rng() % 3 == 0 ? smDiv : smMax;
            // A divisor share is only sure to fit when it takes the whole stack.
            const int moved = method == smDiv ? ChipStackPresent(from, kChipNone) : amount;
            ASSERT_TRUE(Q().AddMove(from, to, moved, 0, method, 1 + static_cast<int>(rng() % 3)));
            ledger[from] -= moved;
            ledger[to] += moved;
            ++transfers;
        }
        // Change, breaks and markers once the transfers have landed: an amount is chosen from the
        // chips its stack holds when it is queued.
        ASSERT_TRUE(Settle(3000)) << "round " << round;
        CheckLedger(ledger);
        switch (rng() % 6) {
            case 0:
                if (Q().NeedsChange()) {
                    Q().LowTerminateNew();
                    ++exchanges;
                }
                break;
            case 1:
                Q().BreakPotChip();
                ++breaks;
                break;
            case 2: {
                // A marker passes from the bank to a seat or back.
                const int seat = static_cast<int>(rng() % seats) + 1;
                if (Present(seat, kChipMarker) > 0)
                    Q().AddMove(seat, kChipBank, kMarkerValue, 1, 4, 1);
                else if (Present(kChipBank, kChipMarker) > 0)
                    Q().AddMove(kChipBank, seat, kMarkerValue, 1, 4, 1);
                ++markers;
                break;
            }
            default:
                break;
        }
        ASSERT_TRUE(Settle(3000)) << "round " << round;
        CheckLedger(ledger);
    }
    EXPECT_GE(transfers, 1000);
    EXPECT_GT(exchanges, 0);
    EXPECT_GT(breaks, 0);
    EXPECT_GT(markers, 0);
    int seatMoney = 0;
    for (int s = 1; s <= kChipStacks; ++s)
        if (s != kChipBank)
            seatMoney += ChipStackTotal(s);
    EXPECT_EQ(seatMoney, seats * 400);
    // No split left a rest, no single missed its chip, no pile overflowed.
    for (const std::string& n : ChipNotices())
        ADD_FAILURE() << n;
}

TEST_F(ConservationTest, TheTestChipGamePlaysHandsWithItsLedgerKept) {
    InstallTestChipGame(5, 200);
    InstallChipServices();
    StartTestChipMatch();
    int frames = 0;
    FakeClock& c = clock;
    while (MenuButtonMode != 2 && frames++ < 20000) {
        c.Advance(16);
        cg.AITurn();
        AnimateFrame();
    }
    ASSERT_EQ(MenuButtonMode, 2) << "state " << TestChipGame().state;
    EXPECT_EQ(TestChipGame().ledgerFaults, 0);
    int money = 0;
    for (int s = 1; s <= 8; ++s)
        if (s != kChipBank)
            money += ChipStackTotal(s);
    EXPECT_EQ(money, 5 * 200);
    for (const std::string& n : ChipNotices())
        ADD_FAILURE() << n;
}

}  // namespace
