/*
 * Tests what follows from the tricks won: the points and texts of a deal, the extras noted per
 * trick, the end of a match, the high score entry and the guess statistics. The fixture sets a
 * normal game with seats 1 and 3 as Re; Split fills the won piles, Result scores them and Scores
 * picks out the four seats' points. Announcement levels sit in seats[0] and a seat's extras in
 * seats[1] to seats[4]. All of this stays in the shared state, so a test that scores twice must
 * clear old piles and extras itself.
 */
#include <algorithm>
#include <string>

#include "core/highscore.h"
#include "core/percent.h"
#include "core/results.h"
#include "tests/doppelkopf/dktest.h"
#include "tests/support/fakes.h"

namespace {

using namespace dk;

class Score : public DoppelkopfTest {
protected:
    Score() {
        Kind(dkNormal);
        // Seats 1 and 3 are Re, 2 and 4 Kontra, as the table knows at the end.
        SetParties({dkpRe, dkpKontra, dkpRe, dkpKontra});
    }
    // Writes each code into the known column and the estimate column (seat + 4) for the table and
    // all four viewers, so no party is in doubt. It expects exactly four codes, for seats 1 to 4
    // in order; a fifth would land in the estimate for seat 1.
    static void SetParties(std::initializer_list<int> codes) {
        int seat = 1;
        for (int c : codes) {
            for (int v = 0; v <= 4; ++v) {
                DoppelkopfSt().partei_evt[v][seat] = c;
                DoppelkopfSt().partei_evt[v][seat + 4] = c;
            }
            ++seat;
        }
    }
    // The deck's cards split between seat `reSeat`'s won pile (Augen `reAugen`; with `reTricks`
    // above 0 in that many tricks, made up with nines) and seat `kontraSeat`'s (the rest).
    static void Split(int reAugen, int reTricks, int reSeat = 1, int kontraSeat = 2) {
        std::vector<TKarte> deck = Deck48();
        // The dearest cards come first, so the pass below takes large steps and has the small
        // cards left to hit the target exactly.
        std::sort(deck.begin(), deck.end(),
                  [](TKarte a, TKarte b) { return doppelkopfkartenaugen(a) > doppelkopfkartenaugen(b); });
        std::vector<TKarte> re, kontra;
        int sum = 0;
        for (TKarte c : deck) {
            const int a = doppelkopfkartenaugen(c);
            // Takes a card if it fits, unless exactly 1 Auge would then be missing, which no card
            // can supply. With 5 missing, a king would leave 1, so it is passed over and a queen
            // and a jack fill the gap. For 121, eight aces and three tens give 118, and a queen
            // completes it.
            if (a > 0 && sum + a <= reAugen && !(reAugen - sum - a == 1)) {
                re.push_back(c);
                sum += a;
            } else {
                kontra.push_back(c);
            }
        }
        // Stops a target the pass could not hit. A failed ASSERT leaves only Split, before a pile
        // is set; the calling test goes on.
        ASSERT_EQ(sum, reAugen);
        // Nines (no Augen) make up the trick count.
        if (reTricks <= 0) {
            // The won pile of a seat lies at seat + 6, so seats 1 to 4 use piles 7 to 10.
            SetPile(reSeat + 6, re);
            SetPile(kontraSeat + 6, kontra);
            return;
        }
        // Moving nines changes the number of cards but not the Augen. For 240 Augen Re holds the
        // 40 cards that count; 11 tricks need 44, so four nines move over and Kontra keeps the
        // other four as one trick.
        while (static_cast<int>(re.size()) < 4 * reTricks) {
            auto nine = std::find_if(kontra.begin(), kontra.end(), [](TKarte c) { return c.rank == rkNine; });
            ASSERT_NE(nine, kontra.end());
            re.push_back(*nine);
            kontra.erase(nine);
        }
        // The loop only adds cards, so this fails when Re needed more than 4 * reTricks cards to
        // reach its Augen.
        ASSERT_EQ(static_cast<int>(re.size()), 4 * reTricks);
        SetPile(reSeat + 6, re);
        SetPile(kontraSeat + 6, kontra);
    }
    static TGameResult Result() {
        TGameResult r;
        DoppelkopfScoreDeal(r);
        return r;
    }
    static std::vector<int> Scores(const TGameResult& r) {
        return {r.scores[1], r.scores[2], r.scores[3], r.scores[4]};
    }
};

// The number behind each part of the line is the running total, not the part's own value. In the
// last row winning gives 1, Schwarz played adds 4, Re said adds 2 and Schwarz said adds 4, which
// makes 11 for each winner and -11 for each loser.
TEST_F(Score, TargetsAnnouncementsAndValues) {
    struct Case {
        const char* name;
        // Re level 1 means Re said, 2 adds Keine 90 and 5 goes up to Schwarz. A Re side that said
        // Keine 90 needs 151 Augen, because at 150 Kontra still has 90.
        int reAugen, reTricks, reLevel, kontraLevel;
        std::string line;
        std::vector<int> scores;
    } cases[] = {
        {"Re 121", 121, 0, 0, 0, "Gewonnen 1", {1, -1, 1, -1}},
        {"Re 120", 120, 0, 0, 0, "Gewonnen 1 - Gegen die Alten 2", {-2, 2, -2, 2}},
        {"Re said, Kontra 120", 120, 0, 1, 0, "Gewonnen 1 - Gegen die Alten 2 - Re gesagt 4", {-4, 4, -4, 4}},
        {"Keine 90 said, Kontra 90",
         150,
         0,
         2,
         0,
         "Gewonnen 1 - Gegen die Alten 2 - Re gesagt 4 - Keine 90 gesagt 5",
         {-5, 5, -5, 5}},
        {"Keine 90 said, Kontra 89",
         151,
         0,
         2,
         0,
         "Gewonnen 1 - Keine 90 gespielt 2 - Re gesagt 4 - Keine 90 gesagt 5",
         {5, -5, 5, -5}},
        {"Kontra said, Re 121", 121, 0, 0, 1, "Gewonnen 1 - Kontra gesagt 3", {3, -3, 3, -3}},
        {"both said, 120 : 120", 120, 0, 1, 1, "Unentschieden 0", {0, 0, 0, 0}},
        {"240 Augen, every trick", 240, 12, 0, 0, "Gewonnen 1 - Schwarz gespielt 5", {5, -5, 5, -5}},
        // Schwarz is judged by tricks: a trick of four nines is a trick.
        {"240 Augen, Kontra took the nines", 240, 11, 0, 0, "Gewonnen 1 - Keine 30 gespielt 4", {4, -4, 4, -4}},
        {"Schwarz said, Kontra took the nines",
         240,
         11,
         5,
         0,
         "Gewonnen 1 - Gegen die Alten 2 - Re gesagt 4 - Schwarz gesagt 8",
         {-8, 8, -8, 8}},
        {"Schwarz said and played",
         240,
         12,
         5,
         0,
         "Gewonnen 1 - Schwarz gespielt 5 - Re gesagt 7 - Schwarz gesagt 11",
         {11, -11, 11, -11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Split writes only two of the four won piles and the state outlives each row, so all four
        // are emptied first.
        for (int p = 7; p <= 10; ++p)
            TablePile(p) = TSpieler();
        Split(c.reAugen, c.reTricks);
        DoppelkopfSt().seats[0].restufe = c.reLevel;
        DoppelkopfSt().seats[0].kontrastufe = c.kontraLevel;
        const TGameResult r = Result();
        EXPECT_EQ(r.rowText, c.line);
        EXPECT_EQ(Scores(r), c.scores);
        // Starting at the length of the message less that of the line, this holds only if
        // ResultText is as long as the message and ends with the score line.
        EXPECT_EQ(doppelkopf::ResultText(r).substr(r.message.size() - c.line.size()), c.line);
    }
}

TEST_F(Score, SentencesNameTheWinners) {
    Split(121, 0);
    EXPECT_EQ(Result().message, "Anna und Carla gewinnen mit 121 Augen.\r\rGewonnen 1");
    // With both sides announced, each needs more than 120 Augen, so 120 : 120 leaves no winner.
    // Without announcements the same split goes to Kontra.
    DoppelkopfSt().seats[0].restufe = 1;
    DoppelkopfSt().seats[0].kontrastufe = 1;
    for (int p = 7; p <= 10; ++p)
        TablePile(p) = TSpieler();
    Split(120, 0);
    EXPECT_EQ(Result().message,
              "Keiner gewinnt das Spiel, weil beide Absagen nicht erreicht wurden. \rDie Re - Partei hat 120 Augen.\r"
              "Die Kontra - Partei hat 120 Augen.\r\rUnentschieden 0");
}

TEST_F(Score, LostSoloCostsTheSoloistThreeTimes) {
    DoppelkopfState& st = DoppelkopfSt();
    st.solospieler = 2;
    Kind(dkHeartsSolo);
    // Seat 2 alone is Re, to match the soloist set above.
    SetParties({dkpKontra, dkpRe, dkpKontra, dkpKontra});
    // Puts the soloist's 100 Augen in seat 2's pile and the other 140 in seat 1's, where they
    // count for all three opponents.
    Split(100, 0, 2, 1);
    const TGameResult r = Result();
    EXPECT_EQ(r.rowText, "Herzsolo verloren 1");
    // The deal is worth 1 to each opponent, and the soloist pays it to all three, so the four
    // scores add up to 0.
    EXPECT_EQ(Scores(r), (std::vector<int>{1, -3, 1, 1}));
    EXPECT_EQ(r.message.substr(0, r.message.find('\r')), "Anna, Carla und Dora gewinnen mit 140 Augen.");
    EXPECT_EQ(st.soloStats[dksSuitLost], 1);
    // Won by the soloist, with Kontra said against it.
    for (int p = 7; p <= 10; ++p)
        TablePile(p) = TSpieler();
    Split(130, 0, 2, 1);
    // Kontra said adds 2 to the 1 for winning, so each opponent loses 3 and the soloist gets 9.
    st.seats[0].kontrastufe = 1;
    const TGameResult w = Result();
    EXPECT_EQ(w.rowText, "Herzsolo gewonnen 1 - Kontra gesagt 3");
    EXPECT_EQ(Scores(w), (std::vector<int>{-3, 9, -3, -3}));
    EXPECT_EQ(st.soloStats[dksSuitWon], 1);
}

TEST_F(Score, ExtrasCountForWinnersAndAgainstLosers) {
    Split(121, 0);
    DoppelkopfState& st = DoppelkopfSt();
    st.seats[1].doppelkopf = 1;
    // The flag says that there was a Doppelkopf, this field how many; the row shows it as 2x.
    st.seats[1].doppelkopfzahl = 2;
    st.seats[2].fuchs1 = 1;
    // Names the seat the fox was caught from, here a Re seat, so the catch counts against the
    // winners.
    st.seats[2].fuchs1von = 3;
    st.seats[3].karlchen = 1;
    const TGameResult r = Result();
    // The running total goes 1 for the win, 3 after two Doppelkopf points, 2 after the fox lost to
    // seat 2, and 3 after seat 3's Karlchen.
    EXPECT_EQ(r.rowText, "Gewonnen 1 - Doppelkopf 2x 3 - Fuchs (-) 2 - Karlchen 3");
    EXPECT_EQ(Scores(r), (std::vector<int>{3, -3, 3, -3}));
    EXPECT_EQ(doppelkopfseatmark1(1), 1);
    EXPECT_EQ(doppelkopfseatmark2(3), 1);
    EXPECT_EQ(doppelkopfseatmark2(1), 0);
    // Nobody reached: the side with more seats holding extras wins them, the others score 0.
    st.seats[0].restufe = 1;
    st.seats[0].kontrastufe = 1;
    // Clears the extras of both Re seats, so seat 2's fox is the only one left and decides for
    // Kontra.
    st.seats[1] = DkSeatState();
    st.seats[3] = DkSeatState();
    for (int p = 7; p <= 10; ++p)
        TablePile(p) = TSpieler();
    Split(120, 0);
    const TGameResult n = Result();
    EXPECT_EQ(n.rowText, "Unentschieden 0 - Fuchs 1");
    EXPECT_EQ(Scores(n), (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(Score, FoxBetweenPartnersIsWithdrawnOnlyOncePartnersAreKnown) {
    DoppelkopfState& st = DoppelkopfSt();
    // Seats 1 and 3 hold the club queens; the table knows nothing yet.
    SetPile(1, {K(Q, C), K(N, S)});
    SetPile(2, {K(N, H), K(N, S)});
    SetPile(3, {K(Q, C), K(N, S)});
    SetPile(4, {K(N, H), K(N, S)});
    // Works out what each seat knows from its own hand, so it has to follow the dealing.
    doppelkopfparteievent(1, 0);
    // Seat 1 catches seat 3's fox, then seat 2 catches seat 4's.
    Play(1, K(T, H));
    Play(2, K(N, D));
    Play(3, K(A, D));
    Play(4, K(N, S));
    // The argument is the seat that took the trick, and the extras are noted there. Seat 3's fox
    // is noted although it came from a partner, because the table does not know the parties yet.
    EXPECT_EQ(doppelkopftrickextras(1), 1);
    EXPECT_FALSE(st.seats[1].doppelkopf);  // 21 Augen
    NewTrick();
    Play(2, K(T, H));
    Play(3, K(N, S));
    Play(4, K(A, D));
    Play(1, K(N, S));
    EXPECT_EQ(doppelkopftrickextras(2), 1);
    EXPECT_EQ(st.seats[1].fuchs1von, 3);
    EXPECT_EQ(st.seats[2].fuchs1von, 4);
    // The mark is 2 while the catch is in doubt, 1 once it is certain and 0 without a fox.
    EXPECT_EQ(doppelkopfseatmark3(1), 2);
    EXPECT_EQ(doppelkopfseatmark3(2), 2);
    // Seat 1 shows a club queen: seats 2 and 4 are still unknown to the table, which makes them
    // no partners, so seat 2's catch stays.
    NewTrick();
    Play(1, K(Q, C));
    EXPECT_TRUE(st.seats[1].fuchs1);
    EXPECT_TRUE(st.seats[2].fuchs1);
    EXPECT_EQ(doppelkopfseatmark3(1), 2);
    // The second club queen: 1 and 3 are Re, 2 and 4 Kontra; both catches were from partners.
    Play(3, K(Q, C));
    // Playing the second queen is enough to withdraw the catch; no separate check is called. The
    // flag and the victim's seat are cleared together.
    EXPECT_FALSE(st.seats[1].fuchs1);
    EXPECT_EQ(st.seats[1].fuchs1von, 0);
    EXPECT_FALSE(st.seats[2].fuchs1);
    EXPECT_EQ(doppelkopfseatmark3(1), 0);
}

TEST_F(Score, FoxMarkerOnceEverythingIsKnown) {
    DoppelkopfState& st = DoppelkopfSt();
    SetParties({dkpRe, dkpKontra, dkpRe, dkpKontra});
    st.seats[1].fuchs1 = 1;
    st.seats[1].fuchs1von = 2;
    // Seat 2 is a known opponent here, so the check must leave the catch alone.
    doppelkopffuchscheck();
    EXPECT_TRUE(st.seats[1].fuchs1);
    EXPECT_EQ(doppelkopfseatmark3(1), 1);
    // Seat 1's view does not know the victim yet: the marker stays uncertain.
    st.partei_evt[1][2] = dkpUnknown;
    // The mark follows the catcher's own row: the table's row still knows seat 2 as Kontra, and
    // yet the answer is 2.
    EXPECT_EQ(doppelkopfseatmark3(1), 2);
}

TEST_F(Score, DoppelkopfKarlchenAndFoxNotesPerTrick) {
    DoppelkopfState& st = DoppelkopfSt();
    doppelkopfparteievent(0, 0);
    // The last trick (hands empty): seat 2 wins with the jack of clubs; 11 + 11 + 10 + 2 = 34 Augen.
    st.stichnr = 12;
    Play(1, K(A, S));
    Play(2, K(J, C));
    Play(3, K(A, S));
    Play(4, K(T, S));
    EXPECT_EQ(doppelkopftrickextras(2), 1);
    EXPECT_TRUE(st.seats[2].karlchen);
    EXPECT_FALSE(st.seats[2].doppelkopf);
    // Forty Augen: a Doppelkopf.
    NewTrick();
    // Two aces and two tens make 42 Augen, enough for the 40 a Doppelkopf needs; the 34 of the
    // trick before were not.
    Play(1, K(A, S));
    Play(2, K(A, S));
    Play(3, K(T, S));
    Play(4, K(T, S));
    doppelkopftrickextras(3);
    EXPECT_TRUE(st.seats[3].doppelkopf);
    EXPECT_EQ(doppelkopfseatmark1(3), 1);
    // Options off, or a solo: nothing is noted.
    st.options.karlchen = st.options.doppelkopf = st.options.fuchs = false;
    // Seat 3's flag from the last trick is still set, so only the return value can show that
    // nothing new was noted.
    EXPECT_EQ(doppelkopftrickextras(3), 0);
    // With the option on again, the game kind alone has to keep the extra from being noted.
    st.options.doppelkopf = true;
    st.spielart = dkClubsSolo;
    EXPECT_EQ(doppelkopftrickextras(3), 0);
    // In a solo the check also drops extras noted earlier, so neither flag survives it.
    doppelkopffuchscheck();
    EXPECT_FALSE(st.seats[3].doppelkopf);
    EXPECT_FALSE(st.seats[2].karlchen);
}

// The third argument is the number of decimals. Surplus digits are cut off, not rounded: 2 of 3 is
// 66.666 and shows as 66.66. A total of 0 gives zero percent instead of a division.
TEST_F(Score, FormatPercent) {
    EXPECT_EQ(formatpercent(1, 3, 2), "33.33%");
    EXPECT_EQ(formatpercent(2, 3, 2), "66.66%");
    EXPECT_EQ(formatpercent(5, 0, 2), "0.00%");
    EXPECT_EQ(formatpercent(1, 40, 2), "2.50%");
    EXPECT_EQ(formatpercent(1, 1000, 2), "0.10%");
    EXPECT_EQ(formatpercent(3, 3, 1), "100.0%");
}

TEST_F(Score, MatchEndLineAndLimits) {
    DoppelkopfOptions& o = DoppelkopfSt().options;
    // A text without a number yields the second argument, which is kDkNoRoundLimit when left out.
    o.roundLimit = doppelkopf::ParseLimit("Keine Grenze");
    o.pointLimit = doppelkopf::ParseLimit("Keine Grenze", 0);
    EXPECT_EQ(o.roundLimit, kDkNoRoundLimit);
    EXPECT_EQ(o.pointLimit, 0);
    // Both values are far above usual limits, to show that a point limit of 0 means no limit and
    // not one already reached.
    cg.gs.roundCounter = 500;
    cg.gs.totals[2] = 1000;
    EXPECT_FALSE(doppelkopf::IsMatchOver());
    EXPECT_EQ(doppelkopf::MatchInfoText(),
              "500 von unbegrenzt Runden gespielt, 1000 von unbegrenzt max. Punkten erreicht");
    EXPECT_EQ(doppelkopf::ParseLimit("12 Runden"), 12);
    EXPECT_EQ(doppelkopf::ParseLimit("200 Punkte", 0), 200);
    // A bare number without a unit is not taken as a limit and gives the default.
    EXPECT_EQ(doppelkopf::ParseLimit("12"), kDkNoRoundLimit);
    o.roundLimit = 10;
    o.pointLimit = 100;
    // One round and one point below the limits, so the match goes on; reaching either limit
    // exactly ends it.
    cg.gs.roundCounter = 9;
    cg.gs.totals[2] = 99;
    EXPECT_FALSE(doppelkopf::IsMatchOver());
    cg.gs.totals[3] = 100;
    EXPECT_TRUE(doppelkopf::IsMatchOver());
    // Takes the points away again, so that the rounds alone must end the match.
    cg.gs.totals[3] = 0;
    cg.gs.roundCounter = 10;
    EXPECT_TRUE(doppelkopf::IsMatchOver());
    // The text shows the highest total of the seats, which is seat 2's 99.
    EXPECT_EQ(doppelkopf::MatchInfoText(), "10 von 10 Runden gespielt, 99 von 100 max. Punkten erreicht");
}

TEST_F(Score, HighScoreEntryByMatchLength) {
    TempProgramFolder folder;
    EXPECT_EQ(DoppelkopfHighscoreTable(10), 1);
    EXPECT_EQ(DoppelkopfHighscoreTable(11), 2);
    EXPECT_EQ(DoppelkopfHighscoreTable(26), 3);
    // Fills table 2 with falling scores, from 100 for P1 to 10 for P10.
    for (int p = 1; p <= 10; ++p) {
        THighscoreEntry& e = cg.highscores.At(gtDoppelkopf, 2, p);
        e.place = static_cast<uint8_t>(p);
        e.score = 110 - 10 * p;
        e.name = "P" + std::to_string(p);
        e.empty = 0;
    }
    // Twelve rounds lead to table 2, the one filled above.
    cg.gs.roundCounter = 12;
    cg.gs.totals[1] = 0;
    EXPECT_EQ(doppelkopf::HighscoreEntry(), "");
    // 80 equals the score of P3, and the new entry goes in before it: P3 moves to place 4, P9 to
    // place 10, and P10 drops out.
    cg.gs.totals[1] = 80;
    EXPECT_EQ(doppelkopf::HighscoreEntry(), "Sie haben den 3. Platz in der Bestenliste erreicht.");
    EXPECT_EQ(cg.highscores.At(gtDoppelkopf, 2, 3).name, "Anna");
    EXPECT_EQ(cg.highscores.At(gtDoppelkopf, 2, 4).name, "P3");
    EXPECT_EQ(cg.highscores.At(gtDoppelkopf, 2, 10).name, "P9");
}

TEST_F(Score, GuessStatistics) {
    DoppelkopfState& st = DoppelkopfSt();
    // Only seat 1 holds a club queen, so it is Re and the others are Kontra; the guesses are
    // judged by these hands.
    SetPile(1, {K(Q, C)});
    SetPile(2, {K(N, S)});
    SetPile(3, {K(N, S)});
    SetPile(4, {K(N, S)});
    for (int v = 1; v <= 4; ++v)
        for (int seat = 1; seat <= 4; ++seat) {
            st.partei_evt[v][seat] = v == seat ? dkpRe : dkpUnknown;
            st.partei_evt[v][seat + 4] = dkpUnknown;
        }
    st.partei_evt[2][5] = dkpRe;      // seat 2 guesses seat 1 right
    st.partei_evt[2][7] = dkpRe;      // and seat 3 wrong
    st.partei_evt[3][6] = dkpKontra;  // seat 3 guesses seat 2 right
    // Four viewers with three other seats each make 12 pairs: 2 right, 1 wrong and 9 without a
    // guess.
    doppelkopfguessstats();
    EXPECT_EQ(st.guessRight, 2);
    EXPECT_EQ(st.guessWrong, 1);
    EXPECT_EQ(st.guessUnknown, 9);
}

}  // namespace
