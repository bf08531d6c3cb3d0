// The move timer where the program around the network object uses it: the developer switch of
// the short limits on the real main form, and the limit of a hand's results.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxquicktimer.h"
#include "net/netz.h"
#include "shell/unit1.h"
#include "tests/controller/resultfixture.h"
#include "tests/support/fakes.h"

namespace {

// A limit still running when a hand ends (one the other player announced for his turn, kept by
// Zurizud's answer "R") makes way for the results' own limit, whose warnings continue the round
// message of a player who does not press it.
TEST_F(ResultTest, TheResultsOfANetworkHandRunALimitOfTheirOwn) {
    std::vector<std::string> timer;
    bool running = true;
    TNetGameHooks& net = CtlServices().net;
    net.IsNetGameActive = [] { return true; };
    net.MoveTimerRunning = [&] { return running; };
    net.StopMoveTimer = [&] {
        running = false;
        timer.push_back("stop");
    };
    net.StartMoveTimer = [&](int length) {
        // As the network object does: a running timer is left as it is.
        if (running)
            return;
        running = true;
        timer.push_back("start " + std::to_string(length));
    };
    cg.gameType = gtCanasta;
    SeatCount = 2;
    TGameResult round;
    round.scores[1] = 100;
    round.winner = 1;
    cg.ShowRoundResults(round);
    ASSERT_GE(timer.size(), 2u);
    EXPECT_EQ(timer[0], "stop");
    EXPECT_EQ(timer[1], "start 0");
    EXPECT_TRUE(running);
}

TEST(NetQuickTimer, TheDeveloperKeyTSwitchesTheShortLimitsOfTheTable) {
    TempProgramFolder folder(true);
    Tglapp app(false);
    app.SetLanguage("deutsch", 1);
    app.LoadFragments();
    app.LoadMessages();
    app.diagcreate();
    TNetz* net = Netz();
    ASSERT_NE(net, nullptr);
    cg.netTimeLimit = 3;  // "10 Sek. pro Zug"
    const auto length = [net] {
        net->timerRunning = false;
        net->StartMoveTimer(0);
        return net->timerLength;
    };
    app.KeyDownHook('T', 0);
    EXPECT_EQ(QuickTimerSwitch(), 0) << "a developer key only in developer mode";
    EXPECT_EQ(length(), 10000);
    app.input.developerMode = 1;
    app.KeyDownHook('T', 0);
    EXPECT_EQ(QuickTimerSwitch(), 1);
    for (int draw = 0; draw < 12; ++draw) {
        const int32_t l = length();
        EXPECT_TRUE(l == 400 || l == 800 || l == 1200 || l == 1600) << l;
    }
    app.KeyDownHook('T', 0);
    EXPECT_EQ(length(), 10000);
    net->timerRunning = false;
    cg.netTimeLimit = 1;
}

}  // namespace
