// Skat's scoring headless: a table of games with their values in the four scoring modes, the
// overbid rule, Null, Ramsch with pushes, the passed-in game, Bock and the triggers, the game's
// name, the match end and the three high-score tables.
#include "core/actionpanel.h"
#include "core/cardnames.h"
#include "core/highscore.h"
#include "tests/skat/skattable.h"

namespace {

// Nothing is played in these tests: they put what a finished game leaves behind straight into the
// Skat record and the piles, then let skatresult score it. A test must therefore lay everything
// its score depends on: the tricks through SplitAugen or the seats' piles, the dealt jacks through
// Dealt, the rest as fields of SkatSt().
class Score : public SkatTable {
protected:
    Score() {
        for (int s = 1; s <= 3; ++s)
            SkatSt().game.noTrickYet[s] = 0;
        skattexts();
        // SkatGameName takes the game's name from this table, so the name test below compares
        // against exactly these words.
        CardNameTables().Suit(1, sgKreuz) = "Kreuz";
        CardNameTables().Suit(1, sgGrand) = "Grand";
        CardNameTables().Suit(1, sgNull) = "Null";
    }
    // The declarer's won cards make `augen` (the Skat among them), the defenders' the rest.
    static void SplitAugen(int augen) {
        handclear(SkatDeclarerTricks);
        handclear(SkatDefenderTricks);
        const int ranks[5] = {rkAce, rkTen, rkKing, rkQueen, rkJack};
        const int values[5] = {11, 10, 4, 3, 2};
        int take[5] = {};
        bool found = false;
        // Tries 0 to 4 cards of each rank, the jacks turning fastest, and keeps the first split
        // that fits. For 61 that is no ace, 3 tens, 4 kings, 3 queens and 3 jacks: 30 + 16 + 9 +
        // 6. Sums like 1 or 119 have no split and fail the assertion.
        for (int a = 0; a <= 4 && !found; ++a)
            for (int z = 0; z <= 4 && !found; ++z)
                for (int k = 0; k <= 4 && !found; ++k)
                    for (int q = 0; q <= 4 && !found; ++q)
                        for (int j = 0; j <= 4 && !found; ++j)
                            if (a * 11 + z * 10 + k * 4 + q * 3 + j * 2 == augen) {
                                const int t[5] = {a, z, k, q, j};
                                std::copy(t, t + 5, take);
                                found = true;
                            }
        // ASSERT_TRUE leaves just this function, so after a failure Game would still go on to
        // score two empty piles.
        ASSERT_TRUE(found);
        // The declarer takes suits 1 up to the count and the defenders the others, so the 20
        // counting cards lie in one pile each and the two sums make 120.
        for (int r = 0; r < 5; ++r)
            for (int suit = 1; suit <= 4; ++suit)
                handaddk(suit <= take[r] ? SkatDeclarerTricks : SkatDefenderTricks, SC(ranks[r], suit));
        (void)values;
    }
    // The declarer's dealt hand: these jacks and nothing else of the trumps.
    static void Dealt(int declarer, std::initializer_list<int> jackSuits) {
        // The jacks decide the "mit" or "ohne" factor: suits {1, 2} play with 2, while {2} alone
        // lacks the Kreuz jack and plays without 1. The Seven of suit 3 is no trump in Grand or
        // Kreuz and leaves that run alone.
        handclear(SkatDealtHands[declarer]);
        handclear(SkatDealtSkat);
        for (int s : jackSuits)
            handaddk(SkatDealtHands[declarer], SC(rkJack, s));
        handaddk(SkatDealtHands[declarer], SC(rkSeven, 3));
    }
    // The record is not cleared first: Kontra or a special game set by the caller still counts,
    // and a second call needs a fresh TSkatGame if nothing is to carry over.
    static TGameResult Game(int type, int bid, int augen, bool hand, int level, int mode) {
        TSkatGame& g = SkatSt().game;
        g.declarer = 1;
        g.gameType = static_cast<uint32_t>(type);
        g.bid[1] = bid;
        g.hand = hand ? 1 : 0;
        g.level = static_cast<uint8_t>(level);
        SkatSt().options.scoringMode = mode;
        SplitAugen(augen);
        TGameResult r;
        r.winner = 1;
        skatresult(r);
        return r;
    }
};

struct Case {
    const char* what;
    int type, bid, augen;
    bool hand;
    int level;
    std::initializer_list<int> jacks;
    int value;  // signed, the standard mode's points of the declarer
};

TEST_F(Score, GamesInTheFourScoringModes) {
    // A value is the base times the factor, doubled when lost. Grand Hand with 2 is 24 * (2 + 1 +
    // 1 for Hand) = 96. Kreuz without 1 is worth 24, less than the bid of 36, so 36 is lost
    // double. Schneider announced with 1 is 12 * (1 + 1 + Hand + Schneider + announcement) = 60,
    // lost as -120 because 89 Augen miss the 90 it needs.
    const Case cases[] = {
        {"Grand Hand mit 2, 61 Augen", sgGrand, 72, 61, true, 0, {1, 2}, 96},
        {"overbid Kreuz game: the next multiple of 12 lost double", sgKreuz, 36, 70, false, 0, {2}, -72},
        {"60 Augen lose", sgKreuz, 18, 60, false, 0, {1, 2}, -72},
        {"Schneider angesagt lost with 89", sgKreuz, 18, 89, true, slSchneiderAngesagt, {1}, -120},
        {"lost game of 48", sgKreuz, 18, 50, false, 0, {1, 2, 3}, -96},
        {"Schneider reached", sgKreuz, 18, 91, false, 0, {1}, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int mode = 1; mode <= 4; ++mode) {
            // Must come before Game, which fills in only part of the record; what skatresult wrote
            // in the last mode would otherwise stay.
            SkatSt().game = TSkatGame();
            Dealt(1, c.jacks);
            const TGameResult r = Game(c.type, c.bid, c.augen, c.hand, c.level, mode);
            const int v = c.value;
            const int d = r.scores[1], o2 = r.scores[2], o3 = r.scores[3];
            // For the won 96 the declarer gets 96, 146, 0 and 96 in modes 1 to 4, and in mode 3
            // the defender is charged -96 instead. For a lost 72 it is -72, -122 with 40 for each
            // defender, -72, and 0 with 72 for each defender.
            switch (mode) {
                case 1:
                    EXPECT_EQ(d, v);
                    EXPECT_EQ(o2 + o3, 0);
                    break;
                case 2:
                    EXPECT_EQ(d, v > 0 ? v + 50 : v - 50);
                    EXPECT_EQ(o2, v > 0 ? 0 : 40);
                    EXPECT_EQ(o3, o2);
                    break;
                case 3:
                    EXPECT_EQ(d, v < 0 ? v : 0);
                    EXPECT_EQ(o2, v > 0 ? -v : 0);
                    break;
                default:
                    EXPECT_EQ(d, v > 0 ? v : 0);
                    EXPECT_EQ(o2, v < 0 ? -v : 0);
                    EXPECT_EQ(o3, o2);
                    break;
            }
            EXPECT_EQ(r.flag, v > 0 ? 1 : 0);
        }
    }
}

TEST_F(Score, NullOuvertHandWonAndLost) {
    TGameResult won = Game(sgNull, 59, 0, true, slOffen, 1);
    EXPECT_EQ(won.scores[1], 59);
    SkatSt().game = TSkatGame();
    // Both calls pass the same arguments and lay the same piles, so the loss has to come from this
    // flag. Lost Null counts double: 2 * 59 = 118.
    SkatSt().game.spare1 = 1;  // ended by the declarer's trick
    TGameResult lost = Game(sgNull, 59, 0, true, slOffen, 1);
    EXPECT_EQ(lost.scores[1], -118);
    EXPECT_NE(lost.message.find(ctlui::Fragment("f_skat_verliertnullspiel")), std::string::npos);
}

TEST_F(Score, RamschOfFiftyFiftyTwentyWithOnePush) {
    SkatState& st = SkatSt();
    st.game.gameType = sgRamsch;
    st.game.ramsch = 1;
    st.game.schieberamsch = 1;
    st.game.pushes = 1;
    st.options.skatToMostAugen = 1;
    for (int s = 1; s <= 3; ++s)
        handclear(SkatSeatTricks[s]);
    // 50: A A A A 2 jacks... built from cards of distinct identity.
    SkatSeatTricks[1] = THand();
    for (TKarte c : {SC(rkAce, 1), SC(rkAce, 2), SC(rkAce, 3), SC(rkAce, 4), SC(rkQueen, 1), SC(rkQueen, 2)})
        handaddk(SkatSeatTricks[1], c);
    for (TKarte c : {SC(rkTen, 1), SC(rkTen, 2), SC(rkTen, 3), SC(rkTen, 4), SC(rkKing, 1), SC(rkKing, 2), SC(rkJack, 1)})
        handaddk(SkatSeatTricks[2], c);
    for (TKarte c : {SC(rkKing, 3), SC(rkKing, 4), SC(rkQueen, 3), SC(rkQueen, 4), SC(rkJack, 2), SC(rkJack, 3), SC(rkJack, 4)})
        handaddk(SkatSeatTricks[3], c);
    ASSERT_EQ(skataugensum(SkatSeatTricks[1]), 50);
    ASSERT_EQ(skataugensum(SkatSeatTricks[2]), 50);
    ASSERT_EQ(skataugensum(SkatSeatTricks[3]), 20);
    // Two Sevens count nothing, so giving the Skat to the seat with the most Augen leaves the 50,
    // 50 and 20 as they are.
    SkatSkat = THand();
    handaddk(SkatSkat, SC(rkSeven, 1));
    handaddk(SkatSkat, SC(rkSeven, 2));
    TGameResult r;
    skatresult(r);
    // Here the winner field names the seat that pays: 50 Augen, doubled once for the push, make
    // -100.
    EXPECT_EQ(r.winner, 1) << "equal Augen keep the lower seat";
    EXPECT_EQ(r.scores[1], -100);
    EXPECT_EQ(r.scores[2], 0);
    EXPECT_NE(r.message.find(ctlui::Fragment("f_skat_geschoben")), std::string::npos);
}

TEST_F(Score, PassedInScoresNothing) {
    SkatSt().game.gameType = sgPassedIn;
    TGameResult r;
    skatresult(r);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(r.scores[s], 0);
    EXPECT_EQ(r.message, "Eingepasstes Spiel.");
    EXPECT_EQ(r.rowText, ctlui::Fragment("f_skat_eingepasst"));
    EXPECT_EQ(skat::ResultText(r), r.message);
}

TEST_F(Score, BockDoublesAndAWonGrandHandQueuesARound) {
    SkatState& st = SkatSt();
    st.options.bockRamsch = 1;
    st.options.bockLevel = 3;
    st.options.trigGrandHandWon = 1;
    // The letter alone marks this as a Bock game; 96 doubles to 192. The won Grand Hand then fires
    // its trigger and queues one "B" for each of three further games.
    st.specialGame = "B";
    Dealt(1, {1, 2});
    const TGameResult r = Game(sgGrand, 72, 61, true, 0, 1);
    EXPECT_EQ(r.scores[1], 192);
    EXPECT_EQ(st.game.bockGame, 1);
    EXPECT_EQ(st.specialQueue, "BBB");
    EXPECT_NE(r.message.find(ctlui::Fragment("f_skat_neuebockspiele")), std::string::npos);
}

TEST_F(Score, KontraLevelsDoubleEach) {
    SkatSt().options.kontra = 1;
    SkatSt().game.kontra = 2;
    Dealt(1, {1, 2});
    // Level 2 doubles the 96 twice: 96 * 2 * 2 = 384.
    const TGameResult r = Game(sgGrand, 72, 61, true, 0, 1);
    EXPECT_EQ(r.scores[1], 384);
    EXPECT_NE(r.message.find(SkatKontraNames[2]), std::string::npos);
}

TEST_F(Score, GameNameCarriesHandLevelAndSpitze) {
    TSkatGame& g = SkatSt().game;
    g.gameType = sgGrand;
    g.hand = 1;
    g.level = slSchwarzAngesagt;
    EXPECT_EQ(SkatGameName(), "Grand Hand " + ctlui::Fragment("f_skat_schwarz"));
    g.gameType = sgKreuz;
    g.hand = 0;
    g.level = 0;
    g.spitze = 1;
    EXPECT_EQ(SkatGameName(), "Kreuz " + ctlui::Fragment("f_skat_spitze"));
}

TEST_F(Score, MatchEndsAtTheLimitAndHighScoresGoToTheirTable) {
    SkatState& st = SkatSt();
    st.options.gameLimit = 3;
    st.gamesPlayed = 2;
    EXPECT_FALSE(skat::IsMatchOver());
    st.gamesPlayed = 3;
    EXPECT_TRUE(skat::IsMatchOver());
    EXPECT_EQ(skat::MatchInfoText(), "3 von 3 Spielen gespielt.");
    // Rule set 0 has a table of its own, while rule set 1 is split by the match length.
    const struct {
        int ruleSet, limit, table;
    } tables[] = {{1, 3, 1}, {0, 3, 2}, {1, 36, 3}};
    for (const auto& t : tables) {
        st.options.ruleSet = static_cast<uint8_t>(t.ruleSet);
        st.options.gameLimit = t.limit;
        EXPECT_EQ(SkatHighscoreTable(), t.table);
        // The ten places hold 99 down to 90, so place 5 has 95 and place 6 has 94. A total of 95
        // ties with place 5; finding 95 at place 6 too shows that it was inserted and the 94 moved
        // down.
        for (int p = 1; p <= 10; ++p)
            cg.highscores.At(gtSkat, t.table, p).score = 100 - p;
        cg.gs.totals[1] = 95;
        EXPECT_FALSE(skat::HighscoreEntry().empty());
        EXPECT_EQ(cg.highscores.At(gtSkat, t.table, 5).score, 95);
        EXPECT_EQ(cg.highscores.At(gtSkat, t.table, 6).score, 95);
    }
}
}  // namespace
