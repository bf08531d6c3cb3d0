// The meld-plan searches: the plan record, maxzug, Minzug2 and Fertigzug on chosen hands, and
// on many random hands the promises every plan keeps (only hand cards, only valid melds, a
// finishing plan that really finishes).
#include <string>

#include "framework/qlxerrors.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canastaki.h"
#include "tests/zurizud/zztest.h"

namespace {

// The two kinds of wild card used in the hands below. In the point sums of these tests a joker
// counts 50 and a two 20.
const TKarte kJoker = C(rkJoker, suClubs);
const TKarte kTwo = C(rkTwo, suHearts);

// Entries keep their cards in a packed form, so this unpacks them into a fresh hand that
// handfindk, handcountrank and ismeldung can work on.
THand Cards(const CanastaMoveEntry& e) {
    THand h;
    handfrom64(e.cards, h);
    return h;
}

// Counts the planned cards that come from the discard pile instead of the hand. maxzug leaves
// kPileCardMark in the hi field of such a card, so 0 means the plan needs the hand alone.
int CountMarked(const CanastaMoveRecord& plan) {
    int n = 0;
    for (int i = 1; i <= plan.count; ++i)
        for (int j = 1; j <= plan.melds[i].cards.anz; ++j)
            n += plan.melds[i].cards.k(j).hi == kPileCardMark;
    return n;
}

class SearchTest : public ZurizudTest {
protected:
    // The base fixture resets the table but not the turn view, so that is cleared here. With a
    // minimum of 0 no plan is held back by the first-meld rule until a test sets its own.
    SearchTest() {
        CanastaTurnView() = TCanastaTurnView();
        cg.gs.can.minFirstMeld = 0;
    }

    // The plan uses each card of `hand` at most once and nothing else; its new melds are valid
    // melds and its lay-offs leave each group a valid meld. Answers the cards left in the hand.
    static int CheckPlan(const THand& hand, const CanastaMoveRecord& plan) {
        // Each planned card is struck from this copy, so a card planned twice is no longer found
        // the second time. With one king in the hand, a plan naming two kings fails at the second.
        THand left = hand;
        for (int i = 1; i <= plan.count; ++i) {
            const CanastaMoveEntry& e = plan.melds[i];
            const THand cards = Cards(e);
            EXPECT_GT(cards.anz, 0) << "entry " << i;
            for (int j = 1; j <= cards.anz; ++j) {
                // Positions count from 1 and 0 means not found. EXPECT_NE does not stop the test,
                // so the removal below needs its own guard.
                const int p = handfindk(left, cards.k(j));
                EXPECT_NE(p, 0) << "entry " << i << " holds a card the hand does not";
                if (p != 0)
                    handdelat(left, p);
            }
            // Target 0 marks a new meld, which must be valid by itself. Any other target is the
            // number of a group on the table.
            if (e.target == 0) {
                EXPECT_TRUE(ismeldung(cards)) << "entry " << i;
            } else {
                // Several entries may feed the same group, so the group is judged with all of them
                // added. One entry alone could look wrong, or right, where the sum is not.
                THand group;
                k12.GetGroupCards(e.target, group);
                for (int j = 1; j <= plan.count; ++j)
                    if (plan.melds[j].target == e.target) {
                        const THand add = Cards(plan.melds[j]);
                        for (int c = 1; c <= add.anz; ++c) {
                            // Wild cards go in at the front of the group and naturals at the end.
                            if (CanastaIsWildCard(add.k(c)))
                                handinsertk(group, add.k(c), 1);
                            else
                                handaddk(group, add.k(c));
                        }
                    }
                EXPECT_TRUE(ismeldung(group)) << "lay-off onto group " << e.target;
            }
        }
        // What is left still includes the card meant for the discard. A caller whose plan uses the
        // pile card must add that card to the hand first, or it is reported as missing.
        return left.anz;
    }
};

// --- The plan record --------------------------------------------------------------------------
TEST_F(SearchTest, RecordKeepsPointsAndOrder) {
    // Three kings give 3 x 10 = 30, two aces and a joker 2 x 20 + 50 = 90, together 120. The
    // second total adds the full value of the entry aimed at group 3.
    CanastaMoveRecord plan;
    CanastaMoveSetPlain(plan, H({C(rkKing), C(rkKing), C(rkKing)}));
    CanastaMoveSet(plan, H({C(rkAce), C(rkAce), kJoker}), 3);
    EXPECT_EQ(plan.count, 2);
    EXPECT_EQ(plan.melds[1].cardPoints, 30);
    EXPECT_EQ(plan.melds[2].cardPoints, 90);
    EXPECT_EQ(plan.melds[2].target, 3);
    EXPECT_EQ(plan.total, 120);
    EXPECT_EQ(plan.secondTotal, 120 + plan.melds[2].fullValue);

    CanastaMoveSwap(plan, 1, 2);
    EXPECT_EQ(plan.melds[1].cardPoints, 90);
    CanastaMoveEntry e;
    // Only the cards are filled in; the points are left for the insert to work out, three sevens
    // giving 15. The order is then 90, 15, 30, and deleting the first leaves 15 + 30 = 45.
    handto64(H({C(rkSeven), C(rkSeven), C(rkSeven)}), e.cards);
    CanastaMoveInsertAt(plan, 2, e);
    EXPECT_EQ(plan.melds[2].cardPoints, 15);
    EXPECT_EQ(plan.melds[3].cardPoints, 30);
    CanastaMoveDelete(plan, 1);
    EXPECT_EQ(plan.count, 2);
    EXPECT_EQ(plan.total, 45);
    // Two entries are left, so there is no third to delete, and an insert at 4 would leave a gap
    // at 3.
    EXPECT_THROW(CanastaMoveDelete(plan, 3), ERangeError);
    EXPECT_THROW(CanastaMoveInsertAt(plan, 4, e), ERangeError);
}

TEST_F(SearchTest, RecordRefusesASixtyFirstEntry) {
    CanastaMoveRecord plan;
    for (int i = 0; i < kPlanMelds; ++i)
        CanastaMoveSetPlain(plan, H({C(rkSeven)}));
    // The record is full at kPlanMelds entries. The refused append must throw and leave the count
    // as it was.
    EXPECT_THROW(CanastaMoveSetPlain(plan, H({C(rkSeven)})), ERangeError);
    EXPECT_EQ(plan.count, kPlanMelds);
}

TEST_F(SearchTest, InsertSortedPutsRichMeldsFirstAndLowTargetsFirstOnTies) {
    CanastaMoveRecord plan;
    // Builds an entry with cards and target but no points, so the sorted insert has to derive the
    // points before it can compare them.
    auto entry = [](const THand& h, int target) {
        CanastaMoveEntry e;
        handto64(h, e.cards);
        e.target = static_cast<int16_t>(target);
        return e;
    };
    CanastaMoveInsertSorted(plan, entry(H({C(rkSeven), C(rkSeven)}), 0));  // 10
    CanastaMoveInsertSorted(plan, entry(H({C(rkAce), C(rkAce)}), 0));      // 40
    CanastaMoveInsertSorted(plan, entry(H({C(rkKing), C(rkKing)}), 5));    // 20
    CanastaMoveInsertSorted(plan, entry(H({C(rkQueen), C(rkQueen)}), 2));  // 20
    // The order becomes 40, 20 for group 2, 20 for group 5, 10. The two entries of 20 went in with
    // group 5 first, so their final order comes from the target and not from the order of the
    // calls.
    ASSERT_EQ(plan.count, 4);
    EXPECT_EQ(plan.melds[1].cardPoints, 40);
    EXPECT_EQ(plan.melds[2].target, 2);
    EXPECT_EQ(plan.melds[3].target, 5);
    EXPECT_EQ(plan.melds[4].cardPoints, 10);
}

TEST_F(SearchTest, FromRanksAndMergeWild) {
    CanastaMoveRecord plan;
    // One entry arises for each rank, from seven up to ace, even for a single card. The entries
    // are raw material for a search and need not be valid melds yet.
    CanastaMoveFromRanks(H({C(rkKing), C(rkSeven), C(rkKing), C(rkAce)}), plan);
    ASSERT_EQ(plan.count, 3);
    EXPECT_EQ(plan.melds[1].cards.k(1).rank, rkSeven);
    EXPECT_EQ(plan.melds[2].cards.k(1).rank, rkKing);
    EXPECT_EQ(plan.melds[2].cards.anz, 2);  // both kings in one entry
    EXPECT_EQ(plan.melds[3].cards.k(1).rank, rkAce);

    // A wild card aimed at group 4 stands before the naturals aimed there: it moves behind them.
    CanastaMoveRecord p2;
    CanastaMoveSet(p2, H({kJoker}), 4);
    CanastaMoveSetPlain(p2, H({C(rkAce), C(rkAce), C(rkAce)}));
    CanastaMoveSet(p2, H({C(rkKing)}), 4);
    // The joker goes from the first place to the last. The count stays 3, so entries with the same
    // target are reordered here, not joined into one.
    CanastaMoveMergeWild(p2);
    ASSERT_EQ(p2.count, 3);
    EXPECT_EQ(p2.melds[1].cards.k(1).rank, rkAce);
    EXPECT_EQ(p2.melds[2].cards.k(1).rank, rkKing);
    EXPECT_EQ(p2.melds[3].cards.k(1).rank, rkJoker);
}

// --- Helpers ------------------------------------------------------------------------------------
TEST_F(SearchTest, PickHelpers) {
    const THand hand = H(
        {C(rkKing, suClubs), C(rkKing, suHearts), kTwo, C(rkSeven), kJoker, C(rkKing, suSpades), C(rkKing, suHearts)});
    THand cards;
    // A meld takes three cards, the wanted suit first: both hearts, then one of the two other
    // kings.
    CanastaPickMeldCards(hand, rkKing, suHearts, cards);
    ASSERT_EQ(cards.anz, 3);
    EXPECT_EQ(cards.k(1).suit, suHearts);
    EXPECT_EQ(cards.k(2).suit, suHearts);
    EXPECT_EQ(cards.k(3).rank, rkKing);
    // Suit 0 states no preference. The single seven is filled up to three cards with wild cards.
    CanastaPickMeldCards(hand, rkSeven, 0, cards);
    ASSERT_EQ(cards.anz, 3);
    EXPECT_EQ(cards.k(2).rank, rkJoker);  // jokers before twos
    EXPECT_EQ(cards.k(3).rank, rkTwo);

    CanastaPickCanastaCards(hand, rkKing, cards);
    EXPECT_EQ(cards.anz, 6);  // four kings and both wild cards: seven cannot be reached
    // Asked for the joker rank, the helper gathers wild cards of both kinds: the hand has one
    // joker, and the two makes the second card.
    CanastaPickCanastaCards(hand, rkJoker, cards);
    EXPECT_EQ(cards.anz, 2);

    // A group of five kings and a joker becomes a canasta with one more king from the hand.
    const THand group = H({kJoker, C(rkKing), C(rkKing), C(rkKing), C(rkKing), C(rkKing)});
    // Six cards lie in the group, so one king makes seven. The result is the rank that completes
    // the canasta, or 0 when the hand has none.
    EXPECT_EQ(CanastaBestCanastaFromHand(group, H({C(rkSeven), C(rkKing)})), rkKing);
    EXPECT_EQ(CanastaBestCanastaFromHand(group, H({C(rkSeven), C(rkQueen)})), 0);

    THand meld = H({C(rkQueen), C(rkQueen), C(rkQueen)});
    THand from = H({C(rkSeven), kJoker, C(rkQueen), kTwo});
    // The call changes all three arguments: the meld grows from 3 to 5 cards, the source shrinks
    // from 4 to 2, and the budget falls from 60 by 50 and by 10 to 0.
    int budget = 60;
    CanastaLayOffAll(meld, from, budget);
    EXPECT_EQ(meld.anz, 5);  // joker (50) and queen (10); the budget is spent before the two
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(from.anz, 2);
}

// --- maxzug -------------------------------------------------------------------------------------
TEST_F(SearchTest, MaxzugAddsTheTopCardToItsRankAndPairsTheAcesWithTheJoker) {
    const THand hand = H({C(rkKing, suClubs), C(rkKing, suSpades), C(rkKing, suHearts), C(rkAce, suClubs),
                          C(rkAce, suHearts), kJoker, C(rkSeven), C(rkEight), C(rkNine), C(rkJack), C(rkQueen)});
    CanastaMoveRecord plan;
    // The arguments are the seat, its hand, the top card of the pile, the plan to fill and a flag
    // that bars lay-offs onto groups. The top card is passed separately and is not part of the
    // hand.
    maxzug(1, hand, C(rkKing, suDiamonds), plan, true);
    ASSERT_EQ(plan.count, 2);
    const THand kings = Cards(plan.melds[1]);
    EXPECT_EQ(kings.anz, 4);
    EXPECT_EQ(handcountrank(kings, rkKing), 4);
    EXPECT_EQ(CountMarked(plan), 1);
    EXPECT_EQ(kings.k(handfindk(kings, C(rkKing, suDiamonds))).hi, kPileCardMark);
    const THand aces = Cards(plan.melds[2]);
    EXPECT_EQ(aces.anz, 3);
    EXPECT_EQ(handcountrank(aces, rkAce), 2);
    EXPECT_EQ(handcountrank(aces, rkJoker), 1);
    EXPECT_EQ(plan.total, 40 + 40 + 50);
    // The fourth king comes from the pile, so it joins the hand before the check. Of these 12
    // cards the plan uses 4 + 3, which leaves 5.
    THand withTop = hand;
    handaddk(withTop, C(rkKing, suDiamonds));
    EXPECT_EQ(CheckPlan(withTop, plan), 5);
}

TEST_F(SearchTest, MaxzugIgnoresATwoOnTop) {
    const THand hands[] = {
        H({C(rkKing), C(rkKing), C(rkKing), C(rkAce), C(rkAce), kJoker, C(rkSeven), C(rkEight)}),
        H({C(rkQueen), C(rkQueen), kTwo, C(rkFour), C(rkFour), C(rkFive), C(rkSix)}),
    };
    for (const THand& hand : hands) {
        // The same hand is planned with no top card and with a two on top. Equal counts, totals
        // and entry sizes, and no marked card, show that the two changed nothing.
        CanastaMoveRecord none, two;
        maxzug(1, hand, TKarte(), none, true);
        maxzug(1, hand, kTwo, two, true);
        ASSERT_EQ(none.count, two.count);
        EXPECT_EQ(none.total, two.total);
        for (int i = 1; i <= none.count; ++i)
            EXPECT_EQ(Cards(none.melds[i]).anz, Cards(two.melds[i]).anz);
        EXPECT_EQ(CountMarked(two), 0);
    }
}

TEST_F(SearchTest, MaxzugBuildsTheTopCardWithOnePartnerAndOneWildCard) {
    // One queen in the hand, a queen on the pile and a joker: the three form the meld.
    const THand hand = H({C(rkQueen, suClubs), kJoker, C(rkSeven), C(rkEight), C(rkNine), C(rkFour)});
    CanastaMoveRecord plan;
    // Without the pile the hand has only a queen and a joker, two cards and so no meld. The plan
    // therefore depends on the top card, and exactly one card is marked.
    maxzug(1, hand, C(rkQueen, suHearts), plan, true);
    ASSERT_EQ(plan.count, 1);
    const THand meld = Cards(plan.melds[1]);
    EXPECT_EQ(meld.anz, 3);
    EXPECT_EQ(handcountrank(meld, rkQueen), 2);
    EXPECT_EQ(handcountrank(meld, rkJoker), 1);
    EXPECT_EQ(CountMarked(plan), 1);
}

TEST_F(SearchTest, MaxzugWithoutACanastaKeepsTwoCardsInTheHand) {
    struct Case {
        const char* what;
        THand hand;
        int melds;
    };
    // Both hands would be left with one card if everything were laid. A meld of three has no card
    // to spare, so in the first hand a whole meld goes: 7 - 3 = 4 stay. In the second the four
    // kings become three: 8 - 6 = 2 stay.
    const Case cases[] = {
        // Kings and queens would leave only the seven: the last meld is dropped.
        {"dropped", H({C(rkKing), C(rkKing), C(rkKing), C(rkQueen), C(rkQueen), C(rkQueen), C(rkSeven)}), 1},
        // Four kings and three queens: the king meld gives up a card instead.
        {"shortened", H({C(rkKing), C(rkKing), C(rkKing), C(rkKing), C(rkQueen), C(rkQueen), C(rkQueen), C(rkSeven)}),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanastaMoveRecord plan;
        maxzug(1, c.hand, TKarte(), plan, true);
        EXPECT_EQ(plan.count, c.melds);
        EXPECT_EQ(CheckPlan(c.hand, plan), c.melds == 1 ? 4 : 2);
    }
    // With a canasta on the side the seat may go out with one card.
    LayGroup(1, H({C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce)}));
    // The aces now give the side its canasta, so the first hand may lay both melds and keep only
    // the seven.
    CanastaMoveRecord plan;
    maxzug(1, cases[0].hand, TKarte(), plan, true);
    EXPECT_EQ(plan.count, 2);
}

TEST_F(SearchTest, MaxzugLaysRemainingCardsOffOntoTheSideOnlyWhenAllowed) {
    const int g = LayGroup(1, H({C(rkJack), C(rkJack), C(rkJack)}));
    LayGroup(2, H({C(rkNine), C(rkNine), C(rkNine)}));
    const THand hand =
        H({C(rkKing), C(rkKing), C(rkKing), C(rkJack), C(rkNine), C(rkSeven), C(rkEight), C(rkFour), C(rkFive)});
    CanastaMoveRecord plan;
    // With lay-offs allowed the jack joins the side's group, so 3 + 1 of the 9 cards are used and
    // 5 stay. With the flag set, only the kings are laid.
    maxzug(1, hand, TKarte(), plan, false);
    ASSERT_EQ(plan.count, 2);
    EXPECT_EQ(plan.melds[2].target, g);
    EXPECT_EQ(plan.melds[2].cards.k(1).rank, rkJack);  // the nine stays: the nines are seat 2's
    EXPECT_EQ(CheckPlan(hand, plan), 5);
    maxzug(1, hand, TKarte(), plan, true);
    EXPECT_EQ(plan.count, 1);
}

TEST_F(SearchTest, MaxzugLaysBlackThreesOnlyToGoOut) {
    LayGroup(1, H({C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce)}));
    const TKarte b1 = C(rkThree, suClubs), b2 = C(rkThree, suSpades);
    CanastaMoveRecord plan;
    // Three black threes and three kings leave one of the 7 cards for the discard, so the seat can
    // go out.
    maxzug(1, H({b1, b2, b1, C(rkKing), C(rkKing), C(rkKing), C(rkSeven)}), TKarte(), plan, true);
    ASSERT_EQ(plan.count, 2);
    EXPECT_TRUE(CanastaIsBlackThree(plan.melds[2].cards.k(1)));
    // With the eight added, two cards would remain after both melds. The seat cannot go out, so
    // the black threes stay in the hand.
    maxzug(1, H({b1, b2, b1, C(rkKing), C(rkKing), C(rkKing), C(rkSeven), C(rkEight)}), TKarte(), plan, true);
    ASSERT_EQ(plan.count, 1);
    EXPECT_EQ(plan.melds[1].cards.k(1).rank, rkKing);
}

// --- Minzug2 ------------------------------------------------------------------------------------
TEST_F(SearchTest, Minzug2TakesTheSmallestNumberOfMeldsThatReachTheMinimum) {
    // The aces give 60, the kings 30, and two sevens with the two 5 + 5 + 20 = 30. So 50 needs one
    // meld, 90 two and 120 all three, the last two sums being met exactly.
    const THand hand = H({C(rkAce), C(rkAce), C(rkAce), C(rkKing), C(rkKing), C(rkKing), C(rkSeven), C(rkSeven), kTwo,
                          C(rkFour), C(rkNine)});
    struct Case {
        int minimum, melds;
    };
    for (const Case c : {Case{50, 1}, Case{90, 2}, Case{120, 3}}) {
        SCOPED_TRACE(c.minimum);
        cg.gs.can.minFirstMeld = c.minimum;
        CanastaMoveRecord plan;
        Minzug2(1, hand, TKarte(), plan);
        EXPECT_EQ(plan.count, c.melds);
        EXPECT_GE(plan.total, c.minimum);
        CheckPlan(hand, plan);
    }
}

TEST_F(SearchTest, Minzug2BuildsTheForcedCardFirst) {
    cg.gs.can.minFirstMeld = 50;
    const TKarte top = C(rkEight, suHearts);
    // Unlike the top card given to maxzug, the forced card is already in the hand, so the plan is
    // checked against the hand as it stands. Two aces and the joker would reach 50 alone with 90
    // points, yet the first entry must hold the forced eight.
    const THand hand =
        H({C(rkEight, suClubs), C(rkEight, suSpades), top, C(rkAce), C(rkAce), kJoker, C(rkSeven), C(rkNine)});
    CanastaMoveRecord plan;
    Minzug2(1, hand, top, plan);
    ASSERT_GE(plan.count, 1);
    EXPECT_NE(handfindk(Cards(plan.melds[1]), top), 0);
    EXPECT_GE(plan.total, 50);
    CheckPlan(hand, plan);
}

TEST_F(SearchTest, Minzug2FallsBackToTheTurnPlanAndDropsItWhenItDoesNotFit) {
    // The three aces give only 60 points and nothing else in the hand makes a meld, so the search
    // itself cannot reach 90.
    cg.gs.can.minFirstMeld = 90;
    const THand hand = H({C(rkAce), C(rkAce), C(rkAce), C(rkSeven), C(rkEight)});
    // The stored turn plan names a card the hand does not hold: no plan rather than a wrong one.
    CanastaMaxMoveForSeat(1, CanastaTurnView().turnPlan);
    // The fallback is not an argument: Minzug2 reads it from the shared turn view, so the
    // unfitting kings are planted there before the call.
    CanastaMoveSetPlain(CanastaTurnView().turnPlan, H({C(rkKing), C(rkKing), C(rkKing)}));
    CanastaMoveRecord plan;
    Minzug2(1, hand, TKarte(), plan);
    EXPECT_EQ(plan.count, 0);
}

// --- Fertigzug ----------------------------------------------------------------------------------
TEST_F(SearchTest, FertigzugBuildsACanastaAndGoesOut) {
    // Five kings with both wild cards make seven, the queens are a second meld and the seven
    // remains for the discard: 7 + 3 + 1 = 11 cards. The side has no canasta on the table, so the
    // plan must bring its own.
    const THand hand = H({C(rkKing), C(rkKing), C(rkKing), C(rkKing), C(rkKing), kJoker, kTwo, C(rkQueen), C(rkQueen),
                          C(rkQueen), C(rkSeven)});
    CanastaMoveRecord plan;
    Fertigzug(1, hand, TKarte(), plan, true);
    ASSERT_EQ(plan.count, 2);
    EXPECT_TRUE(CanastaMoveHasCanasta(plan));
    EXPECT_EQ(CheckPlan(hand, plan), 1);
}

TEST_F(SearchTest, FertigzugFinishesOntoTheSideAndRespectsTheForcedCard) {
    LayGroup(1, H({C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce), C(rkAce)}));
    const int queens = LayGroup(1, H({C(rkQueen), C(rkQueen), C(rkQueen)}));
    // LayGroup places cards only, so the flag that the side has melded is set by hand.
    cg.gs.can.sideMelded[1] = 1;
    // The queen and the ace fit the two groups, the nines need the joker to become a meld, and the
    // seven is the discard.
    const THand hand = H({C(rkQueen), C(rkAce), C(rkNine), C(rkNine), kJoker, C(rkSeven)});
    CanastaMoveRecord plan;
    Fertigzug(1, hand, TKarte(), plan, false);
    ASSERT_GT(plan.count, 0);
    EXPECT_EQ(CheckPlan(hand, plan), 1);
    bool onQueens = false;
    for (int i = 1; i <= plan.count; ++i)
        onQueens = onQueens || plan.melds[i].target == queens;
    EXPECT_TRUE(onQueens);

    // A forced card the plan cannot use: no plan.
    Fertigzug(1, H({C(rkSix), C(rkFour), C(rkFive), C(rkSeven)}), C(rkSix), plan, false);
    // The plan still held the melds of the call before, so 0 also shows that a failed search
    // empties it.
    EXPECT_EQ(plan.count, 0);
    // A forced card that is not in the hand: no plan.
    Fertigzug(1, hand, C(rkKing), plan, false);
    EXPECT_EQ(plan.count, 0);
}

TEST_F(SearchTest, FertigzugWithoutAPossibleCanastaIsEmpty) {
    // Even with the joker a rank reaches only four cards, far from seven. With no canasta on the
    // table either, the seat cannot finish.
    const THand hand = H({C(rkKing), C(rkKing), C(rkKing), C(rkQueen), C(rkQueen), C(rkQueen), kJoker});
    CanastaMoveRecord plan;
    Fertigzug(1, hand, TKarte(), plan, true);
    EXPECT_EQ(plan.count, 0);
}

TEST_F(SearchTest, FertigzugMustReachTheFirstMeldMinimum) {
    const THand hand = H({C(rkSeven), C(rkSeven), C(rkSeven), C(rkSeven), C(rkSeven), kTwo, kTwo, C(rkFour)});
    cg.gs.can.minFirstMeld = 50;
    CanastaTurnView().drewFromStock = true;
    CanastaMoveRecord plan;
    Fertigzug(1, hand, TKarte(), plan, true);
    EXPECT_EQ(plan.count, 1);  // 25 + 40 points
    // The hand can still go out, but its 65 points now miss the minimum, so the plan is withheld.
    cg.gs.can.minFirstMeld = 90;
    Fertigzug(1, hand, TKarte(), plan, true);
    EXPECT_EQ(plan.count, 0);
}

// --- Random hands -------------------------------------------------------------------------------
class RandomHands : public SearchTest, public ::testing::WithParamInterface<int> {};

TEST_P(RandomHands, EveryPlanKeepsItsPromises) {
    // Odd parameters play with wild canastas, even ones without, so both settings are covered by
    // the same checks.
    const bool wild = GetParam() % 2 == 1;
    Settings().wildCanastas = wild ? 1 : 0;
    // Replaces the fixture's fixed seed. It is set once before the loop, so the rounds differ from
    // each other while a failing parameter can be run again with the same hands.
    SeedRandom(static_cast<uint32_t>(1000 + GetParam()));
    // Most checks below run only when a plan was found. These counters keep the test from passing
    // on searches that return nothing.
    int finishing = 0, first = 0, most = 0;
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Groups and settings of the last round must go, so the wild canasta setting is made again
        // after the reset. The turn view is cleared separately because the reset does not touch it
        // and the last round may have left a plan there.
        ResetZurizud();
        Settings().wildCanastas = wild ? 1 : 0;
        CanastaTurnView() = TCanastaTurnView();
        // Two card sets, shuffled; some groups for the seat's side and the other side.
        THand deck;
        for (int set = 0; set < 2; ++set)
            for (int r = 1; r <= rkJoker; ++r)
                for (int s = 1; s <= 4; ++s)
                    if (r != rkJoker || s <= suSpades)
                        handaddk(deck, makek(r, s));
        handshuffle(deck);
        const int groups = Random(4);
        for (int g = 0; g < groups; ++g) {
            const int r = Random(13) + 1;
            // Twos and threes get no group, and a rank the side already has is skipped, so a round
            // may lay fewer groups than it drew.
            if (r == rkTwo || r == rkThree || CanastaSideHasRank(1, r))
                continue;
            THand meld;
            // Half the time seven cards are wanted, which gives a canasta, otherwise three to six.
            const int want = Random(2) == 0 ? 7 : 3 + Random(4);
            // Cards are moved out of the deck, not copied. After a removal the next card slides
            // into the same place, so the index steps back to look there again.
            for (int i = 1; i <= deck.anz && meld.anz < want; ++i)
                if (deck.k(i).rank == r)
                    handaddk(meld, handdelat(deck, i--));
            if (ismeldung(meld))
                LayGroup(1, meld);
        }
        // Every drawn group may have been skipped, so the number drawn is not enough to say that
        // the side has melded.
        const bool melded = groups > 0 && k12.nearCount > 0;
        cg.gs.can.sideMelded[1] = melded ? 1 : 0;
        // A side that has melded owes no minimum; any other must reach 50 points.
        cg.gs.can.minFirstMeld = melded ? 0 : 50;
        CanastaTurnView().drewFromStock = Random(2) == 0;
        // Half the hands are random, half are built of a few ranks with wild cards and strays.
        THand hand;
        // Moves up to n matching cards from the deck to the hand, fewer if the deck runs out of
        // them. No card can then be in the hand and on the table at once.
        auto take = [&](auto wanted, int n) {
            for (int i = 1; i <= deck.anz && n > 0; ++i)
                if (wanted(deck.k(i))) {
                    handaddk(hand, handdelat(deck, i--));
                    --n;
                }
        };
        if (round % 2 == 0) {
            // Between 2 and 17 cards of any kind.
            take([](TKarte) { return true; }, 2 + Random(16));
        } else {
            // One to three ranks with three to five cards asked of each, then up to three wild
            // cards and up to two strays. A rank may be drawn twice.
            for (int k = Random(3) + 1; k > 0; --k) {
                const int r = Random(13) + 1;
                take([r](TKarte c) { return c.rank == r; }, 3 + Random(3));
            }
            take([](TKarte c) { return CanastaIsWildCard(c); }, Random(4));
            take([](TKarte) { return true; }, Random(3));
        }
        const TKarte top = handdelat(deck, 1);
        // The pile is set to the same card that is passed as the top card, so a search sees one
        // and the same table by either way.
        TablePile(kCanastaDiscard).anzahl = 1;
        TablePile(kCanastaDiscard).slot(1).karte = top;

        CanastaMoveRecord plan;
        // The same hand is planned without and with lay-offs, so one round can add two to the
        // counter.
        for (bool noLayOff : {true, false}) {
            maxzug(1, hand, top, plan, noLayOff);
            most += plan.count > 0;
            THand withTop = hand;
            // The pile card belongs to the hand only if the plan takes it. Added always, it would
            // raise the rest by one, and a plan that keeps a single card would pass the check for
            // two.
            if (CountMarked(plan) > 0)
                handaddk(withTop, top);
            const int left = CheckPlan(withTop, plan);
            if (plan.count > 0) {
                EXPECT_TRUE(left >= 2 || CanastaSideHasCanasta(1) || CanastaMoveHasCanasta(plan));
            }
        }

        // Lay-offs are barred while the side has not melded. No forced card is given, so the plan
        // must come from the hand alone.
        Fertigzug(1, hand, TKarte(), plan, !melded);
        if (plan.count > 0) {
            ++finishing;
            int redThrees = 0;
            for (int i = 1; i <= hand.anz; ++i)
                redThrees += CanastaIsRedThree(hand.k(i));
            // Red threes are taken off the rest, as they do not keep a seat from finishing: two
            // cards left, one of them a red three, count as one. That one may be the discard.
            const int left = CheckPlan(hand, plan) - redThrees;
            EXPECT_LE(left, 1);
            EXPECT_TRUE(CanastaSideHasCanasta(1) || CanastaMoveHasCanasta(plan));
            // Points laid earlier in the turn count towards the minimum together with the plan.
            EXPECT_GE(cg.gs.can.pointsThisTurn + plan.total, cg.gs.can.minFirstMeld);
        }

        if (!melded) {
            CanastaTurnView().drewFromStock = false;
            // Minzug2 may fall back on the stored turn plan, so it is built for this hand first.
            // It is made without the top card, because the check below allows hand cards only.
            maxzug(1, hand, TKarte(), CanastaTurnView().turnPlan, true);
            Minzug2(1, hand, TKarte(), plan);
            if (plan.count > 0) {
                ++first;
                const int left = CheckPlan(hand, plan);
                // A first meld must leave at least one card to discard.
                EXPECT_GE(left, 1);
                EXPECT_GE(plan.total, cg.gs.can.minFirstMeld);
            }
        }
    }
    // The hands are rich enough that each search finds plans.
    EXPECT_GT(most, 0);
    EXPECT_GT(first, 0);
    EXPECT_GT(finishing, 0);
}

// The range excludes its end, so the parameters are 0 to 5: three with wild canastas, three
// without, 80 rounds each.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomHands, ::testing::Range(0, 6));

}  // namespace
