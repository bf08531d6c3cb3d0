// Rommé and Gin Rummy in the collection: their buttons in the main menu lead to their game menus and
// options, and "Spiel Starten" deals a hand that the player plays by clicks. The computer seats are
// played by the random move until the rummy computer player exists.
#include <gtest/gtest.h>

#include <string>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/randommove.h"
#include "games/canasta/romme.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/romme/clicks.h"
#include "tests/shell/matchfixture.h"

namespace {

class RommeCollection : public MatchDriver {
protected:
    RommeCollection() : MatchDriver(kCollectionEdition) {
        InstantFlights = true;
        GameEntries(gtRomme).AIMove = [] { RandomAIMove(false); };
        app.Raise(evReadUserName, evReadUserName);
        app.Raise(evStartup, evStartup);
    }
    ~RommeCollection() override { InstantFlights = false; }
    const TShellDialogs& S() const { return ShellDialogs(); }

    int RunToHumanPrompt() {
        for (int i = 0; i < 20000; ++i) {
            if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0 &&
                MenuButtonMode == 1)
                return cg.gs.prompt.code;
            clock.Advance(20);
            app.Raise(evFrame, -2);
        }
        ADD_FAILURE() << "no prompt for seat 1 (phase " << int(cg.gs.phase) << ", step " << cg.gs.step << ")";
        return 0;
    }
    void ClickTable(int pile, int index, int handSlot) { ::ClickTable(app, pile, index, handSlot); }
    void ClickAnswer(int code) { ::ClickAnswer(app, code); }

    // The game's button, its menu, "Neues Spiel", "Einzelspiel": its options dialog.
    int OpenOptions(int gameType) {
        const int button = GameMenuButton(gameType);
        EXPECT_GT(button, 0);
        EXPECT_TRUE(app.Element(S().mainMenu, button)->enabled);
        Click(S().mainMenu, button);
        EXPECT_TRUE(Active(S().gameMenu));
        EXPECT_EQ(app.GetElementText(S().gameMenu, 3), GameDisplayName(app, gameType));
        Click(S().gameMenu, S().gameMenuNew);
        Click(S().newGameMenu, S().newGameSingle);
        const int d = GameDialogs(gameType).optionsDialog;
        EXPECT_TRUE(Active(d));
        EXPECT_EQ(app.GetElementText(d, GameDialogs(gameType).startButton), "Spiel Starten");
        return d;
    }

    // One turn of seat 1 by clicks: a draw, then the discard of its first card.
    void PlayATurn(bool gin) {
        int code = RunToHumanPrompt();
        const int discards = TablePile(kRommeDiscard).anzahl;
        if (code == rcTakeUpCardM)
            ClickTable(kRommeDiscard, discards, 0);  // Gin Rummy's up-card offer: the up-card
        else
            ClickTable(kRommeStock, TablePile(kRommeStock).anzahl, 0);
        code = RunToHumanPrompt();
        const int held = TablePile(1).anzahl;
        EXPECT_EQ(held, gin ? 11 : 14);
        if (!gin) {
            ASSERT_EQ(code, 79);
            ClickAnswer(rcDone);
            ASSERT_EQ(RunToHumanPrompt(), 80);
        }
        const int pileBefore = TablePile(kRommeDiscard).anzahl;
        // In Gin Rummy the up-card taken may go again at once; in Rommé the drawn card is discarded
        // wherever it lies, the last card of the hand.
        ClickTable(0, 0, gin ? 1 : held);
        for (int i = 0; i < 200 && TablePile(1).anzahl == held; ++i) {
            clock.Advance(20);
            app.Raise(evFrame, -2);
        }
        EXPECT_EQ(TablePile(1).anzahl, held - 1);
        EXPECT_EQ(TablePile(kRommeDiscard).anzahl, pileBefore + 1);
    }
};

TEST_F(RommeCollection, RommeFromItsButtonToAPlayedTurn) {
    ASSERT_TRUE(Active(S().mainMenu));
    const int d = OpenOptions(gtRomme);
    Click(d, GameDialogs(gtRomme).startButton);
    ASSERT_EQ(MenuButtonMode, 1);
    EXPECT_EQ(cg.gameType, gtRomme);
    EXPECT_EQ(cg.gs.ginFlag, 0);
    ASSERT_NO_FATAL_FAILURE(PlayATurn(false));
    EXPECT_EQ(LogicErrors(), "");
}

TEST_F(RommeCollection, GinRummyFromItsButtonToAPlayedTurn) {
    const int d = OpenOptions(gtGinRummy);
    Click(d, GameDialogs(gtGinRummy).startButton);
    ASSERT_EQ(MenuButtonMode, 1);
    EXPECT_EQ(cg.gameType, gtRomme);
    EXPECT_EQ(cg.gs.ginFlag, 1);
    EXPECT_EQ(SeatCount, 2);
    EXPECT_EQ(TablePile(1).anzahl + TablePile(2).anzahl + TablePile(kRommeStock).anzahl, 52);
    ASSERT_NO_FATAL_FAILURE(PlayATurn(true));
    EXPECT_EQ(LogicErrors(), "");
}

// The card-position row of the table panel marks the player's hand positions; while the player
// discards, the taken discard's position is not offered.
TEST_F(RommeCollection, TheCardMarkersFollowTheHandAndLeaveOutTheTakenDiscard) {
    const int d = OpenOptions(gtRomme);
    Click(d, GameDialogs(gtRomme).startButton);
    ASSERT_EQ(MenuButtonMode, 1);
    RunToHumanPrompt();
    const TKarte top = TablePile(kRommeDiscard).slot(TablePile(kRommeDiscard).anzahl).karte;
    ClickTable(kRommeDiscard, TablePile(kRommeDiscard).anzahl, 0);
    ASSERT_EQ(RunToHumanPrompt(), 79);
    const TShellDialogIds& ids = ShellDialogIds();
    const int td = ids.tableDialog;
    const int held = TablePile(1).anzahl;
    ASSERT_EQ(held, 14);
    for (int i = 1; i <= 49; ++i) {
        ASSERT_GT(ids.tableList[i], 0);
        EXPECT_EQ(app.IsVisible(td, ids.tableList[i]), i <= held) << "position " << i;
    }
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(app.IsVisible(td, ids.panelButtons[i])) << i;
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(app.IsVisible(td, ids.panelIndicators[i])) << i;

    ClickAnswer(rcDone);
    ASSERT_EQ(RunToHumanPrompt(), 80);
    int copies = 0, hidden = 0;
    for (int i = 1; i <= held; ++i) {
        const TCardSlot& s = TablePile(1).slot(i);
        copies += ksame(s.karte, top) ? 1 : 0;
        const bool shown = app.IsVisible(td, ids.tableList[i]);
        EXPECT_EQ(shown, GameCardSelectable(s)) << "position " << i;
        hidden += shown ? 0 : 1;
    }
    // Only the taken card itself is held back; a second copy of it (another sequence number) may go.
    ASSERT_GE(copies, 1);
    EXPECT_EQ(hidden, 1) << copies << " copies of the taken card";
    EXPECT_EQ(LogicErrors(), "");
}

}  // namespace
