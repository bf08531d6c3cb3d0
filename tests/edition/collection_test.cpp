// The collection as a player goes through it without a window: the main menu at the start, a
// game's button into that game's menu and back, the buttons of games without rules, Escape, a
// whole Zurizud match that ends in the main menu, and leaving a game from the in-game menu.
#include <gtest/gtest.h>

#include <string>

#include "core/actionpanel.h"
#include "core/canastastate.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/shell/matchfixture.h"
#include "tests/support/fakes.h"

namespace {

class CollectionTest : public MatchDriver {
protected:
    CollectionTest() : MatchDriver(kCollectionEdition) {}
    const TShellDialogs& S() const { return ShellDialogs(); }
    void Start() {
        app.Raise(evReadUserName, evReadUserName);
        app.Raise(evStartup, evStartup);
    }
    std::string Heading() const { return app.GetElementText(S().gameMenu, 3); }
};

TEST_F(CollectionTest, StartsInTheMainMenuAndLeadsIntoAGamesMenuAndBack) {
    // Every game has its rules now: Poker's slot is emptied so the menu has a game without them.
    GameEntries(gtPoker) = TGameEntries();
    Start();
    ASSERT_TRUE(Active(S().mainMenu));
    EXPECT_NE(folder.Read("proto3.txt").find("first menu Zurizud"), std::string::npos);
    EXPECT_FALSE(app.Dialog(S().gameMenu)->visible);

    // A game without rules cannot be chosen; a click that reaches its button anyway does nothing.
    EXPECT_FALSE(app.Element(S().mainMenu, GameMenuButton(gtPoker))->enabled);
    app.Raise(S().mainMenu, GameMenuButton(gtPoker));
    app.Raise(S().mainMenu, GameMenuButton(gtPoker) + 2);
    EXPECT_TRUE(Active(S().mainMenu));
    EXPECT_EQ(cg.gameType, 18);

    // Zurizud's button: its game menu, headed with its name.
    ASSERT_TRUE(app.Element(S().mainMenu, GameMenuButton(gtCanasta))->enabled);
    Click(S().mainMenu, GameMenuButton(gtCanasta));
    EXPECT_TRUE(Active(S().gameMenu));
    EXPECT_EQ(cg.gameType, gtCanasta);
    EXPECT_EQ(Heading(), GameDisplayName(app, gtCanasta));
    EXPECT_EQ(app.GetElementText(S().gameMenu, S().gameMenuBack), plat::W1252("Zurück"));

    // "Zurück" returns to the main menu; Escape there closes the program through the close query.
    Click(S().gameMenu, S().gameMenuBack);
    EXPECT_TRUE(Active(S().mainMenu));
    EXPECT_FALSE(app.IsQuitting());
    Key(plat::VK_ESCAPE, 0);
    ASSERT_TRUE(Active(app.closeScreen));
    EXPECT_EQ(LogicErrors(), "");
}

TEST_F(CollectionTest, AMatchEndsInTheResultsAndTheHighScoresAndReturnsToTheMainMenu) {
    Start();
    Click(S().mainMenu, GameMenuButton(gtCanasta));
    ASSERT_TRUE(Active(S().gameMenu));
    ASSERT_NO_FATAL_FAILURE(StartUnattendedMatch());
    std::string roundFrames;
    ASSERT_NO_FATAL_FAILURE(PlayAllRounds(roundFrames));
    const int list = S().gameList;
    ASSERT_EQ(app.GetElementText(list, 2), app.GetFragment("f_dialog_ende"));
    const int variant = CanastaTeamPlay() ? 1 : 2;
    const int score = cg.gs.totals[1];
    const bool qualifies = score > 0 && cg.highscores.At(gtCanasta, variant, 10).score <= score;
    messages.shown.clear();
    Click(list, 2);
    // The match's result, then the main menu with no game running.
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.front().caption, app.GetFragment("f_dialog_spielergebnis"));
    EXPECT_EQ(MenuButtonMode, 0);
    EXPECT_TRUE(Active(S().mainMenu));
    EXPECT_FALSE(app.Dialog(S().gameMenu)->visible);
    EXPECT_FALSE(app.Dialog(list)->visible);
    // A score good enough is entered and congratulated.
    bool entered = false;
    for (int p = 1; p <= 10; ++p)
        entered = entered || (cg.highscores.At(gtCanasta, variant, p).score == score &&
                              cg.highscores.At(gtCanasta, variant, p).name == "Birgit");
    EXPECT_EQ(entered, qualifies) << score;
    if (qualifies) {
        EXPECT_EQ(messages.shown.back().caption, app.GetFragment(plat::W1252("f_dialog_glückwunsch")));
    }
    EXPECT_EQ(LogicErrors(), "");

    // The next game starts from the main menu again.
    Click(S().mainMenu, GameMenuButton(gtCanasta));
    EXPECT_TRUE(Active(S().gameMenu));
}

TEST_F(CollectionTest, EndingAGameLeadsToTheMainMenuWithTheGameMenuOverIt) {
    Start();
    Click(S().mainMenu, GameMenuButton(gtCanasta));
    ASSERT_NO_FATAL_FAILURE(StartUnattendedMatch());
    for (int i = 0; i < 50; ++i) {
        clock.Advance(20);
        app.Raise(evFrame, -2);
    }
    // The menu button, then "end the game".
    const int bar = ShellDialogIds().buttonBar;
    Click(bar, 1);
    ASSERT_TRUE(Active(S().gameRunMenu));
    Click(S().gameRunMenu, app.ElementByCaption(S().gameRunMenu, app.GetFragment("f_spielbeenden")));
    EXPECT_EQ(MenuButtonMode, 0);
    EXPECT_TRUE(Active(S().gameMenu));
    // Leaving the game menu shows the main menu under it.
    Click(S().gameMenu, S().gameMenuBack);
    EXPECT_TRUE(Active(S().mainMenu));
    EXPECT_EQ(LogicErrors(), "");
}

// The developer key that restarts the current game has no game to restart in the main menu.
TEST_F(CollectionTest, RestartKeyInTheMainMenuDoesNothing) {
    Start();
    for (char c : std::string("KLOMP"))
        Key(c, plat::ssShift);
    ASSERT_EQ(app.input.developerMode, 1);
    Key(187, 0);
    EXPECT_EQ(MenuButtonMode, 0);
    EXPECT_TRUE(Active(S().mainMenu));
}

}  // namespace
