// The Rommé and Gin Rummy card rules as the game asks them: the deck, card values, the run order,
// the meld test and the conditions for laying and discarding. Each query gathers the seat on turn,
// the settings and the Rommé part of the game state (or the worker's copy of them) and the rule
// book (romme_rulebook.h) answers; nothing here moves or draws a card.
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
bool IsJoker(TKarte k) {
    return k.rank == rkJoker;
}
}  // namespace

void RommeRemoveCards(THand& h, const THand& cards) {
    rummy::RemoveCards(h, cards);
}

namespace {
// Null means the rules on this thread read the live game; otherwise they read the installed copy.
// Being thread-local, a view installed on the worker leaves the main thread's queries on the live
// game.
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

// The result is a reference, so writes go where the reads come from: with a view installed, a
// stored deadwood value lands in the view's state and the live state stays untouched.
TRommeState& RommeSt() {
    return tView ? tView->state : cg.gs.romme;
}
TRommeOptions& RommeOpt() {
    return RommeSt().options;
}
bool RommeIsGin() {
    return tView ? tView->gin != 0 : cg.gs.ginFlag != 0;
}

// The rules are put together afresh on each call from the current options, so a changed option
// counts from the next query on and nothing has to be refreshed.
rummy::TRules RommeRules() {
    const TRommeOptions& o = RommeOpt();
    rummy::TRules r;
    r.gin = RommeIsGin();
    r.cornerRuns = o.cornerRuns != 0;
    r.doubledSuits = o.doubledSuits != 0;
    r.jokerValue = o.jokerValue;
    r.firstMeldMinimum = o.firstMeldMinimum;
    r.layOnOthers = o.layOnOthers != 0;
    r.layOffOnKnocker = o.layOffOnKnocker != 0;
    r.layOffOnGin = o.layOffOnGin != 0;
    r.positiveScoring = o.positiveScoring != 0;
    r.handLimit = o.handLimit;
    r.pointLimit = o.pointLimit;
    return r;
}

// Copies from the live globals directly, not through the accessors above, so the result is the
// live game even if the calling thread has a view installed. The log starts empty for the new
// search.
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

// Just the pointer is kept, so the view must stay alive until this thread installs another one or
// passes null.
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
    // The number of sets is held to 1 to 3 whatever the option says. A Gin set has 13 ranks in 4
    // suits, 52 cards.
    const int sets = std::clamp<int>(RommeOpt().decks, 1, 3);
    const int top = RommeIsGin() ? 13 : rkJoker;
    int n = 0;
    for (int set = 1; set <= sets; ++set)
        for (int r = 1; r <= top; ++r)
            for (int s = 1; s <= 4; ++s) {
                // Jokers exist in three suits only, so each Rommé set gets three of them, not
                // four.
                if (r == rkJoker && s == 4)
                    continue;
                stock.slot(++n).karte = makek(r, s);
            }
    stock.anzahl = n;
    ShuffleDeck(stock);
    k12.Clear();
}

int RommeRunPosition(TKarte card) {
    return rummy::RunPosition(card, RommeIsGin());
}

int RommeSortValue(TKarte card) {
    return rummy::SortValue(card, RommeIsGin(), RommeOpt().sortByValue != 0);
}

// Both tables are indexed by suit, then rank. Their values depend on the Gin flag and the sort
// option, so they have to be built again when either changes.
void RommeBuildOrderTables() {
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 14; ++r) {
            const TKarte k = makek(r, s);
            CardOrderTable2.at(s, r) = RommeRunPosition(k);
            CardOrderTable.at(s, r) = RommeSortValue(k);
        }
}

// --- Values ----------------------------------------------------------------------------------------
int RommeCardValue(TKarte card) {
    return rummy::CardValue(card, RommeRules());
}

int RommeHandPoints(const THand& h) {
    return rummy::HandPoints(h, RommeRules());
}

int RommePilePoints(int pile) {
    THand h;
    RommeSeatHand(pile, h);
    return RommeHandPoints(h);
}

// Each entry of the seat's group list carries its group number in `hi`, which is used to fetch
// that group's cards. A seat without groups scores 0.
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
    return rummy::PrevRank(rank);
}
int RommeNextRank(int rank) {
    return rummy::NextRank(rank);
}

// Reads the live table pile even when a view is installed. A seat outside the pile range gives an
// empty hand.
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
int getdif(TKarte a, TKarte b, bool aceLow) {
    return rummy::RunDistance(a, b, aceLow, RommeRules());
}

bool RommeSameSuit(const THand& h) {
    return rummy::SameSuit(h);
}

bool RommeIsSetGroup(const THand& h) {
    return rummy::IsSetGroup(h, RommeRules());
}

bool RommeHasDuplicate(const THand& h) {
    return rummy::HasDuplicate(h);
}

bool RommeIsRunGroup(const THand& h) {
    return rummy::IsRunGroup(h, RommeRules());
}

bool isset(const THand& group, int seat, bool layOff, bool skipMinimum) {
    const rummy::TRules rules = RommeRules();
    // Gin has no minimum for the first meld, so the caller's choice is overridden before the
    // groups are looked up.
    if (rules.gin)
        skipMinimum = true;
    if (seat == 0)
        seat = RommeSeatOnTurn();
    // Only a seat that may still owe its first meld is looked up among the groups.
    const bool hasGroups = skipMinimum || SeatHasGroups(seat);
    return rummy::IsMeld(group, rules, hasGroups, layOff, skipMinimum);
}

// --- Laying and discarding -----------------------------------------------------------------------
bool RommeEnoughLeft(int n) {
    return rummy::EnoughLeft(n, RommeRules(), RommeSt().deadwoodSearch != 0);
}

// Game types not played as Rommé just need one card left over: from a hand of 5, laying 4 passes
// and laying 5 does not.
bool RommeMeldLeavesDiscard(const THand& hand, const THand& cards) {
    if (PlayedAsType(GameTypeOfRules()) != gtRomme)
        return cards.anz < hand.anz;
    return rummy::MeldLeavesDiscard(hand, cards, RommeSt().takenDiscard, RommeRules(), RommeSt().deadwoodSearch != 0);
}

// The limit applies only between a knock and its becoming final. A card then qualifies if the
// deadwood left without it is within the knock limit; a card the hand does not hold never does.
bool GinCardSelectable(TKarte card) {
    TRommeState& st = RommeSt();
    if (!RommeIsGin() || !st.knocked || st.knockFinal)
        return true;
    THand hand;
    RommeSeatHand(cg.gs.akspieler, hand);
    int d = 0;
    // Hand cards carry slots from 1 up, so a `hi` of 0 means the caller gave no position and the
    // first card of the same rank and suit stands for it.
    for (int i = 1; i <= hand.anz && d == 0; ++i)
        if (hand.k(i) == card || (card.hi == 0 && ksame(hand.k(i), card)))
            d = i;
    if (d == 0)
        return false;
    int value = GinCachedDeadwood(d);
    if (value < 0) {
        // The search must come before the deadwood hand is read. Its value is stored under the
        // card's position, so asking again about the same hand can skip the search.
        GinBestMelds(d);
        value = GinDeadwood(st.ginDeadwoodHand, true);
        GinStoreDeadwood(d, value);
    }
    return value <= st.knockLimit;
}

// Entries count only while the seat holds as many cards as when they were stored. After going from
// 11 cards to 10, each position reads as -1 until it is worked out again.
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
        // The first store for a new hand size wipes the old entries, since their positions
        // belonged to another hand.
        for (int i = 1; i <= kRommeCacheSize; ++i)
            st.deadwoodCache[i] = -1;
        st.cacheCount = held;
    }
    // The cache holds 16-bit values, so larger results are capped at 32767 to keep them from
    // turning negative and reading as unknown.
    if (position >= 1 && position <= kRommeCacheSize)
        st.deadwoodCache[position] = static_cast<int16_t>(std::min(value, 32767));
}

int GinDeadwood(const THand& hand, bool keepAll) {
    return rummy::Deadwood(hand, !keepAll && !RommeSt().knockFinal, RommeRules());
}

bool RommeLayOnRuleFlag() {
    const TRommeState& st = RommeSt();
    const rummy::TRules rules = RommeRules();
    // The knocker is the seat that is not on turn while the defender lays off.
    const bool knockerHoldsCards = rules.gin && st.secondTurn && RommePileCount(RommeSeatOnTurn() % 2 + 1) > 0;
    return rummy::LayOffAllowed(rules, rules.gin && st.secondTurn != 0, knockerHoldsCards);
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
        // The single-joker steps below place one joker at most, so a selection with several leaves
        // here unchanged.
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
        // A lone ace goes to the front when a two or three is present: 2 3 A becomes A 2 3.
        for (int i = 1; i <= group.anz; ++i)
            if (group.k(i).rank == rkAce) {
                const TKarte ace = handdelat(group, i);
                handinsertk(group, ace, 1);
                break;
            }
    }
    // Round the corner.
    int d = 0;
    // Counts which of king, ace and two are present. Going round the corner takes all three, or
    // two of them when a joker can stand in for the third.
    if (hasTwoOrThree && (hasKing || hasQueen))
        d = (hasTwo ? 1 : 0) + (hasKing ? 1 : 0) + (aces > 0 ? 1 : 0);
    if (RommeOpt().cornerRuns && group.anz >= 2 && d >= 3 - jokers.anz) {
        int cut = 0;
        // The cut falls at the first gap too wide for the joker. A 2 K breaks between 2 and K, so
        // the king moves to the front and the result is K A 2. An ace counts as low in the first
        // pair only.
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
        // A distance of 2 means exactly one card is missing: in 5 6 8 the joker goes to position
        // 3, giving 5 6 joker 8. Sets and unbroken runs have no such gap and get it at the end.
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
    // The cards keep their slots in `hi`, so the Gin test looks up the exact card and not merely
    // one like it.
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
    // Only cards of the same rank and suit as the discard taken up are restricted, and that
    // includes a twin from another set. Rank 0 means none was taken.
    const TKarte taken = RommeSt().takenDiscard;
    if (taken.rank == 0 || !ksame(card, taken))
        return true;
    THand hand;
    RommeSeatHand(cg.gs.akspieler, hand);
    return rummy::MayDiscard(card, hand, taken);
}
}  // namespace romme
