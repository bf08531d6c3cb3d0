// The Internet lobby through the main form's dialogs: "Internetspiel", the welcome, the room and
// game lists, leaving, and the lobby client's end with the program.
#include <thread>

#include "fakelobby.h"
#include "net/httpserver.h"
#include "net/netoptions.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/lobbydlg.h"
#include "shell/netgamedlg.h"
#include "shell/unit1.h"
#include "tests/net/nettest.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

class LobbyDialogs : public ::testing::Test {
protected:
    LobbyDialogs() {
        app = HeadlessMainForm();
        Netz() = &net.netz;
        InstallLobbyNetHooks(net.netz);
        LobbyServerFlags().clear();
    }
    ~LobbyDialogs() override {
        FreeLobbyClient();
        InternetGameFlag() = false;
        LobbyServerFlags().clear();
        Netz() = nullptr;
        app.reset();
    }
    const TShellDialogs& s = ShellDialogs();
    bool Visible(int d) const { return app->Dialog(d) && app->Dialog(d)->visible; }
    std::string Status() { return app->GetElementText(s.lobby, s.lobbyList - 1); }
    int Rows() {
        const TQLXElement* list = app->Element(s.lobby, s.lobbyList);
        return list ? list->Stringscount : -1;
    }

    TempProgramFolder folder{true};
    RecordingMessageSink sink;
    LoggedNetz net{"Hanna"};
    std::unique_ptr<Tglapp> app;
};

TEST_F(LobbyDialogs, WithoutALobbyHostMessage28ShowsAndNothingIsAsked) {
    app->OnEvent(s.newGameMenu, s.newGameInternet);
    ASSERT_NE(HTTPServer(), nullptr);
    EXPECT_EQ(HTTPServer()->state, lsNotConnected);
    EXPECT_EQ(HTTPServer()->requestsEnded, 0);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, app->MessageByNumber(28).text);
}

TEST_F(LobbyDialogs, InternetGameFromWelcomeToDisconnect) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    app->Args = {"serverlist:" + fake.Lobby()};
    // The dialogs fitted to a 16:9 window, as on a wide screen.
    app->aspectMode = 2;
    app->aspectValue = 16.0f / 9.0f;
    app->FitDialogsToAspect(true, -1, false);
    app->SetElementText(s.netTable, s.netNameField, 0, "Hanna");
    app->OnEvent(s.newGameMenu, s.newGameInternet);
    THTTPServer* lobby = HTTPServer();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->state, lsWelcome);
    ASSERT_TRUE(Visible(s.netHost));
    EXPECT_NE(app->GetElementText(s.netHost, s.netHostName - 1).find("Testlobby"), std::string::npos);
    EXPECT_EQ(app->GetElementText(s.netHost, s.netHostName), "Hanna");
    EXPECT_TRUE(app->IsVisible(s.netHost, s.netHostPrivate));
    // The welcome's second line stays clear of the name field: a row of its own below the first.
    const int textY = app->Element(s.netHost, s.netHostName - 1)->y;
    EXPECT_GE(app->Element(s.netHost, s.netHostName)->y, textY + 2 * 24);

    app->OnEvent(s.netHost, app->ElementByCaption(s.netHost, "OK"));
    EXPECT_EQ(lobby->state, lsConnected);
    EXPECT_FALSE(Visible(s.netHost));
    ASSERT_TRUE(Visible(s.lobby));
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(app->Element(s.lobby, s.lobbyList)->columns, 3) << "a room's name, extra and text";
    EXPECT_EQ(Status(), app->GetFragment("f_raeume") + "Testlobby:");
    EXPECT_EQ(lobby->lobbyName, "Hanna");

    // The second room picked with the mouse, which makes its row the list's caption; a moment after
    // the welcome's "OK", so that the click is not taken for a double click (which enters at once).
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    TQLXElement* list = app->Element(s.lobby, s.lobbyList);
    ASSERT_NE(list, nullptr);
    list->mousePosition = static_cast<int16_t>(5 + (list->iconNumber > 0 ? list->iconNumber : 1) + 1);
    app->ClickElement(s.lobby, s.lobbyList);
    ASSERT_EQ(app->GetSelIndex(s.lobby, s.lobbyList), 2);
    app->OnEvent(s.lobby, s.lobbyButtons[1]);
    EXPECT_EQ(lobby->state, lsInRoom);
    EXPECT_EQ(lobby->roomId, 2);
    EXPECT_EQ(Status(), app->GetFragment("f_spielevon") + "Turnier:");
    EXPECT_TRUE(app->IsVisible(s.lobby, s.lobbyButtons[2]));
    // "Spiel eröffnen" stands beside "Teilnehmen" and "Aktualisieren", covering neither.
    const TQLXElement* join = app->Element(s.lobby, s.lobbyButtons[1]);
    const TQLXElement* open = app->Element(s.lobby, s.lobbyButtons[2]);
    const TQLXElement* refresh = app->Element(s.lobby, s.lobbyButtons[3]);
    EXPECT_GE(open->x, join->x + join->width);
    EXPECT_GE(refresh->x, open->x + open->width);

    const int back = app->ElementByCaption(s.lobby, plat::W1252("Zurück"));
    app->OnEvent(s.lobby, back);
    EXPECT_EQ(lobby->state, lsConnected);
    app->OnEvent(s.lobby, back);
    EXPECT_EQ(lobby->state, lsNotConnected);
    EXPECT_FALSE(Visible(s.lobby));
    EXPECT_NE(fake.Log().find("ACTION=CLOSE"), std::string::npos);
}

// The lobby list's rows: fields in columns, the empty ones a row ends with dropped, no more than
// three columns (further fields go on in the third), a row without "|" one column.
TEST(LobbyListRows, FieldsBecomeColumns) {
    struct Case {
        std::vector<std::string> rows, shown;
        int columns;
    };
    const std::vector<Case> cases = {
        {{"Lounge|Plaudern||"}, {"Lounge|Plaudern"}, 2},
        {{"Lounge|Plaudern||", "Turnier|x|Ernst|"}, {"Lounge|Plaudern", "Turnier|x|Ernst"}, 3},
        {{"127.0.0.1 (SCHLECHTE/KEINE VERBINDUNG)"}, {"127.0.0.1 (SCHLECHTE/KEINE VERBINDUNG)"}, 1},
        {{"Tisch|1/2|a|b|c"}, {"Tisch|1/2|a b c"}, 3},
        {{"|Plaudern||"}, {"|Plaudern"}, 2},
        {{""}, {""}, 1},
        {{}, {}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LobbyListRows(c.rows), c.shown);
        EXPECT_EQ(LobbyListColumns(LobbyListRows(c.rows)), c.columns) << (c.rows.empty() ? "" : c.rows.back());
    }
}

// The welcome's back button leaves the lobby.
TEST_F(LobbyDialogs, WelcomeBackDisconnects) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    app->Args = {"serverlist:" + fake.Lobby()};
    app->OnEvent(s.newGameMenu, s.newGameInternet);
    ASSERT_EQ(HTTPServer()->state, lsWelcome);
    app->OnEvent(s.netHost, app->ElementByCaption(s.netHost, plat::W1252("Zurück")));
    EXPECT_EQ(HTTPServer()->state, lsNotConnected);
    EXPECT_FALSE(Visible(s.netHost));
}

// In a relayed game the address field holds a game number: a name is refused with message 101.
TEST_F(LobbyDialogs, ConnectWithANameInARelayedGameShowsMessage101) {
    THTTPServer& lobby = EnsureLobbyClient(*app);
    lobby.transportMode = tmRelay;
    InternetGameFlag() = true;
    ASSERT_TRUE(net.netz.IsInternetSession());
    std::vector<int> messages;
    net.netz.ui.NetMessage = [&](int code) { messages.push_back(code); };
    NetDialogSetIdle(*app);
    app->SetElementText(s.netJoin, s.netJoinHost, 0, "Tisch");
    app->OnEvent(s.netJoin, app->ElementByCaption(s.netJoin, "Verbinden"));
    EXPECT_EQ(messages, std::vector<int>{101});
    EXPECT_FALSE(net.netz.isClient);
}

// The program's end while a request hangs: the client stops its transfer and joins its worker.
TEST_F(LobbyDialogs, FreeingTheClientWithARequestInFlightIsPrompt) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    fake.Set("silent", "1");
    THTTPServer& lobby = EnsureLobbyClient(*app);
    lobby.httpWaitMs = 100;
    lobby.Request(fake.Lobby() + "?ACTION=GET_STATE", 5, "", 1);
    const auto start = std::chrono::steady_clock::now();
    FreeLobbyClient();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count(),
              3000);
    EXPECT_EQ(HTTPServer(), nullptr);
}

}  // namespace
