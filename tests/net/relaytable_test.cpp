// Tables on a relay server: every player is the relay's client, the relay seats them in join order,
// the lowest seat acts as the host; a relay's notices, settings pushes and bans; and through the
// main form's dialogs, opening a relayed table, joining one by its number, and the round-end
// message's automatic continue at an Internet table.
#include <thread>

#include "fakelobby.h"
#include "net/httpserver.h"
#include "net/netoptions.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/lobbydlg.h"
#include "shell/netgamedlg.h"
#include "shell/unit1.h"
#include "tests/net/nettest.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

// A lobby client in the relay transport, pointed at the fake relay, as the program's client.
void UseRelay(THTTPServer& lobby, const FakeLobby& fake) {
    lobby.transportMode = tmRelay;
    lobby.serverAddress = "127.0.0.1";
    lobby.relayPort = fake.relayPort;
    lobby.pump = [] {
        plat::PollNetwork();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    lobby.quitting = [] { return false; };
}

// A player at a relayed table, in this process.
struct RelayPlayer : LoggedNetz {
    explicit RelayPlayer(const std::string& name) : LoggedNetz(name) {
        netz.ui.InternetGame = [] { return true; };
        netz.ui.GameDescription = [this] { return NetGameDescription(netz); };
        netz.ui.ApplyGameInfo = [this](const std::string& text, int sender) { ApplyGameInfo(netz, text, sender); };
        netz.ui.ApplySettings = [this](int c, int d, int m, int p, bool recompute) {
            settings.push_back({c, d, m, p, recompute ? 1 : 0});
        };
    }
    bool Sit(const FakeLobby& fake, int number) {
        netz.gameNumber = number;
        netz.roomId = 2;
        return netz.ConnectAsClient(static_cast<uint16_t>(fake.relayPort), "127.0.0.1", false) &&
               PollUntil([this] { return netz.ownSeat != 0; });
    }
    std::vector<std::vector<int>> settings;
};

class RelayTable : public ::testing::Test {
protected:
    RelayTable() {
        SetUpZurizudTable();
        HTTPServer() = new THTTPServer(false, {}, "", "canasta");
        UseRelay(*HTTPServer(), fake);
    }
    ~RelayTable() override {
        delete HTTPServer();
        HTTPServer() = nullptr;
    }
    FakeLobby fake;
};

TEST_F(RelayTable, TheRelaySeatsThePlayersAndTheLowestSeatAnswersForTheTable) {
    ASSERT_TRUE(fake.Running());
    RelayPlayer anna("Anna"), bert("Bert");
    anna.netz.gameName = "Annas Tisch";
    bert.netz.gameName = "";
    ASSERT_TRUE(anna.Sit(fake, -1));
    EXPECT_EQ(anna.netz.ownSeat, 1);
    EXPECT_TRUE(anna.netz.IsActingHost());

    // The new table is listed in its room under its number, as the relay lists it.
    THTTPServer& lobby = *HTTPServer();
    THTTPServer::ParseList(lobby.gameList, lobby.Request("127.0.0.1?ACTION=GET_GAMELIST&PARAM1=2", 3, "", 1));
    ASSERT_EQ(lobby.gameList.count, 1);
    const int number = std::atoi(lobby.gameList.entries[0].name.c_str());
    EXPECT_GT(number, 0);
    EXPECT_EQ(lobby.gameList.entries[0].text, "Anna~1/2");

    ASSERT_TRUE(bert.Sit(fake, number));
    EXPECT_EQ(bert.netz.ownSeat, 2);
    ASSERT_TRUE(PollUntil([&] {
        return anna.netz.slots[2].name == "Bert" && bert.netz.slots[1].name == "Anna" &&
               Contains(bert.netz.uiCalls, "gameinfo 1 ");
    })) << "every player sends its information when the relay asks";
    Settle();
    EXPECT_TRUE(anna.netz.IsActingHost());
    EXPECT_FALSE(bert.netz.IsActingHost());
    EXPECT_EQ(bert.netz.HostSeat(), 1) << "the seat whose reports a guest waits for between hands";
    for (TNetz* n : {&anna.netz, &bert.netz}) {
        EXPECT_EQ(n->slots[1].state, nsClient);
        EXPECT_EQ(n->slots[2].state, nsClient);
        EXPECT_EQ(n->slots[3].state, nsFree);
    }
    // Only the acting host answers for the table: Bert follows Anna's game, and nobody Bert's.
    EXPECT_EQ(bert.netz.gameName, "Annas Tisch");
    EXPECT_FALSE(Contains(anna.netz.uiCalls, "gameinfo 2 "));
    EXPECT_FALSE(Contains(bert.netz.uiCalls, "gameinfo 2 "));

    // A notice of the relay reaches every player as such.
    fake.Send("magic=12342&kind=11&text=Wartung%20um%2022%20Uhr&sender=Relay");
    ASSERT_TRUE(PollUntil([&] {
        return Contains(anna.netz.uiCalls, "notice 12342 Wartung um 22 Uhr") &&
               Contains(bert.netz.uiCalls, "notice 12342 Wartung um 22 Uhr");
    }));

    // Settings pushes: values in range are taken; one with nothing in range is dropped whole.
    fake.Send("kind=9&sub=1&data=3:2,4:5,5:2,6:1,7:1,9:1");
    fake.Send("kind=9&sub=1&data=3:9,4:0,5:3,6:7,7:1,9:1");
    fake.Send("kind=9&sub=1&data=3:4,4:4,5:1,6:1,7:0,9:0");  // no push: a keep-alive's echo
    Settle(400);
    for (RelayPlayer* p : {&anna, &bert})
        EXPECT_EQ(p->settings, (std::vector<std::vector<int>>{{2, 5, 2, 1, 1}}));

    // Bert leaves: the relay tells the table, and Anna keeps the table alone.
    bert.netz.quietClose = true;
    bert.netz.CloseClient();
    EXPECT_TRUE(PollUntil([&] { return anna.netz.slots[2].state == nsFree; }));
    EXPECT_TRUE(anna.netz.IsActingHost());
}

// Until the first player holds the lower seat, the later one answers for the table; once a lower
// seat is back, it does not any more.
TEST_F(RelayTable, ActingHostIsTheLowestConnectedSeat) {
    ASSERT_TRUE(fake.Running());
    RelayPlayer anna("Anna"), bert("Bert");
    ASSERT_TRUE(anna.Sit(fake, -1));
    ASSERT_TRUE(bert.Sit(fake, 7));
    ASSERT_TRUE(PollUntil([&] { return bert.netz.slots[1].state == nsClient; }));
    anna.netz.quietClose = true;
    anna.netz.CloseClient();
    ASSERT_TRUE(PollUntil([&] { return bert.netz.slots[1].state == nsFree; }));
    EXPECT_TRUE(bert.netz.IsActingHost()) << "seat 2 is the lowest seat left";
    RelayPlayer clara("Clara");
    ASSERT_TRUE(clara.Sit(fake, 7));
    EXPECT_EQ(clara.netz.ownSeat, 1) << "the relay gives the lowest free seat";
    ASSERT_TRUE(PollUntil([&] { return bert.netz.slots[1].state == nsClient; }));
    EXPECT_FALSE(bert.netz.IsActingHost());
    EXPECT_TRUE(clara.netz.IsActingHost());
}

// The main form with its own network object, pointed at the fake relay.
class RelayDialogs : public ::testing::Test {
protected:
    RelayDialogs() {
        SetUpZurizudTable();  // before the form, which installs the services it resets
        app = HeadlessMainForm();
        cg.gameType = gtCanasta;
        cg.gs.optionsGameType = gtCanasta;
        n = Netz();
        n->bindAddress = "127.0.0.1";
        n->hostPort = 0;
        lobby = &EnsureLobbyClient(*app);
        UseRelay(*lobby, fake);
        InternetGameFlag() = true;
        n->roomId = lobby->roomId = 2;
        saved = env;
    }
    ~RelayDialogs() override {
        env = saved;
        if (n->isClient) {
            n->quietClose = true;
            n->CloseClient();
        }
        app.reset();
        // As at the program's end: the network object, then the lobby client.
        delete Netz();
        Netz() = nullptr;
        FreeLobbyClient();
        InternetGameFlag() = false;
    }
    bool Visible(int d) const { return app->Dialog(d) && app->Dialog(d)->visible; }
    // The program joins table `number` as a player would: "Verbinden" with the number typed.
    void JoinByNumber(int number) {
        NetDialogSetIdle(*app);
        app->SetElementText(s.netJoin, s.netJoinHost, 0, std::to_string(number));
        app->OnEvent(s.netJoin, app->ElementByCaption(s.netJoin, "Verbinden"));
    }

    FakeLobby fake;
    TempProgramFolder folder{true};
    RecordingMessageSink sink;
    std::unique_ptr<Tglapp> app;
    TNetz* n = nullptr;
    THTTPServer* lobby = nullptr;
    TEnvParam saved;
    const TShellDialogs& s = ShellDialogs();
};

// The host of a relayed table: "OK" in the connect dialog asks the relay for a new table, leaves
// the lobby and opens the table's dialog; a second player sits down beside it.
TEST_F(RelayDialogs, OpeningATableAsksTheRelayForANewOne) {
    ASSERT_TRUE(fake.Running());
    lobby->state = lsInGame;
    lobby->hosting = true;
    app->SetElementText(s.netHost, s.netHostName, 0, "Annas Tisch");
    app->OnEvent(s.netHost, app->ElementByCaption(s.netHost, "OK"));
    EXPECT_EQ(lobby->state, lsNotConnected) << "the lobby is left";
    EXPECT_TRUE(Visible(s.netTable));
    EXPECT_EQ(app->GetElementText(s.netTable, 1), "Annas Tisch");
    ASSERT_TRUE(PollUntil([&] { return n->ownSeat == 1; }));
    EXPECT_TRUE(n->isClient);
    EXPECT_EQ(n->gameNumber, -1);
    EXPECT_NE(fake.Log().find("relay JOIN -1 room 2"), std::string::npos) << fake.Log();
    EXPECT_NE(fake.Log().find("relay CLOSE"), std::string::npos);

    RelayPlayer bert("Bert");
    ASSERT_TRUE(bert.Sit(fake, 7));
    ASSERT_TRUE(PollUntil([&] { return n->slots[2].name == "Bert" && bert.netz.gameName == "Annas Tisch"; }));
    EXPECT_TRUE(n->IsActingHost());
    // An Internet table's seat line is the name and the ready mark.
    EXPECT_EQ(app->GetElementText(s.netTable, s.seatName[2]), "Bert \x12");
}

// A guest types the table's number: the program connects to the relay, not to the number, and is
// seated; the relay's notice shows as a message dialog and its settings push changes the speeds.
TEST_F(RelayDialogs, JoiningByNumberSeatsThePlayerThroughTheRelay) {
    ASSERT_TRUE(fake.Running());
    RelayPlayer anna("Anna");
    anna.netz.gameName = "Annas Tisch";
    ASSERT_TRUE(anna.Sit(fake, -1));
    JoinByNumber(7);
    // Anna's name and her seat's state come in records of their own: the table is known once both
    // have arrived (on a busy machine the first may be read a poll before the second).
    ASSERT_TRUE(PollUntil(
        [&] { return n->ownSeat == 2 && n->slots[1].name == "Anna" && n->slots[1].state == nsClient; }));
    EXPECT_EQ(n->gameNumber, 7);
    EXPECT_FALSE(n->IsActingHost());
    EXPECT_TRUE(Visible(s.netTable));

    fake.Send("magic=12342&kind=11&text=Wartung&sender=Relay");
    ASSERT_TRUE(PollUntil([&] { return !sink.shown.empty(); }));
    EXPECT_EQ(sink.shown.back().text, "Wartung");
    EXPECT_EQ(sink.shown.back().caption, "Relay");

    env.cardSpeed = 3;
    env.displayTime = 3;
    env.dealMode = 1;
    env.flightSpeed = 16;
    env.shortPause = 800;
    env.longPause = 1000;
    const TEnvParam before = env;
    fake.Send("kind=9&sub=1&data=3:9,4:0,5:3,6:7,7:1,9:1");
    Settle(300);
    EXPECT_EQ(env.flightSpeed, before.flightSpeed);
    EXPECT_EQ(env.cardSpeed, before.cardSpeed);
    // On the way into a table the lobby takes no push.
    lobby->state = lsDirectConnecting;
    fake.Send("kind=9&sub=1&data=3:2,4:5,5:2,7:1,9:1");
    Settle(300);
    EXPECT_EQ(env.cardSpeed, before.cardSpeed);
    lobby->state = lsNotConnected;
    fake.Send("kind=9&sub=1&data=3:2,4:5,5:2,7:1,9:1");
    ASSERT_TRUE(PollUntil([&] { return env.cardSpeed == 2; }));
    EXPECT_EQ(env.displayTime, 5);
    EXPECT_EQ(env.dealMode, 2);
    EXPECT_EQ(env.flightSpeed, 10);
    EXPECT_EQ(env.shortPause, 140);
    EXPECT_EQ(env.longPause, 400);
}

// The relay bans the player at the table: the table and the lobby are left, message 39 offers the
// lobby's terms (here taken: the help page opens), and a second ban shows nothing more.
TEST_F(RelayDialogs, ABanLeavesTableAndLobbyAndOffersTheTermsOnce) {
    ASSERT_TRUE(fake.Running());
    RelayPlayer anna("Anna");
    ASSERT_TRUE(anna.Sit(fake, -1));
    JoinByNumber(7);
    ASSERT_TRUE(PollUntil([&] { return n->ownSeat == 2; }));
    sink.answers.push_back(mrYes);
    const std::string kick = "kind=7&sub=6&valueA=2&text=You%20have%20been%20kicked%20from%20the%20server.";
    fake.Send(kick);
    ASSERT_TRUE(PollUntil([&] { return !sink.shown.empty(); }));
    EXPECT_EQ(sink.shown[0].text, app->MessageByNumber(39).text);
    EXPECT_FALSE(n->isClient);
    EXPECT_FALSE(Visible(s.netTable));
    EXPECT_EQ(lobby->state, lsNotConnected);
    EXPECT_TRUE(Visible(s.help));
    EXPECT_TRUE(n->banned);
    EXPECT_NE(fake.Log().find("relay CLOSE"), std::string::npos);

    // Back at a table in the same lobby connection: another ban shows nothing.
    JoinByNumber(7);
    ASSERT_TRUE(PollUntil([&] { return n->ownSeat == 2 && n->isClient; }));
    fake.Send(kick);
    Settle(400);
    EXPECT_EQ(sink.shown.size(), 1u);
}

// The round-end message of a network game: at an Internet table of a server class below 6 the
// standings go on at once, unless the game is Zurizud or Skat or seat 1 has dropped out.
TEST_F(RelayDialogs, TheRoundMessageContinuesAtOnceOnlyOnAQuickServer) {
    struct Case {
        int serverClass;
        int gameType;
        bool seatDropped;
        bool continues;
    };
    const Case cases[] = {
        {5, gtHearts, false, true},  {6, gtHearts, false, false}, {0, gtHearts, false, true},
        {5, gtCanasta, false, false}, {5, gtSkat, false, false},  {5, gtHearts, true, false},
    };
    n->isClient = true;  // a table is held (no connection needed for the dialog)
    n->ownSeat = 1;
    const auto sinkEvents = app->OnEvent;
    int continued = 0;
    app->OnEvent = [&](int id, int param) {
        continued += id == s.gameList && param == 2;
        sinkEvents(id, param);
    };
    for (const Case& c : cases) {
        cg.gameType = c.gameType;
        cg.seatCount = 2;
        cg.gs.roundCounter = 1;  // a hand was played
        lobby->serverClass = c.serverClass;
        n->slots[1].state = c.seatDropped ? nsDropped : nsClient;
        continued = 0;
        app->OpenDialog(s.messageBox);
        n->syncValue = 0;
        app->OnEvent(s.messageBox, 3);
        EXPECT_EQ(n->syncValue, c.continues ? 1 : 4) << "the round message was answered";
        EXPECT_EQ(continued, c.continues ? 1 : 0) << "class " << c.serverClass << " game " << c.gameType;
        app->CloseDialog(s.gameList);
    }
    app->OnEvent = sinkEvents;
    n->isClient = false;
}

}  // namespace
