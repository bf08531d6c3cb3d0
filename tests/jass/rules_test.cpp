// Jass's card orders, card points, follow rules and trick winners.
#include <numeric>

#include "tests/jass/jasstest.h"

namespace {

// Checks Jass's rules by setting up a game type and a trick through the fixture and asking the
// rule functions for orders, points, legal cards and winners. The suit numbers serve as game types
// too: type kHearts is the game with hearts as trumps. Most tests walk a table of cases, and those
// that lay tricks reset the shared state for each case, since cards and hands would otherwise
// carry over.
constexpr int kClubs = 1, kSpades = 2, kHearts = 3, kDiamonds = 4;

// Each list runs from the strongest rank to the weakest, and only neighbours are compared: nine
// ranks give eight comparisons, enough to fix the whole order. The two hearts-trump cases show
// that jack and nine rise to the top in the trump suit alone.
TEST_F(JassTest, EachGameTypeOrdersASuitItsOwnWay) {
    struct Case {
        int type;
        int suit;
        std::vector<int> highToLow;
    } cases[] = {
        {kHearts, kHearts, {rkJack, rkNine, rkAce, rkKing, rkQueen, rkTen, rkEight, rkSeven, rkSix}},
        {kHearts, kClubs, {rkAce, rkKing, rkQueen, rkJack, rkTen, rkNine, rkEight, rkSeven, rkSix}},
        {jgObenabe, kHearts, {rkAce, rkKing, rkQueen, rkJack, rkTen, rkNine, rkEight, rkSeven, rkSix}},
        {jgUndenufe, kHearts, {rkSix, rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce}},
        {jgSlalomUndenufe, kSpades, {rkSix, rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce}},
    };
    for (const Case& c : cases) {
        Game(c.type);
        for (size_t i = 1; i < c.highToLow.size(); ++i)
            EXPECT_TRUE(mehrwertn(C(c.highToLow[i - 1], c.suit), C(c.highToLow[i], c.suit)))
                << "type " << c.type << " rank " << c.highToLow[i - 1];
    }
    // Trumps stand above every other card; the jack and nine of trumps on top of them.
    Game(kDiamonds);
    // These exact values are pinned, so a change to how the order is computed fails here even if
    // the ranking stays the same.
    EXPECT_EQ(prlwert(C(rkJack, kDiamonds)), 3060);
    EXPECT_EQ(prlwert(C(rkNine, kDiamonds)), 2040);
    // The lowest trump against the highest card of a side suit covers the narrowest gap between
    // the two groups.
    EXPECT_TRUE(mehrwertn(C(rkSix, kDiamonds), C(rkAce, kClubs)));
    // The display table is filled only when asked for.
    JassBuildCardOrder(true, true, false);
    // Diamonds are still trumps here, so the six of clubs is a side card. It has a different value
    // in each table, so mixing up the two would show.
    EXPECT_EQ(CardOrderTable2.at(kClubs, rkSix), 390);
    EXPECT_EQ(CardOrderTable.at(kClubs, rkSix), 310);
}

// With trumps, the trump suit counts 62 (20 + 14 + 11 + 10 + 4 + 3) and each other suit 30, so 62
// + 3 * 30 = 152. Without trumps the eights count 8 each, which makes 38 a suit and 4 * 38 = 152.
TEST_F(JassTest, ADealHolds152CardPointsInEveryGameType) {
    const THand deck = HandOf(Deck36());
    for (int type :
         {1, 2, 3, 4, int(jgObenabe), int(jgUndenufe), int(jgSlalom), int(jgSlalomObenabe), int(jgSlalomUndenufe)}) {
        Game(type);
        EXPECT_EQ(JassHandPoints(deck), 152) << type;
    }
    // The rows pick the cards whose worth depends on the game: the jack falls from 20 to 2 outside
    // trumps, the eight rises from 0 to 8 without trumps, and six and ace trade 11 and 0 in
    // Undenufe.
    struct Points {
        int type;
        TKarte card;
        int points;
    } table[] = {
        {kSpades, C(rkJack, kSpades), 20},   {kSpades, C(rkNine, kSpades), 14},   {kSpades, C(rkJack, kHearts), 2},
        {kSpades, C(rkEight, kHearts), 0},   {jgObenabe, C(rkEight, kHearts), 8}, {jgObenabe, C(rkSix, kHearts), 0},
        {jgUndenufe, C(rkSix, kHearts), 11}, {jgUndenufe, C(rkAce, kHearts), 0},  {jgSlalom, C(rkEight, 1), 8},
        {jgSlalomUndenufe, C(rkSix, 1), 11}, {jgSlalomObenabe, C(rkAce, 1), 11},
    };
    for (const Points& p : table) {
        // JassCardPoints is given only the card, so the game has to be set before each row.
        Game(p.type);
        EXPECT_EQ(JassCardPoints(p.card), p.points) << p.type << " " << int(p.card.rank);
    }
}

// The follow rules, judged against the hand of the seat on turn.
TEST_F(JassTest, FollowRulesWithTheTrumpJackAndNoUndertrumping) {
    // Each case asks about one card of the hand. Where a trump lies on a led club, for example,
    // the eight of hearts is winning: the nine may go over it, but the seven is refused while the
    // six of clubs can still be played.
    struct Case {
        const char* what;
        int type;
        std::vector<TKarte> trick;  // played by seats 1, 2, ...
        std::vector<TKarte> hand;
        TKarte card;
        bool allowed;
    } cases[] = {
        {"the trump jack alone need not follow trumps",
         kHearts,
         {C(rkAce, kHearts)},
         {C(rkJack, kHearts), C(rkAce, kClubs)},
         C(rkAce, kClubs),
         true},
        {"with another trump a trump must follow",
         kHearts,
         {C(rkAce, kHearts)},
         {C(rkJack, kHearts), C(rkSix, kHearts), C(rkAce, kClubs)},
         C(rkAce, kClubs),
         false},
        {"... and either trump may",
         kHearts,
         {C(rkAce, kHearts)},
         {C(rkJack, kHearts), C(rkSix, kHearts), C(rkAce, kClubs)},
         C(rkSix, kHearts),
         true},
        {"no trump: anything on a trump lead",
         kHearts,
         {C(rkAce, kHearts)},
         {C(rkAce, kClubs), C(rkSix, kSpades)},
         C(rkSix, kSpades),
         true},
        {"the led suit must be followed",
         kHearts,
         {C(rkTen, kClubs)},
         {C(rkSix, kClubs), C(rkAce, kSpades)},
         C(rkAce, kSpades),
         false},
        {"a trump may be played holding the led suit",
         kHearts,
         {C(rkTen, kClubs)},
         {C(rkSix, kClubs), C(rkSeven, kHearts)},
         C(rkSeven, kHearts),
         true},
        {"a higher trump over the winning trump",
         kHearts,
         {C(rkTen, kClubs), C(rkEight, kHearts)},
         {C(rkSix, kClubs), C(rkNine, kHearts), C(rkSeven, kHearts)},
         C(rkNine, kHearts),
         true},
        {"a lower trump is refused",
         kHearts,
         {C(rkTen, kClubs), C(rkEight, kHearts)},
         {C(rkSix, kClubs), C(rkNine, kHearts), C(rkSeven, kHearts)},
         C(rkSeven, kHearts),
         false},
        {"void in the led suit: anything",
         kHearts,
         {C(rkTen, kClubs)},
         {C(rkAce, kSpades), C(rkSix, kDiamonds)},
         C(rkSix, kDiamonds),
         true},
        {"an empty trick: anything", kHearts, {}, {C(rkAce, kSpades), C(rkSix, kHearts)}, C(rkAce, kSpades), true},
        {"no trumps under Obenabe: the suit is followed",
         jgObenabe,
         {C(rkTen, kHearts)},
         {C(rkSix, kHearts), C(rkAce, kClubs)},
         C(rkAce, kClubs),
         false},
    };
    for (const Case& c : cases) {
        // Play only appends, so without a reset the cards of the case before would still lie in
        // the trick.
        Reset();
        Game(c.type);
        int seat = 1;
        for (TKarte k : c.trick)
            Play(seat++, k);
        // JassFollowsLead takes the card alone and judges it against this stored hand, which Reset
        // has just cleared.
        JassSt().currentHand = HandOf(c.hand);
        EXPECT_EQ(JassFollowsLead(c.card), c.allowed) << c.what;
    }
}

// Seat 3 holds only the six and seven of hearts under a winning jack. Refusing lower trumps would
// leave it no card at all, so both become legal.
TEST_F(JassTest, ASeatWithOnlyLowerTrumpsMayPlayItsWholeHand) {
    Game(kHearts);
    Play(1, C(rkAce, kClubs));
    Play(2, C(rkJack, kHearts));
    SetPile(3, {C(rkSix, kHearts), C(rkSeven, kHearts)});
    THand legal;
    JassLegalCardsOf(3, 3, legal);
    EXPECT_EQ(legal.anz, 2);
    // With a club in the hand only the club is legal.
    SetPile(3, {C(rkSix, kHearts), C(rkSix, kClubs), C(rkSeven, kHearts)});
    // The same legal hand is filled again: the two hearts from the first call must be gone, not
    // added to.
    JassLegalCardsOf(3, 3, legal);
    EXPECT_EQ(PlainCardsOf(legal), std::vector<TKarte>{C(rkSix, kClubs)});
    // Leading: every card, and the pile comes back sorted by the trick's order.
    JassSt().trick = THand();
    // The call below names no seat 3, so the seat on turn is set first.
    cg.gs.akspieler = 3;
    JassLegalCards(0, 1, legal);
    EXPECT_EQ(legal.anz, 3);
    // The pile was laid as six of hearts, six of clubs, seven of hearts; sorting puts the trumps
    // first, high to low, and the club last.
    EXPECT_TRUE(ksame(TablePile(3).slot(1).karte, C(rkSeven, kHearts)));
    EXPECT_TRUE(ksame(TablePile(3).slot(3).karte, C(rkSix, kClubs)));
    // JassIsLegal looks in the stored legal cards, so the result is put there first. The ace of
    // clubs fails because seat 3 does not hold it.
    JassSt().legal = legal;
    EXPECT_TRUE(JassIsLegal(C(rkSix, kClubs)));
    EXPECT_FALSE(JassIsLegal(C(rkAce, kClubs)));
}

TEST_F(JassTest, TrickWinnersByGameTypeAndSlalomTrick) {
    struct Case {
        const char* what;
        // tricksDone counts finished tricks, so 1 means the second trick is being played. Seats
        // are dealt out from 1 in playing order, which makes winner also the card's place in the
        // trick.
        int type, tricksDone;
        std::vector<TKarte> trick;
        int winner;
    } cases[] = {
        {"the six of trumps beats the led ace", kHearts, 0, {C(rkAce, kSpades), C(rkSix, kHearts)}, 2},
        {"under Obenabe the ace wins", jgObenabe, 0, {C(rkAce, kSpades), C(rkSix, kHearts)}, 1},
        {"a higher card of another suit never wins", jgObenabe, 0, {C(rkSix, kSpades), C(rkAce, kHearts)}, 1},
        {"the trump jack over the trump nine", kClubs, 0, {C(rkNine, kClubs), C(rkAce, kClubs), C(rkJack, kClubs)}, 3},
        {"Undenufe: the six wins", jgUndenufe, 0, {C(rkAce, kSpades), C(rkSix, kSpades), C(rkTen, kSpades)}, 2},
        {"Slalom Obenabe trick 1: highest",
         jgSlalomObenabe,
         0,
         {C(rkTen, kSpades), C(rkAce, kSpades), C(rkSix, kSpades), C(rkEight, kSpades)},
         2},
        {"Slalom Obenabe trick 2: lowest",
         jgSlalomObenabe,
         1,
         {C(rkTen, kSpades), C(rkAce, kSpades), C(rkSix, kSpades), C(rkEight, kSpades)},
         3},
        {"Slalom Obenabe trick 3: highest",
         jgSlalomObenabe,
         2,
         {C(rkTen, kSpades), C(rkAce, kSpades), C(rkSix, kSpades), C(rkEight, kSpades)},
         2},
        {"Slalom set directly plays as Slalom Obenabe",
         jgSlalom,
         1,
         {C(rkTen, kSpades), C(rkAce, kSpades), C(rkSix, kSpades)},
         3},
        {"Slalom Undenufe trick 1: lowest",
         jgSlalomUndenufe,
         0,
         {C(rkTen, kSpades), C(rkAce, kSpades), C(rkSix, kSpades)},
         3},
    };
    for (const Case& c : cases) {
        Reset();
        // The order must be built for this trick's number: in Slalom Obenabe the ace wins with 0
        // or 2 tricks done and the six with 1.
        Game(c.type, c.tricksDone);
        int seat = 1;
        for (TKarte k : c.trick)
            Play(seat++, k);
        EXPECT_EQ(JassTrickWinnerCard().hi, c.winner) << c.what;
    }
    Reset();
    // Rank 0 stands for no card, the answer when nobody has played.
    EXPECT_EQ(JassTrickWinnerCard().rank, 0) << "an empty trick";
    Game(kHearts);
    Play(1, C(rkAce, kSpades));
    // The six of hearts wins as a trump over the led ace; the king of spades follows suit but is
    // lower.
    EXPECT_TRUE(JassWouldWinTrick(TKarte{rkSix, kHearts, 2}));
    EXPECT_FALSE(JassWouldWinTrick(TKarte{rkKing, kSpades, 2}));
    EXPECT_EQ(JassSt().trick.anz, 1) << "the trial card is taken back";
}

TEST_F(JassTest, SeatsCountDownAndUpAroundTheTable) {
    // The seat on turn matters only for the row that passes -1, which stands for that seat: from
    // 2, one down is 1 and one up is 3.
    cg.gs.akspieler = 2;
    // Each row holds seat, steps, expected seat down and expected seat up. Steps may go round the
    // table more than once: 2 - 5 = -3 wraps to 1, and 2 + 5 = 7 wraps to 3.
    const int cases[][4] = {{1, 1, 4, 2}, {4, 1, 3, 1}, {3, 2, 1, 1}, {-1, 1, 1, 3}, {2, 5, 1, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(JassSeatDown(c[0], c[1]), c[2]) << c[0] << " " << c[1];
        EXPECT_EQ(JassSeatUp(c[0], c[1]), c[3]) << c[0] << " " << c[1];
    }
}

}  // namespace
