// Network games through the Internet lobby, between netplay processes on loopback: arranged by the
// fake HTTP lobby (the host announces its table, the guest finds it in the game list because its
// host answered the probe, and joins it directly), or played at a table of the fake relay (every
// player is the relay's client, the lowest seat acts as the host). Each pair plays a hand to the
// same checksum.
#include "fakelobby.h"
#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

using LobbyProcesses = NetProcesses;

TEST_F(LobbyProcesses, AGuestFindsTheAnnouncedTableInTheGameListAndTheyPlayAHand) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    // Two more tables whose hosts are gone: the guest's list probes three hosts.
    fake.Set("games", Address(7) + "|0|0|0|weg|#" + Address(8) + "|0|0|0|weg|#");
    Seat host(Folder("host"), {"--host", "--lobby", fake.Lobby(), "--bind", Address(1), "--players", "2", "--name",
                               "Hanna"});
    ASSERT_TRUE(WaitForOutput(host, "netplay: lobby announced", 300)) << host.Output();
    Seat guest(Folder("guest"), {"--lobby", fake.Lobby(), "--bind", Address(2), "--name", "Bert", "--seed", "2"});
    ASSERT_TRUE(WaitForOutput(host, "netplay: started", 600)) << host.Output() << guest.Output();

    // The guest saw the host's table with the description its probe read, and joined that one.
    const std::vector<std::string> listed = Quoted(guest.Output(), "lobby list");
    ASSERT_GE(listed.size(), 3u) << guest.Output();
    const std::vector<std::string> last(listed.end() - 3, listed.end());
    EXPECT_EQ(last[0].rfind(Address(1) + " Hannas Spiel", 0), 0u) << last[0];
    EXPECT_EQ(last[1], Address(7) + " (SCHLECHTE/KEINE VERBINDUNG)");
    EXPECT_EQ(last[2], Address(8) + " (SCHLECHTE/KEINE VERBINDUNG)");
    // What the lobby's requests take against a server at hand: neither waits for a time-out.
    for (const std::string& line : LinesWith(host.Output() + guest.Output(), "netplay: lobby "))
        if (line.find(" ms") != std::string::npos)
            std::printf("%s\n", line.c_str());
    const std::vector<std::string> refresh = LinesWith(guest.Output(), "netplay: lobby refresh ");
    ASSERT_FALSE(refresh.empty());
    EXPECT_LT(std::atoi(refresh.back().c_str() + refresh.back().find("refresh ") + 8), 5400) << refresh.back();
    const std::string log = fake.Log();
    EXPECT_NE(log.find("ACTION=CREATE&PARAM1=1"), std::string::npos) << log;
    EXPECT_NE(log.find("ACTION=GET_GAMELIST&PARAM1=1"), std::string::npos) << log;

    ExpectTheSameFirstHand(host, guest);
}

TEST_F(LobbyProcesses, TwoPlayersPlayAHandAtARelayedTable) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    const std::string server = "server:127.0.0.1:" + std::to_string(fake.relayPort);
    Seat host(Folder("host"), {"--host", "--lobby", server, "--bind", Address(1), "--players", "2", "--name", "Hanna"});
    ASSERT_TRUE(WaitForOutput(host, "netplay: lobby announced", 300)) << host.Output();
    Seat guest(Folder("guest"), {"--lobby", server, "--bind", Address(2), "--name", "Bert", "--seed", "2"});
    ASSERT_TRUE(WaitForOutput(host, "netplay: started", 600)) << host.Output() << guest.Output();
    // The relay listed the table by its opener; both sat at it through the relay.
    EXPECT_NE(guest.Output().find("netplay: lobby list \"Hanna|1/2\""), std::string::npos) << guest.Output();
    EXPECT_NE(fake.Log().find("relay JOIN -1 room 1 by Hanna"), std::string::npos) << fake.Log();
    EXPECT_NE(fake.Log().find("relay JOIN 7 room 1 by Bert"), std::string::npos);
    ExpectTheSameFirstHand(host, guest);
}

}  // namespace
