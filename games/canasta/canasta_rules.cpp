// Zurizud's rules as the game asks them: cards, melds, canastas, the discard pile, the first meld
// and the deal. Each query gathers the seat's hand, its side's groups and the options from the
// game state and the table, and the rule book (canasta_rulebook.h) answers.
#include <algorithm>
#include <vector>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/k12.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canasta_access.h"

using namespace canasta_access;

namespace {
// Each entry of the list stands for one group, whose number is in the card's hi field.
void SideGroups(int seat, THand& list) {
    k12.GetTeamGroups(seat, list);
}
}  // namespace

// Built anew from the settings for each query, so a changed option counts from the next question
// on. A field added to TRules must be copied here too, or the rule book works with its default.
zurizud::TRules CanastaRules() {
    const TCanastaSettings& s = St().settings;
    zurizud::TRules r;
    r.jokerValue = s.jokerValue;
    r.wildCanastas = s.wildCanastas != 0;
    r.pileAlwaysFrozen = s.pileAlwaysFrozen != 0;
    r.negativeWithoutCanasta = s.negativeWithoutCanasta != 0;
    r.redThreesPositive = s.redThreesPositive != 0;
    r.goingOutBonus = s.goingOutBonus;
    r.concealedBonus = s.concealedBonus;
    r.mixedCanasta = s.mixedCanasta;
    r.naturalCanasta = s.naturalCanasta;
    r.wildCanasta = s.wildCanasta;
    r.redThreeBonus = s.redThreeBonus;
    r.fourRedThreesBonus = s.fourRedThreesBonus;
    return r;
}

void CanastaSideGroupCards(int seat, std::vector<THand>& groups) {
    THand list;
    SideGroups(seat, list);
    // Entry i - 1 holds the cards of list entry i, empty or not. CanastaSideRankGroup relies on
    // these matching positions.
    groups.assign(static_cast<size_t>(std::max<int>(list.anz, 0)), THand());
    for (int i = 1; i <= list.anz; ++i)
        k12.GetGroupCards(list.k(i).hi, groups[i - 1]);
}

// --- Cards ------------------------------------------------------------------------------------
bool CanastaIsWildCard(TKarte card) {
    return zurizud::IsWildCard(card);
}

bool CanastaIsRedThree(TKarte card) {
    return zurizud::IsRedThree(card);
}

bool CanastaIsBlackThree(TKarte card) {
    return zurizud::IsBlackThree(card);
}

bool CanastaIsStopCard(TKarte card) {
    return zurizud::IsStopCard(card);
}

int CanastaCardValue(TKarte card) {
    return zurizud::CardValue(card, CanastaRules());
}

int CanastaCardPoints(const THand& cards) {
    return zurizud::CardPoints(cards, CanastaRules());
}

void CanastaBuildDeck() {
    TSpieler& stock = TablePile(kCanastaStock);
    const int sets = std::clamp<int>(St().settings.cardSets, 1, 3);
    int n = 0;
    for (int set = 1; set <= sets; ++set)
        for (int r = 1; r <= rkJoker; ++r)
            for (int s = 1; s <= 4; ++s) {
                // Jokers are made only for suit numbers up to suSpades. CardSetsNeeded reckons
                // with 54 cards to a set, so a change to the deck's make-up must be carried over
                // there.
                if (r == rkJoker && s > suSpades)
                    continue;
                // n moves on only for a card that is really made, so the skipped jokers leave no
                // gaps in the stock.
                stock.slot(++n).karte = makek(r, s);
            }
    stock.anzahl = n;
    ShuffleDeck(stock);
    k12.Clear();
}

TKarte CanastaPileTop() {
    const TSpieler& pile = TablePile(kCanastaDiscard);
    // An empty pile or a count outside the slots gives a blank card instead of reading a slot that
    // is not there.
    if (pile.anzahl < 1 || pile.anzahl > kPileSlots)
        return TKarte();
    return pile.slot(pile.anzahl).karte;
}

void CanastaSeatHand(int seat, THand& hand) {
    // Handing in a used list is fine, since its old cards are dropped first.
    hand.anz = 0;
    const TSpieler& pile = TablePile(seat);
    for (int i = 1; i <= Count(seat); ++i)
        handaddk(hand, pile.slot(i).karte);
}

// --- Melds ------------------------------------------------------------------------------------
int CanastaFirstNatural(const THand& cards) {
    return zurizud::FirstNatural(cards);
}

bool CanastaRanksAgree(const THand& cards) {
    return zurizud::RanksAgree(cards, CanastaRules());
}

bool ismeldung(const THand& cards) {
    return zurizud::IsMeld(cards, CanastaRules());
}

int CanastaMeldRank(const THand& cards) {
    return zurizud::MeldRank(cards, CanastaRules());
}

bool CanastaIsCanasta(const THand& cards) {
    return zurizud::IsCanasta(cards, CanastaRules());
}

bool CanastaGroupIsCanasta(int group) {
    // Group numbers start at 1, so the 0 that CanastaSideRankGroup gives for "none" is answered
    // with false.
    if (group < 1 || group > kK12Groups)
        return false;
    THand h;
    k12.GetGroupCards(group, h);
    return CanastaIsCanasta(h);
}

// More than a query: it also stores the answer in the state's sideHasCanasta. Several callers use
// it for that effect alone and ignore the result.
bool CanastaSideHasCanasta(int seat) {
    std::vector<THand> groups;
    CanastaSideGroupCards(seat, groups);
    const bool has = zurizud::SideHasCanasta(groups, CanastaRules());
    const int side = CanastaSideIndex(seat);
    // A side index outside the array skips the store, but the answer is still returned.
    if (side >= 1 && side <= kMaxSeats)
        St().sideHasCanasta[side] = has ? 1 : 0;
    return has;
}

int CanastaSideRankGroup(int seat, int rank) {
    THand list;
    SideGroups(seat, list);
    std::vector<THand> groups;
    CanastaSideGroupCards(seat, groups);
    const int i = zurizud::SideRankGroup(groups, rank, CanastaRules());
    // Turns the position in the list into the group's number on the table. Both lists come from
    // the same call for the same seat, so the positions agree as long as the groups do not change
    // in between.
    return i > 0 ? list.k(i).hi : 0;
}

bool CanastaSideHasRank(int seat, int rank) {
    return CanastaSideRankGroup(seat, rank) != 0;
}

bool CanastaSideHasRankGroup(int seat, int rank) {
    // Threes never count as already laid, in line with NewMeldAllowed, which lets a side open
    // further groups of them.
    return rank != rkThree && CanastaSideRankGroup(seat, rank) != 0;
}

bool CanastaNotYetMelded(int seat) {
    const int side = CanastaSideIndex(seat);
    if (side < 1 || side > kMaxSeats)
        return true;
    // A side index out of range was answered above as not yet melded, which keeps the demands of a
    // first meld in force.
    return St().sideMelded[side] == 0;
}

// --- Turns ------------------------------------------------------------------------------------
bool CanastaSelectionValid(const THand& cards, int seat) {
    // Here 0 means the seat on turn; CanastaNextSeat and CanastaPrevSeat use a negative number for
    // that.
    if (seat == 0)
        seat = cg.gs.akspieler;
    if (seat < 1 || seat > kMaxSeats)
        return false;
    CanastaSideHasCanasta(seat);  // refreshes the side's canasta flag, as every look at it does
    std::vector<THand> groups;
    CanastaSideGroupCards(seat, groups);
    // Count(seat) must still include the selected cards, because the rule book subtracts them
    // itself.
    return zurizud::NewMeldAllowed(cards, Count(seat), groups, CanastaRules());
}

bool CanastaHoldsTwo(int seat, TKarte card) {
    THand hand;
    CanastaSeatHand(seat, hand);
    return handcountrank(hand, card.rank) >= 2;
}

bool CanastaCanUseTopCard(int seat, TKarte top, int under) {
    // Even with a card passed in, the answer is no while the discard pile on the table is empty.
    if (top.rank == 0 || TablePile(kCanastaDiscard).anzahl <= 0)
        return false;
    THand hand;
    CanastaSeatHand(seat, hand);
    CanastaSideHasCanasta(seat);  // refreshes the side's canasta flag, as every look at it does
    std::vector<THand> groups;
    CanastaSideGroupCards(seat, groups);
    return zurizud::CanUseTopCard(hand, top, under, groups, CanastaRules());
}

// Answers for the seat on turn and records the outcome in the state. It reads frozenPilePoints,
// planPoints and minFirstMeld from there, so these must be up to date before the call.
bool CanastaCanTakePile() {
    TCanastaState& st = St();
    const int seat = cg.gs.akspieler;
    const TSpieler& pile = TablePile(kCanastaDiscard);
    const int count = std::clamp<int>(pile.anzahl, 0, kPileSlots);
    THand cards;
    // Copied from the bottom up, because TakePile reads the last card as the top one.
    for (int i = 1; i <= count; ++i)
        handaddk(cards, pile.slot(i).karte);
    THand hand;
    CanastaSeatHand(seat, hand);
    CanastaSideHasCanasta(seat);  // refreshes the side's canasta flag, as every look at it does
    std::vector<THand> groups;
    CanastaSideGroupCards(seat, groups);
    const zurizud::TPileTake take =
        zurizud::TakePile(cards, hand, !CanastaNotYetMelded(seat), st.frozenPilePoints, st.planPoints, st.minFirstMeld,
                          groups, CanastaRules());
    // The frozen flag and the mode are written after a refusal as well, the mode then being
    // tmNone.
    st.pileFrozen = take.frozen ? 1 : 0;
    st.takeMode = static_cast<uint8_t>(take.mode);
    // Only a permitted take sets this card; a refusal leaves the earlier value standing.
    if (take.allowed)
        st.zwangkarte = CanastaPileTop();
    return take.allowed;
}

int CanastaNextSeat(int seat) {
    if (seat < 0)
        seat = cg.gs.akspieler;
    // Wraps to seat 1 after the last seat, so with four seats 4 is followed by 1.
    return seat >= Seats() ? 1 : seat + 1;
}

int CanastaPrevSeat(int seat) {
    if (seat < 0)
        seat = cg.gs.akspieler;
    return seat <= 1 ? Seats() : seat - 1;
}

int CanastaDealCount() {
    const TCanastaSettings& s = St().settings;
    return zurizud::DealCount(s.startCards, s.cardSets, Seats(), cg.gs.tutorial != 0);
}

int CanastaFirstMeldMinimum(int runningScore) {
    return zurizud::FirstMeldMinimum(runningScore);
}

void CanastaSetFirstMeldMinimum(int seat) {
    if (seat < 1 || seat > kMaxSeats)
        return;
    // A side that has melded gets 0, which lets TakePile accept zero frozenPoints and go on to
    // CanUseTopCard.
    St().minFirstMeld = CanastaNotYetMelded(seat) ? CanastaFirstMeldMinimum(cg.gs.totals[seat]) : 0;
}

// Raises the stored setting itself, which CanastaDealCount and CanastaBuildDeck read later. It
// must therefore run before the deck is built if the larger number is to take effect.
void CanastaFitCardSets() {
    TCanastaSettings& s = St().settings;
    s.cardSets = std::clamp<int>(s.cardSets, 1, 3);
    // Never below the chosen number, only above it: four seats with one set and no chosen deal end
    // up with two.
    s.cardSets = zurizud::CardSetsNeeded(s.cardSets, Seats(), s.startCards, cg.gs.tutorial != 0);
}
