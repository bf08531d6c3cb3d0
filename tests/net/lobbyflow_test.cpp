// The lobby flow against the fake lobby: connect, welcome, rooms, games, announcing, keep-alive,
// leaving, and the server list's special entries.
#include <gtest/gtest.h>

#include <thread>

#include "fakelobby.h"
#include "net/httpserver.h"
#include "net/netoptions.h"
#include "platform/ticks.h"

namespace {

// Wires a lobby client to callbacks that record what it shows and asks. The lambdas capture this,
// so a Flow has to stay where it was built and must not be copied or moved.
struct Flow {
    explicit Flow(const std::vector<std::string>& args, const std::string& host = "")
        : server(false, args, host, "zurizud") {
        THTTPServer& s = server;
        s.pump = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
        s.quitting = [] { return false; };
        s.logSink = [this](const std::string& line) { log += line + "\n"; };
        s.gameId = [] { return std::string("ZZ004"); };
        s.languageIndex = [] { return 1; };
        TLobbyUi& ui = s.ui;
        // Text keys come back unchanged, so expected texts start with the key itself: "f_raeume"
        // and the server name give "f_raeumeTestlobby:".
        ui.Fragment = [](const std::string& key) { return key; };
        // Stores the client's state at the moment of each info, not the text. That is how a test
        // can see a passing state such as lsConnecting after ConnectLobby has already moved on.
        ui.ShowInfo = [this](const std::string&) { states.push_back(server.state); };
        ui.OpenWelcome = [this](const std::string&, const std::string& text) { welcome = text; };
        ui.SetLobbyRows = [this](const std::vector<std::string>& r) { rows = r; };
        ui.SetLobbyStatus = [this](const std::string& t) { status = t; };
        ui.SelectedRow = [this] { return selected; };
        ui.AskYesNo = [this](const std::string&, const std::string&) { return yes; };
        ui.AskMessage = [this](int) { return yes; };
        ui.OpenUrl = [this](const std::string& url) { opened.push_back(url); };
        // One member drives both hooks: a non-empty password also switches private games on.
        ui.PrivateGames = [this] { return !password.empty(); };
        ui.Password = [this] { return password; };
        ui.ProbeHosts = [](const std::vector<std::string>& hosts, int, std::vector<std::string>& d,
                           std::vector<std::string>& a) {
            for (const std::string& h : hosts)
                if (h == "127.0.0.1") {
                    a.push_back(h);
                    d.push_back("Zurizud 1/2");
                }
        };
    }
    // Compares whole entries, so "message 28" is not satisfied by a "netmessage" call or a longer
    // text.
    bool Called(const std::string& call) const {
        return std::find(server.uiCalls.begin(), server.uiCalls.end(), call) != server.uiCalls.end();
    }
    THTTPServer server;
    std::vector<int> states;
    std::string welcome, status, log, password;
    std::vector<std::string> rows, opened;
    int selected = 1;
    bool yes = false;
};

// Undoes percent encoding: "a%20b" becomes "a b". A "%" with fewer than two characters after it is
// copied as it stands, while one followed by no hex digit makes std::stoi throw.
std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

TEST(LobbyFlow, WalksFromConnectToDisconnect) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    Flow f({"serverlist:" + fake.Lobby()});
    THTTPServer& s = f.server;
    // The call returns with the welcome already reached, so the state can be checked without
    // waiting.
    s.ConnectLobby(1);
    ASSERT_EQ(s.state, lsWelcome);
    EXPECT_EQ(f.states.front(), lsConnecting);
    EXPECT_EQ(s.serverName, "Testlobby");
    EXPECT_EQ(s.serverFlags, "Z");
    EXPECT_EQ(LobbyServerFlags(), "Z");
    EXPECT_NE(f.welcome.find("f_willkommenTestlobby\"."), std::string::npos);

    // The tests that go past the welcome make these two calls in this order, first closing the
    // welcome state, then passing the player's name on.
    s.ReturnToPreviousState();
    s.WelcomeAccepted("Anna");
    EXPECT_EQ(s.state, lsConnected);
    EXPECT_EQ(f.rows, (std::vector<std::string>{"Lounge|Plaudern||", "Turnier|x|Ernst|"}));
    EXPECT_EQ(f.status, "f_raeumeTestlobby:");

    s.ListAction(1);  // enter the first room
    EXPECT_EQ(s.state, lsInRoom);
    EXPECT_EQ(s.roomId, 1);
    EXPECT_TRUE(f.rows.empty());
    EXPECT_EQ(f.status, "f_spielevonLounge:");

    s.ListAction(2);  // announce a table
    EXPECT_EQ(s.state, lsInGame);
    EXPECT_TRUE(s.hosting);
    EXPECT_TRUE(f.Called("host"));

    // Keep-alive with an interval of 9 s: nothing after 9 whole seconds, the table again after 10.
    const auto creates = [&] {
        // Counts the announcements in the fake's log. Opening the table has already left one, so a
        // Tick that sends nothing keeps the count at 1.
        const std::string log = fake.Log();
        size_t n = 0;
        for (size_t p = log.find("CREATE"); p != std::string::npos; p = log.find("CREATE", p + 1))
            ++n;
        return n;
    };
    ASSERT_EQ(s.keepAliveInterval, 9);
    // Moving the stamp back replaces the wait. 9900 ms make 9 whole seconds, which is not more
    // than the interval of 9, and leave 100 ms for Tick to run before the tenth second is full.
    s.keepAliveStamp = plat::GetTickCount() - 9900;
    s.Tick();
    EXPECT_EQ(creates(), 1u);
    s.keepAliveStamp = plat::GetTickCount() - 10000;
    s.Tick();
    EXPECT_EQ(creates(), 2u);

    // Each LeaveGame climbs one level: from the game to the room, to the room list, and then out
    // of the lobby.
    s.LeaveGame();
    EXPECT_EQ(s.state, lsInRoom);
    EXPECT_FALSE(s.hosting);
    EXPECT_NE(fake.Log().find("CLOSE&PARAM1=1"), std::string::npos);
    s.LeaveGame();
    EXPECT_EQ(s.state, lsConnected);
    s.LeaveGame();
    EXPECT_EQ(s.state, lsNotConnected);
    EXPECT_TRUE(f.Called("lobby closed"));
    // The added newline lets the search find a CLOSE without parameters even at the log's very
    // end. The table's own CLOSE goes on with "&PARAM1=1" and cannot match.
    const std::string log = fake.Log() + "\n";
    EXPECT_NE(log.find("ACTION=CLOSE\n"), std::string::npos);
    EXPECT_NE(log.find("GET_STATE2&LOCAL=1&IDF=ZZ004"), std::string::npos);
}

TEST(LobbyFlow, GameListShowsProbedHostsAndDeadOnes) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    // This address never answers the probe, so its row must carry the bad connection note instead
    // of a description.
    fake.Set("games", "10.255.255.1|0|0|0|x|#");
    Flow f({"serverlist:" + fake.Lobby()});
    THTTPServer& s = f.server;
    s.ConnectLobby(1);
    s.ReturnToPreviousState();
    s.WelcomeAccepted("Anna");
    // Another player hosts in room 1 from this same address.
    std::string body;
    // Sent past the client, straight to the fake, so the client does not count as hosting. It has
    // to come before the room is entered, because entering fetches the game list. The reply is not
    // looked at.
    plat::HttpGet(fake.Lobby() + "?ACTION=CREATE&PARAM1=1", plat::HttpGetOptions(), body);
    s.ListAction(1);
    EXPECT_EQ(f.rows, (std::vector<std::string>{"127.0.0.1 Zurizud 1/2", "10.255.255.1 (SCHLECHTE/KEINE VERBINDUNG)"}));
}

TEST(LobbyFlow, PrivateKeyReachesTheLobbyAndNoLog) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    Flow f({"serverlist:" + fake.Lobby()});
    f.password = "a &#b";
    THTTPServer& s = f.server;
    s.ConnectLobby(1);
    s.ReturnToPreviousState();
    s.WelcomeAccepted("Anna");
    // With a password set, accepting the welcome leads straight into a room, with no ListAction in
    // between.
    EXPECT_EQ(s.state, lsInRoom);
    // The key is in no name and no address: it reaches the lobby server in the request's header.
    EXPECT_EQ(s.lobbyName, "Anna");
    const std::string log = fake.Log();
    const size_t p = log.find("GET_GAMELIST&PARAM1=");
    // Stops here if the request was not logged, since substr with npos would throw.
    ASSERT_NE(p, std::string::npos);
    const std::string line = log.substr(p, log.find('\n', p) - p);
    // 20 is the length of "GET_GAMELIST&PARAM1=", so this cuts out the room number up to the next
    // "&".
    EXPECT_EQ(line.substr(20, line.find('&', 20) - 20), "1") << line;
    const size_t k = line.find(" key=");
    ASSERT_NE(k, std::string::npos) << line;
    const std::string key = line.substr(k + 5);
    // The five characters of the password arrive filled up with spaces to ten, which is also the
    // number of asterisks in the status below.
    EXPECT_EQ(Decode(key), "a &#b     ");
    // Searches what was logged before the request and the request's line up to the key, decoded so
    // that an encoded password would be found too.
    for (const std::string& l : {log.substr(0, p), line.substr(0, k)})
        EXPECT_EQ(Decode(l).find("a &#b"), std::string::npos) << l;
    EXPECT_EQ(f.status, "f_spieleprivat**********:");
    EXPECT_EQ(f.log.find("a &#b"), std::string::npos);
    // The encoded form is looked for as well, because the plain search above would miss it.
    EXPECT_EQ(f.log.find(key), std::string::npos);
    for (const std::string& call : s.uiCalls)
        EXPECT_EQ(call.find("a &#b"), std::string::npos) << call;
}

TEST(LobbyFlow, DirectServerIsARelayEntry) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    // "server:" names one host and port directly, where "serverlist:" gives the address of a list
    // to fetch.
    Flow f({"server:127.0.0.1:" + std::to_string(fake.relayPort)});
    THTTPServer& s = f.server;
    s.ConnectLobby(1);
    EXPECT_EQ(s.state, lsWelcome);
    EXPECT_EQ(s.transportMode, tmRelay);
    EXPECT_EQ(s.relayPort, fake.relayPort);
    EXPECT_EQ(s.keepAliveInterval, 9);
    EXPECT_EQ(s.serverAddress, "127.0.0.1");
    EXPECT_NE(fake.Log().find("relay GET_STATE "), std::string::npos);
    // The lists come over the relay as over HTTP.
    s.ReturnToPreviousState();
    s.WelcomeAccepted("Anna");
    EXPECT_EQ(f.rows, (std::vector<std::string>{"Lounge|Plaudern||", "Turnier|x|Ernst|"}));
}

TEST(LobbyFlow, ServerListSpecialEntries) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    // An empty list stands for the fake's ordinary entry, so that state and state2 decide the
    // outcome: "!Wartung" shows its text without the mark, "*voll" ends in message 28. The field
    // yes answers the questions asked.
    struct Case {
        std::string list, state, state2;
        bool yes;
        std::string call;  // expected in the client's calls
        std::vector<std::string> opened;
    } cases[] = {
        // A page entry with interval 11 asks; no opens nothing, yes opens the web address.
        {"http://example.org/news|20|11|0|Neuigkeiten|#", "OK", "", false, "ask Neuigkeiten", {}},
        {"http://example.org/news|20|11|0|Neuigkeiten|#", "OK", "", true, "ask Neuigkeiten", {"http://example.org/news"}},
        {"file:///etc/passwd|20|11|0|Neuigkeiten|#", "OK", "", true, "ask Neuigkeiten", {}},
        // With interval 10 the entry is skipped: no server, message 28.
        {"http://example.org/news|20|10|0|Neuigkeiten|#", "OK", "", true, "message 28", {}},
        {"", "OK", "*voll", false, "message 28", {}},
        {"", "BANNED", "", true, "help eula", {}},
        {"", "NEIN", "!Wartung", false, "box Wartung", {}},
        {"SELF|10|11|0|Heute geschlossen|#", "OK", "", false, "box Heute geschlossen", {}},
    };
    for (const Case& c : cases) {
        const std::string self = fake.Lobby() + "|0|9|0|Testlobby|#";
        // The fake is shared by all cases, so the three settings are written anew each round; the
        // Flow is new each time and starts with no recorded calls.
        fake.Set("serverlist", c.list.empty() ? self : c.list);
        fake.Set("state", c.state);
        fake.Set("state2", c.state2);
        Flow f({"serverlist:" + fake.Lobby()});
        f.yes = c.yes;
        f.server.ConnectLobby(1);
        EXPECT_EQ(f.server.state, lsNotConnected) << c.list << c.state << c.state2;
        EXPECT_TRUE(f.Called(c.call)) << c.call;
        EXPECT_EQ(f.opened, c.opened) << c.list;
    }
    // A server entry naming a file is never asked.
    fake.Set("serverlist", "file:///etc/passwd|0|9|0|Datei|#");
    // Earlier cases did ask for the state, so their requests must leave the log before the last
    // check can mean anything.
    fake.Set("clearlog", "1");
    Flow f({"serverlist:" + fake.Lobby()});
    f.server.ConnectLobby(1);
    EXPECT_TRUE(f.Called("message 28"));
    EXPECT_EQ(fake.Log().find("GET_STATE"), std::string::npos);
}

TEST(LobbyFlow, NoLobbyHostShowsMessage28WithoutARequest) {
    Flow f({});
    f.server.ConnectLobby(1);
    EXPECT_EQ(f.server.state, lsNotConnected);
    EXPECT_TRUE(f.Called("message 28"));
    EXPECT_EQ(f.server.requestsEnded, 0);
}

TEST(LobbyFlow, RoomRuleRefusesAJoinWithMessage11) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    // The part after the slash carries the server's flags; 2:3 in it is the option and value a
    // table's text has to show.
    fake.Set("serverlist", fake.Lobby() + "|0|9|0|Testlobby/Zx2:3|#");
    const std::string needed = NetOptionText(2, 3);
    // An empty text would be contained in both tables' descriptions, and the refusal could not be
    // tested.
    ASSERT_FALSE(needed.empty());
    fake.Set("games", "127.0.0.9|0|0|0|Tisch ohne Limit|#127.0.0.8|0|0|0|Tisch " + needed + "|#");
    Flow f({"serverlist:" + fake.Lobby()});
    THTTPServer& s = f.server;
    std::string joined;
    s.ui.ConnectTo = [&](const std::string& a) { joined = a; };
    s.ConnectLobby(1);
    s.ReturnToPreviousState();
    s.WelcomeAccepted("Anna");
    // The same action depends on the state: here it enters the selected room, and inside the room
    // it joins the selected table.
    s.ListAction(1);
    ASSERT_EQ(s.state, lsInRoom);
    f.selected = 1;
    s.ListAction(1);
    EXPECT_TRUE(f.Called("netmessage 11"));
    EXPECT_EQ(s.state, lsInRoom);
    // The refusal comes before any connection is tried.
    EXPECT_EQ(joined, "");
    f.selected = 2;
    s.ListAction(1);
    EXPECT_EQ(s.state, lsDirectConnecting);
    EXPECT_EQ(joined, "127.0.0.8");
    // A failed connection goes back to the game list's state with message 27.
    s.AbortDirectConnect();
    EXPECT_EQ(s.state, lsInRoom);
    EXPECT_TRUE(f.Called("message 27"));
    // The flags are shared by the whole program, so this room rule would otherwise carry over into
    // later tests.
    LobbyServerFlags().clear();
}

TEST(LobbyFlow, OwnAddress) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    Flow f({"serverlist:" + fake.Lobby()});
    fake.Set("ip", "84.112.3.201");
    EXPECT_EQ(f.server.RequestOwnIP("f_ipauslesen"), "84.112.3.201");
    // A reply that is a host name and not a numeric address yields an empty string.
    fake.Set("ip", "localhost");
    EXPECT_EQ(f.server.RequestOwnIP("f_ipauslesen"), "");
}
