/*
 * Checks the rules of Skat at the level of single cards, hands and tricks: which card beats which,
 * what may be played, what is trump, how hands sort and which cards a seat can't know. The answers
 * depend on global state, so the tests choose the game with SetGame and fill the trick, Skat or
 * options before they ask. Trump membership runs through nearly all of it, as a jack leaves its
 * suit in every game with trumps. The last test applies the playing rule to the cards a player can
 * select in each phase.
 */
#include "games/trick/schafkopf.h"
#include "tests/skat/skattest.h"

namespace {

using SkatRules = SkatTest;

// Three comparisons side by side, because they part company in Null and Ramsch. In Null the ten
// beats the nine for kartebeats, while both winsu forms say false. In Ramsch the Karo jack against
// the Kreuz jack is true for winsu alone. A plain card of another suit beats nothing, in whichever
// order the two are given.
TEST_F(SkatRules, BeatingInEveryGameType) {
    struct Case {
        int game;
        TKarte x, y;
        bool beats, winsu, winsu2;  // kartebeats (x, y), winsu (x, y), winsu2 (x, y)
    } cases[] = {
        // Kreuz: the Pik jack is a trump, a Pik card is not.
        {sgKreuz, K(J, Pi), K(A, Pi), true, true, true},
        {sgKreuz, K(A, Pi), K(J, Pi), false, false, false},
        {sgKreuz, K(rkSeven, Kr), K(A, He), true, true, true},
        {sgKreuz, K(A, He), K(rkSeven, Kr), false, false, false},
        {sgKreuz, K(J, Kr), K(J, Pi), true, true, true},
        {sgKreuz, K(J, Ka), K(A, Kr), true, true, true},
        {sgKreuz, K(A, Kr), K(J, Ka), false, false, false},
        {sgKreuz, K(Z, Kr), K(Kg, Kr), true, true, true},
        {sgKreuz, K(A, He), K(rkSeven, Pi), false, false, false},
        // Null: no trumps; the ten lies between nine and jack; winsu asks "ranks lower".
        {sgNull, K(Z, He), K(rkNine, He), true, false, false},
        {sgNull, K(Z, He), K(J, He), false, true, true},
        {sgNull, K(J, He), K(Z, He), true, false, false},
        {sgNull, K(J, He), K(A, Kr), false, false, false},
        {sgNull, K(rkSeven, He), K(A, He), false, true, true},
        // Grand: only jacks are trumps; the Kreuz jack beats every card.
        {sgGrand, K(J, Kr), K(J, Pi), true, true, true},
        {sgGrand, K(J, Ka), K(A, Kr), true, true, true},
        {sgGrand, K(A, Kr), K(Z, Kr), true, true, true},
        {sgGrand, K(A, Kr), K(rkSeven, He), false, false, false},
        // Ramsch: jacks only; winsu inverts the jacks' order, winsu2 does not.
        {sgRamsch, K(J, Ka), K(J, Kr), false, true, false},
        {sgRamsch, K(J, Kr), K(J, Ka), true, false, true},
        {sgRamsch, K(rkSeven, He), K(A, He), false, true, true},
        {sgRamsch, K(J, He), K(A, Kr), true, true, true},
    };
    for (const Case& c : cases) {
        // Must come before the comparisons, which take trumps and rank order from the current game
        // and not from an argument.
        SetGame(c.game);
        SCOPED_TRACE(testing::Message() << "game " << c.game << " x " << int(c.x.rank) << "/" << int(c.x.suit) << " y "
                                        << int(c.y.rank) << "/" << int(c.y.suit));
        EXPECT_EQ(kartebeats(c.x, c.y), c.beats);
        EXPECT_EQ(winsu(c.x, c.y), c.winsu);
        EXPECT_EQ(winsu2(c.x, c.y), c.winsu2);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SkatRules, TrickWinner) {
    // SkatTrick is ordered by seat, not by play: entry 1 is seat 1's card. With seat 2 leading,
    // the nine of Kreuz is led, seat 3 adds the Herz jack and seat 1 the Ass, so the jack wins for
    // seat 3. SkatTrickSeq, by contrast, holds the cards as they were played.
    SetGame(sgKreuz);
    // Seat 2 leads a trump, seat 3 plays a higher trump, seat 1 a lower one.
    SkatTrick = H({K(A, Kr), K(rkNine, Kr), K(J, He)});
    EXPECT_EQ(skattrickwinner(SkatTrick, 2), 3);
    // An off-suit card never wins.
    SkatTrick = H({K(rkSeven, He), K(A, Pi), K(rkEight, He)});
    // Seat 1 leads the Herz seven; the Pik Ass of seat 2 counts for nothing, so the Herz eight of
    // seat 3 is enough.
    EXPECT_EQ(skattrickwinner(SkatTrick, 1), 3);
    SetGame(sgGrand);
    SkatTrick = H({K(A, He), K(J, Ka), K(Z, He)});
    // Seat 3 leads the Herz Zehn and seat 1 has the Ass, but the Karo jack of seat 2 is a trump.
    EXPECT_EQ(skattrickwinner(SkatTrick, 3), 2);
}

TEST_F(SkatRules, PlayableCards) {
    struct Case {
        int game;
        TKarte led;
        THand hand;
        THand playable;
    } cases[] = {
        // The Pik jack is a trump in Kreuz: with no other Pik every card may be played.
        {sgKreuz, K(rkSeven, Pi), H({K(J, Pi), K(rkEight, He), K(rkNine, Ka)}),
         H({K(J, Pi), K(rkEight, He), K(rkNine, Ka)})},
        {sgKreuz, K(rkSeven, Pi), H({K(J, Pi), K(Kg, Pi), K(A, He)}), H({K(Kg, Pi)})},
        {sgKreuz, K(J, Ka), H({K(J, Pi), K(rkSeven, He), K(A, Kr)}), H({K(J, Pi), K(A, Kr)})},
        {sgGrand, K(rkSeven, Kr), H({K(J, Kr), K(A, Kr), K(Z, He)}), H({K(A, Kr)})},
        {sgNull, K(Z, He), H({K(J, He), K(rkSeven, Pi)}), H({K(J, He)})},
    };
    for (const Case& c : cases) {
        SetGame(c.game);
        // The first card of the sequence sets the group to follow; one card is enough for
        // skatplayable.
        SkatTrickSeq = H({c.led});
        const THand p = skatplayable(c.hand);
        // Stops on a different count, since the loop below indexes both hands by the same i. The
        // comparison is by position, so the playable cards must also keep the order of the hand.
        ASSERT_EQ(p.anz, c.playable.anz) << "game " << c.game;
        for (int i = 1; i <= p.anz; ++i)
            EXPECT_TRUE(ksame(p.k(i), c.playable.k(i)));
    }
    // An empty sequence means that nobody has led yet.
    SkatTrickSeq = THand();
    EXPECT_EQ(skatplayable(H({K(J, Pi), K(A, He)})).anz, 2) << "the leader plays any card";
}

// Errors pile up in the fixture's list, so the counts 1 and 2 show that each bad card adds exactly
// one message. In the text t is the rank and f the suit: {3, 5, 0} gives "t: 3 f: 5", refused
// because suits run from 1 to 4.
TEST_F(SkatRules, CardCheckShowsOneErrorForABadCard) {
    cardcheck(K(rkSeven, Kr), "ok");
    EXPECT_TRUE(errors.empty());
    cardcheck(TKarte{0, 1, 0}, "rank0");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "ConstructError, Caller: rank0\n\rValues t: 0 f: 1");
    cardcheck(TKarte{3, 5, 0}, "suit5");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], "ConstructError, Caller: suit5\n\rValues t: 3 f: 5");
}

// The same Kreuz jack is trump or not depending on the game: Null, a passed-in deal and no game at
// all have no trumps, not even jacks.
TEST_F(SkatRules, TrumpTestOfEveryGameType) {
    struct Case {
        int game;
        TKarte card;
        bool trump;
    } cases[] = {
        {sgHerz, K(J, Ka), true},      {sgHerz, K(rkSeven, He), true}, {sgHerz, K(A, Kr), false},
        {sgKaro, K(A, Ka), true},      {sgGrand, K(J, He), true},      {sgGrand, K(A, Kr), false},
        {sgRamsch, K(J, Pi), true},    {sgRamsch, K(A, He), false},    {sgNull, K(J, Kr), false},
        {sgPassedIn, K(J, Kr), false}, {sgNone, K(J, Kr), false},
    };
    for (const Case& c : cases) {
        SetGame(c.game);
        EXPECT_EQ(istrumpf(c.card), c.trump) << "game " << c.game;
    }
    // Other game types: a game without a trump test of its own (Poker, Hearts, Mau-Mau, Schwimmen)
    // has no trumps, whatever Skat's game; Schafkopf answers its own.
    SetGame(sgGrand);
    for (const int type : {gtPoker, gtHearts, gtMauMau, gtSchwimmen}) {
        cg.gameType = static_cast<uint8_t>(type);
        EXPECT_FALSE(istrumpf(K(J, Kr))) << type;
        EXPECT_FALSE(istrumpf(K(A, Kr))) << type;
    }
    // Schafkopf needs its rules registered and its trumps built from a fresh state before istrumpf
    // can answer for it.
    schafkopf::RegisterRules();
    SchafkopfSt() = SchafkopfState();
    schafkopfbuildtrumps();
    cg.gameType = gtSchafkopf;
    EXPECT_TRUE(istrumpf(K(rkSeven, He))) << "Herz is Schafkopf's trump suit";
    // Compared with Schafkopf's own test and not with a fixed value: the point is that istrumpf
    // hands the question on.
    EXPECT_EQ(istrumpf(K(A, Kr)), schafkopftrumpf(K(A, Kr)));
    // The registration is global; emptying the entry keeps it from reaching later tests.
    GameEntries(gtSchafkopf) = TGameEntries();
}

TEST_F(SkatRules, SkatSortWithTheGameKind) {
    SetGame(sgHerz);
    THand h = H({K(rkSeven, Kr), K(A, He), K(J, Ka), K(Z, He), K(J, Kr)});
    // Trumps come first, jacks ahead of the Herz cards, which leaves the Kreuz seven last. The
    // checks leave open the order of the two jacks and of the two Herz cards.
    handsort(h, sgHerz);
    EXPECT_EQ(h.k(1).rank, J);
    EXPECT_EQ(h.k(2).rank, J);
    EXPECT_EQ(h.k(3).suit, He);
    EXPECT_EQ(h.k(4).suit, He);
    SetGame(sgNull);
    EXPECT_DOUBLE_EQ(SkatRankOrder(rkTen), 3.5) << "Null: the ten between nine and jack";
    SetGame(sgGrand);
    EXPECT_GT(SkatRankOrder(rkJack), SkatRankOrder(rkAce));
}

TEST_F(SkatRules, SeatsAndCardSets) {
    // Dealer 3 makes the seats wrap: the seat after 3 is 1, and the seat before 1 is 3.
    cg.gs.dealer = 3;
    EXPECT_EQ(skatdealerseat(), 3);
    EXPECT_EQ(skatvorhandseat(), 1);
    EXPECT_EQ(skatmittelhandseat(), 2);
    EXPECT_EQ(skatnextseat(3), 1);
    EXPECT_EQ(skatprevseat(1), 3);
    cg.gs.akspieler = 2;
    // A seat of -1 stands for the current player: akspieler is 2, so the next seat is 3.
    EXPECT_EQ(skatnextseat(-1), 3);

    SetGame(sgKreuz);
    const THand h = H({K(rkSeven, He), K(A, He), K(Q, Pi), K(J, Ka), K(Z, Kr)});
    EXPECT_EQ(skataugensum(h), 0 + 11 + 3 + 2 + 10);
    EXPECT_TRUE(ksame(skatmostaugen(h), K(A, He)));
    EXPECT_TRUE(ksame(skatlowestcode(h), K(rkSeven, He)));
    EXPECT_TRUE(ksame(skatstrongestcard(h), K(J, Ka)));
    EXPECT_TRUE(ksame(skatweakestcard(h), K(rkSeven, He)));
    // The Herz Ass, the Karo jack and the Kreuz Zehn beat the Herz König; the Herz seven and the
    // Pik Dame don't. The two calls split the five cards with none left over.
    EXPECT_EQ(winhand(h, K(Kg, He)).anz, 3);
    EXPECT_EQ(loosehand(h, K(Kg, He)).anz, 2);

    SetGame(sgRamsch);
    SkatSt().game.schieberamsch = 1;
    EXPECT_TRUE(ksame(skatweakestcard(H({K(rkSeven, He), K(J, He), K(J, Pi)})), K(J, Pi)))
        << "Schieberamsch passes the highest jack";

    // The unknown cards: the Skat counts unless the declarer took it up.
    SkatSkat = H({K(rkSeven, Kr), K(rkEight, Kr)});
    // Seat 2 is the declarer and took up the Skat, so only one card from each of the two hands is
    // unknown to it: 2. For seat 1 the two Skat cards come on top: 4. Once the Skat has been
    // shown, seat 1 is back at 2.
    SkatSt().play.declarer = 2;
    SkatSt().game.hand = 0;
    EXPECT_EQ(skatunknowncards(2, H({K(A, He)}), H({K(A, Pi)})).anz, 2);
    EXPECT_EQ(skatunknowncards(1, H({K(A, He)}), H({K(A, Pi)})).anz, 4);
    SkatSt().game.skatShown = 1;
    EXPECT_EQ(skatunknowncards(1, H({K(A, He)}), H({K(A, Pi)})).anz, 2);
}

TEST_F(SkatRules, CardSelectableByPhase) {
    // In Kreuz the Pik jack is a trump, so against a Pik lead the Pik König is the only card of
    // this hand that follows.
    SetGame(sgKreuz);
    TablePile(1).hand = H({K(Kg, Pi), K(A, He), K(J, Pi)});
    SkatTrickSeq = H({K(rkSeven, Pi)});
    SkatSt().state = 4;
    EXPECT_TRUE(skat::CardSelectable(K(Kg, Pi)));
    EXPECT_FALSE(skat::CardSelectable(K(A, He)));
    EXPECT_FALSE(skat::CardSelectable(K(J, Pi)));
    // The Pik lead still lies there, yet the Herz Ass can now be selected: the duty to follow
    // binds in state 4, not here.
    SkatSt().state = 6;
    EXPECT_TRUE(skat::CardSelectable(K(A, He)));
    SkatTrickSeq = THand();
    SkatSt().state = 9;
    EXPECT_FALSE(skat::CardSelectable(K(J, Pi)));
    // In state 9 this option decides about jacks: the same Pik jack is refused without it and
    // accepted with it.
    SkatSt().options.jacksPushed = 1;
    EXPECT_TRUE(skat::CardSelectable(K(J, Pi)));
    EXPECT_TRUE(skat::MoveAllowed());
}

}  // namespace
