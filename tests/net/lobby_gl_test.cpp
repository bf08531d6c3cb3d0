// The Internet lobby's lists and a guest's network table as a player sees them, drawn offscreen in
// the real main form: a room's fields stand in columns, every row stays inside the list, and the
// table shows no countdown line before a countdown runs.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/qlxapp.h"
#include "net/httpserver.h"
#include "net/netz.h"
#include "shell/diagcreate.h"
#include "shell/lobbydlg.h"
#include "shell/unit1.h"
#include "tests/looks/tablefixture.h"
#include "tests/net/dialogpicture.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

namespace {

using namespace netpicture;

const Size kSizes[] = {{1280, 720}, {960, 720}};

// Pictures for a person to look at, when ZZ_LOBBY_PICTURES names a folder.
const char* const kPictures = "ZZ_LOBBY_PICTURES";

class LobbyGL : public ::testing::TestWithParam<Size> {
protected:
    LobbyGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenMainFormDisplay(app, s.w, s.h));
        // The window's size picks the screen's shape, as a resized window's does.
        app.ResizeHook();
        app.SetView(s.w, s.h);
        app.LayoutChanged();
        for (int k = 1; k <= app.dlg.count; ++k)
            if (k != app.dlg.firstPanel && k != app.dlg.overlayDialog)
                app.HideDialog(k);
        lobby = &EnsureLobbyClient(app);
        lobby->serverName = "Testlobby";
        lobby->roomName = "Lounge";
        lobby->state = lsConnected;
        // The hosts "answer" the probe with the descriptions the test gives.
        lobby->ui.ProbeHosts = [this](const std::vector<std::string>& hosts, int,
                                      std::vector<std::string>& descriptions, std::vector<std::string>& answered) {
            for (size_t k = 0; k < hosts.size() && k < probeAnswers.size(); ++k)
                if (!probeAnswers[k].empty()) {
                    answered.push_back(hosts[k]);
                    descriptions.push_back(probeAnswers[k]);
                }
        };
    }
    void TearDown() override {
        FreeLobbyClient();
        InternetGameFlag() = false;
    }
    void Settle() {
        SettleFades(app, clock);
    }
    GLFrame Gui() {
        Settle();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        app.DrawGui();
        return ReadGLFrame(app.viewportWidth, app.viewportHeight);
    }
    // The room list from a reply's records, as the lobby shows it.
    GLFrame Rooms(const std::string& records) {
        lobby->state = lsConnected;
        THTTPServer::ParseList(lobby->roomList, records);
        lobby->ShowRoomList(false);
        return Gui();
    }
    // The game list from a reply's records (transport 0 probes the hosts; 3 relays).
    GLFrame Games(const std::string& records, int transport) {
        lobby->state = lsInRoom;
        lobby->transportMode = transport;
        THTTPServer::ParseList(lobby->gameList, records);
        lobby->ShowGameList(false);
        return Gui();
    }
    // The rows' band of the list: row r (1-based) in window pixels, y downwards.
    Rect Row(int r) const {
        const TShellDialogs& s = ShellDialogs();
        const Rect list = ElementBox(app, s.lobby, s.lobbyList);
        const TQLXElement* el = app.Element(s.lobby, s.lobbyList);
        const int rowHeight = el->iconNumber > 0 ? el->iconNumber : 24;
        const double sy = app.viewportHeight / 608.0;
        return {list.x0 - 40, list.y0 + (r - 1) * rowHeight * sy, list.x1 + 80, list.y0 + r * rowHeight * sy};
    }
    // The runs of ink of one row, left to right: ink columns closer than `gap` pixels make one run
    // (the letters of a word and the words of a field).
    std::vector<Rect> Runs(const GLFrame& with, const GLFrame& without, const Rect& band, double gap) const {
        std::vector<Rect> runs;
        for (int x = static_cast<int>(band.x0); x < static_cast<int>(band.x1); ++x) {
            const Rect column = DiffBox(with, without, {static_cast<double>(x), band.y0, x + 1.0, band.y1});
            if (column.Empty())
                continue;
            if (!runs.empty() && x - runs.back().x1 < gap) {
                runs.back().x1 = x + 1;
                runs.back().y0 = std::min(runs.back().y0, column.y0);
                runs.back().y1 = std::max(runs.back().y1, column.y1);
            } else {
                runs.push_back(column);
            }
        }
        return runs;
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
    THTTPServer* lobby = nullptr;
    std::vector<std::string> probeAnswers;
};

// A room's name, extra and text are three columns of its row, with no separators drawn: "Lounge"
// and "Plaudern" stand apart, as do "Turnier", "x" and "Ernst".
TEST_P(LobbyGL, ARoomsFieldsStandInColumnsWithoutSeparators) {
    const GLFrame with = Rooms("Lounge|1|||Plaudern|#Turnier|2|||Ernst|x#");
    KeepPicture(with, kPictures, "lobbyrooms_" + std::to_string(GetParam().w));
    const GLFrame without = Rooms("");
    const TShellDialogs& s = ShellDialogs();
    const Rect list = ElementBox(app, s.lobby, s.lobbyList);
    // A column's gap: far wider than a letter's or a "|"'s.
    const double gap = 0.04 * (list.x1 - list.x0);
    const std::vector<Rect> first = Runs(with, without, Row(1), gap);
    const std::vector<Rect> second = Runs(with, without, Row(2), gap);
    ASSERT_EQ(first.size(), 2u) << "Lounge, Plaudern";
    ASSERT_EQ(second.size(), 3u) << "Turnier, x, Ernst";
    // The columns line up from row to row.
    EXPECT_NEAR(first[0].x0, second[0].x0, 2);
    EXPECT_NEAR(first[1].x0, second[1].x0, 2);
    EXPECT_GT(second[2].x0, second[1].x1 + gap);
    for (const Rect& run : first)
        EXPECT_TRUE(run.Inside(list, 1)) << Describe(run);
    for (const Rect& run : second)
        EXPECT_TRUE(run.Inside(list, 1)) << Describe(run);
}

// No row runs past the list's right edge, whatever it holds: a probed table's long description, a
// host that did not answer, a room with long texts, a relayed table's many parts. A long row is cut
// close to the edge, not far before it.
TEST_P(LobbyGL, EveryRowStaysInsideTheList) {
    const TShellDialogs& s = ShellDialogs();
    const Rect list = ElementBox(app, s.lobby, s.lobbyList);
    const std::string longName = "Ein sehr langer Tischname mit vielen Worten darin";
    struct Case {
        const char* what;
        std::string records;
        int kind;  // 0 rooms, 1 probed games, 3 relayed games
        std::vector<std::string> answers;
        bool toTheEdge = true;  // the row's last field reaches the list's right edge
    };
    const std::vector<Case> cases = {
        {"probed",
         "127.143.7.1|0|0|0|x|#",
         1,
         {"Hannas Spiel mit Freunden (1/2 Spieler, Kein Zeitlimit, 2500 Punkte)"}},
        {"no answer", "host-with-a-rather-long-name.lobby.example.org|0|0|0|x|#", 1, {""}},
        {"room", "Lounge mit Kamin und Sesseln|1|||" + longName + "|Extrawort Extrawort#", 0, {}},
        // Two columns: the second is cut where the list's second column ends.
        {"room without extra", "Lounge|1|||" + longName + " " + longName + "|#", 0, {}, false},
        {"relayed", "7|0|0|0|" + longName + "~1/2~" + longName + "~" + longName + "|#", 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probeAnswers = c.answers;
        const GLFrame with = c.kind == 0 ? Rooms(c.records) : Games(c.records, c.kind == 1 ? tmHttp : tmRelay);
        KeepPicture(with, kPictures,
                    std::string("lobbyrow_") + std::to_string(GetParam().w) + "_" + std::to_string(&c - &cases[0]));
        const GLFrame without = c.kind == 0 ? Rooms("") : Games("", c.kind == 1 ? tmHttp : tmRelay);
        const Rect ink = DiffBox(with, without, Row(1));
        ASSERT_FALSE(ink.Empty()) << "the row shows";
        EXPECT_TRUE(ink.Inside(list, 0)) << Describe(ink) << " inside the list " << Describe(list);
        if (c.toTheEdge) {
            EXPECT_GT(ink.x1, list.x1 - 0.08 * (list.x1 - list.x0)) << "cut close to the edge " << Describe(ink);
        }
    }
}

// A guest's table opens through the host's answer, without the host's first refresh: before a
// countdown runs, nothing shows where the countdown's line stands (its placeholder caption "Info"
// among it); once a countdown runs, its line shows there.
TEST_P(LobbyGL, AGuestsTableShowsNoCountdownLineBeforeACountdown) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.netTable;
    TNetz& net = *Netz();
    net.isClient = true;
    net.phase = 1;
    net.RaiseEvent(1);
    for (int frame = 5; frame <= 10; frame += 5)  // the set-up's tick comes every 5th frame
        net.TickAt(frame);
    ASSERT_TRUE(app.Dialog(d)->visible);
    const GLFrame shown = Gui();
    KeepPicture(shown, kPictures, "nettable_guest_" + std::to_string(GetParam().w));
    const int line = app.ElementByCaption(d, "IP") + 1;
    const Rect box = ElementBox(app, d, line);
    const Rect band{box.x0 - 4, box.y0 - 8, app.viewportWidth * 1.0, box.y0 + 40};
    // The same frame with the line's element out of the way.
    const bool visible = app.Element(d, line)->visible;
    app.SetVisibleNow(d, line, false);
    const GLFrame none = Gui();
    app.SetVisibleNow(d, line, visible);
    EXPECT_TRUE(DiffBox(shown, none, band).Empty())
        << "something shows at the countdown's place " << Describe(DiffBox(shown, none, band));

    net.StartGameCountdown(1, 5000);
    net.TickAt(15);
    const GLFrame counting = Gui();
    EXPECT_FALSE(DiffBox(counting, none, band).Empty()) << "the countdown shows";
    net.countdownRunning = false;
    net.TickAt(20);
    EXPECT_TRUE(DiffBox(Gui(), none, band).Empty()) << "and goes once it has stopped";
    net.isClient = false;
    net.phase = 0;
}

INSTANTIATE_TEST_SUITE_P(Sizes, LobbyGL, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
