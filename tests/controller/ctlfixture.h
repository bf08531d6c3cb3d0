// A clean controller for each test: every global of the controller back to its start, a fake
// clock, and a small fake game whose entries record what the controller called.
#ifndef ZZ_TESTS_CONTROLLER_CTLFIXTURE_H
#define ZZ_TESTS_CONTROLLER_CTLFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/icardai.h"
#include "tests/support/fakes.h"
#include "tests/support/gamefigures.h"

inline void ResetControllerGlobals() {
    CleanupCardAIs();
    for (int t = 0; t < kGameTypes; ++t) CardAIFactory(t) = TCardAIFactory();
    cg.Reset();
    ClearGameSlots();
    // The games' figures the shared results read, as the games give them.
    UseGameFigures();
    CtlServices() = TControllerServices();
    CtlServices().SeedFromClock = [] {};
    ShellDialogIds() = TShellDialogIds();
    GameNames().Reset();
    MenuButtonMode = 1;
    SeatCount = 4;
    aStatus = 0;
    ActionPanelShownTick = 0;
    for (int p = 1; p <= kPileRecords; ++p) TablePile(p) = TSpieler();
}

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() { ResetControllerGlobals(); }
    ~ControllerTest() override { ResetControllerGlobals(); }

    // A game in slot `type` that records its calls in `calls`.
    void InstallRecordingGame(int type) {
        TGameEntries& e = GameEntries(type);
        e.NewGame = [this](bool m) { calls.push_back(m ? "NewGame(match)" : "NewGame(round)"); };
        e.Prepare = [this](bool f) { calls.push_back(f ? "Prepare(true)" : "Prepare(false)"); };
        e.FrameStep = [this](TGameState&) { calls.push_back("FrameStep"); };
        e.AIMove = [this] {
            calls.push_back("AIMove");
            cg.SubmitMove(mkAnswer, 0, 1, nullptr, false, false);
        };
        e.OnMove = [this](int k, int a, int b) {
            calls.push_back("OnMove " + std::to_string(k) + "/" + std::to_string(a) + "/" + std::to_string(b));
        };
    }

    FakeClock clock;
    std::vector<std::string> calls;
};

#endif
