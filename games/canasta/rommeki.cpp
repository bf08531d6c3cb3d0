// The Rommé meld search. A chain of melds is explored card by card: every lay-off of a hand card
// onto a group, then every set and run that starts at a hand card, each followed by the search of
// what is left. Every chain found is stored in the move buffer; a full buffer ends the exploration,
// so the work of one decision stays bounded.
#include "games/canasta/rommeki.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/controller.h"
#include "games/canasta/romme.h"

thread_local int32_t RommeUrgency = 0;

namespace {
// The search state is per thread: the worker searches for a computer player while the main thread
// may search for the rules.
thread_local int gDepthLimit = 8;
thread_local bool gSingle = false;  // one-record entries against the real groups, no chains

TZugbuffer& Buffer() {
    // Half a megabyte: kept off the stack.
    thread_local std::unique_ptr<TZugbuffer> buffer = std::make_unique<TZugbuffer>();
    return *buffer;
}

// On the worker the lines wait in the view for the main thread, which owns the protocol log.
void SearchLog(const std::string& line) {
    if (TRommeView* view = RommeCurrentView())
        view->log.push_back(line);
    else
        ControllerLog(line);
}

bool IsJoker(TKarte k) {
    return k.rank == rkJoker;
}

void ToHand64(const THand& h, THand64& g) {
    const uint8_t owner = g.owner;
    handto64(h, g);
    g.owner = owner;
}

// The explored steps of the running search. Besides the full buffer, a budget of steps ends the
// exploration: with many groups on the table a hand can try thousands of lay-offs that store
// nothing, and one decision must stay within a frame.
thread_local int gNodes = 0;

bool FullBuffer() {
    return Buffer().count >= kZugbufferSize || gNodes > kRommeSearchBudget;
}

// The search copies hands thousands of times a decision, and a whole THand is some 800 bytes
// while the search's hands hold a dozen cards: its copies take the count and the cards in use
// alone. Nothing the search calls reads more of a hand than that.
void CopyCards(THand& to, const THand& from) {
    const int n = std::clamp<int>(from.anz, 0, kHandSize);
    std::copy(from.cards, from.cards + n, to.cards);
    to.anz = static_cast<int16_t>(n);
}
void CopyCards(THand& to, const THand64& from) {
    const int n = std::clamp<int>(from.anz, 0, kHand64Size);
    std::copy(from.cards, from.cards + n, to.cards);
    to.anz = static_cast<int16_t>(n);
}

// The hands one level of the search works on, kept per depth for the thread: a level's hands stay
// untouched while the levels below it search, and none is built afresh for every step.
struct TSearchFrame {
    THand rest, single, set, run, pool, remaining;
};
TSearchFrame& Frame(int depth) {
    thread_local std::vector<std::unique_ptr<TSearchFrame>> frames;
    while (static_cast<int>(frames.size()) <= depth)
        frames.push_back(std::make_unique<TSearchFrame>());
    return *frames[static_cast<size_t>(depth)];
}

// The cards of a hand for the search's loops, read directly: a count beyond the hand fails as the
// checked access does.
const TKarte* CardsOf(const THand& h) {
    if (h.anz > kHandSize)
        h.k(kHandSize + 1);
    return h.cards;
}

// The hand without one card (by position).
void Without(const THand& h, int pos, THand& r) {
    CopyCards(r, h);
    handdelat(r, pos);
}

// The slot a new group of the seat on turn takes in the search's table; 0, with a log line, when
// that side is full.
int NewGroupSlot(const TRommeSearchGroups& t) {
    if (RommeSeatOnTurn() == 1) {
        if (t.own >= kK12NearGroups) {
            SearchLog("Rommé: search group table full (side 1)");
            return 0;
        }
        return t.own + 1;
    }
    if (t.other >= kK12FarGroups) {
        SearchLog("Rommé: search group table full (other sides)");
        return 0;
    }
    return kK12NearGroups + t.other + 1;
}

// Adds a new group in that slot, on the side of the seat on turn.
void AddSearchGroup(TRommeSearchGroups& t, int g, const THand& cards) {
    const int seat = RommeSeatOnTurn();
    if (seat == 1)
        ++t.own;
    else
        ++t.other;
    THand64& grp = t.groups[g];
    grp = THand64();
    ToHand64(cards, grp);
    grp.owner = static_cast<uint8_t>(seat);
}

void Search(const THand& hand, TRommeSearchGroups& groups, int depth, int parent);

// Stores a new-meld candidate and searches on without its cards. The table gets the meld for the
// search below and loses it again afterwards, as a copy of the table would have been dropped.
void TryMeld(const THand& hand, const THand& meld, TRommeSearchGroups& groups, int depth, int parent) {
    if (meld.anz < 3 || FullBuffer())
        return;
    // The first-meld minimum binds only the first meld of a chain; every meld must be valid.
    if (!isset(meld, 0, false, depth > 0) || !RommeMeldLeavesDiscard(hand, meld))
        return;
    TRommeMeldRecord rec;
    rec.kind = 0;
    handto64(meld, rec.cards);
    rec.value = RommeHandPoints(meld);
    const int entry = RommeStoreMove(rec, parent);
    if (entry == 0 || gSingle)
        return;
    const int g = NewGroupSlot(groups);
    if (g == 0)
        return;
    // The slot lies past the side's count again afterwards, where the search never reads.
    const int own = groups.own, other = groups.other;
    AddSearchGroup(groups, g, meld);
    THand& rest = Frame(depth).remaining;
    CopyCards(rest, hand);
    RommeRemoveCards(rest, meld);
    Search(rest, groups, depth + 1, entry);
    groups.own = own;
    groups.other = other;
}

// The run from card x upwards (up) or downwards, using the joker once where a card is missing.
void BuildRun(const THand& rest, TKarte x, TKarte joker, bool up, THand& run, THand& pool) {
    run.anz = 0;
    handaddk(run, x);
    CopyCards(pool, rest);
    bool jokerFree = joker.rank != 0;
    int rank = x.rank;
    const bool corner = RommeOpt().cornerRuns != 0;
    for (int guard = 0; guard < 13; ++guard) {
        const int next = up ? RommeNextRank(rank) : RommePrevRank(rank);
        if (up && next == rkTwo && !corner)
            break;
        if (!up && next == rkKing && !corner)
            break;
        TKarte card;
        for (int i = 1; i <= pool.anz && card.rank == 0; ++i)
            if (pool.cards[i - 1].rank == next && pool.cards[i - 1].suit == x.suit) {
                card = pool.cards[i - 1];
                handdelat(pool, i);
            }
        if (card.rank == 0 && jokerFree) {
            card = joker;
            jokerFree = false;
        }
        if (card.rank == 0)
            break;
        if (up)
            handaddk(run, card);
        else
            handinsertk(run, card, 1);
        rank = next;
    }
}
}  // namespace

TZugbuffer& Zugbuffer() {
    return Buffer();
}

namespace {
// The hands the lay-off test builds, kept for the thread.
struct TLayOffHands {
    THand group, trial;
};
TLayOffHands& LayOffHands() {
    thread_local std::unique_ptr<TLayOffHands> hands = std::make_unique<TLayOffHands>();
    return *hands;
}
}  // namespace

int RommeLayOffWay(const THand64& group, TKarte card) {
    const int seat = RommeSeatOnTurn();
    if (IsJoker(card) && RommeUrgency <= 18 && seat >= 1 && seat <= kPileRecords &&
        RommePileCount(seat) > 2 && RommeLayOnRuleFlag())
        return 0;
    // A natural card that neither shares the rank of all the group's natural cards nor their suit
    // makes neither a set nor a run in any of the three ways: the meld test would refuse each one
    // (without a word, as the run test is not reached), so it is not built.
    if (!IsJoker(card)) {
        bool rankDiffers = false, suitDiffers = false;
        const int n = std::clamp<int>(group.anz, 0, kHand64Size);
        for (int i = 0; i < n; ++i) {
            const TKarte c = group.cards[i];
            if (IsJoker(c))
                continue;
            rankDiffers = rankDiffers || c.rank != card.rank;
            suitDiffers = suitDiffers || c.suit != card.suit;
        }
        if (rankDiffers && suitDiffers)
            return 0;
    }
    TLayOffHands& hs = LayOffHands();
    THand& g = hs.group;
    THand& t = hs.trial;
    CopyCards(g, group);
    CopyCards(t, g);
    handinsertk(t, card, 1);
    if (isset(t, 0, true, false))
        return 1;
    CopyCards(t, g);
    handaddk(t, card);
    if (isset(t, 0, true, false))
        return 2;
    for (int i = g.anz; i >= 1; --i)
        if (IsJoker(g.k(i))) {
            CopyCards(t, g);
            t.k(i) = card;
            return isset(t, 0, true, false) ? 3 : 0;
        }
    return 0;
}

bool RommeExtendGroup(THand64& group, TKarte card, TKarte& freed) {
    freed = TKarte();
    THand g;
    handfrom64(group, g);
    THand best;
    int bestPoints = -1;
    TKarte bestFreed;
    auto consider = [&](const THand& t, TKarte f) {
        if (!isset(t, 0, true, false))
            return;
        const int p = RommeHandPoints(t);
        if (p > bestPoints) {
            bestPoints = p;
            best = t;
            bestFreed = f;
        }
    };
    THand t = g;
    handinsertk(t, card, 1);
    consider(t, TKarte());
    t = g;
    handaddk(t, card);
    consider(t, TKarte());
    for (int i = g.anz; i >= 1; --i)
        if (IsJoker(g.k(i))) {
            t = g;
            const TKarte joker = t.k(i);
            t.k(i) = card;
            consider(t, joker);
            break;
        }
    if (bestPoints < 0) {
        SearchLog("ki-Fehler anlegen");
        return false;
    }
    ToHand64(best, group);
    freed = bestFreed;
    return true;
}

bool RommeAILayOffAllowed(TKarte card) {
    const bool flag = RommeLayOnRuleFlag();
    if (!IsJoker(card))
        return flag;
    const int seat = RommeSeatOnTurn();
    const bool many = seat >= 1 && seat <= kPileRecords && RommePileCount(seat) > 2;
    const bool positive = RommeOpt().positiveScoring != 0;
    if ((many || positive) && (RommeUrgency < 19 || positive) && flag)
        return false;
    return flag;
}

int RommeStoreMove(const TRommeMeldRecord& record, int parent) {
    TZugbuffer& b = Buffer();
    if (b.count >= kZugbufferSize)
        return 0;
    const bool chained = parent >= 1 && parent <= b.count;
    if (chained && b.entries[parent].last >= kZugChain - 1) {
        SearchLog("Rommé: Überlauf Zugbuffer.next[" + std::to_string(parent) + "]");
        return 0;
    }
    // The new entry is built in its slot from the parent's records in use: an entry holds nine
    // records of some 280 bytes, and nothing reads a record past an entry's last.
    TZugEntry& entry = b.entries[b.count + 1];
    if (chained) {
        const TZugEntry& from = b.entries[parent];
        for (int r = 0; r <= from.last; ++r)
            entry.records[r] = from.records[r];
        entry.last = from.last + 1;
        entry.value = from.value;
        entry.cards = from.cards;
    } else {
        entry.last = 0;
        entry.value = 0;
        entry.cards = 0;
    }
    entry.records[entry.last] = record;
    entry.value += record.value;
    entry.cards += record.cards.anz;
    return ++b.count;
}

namespace {
// The search below one hand. The table of groups is changed for the levels below a step and set
// back after it, so every level sees the table its chain has made.
void Search(const THand& hand, TRommeSearchGroups& groups, int depth, int parent) {
    const TKarte* cards = CardsOf(hand);
    for (int i = 1; i <= hand.anz; ++i)
        if (cards[i - 1].rank == 0) {
            SearchLog("error recursivecalc.cardtyp=0");
            return;
        }
    if (depth > gDepthLimit || FullBuffer())
        return;
    ++gNodes;
    TSearchFrame& frame = Frame(depth);
    const int seat = RommeSeatOnTurn();
    // Lay-offs, onto the other sides' groups first.
    for (int i = 1; i <= hand.anz && !FullBuffer(); ++i) {
        const TKarte x = cards[i - 1];
        THand& single = frame.single;
        single.anz = 0;
        handaddk(single, x);
        auto tryGroup = [&](int g) {
            const THand64& grp = groups.groups[g];
            if (grp.anz <= 0 || FullBuffer())
                return;
            if (grp.owner != seat && !RommeAILayOffAllowed(x))
                return;
            const int w = RommeLayOffWay(grp, x);
            if (w == 0 || (w == 3 && IsJoker(x)) || !RommeMeldLeavesDiscard(hand, single))
                return;
            // The group is extended in place for the levels below and set back afterwards.
            const THand64 before = grp;
            TKarte freed;
            if (!RommeExtendGroup(groups.groups[g], x, freed)) {
                groups.groups[g] = before;
                return;
            }
            TRommeMeldRecord rec;
            rec.kind = 1;
            handaddk64(rec.cards, x);
            rec.group = g;
            rec.target = w == 1 ? before.k(1).hi : before.k(before.anz).hi;
            rec.value = RommeCardValue(x);
            const int entry = RommeStoreMove(rec, parent);
            if (entry != 0 && !gSingle) {
                THand& rest = frame.remaining;
                Without(hand, i, rest);
                if (freed.rank != 0)
                    handinsertk(rest, freed, std::min<int>(i, rest.anz + 1));
                Search(rest, groups, depth + 1, entry);
            }
            groups.groups[g] = before;
        };
        for (int g = kK12NearGroups + 1; g <= kK12NearGroups + groups.other; ++g)
            tryGroup(g);
        for (int g = 1; g <= groups.own; ++g)
            tryGroup(g);
    }
    // New melds: a set, a run upwards and a run downwards from every card.
    const bool doubled = RommeOpt().doubledSuits != 0;
    for (int i = 1; i <= hand.anz && !FullBuffer(); ++i) {
        const TKarte x = cards[i - 1];
        if (IsJoker(x))
            continue;
        THand& rest = frame.rest;
        Without(hand, i, rest);
        const TKarte* restCards = rest.cards;
        TKarte joker;
        for (int j = rest.anz; j >= 1 && joker.rank == 0; --j)
            if (IsJoker(restCards[j - 1]))
                joker = restCards[j - 1];
        THand& set = frame.set;
        set.anz = 0;
        handaddk(set, x);
        for (int s = 1; s <= 4; ++s) {
            if (s == x.suit && !doubled)
                continue;
            for (int j = 1; j <= rest.anz; ++j)
                if (restCards[j - 1].rank == x.rank && restCards[j - 1].suit == s) {
                    handaddk(set, restCards[j - 1]);
                    if (!doubled)
                        break;
                }
        }
        if (joker.rank != 0)
            handaddk(set, joker);
        TryMeld(hand, set, groups, depth, parent);
        THand& run = frame.run;
        BuildRun(rest, x, joker, true, run, frame.pool);
        TryMeld(hand, run, groups, depth, parent);
        BuildRun(rest, x, joker, false, run, frame.pool);
        TryMeld(hand, run, groups, depth, parent);
    }
}
}  // namespace

void recursivecalc(const THand& hand, const TRommeSearchGroups& groups, int depth, int parent) {
    auto table = std::make_unique<TRommeSearchGroups>(groups);
    Search(hand, *table, depth, parent);
}

void RommeCopySearchGroups(TRommeSearchGroups& t) {
    t = TRommeSearchGroups();
    t.own = std::clamp<int>(k12.nearCount, 0, kK12NearGroups);
    t.other = std::clamp<int>(k12.farCount, 0, kK12FarGroups);
    // One hand for all groups: each group's cards are its count's, nothing behind them is read.
    THand cards;
    for (int g = 1; g <= kK12Groups; ++g) {
        k12.GetGroupCards(g, cards);
        ToHand64(cards, t.groups[g]);
        t.groups[g].owner = k12.groups[g].owner;
    }
}

void RommeSearchOn(const THand& hand, int limit, bool single, const TRommeSearchGroups& groups) {
    THand h = hand;
    for (int i = 1; i <= h.anz; ++i)
        h.k(i).hi = static_cast<uint16_t>(i);
    TZugbuffer& b = Buffer();
    b.count = 0;
    b.text.clear();
    gDepthLimit = limit;
    gNodes = 0;
    gSingle = single;
    auto table = std::make_unique<TRommeSearchGroups>(groups);
    Search(h, *table, 0, 0);
    gSingle = false;
}

namespace {
void Search(const THand& hand, int limit, bool single) {
    auto groups = std::make_unique<TRommeSearchGroups>();
    RommeCopySearchGroups(*groups);
    RommeSearchOn(hand, limit, single, *groups);
}
}  // namespace

void RommeSearchMelds(const THand& hand, int limit) {
    Search(hand, limit, false);
}

void RommeSearchSingle(const THand& hand) {
    Search(hand, 0, true);
}

bool GinBestMelds(int leaveOut) {
    TRommeState& st = RommeSt();
    st.deadwoodSearch = 1;
    THand hand;
    GinMeldHand(leaveOut, hand);
    // The computer player's knock and discard are checked on the hand it had searched on the
    // worker: that search's chains are taken instead of searching again here.
    if (!RommeTakeSearched(hand, 8, false))
        RommeSearchMelds(hand, 8);
    GinBestFromBuffer(hand);
    st.deadwoodSearch = 0;
    return true;
}

void GinMeldHand(int leaveOut, THand& hand) {
    RommeSeatHand(cg.gs.akspieler, hand);
    if (leaveOut > 0 && leaveOut <= hand.anz)
        handdelat(hand, leaveOut);
}

void GinBestFromBuffer(const THand& searched) {
    TRommeState& st = RommeSt();
    THand hand = searched;
    for (int i = 1; i <= hand.anz; ++i)
        hand.k(i).hi = static_cast<uint16_t>(i);
    THand best = hand;
    int bestPoints = RommeHandPoints(hand);
    const TZugbuffer& b = Buffer();
    for (int e = 1; e <= b.count; ++e) {
        const TZugEntry& entry = b.entries[e];
        THand rest = hand;
        for (int r = 0; r <= entry.last; ++r) {
            THand cards;
            handfrom64(entry.records[r].cards, cards);
            if (r == 0 && !RommeMeldLeavesDiscard(hand, cards))
                continue;
            RommeRemoveCards(rest, cards);
        }
        const int p = RommeHandPoints(rest);
        if (p < bestPoints) {
            bestPoints = p;
            best = rest;
        }
    }
    st.ginDeadwoodHand = best;
}
