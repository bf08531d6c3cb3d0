// The ranking of hands declared in the rule book: the evaluator, the order of results and the names.
#include "games/casino/poker_rulebook.h"

#include <algorithm>
#include <bit>

#include "core/cardnames.h"
#include "framework/qlxprotocol.h"
#include "platform/encoding.h"

namespace poker {

namespace {

// The evaluator works on rank indices 0 (two) to 12 (ace): a hand is four 13-bit masks, one per
// suit. A rank's value is its index + 9.
constexpr int8_t kIndexOfRank[16] = {-1, 5, 6, 7, 9, 10, 11, 8, 12, 0, 1, 2, 3, 4, -1, -1};
constexpr uint8_t kRankOfIndex[13] = {rkTwo,  rkThree, rkFour, rkFive,  rkSix,  rkSeven, rkEight,
                                      rkNine, rkTen,   rkJack, rkQueen, rkKing, rkAce};
constexpr int kValueOffset = 9;
constexpr int kJokerValue = 22;
constexpr int kAceIndex = 12;
constexpr int kFiveIndex = 3;
constexpr uint32_t kWheelMask = 0x100Fu;  // ace, two, three, four, five

// The index of the highest card of the best straight in a rank mask (3 for five-to-ace), or -1.
struct TStraightTable {
    int8_t top[1 << 13] = {};
};
constexpr TStraightTable MakeStraightTable() {
    TStraightTable t;
    for (uint32_t m = 0; m < (1u << 13); ++m) {
        int top = -1;
        for (int high = 12; high >= 4 && top < 0; --high)
            if (((m >> (high - 4)) & 0x1Fu) == 0x1Fu)
                top = high;
        if (top < 0 && PokerAceLowStraight() && (m & kWheelMask) == kWheelMask)
            top = kFiveIndex;
        t.top[m] = static_cast<int8_t>(top);
    }
    return t;
}
constexpr TStraightTable kStraights = MakeStraightTable();

// The values of the five highest ranks of a rank mask, packed five bits each, the highest in the
// top field (0 where the mask has fewer ranks).
struct TTopFiveTable {
    uint32_t packed[1 << 13] = {};
};
constexpr TTopFiveTable MakeTopFiveTable() {
    TTopFiveTable t;
    for (uint32_t m = 0; m < (1u << 13); ++m) {
        uint32_t p = 0;
        int taken = 0;
        for (int index = 12; index >= 0 && taken < 5; --index)
            if (m & (1u << index)) {
                p |= static_cast<uint32_t>(index + 9) << (5 * (4 - taken));
                ++taken;
            }
        t.packed[m] = p;
    }
    return t;
}
constexpr TTopFiveTable kTopFive = MakeTopFiveTable();

inline int Top(uint32_t m) {
    return 31 - std::countl_zero(m);
}
inline uint32_t Bit(int index) {
    return 1u << index;
}

// Writes the values of the k highest ranks of m, 0 where m has no more.
inline void TopValues(uint32_t m, int k, int32_t* out) {
    const uint32_t p = kTopFive.packed[m];
    for (int i = 0; i < k; ++i)
        out[i] = static_cast<int32_t>((p >> (5 * (4 - i))) & 31u);
}

// The straight whose highest card has index top: its five values from the top down. In the
// straight five-four-three-two-ace the five is the highest card and the ace the last.
inline void StraightValues(int top, int32_t* v) {
    if (top == kFiveIndex) {
        v[0] = kFiveIndex + kValueOffset;
        v[1] = 2 + kValueOffset;
        v[2] = 1 + kValueOffset;
        v[3] = 0 + kValueOffset;
        v[4] = kAceIndex + kValueOffset;
    } else {
        for (int i = 0; i < 5; ++i)
            v[i] = top - i + kValueOffset;
    }
}

// The values of a result in one array: primary, secondary, further 1..5. Left unset on purpose:
// every way through Classify writes all of them.
struct TValues {
    int32_t category;
    int32_t v[7];
};

[[gnu::noinline]] void ReportCards(const THand64& hand, int n) {
    std::string text = "ACHTUNG! Logikfehler: EvaluatePokerHand: card outside the deck or twice in the hand, left out:";
    for (int i = 0; i < n; ++i)
        text += " " + std::to_string(hand.cards[i].suit) + "," + std::to_string(hand.cards[i].rank);
    ProtocolLine(text);
}

// What one card adds to a hand: its bit in the 64-bit hand mask (16 bits per suit, the rank index
// within) and 1 in its suit's byte of the suit counts. Indexed by suit x 16 + rank; zero for a card
// outside the deck.
struct TCardBits {
    uint64_t bit[256] = {};
    uint32_t lane[256] = {};
};
constexpr TCardBits MakeCardBits() {
    TCardBits t;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 0; rank < 16; ++rank)
            if (kIndexOfRank[rank] >= 0) {
                t.bit[suit * 16 + rank] = uint64_t{1} << (16 * (suit - 1) + kIndexOfRank[rank]);
                t.lane[suit * 16 + rank] = 1u << (8 * (suit - 1));
            }
    return t;
}
constexpr TCardBits kCardBits = MakeCardBits();

// The rare way, kept out of the evaluator's path: every card that can be read, in the order of the
// hand, and a log line for the others.
[[gnu::noinline]] void ReadPlayableCards(const THand64& hand, int n, uint64_t& mask, uint32_t& counts) {
    mask = 0;
    counts = 0;
    for (int i = 0; i < n; ++i) {
        const TKarte c = hand.cards[i];
        const unsigned key = ((c.suit & 15u) << 4) | (c.rank & 15u);
        const uint64_t bit = kCardBits.bit[key];
        if (((c.rank | c.suit) >> 4) != 0 || bit == 0 || (mask & bit) != 0)
            continue;
        mask |= bit;
        counts += kCardBits.lane[key];
    }
    ReportCards(hand, n);
}

// Reads the cards into suit masks and the number of cards of each suit (one byte each, suit 1 in
// the lowest). A card outside the deck or a second copy of one is left out and reported.
inline void ReadSuitMasks(const THand64& hand, uint32_t (&sm)[4], uint32_t& suitCounts) {
    const int n = std::clamp<int>(hand.anz, 0, kHand64Size);
    uint64_t mask = 0;
    uint32_t counts = 0;
    // No branch per card: whether any card was refused is asked once at the end. A card whose rank
    // or suit byte is 16 or more has a bit in `high`; one outside the deck adds nothing to the
    // counts, and a second copy meets its bit in `twice`.
    unsigned high = 0;
    uint64_t twice = 0;
    for (int i = 0; i < n; ++i) {
        // Rank and suit as one word; while both are below 16 the key is rank + 16 x suit.
        const unsigned word = hand.cards[i].rank | (static_cast<unsigned>(hand.cards[i].suit) << 8);
        high |= word;
        const unsigned key = (word | (word >> 4)) & 0xFFu;
        const uint64_t bit = kCardBits.bit[key];
        twice |= mask & bit;
        mask |= bit;
        counts += kCardBits.lane[key];
    }
    high &= 0xF0F0u;
    const unsigned read = (counts * 0x01010101u) >> 24;  // the four suit bytes added up
    const bool refused = high != 0 || twice != 0 || read != static_cast<unsigned>(n);
    if (refused)
        ReadPlayableCards(hand, n, mask, counts);
    for (int s = 0; s < 4; ++s)
        sm[s] = static_cast<uint32_t>(mask >> (16 * s)) & 0x1FFFu;
    suitCounts = counts;
}

// The category and values of the best five cards of the suit masks. `flushSuit` gets the suit of a
// flush or straight flush.
inline void Classify(const uint32_t (&sm)[4], uint32_t suitCounts, TValues& r, int& flushSuit) {
    const uint32_t a = sm[0], b = sm[1], c = sm[2], d = sm[3];
    const uint32_t any = a | b | c | d;
    int32_t* v = r.v;
    flushSuit = -1;
    if (!any) {
        r = TValues{};
        return;
    }
    const uint32_t ge2 = (a & b) | (c & d) | ((a | b) & (c | d));
    const uint32_t ge3 = (a & b & (c | d)) | (c & d & (a | b));
    const uint32_t four = a & b & c & d;

    // Flushes (a suit byte of 5 or more): with more than seven cards two suits may hold five; the
    // better one counts.
    int straightFlushTop = -1;
    uint32_t flushMask = 0;
    if ((suitCounts + 0x7B7B7B7Bu) & 0x80808080u) {
        for (int s = 0; s < 4; ++s) {
            if (((suitCounts >> (8 * s)) & 0xFFu) < 5)
                continue;
            const int top = kStraights.top[sm[s]];
            if (top > straightFlushTop) {
                straightFlushTop = top;
                flushSuit = s;
            }
            const uint32_t p = kTopFive.packed[sm[s]];
            if (straightFlushTop < 0 && p > flushMask) {
                flushMask = p;
                flushSuit = s;
            }
        }
    }
    if (straightFlushTop >= 0) {
        r.category = straightFlushTop == kAceIndex ? phRoyalFlush : phStraightFlush;
        StraightValues(straightFlushTop, v);
        v[5] = v[6] = 0;
        return;
    }
    if (four) {
        const int q = Top(four);
        r.category = phFourOfAKind;
        v[0] = q + kValueOffset;
        v[1] = 0;
        TopValues(any & ~Bit(q), 1, v + 2);
        v[3] = v[4] = v[5] = v[6] = 0;
        return;
    }
    if (ge3) {
        const int t = Top(ge3);
        const uint32_t pairs = ge2 & ~Bit(t);
        if (pairs) {
            r.category = phFullHouse;
            v[0] = t + kValueOffset;
            v[1] = Top(pairs) + kValueOffset;
            v[2] = v[3] = v[4] = v[5] = v[6] = 0;
            return;
        }
    }
    if (flushMask) {
        r.category = phFlush;
        for (int i = 0; i < 5; ++i)
            v[i] = static_cast<int32_t>((flushMask >> (5 * (4 - i))) & 31u);
        v[5] = v[6] = 0;
        return;
    }
    const int straightTop = kStraights.top[any];
    if (straightTop >= 0) {
        r.category = phStraight;
        StraightValues(straightTop, v);
        v[5] = v[6] = 0;
        return;
    }
    if (ge3) {
        const int t = Top(ge3);
        r.category = phThreeOfAKind;
        v[0] = t + kValueOffset;
        v[1] = 0;
        TopValues(any & ~Bit(t), 2, v + 2);
        v[4] = v[5] = v[6] = 0;
        return;
    }
    if (ge2) {
        const int high = Top(ge2);
        const uint32_t lower = ge2 & ~Bit(high);
        if (lower) {
            const int low = Top(lower);
            r.category = phTwoPairs;
            v[0] = high + kValueOffset;
            v[1] = low + kValueOffset;
            TopValues(any & ~Bit(high) & ~Bit(low), 1, v + 2);
            v[3] = v[4] = v[5] = v[6] = 0;
            return;
        }
        r.category = phPair;
        v[0] = high + kValueOffset;
        v[1] = 0;
        TopValues(any & ~Bit(high), 3, v + 2);
        v[5] = v[6] = 0;
        return;
    }
    const int high = Top(any);
    r.category = phHighCard;
    v[0] = high + kValueOffset;
    v[1] = 0;
    TopValues(any & ~Bit(high), 4, v + 2);
    v[6] = 0;
}

// One key that orders results as ComparePokerResults does (every value fits five bits).
inline uint64_t OrderKey(const TValues& r) {
    uint64_t k = static_cast<uint64_t>(r.category);
    for (int i = 0; i < 6; ++i)
        k = (k << 5) | static_cast<uint64_t>(r.v[i]);
    return k;
}

inline int Rank(int valueIndex) {
    return kRankOfIndex[valueIndex];
}

// The five cards that make the result, in the order of the hand's walk from its highest card: the
// combination first (of equal cards the one that comes first in the hand), then the highest of the
// others until there are five.
void FillBestFive(const THand64& hand, const TValues& r, int flushSuit, THand64& out) {
    out.anz = 0;
    const int n = std::clamp<int>(hand.anz, 0, kHand64Size);
    // The cards the evaluation read, in the hand's order (a second copy left out as there).
    TKarte cards[kHand64Size];
    bool used[kHand64Size] = {};
    int count = 0;
    uint32_t seen[4] = {};
    for (int i = 0; i < n; ++i) {
        const TKarte c = hand.cards[i];
        const unsigned s = c.suit - 1u;
        const int index = c.rank < 16 ? kIndexOfRank[c.rank] : -1;
        if (s > 3 || index < 0 || (seen[s] & Bit(index)))
            continue;
        seen[s] |= Bit(index);
        cards[count++] = c;
    }
    auto take = [&](int value, int suit, int copies) {
        const int rank = Rank(value - kValueOffset);
        for (int i = 0; i < count && copies > 0; ++i)
            if (!used[i] && cards[i].rank == rank && (suit < 0 || cards[i].suit == suit + 1)) {
                used[i] = true;
                out.cards[out.anz++] = cards[i];
                --copies;
            }
    };
    const int32_t* v = r.v;
    switch (r.category) {
        case phRoyalFlush:
        case phStraightFlush:
        case phFlush:
            for (int i = 0; i < 5; ++i)
                take(v[i], flushSuit, 1);
            break;
        case phStraight:
            for (int i = 0; i < 5; ++i)
                take(v[i], -1, 1);
            break;
        case phFourOfAKind:
            take(v[0], -1, 4);
            break;
        case phFullHouse:
            take(v[0], -1, 3);
            take(v[1], -1, 2);
            break;
        case phThreeOfAKind:
            take(v[0], -1, 3);
            break;
        case phTwoPairs:
            take(v[0], -1, 2);
            take(v[1], -1, 2);
            break;
        case phPair:
            take(v[0], -1, 2);
            break;
        case phHighCard:
            take(v[0], -1, 1);
            break;
        default:
            return;
    }
    // The rest from its highest card down; of equal ranks the earlier card first.
    while (out.anz < 5) {
        int best = -1;
        for (int i = 0; i < count; ++i)
            if (!used[i] && (best < 0 || kIndexOfRank[cards[i].rank] > kIndexOfRank[cards[best].rank]))
                best = i;
        if (best < 0)
            break;
        used[best] = true;
        out.cards[out.anz++] = cards[best];
    }
}

inline void EvaluateValues(const THand64& hand, TValues& r, int& flushSuit) {
    uint32_t sm[4] = {};
    uint32_t suitCounts = 0;
    ReadSuitMasks(hand, sm, suitCounts);
    Classify(sm, suitCounts, r, flushSuit);
}

}  // namespace

// --- Card values --------------------------------------------------------------------------------

int PokerCardValue(TKarte card) {
    if (card.rank == rkJoker)
        return kJokerValue;
    const int index = card.rank < 16 ? kIndexOfRank[card.rank] : -1;
    return index < 0 ? 0 : index + kValueOffset;
}

TKarte PokerValueCard(int value) {
    if (value == kJokerValue)
        return makek(rkJoker, suClubs);
    const int index = value - kValueOffset;
    if (index < 0 || index > kAceIndex)
        return TKarte{};
    return makek(kRankOfIndex[index], suClubs);
}

int NextLowerRank(int rank) {
    switch (rank) {
        case rkSeven:
            return rkSix;
        case rkEight:
            return rkSeven;
        case rkNine:
            return rkEight;
        case rkTen:
            return rkNine;
        case rkJack:
            return rkTen;
        case rkQueen:
            return rkJack;
        case rkKing:
            return rkQueen;
        case rkAce:
            return rkKing;
        case rkTwo:
            return rkAce;
        case rkThree:
            return rkTwo;
        case rkFour:
            return rkThree;
        case rkFive:
            return rkFour;
        case rkSix:
            return rkFive;
        default:
            return 0;
    }
}

TPokerHandPattern PokerHandPattern(int category) {
    // category, cards, two groups, group sizes, consecutive, equal ranks, one suit, ace first
    switch (category) {
        case phRoyalFlush:
            return {category, 5, false, 0, 0, 1, 0, 1, 1};
        case phStraightFlush:
            return {category, 5, false, 0, 0, 1, 0, 1, 0};
        case phFourOfAKind:
            return {category, 4, false, 0, 0, 0, 1, 0, 0};
        case phFullHouse:
            return {category, 5, true, 3, 2, 0, 1, 0, 0};
        case phFlush:
            return {category, 5, false, 0, 0, 0, 0, 1, 0};
        case phStraight:
            return {category, 5, false, 0, 0, 1, 0, 0, 0};
        case phThreeOfAKind:
            return {category, 3, false, 0, 0, 0, 1, 0, 0};
        case phTwoPairs:
            return {category, 4, true, 2, 2, 0, 1, 0, 0};
        case phPair:
            return {category, 2, false, 0, 0, 0, 1, 0, 0};
        case phHighCard:
            return {category, 1, false, 0, 0, 0, 0, 0, 0};
        default:
            return {};
    }
}

// --- Evaluation ---------------------------------------------------------------------------------

void EvaluatePokerHand(const THand64& hand, bool bestFive, TPokerHandResult& result) {
    TValues r;
    int flushSuit = -1;
    EvaluateValues(hand, r, flushSuit);
    result.searchCategory = static_cast<uint8_t>(r.category);
    result.category = r.category;
    result.primary = r.v[0];
    result.secondary = r.v[1];
    for (int i = 0; i < 5; ++i)
        result.further[i] = r.v[2 + i];
    result.unused[0] = result.unused[1] = 0;
    if (bestFive)
        FillBestFive(hand, r, flushSuit, result.bestFive);
    else
        result.bestFive.anz = 0;
}

int ComparePokerResults(const TPokerHandResult& a, const TPokerHandResult& b) {
    const int32_t va[7] = {a.category, a.primary, a.secondary, a.further[0], a.further[1], a.further[2], a.further[3]};
    const int32_t vb[7] = {b.category, b.primary, b.secondary, b.further[0], b.further[1], b.further[2], b.further[3]};
    for (int i = 0; i < 7; ++i)
        if (va[i] != vb[i])
            return va[i] > vb[i] ? 1 : 2;
    return 0;
}

int ComparePokerHands(const THand64& a, const THand64& b) {
    TValues ra, rb;
    int suit = -1;
    EvaluateValues(a, ra, suit);
    EvaluateValues(b, rb, suit);
    const uint64_t ka = OrderKey(ra), kb = OrderKey(rb);
    return ka == kb ? 0 : (ka > kb ? 1 : 2);
}

uint64_t PokerHandOrderKey(const THand64& hand) {
    TValues r;
    int suit = -1;
    EvaluateValues(hand, r, suit);
    return OrderKey(r);
}

// --- Names --------------------------------------------------------------------------------------

int (*PokerNameStyleHook)() = nullptr;

std::string PokerHandName(const TPokerHandResult& result, bool german, int style) {
    static const char* const kGerman[11] = {"",      "Höchste Karte", "Paar",  "Zwei Paare",     "Drilling",   "Straße",
                                            "Flush", "Full House",    "Poker", "Straight Flush", "Royal Flush"};
    static const char* const kEnglish[11] = {
        "",      "High Card",  "Pair",           "Two Pairs",      "Three Of A Kind", "Straight",
        "Flush", "Full House", "Four Of A Kind", "Straight Flush", "Royal Flush"};
    const int category = result.category >= 1 && result.category <= 10 ? result.category : 0;
    const std::string name = german ? plat::W1252(kGerman[category]) : std::string(kEnglish[category]);
    if ((style != 2 && style != 3) || category == 0)
        return name;

    const bool plural = category == phPair || category == phTwoPairs || category == phThreeOfAKind ||
                        category == phFullHouse || category == phFourOfAKind;
    // The name tables of the shell: deck style 1 the German names, 4 the German plurals, 5 English.
    auto rankText = [&](int rank) -> std::string {
        if (rank < 1 || rank > 14)
            return "";
        if (german)
            return CardNameTables().Rank(plural ? 4 : 1, rank);
        std::string text = CardNameTables().Rank(5, rank);
        // English plurals add "s" (a digit as well: "6s").
        if (plural && !text.empty())
            text += "s";
        return text;
    };
    // An abbreviation is taken from the singular name: the number cards keep their digits and the
    // court cards and the ace their first letter. The plurals' first letters say "S" for sixes and
    // sevens, "A" for eights and aces, "D" for threes and queens, "Z" for twos and tens.
    auto shown = [&](int rank) -> std::string {
        if (style == 3)
            return rankText(rank);
        const std::string text =
            rank < 1 || rank > 14 ? std::string() : CardNameTables().Rank(german ? 1 : 5, rank);
        if (text.rfind("10", 0) == 0)
            return "10";
        return text.substr(0, 1);
    };
    int first = PokerValueCard(result.primary).rank;
    if ((category == phStraight || category == phStraightFlush) && first == rkAce &&
        PokerValueCard(result.secondary).rank == rkFive)
        first = rkFive;
    std::string ranks = shown(first);
    if (category == phTwoPairs || category == phFullHouse)
        ranks += "," + shown(PokerValueCard(result.secondary).rank);
    const std::string text = name + " (" + ranks + ")";
    return style == 3 ? "?" + text : text;
}

}  // namespace poker
