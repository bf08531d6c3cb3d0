/*
 * Checks which side a seat is shown on as a Schafkopf deal goes on, both for the open table
 * (viewer 0) and from the seats' own views. The tests deal hands into piles 1 to 4, start a game,
 * then play cards or report a Kontra and read the codes again: 10 for the declarer's side, 11
 * against it, 9 for not known yet, 0 for no parties. Hands come before StartPlay because the
 * holder of the called ace knows its side from the first moment. The last tests cover guessed
 * codes and arguments out of range.
 */
#include <string>

#include "core/results.h"
#include "framework/qlxerrors.h"
#include "tests/schafkopf/skftest.h"
#include "tests/support/fakes.h"

namespace {

constexpr int E = 1, G = 2, S = 4;  // Eichel, Gras, Schellen
constexpr int O = rkQueen, A = rkAce, Z = rkTen;

using Parties = SchafkopfTest;

// Index 0 of the result is seat 1, so {10, 9, 9, 9} means that seat 1 is the declarer and the
// viewer cannot place the other three.
std::vector<int> Known(int viewer) {
    std::vector<int> v;
    for (int seat = 1; seat <= 4; ++seat)
        v.push_back(schafkopfpartei(seat, viewer));
    return v;
}

TEST_F(Parties, RufspielPartnerRevealedByTheCalledAce) {
    // Seat 1 calls the Gras-Sau, which seat 3 holds.
    SetPile(1, {K(O, E), K(A, E)});
    SetPile(2, {K(A, S)});
    SetPile(3, {K(A, G), K(Z, G)});
    SetPile(4, {K(O, S)});
    StartPlay(Game(skgRufspiel, G), 1);
    EXPECT_TRUE(schafkopfanyunknown());
    EXPECT_TRUE(schafkopfpartyopen());
    EXPECT_EQ(Known(0), (std::vector<int>{10, 9, 9, 9}));
    // Each seat knows its own party from the start: the partner's view is complete, an
    // opponent's knows only itself.
    EXPECT_EQ(Known(3), (std::vector<int>{10, 11, 10, 11}));
    // Without the ace, seat 2 must be against seat 1, but it cannot tell whether seat 3 or seat 4
    // is the partner.
    EXPECT_EQ(Known(2), (std::vector<int>{10, 11, 9, 9}));
    EXPECT_EQ(Known(4), (std::vector<int>{10, 9, 9, 11}));

    Play(2, K(A, S));  // any other card reveals nothing
    EXPECT_EQ(Known(0), (std::vector<int>{10, 9, 9, 9}));
    Play(3, K(A, G));
    // The ace settles all four seats at once: its player joins the declarer, the two left over are
    // the opponents, and the five views agree.
    for (int viewer = 0; viewer <= 4; ++viewer)
        EXPECT_EQ(Known(viewer), (std::vector<int>{10, 11, 10, 11})) << "view " << viewer;
    EXPECT_FALSE(schafkopfanyunknown());
    EXPECT_FALSE(SchafkopfSt().declarerAlone);
}

// An announcer who holds the called ace has no partner. The others cannot know this until the ace
// falls; from then on the deal counts as one against three.
TEST_F(Parties, AnnouncerPlayingHisOwnCalledAceScoresAsASolo) {
    SetPile(1, {K(A, G), K(Z, G)});
    SetPile(2, {K(O, E)});  // no Laufende for the announcer
    StartPlay(Game(skgRufspiel, G), 1);
    EXPECT_EQ(SchafkopfSt().laufende[0], 0);
    EXPECT_EQ(Known(2), (std::vector<int>{10, 11, 9, 9}));  // a seat without the ace sees itself against
    Play(1, K(A, G));
    SchafkopfState& st = SchafkopfSt();
    EXPECT_TRUE(st.declarerAlone);
    EXPECT_TRUE(schafkopfpartyfixed());
    EXPECT_EQ(st.lonePlayer, 1);
    for (int viewer = 0; viewer <= 4; ++viewer)
        EXPECT_EQ(Known(viewer), (std::vector<int>{10, 11, 11, 11})) << "view " << viewer;

    SetPile(1, {});
    // Won cards lie in the pile of the seat number plus 6. These make 44 + 20 + 4 + 2 = 70 Augen,
    // a plain win.
    SetPile(7, {K(A, E), K(A, G), K(rkAce, 3), K(A, S), K(Z, E), K(Z, G), K(rkKing, E), K(rkJack, E)});  // 70
    SetPile(8, {K(Z, S)});
    TGameResult r;
    SchafkopfScoreDeal(r);
    // The Rufspiel value of 1 is collected from three opponents, hence 3, where a pair would get 1
    // each.
    EXPECT_EQ(r.scores[1], 3);
    for (int seat = 2; seat <= 4; ++seat)
        EXPECT_EQ(r.scores[seat], -1);
}

TEST_F(Parties, SoloPartiesAreFixedAndKontraGoesToTheOthers) {
    StartPlay(Game(skgFarbsolo, S), 2);
    EXPECT_TRUE(schafkopfpartyfixed());
    for (int viewer = 0; viewer <= 4; ++viewer)
        EXPECT_EQ(Known(viewer), (std::vector<int>{11, 10, 11, 11}));
    SchafkopfState& st = SchafkopfSt();
    struct Case {
        int step, level;
        bool kontra, re;
        // Index is seat - 1, so the declarer, seat 2, is at index 1.
        bool allowed[4];
    } cases[] = {
        {1, 0, true, true, {true, false, true, true}},      // first pass: Kontra for the opponents
        {8, 0, false, true, {false, false, false, false}},  // Kontra switched off
        {8, 1, true, true, {false, false, false, false}},   // a Kontra stands: no second one
        {9, 1, true, true, {false, true, false, false}},    // second pass: Re for the declarer
        {9, 0, true, true, {false, false, false, false}},   // no Re without a Kontra
        {9, 1, true, false, {false, false, false, false}},  // Re switched off
    };
    // Each case sets all four inputs, so nothing carries over from the one before.
    for (const Case& c : cases) {
        cg.gs.step = c.step;
        st.kontraLevel = c.level;
        st.options.kontra = c.kontra;
        st.options.re = c.re;
        for (int seat = 1; seat <= 4; ++seat)
            EXPECT_EQ(schafkopfkontraallowed(seat), c.allowed[seat - 1]) << "step " << c.step << " seat " << seat;
    }
}

TEST_F(Parties, KontraInARufspielShowsTheSide) {
    SetPile(4, {K(A, E)});
    StartPlay(Game(skgRufspiel, E), 2);
    cg.gs.step = 1;
    EXPECT_TRUE(schafkopfkontraallowed(1));   // sees itself against the announcer
    EXPECT_FALSE(schafkopfkontraallowed(4));  // holds the called ace
    // The second argument is the seat. Its Kontra puts it against the announcer for the whole
    // table, while seats 3 and 4 stay at 9 because either could still be the partner.
    schafkopfpartyevent(4, 1);
    EXPECT_EQ(Known(0), (std::vector<int>{11, 10, 9, 9}));
    schafkopfpartyevent(4, 3);  // two against: the fourth seat is the partner
    EXPECT_EQ(Known(0), (std::vector<int>{11, 10, 11, 10}));
}

// Code 0 is distinct from the unknown 9, so a deal without sides does not count as having
// something left to reveal.
TEST_F(Parties, RamschHasNoParties) {
    StartPlay(Game(skgRamsch), 0);
    for (int viewer = 0; viewer <= 4; ++viewer)
        EXPECT_EQ(Known(viewer), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(schafkopfanyunknown());
}

TEST_F(Parties, GuessedCodeStandsInForAnUnknownOne) {
    StartPlay(Game(skgRufspiel, G), 1);
    // views is indexed by viewer but guessed by seat - 1, so this is viewer 2's guess about seat
    // 4. parteievt returns it where schafkopfpartei still answers 9.
    SchafkopfSt().views[2].guessed[3] = 10;
    EXPECT_EQ(parteievt(4, 2), 10);
    EXPECT_EQ(schafkopfpartei(4, 2), 9);
    EXPECT_EQ(parteievt(1, 2), 10);
}

TEST_F(Parties, OutOfRangeSeatOrViewer) {
    // Declared before the app and therefore destroyed after it, so the folder outlives the app
    // that runs in it.
    TempProgramFolder folder;
    auto app = MakeTestApp(false);
    StartPlay(Game(skgFarbsolo, S), 2);
    // parteievt answers a bad seat or viewer with 9 and a log entry, whereas schafkopfpartei
    // throws. Viewer 0 is valid, seat 0 is not.
    EXPECT_EQ(parteievt(0, 1), 9);
    EXPECT_EQ(parteievt(1, 5), 9);
    const std::string log = folder.Read("proto3.txt");
    EXPECT_NE(log.find("ACHTUNG! schafkopf.parteievt: Bereichsfehler spinr,viewnr: 0,1"), std::string::npos);
    EXPECT_NE(log.find("ACHTUNG! schafkopf.parteievt: Bereichsfehler spinr,viewnr: 1,5"), std::string::npos);
    EXPECT_THROW(schafkopfpartei(5, 0), ERangeError);
    EXPECT_THROW(schafkopfpartei(1, -1), ERangeError);
}

}  // namespace
