/*
 * Settles finished deals and checks the points, the texts, the win flag and the statistics
 * counters. A table case starts a game, reveals a partner by playing the called ace, then
 * overwrites the Kontra level and the Laufende and fills the piles of won cards, which are
 * numbered seat + 6. SchafkopfScoreDeal turns this state into a result. The value of a game starts
 * from a base and passes through a chain of additions and doublings, and the row text shows the
 * running value after each step. Ramsch and a deal without a game have tests of their own, as they
 * have no declarer.
 */
#include <string>

#include "core/results.h"
#include "tests/schafkopf/skftest.h"

namespace {

constexpr int E = 1, G = 2, H = 3, S = 4;  // Eichel, Gras, Herz, Schellen
constexpr int U = rkJack, O = rkQueen, A = rkAce, Z = rkTen, Kg = rkKing;

using Scoring = SchafkopfTest;

// The four Sauen make 44 Augen, the common base of the lists of won cards below.
std::vector<TKarte> Aces() {
    return {K(A, E), K(A, G), K(A, H), K(A, S)};
}
// The first list is a copy, so extending it leaves the caller's list alone.
std::vector<TKarte> With(std::vector<TKarte> a, std::initializer_list<TKarte> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// An empty list of exceptions gives the full deck of 32.
std::vector<TKarte> DeckWithout(std::initializer_list<TKarte> gone) {
    std::vector<TKarte> d;
    for (TKarte c : Deck32()) {
        bool out = false;
        for (TKarte g : gone)
            out = out || ksame(g, c);
        if (!out)
            d.push_back(c);
    }
    return d;
}

int Sum(const TGameResult& r) {
    int s = 0;
    for (int seat = 1; seat <= 4; ++seat)
        s += r.scores[seat];
    return s;
}

TEST_F(Scoring, GamesWithTheirValueChain) {
    // 44 + 10 + 4 + 3 = 61, just enough to win.
    const std::vector<TKarte> augen61 = With(Aces(), {K(Z, E), K(Kg, E), K(O, E)});
    // 44 + 40 + 8 = 92, which leaves 28 to the other side and makes it Schneider.
    const std::vector<TKarte> augen92 = With(Aces(), {K(Z, E), K(Z, G), K(Z, H), K(Z, S), K(Kg, E), K(Kg, G)});
    // 44 + 20 + 4 + 2 = 70: a win that leaves the other side 50, so no Schneider.
    const std::vector<TKarte> augen70 = With(Aces(), {K(Z, E), K(Z, G), K(Kg, E), K(U, E)});
    // An Unter in place of the Ober costs one Auge: with 60 against 60 the declarer loses.
    const std::vector<TKarte> augen60 = With(Aces(), {K(Z, E), K(Kg, E), K(U, E)});
    struct Case {
        const char* name;
        SchafkopfGameChoice game;
        int declarer;
        int partner;  // a Rufspiel's partner, revealed by the called ace
        int kontra;
        // Two Laufende raise a Farbsolo from 2 to 4 but leave a Wenz at 2, so the number needed
        // depends on the game.
        int laufende;
        bool laufendeOption;
        // With 0 a solo keeps the base of 2 seen in the other cases; 5 replaces it, and the
        // declarer wins 3 * 5 = 15.
        int soloValue;
        // For Tout and Bettel the tricks decide, not the Augen. In the lost Tout the opponents get
        // one trick of four worthless cards, so the declarer loses with all 120 Augen; in the lost
        // Bettel one trick is already too much.
        std::vector<TKarte> declarerWon;  // the rest of the deck goes to an opponent
        // A soloist settles with three opponents, so a value of 12 gives 3 * 12 = 36 against -12
        // each. In a Rufspiel with a partner all four win or lose the plain value.
        std::vector<int> scores;
        // Numbers are running totals, not increments: 2 for the solo, 3 with Schneider, 3 + 3 = 6
        // with the Laufende, 6 * 2 = 12 with Kontra. Schwarz goes straight from 2 to 4 without a
        // Schneider entry.
        std::string shortText;
        std::string longText;  // empty: not checked
        int stat;
    } cases[] = {
        {"a Rufspiel won with 61",
         Game(skgRufspiel, G),
         1,
         3,
         0,
         0,
         true,
         0,
         augen61,
         {1, -1, 1, -1},
         "Gras-Rufspiel (gewonnen) 1",
         "Anna und Carla gewinnen mit 61 Augen.\r\rGras-Rufspiel (gewonnen) 1",
         skstWon},
        {"a Farbsolo Schneider with 3 Laufende and Kontra",
         Game(skgFarbsolo, S),
         2,
         0,
         1,
         3,
         true,
         0,
         augen92,
         {-12, 36, -12, -12},
         "Schellen-Solo (gewonnen) 2 - Schneider 3 - Laufende 6 - Kontra 12",
         "Berta gewinnt mit 92 Augen.\r\rSchellen-Solo (gewonnen) 2 - Schneider 3 - Laufende 6 - Kontra 12",
         skstWon},
        {"a Wenz counts no 2 Laufende",
         Game(skgWenz),
         4,
         0,
         0,
         2,
         true,
         0,
         augen70,
         {-2, -2, -2, 6},
         "Wenz (gewonnen) 2",
         "",
         skstWon},
        {"a Farbsolo counts 2 Laufende",
         Game(skgFarbsolo, E),
         1,
         0,
         0,
         2,
         true,
         0,
         augen70,
         {12, -4, -4, -4},
         "Eichel-Solo (gewonnen) 2 - Laufende 4",
         "",
         skstWon},
        {"Laufende switched off",
         Game(skgFarbsolo, E),
         1,
         0,
         0,
         2,
         false,
         0,
         augen70,
         {6, -2, -2, -2},
         "Eichel-Solo (gewonnen) 2",
         "",
         skstWon},
        {"60 Augen lose",
         Game(skgGeier),
         3,
         0,
         0,
         0,
         true,
         0,
         augen60,
         {2, 2, -6, 2},
         "Geier (verloren) 2",
         "Carla verliert mit 60 Augen.\r\rGeier (verloren) 2",
         skstLost},
        {"a Tout lost after one trick",
         Game(skgFarbsolo, H, true),
         1,
         0,
         0,
         0,
         true,
         0,
         DeckWithout({K(rkSeven, E), K(rkEight, E), K(rkNine, E), K(rkSeven, G)}),
         {-12, 4, 4, 4},
         "Herz-Solo-Tout (verloren) 2 - Tout 4",
         "",
         skstToutLost},
        {"a Tout won: no Schwarz, doubled",
         Game(skgWenz, 0, true),
         2,
         0,
         0,
         0,
         true,
         0,
         Deck32(),
         {-4, 12, -4, -4},
         "Wenz-Tout (gewonnen) 2 - Tout 4",
         "",
         skstToutWon},
        {"Schwarz",
         Game(skgFarbgeier, E),
         4,
         0,
         0,
         0,
         true,
         0,
         Deck32(),
         {-4, -4, -4, 12},
         "Eichel-Geier (gewonnen) 2 - Schwarz 4",
         "",
         skstWon},
        {"a Sie times 4",
         Game(skgSie),
         2,
         0,
         0,
         8,
         false,
         0,
         augen70,
         {-8, 24, -8, -8},
         "Sie (gewonnen) 2 - Sie (x4) 8",
         "",
         skstWon},
        {"a Bettel lost with Kontra and Re",
         Game(skgBettel),
         1,
         0,
         2,
         0,
         true,
         0,
         {K(rkSeven, E), K(rkEight, E), K(rkNine, E), K(A, G)},
         {-36, 12, 12, 12},
         "Bettel 3 - Kontra 6 - Re 12",
         "Anna verliert den Bettel.\r\rBettel 3 - Kontra 6 - Re 12",
         skstLost},
        {"a Bettel won",
         Game(skgBettel),
         3,
         0,
         0,
         0,
         true,
         0,
         {},
         {-3, -3, 9, -3},
         "Bettel 3",
         "Carla gewinnt den Bettel.\r\rBettel 3",
         skstWon},
        {"the options' solo value",
         Game(skgWenz),
         1,
         0,
         0,
         0,
         true,
         5,
         augen70,
         {15, -5, -5, -5},
         "Wenz (gewonnen) 5",
         "",
         skstWon},
        {"a Rufspiel lost with Re",
         Game(skgRufspiel, E),
         2,
         4,
         2,
         0,
         true,
         0,
         augen60,
         {4, -4, 4, -4},
         "Eichel-Rufspiel (verloren) 1 - Kontra 2 - Re 4",
         "Anna und Carla gewinnen mit 60 Augen.\r\rEichel-Rufspiel (verloren) 1 - Kontra 2 - Re 4",
         skstLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counters and piles must start afresh, or the check for exactly one raised counter would
        // also see earlier cases.
        Reset();
        SchafkopfState& st = SchafkopfSt();
        st.options.laufende = c.laufendeOption;
        st.options.soloValue = c.soloValue;
        StartPlay(c.game, c.declarer);
        // Playing the called ace is what makes the partner known to the table. Games without a
        // partner have 0 here and skip it.
        if (c.partner)
            Play(c.partner, K(A, c.game.suit));
        st.kontraLevel = c.kontra;
        // Set after StartPlay, since choosing a game counts the Laufende from the hands and would
        // overwrite the case's number.
        st.laufende[c.declarer - 1] = c.laufende;
        // Takes the lowest seat on the other side: declarer 1 with partner 3 gives seat 2. A
        // partner of 0 matches no seat.
        int opponent = 1;
        while (opponent == c.declarer || opponent == c.partner)
            ++opponent;
        // The opponent gets whatever the declarer did not win, so the two piles make up the whole
        // deck and its 120 Augen.
        std::vector<TKarte> rest;
        for (TKarte card : Deck32()) {
            bool taken = false;
            for (TKarte t : c.declarerWon)
                taken = taken || ksame(t, card);
            if (!taken)
                rest.push_back(card);
        }
        SetPile(c.declarer + 6, c.declarerWon);
        SetPile(opponent + 6, rest);

        TGameResult r;
        SchafkopfScoreDeal(r);
        for (int seat = 1; seat <= 4; ++seat)
            EXPECT_EQ(r.scores[seat], c.scores[size_t(seat - 1)]) << "seat " << seat;
        EXPECT_EQ(Sum(r), 0);
        EXPECT_EQ(r.rowText, c.shortText);
        if (!c.longText.empty()) {
            EXPECT_EQ(r.message, c.longText);
        }
        // The flag follows the declarer's own points: 1 for a gain, 0 for a loss.
        EXPECT_EQ(r.flag, c.scores[size_t(c.declarer - 1)] > 0 ? 1 : 0);
        // Exactly one of the five counters may go up per deal.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(st.stats[k], k == c.stat ? 1 : 0) << "counter " << k;
    }
}

TEST_F(Scoring, RamschLoserByAugenThenTricksTrumpsAndBestCard) {
    struct Case {
        const char* name;
        // The cases tie one criterion more each time. First 21, 25 and 4 Augen; then 11 each, with
        // eight cards (two tricks) against three; then one trick each, with three Herz trumps
        // against none; last one trump each, where the Herz-8 beats the Herz-7 and its owner
        // loses.
        std::vector<TKarte> won[4];
        int loser;
        std::string shortText;
    } cases[] = {
        {"most Augen",
         {{K(A, E), K(Z, E), K(rkSeven, E), K(rkEight, E)},
          {K(A, G), K(Z, G), K(Kg, G), K(rkNine, G)},
          {K(Kg, S), K(rkSeven, S), K(rkEight, S), K(rkNine, S)},
          {}},
         2,
         "Ramsch 25"},
        {"equal Augen: more tricks",
         {{K(A, E), K(rkSeven, E), K(rkEight, E), K(rkNine, E), K(rkSeven, G), K(rkEight, G), K(rkNine, G),
           K(rkSeven, S)},
          {},
          {K(A, G), K(rkEight, S), K(rkNine, S)},
          {}},
         1,
         "Ramsch 11"},
        {"equal Augen and tricks: more trumps",
         {{},
          {K(rkSeven, H), K(rkEight, H), K(rkNine, H), K(A, E)},
          {},
          {K(A, G), K(rkSeven, E), K(rkEight, E), K(rkNine, E)}},
         2,
         "Ramsch 11"},
        {"equal Augen, tricks and trumps: the better card",
         {{K(rkSeven, H), K(A, E), K(rkSeven, E), K(rkEight, E)},
          {},
          {},
          {K(rkEight, H), K(A, G), K(rkSeven, G), K(rkEight, G)}},
         4,
         "Ramsch 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StartPlay(Game(skgRamsch), 0);
        for (int seat = 1; seat <= 4; ++seat)
            SetPile(seat + 6, c.won[seat - 1]);
        TGameResult r;
        SchafkopfScoreDeal(r);
        // The loser pays 2 to each of the other three, hence -6.
        for (int seat = 1; seat <= 4; ++seat)
            EXPECT_EQ(r.scores[seat], seat == c.loser ? -6 : 2) << "seat " << seat;
        EXPECT_EQ(Sum(r), 0);
        EXPECT_EQ(r.rowText, c.shortText);
        // The message has to open with the loser's name, so the text up to the first space is
        // compared.
        EXPECT_EQ(r.message.substr(0, r.message.find(' ')), cg.seatNames[c.loser]);
        EXPECT_EQ(SchafkopfSt().stats[skstNoGameOrRamsch], 1);
    }
}

TEST_F(Scoring, NobodyPlayed) {
    // No game has been started and the cards lie in a hand, not in a won pile, so the deal is
    // worth 0 for all four seats but is still counted.
    SetPile(1, DeckWithout({}));
    TGameResult r;
    SchafkopfScoreDeal(r);
    EXPECT_EQ(r.message, "Niemand will spielen.");
    EXPECT_EQ(r.rowText, "Kein Spiel");
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(r.scores[seat], 0);
    EXPECT_EQ(SchafkopfSt().stats[skstNoGameOrRamsch], 1);
}

}  // namespace
