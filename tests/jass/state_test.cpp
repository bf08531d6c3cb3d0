// Jass's state as one record: written and read back whole, fitting its section of a saved game,
// and a damaged record refused with nothing changed.
#include <functional>

#include "core/savegame.h"
#include "tests/jass/jasstest.h"

namespace {

// Fills a state with values that mostly differ from a fresh one but are still accepted. A field
// lost on the way would then come back changed. The full nine-card hand, the last option slot and
// the third source word sit at the upper ends of their arrays.
JassState Unusual() {
    JassState s;
    s.options.deals = 12;
    s.options.target = 2500;
    s.options.weis = false;
    s.options.slalom = false;
    s.options.bookingOrder = 3;
    s.trumpType = jgSlalomUndenufe;
    s.firstSeat = 3;
    s.trickPos = 3;
    s.trickWinner = 2;
    s.lastTrickSeat = 4;
    s.tricksDone = 7;
    // Two cards of a trick opened by seat 3. The third value is the seat that played the card, and
    // a trick card without one is refused on reading.
    handaddk(s.trick, TKarte{rkAce, 4, 3});
    handaddk(s.trick, TKarte{rkSix, 4, 4});
    for (int rank : {int(rkSix), int(rkSeven), int(rkEight), int(rkNine), int(rkTen), int(rkJack), int(rkQueen),
                     int(rkKing), int(rkAce)})
        handaddk(s.dealtHand[2], makek(rank, 1));
    handaddk(s.currentHand, makek(rkQueen, 2));
    handaddk(s.legal, makek(rkQueen, 2));
    handaddk(s.weisHand[4], makek(rkJack, 3));
    s.weisValue[4] = 200;
    s.weisKey[1] = 9;
    s.bestWeis = 200;
    s.contenders = 1;
    s.weisWinner = 4;
    // Stages need not follow on from each other: 98 is accepted, while 5 is among the damaged
    // records below.
    s.weisStage = 98;
    s.weisOptions[7].caption = "!Vier Buben";
    s.weisOptions[7].code = 200;
    s.weisOptionCount = 8;
    // Indexed by seat, then suit. 2 is the highest value the reader accepts.
    s.stoeck[2][4] = 2;
    s.trickPts[1] = 88;
    s.weisPts[3] = 150;
    s.stoeckPts[2] = 20;
    s.lastPts[4] = 5;
    s.weisPending[1] = 50;
    s.stoeckPending[3] = 20;
    s.sources[2].words[2] = "Stich";
    s.sources[2].count = 3;
    s.weisMode = kJassWeisMode;
    return s;
}

TEST(JassRecord, ComesBackWholeAndFitsItsSection) {
    const std::vector<uint8_t> bytes = EncodeJassState(Unusual());
    // The record has a fixed length, whatever the hands and texts hold. This is why a single byte
    // more or less is enough to refuse it.
    ASSERT_EQ(bytes.size(), JassStateBytes());
    EXPECT_LE(bytes.size() + 4, gsofs::gameBytes);
    JassState back;
    std::string why;
    ASSERT_TRUE(DecodeJassState(bytes, back, why)) << why;
    EXPECT_EQ(EncodeJassState(back), bytes);
    // Comparing the bytes can't show a field that writer and reader both leave out, so some fields
    // are checked one by one as well.
    EXPECT_EQ(back.trumpType, jgSlalomUndenufe);
    EXPECT_EQ(back.trick.k(2).hi, 4);
    EXPECT_EQ(back.dealtHand[2].anz, 9);
    EXPECT_EQ(back.weisOptions[7].caption, "!Vier Buben");
    EXPECT_EQ(back.sources[2].words[2], "Stich");
    EXPECT_EQ(back.stoeck[2][4], 2);
    EXPECT_EQ(back.options.bookingOrder, 3);
    EXPECT_FALSE(back.options.weis);
    EXPECT_EQ(back.weisMode, kJassWeisMode);
}

TEST(JassRecord, ADamagedRecordIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> good = EncodeJassState(Unusual());
    // The offset is 17 bytes of options plus six numbers of 4 bytes, 17 + 24 = 41. These two
    // assertions stop the test if the layout moves, since the patches below would otherwise damage
    // some other field.
    ASSERT_EQ(good[41], 2) << "the trick's count";
    // After the trick's two-byte count come four card slots of 4 bytes, filled or not: 41 + 2 + 16
    // = 59.
    ASSERT_EQ(good[41 + 2 + 16], 1) << "the count of the hand on turn";
    // Changes one thing in a good state and encodes it. The writer lets such values through, so
    // refusing them is left to the reader.
    auto bad = [](const std::function<void(JassState&)>& f) {
        JassState s = Unusual();
        f(s);
        return EncodeJassState(s);
    };
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    } damages[] = {
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"one byte more",
         [&] {
             std::vector<uint8_t> b = good;
             b.push_back(0);
             return b;
         }()},
        {"game type 5", bad([](JassState& s) { s.trumpType = 5; })},
        {"booking order 4", bad([](JassState& s) { s.options.bookingOrder = 4; })},
        {"a trick card without its seat", bad([](JassState& s) { s.trick.k(1).hi = 0; })},
        {"a two in a hand", bad([](JassState& s) { s.dealtHand[2].k(1).rank = rkTwo; })},
        {"Weis stage 5", bad([](JassState& s) { s.weisStage = 5; })},
        {"seat 5 on the first seat", bad([](JassState& s) { s.firstSeat = 5; })},
        {"ten tricks", bad([](JassState& s) { s.tricksDone = 10; })},
        {"a Stöck state 3", bad([](JassState& s) { s.stoeck[1][1] = 3; })},
        {"negative points", bad([](JassState& s) { s.trickPts[2] = -1; })},
        {"Weis mode 76", bad([](JassState& s) { s.weisMode = 76; })},
        {"four source words", bad([](JassState& s) { s.sources[1].count = 4; })},
        // Counts the writer never writes: the trick's (after the options' 17 bytes and six
        // numbers) and the hand on turn's, right after the trick's four cards.
        {"five cards in the trick",
         [&] {
             std::vector<uint8_t> b = good;
             b[41] = 5;
             return b;
         }()},
        {"ten cards on turn",
         [&] {
             std::vector<uint8_t> b = good;
             // A hand holds nine cards at most, so ten is the first count that must be refused.
             b[41 + 2 + 16] = 10;
             return b;
         }()},
    };
    for (const Damage& d : damages) {
        JassState kept = Unusual();
        // The damaged records carry 88 here. With 7 in the target state, a reader that copied
        // fields before finding the damage would be caught.
        kept.trickPts[1] = 7;
        const std::vector<uint8_t> before = EncodeJassState(kept);
        std::string why;
        EXPECT_FALSE(DecodeJassState(d.bytes, kept, why)) << d.what;
        EXPECT_FALSE(why.empty()) << d.what;
        EXPECT_EQ(EncodeJassState(kept), before) << d.what;
        // Through the game's slot: checked, and nothing applied.
        jass::RegisterRules();
        // The second round goes through the entry the game registers, with the shared state as its
        // target, and must leave it just as untouched.
        JassSt() = kept;
        EXPECT_FALSE(GameEntries(gtJass).LoadRecord(d.bytes, true, why)) << d.what;
        EXPECT_EQ(EncodeJassState(JassSt()), before) << d.what;
    }
    // The slot's saved record is the state's.
    JassSt() = Unusual();
    EXPECT_EQ(GameEntries(gtJass).SaveRecord(), good);
    // Clearing the state first proves that the good record is really applied and the old values
    // did not simply remain.
    JassSt() = JassState();
    std::string why;
    ASSERT_TRUE(GameEntries(gtJass).LoadRecord(good, true, why)) << why;
    EXPECT_EQ(EncodeJassState(JassSt()), good);
    // The state outlives this test, so a fresh one is left for those that follow.
    JassSt() = JassState();
}

}  // namespace
