// Lost players between netplay processes on loopback: a guest killed or stopped, the host killed
// in a game and in the waiting room, and an idle guest whose time limit moves for it.
#include <algorithm>
#include <chrono>

#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

int64_t Micros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The moves a seat printed ("netplay: move R.M by S at T"): the mover's network seat and the time.
std::vector<std::pair<int, int64_t>> Moves(const std::string& output) {
    std::vector<std::pair<int, int64_t>> out;
    for (const std::string& l : LinesWith(output, "netplay: move ")) {
        int round = 0, move = 0, seat = 0;
        long long at = 0;
        if (std::sscanf(l.c_str(), "netplay: move %d.%d by %d at %lld", &round, &move, &seat, &at) == 4)
            out.push_back({seat, at});
    }
    return out;
}

// The first move after a moment, of one seat (0: any); -1 ms when there is none.
double FirstMoveAfter(const std::string& output, int64_t since, int seat) {
    for (const auto& [by, at] : Moves(output))
        if (at > since && (seat == 0 || by == seat))
            return (at - since) / 1000.0;
    return -1;
}

// How long the first recovery wait a seat printed lasted (ms; -1 without one).
int RecoveryWait(const std::string& output) {
    const std::vector<std::string> lines = LinesWith(output, "netplay: recovery off after");
    int waited = -1;
    if (!lines.empty())
        std::sscanf(lines[0].c_str(), "netplay: recovery off after %d", &waited);
    return waited;
}

// The highest total of a result file's seat lines.
int BestTotal(const std::string& result) {
    int best = 0;
    for (const std::string& l : Lines(result)) {
        int seat = 0, total = 0;
        if (std::sscanf(l.c_str(), "%d %d", &seat, &total) == 2 && l.find(' ', l.find(' ') + 1) == std::string::npos)
            best = std::max(best, total);
    }
    return best;
}

// Waits until the seat's output holds `text` after its first `mark`; false after the seconds.
bool WaitForOutputAfter(const Seat& seat, const std::string& mark, const std::string& text, int seconds) {
    const int limit = ScaledSeconds(seconds) * 10;
    for (int i = 0; i < limit; ++i) {
        const std::string out = seat.Output();
        const size_t at = out.find(mark);
        if (at != std::string::npos && out.find(text, at) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool WaitForAll(const std::vector<const Seat*>& seats, const std::string& text, int seconds) {
    for (const Seat* s : seats)
        if (!WaitForOutput(*s, text, seconds))
            return false;
    return true;
}

// The same, but gives up as soon as a seat's run ended (it printed why).
bool WaitForAllBeforeAnEnd(const std::vector<const Seat*>& seats, const std::string& text, int seconds) {
    const int limit = ScaledSeconds(seconds) * 10;
    for (int i = 0; i < limit; ++i) {
        bool all = true;
        for (const Seat* s : seats) {
            const std::string out = s->Output();
            if (out.find(text) == std::string::npos)
                all = false;
            // netplay prints nothing else after a failure line of its own, nor after the match's end.
            if (out.find("netplay: no progress") != std::string::npos ||
                out.find("netplay: lost") != std::string::npos || out.find("netplay: match end") != std::string::npos)
                return false;
        }
        if (all)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Two peers went on alike: the hand summaries both logged are the same (at least `hands` of them)
// and the totals of the hand both dealt last agree.
void ExpectWentOnAlike(const Seat& a, const Seat& b, size_t hands, const std::string& what) {
    const std::vector<std::string> x = LinesWith(a.Log(), "CHECKSUM:"), y = LinesWith(b.Log(), "CHECKSUM:");
    const size_t n = std::min(x.size(), y.size());
    EXPECT_GE(n, hands) << what << "\n" << a.Output() << "\n" << b.Output();
    EXPECT_EQ(std::vector<std::string>(x.begin(), x.begin() + n), std::vector<std::string>(y.begin(), y.begin() + n))
        << what;
    for (const Seat* s : {&a, &b}) {
        EXPECT_EQ(s->Log().find("CHECKSUM-ERROR"), std::string::npos) << what;
        EXPECT_EQ(s->Log().find("Logikfehler"), std::string::npos) << what;
    }
    if (LinesWith(a.Output(), "netplay: hand ").size() == LinesWith(b.Output(), "netplay: hand ").size()) {
        std::vector<std::string> ta, tb;
        for (const std::string& l : Lines(a.Result()))
            if (!l.empty() && l[0] >= '1' && l[0] <= '8' && l[1] == ' ')
                ta.push_back(l);
        for (const std::string& l : Lines(b.Result()))
            if (!l.empty() && l[0] >= '1' && l[0] <= '8' && l[1] == ' ')
                tb.push_back(l);
        EXPECT_FALSE(ta.empty()) << what;
        EXPECT_EQ(ta, tb) << what;
    }
}

class NetRecoveryProcesses : public ThreeSeatProcesses {};

// The tables that must reach a second hand play to 15000 points: a long first hand can bring a seat
// past 2500, and the match would end before the hand the test looks at.
TEST_F(NetRecoveryProcesses, AGuestKilledInTheSecondHandIsPlayedByTheComputerAndTheOthersGoOnAlike) {
    ThreeSeats({"--players", "3", "--points", "7", "--expect-seat-loss"}, {"--expect-seat-loss"}, {});
    ASSERT_TRUE(WaitForOutput(*host, "netplay: hand 1", 900)) << host->Output();
    const int64_t killed = Micros();
    g2->Signal(SIGKILL);
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: seat 3 dropped", 60)) << g1->Output();
    const std::string log = host->Log();
    const std::vector<std::string> lost = LinesWith(log, "DISCONNECTED: ");
    ASSERT_EQ(lost.size(), 1u) << log;
    EXPECT_NE(lost[0].find("(3)"), std::string::npos) << lost[0];
    EXPECT_NE(log.find("send_msg _DISCONECT(3)"), std::string::npos);
    ASSERT_TRUE(WaitForAll({host.get(), g1.get()}, "netplay: hand 2", 900)) << host->Output() << g1->Output();
    const double firstMove = FirstMoveAfter(host->Output(), killed, 3);
    EXPECT_GE(firstMove, 0) << "the computer never moved for seat 3";
    ExpectWentOnAlike(*host, *g1, 2, "guest killed");
    std::printf("figures: the computer's first move for the killed guest's seat %.0f ms after the kill\n", firstMove);
}

// The match plays to its 2500-point end. Its hands are the same in every run (the host's seed
// shuffles each hand's deck): the first ends at 1,000 to 2,000 points, so the match goes on to the
// second hand, where the host is killed.
TEST_F(NetRecoveryProcesses, TheHostKilledWhileAllWaitForAnIdleGuestTheFirstJoinerTakesOver) {
    // The second guest leaves its first turn of the second hand to the limit of 10 s: every machine
    // waits for it, and no move is on its way.
    ThreeSeats({"--players", "3", "--time-limit", "3"}, {"--expect-host-loss"},
               {"--idle-turn", "1", "--expect-host-loss"});
    ASSERT_TRUE(WaitForAllBeforeAnEnd({g2.get()}, "netplay: idle turn", 1200)) << g2->Output() << host->Output();
    // The host and the first guest see the idle guest's seat on turn in the second hand.
    for (const Seat* s : {host.get(), g1.get()})
        ASSERT_TRUE(WaitForOutputAfter(*s, "netplay: hand 1\n", "netplay: turn 3\n", 60)) << s->Output();
    const int64_t killed = Micros();
    ASSERT_TRUE(KillWithNothingUnread(*host, Address(1), {g1.get(), g2.get()}, 60));
    ASSERT_TRUE(WaitForOutput(*g2, "netplay: recovery off", 60)) << g2->Output() << g2->Log();
    EXPECT_NE(g1->Log().find("create ERSATZHOST erfolgreich"), std::string::npos) << g1->Log();
    EXPECT_NE(g2->Log().find("client to ERSATZ connecten erfolgreich"), std::string::npos) << g2->Log();
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: recovery off", 60)) << g1->Output();
    // The new host's wait of 12 s is cut to 2 s from its start once the guest is back (3 s after
    // the loss), so it ends as soon as the guest has rejoined. Each machine counts from the moment
    // it saw the loss, which on a busy machine may differ by a second or more: the wait is never
    // shorter than the cut, and the guest is back before the whole wait has run.
    const int waited = RecoveryWait(g1->Output());
    EXPECT_GE(waited, 2000);
    EXPECT_LT(waited, 12000);
    for (const Seat* s : {g1.get(), g2.get()})
        EXPECT_TRUE(WaitForOutput(*s, "netplay: seat 1 dropped", 30)) << s->Output();
    // The two play the match to its end, the computer on the lost host's seat.
    for (Seat* s : {g1.get(), g2.get()})
        EXPECT_EQ(s->Wait(1500), 0) << s->Output();
    EXPECT_GE(FirstMoveAfter(g1->Output(), killed, 1), 0) << "the computer never moved for the lost host's seat";
    const size_t hands = LinesWith(g1->Output(), "netplay: hand ").size();
    EXPECT_EQ(LinesWith(g2->Output(), "netplay: hand ").size(), hands);
    ExpectWentOnAlike(*g1, *g2, hands, "host killed");
    EXPECT_GE(BestTotal(g1->Result()), 2500) << g1->Result();
    std::string sums;
    for (const std::string& l : LinesWith(g1->Log(), "CHECKSUM:"))
        sums += " " + l.substr(l.find("CHECKSUM:") + 9);
    std::printf("figures: the table stood still %.0f ms from the loss of the host to the next move; %zu hands;"
                " checksums%s\n",
                FirstMoveAfter(g1->Output(), killed, 0), hands, sums.c_str());
}

TEST_F(NetRecoveryProcesses, TheHostLostInTheWaitingRoomTheFirstJoinerHostsAndTheOtherKeepsItsSeat) {
    // The host waits for four players and never starts.
    ThreeSeats({"--players", "4"}, {"--expect-host-loss"}, {"--expect-host-loss"});
    ASSERT_TRUE(WaitForOutput(*host, "netplay: seats 2113", 300)) << host->Output();
    ASSERT_TRUE(WaitForOutput(*g2, "netplay: seats 2113", 60)) << g2->Output();
    ASSERT_TRUE(KillWithNothingUnread(*host, Address(1), {g1.get(), g2.get()}, 60));
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: recovery off after", 60)) << g1->Output() << g1->Log();
    EXPECT_NE(g1->Log().find("create ERSATZHOST erfolgreich"), std::string::npos);
    const int waited = RecoveryWait(g1->Output());
    EXPECT_GE(waited, 1000);
    EXPECT_LT(waited, 2000);
    ASSERT_TRUE(WaitForOutput(*g2, "netplay: recovery off", 60)) << g2->Output();
    EXPECT_NE(g2->Log().find("client to ERSATZ connecten erfolgreich"), std::string::npos);
    // Back on seat 3; the new host gives the empty seats to the computer and starts.
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: seats 3213", 60)) << g1->Output();
    ASSERT_TRUE(WaitForAll({g1.get(), g2.get()}, "netplay: started", 120)) << g1->Output() << g2->Output();
    EXPECT_EQ(g2->Output().find("Kein Spielerplatz frei"), std::string::npos);
    ASSERT_TRUE(WaitForAll({g1.get(), g2.get()}, "netplay: hand 1", 1200)) << g1->Output() << g2->Output();
    ExpectWentOnAlike(*g1, *g2, 1, "waiting room");
}

TEST_F(NetRecoveryProcesses, AGuestStoppedBetweenHandsIsDroppedAfter30SecondsAndTheMatchGoesOn) {
    ThreeSeats({"--players", "3", "--points", "7", "--expect-seat-loss"}, {"--expect-seat-loss"}, {});
    ASSERT_TRUE(WaitForOutput(*host, "netplay: continue", 900)) << host->Output();
    const int64_t stopped = Micros();
    g2->Signal(SIGSTOP);
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: seat 3 dropped", 120)) << g1->Output();
    // The silence counts from the guest's last record, which a quiet guest sends as a keep-alive
    // every 5 s: it may lie up to 5 s before the stop.
    const double after = (Micros() - stopped) / 1e6;
    EXPECT_GE(after, 30.0 - 5.5);
    const std::vector<std::string> kicked = LinesWith(host->Log(), " GEKICKT, seit ");
    ASSERT_EQ(kicked.size(), 1u) << host->Log();
    EXPECT_NE(kicked[0].find(" sec. keine Nachricht."), std::string::npos) << kicked[0];
    int silent = 0;
    ASSERT_EQ(std::sscanf(kicked[0].c_str() + kicked[0].find(" seit ") + 6, "%d", &silent), 1) << kicked[0];
    EXPECT_GE(silent, 30) << kicked[0];
    EXPECT_LE(silent, 32) << kicked[0];
    ASSERT_TRUE(WaitForAll({host.get(), g1.get()}, "netplay: hand 2", 900)) << host->Output() << g1->Output();
    ExpectWentOnAlike(*host, *g1, 2, "guest stopped");
}

// A whole hand with every move of the idle seat taking 5 s lasts longer than a test may: this one
// follows the first 40 moves, the idle seat's among them.
TEST_F(NetRecoveryProcesses, AnIdleGuestUnderFiveSecondsPerMoveIsMovedByItsTimeLimit) {
    host = Start("host", {"--host", "--bind", Address(1), "--players", "2", "--time-limit", "2"});
    ASSERT_TRUE(WaitForOutput(*host, "netplay: seats", 120)) << host->Output();
    g1 = Start("g1", {"--join", Address(1), "--bind", Address(2), "--idle"});
    ASSERT_TRUE(WaitForAll({host.get(), g1.get()}, "netplay: move 0.40 ", 900)) << host->Output() << g1->Output();
    EXPECT_NE(g1->Log().find("send_msg _TL:"), std::string::npos);
    const std::vector<std::pair<int, int64_t>> moves = Moves(g1->Output());
    EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [](const auto& m) { return m.first == 2; }))
        << "the idle seat never moved";
    EXPECT_EQ(g1->Output().find("netplay: continue"), std::string::npos) << "the idle player pressed nothing";
}

// The idle guest runs the developer switch of the short limits (at most 0.6 s under "5 Sek. pro
// Zug"), so that its hand ends within a test: the limit moves for it, and at the hand's end the
// warnings continue its round message and standings list, so the next hand is dealt everywhere.
// The table plays to 15000 points: a long first hand can bring the host past 2500, and the round
// message of a match's end is left to the player with no limit, so an idle guest would keep it up.
TEST_F(NetRecoveryProcesses, AnIdleGuestIsMovedByItsTimeLimitAndItsRoundMessagesAreContinued) {
    host = Start("host",
                 {"--host", "--bind", Address(1), "--players", "2", "--time-limit", "2", "--points", "7"});
    ASSERT_TRUE(WaitForOutput(*host, "netplay: seats", 120)) << host->Output();
    g1 = Start("g1", {"--join", Address(1), "--bind", Address(2), "--idle", "--quick-timer"});
    ASSERT_TRUE(WaitForAllBeforeAnEnd({host.get(), g1.get()}, "netplay: hand 1", 600)) << host->Output() << g1->Output();
    EXPECT_NE(g1->Log().find("send_msg _TL:"), std::string::npos);
    // Every move of the idle seat was made by its own machine's limit: the host, which plays for a
    // remote seat only once the limit and its grace have passed, never had to. (A gap between two
    // moves would be a timing, and a busy machine stretches it.)
    const std::vector<std::pair<int, int64_t>> moves = Moves(g1->Output());
    const auto idleMoves = std::count_if(moves.begin(), moves.end(), [](const auto& m) { return m.first == 2; });
    EXPECT_GE(idleMoves, 3) << "the idle seat never moved";
    EXPECT_EQ(host->Log().find("abgelaufen: der Host zieht."), std::string::npos) << host->Log();
    EXPECT_EQ(g1->Output().find("netplay: continue"), std::string::npos) << "the idle player pressed nothing";
    EXPECT_NE(host->Output().find("netplay: continue"), std::string::npos) << host->Output();
    ExpectWentOnAlike(*host, *g1, 1, "idle guest");
}

}  // namespace
