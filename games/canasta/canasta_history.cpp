// Taking back the melds of a turn: every card the seat on turn laid in this turn flies from the meld
// area back into its sorted place in the hand, the points of the turn are undone and the obligation
// to use the taken pile's top card applies again.
#include <algorithm>
#include <string>
#include <vector>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/k12.h"
#include "games/canasta/canasta.h"
#include "table/glu.h"

namespace {
void Log(const std::string& text) {
    ControllerLog(text);
}
// The flow's trace: only with the developer switch on.
void Trace(const std::string& text) {
    ControllerTrace(text);
}

void LogMeldTable() {
    auto groupLines = [](int first, int last) {
        for (int g = first; g <= last; ++g) {
            THand cards;
            k12.GetGroupCards(g, cards);
            for (int p = 1; p <= cards.anz; ++p)
                Trace("hi[" + std::to_string(g) + "][" + std::to_string(p) + "]=" + std::to_string(cards.k(p).suit) +
                      "," + std::to_string(cards.k(p).rank));
        }
    };
    Trace("s1count=" + std::to_string(k12.nearCount));
    groupLines(1, k12.nearCount);
    Trace("sothercount=" + std::to_string(k12.farCount));
    groupLines(kK12NearGroups + 1, kK12NearGroups + k12.farCount);
}

// The cards that leave the meld pile are moved to its end, in the order given, so that every
// card that stays keeps a slot below them when the pile's count falls as they land.
void MoveSlotsToEnd(const std::vector<int>& leaving) {
    TSpieler& pile = TablePile(kMeldPile);
    const int n = std::clamp<int>(pile.anzahl, 0, kPileSlots);
    std::vector<int> order;
    for (int s = 1; s <= n; ++s)
        if (std::find(leaving.begin(), leaving.end(), s) == leaving.end())
            order.push_back(s);
    for (int s : leaving)
        order.push_back(s);
    bool identity = true;
    for (int k = 1; k <= n; ++k)
        identity = identity && order[static_cast<size_t>(k - 1)] == k;
    if (identity)
        return;
    std::vector<TCardSlot> old(static_cast<size_t>(n) + 1);
    std::vector<int> newSlot(static_cast<size_t>(n) + 1, 0);
    for (int s = 1; s <= n; ++s)
        old[static_cast<size_t>(s)] = pile.slot(s);
    for (int k = 1; k <= n; ++k) {
        const int from = order[static_cast<size_t>(k - 1)];
        pile.slot(k) = old[static_cast<size_t>(from)];
        newSlot[static_cast<size_t>(from)] = k;
    }
    auto remap = [&](int g) {
        THand64& grp = k12.groups[g];
        for (int j = 1; j <= std::clamp<int>(grp.anz, 0, kK12GroupCards); ++j) {
            const int s = grp.k(j).hi;
            if (s >= 1 && s <= n)
                grp.k(j).hi = static_cast<uint16_t>(newSlot[static_cast<size_t>(s)]);
        }
    };
    for (int g = 1; g <= k12.nearCount; ++g)
        remap(g);
    for (int g = kK12NearGroups + 1; g <= kK12NearGroups + k12.farCount; ++g)
        remap(g);
    k12.BuildCardIndex();
}
}  // namespace

void ReturnMeldSlotsToHand(int seat, const std::vector<int>& leaving,
                           const std::function<void(int slot, TKarte card)>& returned) {
    if (seat < 1 || seat > kMaxSeats)
        return;
    TSpieler& meld = TablePile(kMeldPile);
    MoveSlotsToEnd(leaving);
    const int meldCount = std::clamp<int>(meld.anzahl, 0, kPileSlots);
    const int firstLeaving = meldCount - static_cast<int>(leaving.size()) + 1;

    // The new hand: the cards held and the cards coming back, sorted; each card's `hi` tells where
    // it comes from (1..held the hand's slots, beyond that the meld pile's leaving slots).
    TSpieler& hand = TablePile(seat);
    const int held = std::clamp<int>(hand.anzahl, 0, kPileSlots);
    const int total = held + static_cast<int>(leaving.size());
    if (total > kPileSlots) {
        Log("ACHTUNG! Logikfehler: caresethistory: Hand voll");
        return;
    }
    THand sorted;
    for (int i = 1; i <= held; ++i)
        handaddk(sorted, TKarte{hand.slot(i).karte.rank, hand.slot(i).karte.suit, static_cast<uint16_t>(i)});
    for (int k = 0; k < static_cast<int>(leaving.size()); ++k) {
        const TKarte c = meld.slot(firstLeaving + k).karte;
        handaddk(sorted, TKarte{c.rank, c.suit, static_cast<uint16_t>(held + 1 + k)});
    }
    SortCards(sorted, 1, 0, 0);

    TSpieler& twin = TablePile(-seat);
    twin.nummer = seat;
    std::copy(hand.anker, hand.anker + 6, twin.anker);
    twin.anzahl = total;
    for (int q = 1; q <= total; ++q) {
        twin.slot(q).karte = sorted.k(q);
        twin.slot(q).karte.hi = 0;
    }
    CardTargetPos(twin, false, static_cast<float>(total));
    for (int q = 1; q <= total; ++q) {
        const int from = sorted.k(q).hi;
        if (from <= held)
            movecard(seat, from, -seat, q, 0, 2, 1);
    }
    for (int q = 1; q <= total; ++q) {
        const int from = sorted.k(q).hi;
        if (from <= held)
            continue;
        const int slot = firstLeaving + from - held - 1;
        const TKarte card = meld.slot(slot).karte;
        if (movecard(kMeldPile, slot, -seat, q, 1, 2, 3))
            Trace("movecard 12," + std::to_string(slot) + " -> " + std::to_string(-seat) + "," + std::to_string(q));
        if (returned)
            returned(slot, card);
    }
}

void caresethistory() {
    TCanastaState& st = cg.gs.can;
    TCanastaFlow& f = st.flow;
    const int seat = cg.gs.akspieler;
    Trace("caresethistory------------------------------");
    Trace("hcount=" + std::to_string(f.historyCount));
    for (int i = 1; i <= f.historyCount; ++i)
        Trace("cg.gs.can.history[" + std::to_string(i) + "] = " + std::to_string(f.history[i].group) + "," +
              std::to_string(f.history[i].position));
    LogMeldTable();
    for (int g = 1; g <= kK12NearGroups; ++g)
        k12.canastaMarks[g] = 0;
    if (seat < 1 || seat > kMaxSeats)
        return;

    // The cards to take back, by their meld-pile slots; a slot that holds no card of the turn any more
    // is left where it is.
    TSpieler& meld = TablePile(kMeldPile);
    std::vector<int> leaving;
    for (int i = 1; i <= f.historyCount; ++i) {
        const int s = f.history[i].slot;
        const bool known = s >= 1 && s <= meld.anzahl && meld.slot(s).gruppe >= 1 &&
                           std::find(leaving.begin(), leaving.end(), s) == leaving.end();
        if (known)
            leaving.push_back(s);
        else
            Log("ACHTUNG! Logikfehler: caresethistory: Eintrag " + std::to_string(i) + " ohne Karte");
    }
    ReturnMeldSlotsToHand(seat, leaving, [&st](int slot, TKarte card) {
        st.pointsThisTurn -= CanastaCardValue(card);
        const TGameEntries& entries = GameEntries(gtCanasta);
        if (entries.OnMove)
            entries.OnMove(5, kMeldPile, slot);
        Trace("cainput srcii=" + std::to_string(slot));
    });
    if (st.pointsThisTurn < 0)
        st.pointsThisTurn = 0;
    f.cardsThisTurn = 0;
    f.meldActions = 0;
    f.historyCount = 0;
    st.zwangkarte = f.savedZwangkarte;
    st.spielmit2zwang = f.savedMit2zwang;
}
