// Seat 1's name in a new Schnapsen or Sechsundsechzig game (and the other variant with options of
// its own, Gin Rummy): the user's name put into the games' name fields at start-up, or the player
// word when the program knows no name.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/games.h"
#include "games/trick/schnapsen.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

TEST(SchnapsenSeatName, TheFirstGameNamesTheHumanSeat) {
    const struct {
        int type;
        const char* user;
        const char* seatName;
    } cases[] = {
        {gtSchnapsen, "", "Spieler 1"},
        {gtSechsundsechzig, "", "Spieler 1"},
        {gtSchnapsen, "Birgit", "Birgit"},
        {gtSechsundsechzig, "Birgit", "Birgit"},
        {gtGinRummy, "", "Spieler 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.user);
        TempProgramFolder folder(true);
        RecordingMessageSink sink;
        ResetGameAndTableState();
        {
            Tglapp app(false);
            app.userName = c.user;
            app.Raise(evStartup, 0);
            InstallTableEngine();
            RegisterGames();
            InstantFlights = true;
            const TGameDialogIds& ids = GameDialogs(c.type);
            ASSERT_GT(ids.nameField, 0);
            EXPECT_EQ(app.GetElementText(ids.optionsDialog, ids.nameField), c.user);

            SeatCount = 2;
            cg.SetMenuButtonMode(1);
            cg.SelectGame(c.type, 0, false);
            cg.StartGame();
            EXPECT_EQ(cg.gs.identities[1].name, c.seatName);
            EXPECT_EQ(app.GetElementText(ids.optionsDialog, ids.nameField), c.seatName);
            MenuButtonMode = 0;
        }
        InstantFlights = false;
        ResetGameAndTableState();
    }
}

}  // namespace
