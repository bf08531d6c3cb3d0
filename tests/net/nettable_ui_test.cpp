// The network game dialog's layout and the network table as a player sees them, drawn offscreen in
// the real main form.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/qlxapp.h"
#include "games/canasta/canasta.h"
#include "net/netchat.h"
#include "shell/tablehooks.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "net/netglue.h"
#include "table/glu_labels.h"
#include "tests/scene/midgame.h"
#include "tests/support/globals.h"
#include "core/actionpanel.h"
#include "core/controller.h"
#include "net/netz.h"
#include "shell/netgamedlg.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"
#include "tests/net/dialogpicture.h"
#include "tests/net/hostedtable.h"

namespace {

using namespace netpicture;

const Size kSizes[] = {{960, 720}, {800, 600}, {1280, 720}};

// Pictures for a person to look at, when ZZ_NETTABLE_PICTURES names a folder.
const char* const kPictures = "ZZ_NETTABLE_PICTURES";

// The network game of one machine, set up directly: four seats, this machine on network seat 2.
class NetSeatStatus : public ::testing::Test {
protected:
    NetSeatStatus() : folder(true), app(HeadlessMainForm()), n(*Netz()) {
        cg.gameType = gtCanasta;
        cg.seatCount = 4;
        n.isClient = true;
        n.gameStarted = true;
        n.ownSeat = 2;
        n.slots[1] = Seat(nsHost, "Anna");
        n.slots[2] = Seat(nsClient, "Bert");
        n.slots[3] = Seat(nsClient, "?Carla");
        n.slots[4] = Seat(nsComputer, "Computer 1");
    }
    ~NetSeatStatus() override {
        n.isClient = n.gameStarted = n.offline = n.transferRunning = false;
        n.allSynced = 0;
        n.ResetSlots();
        cg.Reset();
    }
    static TNetSeat Seat(uint8_t state, const std::string& name) {
        TNetSeat s;
        s.state = state;
        s.name = name;
        return s;
    }
    std::string F(const char* key) const { return app->GetFragment(key); }

    TempProgramFolder folder;
    std::unique_ptr<Tglapp> app;
    TNetz& n;
};

// Local seat 1 is network seat 2 (this machine), local 2 is network seat 3, local 3 is 4, local 4 is 1.
TEST_F(NetSeatStatus, EachSituationGivesItsText) {
    struct Case {
        const char* what;
        std::function<void(TNetz&)> set;
        int seat;
        std::string name;
        std::string expected;  // a key beginning "f_" is a fragment
    };
    const std::vector<Case> cases = {
        {"a seat at rest", [](TNetz&) {}, 2, "Carla", ""},
        {"the seat owes a move", [](TNetz&) { cg.gs.promptState = psAwaiting, cg.gs.akspieler = 2; }, 2, "Carla", "\x12"},
        {"this seat owes a move", [](TNetz&) { cg.gs.promptState = psAwaiting, cg.gs.akspieler = 1; }, 1, "Bert", "\x12"},
        {"another seat owes it", [](TNetz&) { cg.gs.promptState = psAwaiting, cg.gs.akspieler = 3; }, 2, "Carla", ""},
        {"the seat left", [](TNetz& n) { n.slots[3].state = nsDropped; }, 2, "Carla", "f_ausgeschieden2"},
        {"the table was lost", [](TNetz& n) { n.offline = true, n.isClient = false, n.slots[3].state = nsDropped; }, 2,
         "?Car?la", "\x01" "Carla"},
        {"waiting between hands", [](TNetz& n) { n.transferRunning = true; }, 1, "Bert", "f_warteaufspieler"},
        {"a machine not reported yet", [](TNetz& n) { n.transferRunning = true; }, 4, "Anna", "\x04"},
        {"a machine that reported",
         [](TNetz& n) { n.transferRunning = true, n.slots[1].syncValue = 1; }, 4, "Anna", "\x11"},
        {"a computer seat between hands", [](TNetz& n) { n.transferRunning = true; }, 3, "Computer 1", ""},
        {"everyone reported", [](TNetz& n) { n.transferRunning = true, n.allSynced = 1; }, 1, "Bert", ""},
        {"before the game starts", [](TNetz& n) { n.gameStarted = false, n.slots[3].state = nsDropped; }, 2, "Carla", ""},
        {"no network game", [](TNetz& n) { n.isClient = false, n.slots[3].state = nsDropped; }, 2, "Carla", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cg.gs.promptState = psIdle;
        n.slots[1] = Seat(nsHost, "Anna");
        n.slots[3] = Seat(nsClient, "?Carla");
        n.isClient = n.gameStarted = true;
        n.offline = n.transferRunning = false;
        n.allSynced = 0;
        c.set(n);
        const std::string expected = c.expected.rfind("f_", 0) == 0 ? F(c.expected.c_str()) : c.expected;
        EXPECT_EQ(SeatNetStatusText(c.seat, c.name), expected);
        // The label shows the status in place of the name, and the name while there is none.
        EXPECT_EQ(SeatLabelText(c.name, true, c.seat), expected.empty() ? c.name : expected);
        EXPECT_EQ(SeatLabelText(c.name, false, c.seat), c.name);
    }
    EXPECT_NE(F("f_ausgeschieden2"), "f_ausgeschieden2");
    EXPECT_NE(F("f_warteaufspieler"), "f_warteaufspieler");
}

// A list of the network game dialog shows and hides with its arrows and text, and a rule row that
// moves up takes them along.
TEST(NetDialogRows, ListsCarryTheirPartsAlong) {
    TempProgramFolder folder(true);
    const std::unique_ptr<Tglapp> app = HeadlessMainForm();
    const TShellDialogs& s = ShellDialogs();
    const int d = s.netTable;
    TNetz& n = *Netz();
    n.isHost = true;
    n.phase = 1;
    n.ownSeat = 1;
    n.slots[1].state = nsHost;
    const auto partsFollow = [&](int list) {
        const TQLXElement& el = *app->Element(d, list);
        ASSERT_FALSE(el.links.empty());
        for (const int16_t part : el.links) {
            EXPECT_EQ(app->Element(d, part)->visible, el.visible) << "part " << part << " of " << list;
            EXPECT_EQ(app->Element(d, part)->y, el.y) << "part " << part << " of " << list;
        }
    };
    for (const int game : {gtCanasta, gtSkat}) {
        SCOPED_TRACE(game);
        cg.gameType = game;
        RefreshNetGameSetup(*app, true, true);
        bool someHidden = false;
        for (int k = 1; k <= 8; ++k) {
            partsFollow(s.ruleLists[k]);
            someHidden = someHidden || !app->Element(d, s.ruleLists[k])->visible;
        }
        EXPECT_TRUE(someHidden) << "an option without choices hides its row";
        for (int seat = 1; seat <= 8; ++seat) {
            partsFollow(s.seatKind[seat]);
            partsFollow(s.seatLevel[seat]);
        }
    }
    n.isHost = false;
    n.phase = 0;
    n.ResetSlots();
    cg.Reset();
}

class NetDialogGL : public ::testing::TestWithParam<Size> {
protected:
    NetDialogGL() : folder(true), app(true) {}
    void SetUp() override { ASSERT_TRUE(OpenMainFormDisplay(app, GetParam().w, GetParam().h)); }
    GLFrame Gui() { return RenderGuiFrame(app); }
    void ShowAlone(int dialog) {
        for (int k = 1; k <= app.dlg.count; ++k)
            if (k != app.dlg.firstPanel && k != app.dlg.overlayDialog)
                app.HideDialog(k);
        app.OpenDialog(dialog);
        SettleFades(app, clock);
    }
    // An element's box in window pixels.
    Rect Box(int dialog, int e) const { return ElementBox(app, dialog, e); }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

// Every text of the network game dialog: its ink (what changes when the text is taken away) lies
// inside the dialog, a field's or button's text inside its box, and no text reaches into the box
// of another element, nor across the frame of a group.
TEST_P(NetDialogGL, EveryTextStaysInItsOwnPlace) {
    const int d = ShellDialogs().netTable;
    // As the host of a Zurizud table sees it, with a guest and a computer seated and a chat line.
    TNetz& n = *Netz();
    cg.gameType = gtCanasta;
    n.isHost = true;
    n.phase = 1;
    n.ownSeat = 1;
    n.slots[1].state = nsHost;
    n.slots[1].name = "Spieler 1";
    RefreshNetGameSetup(app, true, true);
    n.slots[2].state = nsClient;
    n.slots[2].name = "Maximilian Huber";
    n.slots[2].ready = true;
    app.SetTopIndex(d, ShellDialogs().seatKind[3], 2);
    RefreshNetGameSetup(app, false, false);
    AddChatLine(app, "Maximilian Huber: Hallo zusammen, ich bin bereit.");
    ShowAlone(d);
    EXPECT_EQ(app.GetElementText(d, app.ElementByCaption(d, "IP") + 1), "") << "no countdown, no line";
    const GLFrame with = Gui();
    KeepPicture(with, kPictures, "netdialog_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
    const TQLXDialog& D = *app.Dialog(d);
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    const Rect dialog{D.x * sx, D.y * sy, (D.x + D.width) * sx, (D.y + D.height) * sy};
    int checked = 0;
    for (int e = 2; e <= D.elementCount; ++e) {
        const TQLXElement& el = D.El(e);
        const std::string text = app.GetElementText(d, e);
        const bool boxed = el.kind == ekEdit || el.kind == ekButton;
        if (!el.visible || text.empty() || !(boxed || el.kind == ekLabel || el.kind == ekCheckBox))
            continue;
        app.SetElementText(d, e, 0, "");
        const GLFrame without = Gui();
        app.SetElementText(d, e, 0, text);
        const Rect ink = DiffBox(with, without);
        SCOPED_TRACE(text + " " + Describe(ink));
        ASSERT_FALSE(ink.Empty()) << "the text shows";
        ++checked;
        EXPECT_TRUE(ink.Inside(dialog, 0)) << "inside the dialog " << Describe(dialog);
        if (boxed) {
            EXPECT_TRUE(ink.Inside(Box(d, e), 1)) << "inside its box " << Describe(Box(d, e));
        }
        for (int o = 2; o <= D.elementCount; ++o) {
            const TQLXElement& other = D.El(o);
            if (o == e || !other.visible || other.kind == ekLabel || other.kind == ekCheckBox)
                continue;
            const Rect box = Box(d, o);
            if (other.kind == ekGroupFrame) {
                // A text lies wholly inside a group or wholly outside it.
                EXPECT_TRUE(ink.Inside(box, 0) || !ink.Overlaps(box))
                    << "across the group " << app.GetElementText(d, o) << " " << Describe(box);
            } else if (!(boxed && o == e)) {
                EXPECT_FALSE(ink.Overlaps(box)) << "over element " << o << " " << app.GetElementText(d, o) << " "
                                                << Describe(box);
            }
        }
    }
    EXPECT_GE(checked, 15);
    n.isHost = false;
    n.phase = 0;
    n.ResetSlots();
}

INSTANTIATE_TEST_SUITE_P(Sizes, NetDialogGL, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

// A network table at 1280 x 720 in the real main form: a guest's chat line shows as a speech bubble
// at its seat, inside the screen and with its text inside the bubble, and the seat whose move the
// table waits for carries the waiting mark on its label.
TEST(NetTableGL, AChatLineShowsAsABubbleAtItsSeat) {
    TempProgramFolder folder(true);
    FakeClock clock;
    Tglapp app(true);
    // This machine holds network seat 1; seats 2 and 3 are guests, seat 4 a computer.
    ASSERT_TRUE(OpenHostedMidGameTable(app, {"", "Robin", "Greta", "Paul", "Computer 1"}));
    TNetz& n = *Netz();
    const auto frame = [&] {
        SettleFades(app, clock);
        RenderTableFrame(app.viewportWidth, app.viewportHeight);  // the bubbles' fade starts here
        SettleFades(app, clock);
        return RenderTableFrame(app.viewportWidth, app.viewportHeight);
    };
    const GLFrame bare = frame();
    n.AddChatLine("Guten Abend, wer gibt?", 3);
    n.AddChatLine("Ich lege gleich aus", 2);
    cg.gs.promptState = psAwaiting;
    cg.gs.akspieler = 3;
    const GLFrame chat = frame();
    KeepPicture(chat, kPictures, "nettable_bubbles_1280x720");

    int bubbles = 0;
    std::vector<Rect> drawn;
    for (const TDrawnLabel& d : DrawnLabels()) {
        if (d.kind == 3) {
            SCOPED_TRACE(d.text);
            ++bubbles;
            EXPECT_TRUE(d.seat == 2 || d.seat == 3);
            // The bubble is what differs from the table without it, around the place it was drawn.
            const Rect ink = DiffBox(bare, chat, {d.box[0] - 40, d.box[1] - 40, d.box[2] + 40, d.box[3] + 40});
            const Rect text{d.textBox[0], d.textBox[1], d.textBox[2], d.textBox[3]};
            EXPECT_TRUE(text.Inside(ink, 0)) << Describe(text) << " in " << Describe(ink);
            EXPECT_TRUE(ink.Inside({0, 0, static_cast<double>(chat.w), static_cast<double>(chat.h)}, 0));
            EXPECT_GT((ink.x1 - ink.x0) * (ink.y1 - ink.y0), 3000);
            for (const Rect& other : drawn)
                EXPECT_FALSE(other.Overlaps(ink)) << "two bubbles over each other";
            drawn.push_back(ink);
        }
        if (d.kind == 2 && d.seat == 3) {
            EXPECT_EQ(d.text, "\x12") << "the waiting mark on the seat on turn";
        }
    }
    EXPECT_EQ(bubbles, 2);
    EXPECT_EQ(SeatLabelHooks().ChatText(4), "") << "the computer seat says nothing";

    // The frame time of this table, for the figures: the median of ten frames, read back included.
    std::vector<double> ms;
    for (int k = 0; k < 10; ++k) {
        const auto start = std::chrono::steady_clock::now();
        RenderTableFrame(app.viewportWidth, app.viewportHeight);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("figures: a network table with two speech bubbles at 1280x720 draws in %.1f ms (median of 10)\n",
                ms[5]);
    EXPECT_EQ(std::count_if(DrawnLabels().begin(), DrawnLabels().end(), [](const TDrawnLabel& d) { return d.kind == 3; }),
              2)
        << "the bubbles stay while the frames are timed";

    CloseHostedMidGameTable();
}

}  // namespace
