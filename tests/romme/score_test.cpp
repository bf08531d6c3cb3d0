// Rommé and Gin Rummy scoring and options: the hand's score in both games, the match end and match
// line per limit, the high-score lists, Gin Rummy's bonus rows, the options dialogs and presets.
#include <string>

#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "core/results.h"
#include "platform/encoding.h"
#include "shell/optdialogs.h"
#include "shell/presets.h"
#include "tests/romme/rommetest.h"

namespace {

// Sets up piles, totals and dialog choices directly, then compares the scores, texts and options
// that the game code derives from them. Expected texts are fetched from the German fragments
// rather than spelled out, so rewording a fragment does not break a case. The fixtures build on
// each other: one adds the application with its fragments, the next the option dialogs. Options,
// round state and seat count are global, so a case sets them after any Reset or Gin call, which
// puts the options back to their defaults.
std::string W(const std::string& s) {
    return plat::W1252(s);
}

class RommeScoreTest : public RommeTest {
protected:
    RommeScoreTest() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
    }
    std::string F(const std::string& key) { return app.GetFragment(W(key)); }
    // Declared before app, so the folder exists when the application is constructed and is
    // destroyed after it.
    TempProgramFolder folder{true};
    TQLXApplication app{false};
};

TEST_F(RommeScoreTest, GinUndercutOnEqualDeadwood) {
    Gin();
    TRommeState& st = RommeSt();
    st.knocked = 1;
    st.knocker = 1;
    // The knocker holds 7 points and seat 2 holds 4 + 3 = 7. A tie goes against the knocker: the
    // difference of 0 plus the bonus of 25 gives seat 2 its 25.
    SetPile(1, H({C(rkSeven, 2)}));
    SetPile(2, H({C(rkFour, 3), C(rkThree, 4)}));
    TGameResult r;
    RommeBuildResult(r);
    EXPECT_EQ(r.winner, 2);
    EXPECT_EQ(r.scores[2], 25);
    EXPECT_EQ(r.scores[1], 0);
    EXPECT_NE(r.rowText.find(F("f_ginrummy_undercutbonus")), std::string::npos);
    EXPECT_NE(r.message.find(F("f_ginrummy_restpunkte") + ": 7"), std::string::npos);
}

TEST_F(RommeScoreTest, GinHandScoresTheDifferenceAndTheGinBonus) {
    Gin();
    TRommeState& st = RommeSt();
    st.knocked = 1;
    st.knocker = 2;
    // Seat 1 is left with 10 + 8 = 18 points and the knocker with none, so the knocker gets 18 +
    // 25 = 43. With a three in hand the bonus goes and 18 - 3 = 15 remains.
    SetPile(1, H({C(rkKing, 2), C(rkEight, 3)}));
    SetPile(2, H({}));
    TGameResult r;
    RommeBuildResult(r);
    EXPECT_EQ(r.winner, 2);
    EXPECT_EQ(r.scores[2], 43);
    EXPECT_NE(r.rowText.find(F("f_ginrummy_ginbonus")), std::string::npos);
    // A plain knock: the difference alone.
    SetPile(2, H({C(rkThree, 2)}));
    // The same result object is filled again; the exact comparison of rowText shows that the text
    // is replaced, not appended to.
    RommeBuildResult(r);
    EXPECT_EQ(r.scores[2], 15);
    EXPECT_EQ(r.rowText, F("f_ginrummy_difference") + ": 15");
    // Nobody knocked: no game, nobody scores.
    st.knocked = 0;
    RommeBuildResult(r);
    EXPECT_EQ(r.scores[1], 0);
    EXPECT_EQ(r.scores[2], 0);
    EXPECT_EQ(r.rowText, F("f_ginrummy_nogame") + ".");
}

TEST_F(RommeScoreTest, RommeNegativeAndPositiveScoring) {
    RommeOpt().jokerValue = 20;
    TRommeState& st = RommeSt();
    SeatCount = 3;
    cg.gs.akspieler = 3;
    // Seat 2 has an empty pile and made the last discard, so it is the winner of the hand.
    st.lastDiscarder = 2;
    st.turnStartCount = 5;
    SetPile(1, H({C(rkAce), C(rkTwo)}));   // 20
    SetPile(2, H({}));
    SetPile(3, H({kJoker, C(rkKing)}));    // 30
    LayGroup(1, H({C(rkTen, 1), C(rkTen, 2), C(rkTen, 3)}));
    LayGroup(2, H({C(rkFive, 1), C(rkSix, 1), C(rkSeven, 1), C(rkEight, 1)}));
    TGameResult r;
    RommeBuildResult(r);
    EXPECT_EQ(r.winner, 2);
    EXPECT_EQ(r.scores[1], -20);
    EXPECT_EQ(r.scores[2], 0);
    EXPECT_EQ(r.scores[3], -30);
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(r.rowText, cg.PlayerName(2) + F("f_dialog_gewinnt") + ".");
    // Hand-Rommé: every seat scores double.
    st.turnStartCount = 14;
    RommeBuildResult(r);
    EXPECT_EQ(r.scores[1], -40);
    EXPECT_EQ(r.scores[3], -60);
    EXPECT_EQ(r.flag, 1);
    EXPECT_EQ(r.rowText, cg.PlayerName(2) + F("f_romme_gewinnthand"));
    // Positive: the laid groups count, doubled by the Hand-Rommé.
    RommeOpt().positiveScoring = 1;
    // Back to 5, so nothing is doubled here. Seat 1 gets 3 x 10 = 30 for its tens, with the 20
    // points in its hand not deducted; seat 2 gets 4 x 5 = 20; seat 3 laid nothing. The highest
    // score wins, so the winner is seat 1 although seat 2 went out.
    st.turnStartCount = 5;
    RommeBuildResult(r);
    EXPECT_EQ(r.scores[1], 30);
    EXPECT_EQ(r.scores[2], 20);
    EXPECT_EQ(r.scores[3], 0);
    EXPECT_EQ(r.winner, 1);
    // A hand ended by the exhausted stock.
    st.noGame = 1;
    // An exhausted stock overrides the groups on the table: seat 1 drops from 30 to 0. The text is
    // the one Gin Rummy uses for a hand without a game.
    RommeBuildResult(r);
    EXPECT_EQ(r.scores[1], 0);
    EXPECT_EQ(r.rowText, F("f_ginrummy_nogame") + ".");
}

// One match state with the expected verdict and match line. A hand limit of 99999 means no limit,
// and so does a point limit of 0 or 99999.
struct LimitCase {
    const char* what;
    bool gin, positive;
    int32_t handLimit, pointLimit;
    int played;
    int32_t total1, total2;
    bool over;
    std::string info;  // filled from the fragments
};

TEST_F(RommeScoreTest, MatchEndAndMatchLinePerLimit) {
    const std::string unl = F("f_dialog_spielliste_unbegrenzt");
    // In negative scoring the lowest total is measured without its sign: -100 meets a limit of
    // 100, -99 does not. Positive and Gin scoring measure the highest total, so 210 passes 200 and
    // 99 stays below 100. Without limits the line counts the hands played, with a separate
    // fragment for exactly one.
    LimitCase cases[] = {
        {"hand limit reached", false, false, 5, 0, 5, -10, -40, true,
         app.GetFragment("f_dialog_spiellisterunden1", "5", "5")},
        {"hand limit not reached", false, false, 5, 0, 4, -10, -40, false,
         app.GetFragment("f_dialog_spiellisterunden1", "4", "5")},
        {"negative: collected minus points end it", false, false, 99999, 100, 3, -20, -100, true,
         app.GetFragment("f_dialog_spiellistepunkte", "100", "100")},
        {"negative: below the limit", false, false, 99999, 100, 3, -20, -99, false,
         app.GetFragment("f_dialog_spiellistepunkte", "99", "100")},
        {"positive points", false, true, 99999, 200, 2, 210, 30, true,
         app.GetFragment("f_dialog_spiellistepunkte", "210", "200")},
        {"Gin points", true, false, 99999, 100, 2, 60, 99, false,
         app.GetFragment("f_dialog_spiellistepunkte", "99", "100")},
        {"no limits", false, false, 99999, 0, 7, -500, -900, false,
         "7" + F("f_dialog_spielegespielt")},
        {"no limits, one hand", false, false, 99999, 99999, 1, -5, -9, false,
         "1" + F("f_dialog_spielgespielt")},
    };
    for (const LimitCase& c : cases) {
        // Must come before the limits are set, because it replaces the whole options object.
        Reset(c.gin);
        SeatCount = 2;
        RommeOpt().positiveScoring = c.positive;
        RommeOpt().handLimit = c.handLimit;
        RommeOpt().pointLimit = c.pointLimit;
        cg.gs.roundCounter = c.played;
        cg.gs.totals[1] = c.total1;
        cg.gs.totals[2] = c.total2;
        EXPECT_EQ(romme::IsMatchOver(), c.over) << c.what;
        EXPECT_EQ(romme::MatchInfoText(), c.info) << c.what;
    }
    EXPECT_NE(unl, "");
}

TEST_F(RommeScoreTest, HighScoreListsOfBothGames) {
    cg.LoadHighscores();
    cg.ResetHighscores(false);
    SeatCount = 2;
    // A score high enough to take first place in the lists that were just reset.
    cg.gs.totals[1] = 99999;
    cg.gs.roundCounter = 4;
    // Negative scoring keeps no high scores.
    RommeOpt().positiveScoring = 0;
    EXPECT_EQ(romme::HighscoreEntry(), "");
    // Positive scoring: the short-match list, then the long one.
    RommeOpt().positiveScoring = 1;
    EXPECT_EQ(romme::HighscoreEntry(), HighscoreCongratulation(1));
    EXPECT_EQ(cg.highscores.At(gtRomme, 1, 1).score, 99999);
    // The number of hands picks the list: 4 hands went to list 1, 11 go to list 2.
    cg.gs.roundCounter = 11;
    cg.gs.totals[1] = 88888;
    EXPECT_FALSE(romme::HighscoreEntry().empty());
    EXPECT_EQ(cg.highscores.At(gtRomme, 2, 1).score, 88888);
    // Gin Rummy: the list of the opponent's level, the total with bonuses.
    Gin();
    cg.gs.setup[2].level = 2;
    // Gin Rummy reads relScores, not totals: totals[1] was last set to 88888, yet 77777 is the
    // score stored. A value of 0 makes no entry.
    cg.gs.relScores[1] = 77777;
    EXPECT_FALSE(romme::HighscoreEntry().empty());
    EXPECT_EQ(cg.highscores.At(gtGinRummy, 2, 1).score, 77777);
    cg.gs.relScores[1] = 0;
    EXPECT_EQ(romme::HighscoreEntry(), "");
}

TEST_F(RommeScoreTest, GinBonusRows) {
    Gin();
    cg.gs.roundCounter = 3;
    // Seat 1 wins hands 1 and 3 with 20 points each, seat 2 wins hand 2 with 30. The table holds
    // text, hence the conversion.
    for (int r = 1; r <= 3; ++r) {
        cg.SetTableEntry(std::to_string(r == 2 ? 0 : 20), r, 1);
        cg.SetTableEntry(std::to_string(r == 2 ? 30 : 0), r, 2);
    }
    cg.gs.totals[1] = 40;
    cg.gs.totals[2] = 30;
    RommeOpt().pointLimit = 0;
    // Row 0 is the seat's total. Row 1 pays 25 for each hand won, so 2 x 25 = 50 against 25. Row 2
    // pays 100 to the leader, here 40 against 30. Row 3 pays 100 only if the opponent has no
    // points.
    EXPECT_EQ(RommeBonusPoints(1, 0), 40);
    EXPECT_EQ(RommeBonusPoints(1, 1), 50);
    EXPECT_EQ(RommeBonusPoints(2, 1), 25);
    EXPECT_EQ(RommeBonusPoints(1, 2), 100);
    EXPECT_EQ(RommeBonusPoints(2, 2), 0);
    EXPECT_EQ(RommeBonusPoints(1, 3), 0);
    RommeOpt().pointLimit = 35;
    EXPECT_EQ(RommeBonusPoints(1, 2), 100);
    EXPECT_EQ(RommeBonusPoints(2, 2), 0);
    // Row 3 goes by the totals: the table still holds 30 for seat 2 in hand 2, yet the bonus is
    // now paid.
    cg.gs.totals[2] = 0;
    EXPECT_EQ(RommeBonusPoints(1, 3), 100);
    // The labels only once the match is over; the controller's rows ask through its services.
    EXPECT_EQ(RommeBonusText(1), "");
    cg.gs.matchOver = 1;
    EXPECT_EQ(RommeBonusText(1), F("f_ginrummy_boxbonus"));
    // Asked under gtRomme, since Gin Rummy shares that game's slot.
    EXPECT_EQ(GameResultHooks(gtRomme).BonusText(3), F("f_ginrummy_shutoutbonus"));
    EXPECT_EQ(GameResultHooks(gtRomme).BonusPoints(1, 1), 50);
    cg.AddGinBonusRows();
    EXPECT_EQ(cg.gs.relScores[1], 40 + 50 + 100 + 100);
}

// The number is read from the start of a list caption. A caption without one gives 99999, the
// value the options use for no limit, so the wording of the captions matters.
TEST(RommeLeadingNumber, Cases) {
    EXPECT_EQ(RommeLeadingNumber("500 Punkte"), 500);
    EXPECT_EQ(RommeLeadingNumber("1 Runde"), 1);
    EXPECT_EQ(RommeLeadingNumber("Keine Grenze"), 99999);
    EXPECT_EQ(RommeLeadingNumber(""), 99999);
    EXPECT_EQ(RommeLeadingNumber("10000 Punkte"), 10000);
}

// Puts the option dialogs on top of the score fixture. The dialog registry and result services are
// global, so they are cleared before registering and again afterwards, or they would carry over
// into other tests. The dialogs are built last, once the game and its dialog services are in
// place.
class RommeOptionsTest : public RommeScoreTest {
protected:
    RommeOptionsTest() {
        ClearGameDialogs();
        ResultServices() = TResultServices();
        romme::Register();
        InstallOptionDialogServices();
        built = BuildMeldOptionDialogs(app);
    }
    ~RommeOptionsTest() override {
        ClearGameDialogs();
        ResultServices() = TResultServices();
    }
    int Find(int d, const std::string& caption) { return app.ElementByCaption(d, W(caption)); }
    // Finds a list by its label: the first spinner list after the element with that caption.
    // Returns 0 if the dialog or caption is missing or no list follows, so the order of elements
    // in the dialog matters.
    int List(int d, const std::string& caption) {
        const TQLXDialog* dl = app.Dialog(d);
        const int e = Find(d, caption);
        for (int k = e + 1; dl && e > 0 && k <= dl->elementCount; ++k)
            if (dl->El(k).kind == ekSpinnerList)
                return k;
        return 0;
    }
    // Kept as a member because a fatal assertion cannot be used in a constructor; each case
    // asserts it first.
    bool built = false;
};

TEST_F(RommeOptionsTest, ReadsTheDeliveredPresetsOfBothDialogs) {
    ASSERT_TRUE(built);
    const std::string settings = RepoDataFolder() + "/settings/";
    app.LoadDialogFile(34, settings + "di_34_def.dco", 0);
    ASSERT_TRUE(romme::ReadOptions());
    const TRommeOptions& o = RommeOpt();
    EXPECT_EQ(o.nextDealer, 5);
    EXPECT_EQ(o.layOnOthers, 1);
    EXPECT_EQ(o.cardsDealt, 13);
    // A card set has 55 cards, and the deal needs 13 for each seat plus two more. Four seats need
    // 54 and fit in one set; five need 67 and take two.
    EXPECT_GE(o.decks * 55, SeatCount * 13 + 2);
    EXPECT_TRUE(o.jokerValue == 15 || o.jokerValue == 20 || o.jokerValue == 25 || o.jokerValue == 40);
    // At most one limit is in force: either hands are unlimited or the point limit is off.
    EXPECT_TRUE(o.handLimit == 99999 || o.pointLimit == 0);
    Gin();
    app.LoadDialogFile(62, settings + "di_62_def.dco", 0);
    ASSERT_TRUE(romme::ReadOptions());
    EXPECT_EQ(RommeOpt().pointLimit, 100);
    EXPECT_EQ(RommeOpt().handLimit, 99999);
    EXPECT_EQ(RommeOpt().cardsDealt, 10);
    EXPECT_EQ(RommeOpt().decks, 1);
    EXPECT_EQ(RommeOpt().nextDealer, 5);
    EXPECT_EQ(SeatCount, 2);
}

TEST_F(RommeOptionsTest, ReadingRaisesTheCardSetsForTheSeats) {
    ASSERT_TRUE(built);
    const int d = 34;
    // The list index is one below the number of players. At 13 cards a seat, six players need 6 x
    // 13 + 2 = 80 cards, more than one set of 55, so the chosen single set is raised to two.
    app.SetTopIndex(d, GameDialogs(gtRomme).playerCountList, 5);  // six players
    app.SetTopIndex(d, List(d, "Kartenblatt"), 1);
    ASSERT_TRUE(romme::ReadOptions());
    EXPECT_EQ(SeatCount, 6);
    EXPECT_EQ(RommeOpt().decks, 2);
    app.SetTopIndex(d, GameDialogs(gtRomme).playerCountList, 1);  // two players
    // The raise does not stick: two players need only 28 cards, and reading again gives one set.
    ASSERT_TRUE(romme::ReadOptions());
    EXPECT_EQ(RommeOpt().decks, 1);
}

TEST_F(RommeOptionsTest, DialogSetUpCases) {
    ASSERT_TRUE(built);
    const int d = 34;
    const int players = GameDialogs(gtRomme).playerCountList;
    const int sets = List(d, "Kartenblatt");
    const int dealer = List(d, "1. Kartengeber");
    // Four players with one card set: two sets.
    app.SetTopIndex(d, sets, 1);
    app.SetTopIndex(d, players, 3);
    romme::OptionsDialogSetup(players, false, gtRomme);
    EXPECT_EQ(app.GetTopIndex(d, sets), 2);
    // Three players and "Spieler 5" as the first dealer: up past 6 to "Zufall", or down to "Spieler 3".
    app.SetTopIndex(d, players, 2);
    // Index 1 is "Zufall" and "Spieler n" sits at n + 1, so index 6 is "Spieler 5" and index 4 the
    // last valid choice for three players.
    app.SetTopIndex(d, dealer, 6);
    romme::OptionsDialogSetup(players, false, gtRomme);
    EXPECT_EQ(app.GetTopIndex(d, dealer), 1);
    app.SetTopIndex(d, dealer, 6);
    // Here the dealer list itself is named as the changed element, and true makes the correction
    // go down instead of up.
    romme::OptionsDialogSetup(dealer, true, gtRomme);
    EXPECT_EQ(app.GetTopIndex(d, dealer), 4);
    // The sort choice applies at once.
    app.SetTopIndex(d, List(d, "Sortieren nach"), 2);
    romme::OptionsDialogSetup(0, false, gtRomme);
    EXPECT_EQ(RommeOpt().sortByValue, 1);
    // The link works both ways: setting the mode in code also moves the dialog's list back to
    // index 1.
    RommeSetSortMode(false);
    EXPECT_EQ(app.GetTopIndex(d, List(d, "Sortieren nach")), 1);
}

}  // namespace
