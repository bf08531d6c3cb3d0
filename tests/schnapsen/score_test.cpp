// Schnapsen's scoring: game points by the edge cases of closing and the last trick, the countdown
// and its Bummerl, the running scores after the controller's round results, the score table and
// the high-score entry.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/highscore.h"
#include "games/trick/schnapsen.h"
#include "tests/controller/resultfixture.h"

namespace {

// Plays the end of a game without playing cards: the tests fill the won piles and the state, call
// SchnapsenGameEnd, and read the countdowns, Bummerl, result text and score lists it leaves
// behind. Piles 7 and 8 hold the tricks of seats 1 and 2. Both countdowns start at 7 and fall by
// the points won. State and piles are global, so ResetState clears them around a test, and the
// table of closing cases also calls it for each row.
class Scoring : public ResultTest {
protected:
    Scoring() {
        ResetState();
        schnapsen::Register();
        cg.gameType = gtSchnapsen;
        SeatCount = 2;
        cg.seatCount = 2;
        cg.seatNames[1] = "Anna";
        cg.seatNames[2] = "Bert";
        cg.gs.totals[1] = 7;
        cg.gs.totals[2] = 7;
    }
    ~Scoring() override { ResetState(); }
    // Clears the Schnapsen state and the pile records, but not cg.gs.totals; a test that needs
    // fresh countdowns must set them itself.
    static void ResetState() {
        SchnapsenSt() = SchnapsenState();
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p) = TSpieler();
    }
    // A won-cards pile holding exactly `augen` card points.
    static void Won(int pile, int augen) {
        TSpieler& p = TablePile(pile);
        p.anzahl = 0;
        auto add = [&](int rank) { p.slot(++p.anzahl).karte = makek(rank, suClubs); };
        // Takes aces while at least 13 remain, which leaves a rest of 0 or 2 to 12. Stopping at 12
        // matters, since another ace would leave 1, which no cards can make. For 70, six aces
        // leave 4, a king.
        while (augen >= 13) {
            add(rkAce);
            augen -= 11;
        }
        static const std::vector<std::vector<int>> kRest = {
            {}, {}, {rkJack}, {rkQueen}, {rkKing}, {rkJack, rkQueen}, {rkJack, rkKing}, {rkQueen, rkKing},
            {rkKing, rkKing}, {rkQueen, rkQueen, rkQueen}, {rkTen}, {rkAce}, {rkTen, rkJack}};
        // A rest of 1 can arise only when 1 itself is asked for.
        ASSERT_NE(augen, 1);
        // The index is the rest still to be filled: entry 9 is three queens, entry 12 a ten and a
        // jack. Cards may repeat, as only their points matter here.
        for (int r : kRest[static_cast<size_t>(augen)])
            add(r);
    }
    std::string Message() const { return cg.GetTableText(cg.gs.roundCounter); }
};

TEST_F(Scoring, GamePointsByClosingAndLastTrick) {
    struct Case {
        const char* what;
        bool closed;
        int closer, closing1, closing2, lastTrick, variant, onTurn, augen1, augen2;
        int winner, points;
        const char* sentence;  // a part of the result text
    };
    // After closing, the opponent's points at that moment set the stake, not those at the end. In
    // the first row Bert ends with 50 but had 20 at closing, so Anna gets 2 points. With 40 it is
    // 1, with 0 it is 3. A closer who fails gives the other seat 2 points, or 3 if that seat had 0
    // at closing.
    const Case cases[] = {
        {"closer wins, judged at closing", true, 1, 40, 20, 0, 0, 1, 66, 50, 1, 2,
         "Bert hatte beim Sperren des Talons weniger als 33 Augen."},
        {"closer wins, opponent had 40", true, 1, 40, 40, 0, 0, 1, 70, 50, 1, 1, "Anna hat mit 70 Augen gewonnen."},
        {"closer wins, opponent had 0", true, 1, 40, 0, 0, 0, 1, 66, 20, 1, 3,
         "Bert hatte beim Sperren des Talons 0 Augen."},
        {"closer fails", true, 1, 30, 10, 0, 0, 2, 50, 40, 2, 2, "Anna hat mit 50 Augen verloren."},
        {"closer fails, opponent had 0", true, 1, 30, 0, 0, 0, 2, 50, 40, 2, 3,
         "Bert hatte beim Sperren des Talons 0 Augen."},
        {"Schnapsen: last trick", false, 0, 0, 0, 2, 0, 2, 60, 60, 2, 1, "Bert hat den letzten Stich erzielt."},
        {"Sechsundsechzig: 10 for the last trick", false, 0, 0, 0, 2, 1, 2, 30, 90, 2, 2,
         "Bert erh\xE4lt zus\xE4tzlich 10 Augen f\xFCr den letzten Stich."},
        {"66 reached, opponent without a trick", false, 0, 0, 0, 0, 0, 1, 70, 0, 1, 3, "Bert hat 0 Augen."},
        {"66 reached, opponent below 33", false, 0, 0, 0, 0, 0, 2, 32, 67, 2, 2, "Bert hat 67 Augen erzielt."},
    };
    for (const Case& c : cases) {
        ResetState();
        SchnapsenState& st = SchnapsenSt();
        st.closed = c.closed;
        st.strict = c.closed;
        st.closer = c.closer;
        st.atClosing[0] = c.closing1;
        st.atClosing[1] = c.closing2;
        st.lastTrickWinner = c.lastTrick;
        st.variant = static_cast<uint8_t>(c.variant);
        cg.gs.akspieler = c.onTurn;
        // ResetState leaves the countdowns alone, so they go back to 7 here; otherwise one row's
        // result would carry into the next.
        cg.gs.totals[1] = 7;
        cg.gs.totals[2] = 7;
        Won(7, c.augen1);
        Won(8, c.augen2);
        SchnapsenGameEnd();
        // Turns 1 into 2 and 2 into 1.
        const int loser = c.winner % 2 + 1;
        EXPECT_EQ(cg.gs.totals[c.winner], 7 - c.points) << c.what;
        EXPECT_EQ(cg.gs.totals[loser], 7) << c.what;
        const std::string text = sink.shown.empty() ? std::string() : sink.shown.back().text;
        EXPECT_NE(text.find(c.sentence), std::string::npos) << c.what << ": " << text;
        const std::string points = std::string(c.winner == 1 ? "Anna" : "Bert") + " erh\xE4lt " +
                                   std::to_string(c.points) + (c.points == 1 ? " Punkt." : " Punkte.");
        // rfind with start 0 matches at the beginning alone, so the points sentence has to open
        // the text.
        EXPECT_EQ(text.rfind(points, 0), 0u) << c.what << ": " << text;
        if (c.variant) {
            // Bert's 90 plus 10 for the last trick must be stored in the total, not just mentioned
            // in the text.
            EXPECT_EQ(st.total[1], 100) << c.what;
        }
    }
}

TEST_F(Scoring, TheResultTextBreaksLinesWithLineFeedAndCarriageReturn) {
    SchnapsenSt().closed = 0;
    cg.gs.akspieler = 1;
    Won(7, 70);
    // 20 is below 33 but not 0, hence 2 points and the sentence about fewer than 33.
    Won(8, 20);
    SchnapsenGameEnd();
    ASSERT_FALSE(sink.shown.empty());
    EXPECT_EQ(sink.shown.back().text,
              "Anna erh\xE4lt 2 Punkte.\n\r\n\rAnna hat 70 Augen erzielt.\n\rBert hat weniger als 33 Augen.");
}

TEST_F(Scoring, ACountdownStopsAtZeroWithOneBummerlAndBothRestart) {
    // An opponent with 0 costs 3 points, more than the 2 left. The countdown must stop at 0 and
    // not reach -1.
    cg.gs.totals[1] = 2;
    cg.gs.akspieler = 1;
    Won(7, 66);
    Won(8, 0);
    SchnapsenGameEnd();
    EXPECT_EQ(cg.gs.totals[1], 0);
    // The loser's countdown stays as it is until NewGame sets both back to 7.
    EXPECT_EQ(cg.gs.totals[2], 7);
    EXPECT_EQ(SchnapsenSt().bummerl[0], 1);
    EXPECT_EQ(SchnapsenSt().bummerl[1], 0);
    // The function takes a seat counted from 1, while the bummerl array starts at 0.
    EXPECT_EQ(SchnapsenBummerl(1), 1);
    EXPECT_EQ(sink.shown.back().text.rfind("Anna erh\xE4lt 3 Punkte und erh\xE4lt ein Bummerl.", 0), 0u)
        << sink.shown.back().text;
    EXPECT_TRUE(cg.gs.matchOver) << "one Bummerl per match by default";

    // The next game restarts both countdowns.
    schnapsen::NewGame(false);
    EXPECT_EQ(cg.gs.totals[1], 7);
    EXPECT_EQ(cg.gs.totals[2], 7);
    // Restarting the countdowns must not clear the Bummerl already won.
    EXPECT_EQ(SchnapsenSt().bummerl[0], 1);
}

TEST_F(Scoring, RunningScoresAreTheCountdownsAndTheTableStartsNewSegments) {
    // A limit of 3 keeps the match going after Anna's first Bummerl, so a second countdown can
    // follow in the same table.
    SchnapsenSt().bummerlLimit = 3;
    cg.gs.totals[1] = 2;
    cg.gs.akspieler = 1;
    Won(7, 70);
    Won(8, 40);
    SchnapsenGameEnd();  // Anna: 1 point, 2 -> 1
    EXPECT_EQ(cg.gs.totals[1], 1);
    // The first index is the row of the finished game, the second the seat.
    EXPECT_EQ(cg.GetTableInt(1, 1), 1);
    EXPECT_EQ(cg.GetTableInt(1, 2), 7);
    cg.gs.akspieler = 1;
    // The piles are unchanged, so the same 70 to 40 scores one more point.
    SchnapsenGameEnd();  // Anna: 1 -> 0 and a Bummerl
    EXPECT_EQ(cg.gs.totals[1], 0);
    EXPECT_FALSE(cg.gs.matchOver);
    schnapsen::NewGame(false);
    cg.gs.akspieler = 2;
    Won(7, 40);
    Won(8, 70);
    SchnapsenGameEnd();  // Bert: 7 -> 6
    // Row 3 belongs to the first game of the new countdown. It has to hold the restarted values, 7
    // and 6, not a sum over the rows before.
    for (int s = 1; s <= 2; ++s)
        EXPECT_EQ(cg.gs.totals[s], cg.GetTableInt(3, s)) << "seat " << s;
    EXPECT_EQ(cg.gs.totals[1], 7);
    EXPECT_EQ(cg.gs.totals[2], 6);

    const std::vector<std::string> cells = Cells(ResultDialogIds().scoreList);
    const std::string separator = "     " + std::string(121, '-');
    EXPECT_EQ(std::count(cells.begin(), cells.end(), separator), 1) << "one new countdown after the first";
    // The score list is read as one flat run of cells, four to a row; the separator line must fill
    // a complete row too.
    EXPECT_EQ(cells.size() % 4, 0u);
    // The Bummerl of the summary list, and the match ranked by them.
    // The summary in its own columns: the names above, the label and the two counts below.
    const std::vector<std::string> summary = Cells(ResultDialogIds().totalsList);
    // The column count comes from the list itself, so summary[columns] is the first cell of the
    // second row.
    const size_t columns = static_cast<size_t>(app.Element(ShellDialogIds().resultListDialog, ResultDialogIds().totalsList)->columns);
    ASSERT_EQ(summary.size() % columns, 0u);
    ASSERT_GE(summary.size(), 2 * columns);
    EXPECT_EQ(summary[1], "!Anna");
    EXPECT_EQ(summary[2], "!Bert");
    EXPECT_EQ(summary[columns], "!Bummerl");
    EXPECT_EQ(summary[columns + 1], "!1");
    EXPECT_EQ(summary[columns + 2], "!0");
    // The ranking values are the Bummerl won, 1 and 0, not the countdowns.
    EXPECT_EQ(cg.gs.relScores[1], 1);
    EXPECT_EQ(cg.gs.relScores[2], 0);
}

TEST_F(Scoring, HighScoreOnlyForMoreBummerlThanTheComputer) {
    SchnapsenState& st = SchnapsenSt();
    cg.gs.setup[2].level = 2;
    st.bummerl[0] = 1;
    // A tie earns no entry, and neither does trailing 1 to 2 below. Both give an empty text.
    st.bummerl[1] = 1;
    EXPECT_EQ(schnapsen::HighscoreEntry(), "");
    st.bummerl[1] = 2;
    EXPECT_EQ(schnapsen::HighscoreEntry(), "");
    // Now 3 to 2, a lead of one Bummerl, which is stored as score 1.
    st.bummerl[0] = 3;
    const std::string text = schnapsen::HighscoreEntry();
    EXPECT_EQ(text, "Sie haben den 1. Platz in der Bestenliste erreicht.");
    // The entry is looked up by game, the level set for seat 2, and place.
    const THighscoreEntry& e = cg.highscores.At(gtSchnapsen, 2, 1);
    EXPECT_EQ(e.score, 1);
    EXPECT_EQ(e.name, "Anna (Endstand 3 : 2 Bummerl)");
    // The same result under variant 1 must go into Sechsundsechzig's own table.
    st.variant = 1;
    EXPECT_FALSE(schnapsen::HighscoreEntry().empty());
    EXPECT_EQ(cg.highscores.At(gtSechsundsechzig, 2, 1).score, 1);

    // The file written reads back as the tables in memory.
    std::ifstream in(HighscoreFilePath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    THighscoreTables back;
    std::string error;
    ASSERT_TRUE(DecodeHighscores(bytes.str(), back, error)) << error;
    EXPECT_EQ(back.At(gtSchnapsen, 2, 1).name, "Anna (Endstand 3 : 2 Bummerl)");
    // Comparing the encodings covers the tables as a whole, beyond the one name checked above.
    EXPECT_EQ(EncodeHighscores(back), EncodeHighscores(cg.highscores));
}

TEST_F(Scoring, MatchEndsAtTheBummerlLimit) {
    SchnapsenState& st = SchnapsenSt();
    st.bummerlLimit = 2;
    TGameResult row;
    row.winner = 2;
    // The winner is seat 2, so index 1 counts. One Bummerl is short of the limit of 2, while the
    // second reaches it.
    st.bummerl[1] = 1;
    EXPECT_FALSE(schnapsen::IsMatchOver(row));
    st.bummerl[1] = 2;
    EXPECT_TRUE(schnapsen::IsMatchOver(row));
    // A row without a winner never ends the match here, although seat 2's count still stands at
    // the limit.
    row.winner = 0;
    EXPECT_FALSE(schnapsen::IsMatchOver(row));
    EXPECT_EQ(schnapsen::MatchInfoText(row), "");
}

}  // namespace
