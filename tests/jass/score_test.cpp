// Jass's scoring: the bookings in the options' order up to the target, the deal's result, the
// match end and status line, the score table, the high scores, the table display, the points of
// the won piles beside Schnapsen's, and the options read from the dialog the shell builds.
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "games/trick/schnapsen.h"
#include "platform/encoding.h"
#include "table/glu_draw.h"
#include "tests/controller/resultfixture.h"
#include "tests/jass/jasstest.h"
#include "tests/shell/shellfixture.h"

#include <string>
#include <vector>

namespace {

// The suit numbers double as game types: the tests assign kHearts straight to trumpType to make
// hearts trumps.
constexpr int kClubs = 1, kHearts = 3;

// Totals and Trick set up the state that a finished trick leaves behind, so that a test can call
// the booking or the result directly, without playing a deal. JassSt() is one record shared by the
// whole program, hence the reset before a test and the fresh state after it.
class Scoring : public ResultTest {
protected:
    Scoring() { JassTest::Reset(); }
    ~Scoring() override { JassSt() = JassState(); }
    // Totals are kept per seat, though they belong to teams: seats 1 and 3 are team 1, seats 2 and
    // 4 team 2. Partners must hold the same number, so both entries are written together.
    static void Totals(int team1, int team2) {
        cg.gs.totals[1] = cg.gs.totals[3] = team1;
        cg.gs.totals[2] = cg.gs.totals[4] = team2;
    }
    // A trick of `cards` won by `winner`.
    static void Trick(int winner, const std::vector<TKarte>& cards) {
        // The cards get their seats from their place in the list: the first is seat 1's, the
        // fourth seat 4's, written into hi. The loop takes each card by value, so the caller's
        // list keeps its cards as they were. The winner is set separately and is not worked out
        // from the cards.
        JassState& st = JassSt();
        st.trick = THand();
        int seat = 1;
        for (TKarte k : cards) {
            k.hi = static_cast<uint16_t>(seat++);
            handaddk(st.trick, k);
        }
        st.trickWinner = winner;
    }
    // Joins the first `count` words of a team's list with commas, so a test can compare the words
    // and their order in one string. With a count of 0 the result is empty.
    static std::string Sources(int team) {
        const JassSources& s = JassSt().sources[team];
        std::string t;
        for (int i = 0; i < s.count; ++i)
            t += (i ? "," : "") + s.words[i];
        return t;
    }
};

// Team 1 stands at 990 and lacks 10 points, which any one of its three sources would supply. The
// source booked first therefore ends the match, and the other two must stay at zero. With order 3
// that is the trick (ten 10 + king 4 = 14, clubs being a side suit), with orders 1 and 2 the
// Stöck.
TEST_F(Scoring, BookingsStopAtTheTargetInTheChosenOrder) {
    const std::string stoeck = plat::W1252("Stöck");
    struct Case {
        int order;
        int stoeckPts, weisPts, trickPts;
        std::string sources;
        bool reached;
    } cases[] = {
        // Team 1 needs 10 to 1000 and takes a trick of 14 with Stöck of seat 3 and a Weis of 20.
        {3, 0, 0, 14, "Stich", true},
        {1, 20, 0, 0, stoeck, true},
        {2, 20, 0, 0, stoeck, true},
    };
    for (const Case& c : cases) {
        // Each order needs a fresh state: points booked and words noted for the order before would
        // otherwise count again.
        JassTest::Reset();
        Totals(990, 500);
        JassState& st = JassSt();
        st.trumpType = kHearts;
        st.options.target = 1000;
        st.options.bookingOrder = c.order;
        // Stöck and Weis wait in the pending fields under the seat that made them, and are booked
        // to that same seat. Seats 3 and 1 are partners, so both add to team 1.
        st.stoeckPending[3] = 20;
        st.weisPending[1] = 20;
        Trick(1, {C(rkTen, kClubs), C(rkKing, kClubs), C(rkSix, kClubs), C(rkSeven, kClubs)});
        EXPECT_EQ(JassBookTrickEnd(), c.reached) << c.order;
        EXPECT_EQ(st.stoeckPts[3], c.stoeckPts) << c.order;
        EXPECT_EQ(st.weisPts[1], c.weisPts) << c.order;
        EXPECT_EQ(st.trickPts[1], c.trickPts) << c.order;
        EXPECT_EQ(Sources(1), c.sources) << c.order;
        TGameResult r;
        // The closing sentence takes its reason from the words noted while booking, so it may name
        // only the source that was really counted.
        JassDealResultRow(r);
        EXPECT_EQ(r.message, "Anna und Carla erreichen (mit Punkten aus " + c.sources +
                                 ") zuerst 1000 Punkte und gewinnen die Partie.")
            << c.order;
    }
}

TEST_F(Scoring, AllThreeSourcesAndATrickWithoutPoints) {
    JassState& st = JassSt();
    st.trumpType = kHearts;
    st.options.target = 1000;
    st.options.bookingOrder = 1;
    // The gap of 90 is chosen so that no source may be missing: 910 + 20 Stöck + 50 Weis = 980,
    // still short of 1000, and the trick's 11 + 10 + 4 + 3 = 28 brings 1008. Booking has to run
    // through to the last source.
    Totals(910, 100);
    st.stoeckPending[1] = 20;
    st.weisPending[3] = 50;
    Trick(3, {C(rkAce, kClubs), C(rkTen, kClubs), C(rkKing, kClubs), C(rkQueen, kClubs)});
    EXPECT_TRUE(JassBookTrickEnd());
    // The words stand in the order of booking. The message below turns the same list into a German
    // enumeration, with commas and "und" before the last word.
    EXPECT_EQ(Sources(1), plat::W1252("Stöck") + ",Weis,Stich");
    TGameResult r;
    JassDealResultRow(r);
    EXPECT_EQ(r.message, plat::W1252("Anna und Carla erreichen (mit Punkten aus Stöck, Weis und Stich) zuerst 1000 "
                                     "Punkte und gewinnen die Partie."));
    // Six, seven, eight and nine outside trumps: no points, no "Stich".
    st.options.target = 0;
    // Seat 2 wins this one because team 2's word list is still empty, whereas team 1's is full
    // from the trick before. With the target at 0 there is nothing to reach, so the booking
    // returns false.
    Trick(2, {C(rkSix, kClubs), C(rkSeven, kClubs), C(rkEight, kClubs), C(rkNine, kClubs)});
    EXPECT_FALSE(JassBookTrickEnd());
    EXPECT_EQ(st.trickPts[2], 0);
    EXPECT_EQ(Sources(2), "");
    // Teams are numbered 1 and 2. A third must raise an error and not be written into the state.
    EXPECT_THROW(JassNotePointSource(3, "Stich"), ERangeError);
}

TEST_F(Scoring, EqualTotalsAtTheTargetNameTeamTwo) {
    JassState& st = JassSt();
    st.options.target = 500;
    // Both teams arrive at 480 + 20 = 500 with the same deal, so the target alone can't decide
    // between them. The result names team 2 in that case.
    Totals(480, 480);
    st.trickPts[1] = 20;
    st.trickPts[4] = 20;
    // The word is put into the list by hand, since this test skips the booking and the message
    // still needs a source to name.
    st.sources[2].words[0] = "Stich";
    st.sources[2].count = 1;
    TGameResult r;
    JassDealResultRow(r);
    EXPECT_EQ(r.message, "Berta und Dora erreichen (mit Punkten aus Stich) zuerst 500 Punkte und gewinnen die Partie.");
}

// The result adds up trick, Weis, Stöck and last-trick points of both partners: 60 + 20 = 80 for
// team 1 and 87 + 5 + 20 = 112 for team 2. Each seat then receives its team's full sum, not its
// own share.
TEST_F(Scoring, ADealPlayedOutGivesEachTeamItsPointsAndTheLastTrickItsFive) {
    JassState& st = JassSt();
    st.trumpType = jgObenabe;
    st.trickPts[1] = 60;
    st.weisPts[3] = 20;
    st.trickPts[2] = 87;
    // The five points for the last trick have their own field and are not part of trickPts, which
    // lets the message name them separately.
    st.lastPts[4] = 5;
    st.stoeckPts[4] = 20;
    st.lastTrickSeat = 4;
    TGameResult r;
    JassDealResultRow(r);
    // The deal names no single winner, as the points go to pairs.
    EXPECT_EQ(r.winner, 0);
    EXPECT_EQ(r.scores[1], 80);
    EXPECT_EQ(r.scores[3], 80);
    EXPECT_EQ(r.scores[2], 112);
    EXPECT_EQ(r.scores[4], 112);
    EXPECT_EQ(r.rowText, "Obenabe gespielt");
    EXPECT_EQ(r.message, plat::W1252("Anna und Carla erhalten 80 Punkte.\rBerta und Dora erhalten 112 Punkte (5 "
                                     "Punkte für den letzten Stich)."));
    EXPECT_EQ(GameEntries(gtJass).ResultText(r), r.message);
    // Without a game type there is no game to name, so the row text must come out empty, even
    // though r still holds the text of the call before.
    st.trumpType = jgNone;
    JassDealResultRow(r);
    EXPECT_EQ(r.rowText, "");
}

// Either limit ends the match on its own: the second deal of two, or a team at exactly 1000 of
// 1000, while 999 is not enough. With neither set, even 500 deals and 100000 points go on. The
// status line quotes the higher of the two totals and uses the singular for one deal.
TEST_F(Scoring, TheMatchEndsAtTheDealCountOrTheTarget) {
    JassOptions& o = JassSt().options;
    struct Case {
        int deals, target, played, team1, team2;
        bool over;
        const char* info;
    } cases[] = {
        {kJassNoDealLimit, 0, 500, 100000, 3, false, "500 Runden gespielt, 100000 von unbegrenzt Punkten erreicht"},
        {2, 0, 1, 157, 0, false, "1 Runde gespielt, 157 von unbegrenzt Punkten erreicht"},
        {2, 0, 2, 157, 0, true, "2 Runden gespielt, 157 von unbegrenzt Punkten erreicht"},
        {kJassNoDealLimit, 1000, 7, 990, 1000, true, "7 Runden gespielt, 1000 von 1000 Punkten erreicht"},
        {kJassNoDealLimit, 1000, 7, 999, 0, false, "7 Runden gespielt, 999 von 1000 Punkten erreicht"},
    };
    for (const Case& c : cases) {
        o.deals = c.deals;
        o.target = c.target;
        cg.gs.roundCounter = c.played;
        Totals(c.team1, c.team2);
        // An empty result is passed on purpose: the answer must come from the options, the deal
        // counter and the totals.
        EXPECT_EQ(GameEntries(gtJass).IsMatchOver(TGameResult()), c.over) << c.info;
        EXPECT_EQ(GameEntries(gtJass).MatchInfoText(TGameResult()), c.info);
    }
}

// The match's closing text names how it ended: a team that reached the target "first", else (the
// deal limit ended it) the team with more points wins with them; no target of 0 points is named.
TEST_F(Scoring, TheMatchEndTextNamesTheRealOutcome) {
    JassOptions& o = JassSt().options;
    // Builds the end of the sentence from the program's own text fragment with the points filled
    // in, so the expectation follows the fragment's wording.
    auto won = [this](const std::string& points) { return app.GetFragment("f_dialog_spielgewinn", points) + "."; };
    struct Case {
        int target, team1, team2;
        std::string begins;
    } cases[] = {
        {0, 640, 470, "Anna" + F("f_dialog_und") + "Carla" + F("f_dialog_gewinnen") + won("640")},
        {1000, 700, 810, "Berta" + F("f_dialog_und") + "Dora" + F("f_dialog_gewinnen") + won("810")},
        {1000, 1012, 930, "Anna" + F("f_dialog_und") + "Carla haben zuerst 1000 Punkte erreicht und gewinnen die Partie."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begins);
        // Two of two deals are played in all the cases, so the match is over each time. The target
        // alone tells them apart: 810 of 1000 was ended by the deal limit, 1012 of 1000 by the
        // points.
        o.deals = 2;
        o.target = c.target;
        cg.gs.roundCounter = 2;
        Totals(c.team1, c.team2);
        for (int s = 1; s <= 4; ++s)
            cg.gs.relScores[s] = cg.gs.totals[s];
        // The sink collects every text shown. Emptying it here makes the size check below count
        // this case's text alone.
        sink.shown.clear();
        cg.ShowGameResult();
        ASSERT_EQ(sink.shown.size(), 1u);
        const std::string& text = sink.shown[0].text;
        // rfind with position 0 can match only at the very start, which makes this a test for the
        // beginning of the text.
        EXPECT_EQ(text.rfind(c.begins, 0), 0u) << text;
        // The leading space matters: without it "640 Punkte" would match as well.
        EXPECT_EQ(text.find(" 0 Punkte"), std::string::npos) << text;
        EXPECT_NE(text.find("Gesamtpunkte: "), std::string::npos) << text;
    }
}

// The entry is the margin, not the total: 1480 - 1020 = 460, with the final score kept in the
// name. Seat 2's level picks the table, so level 3 gets the entry and level 1 stays at 0.
TEST_F(Scoring, AWonMatchEntersItsMarginInTheTableOfSeatTwosLevel) {
    cg.gs.setup[2].level = 3;
    Totals(1480, 1020);
    EXPECT_EQ(GameEntries(gtJass).HighscoreEntry(), "Sie haben den 1. Platz in der Bestenliste erreicht.");
    const THighscoreEntry& e = cg.highscores.At(gtJass, 3, 1);
    EXPECT_EQ(e.score, 460);
    EXPECT_EQ(e.name, "Anna (Endstand 1480 : 1020 Punkte)");
    EXPECT_EQ(cg.highscores.At(gtJass, 1, 1).score, 0);
    // A lost match and a draw enter nothing.
    const std::string before = EncodeHighscores(cg.highscores);
    // Margins of -480 and 0. Comparing the encoded tables as a whole would also show an entry that
    // landed in another level or game.
    for (const auto& t : {std::pair{1000, 1480}, std::pair{1200, 1200}}) {
        Totals(t.first, t.second);
        EXPECT_EQ(jass::HighscoreEntry(), "");
        EXPECT_EQ(EncodeHighscores(cg.highscores), before);
    }
}

TEST_F(Scoring, TheScoreTableListsEachDealAndTheTotals) {
    cg.gs.roundCounter = 1;
    // The stored row holds the game's text in column 0 and the teams' points in columns 1 and 2.
    // The list shows them elsewhere: the points in cells 1 and 3, the text in cell 6.
    cg.SetTableEntry("Schellen gespielt", 1, 0);
    cg.SetTableEntry("100", 1, 1);
    cg.SetTableEntry("57", 1, 2);
    Totals(100, 57);
    GameEntries(gtJass).ScoreTable(true);
    const int deals = ResultDialogIds().scoreList, totals = ResultDialogIds().totalsList;
    EXPECT_EQ(Row(deals, 7, 0), (std::vector<std::string>{"!", "!Anna+Carla", "", "!Berta+Dora", "", "!", "!"}));
    const std::vector<std::string> row = Row(deals, 7, 1);
    EXPECT_EQ(row[1], "!" + cg.ScoreText(100, true, false));
    EXPECT_EQ(row[3], "!" + cg.ScoreText(57, true, false));
    EXPECT_EQ(row[6], cg.GetTableText(1));
    // The summary in the game list's columns: the headers, the totals under them with their label
    // last, and an empty last row.
    EXPECT_EQ(Row(totals, 7, 0), (std::vector<std::string>{"!", "!Anna+Carla", "", "!Berta+Dora", "", "!", "!"}));
    EXPECT_EQ(Row(totals, 7, 1), (std::vector<std::string>{"!", "!100", "", "!57", "", "!", "Gesamtpunkte"}));
    EXPECT_EQ(Row(totals, 7, 2), (std::vector<std::string>(7, "")));
    // Three rows of seven cells, so nothing follows the empty last row.
    EXPECT_EQ(Cells(totals).size(), 21u);
    EXPECT_EQ(app.GetElementText(ShellDialogIds().resultListDialog, 2), F("f_dialog_ende"));
}

// The view depends on phase, step, game type and seat. A suit's symbol equals its number, Slalom
// and its Undenufe form have 18 and 19, and no game gives 0. Outside the playing phase, here phase
// 1, both symbol and turn marker are 0.
TEST_F(Scoring, TheTableShowsTheGameSymbolTheTurnAndTheScoreBoard) {
    JassState& st = JassSt();
    std::vector<JassTableView> shown;
    // Takes the place of the real drawing and keeps each view, so the newest one can be examined.
    JassServices().ShowTable = [&](const JassTableView& v) { shown.push_back(v); };
    Totals(300, 200);
    // The board adds the points of the running deal to the totals: 300 + 40 = 340 for team 1,
    // while team 2 stays at 200.
    st.trickPts[3] = 40;
    struct Case {
        int phase, type, seat;
        int symbol, turn;
        int step = 0;
    } cases[] = {
        {4, jgSlalomUndenufe, 2, 19, 2}, {4, jgSlalom, 3, 18, 3}, {4, kHearts, 1, 3, 1},
        {1, kHearts, 1, 0, 0},           {4, jgNone, 4, 0, 4},
        // The deal's last trick is booked: the result shows, and neither symbol nor marker.
        {4, kHearts, 1, 3, 1, kJassDealOver}, {4, kHearts, 1, 0, 0, kJassDealOver + 1},
    };
    for (const Case& c : cases) {
        cg.gs.phase = static_cast<uint8_t>(c.phase);
        cg.gs.step = c.step;
        cg.gs.akspieler = c.seat;
        st.trumpType = c.type;
        JassTableDisplay();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().symbol, c.symbol) << c.type;
        EXPECT_EQ(shown.back().turnSeat, c.turn) << c.type;
        EXPECT_EQ(shown.back().scoreBoard, "Anna + Carla: 340\rBerta + Dora: 200\r");
    }
}

// The won-card piles show their points through the one drawing hook, each game its own.
TEST_F(Scoring, WonPilesShowTheirPointsForJassAndForSchnapsen) {
    schnapsen::Register();
    jass::RegisterRules();
    JassSt().trumpType = kHearts;
    // For Jass with hearts as trumps the pile is worth 20 for the jack, 11 for the ace and 0 for
    // the six, 31 together. Pile 12 gets no cards, and its text is empty rather than "0".
    SetPile(8, {C(rkJack, kHearts), C(rkAce, kClubs), C(rkSix, kClubs)});
    cg.gameType = gtJass;
    EXPECT_EQ(GameTrickPointsText(8), "31");
    EXPECT_EQ(GameTrickPointsText(12), "");
    cg.gameType = gtSchnapsen;
    std::string expected;
    SchnapsenSeatPointsText(8, expected);
    EXPECT_EQ(GameTrickPointsText(8), expected);
    // Makes sure that the two games value this pile differently. If they agreed, the check above
    // could not tell whose rules were used.
    EXPECT_NE(expected, "31");
}

class JassOptionsDialog : public ShellDialogsTest {
protected:
    JassOptionsDialog() { JassSt() = JassState(); }
    ~JassOptionsDialog() override { JassSt() = JassState(); }
    // Finds a check box by its caption, trailing space included, and sets it. The assertion
    // returns from this helper alone, so the calling test runs on after a missing caption.
    void Check(int d, const char* caption, bool on) {
        const int e = app.ElementByCaption(d, U8(caption));
        ASSERT_GT(e, 0) << caption;
        app.SetChecked(d, e, on);
    }
};

TEST_F(JassOptionsDialog, TheDialogIsReadAndTheBookingOrderFollowsWeisAndStoeck) {
    const TGameDialogIds& ids = GameDialogs(gtJass);
    const int d = ids.optionsDialog;
    ASSERT_GT(d, 0);
    ASSERT_GT(ids.roundsList, 0);
    ASSERT_GT(ids.pointsList, 0);
    // The list for the booking order has no id of its own here and is found through the label in
    // front of it, which is the element numbered one lower.
    const int order = ListAfter(d, "Reihenfolge bei Spielausgang");
    ASSERT_GT(order, 0);
    // The last entries: "Keine Grenze" for both.
    app.SetTopIndex(d, ids.roundsList, 16);
    app.SetTopIndex(d, ids.pointsList, 9);
    app.SetTopIndex(d, order, 3);
    Check(d, "Mit Weisen ", false);
    Check(d, "Mit Stöcken ", false);
    Check(d, "Obenabe - Spiele erlaubt ", true);
    Check(d, "Undenufe - Spiele erlaubt ", false);
    Check(d, "Slalom - Spiele erlaubt ", true);
    // A wrong seat count, so that the check for 4 shows the setup setting it and not a value left
    // from before.
    SeatCount = 2;
    jass::OptionsDialogSetup();
    // A reference to the live options, not a copy: the checks after the second setup call see the
    // new values through it.
    const JassOptions& o = JassSt().options;
    EXPECT_EQ(SeatCount, 4);
    EXPECT_EQ(o.deals, kJassNoDealLimit);
    // "No limit" is kept in two ways: the deal count becomes kJassNoDealLimit, the target becomes
    // 0.
    EXPECT_EQ(o.target, 0);
    EXPECT_EQ(o.bookingOrder, 3);
    EXPECT_FALSE(o.weis);
    EXPECT_FALSE(o.stoeck);
    EXPECT_TRUE(o.obenabe);
    EXPECT_FALSE(o.undenufe);
    EXPECT_TRUE(o.slalom);
    // With Weis and Stöck both off there is nothing left to put in order, so the list and its
    // label are disabled. Stöck alone, switched on below, is enough to enable the list again.
    EXPECT_FALSE(app.Element(d, order)->enabled);
    EXPECT_FALSE(app.Element(d, order - 1)->enabled);
    Check(d, "Mit Stöcken ", true);
    app.SetTopIndex(d, ids.roundsList, 2);
    app.SetTopIndex(d, ids.pointsList, 2);
    jass::OptionsDialogSetup();
    EXPECT_TRUE(app.Element(d, order)->enabled);
    EXPECT_EQ(o.deals, 2);
    EXPECT_EQ(o.target, 750);
    const std::pair<const char*, int> numbers[] = {
        {"750 Punkte", 750}, {"1 Runde", 1}, {"Keine Grenze", 99999}, {"200 Runden", 200}, {"", 99999}};
    // The number is taken from the entry's own text, whatever unit follows it. An entry without a
    // number, even an empty one, counts as 99999.
    for (const auto& n : numbers)
        EXPECT_EQ(JassOptionNumber(n.first), n.second) << n.first;
}

// "Spielen bis" offers each target once and "Keine Grenze" once, last (it stood there twice).
TEST_F(JassOptionsDialog, TheTargetListOffersNoLimitOnce) {
    const TGameDialogIds& ids = GameDialogs(gtJass);
    const int d = ids.optionsDialog;
    ASSERT_GT(d, 0);
    const TQLXElement* list = app.Element(d, ids.pointsList);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> entries;
    // List entries are numbered from 1, so the last index is the count itself.
    for (int i = 1; i <= list->Stringscount; ++i)
        entries.push_back(app.GetListString(d, ids.pointsList, i));
    const std::vector<std::string> expected = {"500 Punkte",  "750 Punkte",  "1000 Punkte",
                                               "1500 Punkte", "2000 Punkte", "2500 Punkte",
                                               "3000 Punkte", "5000 Punkte", "Keine Grenze"};
    EXPECT_EQ(entries, expected);
}

}  // namespace
