// A match's closing: Jass's final message names the totals its result list shows, and a
// high-score congratulation follows only a result that earns a place (Poker's last place and a
// Blackjack match that lost money earn none, even on a list with free places).
#include "core/highscore.h"
#include "games/casino/blackjack.h"
#include "games/casino/poker.h"
#include "tests/controller/resultfixture.h"
#include "tests/jass/jasstest.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

class MatchEnd : public ResultTest {
protected:
    ~MatchEnd() override {
        JassSt() = JassState();
        BlackjackSt() = TBlackjackState();
        cg.highscores = THighscoreTables();
        ResetGameAndTableState();
    }
};

// Whole Jass matches through the controller's round results: the final message's figures are the
// totals of the result list, whichever way the match ended.
TEST_F(MatchEnd, JassFinalMessageNamesTheResultListsTotals) {
    struct Case {
        int target;
        std::vector<std::pair<int, int>> deals;  // team 1's and team 2's points per deal
        int team1, team2;                        // the totals the list shows
    } cases[] = {
        {1000, {{40, 117}, {59, 228}}, 99, 345},   // the deal limit ends it, team 2 ahead
        {0, {{300, 120}, {57, 0}}, 357, 120},      // no target, team 1 ahead
        {300, {{150, 140}, {160, 20}}, 310, 160},  // team 1 reaches the target
        {300, {{100, 157}, {0, 157}}, 100, 314},   // team 2 reaches the target
    };
    const std::string punkte = F("f_dialog_punkte");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.team1) + " : " + std::to_string(c.team2));
        JassTest::Reset();
        JassSt().options.deals = static_cast<int>(c.deals.size());
        JassSt().options.target = c.target;
        for (const auto& [a, b] : c.deals) {
            TGameResult r;
            r.scores[1] = r.scores[3] = a;
            r.scores[2] = r.scores[4] = b;
            r.message = "Runde";
            cg.ShowRoundResults(r);
        }
        // The result list's totals row: "!", team 1, "", team 2, ...
        const std::vector<std::string> row = Row(ResultDialogIds().totalsList, 7, 1);
        ASSERT_EQ(row[1], "!" + std::to_string(c.team1));
        ASSERT_EQ(row[3], "!" + std::to_string(c.team2));

        sink.shown.clear();
        cg.ShowGameResult();
        ASSERT_EQ(sink.shown.size(), 1u);
        const std::string& text = sink.shown[0].text;
        const std::string totals = text.substr(text.find("Gesamtpunkte: "));
        EXPECT_EQ(totals, "Gesamtpunkte: \rAnna" + F("f_dialog_und") + "Carla: " + std::to_string(c.team1) + punkte +
                              "\rBerta" + F("f_dialog_und") + "Dora: " + std::to_string(c.team2) + punkte);
        const int best = std::max(c.team1, c.team2);
        if (c.target == 0 || best < c.target)
            EXPECT_NE(text.find(app.GetFragment("f_dialog_spielgewinn", std::to_string(best)) + "."), std::string::npos)
                << text;
        else
            EXPECT_NE(text.find(" haben zuerst " + std::to_string(c.target) + " Punkte erreicht"), std::string::npos)
                << text;
        EXPECT_EQ(text.find('-'), std::string::npos) << text;
        EXPECT_EQ(text.rfind(c.team1 > c.team2 ? "Anna" : "Berta", 0), 0u) << text;
    }
}

// Poker enters only with six players; the value encodes the place (7 - value div 10000).
TEST_F(MatchEnd, PokerLastPlaceGetsNoCongratulation) {
    struct Case {
        int value;
        bool entered;
    } cases[] = {
        {10000 + 1000 + 500 + 30, false},  // eliminated 6th of 6
        {10000 + 3000 + 500 + 1, false},   // 6th of 6 at the highest level
        {20000 + 1000 + 500 + 30, true},   // 5th of 6
        {60000 + 1000 + 500 - 12, true},   // won the tournament
    };
    for (const Case& c : cases) {
        for (bool freeSlots : {false, true}) {
            SCOPED_TRACE(std::to_string(c.value) + (freeSlots ? " free slots" : " zero list"));
            ResetGameAndTableState();
            cg.gameType = gtPoker;
            SeatCount = 6;
            cg.highscores = THighscoreTables();
            if (freeSlots)
                for (int p = 1; p <= 20; ++p)
                    cg.highscores.At(gtPoker, 1, p).empty = 1;
            const std::string before = EncodeHighscores(cg.highscores);
            cg.gs.relScores[1] = c.value;
            const std::string text = poker::HighscoreEntry();
            if (c.entered) {
                EXPECT_EQ(text, "Sie haben den 1. Platz in der Bestenliste erreicht.");
                EXPECT_EQ(cg.highscores.At(gtPoker, 1, 1).score, c.value);
            } else {
                EXPECT_EQ(text, "");
                EXPECT_EQ(EncodeHighscores(cg.highscores), before);
            }
        }
    }
}

// Blackjack and 17 und 4: a match that ends below the starting capital lost money.
TEST_F(MatchEnd, BlackjackLossGetsNoCongratulation) {
    struct Case {
        int variant;
        int start, final;
        bool entered;
    } cases[] = {
        {1, 1000, 450, false},  // third of three after losing 550
        {0, 400, 399, false},
        {0, 400, 0, false},
        {1, 400, 400, true},  // broke even
        {0, 400, 950, true},  // won
    };
    for (const Case& c : cases) {
        for (bool freeSlots : {false, true}) {
            SCOPED_TRACE(std::to_string(c.final) + " of " + std::to_string(c.start) + (freeSlots ? " free" : " zero"));
            ResetGameAndTableState();
            BlackjackSt() = TBlackjackState();
            cg.gameType = gtBlackjack;
            SeatCount = 3;
            TBlackjackState& st = BlackjackSt();
            st.variant = static_cast<uint8_t>(c.variant);
            st.opt.startCapital = c.start;
            st.saved[1].finalStack = c.final;
            cg.highscores = THighscoreTables();
            const int slot = c.variant ? gtSiebzehnUndVier : gtBlackjack;
            if (freeSlots)
                for (int p = 1; p <= 20; ++p)
                    cg.highscores.At(slot, BlackjackHighscoreTable(), p).empty = 1;
            const std::string before = EncodeHighscores(cg.highscores);
            const std::string text = blackjack::HighscoreEntry();
            if (c.entered) {
                EXPECT_FALSE(text.empty());
                EXPECT_EQ(cg.highscores.At(slot, BlackjackHighscoreTable(), 1).score, BlackjackHighscoreScore());
            } else {
                EXPECT_EQ(text, "");
                EXPECT_EQ(EncodeHighscores(cg.highscores), before);
            }
        }
    }
}

}  // namespace
