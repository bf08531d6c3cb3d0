/*
 * Picks, counts, scores and orders cards held in fixed-size hands and piles. Selections go through
 * InSuit and RemoveWhere, which packs the kept cards in place. Skat points and display order are
 * read from two rank tables, while the general sorts compare cards through CardOrderTable or
 * CardOrderTable2. These tables start at zero, so they must be filled before sums or sorts mean
 * anything. Stored counts are clamped to the array's capacity before cards are walked, and card
 * positions passed in or returned start at 1.
 */
#include "core/cardsort.h"

#include <cstring>

#include "framework/qlxerrors.h"
#include "platform/encoding.h"

TCardOrderTable CardOrderTable;
TCardOrderTable CardOrderTable2;

namespace {
constexpr int kGameDoppelkopf = 5;
constexpr int kGameSchafkopf = 6;
constexpr int kGameSchnapsen = 7;
// A kind for handsort and skatrankorder, not a game type like the three constants above.
constexpr int kNull = 10;

int gSkatPoints[15] = {};
// Double rather than int, so that Null can put the ten at 3.5, between nine (3) and jack (4).
double gRankOrder[15] = {};

// Keeps a negative or oversized stored count from driving a loop outside the card array.
inline int Count(int anz, int capacity) {
    return anz < 0 ? 0 : (anz > capacity ? capacity : anz);
}

// A card of suit s that is a trump counts as a trump, not as a card of s.
inline bool InSuit(TKarte c, int s) {
    return s == suTrumps ? istrumpf(c) : (c.suit == s && !istrumpf(c));
}

// Compacts in place and keeps the order of the remaining cards. The write index w never passes the
// read index i, so no card is overwritten before it has been tested. Slots behind the new count
// keep their old contents.
template <typename Hand, typename Drop>
int RemoveWhere(Hand& h, int capacity, Drop drop) {
    const int n = Count(h.anz, capacity);
    int w = 0;
    for (int i = 0; i < n; ++i)
        if (!drop(h.cards[i]))
            h.cards[w++] = h.cards[i];
    h.anz = static_cast<int16_t>(w);
    return w;
}

template <typename Hand>
int CountSuitSkat(const Hand& h, int capacity, int s) {
    const int n = Count(h.anz, capacity);
    int c = 0;
    for (int i = 0; i < n; ++i)
        c += InSuit(h.cards[i], s);
    return c;
}

bool OutOfTable(TKarte c) {
    return c.suit < 1 || c.suit > 4 || c.rank < 1 || c.rank > 14;
}

// The comparison is strict, so equal values give false. A card outside the table also gives false
// after the message, which a sort with direction 1 takes as a reason to exchange the pair.
bool Above(const TCardOrderTable& table, TKarte a, TKarte b, const char* message) {
    if (OutOfTable(a) || OutOfTable(b)) {
        CardToolMessage(message);
        return false;
    }
    return table.v[a.suit - 1][a.rank - 1] > table.v[b.suit - 1][b.rank - 1];
}

// The range start..start+count-1 of a sort, kept within the cards held (count 0: all of them).
bool SortRange(int held, int& start, int& count) {
    if (count == 0) {
        start = 1;
        count = held;
    }
    // The end must be worked out before start is corrected, or the range would shift. With 10
    // cards held, start 8 and count 5 give last 12, cut to 10, so count becomes 3. Start -1 and
    // count 4 give last 2, so cards 1 and 2 remain.
    int last = start + count - 1;
    if (start < 1)
        start = 1;
    if (last > held)
        last = held;
    count = last - start + 1;
    // Fewer than two cards need no sorting; a start behind the last card or a negative count also
    // ends here.
    return count > 1;
}

// Bubble passes as the games expect them: the pair is exchanged when "card i+1 ranks above
// card i" differs from the direction, so direction 1 also exchanges equal cards.
template <typename Above, typename Swap>
void BubbleSort(int start, int count, int direction, Above above, Swap swap) {
    // The number of passes is fixed. With direction 1, equal neighbours are exchanged again in
    // every pass, so waiting for a pass without exchanges might never end.
    for (int pass = 0; pass < count; ++pass)
        for (int i = start; i <= start + count - 2; ++i)
            if (static_cast<int>(above(i + 1, i)) != direction)
                swap(i, i + 1);
}

// Exchanges just rank, suit and card id. Whatever else a slot holds, karte.hi included, stays with
// its position, unlike in the hand sorts, which swap whole cards.
void SwapSlotCards(TCardSlot& a, TCardSlot& b) {
    std::swap(a.karte.rank, b.karte.rank);
    std::swap(a.karte.suit, b.karte.suit);
    std::swap(a.kartenid, b.kartenid);
}

template <typename Exchange>
void SkatPass(THand& h, Exchange exchange) {
    const int n = Count(h.anz, kHandSize);
    for (int pass = 1; pass <= n - 1; ++pass)
        for (int i = 0; i < n - 1; ++i)
            if (exchange(h.cards[i], h.cards[i + 1]))
                std::swap(h.cards[i], h.cards[i + 1]);
}

void RankPass(THand& h) {
    SkatPass(h, [](TKarte a, TKarte b) { return SkatRankOrder(a.rank) < SkatRankOrder(b.rank); });
}
}  // namespace

// --- Suit, trump and rank selections ------------------------------------------------------------
int handkeepsuit(THand& h, int s) {
    // In Schnapsen the hand is left whole and its full count returned, so handgetsuit then yields
    // a copy of the entire hand. handremovesuit has no such exception.
    if (CurrentGameType() == kGameSchnapsen)
        return Count(h.anz, kHandSize);
    return RemoveWhere(h, kHandSize, [s](TKarte c) { return !InSuit(c, s); });
}

int handkeepsuit64(THand64& h, int s) {
    if (CurrentGameType() == kGameSchnapsen)
        return Count(h.anz, kHand64Size);
    return RemoveWhere(h, kHand64Size, [s](TKarte c) { return !InSuit(c, s); });
}

int handremovesuit(THand& h, int s) {
    return RemoveWhere(h, kHandSize, [s](TKarte c) { return InSuit(c, s); });
}

int handgetsuit(const THand& h, int s, THand& result) {
    result = h;
    return handkeepsuit(result, s);
}

int handcountsuitskat(const THand& h, int s) {
    return CountSuitSkat(h, kHandSize, s);
}
int handcountsuit64(const THand64& h, int s) {
    return CountSuitSkat(h, kHand64Size, s);
}
int handcountsuit64val(THand64 h, int s) {
    return CountSuitSkat(h, kHand64Size, s);
}

// Outside Doppelkopf and Schafkopf a trump counts twice over: a trump with printed suit 2 is found
// when asking for suit 2 and again when asking for suTrumps. In those two games it is found under
// suTrumps alone.
int handcountsuit(const THand& h, int s) {
    const int game = CurrentGameType();
    if (game == kGameDoppelkopf || game == kGameSchafkopf)
        return handcountsuitskat(h, s);
    const int n = Count(h.anz, kHandSize);
    int c = 0;
    for (int i = 0; i < n; ++i) {
        c += h.cards[i].suit == s;
        if (s == suTrumps)
            c += istrumpf(h.cards[i]);
    }
    return c;
}

// Mode 0 goes by the printed suit, even for trumps. In a mode other than 0 and 2 no card meets the
// test, so the selection is empty and the rest is the full hand.
void handselect(const THand& h, int mode, bool wantSelected, const std::string& text, THand& result) {
    int suit = 0;
    if (mode == 0) {
        size_t p = 0;
        while (p < text.size() && text[p] == ' ')
            ++p;
        try {
            size_t used = 0;
            suit = std::stoi(text.substr(p), &used);
            // The whole text after leading spaces must be the number: " 3" gives 3, but "3 " or
            // "3x" gives 0, a suit that no card of suits 1 to 4 matches. Text without a number, or
            // with one too large, makes stoi throw and ends at 0 too.
            if (p + used != text.size())
                suit = 0;
        } catch (const std::exception&) {
            suit = 0;
        }
    }
    THand selection;
    THand rest = h;
    const int n = Count(h.anz, kHandSize);
    for (int i = 0; i < n; ++i) {
        const TKarte c = h.cards[i];
        const bool meets = (mode == 0 && c.suit == suit) || (mode == 2 && istrumpf(c));
        if (!meets)
            continue;
        handaddk(selection, c);
        handremovek(rest, c);
    }
    result = wantSelected ? selection : rest;
}

void handfilterrank(const THand& h, int rank, THand& result) {
    // Building in a local copy allows result to be the same hand as h.
    THand r = result;
    handclear(r);
    const int n = Count(h.anz, kHandSize);
    for (int i = 0; i < n; ++i)
        if (h.cards[i].rank == rank)
            handaddk(r, h.cards[i]);
    result = r;
}

void handextractrank(THand& h, int rank, THand& result) {
    THand r = result;
    handclear(r);
    // Cards are taken out of a copy, so the indexes into h do not shift during the loop. There is
    // one removal for each match, so duplicates are moved one by one.
    THand work = h;
    const int n = Count(h.anz, kHandSize);
    for (int i = 0; i < n; ++i)
        if (h.cards[i].rank == rank) {
            handaddk(r, h.cards[i]);
            handremovefirst(work, h.cards[i]);
        }
    h = work;
    result = r;
}

// --- Skat card points and display order ---------------------------------------------------------
int& SkatCardPoints(int rank) {
    // Rank 0, as in an empty slot, throws, so handvaluesum cannot be used on a hand that contains
    // such a card.
    if (rank < 1 || rank > 15)
        throw ERangeError();
    return gSkatPoints[rank - 1];
}

void FillSkatCardPoints() {
    // Indexed by rank code minus 1: code 4, the jack, gives 2 and code 8, the ace, 11. One suit
    // adds up to 30, the four suits to 120; codes 9 to 15 get 0.
    static const int kPoints[8] = {0, 0, 0, 2, 3, 4, 10, 11};
    for (int r = 1; r <= 15; ++r)
        SkatCardPoints(r) = r <= 8 ? kPoints[r - 1] : 0;
}

int handvaluesum(const THand& h) {
    const int n = Count(h.anz, kHandSize);
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += SkatCardPoints(h.cards[i].rank);
    return sum;
}

double& SkatRankOrder(int rank) {
    if (rank < 1 || rank > 15)
        throw ERangeError();
    return gRankOrder[rank - 1];
}

void skatrankorder(int kind) {
    // All eight ranks are reset first, which undoes the ten or jack value left by an earlier kind.
    // Outside Null the ten keeps its code 7 and so stands above the king at 6.
    for (int r = 1; r <= 8; ++r)
        SkatRankOrder(r) = r;
    if (kind == kNull)
        SkatRankOrder(rkTen) = 3.5;  // seven, eight, nine, ten, jack, queen, king, ace
    else
        SkatRankOrder(rkJack) = 9;  // the jacks above the ace
}

void handsort(THand& h, int kind) {
    // Uses the rank order as it stands, highest first. skatrankorder must have run before with a
    // kind other than Null, since the later passes count on the jacks being in front.
    RankPass(h);
    if (kind == kNull) {
        skatrankorder(kNull);
        RankPass(h);
        SkatPass(h, [](TKarte a, TKarte b) { return a.suit > b.suit; });
        // Puts the jacks back on top in the shared table, because the next call for another kind
        // does not fill it itself.
        skatrankorder(11);
    } else {
        // The jacks stay in front, ordered by suit among themselves.
        SkatPass(h, [](TKarte a, TKarte b) { return a.suit > b.suit && !(a.rank == rkJack && b.rank != rkJack); });
    }
    // Suit games: the trump suit follows the jacks, for every trump suit including diamonds.
    if (kind >= 1 && kind <= 4)
        SkatPass(h, [kind](TKarte a, TKarte b) { return b.suit == kind && a.suit != kind && a.rank != rkJack; });
}

// --- Card-order tables --------------------------------------------------------------------------
int32_t& TCardOrderTable::at(int suit, int rank) {
    if (suit < 1 || suit > 4 || rank < 1 || rank > 14)
        throw ERangeError();
    return v[suit - 1][rank - 1];
}

int32_t TCardOrderTable::at(int suit, int rank) const {
    if (suit < 1 || suit > 4 || rank < 1 || rank > 14)
        throw ERangeError();
    return v[suit - 1][rank - 1];
}

int prlwert(TKarte card) {
    if (OutOfTable(card)) {
        CardToolMessage(plat::W1252("ACHTUNG! gtool.prlwert: Bereichsfehler beim Lesen des Prioritätswerts von f,t: ") +
                        std::to_string(card.suit) + "," + std::to_string(card.rank));
        // Unlike at(), which throws, this reports and goes on; the 0 cannot be told from a table
        // entry of 0.
        return 0;
    }
    return CardOrderTable.v[card.suit - 1][card.rank - 1];
}

bool mehrwertn(TKarte a, TKarte b) {
    return Above(CardOrderTable, a, b, "ATTENTION! gtool.mehrwertn: range error while comparing card values");
}

bool mehrwertn0(TKarte a, TKarte b) {
    return Above(CardOrderTable2, a, b, "ATTENTION! gtool.mehrwertn0: range error while comparing card values");
}

bool mehrwert(const TCardSlot& a, const TCardSlot& b) {
    return Above(CardOrderTable, a.karte, b.karte,
                 "ATTENTION! gtool.mehrwert: range error while comparing card values");
}

// Expects a hand sorted highest first and returns the place before the first lower card, so behind
// equal ones. For values 9, 7, 7, 4 a new 7 gets position 4; if no card is lower, the result is
// one past the end.
int SortedInsertPos(const THand& h, TKarte card) {
    const int n = Count(h.anz, kHandSize);
    for (int i = 0; i < n; ++i)
        if (mehrwertn(card, h.cards[i]))
            return i + 1;
    return n + 1;
}

void SortCards(THand& h, int start, int count, int direction) {
    if (!SortRange(Count(h.anz, kHandSize), start, count))
        return;
    TKarte* c = h.cards;
    BubbleSort(
        start, count, direction, [c](int a, int b) { return mehrwertn(c[a - 1], c[b - 1]); },
        [c](int a, int b) { std::swap(c[a - 1], c[b - 1]); });
}

void SortCards0(THand& h, int start, int count, int direction) {
    if (!SortRange(Count(h.anz, kHandSize), start, count))
        return;
    TKarte* c = h.cards;
    BubbleSort(
        start, count, direction, [c](int a, int b) { return mehrwertn0(c[a - 1], c[b - 1]); },
        [c](int a, int b) { std::swap(c[a - 1], c[b - 1]); });
}

void SortCards64(THand64& h, int start, int count, int direction) {
    if (!SortRange(Count(h.anz, kHand64Size), start, count))
        return;
    TKarte* c = h.cards;
    BubbleSort(
        start, count, direction, [c](int a, int b) { return mehrwertn(c[a - 1], c[b - 1]); },
        [c](int a, int b) { std::swap(c[a - 1], c[b - 1]); });
}

// Reorders karten and leaves pile.hand as it was.
void SortSeatCards(TSpieler& pile, int start, int count, int direction) {
    if (!SortRange(Count(pile.anzahl, kPileSlots), start, count))
        return;
    TCardSlot* s = pile.karten;
    BubbleSort(
        start, count, direction, [s](int a, int b) { return mehrwert(s[a - 1], s[b - 1]); },
        [s](int a, int b) { SwapSlotCards(s[a - 1], s[b - 1]); });
}

void SortSeatCards0(TSpieler& pile, int start, int count, int direction) {
    if (!SortRange(Count(pile.anzahl, kPileSlots), start, count))
        return;
    TCardSlot* s = pile.karten;
    BubbleSort(
        start, count, direction, [s](int a, int b) { return mehrwertn0(s[a - 1].karte, s[b - 1].karte); },
        [s](int a, int b) { SwapSlotCards(s[a - 1], s[b - 1]); });
}

// --- Pile tools ---------------------------------------------------------------------------------
int SeatCardIndex(const TCardSlot& slot, const TSpieler& pile) {
    const int n = Count(pile.anzahl, kPileSlots);
    for (int i = 0; i < n; ++i) {
        const TCardSlot& s = pile.karten[i];
        if (ksame(s.karte, slot.karte) && s.kartenid == slot.kartenid)
            return i + 1;
    }
    // This is also the result for a match in the last slot, so the number alone does not show that
    // the card was found. An empty pile gives 0.
    return pile.anzahl;
}

void SeatInsertCard(TSpieler& pile, const TCardSlot& slot, bool atFront) {
    const int n = Count(pile.anzahl, kPileSlots);
    if (n >= kPileSlots) {
        CardToolMessage(HandOverflowText());
        return;
    }
    int at = n;  // 0-based target
    if (atFront) {
        // Runs from the back so that each slot is copied before it is overwritten. The full-pile
        // check above guarantees that index n exists. With atFront, slot must not refer into this
        // same pile, as the shift would change it before it is read below.
        for (int i = n; i >= 1; --i) {
            TCardSlot& to = pile.karten[i];
            const TCardSlot& from = pile.karten[i - 1];
            to.karte.rank = from.karte.rank;
            to.karte.suit = from.karte.suit;
            to.kartenid = from.kartenid;
        }
        at = 0;
    }
    pile.karten[at].karte.rank = slot.karte.rank;
    pile.karten[at].karte.suit = slot.karte.suit;
    pile.karten[at].kartenid = slot.kartenid;
    pile.anzahl = n + 1;
}

TCardSlot& BlankCardSlot() {
    // One shared instance handed out by reference: a change made to it shows in every later
    // InitCardSlot.
    static TCardSlot blank;
    return blank;
}

void InitCardSlot(TCardSlot& slot) {
    slot = BlankCardSlot();
}

void ShuffleDeck(TSpieler& pile) {
    // The shuffle works on pile.hand, so the hand is first refreshed from the slots and afterwards
    // written back to them.
    handsyncfromcards(pile);
    handshuffle(pile.hand);
    handsynctocards(pile);
}

void PokerRotateStraight(THand64& h) {
    const int n = Count(h.anz, kHand64Size);
    // Each turn moves one ace behind the others, so n turns are always enough.
    for (int turn = 0; turn < n; ++turn) {
        // Turns an ace-first hand into a low straight: A 5 4 3 2 becomes 5 4 3 2 A. With two
        // leading aces, a second turn moves the other one too. An empty hand does not enter the
        // loop, so cards[0] is not read.
        if (h.cards[0].rank != rkAce)
            return;
        for (int r : {rkTwo, rkThree, rkFour, rkFive})
            if (!handhasrank64(h, r))
                return;
        const TKarte first = h.cards[0];
        // Source and target overlap, hence memmove; the first card was saved before because it is
        // overwritten here.
        std::memmove(h.cards, h.cards + 1, sizeof(TKarte) * static_cast<size_t>(n - 1));
        h.cards[n - 1] = first;
    }
}
