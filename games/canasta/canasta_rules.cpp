// The Zurizud rule book: cards, melds, canastas, the discard pile, the first meld and the deal.
#include <algorithm>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/k12.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canasta_access.h"

using namespace canasta_access;

namespace {
void SideGroups(int seat, THand& list) {
    k12.GetTeamGroups(seat, list);
}
bool AllOf(const THand& cards, bool (*test)(TKarte)) {
    for (int i = 1; i <= cards.anz; ++i)
        if (!test(cards.k(i)))
            return false;
    return true;
}
int WildCount(const THand& cards) {
    int w = 0;
    for (int i = 1; i <= cards.anz; ++i)
        if (CanastaIsWildCard(cards.k(i)))
            ++w;
    return w;
}
// The group's cards with `card` added where a lay puts it.
void GroupPlus(int group, TKarte card, THand& h) {
    k12.GetGroupCards(group, h);
    if (CanastaIsWildCard(card))
        handinsertk(h, card, 1);
    else
        handaddk(h, card);
}
}  // namespace

// --- Cards ------------------------------------------------------------------------------------
bool CanastaIsWildCard(TKarte card) {
    return card.rank == rkTwo || card.rank == rkJoker;
}

bool CanastaIsRedThree(TKarte card) {
    return card.rank == rkThree && (card.suit == suHearts || card.suit == suDiamonds);
}

bool CanastaIsBlackThree(TKarte card) {
    return card.rank == rkThree && (card.suit == suClubs || card.suit == suSpades);
}

bool CanastaIsStopCard(TKarte card) {
    return CanastaIsWildCard(card) || CanastaIsBlackThree(card);
}

int CanastaCardValue(TKarte card) {
    switch (card.rank) {
        case rkSeven:
        case rkThree:
        case rkFour:
        case rkFive:
        case rkSix:
            return 5;
        case rkEight:
        case rkNine:
        case rkJack:
        case rkQueen:
        case rkKing:
        case rkTen:
            return 10;
        case rkAce:
        case rkTwo:
            return 20;
        case rkJoker:
            return St().settings.jokerValue;
        default:
            return 0;
    }
}

int CanastaCardPoints(const THand& cards) {
    if (cards.anz <= 0 || CanastaIsRedThree(cards.k(1)))
        return 0;
    int sum = 0;
    for (int i = 1; i <= cards.anz; ++i)
        sum += CanastaCardValue(cards.k(i));
    return sum;
}

void CanastaBuildDeck() {
    TSpieler& stock = TablePile(kCanastaStock);
    const int sets = std::clamp<int>(St().settings.cardSets, 1, 3);
    int n = 0;
    for (int set = 1; set <= sets; ++set)
        for (int r = 1; r <= rkJoker; ++r)
            for (int s = 1; s <= 4; ++s) {
                if (r == rkJoker && s > suSpades)
                    continue;
                stock.slot(++n).karte = makek(r, s);
            }
    stock.anzahl = n;
    ShuffleDeck(stock);
    k12.Clear();
}

TKarte CanastaPileTop() {
    const TSpieler& pile = TablePile(kCanastaDiscard);
    if (pile.anzahl < 1 || pile.anzahl > kPileSlots)
        return TKarte();
    return pile.slot(pile.anzahl).karte;
}

void CanastaSeatHand(int seat, THand& hand) {
    hand.anz = 0;
    const TSpieler& pile = TablePile(seat);
    for (int i = 1; i <= Count(seat); ++i)
        handaddk(hand, pile.slot(i).karte);
}

// --- Melds ------------------------------------------------------------------------------------
int CanastaFirstNatural(const THand& cards) {
    for (int i = 1; i <= cards.anz; ++i)
        if (!CanastaIsWildCard(cards.k(i)))
            return cards.k(i).rank;
    return 0;
}

bool CanastaRanksAgree(const THand& cards) {
    const int n = cards.anz;
    const int w = WildCount(cards);
    if (St().settings.wildCanastas && n <= 2 * w && w != n)
        return false;
    const int rank = CanastaFirstNatural(cards);
    for (int i = 1; i <= n; ++i) {
        const TKarte k = cards.k(i);
        if (!CanastaIsWildCard(k) && k.rank != rank)
            return false;
    }
    return true;
}

bool ismeldung(const THand& cards) {
    const int n = cards.anz;
    if (n <= 0)
        return false;
    const int w = WildCount(cards);
    const bool wildCanastas = St().settings.wildCanastas != 0;
    if (wildCanastas && n > 2 && w == n)
        return true;
    const int first = CanastaFirstNatural(cards);
    bool qualifies;
    if (2 * w < n)
        qualifies = n > 2 && w <= 3 && first != rkThree;
    else
        qualifies = n - w >= 2 && n > 2 && w <= 3 && first != rkThree;
    // The two groups of threes: every card must be of the group's colour, so that a red three
    // never hides among black ones (or the reverse) and is scored at its plain card value.
    if (w == 0 && AllOf(cards, CanastaIsRedThree))
        qualifies = true;
    if (w == 0 && n >= 3 && AllOf(cards, CanastaIsBlackThree))
        qualifies = true;
    return qualifies && CanastaRanksAgree(cards);
}

int CanastaMeldRank(const THand& cards) {
    if (!ismeldung(cards))
        return 0;
    if (St().settings.wildCanastas && WildCount(cards) == cards.anz)
        return rkJoker;
    return CanastaFirstNatural(cards);
}

bool CanastaIsCanasta(const THand& cards) {
    return cards.anz >= kCanastaSize && ismeldung(cards);
}

bool CanastaGroupIsCanasta(int group) {
    if (group < 1 || group > kK12Groups)
        return false;
    THand h;
    k12.GetGroupCards(group, h);
    return CanastaIsCanasta(h);
}

bool CanastaSideHasCanasta(int seat) {
    THand list;
    SideGroups(seat, list);
    bool has = false;
    for (int i = 1; i <= list.anz && !has; ++i)
        has = CanastaGroupIsCanasta(list.k(i).hi);
    const int side = CanastaSideIndex(seat);
    if (side >= 1 && side <= kMaxSeats)
        St().sideHasCanasta[side] = has ? 1 : 0;
    return has;
}

int CanastaSideRankGroup(int seat, int rank) {
    THand list;
    SideGroups(seat, list);
    THand h;
    for (int i = 1; i <= list.anz; ++i) {
        k12.GetGroupCards(list.k(i).hi, h);
        if (h.anz > 0 && CanastaMeldRank(h) == rank)
            return list.k(i).hi;
    }
    return 0;
}

bool CanastaSideHasRank(int seat, int rank) {
    return CanastaSideRankGroup(seat, rank) != 0;
}

bool CanastaSideHasRankGroup(int seat, int rank) {
    return rank != rkThree && CanastaSideRankGroup(seat, rank) != 0;
}

bool CanastaNotYetMelded(int seat) {
    const int side = CanastaSideIndex(seat);
    if (side < 1 || side > kMaxSeats)
        return true;
    return St().sideMelded[side] == 0;
}

// --- Turns ------------------------------------------------------------------------------------
bool CanastaSelectionValid(const THand& cards, int seat) {
    if (seat == 0)
        seat = cg.gs.akspieler;
    if (seat < 1 || seat > kMaxSeats)
        return false;
    if (!ismeldung(cards))
        return false;
    const int rest = Count(seat) - cards.anz;
    if (CanastaIsBlackThree(cards.k(1)) && rest > 1)
        return false;
    if (rest <= 1 && !CanastaSideHasCanasta(seat) && !CanastaIsCanasta(cards))
        return false;
    return !CanastaSideHasRankGroup(seat, CanastaMeldRank(cards));
}

bool CanastaHoldsTwo(int seat, TKarte card) {
    THand hand;
    CanastaSeatHand(seat, hand);
    return handcountrank(hand, card.rank) >= 2;
}

bool CanastaCanUseTopCard(int seat, TKarte top, int under) {
    if (top.rank == 0 || TablePile(kCanastaDiscard).anzahl <= 0)
        return false;
    THand hand;
    CanastaSeatHand(seat, hand);
    const int h = hand.anz;
    const int same = handcountrank(hand, top.rank);
    const int wild = WildCount(hand);
    const bool canasta = CanastaSideHasCanasta(seat);
    const int r = h - 2 + std::max(under, 0);
    const bool leaves = r >= 2 || ((r == 0 || r == 1) && canasta);
    if (same >= 2 && leaves)
        return true;
    if (same == 1 && wild >= 1 && leaves)
        return true;
    THand list;
    SideGroups(seat, list);
    THand g;
    for (int i = 1; i <= list.anz; ++i) {
        GroupPlus(list.k(i).hi, top, g);
        if (!ismeldung(g))
            continue;
        if (h + under >= 2 || (h + under == 1 && (canasta || g.anz >= kCanastaSize)))
            return true;
    }
    return false;
}

bool CanastaCanTakePile() {
    TCanastaState& st = St();
    const int seat = cg.gs.akspieler;
    const TSpieler& pile = TablePile(kCanastaDiscard);
    const int count = std::clamp<int>(pile.anzahl, 0, kPileSlots);
    // Frozen pile.
    bool frozen = st.settings.pileAlwaysFrozen != 0;
    for (int i = 1; i <= count && !frozen; ++i)
        frozen = CanastaIsWildCard(pile.slot(i).karte);
    st.pileFrozen = frozen ? 1 : 0;
    st.takeMode = ctmNone;
    const TKarte top = CanastaPileTop();
    // Piles that cannot be taken.
    if (top.rank == 0 || CanastaIsStopCard(top))
        return false;
    if (count == 1 && Count(seat) == 1)
        return false;
    const int under = count - 1;
    uint8_t mode;
    bool allowed;
    if (frozen) {
        mode = ctmFrozen;
        allowed = st.frozenPilePoints >= st.minFirstMeld &&
                  (st.frozenPilePoints > 0 || CanastaCanUseTopCard(seat, top, under));
    } else if (CanastaNotYetMelded(seat)) {
        mode = ctmFirstMeld;
        allowed = st.planPoints >= st.minFirstMeld && CanastaCanUseTopCard(seat, top, under);
    } else {
        mode = ctmNormal;
        allowed = CanastaCanUseTopCard(seat, top, under);
    }
    if (allowed) {
        st.takeMode = mode;
        st.zwangkarte = top;
    }
    return allowed;
}

int CanastaNextSeat(int seat) {
    if (seat < 0)
        seat = cg.gs.akspieler;
    return seat >= Seats() ? 1 : seat + 1;
}

int CanastaPrevSeat(int seat) {
    if (seat < 0)
        seat = cg.gs.akspieler;
    return seat <= 1 ? Seats() : seat - 1;
}

int CanastaDealCount() {
    const TCanastaSettings& s = St().settings;
    // A "Startkarten" choice other than "Standard" always wins; otherwise the tests below run in
    // order, the later one winning, so a lesson of the tutorial always deals 13.
    if (s.startCards != 0)
        return s.startCards;
    int c = 13;
    if (s.cardSets == 2)
        c = 11;
    if (Seats() == 3)
        c = 13;
    if (Seats() == 2)
        c = 15;
    if (cg.gs.tutorial)
        c = 13;
    return c;
}

int CanastaFirstMeldMinimum(int runningScore) {
    if (runningScore < 0)
        return 15;
    if (runningScore < 1500)
        return 50;
    if (runningScore < 3000)
        return 90;
    return 120;
}

void CanastaSetFirstMeldMinimum(int seat) {
    if (seat < 1 || seat > kMaxSeats)
        return;
    St().minFirstMeld = CanastaNotYetMelded(seat) ? CanastaFirstMeldMinimum(cg.gs.totals[seat]) : 0;
}

void CanastaFitCardSets() {
    TCanastaSettings& s = St().settings;
    s.cardSets = std::clamp<int>(s.cardSets, 1, 3);
    while (s.cardSets < 3 && 54 * s.cardSets < Seats() * CanastaDealCount() + Seats() + 1)
        ++s.cardSets;
}
