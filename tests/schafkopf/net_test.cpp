// Schafkopf is played on one machine only: hosting a network table for it is refused with the
// network message, nothing listens, and the network seat answers stay those of a local game.
#include "framework/gametypes.h"
#include "net/netglue.h"
#include "net/netoptions.h"
#include "shell/diagcreate.h"
#include "shell/mainloop.h"
#include "shell/netgamedlg.h"
#include "shell/services.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/net/nettest.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

// Tries to host a network table while Schafkopf is the selected game and checks that nothing of a
// network game comes about. The fixture builds a main form without a window, points the global
// Netz() at its own logged network object and installs the network dialog. The test then calls
// OpenNetGame as host and looks at the message, the socket, the dialog and the seat answers.
class SchafkopfNoNetwork : public ::testing::Test {
protected:
    SchafkopfNoNetwork() {
        SetUpZurizudTable();
        FrameState() = TFrameState();
        MenuButtonMode = 0;
        app = HeadlessMainForm();
        Netz() = &net.netz;
        NetTableView() = TNetTableView();
        InstallNetGameDialog();
    }
    ~SchafkopfNoNetwork() override {
        // The global pointer leads into the member net, so it is cleared before the members are
        // destroyed.
        Netz() = nullptr;
        NetGlueServices() = TNetGlueServices();
        NetTableView() = TNetTableView();
        app.reset();
        ResetGameAndTableState();
        MenuButtonMode = 0;
    }

    // Members are built in this order and destroyed in reverse, so the program folder outlasts the
    // form.
    TempProgramFolder folder{true};
    RecordingMessageSink sink;
    LoggedNetz net{"Hanna"};
    std::unique_ptr<Tglapp> app;
};

TEST_F(SchafkopfNoNetwork, HostingIsRefusedAndTheSeatsAnswerAsOnOneMachine) {
    // Shows that the refusal below does not come from a game without rules.
    ASSERT_TRUE(GameHasRules(gtSchafkopf)) << "the game is registered";
    cg.gameType = gtSchafkopf;
    cg.gs.optionsGameType = gtSchafkopf;
    cg.seatCount = 4;
    EXPECT_FALSE(OpenNetGame(*app, true));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, app->MessageByNumber(38).text);
    EXPECT_FALSE(net.netz.isHost);
    EXPECT_EQ(net.netz.ServerSocket(), 0u);
    EXPECT_FALSE(app->Dialog(ShellDialogs().netTable)->visible);
    EXPECT_FALSE(IsNetGameActive());
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_TRUE(NetSeatPresent(seat)) << seat;
        EXPECT_FALSE(NetSeatDropped(seat)) << seat;
    }
    EXPECT_EQ(CountActivePlayers(true), 4);
}

}  // namespace
