// A table for a game that is played on one machine only: hosting a network table for it is
// refused with the network message, nothing listens, and the network seat answers stay those of a
// local game. The test (nonetwork_test.cpp) runs for the game types each program instantiates
// `NoNetworkTable` with.
#pragma once

#include <memory>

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
