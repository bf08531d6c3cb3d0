// Texts a player reads at the end of a game: Skat's result lines without an empty place or a
// doubled blank, the money rows with the German decimal comma, Texas Hold'em's "Nebenpot" and its
// status line without empty limits, and "Bestenliste" wherever a message names the high scores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cardnames.h"
#include "games/casino/poker.h"
#include "games/casino/poker_cases.h"
#include "games/casino/poker_rules.h"
#include "tests/controller/resultfixture.h"
#include "tests/skat/skattable.h"
#include "tests/support/gamefigures.h"

namespace {

// A line a player reads: no doubled blank, no empty place before a full stop.
void ExpectReadable(const std::string& text) {
    // These patterns are what a sentence shows when a name or number inserted into it is empty:
    // two blanks in a row, or a blank left before the full stop.
    EXPECT_EQ(text.find("  "), std::string::npos) << text;
    EXPECT_EQ(text.find(": ."), std::string::npos) << text;
    EXPECT_EQ(text.find(" ."), std::string::npos) << text;
}

// The game's texts and the names of its games, as the Skat's start lays them out.
class SkatTexts : public SkatTable {
protected:
    // Must run after Reset, which the test calls for each case. Names are set for Kreuz and Grand,
    // the two suit-table games among the cases.
    static void Texts() {
        skattexts();
        CardNameTables().Suit(1, sgKreuz) = "Kreuz";
        CardNameTables().Suit(1, sgGrand) = "Grand";
    }
};

// The two flags default to false, so a row names them only where the message gains a second
// sentence.
struct SkatTextCase {
    const char* what;
    int type;
    std::vector<TKarte> declarerTricks, defenderTricks;
    const char* start;  // how the round's message begins
    bool spitzeLost = false;
    bool failedJungfrau = false;
};

TEST_F(SkatTexts, ResultLinesHaveNoEmptyPlaceAndNoDoubleBlank) {
    // The Augen in the expected texts are the sums of the declarer's cards: 10 + 2 = 12, 4 * (11 +
    // 10 + 4) = 100, and 3 * 11 = 33.
    const SkatTextCase cases[] = {
        {"lost with 12 Augen", sgKreuz, {SC(rkTen, 1), SC(rkJack, 2)},
         {SC(rkAce, 1), SC(rkAce, 2), SC(rkAce, 3), SC(rkAce, 4)}, "A verliert mit 12 Augen."},
        {"won with 100 Augen", sgGrand,
         {SC(rkAce, 1), SC(rkAce, 2), SC(rkAce, 3), SC(rkAce, 4), SC(rkTen, 1), SC(rkTen, 2), SC(rkTen, 3),
          SC(rkTen, 4), SC(rkKing, 1), SC(rkKing, 2), SC(rkKing, 3), SC(rkKing, 4)},
         {SC(rkSeven, 1)},
         "A gewinnt mit 100 Augen."},
        {"passed in", sgPassedIn, {}, {}, "Eingepasstes Spiel."},
        {"Spitze lost", sgKreuz, {SC(rkAce, 1), SC(rkAce, 2), SC(rkAce, 3)}, {SC(rkTen, 1)},
         "A verliert mit 33 Augen. A verliert die Spitze.", true},
        {"Jungfrau failed in a Ramsch", sgRamsch, {}, {}, "A verliert den Ramsch mit ", false, true},
    };
    for (const SkatTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Texts();
        TSkatGame& g = SkatSt().game;
        g.spitzeLost = c.spitzeLost ? 1 : 0;
        g.failedJungfrau = c.failedJungfrau ? 1 : 0;
        g.ramsch = c.type == sgRamsch ? 1 : 0;
        for (int s = 1; s <= 3; ++s)
            handclear(SkatSeatTricks[s]);
        // The Ramsch case is scored from the seats' own tricks, not from the declarer's pile. With
        // 11 Augen against none, seat 1 is the clear loser, which is why its message starts with
        // "A".
        handaddk(SkatSeatTricks[1], SC(rkAce, 1));
        g.declarer = 1;
        g.gameType = static_cast<uint32_t>(c.type);
        // A bid of 0 rules out overbidding, so the 100 Augen game is won on its cards.
        g.bid[1] = 0;
        for (int s = 1; s <= 3; ++s)
            g.noTrickYet[s] = 0;
        SkatSt().options.scoringMode = 1;
        handclear(SkatDeclarerTricks);
        handclear(SkatDefenderTricks);
        for (TKarte k : c.declarerTricks)
            handaddk(SkatDeclarerTricks, k);
        for (TKarte k : c.defenderTricks)
            handaddk(SkatDefenderTricks, k);
        TGameResult r;
        r.winner = 1;
        skatresult(r);
        // rfind with position 0 matches at the very beginning or not at all, so this is a test for
        // the start of the message. What follows is left open, such as the number of Augen in the
        // Ramsch.
        EXPECT_EQ(r.message.rfind(c.start, 0), 0u) << r.message;
        if (c.failedJungfrau) {
            // Starting the pattern at " Augen." also pins the order: the Jungfrau sentence follows
            // directly on the Ramsch result.
            EXPECT_NE(r.message.find(" Augen. A verliert durch die angesagte Jungfrau."), std::string::npos)
                << r.message;
        }
        ExpectReadable(r.message);
        ExpectReadable(r.rowText);
    }
}

struct MoneyCase {
    int type;
    int rate;   // Schafkopf's cents per point; Skat: the rate code
    int score;  // seat 2's total (Schafkopf) or match score (Skat)
    const char* cell;
};

TEST_F(ResultTest, MoneyRowsWriteTheDecimalComma) {
    // Schafkopf multiplies points by cents: 2 * 5 = 10 cents, -3 * 50 = -150, 1234 * 1 = 1234.
    // Skat's rate is a code: under code 4, -250 points make -2,50, one cent a point, while under
    // code 2, 125 points make 0,31, about a quarter of a cent each. The blanks and the "!" belong
    // to the cell and are compared too.
    const MoneyCase cases[] = {
        {gtSchafkopf, 5, 2, "!0,10 "},
        {gtSchafkopf, 50, -3, "!-1,50 "},
        {gtSchafkopf, 1, 1234, "!12,34 "},
        {gtSkat, 2, 125, "! 0,31 "},
        {gtSkat, 4, -250, "! -2,50 "},
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.rate) + " " + std::to_string(c.score));
        ResultServices() = TResultServices();
        // The games' own hooks go; their figures (which rows the sheet shows) stay as they register
        // them.
        UseGameFigures();
        cg.gameType = static_cast<uint8_t>(c.type);
        // Both games' scores live in the shared cg, so the previous case's figures are wiped
        // before seat 2 gets its own.
        for (int s = 1; s <= kMaxSeats; ++s)
            cg.gs.totals[s] = cg.gs.relScores[s] = 0;
        if (c.type == gtSchafkopf) {
            SeatCount = 4;
            cg.gs.totals[2] = c.score;
            // The lambda keeps its own copy of the rate, so the hook does not depend on the case
            // table staying alive.
            GameResultHooks(gtSchafkopf).CentsPerPoint = [rate = c.rate] { return rate; };
        } else {
            SeatCount = 3;
            // Skat's money is worked out from the match score, Schafkopf's from the total, so the
            // two branches fill different fields. Skat also needs its money option switched on
            // here.
            cg.gs.relScores[2] = c.score;
            GameResultHooks(gtSkat).MoneyOption = [] { return true; };
            GameResultHooks(gtSkat).RateCode = [rate = c.rate] { return rate; };
        }
        cg.ShowStandings(false);
        const int columns = SeatCount + 2;
        // Seat 2 is the one seat with a score, so its cell at index 2 cannot be confused with
        // another seat's amount.
        EXPECT_EQ(Row(ResultDialogIds().totalsList, columns, 2)[2], c.cell);
    }
}

TEST_F(ResultTest, MessagesNameTheHighScoresBestenliste) {
    for (const char* key : {"f_dialog_hs_platz", "f_snp_highscoreplatz", "f_dialog_hs_ersteintrag"}) {
        const std::string text = F(key);
        EXPECT_NE(text.find("Bestenliste"), std::string::npos) << key << ": " << text;
        EXPECT_EQ(text.find("Highscore"), std::string::npos) << key << ": " << text;
    }
    // The table is reset first, so that the 61488 of seat 1 earns a place and the message is not
    // left empty.
    cg.ResetHighscores(false);
    cg.gameType = gtPoker;
    SeatCount = 6;
    cg.gs.relScores[1] = 61488;
    const std::string text = poker::HighscoreEntry();
    EXPECT_NE(text.find("Platz in der Bestenliste erreicht."), std::string::npos) << text;
    EXPECT_EQ(text.find("Highscore"), std::string::npos) << text;
}

struct PokerInfoCase {
    int rounds;
    const char* text;
};

TEST_F(ResultTest, PokerStatusLineTellsTheGamesPlayedWithoutEmptyLimits) {
    // One round alone takes the singular; 0 uses the plural like 7. The text is compared whole, so
    // the total of 166 set below must not appear in it.
    const PokerInfoCase cases[] = {{1, "1 Runde gespielt"}, {7, "7 Runden gespielt"}, {0, "0 Runden gespielt"}};
    SeatCount = 3;
    cg.gs.totals[1] = 166;
    for (const PokerInfoCase& c : cases) {
        cg.gs.roundCounter = c.rounds;
        const std::string text = poker::MatchInfoText();
        EXPECT_EQ(text, c.text);
        ExpectReadable(text);
    }
}

// Lets the result text be built without a card table: every seat reports a stack of 1000, and
// chips sent to the pot are dropped.
struct NoChips : poker::IPokerChips {
    int32_t Stack(int) const override { return 1000; }
    void ToPot(int, int32_t) override {}
};

TEST_F(ResultTest, PokerSidePotIsANebenpot) {
    poker::TPokerTable t;
    t.n = 3;
    for (int s = 1; s <= 3; ++s)
        t.seats[s].state = poker::ssInHand;
    // Seat 1 wins from pot 1 on, seat 2 from pot 2, and it is this pot number that makes B's 40 a
    // side pot. Seat 3 wins nothing.
    t.seats[1].potWon = 1;
    t.seats[1].firstPotWon = 1;
    t.seats[1].winnings = 100;
    t.seats[2].potWon = 1;
    t.seats[2].firstPotWon = 2;
    t.seats[2].winnings = 40;
    NoChips chips;
    const std::string text = poker::PokerPotResultText(t, chips, {"A", "B", "C"}, poker::FlowCaseMemory());
    // The leading "\r" checks that the side pot starts a line of its own. The names are listed
    // from 0 and the seats from 1, so seat 2 is "B".
    EXPECT_NE(text.find("\rNebenpot: B ("), std::string::npos) << text;
    EXPECT_EQ(text.find("Sidepot"), std::string::npos) << text;
}

}  // namespace
