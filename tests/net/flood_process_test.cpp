// Seats that send more than any player could, between netplay processes on loopback: a guest
// flooding its host with moves is cut off while the honest seats lose no move, a guest's heap of
// chat reaches the others only as far as its budget goes, and a private area of the lobby is seen
// and joined only by the players who hold its key.
#include "fakelobby.h"
#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

// Two honest seats played alike (ExpectAlike), made the same moves in the same order and lost
// no move to a full queue.
void ExpectAlikeMoveForMove(const Seat& a, const Seat& b, size_t hands, const std::string& what) {
    ExpectAlike({&a, &b}, hands, what);
    const std::vector<std::string> p = MoveList(a.Output()), q = MoveList(b.Output());
    const size_t m = std::min(p.size(), q.size());
    EXPECT_GT(m, 10u) << what;
    EXPECT_EQ(std::vector<std::string>(p.begin(), p.begin() + m), std::vector<std::string>(q.begin(), q.begin() + m))
        << what;
    for (const Seat* s : {&a, &b})
        EXPECT_EQ(s->Output().find("Zu viele Nachrichten"), std::string::npos) << what;
}

class FloodProcesses : public ThreeSeatProcesses {
protected:
    // The host plays to 15000, so that the match outlasts the hands a test looks at.
    void ThreeSeats(std::vector<std::string> hostArgs, std::vector<std::string> g1Args,
                    std::vector<std::string> g2Args) {
        hostArgs.insert(hostArgs.begin(), {"--players", "3", "--points", "7"});
        ThreeSeatProcesses::ThreeSeats(hostArgs, g1Args, g2Args);
    }
};

TEST_F(FloodProcesses, AGuestFloodingMovesIsCutOffAndTheHonestSeatsLoseNoMove) {
    ThreeSeats({"--expect-seat-loss"}, {"--expect-seat-loss"}, {"--flood", "moves", "--flood-count", "200"});
    ASSERT_TRUE(WaitForOutput(*g2, "netplay: flooding", 600)) << g2->Output();
    ASSERT_TRUE(WaitForOutput(*host, "netplay: seat 3 dropped", 300)) << host->Output() << Tail(host->Log());
    EXPECT_EQ(g2->Wait(300), 5) << Tail(g2->Output());
    EXPECT_NE(g2->Output().find("netplay: dropped by the host"), std::string::npos) << Tail(g2->Output());
    EXPECT_EQ(Count(host->Log(), "h_c_close: Platz 3: "), 1u) << Tail(host->Log());
    // The honest seats play on to the next hand, move for move alike.
    ASSERT_TRUE(WaitForAllWhileRunning({host.get(), g1.get()}, "netplay: hand 1", 900))
        << Tail(host->Output()) << Tail(g1->Output());
    EXPECT_EQ(g1->Output().find("netplay: host lost"), std::string::npos);
    ExpectAlikeMoveForMove(*host, *g1, 2, "honest guest");
}

TEST_F(FloodProcesses, AGuestsHeapOfChatReachesTheOthersOnlyWithinItsBudget) {
    ThreeSeats({}, {}, {"--flood", "chat", "--flood-count", "200"});
    ASSERT_TRUE(WaitForOutput(*g2, "netplay: flooded 200", 600)) << g2->Output();
    ASSERT_TRUE(WaitForAllWhileRunning({host.get(), g1.get(), g2.get()}, "netplay: hand 1", 900))
        << Tail(host->Output()) << Tail(g1->Output()) << Tail(g2->Output());
    EXPECT_NE(host->Log().find("Chat abgewiesen (zu viel) von Platz 3"), std::string::npos) << Tail(host->Log());
    // At most the budget's lines reached the honest guest.
    size_t relayed = 0;
    for (const std::string& l : LinesWith(g1->Log(), "c_read CHATMSG"))
        relayed += l.find("FLUT ") != std::string::npos ? 1 : 0;
    EXPECT_GE(relayed, 1u);
    EXPECT_LE(relayed, static_cast<size_t>(kChatLineBurst)) << Tail(g1->Log());
    ExpectAlikeMoveForMove(*host, *g1, 2, "honest guest");
    ExpectAlikeMoveForMove(*host, *g2, 2, "chatting guest");
}

using PrivateAreaProcesses = NetProcesses;

// The host opens its table in a private area; a guest with the key finds and joins it, a player
// without a key and one with another key never see it. The key reaches the lobby server alone, in
// the requests' header, never in an address, a name or a log.
TEST_F(PrivateAreaProcesses, APrivateTableIsSeenAndJoinedOnlyWithItsKey) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    const std::string key = "Geheim7";
    Seat host(Folder("host"), {"--host", "--lobby", fake.Lobby(), "--bind", Address(1), "--players", "2", "--name",
                               "Hanna", "--private", key});
    ASSERT_TRUE(WaitForOutput(host, "netplay: lobby announced", 300)) << host.Output();
    EXPECT_NE(host.Output().find("netplay: lobby private"), std::string::npos) << host.Output();
    Seat outsider(Folder("outsider"), {"--lobby", fake.Lobby(), "--bind", Address(3), "--name", "Olga"});
    Seat stranger(Folder("stranger"),
                  {"--lobby", fake.Lobby(), "--bind", Address(4), "--name", "Sven", "--private", "Anders99"});
    Seat member(Folder("member"),
                {"--lobby", fake.Lobby(), "--bind", Address(2), "--name", "Bert", "--seed", "2", "--private", key});
    ASSERT_TRUE(WaitForOutput(host, "netplay: started", 600)) << host.Output() << member.Output();
    ASSERT_TRUE(WaitForOutput(member, "netplay: started", 300)) << member.Output();
    // Each of the others asks for the game list once more after the table was playing.
    for (const Seat* s : {&outsider, &stranger}) {
        const size_t asked = Count(s->Output(), "netplay: lobby refresh ");
        ASSERT_TRUE(WaitForCondition([&] { return Count(s->Output(), "netplay: lobby refresh ") > asked; }, 300))
            << s->Output();
        for (const std::string& row : Quoted(s->Output(), "lobby list"))
            EXPECT_EQ(row.find(Address(1)), std::string::npos) << row;
        EXPECT_EQ(s->Output().find("netplay: seats 2"), std::string::npos) << s->Output();
    }
    // The member saw the table in its list and sat down at it.
    const std::vector<std::string> listed = Quoted(member.Output(), "lobby list");
    ASSERT_FALSE(listed.empty()) << member.Output();
    EXPECT_EQ(listed.back().rfind(Address(1) + " ", 0), 0u) << listed.back();
    const std::string log = fake.Log();
    EXPECT_NE(log.find("ACTION=CREATE&PARAM1=1 key=" + key), std::string::npos) << log;
    EXPECT_EQ(Count(log, key), Count(log, " key=" + key)) << log;
    EXPECT_EQ(Count(log, "Anders99"), Count(log, " key=Anders99")) << log;
    for (const Seat* s : {&host, &member, &outsider, &stranger}) {
        EXPECT_EQ(s->Log().find(key), std::string::npos) << s->Log();
        EXPECT_EQ(s->Output().find(key), std::string::npos) << s->Output();
    }
}

}  // namespace
