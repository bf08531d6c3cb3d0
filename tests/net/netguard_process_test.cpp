// A table no single peer can break, between netplay processes on loopback: a guest's records that
// only the host may send, a guest's moves that no prompt takes, a guest that sends keep-alives and
// no move, and a guest that comes back after the host dropped it.
#include <algorithm>

#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

// What a seat printed after the first line holding a text ("" when there is none).
std::string After(const std::string& output, const std::string& text) {
    const size_t at = output.find(text);
    return at == std::string::npos ? std::string() : output.substr(at);
}

class NetGuardProcesses : public ThreeSeatProcesses {
protected:
    // The host plays to 15000, so that the match outlasts the hands a test looks at.
    void ThreeSeats(std::vector<std::string> hostArgs, std::vector<std::string> g1Args,
                    std::vector<std::string> g2Args) {
        hostArgs.insert(hostArgs.begin(), {"--players", "3", "--points", "7"});
        ThreeSeatProcesses::ThreeSeats(hostArgs, g1Args, g2Args);
    }
};

TEST_F(NetGuardProcesses, AGuestsHostOnlyRecordsAreRefusedNotRelayedAndTheMatchGoesOnAlike) {
    ThreeSeats({}, {"--forge", "records"}, {});
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: forged 5 records", 600)) << g1->Output();
    // The host's own pile of this hand went out again: 108 cards behind the count.
    EXPECT_NE(g1->Output().find("(pile of 111)"), std::string::npos) << g1->Output();
    ASSERT_TRUE(WaitForAllWhileRunning({host.get(), g1.get(), g2.get()}, "netplay: hand 1", 900))
        << host->Output() << g1->Output() << g2->Output();
    // One line each on the host, and nothing of them reached the other guest.
    EXPECT_EQ(Count(host->Log(), "Msg abgewiesen (nur vom Host): "), 5u) << host->Log();
    const std::string other = g2->Log();
    EXPECT_EQ(other.find("_STAPEL(11): 000.."), std::string::npos);
    EXPECT_EQ(other.find("FORGED"), std::string::npos);
    EXPECT_EQ(other.find("c_read _BLOCKMSG"), std::string::npos);
    EXPECT_EQ(other.find("Stapel abgewiesen"), std::string::npos);
    // Every pile the other guest read is a new shuffle of the host's, one per hand: none came twice.
    std::vector<std::string> piles = LinesWith(other, "c_read _STAPEL");
    for (std::string& p : piles)
        p = p.substr(p.find("c_read _STAPEL"));
    std::sort(piles.begin(), piles.end());
    EXPECT_EQ(std::adjacent_find(piles.begin(), piles.end()), piles.end()) << other;
    EXPECT_LE(piles.size(), Count(g2->Output(), "netplay: hand ") + 1) << other;
    ExpectAlike({host.get(), g1.get()}, 2, "forger");
    ExpectAlike({host.get(), g2.get()}, 2, "other guest");
}

TEST_F(NetGuardProcesses, AGuestsInvalidMovesNeverReachAnotherGuest) {
    ThreeSeats({}, {"--forge", "moves"}, {});
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: forged 7 moves", 600)) << g1->Output();
    // The host checks each against its table and refuses all seven.
    ASSERT_TRUE(WaitForCondition([&] { return Count(host->Log(), "Zug verworfen (Code ") >= 7; }, 120)) << host->Log();
    ASSERT_TRUE(WaitForAllWhileRunning({host.get(), g1.get(), g2.get()}, "netplay: hand 1", 900))
        << host->Output() << g1->Output() << g2->Output();
    EXPECT_EQ(Count(host->Log(), "Zug verworfen (Code "), 7u) << host->Log();
    const std::string other = g2->Log();
    EXPECT_EQ(other.find("4711"), std::string::npos) << other;
    EXPECT_EQ(other.find("Zug verworfen"), std::string::npos) << other;
    ExpectAlike({host.get(), g2.get()}, 2, "other guest");
    ExpectAlike({host.get(), g1.get()}, 2, "forger");
}

// The guest holds its first turn with no move at all (its own limit is off), sending keep-alives:
// the host moves for it after "5 Sek. pro Zug" and the grace, and the guest follows that move.
TEST_F(NetGuardProcesses, AGuestThatSendsKeepAlivesAndNoMoveIsPlayedForAfterTheLimit) {
    host = Start("host", {"--host", "--bind", Address(1), "--players", "2", "--time-limit", "2", "--points", "7"});
    ASSERT_TRUE(WaitForOutput(*host, "netplay: seats", 120)) << host->Output();
    g1 = Start("g1", {"--join", Address(1), "--bind", Address(2), "--seed", "2", "--stall-turn", "0"});
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: stall turn", 600)) << g1->Output();
    // The host's move for seat 2 reaches the stalled guest, and the turn passes on to seat 1.
    ASSERT_TRUE(WaitForCondition(
        [&] {
            const std::string rest = After(g1->Output(), "netplay: stall turn");
            const size_t moved = rest.find(" by 2 at ");
            return moved != std::string::npos && rest.find("netplay: turn 1", moved) != std::string::npos;
        },
        120))
        << host->Output() << g1->Output();
    EXPECT_EQ(Count(host->Log(), "Zeitlimit von Platz 2 abgelaufen"), 1u) << host->Log();
    EXPECT_NE(g1->Log().find("REFRESHMSG"), std::string::npos) << "the stalled guest sent no keep-alive";
    // Both tables then play the same moves on.
    const size_t seen = MoveList(g1->Output()).size();
    ASSERT_TRUE(WaitForCondition([&] { return MoveList(g1->Output()).size() >= seen + 6 && MoveList(host->Output()).size() >= seen + 6; },
                        300))
        << host->Output() << g1->Output();
    const std::vector<std::string> a = MoveList(host->Output()), b = MoveList(g1->Output());
    const size_t n = std::min(a.size(), b.size());
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + n), std::vector<std::string>(b.begin(), b.begin() + n));
    EXPECT_EQ(g1->Log().find("Logikfehler"), std::string::npos);
}

// A guest stopped until the host drops it, then resumed: it reads the host's notice, leaves the
// table without opening one of its own (as the substitute host too), and the table plays on.
class NetGuardDropped : public NetGuardProcesses, public ::testing::WithParamInterface<int> {};

TEST_P(NetGuardDropped, AGuestDroppedByTheHostLeavesAndExactlyOneTableGoesOn) {
    const int seat = GetParam();
    ThreeSeats({"--expect-seat-loss"}, {"--expect-seat-loss", "--expect-host-loss"},
               {"--expect-seat-loss", "--expect-host-loss"});
    Seat& victim = seat == 2 ? *g1 : *g2;
    Seat& other = seat == 2 ? *g2 : *g1;
    ASSERT_TRUE(WaitForOutput(*host, "netplay: move 0.3 ", 600)) << host->Output();
    victim.Signal(SIGSTOP);
    const std::string dropped = "netplay: seat " + std::to_string(seat) + " dropped";
    ASSERT_TRUE(WaitForOutput(*host, dropped, 120)) << host->Output();
    EXPECT_NE(host->Log().find("send_msg _DROPPED(" + std::to_string(seat) + ")"), std::string::npos) << host->Log();
    victim.Signal(SIGCONT);
    EXPECT_EQ(victim.Wait(120), 5) << victim.Output();
    EXPECT_NE(victim.Output().find("netplay: dropped by the host"), std::string::npos) << victim.Output();
    EXPECT_EQ(victim.Output().find("netplay: now host"), std::string::npos) << victim.Output();
    EXPECT_EQ(victim.Log().find("ERSATZHOST"), std::string::npos) << victim.Log();
    EXPECT_EQ(victim.Output().find("match 1 done"), std::string::npos) << victim.Output();
    ASSERT_TRUE(WaitForAllWhileRunning({host.get(), &other}, "netplay: hand 1", 900))
        << host->Output() << other.Output();
    EXPECT_EQ(other.Output().find("netplay: host lost"), std::string::npos) << other.Output();
    ExpectAlike({host.get(), &other}, 2, "dropped seat " + std::to_string(seat));
}

// The seat totals a seat wrote to its result file ("seat total" lines).
std::vector<std::string> Totals(const Seat& seat) {
    std::vector<std::string> out;
    for (const std::string& l : Lines(seat.Result()))
        if (!l.empty() && l.find_first_not_of("0123456789 -") == std::string::npos)
            out.push_back(l);
    return out;
}

// A guest stopped until the host drops it, then resumed: it joins the same host again, first with a
// spoilt token (refused, the match goes on), then with its own. The computer plays its seat to the
// end of the hand; at the next hand the seat is its player's again, and all three machines play the
// match to the same end. The match runs to 2500 (the driver's default), three players.
TEST_F(ThreeSeatProcesses, ADroppedGuestRejoinsItsSeatAtTheNextHandAndTheMatchEndsAlike) {
    ThreeSeats({"--expect-seat-loss"}, {"--expect-seat-loss", "--expect-host-loss"},
               {"--expect-seat-loss", "--expect-host-loss", "--rejoin", "wrong-first"});
    ASSERT_TRUE(WaitForOutput(*host, "netplay: move 0.3 ", 600)) << host->Output();
    g2->Signal(SIGSTOP);
    ASSERT_TRUE(WaitForOutput(*host, "netplay: seat 3 dropped", 120)) << host->Output();
    g2->Signal(SIGCONT);
    ASSERT_TRUE(WaitForOutput(*g2, "netplay: rejoined seat 3", 300)) << g2->Output() << host->Log();
    EXPECT_NE(g2->Output().find("netplay: rejoin refused"), std::string::npos) << g2->Output();
    EXPECT_EQ(host->Wait(1200), 0) << host->Output();
    EXPECT_EQ(g1->Wait(300), 0) << g1->Output();
    EXPECT_EQ(g2->Wait(300), 0) << g2->Output();
    for (const Seat* s : {host.get(), g1.get(), g2.get()}) {
        EXPECT_NE(s->Output().find("match 1 done"), std::string::npos) << s->Output();
        EXPECT_EQ(s->Log().find("CHECKSUM-ERROR"), std::string::npos) << s->Log();
        EXPECT_EQ(s->Log().find("Logikfehler"), std::string::npos);
    }
    // One line for the wrong token; the right one gave the seat back once.
    const std::string hostLog = host->Log();
    EXPECT_EQ(Count(hostLog, "Msg abgewiesen (Platz nicht zurueckgegeben)"), 1u) << hostLog;
    EXPECT_EQ(Count(hostLog, "Platz 3 zurueck: "), 1u) << hostLog;
    // The same final totals everywhere.
    const std::vector<std::string> totals = Totals(*host);
    EXPECT_EQ(totals.size(), 3u) << host->Result();
    EXPECT_EQ(Totals(*g1), totals);
    EXPECT_EQ(Totals(*g2), totals);
    // Back at its seat the guest played its own moves, and every hand summary it wrote from then
    // on is the host's of that hand.
    const std::string back = After(g2->Log(), "Spielstand uebernommen");
    ASSERT_FALSE(back.empty()) << g2->Log();
    EXPECT_NE(back.find("send_msg CGINPUT"), std::string::npos) << back;
    const std::vector<std::string> own = LinesWith(back, ". CHECKSUM:");
    EXPECT_GE(own.size(), 1u) << back;
    for (const std::string& line : own)
        EXPECT_NE(hostLog.find(line), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(SubstituteAndOrdinary, NetGuardDropped, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("Substitute") : std::string("OrdinaryGuest");
                         });

}  // namespace
