// Schafkopf around the deals: the match end and its status line, the high-score entry by the
// match's length, the standings in money, and the hand sorted as the game the pointer rests on.
#include <string>
#include <vector>

#include "core/highscore.h"
#include "shell/mainloop.h"
#include "tests/controller/resultfixture.h"
#include "tests/schafkopf/skftest.h"

namespace {

// Covers what happens around the deals. The Match tests write the deal count, the seats' totals
// and the options straight into the global state, then ask the game's registered entries whether
// the match is over, which texts to show and where a score goes; the standings are read back from
// the result dialog's list. The Preview tests deal a fixed hand to seat 1 and check how
// SchafkopfAnswerPreview changes the current game and re-sorts that hand.
class Match : public ResultTest {
protected:
    Match() {
        SchafkopfSt() = SchafkopfState();
        // The tests reach the game through GameEntries and GameResultHooks for gtSchafkopf, so its
        // rules are registered before any test body runs.
        schafkopf::RegisterRules();
        cg.gameType = gtSchafkopf;
        SeatCount = 4;
        cg.seatCount = 4;
        // Entry 0 only fills the gap, as seats count from 1. Seat 1's name, Anna, is the one
        // expected later in the high-score table.
        const char* names[5] = {"", "Anna", "Berta", "Carla", "Dora"};
        for (int seat = 1; seat <= 4; ++seat)
            cg.seatNames[seat] = names[seat];
    }
    ~Match() override { SchafkopfSt() = SchafkopfState(); }
    // Sets the totals outright, without adding to earlier ones; the first argument is seat 1.
    static void Totals(int a, int b, int c, int d) {
        const int t[4] = {a, b, c, d};
        for (int seat = 1; seat <= 4; ++seat)
            cg.gs.totals[seat] = t[seat - 1];
    }
};

TEST_F(Match, TheMatchEndsAtTheDealLimitOrAtAPointLimitSet) {
    // Reaching a limit exactly ends the match: 9 of 10 deals goes on, 10 of 10 is over, and 99 of
    // 100 points goes on. In the last case seat 1 stands at -300 and the others at 100, so the
    // limit counts for any seat's total, not just the player's.
    struct Case {
        int deals, dealLimit, pointLimit;
        int totals[4];
        bool over;
    } cases[] = {
        {9, 10, 0, {50, -10, -20, -20}, false},
        {10, 10, 0, {50, -10, -20, -20}, true},
        {3, kSkfNoDealLimit, 0, {900, -300, -300, -300}, false},  // point limit 0: never on points
        {3, kSkfNoDealLimit, 100, {99, -33, -33, -33}, false},
        {3, kSkfNoDealLimit, 100, {-300, 100, 100, 100}, true},
    };
    for (const Case& c : cases) {
        cg.gs.roundCounter = c.deals;
        SchafkopfSt().options.dealLimit = c.dealLimit;
        SchafkopfSt().options.pointLimit = c.pointLimit;
        Totals(c.totals[0], c.totals[1], c.totals[2], c.totals[3]);
        // The result passed in is empty, so the answer has to come from the deal count, the totals
        // and the options.
        EXPECT_EQ(GameEntries(gtSchafkopf).IsMatchOver(TGameResult()), c.over) << c.deals << " " << c.pointLimit;
    }
}

TEST_F(Match, TheMatchLineNamesNoLimitUnbegrenzt) {
    SchafkopfOptions& o = SchafkopfSt().options;
    o.dealLimit = schafkopfparselimit("Keine Grenze");
    o.pointLimit = 0;
    cg.gs.roundCounter = 3;
    // The best total is seat 2's 2 points, which is the figure the line shows; the player's own -6
    // does not appear.
    Totals(-6, 2, 2, 2);
    EXPECT_EQ(GameEntries(gtSchafkopf).MatchInfoText(TGameResult()),
              "3 von unbegrenzt Runden gespielt, 2 von unbegrenzt max. Punkten erreicht");
    // The highest total is never below 0.
    o.dealLimit = 10;
    o.pointLimit = 100;
    cg.gs.roundCounter = 10;
    Totals(-3, -3, -3, -3);
    EXPECT_EQ(SchafkopfMatchInfoText(), "10 von 10 Runden gespielt, 0 von 100 max. Punkten erreicht");
    TGameResult r;
    // The carriage returns are part of the message and must come back unchanged.
    r.message = "Anna gewinnt mit 70 Augen.\r\rEichel-Solo (gewonnen) 2";
    EXPECT_EQ(GameEntries(gtSchafkopf).ResultText(r), r.message);
}

TEST_F(Match, HighScoresGoToTheTableOfTheMatchLength) {
    // Pairs of deals played and table, taken at both edges of each range: up to 10 deals is table
    // 1, 11 to 25 table 2, from 26 on table 3.
    const int tables[][2] = {{1, 1}, {10, 1}, {11, 2}, {25, 2}, {26, 3}, {80, 3}};
    for (const auto& t : tables)
        EXPECT_EQ(SchafkopfHighscoreTable(t[0]), t[1]) << t[0];

    // Table 2 full: 100, 90, ..., 10.
    for (int p = 1; p <= 10; ++p) {
        THighscoreEntry& e = cg.highscores.At(gtSchafkopf, 2, p);
        e.place = static_cast<uint8_t>(p);
        // Place 1 gets 100, place 3 gets 80 and place 10 gets 10, so a new total of 80 ties with
        // place 3.
        e.score = 110 - 10 * p;
        e.name = "P" + std::to_string(p);
        e.empty = 0;
    }
    // 12 deals select table 2, the one just filled.
    cg.gs.roundCounter = 12;
    // A total of 0 or less never enters.
    const std::string before = EncodeHighscores(cg.highscores);
    for (int total : {0, -5}) {
        Totals(total, 0, 0, -total);
        EXPECT_EQ(GameEntries(gtSchafkopf).HighscoreEntry(), "") << total;
        EXPECT_EQ(EncodeHighscores(cg.highscores), before) << total;
    }
    // A total equal to place 3's takes place 3; the old entries move down, the tenth drops out.
    Totals(80, -20, -30, -30);
    EXPECT_EQ(GameEntries(gtSchafkopf).HighscoreEntry(), "Sie haben den 3. Platz in der Bestenliste erreicht.");
    const std::vector<std::pair<int, std::string>> want = {{100, "P1"}, {90, "P2"}, {80, "Anna"}, {80, "P3"},
                                                           {70, "P4"},  {60, "P5"}, {50, "P6"},   {40, "P7"},
                                                           {30, "P8"},  {20, "P9"}};
    for (int p = 1; p <= 10; ++p) {
        const THighscoreEntry& e = cg.highscores.At(gtSchafkopf, 2, p);
        EXPECT_EQ(std::make_pair(static_cast<int>(e.score), e.name), want[static_cast<size_t>(p - 1)]) << p;
        EXPECT_EQ(e.empty, 0);
    }
    EXPECT_EQ(cg.highscores.At(gtSchafkopf, 2, 3).place, 3);
    // The other tables are untouched; a long match goes to table 3.
    EXPECT_EQ(cg.highscores.At(gtSchafkopf, 1, 1).name, "");
    // Seat 1's total is still 80. 30 deals select table 3, which has no entries yet, so the same
    // score takes first place there.
    cg.gs.roundCounter = 30;
    EXPECT_EQ(SchafkopfHighscoreEntry(), "Sie haben den 1. Platz in der Bestenliste erreicht.");
    EXPECT_EQ(cg.highscores.At(gtSchafkopf, 3, 1).score, 80);
}

TEST_F(Match, TheStandingsShowTheTotalsInMoneyAtTheTariff) {
    Totals(37, -12, -12, -13);
    SchafkopfSt().options.tariff = 5;
    ASSERT_TRUE(GameResultHooks(gtSchafkopf).CentsPerPoint);
    EXPECT_EQ(GameResultHooks(gtSchafkopf).CentsPerPoint(), 5);
    cg.ShowStandings(false);
    const int totals = ResultDialogIds().totalsList;
    // Points times 5 cents: 37 gives 185 cents or 1,85, -12 gives -0,60 and -13 gives -0,65. The
    // seats' four amounts stand between an empty cell and the caption with the tariff.
    EXPECT_EQ(Row(totals, 6, 2), (std::vector<std::string>{"", "!1,85 ", "!-0,60 ", "!-0,60 ", "!-0,65 ",
                                                           F("f_dialog_gewinn") + " [5 ct/Pkt]"}));
    // Without a tariff there is no money row.
    SchafkopfSt().options.tariff = 0;
    cg.ShowStandings(false);
    for (const std::string& cell : Cells(totals))
        EXPECT_EQ(cell.find("ct/Pkt"), std::string::npos) << cell;
}

// --- The answer previews -------------------------------------------------------------------------
constexpr int E = 1, G = 2, H = 3, S = 4;

class Preview : public SchafkopfTest {
protected:
    // This order matches none of the expected hands, so the first preview cannot pass without
    // sorting.
    Preview() { SetPile(1, {K(rkAce, H), K(rkSeven, S), K(rkJack, G), K(rkQueen, E), K(rkAce, G)}); }
    // Rebuilds each card from rank and suit alone, so nothing else stored in a slot takes part in
    // the comparison.
    static std::vector<TKarte> Hand() {
        std::vector<TKarte> v;
        const TSpieler& p = TablePile(1);
        for (int i = 1; i <= p.anzahl; ++i)
            v.push_back(makek(p.slot(i).karte.rank, p.slot(i).karte.suit));
        return v;
    }
};

TEST_F(Preview, TheHandIsSortedAsTheGameUnderThePointer) {
    const auto preview = &SchafkopfAnswerPreview;
    // The cases run in order on one state. Question 92 picks the game, and 91 keeps that game's
    // type: 91 with option 4 gives a Farbsolo in suit 4 only because the case before set the
    // Farbsolo. The last case expects exactly what that one left, so reordering the list breaks
    // it.
    struct Case {
        int question, option;
        int type, suit;
        std::vector<TKarte> hand;
    } cases[] = {
        // Wenz: the Unter alone are trumps, the Ober sorts within its suit.
        {92, 3, skgWenz, 0, {K(rkJack, G), K(rkQueen, E), K(rkAce, G), K(rkAce, H), K(rkSeven, S)}},
        // "Passen" shows the Rufspiel: Ober, Unter and Herz.
        {92, 43, skgRufspiel, 3, {K(rkQueen, E), K(rkJack, G), K(rkAce, H), K(rkAce, G), K(rkSeven, S)}},
        // A Rufspiel's called suit changes no trump.
        {91, 1, skgRufspiel, 3, {K(rkQueen, E), K(rkJack, G), K(rkAce, H), K(rkAce, G), K(rkSeven, S)}},
        {92, 2, skgFarbsolo, 0, {K(rkQueen, E), K(rkJack, G), K(rkAce, G), K(rkAce, H), K(rkSeven, S)}},
        // The suit of a Farbsolo: Schellen become trumps.
        {91, 4, skgFarbsolo, 4, {K(rkQueen, E), K(rkJack, G), K(rkSeven, S), K(rkAce, G), K(rkAce, H)}},
        // Any other question changes nothing.
        {93, 3, skgFarbsolo, 4, {K(rkQueen, E), K(rkJack, G), K(rkSeven, S), K(rkAce, G), K(rkAce, H)}},
    };
    for (const Case& c : cases) {
        preview(c.question, c.option);
        EXPECT_EQ(SchafkopfSt().current.type, c.type) << c.question << " " << c.option;
        EXPECT_EQ(SchafkopfSt().current.suit, c.suit) << c.question << " " << c.option;
        EXPECT_EQ(Hand(), c.hand) << c.question << " " << c.option;
        EXPECT_EQ(PlainCardsOf(TablePile(1).hand), c.hand) << "the hand record follows its cards";
    }
}

}  // namespace
