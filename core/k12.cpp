/*
 * Keeps the rummy melds as lists of slot numbers into the meld pile, while each pile slot carries
 * the reverse link, its group and its place in it. A lay-off is first worked out on copies of the
 * cards, then recorded by PrepareLay, and finished by StampLaidCards once the cards have landed.
 * Stamping writes the new places into the pile slots, and RebuildFromCards turns those back into
 * group lists. BuildCardIndex goes the other way, from lists to slots. The whole state, a lay
 * under way included, can be written to and read from a fixed byte block.
 */
#include "core/k12.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/canastastate.h"
#include "core/controller.h"
#include "core/pile.h"
#include "framework/lebytes.h"

Tk12Container k12;

// The hooks are built on the first call, so code that runs during static initialization can
// already fill them in.
TK12Hooks& K12Hooks() {
    static TK12Hooks hooks;
    return hooks;
}

namespace {
bool IsJoker(TKarte k) {
    return k.rank == rkJoker;
}
bool IsZurizudWild(TKarte k) {
    return k.rank == rkTwo || k.rank == rkJoker;
}
// Slots count from 1, so an entry of 0 is not a slot and callers skip it.
bool ValidSlot(int s) {
    return s >= 1 && s <= kPileSlots;
}
TSpieler& MeldPile() {
    return TablePile(kMeldPile);
}
// The clamp keeps loops over the pile inside its slots whatever count the pile reports.
int MeldPileCount() {
    return std::clamp<int>(MeldPile().anzahl, 0, kPileSlots);
}
bool IsGinRummy() {
    return CurrentGameEntries().Core.GinByFlag && cg.gs.ginFlag != 0;
}

// Only the count is reset; entries above it keep their old contents and must not be read.
void ClearHand(THand& h) {
    h.anz = 0;
}
// A copy of h with `card` put at position p (1..anz+1).
void InsertAt(THand& h, TKarte card, int p) {
    handinsertk(h, card, p);
}
void PutFront(const THand& h, TKarte card, THand& r) {
    r = h;
    InsertAt(r, card, 1);
}
void PutBack(const THand& h, TKarte card, THand& r) {
    r = h;
    handaddk(r, card);
}
void DeleteAt(THand& h, int i) {
    handdelat(h, i);
}
bool HoldsJoker(const THand& h) {
    for (int i = 1; i <= h.anz; ++i)
        if (IsJoker(h.k(i)))
            return true;
    return false;
}
// Without a game hook no arrangement passes, so legenanhand then finds no place for any card.
bool Isset(const THand& h) {
    const TK12Hooks& k = K12Hooks();
    return k.isset && k.isset(h);
}
bool Ismeldung(const THand& h) {
    const TK12Hooks& k = K12Hooks();
    return k.ismeldung && k.ismeldung(h);
}
}  // namespace

// --- Groups ---------------------------------------------------------------------------------
bool Tk12Container::NearSide(int seat) const {
    // In team play seat 1's partners share the near groups; otherwise seat 1 has them alone.
    return seat == 1 || (CanastaTeamPlay() && CanastaSameTeam(seat, 1));
}

// Open groups form two separate number ranges. With nearCount 3 and farCount 2 they are 1..3 and
// 21..22, so 4..20 and 23..60 are closed.
bool Tk12Container::OpenGroup(int g) const {
    return (g >= 1 && g <= nearCount) || (g > kK12NearGroups && g <= kK12NearGroups + farCount);
}

// The lay's card lists are left as they are; with layPending at 0 StampLaidCards does not use
// them.
void Tk12Container::Clear() {
    nearCount = 0;
    farCount = 0;
    for (THand64& g : groups)
        g.anz = 0;
    layPending = 0;
    jokerExchange = 0;
    exchangePos = 0;
    exchangeSlot = 0;
    targetGroup = 0;
    // A new deal starts without settled canastas; a mark left over would stack a fresh group.
    ClearCanastaMarks();
    TSpieler& p = MeldPile();
    // Every slot is wiped, not just the occupied ones, because RebuildFromCards would put a later
    // card with a leftover mark into an old group.
    for (int s = 1; s <= kPileSlots; ++s) {
        p.slot(s).gruppe = 0;
        p.slot(s).gruppenpos = 0;
    }
}

void Tk12Container::ClearCanastaMarks() {
    for (uint8_t& m : canastaMarks)
        m = 0;
}

// Reserves the next number on the seat's side and sets the group's size, but does not say which
// slots its cards lie in. The result 0 means that nothing was opened, since group numbers start at
// 1. A count of 0 is accepted.
int Tk12Container::AddGroup(int seat, int count) {
    if (count < 0 || count > kK12GroupCards) {
        ControllerLog("ACHTUNG! Logikfehler: k12.AddGroup count=" + std::to_string(count));
        return 0;
    }
    int g;
    int owner;
    if (NearSide(seat)) {
        if (nearCount >= kK12NearGroups) {
            ControllerLog("ACHTUNG! Logikfehler: k12.AddGroup near side full, seat " + std::to_string(seat));
            return 0;
        }
        g = ++nearCount;
        owner = seat;
    } else {
        if (farCount >= kK12FarGroups) {
            ControllerLog("ACHTUNG! Logikfehler: k12.AddGroup far side full, seat " + std::to_string(seat));
            return 0;
        }
        // Far groups are numbered after the whole near range, so the first one is 21 even when
        // there are no near groups.
        g = kK12NearGroups + ++farCount;
        owner = cg.gs.akspieler;
    }
    THand64& grp = groups[g];
    grp = THand64();
    grp.anz = static_cast<int16_t>(count);
    grp.owner = static_cast<uint8_t>(owner);
    return g;
}

// On a side without groups this gives 0 for near and 20 for far; neither is an open group, so
// check that the side has groups before using the number.
int Tk12Container::LastGroup(int seat) const {
    return NearSide(seat) ? nearCount : kK12NearGroups + farCount;
}

// Rank and suit come from the meld pile, as the group itself is read only for slot numbers. Each
// card's hi becomes its slot, and callers that need hi for something else must reset it.
void Tk12Container::GetGroupCards(int g, THand& h) const {
    ClearHand(h);
    h.owner = 0;
    if (g <= 0)
        return;
    const THand64& grp = groups[g];
    const TSpieler& p = MeldPile();
    h.anz = std::clamp<int16_t>(grp.anz, 0, kK12GroupCards);
    h.owner = grp.owner;
    for (int i = 1; i <= h.anz; ++i) {
        const int s = grp.k(i).hi;
        TKarte& k = h.k(i);
        if (ValidSlot(s)) {
            k.rank = p.slot(s).karte.rank;
            k.suit = p.slot(s).karte.suit;
            k.hi = static_cast<uint16_t>(s);
        } else {
            // An entry without a valid slot becomes a blank card instead of being dropped, so list
            // index and group position stay equal.
            k = TKarte();
        }
    }
}

// The result is a list of group numbers carried in hi, with rank and suit 0. The near side is
// listed whole without looking at owners, while far groups are listed only for the seat that owns
// them.
void Tk12Container::GetSeatGroups(int seat, THand& list) const {
    ClearHand(list);
    if (NearSide(seat)) {
        for (int g = 1; g <= nearCount; ++g)
            handaddk(list, TKarte{0, 0, static_cast<uint16_t>(g)});
        return;
    }
    for (int g = kK12NearGroups + 1; g <= kK12NearGroups + farCount; ++g)
        if (groups[g].owner == seat)
            handaddk(list, TKarte{0, 0, static_cast<uint16_t>(g)});
}

bool Tk12Container::HasSeatGroups(int seat) const {
    if (NearSide(seat))
        return nearCount > 0;
    for (int g = kK12NearGroups + 1; g <= kK12NearGroups + farCount; ++g)
        if (groups[g].owner == seat)
            return true;
    return false;
}

// Without team play this is the seat's own list. In team play the far groups are chosen by their
// owner's team, so all partners get the same list.
void Tk12Container::GetTeamGroups(int seat, THand& list) const {
    if (!CanastaTeamPlay()) {
        GetSeatGroups(seat, list);
        return;
    }
    ClearHand(list);
    if (NearSide(seat))
        for (int g = 1; g <= nearCount; ++g)
            handaddk(list, TKarte{0, 0, static_cast<uint16_t>(g)});
    for (int g = kK12NearGroups + 1; g <= kK12NearGroups + farCount; ++g)
        if (CanastaSameTeam(groups[g].owner, seat))
            handaddk(list, TKarte{0, 0, static_cast<uint16_t>(g)});
}

// Joins the cards of the seat's groups in group order; in Gin Rummy the cards the game keeps apart
// follow at the end.
void Tk12Container::GetSeatCards(int seat, THand& h) const {
    ClearHand(h);
    THand list;
    GetSeatGroups(seat, list);
    THand cards;
    for (int i = 1; i <= list.anz; ++i) {
        GetGroupCards(list.k(i).hi, cards);
        handappendall(h, cards);
    }
    if (IsGinRummy() && K12Hooks().KeptHandCards) {
        THand gin;
        K12Hooks().KeptHandCards(seat, gin);
        handappendall(h, gin);
    }
}

// Removing the last card of an open group renumbers the later groups on its side, so group numbers
// held by a caller may then point elsewhere. The pile slots are not updated here.
void Tk12Container::RemoveCard(int g, int p) {
    THand64& grp = groups[g];
    if (p < 1 || p > grp.anz) {
        ControllerLog("ACHTUNG! Logikfehler: k12.RemoveCard(" + std::to_string(g) + "," + std::to_string(p) +
                      ") outside the group");
        return;
    }
    handdelat64(grp, p);
    // A group outside the open ranges is not in either count, so it must not lower one.
    if (grp.anz > 0 || !OpenGroup(g))
        return;
    // An emptied group is closed up: the later groups of its side move down one place.
    if (g <= kK12NearGroups) {
        // With three near groups, emptying group 2 moves group 3 to number 2 and leaves nearCount
        // at 2.
        for (int h = g; h < nearCount; ++h)
            groups[h] = groups[h + 1];
        groups[nearCount] = THand64();
        --nearCount;
    } else {
        const int last = kK12NearGroups + farCount;
        for (int h = g; h < last; ++h)
            groups[h] = groups[h + 1];
        groups[last] = THand64();
        --farCount;
    }
}

// --- Lays -----------------------------------------------------------------------------------
void Tk12Container::calegenanhand(const THand& cards, int g, THand& result) const {
    // The result is emptied first, so every early return already means "cannot go there". For the
    // same reason result must not be the same object as cards.
    ClearHand(result);
    if (g < 1)
        return;
    THand h;
    GetGroupCards(g, h);
    // The group's cards come with slot numbers in hi; these are cleared because the candidate is a
    // plain arrangement, while the hand cards keep the hi they were passed with.
    for (int i = 1; i <= h.anz; ++i)
        h.k(i).hi = 0;
    // Each wild card goes to place 1, so several end up in reverse order. Laying joker, 5, two
    // onto 5 5 5 gives two, joker, 5, 5, 5, 5.
    for (int i = 1; i <= cards.anz; ++i) {
        const TKarte c = cards.k(i);
        if (IsZurizudWild(c))
            InsertAt(h, c, 1);
        else
            handaddk(h, c);
    }
    if (Ismeldung(h))
        result = h;
}

// Works in four steps: swap a hand card for a joker of the group, set a joker to be laid aside,
// fit the plain cards, then place that joker. Each step must satisfy the isset hook, and result is
// filled only when every card has found a place. It must not be the same object as cards, because
// it is emptied first.
void Tk12Container::legenanhand(const THand& cards, int g, THand& result, int hint) const {
    ClearHand(result);
    if (g < 1)
        return;
    // Two jokers or more: nothing to fit.
    int jokers = 0;
    for (int i = 1; i <= cards.anz; ++i)
        if (IsJoker(cards.k(i)))
            ++jokers;
    if (jokers >= 2)
        return;
    // The group's cards as they lie, unmarked.
    THand group;
    GetGroupCards(g, group);
    for (int i = 1; i <= group.anz; ++i)
        group.k(i).hi = 0;
    // The size before any card is added; the hint is later compared with the middle of this
    // original group.
    const int oldSize = group.anz;
    THand content = group;
    THand rest = cards;
    // A hand card that stands for a joker of the group takes its place.
    bool exchanged = false;
    // Tries each hand card in place of each joker and stops at the first valid swap, so at most
    // one exchange happens per lay. For 5, joker, 7 of hearts and a 6 of hearts in hand, the joker
    // is taken out and the 6 inserted at place 2.
    for (int c = 1; c <= rest.anz && !exchanged; ++c) {
        for (int j = 1; j <= group.anz && !exchanged; ++j) {
            if (!IsJoker(group.k(j)))
                continue;
            THand copy = group;
            handremovek(copy, group.k(j));
            TKarte card = rest.k(c);
            InsertAt(copy, card, std::min<int>(j, copy.anz + 1));
            if (Isset(copy)) {
                const int at = std::min<int>(j, copy.anz);
                // The mark is how PrepareLay later finds the place of the swapped card in the new
                // content.
                copy.k(at).hi = kJokerExchangeMark;
                DeleteAt(rest, c);
                content = copy;
                exchanged = true;
            }
        }
    }
    // A joker to lay waits until the plain cards are placed when the group has none.
    bool jokerAside = false;
    TKarte joker;
    // The test looks at the content after the exchange, so a joker from the hand is also set aside
    // when the group's only joker has just been replaced. If a joker remains in the group, the new
    // one is fitted like a plain card.
    if (!HoldsJoker(content)) {
        for (int i = 1; i <= rest.anz; ++i)
            if (IsJoker(rest.k(i))) {
                joker = rest.k(i);
                DeleteAt(rest, i);
                jokerAside = true;
                break;
            }
    }
    // The other cards are fitted onto the group's ends, pass by pass.
    const int passes = rest.anz + 1;
    // A pass places one card at most, because that changes both the ends and the indices. The
    // extra pass is needed since the joker may bridge a gap only from pass 2 on. Laying 9 and a
    // joker onto 5 6 7, pass 1 places nothing and pass 2 gives 5 6 7 joker 9.
    for (int pass = 1; pass <= passes && rest.anz > 0; ++pass) {
        for (int i = 1; i <= rest.anz; ++i) {
            const TKarte c = rest.k(i);
            THand t;
            PutFront(content, c, t);
            bool fit = Isset(t);
            if (!fit) {
                PutBack(content, c, t);
                fit = Isset(t);
            }
            bool usedJoker = false;
            // Waiting for pass 2 gives the plain cards a chance to fit first, so the joker is not
            // spent on a gap another card could fill. It lies between the content and the new
            // card, at either end.
            if (!fit && pass >= 2 && jokerAside) {
                PutFront(content, joker, t);
                InsertAt(t, c, 1);
                fit = Isset(t);
                if (!fit) {
                    PutBack(content, joker, t);
                    handaddk(t, c);
                    fit = Isset(t);
                }
                usedJoker = fit;
            }
            if (fit) {
                content = t;
                DeleteAt(rest, i);
                if (usedJoker)
                    jokerAside = false;
                break;
            }
        }
    }
    // A card that fits nowhere: no arrangement.
    if (rest.anz > 0)
        return;
    // The joker set aside goes to the end the hint points to.
    if (jokerAside) {
        // No joker is in the content at this point, so two different ranks at the front show a
        // run. A group of equal ranks takes the joker only while it has fewer than four cards,
        // unless the rule switch is on.
        const bool run = content.anz >= 2 && content.k(1).rank != content.k(2).rank;
        const bool switchOn = K12Hooks().JokerJoinsAnyGroup && K12Hooks().JokerJoinsAnyGroup();
        if (!(switchOn || content.anz < 4 || run))
            return;
        // For an original size of 4 the middle is 5 / 2 = 2, so hint 3 tries the back first and
        // hint 2 the front. The other end is still tried when the preferred one is not valid.
        const bool endFirst = (oldSize + 1) / 2 < hint;
        THand front, back;
        PutFront(content, joker, front);
        PutBack(content, joker, back);
        const THand& first = endFirst ? back : front;
        const THand& second = endFirst ? front : back;
        if (Isset(first))
            content = first;
        else if (Isset(second))
            content = second;
        else
            return;
    }
    result = content;
}

// Answers for the player whose turn it is. Under the Canasta rules a valid meld on a group of the
// same team is enough. Otherwise the seat must also keep a card to discard and already have a
// group of its own, both waived in Gin Rummy, and needs leave to lay on other seats' groups.
bool Tk12Container::CanLayOn(const THand& cards, int g) const {
    if (cards.anz <= 0 || g < 1)
        return false;
    const int seat = cg.gs.akspieler;
    const bool zurizud = CurrentGameEntries().Core.CanastaMelds;
    THand result;
    if (zurizud)
        calegenanhand(cards, g, result);
    else
        legenanhand(cards, g, result, 0);
    bool possible = result.anz > 0;
    if (zurizud)
        return possible && CanastaSameTeam(groups[g].owner, seat);
    const TK12Hooks& k = K12Hooks();
    const bool gin = IsGinRummy();
    if (k.MeldLeavesDiscard && !k.MeldLeavesDiscard(seat, cards))
        possible = possible && gin;
    THand own;
    GetSeatGroups(seat, own);
    if (own.anz == 0 && !gin)
        return false;
    const bool layOnOthers = k.LayOnOthersAllowed && k.LayOnOthersAllowed();
    if (!layOnOthers && groups[g].owner != seat)
        return false;
    return possible;
}

// Records a lay without changing the group or the pile slots' group marks. Entry i of moveCards
// gives in hi the hand place of laid card i, and each hi in laid is a position in newContent.
// StampLaidCards later relies on these lists, so the group must not change in between.
void Tk12Container::PrepareLay(const THand& moveCards, const THand& laid, const THand& newContent, int g, bool exchange,
                               int32_t v1, int32_t v2, int32_t v3) {
    if (g < 1 || g > kK12Groups) {
        ControllerLog("ACHTUNG! Logikfehler: k12.PrepareLay group " + std::to_string(g));
        return;
    }
    // The lay: target group, laid cards and the hand places they come from.
    targetGroup = g;
    laidCards = laid;
    handPositions = THand();
    for (int i = 1; i <= laid.anz; ++i)
        handaddk(handPositions, i <= moveCards.anz ? moveCards.k(i) : TKarte());
    // The new content without the laid cards.
    GetGroupCards(g, oldContent);
    handrenumber(oldContent);
    THand work = newContent;
    handrenumber(work);
    // Runs backwards so that a deletion does not shift entries still to be visited. What remains
    // are the places taken by the old cards.
    for (int i = work.anz; i >= 1; --i) {
        const int number = work.k(i).hi;
        for (int j = 1; j <= laid.anz; ++j)
            if (laid.k(j).hi == number) {
                DeleteAt(work, i);
                break;
            }
    }
    // Each old card learns its place in the new content.
    for (int j = oldContent.anz; j >= 1; --j) {
        TKarte& old = oldContent.k(j);
        if (exchange && IsJoker(old))
            continue;
        for (int i = work.anz; i >= 1; --i) {
            TKarte& w = work.k(i);
            if (w.rank != 0 && w.rank == old.rank && w.suit == old.suit) {
                old.hi = w.hi;
                // A used entry is blanked so that two identical cards do not both claim the same
                // place.
                w.rank = 0;
                break;
            }
        }
    }
    // The lay waits for its flights to land.
    layValues[0] = v1;
    layValues[1] = v2;
    layValues[2] = v3;
    jokerExchange = exchange ? 1 : 0;
    layProgress = 0;
    layPending = 1;
    savedOld = oldContent;
    // A joker exchange: find the joker's place and slot.
    exchangePos = 0;
    exchangeSlot = 0;
    if (!exchange)
        return;
    const THand64& grp = groups[g];
    for (int j = 1; j <= grp.anz; ++j) {
        const int slot = grp.k(j).hi;
        if (!ValidSlot(slot) || !IsJoker(MeldPile().slot(slot).karte))
            continue;
        // The mark is looked up in newContent, because renumbering has overwritten the hi values
        // in the working copy. The list index, not the mark, is the position.
        for (int i = 1; i <= newContent.anz; ++i)
            if (newContent.k(i).hi == kJokerExchangeMark)
                exchangePos = i;
        exchangeSlot = slot;
        for (int i = 1; i <= laid.anz; ++i) {
            if (laid.k(i).hi != exchangePos)
                continue;
            const int seat = cg.gs.akspieler;
            const int handIndex = handPositions.k(i).hi;
            if (seat >= 1 && seat <= kMaxSeats && ValidSlot(handIndex)) {
                // The replacing card is sent to the joker's slot instead of the end of the pile,
                // and the card table's flight list is told the same target.
                TablePile(seat).slot(handIndex).zielindex = slot;
                if (K12Hooks().ExchangeFlightTarget)
                    K12Hooks().ExchangeFlightTarget(seat, handIndex, slot);
            }
            break;
        }
    }
}

void Tk12Container::StampLaidCards() {
    // Call this once the laid cards are on the meld pile, as their slots are worked out from its
    // count. Without a pending lay nothing is stamped, so a second call does no harm.
    if (!layPending || targetGroup < 1 || targetGroup > kK12Groups) {
        layPending = 0;
        return;
    }
    TSpieler& pile = MeldPile();
    THand laid = laidCards;
    // The hand card that replaced a joker lies in the joker's slot.
    if (jokerExchange && ValidSlot(exchangeSlot)) {
        pile.slot(exchangeSlot).gruppe = targetGroup;
        pile.slot(exchangeSlot).gruppenpos = exchangePos;
        // The replacing card did not arrive at the end of the pile, so it must leave the list
        // before the slots of the others are counted back.
        for (int i = 1; i <= laid.anz; ++i)
            if (laid.k(i).hi == exchangePos) {
                DeleteAt(laid, i);
                break;
            }
    }
    // The others are the last cards that arrived on the meld pile.
    const int count = MeldPileCount();
    for (int i = 1; i <= laid.anz; ++i) {
        // With 20 cards on the pile and 3 laid, the laid cards are in slots 18, 19 and 20. This
        // holds only if they arrived in the order of the list.
        const int s = count - laid.anz + i;
        if (!ValidSlot(s))
            continue;
        pile.slot(s).gruppe = targetGroup;
        pile.slot(s).gruppenpos = laid.k(i).hi;
    }
    // The old cards take their new places.
    THand64& grp = groups[targetGroup];
    // Entry j of oldContent belongs to entry j of the group, because PrepareLay read it in that
    // order. The exchange slot is skipped since it now holds the hand card stamped above.
    for (int j = 1; j <= std::min<int>(grp.anz, oldContent.anz); ++j) {
        const int s = grp.k(j).hi;
        if (!ValidSlot(s) || (jokerExchange && s == exchangeSlot))
            continue;
        pile.slot(s).gruppe = targetGroup;
        pile.slot(s).gruppenpos = oldContent.k(j).hi;
    }
    // The group grows by the laid cards.
    const int grown = grp.anz + laid.anz;
    if (grown > kK12GroupCards)
        ControllerLog("ACHTUNG! Logikfehler: k12.StampLaidCards group " + std::to_string(targetGroup) +
                      " over 64 cards");
    // Only the size and the exchange entry are set here. The other entries keep their former order
    // until RebuildFromCards reads the stamps; running BuildCardIndex before that would overwrite
    // the new places with the old ones.
    grp.anz = static_cast<int16_t>(std::min(grown, kK12GroupCards));
    if (jokerExchange && exchangePos >= 1 && exchangePos <= grp.anz)
        grp.k(exchangePos).hi = static_cast<uint16_t>(exchangeSlot);
    // The lay is done.
    for (int s = 1; s <= kPileSlots; ++s)
        pile.slot(s).gemeldet = 0;
    layPending = 0;
}

// Writes each open group's number and positions into the pile slots. Slots that belong to no open
// group keep what they had.
void Tk12Container::BuildCardIndex() {
    TSpieler& pile = MeldPile();
    for (int g = 1; g <= kK12Groups; ++g) {
        if (!OpenGroup(g))
            continue;
        const THand64& grp = groups[g];
        for (int j = 1; j <= std::min<int>(grp.anz, kK12GroupCards); ++j) {
            const int s = grp.k(j).hi;
            if (!ValidSlot(s))
                continue;
            pile.slot(s).gruppe = g;
            pile.slot(s).gruppenpos = j;
        }
    }
}

// Places each marked card at its stated position in its group. Groups are not emptied first and
// only grow, and nearCount and farCount stay untouched, so they must already be right.
void Tk12Container::RebuildFromCards() {
    const TSpieler& pile = MeldPile();
    const int count = MeldPileCount();
    for (int s = 1; s <= count; ++s) {
        const TCardSlot& slot = pile.slot(s);
        const int g = slot.gruppe;
        const int p = slot.gruppenpos;
        if (g < 1 || g > kK12Groups || p < 1 || p > kK12GroupCards)
            continue;
        THand64& grp = groups[g];
        grp.k(p) = TKarte{slot.karte.rank, slot.karte.suit, static_cast<uint16_t>(s)};
        if (grp.anz < p)
            grp.anz = static_cast<int16_t>(p);
    }
}

// Speaks of the group as it was before the lay last recorded by PrepareLay.
bool Tk12Container::WasCanasta() const {
    return oldContent.anz >= kCanastaSize;
}

// True only for the lay that crosses the limit: 5 old cards plus 2 laid reach 7, while 7 plus 1
// does not count again.
bool Tk12Container::BecomesCanasta() const {
    return oldContent.anz < kCanastaSize && oldContent.anz + laidCards.anz >= kCanastaSize;
}

// The position is counted in the new content, not in the group before the lay.
bool Tk12Container::IsLaidPosition(int p) const {
    for (int i = 1; i <= laidCards.anz; ++i)
        if (laidCards.k(i).hi == p)
            return true;
    return false;
}

// --- Stored form ----------------------------------------------------------------------------
namespace {
namespace k12ofs {
// Byte offsets of the stored block. The 60 groups take 260 bytes each, which gives 15600; the four
// card lists lie 794 bytes apart, and the 60 marks end at 18876, the size of the block. Moving an
// offset makes existing saved games unreadable.
constexpr size_t groups = 0, nearCount = 15600, farCount = 15604, layPending = 15608, jokerExchange = 15609,
                 exchangePos = 15612, exchangeSlot = 15616, layProgress = 15620, targetGroup = 15624, layValues = 15628,
                 savedOld = 15640, handPositions = 16434, oldContent = 17228, laidCards = 18022, marks = 18816;
}  // namespace k12ofs

using le::GetI32;
using le::GetU32;
using le::PutU32;

void Refuse(const std::string& why) {
    ControllerLog("Meld groups refused: " + why);
}
}  // namespace

// The caller must provide kK12StateBytes bytes at out.
void WriteK12State(const Tk12Container& c, uint8_t* out) {
    namespace o = k12ofs;
    // Clearing the block first gives the gaps between fields, such as the two bytes after
    // jokerExchange, a fixed value.
    std::memset(out, 0, kK12StateBytes);
    for (int g = 1; g <= kK12Groups; ++g)
        WriteHand64(c.groups[g], out + o::groups + (g - 1) * kHand64Bytes);
    PutU32(out + o::nearCount, static_cast<uint32_t>(c.nearCount));
    PutU32(out + o::farCount, static_cast<uint32_t>(c.farCount));
    out[o::layPending] = c.layPending;
    out[o::jokerExchange] = c.jokerExchange;
    PutU32(out + o::exchangePos, static_cast<uint32_t>(c.exchangePos));
    PutU32(out + o::exchangeSlot, static_cast<uint32_t>(c.exchangeSlot));
    uint32_t bits;
    // The float is stored by its bit pattern, so it is read back exactly.
    std::memcpy(&bits, &c.layProgress, 4);
    PutU32(out + o::layProgress, bits);
    PutU32(out + o::targetGroup, static_cast<uint32_t>(c.targetGroup));
    for (int i = 0; i < 3; ++i)
        PutU32(out + o::layValues + 4 * i, static_cast<uint32_t>(c.layValues[i]));
    WriteHand(c.savedOld, out + o::savedOld);
    WriteHand(c.handPositions, out + o::handPositions);
    WriteHand(c.oldContent, out + o::oldContent);
    WriteHand(c.laidCards, out + o::laidCards);
    for (int g = 1; g <= kK12Groups; ++g)
        out[o::marks + g - 1] = c.canastaMarks[g];
}

// Everything is read into a temporary container, so a refusal halfway through leaves c unchanged.
// A block longer than needed is accepted and its tail ignored.
bool ReadK12State(const uint8_t* data, size_t size, Tk12Container& c) {
    namespace o = k12ofs;
    if (data == nullptr || size < kK12StateBytes) {
        Refuse("block of " + std::to_string(size) + " bytes");
        return false;
    }
    Tk12Container n;
    for (int g = 1; g <= kK12Groups; ++g)
        if (!ReadHand64(data + o::groups + (g - 1) * kHand64Bytes, kHand64Bytes, n.groups[g])) {
            Refuse("group " + std::to_string(g));
            return false;
        }
    n.nearCount = GetI32(data + o::nearCount);
    n.farCount = GetI32(data + o::farCount);
    // The counts are checked because loops elsewhere use them directly as bounds for indexing the
    // groups.
    if (n.nearCount < 0 || n.nearCount > kK12NearGroups || n.farCount < 0 || n.farCount > kK12FarGroups) {
        Refuse("group counts " + std::to_string(n.nearCount) + "/" + std::to_string(n.farCount));
        return false;
    }
    n.layPending = data[o::layPending];
    n.jokerExchange = data[o::jokerExchange];
    n.exchangePos = GetI32(data + o::exchangePos);
    n.exchangeSlot = GetI32(data + o::exchangeSlot);
    const uint32_t bits = GetU32(data + o::layProgress);
    std::memcpy(&n.layProgress, &bits, 4);
    n.targetGroup = GetI32(data + o::targetGroup);
    // Zero is allowed in all three fields, as that is their value when no lay or exchange is
    // recorded.
    if (n.targetGroup < 0 || n.targetGroup > kK12Groups || n.exchangePos < 0 || n.exchangePos > kK12GroupCards ||
        n.exchangeSlot < 0 || n.exchangeSlot > kPileSlots) {
        Refuse("pending lay");
        return false;
    }
    for (int i = 0; i < 3; ++i)
        n.layValues[i] = GetI32(data + o::layValues + 4 * i);
    if (!ReadHand(data + o::savedOld, kHandBytes, n.savedOld) ||
        !ReadHand(data + o::handPositions, kHandBytes, n.handPositions) ||
        !ReadHand(data + o::oldContent, kHandBytes, n.oldContent) ||
        !ReadHand(data + o::laidCards, kHandBytes, n.laidCards)) {
        Refuse("lay lists");
        return false;
    }
    for (int g = 1; g <= kK12Groups; ++g)
        n.canastaMarks[g] = data[o::marks + g - 1];
    c = n;
    return true;
}
