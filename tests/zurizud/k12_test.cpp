// The meld-group container: numbering, removal, lays with and without a joker exchange, the lay
// under way and its stamp, the card index both ways, canasta marks and the stored state.
#include <vector>

#include "tests/zurizud/zztest.h"

namespace {

// C fills in clubs when no suit is given; the expected {rkKing, suClubs, 3} further down relies on
// that.
const TKarte kKing = C(rkKing);
const TKarte kTwo = C(rkTwo, suHearts);
const TKarte kJoker = C(rkJoker, suClubs);

// Group lists come back as a hand whose cards carry a group number in hi. Hands count from 1 to
// anz, so the loop does too.
std::vector<int> GroupList(const THand& list) {
    std::vector<int> v;
    for (int i = 1; i <= list.anz; ++i)
        v.push_back(list.k(i).hi);
    return v;
}

// A small Rommé meld test: a set of one rank in different suits, or a run of one suit, with at
// most one joker standing in for a missing card.
bool FakeIsset(const THand& h) {
    if (h.anz < 3)
        return false;
    // Each comparison adds 0 or 1, which makes the sum the number of jokers.
    int jokers = 0;
    for (int i = 1; i <= h.anz; ++i)
        jokers += h.k(i).rank == rkJoker;
    if (jokers > 1)
        return false;
    // Rank and expectedRank at 0 mean that no natural card has been seen yet; the first natural
    // card sets both.
    int rank = 0, suit = 0;
    bool set = true, run = true;
    int expectedRank = 0;
    for (int i = 1; i <= h.anz; ++i) {
        const TKarte k = h.k(i);
        // A joker between natural cards uses up one rank: after the jack the queen is expected,
        // the joker raises that to the king, and a king then still continues the run. A joker in
        // front changes nothing, because the run only starts counting at the first natural card.
        if (k.rank == rkJoker) {
            if (expectedRank)
                ++expectedRank;
            continue;
        }
        if (!rank) {
            rank = k.rank;
            suit = k.suit;
            expectedRank = k.rank + 1;
            continue;
        }
        // Both readings are followed side by side and each drops out at its first mismatch, so the
        // order of the cards matters for a run but not for a set's rank.
        set = set && k.rank == rank && k.suit != suit;
        run = run && k.suit == suit && k.rank == expectedRank;
        ++expectedRank;
    }
    return set || run;
}

TEST_F(ZurizudTest, GroupNumbering) {
    // An empty far side reports 20, one below its first number 21, so the next group is LastGroup
    // plus one on either side.
    EXPECT_EQ(k12.LastGroup(2), 20);
    EXPECT_EQ(k12.LastGroup(1), 0);
    EXPECT_EQ(LayGroup(1, H({kKing, kKing, kKing})), 1);
    // Without team play seat 1 alone uses the near numbers; seats 2, 3 and 4 share one far
    // counter, which is why seat 3's group comes between the two of seat 2.
    EXPECT_EQ(LayGroup(2, H({kKing, kKing, kKing})), 21);
    EXPECT_EQ(LayGroup(3, H({kKing, kKing, kKing})), 22);
    EXPECT_EQ(LayGroup(2, H({kKing, kKing, kKing})), 23);
    EXPECT_EQ(k12.LastGroup(1), 1);
    EXPECT_EQ(k12.LastGroup(4), 23);
    // With several seats on one counter, the owner is what tells their groups apart.
    EXPECT_EQ(k12.groups[22].owner, 3);
    THand list;
    k12.GetSeatGroups(2, list);
    EXPECT_EQ(GroupList(list), (std::vector<int>{21, 23}));
    k12.GetSeatGroups(3, list);
    EXPECT_EQ(GroupList(list), (std::vector<int>{22}));
    // Without team play a seat's team is the seat itself.
    k12.GetTeamGroups(2, list);
    EXPECT_EQ(GroupList(list), (std::vector<int>{21, 23}));
}

TEST_F(ZurizudTest, TeamPlayPutsThePartnersGroupsOnTheNearSide) {
    TeamPlay();
    // Seats 1 and 3 now share the near counter and seats 2 and 4 the far one, so seat 3 opens
    // group 1 although it is not the near seat itself.
    EXPECT_EQ(LayGroup(3, H({kKing, kKing, kKing})), 1);
    EXPECT_EQ(LayGroup(1, H({C(rkQueen), C(rkQueen), C(rkQueen)})), 2);
    EXPECT_EQ(LayGroup(2, H({C(rkAce), C(rkAce), C(rkAce)})), 21);
    EXPECT_EQ(LayGroup(4, H({C(rkJack), C(rkJack), C(rkJack)})), 22);
    EXPECT_EQ(k12.groups[1].owner, 3);
    THand list;
    // On the near side GetSeatGroups already answers with both partners' groups, whichever of the
    // two asks. On the far side it still separates them: seat 2 gets only 21, and 22 comes in
    // through GetTeamGroups.
    for (int seat : {1, 3}) {
        k12.GetSeatGroups(seat, list);
        EXPECT_EQ(GroupList(list), (std::vector<int>{1, 2}));
        k12.GetTeamGroups(seat, list);
        EXPECT_EQ(GroupList(list), (std::vector<int>{1, 2}));
    }
    k12.GetSeatGroups(2, list);
    EXPECT_EQ(GroupList(list), (std::vector<int>{21}));
    k12.GetTeamGroups(2, list);
    EXPECT_EQ(GroupList(list), (std::vector<int>{21, 22}));
    THand cards;
    // The cards follow the group numbers and not the asking seat: three kings of group 1 first,
    // then the queens that seat 1 laid as group 2, starting at card 4.
    k12.GetSeatCards(3, cards);
    ASSERT_EQ(cards.anz, 6);
    EXPECT_EQ(cards.k(1).rank, rkKing);
    EXPECT_EQ(cards.k(4).rank, rkQueen);
}

TEST_F(ZurizudTest, EachSideOpensOnlyItsRangeOfGroups) {
    for (int i = 1; i <= kK12NearGroups; ++i)
        ASSERT_EQ(k12.AddGroup(1, 3), i);
    // A full side answers 0, which is no valid group number, and leaves its count at 20. Callers
    // have to test for 0 before they use the result as an index.
    EXPECT_EQ(k12.AddGroup(1, 3), 0);
    EXPECT_EQ(k12.nearCount, 20);
    cg.gs.akspieler = 2;
    // Forty far groups follow the twenty near ones, which gives the numbers 21 to 60.
    for (int i = 1; i <= kK12FarGroups; ++i)
        ASSERT_EQ(k12.AddGroup(2, 3), 20 + i);
    EXPECT_EQ(k12.AddGroup(2, 3), 0);
    EXPECT_EQ(k12.farCount, 40);
    EXPECT_EQ(k12.AddGroup(1, 65), 0);
}

TEST_F(ZurizudTest, GroupCardsComeFromTheMeldPile) {
    LayGroup(1, H({kTwo, kKing, kKing}));
    THand h;
    k12.GetGroupCards(1, h);
    ASSERT_EQ(h.anz, 3);
    // The third field is the number the card carries in hi. This group starts the pile, so pile
    // slot and position in the group are the same here.
    EXPECT_EQ(h.k(1), (TKarte{rkTwo, suHearts, 1}));
    EXPECT_EQ(h.k(3), (TKarte{rkKing, suClubs, 3}));
    EXPECT_EQ(h.owner, 1);
    // Group 0 stands for no group. The hand still holds three cards from the call before, so this
    // also shows that the output is emptied and not left as it was.
    k12.GetGroupCards(0, h);
    EXPECT_EQ(h.anz, 0);
    // 60 is the last group; a number beyond it raises an exception instead of giving an empty
    // hand.
    EXPECT_THROW(k12.GetGroupCards(61, h), ERangeError);
}

TEST_F(ZurizudTest, RemovingTheLastCardOfAGroupClosesTheSideUp) {
    LayGroup(1, H({kKing, kKing, kKing}));
    LayGroup(1, H({C(rkQueen)}));
    LayGroup(1, H({C(rkAce), C(rkAce), C(rkAce)}));
    LayGroup(1, H({C(rkJack), C(rkJack), C(rkJack), C(rkJack)}));
    // The groups hold 3, 1, 3 and 4 cards, so these are slots 5 to 7 and 8 to 11. They are kept
    // here because the groups change their numbers below.
    const std::vector<int> third = Slots(3), fourth = Slots(4);
    k12.RemoveCard(1, 2);
    // Removing position 2 closes the gap inside the group, but the remaining entries keep their
    // slot numbers 1 and 3.
    EXPECT_EQ(Slots(1), (std::vector<int>{1, 3}));
    // Group 2 had a single card. Emptying it moves groups 3 and 4 down to 2 and 3 and clears the
    // old place 4, so a group number kept from before the removal may now mean another group.
    k12.RemoveCard(2, 1);
    EXPECT_EQ(k12.nearCount, 3);
    EXPECT_EQ(Slots(2), third);
    EXPECT_EQ(Slots(3), fourth);
    EXPECT_EQ(k12.groups[4].anz, 0);
    // A position the group does not hold changes nothing.
    k12.RemoveCard(1, 5);
    EXPECT_EQ(Slots(1), (std::vector<int>{1, 3}));
    // The far side closes up the same way.
    cg.gs.akspieler = 2;
    LayGroup(2, H({C(rkNine)}));
    LayGroup(2, H({C(rkEight), C(rkEight), C(rkEight)}));
    k12.RemoveCard(21, 1);
    EXPECT_EQ(k12.farCount, 1);
    // The eights, opened as group 22, have become group 21.
    EXPECT_EQ(k12.groups[21].anz, 3);
}

TEST_F(ZurizudTest, ZurizudLays) {
    const int g = LayGroup(1, H({kKing, kKing, kKing}));
    THand result;
    // The result is the whole group as it would be after the lay, or an empty hand when the lay is
    // refused. Three kings plus two cards give five, with the wild two sorted to the front and the
    // natural king put at the end.
    k12.calegenanhand(H({C(rkKing, suHearts), kTwo}), g, result);
    ASSERT_EQ(result.anz, 5);
    EXPECT_EQ(result.k(1).rank, rkTwo);
    EXPECT_EQ(result.k(5), C(rkKing, suHearts));
    // Four wild cards are one too many.
    k12.calegenanhand(H({kTwo, kTwo, kJoker, kJoker}), g, result);
    EXPECT_EQ(result.anz, 0);
    k12.calegenanhand(H({C(rkQueen)}), g, result);
    EXPECT_EQ(result.anz, 0);
    k12.calegenanhand(H({kKing}), 0, result);
    EXPECT_EQ(result.anz, 0);
}

TEST_F(ZurizudTest, LayingOnIsForTheSideOnly) {
    TeamPlay();
    const int ours = LayGroup(3, H({kKing, kKing, kKing}));
    const int theirs = LayGroup(2, H({C(rkQueen), C(rkQueen), C(rkQueen)}));
    // CanLayOn takes no seat; it judges for the acting seat in akspieler. Seat 1 may therefore add
    // to the group of its partner, seat 3.
    cg.gs.akspieler = 1;
    EXPECT_TRUE(k12.CanLayOn(H({kKing}), ours));
    // The queen fits the group, so the refusal comes from the side alone; the ace below is refused
    // for its rank and the empty hand for having nothing to lay.
    EXPECT_FALSE(k12.CanLayOn(H({C(rkQueen)}), theirs));
    EXPECT_FALSE(k12.CanLayOn(H({C(rkAce)}), ours));
    EXPECT_FALSE(k12.CanLayOn(THand(), ours));
    // Only the acting seat changes, and the lay refused above is now allowed because seat 4 is the
    // partner of seat 2.
    cg.gs.akspieler = 4;
    EXPECT_TRUE(k12.CanLayOn(H({C(rkQueen)}), theirs));
}

TEST_F(ZurizudTest, RommeLays) {
    cg.gameType = gtRomme;
    // The container asks this hook whether cards form a Rommé meld, so the simple test above
    // decides here.
    K12Hooks().isset = FakeIsset;
    // Runs follow the rank codes: nine, jack, queen, king.
    const TKarte h5 = C(rkJack, suHearts), h6 = C(rkQueen, suHearts), h7 = C(rkKing, suHearts),
                 h4 = C(rkNine, suHearts);
    const int g = LayGroup(1, H({h5, kJoker, h7}));
    THand result;
    // Two jokers are never laid at once.
    k12.legenanhand(H({kJoker, C(rkJoker, suSpades)}), g, result, 0);
    EXPECT_EQ(result.anz, 0);
    // The card the joker stands for takes its place and carries the mark.
    k12.legenanhand(H({h6}), g, result, 0);
    // The count stays at three because the queen replaces the joker instead of joining it. The
    // mark in hi is how the caller tells an exchange from an ordinary lay.
    ASSERT_EQ(result.anz, 3);
    EXPECT_EQ(result.k(2).rank, rkQueen);
    EXPECT_EQ(result.k(2).hi, kJokerExchangeMark);
    // A plain card goes where it fits.
    k12.legenanhand(H({h4}), g, result, 0);
    // The nine extends the run at its lower end, so the joker stays in place and the group would
    // grow to four.
    ASSERT_EQ(result.anz, 4);
    EXPECT_EQ(result.k(1), h4);
    k12.legenanhand(H({C(rkKing, suSpades)}), g, result, 0);
    EXPECT_EQ(result.anz, 0);
    // A joker laid with a card that needs it bridges the gap.
    const int set = LayGroup(1, H({C(rkQueen, suClubs), C(rkQueen, suSpades), C(rkQueen, suHearts)}));
    const int run = LayGroup(1, H({C(rkTwo, suSpades), C(rkThree, suSpades), C(rkFour, suSpades)}));
    // The hand gives the six before the joker, yet the result has the joker at 4 and the six at 5:
    // the cards are ordered by where they fit, with the joker standing for the five.
    k12.legenanhand(H({C(rkSix, suSpades), kJoker}), run, result, 0);
    ASSERT_EQ(result.anz, 5);
    EXPECT_EQ(result.k(4).rank, rkJoker);
    EXPECT_EQ(result.k(5).rank, rkSix);
    // A joker alone joins a run at the end the hint asks for; a set of four takes none.
    k12.legenanhand(H({kJoker}), run, result, 9);
    ASSERT_EQ(result.anz, 4);
    EXPECT_EQ(result.k(4).rank, rkJoker);
    k12.legenanhand(H({kJoker}), run, result, 0);
    ASSERT_EQ(result.anz, 4);
    EXPECT_EQ(result.k(1).rank, rkJoker);
    // FakeIsset would accept four queens with a joker, so this refusal has to come from
    // legenanhand itself.
    k12.legenanhand(H({C(rkQueen, suDiamonds), kJoker}), set, result, 0);
    EXPECT_EQ(result.anz, 0);
}

TEST_F(ZurizudTest, CanastaTransitionsOfALay) {
    const THand six = H({kKing, kKing, kKing, kKing, kKing, kKing});
    const int g = LayGroup(1, six);
    THand content;
    // PrepareLay needs the finished content, so it is worked out first: here seven kings.
    k12.calegenanhand(H({kKing}), g, content);
    // In the laid cards hi is the position in the new group, while in the move passed next to them
    // it is the position in the hand.
    THand laid = H({TKarte{rkKing, suClubs, 7}});
    k12.PrepareLay(H({TKarte{rkKing, suClubs, 3}}), laid, content, g, false, 0, 0, 0);
    // Six cards become seven, which is the step to a canasta. The group was none before, so
    // WasCanasta stays false; a group that already has seven gives the opposite pair below.
    EXPECT_TRUE(k12.BecomesCanasta());
    EXPECT_FALSE(k12.WasCanasta());
    EXPECT_TRUE(k12.IsLaidPosition(7));
    EXPECT_FALSE(k12.IsLaidPosition(6));
    // Both the container and the pile have to be emptied, so that the next group starts again at
    // group 1 and slot 1.
    k12.Clear();
    SetPile(kMeldPile, THand());
    const int h = LayGroup(1, H({kKing, kKing, kKing, kKing, kKing, kKing, kKing}));
    k12.calegenanhand(H({kKing}), h, content);
    laid = H({TKarte{rkKing, suClubs, 8}});
    k12.PrepareLay(H({TKarte{rkKing, suClubs, 3}}), laid, content, h, false, 0, 0, 0);
    EXPECT_FALSE(k12.BecomesCanasta());
    EXPECT_TRUE(k12.WasCanasta());
}

TEST_F(ZurizudTest, PrepareThenStampGivesAConsistentIndex) {
    const int g = LayGroup(1, H({kKing, kKing, kKing}));
    // The second group takes slots 4 to 6 and is there to show that a lay on its neighbour leaves
    // it alone.
    LayGroup(1, H({C(rkQueen), C(rkQueen), C(rkQueen)}));
    // The seat lays a two and a king from hand positions 4 and 9.
    const THand move = H({TKarte{rkTwo, suHearts, 4}, TKarte{rkKing, suHearts, 9}});
    THand content;
    k12.calegenanhand(move, g, content);
    ASSERT_EQ(content.anz, 5);
    // The copy keeps the cards, but hi is rewritten from hand positions to target positions in the
    // five-card group.
    THand laid = move;
    laid.k(1).hi = 1;  // the two goes to the front
    laid.k(2).hi = 5;  // the king to the end
    k12.PrepareLay(move, laid, content, g, false, 1, 7, 9);
    EXPECT_EQ(k12.layPending, 1);
    EXPECT_EQ(k12.targetGroup, g);
    EXPECT_EQ(k12.handPositions.k(1).hi, 4);
    EXPECT_EQ(k12.handPositions.k(2).hi, 9);
    ASSERT_EQ(k12.oldContent.anz, 3);
    // The old kings are recorded with their new positions: the two goes in front, so 1 to 3 become
    // 2 to 4.
    EXPECT_EQ(k12.oldContent.k(1).hi, 2);
    EXPECT_EQ(k12.oldContent.k(3).hi, 4);
    EXPECT_EQ(k12.savedOld.k(2).hi, k12.oldContent.k(2).hi);
    EXPECT_EQ(k12.layValues[1], 7);
    // The cards arrive at the end of the meld pile.
    TSpieler& pile = TablePile(kMeldPile);
    pile.slot(7).karte = move.k(1);
    pile.slot(8).karte = move.k(2);
    pile.anzahl = 8;
    k12.StampLaidCards();
    EXPECT_EQ(k12.layPending, 0);
    EXPECT_EQ(k12.groups[g].anz, 5);
    k12.RebuildFromCards();
    // Read by position, the group is slot 7 for the two, slots 1 to 3 for the old kings and slot 8
    // for the new one. Pile order and group order differ from now on.
    EXPECT_EQ(Slots(g), (std::vector<int>{7, 1, 2, 3, 8}));
    EXPECT_EQ(Slots(2), (std::vector<int>{4, 5, 6}));
    THand h;
    k12.GetGroupCards(g, h);
    EXPECT_TRUE(ismeldung(h));
    // The slots and the groups mirror each other both ways.
    std::vector<std::pair<int, int>> before;
    for (int s = 1; s <= 8; ++s)
        before.emplace_back(pile.slot(s).gruppe, pile.slot(s).gruppenpos);
    // This direction writes the groups back into the slots; since both already agree, no slot may
    // change.
    k12.BuildCardIndex();
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ(std::make_pair(pile.slot(s).gruppe, pile.slot(s).gruppenpos), before[s - 1]) << s;
    const Tk12Container kept = k12;
    // With the groups wiped, only the group and position stored in the slots are left to restore
    // them from.
    for (int grp = 1; grp <= kK12Groups; ++grp)
        k12.groups[grp] = THand64();
    k12.RebuildFromCards();
    for (int grp : {1, 2}) {
        EXPECT_EQ(k12.groups[grp].anz, kept.groups[grp].anz);
        for (int i = 1; i <= kept.groups[grp].anz; ++i)
            EXPECT_EQ(k12.groups[grp].k(i).hi, kept.groups[grp].k(i).hi);
    }
}

TEST_F(ZurizudTest, AJokerExchangeStampsTheCardIntoTheJokersSlot) {
    cg.gameType = gtRomme;
    K12Hooks().isset = FakeIsset;
    int flightPile = 0, flightIndex = 0, flightSlot = 0;
    // The hook holds references to the three locals above, so it may only be called while this
    // test is running.
    K12Hooks().ExchangeFlightTarget = [&](int p, int i, int s) {
        flightPile = p;
        flightIndex = i;
        flightSlot = s;
    };
    const TKarte h5 = C(rkJack, suHearts), h6 = C(rkQueen, suHearts), h7 = C(rkKing, suHearts);
    const int g = LayGroup(1, H({h5, kJoker, h7}));
    const THand move = H({TKarte{rkQueen, suHearts, 2}});
    // The queen has to lie at slot 2 of the seat's pile, matching the hand position 2 given in the
    // move.
    SetPile(1, H({C(rkAce), h6}));
    THand content;
    k12.legenanhand(move, g, content, 0);
    ASSERT_EQ(content.anz, 3);
    THand laid = move;
    laid.k(1).hi = 2;
    k12.PrepareLay(move, laid, content, g, true, 1, 0, 0);
    // exchangePos is the joker's position in the group and exchangeSlot its slot in the meld pile;
    // they agree because the group starts at slot 1.
    EXPECT_EQ(k12.exchangePos, 2);
    EXPECT_EQ(k12.exchangeSlot, 2);
    // The flying hand card gets the joker's slot as its target, not a new slot at the end of the
    // pile.
    EXPECT_EQ(TablePile(1).slot(2).zielindex, 2);
    EXPECT_EQ(flightPile, 1);
    EXPECT_EQ(flightIndex, 2);
    EXPECT_EQ(flightSlot, 2);
    // The joker goes back to the hand and the queen lands in its slot.
    TablePile(kMeldPile).slot(2).karte = h6;
    k12.StampLaidCards();
    k12.RebuildFromCards();
    THand h;
    k12.GetGroupCards(g, h);
    ASSERT_EQ(h.anz, 3);
    EXPECT_EQ(h.k(1), (TKarte{rkJack, suHearts, 1}));
    EXPECT_EQ(h.k(2), (TKarte{rkQueen, suHearts, 2}));
    EXPECT_EQ(h.k(3), (TKarte{rkKing, suHearts, 3}));
}

TEST_F(ZurizudTest, RebuildTakesPositionsUpToSixtyFour) {
    // Three card sets make groups of more than twenty cards.
    THand big;
    for (int i = 1; i <= 30; ++i)
        handaddk(big, C(rkKing, 1 + i % 4));
    const int g = LayGroup(1, big);
    EXPECT_EQ(k12.groups[g].anz, 30);
    EXPECT_EQ(k12.groups[g].k(30).hi, 30);
    // Three slots are filled in by hand: 31 with the last allowed position, 32 with a position one
    // too high and 33 with a group one too high. The count is raised to 33 so that the rebuild
    // sees them all.
    TSpieler& pile = TablePile(kMeldPile);
    pile.slot(31).gruppe = g;
    pile.slot(31).gruppenpos = 64;
    pile.slot(32).gruppe = g;
    pile.slot(32).gruppenpos = 65;
    pile.slot(33).gruppe = 61;
    pile.slot(33).gruppenpos = 1;
    pile.anzahl = 33;
    k12.RebuildFromCards();
    // The count follows the highest position and not the number of cards: 31 cards belong to the
    // group, yet it reads 64. The slots with position 65 and group 61 are passed over.
    EXPECT_EQ(k12.groups[g].anz, 64);
    EXPECT_EQ(k12.groups[g].k(64).hi, 31);
}

TEST_F(ZurizudTest, CanastaMarksAreSetByTheLayoutAndCleared) {
    const int g = LayGroup(1, H({kKing, kKing, kKing, kKing, kKing, kKing, kKing}));
    const int small = LayGroup(1, H({C(rkAce), C(rkAce), C(rkAce)}));
    TK12GroupPos pos;
    // Asking for the second group also marks the first one, which has seven cards. The marks come
    // out of the layout work, so they are only current after a position has been asked for.
    k12.GroupPosition(small, false, pos, 0);
    EXPECT_EQ(k12.canastaMarks[g], 1);
    EXPECT_EQ(k12.canastaMarks[small], 0);
    k12.ClearCanastaMarks();
    EXPECT_EQ(k12.canastaMarks[g], 0);
    k12.GroupPosition(small, false, pos, 0);
    EXPECT_EQ(k12.canastaMarks[g], 1);
    k12.Clear();
    EXPECT_EQ(k12.canastaMarks[g], 0);
    EXPECT_EQ(k12.nearCount, 0);
    // Clear also takes the group number out of the slots, though the cards stay on the pile;
    // otherwise a later rebuild would bring the groups back.
    EXPECT_EQ(TablePile(kMeldPile).slot(1).gruppe, 0);
}

TEST_F(ZurizudTest, StoredStateRoundTripsAndBadBlocksAreRefused) {
    LayGroup(1, H({kKing, kKing, kKing}));
    cg.gs.akspieler = 2;
    LayGroup(2, H({C(rkQueen), C(rkQueen), C(rkQueen)}));
    // The mark, the lay under way and the progress give the stored fields values other than their
    // defaults, so that a field lost on the way shows up. 0.25 is exact in binary.
    k12.canastaMarks[21] = 1;
    THand content;
    k12.calegenanhand(H({kTwo}), 1, content);
    k12.PrepareLay(H({TKarte{rkTwo, suHearts, 1}}), H({TKarte{rkTwo, suHearts, 1}}), content, 1, false, 3, 4, 5);
    k12.layProgress = 0.25f;
    std::vector<uint8_t> block(kK12StateBytes);
    WriteK12State(k12, block.data());
    // The low byte comes first, so a count of 1 can be checked by its first byte alone.
    EXPECT_EQ(block[15600], 1);  // near count, little-endian
    EXPECT_EQ(block[15604], 1);  // far count
    Tk12Container back;
    ASSERT_TRUE(ReadK12State(block.data(), block.size(), back));
    // Writing the copy again and comparing bytes covers the whole stored state without naming each
    // field.
    std::vector<uint8_t> again(kK12StateBytes);
    WriteK12State(back, again.data());
    EXPECT_EQ(block, again);
    EXPECT_EQ(back.targetGroup, 1);
    EXPECT_FLOAT_EQ(back.layProgress, 0.25f);
    EXPECT_EQ(back.groups[21].owner, 2);

    // The good state is kept so that the end of the test can show that refused blocks changed
    // nothing in the target.
    Tk12Container untouched = back;
    EXPECT_FALSE(ReadK12State(block.data(), block.size() - 1, back));
    std::vector<uint8_t> bad = block;
    // The bad values are each one past a limit: 21 of 20 near groups, 61 of 60 groups, 65 of 64
    // cards. Each starts from a fresh copy of the good block, so only one value is wrong at a
    // time.
    bad[15600] = 21;
    EXPECT_FALSE(ReadK12State(bad.data(), bad.size(), back));
    bad = block;
    bad[15624] = 61;
    EXPECT_FALSE(ReadK12State(bad.data(), bad.size(), back));
    bad = block;
    bad[256] = 65;  // group 1's count
    EXPECT_FALSE(ReadK12State(bad.data(), bad.size(), back));
    // Both containers are compared through their stored form, which catches a reader that fills in
    // part of the target before it refuses.
    std::vector<uint8_t> after(kK12StateBytes);
    WriteK12State(back, after.data());
    std::vector<uint8_t> expected(kK12StateBytes);
    WriteK12State(untouched, expected.data());
    EXPECT_EQ(after, expected);
}

}  // namespace
