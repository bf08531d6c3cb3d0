// The dialog events of the main form: the menus, a game's options, starting and leaving a game,
// the in-game menu, the standings list between rounds, the question dialog and the sorting menu,
// driven by clicks and keys as a player gives them.
#include <gtest/gtest.h>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/sink_ingame.h"
#include "shell/sink_menus.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"

namespace {

// Runs the whole form from its startup event and then works it through clicks, keys and frames.
// The helpers hide the element numbers, and the fake clock moves only when a test asks for frames,
// so the course of a game does not depend on the speed of the machine.
class SinkTest : public ::testing::Test {
protected:
    SinkTest() : folder(true), app(false) {
        // The table engine and the games have to be in place before evStartup is raised at the end
        // of this constructor.
        InstallTableEngine();
        RegisterGames();
        InstantFlights = true;
        // A fixed seed makes the deals repeat from run to run, which the tests that play a round
        // to its end need.
        SeedRandom(7);
        app.Raise(evStartup, 0);
    }
    // InstantFlights is a global and would otherwise stay set for tests that run later in the same
    // process.
    ~SinkTest() override { InstantFlights = false; }

    static std::string W(const char* s) { return plat::W1252(s); }
    const TShellDialogs& S() const { return ShellDialogs(); }
    const TGameDialogIds& Z() const { return GameDialogs(gtCanasta); }
    int Zurizud() const { return Z().optionsDialog; }
    int Caption(int d, const char* utf8) { return app.ElementByCaption(d, W(utf8)); }

    // A click on an element as the mouse gives it: the element acts, then its event is raised.
    void Click(int d, int e) {
        // Catches a caption or arrow that was not found. An ASSERT in a helper leaves the helper
        // alone, so the calling test goes on and its own checks report the rest.
        ASSERT_GT(e, 0) << "dialog " << d;
        app.ClickElement(d, e);
    }
    void Key(int vk) {
        app.KeyDownHook(vk, 0);
        app.KeyUpHook(vk);
    }
    // Both conditions are needed: a dialog can be visible behind another one without being the
    // active one.
    bool Active(int d) const { return app.dlg.active == d && app.Dialog(d)->visible; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Each frame moves the clock by 40, so Frames(50) stands for 2000 clock units.
            clock.Advance(40);
            app.Raise(evFrame, -2);
        }
    }
    // The controls of a spinner list: its forward arrow.
    int ForwardArrow(int d, int list) {
        const TQLXDialog* D = app.Dialog(d);
        // Both arrows of a list name it in controlling; the checked one counts as forward.
        // DisplayOptionsKeepAChangedSpeedAfterClosing confirms this, as one click raises the index
        // by 1. The result 0 makes Click fail.
        for (int e = 1; e <= D->elementCount; ++e)
            if (D->El(e).controlling == list && D->El(e).kind == ekArrow && D->El(e).checked)
                return e;
        return 0;
    }
    // From the game menu through "Neues Spiel" and "Einzelspiel" to the start button.
    void StartZurizud() {
        // Expects the game menu to be open, as it is after startup or after a game was ended.
        Click(S().gameMenu, S().gameMenuNew);
        Click(S().newGameMenu, S().newGameSingle);
        Click(Zurizud(), Z().startButton);
    }
    bool HandsDealt() {
        // True once each seat holds at least 11 cards. Seats count from 1.
        for (int seat = 1; seat <= SeatCount; ++seat)
            if (TablePile(seat).anzahl < 11)
                return false;
        return true;
    }
    void PlayUntilDealt() {
        // The limit of 3000 frames ends the loop if dealing stalls, and the assertion after it
        // turns that into a failure. Nothing is run if the cards are already dealt.
        for (int i = 0; i < 3000 && !HandsDealt(); ++i)
            Frames(1);
        ASSERT_TRUE(HandsDealt());
    }

    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

// Follows the path that StartZurizud takes for the other tests, but checks the active dialog after
// each step.
TEST_F(SinkTest, ClickingThroughTheMenuStartsZurizud) {
    ASSERT_TRUE(Active(S().gameMenu));
    Click(S().gameMenu, S().gameMenuNew);
    EXPECT_TRUE(Active(S().newGameMenu));
    Click(S().newGameMenu, S().newGameSingle);
    ASSERT_TRUE(Active(Zurizud()));
    // The options open on their first page.
    EXPECT_EQ(app.Element(Zurizud(), Z().tabControl)->tabNumber, 1);
    Click(Zurizud(), Z().startButton);
    EXPECT_FALSE(app.Dialog(Zurizud())->visible);
    EXPECT_EQ(cg.gameType, gtCanasta);
    // The tests see three values of MenuButtonMode: 0 without a game, 1 while one runs and 2 while
    // it is halted by the in-game menu or the standings list.
    EXPECT_EQ(MenuButtonMode, 1);
    EXPECT_TRUE(app.IsVisible(ShellDialogIds().buttonBar, 1));
    PlayUntilDealt();
}

TEST_F(SinkTest, TheMenuButtonPausesAndTheGameGoesOn) {
    StartZurizud();
    PlayUntilDealt();
    const int bar = ShellDialogIds().buttonBar;
    Click(bar, 1);
    const int menu = S().gameRunMenu;
    ASSERT_TRUE(Active(menu));
    EXPECT_EQ(MenuButtonMode, 2);
    // Element 1 is the title of the in-game menu and takes the name of the running game.
    EXPECT_EQ(app.GetElementText(menu, 1), GameNames().display[gtCanasta]);
    EXPECT_TRUE(app.GetEnabled(menu, Caption(menu, "Speichern")));
    // No round counted yet: nothing to list.
    EXPECT_FALSE(app.GetEnabled(menu, Caption(menu, "Spielliste")));
    // A paused game takes no step.
    const int step = cg.gs.step, phase = cg.gs.phase;
    Frames(50);
    EXPECT_EQ(cg.gs.step, step);
    EXPECT_EQ(cg.gs.phase, phase);

    // The caption comes from a language fragment whose name itself contains an umlaut, so the name
    // is converted as well.
    Click(menu, app.ElementByCaption(menu, app.GetFragment(W("f_Zurück2"))));
    EXPECT_EQ(MenuButtonMode, 1);
    EXPECT_FALSE(app.Dialog(menu)->visible);
}

TEST_F(SinkTest, EndingTheGameReturnsToTheGameMenu) {
    StartZurizud();
    PlayUntilDealt();
    Click(ShellDialogIds().buttonBar, 1);
    Click(S().gameRunMenu, app.ElementByCaption(S().gameRunMenu, app.GetFragment("f_spielbeenden")));
    EXPECT_EQ(MenuButtonMode, 0);
    EXPECT_FALSE(app.Dialog(S().gameRunMenu)->visible);
    EXPECT_TRUE(Active(S().gameMenu));
    EXPECT_FALSE(app.IsVisible(ShellDialogIds().buttonBar, 1));
    // A new game can be started from there.
    StartZurizud();
    EXPECT_EQ(MenuButtonMode, 1);
    PlayUntilDealt();
}

TEST_F(SinkTest, BackInTheGameMenuEndsTheProgramButOnlyClosesItDuringAGame) {
    StartZurizud();
    // Opened directly, because no menu path leads here while a game runs. MenuButtonMode is 1 at
    // this point, and that decides what the back button does.
    app.OpenDialog(S().gameMenu);
    Click(S().gameMenu, S().gameMenuBack);
    EXPECT_FALSE(app.IsQuitting());
    EXPECT_FALSE(app.Dialog(S().gameMenu)->visible);

    // Takes the form out of the game state without going through the in-game menu, so that the
    // same button can be tried in the other case.
    cg.SetMenuButtonMode(0);
    app.OpenDialog(S().gameMenu);
    Click(S().gameMenu, S().gameMenuBack);
    // Without a game the close query shows the closing screen; its button ends the program.
    ASSERT_TRUE(Active(app.closeScreen));
    Click(app.closeScreen, app.closeScreenButton);
    EXPECT_TRUE(app.IsQuitting());
}

TEST_F(SinkTest, DisplayOptionsKeepAChangedSpeedAfterClosing) {
    Click(S().gameMenu, S().gameMenuOptions);
    ASSERT_TRUE(Active(S().optionsMenu));
    Click(S().optionsMenu, S().optionsDisplay);
    ASSERT_TRUE(Active(S().display));
    const int before = app.GetTopIndex(S().display, S().speedList);
    Click(S().display, ForwardArrow(S().display, S().speedList));
    const int after = app.GetTopIndex(S().display, S().speedList);
    // Ends the test if the arrow had no effect, since the later comparisons with the new value
    // would then prove nothing.
    ASSERT_EQ(after, before + 1);
    Click(S().display, S().displayBack);
    EXPECT_FALSE(app.Dialog(S().display)->visible);
    EXPECT_TRUE(Active(S().optionsMenu));
    // The speed list's index reaches env.cardSpeed unchanged once the dialog has been closed.
    EXPECT_EQ(env.cardSpeed, after);
    Click(S().optionsMenu, S().optionsDisplay);
    EXPECT_EQ(app.GetTopIndex(S().display, S().speedList), after);
    Click(S().display, S().displayBack);
    Click(S().optionsMenu, S().optionsBack);
    EXPECT_TRUE(Active(S().gameMenu));
}

TEST_F(SinkTest, GraphicsAndSoundOpenOnTheirPages) {
    Click(S().gameMenu, S().gameMenuOptions);
    const int g = app.input.graphicsDialog;
    // Both menu buttons open the same dialog and differ in the page they select. A caption that
    // belongs to one page shows which page came up.
    for (int page = 1; page <= 2; ++page) {
        Click(S().optionsMenu, page == 1 ? S().optionsGraphics : S().optionsSound);
        ASSERT_TRUE(Active(g)) << page;
        EXPECT_TRUE(app.IsVisible(g, Caption(g, page == 1 ? "Bildschirmmodus" : "Musiktitel"))) << page;
        Click(g, 2);
        EXPECT_TRUE(Active(S().optionsMenu)) << page;
    }
}

TEST_F(SinkTest, ListsUnderACheckBoxShowTheirArrowsOnTheirPage) {
    Click(S().gameMenu, S().gameMenuNew);
    Click(S().newGameMenu, S().newGameSingle);
    const int d = Zurizud();
    // Page 2 comes first because the dialog opens on page 1. The lists and arrows therefore have
    // to disappear and then come back, which also tests the return to their page.
    for (int page : {2, 1}) {
        Click(d, Z().tabButtons[page]);
        for (int list : {Z().roundsList, Z().pointsList}) {
            EXPECT_EQ(app.Element(d, list)->visible, page == 1) << page;
            EXPECT_EQ(app.Element(d, ForwardArrow(d, list))->visible, page == 1) << page;
        }
    }
}

TEST_F(SinkTest, ZurizudOptionsKeepTheirChangesAndTheGameReadsThem) {
    Click(S().gameMenu, S().gameMenuNew);
    Click(S().newGameMenu, S().newGameSingle);
    const int d = Zurizud();
    Click(d, Z().tabButtons[2]);
    EXPECT_EQ(app.Element(d, Z().tabControl)->tabNumber, 2);
    const int wild = Caption(d, "Wilde Canastas erlauben");
    const bool was = app.GetChecked(d, wild);
    Click(d, wild);
    ASSERT_NE(app.GetChecked(d, wild), was);
    // Index 0 of tabButtons is the button that leaves the options; the pages start at index 1.
    Click(d, Z().tabButtons[0]);
    EXPECT_FALSE(app.Dialog(d)->visible);
    EXPECT_TRUE(Active(S().newGameMenu));
    Click(S().newGameMenu, S().newGameSingle);
    EXPECT_NE(app.GetChecked(d, wild), was);
    Click(d, Z().startButton);
    // The start button transfers the check box into the settings as 0 or 1. The click above
    // inverted it, so a box that was ticked must arrive as 0.
    EXPECT_EQ(cg.gs.can.settings.wildCanastas, was ? 0 : 1);
}

TEST_F(SinkTest, ResettingTheRulesPageLeavesTheScoringPage) {
    Click(S().gameMenu, S().gameMenuNew);
    Click(S().newGameMenu, S().newGameSingle);
    const int d = Zurizud();
    const int wild = Caption(d, "Wilde Canastas erlauben");
    // The input field comes directly after its label, so its number is the label's plus one. An
    // element inserted between the two would break this.
    const int joker = Caption(d, "Joker") + 1;
    const bool factoryWild = app.GetChecked(d, wild);
    const std::string factoryJoker = app.GetElementText(d, joker);
    Click(d, wild);
    app.SetElementText(d, joker, 0, "75");
    // The two buttons divide the dialog between them. This one restores the check box and must
    // leave the 75 alone; presetButton2 then restores the scoring field.
    Click(d, Z().presetButton);
    EXPECT_EQ(app.GetChecked(d, wild), factoryWild);
    EXPECT_EQ(app.GetElementText(d, joker), "75");
    Click(d, Z().presetButton2);
    EXPECT_EQ(app.GetElementText(d, joker), factoryJoker);
}

TEST_F(SinkTest, FocusAndEnterActivateAMenuButton) {
    ASSERT_TRUE(Active(S().gameMenu));
    // The focus is tested before each key, so a button that already has it needs no key press.
    // Twelve presses are the limit if the focus does not get there.
    for (int i = 0; i < 12 && !(app.dlg.focusedDialog == S().gameMenu && app.dlg.focusedElement == S().gameMenuOptions);
         ++i)
        Key(plat::VK_DOWN);
    ASSERT_EQ(app.dlg.focusedElement, S().gameMenuOptions);
    Key(plat::VK_RETURN);
    EXPECT_TRUE(Active(S().optionsMenu));
    // Back by keyboard as well.
    for (int i = 0; i < 12 && app.dlg.focusedElement != S().optionsBack; ++i)
        Key(plat::VK_DOWN);
    Key(plat::VK_RETURN);
    EXPECT_TRUE(Active(S().gameMenu));
}

TEST_F(SinkTest, OptionsChangedAndClosedByKeyboard) {
    Click(S().gameMenu, S().gameMenuNew);
    Click(S().newGameMenu, S().newGameSingle);
    const int d = Zurizud();
    // Moves the focus by Tab and tells whether it arrived. Dialog and element are both compared,
    // because element numbers start anew in each dialog. The final comparison is repeated since
    // the loop may also end at its limit of 200.
    const auto focusOn = [&](int e) {
        for (int i = 0; i < 200 && !(app.dlg.focusedDialog == d && app.dlg.focusedElement == e); ++i)
            Key(plat::VK_TAB);
        return app.dlg.focusedDialog == d && app.dlg.focusedElement == e;
    };
    ASSERT_TRUE(focusOn(Z().tabButtons[2]));
    Key(plat::VK_RETURN);
    EXPECT_EQ(app.Element(d, Z().tabControl)->tabNumber, 2);
    const int wild = Caption(d, "Wilde Canastas erlauben");
    const bool was = app.GetChecked(d, wild);
    ASSERT_TRUE(focusOn(wild));
    Key(plat::VK_RETURN);
    EXPECT_NE(app.GetChecked(d, wild), was);
    ASSERT_TRUE(focusOn(Z().tabButtons[0]));
    Key(plat::VK_RETURN);
    EXPECT_TRUE(Active(S().newGameMenu));
}

TEST_F(SinkTest, CreditsFromExtrasAndBack) {
    Click(S().gameMenu, S().gameMenuExtras);
    ASSERT_TRUE(Active(S().extrasMenu));
    Click(S().extrasMenu, Caption(S().extrasMenu, "Mitwirkende"));
    ASSERT_TRUE(Active(S().credits));
    Click(S().credits, 2);
    EXPECT_TRUE(Active(S().extrasMenu));
    Click(S().extrasMenu, BackButtonOf(app, S().extrasMenu));
    EXPECT_TRUE(Active(S().gameMenu));
}

// One button serves three purposes, and its text decides which: "Zurück" returns to the in-game
// menu, f_dialog_weiter goes on to the next round and f_dialog_ende finishes the match. Code that
// opens the list must set the text first, as this test does by hand.
TEST_F(SinkTest, StandingsListBetweenRoundsAndAtTheEnd) {
    StartZurizud();
    PlayUntilDealt();
    const int list = S().gameList;
    // From the in-game menu the list only shows and goes back.
    cg.gs.roundCounter = 1;
    Click(ShellDialogIds().buttonBar, 1);
    const int spielliste = Caption(S().gameRunMenu, "Spielliste");
    ASSERT_TRUE(app.GetEnabled(S().gameRunMenu, spielliste));
    Click(S().gameRunMenu, spielliste);
    ASSERT_TRUE(Active(list));
    EXPECT_EQ(app.GetElementText(list, 2), W("Zurück"));
    Click(list, 2);
    EXPECT_FALSE(app.Dialog(list)->visible);
    EXPECT_EQ(MenuButtonMode, 2);
    Click(S().gameRunMenu, app.ElementByCaption(S().gameRunMenu, app.GetFragment(W("f_Zurück2"))));

    // A round's end: the next round keeps the match.
    cg.gs.totals[1] = 420;
    // Imitates the halt at a round's end, where the list is open and the game is in mode 2.
    MenuButtonMode = 2;
    app.SetElementText(list, 2, 0, app.GetFragment("f_dialog_weiter"));
    app.OpenDialog(list);
    Click(list, 2);
    EXPECT_FALSE(app.Dialog(list)->visible);
    EXPECT_EQ(MenuButtonMode, 1);
    EXPECT_EQ(cg.gs.totals[1], 420);

    // The match's end: its result, then the game menu.
    MenuButtonMode = 2;
    app.SetElementText(list, 2, 0, app.GetFragment("f_dialog_ende"));
    app.OpenDialog(list);
    // Drops earlier messages, so that what is found below was shown by the next click.
    messages.shown.clear();
    Click(list, 2);
    EXPECT_EQ(MenuButtonMode, 0);
    EXPECT_FALSE(messages.shown.empty());
    EXPECT_TRUE(Active(S().gameMenu));
}

TEST_F(SinkTest, ARoundPlayedToItsEndLeadsThroughTheListToTheNextRound) {
    StartZurizud();
    // Hands the human's seat to the computer, so that the round can run to its end without input.
    cg.SetSeatKind(1, skComputer);
    const int list = S().gameList;
    // Waits for both signs of a finished round, the halted mode and the visible list, for at most
    // 60000 frames.
    for (int n = 0; n < 60000 && !(MenuButtonMode == 2 && app.Dialog(list)->visible); ++n)
        Frames(1);
    ASSERT_TRUE(app.Dialog(list)->visible);
    EXPECT_EQ(cg.gs.roundCounter, 1);
    Click(list, 2);
    EXPECT_EQ(MenuButtonMode, 1);
    EXPECT_FALSE(app.Dialog(list)->visible);
    // Going on does not count a round; the counter was already raised to 1 when the round ended.
    EXPECT_EQ(cg.gs.roundCounter, 1);
    cg.SetSeatKind(1, skComputer);
    PlayUntilDealt();
}

TEST_F(SinkTest, AOneRoundMatchEndsInTheGameMenu) {
    Click(S().gameMenu, S().gameMenuNew);
    Click(S().newGameMenu, S().newGameSingle);
    const int d = Zurizud();
    const int rounds = Z().roundsList;
    // The rounds list is governed by a check box, which is found through the list's controlling
    // number. It is ticked only if it is not yet, since a click on a ticked box would switch the
    // limit off.
    const int check = app.Element(d, rounds)->controlling;
    if (!app.GetChecked(d, check))
        Click(d, check);
    app.SetTopIndex(d, rounds, 1);
    Click(d, Z().startButton);
    cg.SetSeatKind(1, skComputer);
    const int list = S().gameList;
    for (int n = 0; n < 60000 && !(MenuButtonMode == 2 && app.Dialog(list)->visible); ++n)
        Frames(1);
    ASSERT_TRUE(app.Dialog(list)->visible);
    // The game itself set this text, unlike in StandingsListBetweenRoundsAndAtTheEnd. It shows
    // that the match was recognised as finished after its first round.
    EXPECT_EQ(app.GetElementText(list, 2), app.GetFragment("f_dialog_ende"));
    messages.shown.clear();
    Click(list, 2);
    EXPECT_EQ(MenuButtonMode, 0);
    EXPECT_TRUE(Active(S().gameMenu));
    // The match's result was shown.
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.front().caption, app.GetFragment("f_dialog_spielergebnis"));
}

// answerButtons[n][k] is the k-th button of the layout with n answers, which makes 1 + 2 + ... + 8
// = 36 buttons. QuestionAnswerNumber turns each element number back into k, whatever the layout.
TEST_F(SinkTest, AnswerButtonsStandForTheirAnswers) {
    const TShellDialogIds& ids = ShellDialogIds();
    for (int n = 1; n <= 8; ++n)
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(QuestionAnswerNumber(ids.answerButtons[n][k]), k) << n << "/" << k;
    EXPECT_EQ(app.GetElementText(S().ingameDialog, ids.answerButtons[8][8]), "?");
    EXPECT_EQ(app.GetElementText(S().ingameDialog, ids.answerButtons[6][6]), "6");
    // The bet controls lie outside the answers, and 0 is the result for an element that is no
    // answer button.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(QuestionAnswerNumber(ids.betControls[k]), 0);

    // "Nein" hands the second answer's value to the controller.
    cg.gs.prompt.codes[2] = 'n';
    cg.gs.promptState = psAwaiting;
    app.OpenDialog(S().ingameDialog);
    Click(S().ingameDialog, ids.answerButtons[2][2]);
    EXPECT_EQ(cg.gs.move.kind, mkAnswer);
    EXPECT_EQ(cg.gs.move.b, 'n');
    EXPECT_EQ(cg.gs.promptState, psIdle);
    EXPECT_FALSE(app.Dialog(S().ingameDialog)->visible);
}

TEST_F(SinkTest, SkatSortButtonSortsTheHumansHand) {
    TSpieler& hand = TablePile(1);
    // A mixed hand, given as rank and suit, with two jacks and two cards of suit 1, so that the
    // order depends on both.
    const TKarte cards[] = {{rkSeven, 3}, {rkJack, 1}, {rkAce, 2}, {rkTen, 1}, {rkJack, 4}};
    hand.anzahl = 5;
    for (int i = 1; i <= 5; ++i)
        hand.slot(i).karte = cards[i - 1];
    // The cards were put into the slots directly, so the hand has to be rebuilt from them before
    // it is copied.
    handsyncfromcards(hand);
    // The copy is taken before the click and sorted by handsort itself. The button must then
    // produce the same order from the same unsorted cards.
    THand expected = hand.hand;
    handsort(expected, 2);
    Click(S().skatSortPanel, 2);
    handsyncfromcards(hand);
    // Compares position by position, since the right cards in a wrong order would also be a
    // failure.
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(ksame(hand.hand.k(i), expected.k(i))) << i;
}

}  // namespace
