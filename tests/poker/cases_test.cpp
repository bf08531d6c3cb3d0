// The poker case memory: the file's byte forms, the distance and the nearest case, the learning
// modes as the betting and the pot result drive them, the consulted cases a losing seat deletes,
// and the case file read and written back only when that is safe.
#include "games/casino/poker_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/poker_rules.h"
#include "shell/diagcreate.h"
#include "shell/factory.h"
#include "shell/unit1.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"
#include "tests/poker/pokertable.h"

using namespace poker;

namespace {

// A situation of the flop with everything but the gain fixed.
TPokerSituation Situation(int seat, int16_t gain = 0) {
    // Only the seat and the gain vary, so two situations of equal gain compare as identical
    // whatever their seats, and a difference in distance comes from the gain alone.
    TPokerSituation s;
    s.Win = 128;
    s.WinHand = 100;
    s.WinTable = 90;
    s.PotSum = 10;
    s.SetSum = 4;
    s.BringSum = 2;
    s.Stage = 13;
    s.Calm = 100;
    s.Gain = gain;
    s.TableGain = 5;
    s.Seat = static_cast<uint8_t>(seat);
    return s;
}

// The action is the move's label: -1 is a call, -2 a fold or check, and a positive number a raise.
TPokerCase Case(const TPokerSituation& s, int16_t action) {
    TPokerCase c;
    c.situation = s;
    c.Action = action;
    return c;
}

// A file that cannot be opened reads as an empty string, so a test that must tell missing from
// empty asks the file system instead.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before the caller opens it again.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A whole case file: the given cases in the first slots, the count as given.
std::string CaseFile(const std::vector<TPokerCase>& cases, int32_t count) {
    // Slots without a given case stay zero: seat 0 and action 0. A count above the number of cases
    // therefore declares blank cases, which is how a nearly full memory is made cheaply.
    std::string bytes(kCaseFileBytes, '\0');
    for (size_t i = 0; i < cases.size(); ++i)
        EncodeCase(cases[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * kCaseBytes);
    // The shift works on the unsigned value, low byte first. A count of 9989 is 0x2705 and is laid
    // down as 05 27 00 00.
    const auto u = static_cast<uint32_t>(count);
    for (int i = 0; i < 4; ++i)
        bytes[kCaseSlots * kCaseBytes + i] = static_cast<char>(u >> (8 * i));
    return bytes;
}

// Gives each test an empty folder for the case file and a table state in which distances are
// exact. The class has the same name as the function that returns the current memory, so the tests
// must call that one as poker::CaseMemory().
class CaseMemory : public testing::Test {
protected:
    void SetUp() override {
        // Level 2 adds no noise to a distance and draws no random number. Without it the expected
        // distances and the choice of the nearest case would change from run to run.
        for (int s = 1; s <= poker::kMaxSeats; ++s)
            cg.gs.setup[s].level = 2;
        cg.gs.akspieler = 2;
        CurrentPokerSituation = TPokerSituation();
    }
    void TearDown() override {
        // The memory goes first: its destructor may still write the case file, and the folder
        // member is destroyed only after TearDown.
        SetCaseMemory(nullptr);
        for (int s = 1; s <= poker::kMaxSeats; ++s)
            cg.gs.setup[s].level = 3;
        cg.gs.akspieler = 0;
        CurrentPokerSituation = TPokerSituation();
        // An empty hook counts as no network game. One left behind by a failed assertion would
        // keep the memory from recording in later tests.
        CtlServices().net.IsNetGameActive = nullptr;
    }

    std::string BrainFile() const { return folder.File("brain.txt"); }

    // A memory read from a file holding these cases.
    std::unique_ptr<tClusterer> MemoryWith(const std::vector<TPokerCase>& cases, int32_t count = -1) {
        // A negative count means as many as the cases given, so a file with a truly negative count
        // has to be built by hand.
        WriteBytes(BrainFile(), CaseFile(cases, count < 0 ? static_cast<int32_t>(cases.size()) : count));
        // The second argument asks the constructor to read the file. With false the memory starts
        // empty under the same file name.
        auto m = std::make_unique<tClusterer>(BrainFile(), true);
        EXPECT_FALSE(m->LoadRefused());
        return m;
    }

    static void SetMode(tClusterer& m, int mode) {
        // StartLearning steps from 0 to 1 and on to 4, then back to 1. Stopping first sets mode 0,
        // so that exactly `mode` steps reach the mode wanted.
        m.StopLearning();
        for (int i = 0; i < mode; ++i)
            m.StartLearning();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(m.Mode(), mode);
    }

    // Members are destroyed in reverse order, so the application is gone before the folder.
    TempProgramFolder folder;
    TQLXApplication app{false};
};

// Chip handling without a table: a stack stays at 1000 and chips sent to the pot are dropped, so
// the rules can run on a bare TPokerTable.
struct Chips : IPokerChips {
    int32_t Stack(int) const override { return 1000; }
    void ToPot(int, int32_t) override {}
};

// The pot result of a hand of n seats whose winners are given.
void PotResult(int n, const std::vector<int>& winners) {
    // Plays no betting; it sets up only what the pot result looks at. Seats not listed as winners
    // stay in the hand without a pot, which makes them the losers. The flow's case memory is
    // passed along, so the text routine drives the commits and deletions under test.
    TPokerTable t;
    t.n = n;
    SetMinimum(t, 10);
    for (int s = 1; s <= n; ++s)
        t.seats[s].state = ssInHand;
    for (int s : winners) {
        t.seats[s].potWon = 1;
        t.seats[s].firstPotWon = 1;
        t.seats[s].winnings = 100;
    }
    Chips chips;
    PokerPotResultText(t, chips, {"A", "B", "C", "D", "E", "F"}, FlowCaseMemory());
}

// The turn routine's recording and the move: the situation of the seat, then the move's label.
void RecordedMove(int seat, int16_t action, int16_t gain = 0) {
    // The situation must be in place before the label arrives. AddPending pairs the two only when
    // the recorded seat is the moving seat.
    CurrentPokerSituation = Situation(seat, gain);
    FlowCaseMemory().AddPending(seat, action);
}

// Reads the committed cases in slot order. Pending cases are not among them until a commit raises
// the count.
std::vector<int> StoredSeats(const tClusterer& m) {
    std::vector<int> seats;
    for (int i = 0; i < m.CaseCount(); ++i)
        seats.push_back(m.Case(i).situation.Seat);
    return seats;
}

std::vector<int> StoredActions(const tClusterer& m) {
    std::vector<int> actions;
    for (int i = 0; i < m.CaseCount(); ++i)
        actions.push_back(m.Case(i).Action);
    return actions;
}

}  // namespace

// The values differ from field to field, so a swapped pair or a wrong byte order shows up. For
// example -300 is 0xFED4 and lies as D4 FE, and 0x0506 lies as 06 05.
TEST(PokerCaseBytes, FieldsLieLittleEndianAtTheirOffsets) {
    TPokerCase c;
    c.situation.Win = 1;
    c.situation.WinHand = 2;
    c.situation.WinTable = 3;
    c.situation.reserved3 = 4;
    c.situation.PotSum = 0x0506;
    c.situation.SetSum = -2;
    c.situation.BringSum = 0x0708;
    c.situation.Stage = 16;
    c.situation.Calm = 255;
    c.situation.Gain = -300;
    c.situation.TableGain = 0x1234;
    c.situation.Seat = 6;
    c.situation.reserved17 = 9;
    c.Action = -1;
    uint8_t bytes[kCaseBytes] = {};
    EncodeCase(c, bytes);
    const uint8_t expected[kCaseBytes] = {1,    2,  3,    4,    0x06, 0x05, 0xFE, 0xFF, 0x08, 0x07,
                                          16, 255, 0xD4, 0xFE, 0x34, 0x12, 6,    9,    0xFF, 0xFF};
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), std::begin(expected)));
    // Encoding the decoded case again compares all twenty bytes, the reserved ones included,
    // without naming each field.
    const TPokerCase back = DecodeCase(bytes);
    uint8_t again[kCaseBytes] = {};
    EncodeCase(back, again);
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), std::begin(again)));
    EXPECT_EQ(back.situation.Gain, -300);
    EXPECT_EQ(back.Action, -1);
}

TEST_F(CaseMemory, AnEmptyMemoryAnswersSlotZerosActionAndNotesNothing) {
    tClusterer fresh(BrainFile(), true);
    // Mode 4 is the one that notes consulted cases, so a used count of 0 says that the empty
    // memory was not consulted, not that noting was off.
    SetMode(fresh, 4);
    EXPECT_EQ(fresh.Nearest(Situation(2)), 0);
    EXPECT_EQ(fresh.UsedCount(), 0);
    // Cleared, a memory still answers with what its first slot holds.
    auto m = MemoryWith({Case(Situation(2), -1), Case(Situation(2, 40), 7)});
    SetMode(*m, 4);
    m->Clear();
    // Slot 1 matched this query exactly before the clear, yet the answer is slot 0's -1. Clear
    // takes the count to 0 and leaves the first slot's content in place.
    EXPECT_EQ(m->Nearest(Situation(2, 40)), -1);
    EXPECT_EQ(m->UsedCount(), 0);
}

TEST_F(CaseMemory, IdenticalSituationsLieAtMinusThousandAndTheGainSpreadsThem) {
    const tClusterer m(BrainFile(), false);
    // The seats differ and the distance is still the minimum: the seat is not part of the
    // comparison.
    EXPECT_EQ(m.Distance(Situation(2), Situation(3)), -1000);
    // Gains 10, 20, 25 and 30 apart, computed in single precision and rounded.
    EXPECT_EQ(m.Distance(Situation(2), Situation(2, 10)), -920);
    // The four expected values follow -1000 + 0.8 * d * d for a gain difference d: 20 gives 320
    // and so -680, 25 gives 500 and so -500.
    EXPECT_EQ(m.Distance(Situation(2), Situation(2, 20)), -680);
    EXPECT_EQ(m.Distance(Situation(2), Situation(2, 25)), -500);
    EXPECT_EQ(m.Distance(Situation(2), Situation(2, 30)), -280);
    // Sums beyond 200 (and gains beyond 200) compare as 200.
    TPokerSituation big = Situation(2, 200), bigger = Situation(2, 3000);
    big.PotSum = 200;
    bigger.PotSum = 5000;
    EXPECT_EQ(m.Distance(big, bigger), -1000);
}

TEST_F(CaseMemory, TheNearestCaseIsWeightedByItsLabel) {
    // Call weighs 3, a raise 2, fold or check 1: identical situations give -3000, -2000, -1000.
    struct Row {
        std::vector<TPokerCase> cases;
        int16_t expected;
    } rows[] = {
        {{Case(Situation(2), -2), Case(Situation(2), 5), Case(Situation(2), -1)}, -1},
        {{Case(Situation(2), -2), Case(Situation(2), 5)}, 5},
        {{Case(Situation(2, 10), -1), Case(Situation(2), 5)}, -1},   // -2760 against -2000
        {{Case(Situation(2, 20), 4), Case(Situation(2), -2)}, 4},    // -1360 against -1000
        {{Case(Situation(2), -2), Case(Situation(2, 30), 4)}, -2},   // -1000 against -560
        {{Case(Situation(2), -2), Case(Situation(2, 25), 4)}, -2},   // -1000 twice: the first wins
        {{Case(Situation(2, 25), 4), Case(Situation(2), -2)}, 4},
        {{Case(Situation(2), 3), Case(Situation(2), 8)}, 3},
    };
    // Each row queries the same situation against its own fresh memory. The lowest product of
    // distance and weight wins, and an equal product does not displace an earlier case, so the
    // order of the cases in a row matters.
    for (const Row& r : rows) {
        auto m = MemoryWith(r.cases);
        EXPECT_EQ(m->Nearest(Situation(2)), r.expected) << "row " << (&r - rows);
    }
}

TEST_F(CaseMemory, TheLevelOfTheSeatOnTurnAddsNoise) {
    const tClusterer m(BrainFile(), false);
    const TPokerSituation s = Situation(2);
    // Forty seeds let the rarer steps occur as well. Each check computes the expected value from
    // the random stream, then seeds again so that Distance meets the same numbers.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Level 1: six draws, each adding its step when below its chance.
        cg.gs.akspieler = 1;
        cg.gs.setup[1].level = 1;
        RandSeed(seed);
        int32_t expected = -1000;
        const double below[6] = {0.25, 0.25, 0.21, 0.21, 0.16, 0.16};
        const int32_t add[6] = {15, 40, 100, 140, 300, 800};
        // All six numbers are drawn whether or not a step applies; skipping one would shift those
        // that follow. If only the first and third fall below their chances, the result is -1000 +
        // 15 + 100 = -885.
        for (int i = 0; i < 6; ++i)
            if (RandomReal() < below[i])
                expected += add[i];
        RandSeed(seed);
        EXPECT_EQ(m.Distance(s, s), expected) << "seed " << seed;
        // Level 3: one draw scales by 0.8 to 1.4.
        cg.gs.akspieler = 3;
        cg.gs.setup[3].level = 3;
        RandSeed(seed);
        const double u = RandomReal();
        RandSeed(seed);
        const int32_t scaled = m.Distance(s, s);
        // A draw of 0.5 scales by 1.1 and gives about -1100. The tolerance covers the rounding to
        // a whole number and a little floating point error.
        EXPECT_NEAR(scaled, (0.8 + 0.6 * u) * -1000, 0.6) << "seed " << seed;
        // Level 2 keeps the distance and draws nothing.
        cg.gs.akspieler = 2;
        RandSeed(seed);
        EXPECT_EQ(m.Distance(s, s), -1000);
        // The first number after seeding is still u, which it could not be if Distance had drawn
        // one at level 2.
        EXPECT_EQ(RandomReal(), u);
    }
}

TEST_F(CaseMemory, EachModeKeepsTheCasesOfItsSeatsAtThePotResult) {
    // The movers act in the order given, one recorded call per entry. The kept list names a seat
    // once per stored case, so a seat that moved twice and is kept appears twice.
    struct Row {
        int mode;
        std::vector<int> movers;
        std::vector<int> winners;
        std::vector<int> kept;
    } rows[] = {
        {1, {1, 2, 3, 2}, {2}, {2, 2}},        // the computer players' winning seats
        {1, {1, 2, 3}, {1, 3}, {1, 3}},
        {2, {1, 2, 1}, {3}, {1, 1}},           // every decision of the human
        {3, {1, 2, 1}, {1}, {1, 1}},           // the human's, when the human won
        {3, {1, 2, 1}, {2}, {}},
        {4, {1, 2}, {1}, {}},
        {0, {1, 2}, {1, 2}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << r.mode);
        // A new memory per row keeps the cases of one mode out of the next. The reference taken
        // below is valid only until the memory is replaced.
        SetCaseMemory(std::make_unique<tClusterer>(BrainFile(), false));
        tClusterer& m = *poker::CaseMemory();
        SetMode(m, r.mode);
        CaseMemoryNewHand();
        for (int seat : r.movers)
            RecordedMove(seat, -1);
        // The recorded situation is used up by the move in every mode, also in those that store
        // nothing, so it cannot label a later move.
        EXPECT_EQ(CurrentPokerSituation.Seat, 0);
        PotResult(4, r.winners);
        EXPECT_EQ(StoredSeats(m), r.kept);
        // Whatever the mode kept or dropped, nothing may stay pending for the following hand.
        EXPECT_EQ(m.PendingCount(), 0);
        EXPECT_EQ(m.Changed(), !r.kept.empty());
    }
}

TEST_F(CaseMemory, ModeTwoCommitsOnlyAtTheFinalCall) {
    tClusterer m(BrainFile(), false);
    SetMode(m, 2);
    m.AddPending(Case(Situation(1), -1));
    m.AddPending(Case(Situation(2), 5));  // not the human's: not recorded
    m.AddPending(Case(Situation(1), 3));
    EXPECT_EQ(m.PendingCount(), 2);
    // In mode 2 the calls made for single seats leave the pending list alone, even the one for the
    // human's seat 1.
    m.CommitPending(1, false);
    m.CommitPending(2, false);
    EXPECT_EQ(m.CaseCount(), 0);
    // The final call carries no seat, only the flag. Both pending cases are stored in the order
    // they were made.
    m.CommitPending(0, true);
    EXPECT_EQ(StoredActions(m), (std::vector<int>{-1, 3}));
    EXPECT_EQ(m.PendingCount(), 0);
}

TEST_F(CaseMemory, ModeOneDropsTheCasesOfASeatThatWinsNothing) {
    SetCaseMemory(std::make_unique<tClusterer>(BrainFile(), false));
    tClusterer& m = *poker::CaseMemory();
    SetMode(m, 1);
    RecordedMove(3, -1);
    RecordedMove(3, 4);
    EXPECT_EQ(m.PendingCount(), 2);
    PotResult(3, {2});
    EXPECT_EQ(m.CaseCount(), 0);
    // Cases still pending when a hand ends early are gone with the next hand.
    RecordedMove(2, -1);
    // Without the reset at the new hand, seat 2's win below would store a decision from the hand
    // before.
    CaseMemoryNewHand();
    PotResult(3, {2});
    EXPECT_EQ(m.CaseCount(), 0);
}

TEST_F(CaseMemory, AMoveIsLabelledOnlyWithTheSituationRecordedForItsSeat) {
    SetCaseMemory(std::make_unique<tClusterer>(BrainFile(), false));
    tClusterer& m = *poker::CaseMemory();
    SetMode(m, 1);
    // The rules label the move: a fold is -2.
    TPokerTable t;
    t.n = 3;
    SetMinimum(t, 10);
    for (int s = 1; s <= 3; ++s)
        t.seats[s].state = ssInHand;
    t.bettingPhase = 1;
    Chips chips;
    // The round is set up before a seat comes on turn, and the rules pick that seat. The test
    // reads it from the table instead of assuming one.
    SetupBettingRound(t, 1, chips);
    SeatComesOnTurn(t, chips);
    const int seat = t.seatOnTurn;
    CurrentPokerSituation = Situation(seat);
    // The move goes through the real rules here, so this covers the link from ApplyMove to the
    // case memory as well as the memory itself.
    ASSERT_EQ(ApplyMove(t, chips, mvFold, 0, FlowCaseMemory()), MoveResult::applied);
    ASSERT_EQ(m.PendingCount(), 1);
    EXPECT_EQ(m.Case(0).Action, 0);  // pending cases enter the slots only when committed
    EXPECT_EQ(CurrentPokerSituation.Seat, 0);
    // A record of another seat, or none at all, labels nothing.
    CurrentPokerSituation = Situation(seat % 3 + 1);
    // The first call meets the other seat's record and uses it up; the second finds no record at
    // all. Neither adds a pending case.
    FlowCaseMemory().AddPending(seat, -1);
    FlowCaseMemory().AddPending(seat, -1);
    EXPECT_EQ(m.PendingCount(), 1);
    EXPECT_EQ(CurrentPokerSituation.Seat, 0);
    // A network game leaves the memory alone.
    CtlServices().net.IsNetGameActive = [] { return true; };
    EXPECT_FALSE(CaseMemoryWantsSituation());
    RecordedMove(seat, -1);
    EXPECT_EQ(m.PendingCount(), 1);
    CtlServices().net.IsNetGameActive = nullptr;
    CurrentPokerSituation.Seat = 0;
    EXPECT_TRUE(CaseMemoryWantsSituation());
}

// Follows a consulted case through a hand: Nearest notes it for the seat on turn, the pot result
// finds that the seat lost, and the playing flag decides whether the case is deleted.
TEST_F(CaseMemory, ModeFourDeletesTheLosersConsultedCasesOnlyWithThePlayingFlag) {
    const std::vector<TPokerCase> cases = {Case(Situation(2, 60), 2), Case(Situation(2, 30), 3),
                                           Case(Situation(2), 4), Case(Situation(2, 90), 6)};
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "playing" : "not playing");
        SetCaseMemory(MemoryWith(cases));
        tClusterer& m = *poker::CaseMemory();
        SetMode(m, 4);
        m.SetPlaying(playing);
        CaseMemoryNewHand();
        // The note goes to the seat on turn, not to the seat in the queried situation, so the turn
        // must be set before Nearest is called.
        cg.gs.akspieler = 3;
        ASSERT_EQ(m.Nearest(Situation(3)), 4);
        ASSERT_EQ(m.UsedCount(), 1);
        // Seat 1 wins and seat 3 loses. The case at index 2, with action 4, is the one seat 3
        // consulted.
        PotResult(3, {1});
        if (playing)
            EXPECT_EQ(StoredActions(m), (std::vector<int>{2, 3, 6}));
        else
            EXPECT_EQ(StoredActions(m), (std::vector<int>{2, 3, 4, 6}));
        EXPECT_EQ(m.Changed(), playing);
    }
}

// A deletion fills the hole with the last case. Seat 3 noted 2, 5, 2 and 9: index 9 is beyond the
// count and is passed over, deleting 5 drops action 6, and deleting 2 moves action 5 into its
// place, giving 1, 2, 5, 4. Going upwards, action 6 would have moved into slot 2 and survived;
// deleting index 2 twice would have removed action 5 too.
TEST_F(CaseMemory, ForgetSeatDeletesEachNotedCaseOnceFromTheHighestDown) {
    auto m = MemoryWith({Case(Situation(2), 1), Case(Situation(2), 2), Case(Situation(2), 3),
                         Case(Situation(2), 4), Case(Situation(2), 5), Case(Situation(2), 6)});
    SetMode(*m, 4);
    for (auto [index, seat] : {std::pair{2, 3}, {5, 3}, {2, 3}, {4, 2}, {9, 3}, {0, 3}})
        m->RecordUse(index, seat);
    EXPECT_EQ(m->UsedCount(), 5);  // case 0 is never noted
    m->ForgetSeat(3);
    EXPECT_EQ(StoredActions(*m), (std::vector<int>{1, 2, 5, 4}));
    // Seat 2's case 4 now lies beyond the count; a second pass for seat 3 finds nothing.
    m->ForgetSeat(2);
    m->ForgetSeat(3);
    EXPECT_EQ(StoredActions(*m), (std::vector<int>{1, 2, 5, 4}));
    // A fold or check is never noted; the list holds 51 and ignores the rest of the hand.
    m->ResetHand();
    auto withFold = MemoryWith({Case(Situation(2), 1), Case(Situation(2), -2)});
    SetMode(*withFold, 4);
    withFold->RecordUse(1, 2);
    EXPECT_EQ(withFold->UsedCount(), 0);
    // The indexes run over 1, 2 and 3, which avoids case 0 and stays within the four cases left.
    // Repeated indexes take up room in the list like new ones.
    for (int i = 0; i < 60; ++i)
        m->RecordUse(1 + i % 3, 2);
    EXPECT_EQ(m->UsedCount(), kUsedSlots);
}

TEST_F(CaseMemory, LearningStopsShortOfTenThousandCases) {
    const std::vector<TPokerCase> one = {Case(Situation(2), 3)};
    // Ten pending cases on top of 9989 make 9999 and are stored. On top of 9990 they would make
    // 10,000, and the whole batch is left out rather than a part of it.
    for (auto [held, expected] : {std::pair{9989, 9999}, {9990, 9990}}) {
        SCOPED_TRACE(held);
        // The file holds one real case and declares the rest, so the slots up to the count are
        // blank. Only the count matters here.
        auto m = MemoryWith(one, held);
        SetMode(*m, 1);
        for (int i = 0; i < 10; ++i)
            m->AddPending(Case(Situation(2), -1));
        m->CommitPending(2, true);
        EXPECT_EQ(m->CaseCount(), expected);
        // A skipped commit keeps its pending cases until the next hand.
        EXPECT_EQ(m->PendingCount(), expected == held ? 10 : 0);
    }
    tClusterer m(BrainFile(), false);
    SetMode(m, 1);
    // The pending list has its own limit of 100; the twenty cases after that are ignored.
    for (int i = 0; i < 120; ++i)
        m.AddPending(Case(Situation(4), -1));
    EXPECT_EQ(m.PendingCount(), 100);
}

TEST_F(CaseMemory, TheSwitchesCycleTheModesOneToFour) {
    tClusterer m(BrainFile(), false);
    std::vector<int> modes;
    // The fifth step shows the wrap from 4 to 1. Mode 0 is not part of the cycle and is reached
    // through StopLearning.
    for (int i = 0; i < 5; ++i) {
        m.StartLearning();
        modes.push_back(m.Mode());
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_TRUE(m.Learning());
    m.StopLearning();
    EXPECT_FALSE(m.Learning());
    EXPECT_EQ(m.Mode(), 0);
    m.StartLearning();
    EXPECT_EQ(m.Mode(), 1);
}

TEST_F(CaseMemory, ASaveAndLoadReproducesEveryByte) {
    // Every slot filled with varied bytes, also those beyond the count.
    std::string bytes(kCaseFileBytes, '\0');
    RandSeed(7);
    // Random bytes beyond the count show that a save writes the slots as they were read, not just
    // the counted cases with zeros after them.
    for (size_t i = 0; i < kCaseSlots * kCaseBytes; ++i)
        bytes[i] = static_cast<char>(Random(256));
    bytes[kCaseSlots * kCaseBytes] = static_cast<char>(0x39);  // 8,761 cases
    bytes[kCaseSlots * kCaseBytes + 1] = static_cast<char>(0x22);
    WriteBytes(BrainFile(), bytes);
    {
        tClusterer m(BrainFile(), true);
        EXPECT_EQ(m.CaseCount(), 0x2239);
        // Saving under another name leaves the source alone, and the check below shows that the
        // temporary file used on the way is gone afterwards.
        ASSERT_TRUE(m.SaveToFile(folder.File("copy.txt")));
        EXPECT_FALSE(std::filesystem::exists(folder.File("copy.txt.tmp")));
    }
    EXPECT_EQ(ReadBytes(folder.File("copy.txt")), bytes);
    // All 10,001 slots may be counted.
    bytes[kCaseSlots * kCaseBytes] = static_cast<char>(kCaseSlots & 0xFF);
    bytes[kCaseSlots * kCaseBytes + 1] = static_cast<char>(kCaseSlots >> 8);
    WriteBytes(BrainFile(), bytes);
    tClusterer full(BrainFile(), true);
    EXPECT_EQ(full.CaseCount(), kCaseSlots);
}

TEST_F(CaseMemory, ARefusedFileLeavesTheMemoryEmptyAndIsNeverWrittenOver) {
    const std::string good = CaseFile({Case(Situation(2), 3), Case(Situation(3), -1)}, 2);
    std::string wrongCount = good, negative = good;
    // 10,002 is 0x2712, one more than there are slots. Accepting it would let the count reach past
    // the last slot.
    wrongCount[kCaseSlots * kCaseBytes] = static_cast<char>((kCaseSlots + 1) & 0xFF);
    wrongCount[kCaseSlots * kCaseBytes + 1] = static_cast<char>((kCaseSlots + 1) >> 8);
    // Setting the top bit of the highest byte makes the count negative when read as a signed
    // 32-bit number.
    negative[kCaseSlots * kCaseBytes + 3] = static_cast<char>(0x80);
    // One byte too few and one too many are both refused, so the file's size must match exactly
    // and not merely suffice.
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"short", good.substr(0, kCaseFileBytes - 1)},
                 {"long", good + "x"},
                 {"count 10,002", wrongCount},
                 {"negative count", negative},
                 {"empty", ""}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        WriteBytes(BrainFile(), f.bytes);
        {
            // The inner block ends the memory's life before the file is compared, because the
            // destructor is where an unwanted write would happen.
            tClusterer m(BrainFile(), true);
            EXPECT_EQ(m.CaseCount(), 0);
            EXPECT_TRUE(m.LoadRefused());
            // It learns, so that it has something it would write at shut-down.
            SetMode(m, 1);
            m.AddPending(Case(Situation(2), -1));
            // Seat 2 commits as a winner, so the memory has truly changed and only the refused
            // load holds back the write.
            m.CommitPending(2, true);
            EXPECT_EQ(m.CaseCount(), 1);
        }
        EXPECT_EQ(ReadBytes(BrainFile()), f.bytes);
    }
    EXPECT_NE(folder.Read("proto3.txt").find("the case memory starts empty and the file is left alone"),
              std::string::npos);
}

TEST_F(CaseMemory, ShutDownWritesOnlyAMemoryThatChanged) {
    // Loaded and unchanged: the file is not written (here it is gone and stays gone).
    WriteBytes(BrainFile(), CaseFile({Case(Situation(2), 3)}, 1));
    {
        tClusterer m(BrainFile(), true);
        EXPECT_EQ(m.CaseCount(), 1);
        // The file is removed while the memory is alive. A destructor that wrote regardless would
        // bring it back.
        std::filesystem::remove(BrainFile());
    }
    EXPECT_FALSE(std::filesystem::exists(BrainFile()));
    // Missing at start-up and learned since: written.
    {
        tClusterer m(BrainFile(), true);
        // A missing file is not a refused one. The difference matters at shut-down, where the
        // former may be created and the latter must stay as it is.
        EXPECT_FALSE(m.LoadRefused());
        SetMode(m, 1);
        m.AddPending(Case(Situation(4, 7), 9));
        m.CommitPending(4, true);
    }
    tClusterer back(BrainFile(), true);
    ASSERT_EQ(back.CaseCount(), 1);
    EXPECT_EQ(back.Case(0).Action, 9);
    EXPECT_EQ(back.Case(0).situation.Gain, 7);
    // Reading cases in does not count as a change; otherwise each start and stop would rewrite the
    // file.
    EXPECT_FALSE(back.Changed());
}

TEST_F(CaseMemory, AFailedSaveKeepsTheOldFile) {
    const std::string old = CaseFile({Case(Situation(2), 3)}, 1);
    WriteBytes(BrainFile(), old);
    tClusterer m(BrainFile(), true);
    // Clearing marks the memory as changed, which gives the failed save below a state to preserve.
    m.Clear();
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(BrainFile() + ".tmp");
    EXPECT_FALSE(m.SaveToFile(BrainFile()));
    EXPECT_EQ(ReadBytes(BrainFile()), old);
    // The change mark must outlive a failed save, or the write at shut-down would be skipped and
    // the change lost. Only the successful save further down takes it back.
    EXPECT_TRUE(m.Changed());
    std::filesystem::remove(BrainFile() + ".tmp");
    EXPECT_TRUE(m.SaveToFile(BrainFile()));
    EXPECT_FALSE(m.Changed());
    // The memory is cleared, yet the file has its full size: the slots are written whatever the
    // count.
    EXPECT_EQ(ReadBytes(BrainFile()).size(), kCaseFileBytes);
}

TEST(CaseMemoryPanel, ItsButtonsAnswerOnlyADeveloperOutsideNetworkGames) {
    TempProgramFolder folder(true);
    RecordingMessageSink sink;
    auto app = HeadlessMainForm();
    const TShellDialogs& s = ShellDialogs();
    // The memory is not created by the test; building the main form has set it up with the file in
    // its data folder.
    tClusterer* m = poker::CaseMemory();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->FileName(), app->programFolder + "/data/brain.txt");
    // Looks an element up by its caption, so the test does not depend on element numbers. A result
    // of 0 or less means not found, and the ASSERT then leaves only the lambda.
    const auto click = [&](const char* caption) {
        const int e = FindByCaption(*app, s.clusterPanel, caption);
        ASSERT_GT(e, 0) << caption;
        app->ClickElement(s.clusterPanel, e);
    };
    // Without developer mode the clicks arrive but change neither the mode nor the playing flag.
    app->input.developerMode = 0;
    click("!on");
    click("!pon");
    EXPECT_EQ(m->Mode(), 0);
    EXPECT_FALSE(m->Playing());
    app->input.developerMode = 1;
    std::vector<int> modes;
    for (int i = 0; i < 5; ++i) {
        click("!on");
        modes.push_back(m->Mode());
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 4, 1}));
    click("!pon");
    EXPECT_TRUE(m->Playing());
    click("!poff");
    EXPECT_FALSE(m->Playing());
    click("!off");
    EXPECT_FALSE(m->Learning());
    EXPECT_EQ(m->Mode(), 0);
    click("!save");
    EXPECT_EQ(ReadBytes(m->FileName()).size(), kCaseFileBytes);
    CtlServices().net.IsNetGameActive = [] { return true; };
    // Developer mode is still on, so the network game alone keeps the button from starting the
    // learning.
    click("!on");
    EXPECT_EQ(m->Mode(), 0);
    CtlServices().net.IsNetGameActive = nullptr;
}

TEST(CaseMemoryPanel, TheMainFormWritesTheFileAtShutDownOnlyWhenItChangedAndWasReadCleanly) {
    TempProgramFolder folder(true);
    RecordingMessageSink sink;
    const std::string brain = folder.File("data/brain.txt");
    // Never through a link into the repository's data: the test's own file.
    std::filesystem::remove(brain);
    // A thousand bytes are far too short for a case file, so the load is refused and the same
    // learning as in the clean run must not reach the disk.
    const std::string shortFile(1000, '\x01');
    for (bool clean : {false, true}) {
        SCOPED_TRACE(clean ? "clean" : "short");
        // The file must be written before the main form is built, since that is when the memory
        // reads it.
        WriteBytes(brain, clean ? CaseFile({Case(Situation(2), 3)}, 1) : shortFile);
        auto app = HeadlessMainForm();
        tClusterer* m = poker::CaseMemory();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->CaseCount(), clean ? 1 : 0);
        m->StartLearning();
        m->AddPending(Case(Situation(4), -1));
        m->CommitPending(4, true);
        // Destroy ends the memory and makes the write that is due. The pointer m must not be used
        // after this line.
        app->Destroy();
        EXPECT_EQ(poker::CaseMemory(), nullptr);
        const std::string after = ReadBytes(brain);
        if (!clean) {
            EXPECT_EQ(after, shortFile);
            continue;
        }
        // One case read and one learned make two, with the learned one behind it at index 1.
        tClusterer back(brain, true);
        EXPECT_EQ(back.CaseCount(), 2);
        EXPECT_EQ(back.Case(1).situation.Seat, 4);
    }
}

TEST(CaseMemoryPanel, TheStatusLinesShowTheModeThePendingAndTheStoredCases) {
    ResetGameAndTableState();
    TempProgramFolder folder(true);
    RecordingMessageSink sink;
    FakeClock clock;
    std::filesystem::remove(folder.File("data/brain.txt"));
    WriteBytes(folder.File("data/brain.txt"), CaseFile({Case(Situation(2), 3), Case(Situation(3), 4)}, 2));
    auto app = HeadlessMainForm();
    const TShellDialogs& s = ShellDialogs();
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtPoker, 0, false);
    cg.StartGame();
    tClusterer* m = poker::CaseMemory();
    ASSERT_NE(m, nullptr);
    // The status texts are refreshed by a frame of the main loop, so the clock moves on and a
    // frame runs before the three lines are read.
    const auto lines = [&] {
        clock.Advance(16);
        app->main(false);
        std::vector<std::string> texts;
        for (int i = 1; i <= 3; ++i)
            texts.push_back(app->GetElementText(s.clusterPanel, s.clusterLines[i]));
        return texts;
    };
    app->input.InfoPanelSwitch() = 1;
    // Three steps lead to mode 3, which records seat 1's decisions; the pending cases below are
    // therefore given that seat.
    for (int i = 0; i < 3; ++i)
        m->StartLearning();
    m->SetPlaying(true);
    m->AddPending(Case(Situation(1), -1));
    m->AddPending(Case(Situation(1), 5));
    EXPECT_EQ(lines(), (std::vector<std::string>{"learn.mensch.win, playing", ".in:2", ".brain:2"}));
    EXPECT_TRUE(app->Dialog(s.clusterPanel)->visible);
    // StopLearning removes the learning part of the first line but leaves the playing flag, so
    // "playing" remains.
    m->StopLearning();
    m->ResetHand();
    m->Clear();
    EXPECT_EQ(lines(), (std::vector<std::string>{"playing", ".in:0", ".brain:0"}));
    app->input.InfoPanelSwitch() = 0;
    // Called only for its frame: the panel follows the switch when the main loop next runs.
    lines();
    EXPECT_FALSE(app->Dialog(s.clusterPanel)->visible);
    cg.SetMenuButtonMode(0);
    // The form is taken down before the shared table state is reset beneath it.
    app.reset();
    ResetGameAndTableState();
}

TEST(CaseMemoryLearning, AHandPlayedAtTheTableKeepsTheDecisionsOfTheSeatsThatWon) {
    TempProgramFolder folder(true);
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app(false);
    app.SetLanguage("deutsch", 1);
    app.LoadFragments();
    ResetPokerTable();
    // A fixed seed makes the deal, and with it the winners and the number of moves, the same in
    // each run.
    RandSeed(5);
    SetCaseMemory(std::make_unique<tClusterer>(folder.File("brain.txt"), false));
    tClusterer& m = *poker::CaseMemory();
    m.StartLearning();  // mode 1: every seat's decisions, kept for the seats that win
    // Every seat checks or calls (raising the first time it may) and counts its decisions.
    int moves[poker::kMaxSeats + 1] = {};
    bool raised = false;
    // Stands in for the computer players' choice of move. It acts only while the table awaits an
    // answer, since it can be called in frames where no move is due.
    GameEntries(gtPoker).AIMove = [&] {
        if (cg.gs.promptState != psAwaiting)
            return;
        int code = mvFold;
        int32_t amount = 0;
        // The first raise on offer is taken with its amount, and a later check or call in the list
        // does not replace it. After that one raise, the seats check or call, and the fold set
        // above stays only if neither is offered.
        for (const auto& [c, a] : OfferedMoves())
            if ((c == mvCheck || c == mvCall) && code != mvRaise)
                code = c;
            else if (c == mvRaise && !raised)
                code = c, amount = a, raised = true;
        // Counted before the move is submitted, while akspieler still names the seat that decided.
        ++moves[cg.gs.akspieler];
        cg.SubmitMove(mkAnswer, amount, code, nullptr, false, false);
    };
    SeatCount = 4;
    PokerSt().t.startCredit = 200;
    PokerSt().t.startBigBlind = 10;
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtPoker, 0, false);
    cg.StartGame();
    // Mode 1 learns from computer players, and the move routine above serves them, so all four
    // seats are made computer seats before frames run.
    for (int s = 1; s <= 4; ++s)
        cg.SetSeatKind(s, skComputer);
    // The frame limit keeps a stuck hand from hanging the test; the assertion after the loop tells
    // a finished hand from an exhausted limit.
    for (int frame = 0; frame < 20000 && MenuButtonMode != 2; ++frame)
        RunTableFrame(clock);
    ASSERT_EQ(MenuButtonMode, 2);
    const TPokerTable& t = PokerSt().t;
    // A winning seat is expected once per decision it made: if seat 2 wins after three moves, the
    // list holds 2, 2, 2. Walking the seats upwards leaves it sorted.
    std::vector<int> expected;
    for (int s = 1; s <= 4; ++s)
        if (t.seats[s].potWon)
            expected.insert(expected.end(), static_cast<size_t>(moves[s]), s);
    ASSERT_FALSE(expected.empty());
    std::vector<int> kept = StoredSeats(m);
    // The memory holds the cases in the order they were committed, so they are sorted before the
    // comparison.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(m.PendingCount(), 0);
    // Each kept case carries its seat's situation and a call, a check or the raise.
    for (int i = 0; i < m.CaseCount(); ++i) {
        const int16_t a = m.Case(i).Action;
        EXPECT_TRUE(a == -1 || a == -2 || (a >= 1 && a <= 100)) << a;
    }
    cg.SetMenuButtonMode(0);
    // The memory is released while the folder still exists, because it has changed and its
    // destructor writes the case file there.
    SetCaseMemory(nullptr);
    ResetGameAndTableState();
}
