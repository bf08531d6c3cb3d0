// Jass's Weis: finding them in a dealt hand, their comparison keys and texts, the end of a
// comparison level (a tie at the random level is drawn again), and Stöck.
#include "platform/encoding.h"
#include "tests/jass/jasstest.h"

namespace {

constexpr int kClubs = 1, kSpades = 2, kHearts = 3, kDiamonds = 4;

class Weis : public JassTest {
protected:
    static void Dealt(int seat, const std::vector<TKarte>& cards) { JassSt().dealtHand[seat] = HandOf(cards); }
    // Searches the seat's dealt hand for one kind, named by its points: 20, 50, 100, 150 or 200.
    // The cards come back in the order they were found, and the tests compare that order too. An
    // empty list means no such Weis.
    static std::vector<TKarte> Find(int seat, int kind) {
        THand h;
        JassFindWeis(seat, kind, h);
        return PlainCardsOf(h);
    }
};

TEST_F(Weis, RunsAndFourOfAKindByKindAndDirection) {
    // Five hearts in a row, seven to jack, beside four cards that form no run: king and ace of
    // diamonds are only two. One hand thus serves the kinds 100, 50 and 20.
    const std::vector<TKarte> run = {C(rkSeven, kHearts), C(rkEight, kHearts),  C(rkNine, kHearts),
                                     C(rkTen, kHearts),   C(rkJack, kHearts),   C(rkAce, kClubs),
                                     C(rkSix, kSpades),   C(rkKing, kDiamonds), C(rkAce, kDiamonds)};
    const std::vector<TKarte> fourFour = {C(rkQueen, 1), C(rkQueen, 2), C(rkQueen, 3), C(rkQueen, 4), C(rkAce, 1),
                                          C(rkAce, 2),   C(rkAce, 3),   C(rkAce, 4),   C(rkSix, 1)};
    const std::vector<TKarte> jacksNines = {C(rkJack, 1), C(rkJack, 2), C(rkJack, 3), C(rkJack, 4), C(rkNine, 1),
                                            C(rkNine, 2), C(rkNine, 3), C(rkNine, 4), C(rkSix, 1)};
    struct Case {
        const char* what;
        int type;
        const std::vector<TKarte>* hand;
        int kind;
        std::vector<TKarte> cards;
    } cases[] = {
        {"a five-card run is 100",
         kSpades,
         &run,
         100,
         {C(rkJack, kHearts), C(rkTen, kHearts), C(rkNine, kHearts), C(rkEight, kHearts), C(rkSeven, kHearts)}},
        {"its top four are 50",
         kSpades,
         &run,
         50,
         {C(rkJack, kHearts), C(rkTen, kHearts), C(rkNine, kHearts), C(rkEight, kHearts)}},
        {"its top three are 20", kSpades, &run, 20, {C(rkJack, kHearts), C(rkTen, kHearts), C(rkNine, kHearts)}},
        {"Undenufe counts from the six: 50",
         jgUndenufe,
         &run,
         50,
         {C(rkSeven, kHearts), C(rkEight, kHearts), C(rkNine, kHearts), C(rkTen, kHearts)}},
        {"Undenufe: 20", jgUndenufe, &run, 20, {C(rkSeven, kHearts), C(rkEight, kHearts), C(rkNine, kHearts)}},
        {"no four jacks", kSpades, &run, 200, {}},
        {"four aces win over four queens under Obenabe",
         jgObenabe,
         &fourFour,
         100,
         {C(rkAce, 1), C(rkAce, 2), C(rkAce, 3), C(rkAce, 4)}},
        {"under Undenufe aces do not count",
         jgUndenufe,
         &fourFour,
         100,
         {C(rkQueen, 1), C(rkQueen, 2), C(rkQueen, 3), C(rkQueen, 4)}},
        {"no run in four of a kind", jgObenabe, &fourFour, 20, {}},
        {"four jacks", kHearts, &jacksNines, 200, {C(rkJack, 1), C(rkJack, 2), C(rkJack, 3), C(rkJack, 4)}},
        {"four nines", kHearts, &jacksNines, 150, {C(rkNine, 1), C(rkNine, 2), C(rkNine, 3), C(rkNine, 4)}},
        {"four nines are no 100", kHearts, &jacksNines, 100, {}},
    };
    for (const Case& c : cases) {
        // The game has to be set before the search, as it decides which end of a run counts. Of
        // the same five hearts a 50 is jack to eight with spades as trumps, but seven to ten under
        // Undenufe.
        Game(c.type);
        Dealt(2, *c.hand);
        EXPECT_EQ(Find(2, c.kind), c.cards) << c.what;
        // The yes-or-no query must agree with the search: it is true exactly where cards are
        // expected.
        EXPECT_EQ(JassHasWeis(2, c.kind), !c.cards.empty()) << c.what;
    }
    // Finding Weis leaves the trick's order in force.
    Game(kSpades);
    Dealt(2, run);
    Find(2, 50);
    EXPECT_EQ(prlwert(C(rkJack, kSpades)), 3060);
}

TEST_F(Weis, OfTwoEqualRunsTheLowerSuitNumberIsTheBest) {
    Game(kDiamonds);
    // Two runs of equal length and rank, seven to nine, in hearts (3) and spades (2). The hearts
    // come first in the hand, so the spades win by suit number and not by position.
    const THand hand = HandOf({C(rkSeven, kHearts), C(rkEight, kHearts), C(rkNine, kHearts), C(rkSeven, kSpades),
                                    C(rkEight, kSpades), C(rkNine, kSpades), C(rkAce, kClubs)});
    THand best;
    EXPECT_EQ(JassLongestRun(hand, best), 3);
    EXPECT_EQ(PlainCardsOf(best), (std::vector<TKarte>{C(rkNine, kSpades), C(rkEight, kSpades), C(rkSeven, kSpades)}));
    // A higher top card wins over the lower suit number.
    const THand higher = HandOf({C(rkSeven, kSpades), C(rkEight, kSpades), C(rkNine, kSpades), C(rkEight, kHearts),
                                      C(rkNine, kHearts), C(rkTen, kHearts)});
    JassLongestRun(higher, best);
    EXPECT_TRUE(ksame(best.k(1), C(rkTen, kHearts)));
    // Without neighbouring cards the longest run is a single card, so the length is 1 and not 0.
    EXPECT_EQ(JassLongestRun(HandOf({C(rkSix, 1), C(rkAce, 2)}), best), 1) << "no run";
    // Neighbours count in both directions but must share the suit, and the row does not close into
    // a ring: the ace is not next to the six.
    EXPECT_TRUE(JassIsNextInRun(C(rkTen, 1), C(rkNine, 1)));
    EXPECT_TRUE(JassIsNextInRun(C(rkTen, 1), C(rkJack, 1)));
    EXPECT_FALSE(JassIsNextInRun(C(rkTen, 1), C(rkJack, 2)));
    EXPECT_FALSE(JassIsNextInRun(C(rkAce, 1), C(rkSix, 1)));
}

// Each level asks one question, and the higher key is better. Level 1 is the length (3 against 4),
// level 2 the rank (king 80, ace 90), level 3 gives 1 to a run in trumps, level 4 favours the
// earlier announcer, and level 5 is a random draw.
TEST_F(Weis, KeysLevelByLevel) {
    Game(kHearts);
    JassSt().firstSeat = 2;
    const THand trumpRun = HandOf({C(rkKing, kHearts), C(rkQueen, kHearts), C(rkJack, kHearts)});
    const THand sideRun = HandOf({C(rkAce, kClubs), C(rkKing, kClubs), C(rkQueen, kClubs), C(rkJack, kClubs)});
    // Four of a kind gets 0 at the trump level, although the queen of trumps is among its cards.
    const THand queens = HandOf({C(rkQueen, 1), C(rkQueen, 2), C(rkQueen, 3), C(rkQueen, 4)});
    JassSt().weisHand[4] = sideRun;
    JassSt().weisHand[1] = trumpRun;
    struct Case {
        const THand* hand;
        int level, seat, key;
    } cases[] = {
        {&trumpRun, 1, 1, 3},
        {&sideRun, 1, 4, 4},
        {&trumpRun, 2, 1, 80},
        {&sideRun, 2, 4, 90},
        {&trumpRun, 3, 1, 1},
        {&sideRun, 3, 4, 0},
        {&queens, 3, 1, 0},
        // Seat 2 chose the game and announces first; play goes on to 1, then 4.
        {&sideRun, 4, 2, 9},
        {&trumpRun, 4, 1, 8},
        {&sideRun, 4, 4, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JassWeisKey(*c.hand, c.level, c.seat), c.key) << "level " << c.level << " seat " << c.seat;
    // The rank values follow the trick's direction: a Slalom's second trick counts from the six.
    Game(jgSlalomObenabe, 1);
    // The same run that had 80 with hearts as trumps drops to 40 once the direction is turned.
    EXPECT_EQ(JassWeisKey(trumpRun, 2, 1), 40);
    // Returns a value that depends on the range asked for: the 42 expected below comes out only
    // for a range of 100.
    JassServices().Random = [](int range) { return range - 58; };
    EXPECT_EQ(JassWeisKey(trumpRun, 5, 1), 42);
}

TEST_F(Weis, ATieAtTheRandomLevelIsDrawnAgainUntilItBreaks) {
    JassState& st = JassSt();
    st.bestWeis = 50;
    // The level ends look only at seats whose value equals bestWeis. With 20 against 50 this seat
    // stays out, and its value must survive the comparison unchanged.
    st.weisValue[1] = 20;  // a lower announcement never takes part
    st.weisValue[2] = 50;
    st.weisValue[4] = 50;
    st.contenders = 2;
    st.weisStage = 0;
    // Levels 1..4 equal: the comparison moves on level by level.
    for (int level = 1; level <= 4; ++level) {
        // Equal keys leave both seats in the contest: the call returns 2 and raises the stage by
        // one, from 0 to 4 over the loop.
        st.weisKey[2] = st.weisKey[4] = 7;
        EXPECT_EQ(JassWeisLevelEnd(), 2);
        EXPECT_EQ(st.weisStage, level);
    }
    // The random level: equal draws three times, then a difference.
    const int draws[] = {42, 42, 42, 42, 42, 42, 13, 77};
    int next = 0;
    JassServices().Random = [&](int) { return draws[next++]; };
    int rounds = 0;
    while (st.contenders > 1 && rounds < 10) {
        ++rounds;
        // The order of the seats fixes who gets which draw, and each seat still level with the
        // best draws once per round.
        for (int seat : {2, 4})
            if (st.weisValue[seat] == st.bestWeis)
                st.weisKey[seat] = JassWeisKey(st.weisHand[seat], st.weisStage + 1, seat);
        JassWeisLevelEnd();
        EXPECT_LE(st.weisStage, 4) << "no level after the random one";
    }
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(st.contenders, 1);
    EXPECT_EQ(st.weisValue[4], 50);
    // Losing sets the seat's value to 0. It then no longer equals bestWeis, which is how a beaten
    // seat drops out of later levels.
    EXPECT_EQ(st.weisValue[2], 0);
    EXPECT_EQ(st.weisValue[1], 20);
}

// The styles tell more and more about the same Weis: style 1 names just the length, style 2 adds
// the top rank, style 3 its suit as well, and style 5 lists the cards. Style 4 speaks of the order
// of announcing instead, so it needs the first seat set here.
TEST_F(Weis, TextsInEveryStyle) {
    Game(kSpades);
    JassSt().firstSeat = 1;
    const THand run = HandOf({C(rkJack, kHearts), C(rkTen, kHearts), C(rkNine, kHearts), C(rkEight, kHearts)});
    const THand five =
        HandOf({C(rkAce, kClubs), C(rkKing, kClubs), C(rkQueen, kClubs), C(rkJack, kClubs), C(rkTen, kClubs)});
    const THand aces = HandOf({C(rkAce, 1), C(rkAce, 2), C(rkAce, 3), C(rkAce, 4)});
    const THand kings = HandOf({C(rkKing, 1), C(rkKing, 2), C(rkKing, 3), C(rkKing, 4)});
    JassSt().weisHand[3] = run;
    // The card labels are taken from RankShortName instead of being written out, so the test
    // checks how they are joined and not how a card is spelled.
    const std::string labels = RankShortName(C(rkJack, kHearts)) + " " + RankShortName(C(rkTen, kHearts)) + " " +
                               RankShortName(C(rkNine, kHearts)) + " " + RankShortName(C(rkEight, kHearts));
    // The short form separates with commas and drops the first character of each label after the
    // first one.
    const std::string compact = RankShortName(C(rkJack, kHearts)) + "," + RankShortName(C(rkTen, kHearts)).substr(1) +
                                "," + RankShortName(C(rkNine, kHearts)).substr(1) + "," +
                                RankShortName(C(rkEight, kHearts)).substr(1);
    struct Case {
        const THand* hand;
        int style, seat;
        std::string text;
    } cases[] = {
        {&run, 1, 3, "Vierblatt"},
        {&five, 1, 3, plat::W1252("Fünfblatt")},
        {&run, 2, 3, "Vierblatt mit Bube"},
        {&run, 3, 3, "Vierblatt mit Rosen Bube"},
        {&run, 4, 3, "Als 2. angesagt"},
        {&run, 5, 3, "Vierblatt " + labels},
        {&aces, 5, 3, "Vier Asse"},
        {&kings, 7, 3, plat::W1252("Vier Könige")},
        {&run, 55, 3, compact},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JassWeisText(*c.hand, c.style, c.seat), c.text) << c.style;
}

TEST_F(Weis, StoeckScoresWhenTheSecondOfQueenAndKingIsPlayed) {
    std::vector<std::string> said;
    // Records text, seat and kind of each announcement, so that its moment and its number can be
    // checked.
    JassServices().PlayVoice = [&](const std::string& text, int seat, int kind) {
        said.push_back(text + "/" + std::to_string(seat) + "/" + std::to_string(kind));
    };
    JassState& st = JassSt();
    Game(kHearts);
    // The king of a side suit while the queen is still held, later the queen.
    SetPile(2, {C(rkQueen, kSpades), C(rkSix, kClubs)});
    JassStoeckCheck(2, C(rkKing, kSpades));
    // The state goes from 0 to 1 with the first card, which brings no points yet, and to 2 with
    // the second, which brings the 20. Spades are a side suit here, so the pair counts outside
    // trumps as well.
    EXPECT_EQ(st.stoeck[2][kSpades], 1);
    EXPECT_EQ(st.stoeckPending[2], 0);
    SetPile(2, {C(rkSix, kClubs)});
    JassStoeckCheck(2, C(rkQueen, kSpades));
    EXPECT_EQ(st.stoeckPending[2], 20);
    EXPECT_EQ(st.stoeck[2][kSpades], 2);
    // A single announcement after both cards: the first one is played without a word, so the
    // opponents learn nothing from it.
    EXPECT_EQ(said, std::vector<std::string>{plat::W1252("Stöck") + "/2/1"});
    // The queen played after the king has gone: nothing.
    SetPile(3, {C(rkSix, kClubs)});
    JassStoeckCheck(3, C(rkQueen, kDiamonds));
    // With neither a noted first card nor the king in hand, the queen alone starts nothing and the
    // state stays at 0.
    EXPECT_EQ(st.stoeck[3][kDiamonds], 0);
    EXPECT_EQ(st.stoeckPending[3], 0);
    // With the option off nothing is noted.
    st.options.stoeck = false;
    // Seat 4 still holds the king, so with the option on this queen would be noted as the first
    // card.
    SetPile(4, {C(rkKing, kClubs)});
    JassStoeckCheck(4, C(rkQueen, kClubs));
    EXPECT_EQ(st.stoeck[4][kClubs], 0);
    EXPECT_EQ(said.size(), 1u);
}

}  // namespace
