// The lobby's secrets and lists: the private area's key is in no name and no address and reaches
// the lobby server alone; the server list and the game list aim the program only at a few plain
// hosts of their own entries.
#include <gtest/gtest.h>

#include <thread>

#include "fakelobby.h"
#include "net/httpserver.h"
#include "shell/diagcreate.h"
#include "shell/lobbydlg.h"
#include "shell/netgamedlg.h"
#include "shell/unit1.h"
#include "tests/net/nettest.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

// Hits may overlap, since the search resumes one character after the last hit: "aa" is found twice
// in "aaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A lobby client against the fake lobby, its dialogs reduced to what the tests read.
struct Client {
    // The callbacks capture this and write into the members below, so a Client must stay where it
    // was built; a copy's callbacks would still fill the first object.
    explicit Client(const std::string& serverList) : server(false, {"serverlist:" + serverList}, "", "zurizud") {
        server.pump = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
        server.quitting = [] { return false; };
        server.logSink = [this](const std::string& line) { log += line + "\n"; };
        server.gameId = [] { return std::string("ZZ004"); };
        server.languageIndex = [] { return 1; };
        server.ui.Fragment = [](const std::string& key) { return key; };
        // Read at the moment of the call, so a test picks another row just by changing selected.
        server.ui.SelectedRow = [this] { return selected; };
        server.ui.ConnectTo = [this](const std::string& a) { connected.push_back(a); };
        // Only records the hosts of the latest call; nothing is contacted and both result lists
        // stay as they were passed in.
        server.ui.ProbeHosts = [this](const std::vector<std::string>& hosts, int, std::vector<std::string>&,
                                      std::vector<std::string>&) { probed = hosts; };
    }
    THTTPServer server;
    std::string log;
    int selected = 1;
    std::vector<std::string> connected, probed;
};

TEST(LobbyGuard, APlainHostIsANameOrAddressWithNothingElse) {
    for (const char* good : {"127.0.0.1", "lobby.example.org", "host-2"})
        EXPECT_TRUE(LobbyPlainHost(good)) << good;
    for (const char* bad : {"", "127.0.0.1:22", "http://127.0.0.1", "a/b", "-x", ".x", "a b", "a@b", "a\\b"})
        EXPECT_FALSE(LobbyPlainHost(bad)) << bad;
    // Letters alone are allowed characters, so only the length of 65 can be what refuses this one.
    EXPECT_FALSE(LobbyPlainHost(std::string(65, 'a')));
}

TEST(LobbyGuard, AConnectAsksOnlyAFewServersAndNoRelayAtAnOddAddress) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    // Two entries to be discarded. The first has a path and a port in its address; the second has
    // a plain host, so its refusal must come from another field.
    std::string list = "127.0.0.1/x:80|3|9|60|Pfad|#127.0.0.1|3|9|65535|Hoch|#";
    // Each usable entry gets its own number at the end of the address, so the fake's log shows
    // which ones were asked.
    for (int i = 1; i <= 6; ++i)
        list += fake.Lobby() + std::to_string(i) + "|0|9|0|Server " + std::to_string(i) + "|#";
    fake.Set("serverlist", list);
    // No server accepts with this answer, so the client keeps moving on and only the cap on tries
    // ends the search.
    fake.Set("state", "NEIN");
    Client c(fake.Lobby());
    c.server.ConnectLobby(1);
    EXPECT_EQ(c.server.state, lsNotConnected);
    const std::string log = fake.Log();
    EXPECT_EQ(Count(log, "ACTION=GET_STATE\n"), kLobbyServerTries) << log;
    EXPECT_EQ(log.find("relay"), std::string::npos) << log;
    // The fourth usable entry lies past the cap, although nothing is wrong with its address.
    EXPECT_EQ(log.find("/lobby4?"), std::string::npos) << log;
    // One line for each of the two bad entries at the head of the list.
    EXPECT_EQ(Count(c.log, "Servereintrag verworfen"), 2);
}

TEST(LobbyGuard, TheGameListProbesAFewPlainHostsAndJoinsOnlyAPlainHost) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    std::string games = "127.0.0.1:22|0|0|0|Port|#http://127.0.0.9/|0|0|0|Seite|#";
    // The remainder makes repeats: i = 1 to 9 gives the endings 2 to 10, i = 10 gives 1, and i =
    // 11 and 12 give 2 and 3 again. Twelve entries thus name ten hosts.
    for (int i = 1; i <= 12; ++i)
        games += "127.0.0." + std::to_string(i % 10 + 1) + "|0|0|0|Tisch|#";
    fake.Set("games", games);
    Client c(fake.Lobby());
    c.server.ConnectLobby(1);
    ASSERT_EQ(c.server.state, lsWelcome);
    c.server.ReturnToPreviousState();
    c.server.WelcomeAccepted("Anna");
    c.server.EnterRoom(0);
    ASSERT_EQ(c.server.state, lsInRoom);
    // 2 + 12 entries: bad addresses and repeats keep their rows in the list, and are left out only
    // when hosts are probed or joined.
    ASSERT_EQ(c.server.gameList.count, 14);
    EXPECT_EQ(c.probed.size(), static_cast<size_t>(kLobbyProbeMax));
    for (size_t i = 0; i < c.probed.size(); ++i) {
        EXPECT_TRUE(LobbyPlainHost(c.probed[i])) << c.probed[i];
        EXPECT_EQ(std::count(c.probed.begin(), c.probed.end(), c.probed[i]), 1) << c.probed[i];
    }
    c.selected = 1;  // "127.0.0.1:22"
    c.server.ListAction(1);
    c.selected = 2;  // "http://127.0.0.9/"
    c.server.ListAction(1);
    EXPECT_TRUE(c.connected.empty());
    EXPECT_EQ(c.server.state, lsInRoom);
    // Rows count from 1 and include the two refused ones, so row 3 is the entry made with i = 1,
    // which is 127.0.0.2.
    c.selected = 3;
    c.server.ListAction(1);
    EXPECT_EQ(c.connected, std::vector<std::string>{"127.0.0.2"});
}

// The welcome's "OK" with the private box ticked: the name of the table's seat and the lobby name
// carry no key; the key reaches the lobby server in a header, never in an address.
TEST(LobbyGuard, ThePrivateKeyIsInNoNameAndReachesOnlyTheLobbyServer) {
    TempProgramFolder folder{true};
    RecordingMessageSink sink;
    LoggedNetz net{"Hanna"};
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    {
        std::unique_ptr<Tglapp> app = HeadlessMainForm();
        Netz() = &net.netz;
        InstallLobbyNetHooks(net.netz);
        const TShellDialogs& s = ShellDialogs();
        // Must be set before the menu event below, which brings up the lobby client that is to
        // talk to the fake.
        app->Args = {"serverlist:" + fake.Lobby()};
        app->SetElementText(s.netTable, s.netNameField, 0, "Hanna");
        app->OnEvent(s.newGameMenu, s.newGameInternet);
        ASSERT_NE(HTTPServer(), nullptr);
        ASSERT_EQ(HTTPServer()->state, lsWelcome);
        app->SetChecked(s.netHost, s.netHostPrivate, true);
        app->SetElementText(s.netHost, s.netHostKey, 0, "Geheim7");
        app->OnEvent(s.netHost, app->ElementByCaption(s.netHost, "OK"));
        EXPECT_EQ(HTTPServer()->state, lsInRoom);
        EXPECT_EQ(net.netz.playerName, "Hanna");
        EXPECT_EQ(HTTPServer()->lobbyName, "Hanna");
        // The client goes while the form and the network object still exist, and the global
        // pointer is cleared before net ends.
        FreeLobbyClient();
        Netz() = nullptr;
    }
    const std::string log = fake.Log();
    EXPECT_NE(log.find("ACTION=GET_GAMELIST&PARAM1=1&"), std::string::npos) << log;
    // The seven characters of the key arrive filled up with three escaped spaces, ten in all.
    EXPECT_NE(log.find(" key=Geheim7%20%20%20"), std::string::npos) << log;
    // Equal counts mean that each appearance of the key directly follows " key="; one in an
    // address or a name would raise only the left side. The check before it rules out that both
    // are zero.
    EXPECT_EQ(Count(log, "Geheim7"), Count(log, " key=Geheim7")) << log;
    for (const std::string& l : net.log)
        EXPECT_EQ(l.find("Geheim7"), std::string::npos) << l;
}

}  // namespace
