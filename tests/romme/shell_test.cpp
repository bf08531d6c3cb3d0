// Rommé in the program's main form: the options dialog starts a hand that the player plays by
// clicks on the table and the answer buttons, the options dialog keeps its controls consistent, and
// the sorting panel re-sorts the hand.
#include <gtest/gtest.h>

#include <string>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/canasta/romme.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/romme/clicks.h"
#include "tests/support/fakes.h"

namespace {

class RommeShell : public ::testing::Test {
protected:
    RommeShell() : folder(true), app(false) {
        InstallTableEngine();
        RegisterGames();
        InstantFlights = true;
        SeedRandom(7);
        app.Raise(evStartup, 0);
    }
    ~RommeShell() override { InstantFlights = false; }

    const TShellDialogs& S() const { return ShellDialogs(); }
    const TGameDialogIds& R() const { return GameDialogs(gtRomme); }
    int List(int d, const char* caption) {
        const TQLXDialog* dl = app.Dialog(d);
        const int e = app.ElementByCaption(d, plat::W1252(caption));
        for (int k = e + 1; dl && e > 0 && k <= dl->elementCount; ++k)
            if (dl->El(k).kind == ekSpinnerList)
                return k;
        return 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(40);
            app.Raise(evFrame, -2);
        }
    }
    // Frames until seat 1 owes a move; its prompt code.
    int RunToHumanPrompt() {
        for (int i = 0; i < 3000; ++i) {
            if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0)
                return cg.gs.prompt.code;
            Frames(1);
        }
        ADD_FAILURE() << "no prompt for seat 1 (phase " << int(cg.gs.phase) << ", step " << cg.gs.step << ")";
        return 0;
    }
    void ClickPile(int pile, int index) { ClickTable(app, pile, index, 0); }
    void ClickHandCard(int slot) { ClickTable(app, 0, 0, slot); }
    void ClickAnswer(int code) { ::ClickAnswer(app, code); }

    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

TEST_F(RommeShell, TheOptionsStartAHandThatThePlayerPlaysByClicks) {
    const int d = R().optionsDialog;
    ASSERT_GT(d, 0);
    // Two players, seat 2 deals: seat 1 begins.
    app.SetTopIndex(d, R().playerCountList, 1);
    app.SetTopIndex(d, List(d, "1. Kartengeber"), 3);
    cg.gameType = gtRomme;
    cg.gs.optionsGameType = gtRomme;
    app.OpenDialog(d);
    app.ClickElement(d, R().startButton);
    EXPECT_EQ(cg.gameType, gtRomme);
    EXPECT_EQ(cg.gs.ginFlag, 0);
    EXPECT_EQ(SeatCount, 2);
    ASSERT_EQ(RunToHumanPrompt(), rcTakeUpCard);
    EXPECT_EQ(TablePile(1).anzahl, 13);
    EXPECT_EQ(TablePile(2).anzahl, 13);
    const int stock = TablePile(kRommeStock).anzahl;
    // A hand card clicked while the draw is owed changes nothing and leaves the seat free to draw.
    ClickHandCard(1);
    EXPECT_EQ(aStatus, asWaiting);
    EXPECT_EQ(cg.gs.promptState, psAwaiting);

    // The stock, then done without a choice, then a card to discard.
    ClickPile(kRommeStock, stock);
    ASSERT_EQ(RunToHumanPrompt(), 79);
    EXPECT_EQ(TablePile(1).anzahl, 14);
    EXPECT_EQ(TablePile(kRommeStock).anzahl, stock - 1);
    // A click raises a card and the buttons follow the choice: one card is no meld.
    ClickHandCard(1);
    EXPECT_EQ(cg.gs.selhand.anz, 1);
    ClickHandCard(1);
    EXPECT_EQ(cg.gs.selhand.anz, 0);
    ClickAnswer(rcDone);
    ASSERT_EQ(RunToHumanPrompt(), 80);
    const TKarte discarded = TablePile(1).slot(5).karte;
    ClickHandCard(5);
    // Until the turn passes: seat 2's computer player may take the discard soon after.
    for (int i = 0; i < 30 && cg.gs.akspieler != 2; ++i)
        Frames(1);
    EXPECT_EQ(TablePile(1).anzahl, 13);
    EXPECT_EQ(cg.gs.akspieler, 2);
    const TSpieler& pile = TablePile(kRommeDiscard);
    ASSERT_EQ(pile.anzahl, 2);
    EXPECT_TRUE(ksame(pile.slot(2).karte, discarded));
}

TEST_F(RommeShell, TheOptionsDialogKeepsItsControlsConsistent) {
    const int d = R().optionsDialog;
    const int sets = List(d, "Kartenblatt");
    app.SetTopIndex(d, sets, 1);
    app.SetTopIndex(d, R().playerCountList, 4);  // five players
    cg.gs.optionsGameType = gtRomme;
    // The sink runs the Rommé set-up for a changed control of its dialog.
    app.Raise(d, R().playerCountList);
    EXPECT_EQ(app.GetTopIndex(d, sets), 2);
}

TEST_F(RommeShell, TheSortingPanelResortsTheHand) {
    cg.gameType = gtRomme;
    cg.gs.ginFlag = 0;
    RommeOpt().sortByValue = 0;
    RommeBuildOrderTables();
    TSpieler& hand = TablePile(1);
    const TKarte cards[] = {makek(rkFive, 1), makek(rkSeven, 1), makek(rkFive, 3), makek(rkKing, 3), makek(rkFive, 2)};
    hand.anzahl = 5;
    for (int i = 1; i <= 5; ++i)
        hand.slot(i).karte = cards[i - 1];
    const int panel = S().rommeSortPanel;
    const int byRank = app.ElementByCaption(panel, std::string(1, '\x89'));
    const int bySuit = app.ElementByCaption(panel, std::string(1, '\x8a'));
    ASSERT_GT(byRank, 0);
    ASSERT_GT(bySuit, 0);
    app.ClickElement(panel, byRank);
    EXPECT_EQ(RommeOpt().sortByValue, 1);
    // By rank the fives lie together.
    int fives = 0, run = 0;
    for (int i = 1; i <= 5; ++i) {
        run = hand.slot(i).karte.rank == rkFive ? run + 1 : 0;
        fives = std::max(fives, run);
    }
    EXPECT_EQ(fives, 3);
    app.ClickElement(panel, bySuit);
    EXPECT_EQ(RommeOpt().sortByValue, 0);
    // By suit the clubs lie together.
    int clubs = 0;
    run = 0;
    for (int i = 1; i <= 5; ++i) {
        run = hand.slot(i).karte.suit == 1 ? run + 1 : 0;
        clubs = std::max(clubs, run);
    }
    EXPECT_EQ(clubs, 2);
}

}  // namespace
