// The Zurizud rule book: card classes and points, the deck, melds, new melds from the hand, the
// discard pile in each mode, the minimum first meld, the deal and the seat order.
#include <map>
#include <string>

#include "tests/zurizud/zztest.h"

namespace {

// Checks the card rules by setting up the table by hand and asking the rule functions directly,
// without playing a hand. Those functions read shared state (piles, laid groups, settings, seat
// count, totals), so a case has to write what it depends on before the call. Most tests walk a
// table of cases in one loop, and the trace names the row that failed. Where rows lay groups or
// fill piles, the table is reset at the top of the loop, because cards left by an earlier row
// would change the next answer.
const TKarte kJoker = C(rkJoker, suClubs);
const TKarte kTwo = C(rkTwo, suHearts);

TEST_F(ZurizudTest, CardClassesAndPoints) {
    struct Case {
        TKarte card;
        bool wild, red, black, stop;
        int points;
    };
    // The joker's worth is a setting, not a fixed value, so it has to be set before the table
    // below can expect 50.
    Settings().jokerValue = 50;
    // The stop class is the union of wild cards and black threes; red threes are not in it. Sevens
    // and lower naturals give 5, eight to king 10, the ace 20. The last two rows, an empty card
    // and the out-of-range rank 15, must fall into no class and count 0.
    const Case cases[] = {
        {C(rkTwo, suSpades), true, false, false, true, 20},
        {C(rkJoker, suClubs), true, false, false, true, 50},
        {C(rkThree, suHearts), false, true, false, false, 5},
        {C(rkThree, suDiamonds), false, true, false, false, 5},
        {C(rkThree, suClubs), false, false, true, true, 5},
        {C(rkThree, suSpades), false, false, true, true, 5},
        {C(rkSeven), false, false, false, false, 5},
        {C(rkSix), false, false, false, false, 5},
        {C(rkEight), false, false, false, false, 10},
        {C(rkTen), false, false, false, false, 10},
        {C(rkKing), false, false, false, false, 10},
        {C(rkAce), false, false, false, false, 20},
        {TKarte(), false, false, false, false, 0},
        {C(15), false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.card.rank) + "/" + std::to_string(c.card.suit));
        EXPECT_EQ(CanastaIsWildCard(c.card), c.wild);
        EXPECT_EQ(CanastaIsRedThree(c.card), c.red);
        EXPECT_EQ(CanastaIsBlackThree(c.card), c.black);
        EXPECT_EQ(CanastaIsStopCard(c.card), c.stop);
        EXPECT_EQ(CanastaCardValue(c.card), c.points);
    }
    // The sum follows the changed setting at once: joker 30, ace 20 and seven 5 make 55.
    Settings().jokerValue = 30;
    EXPECT_EQ(CanastaCardPoints(H({kJoker, C(rkAce), C(rkSeven)})), 55);
    // A list led by a red three is worth nothing as card points.
    EXPECT_EQ(CanastaCardPoints(H({C(rkThree, suHearts), C(rkAce)})), 0);
}

TEST_F(ZurizudTest, TheDeckHoldsFiftyFourCardsASetWithJokersInTwoSuits) {
    // This group is laid only so that there is something to clear: the checks at the end of the
    // first pass show that building the deck also empties the meld area.
    LayGroup(1, H({C(rkKing), C(rkKing), C(rkKing)}));
    for (int sets = 1; sets <= 3; ++sets) {
        Settings().cardSets = sets;
        CanastaBuildDeck();
        const TSpieler& stock = TablePile(kCanastaStock);
        ASSERT_EQ(stock.anzahl, 54 * sets);
        std::map<std::pair<int, int>, int> count;
        for (int i = 1; i <= stock.anzahl; ++i)
            ++count[{stock.slot(i).karte.rank, stock.slot(i).karte.suit}];
        // 54 different cards are 13 ranks in four suits plus two jokers. Together with the total
        // above and the equal count per card below, this rules out a missing card made up for by a
        // surplus one; with three sets each card appears three times in 162.
        EXPECT_EQ(count.size(), 54u);
        for (const auto& [card, n] : count) {
            EXPECT_EQ(n, sets);
            if (card.first == rkJoker) {
                EXPECT_LE(card.second, suSpades);
            }
        }
        EXPECT_EQ(k12.nearCount, 0);
        EXPECT_EQ(TablePile(kMeldPile).slot(1).gruppe, 0);
    }
}

TEST_F(ZurizudTest, MeldTable) {
    const TKarte k = C(rkKing), q = C(rkQueen), b3 = C(rkThree, suClubs), r3 = C(rkThree, suHearts);
    struct Case {
        const char* what;
        THand cards;
        bool off, on;  // with "Wilde Canastas erlauben" off and on
    };
    // With the option off, up to three wild cards may match the number of naturals, but two
    // naturals are needed. With it on, the rows need more naturals than wild cards: 3 and 3 fails,
    // 4 and 3 passes. Four wild cards beside naturals fail either way. Purely wild melds exist
    // only with the option on, and threes never mix with wild cards or with the other colour,
    // though a single red three is already a meld.
    const Case cases[] = {
        {"three naturals", H({k, k, k}), true, true},
        {"two naturals", H({k, k}), false, false},
        {"two naturals and a two", H({kTwo, k, k}), true, true},
        {"two naturals and two jokers", H({kJoker, kJoker, k, k}), true, false},
        {"three naturals and three wild", H({kJoker, kTwo, kTwo, k, k, k}), true, false},
        {"four naturals and three wild", H({kJoker, kTwo, kTwo, k, k, k, k}), true, true},
        {"four naturals and four wild", H({kJoker, kJoker, kTwo, kTwo, k, k, k, k}), false, false},
        {"one natural and two wild", H({kTwo, kTwo, k}), false, false},
        {"three jokers", H({kJoker, kJoker, kJoker}), false, true},
        {"two wild cards", H({kJoker, kTwo}), false, false},
        {"mixed ranks", H({k, k, q}), false, false},
        {"seven naturals", H({k, k, k, k, k, k, k}), true, true},
        {"three black threes", H({b3, b3, b3}), true, true},
        {"two black threes", H({b3, b3}), false, false},
        {"one red three", H({r3}), true, true},
        {"four red threes", H({r3, r3, r3, r3}), true, true},
        {"threes with a wild card", H({kTwo, b3, b3}), false, false},
        {"a red three among black threes", H({b3, b3, r3, b3}), false, false},
        {"a black three among red threes", H({r3, b3, r3}), false, false},
        {"empty", THand(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are tried on the same cards, since the check reads the option at each
        // call.
        Settings().wildCanastas = 0;
        EXPECT_EQ(ismeldung(c.cards), c.off);
        Settings().wildCanastas = 1;
        EXPECT_EQ(ismeldung(c.cards), c.on);
    }
}

TEST_F(ZurizudTest, MeldRankAndCanastaKinds) {
    const TKarte k = C(rkKing);
    // The rank comes from the naturals, so a leading two does not matter, while two different
    // naturals give 0.
    EXPECT_EQ(CanastaMeldRank(H({kTwo, k, k})), rkKing);
    EXPECT_EQ(CanastaMeldRank(H({k, C(rkQueen), k})), 0);
    EXPECT_EQ(CanastaFirstNatural(H({kTwo, kJoker, k})), rkKing);
    // A canasta takes seven cards and wild ones count towards it: six kings fall short, a two with
    // six kings is enough.
    EXPECT_FALSE(CanastaIsCanasta(H({k, k, k, k, k, k})));
    EXPECT_TRUE(CanastaIsCanasta(H({kTwo, k, k, k, k, k, k})));
    // The option must be on before the purely wild list is judged, because without it such cards
    // are no meld. With no natural to name the rank, rkJoker is the answer.
    Settings().wildCanastas = 1;
    const THand wild = H({kJoker, kJoker, kTwo, kTwo, kTwo, kTwo, kJoker});
    EXPECT_EQ(CanastaMeldRank(wild), rkJoker);
    EXPECT_TRUE(CanastaIsCanasta(wild));
}

TEST_F(ZurizudTest, SideQueriesFollowTheTeams) {
    TeamPlay();
    // Seat 3 lays the kings, but with teams they belong to side 1, so the queries below find them
    // through seat 1 and the flag is kept under index 1.
    const int g = LayGroup(3, H({C(rkKing), C(rkKing), C(rkKing), C(rkKing), C(rkKing), C(rkKing), C(rkKing)}));
    EXPECT_EQ(g, 1);
    EXPECT_TRUE(CanastaSideHasCanasta(1));
    EXPECT_EQ(cg.gs.can.sideHasCanasta[1], 1);
    EXPECT_FALSE(CanastaSideHasCanasta(2));
    EXPECT_EQ(CanastaSideRankGroup(1, rkKing), 1);
    EXPECT_EQ(CanastaSideRankGroup(2, rkKing), 0);
    LayGroup(1, H({C(rkThree, suHearts)}));
    // The two queries are not interchangeable: a laid red three counts as a rank the side has, but
    // not as a rank group.
    EXPECT_TRUE(CanastaSideHasRank(3, rkThree));
    EXPECT_FALSE(CanastaSideHasRankGroup(3, rkThree));
    // The flag is stored per side, so setting index 1 also answers for seat 3.
    cg.gs.can.sideMelded[1] = 1;
    EXPECT_FALSE(CanastaNotYetMelded(3));
    EXPECT_TRUE(CanastaNotYetMelded(2));
}

TEST_F(ZurizudTest, NewMeldsFromTheHand) {
    const TKarte k = C(rkKing), q = C(rkQueen), b3 = C(rkThree, suSpades);
    struct Case {
        const char* what;
        int handCount;
        THand selection;
        bool sideCanasta, sideHasQueens;
        bool valid;
    };
    const THand seven = H({k, k, k, k, k, k, k});
    // handCount includes the selected cards, so 4 cards with 3 selected leave one. Leaving a
    // single card needs a canasta on the side, either laid before or made by the selection itself,
    // as when seven of eight cards go down. Black threes need both a canasta and a hand that is
    // about to run out: leaving 5 fails, leaving 1 passes.
    const Case cases[] = {
        {"plain meld", 8, H({k, k, k}), false, false, true},
        {"not a meld", 8, H({k, k, q}), false, false, false},
        {"black threes while cards remain", 8, H({b3, b3, b3}), true, false, false},
        {"black threes going out", 4, H({b3, b3, b3}), true, false, true},
        {"black threes going out without a canasta", 4, H({b3, b3, b3}), false, false, false},
        {"three cards leave one, no canasta", 4, H({k, k, k}), false, false, false},
        {"three cards leave one, side has a canasta", 4, H({k, k, k}), true, false, true},
        {"seven cards leave one", 8, seven, false, false, true},
        {"the side has that rank already", 8, H({q, q, q}), false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetZurizud();
        THand hand;
        // The hand is filled with fives whatever the selection holds, so the rows depend on the
        // number of cards in the hand and not on its ranks.
        for (int i = 1; i <= c.handCount; ++i)
            handaddk(hand, C(rkFive, suDiamonds));
        SetPile(1, hand);
        if (c.sideCanasta)
            LayGroup(1, H({C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce)}));
        if (c.sideHasQueens)
            LayGroup(1, H({q, q, q}));
        EXPECT_EQ(CanastaSelectionValid(c.selection, 0), c.valid);
    }
}

TEST_F(ZurizudTest, UsingTheTopCard) {
    const TKarte k = C(rkKing), x = C(rkFive, suDiamonds);
    struct Case {
        const char* what;
        THand hand;
        int under;
        bool sideCanasta, sideKings;
        bool usable;
    };
    // The rule is about what remains. From two kings and a five, the kings go down with the top
    // card and one card is left, which is too few; one more card under the top makes it two and
    // the pile usable. A canasta lifts that demand. Laying the top card onto the side's own group
    // costs no hand card, so two fives are enough there.
    const Case cases[] = {
        {"two of the rank and cards to spare", H({k, k, x, x}), 0, false, false, true},
        {"two of the rank, one card left", H({k, k, x}), 0, false, false, false},
        {"two of the rank, one left, the pile adds one", H({k, k, x}), 1, false, false, true},
        {"two of the rank, one left, with a canasta", H({k, k, x}), 0, true, false, true},
        {"one of the rank and a wild card", H({k, kTwo, x, x}), 0, false, false, true},
        {"one of the rank and no wild card", H({k, x, x, x}), 0, false, false, false},
        {"onto the side's group", H({x, x}), 0, false, true, true},
        {"onto the side's group with one card", H({x}), 0, false, true, false},
        {"onto the side's group with one card and a canasta", H({x}), 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetZurizud();
        SetPile(1, c.hand);
        THand pile;
        // The loop runs from 0 up to and including under, giving the top card plus that many below
        // it.
        for (int i = 0; i <= c.under; ++i)
            handaddk(pile, k);
        SetPile(kCanastaDiscard, pile);
        if (c.sideCanasta)
            LayGroup(1, H({C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce)}));
        if (c.sideKings)
            LayGroup(1, H({k, k, k}));
        EXPECT_EQ(CanastaCanUseTopCard(1, k, c.under), c.usable);
    }
    // The canasta and the kings of the last row are still laid and the hand holds two kings, so
    // only the empty pile can be the reason for the refusal.
    SetPile(kCanastaDiscard, THand());
    SetPile(1, H({k, k, x, x}));
    EXPECT_FALSE(CanastaCanUseTopCard(1, k, 0));
    EXPECT_FALSE(CanastaCanUseTopCard(1, TKarte(), 0));
}

TEST_F(ZurizudTest, TakingThePileInEachMode) {
    const TKarte k = C(rkKing), x = C(rkFive, suDiamonds);
    struct Case {
        const char* what;
        THand pile;
        THand hand;
        bool melded, alwaysFrozen;
        int planPoints, frozenPoints, minimum;
        bool allowed;
        int mode;
        bool frozen;
    };
    // An open pile is measured by planPoints against the minimum: 60 reaches 50, 45 does not. A
    // frozen pile is measured by frozenPoints instead, so 80 fails against 90 although planPoints
    // is 90, and -1 means there is nothing to take it with. A wild card anywhere in the pile
    // freezes it, as does the setting. A two or a black three on top blocks the pile, and so does
    // one card in the hand against one in the pile.
    const Case cases[] = {
        {"normal", H({x, k}), H({k, k, x, x}), true, false, 0, -1, 0, true, ctmNormal, false},
        {"normal, top card unusable", H({x, k}), H({k, x, x, x}), true, false, 0, -1, 0, false, ctmNone, false},
        {"first meld reached", H({x, k}), H({k, k, x, x}), false, false, 60, -1, 50, true, ctmFirstMeld, false},
        {"first meld short", H({x, k}), H({k, k, x, x}), false, false, 45, -1, 50, false, ctmNone, false},
        {"frozen by a joker", H({kJoker, x, k}), H({k, k, x, x}), true, false, 0, 40, 0, true, ctmFrozen, true},
        {"frozen, no points kept", H({kJoker, x, k}), H({k, k, x, x}), true, false, 0, -1, 0, false, ctmNone, true},
        {"frozen below the first meld", H({kJoker, x, k}), H({k, k, x, x}), false, false, 90, 80, 90, false, ctmNone,
         true},
        {"always frozen", H({x, k}), H({k, k, x, x}), true, true, 0, 30, 0, true, ctmFrozen, true},
        {"a two on top", H({kTwo}), H({kTwo, kTwo, x, x}), true, false, 0, 50, 0, false, ctmNone, true},
        {"a black three on top", H({x, C(rkThree, suClubs)}), H({x, x}), true, false, 0, -1, 0, false, ctmNone, false},
        {"one card against one card", H({k}), H({k}), true, false, 0, -1, 0, false, ctmNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetZurizud();
        SetPile(kCanastaDiscard, c.pile);
        SetPile(1, c.hand);
        TCanastaState& st = cg.gs.can;
        st.sideMelded[1] = c.melded ? 1 : 0;
        st.settings.pileAlwaysFrozen = c.alwaysFrozen ? 1 : 0;
        // These points are written straight into the state, so the rows test only the decision and
        // not how a plan arrives at its points.
        st.planPoints = c.planPoints;
        st.frozenPilePoints = c.frozenPoints;
        st.minFirstMeld = c.minimum;
        EXPECT_EQ(CanastaCanTakePile(), c.allowed);
        // The call leaves its reasons in the state: a refusal must set takeMode to ctmNone, while
        // pileFrozen must be right even when the pile may not be taken.
        EXPECT_EQ(st.takeMode, c.mode);
        EXPECT_EQ(st.pileFrozen, c.frozen ? 1 : 0);
        if (c.allowed) {
            // Only a permitted take has to record the top card as zwangkarte.
            EXPECT_EQ(st.zwangkarte, CanastaPileTop());
        }
    }
}

TEST_F(ZurizudTest, MinimumFirstMeld) {
    // The scores sit on both sides of each border: below zero 15, from 0 on 50, from 1500 on 90,
    // from 3000 on 120.
    const std::pair<int, int> cases[] = {{-20, 15},  {-1, 15},   {0, 50},     {1499, 50},
                                         {1500, 90}, {2999, 90}, {3000, 120}, {9000, 120}};
    for (const auto& [score, minimum] : cases) {
        SCOPED_TRACE(score);
        EXPECT_EQ(CanastaFirstMeldMinimum(score), minimum);
        cg.gs.totals[2] = score;
        cg.gs.can.sideMelded[2] = 0;
        CanastaSetFirstMeldMinimum(2);
        EXPECT_EQ(cg.gs.can.minFirstMeld, minimum);
        // Once the side has melded, the stored minimum must drop to 0 whatever the score is.
        cg.gs.can.sideMelded[2] = 1;
        CanastaSetFirstMeldMinimum(2);
        EXPECT_EQ(cg.gs.can.minFirstMeld, 0);
    }
}

TEST_F(ZurizudTest, CardsDealt) {
    struct Case {
        int seats, sets, startCards;
        bool tutorial;
        int dealt;
    };
    // A startCards of 0 leaves the number to the seats and sets: with two sets, 15 for two seats,
    // 13 for three, 11 for four or five. Four seats with one set get 13, and so do six with three.
    // A startCards of 9 is dealt as it stands, and the tutorial deals 13 where four seats would
    // otherwise get 11.
    const Case cases[] = {{2, 2, 0, false, 15}, {3, 2, 0, false, 13}, {4, 2, 0, false, 11},
                          {5, 2, 0, false, 11}, {4, 1, 0, false, 13}, {6, 3, 0, false, 13},
                          {2, 1, 0, false, 15}, {4, 2, 9, false, 9},  {4, 2, 0, true, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seats) + " seats, " + std::to_string(c.sets) + " sets");
        SeatCount = c.seats;
        Settings().cardSets = c.sets;
        Settings().startCards = c.startCards;
        cg.gs.tutorial = c.tutorial ? 1 : 0;
        EXPECT_EQ(CanastaDealCount(), c.dealt);
    }
}

TEST_F(ZurizudTest, SeatOrderAndTeams) {
    SeatCount = 3;
    EXPECT_EQ(CanastaNextSeat(1), 2);
    EXPECT_EQ(CanastaNextSeat(3), 1);
    EXPECT_EQ(CanastaPrevSeat(1), 3);
    EXPECT_EQ(CanastaPrevSeat(2), 1);
    cg.gs.akspieler = 3;
    // An argument of -1 stands for the seat on turn, here 3, so the answer wraps round to 1.
    EXPECT_EQ(CanastaNextSeat(-1), 1);
    SeatCount = 4;
    // Four seats alone do not make teams; the option has to be on. A seat is on its own team even
    // without it.
    EXPECT_FALSE(CanastaTeamPlay());
    EXPECT_FALSE(CanastaSameTeam(1, 3));
    EXPECT_TRUE(CanastaSameTeam(2, 2));
    TeamPlay();
    EXPECT_TRUE(CanastaTeamPlay());
    EXPECT_TRUE(CanastaSameTeam(1, 3));
    EXPECT_TRUE(CanastaSameTeam(4, 2));
    EXPECT_FALSE(CanastaSameTeam(1, 2));
    // The option left on from a Zurizud match means nothing in another game.
    cg.gameType = gtRomme;
    EXPECT_FALSE(CanastaTeamPlay());
    EXPECT_FALSE(CanastaSameTeam(1, 3));
}

}  // namespace
