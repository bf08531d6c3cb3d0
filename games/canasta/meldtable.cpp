#include "games/canasta/meldtable.h"

#include <algorithm>

#include "core/ctlservices.h"
#include "core/k12.h"
#include "table/glu.h"

namespace {
// The lay under way as the table reads and advances it. The table moves the progress forward in
// this record; the container keeps its own copy for its layout, so each look at the record first
// hands the table's progress back to the container.
TMeldLayState gLay;

TMeldLayState* LayState() {
    if (gLay.rearranging && k12.layPending)
        k12.layProgress = std::clamp(gLay.progress, 0.0f, 1.0f);
    gLay.rearranging = k12.layPending;
    gLay.progress = k12.layProgress;
    gLay.exchange = k12.jokerExchange;
    gLay.exchangePosition = k12.exchangePos;
    gLay.exchangeSlot = k12.exchangeSlot;
    // The hand card that takes the joker's slot: the laid card placed at the joker's position.
    gLay.exchangeCard = TKarte();
    for (int i = 1; i <= k12.laidCards.anz && gLay.exchange; ++i)
        if (k12.laidCards.k(i).hi == k12.exchangePos)
            gLay.exchangeCard = TKarte{k12.laidCards.k(i).rank, k12.laidCards.k(i).suit, 0};
    gLay.group = k12.targetGroup;
    gLay.oldCount = std::clamp<int32_t>(k12.oldContent.anz, 0, 64);
    for (int j = 1; j <= gLay.oldCount; ++j)
        gLay.oldToNew[j] = k12.oldContent.k(j).hi;
    if (!gLay.rearranging) {
        gLay.movingPile = 0;
        gLay.movingIndex = 0;
    }
    return &gLay;
}
}  // namespace

void InstallMeldGroups() {
    gLay = TMeldLayState();
    TMeldContainerHooks& mc = MeldContainer();
    mc.AddGroup = [](int seat, int count) { return k12.AddGroup(seat, count); };
    mc.legenanhand = [](const THand& cards, int group, THand& result, int position) {
        k12.legenanhand(cards, group, result, position);
    };
    mc.calegenanhand = [](const THand& cards, int group, THand& result) { k12.calegenanhand(cards, group, result); };
    mc.PrepareLay = [](const THand& /*selection*/, const THand& laid, const THand& newContent, int group, bool exchange,
                       float /*factor*/, int targetIndex, bool grows) {
        // The table's laid cards carry their hand positions; the container wants each card's place
        // in the group's new content beside them.
        THand placed = laid;
        for (int i = 1; i <= placed.anz; ++i) {
            int q = 0;
            for (int p = 1; p <= newContent.anz && q == 0; ++p)
                if (newContent.k(p).hi == laid.k(i).hi)
                    q = p;
            // The card that takes a joker's place is marked in the new content instead.
            for (int p = 1; p <= newContent.anz && q == 0; ++p)
                if (newContent.k(p).hi == kJokerExchangeMark && ksame(newContent.k(p), laid.k(i)))
                    q = p;
            placed.k(i).hi = static_cast<uint16_t>(q);
        }
        k12.PrepareLay(laid, placed, newContent, group, exchange, targetIndex, grows ? 1 : 0, 0);
        gLay = TMeldLayState();
        gLay.rearranging = k12.layPending;
        gLay.movingPile = laid.anz > 0 ? cg.gs.akspieler : 0;
        gLay.movingIndex = laid.anz > 0 ? laid.k(1).hi : 0;
    };
    mc.StampLaidCards = [] { k12.StampLaidCards(); };
    mc.RemoveCard = [](int group, int position) {
        if (group >= 1 && group <= kK12Groups)
            k12.RemoveCard(group, position);
    };
    mc.BuildCardIndex = [] { k12.BuildCardIndex(); };
    mc.GetGroupCards = [](int group, THand& cards) {
        if (group >= 1 && group <= kK12Groups)
            k12.GetGroupCards(group, cards);
        else
            cards = THand();
    };
    mc.GroupPosition = [](int group, int layout, float anchor[6]) {
        if (group < 1 || group > kK12Groups)
            return;
        TK12GroupPos r;
        k12.GroupPosition(group, layout != 0, r, 0);
        anchor[0] = r.x;
        anchor[1] = r.y;
        anchor[2] = r.z;
        anchor[3] = r.angle;
        anchor[4] = r.fifth;
        anchor[5] = static_cast<float>(r.extra);
    };
    mc.CardPosition = [](int group, int position, int layout, int index, TPlacement& p) {
        TK12CardPos r;
        k12.CardPosition(group, position, layout, index, r);
        p.pos[0] = r.x;
        p.pos[1] = r.y;
        p.pos[2] = r.z;
        p.rot[0] = r.angle;
        p.rot[1] = r.fifth;
        p.rot[2] = r.angle2;
        p.schraeg = r.v1;
        p.biegung = r.v2;
    };
    mc.CardAt = [](int group, int position) {
        if (group < 1 || group > kK12Groups || position < 1 || position > kK12GroupCards)
            return TKarte();
        const THand64& g = k12.groups[group];
        if (position > g.anz)
            return TKarte();
        const int slot = g.k(position).hi;
        if (slot < 1 || slot > kPileSlots)
            return TKarte();
        const TKarte k = spi(kMeldPile).slot(slot).karte;
        return TKarte{k.rank, k.suit, 0};
    };
    mc.LayState = [] { return LayState(); };

    TK12Hooks& kh = K12Hooks();
    kh.View = [] { return IsTopView() ? static_cast<int>(vwTop) : IsSideView() ? static_cast<int>(vwSide) : 0; };
    kh.ExchangeFlightTarget = [](int pile, int index, int slot) {
        if (pile < 1 || pile > kTablePiles || index < 1 || index > kPileSlots)
            return;
        TCardSlot& s = spi(pile).slot(index);
        s.zielindex = slot;
        if (s.flugnr >= 1 && s.flugnr <= FlightsInProgress)
            flugliste[s.flugnr].toIndex = slot;
    };
    CtlServices().RebuildMeldGroups = [] { k12.RebuildFromCards(); };
}
