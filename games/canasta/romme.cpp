// The Rommé and Gin Rummy card rules: the deck, card values, the run order, the meld test and
// the conditions for laying and discarding. Everything is a query over the cards given, the seat
// on turn, the settings and the Rommé part of the game state; nothing here moves or draws a card.
#include "games/canasta/romme.h"

#include <algorithm>
#include <string>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/k12.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canasta_access.h"
#include "games/canasta/rommeki.h"

using canasta_access::Count;
using canasta_access::Seats;

namespace {
// The run order of a rank: two 1 .. king 12, ace 13; 0 for the joker and unknown codes.
int RunOrder(int rank) {
    switch (rank) {
        case rkTwo: return 1;
        case rkThree: return 2;
        case rkFour: return 3;
        case rkFive: return 4;
        case rkSix: return 5;
        case rkSeven: return 6;
        case rkEight: return 7;
        case rkNine: return 8;
        case rkTen: return 9;
        case rkJack: return 10;
        case rkQueen: return 11;
        case rkKing: return 12;
        case rkAce: return 13;
        default: return 0;
    }
}
// The rank of run order o (1..13).
int RankOfOrder(int o) {
    static const int kRanks[14] = {0,     rkTwo,  rkThree, rkFour, rkFive, rkSix,  rkSeven,
                                   rkEight, rkNine, rkTen,   rkJack, rkQueen, rkKing, rkAce};
    return o >= 1 && o <= 13 ? kRanks[o] : 0;
}

bool IsJoker(TKarte k) {
    return k.rank == rkJoker;
}
int Jokers(const THand& h) {
    if (h.anz > kHandSize)
        h.k(kHandSize + 1);  // a count beyond the hand fails as the checked access does
    int n = 0;
    for (int i = 0; i < h.anz; ++i)
        if (IsJoker(h.cards[i]))
            ++n;
    return n;
}
bool InTable(TKarte k) {
    return k.suit >= 1 && k.suit <= 4 && k.rank >= 1 && k.rank <= 14;
}
}  // namespace

void RommeRemoveCards(THand& h, const THand& cards) {
    // Counts within the hand (always, but for a damaged hand) let the cards be read directly.
    const bool direct = h.anz <= kHandSize && cards.anz <= kHandSize;
    for (int c = 1; c <= cards.anz; ++c) {
        const TKarte card = direct ? cards.cards[c - 1] : cards.k(c);
        int at = 0;
        for (int i = 1; i <= h.anz && at == 0; ++i)
            if ((direct ? h.cards[i - 1] : h.k(i)) == card)
                at = i;
        for (int i = 1; i <= h.anz && at == 0; ++i)
            if (ksame(direct ? h.cards[i - 1] : h.k(i), card))
                at = i;
        if (at > 0)
            handdelat(h, at);
    }
}

namespace {
thread_local TRommeView* tView = nullptr;
// The seat has groups of its own on the table.
bool SeatHasGroups(int seat) {
    if (tView)
        return seat >= 1 && seat <= kMaxSeats && tView->hasGroups[seat] != 0;
    return k12.HasSeatGroups(seat);
}
int GameTypeOfRules() {
    return tView ? tView->gameType : cg.gameType;
}
}  // namespace

TRommeState& RommeSt() {
    return tView ? tView->state : cg.gs.romme;
}
TRommeOptions& RommeOpt() {
    return RommeSt().options;
}
bool RommeIsGin() {
    return tView ? tView->gin != 0 : cg.gs.ginFlag != 0;
}

void RommeFillView(TRommeView& view) {
    view.seat = cg.gs.akspieler;
    view.gameType = cg.gameType;
    view.gin = cg.gs.ginFlag != 0;
    view.state = cg.gs.romme;
    for (int p = 1; p <= kPileRecords; ++p)
        view.counts[p] = Count(p);
    for (int s = 1; s <= kMaxSeats; ++s)
        view.hasGroups[s] = k12.HasSeatGroups(s);
    view.log.clear();
}

void RommeUseView(TRommeView* view) {
    tView = view;
}

TRommeView* RommeCurrentView() {
    return tView;
}

int RommeSeatOnTurn() {
    return tView ? tView->seat : cg.gs.akspieler;
}

int RommePileCount(int pile) {
    if (tView)
        return pile >= 1 && pile <= kPileRecords ? tView->counts[pile] : 0;
    return Count(pile);
}

// --- Deck and order tables -----------------------------------------------------------------------
void RommeBuildDeck() {
    TSpieler& stock = TablePile(kRommeStock);
    const int sets = std::clamp<int>(RommeOpt().decks, 1, 3);
    const int top = RommeIsGin() ? 13 : rkJoker;
    int n = 0;
    for (int set = 1; set <= sets; ++set)
        for (int r = 1; r <= top; ++r)
            for (int s = 1; s <= 4; ++s) {
                if (r == rkJoker && s == 4)
                    continue;
                stock.slot(++n).karte = makek(r, s);
            }
    stock.anzahl = n;
    ShuffleDeck(stock);
    k12.Clear();
}

int RommeRunPosition(TKarte card) {
    if (!InTable(card))
        return 0;
    if (IsJoker(card))
        return 53;
    const int base = (4 - card.suit) * 13;
    // In Gin Rummy the ace is low only: right below the two of its suit.
    if (RommeIsGin() && card.rank == rkAce)
        return base;
    return base + RunOrder(card.rank);
}

int RommeSortValue(TKarte card) {
    if (!InTable(card))
        return 0;
    if (!RommeOpt().sortByValue)
        return RommeRunPosition(card);
    if (IsJoker(card))
        return 53;
    if (RommeIsGin() && card.rank == rkAce)
        return -card.suit;
    return 4 * RunOrder(card.rank) - card.suit;
}

void RommeBuildOrderTables() {
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 14; ++r) {
            const TKarte k = makek(r, s);
            CardOrderTable2.at(s, r) = RommeRunPosition(k);
            CardOrderTable.at(s, r) = RommeSortValue(k);
        }
}

// --- Values ----------------------------------------------------------------------------------------
namespace {
// A card's value with the game's flags read once: the meld search asks for thousands of hands.
int CardValueIn(TKarte card, bool gin, int jokerValue) {
    switch (card.rank) {
        case rkTwo: case rkThree: case rkFour: case rkFive: case rkSix:
        case rkSeven: case rkEight: case rkNine:
            return gin ? RunOrder(card.rank) + 1 : 5;
        case rkTen: case rkJack: case rkQueen: case rkKing:
            return 10;
        case rkAce:
            return gin ? 1 : 15;
        case rkJoker:
            return gin ? 0 : jokerValue;
        default:
            return 0;
    }
}
}  // namespace

int RommeCardValue(TKarte card) {
    const bool gin = RommeIsGin();
    return CardValueIn(card, gin, gin ? 0 : RommeOpt().jokerValue);
}

int RommeHandPoints(const THand& h) {
    const bool gin = RommeIsGin();
    const int jokerValue = gin ? 0 : RommeOpt().jokerValue;
    const int n = std::min<int>(h.anz, kHandSize);
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += CardValueIn(h.cards[i], gin, jokerValue);
    if (h.anz > kHandSize)
        h.k(kHandSize + 1);  // a count beyond the hand fails as the checked access does
    return sum;
}

int RommePilePoints(int pile) {
    THand h;
    RommeSeatHand(pile, h);
    return RommeHandPoints(h);
}

int RommeSeatMeldPoints(int seat) {
    THand groups, cards;
    k12.GetSeatGroups(seat, groups);
    int sum = 0;
    for (int i = 1; i <= groups.anz; ++i) {
        k12.GetGroupCards(groups.k(i).hi, cards);
        sum += RommeHandPoints(cards);
    }
    return sum;
}

int RommePrevRank(int rank) {
    const int o = RunOrder(rank);
    return o <= 1 ? RankOfOrder(13) : RankOfOrder(o - 1);
}
int RommeNextRank(int rank) {
    const int o = RunOrder(rank);
    return o == 0 || o >= 13 ? RankOfOrder(1) : RankOfOrder(o + 1);
}

void RommeSeatHand(int seat, THand& out) {
    out.anz = 0;
    if (seat < 1 || seat > kPileRecords)
        return;
    const TSpieler& p = TablePile(seat);
    for (int i = 1; i <= Count(seat); ++i) {
        TKarte k = p.slot(i).karte;
        k.hi = static_cast<uint16_t>(i);
        handaddk(out, k);
    }
}

// --- The meld test -------------------------------------------------------------------------------
namespace {
// The cards of a hand for the meld test's loops, read directly: a count beyond the hand fails as
// the checked access does.
const TKarte* CardsOf(const THand& h) {
    if (h.anz > kHandSize)
        h.k(kHandSize + 1);
    return h.cards;
}

// The run position of a card with the game's flag read once.
int RunPositionIn(TKarte card, bool gin) {
    if (!InTable(card))
        return 0;
    if (IsJoker(card))
        return 53;
    const int base = (4 - card.suit) * 13;
    if (gin && card.rank == rkAce)
        return base;
    return base + RunOrder(card.rank);
}

int DifIn(TKarte a, TKarte b, bool aceLow, bool gin, bool corner) {
    if (!InTable(a) || !InTable(b)) {
        ControllerLog("error: no valid cards at romme.getdif");
        return 0;
    }
    int d = RunPositionIn(b, gin) - RunPositionIn(a, gin);
    if (a.rank == rkAce && b.rank == rkTwo && (aceLow || corner))
        d = 1;
    if (a.rank == rkAce && b.rank == rkThree && (aceLow || corner))
        d = 2;
    if (a.rank == rkKing && b.rank == rkTwo && corner)
        d = 2;
    return d;
}
}  // namespace

int getdif(TKarte a, TKarte b, bool aceLow) {
    return DifIn(a, b, aceLow, RommeIsGin(), RommeOpt().cornerRuns != 0);
}

bool RommeSameSuit(const THand& h) {
    const TKarte* c = CardsOf(h);
    int suit = 0;
    for (int i = 0; i < h.anz; ++i) {
        const TKarte k = c[i];
        if (IsJoker(k))
            continue;
        if (suit == 0)
            suit = k.suit;
        else if (k.suit != suit)
            return false;
    }
    return true;
}

bool RommeIsSetGroup(const THand& h) {
    const TKarte* c = CardsOf(h);
    int rank = 0;
    for (int i = 0; i < h.anz; ++i) {
        const TKarte k = c[i];
        if (IsJoker(k))
            continue;
        if (rank == 0)
            rank = k.rank;
        else if (k.rank != rank)
            return false;
    }
    return RommeOpt().doubledSuits || h.anz <= 4;
}

bool RommeHasDuplicate(const THand& h) {
    const TKarte* c = CardsOf(h);
    for (int i = 0; i < h.anz; ++i)
        for (int j = i + 1; j < h.anz; ++j)
            if (ksame(c[i], c[j]))
                return true;
    return false;
}

bool RommeIsRunGroup(const THand& h) {
    const TKarte* c = CardsOf(h);
    const int n = h.anz;
    const bool corner = RommeOpt().cornerRuns != 0;
    const bool gin = RommeIsGin();
    bool valid = true;
    for (int i = 1; i <= n - 1 && valid; ++i) {
        const int j = i + 1;
        const int k = std::min(i + 2, n);
        const bool aceLow = i == 1;
        const TKarte ci = c[i - 1], cj = c[j - 1];
        int d = DifIn(ci, cj, aceLow, gin, corner);
        if (IsJoker(ci)) {
            // A joker may not stand for a low ace in front of a two.
            if (!(i == 1 && cj.rank == rkTwo))
                d = 1;
        } else if (IsJoker(cj) && j < n) {
            d = DifIn(ci, c[k - 1], aceLow, gin, corner);
        } else if (IsJoker(cj)) {
            // A joker after an ace would continue the run round the corner.
            if (ci.rank == rkAce && !corner)
                valid = false;
            else
                d = 1;
        }
        if (!(d == 1 || (d == 2 && IsJoker(cj))))
            valid = false;
    }
    if (valid && gin && n >= 2 && c[n - 1].rank == rkAce)
        valid = false;
    return valid;
}

bool isset(const THand& group, int seat, bool layOff, bool skipMinimum) {
    if (RommeIsGin())
        skipMinimum = true;
    if (seat == 0)
        seat = RommeSeatOnTurn();
    if (Jokers(group) >= 2 || group.anz < 3)
        return false;
    if (!skipMinimum) {
        if (!SeatHasGroups(seat)) {
            if (RommeHandPoints(group) < RommeOpt().firstMeldMinimum)
                return false;
            if (layOff)
                return false;
        }
    }
    if (RommeHasDuplicate(group) && !RommeOpt().doubledSuits)
        return false;
    return (RommeSameSuit(group) && RommeIsRunGroup(group)) || RommeIsSetGroup(group);
}

// --- Laying and discarding -----------------------------------------------------------------------
bool RommeEnoughLeft(int n) {
    if (n >= 1)
        return true;
    return n == 0 && (RommeIsGin() || RommeSt().deadwoodSearch);
}

bool RommeMeldLeavesDiscard(const THand& hand, const THand& cards) {
    if (PlayedAsType(GameTypeOfRules()) != gtRomme)
        return cards.anz < hand.anz;
    if (!RommeEnoughLeft(hand.anz - cards.anz))
        return false;
    const TKarte taken = RommeSt().takenDiscard;
    if (taken.rank == 0)
        return true;
    // Each card given takes at most one from the hand: more than one card is left in any case.
    if (hand.anz - cards.anz > 1)
        return true;
    THand rest = hand;
    RommeRemoveCards(rest, cards);
    return !(rest.anz == 1 && rest.k(1) == taken);
}

bool GinCardSelectable(TKarte card) {
    TRommeState& st = RommeSt();
    if (!RommeIsGin() || !st.knocked || st.knockFinal)
        return true;
    THand hand;
    RommeSeatHand(cg.gs.akspieler, hand);
    int d = 0;
    for (int i = 1; i <= hand.anz && d == 0; ++i)
        if (hand.k(i) == card || (card.hi == 0 && ksame(hand.k(i), card)))
            d = i;
    if (d == 0)
        return false;
    int value = GinCachedDeadwood(d);
    if (value < 0) {
        GinBestMelds(d);
        value = GinDeadwood(st.ginDeadwoodHand, true);
        GinStoreDeadwood(d, value);
    }
    return value <= st.knockLimit;
}

int GinCachedDeadwood(int position) {
    const TRommeState& st = RommeSt();
    if (st.cacheCount != Count(cg.gs.akspieler) || position < 1 || position > kRommeCacheSize)
        return -1;
    return st.deadwoodCache[position];
}

void GinStoreDeadwood(int position, int value) {
    TRommeState& st = RommeSt();
    const int held = Count(cg.gs.akspieler);
    if (st.cacheCount != held) {
        for (int i = 1; i <= kRommeCacheSize; ++i)
            st.deadwoodCache[i] = -1;
        st.cacheCount = held;
    }
    if (position >= 1 && position <= kRommeCacheSize)
        st.deadwoodCache[position] = static_cast<int16_t>(std::min(value, 32767));
}

int GinDeadwood(const THand& hand, bool keepAll) {
    int points = RommeHandPoints(hand);
    if (!keepAll && !RommeSt().knockFinal) {
        int highest = 0;
        for (int i = 1; i <= hand.anz; ++i)
            highest = std::max(highest, RommeCardValue(hand.k(i)));
        points -= highest;
    }
    return points;
}

bool RommeLayOnRuleFlag() {
    const TRommeState& st = RommeSt();
    if (!RommeIsGin())
        return st.options.layOnOthers != 0;
    if (st.secondTurn) {
        const int knockerPile = RommeSeatOnTurn() % 2 + 1;
        return RommePileCount(knockerPile) > 0 ? st.options.layOffOnKnocker != 0 : st.options.layOffOnGin != 0;
    }
    return st.options.layOffOnKnocker != 0;
}

void RommeArrangeSelection(THand& out) {
    // The raised cards of the local player, in run order.
    THand sorted;
    CanastaCollectSelected(sorted);
    SortCards0(sorted, 1, 0, 1);
    // Jokers apart from the natural cards; the aces counted.
    THand group, jokers;
    int aces = 0;
    for (int i = 1; i <= sorted.anz; ++i) {
        if (IsJoker(sorted.k(i)))
            handaddk(jokers, sorted.k(i));
        else
            handaddk(group, sorted.k(i));
    }
    for (int i = 1; i <= group.anz; ++i)
        if (group.k(i).rank == rkAce)
            ++aces;
    // With more than one joker the selection stays in run order.
    if (jokers.anz > 1) {
        out = sorted;
        return;
    }
    bool hasTwoOrThree = false, hasTwo = false, hasThree = false, hasKing = false, hasQueen = false;
    for (int i = 1; i <= group.anz; ++i) {
        const int r = group.k(i).rank;
        hasTwo = hasTwo || r == rkTwo;
        hasThree = hasThree || r == rkThree;
        hasKing = hasKing || r == rkKing;
        hasQueen = hasQueen || r == rkQueen;
    }
    hasTwoOrThree = hasTwo || hasThree;
    // Ace low.
    if (aces == 1 && hasTwoOrThree) {
        for (int i = 1; i <= group.anz; ++i)
            if (group.k(i).rank == rkAce) {
                const TKarte ace = handdelat(group, i);
                handinsertk(group, ace, 1);
                break;
            }
    }
    // Round the corner.
    int d = 0;
    if (hasTwoOrThree && (hasKing || hasQueen))
        d = (hasTwo ? 1 : 0) + (hasKing ? 1 : 0) + (aces > 0 ? 1 : 0);
    if (RommeOpt().cornerRuns && group.anz >= 2 && d >= 3 - jokers.anz) {
        int cut = 0;
        for (int i = 1; i < group.anz && cut == 0; ++i)
            if (getdif(group.k(i), group.k(i + 1), i == 1) > jokers.anz + 1)
                cut = i + 1;
        if (cut > 1) {
            THand rotated;
            for (int i = cut; i <= group.anz; ++i)
                handaddk(rotated, group.k(i));
            for (int i = 1; i < cut; ++i)
                handaddk(rotated, group.k(i));
            group = rotated;
        }
    }
    // The joker fills the first gap, or goes last.
    if (jokers.anz == 1) {
        int at = 0;
        for (int i = 1; i < group.anz && at == 0; ++i)
            if (getdif(group.k(i), group.k(i + 1), i == 1) == 2)
                at = i + 1;
        if (at > 0)
            handinsertk(group, jokers.k(1), at);
        else
            handaddk(group, jokers.k(1));
    }
    out = group;
}

void RommeDiscardableCards(THand& out) {
    THand hand;
    RommeSeatHand(cg.gs.akspieler, hand);
    out.anz = 0;
    for (int i = 1; i <= hand.anz; ++i)
        if (romme::CardSelectable(hand.k(i)))
            handaddk(out, hand.k(i));
}

namespace romme {
bool CardSelectable(TKarte card) {
    if (RommeIsGin())
        return GinCardSelectable(card);
    if (cg.gs.prompt.selectionMode)
        return true;
    const TKarte taken = RommeSt().takenDiscard;
    if (taken.rank == 0 || !ksame(card, taken))
        return true;
    // A second copy of the taken card may go.
    THand hand;
    RommeSeatHand(cg.gs.akspieler, hand);
    return handcountk2(hand, card) >= 2 && card.hi != taken.hi;
}
}  // namespace romme
