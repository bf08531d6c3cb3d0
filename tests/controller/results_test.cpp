// Round results, match scores, the winners sentences, the score sheet, the standings, seat names
// and score texts.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "framework/qlxfonts.h"
#include "tests/controller/resultfixture.h"

namespace {

// Seats are numbered from 1, so the first value of the list goes to scores[1]. The list must not
// hold more values than there are seats.
TGameResult Round(std::initializer_list<int> scores, int winner = 1) {
    TGameResult r;
    int s = 1;
    for (int v : scores)
        r.scores[s++] = v;
    r.winner = winner;
    return r;
}

// expected[0] belongs to seat 1; totals of 10, 20 and 30 are given to the three seats in every
// case.
struct MatchScoreCase {
    const char* name;
    int type;
    bool mauMauCounting;
    int expected[3];
};

TEST_F(ResultTest, MatchScoresFollowTheRulesOfEachGameFamily) {
    // The general rule sums a seat's differences to the others: seat 1 gets (10 - 20) + (10 - 30)
    // = -30, seat 2 gets 10 - 10 = 0. The Mau-Mau values equal each total less the lowest, 10; in
    // its counting variant, as in Hearts, War and Go Fish, the totals are taken as they are.
    const MatchScoreCase cases[] = {
        {"general", gtSkat, false, {-30, 0, 30}},   {"Zurizud", gtCanasta, false, {-30, 0, 30}},
        {"Mau-Mau", gtMauMau, false, {0, 10, 20}},  {"Mau-Mau counting", gtMauMau, true, {10, 20, 30}},
        {"Hearts", gtHearts, false, {10, 20, 30}},  {"War", gtWar, false, {10, 20, 30}},
        {"Go Fish", gtGoFish, false, {10, 20, 30}},
    };
    for (const MatchScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        cg.gameType = static_cast<uint8_t>(c.type);
        SeatCount = 3;
        cg.gs.roundCounter = 0;
        cg.gs.totals[1] = 10;
        cg.gs.totals[2] = 20;
        cg.gs.totals[3] = 30;
        GameResultHooks(gtMauMau).CountingVariant = [&c] { return c.mauMauCounting; };
        // A round of zeros leaves the totals unchanged, so the match scores can be worked out from
        // the 10, 20 and 30 set above.
        cg.ShowRoundResults(Round({0, 0, 0}));
        EXPECT_EQ(cg.gs.roundCounter, 1);
        EXPECT_EQ(cg.gs.phase, 5);
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(cg.gs.relScores[s], c.expected[s - 1]) << "seat " << s;
    }
}

TEST_F(ResultTest, CasinoMatchScoresRankByPlaceLevelAndRound) {
    cg.gameType = gtPoker;
    SeatCount = 3;
    cg.gs.setup[2].level = 2;
    cg.gs.setup[3].level = 3;
    bool ranked = false;
    GameResultHooks(gtPoker).RankEliminated = [&](bool record) { ranked = record; };
    // Place 0 means that a seat is still in the game; seat 2 went out as second.
    GameResultHooks(gtPoker).EliminationPlace = [](int seat) { return seat == 2 ? 2 : 0; };
    cg.gs.roundCounter = 4;
    cg.ShowRoundResults(Round({0, 0, 0}));
    EXPECT_TRUE(ranked);
    // The 5 is the round counter after this round, 4 + 1. It is subtracted for the seat still
    // playing and added for the eliminated one, giving 62495 and 52505. A place makes a difference
    // of 10000, so the round cannot outweigh it.
    EXPECT_EQ(cg.gs.relScores[1], 60000 + 2000 + 500 - 5);
    EXPECT_EQ(cg.gs.relScores[2], 50000 + 2000 + 500 + 5);
}

TEST_F(ResultTest, RoundsAreCountedIntoTablesAndTotals) {
    cg.gameType = gtSkat;
    SeatCount = 2;
    TGameResult r = Round({12, -7});
    r.rowText = "Grand";
    cg.ShowRoundResults(r);
    cg.ShowRoundResults(Round({0, 0}));
    EXPECT_EQ(cg.gs.roundCounter, 2);
    // The row is the round and the column the seat, while column 0 holds the row's text. The
    // second round brought no text, so its cell is empty.
    EXPECT_EQ(cg.GetTableInt(1, 1), 12);
    EXPECT_EQ(cg.GetTableInt(1, 2), -7);
    EXPECT_EQ(cg.GetTableText(1), "Grand");
    EXPECT_EQ(cg.GetTableText(2), "");
    EXPECT_EQ(cg.gs.totals[1], 12);
    EXPECT_EQ(cg.gs.totals[2], -7);
    // Each round's message went to the message box.
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].caption, F("f_dialog_spielergebnis"));

    // A redisplay after loading counts nothing and starts the next round.
    InstallRecordingGame(gtSkat);
    TGameResult loaded;
    // Kind 1 marks a result shown again after loading. Counting it would enter the same round
    // twice.
    loaded.kind = 1;
    cg.ShowRoundResults(loaded);
    EXPECT_EQ(cg.gs.roundCounter, 2);
    EXPECT_EQ(cg.gs.totals[1], 12);
    EXPECT_EQ(MenuButtonMode, 1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "NewGame(round)"), calls.end());
}

TEST_F(ResultTest, TablesWrapAt201RowsAndCutRowTexts) {
    cg.SetTableEntry(std::string(250, 'x'), 3, 0);
    EXPECT_EQ(cg.GetTableText(3).size(), 200u);
    // Row numbers wrap at 201, so a value written to row 0 is read back from row 201, and 402 = 2
    // x 201 lands on 0 as well.
    cg.SetTableEntry("42", 0, 2);
    EXPECT_EQ(cg.GetTableInt(201, 2), 42);
    // Column -1 does not read the table but gives the row number itself as text.
    EXPECT_EQ(cg.GetTableCell(201, -1), "201");
    EXPECT_EQ(cg.TableRow(402), 0);
}

TEST_F(ResultTest, MatchEndAndButtonCaption) {
    cg.gameType = gtSkat;
    SeatCount = 2;
    // Both rounds use the same hook; it holds a reference to this flag, so changing the flag ends
    // the match at the second one.
    bool over = false;
    GameEntries(gtSkat).IsMatchOver = [&](const TGameResult&) { return over; };
    GameEntries(gtSkat).MatchInfoText = [](const TGameResult&) { return std::string("Spiel 1 von 3"); };
    const int rl = ShellDialogIds().resultListDialog;
    cg.ShowRoundResults(Round({1, 0}));
    EXPECT_EQ(cg.gs.matchOver, 0);
    // Element 2 is the result list's button, as the fixture checks when it builds the list. Its
    // caption tells the player whether another round follows.
    EXPECT_EQ(app.GetElementText(rl, 2), F("f_dialog_weiter"));
    EXPECT_EQ(app.GetElementText(rl, ResultDialogIds().progressLabel), "!Spiel 1 von 3");
    over = true;
    cg.ShowRoundResults(Round({1, 0}));
    EXPECT_EQ(cg.gs.matchOver, 1);
    EXPECT_EQ(app.GetElementText(rl, 2), F("f_dialog_ende"));
}

TEST_F(ResultTest, WinnersAreGroupedByTheirRoundPoints) {
    SeatCount = 4;
    for (int s = 1; s <= 4; ++s)
        cg.seatNames[s] = std::string(1, static_cast<char>('A' + s - 1));
    // Everyone with as many points as the given winner wins too: seats 1, 3 and 4 have 5. Commas
    // separate the names up to the last, which is joined by the word for "and", and the verb
    // changes to the plural.
    EXPECT_EQ(cg.GetResultMessage(Round({5, 3, 5, 5}, 1)),
              "A, C " + F("f_resultmessage_und") + " D " + F("f_resultmessage_gewinnen"));
    // The named winner comes first whatever the seat order: with seat 4 given and seat 2 equal at
    // 8 points, D stands before B.
    EXPECT_EQ(cg.GetResultMessage(Round({5, 3, 1, 0}, 1)), "A " + F("f_resultmessage_gewinnt"));
    EXPECT_EQ(cg.GetResultMessage(Round({0, 8, 1, 8}, 4)),
              "D " + F("f_resultmessage_und") + " B " + F("f_resultmessage_gewinnen"));
}

TEST_F(ResultTest, TheMatchResultNamesAllSeatsWithTheWinningValue) {
    cg.gameType = gtHearts;
    SeatCount = 4;
    // In Hearts the lowest value wins, so 25 makes seats 2 and 3 share the match.
    const int values[4] = {40, 25, 25, 60};
    for (int s = 1; s <= 4; ++s) {
        cg.seatNames[s] = std::string(1, static_cast<char>('A' + s - 1));
        cg.gs.relScores[s] = values[s - 1];
    }
    cg.ShowGameResult();
    ASSERT_EQ(sink.shown.size(), 1u);
    // rfind with start 0 finds the text just at the very beginning, so this checks how the message
    // starts and leaves the rest open.
    EXPECT_EQ(sink.shown[0].text.rfind("B" + F("f_dialog_und") + "C" + F("f_dialog_gewinnen"), 0), 0u)
        << sink.shown[0].text;

    // Zurizud ranks by the totals, the highest winning even when all are negative.
    sink.shown.clear();
    cg.gameType = gtCanasta;
    // The match scores of the Hearts part are still set. Reading those instead of the totals would
    // name other winners than B with -120.
    const int totals[4] = {-300, -120, -500, -200};
    for (int s = 1; s <= 4; ++s)
        cg.gs.totals[s] = totals[s - 1];
    cg.ShowGameResult();
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text.rfind("B" + F("f_dialog_gewinnt"), 0), 0u) << sink.shown[0].text;
}

TEST_F(ResultTest, TheScoreSheetAfter205RoundsShowsRounds201To205) {
    cg.gameType = gtSkat;
    SeatCount = 2;
    cg.seatNames[1] = "Anna";
    cg.seatNames[2] = "Paul";
    for (int i = 1; i <= 205; ++i)
        cg.ShowRoundResults(Round({i, 0}));
    const int list = ResultDialogIds().scoreList;
    const std::vector<std::string> cells = Cells(list);
    // Seven rows of four cells: the heading, the five rounds and an empty row. The columns are the
    // round number, two seats and the label column.
    ASSERT_EQ(cells.size(), 7u * 4u);
    EXPECT_EQ(Row(list, 4, 0), (std::vector<std::string>{"!", "!Anna", "!Paul", "!"}));
    for (int k = 1; k <= 5; ++k) {
        const std::vector<std::string> row = Row(list, 4, k);
        EXPECT_EQ(row[0], "!" + std::to_string(200 + k) + ".");
        EXPECT_EQ(row[1], "!+" + std::to_string(200 + k));
        EXPECT_EQ(row[2], "!0");  // a 0 shows as a number, not an empty cell
    }
    EXPECT_EQ(Row(list, 4, 6), (std::vector<std::string>{"", "", "", ""}));
    // Totals in the score sheet's columns, each label after its numbers; the match-score row
    // follows in Skat.
    const int totals = ResultDialogIds().totalsList;
    EXPECT_EQ(Row(totals, 4, 0), (std::vector<std::string>{"!", "!Anna", "!Paul", "!"}));
    const std::vector<std::string> sum = Row(totals, 4, 1);
    EXPECT_EQ(sum[0], "");
    // The totals cover all 205 rounds, not just those still in the table: 205 x 206 / 2 = 21115.
    EXPECT_EQ(sum[1], "!+" + std::to_string(205 * 206 / 2));
    EXPECT_EQ(sum[3], F("f_dialog_summe"));
    EXPECT_EQ(Row(totals, 4, 2)[3], F("f_dialog_gewinnverlust"));
}

TEST_F(ResultTest, SixSeatsKeepTheTotalsInTheScoreSheetsColumns) {
    cg.gameType = gtDoppelkopf;
    SeatCount = 6;
    cg.ShowStandings(false);
    // Eight columns: the round number, six seats and the label, so the sum's label stands in cell
    // 7.
    const std::vector<std::string> sum = Row(ResultDialogIds().totalsList, 8, 1);
    EXPECT_EQ(sum[0], "");
    EXPECT_EQ(sum[7], F("f_dialog_summe"));
    // A remainder would mean an incomplete row, which shifts all cells after it into wrong
    // columns.
    EXPECT_EQ(Cells(ResultDialogIds().totalsList).size() % 8, 0u);
}

TEST_F(ResultTest, SkatMoneyRowInQuarterCents) {
    cg.gameType = gtSkat;
    SeatCount = 3;
    cg.gs.relScores[2] = 125;
    GameResultHooks(gtSkat).MoneyOption = [] { return true; };
    GameResultHooks(gtSkat).RateCode = [] { return 2; };
    cg.ShowStandings(false);
    const std::vector<std::string> money = Row(ResultDialogIds().totalsList, 5, 2);
    // 125 points at a quarter cent are 31.25 cents, shown as 0,31. With three seats a row has five
    // cells, and cell 2 is seat 2.
    EXPECT_EQ(money[2], "! 0,31 ");
    EXPECT_EQ(money[4], F("f_dialog_gewinn") + " [1/4 ct pro Punkt]");
}

TEST_F(ResultTest, StandingsSortByChipsAndShareEqualPlaces) {
    cg.gameType = gtPoker;
    SeatCount = 4;
    // Index 0 is a filler, as seats count from 1. Seats 2 and 3 hold equal stacks, and seat 4 has
    // gone out.
    const int chips[5] = {0, 100, 300, 300, 0};
    GameResultHooks(gtPoker).ChipStackTotal = [&](int s) { return chips[s]; };
    ResultServices().NetSeatPresent = [](int s) { return s != 4; };
    GameResultHooks(gtPoker).EliminationRound = [](int s) { return s == 4 ? 3 : 0; };
    GameResultHooks(gtPoker).EliminationPlace = [](int s) { return s == 4 ? 4 : 0; };
    GameResultHooks(gtPoker).MinStake = [] { return 20; };
    for (int s = 1; s <= 4; ++s)
        cg.seatNames[s] = std::string(1, static_cast<char>('A' + s - 1));
    cg.ShowStandings(false);
    const int list = ResultDialogIds().scoreList;
    ASSERT_EQ(Cells(list).size(), 7u * 4u);
    EXPECT_EQ(Row(list, 4, 0)[0], "!" + F("f_dialog_platz"));
    // Two seats share place 1, so the next one is third and place 2 is left out. The eliminated
    // seat comes last, with a word in place of its chips. The rows start at 2 below the heading,
    // which puts seat 1 in row 4 and seat 4 in row 5.
    const std::vector<std::vector<std::string>> expected = {{"!1.", "B", "!", "!300"},
                                                            {"!1.", "C", "!", "!300"},
                                                            {"!3.", "A", "!", "!100"},
                                                            {"!4.", "D", "!", "!" + F("f_ausgeschieden")}};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Row(list, 4, k + 2), expected[static_cast<size_t>(k)]) << "row " << k;
    EXPECT_EQ(cg.humanPlace, 3);
    // Seat 1's row, then the first row drawn faded.
    EXPECT_EQ(app.GetThirdText(ShellDialogIds().resultListDialog, list), "45");
}

TEST_F(ResultTest, ScoreTextByGame) {
    struct Case {
        int type;
        int value;
        bool showZero;
        const char* text;
    };
    // A zero is left empty unless asked for, but War shows it anyway and Poker leaves it empty
    // even then. Skat puts a plus before gains, Schnapsen does not, and Poker sets a space after
    // its plus.
    const Case cases[] = {
        {gtSkat, 0, false, ""},         {gtSkat, 0, true, "0"}, {gtSkat, 15, false, "+15"},   {gtSkat, -4, false, "-4"},
        {gtSchnapsen, 15, false, "15"}, {gtPoker, 0, true, ""}, {gtPoker, 50, false, "+ 50"}, {gtWar, 0, false, "0"},
    };
    for (const Case& c : cases) {
        cg.gameType = static_cast<uint8_t>(c.type);
        EXPECT_EQ(cg.ScoreText(c.value, c.showZero, false), c.text) << c.type << " " << c.value;
    }
    cg.gameType = gtRomme;
    cg.gs.ginFlag = 1;
    // In Romme the plus needs both the flag and the third argument; with the argument false the
    // same value has no sign.
    EXPECT_EQ(cg.ScoreText(25, false, true), "+25");
    EXPECT_EQ(cg.ScoreText(25, false, false), "25");
}

TEST_F(ResultTest, PlayerNamesFitTheirWidthWithRealTextWidths) {
    // The limits below are measured text widths, so the test stops here if the fonts do not load.
    ASSERT_TRUE(LoadFonts());
    cg.gameType = gtCanasta;
    cg.seatNames[1] = "Anna";
    cg.seatNames[2] = "Maximilian Alexander von Hohenberg";
    EXPECT_EQ(cg.PlayerNameFit(1, true, "", false, 0), "Anna");
    // Seat 7 has no name and gets the word for "player" with its number. A name passed in, as in
    // the next line, takes precedence over the seat's own.
    EXPECT_EQ(cg.PlayerNameFit(7, true, "", false, 0), F("f_dialog_spieler") + "7");
    EXPECT_EQ(cg.PlayerNameFit(1, true, "Bernd", false, 0), "Bernd");

    const std::string fitted = cg.PlayerNameFit(2, true, "", false, 0);
    ASSERT_GE(fitted.size(), 3u);
    EXPECT_EQ(fitted.substr(fitted.size() - 2), "..");
    // The cut must not leave a space before the two dots. The size check above makes sure that
    // this index exists.
    EXPECT_NE(fitted[fitted.size() - 3], ' ');
    EXPECT_LE(app.LineWidth(fitted, 1), 107.0);
    EXPECT_GT(app.LineWidth(cg.seatNames[2], 1), 107.0);
    // Without fitting nothing is cut; the wider plate of PlayerName keeps more of the name.
    EXPECT_EQ(cg.PlayerNameFit(2, false, "", false, 0), cg.seatNames[2]);
    const std::string wide = cg.PlayerName(2);
    EXPECT_GT(wide.size(), fitted.size());
    EXPECT_LE(app.LineWidth(wide, 1), 195.0);

    // A name exactly at the limit stays as it is.
    std::string exact = "Anna";
    // Grows the name until one more letter would pass 107, which gives the widest name of this
    // kind that must still be shown uncut.
    while (app.LineWidth(exact + "a", 1) <= 107.0)
        exact += "a";
    cg.seatNames[3] = exact;
    EXPECT_EQ(cg.PlayerNameFit(3, true, "", false, 0), exact);
}

TEST_F(ResultTest, MenuButtonModeSetsTheHint) {
    const int bar = app.CreateDialog(0, 560, 200, 40, false, "#bar", false, 0, "", 1);
    app.SetCurrentDialog(bar);
    app.CreateElement(ekButton, 0, 0, "!X", 40, 40, 0, 1);
    ShellDialogIds().buttonBar = bar;
    // Only mode 1 gives the hint for the menu; modes 0 and 3 both give the one for leaving.
    cg.SetMenuButtonMode(1);
    EXPECT_EQ(app.GetElementHint(bar, 1), F("f_label_menubtn"));
    cg.SetMenuButtonMode(0);
    EXPECT_EQ(app.GetElementHint(bar, 1), F("f_label_exitbtn"));
    cg.SetMenuButtonMode(3);
    EXPECT_EQ(MenuButtonMode, 3);
    EXPECT_EQ(app.GetElementHint(bar, 1), F("f_label_exitbtn"));
}

TEST_F(ResultTest, LimitChoiceChangesOneLimit) {
    const int d = app.CreateDialog(100, 100, 400, 300, true, "#opts", false, 0, "", 1);
    app.SetCurrentDialog(d);
    const int box = app.CreateElement(ekCheckBox, 10, 10, "Runden", 100, 20, 0, 1);
    const int list = app.CreateElement(ekSpinnerList, 10, 40, "", 100, 20, 0, 1);
    // Ties the list to its check box, whose state decides which of the two limits the choice
    // applies to.
    app.Element(d, list)->controlling = static_cast<int16_t>(box);
    ResultServices().OptionsDialog = [d](int) { return d; };
    int32_t rounds = 10, points = 500;
    app.SetChecked(d, box, true);
    // Both limits are passed by reference and one is changed per call. With the box checked the
    // points become 0 and the rounds stay at 10; unchecked, the rounds become 99999 and the points
    // keep their 500.
    cg.ApplyLimitChoice(rounds, points, gtHearts, list);
    EXPECT_EQ(rounds, 10);
    EXPECT_EQ(points, 0);
    points = 500;
    app.SetChecked(d, box, false);
    cg.ApplyLimitChoice(rounds, points, gtHearts, list);
    EXPECT_EQ(rounds, 99999);
    EXPECT_EQ(points, 500);
}

TEST_F(ResultTest, LocalHumanSeatInOldMaid) {
    SeatCount = 4;
    EXPECT_EQ(cg.LocalHumanSeat(), 1);
    cg.gameType = gtOldMaid;
    // In Old Maid the local player is not fixed to seat 1: seat 3 is found while it holds cards,
    // and with that pile empty the answer is seat 2.
    TablePile(3).anzahl = 2;
    EXPECT_EQ(cg.LocalHumanSeat(), 3);
    TablePile(3).anzahl = 0;
    EXPECT_EQ(cg.LocalHumanSeat(), 2);
    EXPECT_TRUE(cg.IsLocalHuman(4));
    EXPECT_FALSE(cg.IsLocalHuman(1));
    GameResultHooks(gtOldMaid).PassDevice = [] { return true; };
    // When the device is passed around, the pile picked last decides who is playing, even though
    // no cards lie there in this test.
    ResultServices().LastPickedPile = [] { return 4; };
    EXPECT_EQ(cg.LocalHumanSeat(), 4);
    EXPECT_EQ(TutorialDigitValue(0x85), 6);
    EXPECT_EQ(TutorialDigitValue(9), 0);
}

}  // namespace

#include "core/pokercounter.h"

namespace {

TEST_F(ResultTest, PokerCounterAfterReset) {
    TPokerCounter counter;
    counter.Reset();
    EXPECT_EQ(counter.limit, 20);
    EXPECT_EQ(counter.matches, 1);
    EXPECT_EQ(counter.rounds, 1);
    EXPECT_FALSE(counter.LimitReached());
    EXPECT_EQ(counter.weights[4][rkAce], 1.49f);
    EXPECT_EQ(counter.weights[4][rkTwo], 0.50f);
    counter.AddPoints(0, 5);
    EXPECT_EQ(counter.points[0], 5);
    EXPECT_EQ(counter.points[1], 0);
    // A seat with one card is not counted.
    SeatCount = 2;
    TablePile(1).anzahl = 2;
    TablePile(1).slot(1).karte = {rkAce, 1, 0};
    TablePile(1).slot(2).karte = {rkTwo, 2, 0};
    TablePile(2).anzahl = 1;
    TablePile(2).slot(1).karte = {rkAce, 3, 0};
    // The call reports false because seat 2 holds a single card. Seat 1's pair is counted all the
    // same, and seat 2's ace is not, as the count for aces would otherwise be 2.
    EXPECT_FALSE(counter.CountHoleCards(2));
    EXPECT_EQ(counter.holeCards[2][rkAce], 1);
    EXPECT_EQ(counter.holeCards[2][rkTwo], 1);
}

}  // namespace
