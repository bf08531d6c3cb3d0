// The win probability in the collection's main form: the frames the timed estimate lets run take
// no game step and leave the player's input for the next frame; the developer panel's two poker
// tests show seat 1's win probability against one and three players with each category's line, and
// the box with both entries and their times, only to a developer, only in a poker game, and never
// in a network game.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/devtexts.h"
#include "core/pile.h"
#include "games/casino/poker.h"
#include "games/casino/poker_win.h"
#include "platform/ticks.h"
#include "table/glu.h"
#include "tests/poker/pokertest.h"
#include "tests/shell/shellfixture.h"

using namespace pokertest;

namespace {

class PokerWinMainForm : public ShellDialogsTest {
protected:
    PokerWinMainForm() {
        poker::PokerSt() = poker::TPokerState();
        cg.gameType = gtPoker;
        MenuButtonMode = 1;
        cg.gs.akspieler = 1;
        poker::TPokerTable& t = poker::PokerSt().t;
        t.n = 3;
        for (int s = 1; s <= 3; ++s)
            t.seats[s].state = poker::ssInHand;
        SetPile(1, "As Ks");
        SetPile(12, "Qs Js Ts 2h 3d");
    }
    ~PokerWinMainForm() override {
        for (int pile : {1, 12}) {
            spi(pile).anzahl = 0;
            handsyncfromcards(spi(pile));
        }
        app.input.developerMode = 0;
        CtlServices().net.IsNetGameActive = nullptr;
        MenuButtonMode = 0;
        cg.gameType = 0;
        poker::PokerSt() = poker::TPokerState();
        TestLogText().clear();
    }
    // The messages a press of the panel's button shows.
    std::vector<std::string> Press(const char* caption) {
        RecordingMessageSink sink;
        const int panel = ShellDialogs().infoPanel;
        app.DeveloperPanelEvent(panel, app.ElementByCaption(panel, caption));
        std::vector<std::string> texts;
        for (const auto& m : sink.shown)
            texts.push_back(m.text);
        return texts;
    }
};

TEST_F(PokerWinMainForm, OnlyADeveloperOutsideANetworkGameGetsThem) {
    EXPECT_TRUE(Press("Testfall1").empty());
    EXPECT_TRUE(Press("Testfall2").empty());
    app.input.developerMode = 1;
    CtlServices().net.IsNetGameActive = [] { return true; };
    EXPECT_TRUE(Press("Testfall1").empty());
    EXPECT_TRUE(Press("Testfall2").empty());
    CtlServices().net.IsNetGameActive = nullptr;
    cg.gameType = gtBlackjack;
    EXPECT_TRUE(Press("Testfall1").empty());
}

TEST_F(PokerWinMainForm, TheFirstShowsEachCategoryForOneAndThreePlayers) {
    app.input.developerMode = 1;
    const std::vector<std::string> shown = Press("Testfall1");
    ASSERT_EQ(shown.size(), 1u);
    const std::string& text = shown[0];
    EXPECT_EQ(text.rfind("Testfall1: \n\r100.000%, win: 100.000%", 0), 0u) << text;
    const size_t three = text.find("\n\r3-GEGENSPIELER:\n\r");
    ASSERT_NE(three, std::string::npos) << text;
    // A royal flush on the river wins against any number of players.
    EXPECT_NE(text.find("SUMME: 100.000%, WINWK: 100.000%"), std::string::npos);
    EXPECT_NE(text.find("SUMME: 100.000%, WINWK: 100.000%", three), std::string::npos);
}

TEST_F(PokerWinMainForm, TheSecondShowsBothEntriesForThePlayersInTheHandAndAtTheTable) {
    app.input.developerMode = 1;
    poker::PokerSt().t.seats[3].state = poker::ssFolded;
    const std::vector<std::string> shown = Press("Testfall2");
    ASSERT_EQ(shown.size(), 1u);
    const std::string& text = shown[0];
    // Two seats in the hand (one opponent), three in the game (two).
    for (const char* line : {"GETWKT2.1: 1: 100.00%\n\r", "\n\rGETWKT2.2: 2: 100.00%\n\r",
                             "\n\rGETWKT3.1: 1: 100.00%\n\r", "\n\rGETWKT3.2: 2: 100.00%\n\r"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
    EXPECT_EQ(text.rfind(" ms"), text.size() - 3);
}

TEST_F(PokerWinMainForm, BeforeTheFlopTheBoxAsksThePreflopTableForTwoPlayersAtLeast) {
    app.input.developerMode = 1;
    poker::PokerSt().t.seats[3].state = poker::ssFolded;
    SetPile(12, "");
    const std::vector<std::string> shown = Press("Testfall2");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("GETWKT2.1: 2: ", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("\n\rGETWKT2.2: 2: "), std::string::npos) << shown[0];
}

TEST_F(PokerWinMainForm, TheEstimatesFramesTakeNoGameStepButOrdinaryFramesDo) {
    SetPile(12, "Qh 7c 2h");
    TGameEntries& entries = GameEntries(gtPoker);
    const auto saved = entries.FrameStep;
    int steps = 0;
    entries.FrameStep = [&](TGameState&) { ++steps; };
    cg.gs.promptState = psIdle;
    app.DoFrame(false);
    const int ordinary = steps;
    // A clock no estimate keeps up with: every reading is 100 ms later, so each category lets the
    // main form draw its three frames.
    uint32_t now = 1000;
    plat::SetTickSource([&] { return now += 100; });
    int frames = 0;
    poker::EstimateFrameHook() = [&] {
        ++frames;
        app.DoHeldInputFrame();
    };
    float a = 0, b = 0;
    poker::CalcWinProbabilityTimed(1, 3, 6, a, b);
    poker::EstimateFrameHook() = nullptr;
    plat::SetTickSource(nullptr);
    const int during = steps - ordinary;
    app.DoFrame(false);
    const int after = steps - ordinary - during;
    entries.FrameStep = saved;
    EXPECT_GE(ordinary, 1);
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(during, 0);
    EXPECT_GE(after, 1);
}

}  // namespace
