// The table simulator: Zurizud's table with six seats and three decks, every kind of move played
// through the real flights, ticking until no card flies; after every move the cards on the table
// must be the cards dealt.
#include "flightsim.h"
#include "framework/qlxrandom.h"

namespace {

// Holds the starting table, the check made after each move and the generator of random moves. A
// test deals, then alternates RandomMove and Settle; each Settle compares the table with the
// counts that SetUp took. SetUp may be called again inside a test to start over with a full stock.
class TableSimulator : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        // Game, seat count and meld layout are set before SetupTableLayout, which reads the game
        // and the seats. The seat count is kept in two places, and both are set.
        cg.gameType = gtCanasta;
        cg.seatCount = 6;
        SeatCount = 6;
        cg.gs.table.meldLayout = 1;
        SetupTableLayout(true);
        meld.Install();
        FillStock162();
        // Taken once the stock is full, as this is the state every later check is measured
        // against.
        before = CardCounts();
    }

    // Ticks the move out, hands the finished flights over and checks the table.
    void Settle(const std::string& what) {
        // Read before ticking, because the flights have ended by the time they are drained.
        const int started = FlightsInProgress;
        const int ticks = TickUntilIdle();
        // A negative result means the ticks ran out with cards still flying. ASSERT leaves only
        // this function, so loops that call Settle look at HasFailure themselves.
        ASSERT_GE(ticks, 0) << what << ": flights never ended";
        const int drained = Drain();
        // A move that started no flight, such as an empty random move, has nothing to drain.
        if (started > 0) {
            EXPECT_GE(drained, started) << what;
        }
        EXPECT_EQ(FinishedFlightQueue.count, 0) << what;
        EXPECT_EQ(TableFault(), "") << what;
        EXPECT_EQ(CardCounts(), before) << what;
        EXPECT_EQ(TableCardTotal(), 162) << what;
    }

    // Selects cards of a seat's hand by their indices.
    static void Select(int seat, const std::vector<int>& indices) {
        THand& sel = cg.gs.selhand;
        // Starts from an empty selection; otherwise cards from the previous move would still be in
        // it.
        sel = THand();
        for (int i : indices) {
            // Works on a copy: hi is overwritten with the slot index, which tells equal cards of
            // the three decks apart, and the card on the table keeps its own hi.
            TKarte k = spi(seat).slot(i).karte;
            k.hi = static_cast<uint16_t>(i);
            handaddk(sel, k);
        }
    }

    // One random legal move; its name for messages.
    std::string RandomMove() {
        // Random(n) gives 0 to n - 1, so adding 1 makes it a seat or slot number.
        const int seat = Random(6) + 1;
        TSpieler& hand = spi(seat);
        // Counted before the move, because the indices handed to amove refer to the table as it is
        // now.
        const int stock = spi(11).anzahl, discard = spi(13).anzahl, melds = spi(12).anzahl;
        // When the chosen move isn't possible, its case breaks and the name is empty; nothing has
        // been moved then.
        switch (Random(9)) {
            case 0:
                if (stock >= 2) {
                    const int n = Random(2) + 1;
                    EXPECT_TRUE(amove(11, stock, seat, 0, n, amtDeal));
                    return "draw " + std::to_string(n);
                }
                break;
            case 1:
                if (hand.anzahl >= 1) {
                    EXPECT_TRUE(amove(seat, Random(hand.anzahl) + 1, 13, 0, 1, amtDeal));
                    return "discard";
                }
                break;
            case 2:
                if (hand.anzahl >= 3) {
                    std::vector<int> idx;
                    // Leaves room for three in a row: with 11 cards the first is 1 to 9, and the
                    // last run is 9, 10, 11.
                    const int first = Random(hand.anzahl - 2) + 1;
                    idx = {first, first + 1, first + 2};
                    // With just three cards, or one time in four, the whole hand is laid out,
                    // which covers a hand running empty.
                    if (hand.anzahl == 3 || Random(4) == 0) {
                        idx.clear();
                        for (int i = 1; i <= hand.anzahl; ++i)
                            idx.push_back(i);
                    }
                    Select(seat, idx);
                    // The acting seat and the selection must be in place before amove, which gets
                    // 0 for the card and the count here.
                    cg.gs.akspieler = seat;
                    EXPECT_TRUE(amove(seat, 0, 12, 0, 0, amtLayOut));
                    return "lay out";
                }
                break;
            case 3: {
                std::vector<int> grouped;
                for (int i = 1; i <= melds; ++i)
                    if (spi(12).slot(i).gruppe >= 1)
                        grouped.push_back(i);
                if (hand.anzahl >= 1 && !grouped.empty()) {
                    std::vector<int> idx{Random(hand.anzahl) + 1};
                    // Adds the next card and wraps at the end: in a hand of 5, index 2 brings 3
                    // and index 5 brings 1. With three cards or more the two can't be the same.
                    if (hand.anzahl >= 3 && Random(2) == 0)
                        idx.push_back(idx[0] % hand.anzahl + 1);
                    Select(seat, idx);
                    const int target = grouped[Random(static_cast<int>(grouped.size()))];
                    EXPECT_TRUE(amove(seat, 0, 12, target, 0, amtAnlegen));
                    return "lay off";
                }
                break;
            }
            case 4:
                if (discard >= 1) {
                    const int n = std::min(discard, Random(3) + 1);
                    EXPECT_TRUE(amove(13, discard, seat, 0, n, amtTakeDiscardsAny));
                    return "take discards";
                }
                break;
            case 5: {
                const int side = spi(16).anzahl;
                if (side >= 1 && Random(2) == 0) {
                    // Any card of pile 16; the ones above it close up.
                    EXPECT_TRUE(amove(16, Random(side) + 1, seat, 0, 1, amtDeal));
                    return "take one from pile 16";
                }
                // Reached when pile 16 is empty or the random choice went against taking from it.
                if (discard >= 2) {
                    EXPECT_TRUE(amove(13, discard, 16, side + 2, 2, amtDeal));
                    return "discards to pile 16";
                }
                break;
            }
            case 6:
                if (hand.anzahl >= 3) {
                    const int n = 2;
                    // Stops one short of the end so that a second card follows: with 3 cards the
                    // first is 1 or 2.
                    const int first = Random(hand.anzahl - 1) + 1;
                    EXPECT_TRUE(amove(seat, first, 13, 0, n, amtDeal));
                    return "discard two";
                }
                break;
            case 7:
                if (discard >= 2) {
                    const int n = 2;
                    EXPECT_TRUE(amove(13, discard - 1, seat, hand.anzahl + 1, n, amtDeal));
                    return "discards to hand, upwards";
                }
                break;
            case 8:
                if (stock >= 1) {
                    EXPECT_TRUE(amove(11, stock, 12, melds + 1, 1, amtDeal));
                    return "stock to play area";
                }
                break;
        }
        return "";
    }

    FakeMeldContainer meld;
    std::map<int, int> before;
};

TEST_F(TableSimulator, DealsPerSeatAndPlaysAtBothRates) {
    for (double rate : {25.0, 60.0}) {
        // The second rate needs a full stock again, so the table is rebuilt on each pass.
        SetUp();
        fps = rate;
        // Per seat: every seat's cards leave the stock in one frame, told apart by the offset.
        for (int s = 1; s <= 6; ++s)
            ASSERT_TRUE(sortinto(s, 11, 11 * (s - 1), 0, 11, 0));
        Settle("deal per seat");
        for (int s = 1; s <= 6; ++s)
            EXPECT_EQ(spi(s).anzahl, 11);
        // 6 * 11 = 66 cards have left the stock and 96 remain.
        EXPECT_EQ(spi(11).anzahl, 162 - 66);
        for (int i = 0; i < 60; ++i) {
            const std::string what = RandomMove();
            Settle(what + " at " + std::to_string(rate));
            if (HasFailure())
                return;
        }
    }
}

TEST_F(TableSimulator, DealsBySweepCardByCard) {
    fps = 60;
    // 27 rounds of 6 seats are 162 cards, exactly the stock. Each card lands before the next
    // leaves, so the stock's count can be read anew for every move.
    for (int round = 1; round <= 27; ++round)
        for (int s = 1; s <= 6; ++s) {
            ASSERT_TRUE(amove(11, spi(11).anzahl, s, 0, 1, amtDeal));
            Settle("sweep");
            if (HasFailure())
                return;
        }
    EXPECT_EQ(spi(11).anzahl, 0);
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(spi(s).anzahl, 27);
}

TEST_F(TableSimulator, SweepWithAllCardsInTheAirAtOnce) {
    fps = 25;
    // Nothing ticks between the moves below, so the source index is counted down here, from 162 to
    // 1, and each card is given its target slot, the round.
    int top = spi(11).anzahl;
    for (int round = 1; round <= 27; ++round)
        for (int s = 1; s <= 6; ++s)
            ASSERT_TRUE(amove(11, top--, s, round, 1, amtOneByOne));
    Settle("one by one");
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(spi(s).anzahl, 27);
}

// 1,000 random legal move sequences, split so that they run side by side.
class RandomSequences : public TableSimulator, public ::testing::WithParamInterface<int> {};

TEST_P(RandomSequences, KeepEveryCard) {
    const int part = GetParam();
    // 10 parts of 100 sequences with up to 8 moves each.
    for (int seq = 0; seq < 100; ++seq) {
        SetUp();
        // Seeded after SetUp, so the sequence depends on the seed alone. Part 0 uses seeds 1 to
        // 100 and part 9 uses 9001 to 9100; no two parts share one.
        SeedRandom(1000 * part + seq + 1);
        fps = seq % 2 ? 60 : 25;
        // Every fifth sequence, 4, 9, 14 and so on, runs with instant flights. These fall on even
        // and odd numbers in turn, so both frame rates are covered.
        InstantFlights = seq % 5 == 4;
        for (int s = 1; s <= 6; ++s)
            ASSERT_TRUE(sortinto(s, 8, 8 * (s - 1), 0, 11, 0));
        Settle("deal");
        for (int i = 0; i < 8; ++i) {
            const std::string what = RandomMove();
            // The number in the message is the seed less one, which is enough to replay a failed
            // sequence.
            Settle("sequence " + std::to_string(1000 * part + seq) + " move " + std::to_string(i) + ": " + what);
            if (HasFailure())
                return;
        }
        TearDown();
    }
}
// Range leaves out its end, so the parts are 0 to 9.
INSTANTIATE_TEST_SUITE_P(Table, RandomSequences, ::testing::Range(0, 10));

}  // namespace
