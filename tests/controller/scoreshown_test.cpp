// What the result list and the match's final message show of the same scores: a zero in a round's
// row, Old Maid's lost rounds counted alike in both places, and the high-score congratulation.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "core/highscore.h"
#include "tests/controller/resultfixture.h"

namespace {

TGameResult Round(std::initializer_list<int> scores) {
    TGameResult r;
    int s = 1;
    for (int v : scores)
        r.scores[s++] = v;
    r.winner = 1;
    return r;
}

// A round's zero shows as "0" in the score sheet in the games whose score text hides a zero
// elsewhere (the sheet's rows once left such cells empty).
TEST_F(ResultTest, AZeroInARoundsRowShowsAsZero) {
    for (int type : {gtSkat, gtOldMaid, gtHearts, gtCanasta, gtMauMau}) {
        SCOPED_TRACE(type);
        cg.gameType = static_cast<uint8_t>(type);
        SeatCount = 3;
        cg.gs.roundCounter = 0;
        for (int s = 1; s <= 3; ++s)
            cg.gs.totals[s] = 0;
        cg.ShowRoundResults(Round({-1, 0, 5}));
        const std::vector<std::string> row = Row(ResultDialogIds().scoreList, 5, 1);
        EXPECT_EQ(row[0], "!1.");
        EXPECT_EQ(row[1], "!-1");
        EXPECT_EQ(row[2], "!0");
        EXPECT_EQ(row[3], "!+5");
    }
}

// Old Maid: two lost rounds of seat 1 at a table of four. The result list's totals and the final
// message give the same numbers: -2 for the loser, 0 for the others (not -6 against +2).
TEST_F(ResultTest, OldMaidsFinalMessageCountsTheLostRoundsOfTheResultList) {
    cg.gameType = gtOldMaid;
    SeatCount = 4;
    for (int s = 1; s <= 4; ++s)
        cg.seatNames[s] = std::string(1, static_cast<char>('A' + s - 1));
    cg.ShowRoundResults(Round({-1, 0, 0, 0}));
    cg.ShowRoundResults(Round({-1, 0, 0, 0}));
    const std::vector<std::string> sum = Row(ResultDialogIds().totalsList, 6, 1);
    EXPECT_EQ(sum[1], "!-2");
    EXPECT_EQ(sum[2], "!0");

    sink.shown.clear();
    cg.ShowGameResult();
    ASSERT_EQ(sink.shown.size(), 1u);
    const std::string& text = sink.shown[0].text;
    const std::string points = F("f_dialog_punkte");
    EXPECT_NE(text.find("\rA: -2" + points), std::string::npos) << text;
    for (const char* seat : {"B", "C", "D"})
        EXPECT_NE(text.find(std::string("\r") + seat + ": 0" + points), std::string::npos) << text;
    EXPECT_EQ(text.find("-6"), std::string::npos) << text;
    EXPECT_EQ(text.find("+2"), std::string::npos) << text;
    // The seats that lost no round win.
    EXPECT_EQ(text.rfind("B, C" + F("f_dialog_und") + "D" + F("f_dialog_gewinnen"), 0), 0u) << text;
}

// A list that holds no score yet (the all-zero tables a first start writes) gives its first entry
// to any score above 0, a lost match's too: the message names the first entry, not a first place.
// Once the list holds a score, places are named again.
TEST_F(ResultTest, TheFirstEntryOfAnEmptyHighScoreListIsNotCalledAFirstPlace) {
    cg.highscores = THighscoreTables();
    cg.seatNames[1] = "Tester";
    const std::string firstPlace = F("f_dialog_hs_habenplatz") + F("f_1st") + F("f_dialog_hs_platz");
    ASSERT_EQ(InsertHighscore(gtRomme, 1, 155, false), 1);
    EXPECT_EQ(HighscoreCongratulation(1), F("f_dialog_hs_ersteintrag"));
    EXPECT_FALSE(F("f_dialog_hs_ersteintrag").empty());
    // A lower score behind it: a real second place.
    ASSERT_EQ(InsertHighscore(gtRomme, 1, 100, false), 2);
    EXPECT_EQ(HighscoreCongratulation(2), F("f_dialog_hs_habenplatz") + F("f_2nd") + F("f_dialog_hs_platz"));
    // A higher one: first place over a score that was there.
    ASSERT_EQ(InsertHighscore(gtRomme, 1, 300, false), 1);
    EXPECT_EQ(HighscoreCongratulation(1), firstPlace);
    // The default lists hold scores: their first place is one.
    cg.ResetHighscores(false);
    ASSERT_EQ(InsertHighscore(gtRomme, 1, 100000, false), 1);
    EXPECT_EQ(HighscoreCongratulation(1), firstPlace);
    cg.highscores = THighscoreTables();
}

}  // namespace
