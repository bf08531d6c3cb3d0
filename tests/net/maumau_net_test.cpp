// Mau-Mau and Schwimmen are played on one machine only: hosting a network table for either is
// refused with the network message, nothing listens, and the network seat answers stay those of a
// local game.
#include "framework/gametypes.h"
#include "net/netglue.h"
#include "net/netoptions.h"
#include "shell/diagcreate.h"
#include "shell/mainloop.h"
#include "shell/netgamedlg.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/net/nettest.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

class NoNetworkTable : public ::testing::TestWithParam<int> {
protected:
    NoNetworkTable() {
        SetUpZurizudTable();
        FrameState() = TFrameState();
        MenuButtonMode = 0;
        app = HeadlessMainForm();
        Netz() = &net.netz;
        NetTableView() = TNetTableView();
        InstallNetGameDialog();
    }
    ~NoNetworkTable() override {
        Netz() = nullptr;
        NetGlueServices() = TNetGlueServices();
        NetTableView() = TNetTableView();
        app.reset();
        ResetGameAndTableState();
        MenuButtonMode = 0;
    }

    TempProgramFolder folder{true};
    RecordingMessageSink sink;
    LoggedNetz net{"Hanna"};
    std::unique_ptr<Tglapp> app;
};

TEST_P(NoNetworkTable, HostingIsRefusedWithTheNetworkMessageAndNothingListens) {
    cg.gameType = GetParam();
    cg.gs.optionsGameType = GetParam();
    cg.seatCount = 4;
    EXPECT_FALSE(OpenNetGame(*app, true));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, app->MessageByNumber(38).text);
    EXPECT_FALSE(net.netz.isHost);
    EXPECT_EQ(net.netz.ServerSocket(), 0u);
    EXPECT_FALSE(app->Dialog(ShellDialogs().netTable)->visible);
    // The seats of the table answer as in a game on one machine.
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_TRUE(NetSeatPresent(seat)) << seat;
        EXPECT_FALSE(NetSeatDropped(seat)) << seat;
    }
    EXPECT_EQ(CountActivePlayers(true), 4);
}

INSTANTIATE_TEST_SUITE_P(MauMauAndSchwimmen, NoNetworkTable, ::testing::Values(int(gtMauMau), int(gtSchwimmen)));

}  // namespace
