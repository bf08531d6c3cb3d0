// The meld-plan searches of Zurizud's computer player and the plan record they write.
#include <algorithm>
#include <string>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/k12.h"
#include "framework/qlxerrors.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canastaki.h"
#include "games/canasta/canasta_access.h"

using namespace canasta_access;

namespace {

int16_t To16(int v) {
    if (v < -32768 || v > 32767)
        throw ERangeError();
    return static_cast<int16_t>(v);
}

void ToHand(const THand64& h, THand& r) {
    handfrom64(h, r);
}

void To64(const THand& h, THand64& r) {
    if (h.anz > kHand64Size)
        throw ERangeError();
    handto64(h, r);
}

bool IsNatural(TKarte k) {
    return k.rank >= 1 && k.rank <= rkSix && !CanastaIsWildCard(k);
}

// Rank first, suit second; keeps the order of equal cards.
void SortHand(THand& h) {
    std::stable_sort(h.cards, h.cards + h.anz, [](const TKarte& a, const TKarte& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.suit < b.suit;
    });
}

// The hand without red threes and empty cards: red threes are laid by the flow itself.
void Playable(const THand& hand, THand& rest) {
    handclear(rest);
    for (int i = 1; i <= hand.anz; ++i) {
        const TKarte k = hand.k(i);
        if (k.rank >= 1 && k.rank <= rkJoker && !CanastaIsRedThree(k))
            handaddk(rest, k);
    }
}

// Takes the cards out of the hand (the copy with the same sequence number first); false when
// one of them is not there.
bool TakeOut(THand& hand, const THand& cards) {
    bool all = true;
    for (int i = 1; i <= cards.anz; ++i) {
        const int p = handfindk(hand, cards.k(i));
        if (p == 0)
            all = false;
        else
            handdelat(hand, p);
    }
    return all;
}

// The last wild card of the hand (a joker before a two in a sorted hand), 0 when none.
int LastWild(const THand& h) {
    for (int i = h.anz; i >= 1; --i)
        if (CanastaIsWildCard(h.k(i)))
            return i;
    return 0;
}

// The card joins a meld as a lay-off puts it: wild cards in front.
void AddToMeld(THand& meld, TKarte k) {
    if (CanastaIsWildCard(k))
        handinsertk(meld, k, 1);
    else
        handaddk(meld, k);
}

bool ValidWith(const THand& meld, TKarte k) {
    THand t = meld;
    AddToMeld(t, k);
    return ismeldung(t);
}

bool IsRedThreeGroup(int g) {
    THand h;
    k12.GetGroupCards(g, h);
    return h.anz > 0 && CanastaIsRedThree(h.k(1));
}

// The side's group of a natural rank (never the threes), 0 when none.
int SideGroup(int seat, int rank) {
    return rank == rkThree ? 0 : CanastaSideRankGroup(seat, rank);
}

// The content a group would have after the plan's lay-offs onto it.
void GroupAfterPlan(const CanastaMoveRecord& plan, int g, THand& content) {
    k12.GetGroupCards(g, content);
    THand add;
    for (int i = 1; i <= plan.count; ++i)
        if (plan.melds[i].target == g) {
            ToHand(plan.melds[i].cards, add);
            for (int j = 1; j <= add.anz; ++j)
                AddToMeld(content, add.k(j));
        }
}

bool HasPileCard(const THand64& h) {
    for (int i = 1; i <= h.anz; ++i)
        if (h.k(i).hi == kPileCardMark)
            return true;
    return false;
}

bool PlanHasPileCard(const CanastaMoveRecord& plan) {
    for (int i = 1; i <= plan.count; ++i)
        if (HasPileCard(plan.melds[i].cards))
            return true;
    return false;
}

// The rank of a plan's new meld, 0 when the entry is a lay-off.
int EntryRank(const CanastaMoveEntry& e) {
    if (e.target != 0)
        return 0;
    THand h;
    ToHand(e.cards, h);
    return CanastaFirstNatural(h);
}

bool PlanHasMeldOfRank(const CanastaMoveRecord& plan, int rank) {
    for (int i = 1; i <= plan.count; ++i)
        if (EntryRank(plan.melds[i]) == rank)
            return true;
    return false;
}

bool IsBlackThreeMeld(const CanastaMoveEntry& e) {
    return e.target == 0 && e.cards.anz > 0 && CanastaIsBlackThree(e.cards.k(1));
}

void AppendMeld(CanastaMoveRecord& plan, const THand& cards, int target) {
    CanastaMoveSet(plan, cards, target);
}

// Adds one card to entry i of the plan, behind its naturals: a forced combination takes the first
// cards of a meld, and a meld gives back its wild cards first when it must shrink.
void AddToEntry(CanastaMoveRecord& plan, int i, TKarte k) {
    THand h;
    ToHand(plan.melds[i].cards, h);
    handaddk(h, k);
    To64(h, plan.melds[i].cards);
    CanastaMoveTotals(plan);
}

// Entry i with card k added is still a valid meld (for a lay-off: the group with the plan's cards).
bool EntryTakes(const CanastaMoveRecord& plan, int i, TKarte k) {
    const CanastaMoveEntry& e = plan.melds[i];
    if (e.cards.anz >= kHand64Size)
        return false;
    if (IsBlackThreeMeld(e) && !CanastaIsBlackThree(k))
        return false;
    THand h;
    if (e.target != 0)
        GroupAfterPlan(plan, e.target, h);
    else
        ToHand(e.cards, h);
    return ValidWith(h, k);
}

// --- The finish rule shared by maxzug's steps ---------------------------------------------------
// left: the hand cards the plan leaves; laying: maxzug lays off and wants one card more.
bool FinishOk(int seat, const CanastaMoveRecord& plan, int left, bool laying) {
    if (left >= (laying ? 3 : 2))
        return true;
    if (PlanHasPileCard(plan)) {
        const int under = std::max(0, TablePile(kCanastaDiscard).anzahl - 1);
        if (left + under >= 2)
            return true;
    }
    return CanastaSideHasCanasta(seat) || CanastaMoveHasCanasta(plan);
}

// Hand cards left by a maxzug plan: the working copy without the extra card.
int LeftOf(const THand& rest) {
    int n = rest.anz;
    for (int i = 1; i <= rest.anz; ++i)
        if (rest.k(i).hi == kPileCardMark)
            --n;
    return n;
}

// Every card of the plan is in the hand; otherwise the message goes to the log.
bool PlanConsistent(const CanastaMoveRecord& plan, const THand& hand, const std::string& message) {
    THand copy = hand;
    THand cards;
    CanastaMoveCards(plan, cards);
    for (int i = 1; i <= cards.anz; ++i) {
        const int p = handfindk(copy, cards.k(i));
        if (p == 0) {
            ControllerLog(message);
            return false;
        }
        handdelat(copy, p);
    }
    return true;
}

const char* const kMinzugMissing = "ACHTUNG! Logikfehler: Minzug2 nicht konsistent mit Spielerkarten: Karte fehlt";
const char* const kFertigMissing =
    "ATTENTION! Logical error: \"Fertigzug\" not consistent with player cards: Card is missing";

int MinFirstMeld() {
    return St().minFirstMeld;
}
}  // namespace

TCanastaTurnView& CanastaTurnView() {
    static TCanastaTurnView view;
    return view;
}

// --- Plan records -------------------------------------------------------------------------------
void CanastaMoveClear(CanastaMoveRecord& plan) {
    plan.count = 0;
    plan.total = 0;
    plan.secondTotal = 0;
}

void CanastaMoveAppend(CanastaMoveRecord& plan, const CanastaMoveEntry& entry) {
    CanastaMoveInsertAt(plan, plan.count + 1, entry);
}

void CanastaMoveSet(CanastaMoveRecord& plan, const THand& cards, int target) {
    CanastaMoveEntry e;
    To64(cards, e.cards);
    e.target = To16(target);
    CanastaMoveAppend(plan, e);
}

void CanastaMoveSetPlain(CanastaMoveRecord& plan, const THand& cards) {
    CanastaMoveSet(plan, cards, 0);
}

void CanastaMoveInsertAt(CanastaMoveRecord& plan, int p, const CanastaMoveEntry& entry) {
    if (plan.count >= kPlanMelds || p < 1 || p > plan.count + 1)
        throw ERangeError();
    for (int i = plan.count; i >= p; --i)
        plan.melds[i + 1] = plan.melds[i];
    plan.melds[p] = entry;
    ++plan.count;
    CanastaMoveTotals(plan);
}

void CanastaMoveDelete(CanastaMoveRecord& plan, int n) {
    if (n < 1 || n > plan.count)
        throw ERangeError();
    for (int i = n; i < plan.count; ++i)
        plan.melds[i] = plan.melds[i + 1];
    --plan.count;
    CanastaMoveTotals(plan);
}

void CanastaMoveSwap(CanastaMoveRecord& plan, int a, int b) {
    if (a < 1 || a > plan.count || b < 1 || b > plan.count)
        throw ERangeError();
    std::swap(plan.melds[a], plan.melds[b]);
    CanastaMoveTotals(plan);
}

void CanastaMoveTotals(CanastaMoveRecord& plan) {
    int total = 0;
    THand h;
    for (int i = 1; i <= plan.count; ++i) {
        CanastaMoveEntry& e = plan.melds[i];
        ToHand(e.cards, h);
        e.cardPoints = To16(CanastaCardPoints(h));
        e.fullValue = To16(CanastaMeldValue(h, cmvFull));
        total += e.cardPoints;
    }
    plan.total = total;
    plan.secondTotal = total + (plan.count > 0 ? plan.melds[plan.count].fullValue : 0);
}

void CanastaMoveFromRanks(const THand& hand, CanastaMoveRecord& plan) {
    CanastaMoveClear(plan);
    for (int r = 1; r <= rkJoker; ++r) {
        THand h;
        for (int i = 1; i <= hand.anz; ++i)
            if (hand.k(i).rank == r)
                handaddk(h, hand.k(i));
        if (h.anz > 0)
            CanastaMoveSetPlain(plan, h);
    }
}

void CanastaMoveInsertSorted(CanastaMoveRecord& plan, const CanastaMoveEntry& entry) {
    CanastaMoveRecord one;
    CanastaMoveAppend(one, entry);  // points of the new entry
    const CanastaMoveEntry& e = one.melds[1];
    int p = 1;
    while (p <= plan.count) {
        const CanastaMoveEntry& o = plan.melds[p];
        if (o.cardPoints < e.cardPoints || (o.cardPoints == e.cardPoints && o.target > e.target))
            break;
        ++p;
    }
    CanastaMoveInsertAt(plan, p, e);
}

void CanastaMoveMergeWild(CanastaMoveRecord& plan) {
    for (int i = 1; i <= plan.count; ++i) {
        const CanastaMoveEntry& e = plan.melds[i];
        if (e.target == 0 || e.cards.anz == 0)
            continue;
        bool allWild = true;
        for (int j = 1; j <= e.cards.anz; ++j)
            allWild = allWild && CanastaIsWildCard(e.cards.k(j));
        if (!allWild)
            continue;
        // The last natural entry aimed at the same group, wherever it stands.
        int last = 0;
        for (int j = 1; j <= plan.count; ++j) {
            if (j == i || plan.melds[j].target != e.target)
                continue;
            for (int c = 1; c <= plan.melds[j].cards.anz; ++c)
                if (!CanastaIsWildCard(plan.melds[j].cards.k(c)))
                    last = j;
        }
        if (last > i) {
            const CanastaMoveEntry moved = e;
            CanastaMoveDelete(plan, i);
            CanastaMoveInsertAt(plan, last, moved);  // behind it: it moved up by one
            --i;
        }
    }
    CanastaMoveTotals(plan);
}

int CanastaMoveCardCount(const CanastaMoveRecord& plan) {
    int n = 0;
    for (int i = 1; i <= plan.count; ++i)
        n += plan.melds[i].cards.anz;
    return n;
}

void CanastaMoveCards(const CanastaMoveRecord& plan, THand& cards) {
    handclear(cards);
    THand h;
    for (int i = 1; i <= plan.count; ++i) {
        ToHand(plan.melds[i].cards, h);
        handappendall(cards, h);
    }
}

// --- Search helpers -----------------------------------------------------------------------------
void CanastaPickMeldCards(const THand& hand, int rank, int suit, THand& cards) {
    handclear(cards);
    if (suit >= 1)
        for (int i = 1; i <= hand.anz && cards.anz < 3; ++i)
            if (hand.k(i).rank == rank && hand.k(i).suit == suit && !CanastaIsWildCard(hand.k(i)))
                handaddk(cards, hand.k(i));
    for (int i = 1; i <= hand.anz && cards.anz < 3; ++i) {
        const TKarte k = hand.k(i);
        if (k.rank == rank && !CanastaIsWildCard(k) && !(suit >= 1 && k.suit == suit))
            handaddk(cards, k);
    }
    for (int wild : {int(rkJoker), int(rkTwo)})
        for (int i = 1; i <= hand.anz && cards.anz < 3; ++i)
            if (hand.k(i).rank == wild)
                handaddk(cards, hand.k(i));
}

void CanastaPickCanastaCards(const THand& hand, int rank, THand& cards) {
    handclear(cards);
    if (rank != rkTwo && rank != rkJoker)
        for (int i = 1; i <= hand.anz; ++i)
            if (hand.k(i).rank == rank)
                handaddk(cards, hand.k(i));
    for (int wild : {int(rkJoker), int(rkTwo)})
        for (int i = 1; i <= hand.anz && cards.anz < kCanastaSize; ++i)
            if (hand.k(i).rank == wild)
                handaddk(cards, hand.k(i));
}

int CanastaBestCanastaFromHand(const THand& group, const THand& hand) {
    if (group.anz <= 0 || CanastaIsCanasta(group) || !ismeldung(group))
        return 0;
    const int rank = CanastaMeldRank(group);
    THand g = group;
    if (rank != rkJoker)
        for (int i = 1; i <= hand.anz; ++i)
            if (hand.k(i).rank == rank)
                AddToMeld(g, hand.k(i));
    for (int wild : {int(rkJoker), int(rkTwo)})
        for (int i = 1; i <= hand.anz && g.anz < kCanastaSize; ++i)
            if (hand.k(i).rank == wild && ValidWith(g, hand.k(i)))
                AddToMeld(g, hand.k(i));
    return CanastaIsCanasta(g) ? rank : 0;
}

void CanastaLayOffAll(THand& meld, THand& hand, int& budget) {
    int i = 1;
    while (i <= hand.anz && budget > 0) {
        const TKarte k = hand.k(i);
        if (meld.anz < kHand64Size && ValidWith(meld, k)) {
            AddToMeld(meld, k);
            handdelat(hand, i);
            budget -= CanastaCardValue(k);
        } else {
            ++i;
        }
    }
}

bool CanastaMoveHasCanasta(const CanastaMoveRecord& plan) {
    THand h;
    for (int i = 1; i <= plan.count; ++i) {
        const CanastaMoveEntry& e = plan.melds[i];
        if (e.target == 0) {
            ToHand(e.cards, h);
            if (CanastaIsCanasta(h))
                return true;
        } else {
            GroupAfterPlan(plan, e.target, h);
            if (CanastaIsCanasta(h))
                return true;
        }
    }
    return false;
}

// --- maxzug -------------------------------------------------------------------------------------
void maxzug(int seat, const THand& hand, TKarte x, CanastaMoveRecord& plan, bool noLayOff) {
    CanastaMoveClear(plan);
    // The playable cards, with the pile's extra card when it helps.
    const bool useX = x.rank >= 1 && x.rank <= rkSix && !CanastaIsWildCard(x) && x.rank != rkThree;
    THand rest;
    Playable(hand, rest);
    if (useX) {
        x.hi = kPileCardMark;
        handaddk(rest, x);
    }
    SortHand(rest);

    // Melds rank by rank.
    bool xUsed = false;
    THand blackThrees;
    for (int r = 1; r <= rkSix; ++r) {
        if (r == rkTwo)
            continue;
        const int n = handcountrank(rest, r);
        if (n < 3)
            continue;
        if (r == rkThree) {
            handextractrank(rest, r, blackThrees);
            continue;
        }
        THand meld;
        if (const int g = SideGroup(seat, r); g != 0) {
            // The pile's top card of a rank the side has melded goes onto that group with its
            // partners: a frozen pile must be taken with two naturals of its rank.
            if (useX && x.rank == r) {
                handextractrank(rest, r, meld);
                xUsed = true;
                AppendMeld(plan, meld, g);
            }
            continue;
        }
        handextractrank(rest, r, meld);
        xUsed = xUsed || (useX && x.rank == r);
        AppendMeld(plan, meld, 0);
    }

    // The extra card with its one partner from the hand and a wild card.
    if (useX && !xUsed && SideGroup(seat, x.rank) == 0 && handcountrank(rest, x.rank) >= 2 && LastWild(rest) != 0) {
        THand meld;
        handaddk(meld, x);
        for (int i = 1; i <= rest.anz && meld.anz < 2; ++i)
            if (rest.k(i).rank == x.rank && rest.k(i).hi != kPileCardMark)
                handaddk(meld, rest.k(i));
        handaddk(meld, rest.k(LastWild(rest)));
        if (meld.anz == 3 && ismeldung(meld)) {
            TakeOut(rest, meld);
            AppendMeld(plan, meld, 0);
            xUsed = true;
        } else {
            ControllerLog("ACHTUNG! Fehler bei Maximalpunktzahlberechnung");
        }
    }

    // Pairs with a wild card, the richest ranks first.
    static const int kPairOrder[] = {rkAce, rkEight, rkNine, rkJack, rkQueen, rkKing,
                                     rkTen, rkSeven, rkFour, rkFive, rkSix};
    for (int r : kPairOrder) {
        const int w = LastWild(rest);
        if (w == 0)
            break;
        if (handcountrank(rest, r) != 2 || SideGroup(seat, r) != 0)
            continue;
        THand meld;
        for (int i = 1; i <= rest.anz; ++i)
            if (rest.k(i).rank == r)
                handaddk(meld, rest.k(i));
        handaddk(meld, rest.k(w));
        if (!ismeldung(meld))
            continue;
        TakeOut(rest, meld);
        AppendMeld(plan, meld, 0);
    }

    // Remaining wild cards onto the melds.
    for (int i = 1; i <= plan.count; ++i) {
        int w;
        while ((w = LastWild(rest)) != 0 && EntryTakes(plan, i, rest.k(w))) {
            AddToEntry(plan, i, rest.k(w));
            handdelat(rest, w);
        }
    }

    // Black threes only to go out with the discard.
    if (blackThrees.anz >= 3 && LeftOf(rest) == 1 && ismeldung(blackThrees))
        AppendMeld(plan, blackThrees, 0);
    else
        handappendall(rest, blackThrees);

    // Take back until the seat can finish its turn.
    bool tookBack = false;
    while (plan.count > 0 && !FinishOk(seat, plan, LeftOf(rest), false)) {
        tookBack = true;
        bool done = false;
        // Black threes are laid only when going out.
        for (int i = plan.count; i >= 1 && !done; --i)
            if (IsBlackThreeMeld(plan.melds[i])) {
                THand h;
                ToHand(plan.melds[i].cards, h);
                handappendall(rest, h);
                CanastaMoveDelete(plan, i);
                done = true;
            }
        for (int i = plan.count; i >= 1 && !done; --i) {
            THand h;
            ToHand(plan.melds[i].cards, h);
            if (h.anz < 4)
                continue;
            int p = h.anz;
            while (p >= 1 && h.k(p).hi == kPileCardMark)
                --p;
            const TKarte k = h.k(p);
            handdelat(h, p);
            if (!ismeldung(h)) {
                ControllerLog("ACHTUNG! Fehler bei Maximalpunktzahlberechnung - Karte herausnehmen aus Meldung");
                continue;
            }
            To64(h, plan.melds[i].cards);
            CanastaMoveTotals(plan);
            handaddk(rest, k);
            done = true;
        }
        for (int i = plan.count; i >= 1 && !done; --i) {
            if (HasPileCard(plan.melds[i].cards))
                continue;
            THand h;
            ToHand(plan.melds[i].cards, h);
            handappendall(rest, h);
            CanastaMoveDelete(plan, i);
            done = true;
        }
        if (!done)
            CanastaMoveClear(plan);
    }

    // Lay-offs onto the side's groups.
    if (!tookBack && !noLayOff) {
        THand groups;
        k12.GetTeamGroups(seat, groups);
        int i = 1;
        while (i <= rest.anz) {
            const TKarte k = rest.k(i);
            bool laid = false;
            if (k.hi != kPileCardMark && k.rank != rkThree && plan.count < kPlanMelds) {
                for (int j = 1; j <= groups.anz && !laid; ++j) {
                    const int g = groups.k(j).hi;
                    if (IsRedThreeGroup(g))
                        continue;
                    THand content;
                    GroupAfterPlan(plan, g, content);
                    if (content.anz >= kHand64Size || !ValidWith(content, k))
                        continue;
                    THand one;
                    handaddk(one, k);
                    AppendMeld(plan, one, g);
                    if (FinishOk(seat, plan, LeftOf(rest) - 1, true)) {
                        laid = true;
                    } else {
                        CanastaMoveDelete(plan, plan.count);
                    }
                }
            }
            if (laid)
                handdelat(rest, i);
            else
                ++i;
        }
    }
    CanastaMoveTotals(plan);
}

void CanastaMaxMoveForSeat(int seat, CanastaMoveRecord& plan) {
    THand hand;
    CanastaSeatHand(seat, hand);
    TKarte x = CanastaPileTop();
    if (x.rank == 0)
        x = St().zwangkarte;
    maxzug(seat, hand, x, plan, true);
}

// --- Minzug2 ------------------------------------------------------------------------------------
namespace {
// The side's last group other than the red threes, 0 when none.
int BaseGroup(int seat) {
    THand list;
    k12.GetTeamGroups(seat, list);
    for (int i = list.anz; i >= 1; --i)
        if (!IsRedThreeGroup(list.k(i).hi))
            return list.k(i).hi;
    return 0;
}

// Adds wild cards of the hand to the plan's melds while they stay valid and points are missing.
void WildsIntoPlan(CanastaMoveRecord& plan, THand& rest, int& missing) {
    for (int i = 1; i <= plan.count && missing > 0; ++i) {
        int w;
        while (missing > 0 && (w = LastWild(rest)) != 0 && EntryTakes(plan, i, rest.k(w))) {
            missing -= CanastaCardValue(rest.k(w));
            AddToEntry(plan, i, rest.k(w));
            handdelat(rest, w);
        }
    }
}
}  // namespace

void Minzug2(int seat, const THand& hand, TKarte forced, CanastaMoveRecord& plan) {
    CanastaMoveClear(plan);
    const int m = MinFirstMeld();
    const int turnPoints = St().pointsThisTurn;
    THand rest;
    Playable(hand, rest);
    SortHand(rest);

    // The base group and the points already counted.
    const int base = BaseGroup(seat);
    THand baseCards;
    k12.GetGroupCards(base, baseCards);
    const int baseRank = base ? CanastaMeldRank(baseCards) : 0;
    int counted = std::max(turnPoints, base ? CanastaCardPoints(baseCards) : 0);

    // The forced card first.
    if (IsNatural(forced) && forced.rank != rkThree) {
        const int g = SideGroup(seat, forced.rank);
        THand meld;
        if (g != 0) {
            const int p = handfindk(rest, forced);
            if (p != 0)
                handaddk(meld, rest.k(p));
        } else {
            CanastaPickMeldCards(rest, forced.rank, forced.suit, meld);
        }
        THand check;
        if (g != 0)
            k12.GetGroupCards(g, check);
        for (int i = 1; i <= meld.anz; ++i)
            AddToMeld(check, meld.k(i));
        if (meld.anz > 0 && ismeldung(check)) {
            TakeOut(rest, meld);
            AppendMeld(plan, meld, g);
            counted += CanastaCardPoints(meld);
        }
    }

    // Natural cards, and those of the base's rank.
    THand naturals, ofBase;
    for (int i = 1; i <= rest.anz; ++i) {
        const TKarte k = rest.k(i);
        if (CanastaIsWildCard(k))
            continue;
        if (baseRank != 0 && k.rank == baseRank)
            handaddk(ofBase, k);
        else if (k.rank != rkThree && handcountrank(rest, k.rank) >= 2 && SideGroup(seat, k.rank) == 0 &&
                 !PlanHasMeldOfRank(plan, k.rank))
            handaddk(naturals, k);
    }
    CanastaMoveRecord byRank, candidates;
    CanastaMoveFromRanks(naturals, byRank);
    for (int i = 1; i <= byRank.count; ++i)
        CanastaMoveInsertSorted(candidates, byRank.melds[i]);

    // The base group is filled up while points are missing.
    int missing = m - counted;
    if (missing > 0 && base != 0) {
        // The base's own rank first, then wild cards, while points are missing.
        THand meld = baseCards;
        THand pool = ofBase;
        for (int i = 1; i <= rest.anz; ++i)
            if (CanastaIsWildCard(rest.k(i)))
                handaddk(pool, rest.k(i));
        THand added = pool;
        CanastaLayOffAll(meld, pool, missing);
        TakeOut(added, pool);
        if (added.anz > 0) {
            TakeOut(rest, added);
            AppendMeld(plan, added, base);
        }
    }
    if (missing > 0) {
        const CanastaMoveRecord start = plan;
        const THand startRest = rest;
        const int startMissing = missing;
        for (int k = 1; k <= candidates.count && missing > 0; ++k) {
            plan = start;
            rest = startRest;
            missing = startMissing;
            int taken = 0;
            for (int c = 1; c <= candidates.count && taken < k; ++c) {
                THand meld;
                ToHand(candidates.melds[c].cards, meld);
                if (meld.anz == 2) {
                    const int w = LastWild(rest);
                    if (w != 0)
                        handaddk(meld, rest.k(w));
                }
                if (!ismeldung(meld))
                    continue;
                TakeOut(rest, meld);
                AppendMeld(plan, meld, 0);
                missing -= CanastaCardPoints(meld);
                ++taken;
            }
            if (missing > 0)
                WildsIntoPlan(plan, rest, missing);
        }
    }

    // The plan must fit the hand.
    bool ok = PlanConsistent(plan, hand, kMinzugMissing);
    if (!ok)
        CanastaMoveClear(plan);
    const int holds = hand.anz;
    auto leaves = [&](const CanastaMoveRecord& p) { return holds - CanastaMoveCardCount(p); };
    auto canasta = [&](const CanastaMoveRecord& p) { return CanastaSideHasCanasta(seat) || CanastaMoveHasCanasta(p); };
    const bool tookPile = !CanastaTurnView().drewFromStock;
    const bool accepted = ok && (plan.count > 0 || !tookPile) && leaves(plan) >= 1 &&
                          !(leaves(plan) == 1 && !canasta(plan)) && turnPoints + plan.total >= m;
    if (!accepted) {
        plan = CanastaTurnView().turnPlan;
        // The flow may have laid part of that plan already: only its melds that can still be laid
        // out count.
        for (int i = plan.count; i >= 1; --i) {
            THand h;
            ToHand(plan.melds[i].cards, h);
            if (plan.melds[i].target != 0 || !ismeldung(h) || SideGroup(seat, CanastaMeldRank(h)) != 0)
                CanastaMoveDelete(plan, i);
        }
        // A plan that does not fit the hand or the rules is dropped rather than played.
        if (CanastaMoveCardCount(plan) > holds) {
            ControllerLog("ACHTUNG! Logikfehler: Minzug2 enthält zuviele Karten");
            CanastaMoveClear(plan);
        } else if (plan.count > 0 && !PlanConsistent(plan, hand, kMinzugMissing)) {
            CanastaMoveClear(plan);
        } else if (plan.count > 0 && leaves(plan) == 1 && !canasta(plan)) {
            ControllerLog("ACHTUNG! Logikfehler: Minzug2 ungültig, da er kein Zurizud enthält");
            CanastaMoveClear(plan);
        }
    }
    // The most points the hand can lay still make a first meld where the greedy choice missed it.
    if (m - turnPoints - plan.total > 0) {
        CanastaMoveRecord most;
        maxzug(seat, hand, TKarte(), most, false);
        if (most.total > plan.total && leaves(most) >= 1)
            plan = most;
    }
    // Still short of the minimum: no plan.
    if (m - turnPoints - plan.total > 0) {
        ControllerLog("MINZUG2.Logikfehler: keinen minimalen Zug gefunden");
        CanastaMoveClear(plan);
        return;
    }
    CanastaMoveMergeWild(plan);
}

// --- Fertigzug ----------------------------------------------------------------------------------
namespace {
// Adds the hand's naturals of the group's rank, then jokers and twos while valid, until the group
// is a canasta; the added cards, or none when it cannot become one.
bool CompleteGroup(const THand& group, const THand& rest, int rank, THand& added) {
    handclear(added);
    THand g = group;
    for (int i = 1; i <= rest.anz; ++i)
        if (rest.k(i).rank == rank && !CanastaIsWildCard(rest.k(i)) && g.anz < kHand64Size) {
            AddToMeld(g, rest.k(i));
            handaddk(added, rest.k(i));
        }
    for (int wild : {int(rkJoker), int(rkTwo)})
        for (int i = 1; i <= rest.anz && g.anz < kCanastaSize; ++i)
            if (rest.k(i).rank == wild && ValidWith(g, rest.k(i))) {
                AddToMeld(g, rest.k(i));
                handaddk(added, rest.k(i));
            }
    return CanastaIsCanasta(g);
}
}  // namespace

void Fertigzug(int seat, const THand& hand, TKarte forced, CanastaMoveRecord& plan, bool notMelded) {
    CanastaMoveClear(plan);
    THand rest;
    Playable(hand, rest);
    SortHand(rest);

    // The forced card is marked.
    const bool hasForced = forced.rank >= 1 && forced.rank <= rkJoker;
    if (hasForced) {
        const int p = handfindk(rest, forced);
        if (p == 0)
            return;
        rest.k(p).hi = kPileCardMark;
    }
    auto forcedLeft = [&] {
        for (int i = 1; i <= rest.anz; ++i)
            if (rest.k(i).hi == kPileCardMark)
                return true;
        return false;
    };

    // The base group.
    const int base = (notMelded && !CanastaTurnView().drewFromStock) ? BaseGroup(seat) : 0;
    THand baseCards;
    k12.GetGroupCards(base, baseCards);
    const int baseRank = base ? CanastaMeldRank(baseCards) : 0;

    // A canasta first when the side has none.
    if (!CanastaSideHasCanasta(seat)) {
        int order[16];
        int n = 0;
        for (int r = 1; r <= rkSix; ++r)
            if (r != rkTwo && r != rkThree && handcountrank(rest, r) > 0)
                order[n++] = r;
        auto weight = [&](int r) {
            const int g = SideGroup(seat, r);
            int w = handcountrank(rest, r) + (r == baseRank ? 3 : 0);
            if (g != 0 && r != baseRank)
                w += k12.groups[g].anz;
            return w;
        };
        std::stable_sort(order, order + n, [&](int a, int b) { return weight(a) > weight(b); });
        bool found = false;
        for (int i = 0; i < n && !found; ++i) {
            const int r = order[i];
            const int g = SideGroup(seat, r);
            THand added;
            if (g != 0) {
                THand group;
                k12.GetGroupCards(g, group);
                if (CompleteGroup(group, rest, r, added)) {
                    TakeOut(rest, added);
                    AppendMeld(plan, added, g);
                    found = true;
                }
            } else if (CompleteGroup(THand(), rest, r, added)) {
                TakeOut(rest, added);
                AppendMeld(plan, added, 0);
                found = true;
            }
        }
        if (!found)
            return;
    }

    // Up to three passes of melds while more than one card would remain.
    for (int pass = 1; pass <= 3 && rest.anz > 1; ++pass) {
        for (int r = 1; r <= rkSix && rest.anz > 1; ++r) {
            if (r == rkTwo || (r == rkThree && pass < 3))
                continue;
            if (SideGroup(seat, r) != 0 || PlanHasMeldOfRank(plan, r))
                continue;
            THand meld;
            if (r == rkThree) {
                for (int i = 1; i <= rest.anz && meld.anz < 3; ++i)
                    if (CanastaIsBlackThree(rest.k(i)))
                        handaddk(meld, rest.k(i));
            } else if (handcountrank(rest, r) >= 3) {
                CanastaPickMeldCards(rest, r, 0, meld);
            }
            if (meld.anz == 3 && ismeldung(meld) && plan.count < kPlanMelds) {
                TakeOut(rest, meld);
                AppendMeld(plan, meld, 0);
            }
        }
        if (pass >= 2) {
            int i = 1;
            while (i <= rest.anz && rest.anz > 0) {
                bool added = false;
                for (int e = 1; e <= plan.count && !added; ++e)
                    if (EntryTakes(plan, e, rest.k(i))) {
                        AddToEntry(plan, e, rest.k(i));
                        added = true;
                    }
                if (added)
                    handdelat(rest, i);
                else
                    ++i;
            }
        }
        for (int r = 1; r <= rkSix && rest.anz > 1; ++r) {
            if (r == rkTwo || (r == rkThree && pass == 1))
                continue;
            if (handcountrank(rest, r) != 2 || SideGroup(seat, r) != 0 || PlanHasMeldOfRank(plan, r))
                continue;
            THand meld;
            CanastaPickMeldCards(rest, r, 0, meld);
            if (meld.anz == 3 && ismeldung(meld) && plan.count < kPlanMelds) {
                TakeOut(rest, meld);
                AppendMeld(plan, meld, 0);
            }
        }
    }

    // The rest onto the side's groups.
    THand groups;
    k12.GetTeamGroups(seat, groups);
    int i = 1;
    while (i <= rest.anz) {
        const TKarte k = rest.k(i);
        bool laid = false;
        for (int j = 1; j <= groups.anz && !laid && k.rank != rkThree && plan.count < kPlanMelds; ++j) {
            const int g = groups.k(j).hi;
            if (IsRedThreeGroup(g))
                continue;
            THand content;
            GroupAfterPlan(plan, g, content);
            if (content.anz < kHand64Size && ValidWith(content, k)) {
                THand one;
                handaddk(one, k);
                AppendMeld(plan, one, g);
                laid = true;
            }
        }
        if (laid)
            handdelat(rest, i);
        else
            ++i;
    }

    // A plan that neither goes out nor has a canasta is dropped.
    if ((hasForced && forcedLeft()) || rest.anz > 1 || (!CanastaSideHasCanasta(seat) && !CanastaMoveHasCanasta(plan))) {
        CanastaMoveClear(plan);
        return;
    }
    // Black threes go down last, with the going out.
    for (int e = 1; e < plan.count; ++e)
        if (IsBlackThreeMeld(plan.melds[e])) {
            const CanastaMoveEntry moved = plan.melds[e];
            CanastaMoveDelete(plan, e);
            CanastaMoveAppend(plan, moved);
            break;
        }
    // A plan that does not fit the hand is dropped rather than played.
    if (!PlanConsistent(plan, hand, kFertigMissing)) {
        CanastaMoveClear(plan);
        return;
    }
    THand all;
    Playable(hand, all);
    if (all.anz - CanastaMoveCardCount(plan) > 1) {
        ControllerLog("ATTENTION! Logical error: \"Fertigzug\" not consistent with player cards: Cards count wrong");
        CanastaMoveClear(plan);
        return;
    }
    // The first meld must still reach its minimum, however the seat drew.
    CanastaMoveMergeWild(plan);
    if (MinFirstMeld() > 0 && St().pointsThisTurn + plan.total < MinFirstMeld())
        CanastaMoveClear(plan);
}
