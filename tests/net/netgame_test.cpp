// The network game dialog with the real main form: hosting and its refusal, the option rows, the
// options and seats written into the controller at the start, the transfer loop's nested frames.
#include "games/games.h"
#include "net/netglue.h"
#include "net/netoptions.h"
#include "shell/diagcreate.h"
#include "shell/mainloop.h"
#include "shell/netevents.h"
#include "shell/netgamedlg.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/net/nettest.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

// Drives the network game dialog on a headless main form and checks what it shows, hosts and
// writes into the game controller. The program state involved is global: cg, Netz(),
// NetTableView(), LobbyServerFlags() and NetGlueServices(). The fixture therefore points these at
// its own objects before each test and clears them afterwards. Tests act through the dialog's own
// entry points, such as OpenNetGame, NetEventDialog and RefreshNetGameSetup, then read the results
// from the form, the recording sink, the network object or cg.
class NetGameDialog : public ::testing::Test {
protected:
    // The members already exist when this body runs, so Netz() can take the address of net.netz.
    // The globals are reset here as well as in the destructor, so a test does not depend on what
    // ran before it in the same process.
    NetGameDialog() {
        SetUpZurizudTable();
        FrameState() = TFrameState();
        MenuButtonMode = 0;
        SeedRandom(5);
        app = HeadlessMainForm();
        Netz() = &net.netz;
        NetTableView() = TNetTableView();
        LobbyServerFlags().clear();
        InstallNetGameDialog();
    }
    // This body runs before the members are destroyed, so Netz() is cleared while net still
    // exists. Replacing the glue services also drops any hook a test put there, such as a lambda
    // holding references to that test's locals.
    ~NetGameDialog() override {
        Netz() = nullptr;
        NetGlueServices() = TNetGlueServices();
        NetTableView() = TNetTableView();
        LobbyServerFlags().clear();
        app.reset();
        InstantFlights = false;
        ResetGameAndTableState();
        TablePileHook = nullptr;
        MenuButtonMode = 0;
        Settle(20);
    }
    int Row(int e) { return app->Element(ShellDialogs().netTable, e)->y; }

    TempProgramFolder folder{true};
    RecordingMessageSink sink;
    LoggedNetz net{"Hanna"};
    std::unique_ptr<Tglapp> app;
};

// The refusal must leave nothing half open: one message, no server socket, no visible dialog and
// no responder. Canasta is then hosted on the same form, which shows that the game type caused the
// refusal and that a refusal does not block a later attempt.
TEST_F(NetGameDialog, AGameTypeWithoutNetworkOptionsIsNotHostedAndNothingListens) {
    cg.gameType = gtRomme;
    cg.gs.optionsGameType = gtRomme;
    EXPECT_FALSE(OpenNetGame(*app, false));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, app->MessageByNumber(38).text);
    EXPECT_FALSE(net.netz.isHost);
    EXPECT_EQ(net.netz.ServerSocket(), 0u);
    EXPECT_FALSE(app->Dialog(ShellDialogs().netTable)->visible);
    EXPECT_FALSE(Contains(net.netz.uiCalls, "responder start"));

    cg.gameType = gtCanasta;
    cg.gs.optionsGameType = gtCanasta;
    EXPECT_TRUE(OpenNetGame(*app, false));
    EXPECT_TRUE(net.netz.isHost);
    EXPECT_NE(plat::LocalPort(net.netz.ServerSocket()), 0);
    EXPECT_TRUE(app->Dialog(ShellDialogs().netTable)->visible);
    EXPECT_EQ(net.netz.slots[1].state, nsHost);
}

// "IP" shows this computer's name and the address the others type: a host's bound address, a
// guest's own end of its connection.
TEST_F(NetGameDialog, TheIpButtonShowsTheOwnAddress) {
    const int d = ShellDialogs().netTable;
    const int ip = app->ElementByCaption(d, "IP");
    ASSERT_GT(ip, 0);
    // Clearing the sink first makes the count mean one box for this press alone. An empty box is
    // returned when none came, because back() on an empty list is undefined.
    const auto press = [&] {
        sink.shown.clear();
        app->OnEvent(d, ip);
        EXPECT_EQ(sink.shown.size(), 1u);
        return sink.shown.empty() ? RecordingMessageSink::Shown{} : sink.shown.back();
    };
    const std::string host = app->GetFragment("f_lochost") + ": ", address = app->GetFragment("f_locip") + ": ";
    ASSERT_TRUE(OpenNetGame(*app, false));
    RecordingMessageSink::Shown box = press();
    EXPECT_EQ(box.caption, "IP");
    EXPECT_EQ(box.text.rfind(host, 0), 0u) << box.text;
    EXPECT_NE(box.text.find("\r" + address + "127.0.0.1"), std::string::npos) << box.text;

    LoggedNetz guest{"Otto"};
    guest.netz.bindAddress = "127.0.0.3";
    Netz() = &guest.netz;
    ASSERT_TRUE(guest.netz.ConnectAsClient(plat::LocalPort(net.netz.ServerSocket()), "127.0.0.1", false));
    ASSERT_TRUE(PollUntil([&] { return guest.netz.connected; }));
    box = press();
    EXPECT_NE(box.text.find("\r" + address + "127.0.0.3"), std::string::npos) << box.text;
    guest.netz.CloseClient();
    Netz() = &net.netz;
}

// A guest takes the host's choices even when the game information arrives right behind the answer
// to its join, before anything else filled its dialog's option lists.
TEST_F(NetGameDialog, AGuestKeepsTheHostsChoicesThatArriveRightAfterItsJoin) {
    net.netz.isClient = true;
    net.netz.ownSeat = 3;
    net.netz.phase = 1;
    NetEventDialog(*app, 1, "");
    // Four players, teams, three card sets; seats host, guest, guest, computer.
    const std::string info = "31121210" + std::string("220320320120") + std::string(12, '0') + "Tisch";
    // The information is applied between the two dialog events, with no frame run in between.
    // Option n is the n-th digit of the text: digits 1, 4 and 6 of "31121210" are 3, 2 and 2, the
    // choices expected below.
    ASSERT_TRUE(ApplyGameInfo(net.netz, info, 1));
    NetEventDialog(*app, 2, "");
    for (const auto& [option, choice] : std::vector<std::pair<int, int>>{{1, 3}, {4, 2}, {6, 2}})
        EXPECT_EQ(ViewChoice(option), choice) << "option " << option;
}

TEST_F(NetGameDialog, AHiddenOptionMovesTheFollowingRowsUpByOneRow) {
    ASSERT_TRUE(OpenNetGame(*app, false));
    const TShellDialogs& s = ShellDialogs();
    // The rows are read before the refresh because it moves the elements themselves. List 2 stands
    // above the hidden option and must keep its place.
    const int before4 = Row(s.ruleLists[4]), before5 = Row(s.ruleLists[5]), before2 = Row(s.ruleLists[2]);
    LobbyServerFlags() = "b3";
    RefreshNetGameSetup(*app, false, false);
    EXPECT_EQ(app->Element(s.netTable, s.ruleLists[3])->visible, 0);  // fading out
    EXPECT_EQ(Row(s.ruleLists[2]), before2);
    EXPECT_EQ(Row(s.ruleLists[4]), before4 - 33);
    EXPECT_EQ(Row(s.ruleLists[5]), before5 - 33);
    // A label sits 4 below the top of its list, so it must move up by the same 33 to stay beside
    // it.
    EXPECT_EQ(Row(s.ruleLabels[4]), before4 - 33 + 4);
}

// The guest's view is used because its local seats differ from the network seats, so a mix-up of
// the two numberings shows. Four of the eight slots are in use, and seatCount must come out as 4.
TEST_F(NetGameDialog, TheStartWritesTheOptionsAndTheSeatsIntoTheController) {
    TNetz& n = net.netz;
    n.isClient = true;
    n.ownSeat = 3;
    const uint8_t states[9] = {0, nsHost, nsComputer, nsClient, nsClient, nsUnused, nsUnused, nsUnused, nsUnused};
    const char* names[9] = {"", "Hanna", "", "Otto", "Bert", "", "", "", ""};
    for (int m = 1; m <= 8; ++m) {
        n.slots[m].state = states[m];
        n.slots[m].name = names[m];
    }
    TNetTableView& v = NetTableView();
    v = TNetTableView();
    v.choice[2] = 3;
    v.choice[3] = 6;
    v.choice[4] = 2;
    v.choice[5] = 3;
    v.choice[6] = 2;
    v.choice[7] = 4;
    v.level[2] = 1;
    ApplyNetOptionsToGame();
    const TCanastaSettings& z = cg.gs.can.settings;
    EXPECT_EQ(cg.netTimeLimit, 3);
    EXPECT_EQ(z.pointsLimit, 10000);
    EXPECT_EQ(z.cardSets, 3);
    EXPECT_EQ(z.teamPlay, 1);
    EXPECT_EQ(z.redThreesPositive, 1);
    EXPECT_EQ(z.wildCanastas, 0);
    EXPECT_EQ(z.nextDealer, 5);
    EXPECT_EQ(z.roundsLimit, 99999);
    EXPECT_EQ(z.cardsDealt, 11);
    EXPECT_EQ(cg.seatCount, 4);
    // Own seat 3 of 4: network seats 3, 4, 1, 2 are the local seats 1 to 4.
    const struct {
        int local;
        uint8_t kind;
        const char* name;
    } seats[] = {{1, skLocal, "Otto"}, {2, skRemote, "Bert"}, {3, skRemote, "Hanna"}, {4, skComputer, "Computer 1"}};
    // The local seat is (network seat - own seat + 4) % 4 + 1: network seat 1 gives (1 - 3 + 4) %
    // 4 + 1 = 3. Seen from here the host is a remote player like the other guest, and the
    // computer's empty slot name becomes "Computer 1".
    for (const auto& c : seats) {
        EXPECT_EQ(cg.SeatKind(c.local), c.kind) << c.local;
        EXPECT_EQ(cg.seatNames[c.local], c.name) << c.local;
    }
    // Levels are chosen by network seat but stored by local seat, so level[2] arrives in setup[4].
    EXPECT_EQ(cg.gs.setup[4].level, 1);
    EXPECT_EQ(cg.gs.dealer, 3);  // the local seat of network seat 1
}

TEST_F(NetGameDialog, TheTransferLoopsFramesNeverRunATurnOrAGameStep) {
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtCanasta, 0, false);
    cg.StartGame();
    // With automatic play on, an ordinary frame would take the game on without input, so a nested
    // frame that ran a game step would show in the phase or the move count.
    app->input.AutoPlay() = 1;
    TNetz& n = net.netz;
    ASSERT_TRUE(n.StartHost(1, false));
    cg.seatCount = 2;
    n.phase = 2;
    n.syncValue = 1;
    n.slots[1].checksum = "0_1_00";
    n.slots[2].state = nsClient;  // a guest that reports late
    n.slots[2].name = "Anna";
    int frames = 0;
    // The installed hook is copied before it is replaced, so the wrapper runs the real nested
    // frame and does not call itself.
    const auto inner = NetGlueServices().RunNestedFrame;
    NetGlueServices().RunNestedFrame = [&] {
        inner();
        // The guest's report is filled in from inside the loop, since NetTransferSync does not
        // return to the test while it waits. It matches the host's sync value and checksum, and at
        // least 30 frames must have run by then.
        if (++frames == 30) {
            n.slots[2].syncValue = 1;
            n.slots[2].checksum = "0_1_00";
        }
    };
    const uint8_t phase = cg.gs.phase;
    NetTransferSync(1);
    EXPECT_GE(frames, 30);
    EXPECT_EQ(cg.gs.phase, phase);
    EXPECT_EQ(cg.gs.movesThisHand, 0);
    EXPECT_TRUE(Contains(net.log, ">out - TRANSFER syncs:1"));
    // The first frame outside the loop takes the game on.
    app->main(false);
    // This is the counter-check: the game was ready to move on, so the unchanged phase above came
    // from the nested frames holding it back and not from a game that was stuck.
    EXPECT_NE(cg.gs.phase, phase);
}

}  // namespace
