// Lost players and the move time limit on a fake clock: keep-alives, the silence limit, the
// warning stages, the announced limits, the recovery waits and the substitute host.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cmath>

#include "core/pile.h"
#include "net/netglue.h"
#include "net/netoptions.h"
#include "platform/ticks.h"
#include "tests/net/nettest.h"

namespace {

// The fake clock of these tests; every object reads it through the tick counter.
uint32_t fakeNow = 0;

// The host and its guests talk over real sockets, but time moves only when a test adds to fakeNow,
// so limits can be hit to the millisecond. Whatever has to travel between two players is awaited
// with PollUntil, and limits that depend on time are reached by changing fakeNow and ticking by
// hand.
class NetRecovery : public NetTable {
protected:
    // The fake clock goes in before the base class builds the table, so stamps taken during that
    // setup already come from it.
    void SetUp() override {
        fakeNow = 1000000;
        plat::SetTickSource([] { return fakeNow; });
        NetTable::SetUp();
        H().substitutePort = 0;
    }
    // The table is taken down while the fake clock is still installed. cg is shared by the tests,
    // so the time limit goes back to 1 here and does not leak into the next one.
    void TearDown() override {
        NetTable::TearDown();
        plat::SetTickSource(nullptr);
        cg.netTimeLimit = 1;
    }
    LoggedNetz& Guest(const std::string& name) {
        LoggedNetz& g = Join(name);
        g.netz.substitutePort = 0;  // a guest that becomes host takes a free port
        return g;
    }
};

TEST_F(NetRecovery, AGuestSilentFor5SecondsSendsAKeepAlive) {
    LoggedNetz& a = Guest("Anna");
    const size_t before = CountOf(host->log, "h_c_read REFRESH");
    // The silence is measured from the guest's own seat stamp, so stamping it now makes the
    // offsets below exact.
    a.netz.slots[a.netz.ownSeat].lastTick = fakeNow;
    for (const auto& [after, sent] : std::vector<std::pair<uint32_t, bool>>{{4999, false}, {5000, true}}) {
        const uint32_t start = fakeNow;
        fakeNow = start + after;
        a.log.clear();
        a.netz.TickAt(1);
        EXPECT_EQ(Contains(a.log, "send_msg REFRESH"), sent) << after;
        // Both offsets count from the same stamp, so the clock goes back after each one. Without
        // this the second case would run at 9999 ms instead of 5000.
        fakeNow = start;
    }
    // The clock returns to the moment of the keep-alive before the test waits for the host, so the
    // host's stamp can be compared with fakeNow exactly.
    fakeNow += 5000;
    ASSERT_TRUE(PollUntil([&] { return static_cast<size_t>(CountOf(host->log, "h_c_read REFRESH")) > before; }));
    EXPECT_EQ(H().slots[2].lastTick, fakeNow) << "the keep-alive stamps the guest on the host";
}

TEST_F(NetRecovery, TheHostDropsAGuestAfter30SecondsOfSilence) {
    LoggedNetz& a = Guest("Anna");
    Guest("Bert");
    H().phase = 2;
    H().slots[2].lastTick = fakeNow;
    // Bert's stamp lies 10 s ahead of the clock. When Anna reaches 30000 ms of silence he has only
    // 20000, so one tick must tell the two apart.
    H().slots[3].lastTick = fakeNow + 10000;
    fakeNow += 29999;
    H().TickAt(1);
    EXPECT_EQ(H().slots[2].state, nsClient);
    EXPECT_FALSE(Contains(host->log, "GEKICKT"));
    // This millisecond takes Anna from 29999 to 30000 ms: the limit itself already counts as too
    // long.
    fakeNow += 1;
    H().TickAt(1);
    EXPECT_TRUE(Contains(host->log, "Verbindung mit Anna GEKICKT, seit 30 sec. keine Nachricht."));
    EXPECT_TRUE(Contains(host->log, "DISCONNECTED: Anna(2)"));
    EXPECT_EQ(H().slots[2].state, nsDropped);
    EXPECT_EQ(H().slots[3].state, nsClient) << "Bert spoke 10 s later";
    EXPECT_TRUE(H().slots[3].substitute) << "the mark moved on to the next guest";
    ASSERT_TRUE(PollUntil([&] { return Contains(guests[1]->log, "_DISCONECT(2)"); }));
    EXPECT_EQ(guests[1]->netz.slots[2].state, nsDropped);
    // Anna may have gone on to the host-lost handling or may merely have stopped being a client by
    // the time this looks; either one proves the connection closed.
    ASSERT_TRUE(PollUntil([&] { return Contains(a.netz.uiCalls, "host lost") || !a.netz.isClient; }))
        << "Anna's connection was closed";
}

// The results of MoveTimerWarning(true) at times after the start.
using WarningSteps = std::vector<std::pair<uint32_t, int>>;

// Each time is an offset from the start of the timer, not from the previous step. The order
// matters, because an answer depends on the calls before it: the same time listed twice asks twice
// at one moment and may give two different answers.
void ExpectWarnings(TNetz& n, int option, const WarningSteps& steps) {
    cg.netTimeLimit = option;
    n.timerRunning = false;
    const uint32_t start = fakeNow;
    // Length 0 asks for the table's own limit, the one chosen by the option; any other length
    // would replace it.
    n.StartMoveTimer(0);
    ASSERT_TRUE(n.timerRunning);
    for (const auto& [at, expected] : steps) {
        fakeNow = start + at;
        EXPECT_EQ(n.MoveTimerWarning(true), expected) << "option " << option << " at " << at << " ms";
    }
}

TEST_F(NetRecovery, WarningStagesOfTheTenAndSixtySecondLimits) {
    TNetz n;
    // Option 3 gives 10 s. After the opening 20 and 10 the answer is the whole seconds left,
    // rounded down: at 7500 ms 2500 remain, which gives 2. The end has 100 ms of grace, so 10099
    // still answers 0 and 10100 gives 100, the answer for time run out.
    ExpectWarnings(n, 3,
                   {{0, 20},     {0, 10},     {1000, 9},   {4000, 6},   {5000, 5},    {6000, 4},
                    {7000, 3},   {7500, 2},   {8000, 2},   {8500, 1},   {9000, 1},    {9500, 0},
                    {9900, 0},   {10000, 0},  {10099, 0},  {10100, 100}, {30000, 100}});
    EXPECT_EQ(n.MoveTimerWarning(false), 100);
    // With 60 s the stages are far apart and -1 means nothing to announce. The call at 3000 ms
    // gives 57, one millisecond later there is nothing, and the next announcement comes at 40000
    // ms with 20 s left.
    ExpectWarnings(n, 7, {{0, 60}, {1500, 60}, {2999, 60}, {3000, 57}, {3001, -1}, {39999, -1}, {40000, 20}, {40001, -1}, {43000, 17}});
    // Option 2 runs out at 5100 ms. Here a late caller steps through the stages one call at a
    // time: four calls at 4999 ms give 2, 1, 0 and 0, although less than a second is left from the
    // first of them.
    ExpectWarnings(n, 2,
                   {{0, 10}, {1, 5}, {1000, 4}, {2000, 3}, {4999, 2}, {4999, 1}, {4999, 0}, {4999, 0}, {5100, 100}});
}

TEST_F(NetRecovery, OnlyATimerWithTheTablesLimitWarnsOnTheTick) {
    std::vector<std::string> events;
    TNetz n;
    n.gameStarted = true;
    n.ui.NetEvent = [&](int code, const std::string& text) {
        if (code == 26)
            events.push_back(text);
    };
    cg.netTimeLimit = 3;
    n.StartMoveTimer(4000);
    EXPECT_EQ(n.timerLength, 4000);
    // Twelve ticks of 500 ms cover 6000 ms, so the 4000 ms timer is watched through its whole
    // length and past its end without one event of code 26.
    for (uint32_t i = 0; i < 12; ++i, fakeNow += 500)
        n.TickAt(3);
    EXPECT_TRUE(events.empty());
    n.timerRunning = false;
    n.StartMoveTimer(0);
    n.TickAt(3);
    // The event text is the first warning stage of option 3, the same 20 that MoveTimerWarning
    // gives at time 0.
    EXPECT_EQ(events, std::vector<std::string>{"20"});
}

TEST_F(NetRecovery, PendingLimitsKeepTenAndApplyOnlyToTheSeatOnTurnWithItsPrompt) {
    TNetz n;
    cg.netTimeLimit = 3;
    // Seats 2 and 3 alternate and the values run from 50 to 61, so a later check can tell from the
    // value which entry it got.
    for (int i = 0; i < 12; ++i)
        n.PushLimit(2 + i % 2, 50 + i);
    EXPECT_EQ(n.limitCount, 10);
    struct Case {
        int onTurn;
        uint8_t prompt;
        bool started;
    };
    // The first two cases must leave the list untouched: wrong seat on turn, then right seat
    // without its prompt. The third takes the head of the list, 50 tenths of a second, which is
    // the 5000 ms checked below. The oldest entries therefore survive when the list is full.
    for (const Case& c : {Case{1, psAwaiting, false}, Case{2, psIdle, false}, Case{2, psAwaiting, true}}) {
        cg.gs.akspieler = c.onTurn;
        cg.gs.promptState = c.prompt;
        n.timerRunning = false;
        n.ApplyPendingLimits();
        EXPECT_EQ(n.timerRunning, c.started) << c.onTurn << " " << int(c.prompt);
    }
    EXPECT_EQ(n.timerLength, 5000);
    EXPECT_FALSE(n.timerDefault);
    EXPECT_EQ(n.limitCount, 9);
    // A limit of another seat goes back to the end of the list.
    n.timerRunning = false;
    // The head is now 51 for seat 3 while seat 2 is on turn. One call looks at one entry only, so
    // 52 for seat 2 becomes the new head but is not started yet.
    n.ApplyPendingLimits();
    EXPECT_FALSE(n.timerRunning);
    int seat = 0, value = 0;
    ASSERT_TRUE(n.PopLimit(seat, value));
    EXPECT_EQ(seat, 2);
    EXPECT_EQ(value, 52);
    n.ClearLimits();
    EXPECT_FALSE(n.HasLimits());
    EXPECT_FALSE(n.PopLimit(seat, value));
}

TEST_F(NetRecovery, LengthsFromNothingToHugeStayWithin100MsAnd60Seconds) {
    TNetz n;
    cg.netTimeLimit = 4;
    struct Case {
        int length;
        int32_t expected;
    };
    // 0 is left out because it asks for the table's limit. INT_MAX and INT_MIN check that the
    // clamp happens without an overflow turning a huge length into a short one or the reverse.
    for (const Case& c : {Case{1, 100}, Case{-5, 100}, Case{99, 100}, Case{1500, 1500}, Case{600000, 60000},
                          Case{INT_MAX, 60000}, Case{INT_MIN, 100}}) {
        n.timerRunning = false;
        n.StartMoveTimer(c.length);
        EXPECT_EQ(n.timerLength, c.expected) << c.length;
        // The fraction left is asked at the start, halfway through the shortest length and far
        // beyond the longest one, where it must stop at 0 instead of turning negative.
        for (uint32_t at : {0u, 50u, 200000u}) {
            const double left = [&] {
                const uint32_t keep = fakeNow;
                fakeNow += at;
                const double l = n.MoveTimeLeft();
                fakeNow = keep;
                return l;
            }();
            EXPECT_TRUE(std::isfinite(left) && left >= 0 && left <= 1) << c.length << " at " << at;
        }
    }
    // The quick timer's lengths of nothing count as 100 ms.
    n.quickTimer = [] { return true; };
    // Each option is started twenty times because the quick timer's length need not be the same
    // from one start to the next; only its bounds are fixed.
    for (int option : {2, 3, 4})
        for (int i = 0; i < 20; ++i) {
            cg.netTimeLimit = option;
            n.timerRunning = false;
            n.StartMoveTimer(0);
            EXPECT_GE(n.timerLength, 100);
            EXPECT_LE(n.timerLength, option == 4 ? 4000 : option == 3 ? 1600 : 600);
        }
}

// What a timer announces is what the peers take: every table limit, and the short limits of the
// developer switch down to the shortest length (one tenth), lie within the accepted range.
TEST_F(NetRecovery, EveryLimitATimerAnnouncesIsTakenByTheOthers) {
    LoggedNetz& a = Guest("Anna");
    cg.gs.akspieler = 1;
    cg.gs.phase = 4;
    for (const bool quick : {false, true}) {
        H().quickTimer = [quick] { return quick; };
        for (int option = 2; option <= 7; ++option)
            for (int draw = 0; draw < (quick && option <= 4 ? 8 : 1); ++draw) {
                cg.netTimeLimit = option;
                H().timerRunning = false;
                // The guest's list is emptied before each start, so a count of 1 can only mean
                // that this start's announcement has arrived.
                a.netz.ClearLimits();
                H().StartMoveTimer(0);
                ASSERT_TRUE(PollUntil([&] { return a.netz.limitCount == 1; })) << option << " quick " << quick;
                // The limit travels in tenths of a second: the shortest timer of 100 ms arrives as
                // 1, and a 60 s limit as 600.
                EXPECT_EQ(a.netz.limitValue[0], H().timerLength / 100) << option << " quick " << quick;
            }
    }
    EXPECT_FALSE(Contains(a.log, "Msg abgewiesen"));
    H().quickTimer = nullptr;
    cg.gs.phase = 0;
}

// In an internet game nobody takes over a table whose host vanished: every guest shows message 1,
// marks the other seats gone and leaves the game (event 7).
TEST_F(NetRecovery, TheHostLostInAnInternetGameEndsTheGameForEveryGuest) {
    LoggedNetz& a = Guest("Anna");
    LoggedNetz& b = Guest("Bert");
    // The guests learn the seats' states from the host's game information.
    H().ui.GameDescription = [this] { return NetGameDescription(H()); };
    for (LoggedNetz* g : {&a, &b})
        g->netz.ui.ApplyGameInfo = [g](const std::string& text, int seat) { ApplyGameInfo(g->netz, text, seat); };
    ASSERT_TRUE(H().SendGameInfo());
    // Both guests must know the other seats before the host goes, or the check for dropped seats
    // at the end would look at seats they had never seen taken.
    ASSERT_TRUE(PollUntil([&] { return a.netz.slots[3].state == nsClient && b.netz.slots[1].state == nsHost; }));
    for (LoggedNetz* g : {&a, &b}) {
        g->netz.ui.InternetGame = [] { return true; };
        g->netz.phase = 2;
        g->netz.gameStarted = true;
    }
    host.reset();
    for (LoggedNetz* g : {&a, &b}) {
        ASSERT_TRUE(PollUntil([&] { return Contains(g->netz.uiCalls, "event 7"); })) << g->netz.playerName;
        EXPECT_TRUE(Contains(g->netz.uiCalls, "message 1"));
        EXPECT_FALSE(Contains(g->netz.uiCalls, "host lost"));
        EXPECT_FALSE(g->netz.isHost || g->netz.isClient || g->netz.recoveryRunning);
        EXPECT_TRUE(Contains(g->log, "c_disconnect."));
        EXPECT_FALSE(Contains(g->log, "ERSATZ"));
        EXPECT_EQ(g->netz.phase, 2) << "an internet game keeps its phase";
        for (int seat = 1; seat <= 3; ++seat) {
            if (seat == g->netz.ownSeat)
                continue;
            EXPECT_EQ(g->netz.slots[seat].state, nsDropped) << g->netz.playerName << " seat " << seat;
        }
    }
}

TEST_F(NetRecovery, AnAnnouncedLimitOutsideOneTenthTo60SecondsIsRefused) {
    LoggedNetz& a = Guest("Anna");
    // The last two values are the accepted edges, 60 s and one tenth; 601 lies just above the
    // range and 0 just below it.
    for (int tenths : {0, -5, 601, 60000, 600, 1}) {
        H().ClearLimits();
        host->log.clear();
        ASSERT_TRUE(a.netz.SendTimeLimit(2, tenths));
        // The log names the record whether it is refused or taken, so this wait ends in both cases
        // and the checks below decide which it was.
        ASSERT_TRUE(PollUntil([&] { return Contains(host->log, "_TL"); })) << tenths;
        const bool good = tenths >= 1 && tenths <= 600;
        EXPECT_EQ(Contains(host->log, "Msg abgewiesen (Zeitlimit): _TL"), !good) << tenths;
        EXPECT_EQ(H().limitCount, good ? 1 : 0) << tenths;
    }
}

TEST_F(NetRecovery, ASecondRecoveryStartChangesNothing) {
    LoggedNetz& a = Guest("Anna");
    // An empty entry is planted so that the start of the wait has something to clear.
    a.netz.sendCache.entries.push_back({});
    EXPECT_TRUE(a.netz.StartRecovery(2, 3000));
    EXPECT_EQ(a.netz.sendCache.Count(), 0) << "a wait that starts empties the cache";
    // Sending reports false during the wait, yet the record is kept in the cache, as the count of
    // 1 shows.
    EXPECT_FALSE(a.netz.SendChat("warte"));
    ASSERT_EQ(a.netz.sendCache.Count(), 1);
    const uint32_t started = a.netz.recoveryStart;
    // The clock moves on so that a second start overwriting recoveryStart would show as a
    // different stamp.
    fakeNow += 700;
    EXPECT_FALSE(a.netz.StartRecovery(1, 12000));
    EXPECT_EQ(a.netz.sendCache.Count(), 1) << "the move made during the wait is kept";
    EXPECT_EQ(a.netz.recoveryKind, 2);
    EXPECT_EQ(a.netz.recoveryLength, 3000);
    EXPECT_EQ(a.netz.recoveryStart, started);
    EXPECT_EQ(a.netz.PendingRecovery(), 2);
    EXPECT_TRUE(a.netz.RecoveryRunning());
    a.netz.offline = true;
    EXPECT_FALSE(a.netz.RecoveryRunning());
}

TEST_F(NetRecovery, RecoveryCompleteInTheWaitingRoomAndInAGame) {
    TNetz n;
    n.seatSlots = 4;
    struct Case {
        int phase, kind;
        uint8_t states[4];
        int counted;
        bool complete;
    };
    // In a game (phase 2) a wait of kind 1 is complete with exactly one seat dropped: two mean
    // someone is still missing, none is not complete either. In the waiting room (phase 1) the
    // guests are compared with connectedCount, so two clients against a count of 1 are not
    // complete. Kind 2 stays incomplete even with the seats of the first case.
    const Case cases[] = {
        {2, 1, {nsHost, nsDropped, nsClient, nsClient}, 0, true},
        {2, 1, {nsHost, nsDropped, nsDropped, nsClient}, 0, false},
        {2, 1, {nsHost, nsClient, nsClient, nsClient}, 0, false},
        {1, 1, {nsHost, nsClient, nsFree, nsFree}, 1, true},
        {1, 1, {nsHost, nsClient, nsClient, nsFree}, 1, false},
        {2, 2, {nsHost, nsDropped, nsClient, nsClient}, 0, false},
    };
    for (const Case& c : cases) {
        // A wait still marked as running would refuse the new start and keep the kind of the
        // previous case.
        n.recoveryRunning = false;
        n.StartRecovery(c.kind, 12000);
        n.phase = c.phase;
        n.connectedCount = c.counted;
        for (int s = 1; s <= 4; ++s)
            n.slots[s].state = c.states[s - 1];
        EXPECT_EQ(n.RecoveryComplete(), c.complete) << "phase " << c.phase << " kind " << c.kind;
    }
}

TEST_F(NetRecovery, TheWaitIsCutOnceEveryoneIsBackAndShownInTheStatusLine) {
    for (int phase : {1, 2}) {
        TNetz n;
        n.isHost = true;
        n.phase = phase;
        n.seatSlots = 3;
        n.slots[1].state = nsHost;
        n.slots[2].state = phase == 2 ? nsDropped : nsFree;
        n.slots[3].state = nsClient;
        n.connectedCount = 1;
        n.StartRecovery(1, 12000);
        // The cut shortens the length but keeps the start, so the 400 ms already waited count: 600
        // ms remain in the waiting room and 1600 in a game.
        fakeNow += 400;
        n.RunRecoveryWait();
        EXPECT_EQ(n.recoveryLength, phase == 1 ? 1000 : 2000);
        EXPECT_EQ(n.statusLine, "Warten.. " + std::to_string(n.recoveryLength - 400) + ")");
        fakeNow += n.recoveryLength - 400;
        n.RunRecoveryWait();
        EXPECT_FALSE(n.recoveryRunning);
        EXPECT_EQ(n.statusLine, "x");
        n.isHost = false;
    }
}

TEST_F(NetRecovery, EnsureSubstituteMovesTheMarkToTheNextConnectedSeat) {
    TNetz n;
    n.seatSlots = 5;
    // Entry 0 is a filler because seats count from 1. The mark starts on the dropped seat 2 and
    // must pass over the computer on seat 3 to reach seat 4.
    const uint8_t states[6] = {0, nsHost, nsDropped, nsComputer, nsClient, nsClient};
    for (int s = 1; s <= 5; ++s)
        n.slots[s].state = states[s];
    n.slots[2].substitute = true;
    EXPECT_EQ(n.SubstituteInfo(true), "2");
    EXPECT_TRUE(n.EnsureSubstitute());
    EXPECT_FALSE(n.slots[2].substitute);
    EXPECT_EQ(n.SubstituteInfo(true), "4");
    EXPECT_FALSE(n.EnsureSubstitute()) << "seat 4 is still connected";
    n.DropAllClients();
    EXPECT_EQ(n.slots[4].state, nsDropped);
    EXPECT_EQ(n.slots[5].state, nsDropped);
    // With no connected guest left there is nobody to name, which is reported as 0.
    EXPECT_EQ(n.SubstituteInfo(true), "0");
    EXPECT_EQ(n.slots[3].state, nsComputer);
}

TEST_F(NetRecovery, DroppingASeatSetsItsStandingsAndZurizudsStackValue) {
    LoggedNetz& a = Guest("Anna");
    (void)a;
    H().phase = 2;
    // The standings and piles are indexed by the seat as this player sees the table, while
    // DropSeat and its callback take the network seat, so the seat is converted first.
    const int local = NetToLocalSeatFor(2, 1, cg.seatCount);
    cg.gs.standing[local] = 7;
    TablePile(local).info.value = 3;
    int shown = 0;
    H().ui.SeatDroppedOnTable = [&](int seat) { shown = seat; };
    H().DropSeat(2);
    EXPECT_EQ(cg.gs.standing[local], 0);
    EXPECT_EQ(TablePile(local).info.value, 555);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(H().slots[2].state, nsDropped);
    EXPECT_FALSE(H().slots[2].substitute);
    // The own seat is never dropped.
    cg.gs.standing[1] = 7;
    H().DropSeat(1);
    EXPECT_EQ(cg.gs.standing[1], 7);
    EXPECT_EQ(H().slots[1].state, nsHost);
}

TEST_F(NetRecovery, TheWaitForAMoveUnderWayEndsAfterTenSeconds) {
    int frames = 0;
    // Only the frame callback moves the clock here, 250 ms at a time, so the limit of 10000 ms is
    // reached after 40 frames and the wait reports false.
    const bool ended = WaitWhileRunning([] { return true; }, [&] { ++frames, fakeNow += 250; }, kDropWaitMs);
    EXPECT_FALSE(ended);
    EXPECT_EQ(frames, 40);
    // This callback leaves the clock alone. Three more frames bring the count to 43, the condition
    // ends by itself and the wait reports true.
    EXPECT_TRUE(WaitWhileRunning([&] { return frames < 43; }, [&] { ++frames; }, kDropWaitMs));
}

TEST_F(NetRecovery, TheLivenessCheckersWindowsStayShut) {
    TNetzSpecialChecker c;
    EXPECT_EQ(std::vector<int32_t>(c.thresholds, c.thresholds + 3), (std::vector<int32_t>{3200, 7500, 14000}));
    EXPECT_FALSE(c.FirstWindowOpen(fakeNow));
    EXPECT_FALSE(c.SecondWindowOpen(fakeNow));
    c.firstStamp = c.secondStamp = fakeNow;  // stamped, but never enabled
    EXPECT_FALSE(c.FirstWindowOpen(fakeNow + 1));
    EXPECT_FALSE(c.SecondWindowOpen(fakeNow + 1));
    // Resetting with true switches to the longer set of thresholds and clears the stamp set above.
    c.Reset(true);
    EXPECT_EQ(std::vector<int32_t>(c.thresholds, c.thresholds + 3), (std::vector<int32_t>{4200, 9000, 18000}));
    EXPECT_EQ(c.firstStamp, 0u);
    EXPECT_FALSE(H().checker.FirstWindowOpen(fakeNow));
    EXPECT_NE(H().statusText.find("cachecount: 0"), std::string::npos);
}

TEST_F(NetRecovery, TheHostStoresTheAddressItSawNotTheOneAGuestClaims) {
    LoggedNetz& a = Guest("Anna");
    // A bare connection can send whatever it likes in a record, including a sender address that a
    // real guest would not claim.
    RawPeer raw;
    ASSERT_TRUE(raw.Connect(port));
    ASSERT_TRUE(raw.Send(JoinRequest(0, "Roh")));
    ASSERT_TRUE(PollUntil([&] { return H().slots[3].state == nsClient; }));
    TNetRecord info = PeerRecord(nkInfoPush, ipPlayerInfo, nrToHost);
    info.data[0] = 3;
    info.text = "Roh";
    info.sender = "10.9.8.7";
    ASSERT_TRUE(raw.Send(info));
    ASSERT_TRUE(PollUntil([&] { return a.netz.slots[3].name == "Roh"; }));
    EXPECT_EQ(H().slots[3].address, "127.0.0.1");
    EXPECT_EQ(a.netz.slots[3].address, "127.0.0.1") << "the other guests learn the address the host saw";
    // A newcomer learns it too.
    LoggedNetz& b = Guest("Bert");
    ASSERT_TRUE(PollUntil([&] { return b.netz.slots[3].name == "Roh"; }));
    EXPECT_EQ(b.netz.slots[3].address, "127.0.0.1");
}

TEST_F(NetRecovery, TheTimeBarFollowsTheCrossOfTheSeatOnTurn) {
    LoggedNetz& a = Guest("Anna");
    (void)a;
    H().gameStarted = true;
    H().phase = 2;
    TNetz* keep = Netz();
    // NetSeatStatusText gets no network object as an argument, so the host is put in the global
    // place for this test and the former one is restored at the end.
    Netz() = &H();
    cg.gs.promptState = psAwaiting;
    cg.gs.akspieler = 2;
    EXPECT_EQ(NetSeatStatusText(2, "Anna"), "\x12");
    cg.netTimeLimit = 3;
    H().StartMoveTimer(10000);
    // The second character is 100 plus the percentage left: 2500 of 10000 ms gives 75 and so
    // character 175. At 9990 ms the remaining 0.1 percent rounds down to 0, and after the end it
    // stays there.
    for (const auto& [after, percent] : std::vector<std::pair<uint32_t, int>>{{0, 100}, {2500, 75}, {9990, 0}, {20000, 0}}) {
        const uint32_t start = fakeNow;
        fakeNow += after;
        EXPECT_EQ(NetSeatStatusText(2, "Anna"), std::string("\x12") + static_cast<char>(100 + percent)) << after;
        fakeNow = start;
    }
    EXPECT_EQ(NetSeatStatusText(3, "Bert"), "");
    Netz() = keep;
    H().gameStarted = false;
}

// The host leaves the waiting room: the first joiner opens a table of its own, the other guest
// reconnects after 3 s and sits on its old seat, and the new host's wait ends after 1 s.
TEST_F(NetRecovery, TheHostLostInTheWaitingRoomTheFirstJoinerTakesOver) {
    LoggedNetz& a = Guest("Anna");
    LoggedNetz& b = Guest("Bert");
    // Bert will reconnect to the address he has stored for Anna's seat, so the host may not go
    // before he has learned it.
    ASSERT_TRUE(PollUntil([&] { return b.netz.slots[2].address == "127.0.0.1"; }));
    ASSERT_TRUE(H().slots[2].substitute);
    // The guests learn the seats and the mark from the host's game information.
    H().ui.GameDescription = [this] { return NetGameDescription(H()); };
    for (LoggedNetz* g : {&a, &b})
        g->netz.ui.ApplyGameInfo = [g](const std::string& text, int seat) { ApplyGameInfo(g->netz, text, seat); };
    ASSERT_TRUE(H().SendGameInfo());
    ASSERT_TRUE(PollUntil([&] { return b.netz.slots[2].substitute && b.netz.slots[3].state == nsClient; }));
    host.reset();
    // One loss leads to two roles: Anna, who holds the mark, becomes host and waits for the others
    // (kind 1), while Bert waits to reconnect (kind 2).
    ASSERT_TRUE(PollUntil([&] { return a.netz.isHost && b.netz.recoveryRunning; }));
    EXPECT_TRUE(Contains(a.log, "create ERSATZHOST erfolgreich"));
    EXPECT_EQ(a.netz.recoveryKind, 1);
    EXPECT_EQ(b.netz.recoveryKind, 2);
    EXPECT_EQ(a.netz.slots[1].state, nsFree) << "the lost host's seat is free for someone new";
    EXPECT_EQ(a.netz.slots[3].state, nsFree) << "Bert's seat waits for him";
    // The wait of the new host ends after 1 s.
    fakeNow += 999;
    a.netz.TickAt(3);
    EXPECT_TRUE(a.netz.recoveryRunning);
    fakeNow += 1;
    a.netz.TickAt(3);
    EXPECT_FALSE(a.netz.recoveryRunning);
    // Bert reconnects after 3 s to where Anna really is.
    b.netz.substitutePort = plat::LocalPort(a.netz.ServerSocket());
    // With the 999 ms and 1 ms above this makes 3000 ms since the host was lost, the length of
    // Bert's wait.
    fakeNow += 2000;
    b.netz.TickAt(3);
    EXPECT_TRUE(Contains(b.log, "client to ERSATZ connecten erfolgreich"));
    ASSERT_TRUE(PollUntil([&] { return a.netz.slots[3].state == nsClient && b.netz.ownSeat == 3 && b.netz.isClient; }));
    EXPECT_EQ(a.netz.slots[3].name, "Bert");
    EXPECT_EQ(b.netz.slots[2].state, nsHost);
    EXPECT_EQ(a.netz.phase, 1);
}

// The host of a running game on the local network as the guest's socket sees it go: a connection
// closed in order and one reset (a host that died with the guest's records unread) are both a lost
// host, and the substitute takes over; neither ends the game as a network fault (event 14).
TEST_F(NetRecovery, AResetOrAClosedConnectionFromTheHostStartsTheRecovery) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        // A host of the test's own: a plain socket, so that it can answer with a reset.
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(listener, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        ASSERT_EQ(listen(listener, 1), 0);
        // The port was left at 0 in the bind, so the system chose one; it has to be read back
        // before the guest can be told where to connect.
        ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size), 0);
        LoggedNetz g("Anna");
        g.netz.substitutePort = 0;
        ASSERT_TRUE(g.netz.ConnectAsClient(ntohs(at.sin_port), "127.0.0.1", false));
        int connection = -1;
        // The outcome is checked only after the listener is closed, so a failed accept does not
        // leave that socket open. Closing it also means that nothing answers when the guest later
        // asks this address again.
        PollUntil([&] { return (connection = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0; });
        close(listener);
        ASSERT_GE(connection, 0);
        ASSERT_TRUE(PollUntil([&] { return g.netz.connected != 0; }));
        // A running game in which Anna holds seat 2 and the mark of the substitute host.
        g.netz.phase = 2;
        g.netz.gameStarted = true;
        g.netz.ownSeat = 2;
        g.netz.slots[1].state = nsHost;
        g.netz.slots[2].state = nsClient;
        // The mark makes Anna the one who takes over when the host is gone.
        g.netz.slots[2].substitute = true;
        // The guest's join request is read first: bytes left unread would make the close a reset.
        size_t got = 0;
        // A record may arrive in pieces, so the bytes are added up until one whole record is read;
        // a read that finds nothing yet counts as 0.
        ASSERT_TRUE(PollUntil([&] {
            char buffer[kNetRecordSize];
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            got += n > 0 ? static_cast<size_t>(n) : 0;
            return got >= kNetRecordSize;
        }));
        if (reset) {
            // Lingering switched on with a time of zero makes close send a reset instead of the
            // orderly end of the connection.
            const linger now{1, 0};
            setsockopt(connection, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        }
        close(connection);
        // Waiting for either outcome lets a wrong one show at once in the checks below instead of
        // as a timeout.
        ASSERT_TRUE(PollUntil([&] { return g.netz.isHost || Contains(g.netz.uiCalls, "event 14"); }));
        if (reset) {
            EXPECT_TRUE(Contains(g.log, "c_error: 10054"));
        }
        // The host's address is asked once more; nothing answers there, so the host is lost.
        EXPECT_TRUE(Contains(g.log, "wird erneut gefragt"));
        EXPECT_TRUE(Contains(g.netz.uiCalls, "host lost"));
        EXPECT_TRUE(Contains(g.log, "create ERSATZHOST erfolgreich"));
        EXPECT_TRUE(g.netz.recoveryRunning);
        EXPECT_EQ(g.netz.recoveryKind, 1);
        EXPECT_FALSE(Contains(g.netz.uiCalls, "event 14"));
        EXPECT_FALSE(Contains(g.netz.uiCalls, "message 1"));
        EXPECT_TRUE(Contains(g.log, "DISCONNECTED: "));
        g.netz.CloseHost();
        g.netz.CloseClient();
    }
}

}  // namespace
