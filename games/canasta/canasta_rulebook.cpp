/*
 * Decides questions of melding, pile taking, dealing and scoring from card lists and a TRules
 * record handed in by the caller; nothing is kept between calls. Card lists are counted from 1 to
 * anz. The tests build on one another: the wild-card test feeds WildCount and FirstNatural, these
 * feed IsMeld, and canastas, group ranks, new melds, pile taking and the canasta bonuses rest on
 * IsMeld. A change to one of the lower tests therefore shifts the turn rules and the scores
 * together.
 */
#include "games/canasta/canasta_rulebook.h"

#include <algorithm>

#include "framework/qlxrandom.h"

namespace zurizud {

namespace {
// Stands for "unlimited" in a limit setting, alongside zero and negative values.
constexpr int kNoLimit = 99999;
constexpr int kMostSeats = 6;

// An empty list passes; IsMeld turns empty lists away before it asks.
bool AllOf(const THand& cards, bool (*test)(TKarte)) {
    for (int i = 1; i <= cards.anz; ++i)
        if (!test(cards.k(i)))
            return false;
    return true;
}
int CountRank(const THand& cards, int rank) {
    int n = 0;
    for (int i = 1; i <= cards.anz; ++i)
        if (cards.k(i).rank == rank)
            ++n;
    return n;
}
bool LimitSet(int limit) {
    return limit > 0 && limit != kNoLimit;
}
}  // namespace

// --- Cards ----------------------------------------------------------------------------------------
bool IsWildCard(TKarte card) {
    return card.rank == rkTwo || card.rank == rkJoker;
}

bool IsRedThree(TKarte card) {
    return card.rank == rkThree && (card.suit == suHearts || card.suit == suDiamonds);
}

bool IsBlackThree(TKarte card) {
    return card.rank == rkThree && (card.suit == suClubs || card.suit == suSpades);
}

bool IsStopCard(TKarte card) {
    return IsWildCard(card) || IsBlackThree(card);
}

int CardValue(TKarte card, const TRules& rules) {
    // A red three is worth 5 here like any other three. MeldValue turns to its bonus branch before
    // it would add up such a group.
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
            return rules.jokerValue;
        default:
            return 0;
    }
}

int CardPoints(const THand& cards, const TRules& rules) {
    if (cards.anz <= 0 || IsRedThree(cards.k(1)))
        return 0;
    int sum = 0;
    for (int i = 1; i <= cards.anz; ++i)
        sum += CardValue(cards.k(i), rules);
    return sum;
}

int WildCount(const THand& cards) {
    int w = 0;
    for (int i = 1; i <= cards.anz; ++i)
        if (IsWildCard(cards.k(i)))
            ++w;
    return w;
}

// --- Melds ----------------------------------------------------------------------------------------
int FirstNatural(const THand& cards) {
    for (int i = 1; i <= cards.anz; ++i)
        if (!IsWildCard(cards.k(i)))
            return cards.k(i).rank;
    // 0 is no card's rank, so callers can tell an all-wild list from a natural one.
    return 0;
}

bool RanksAgree(const THand& cards, const TRules& rules) {
    const int n = cards.anz;
    const int w = WildCount(cards);
    // With wild canastas allowed a tie is refused: two kings and two jokers give n = 4 and w = 2,
    // and 4 <= 4 fails the list. Without the option the same four cards stay valid. A purely wild
    // list (w == n) is let through, and the loop below then finds nothing to compare.
    if (rules.wildCanastas && n <= 2 * w && w != n)
        return false;
    const int rank = FirstNatural(cards);
    for (int i = 1; i <= n; ++i) {
        const TKarte k = cards.k(i);
        if (!IsWildCard(k) && k.rank != rank)
            return false;
    }
    return true;
}

bool IsMeld(const THand& cards, const TRules& rules) {
    const int n = cards.anz;
    if (n <= 0)
        return false;
    const int w = WildCount(cards);
    // Has to return before the tests below, whose limit of three wild cards and need for naturals
    // would refuse a purely wild meld.
    if (rules.wildCanastas && n > 2 && w == n)
        return true;
    const int first = FirstNatural(cards);
    bool qualifies;
    // Counts only, no comparison of ranks yet. Once wild cards make up half the list or more, at
    // least two naturals are required. Threes are shut out in both branches, so that they can
    // qualify only through the two pure groups below.
    if (2 * w < n)
        qualifies = n > 2 && w <= 3 && first != rkThree;
    else
        qualifies = n - w >= 2 && n > 2 && w <= 3 && first != rkThree;
    // The two groups of threes: every card must be of the group's colour, so that a red three
    // never hides among black ones (or the reverse) and is scored at its plain card value.
    if (w == 0 && AllOf(cards, IsRedThree))
        qualifies = true;
    // Black threes need three cards, while a single red three is already a group.
    if (w == 0 && n >= 3 && AllOf(cards, IsBlackThree))
        qualifies = true;
    // Five, five, eight passes the counts above; RanksAgree is what rejects it.
    return qualifies && RanksAgree(cards, rules);
}

int MeldRank(const THand& cards, const TRules& rules) {
    if (!IsMeld(cards, rules))
        return 0;
    // FirstNatural would give 0 here, which means "no meld". Wild melds of twos, jokers or both
    // share rkJoker and so count as one rank for the side.
    if (rules.wildCanastas && WildCount(cards) == cards.anz)
        return rkJoker;
    return FirstNatural(cards);
}

bool IsCanasta(const THand& cards, const TRules& rules) {
    return cards.anz >= kCanastaCards && IsMeld(cards, rules);
}

// --- A side's melds ---------------------------------------------------------------------------------
bool SideHasCanasta(const std::vector<THand>& groups, const TRules& rules) {
    for (const THand& g : groups)
        if (IsCanasta(g, rules))
            return true;
    return false;
}

int SideRankGroup(const std::vector<THand>& groups, int rank, const TRules& rules) {
    // The anz test keeps an empty entry, whose meld rank is 0, from matching a search for rank 0.
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].anz > 0 && MeldRank(groups[i], rules) == rank)
            return static_cast<int>(i) + 1;
    return 0;
}

// --- Turns ----------------------------------------------------------------------------------------
bool LeavesEnoughCards(int cardsLeft, bool sideHasCanasta, bool layMakesCanasta) {
    return cardsLeft > 1 || sideHasCanasta || layMakesCanasta;
}

bool MayEndMelding(int pointsThisTurn, int minFirstMeld, int cardsOwed) {
    // Zero points pass, so a seat that laid nothing may stop. With a minimum of 50, a seat that
    // laid 45 must go on.
    if (pointsThisTurn > 0 && pointsThisTurn < minFirstMeld)
        return false;
    return cardsOwed == 0;
}

bool NewMeldAllowed(const THand& cards, int handCount, const std::vector<THand>& sideGroups, const TRules& rules) {
    if (!IsMeld(cards, rules))
        return false;
    // The selected cards are still part of handCount, so this is what stays in the hand after the
    // lay.
    const int rest = handCount - cards.anz;
    // Looking at the first card is enough, because IsMeld has already ruled out black threes mixed
    // with anything else.
    if (IsBlackThree(cards.k(1)) && rest > 1)
        return false;
    if (rest <= 1 && !LeavesEnoughCards(rest, SideHasCanasta(sideGroups, rules), IsCanasta(cards, rules)))
        return false;
    // One group per rank and side; the red threes may be laid as often as they come.
    const int rank = MeldRank(cards, rules);
    // Black threes share the rank rkThree and skip the search too; they get this far only with at
    // most one card left.
    return rank == rkThree || SideRankGroup(sideGroups, rank, rules) == 0;
}

bool CanUseTopCard(const THand& hand, TKarte top, int under, const std::vector<THand>& sideGroups,
                   const TRules& rules) {
    if (top.rank == 0)
        return false;
    const int h = hand.anz;
    const int same = CountRank(hand, top.rank);
    const int wild = WildCount(hand);
    const bool canasta = SideHasCanasta(sideGroups, rules);
    // Two hand cards go down with the top card and the cards beneath it come into the hand. With 3
    // in hand and 4 beneath, 3 - 2 + 4 = 5 stay.
    const int r = h - 2 + std::max(under, 0);
    // A negative r means the hand cannot supply two cards, and not even a canasta helps then.
    const bool leaves = r >= 2 || ((r == 0 || r == 1) && canasta);
    if (same >= 2 && leaves)
        return true;
    if (same == 1 && wild >= 1 && leaves)
        return true;
    // Onto one of the side's groups: a wild card joins at the front, a natural card at the end.
    THand g;
    for (const THand& group : sideGroups) {
        // Tried on a copy, so the side's groups stay as they are.
        g = group;
        if (IsWildCard(top))
            handinsertk(g, top, 1);
        else
            handaddk(g, top);
        if (!IsMeld(g, rules))
            continue;
        // No hand card is spent here, so h + under cards remain. With just one left, a group of
        // six that the top card turns into seven satisfies the canasta condition by itself.
        if (h + under >= 2 || (h + under == 1 && (canasta || g.anz >= kCanastaCards)))
            return true;
    }
    return false;
}

bool PileFrozen(const THand& pile, const TRules& rules) {
    // When the option is set the loop does not run at all.
    bool frozen = rules.pileAlwaysFrozen;
    for (int i = 1; i <= pile.anz && !frozen; ++i)
        frozen = IsWildCard(pile.k(i));
    return frozen;
}

TPileTake TakePile(const THand& pile, const THand& hand, bool sideMelded, int frozenPoints, int planPoints,
                   int minFirstMeld, const std::vector<THand>& sideGroups, const TRules& rules) {
    TPileTake take;
    // Set before the early returns, so the caller learns the frozen state even when the pile is
    // refused.
    take.frozen = PileFrozen(pile, rules);
    const TKarte top = pile.anz > 0 ? pile.k(pile.anz) : TKarte();
    // Piles that cannot be taken.
    if (top.rank == 0 || IsStopCard(top))
        return take;
    if (pile.anz == 1 && hand.anz == 1)
        return take;
    // Cannot be negative: an empty pile has already returned with a top card of rank 0.
    const int under = pile.anz - 1;
    int mode;
    bool allowed;
    // Freezing is tested before first melds, so a frozen pile follows this branch whether or not
    // the side has melded.
    if (take.frozen) {
        mode = tmFrozen;
        // Positive points that reach the minimum settle it without asking CanUseTopCard: 60
        // against 50 is enough. With a minimum of 0, zero points fall through to that question,
        // and negative points refuse the pile.
        allowed =
            frozenPoints >= minFirstMeld && (frozenPoints > 0 || CanUseTopCard(hand, top, under, sideGroups, rules));
    } else if (!sideMelded) {
        mode = tmFirstMeld;
        allowed = planPoints >= minFirstMeld && CanUseTopCard(hand, top, under, sideGroups, rules);
    } else {
        mode = tmNormal;
        allowed = CanUseTopCard(hand, top, under, sideGroups, rules);
    }
    if (allowed) {
        take.allowed = true;
        take.mode = mode;
    }
    return take;
}

int ChooseDealer(int firstDealer, int nextDealer, bool newMatch, int previous, int lastOnTurn, int seats,
                 const std::function<int(int seat)>& standing) {
    const int n = std::clamp(seats, 1, kMostSeats);
    // The offset of 2 leaves seat 1 out; a lone seat has to deal itself.
    auto randomSeat = [n] { return n > 1 ? Random(n - 1) + 2 : 1; };
    if (newMatch || nextDealer == 7) {
        // A choice of 3 names seat 2. A choice of 1 gives 0, and that or a seat beyond n falls
        // back to a random dealer.
        const int k = firstDealer - 1;
        return k >= 1 && k <= n ? k : randomSeat();
    }
    switch (nextDealer) {
        case 2:
            return lastOnTurn;
        case 3:
        case 4: {
            int dealer = 1;
            // The strict comparisons keep the lower seat on a tie. standing is asked anew for both
            // seats each time, so its answers must not change during the scan.
            for (int s = 2; s <= n; ++s)
                if (nextDealer == 3 ? standing(s) > standing(dealer) : standing(s) < standing(dealer))
                    dealer = s;
            return dealer;
        }
        case 5:
            // Wraps after the last seat: with four seats, 4 % 4 + 1 = 1.
            return previous % n + 1;
        case 6:
            return previous <= 1 ? n : previous - 1;
        default:
            return randomSeat();
    }
}

int FirstMeldMinimum(int runningScore) {
    if (runningScore < 0)
        return 15;
    // The bounds belong to the higher step: 0 needs 50 points, and exactly 1500 already needs 90.
    if (runningScore < 1500)
        return 50;
    if (runningScore < 3000)
        return 90;
    return 120;
}

int DealCount(int startCards, int cardSets, int seats, bool lesson) {
    // A chosen count other than the standard one always wins; otherwise the tests below run in
    // order, the later one winning, so a lesson always deals 13.
    if (startCards != 0)
        return startCards;
    int c = 13;
    if (cardSets == 2)
        c = 11;
    // Two card sets at three seats first give 11, which this test puts back to 13.
    if (seats == 3)
        c = 13;
    if (seats == 2)
        c = 15;
    if (lesson)
        c = 13;
    return c;
}

int CardSetsNeeded(int cardSets, int seats, int startCards, bool lesson) {
    int sets = std::clamp(cardSets, 1, 3);
    // A set has 54 cards. Four seats with one set need 4 * 13 + 4 + 1 = 57, so a second is added;
    // the deal then drops to 11 and the need to 49, well within 108. That is why DealCount is
    // asked again on each pass.
    while (sets < 3 && 54 * sets < seats * DealCount(startCards, sets, seats, lesson) + seats + 1)
        ++sets;
    return sets;
}

// --- Scoring --------------------------------------------------------------------------------------
int MeldValue(const THand& cards, int part, const TRules& rules) {
    if (cards.anz <= 0)
        return 0;
    if (IsRedThree(cards.k(1))) {
        // A red-three group has no card points and no canasta bonus, so the separate parts never
        // count it twice.
        if (part != mvFull && part != mvRedThrees)
            return 0;
        // Replaces the single bonuses: by the default options three red threes bring 300 and four
        // bring 800.
        if (cards.anz >= 4)
            return rules.fourRedThreesBonus;
        int value = 0;
        for (int i = 1; i <= cards.anz; ++i)
            if (IsRedThree(cards.k(i)))
                value += rules.redThreeBonus;
        return value;
    }
    int value = 0;
    if (part == mvFull || part == mvCardPoints)
        for (int i = 1; i <= cards.anz; ++i)
            value += CardValue(cards.k(i), rules);
    if ((part == mvFull || part == mvCanasta) && IsCanasta(cards, rules)) {
        const int wild = WildCount(cards);
        // By the default options seven kings are worth 70 card points plus 500 as a natural
        // canasta, 570 in full.
        value += wild == cards.anz ? rules.wildCanasta : wild == 0 ? rules.naturalCanasta : rules.mixedCanasta;
    }
    return value;
}

int GoingOutBonus(bool sideWentOut, bool concealed, const TRules& rules) {
    if (!sideWentOut)
        return 0;
    // The concealed bonus takes the place of the ordinary one and is not added to it.
    return concealed ? rules.concealedBonus : rules.goingOutBonus;
}

THandScore ScoreHand(const std::vector<THand>& sideGroups, const std::vector<THand>& sideHands, int goingOut,
                     const TRules& rules) {
    THandScore s;
    s.goingOut = goingOut;
    const bool negative = rules.negativeWithoutCanasta && !SideHasCanasta(sideGroups, rules);
    // This loop must finish before the next one, which reads the complete s.melds to choose the
    // sign of the red threes.
    for (const THand& g : sideGroups) {
        const int points = MeldValue(g, mvCardPoints, rules);
        s.melds += negative ? -points : points;
    }
    for (const THand& g : sideGroups) {
        const int red = MeldValue(g, mvRedThrees, rules);
        // A side with only two red threes on the table has s.melds at 0 and gets -200 by the
        // default bonus, unless the option keeps it positive. Melds turned negative are still not
        // 0, so they leave the bonus positive.
        s.redThrees += (rules.redThreesPositive || s.melds != 0) ? red : -red;
        s.canastas += MeldValue(g, mvCanasta, rules);
    }
    for (const THand& h : sideHands)
        s.hand += CardPoints(h, rules);
    s.total = s.melds + s.redThrees - s.hand + s.canastas + s.goingOut;
    return s;
}

bool MatchOver(int roundsPlayed, int roundsLimit, int pointsLimit, const std::vector<int>& totals) {
    // Either limit ends the match by itself, and reaching it exactly is enough.
    if (LimitSet(roundsLimit) && roundsPlayed >= roundsLimit)
        return true;
    if (LimitSet(pointsLimit))
        for (int t : totals)
            if (t >= pointsLimit)
                return true;
    return false;
}

}  // namespace zurizud
