// The host lost as a crash loses it, between netplay processes on loopback: killed at once with its
// guests' records unread (their connections are reset, not closed), at a random move of a hand, at
// ten tables side by side; a stranger asking the substitute host for a seat while the players come
// back; and the substitute host itself stopped past the silence limit.
#include <random>

#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

// The Zurizud and Skat tables: the game's arguments, and the last move of the first hand the host
// may be killed after (a Skat hand has its bidding and 30 cards, a Zurizud hand many more moves).
// Skat plays six games ("6 Spiele"): the computers play a hand within seconds, and the match goes
// on after the first even when the test sees the chosen move late.
struct GameKind {
    std::vector<std::string> args;
    int lastKillMove;
};
const GameKind kZurizud{{"--players", "3"}, 60};
const GameKind kSkat{{"--game", "skat", "--games", "3"}, 25};

// One table of three netplay processes; its seats bind 127.A.B.(10 t + 1..3).
struct Table {
    std::unique_ptr<Seat> host, g1, g2;
    std::string hostAddress, substituteAddress;
};

class LostHostProcesses : public NetProcesses {
protected:
    // Opens tables 0.. side by side and seats both guests at each; the first guest (seat 2) is the
    // substitute host. The hosts start together, then the first guests, then the second ones, so
    // that every table is under way within moments of the others.
    void Open(std::vector<Table>& tables, const std::vector<const GameKind*>& games) {
        for (size_t t = 0; t < tables.size(); ++t) {
            Table& table = tables[t];
            const int at = 10 * static_cast<int>(t);
            table.hostAddress = Address(at + 1);
            table.substituteAddress = Address(at + 2);
            std::vector<std::string> host = {"--host", "--bind", table.hostAddress};
            host.insert(host.end(), games[t]->args.begin(), games[t]->args.end());
            table.host = std::make_unique<Seat>(Folder("t" + std::to_string(t) + "-host"), host);
        }
        for (size_t t = 0; t < tables.size(); ++t) {
            ASSERT_TRUE(WaitForOutput(*tables[t].host, "netplay: seats", 300)) << tables[t].host->Output();
            tables[t].g1 = Guest(tables[t], t, 2, *games[t]);
        }
        for (size_t t = 0; t < tables.size(); ++t) {
            ASSERT_TRUE(WaitForOutput(*tables[t].host, "netplay: seats 21", 300)) << tables[t].host->Output();
            tables[t].g2 = Guest(tables[t], t, 3, *games[t]);
        }
    }
    // One Skat table whose host is killed at once at the third move of the first hand; returns
    // once the first guest has taken over as the substitute host.
    void OpenSkatAndKillItsHost(std::vector<Table>& tables) {
        Open(tables, {&kSkat});
        if (HasFatalFailure())
            return;
        Table& table = tables[0];
        ASSERT_TRUE(WaitForOutput(*table.g2, "netplay: move 0.3 ", 600)) << table.g2->Output();
        table.host->Signal(SIGKILL);
        ASSERT_TRUE(WaitForOutput(*table.g1, "netplay: now host", 120)) << table.g1->Output() << table.g1->Log();
    }
    std::unique_ptr<Seat> Guest(const Table& table, size_t t, int seat, const GameKind& game) {
        std::vector<std::string> args = {"--join", table.hostAddress, "--bind", Address(10 * static_cast<int>(t) + seat),
                                         "--seed", std::to_string(seat), "--expect-host-loss"};
        if (game.args[0] == "--game")
            args.insert(args.end(), {"--game", "skat"});
        return std::make_unique<Seat>(Folder("t" + std::to_string(t) + "-g" + std::to_string(seat - 1)), args);
    }
};

// Both survivors played the match to its end: no loss of the connection, the same final totals
// (and the same summary of every hand), and no card lost or doubled on the way.
void ExpectOneResult(Table& table, const std::string& what) {
    for (Seat* s : {table.g1.get(), table.g2.get()})
        EXPECT_EQ(s->Wait(1500), 0) << what << "\n" << Tail(s->Output()) << Tail(s->Log(), 15);
    const std::vector<std::string> totals = SeatTotals(table.g1->Result());
    EXPECT_EQ(totals.size(), 3u) << what << "\n" << table.g1->Result();
    EXPECT_EQ(SeatTotals(table.g2->Result()), totals) << what;
    EXPECT_EQ(LinesWith(table.g1->Log(), "CHECKSUM:"), LinesWith(table.g2->Log(), "CHECKSUM:")) << what;
    for (const Seat* s : {table.g1.get(), table.g2.get()}) {
        EXPECT_EQ(s->Output().find("netplay: match end"), s->Output().rfind("netplay: match end")) << what;
        EXPECT_EQ(s->Log().find("CHECKSUM-ERROR"), std::string::npos) << what;
        EXPECT_EQ(s->Log().find("Logikfehler"), std::string::npos) << what;
    }
    EXPECT_NE(table.g1->Log().find("create ERSATZHOST erfolgreich"), std::string::npos) << what;
    EXPECT_NE(table.g2->Log().find("client to ERSATZ connecten erfolgreich"), std::string::npos) << what;
}

// Ten tables, five of Zurizud and five of Skat, each host killed at once at a random move of its
// first hand: every time the first guest takes over, the second comes back to it, and the two end
// the match with one result, every move made before the loss in it.
TEST_F(LostHostProcesses, TheHostKilledAtARandomMoveTheTwoGuestsEndTheMatchAlike) {
    std::random_device device;
    std::mt19937 random(device());
    constexpr int kTables = 10;
    std::vector<Table> tables(kTables);
    std::vector<const GameKind*> games(kTables);
    std::vector<int> killAt(kTables);
    for (int t = 0; t < kTables; ++t) {
        games[t] = t % 2 == 0 ? &kZurizud : &kSkat;
        killAt[t] = std::uniform_int_distribution<int>(1, games[t]->lastKillMove)(random);
        std::printf("figures: table %d (%s) loses its host after move %d\n", t, t % 2 == 0 ? "Zurizud" : "Skat",
                    killAt[t]);
    }
    std::fflush(stdout);  // before the seats' processes are forked
    Open(tables, games);
    ASSERT_FALSE(HasFatalFailure());
    // Each host is killed once it has shown the chosen move; the guests go on meanwhile.
    std::vector<bool> killed(kTables, false);
    const bool all = WaitForCondition(
        [&] {
            for (int t = 0; t < kTables; ++t)
                if (!killed[t] &&
                    tables[t].host->Output().find("netplay: move 0." + std::to_string(killAt[t]) + " ") !=
                        std::string::npos) {
                    tables[t].host->Signal(SIGKILL);
                    killed[t] = true;
                }
            return std::all_of(killed.begin(), killed.end(), [](bool k) { return k; });
        },
        1200);
    for (int t = 0; t < kTables; ++t)
        ASSERT_TRUE(killed[t]) << "table " << t << " never came to move " << killAt[t] << "\n"
                               << Tail(tables[t].host->Output());
    ASSERT_TRUE(all);
    int resent = 0;
    for (int t = 0; t < kTables; ++t) {
        ExpectOneResult(tables[t], "table " + std::to_string(t) + ", host killed after move " +
                                       std::to_string(killAt[t]));
        // Where the two knew different numbers of moves of the hand, the comparison sent the rest.
        for (const std::string& l : LinesWith(tables[t].g1->Log(), "Zuege der Runde: hier ")) {
            int here = 0, there = 0;
            if (std::sscanf(l.c_str(), "Zuege der Runde: hier %d, dort %d", &here, &there) == 2 && here != there) {
                ++resent;
                break;
            }
        }
    }
    std::printf("figures: at %d of %d tables a move made before the loss reached only one survivor\n", resent,
                kTables);
}

// Whether a connection's records hold a join answer, and whether it gave a seat.
bool Answered(const RawPeer& p, bool& seated, std::string& text) {
    for (const TNetRecord& r : p.Records())
        if (r.kind == nkJoinAnswer) {
            seated = r.sub == 1;
            text = r.text;
            return true;
        }
    return false;
}

// While the players come back to the substitute host, a connection that never sat at the table
// asks for the lost host's seat and for the second guest's, with the rejoin mark and no token: it
// gets neither, and the second guest gets its own seat back.
TEST_F(LostHostProcesses, AStrangerAskingTheSubstituteForASeatIsRefusedAndThePlayerGetsItsSeatBack) {
    std::vector<Table> tables(1);
    OpenSkatAndKillItsHost(tables);
    ASSERT_FALSE(HasFatalFailure());
    Table& table = tables[0];
    RawPeer forSeat[2];
    const int seats[2] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(forSeat[i].Connect(kNetDefaultPort, table.substituteAddress));
        TNetRecord join = JoinRequest(seats[i], "Fremder", true);
        join.sender = GetGameIdFor(gtSkat);
        ASSERT_TRUE(forSeat[i].Send(join));
    }
    for (int i = 0; i < 2; ++i) {
        bool seated = false;
        std::string text;
        ASSERT_TRUE(PollUntil([&] { return Answered(forSeat[i], seated, text) || forSeat[i].closed; },
                              ScaledSeconds(60) * 1000))
            << "seat " << seats[i];
        EXPECT_FALSE(seated) << "a stranger took seat " << seats[i] << ": " << text;
    }
    ASSERT_TRUE(WaitForOutput(*table.g2, "netplay: recovery off", 120)) << table.g2->Output();
    EXPECT_EQ(table.g2->Output().find("netplay: lost"), std::string::npos) << table.g2->Output();
    EXPECT_NE(table.g1->Log().find("Msg abgewiesen (Platz nicht bewiesen)"), std::string::npos) << table.g1->Log();
    ExpectOneResult(table, "stranger");
}

// The substitute host stops (SIGSTOP) as soon as it has taken over and stays stopped while the
// second guest, back at it, sends keep-alives for longer than the silence limit. Woken, it drops
// nobody for its own silence: the two end the match with one result and no seat stops for good.
TEST_F(LostHostProcesses, ASubstituteStoppedPastTheSilenceLimitDropsNobodyAndTheMatchEndsAlike) {
    std::vector<Table> tables(1);
    OpenSkatAndKillItsHost(tables);
    ASSERT_FALSE(HasFatalFailure());
    Table& table = tables[0];
    table.g1->Signal(SIGSTOP);
    // The second guest's join and seven keep-alives (one every 5 s: past the 30 s silence limit)
    // wait unread at the stopped substitute.
    const bool silent = WaitForCondition(
        [&] { return UnreadBytesAt(table.substituteAddress) >= 8 * static_cast<long>(kNetRecordSize); }, 300);
    table.g1->Signal(SIGCONT);
    ASSERT_TRUE(silent) << UnreadBytesAt(table.substituteAddress) << "\n" << table.g2->Output();
    ExpectOneResult(table, "substitute stopped");
    // The second guest may leave in the last hand, having ended the match first on its machine;
    // it is not dropped before.
    const std::string out = table.g1->Output();
    const size_t dropped = out.find("netplay: seat 3 dropped");
    EXPECT_TRUE(dropped == std::string::npos || dropped > out.rfind("netplay: hand ")) << out;
    EXPECT_EQ(table.g2->Output().find("netplay: now host"), std::string::npos) << table.g2->Output();
    EXPECT_NE(table.g1->Log().find("Eigener Stillstand"), std::string::npos);
}

}  // namespace
