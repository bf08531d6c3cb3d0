// A headless main form with the network game dialog installed, on a network object that records
// what it would send and log; a test fixture holds it as a base beside its gtest base.
#pragma once

#include <memory>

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

struct NetDialogForm {
    explicit NetDialogForm(const std::string& player) : net(player) {
        SetUpZurizudTable();
        FrameState() = TFrameState();
        MenuButtonMode = 0;
        app = HeadlessMainForm();
        Netz() = &net.netz;
        NetTableView() = TNetTableView();
        InstallNetGameDialog();
    }
    ~NetDialogForm() {
        Netz() = nullptr;
        NetGlueServices() = TNetGlueServices();
        NetTableView() = TNetTableView();
        app.reset();
        ResetGameAndTableState();
        MenuButtonMode = 0;
    }

    TempProgramFolder folder{true};
    RecordingMessageSink sink;
    LoggedNetz net;
    std::unique_ptr<Tglapp> app;
};
