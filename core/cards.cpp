/*
 * Carries out the operations on the three fixed-array hand records: clearing, adding, removing,
 * searching, numbering, converting and storing. Most operations first clamp the stored count to
 * the record's capacity, work on the positions below it and write a new count, leaving old cards
 * behind above it. Two equalities run through the code: ksame ignores the position number `hi`,
 * while == includes it, and the searches use `hi` to choose between copies of one card. Failed
 * operations report through CardToolMessage, refused stored blocks through the protocol log alone.
 * Game type and trump test come from CardRules, which other code has to fill; until then they
 * answer 0 and false.
 */
#include "core/cards.h"

#include <algorithm>
#include <cstring>

#include "framework/qlxprotocol.h"
#include "framework/qlxerrors.h"
#include "framework/qlxrandom.h"
#include "platform/encoding.h"

void (*CardNoticeHook)(const std::string& text) = nullptr;

namespace {
constexpr int kGameZurizud = 4;
constexpr int kNumbered = 10;  // positions whose rank and suit a reset clears

// The whole stored range of a count: a record whose count lies outside its capacity (a game
// wrote it directly) is treated as holding what fits, so no loop leaves the array.
inline int Count(int anz, int capacity) {
    // With capacity 166, a count of 170 becomes 166 and a count of -3 becomes 0.
    return anz < 0 ? 0 : (anz > capacity ? capacity : anz);
}

void Report(const char* operation) {
    CardToolMessage(std::string("ACHTUNG! ") + operation + plat::W1252(": Fehler bei Bereichsüberprüfung"));
}

// Closes the gap at the 1-based position i by moving the n - i later cards down one place: with n
// = 5 and i = 2, three cards move and the count becomes 4. The caller must have checked 1 <= i <=
// n, otherwise the length of the move would go negative. The slot at the old position n keeps its
// former content.
template <typename Card>
void RemoveAt(Card* cards, int16_t& anz, int capacity, int i) {
    const int n = Count(anz, capacity);
    std::memmove(cards + i - 1, cards + i, sizeof(Card) * static_cast<size_t>(n - i));
    anz = static_cast<int16_t>(n - 1);
}

// Low byte first, built by shifts, so the stored form does not depend on the byte order of the
// machine.
void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
uint16_t GetU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void PutCard(uint8_t* p, TKarte c) {
    p[0] = c.rank;
    p[1] = c.suit;
    PutU16(p + 2, c.hi);
}
TKarte GetCard(const uint8_t* p) {
    return TKarte{p[0], p[1], GetU16(p + 2)};
}

void RefuseLoad(const char* what) {
    ProtocolLine(std::string("Hand record refused: ") + what);
}
}  // namespace

// --- Records ------------------------------------------------------------------------------------
TKarte& THand::k(int i) {
    // The limit is the capacity, not `anz`, so stale positions above the count can be reached
    // through k() as well. The accessors of the other two records work the same way.
    if (i < 1 || i > kHandSize)
        throw ERangeError();
    return cards[i - 1];
}
const TKarte& THand::k(int i) const {
    if (i < 1 || i > kHandSize)
        throw ERangeError();
    return cards[i - 1];
}
TKarte& THand64::k(int i) {
    if (i < 1 || i > kHand64Size)
        throw ERangeError();
    return cards[i - 1];
}
const TKarte& THand64::k(int i) const {
    if (i < 1 || i > kHand64Size)
        throw ERangeError();
    return cards[i - 1];
}
TKarte16& THand25::k(int i) {
    if (i < 1 || i > kHand25Size)
        throw ERangeError();
    return cards[i - 1];
}
const TKarte16& THand25::k(int i) const {
    if (i < 1 || i > kHand25Size)
        throw ERangeError();
    return cards[i - 1];
}

// --- Hooks --------------------------------------------------------------------------------------
TCardRules& CardRules() {
    // A function-local static is built on the first call, so rules can be installed during
    // start-up whatever the order in which the source files are initialised.
    static TCardRules rules;
    return rules;
}

int CurrentGameType() {
    return CardRules().GameType ? CardRules().GameType() : 0;
}

bool istrumpf(TKarte card) {
    return CardRules().IsTrump ? CardRules().IsTrump(card) : false;
}

void CardToolMessage(const std::string& text) {
    // The log line is written before the hook runs, so the message is already passed on to the log
    // if showing the notice fails.
    ProtocolLine(text);
    if (CardNoticeHook)
        CardNoticeHook(text);
}

std::string HandOverflowText() {
    return plat::W1252("ACHTUNG! handaddk: Fehler bei Bereichsüberprüfung");
}

// --- Card words ---------------------------------------------------------------------------------
TKarte makek(int rank, int suit) {
    // The casts keep the low 8 bits of each argument. The new card is unnumbered (`hi` 0).
    return TKarte{static_cast<uint8_t>(rank), static_cast<uint8_t>(suit), 0};
}
TKarte kfrom16(TKarte16 card) {
    return TKarte{card.rank, card.suit, 0};
}
TKarte16 kto16(TKarte card) {
    return TKarte16{card.rank, card.suit};
}
bool kvalid(TKarte card) {
    // The empty card word returned by a refused removal fails this test because its rank and suit
    // are 0. The number `hi` plays no part.
    return card.suit >= 1 && card.suit <= 4 && card.rank >= 1 && card.rank <= 15;
}
void swapk(TKarte& a, TKarte& b) {
    std::swap(a, b);
}
// Example: rank 8, suit 3, `hi` 2 gives 0x00020308. The casts to 32 bits come before the shifts,
// so a large `hi` cannot run into the sign bit of an int. kfromword undoes this exactly.
uint32_t kword(TKarte card) {
    return static_cast<uint32_t>(card.rank) | (static_cast<uint32_t>(card.suit) << 8) |
           (static_cast<uint32_t>(card.hi) << 16);
}
TKarte kfromword(uint32_t word) {
    return TKarte{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint16_t>(word >> 16)};
}

// --- Clearing and setting -----------------------------------------------------------------------
void handclear(THand& h) {
    // The cards themselves, the owner and both game byte blocks stay as they are; setting the
    // count to 0 is enough to make the positions stale.
    h.anz = 0;
    // Zurizud keeps its per-seat values across the clears of its hands.
    if (CurrentGameType() != kGameZurizud) {
        std::memset(h.seatBytes, 0, sizeof h.seatBytes);
        std::memset(h.seatTriples, 0, sizeof h.seatTriples);
    }
}

// Unlike handclear this leaves the seat values alone whatever the game, but wipes rank and suit of
// the first ten positions, so code that looks at those positions directly finds no old card. Their
// `hi` values remain.
void handreset(THand& h) {
    h.anz = 0;
    for (int i = 0; i < kNumbered; ++i)
        h.cards[i].rank = h.cards[i].suit = 0;
}
void handreset64(THand64& h) {
    h.anz = 0;
    for (int i = 0; i < kNumbered; ++i)
        h.cards[i].rank = h.cards[i].suit = 0;
}
void handreset25(THand25& h) {
    h.anz = 0;
    for (int i = 0; i < kNumbered; ++i)
        h.cards[i] = TKarte16{};
}
void handclear64(THand64& h) {
    h.anz = 0;
}

// The card is taken by value, so it may come from h itself.
void handsetone(TKarte card, THand& h) {
    handclear(h);
    handaddk(h, card);
}

// --- Adding -------------------------------------------------------------------------------------
void handaddk(THand& h, TKarte card) {
    // The count is taken unclamped here, so a damaged one is refused rather than repaired: -1
    // gives n = 0 and 166 gives n = 167, and both end in the message with the hand unchanged. The
    // sum is formed as an int, so it cannot wrap in the narrower count type.
    const int n = h.anz + 1;
    if (n < 1 || n > kHandSize) {
        CardToolMessage(HandOverflowText());
        return;
    }
    h.cards[n - 1] = card;
    h.anz = static_cast<int16_t>(n);
}

void handaddk64(THand64& h, TKarte card) {
    const int n = h.anz + 1;
    if (n < 1 || n > kHand64Size) {
        CardToolMessage(HandOverflowText());
        return;
    }
    h.cards[n - 1] = card;
    h.anz = static_cast<int16_t>(n);
}

void handaddk25s(THand25& h, TKarte16 card) {
    const int n = h.anz + 1;
    if (n < 1 || n > kHand25Size) {
        CardToolMessage(HandOverflowText());
        return;
    }
    h.cards[n - 1] = card;
    // The cast loses nothing, since n is at most 25 at this point.
    h.anz = static_cast<int8_t>(n);
}

void handaddk25(THand25& h, TKarte card) {
    handaddk25s(h, kto16(card));
}

void handinsertk(THand& h, TKarte card, int p) {
    const int n = Count(h.anz, kHandSize);
    if (n >= kHandSize) {
        CardToolMessage(HandOverflowText());
        return;
    }
    if (p < 1 || p > n + 1) {
        Report("handinsertk");
        return;
    }
    // Makes room at p by moving the n - p + 1 cards from p onwards up one place: with n = 4 and p
    // = 2, three cards move. For p = n + 1 nothing moves and the card is appended. The full check
    // above keeps the last moved card inside the array.
    std::memmove(h.cards + p, h.cards + p - 1, sizeof(TKarte) * static_cast<size_t>(n - p + 1));
    h.cards[p - 1] = card;
    h.anz = static_cast<int16_t>(n + 1);
}

void handappendall(THand& h, const THand& g) {
    // Appending never changes positions 1..n of g, so g may be h itself.
    const int n = Count(g.anz, kHandSize);
    // n was fixed before the loop, so appending a hand to itself doubles it instead of chasing its
    // own growing count. Each card that does not fit produces its own message.
    for (int i = 0; i < n; ++i)
        handaddk(h, g.cards[i]);
}

void handappendall64(THand64& h, const THand64& g) {
    const int n = Count(g.anz, kHand64Size);
    for (int i = 0; i < n; ++i)
        handaddk64(h, g.cards[i]);
}

void handconcat64(THand64& h, const THand64& g) {
    const int have = Count(h.anz, kHand64Size);
    const int add = Count(g.anz, kHand64Size);
    // Example: 60 cards present and 10 to add leave room for 4, so the count ends at 64 and the
    // other 6 are dropped with a single message.
    const int fits = std::min(add, kHand64Size - have);
    // Source and target ranges never overlap, even when g is h.
    std::memcpy(h.cards + have, g.cards, sizeof(TKarte) * static_cast<size_t>(fits));
    h.anz = static_cast<int16_t>(have + fits);
    if (fits < add)
        CardToolMessage(HandOverflowText());
}

void handmerge(const THand& h, const THand& g, THand& r) {
    // Without the copy, r = h would overwrite the cards of g before they are appended. r also
    // takes over the owner, game bytes and seat values of h; those of g are not used.
    const THand cards = g;  // r may be g
    r = h;
    handappendall(r, cards);
}

// --- Removing -----------------------------------------------------------------------------------
TKarte handdelat(THand& h, int i) {
    if (i < 1 || i > Count(h.anz, kHandSize)) {
        Report("handdelat");
        return TKarte{};
    }
    // Must be copied out first, because the removal moves the next card into this slot.
    const TKarte card = h.cards[i - 1];
    RemoveAt(h.cards, h.anz, kHandSize, i);
    return card;
}

TKarte handdelat64(THand64& h, int i) {
    if (i < 1 || i > Count(h.anz, kHand64Size)) {
        Report("handdelat64");
        return TKarte{};
    }
    const TKarte card = h.cards[i - 1];
    RemoveAt(h.cards, h.anz, kHand64Size, i);
    return card;
}

TKarte16 handdelat25(THand25& h, int i) {
    const int n = Count(h.anz, kHand25Size);
    if (i < 1 || i > n) {
        Report("handdelat25");
        return TKarte16{};
    }
    const TKarte16 card = h.cards[i - 1];
    // RemoveAt takes the count as an int16_t reference, which the int8_t count of this record
    // cannot bind to, so the move is written out here.
    std::memmove(h.cards + i - 1, h.cards + i, sizeof(TKarte16) * static_cast<size_t>(n - i));
    h.anz = static_cast<int8_t>(n - 1);
    return card;
}

// Compares by rank and suit, so the copy with the lowest position goes, whatever its `hi`. A card
// that is not in the hand leaves it unchanged without a message.
void handremovefirst(THand& h, TKarte card) {
    const int n = Count(h.anz, kHandSize);
    for (int i = 0; i < n; ++i)
        if (ksame(h.cards[i], card)) {
            RemoveAt(h.cards, h.anz, kHandSize, i + 1);
            return;
        }
}

void handremovefirst64(THand64& h, TKarte card) {
    const int n = Count(h.anz, kHand64Size);
    for (int i = 0; i < n; ++i)
        if (ksame(h.cards[i], card)) {
            RemoveAt(h.cards, h.anz, kHand64Size, i + 1);
            return;
        }
}

void handremovefirst25(THand25& h, TKarte16 card) {
    const int n = Count(h.anz, kHand25Size);
    for (int i = 0; i < n; ++i)
        if (h.cards[i] == card) {
            handdelat25(h, i + 1);
            return;
        }
}

namespace {
// Keeps the cards for which drop is false, in order; one pass, no copies.
template <typename Drop>
void RemoveWhere(THand& h, Drop drop) {
    // The write index w never passes the read index i, so no card is overwritten before it has
    // been tested. Writing the count back also repairs one that was out of range.
    const int n = Count(h.anz, kHandSize);
    int w = 0;
    for (int i = 0; i < n; ++i)
        if (!drop(h.cards[i]))
            h.cards[w++] = h.cards[i];
    h.anz = static_cast<int16_t>(w);
}
}  // namespace

void handremovek(THand& h, TKarte card) {
    RemoveWhere(h, [card](TKarte c) { return ksame(c, card); });
}

// Removes all copies of each card listed in g, whereas handsubtract takes away one copy per entry.
// If h holds a card twice and g lists it once, handremoveall leaves none and handsubtract leaves
// one.
void handremoveall(THand& h, const THand& g) {
    const int n = Count(g.anz, kHandSize);
    TKarte cards[kHandSize];  // g may be h
    std::copy(g.cards, g.cards + n, cards);
    for (int i = 0; i < n; ++i)
        handremovek(h, cards[i]);
}

void handsubtract(THand& h, const THand& g) {
    const int n = Count(g.anz, kHandSize);
    // A copy for the same reason as in handremoveall: if g is h, each removal would shift the list
    // being read.
    TKarte cards[kHandSize];
    std::copy(g.cards, g.cards + n, cards);
    for (int i = 0; i < n; ++i)
        handremovefirst(h, cards[i]);
}

void handremoverank(THand& h, int rank) {
    RemoveWhere(h, [rank](TKarte c) { return c.rank == rank; });
}

TKarte handdrawrandom(THand& h) {
    const int n = Count(h.anz, kHandSize);
    if (n < 1)
        return TKarte{};
    // The + 1 turns the zero-based draw into the 1-based position that handdelat expects.
    return handdelat(h, Random(n) + 1);
}

// --- Finding and asking -------------------------------------------------------------------------
namespace {
// Returns a 1-based position, or 0 if the card is absent. A copy whose `hi` also matches wins over
// one that agrees in rank and suit alone, and among equals the last wins. With copies at positions
// 2 (`hi` 7) and 5 (`hi` 9), a search with `hi` 7 gives 2 and one with `hi` 4 gives 5.
template <typename Hand>
int FindK(const Hand& h, TKarte card, int capacity) {
    const int n = Count(h.anz, capacity);
    int same = 0, exact = 0;
    for (int i = 0; i < n; ++i)
        if (ksame(h.cards[i], card)) {
            same = i + 1;
            if (h.cards[i].hi == card.hi)
                exact = i + 1;
        }
    return exact ? exact : same;
}

template <typename Hand>
int CountRank(const Hand& h, int rank, int capacity) {
    const int n = Count(h.anz, capacity);
    int c = 0;
    for (int i = 0; i < n; ++i)
        c += h.cards[i].rank == rank;
    return c;
}
}  // namespace

int handfindk(const THand& h, TKarte card) {
    return FindK(h, card, kHandSize);
}
int handfindk64(const THand64& h, TKarte card) {
    return FindK(h, card, kHand64Size);
}

// Like handfindk, with one choice ranked above it: a copy of card that carries the `hi` of
// preferred. The rank and suit of preferred are not looked at. The order is preferred number, own
// number, then the last copy, and 0 if there is none.
int handfindkpref(const THand& h, TKarte card, TKarte preferred) {
    const int n = Count(h.anz, kHandSize);
    int same = 0, own = 0, pref = 0;
    for (int i = 0; i < n; ++i)
        if (ksame(h.cards[i], card)) {
            same = i + 1;
            if (h.cards[i].hi == card.hi)
                own = i + 1;
            if (h.cards[i].hi == preferred.hi)
                pref = i + 1;
        }
    return pref ? pref : (own ? own : same);
}

// Searches from the end, so the first hit is the highest position; `hi` is ignored, unlike in
// handfindk.
int handfindklast(const THand& h, TKarte card) {
    for (int i = Count(h.anz, kHandSize); i >= 1; --i)
        if (ksame(h.cards[i - 1], card))
            return i;
    return 0;
}

int handfindrank(const THand& h, int rank) {
    for (int i = Count(h.anz, kHandSize); i >= 1; --i)
        if (h.cards[i - 1].rank == rank)
            return i;
    return 0;
}

bool handhask(const THand& h, TKarte card) {
    return handfindklast(h, card) > 0;
}

bool handhask64(const THand64& h, TKarte card) {
    const int n = Count(h.anz, kHand64Size);
    for (int i = 0; i < n; ++i)
        if (ksame(h.cards[i], card))
            return true;
    return false;
}

// The number `hi` must match too, so an unnumbered card does not find a numbered copy of itself.
bool handhaskexact(const THand& h, TKarte card) {
    const int n = Count(h.anz, kHandSize);
    for (int i = 0; i < n; ++i)
        if (h.cards[i] == card)
            return true;
    return false;
}

bool handhasrank(const THand& h, int rank) {
    return handfindrank(h, rank) > 0;
}
bool handhasrank64(const THand64& h, int rank) {
    return CountRank(h, rank, kHand64Size) > 0;
}

int handcountk(const THand& h, TKarte card) {
    const int n = Count(h.anz, kHandSize);
    int c = 0;
    for (int i = 0; i < n; ++i)
        c += ksame(h.cards[i], card);
    return c;
}
int handcountk2(const THand& h, TKarte card) {
    return handcountk(h, card);
}
int handcountrank(const THand& h, int rank) {
    return CountRank(h, rank, kHandSize);
}
int handcountrank64(const THand64& h, int rank) {
    return CountRank(h, rank, kHand64Size);
}
// The record is passed by value, so each call copies the whole hand; the result is that of
// handcountrank64.
int handcountrank64val(THand64 h, int rank) {
    return CountRank(h, rank, kHand64Size);
}

// --- Reordering and numbering -------------------------------------------------------------------
void handrenumber(THand& h) {
    // Numbering starts at 1 because 0 means not numbered. Earlier numbers are overwritten, so
    // links made through them are lost.
    const int n = Count(h.anz, kHandSize);
    for (int i = 0; i < n; ++i)
        h.cards[i].hi = static_cast<uint16_t>(i + 1);
}

void handshuffle(THand& h) {
    // Draws the cards one by one from the remaining ones, each remaining card equally likely.
    const int n = Count(h.anz, kHandSize);
    TKarte rest[kHandSize];
    std::copy(h.cards, h.cards + n, rest);
    for (int left = n; left > 0; --left) {
        const int j = Random(left);
        // left counts down from n, so n - left runs through 0, 1, 2 and so on as the target index.
        // Whole card words are moved, so each card keeps its `hi` through the shuffle.
        h.cards[n - left] = rest[j];
        std::memmove(rest + j, rest + j + 1, sizeof(TKarte) * static_cast<size_t>(left - j - 1));
    }
    h.anz = static_cast<int16_t>(n);
}

void xassignfromto(const THand& source, THand& destination) {
    // The working copy lets found cards be struck out without changing source, and keeps the
    // search stable if both arguments are the same hand.
    THand copy = source;
    const int n = Count(destination.anz, kHandSize);
    for (int i = 0; i < n; ++i) {
        const int j = handfindk(copy, destination.cards[i]);
        if (j > 0) {
            // Rank 99 lies outside the rank codes, so the next equal card in destination gets
            // another copy. If source holds a card at 2 and 5 and destination holds it twice, all
            // with `hi` 0, the first receives 5 and the second 2.
            copy.cards[j - 1].rank = 99;  // found once, never again
            destination.cards[i].hi = static_cast<uint16_t>(j);
        } else {
            // The card keeps its previous `hi`, and the loop goes on with the next one.
            CardToolMessage("ACHTUNG! xassignfromto: hdst.k nicht in hsrc.k enthalten");
        }
    }
}

// --- Converters ---------------------------------------------------------------------------------
void handto64(const THand& h, THand64& r) {
    // The `hi` numbers survive this conversion. Game bytes and seat values have no place in the
    // smaller record and are left out.
    handreset64(r);
    r.owner = h.owner;
    const int n = Count(h.anz, kHandSize);
    const int fits = std::min(n, kHand64Size);
    std::copy(h.cards, h.cards + fits, r.cards);
    r.anz = static_cast<int16_t>(fits);
    if (fits < n)
        CardToolMessage(HandOverflowText());
}

void handfrom64(const THand64& h, THand& r) {
    handreset(r);
    r.owner = h.owner;
    const int n = Count(h.anz, kHand64Size);
    // No overflow check is needed, as 64 cards fit into 166 positions. The game bytes and seat
    // values of r stay as they were.
    std::copy(h.cards, h.cards + n, r.cards);
    r.anz = static_cast<int16_t>(n);
}

void handto25(const THand& h, THand25& r) {
    handreset25(r);
    r.owner = h.owner;
    const int n = Count(h.anz, kHandSize);
    const int fits = std::min(n, kHand25Size);
    // The two-byte card has no `hi`, so the numbers are lost here; handfrom25 gives out new ones
    // by position.
    for (int i = 0; i < fits; ++i)
        r.cards[i] = kto16(h.cards[i]);
    r.anz = static_cast<int8_t>(fits);
    if (fits < n)
        CardToolMessage(HandOverflowText());
}

void handfrom25(const THand25& h, THand& r) {
    handreset(r);
    r.owner = h.owner;
    const int n = Count(h.anz, kHand25Size);
    for (int i = 0; i < n; ++i)
        r.cards[i] = TKarte{h.cards[i].rank, h.cards[i].suit, static_cast<uint16_t>(i + 1)};
    r.anz = static_cast<int16_t>(n);
}

// --- Stored forms -------------------------------------------------------------------------------
void WriteHand(const THand& h, uint8_t* out) {
    // All 166 positions are written, stale ones included, so the block has a fixed size. The cards
    // take 166 * 4 = 664 bytes, which is where the count begins; the blocks of 2, 88, 1, 15, 6 and
    // 18 bytes after it end at 794. ReadHand relies on the same offsets.
    for (int i = 0; i < kHandSize; ++i)
        PutCard(out + 4 * i, h.cards[i]);
    PutU16(out + 664, static_cast<uint16_t>(h.anz));
    std::memcpy(out + 666, h.gameBytes, 88);
    out[754] = h.owner;
    std::memcpy(out + 755, h.gameBytes2, 15);
    std::memcpy(out + 770, h.seatBytes, 6);
    for (int s = 0; s < 6; ++s)
        std::memcpy(out + 776 + 3 * s, h.seatTriples[s], 3);
}

bool ReadHand(const uint8_t* data, size_t size, THand& h) {
    if (!data || size < kHandBytes) {
        RefuseLoad("THand block too short");
        return false;
    }
    // Read back as a signed value, so stored bytes FF FF mean -1 and are refused. The check comes
    // before the first write to h, which keeps the record intact on refusal.
    const auto anz = static_cast<int16_t>(GetU16(data + 664));
    if (anz < 0 || anz > kHandSize) {
        RefuseLoad("THand count out of range");
        return false;
    }
    for (int i = 0; i < kHandSize; ++i)
        h.cards[i] = GetCard(data + 4 * i);
    h.anz = anz;
    std::memcpy(h.gameBytes, data + 666, 88);
    h.owner = data[754];
    std::memcpy(h.gameBytes2, data + 755, 15);
    std::memcpy(h.seatBytes, data + 770, 6);
    for (int s = 0; s < 6; ++s)
        std::memcpy(h.seatTriples[s], data + 776 + 3 * s, 3);
    return true;
}

void WriteHand64(const THand64& h, uint8_t* out) {
    for (int i = 0; i < kHand64Size; ++i)
        PutCard(out + 4 * i, h.cards[i]);
    // 64 cards of 4 bytes put the count at 256, followed by one byte each for owner and spare.
    PutU16(out + 256, static_cast<uint16_t>(h.anz));
    out[258] = h.owner;
    out[259] = h.spare;
}

bool ReadHand64(const uint8_t* data, size_t size, THand64& h) {
    if (!data || size < kHand64Bytes) {
        RefuseLoad("THand64 block too short");
        return false;
    }
    const auto anz = static_cast<int16_t>(GetU16(data + 256));
    if (anz < 0 || anz > kHand64Size) {
        RefuseLoad("THand64 count out of range");
        return false;
    }
    for (int i = 0; i < kHand64Size; ++i)
        h.cards[i] = GetCard(data + 4 * i);
    h.anz = anz;
    h.owner = data[258];
    h.spare = data[259];
    return true;
}

void WriteHand25(const THand25& h, uint8_t* out) {
    for (int i = 0; i < kHand25Size; ++i) {
        out[2 * i] = h.cards[i].rank;
        out[2 * i + 1] = h.cards[i].suit;
    }
    // 25 cards of 2 bytes put the one-byte count at 50 and the owner at 51.
    out[50] = static_cast<uint8_t>(h.anz);
    out[51] = h.owner;
}

bool ReadHand25(const uint8_t* data, size_t size, THand25& h) {
    if (!data || size < kHand25Bytes) {
        RefuseLoad("THand25 block too short");
        return false;
    }
    // The cast makes bytes from 128 up negative, for example 200 becomes -56, so the test below
    // refuses them along with counts from 26 to 127.
    const auto anz = static_cast<int8_t>(data[50]);
    if (anz < 0 || anz > kHand25Size) {
        RefuseLoad("THand25 count out of range");
        return false;
    }
    for (int i = 0; i < kHand25Size; ++i)
        h.cards[i] = TKarte16{data[2 * i], data[2 * i + 1]};
    h.anz = anz;
    h.owner = data[51];
    return true;
}
