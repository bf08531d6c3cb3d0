/*
 * Checks how cards are picked out of a hand by suit, rank or trump, and how hands and seat piles
 * are sorted. The Selections tests run under the shared CardRules, which SetUp points at a
 * clubs-trump game and some tests then change midway; CardTest puts the defaults back around each
 * test. The Skat sort tests call skatrankorder to fill a rank table before handsort. The Order
 * tests fill two global order tables instead, the second the negative of the first, so that the
 * expected orders follow from plain numbers.
 */
#include "core/cardsort.h"

#include <gtest/gtest.h>

#include "framework/qlxerrors.h"
#include "platform/encoding.h"
#include "tests/cards/cardtest.h"

namespace {

// The Skat trump rule of a suit game with clubs trump: the jacks and the clubs.
bool ClubsTrump(TKarte c) {
    return c.rank == rkJack || c.suit == suClubs;
}

class Selections : public CardTest {
protected:
    void SetUp() override {
        // The base SetUp must run first: it resets CardRules to the defaults and would wipe the
        // two rules set below.
        CardTest::SetUp();
        CardRules().GameType = [] { return 1; };
        CardRules().IsTrump = ClubsTrump;
    }
    // Jack and ace of every suit, plus the ten of clubs and the king of hearts.
    const THand hand = HandOf({K(rkJack, 1), K(rkAce, 1), K(rkTen, 1), K(rkJack, 2), K(rkAce, 2), K(rkJack, 3),
                               K(rkKing, 3), K(rkAce, 3), K(rkJack, 4), K(rkAce, 4)});
};

// Runs one expected list through keep, get, count, remove and the 64-card forms, so that they must
// agree on what belongs to a suit. A trump belongs to suTrumps and no longer to its printed suit:
// the jack of hearts is missing from the hearts, and clubs come out empty.
TEST_F(Selections, KeepAndCountUnderTheTrumpRule) {
    struct Case {
        const char* name;
        int suit;
        std::vector<TKarte> kept;
    } cases[] = {
        {"spades without the jack", suSpades, {K(rkAce, 2)}},
        {"hearts without the jack", suHearts, {K(rkKing, 3), K(rkAce, 3)}},
        {"clubs, all of them trumps", suClubs, {}},
        {"trumps", suTrumps, {K(rkJack, 1), K(rkAce, 1), K(rkTen, 1), K(rkJack, 2), K(rkJack, 3), K(rkJack, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // handkeepsuit cuts down the hand it is given, so each case works on a fresh copy and the
        // fixture's hand stays whole.
        THand h = hand;
        EXPECT_EQ(handkeepsuit(h, c.suit), int(c.kept.size()));
        EXPECT_EQ(CardsOf(h), c.kept);
        THand got;
        EXPECT_EQ(handgetsuit(hand, c.suit, got), int(c.kept.size()));
        EXPECT_EQ(CardsOf(got), c.kept);
        EXPECT_EQ(handcountsuitskat(hand, c.suit), int(c.kept.size()));
        THand rest = hand;
        // handremovesuit returns what is left, not what was removed: for hearts that is 10 - 2 =
        // 8.
        EXPECT_EQ(handremovesuit(rest, c.suit), hand.anz - int(c.kept.size()));
        THand64 h64;
        handto64(hand, h64);
        EXPECT_EQ(handkeepsuit64(h64, c.suit), int(c.kept.size()));
        // Counts in the hand already cut down by the line above, so the same number must come out
        // again.
        EXPECT_EQ(handcountsuit64val(h64, c.suit), int(c.kept.size()));
    }
    // handcountsuit counts the jack of spades with the spades; handcountsuitskat does not.
    EXPECT_EQ(handcountsuit(hand, suSpades), 2);
    EXPECT_EQ(handcountsuitskat(hand, suSpades), 1);
    // Game type 1 counts clubs by printed suit (jack, ace, ten), while the same cards also count
    // among the six trumps: four jacks plus the ace and ten of clubs.
    EXPECT_EQ(handcountsuit(hand, suClubs), 3);
    EXPECT_EQ(handcountsuit(hand, suTrumps), 6);
    CardRules().GameType = [] { return 6; };  // Schafkopf counts as the Skat rule does
    EXPECT_EQ(handcountsuit(hand, suSpades), 1);
}

TEST_F(Selections, WithoutATrumpRuleSuitsArePlain) {
    // With no trump rule installed, the jack of clubs is a club again, which gives 3, and asking
    // for trumps finds none.
    CardRules().IsTrump = nullptr;
    THand h = hand;
    EXPECT_EQ(handkeepsuit(h, suClubs), 3);
    EXPECT_EQ(handcountsuit(hand, suTrumps), 0);
}

TEST_F(Selections, KeepSuitOnAnEmptyHandAndInSchnapsen) {
    THand empty;
    EXPECT_EQ(handkeepsuit(empty, suHearts), 0);
    EXPECT_EQ(empty.anz, 0);
    // Under game type 7 handkeepsuit filters nothing: the hand stays as it was and the full count
    // of 10 is returned.
    CardRules().GameType = [] { return 7; };
    THand h = hand;
    EXPECT_EQ(handkeepsuit(h, suHearts), hand.anz);
    EXPECT_EQ(CardsOf(h), CardsOf(hand));
}

TEST_F(Selections, SelectBySuitTextOrTrumps) {
    THand r;
    // With 0 as the second argument the text names the suit by its number, "3" being hearts. The
    // flag after it picks the matching cards (3) or the others (10 - 3 = 7).
    handselect(hand, 0, true, "3", r);
    EXPECT_EQ(CardsOf(r), (std::vector<TKarte>{K(rkJack, 3), K(rkKing, 3), K(rkAce, 3)}));
    handselect(hand, 0, false, "3", r);
    EXPECT_EQ(r.anz, hand.anz - 3);
    // With 2 and false the result holds the cards that are not trumps, in hand order; the text
    // plays no part in this call's expected cards.
    handselect(hand, 2, false, "", r);
    EXPECT_EQ(CardsOf(r), (std::vector<TKarte>{K(rkAce, 2), K(rkKing, 3), K(rkAce, 3), K(rkAce, 4)}));
    // r still holds four cards from the call before, so a count of 0 also shows that the result
    // hand is replaced and not added to.
    handselect(hand, 1, true, "", r);
    EXPECT_EQ(r.anz, 0);
    handselect(hand, 0, true, "x", r);
    EXPECT_EQ(r.anz, 0);
}

TEST_F(Selections, FilterAndExtractARank) {
    THand r;
    handfilterrank(hand, rkAce, r);
    EXPECT_EQ(CardsOf(r), (std::vector<TKarte>{K(rkAce, 1), K(rkAce, 2), K(rkAce, 3), K(rkAce, 4)}));
    THand h = hand;
    // Unlike handfilterrank, which takes a const hand, this moves the cards: four jacks go to r,
    // replacing the aces there, and leave h.
    handextractrank(h, rkJack, r);
    EXPECT_EQ(r.anz, 4);
    EXPECT_EQ(h.anz, hand.anz - 4);
    EXPECT_FALSE(handhasrank(h, rkJack));
}

TEST_F(Selections, SkatCardPoints) {
    FillSkatCardPoints();
    // Jack 2, queen 3, king 4, ten 10 and ace 11 add up to 30. Sevens and twos count nothing.
    EXPECT_EQ(handvaluesum(HandOf({K(rkJack, 2), K(rkQueen, 2), K(rkKing, 2), K(rkTen, 2), K(rkAce, 2)})), 30);
    EXPECT_EQ(handvaluesum(HandOf({K(rkSeven, 1), K(rkTwo, 1)})), 0);
}

// --- Skat sort ----------------------------------------------------------------------------------
THand AllSkatCards() {
    // Deliberately mixed: diamonds first, low cards before high ones.
    THand h;
    // Rank codes 1 to 8 run from the seven to the ace, so this lays out 32 cards, each suit from
    // low to high.
    for (int s = 4; s >= 1; --s)
        for (int r = 1; r <= 8; ++r)
            handaddk(h, K(r, s));
    return h;
}

// Keeps the ranks in the order listed and sorts nothing itself; the caller's list is the expected
// order.
std::vector<TKarte> SuitHighFirst(int suit, std::initializer_list<int> ranks) {
    std::vector<TKarte> v;
    for (int r : ranks)
        v.push_back(K(r, suit));
    return v;
}

std::vector<TKarte> Concat(std::initializer_list<std::vector<TKarte>> parts) {
    std::vector<TKarte> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Jacks are left out because they stand in front of the suits in these games. The array behind a
// named initializer_list lives as long as the list itself, so this one stays valid for the whole
// run.
const std::initializer_list<int> kSuitOrder = {rkAce, rkTen, rkKing, rkQueen, rkNine, rkEight, rkSeven};

// Kind 10 ranks the ten below the jack, although the rank table was filled for kind 11 beforehand.
// After the sort the table still puts the ten at 7 and the jack at 9, so sorting by kind 10 must
// not disturb it.
TEST_F(Selections, SkatSortNull) {
    THand h = AllSkatCards();
    skatrankorder(11);
    handsort(h, 10);
    std::vector<TKarte> expected;
    for (int s = 1; s <= 4; ++s) {
        auto suit = SuitHighFirst(s, {rkAce, rkKing, rkQueen, rkJack, rkTen, rkNine, rkEight, rkSeven});
        expected.insert(expected.end(), suit.begin(), suit.end());
    }
    EXPECT_EQ(CardsOf(h), expected);
    EXPECT_EQ(SkatRankOrder(rkJack), 9);  // left filled for kind 11
    EXPECT_EQ(SkatRankOrder(rkTen), 7);
}

TEST_F(Selections, SkatSortSuitGames) {
    // The jacks keep the order clubs, spades, hearts, diamonds whichever suit is trump. Kinds 1 to
    // 4 then put their own suit next and the rest in ascending order; kind 11 has no suit to bring
    // forward and so gives the same list as kind 1.
    const std::vector<TKarte> jacks = {K(rkJack, 1), K(rkJack, 2), K(rkJack, 3), K(rkJack, 4)};
    struct Case {
        int kind;
        std::vector<TKarte> expected;
    } cases[] = {
        {1, Concat({jacks, SuitHighFirst(1, kSuitOrder), SuitHighFirst(2, kSuitOrder), SuitHighFirst(3, kSuitOrder),
                    SuitHighFirst(4, kSuitOrder)})},
        {3, Concat({jacks, SuitHighFirst(3, kSuitOrder), SuitHighFirst(1, kSuitOrder), SuitHighFirst(2, kSuitOrder),
                    SuitHighFirst(4, kSuitOrder)})},
        // Diamonds follow the jacks like every other trump suit.
        {4, Concat({jacks, SuitHighFirst(4, kSuitOrder), SuitHighFirst(1, kSuitOrder), SuitHighFirst(2, kSuitOrder),
                    SuitHighFirst(3, kSuitOrder)})},
        {11, Concat({jacks, SuitHighFirst(1, kSuitOrder), SuitHighFirst(2, kSuitOrder), SuitHighFirst(3, kSuitOrder),
                     SuitHighFirst(4, kSuitOrder)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        THand h = AllSkatCards();
        // The rank table is shared state, so it is filled for this case's kind before each sort.
        skatrankorder(c.kind);
        handsort(h, c.kind);
        EXPECT_EQ(CardsOf(h), c.expected);
    }
}

TEST_F(Selections, SkatSortOfAPartHandKeepsEqualCardsInOrder) {
    // The marks 1 and 3 tell the two sevens of spades apart. Kind 3 puts the jack first, then the
    // ace of hearts as a trump, then the sevens in their old order.
    THand h = HandOf({K(rkSeven, 2, 1), K(rkJack, 4, 2), K(rkSeven, 2, 3), K(rkAce, 3, 4)});
    skatrankorder(3);
    handsort(h, 3);
    EXPECT_EQ(CardsOf(h), (std::vector<TKarte>{K(rkJack, 4, 2), K(rkAce, 3, 4), K(rkSeven, 2, 1), K(rkSeven, 2, 3)}));
}

// --- Card-order tables and sorts ----------------------------------------------------------------
class Order : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // Rank order by code within a suit, suits below each other; the second table reversed.
        for (int s = 1; s <= 4; ++s)
            for (int r = 1; r <= 14; ++r) {
                // The table is indexed suit first, whereas K takes the rank first: K(5, 2) is read
                // at (2, 5) and is worth 205.
                CardOrderTable.at(s, r) = s * 100 + r;
                CardOrderTable2.at(s, r) = -(s * 100 + r);
            }
    }
};

TEST_F(Order, ValuesAndComparisons) {
    EXPECT_EQ(prlwert(K(5, 2)), 205);
    // Compares 202 with 201. The comparison is strict, so a card is not above itself, and
    // mehrwertn0 answers the other way round because it reads the negated table.
    EXPECT_TRUE(mehrwertn(K(2, 2), K(1, 2)));
    EXPECT_FALSE(mehrwertn(K(1, 2), K(1, 2)));
    EXPECT_TRUE(mehrwertn0(K(1, 2), K(2, 2)));
    EXPECT_TRUE(Notices().empty());
    EXPECT_THROW(CardOrderTable.at(5, 1), ERangeError);
    // Rank 15 lies outside the order table, although kvalid accepts it as a card.
    EXPECT_THROW(CardOrderTable.at(1, 15), ERangeError);
}

TEST_F(Order, RangeFaultsAreReportedAndGiveNeutralAnswers) {
    // Suit 5 is outside the table, so the value falls back to 0 and the notice names suit before
    // rank, "5,3".
    EXPECT_EQ(prlwert(K(3, 5)), 0);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0],
              plat::W1252("ACHTUNG! gtool.prlwert: Bereichsfehler beim Lesen des Prioritätswerts von f,t: ") + "5,3");
    Notices().clear();
    EXPECT_FALSE(mehrwertn(K(3, 0), K(1, 1)));
    EXPECT_FALSE(mehrwertn0(K(15, 1), K(1, 1)));
    // Only a gets a card; b keeps its blank one, whose rank and suit of 0 are outside the table.
    TCardSlot a, b;
    a.karte = K(1, 1);
    EXPECT_FALSE(mehrwert(a, b));
    ASSERT_EQ(Notices().size(), 3u);
    EXPECT_EQ(Notices()[0], "ATTENTION! gtool.mehrwertn: range error while comparing card values");
    EXPECT_EQ(Notices()[1], "ATTENTION! gtool.mehrwertn0: range error while comparing card values");
    EXPECT_EQ(Notices()[2], "ATTENTION! gtool.mehrwert: range error while comparing card values");

    // A bad card in a hand does not stop the sort: it compares as "not above" both ways.
    THand h = HandOf({K(1, 1), K(3, 0), K(2, 1), K(5, 1)});
    // The five moves ahead of the two but not past the bad card, since nothing compares as above
    // it. The one in front stays there for the same reason, although it is lower than both.
    SortCards(h, 0, 0, 0);
    EXPECT_EQ(CardsOf(h), (std::vector<TKarte>{K(1, 1), K(3, 0), K(5, 1), K(2, 1)}));
}

// Arguments are a 1-based start, a count and a direction (0 highest first, 1 lowest first). Start
// 0 or 1 with count 0 means the whole hand. Start 3 with count 2 touches only the 2 and the 8;
// start 4 with count 9 is cut at the fifth card.
TEST_F(Order, SortRangesAndDirections) {
    const THand start = HandOf({K(1, 1), K(4, 1), K(2, 1), K(8, 1), K(3, 1)});
    struct Case {
        const char* name;
        int start, count, direction;
        std::vector<TKarte> expected;
    } cases[] = {
        {"whole hand, highest first", 0, 0, 0, {K(8, 1), K(4, 1), K(3, 1), K(2, 1), K(1, 1)}},
        {"whole hand, lowest first", 1, 0, 1, {K(1, 1), K(2, 1), K(3, 1), K(4, 1), K(8, 1)}},
        {"positions 3 and 4 only", 3, 2, 0, {K(1, 1), K(4, 1), K(8, 1), K(2, 1), K(3, 1)}},
        {"range past the end", 4, 9, 1, {K(1, 1), K(4, 1), K(2, 1), K(3, 1), K(8, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THand h = start;
        SortCards(h, c.start, c.count, c.direction);
        EXPECT_EQ(CardsOf(h), c.expected);
    }
    THand h = start;
    SortCards0(h, 0, 0, 0);  // the reversed table puts the lowest first
    EXPECT_EQ(CardsOf(h), (std::vector<TKarte>{K(1, 1), K(2, 1), K(3, 1), K(4, 1), K(8, 1)}));
    THand64 h64;
    handto64(start, h64);
    SortCards64(h64, 0, 0, 0);
    EXPECT_EQ(CardsOf(h64), (std::vector<TKarte>{K(8, 1), K(4, 1), K(3, 1), K(2, 1), K(1, 1)}));
}

TEST_F(Order, HighestFirstKeepsEqualCardsInOrder) {
    THand h = HandOf({K(2, 1, 1), K(1, 1, 2), K(2, 1, 3)});
    SortCards(h, 0, 0, 0);
    EXPECT_EQ(CardsOf(h), (std::vector<TKarte>{K(2, 1, 1), K(2, 1, 3), K(1, 1, 2)}));
}

TEST_F(Order, SortedInsertPosition) {
    // The hand is worth 208, 205, 201. A card worth 206 belongs at position 2, one worth 101 goes
    // behind the last at anz + 1 = 4, and an empty hand gives 1.
    const THand h = HandOf({K(8, 2), K(5, 2), K(1, 2)});
    EXPECT_EQ(SortedInsertPos(h, K(6, 2)), 2);
    EXPECT_EQ(SortedInsertPos(h, K(1, 1)), 4);
    EXPECT_EQ(SortedInsertPos(THand{}, K(1, 1)), 1);
}

TSpieler PileOf(std::initializer_list<TKarte> cards) {
    TSpieler p;
    int id = 100;
    for (TKarte c : cards) {
        // Slots count from 1, so the count is raised before the slot is taken. Card ids start at
        // 101.
        TCardSlot& s = p.slot(++p.anzahl);
        s.karte = c;
        s.kartenid = ++id;
    }
    return p;
}

// Sorting a pile swaps rank, suit and kartenid between slots, while hi and gruppe stay where they
// are. The eight arrives in slot 1 with its id 102 but takes on that slot's mark 1 and group 7.
TEST_F(Order, PileSortsMoveRankSuitAndIdOnly) {
    TSpieler p = PileOf({K(1, 1, 1), K(8, 1, 2), K(4, 1, 3)});
    p.slot(1).gruppe = 7;
    SortSeatCards(p, 0, 0, 0);
    EXPECT_EQ(p.slot(1).karte, K(8, 1, 1));  // the numbers stay with the slots
    EXPECT_EQ(p.slot(1).kartenid, 102);
    EXPECT_EQ(p.slot(1).gruppe, 7);
    EXPECT_EQ(p.slot(3).karte, K(1, 1, 3));
    EXPECT_EQ(p.slot(3).kartenid, 101);
    SortSeatCards0(p, 0, 0, 0);
    EXPECT_EQ(p.slot(1).karte, K(1, 1, 1));
}

TEST_F(Order, SeatCardIndexAndInsert) {
    TSpieler p = PileOf({K(1, 1), K(2, 2), K(3, 3)});
    TCardSlot probe = p.slot(2);
    EXPECT_EQ(SeatCardIndex(probe, p), 2);
    probe = p.slot(3);
    EXPECT_EQ(SeatCardIndex(probe, p), 3);
    // Only the id is changed here, so the lookup compares ids too. A result equal to the count
    // does not by itself prove that the card was found.
    probe.kartenid = 1;
    EXPECT_EQ(SeatCardIndex(probe, p), 3);  // none: the count as well

    TCardSlot extra;
    extra.karte = K(7, 4, 55);
    extra.kartenid = 9;
    // True inserts at the front and shifts the other cards up with their ids; false appends. The
    // mark 55 of the inserted card is not taken over, the slot's hi is 0.
    SeatInsertCard(p, extra, true);
    EXPECT_EQ(p.anzahl, 4);
    EXPECT_EQ(p.slot(1).karte, K(7, 4, 0));
    EXPECT_EQ(p.slot(1).kartenid, 9);
    EXPECT_EQ(p.slot(4).karte, K(3, 3, 0));
    EXPECT_EQ(p.slot(4).kartenid, 103);
    SeatInsertCard(p, extra, false);
    EXPECT_EQ(p.anzahl, 5);
    EXPECT_EQ(p.slot(5).kartenid, 9);
    EXPECT_TRUE(Notices().empty());

    // Pretends the pile is full: the insert must leave the count alone and give one notice.
    p.anzahl = kPileSlots;
    SeatInsertCard(p, extra, true);
    EXPECT_EQ(p.anzahl, kPileSlots);
    EXPECT_EQ(p.slot(1).kartenid, 9);
    EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(Order, InitCardSlotFromTheBlankTemplate) {
    BlankCardSlot().gruppe = 3;
    TCardSlot s;
    s.karte = K(1, 1, 1);
    InitCardSlot(s);
    EXPECT_EQ(s.karte, TKarte{});
    EXPECT_EQ(s.gruppe, 3);
    // The template is shared by the whole program, so it is put back for later tests. The EXPECT
    // checks above do not leave the test on failure, so this line is still reached.
    BlankCardSlot() = TCardSlot{};
}

TEST_F(Order, PokerRotateStraight) {
    const auto rotate = [](std::initializer_list<TKarte> cards) {
        THand64 h;
        for (TKarte c : cards)
            handaddk64(h, c);
        PokerRotateStraight(h);
        return CardsOf(h);
    };
    // With two to five in the hand the ace counts low, so it moves from the front to the very end,
    // even behind the nine.
    EXPECT_EQ(rotate({K(rkAce, 1), K(rkTwo, 2), K(rkThree, 3), K(rkFour, 4), K(rkFive, 1), K(rkNine, 2)}),
              (std::vector<TKarte>{K(rkTwo, 2), K(rkThree, 3), K(rkFour, 4), K(rkFive, 1), K(rkNine, 2), K(rkAce, 1)}));
    // No low straight here: the ace is the top card and stays in front.
    EXPECT_EQ(rotate({K(rkAce, 1), K(rkKing, 2), K(rkQueen, 3), K(rkJack, 4), K(rkTen, 1)}),
              (std::vector<TKarte>{K(rkAce, 1), K(rkKing, 2), K(rkQueen, 3), K(rkJack, 4), K(rkTen, 1)}));
    // All leading aces move, not just one, and keep their order.
    EXPECT_EQ(rotate({K(rkAce, 1), K(rkAce, 2), K(rkTwo, 3), K(rkThree, 3), K(rkFour, 4), K(rkFive, 1)}),
              (std::vector<TKarte>{K(rkTwo, 3), K(rkThree, 3), K(rkFour, 4), K(rkFive, 1), K(rkAce, 1), K(rkAce, 2)}));
}

}  // namespace
