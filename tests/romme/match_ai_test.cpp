// A Rommé and a Gin Rummy match through the collection's menus with the computer player on every
// seat, the human's included (the developer switch): from the game's button to the result list,
// the match's result and back to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/canasta/romme.h"
#include "platform/keys.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/shell/matchfixture.h"

namespace {

// Each run plays one hand of the game whose id is the test parameter. Dialog and element ids are
// looked up from the shell and game tables, so one body serves both games. The constructor raises
// the startup events that bring up the main menu. The options and the developer switch must be set
// before the start button is clicked; after that the test only advances its clock and raises frame
// events until the result list shows.
class RommeMatchAI : public MatchDriver, public ::testing::WithParamInterface<int> {
protected:
    RommeMatchAI() : MatchDriver(kCollectionEdition) {
        app.Raise(evReadUserName, evReadUserName);
        app.Raise(evStartup, evStartup);
    }
};

TEST_P(RommeMatchAI, TheComputerPlaysAMatchFromTheMainMenuToItsResult) {
    const int game = GetParam();
    const TShellDialogs& s = ShellDialogs();
    const TGameDialogIds& z = GameDialogs(game);
    ASSERT_TRUE(Active(s.mainMenu));
    Click(s.mainMenu, GameMenuButton(game));
    Click(s.gameMenu, s.gameMenuNew);
    Click(s.newGameMenu, s.newGameSingle);
    const int d = z.optionsDialog;
    ASSERT_TRUE(Active(d));
    // A match of one hand.
    const int check = app.Element(d, z.roundsList)->controlling;
    // Clicked only when unchecked, since a click on a checked box could clear it.
    if (!app.GetChecked(d, check))
        Click(d, check);
    // At most 20 arrow clicks, so a list that never reaches index 1 cannot hang the test.
    for (int i = 0; i < 20 && app.GetTopIndex(d, z.roundsList) != 1; ++i)
        Click(d, Arrow(d, z.roundsList, app.GetTopIndex(d, z.roundsList) < 1));
    for (char c : std::string("KLOMP"))
        Key(c, plat::ssShift);
    Key('Q', plat::ssShift);
    ASSERT_EQ(app.input.AutoPlay(), 1);
    app.SetTopIndex(s.display, s.speedList, 5);
    app.SetTopIndex(s.display, s.showTimeList, 6);
    Click(d, z.startButton);
    ASSERT_EQ(MenuButtonMode, 1);
    ASSERT_EQ(cg.gameType, gtRomme);
    // Both games run under gtRomme; ginFlag alone tells them apart here.
    EXPECT_EQ(cg.gs.ginFlag, game == gtGinRummy ? 1 : 0);

    long frames = 0;
    // The bound is 60000 frames of 20 clock units, 1200000 in all; a stalled match ends in the
    // assertion below, which prints phase and step.
    for (; frames < 60000 && !ListShown(); ++frames) {
        clock.Advance(20);
        app.Raise(evFrame, -2);
    }
    ASSERT_TRUE(ListShown()) << "phase " << int(cg.gs.phase) << ", step " << cg.gs.step;
    EXPECT_EQ(cg.SeatKind(1), skComputer);
    const int list = s.gameList;
    ASSERT_EQ(app.GetElementText(list, 2), app.GetFragment("f_dialog_ende"));
    // Emptied so that front() below is the first message the click itself raises.
    messages.shown.clear();
    Click(list, 2);
    EXPECT_EQ(MenuButtonMode, 0);
    EXPECT_TRUE(Active(s.mainMenu));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.front().caption, app.GetFragment("f_dialog_spielergebnis"));
    EXPECT_EQ(LogicErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(Games, RommeMatchAI, ::testing::Values(int(gtRomme), int(gtGinRummy)));

}  // namespace
