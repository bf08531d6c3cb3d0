// The developer panel's two poker tests in the collection's main form: seat 1's win probability
// against one and three players with each category's line, and the box with both entries and their
// times. They answer only to a developer, only in a poker game, and never in a network game.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/devtexts.h"
#include "core/pile.h"
#include "games/casino/poker.h"
#include "table/glu.h"
#include "tests/poker/pokertest.h"
#include "tests/shell/shellfixture.h"

using namespace pokertest;

namespace {

class PokerDeveloperTests : public ShellDialogsTest {
protected:
    PokerDeveloperTests() {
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
    ~PokerDeveloperTests() override {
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

TEST_F(PokerDeveloperTests, OnlyADeveloperOutsideANetworkGameGetsThem) {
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

TEST_F(PokerDeveloperTests, TheFirstShowsEachCategoryForOneAndThreePlayers) {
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

TEST_F(PokerDeveloperTests, TheSecondShowsBothEntriesForThePlayersInTheHandAndAtTheTable) {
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

TEST_F(PokerDeveloperTests, BeforeTheFlopTheBoxAsksThePreflopTableForTwoPlayersAtLeast) {
    app.input.developerMode = 1;
    poker::PokerSt().t.seats[3].state = poker::ssFolded;
    SetPile(12, "");
    const std::vector<std::string> shown = Press("Testfall2");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("GETWKT2.1: 2: ", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("\n\rGETWKT2.2: 2: "), std::string::npos) << shown[0];
}

}  // namespace
