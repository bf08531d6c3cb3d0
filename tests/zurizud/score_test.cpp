// Zurizud scoring: meld values, the going-out bonus, hand scores with their texts, the round
// result with the team text, the match end, the high-score entry and the seats' comments.
#include <filesystem>
#include <tuple>
#include <vector>

#include "core/results.h"
#include "tests/zurizud/zztest.h"

namespace {

// Checks what a finished hand is worth and how it is reported. The tests lay groups and set hands,
// then read the score that comes from melds, cards still held and the going-out bonus. Expected
// texts are put together from the same language fragments the scoring uses, so they do not depend
// on the wording. Later tests build on this for the round result, the end of the match and the
// high-score list, and finally check the seats' comments and the entries registered for the game.
const TKarte kRed3 = C(rkThree, suHearts);
const TKarte kKing = C(rkKing);
const TKarte kTwo = C(rkTwo, suSpades);
const TKarte kJoker = C(rkJoker, suSpades);

class ScoreTest : public ZurizudTest {
protected:
    // The language and its fragments must be loaded before a test asks for a text. The five given
    // to each seat costs 5 points and keeps that seat from looking as if it had gone out.
    ScoreTest() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        // Every seat still holds a five unless a case says otherwise.
        for (int s = 1; s <= 4; ++s)
            SetPile(s, H({C(rkFive, suDiamonds)}));
    }
    std::string F(const std::string& key) { return app.GetFragment(key); }
    int Score(int seat) {
        int score = 0;
        std::string text;
        CanastaHandScore(seat, score, text);
        return score;
    }
    std::string Text(int seat) {
        int score = 0;
        std::string text;
        CanastaHandScore(seat, score, text);
        return text;
    }

    // Members are built in this order and destroyed in reverse, so the application lives entirely
    // within the lifetime of its folder.
    TempProgramFolder folder{true};
    TQLXApplication app{false};
};

TEST_F(ScoreTest, MeldValues) {
    // Without this option the purely wild row would not be a meld.
    Settings().wildCanastas = 1;
    struct Case {
        const char* what;
        THand cards;
        int full, points, red, canasta;
    };
    // The three partial values add up to the full one. Three jokers at 50 and four twos at 20 give
    // 230, and the wild canasta adds 1000 for 1230; a two and six kings give 80 plus 300. Red
    // threes count 100 each, but all four together 800 instead of 400, and they never appear among
    // the card points.
    const Case cases[] = {
        {"empty", THand(), 0, 0, 0, 0},
        {"one red three", H({kRed3}), 100, 0, 100, 0},
        {"three red threes", H({kRed3, kRed3, kRed3}), 300, 0, 300, 0},
        {"four red threes count once", H({kRed3, kRed3, kRed3, kRed3}), 800, 0, 800, 0},
        {"three kings", H({kKing, kKing, kKing}), 30, 30, 0, 0},
        {"natural canasta", H({kKing, kKing, kKing, kKing, kKing, kKing, kKing}), 570, 70, 0, 500},
        {"mixed canasta", H({kTwo, kKing, kKing, kKing, kKing, kKing, kKing}), 380, 80, 0, 300},
        {"wild canasta", H({kJoker, kJoker, kTwo, kTwo, kTwo, kTwo, kJoker}), 1230, 230, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CanastaMeldValue(c.cards, cmvFull), c.full);
        EXPECT_EQ(CanastaMeldValue(c.cards, cmvCardPoints), c.points);
        EXPECT_EQ(CanastaMeldValue(c.cards, cmvRedThrees), c.red);
        EXPECT_EQ(CanastaMeldValue(c.cards, cmvCanasta), c.canasta);
    }
}

TEST_F(ScoreTest, RedThreesCountAgainstASideThatDidNotMeld) {
    LayGroup(1, H({kRed3}));
    // The red three alone does not count as having melded, so its 100 turns negative; the other 5
    // is the five still in the hand.
    EXPECT_EQ(Score(1), -100 - 5);
    Settings().redThreesPositive = 1;
    EXPECT_EQ(Score(1), 100 - 5);
    // The option goes off again, so that it is the laid kings and not the setting that make the
    // red three positive.
    Settings().redThreesPositive = 0;
    LayGroup(1, H({kKing, kKing, kKing}));
    EXPECT_EQ(Score(1), 30 + 100 - 5);
}

TEST_F(ScoreTest, NegativeMeldsWithoutACanastaStillCountRedThreesPlus) {
    // With this option the meld points themselves turn negative until the side has a canasta: the
    // kings give -30, while the red three stays at +100. Once the seven aces are down, everything
    // counts plus, 140 for the cards and 500 for the canasta.
    Settings().negativeWithoutCanasta = 1;
    LayGroup(1, H({kKing, kKing, kKing}));
    LayGroup(1, H({kRed3}));
    EXPECT_EQ(Score(1), -30 + 100 - 5);
    LayGroup(1, H({C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce)}));
    EXPECT_EQ(Score(1), 30 + 140 + 100 + 500 - 5);
}

TEST_F(ScoreTest, HandScoreText) {
    LayGroup(1, H({kKing, kKing, kKing}));
    SetPile(1, THand());
    // Going out concealed is worth 200 and has its own wording; the ordinary bonus further down is
    // 100. The hand part is printed even when it is 0, while canasta and red threes are left out
    // when there are none.
    cg.gs.can.wentOut = 1;
    cg.gs.can.wentOutConcealed = 1;
    EXPECT_EQ(Text(1), "230 " + F("f_canasta_punkte") + " (" + F("f_canasta_hand") + " 0, " +
                           F("f_canasta_ausgelegt") + " 30, " + F("f_canasta_handausmachen") + " 200)");
    cg.gs.can.wentOutConcealed = 0;
    EXPECT_EQ(Text(1), "130 " + F("f_canasta_punkte") + " (" + F("f_canasta_hand") + " 0, " +
                           F("f_canasta_ausgelegt") + " 30, " + F("f_canasta_fertigmachen") + " 100)");
    LayGroup(1, H({kTwo, kKing, kKing, kKing, kKing, kKing, kKing}));
    LayGroup(1, H({kRed3}));
    // The laid part holds card points only, 30 for the kings and 80 for the mixed canasta. The
    // canasta's 300 and the red three's 100 have parts of their own, and with the bonus the total
    // is 610.
    EXPECT_EQ(Text(1), "610 " + F("f_canasta_punkte") + " (" + F("f_canasta_hand") + " 0, " +
                           F("f_canasta_ausgelegt") + " 110, " + F("f_canasta_canasta") + " 300, " +
                           F("f_canasta_dreier") + " 100, " + F("f_canasta_fertigmachen") + " 100)");
    // A seat that laid nothing shows only its hand.
    EXPECT_EQ(Text(2), "-5 " + F("f_canasta_punkte") + " (" + F("f_canasta_hand") + " -5)");
}

TEST_F(ScoreTest, TeamsShareMeldsHandsAndTheBonus) {
    TeamPlay();
    LayGroup(3, H({kKing, kKing, kKing}));
    SetPile(3, H({C(rkAce)}));
    SetPile(1, THand());
    cg.gs.can.wentOut = 1;
    // Seat 3's kings count 30, its ace costs 20 and seat 1's going out adds 100, so both partners
    // score 110. The opponents pay for two hands, a five each.
    const int expected = 30 - 20 + 100;
    EXPECT_EQ(Score(1), expected);
    EXPECT_EQ(Score(3), expected);
    EXPECT_EQ(Score(2), -5 - 5);
}

TEST_F(ScoreTest, GoingOutOnTheLastStockCardEarnsTheBonus) {
    // The flow saw the empty stock first and recorded that nobody went out.
    cg.gs.can.wentOut = 0;
    // The empty hand is what identifies the seat, since the recorded value is still 0.
    SetPile(2, THand());
    cg.gs.can.meldedEarlier[2] = 1;
    // It starts as true so that the false expected below must have been written by the call.
    bool concealed = true;
    EXPECT_EQ(CanastaWentOutSeat(concealed), 2);
    EXPECT_FALSE(concealed);
    EXPECT_EQ(CanastaGoingOutBonus(2), 100);
    EXPECT_EQ(CanastaGoingOutBonus(1), 0);
    // Whether the seat had melded before its last turn decides between 100 and the concealed 200.
    cg.gs.can.meldedEarlier[2] = 0;
    EXPECT_EQ(CanastaGoingOutBonus(2), 200);
    // With every seat still holding cards nobody went out.
    SetPile(2, H({kKing}));
    EXPECT_EQ(CanastaWentOutSeat(concealed), 0);
    EXPECT_EQ(CanastaGoingOutBonus(2), 0);
}

TEST_F(ScoreTest, RoundResultTextPerSeatAndPerTeam) {
    LayGroup(1, H({kKing, kKing, kKing}));
    TGameResult r;
    CanastaBuildRoundResult(r);
    EXPECT_EQ(r.winner, 0);
    EXPECT_EQ(r.valueA, 1);
    std::string expected;
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(r.scores[s], Score(s));
        // The separator goes before each seat but the first, so the message has no trailing break.
        expected += (s > 1 ? "\r" : "") + cg.PlayerName(s) + ": " + Text(s);
    }
    EXPECT_EQ(r.message, expected);
    EXPECT_EQ(canasta::ResultText(r), expected);

    TeamPlay();
    // The result object is reused, so the build has to replace the old message. Each team gets one
    // text, taken from its first seat, because partners share the same score.
    CanastaBuildRoundResult(r);
    const std::string und = " " + F("f_resultmessage_und") + " ";
    EXPECT_EQ(r.message, F("f_canasta_team") + " 1 (" + cg.PlayerName(1) + und + cg.PlayerName(3) + "): \r" + Text(1) +
                             "\r\r" + F("f_canasta_team") + " 2 (" + cg.PlayerName(2) + und + cg.PlayerName(4) +
                             "): \r" + Text(2));
    EXPECT_EQ(r.scores[1], r.scores[3]);
}

TEST_F(ScoreTest, MatchEndAndMatchInfo) {
    TCanastaSettings& s = Settings();
    s.roundsLimit = 99999;
    s.pointsLimit = 5000;
    cg.gs.roundCounter = 7;
    cg.gs.totals[2] = 4990;
    // The best total is 10 short, and it is also the one the text shows. Reaching the limit
    // exactly is enough to end the match.
    EXPECT_FALSE(canasta::IsMatchOver());
    EXPECT_EQ(canasta::MatchInfoText(), app.GetFragment("f_dialog_spiellistepunkte", "4990", "5000"));
    cg.gs.totals[3] = 5000;
    EXPECT_TRUE(canasta::IsMatchOver());

    // A pointsLimit of 0 switches that limit off, leaving the rounds to decide: 5 of 6 goes on, 6
    // ends it.
    s.pointsLimit = 0;
    s.roundsLimit = 6;
    cg.gs.totals[3] = 0;
    cg.gs.roundCounter = 5;
    EXPECT_FALSE(canasta::IsMatchOver());
    EXPECT_EQ(canasta::MatchInfoText(), app.GetFragment("f_dialog_spiellisterunden1", "5", "6"));
    cg.gs.roundCounter = 6;
    EXPECT_TRUE(canasta::IsMatchOver());

    // With neither limit in play, the text only counts the games, with separate fragments for one
    // and for several.
    s.roundsLimit = 99999;
    cg.gs.roundCounter = 1;
    EXPECT_FALSE(canasta::IsMatchOver());
    EXPECT_EQ(canasta::MatchInfoText(), "1" + F("f_dialog_spielgespielt"));
    cg.gs.roundCounter = 2;
    EXPECT_EQ(canasta::MatchInfoText(), "2" + F("f_dialog_spielegespielt"));
}

// The high-score file is written, so this case gets a folder of its own without the delivered data.
class HighscoreEntryTest : public ZurizudTest {
protected:
    HighscoreEntryTest() { std::filesystem::create_directories(folder.File("data/settings")); }
    TempProgramFolder folder;
};

TEST_F(HighscoreEntryTest, ChoosesItsListAndNeverTakesANonPositiveScore) {
    cg.ResetHighscores(false);
    struct Case {
        int rounds;
        bool team;
        int list;
    };
    // In the short matches the team option picks the list, 1 with teams and 2 without; the long
    // ones go to list 3 either way. List 3 comes up twice, so the last case ties with the million
    // entered before it and must still get the first place.
    for (const Case& c : {Case{3, false, 2}, Case{3, true, 1}, Case{16, true, 3}, Case{20, false, 3}}) {
        SCOPED_TRACE(c.list);
        Settings().teamPlay = c.team ? 1 : 0;
        cg.gs.roundCounter = c.rounds;
        // This is a copy, so it keeps the old best score after the new entry has pushed it down to
        // second place.
        const THighscoreEntry before = cg.highscores.At(gtCanasta, c.list, 1);
        cg.gs.totals[1] = 0;
        EXPECT_EQ(canasta::HighscoreEntry(), "");
        EXPECT_EQ(cg.highscores.At(gtCanasta, c.list, 1).score, before.score);
        cg.gs.totals[1] = 1000000;
        EXPECT_EQ(canasta::HighscoreEntry(), HighscoreCongratulation(1));
        EXPECT_EQ(cg.highscores.At(gtCanasta, c.list, 1).score, 1000000);
        EXPECT_EQ(cg.highscores.At(gtCanasta, c.list, 2).score, before.score);
    }
}

TEST_F(ScoreTest, SeatComments) {
    std::vector<std::tuple<int, int, int, int, int>> said;
    // The hook records each comment instead of saying it; an empty list therefore means that the
    // seat stayed silent.
    CanastaServices().SayComment = [&](int seat, int flag, int mood, int kind, int code) {
        said.emplace_back(seat, flag, mood, kind, code);
    };
    cg.gs.akspieler = 2;
    struct Case {
        int kind, seat, n;
        std::vector<std::tuple<int, int, int, int, int>> expected;
    };
    // Kinds 1, 3 and 4 are spoken by the seat on turn, 2, although 4 is passed in; kind 5 is
    // spoken by seat 4 itself. For kinds 4 and 5 the strength grows with n: kind 4 is silent at 3,
    // gives 80 at 4 and 100 at 13, and kind 5 is silent at 4 and reaches 95 at 16.
    const Case cases[] = {
        {1, 4, 0, {{2, 0, 90, 0, 3}}},
        {3, 4, 0, {{2, 0, 60, 2, 1}}},
        {4, 4, 3, {}},
        {4, 4, 4, {{2, 0, 80, 0, 1}}},
        {4, 4, 8, {{2, 0, 90, 0, 2}}},
        {4, 4, 12, {{2, 0, 95, 0, 3}}},
        {4, 4, 13, {{2, 0, 100, 0, 3}}},
        {5, 4, 4, {}},
        {5, 4, 6, {{4, 0, 60, 0, -1}}},
        {5, 4, 10, {{4, 0, 80, 0, -2}}},
        {5, 4, 15, {{4, 0, 90, 0, -3}}},
        {5, 4, 16, {{4, 0, 95, 0, -3}}},
        {7, 4, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.n));
        said.clear();
        CanastaSeatComment(c.kind, c.seat, c.n);
        EXPECT_EQ(said, c.expected);
    }
    cg.gs.can.meldedEarlier[2] = 1;
    said.clear();
    CanastaSeatComment(1, 4, 0);
    EXPECT_EQ(said, (std::vector<std::tuple<int, int, int, int, int>>{{2, 0, 80, 3, 1}}));
    // A completed canasta sometimes turns into the seat on turn's cheer.
    int cheers = 0, canastas = 0;
    // The choice is random, so it is repeated 60 times. The sum shows that no third comment
    // occurs, and the low bounds only ask that both turn up.
    for (int i = 0; i < 60; ++i) {
        said.clear();
        CanastaSeatComment(10, 4, 0);
        ASSERT_EQ(said.size(), 1u);
        if (said[0] == std::make_tuple(2, 0, 90, 3, 2))
            ++cheers;
        else if (said[0] == std::make_tuple(4, 1, 92, 0, 0))
            ++canastas;
    }
    EXPECT_EQ(cheers + canastas, 60);
    EXPECT_GT(cheers, 5);
    EXPECT_GT(canastas, 5);
    // Nothing is said for a remote human.
    CtlServices().net.IsNetGameActive = [] { return true; };
    cg.SetSeatKind(4, skRemote);
    said.clear();
    CanastaSeatComment(5, 4, 9);
    EXPECT_TRUE(said.empty());
}

TEST_F(ScoreTest, RegisteredEntriesAndHooks) {
    const TGameEntries& e = GameEntries(gtCanasta);
    // The assertion stops the test here if an entry is not set, before one of them is called.
    ASSERT_TRUE(e.IsMatchOver && e.ResultText && e.MatchInfoText && e.HighscoreEntry);
    TGameResult r;
    r.message = "x";
    EXPECT_EQ(e.ResultText(r), "x");
    ASSERT_TRUE(TableHooks(gtCanasta).HandFaceUp);
    // The hook depends on phase and step: at step 10 seat 2's hand is open while seat 1's stays
    // covered, and at step 3 seat 2's is covered as well.
    cg.gs.phase = 4;
    cg.gs.step = 10;
    EXPECT_TRUE(TableHooks(gtCanasta).HandFaceUp(2));
    EXPECT_FALSE(TableHooks(gtCanasta).HandFaceUp(1));
    cg.gs.step = 3;
    EXPECT_FALSE(TableHooks(gtCanasta).HandFaceUp(2));
    ASSERT_TRUE(K12Hooks().ismeldung);
    EXPECT_TRUE(K12Hooks().ismeldung(H({kKing, kKing, kKing})));
}

}  // namespace
