// The procedures every family game shares: the limits of an options list entry, the seat
// arithmetic, reading the options dialog, the round's winner, the match end, the high score and
// the deal one hand a step.
#include <memory>

#include "core/actionpanel.h"
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "framework/qlxapp.h"
#include "games/family/oldmaid.h"
#include "shell/unit1.h"
#include "tests/family/familytest.h"

namespace {

// A limit counts only when digits stand at the very start and a blank follows them. "10" has no
// blank and " 10 Runden" has nothing before its blank, so both mean no limit, as does a word in
// place of the number.
TEST(FamilyTemplate, ParseLimitReadsTheNumberBeforeTheFirstBlank) {
    const struct {
        const char* text;
        int limit;
    } cases[] = {{"10 Runden", 10}, {"100 Punkte", 100}, {"Keine Grenze", kFamilyNoLimit},
                 {"10", kFamilyNoLimit}, {"", kFamilyNoLimit}, {" 10 Runden", kFamilyNoLimit}};
    for (const auto& c : cases)
        EXPECT_EQ(FamilyParseLimit(c.text), c.limit) << '"' << c.text << '"';
}

TEST(FamilyTemplate, SeatsAfterAndBeforeWrapAroundThreeSeats) {
    // The seat helpers read the globals SeatCount and cg rather than parameters, so the test
    // resets them before it starts and again at its end.
    ResetFamily();
    SeatCount = 3;
    // Every step below is counted from this seat, the one on turn. One step after seat 3 wraps to
    // seat 1, one step before it is seat 2, and three steps back come all the way round to seat 3.
    cg.gs.akspieler = 3;
    TFamilyOptions o;
    EXPECT_EQ(FamilySeatAfter(o, 1), 1);
    EXPECT_EQ(FamilySeatBefore(o, 3), 3);
    EXPECT_EQ(FamilySeatBefore(o, 1), 2);
    // Direction 2 swaps the meaning of after and before: from seat 3 the next seat is now 2 and
    // the previous one is 1.
    o.direction = 2;
    EXPECT_EQ(FamilySeatAfter(o, 1), 2);
    EXPECT_EQ(FamilySeatBefore(o, 1), 1);
    // The table's direction comes from a replaceable service, apart from the direction in the
    // options. With both at 2 the turn goes from seat 3 to seat 1, the same seat FamilySeatBefore
    // gave just above.
    FamilyServices().TableDirection = [] { return 2; };
    FamilyPassTurnInTableDirection(o);
    EXPECT_EQ(cg.gs.akspieler, 1) << "against the seat order the turn retreats";
    ResetFamily();
}

TEST(FamilyTemplate, TheFirstSeatWithTheBestPointsWins) {
    // A tie goes to the lower seat number, whichever way the comparison runs: 5, 7, 7 gives seat
    // 2, and with the lowest winning 0, -1, -1 gives seat 2 as well.
    const struct {
        int scores[4];
        bool lowestWins;
        int winner;
    } cases[] = {{{5, 7, 7}, false, 2}, {{7, 7, 5}, false, 1}, {{0, -1, -1}, true, 2}, {{-1, 0, -1}, true, 1}};
    for (const auto& c : cases) {
        TGameResult r;
        // Seats count from 1 in a result but the case's scores from 0, hence the shift by one.
        for (int s = 1; s <= 3; ++s)
            r.scores[s] = c.scores[s - 1];
        EXPECT_EQ(FamilyResultWinner(r, 3, c.lowestWins), c.winner);
    }
}

TEST(FamilyTemplate, MatchEndsByRoundsOrByTheBestTotal) {
    ResetFamily();
    SeatCount = 2;
    // Reaching a limit is enough: 3 of 3 rounds ends the match, and so does a total of 10 against
    // a limit of 10, while 9 does not. A points limit of 0 ends nothing, even at 50 points. When
    // losses are counted the totals are negative, and -10 reaches a limit of 10.
    const struct {
        int roundLimit, pointsLimit, rounds, total1, total2;
        bool countLosses, over;
    } cases[] = {
        {3, 0, 2, 50, 0, false, false},
        {3, 0, 3, 0, 0, false, true},
        {kFamilyNoLimit, 10, 7, 9, 4, false, false},
        {kFamilyNoLimit, 10, 7, 9, 10, false, true},
        {kFamilyNoLimit, kFamilyNoLimit, 50, 9999, 0, false, false},
        {kFamilyNoLimit, 10, 20, -9, -10, true, true},
        {kFamilyNoLimit, 10, 20, -9, -3, true, false},
    };
    for (const auto& c : cases) {
        TFamilyOptions o;
        o.roundLimit = c.roundLimit;
        o.pointsLimit = c.pointsLimit;
        cg.gs.roundCounter = c.rounds;
        // One seat at the limit ends the match; in the fourth case it is only seat 2 that gets
        // there.
        cg.gs.totals[1] = c.total1;
        cg.gs.totals[2] = c.total2;
        EXPECT_EQ(FamilyIsMatchOver(o, c.countLosses), c.over)
            << c.roundLimit << "/" << c.pointsLimit << " after " << c.rounds << " rounds";
    }
    ResetFamily();
}

class FamilyHighscore : public FamilyTableTest {};

TEST_F(FamilyHighscore, AnEqualScoreGoesAboveTheOlderEntryAndNoughtNeverEnters) {
    cg.seatNames[1] = "Anna";
    // Fills the whole table with 90, 80 and so on down to 0, so that a new entry has to push
    // another one out.
    for (int p = 1; p <= 10; ++p) {
        THighscoreEntry& e = cg.highscores.At(gtWar, 1, p);
        e.place = static_cast<uint8_t>(p);
        e.score = 100 - 10 * p;  // place 4 holds 60
        e.name = "Old" + std::to_string(p);
        e.empty = 0;
    }
    // The returned text tells whether the score got in: it is empty when the table stays as it
    // was. A score of 60 equals Old4's, takes place 4 and moves Old4 to 5, and Old10 falls off the
    // end.
    EXPECT_FALSE(FamilyHighscoreEntry(gtWar, 1, 60).empty());
    EXPECT_EQ(cg.highscores.At(gtWar, 1, 4).name, "Anna");
    EXPECT_EQ(cg.highscores.At(gtWar, 1, 5).name, "Old4");
    EXPECT_EQ(cg.highscores.At(gtWar, 1, 10).name, "Old9") << "the last entry dropped out";
    // Every entry is now below nought, so a score of 0 would win place 1 on comparison alone. It
    // is still refused, and Old1 keeps its place.
    for (int p = 1; p <= 10; ++p)
        cg.highscores.At(gtWar, 1, p).score = -5;
    EXPECT_TRUE(FamilyHighscoreEntry(gtWar, 1, 0).empty());
    EXPECT_EQ(cg.highscores.At(gtWar, 1, 1).name, "Old1");
}

// The second argument of FamilyHighscoreEntry is the number of tables. With 1 the entry goes to
// table 1; with 3 the level of seat 2 picks the table.
TEST_F(FamilyHighscore, ThreeTablesFollowTheLevelOfSeatTwo) {
    cg.seatNames[1] = "Anna";
    for (int level = 1; level <= 3; ++level) {
        cg.gs.setup[2].level = level;
        // Each level gets its own score, 6, 7 and 8, so an entry written to the wrong table would
        // show up in the check.
        EXPECT_FALSE(FamilyHighscoreEntry(gtOldMaid, 3, 5 + level).empty());
        EXPECT_EQ(cg.highscores.At(gtOldMaid, level, 1).score, 5 + level);
    }
}

class FamilyResult : public FamilyTableTest {};

// Go Fish and Hearts show the template's round result: one winner or several, one full stop.
TEST_F(FamilyResult, TheWinnersSentenceEndsWithOneFullStop) {
    // The number of seats is held twice, in SeatCount and in cg.seatCount, and the two have to
    // agree.
    SeatCount = 3;
    cg.seatCount = 3;
    cg.seatNames[1] = "Anna";
    cg.seatNames[2] = "Paul";
    cg.seatNames[3] = "Laura";
    const struct {
        int scores[3];
        const char* sentence;
    } cases[] = {{{2, 5, 1}, "Paul gewinnt.\r"}, {{4, 4, 1}, "Anna und Paul gewinnen.\r"}};
    for (const auto& c : cases) {
        TGameResult r;
        // In the tied case the winner field names seat 1 alone, yet the sentence must name both
        // players. The text therefore has to find the winners from the scores.
        r.winner = c.scores[0] >= c.scores[1] ? 1 : 2;
        for (int s = 1; s <= 3; ++s)
            r.scores[s] = c.scores[s - 1];
        const std::string text = FamilyResultText(r);
        // A search from the back limited to position 0 is a test for how the text begins. The
        // carriage return right after the full stop in the expected sentence rules out a second
        // one.
        EXPECT_EQ(text.rfind(c.sentence, 0), 0u) << text;
    }
}

class FamilyDeal : public FamilyTableTest {};

TEST_F(FamilyDeal, OneHandAStepAgainstTheSeatOrderStartsBeforeTheFirstSeat) {
    SeatCount = 3;
    cg.seatCount = 3;
    cg.gameType = gtWar;
    cg.BuildDeck52();
    cg.gs.akspieler = 2;  // the round's first seat
    // Mode 2 deals one whole hand a call, so three seats need three calls; mode 1 deals all the
    // hands in a single call.
    cg.gs.dealMode = 2;
    cg.gs.step = 0;
    FamilyServices().TableDirection = [] { return 2; };
    TFamilyOptions o;
    std::vector<int> order;
    for (int call = 1; call <= 3; ++call) {
        // The callback gives the number of cards for a seat. The return value is true only on the
        // call that deals the last hand, here the third.
        const bool done = FamilyDealStep(cg.gs, o, [](int) { return 5; });
        EXPECT_EQ(done, call == 3);
        // The cards in the air are brought down before the next call, so the pile counts are read
        // with the table at rest.
        while (FlightsInProgress > 0)
            AnimateFrame();
        // The deal moves akspieler to the seat it has just served. Backwards from seat 2 that is
        // 1, then 3, then 2, so the round's first seat is served last and is on turn again when
        // the deal ends.
        order.push_back(cg.gs.akspieler);
        EXPECT_EQ(spi(cg.gs.akspieler).anzahl, 5);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(spi(kFamilyStock).anzahl, 52 - 15);
}

// Every deal call records its lowest stock card as the move to wait for; the game's step runs again
// only once that card has landed.
TEST_F(FamilyDeal, EachDealWaitsForItsLastCardToLand) {
    const struct {
        int dealMode, calls, cardsPerCall;
    } cases[] = {{1, 1, 15}, {2, 3, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("deal mode " + std::to_string(c.dealMode));
        // The second mode needs a full stock and empty hands again, so every case starts from a
        // reset.
        Reset();
        SeatCount = 3;
        cg.seatCount = 3;
        cg.gameType = gtWar;
        cg.BuildDeck52();
        cg.gs.akspieler = 1;
        cg.gs.dealMode = static_cast<int16_t>(c.dealMode);
        cg.gs.step = 0;
        TFamilyOptions o;
        for (int call = 1; call <= c.calls; ++call) {
            // The count has to be taken before the deal, because the card to wait for is worked
            // out from it.
            const int stock = spi(kFamilyStock).anzahl;
            FamilyDealStep(cg.gs, o, [](int) { return 5; });
            EXPECT_EQ(cg.gs.removal.flag, 3);
            EXPECT_EQ(cg.gs.removal.pile, kFamilyStock);
            // The lowest card dealt is the last to leave the stock. One call of 15 from 52 waits
            // for card 38; calls of 5 wait for cards 48, 43 and 38.
            EXPECT_EQ(cg.gs.removal.card, stock - c.cardsPerCall + 1);
            while (FlightsInProgress > 0)
                AnimateFrame();
            TFinishedFlight done;
            // Landing alone does not end the wait. Each finished flight has to be taken and passed
            // to RemovePlayedCard, and the flag is back at 0 once the awaited card has gone
            // through it.
            while (TakeFinishedFlight(done))
                cg.RemovePlayedCard(done.fromPile, done.fromIndex);
            EXPECT_EQ(cg.gs.removal.flag, 0) << "call " << call << ": the last card never landed";
        }
        EXPECT_EQ(spi(kFamilyStock).anzahl, 52 - 15);
    }
}

// The options dialogs of the real main form.
class FamilyOptions : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFamily();
        app = HeadlessMainForm();
    }
    // The form goes first, so the shared game state is reset only when no form is left that could
    // use it.
    void TearDown() override {
        app.reset();
        ResetFamily();
    }
    // Picks the entry of a list whose text is `entry`; sets the list's toggle unless toggle < 0.
    void Pick(int type, int list, const std::string& entry, int toggle) {
        // A failed ASSERT in this helper leaves only Pick itself; the test that called it runs on.
        const int d = GameDialogs(type).optionsDialog;
        const TQLXElement* el = app->Element(d, list);
        ASSERT_NE(el, nullptr);
        bool found = false;
        // Tries each index in turn until the shown text matches, and leaves the list on that
        // entry. The range takes in both 0 and Stringscount.
        for (int i = 0; i <= el->Stringscount && !found; ++i) {
            app->SetTopIndex(d, list, i);
            found = app->GetCurrentItemText(d, list) == entry;
        }
        ASSERT_TRUE(found) << entry;
        // The list's controlling field holds the element number of its toggle, and a list without
        // one would make the step below meaningless.
        ASSERT_GT(el->controlling, 0);
        if (toggle >= 0) {
            app->SetChecked(d, el->controlling, toggle == 1);
            ASSERT_EQ(app->GetChecked(d, el->controlling), toggle == 1);
        }
    }

    // Declared before the form, so the folder is there when SetUp builds the form and outlives it.
    TempProgramFolder folder{true};
    std::unique_ptr<Tglapp> app;
};

TEST_F(FamilyOptions, TheToggleChoosesWhichLimitHolds) {
    const TGameDialogIds& ids = GameDialogs(gtWar);
    const struct {
        bool roundsToggle;
        const char* rounds;
        const char* points;
        int roundLimit, pointsLimit;
    } cases[] = {
        {true, "3 Runden", "50 Punkte", 3, 0},
        {false, "3 Runden", "50 Punkte", kFamilyNoLimit, 50},
        {true, "Keine Grenze", "200 Punkte", kFamilyNoLimit, 0},
    };
    for (const auto& c : cases) {
        // The points list is picked first and leaves the toggle alone; the rounds pick then sets
        // it. With the toggle on the points limit is 0 whatever its list shows, and with it off
        // the rounds have no limit. "Keine Grenze" with the toggle on therefore leaves no limit at
        // all.
        Pick(gtWar, ids.pointsList, c.points, -1);
        Pick(gtWar, ids.roundsList, c.rounds, c.roundsToggle ? 1 : 0);
        TFamilyOptions o;
        // The last argument is the fixed number of seats. With 0, as for Old Maid below, the
        // number comes from the dialog's player list.
        FamilyReadOptions(o, gtWar, 2);
        EXPECT_EQ(o.roundLimit, c.roundLimit) << c.rounds << " / " << c.points;
        EXPECT_EQ(o.pointsLimit, c.pointsLimit) << c.rounds << " / " << c.points;
        EXPECT_EQ(SeatCount, 2);
    }
}

TEST_F(FamilyOptions, AClickOnTheRoundsBoxTurnsTheRoundLimitOnAndOff) {
    // As a player sets it: "3 Runden" chosen while the box is clear, then the box clicked.
    for (int type : {gtWar, gtOldMaid}) {
        const TGameDialogIds& ids = GameDialogs(type);
        const int d = ids.optionsDialog;
        Pick(type, ids.roundsList, "3 Runden", 0);
        const int box = app->Element(d, ids.roundsList)->controlling;
        TFamilyOptions o;
        FamilyReadOptions(o, type, type == gtWar ? 2 : 0);
        EXPECT_EQ(o.roundLimit, kFamilyNoLimit) << type;
        // The click takes the player's route instead of setting the box directly. The list still
        // stands on "3 Runden", so the limit of 3 holds at once, and a second click takes it away.
        app->ClickElement(d, box);
        ASSERT_TRUE(app->GetChecked(d, box)) << type;
        FamilyReadOptions(o, type, type == gtWar ? 2 : 0);
        EXPECT_EQ(o.roundLimit, 3) << type;
        app->ClickElement(d, box);
        EXPECT_FALSE(app->GetChecked(d, box)) << type;
        FamilyReadOptions(o, type, type == gtWar ? 2 : 0);
        EXPECT_EQ(o.roundLimit, kFamilyNoLimit) << type;
    }
}

TEST_F(FamilyOptions, APlayerListOnAnEntryBelowTwoPlayersStillSeatsTwo) {
    const TGameDialogIds& ids = GameDialogs(gtOldMaid);
    ASSERT_GT(ids.playerCountList, 0);
    const int d = ids.optionsDialog;
    // An entry stands for one player more than its index: index 3 seats four and index 5 seats
    // six. Index 0 would seat one player and is raised to two.
    const struct {
        int index, players;
    } cases[] = {{0, 2}, {1, 2}, {3, 4}, {5, 6}};
    for (const auto& c : cases) {
        // A damaged state file can put the list anywhere.
        app->Element(d, ids.playerCountList)->TopIndex = static_cast<int16_t>(c.index);
        TFamilyOptions o;
        FamilyReadOptions(o, gtOldMaid, 0);
        EXPECT_EQ(SeatCount, c.players) << "list entry " << c.index;
        EXPECT_EQ(cg.seatCount, c.players);
    }
}

// Old Maid's turn marker keeps the table panel's card positions of seat 1's cards, and the one of
// the card it is drawing, shown; a new round hands the card drawing each position's element.
TEST_F(FamilyOptions, OldMaidKeepsTheCardPositionsOfSeat1sHandAndItsDrawShown) {
    const TShellDialogIds& ids = ShellDialogIds();
    cg.gameType = gtOldMaid;
    FamilySetPlayers(3);
    cg.NewRound();
    for (int i = 1; i <= 54; ++i)
        EXPECT_EQ(CardElementId(i), ids.tableList[i]) << i;
    // Everything is hidden first, so each position found visible afterwards was shown by the
    // marker.
    for (int i = 1; i <= 48; ++i)
        app->SetVisible(ids.tableDialog, ids.tableList[i], false);
    TablePile(1).anzahl = 5;
    // Seat 1 holds five cards, so positions 1 to 5 are shown for the hand and position 6 for the
    // card being drawn; the rest stay hidden.
    oldmaid::ShowTurnMarker();
    for (int i = 1; i <= 48; ++i)
        EXPECT_EQ(app->IsVisible(ids.tableDialog, ids.tableList[i]), i <= 6) << "position " << i;
}

}  // namespace
