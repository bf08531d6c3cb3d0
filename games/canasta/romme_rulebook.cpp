/*
 * Answers questions about cards, melds and scores from the arguments alone, so no call leaves
 * anything behind for the next one. RunOrder is the base: RunPosition, SortValue and CardValue
 * build on it, and RunDistance subtracts two positions for the run test. IsMeld joins the separate
 * meld tests, while HandPoints supplies the figures for its minimum as well as for Deadwood and
 * ScoreGin. Nothing here sorts, so a caller must pass the cards of a run in their laid order.
 * Limits and special card values come from TRules.
 */
#include "games/canasta/romme_rulebook.h"

#include <algorithm>

#include "framework/qlxprotocol.h"

namespace rummy {

namespace {
constexpr int kNoLimit = 99999;

bool IsJoker(TKarte k) {
    return k.rank == rkJoker;
}
// A joker needs a suit from 1 to 4 like other cards; without one, RunPosition and SortValue return
// 0 for it instead of 53.
bool InDeck(TKarte k) {
    return k.suit >= 1 && k.suit <= 4 && k.rank >= 1 && k.rank <= 14;
}
// The cards of a hand for the meld test's loops, read directly (the meld search asks for thousands
// of hands): a count beyond the hand fails as the checked access does.
const TKarte* CardsOf(const THand& h) {
    if (h.anz > kHandSize)
        h.k(kHandSize + 1);
    return h.cards;
}
int Jokers(const THand& h) {
    const TKarte* c = CardsOf(h);
    int n = 0;
    for (int i = 0; i < h.anz; ++i)
        if (IsJoker(c[i]))
            ++n;
    return n;
}
}  // namespace

// --- Cards ----------------------------------------------------------------------------------------
int RunOrder(int rank) {
    switch (rank) {
        case rkTwo:
            return 1;
        case rkThree:
            return 2;
        case rkFour:
            return 3;
        case rkFive:
            return 4;
        case rkSix:
            return 5;
        case rkSeven:
            return 6;
        case rkEight:
            return 7;
        case rkNine:
            return 8;
        case rkTen:
            return 9;
        case rkJack:
            return 10;
        case rkQueen:
            return 11;
        case rkKing:
            return 12;
        case rkAce:
            return 13;
        default:
            return 0;
    }
}

int RankOfOrder(int order) {
    // The inverse of RunOrder, so both have to change together. Index 0 is a filler that lets the
    // orders 1 to 13 be used directly.
    static const int kRanks[14] = {0,       rkTwo,  rkThree, rkFour, rkFive,  rkSix,  rkSeven,
                                   rkEight, rkNine, rkTen,   rkJack, rkQueen, rkKing, rkAce};
    return order >= 1 && order <= 13 ? kRanks[order] : 0;
}

int PrevRank(int rank) {
    // Order 0 takes the same branch as the two, so the rank before a joker is the ace as well.
    const int o = RunOrder(rank);
    return o <= 1 ? RankOfOrder(13) : RankOfOrder(o - 1);
}

int NextRank(int rank) {
    const int o = RunOrder(rank);
    return o == 0 || o >= 13 ? RankOfOrder(1) : RankOfOrder(o + 1);
}

int RunPosition(TKarte card, bool gin) {
    if (!InDeck(card))
        return 0;
    if (IsJoker(card))
        return 53;
    // Suit 4 gets base 0 and suit 1 base 39, so the two of suit 4 is 1 and the ace of suit 1 is
    // 52, just below the joker. In Gin each ace drops to its base: the ace of suit 3 moves from 26
    // to 13, the place the ace of suit 4 has left by moving to 0.
    const int base = (4 - card.suit) * 13;
    // In Gin Rummy the ace is low only: right below the two of its suit.
    if (gin && card.rank == rkAce)
        return base;
    return base + RunOrder(card.rank);
}

int SortValue(TKarte card, bool gin, bool byValue) {
    if (!InDeck(card))
        return 0;
    if (!byValue)
        return RunPosition(card, gin);
    if (IsJoker(card))
        return 53;
    // Gives -4 to -1, below the twos, whose keys are 0 to 3.
    if (gin && card.rank == rkAce)
        return -card.suit;
    // Each rank takes four neighbouring keys, one per suit: twos 0 to 3, threes 4 to 7, aces 48 to
    // 51. The joker's 53 therefore stays on top.
    return 4 * RunOrder(card.rank) - card.suit;
}

int CardValue(TKarte card, const TRules& rules) {
    const bool gin = rules.gin;
    switch (card.rank) {
        case rkTwo:
        case rkThree:
        case rkFour:
        case rkFive:
        case rkSix:
        case rkSeven:
        case rkEight:
        case rkNine:
            // Run order starts with 1 for the two, so one more is the pip count: the nine has
            // order 8 and counts 9.
            return gin ? RunOrder(card.rank) + 1 : 5;
        case rkTen:
        case rkJack:
        case rkQueen:
        case rkKing:
            return 10;
        case rkAce:
            return gin ? 1 : 15;
        case rkJoker:
            return gin ? 0 : rules.jokerValue;
        default:
            return 0;
    }
}

int HandPoints(const THand& cards, const TRules& rules) {
    const TKarte* c = CardsOf(cards);
    int sum = 0;
    for (int i = 0; i < cards.anz; ++i)
        sum += CardValue(c[i], rules);
    return sum;
}

// --- Melds ----------------------------------------------------------------------------------------
int RunDistance(TKarte a, TKarte b, bool aceLow, const TRules& rules) {
    if (!InDeck(a) || !InDeck(b)) {
        ProtocolLine("error: no valid cards at romme.getdif");
        return 0;
    }
    const bool corner = rules.cornerRuns;
    // Suits are not compared. In Rommé the ace of suit 4 stands at 13 and the two of suit 3 at 14,
    // a distance of 1, which is why IsMeld asks SameSuit together with IsRunGroup.
    int d = RunPosition(b, rules.gin) - RunPosition(a, rules.gin);
    // By position a Rommé ace is the highest of its suit, so ace to two would give 1 - 13 = -12.
    // The three overrides put in the step counts for a low ace and for the way round the corner.
    if (a.rank == rkAce && b.rank == rkTwo && (aceLow || corner))
        d = 1;
    if (a.rank == rkAce && b.rank == rkThree && (aceLow || corner))
        d = 2;
    if (a.rank == rkKing && b.rank == rkTwo && corner)
        d = 2;
    return d;
}

bool SameSuit(const THand& cards) {
    const TKarte* c = CardsOf(cards);
    int suit = 0;
    for (int i = 0; i < cards.anz; ++i) {
        const TKarte k = c[i];
        if (IsJoker(k))
            continue;
        // Suit 0 stands for "no natural card seen yet". A list that is empty or holds only jokers
        // therefore passes.
        if (suit == 0)
            suit = k.suit;
        else if (k.suit != suit)
            return false;
    }
    return true;
}

bool IsSetGroup(const THand& cards, const TRules& rules) {
    const TKarte* c = CardsOf(cards);
    int rank = 0;
    for (int i = 0; i < cards.anz; ++i) {
        const TKarte k = c[i];
        if (IsJoker(k))
            continue;
        if (rank == 0)
            rank = k.rank;
        else if (k.rank != rank)
            return false;
    }
    // The joker counts towards the four: three kings and a joker pass, four kings and a joker need
    // doubled suits.
    return rules.doubledSuits || cards.anz <= 4;
}

bool HasDuplicate(const THand& cards) {
    const TKarte* c = CardsOf(cards);
    for (int i = 0; i < cards.anz; ++i)
        for (int j = i + 1; j < cards.anz; ++j)
            if (ksame(c[i], c[j]))
                return true;
    return false;
}

bool IsRunGroup(const THand& cards, const TRules& rules) {
    const TKarte* c = CardsOf(cards);
    const int n = cards.anz;
    const bool corner = rules.cornerRuns;
    bool valid = true;
    // i and j are 1-based places of neighbouring cards and k is the one after them, held at n so
    // that it stays inside the list. The loop stops at the first pair that fails; a list of fewer
    // than two cards passes, and IsMeld sets the minimum of three.
    for (int i = 1; i <= n - 1 && valid; ++i) {
        const int j = i + 1;
        const int k = std::min(i + 2, n);
        const bool aceLow = i == 1;
        const TKarte ci = c[i - 1], cj = c[j - 1];
        int d = RunDistance(ci, cj, aceLow, rules);
        // Leaving d alone in front of a leading two is what rejects the pair: the joker stands at
        // 53, so the distance to the two is negative.
        if (IsJoker(ci)) {
            // A joker may not stand for a low ace in front of a two.
            if (!(i == 1 && cj.rank == rkTwo))
                d = 1;
        } else if (IsJoker(cj) && j < n) {
            // The joker's own position says nothing about the gap, so the distance is taken across
            // it to the next card: five, joker, seven gives 2.
            d = RunDistance(ci, c[k - 1], aceLow, rules);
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
    if (valid && rules.gin && n >= 2 && c[n - 1].rank == rkAce)
        valid = false;
    return valid;
}

bool IsMeld(const THand& group, const TRules& rules, bool seatHasGroups, bool layOff, bool skipMinimum) {
    if (rules.gin)
        skipMinimum = true;
    if (Jokers(group) >= 2 || group.anz < 3)
        return false;
    if (!skipMinimum && !seatHasGroups) {
        // With the default minimum of 40, three tens (30) fail and three aces (45) pass. A joker
        // counts with its option value, so two kings and a joker at 20 just reach 40.
        if (HandPoints(group, rules) < rules.firstMeldMinimum)
            return false;
        if (layOff)
            return false;
    }
    // IsSetGroup compares ranks only; this test is what keeps a set to one card of each suit.
    if (HasDuplicate(group) && !rules.doubledSuits)
        return false;
    return (SameSuit(group) && IsRunGroup(group, rules)) || IsSetGroup(group, rules);
}

// --- Laying and discarding ------------------------------------------------------------------------
bool EnoughLeft(int n, const TRules& rules, bool deadwoodSearch) {
    if (n >= 1)
        return true;
    return n == 0 && (rules.gin || deadwoodSearch);
}

bool MeldLeavesDiscard(const THand& hand, const THand& cards, TKarte taken, const TRules& rules, bool deadwoodSearch) {
    if (!EnoughLeft(hand.anz - cards.anz, rules, deadwoodSearch))
        return false;
    if (taken.rank == 0)
        return true;
    // Each card given takes at most one from the hand: more than one card is left in any case.
    if (hand.anz - cards.anz > 1)
        return true;
    // Works on a copy, so the caller's hand stays as it is. The comparison below is exact, so
    // another copy of the taken card with a different `hi` may be the last one.
    THand rest = hand;
    RemoveCards(rest, cards);
    return !(rest.anz == 1 && rest.k(1) == taken);
}

void RemoveCards(THand& h, const THand& cards) {
    // Counts within the hand (always, but for a damaged hand) let the cards be read directly.
    const bool direct = h.anz <= kHandSize && cards.anz <= kHandSize;
    // Cards are matched exactly first, and by rank and suit only if that finds nothing, so that
    // the copy taken from the discard pile keeps its identity for MeldLeavesDiscard and
    // MayDiscard. A card the hand lacks is passed over silently. h and cards must be different
    // objects, because h shrinks while cards is read.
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

bool MayDiscard(TKarte card, const THand& hand, TKarte taken) {
    if (taken.rank == 0 || !ksame(card, taken))
        return true;
    // A second copy of the taken card may go.
    return handcountk2(hand, card) >= 2 && card.hi != taken.hi;
}

bool LayOffAllowed(const TRules& rules, bool defenderAfterKnock, bool knockerHoldsCards) {
    if (!rules.gin)
        return rules.layOnOthers;
    if (defenderAfterKnock)
        return knockerHoldsCards ? rules.layOffOnKnocker : rules.layOffOnGin;
    return rules.layOffOnKnocker;
}

// --- Gin Rummy ------------------------------------------------------------------------------------
int Deadwood(const THand& unmelded, bool discardStillDue, const TRules& rules) {
    int points = HandPoints(unmelded, rules);
    // Assumes the seat will throw its most expensive card: king, four and two make 16, less 10
    // leaves 6. An empty hand stays at 0.
    if (discardStillDue) {
        int highest = 0;
        for (int i = 1; i <= unmelded.anz; ++i)
            highest = std::max(highest, CardValue(unmelded.k(i), rules));
        points -= highest;
    }
    return points;
}

bool MayKnock(const THand& unmelded, int knockLimit, const TRules& rules) {
    return Deadwood(unmelded, true, rules) <= knockLimit;
}

TGinScore ScoreGin(const std::vector<THand>& hands, int knocker, const TRules& rules) {
    TGinScore s;
    int best = 999999;
    for (size_t i = 0; i < hands.size(); ++i) {
        const int seat = static_cast<int>(i) + 1;
        s.deadwood.push_back(HandPoints(hands[i], rules));
        // The seat test settles ties for the defender whichever seat knocked: seat 2 replaces an
        // equal seat 1 only when seat 2 is not the knocker.
        if (s.deadwood[i] < best || (s.deadwood[i] == best && seat != knocker)) {
            best = s.deadwood[i];
            s.winner = seat;
        }
    }
    if (s.winner == 0)
        return s;
    // Turns 1 into 2 and 2 into 1, so the scoring holds for two seats only.
    const int loser = s.winner % 2 + 1;
    const int loserDeadwood = loser <= static_cast<int>(s.deadwood.size()) ? s.deadwood[loser - 1] : 0;
    s.difference = loserDeadwood - s.deadwood[s.winner - 1];
    if (s.winner != knocker)
        s.bonus = gbUndercut;
    else if (hands[s.winner - 1].anz == 0)
        s.bonus = gbGin;
    // A knocker with 8 against 5 loses by undercut: 3 + 25 = 28 points. On a tie the difference is
    // 0 and the defender gets the 25 alone.
    s.points = s.difference + (s.bonus != gbNone ? kGinBonus : 0);
    return s;
}

int GinBoxBonus(int handsWon) {
    return kGinBoxBonus * handsWon;
}

int GinGameBonus(int ownTotal, int otherTotal, int pointLimit) {
    if (pointLimit > 0)
        return ownTotal >= pointLimit && pointLimit != kNoLimit ? kGinGameBonus : 0;
    return ownTotal >= otherTotal ? kGinGameBonus : 0;
}

int GinShutoutBonus(int otherTotal) {
    return otherTotal == 0 ? kGinGameBonus : 0;
}

// --- Rommé scoring --------------------------------------------------------------------------------
bool IsHandRomme(int cardsAtTurnStart, const TRules& rules) {
    return !rules.gin && cardsAtTurnStart >= 13;
}

int SeatScore(int meldedPoints, int handPoints, bool handRomme, const TRules& rules) {
    const int mult = handRomme ? 2 : 1;
    return rules.positiveScoring ? meldedPoints * mult : -handPoints * mult;
}

bool MatchOver(int handsPlayed, const std::vector<int>& totals, const TRules& rules) {
    // No limit needs no test of its own here, as 99999 is simply a very high count; the point
    // limit below needs one because 0 also means none.
    if (handsPlayed >= rules.handLimit)
        return true;
    if (rules.pointLimit > 0 && rules.pointLimit != kNoLimit)
        for (int t : totals)
            if ((rules.gin || rules.positiveScoring ? t : -t) >= rules.pointLimit)
                return true;
    return false;
}

int DecksNeeded(int decks, int seats, int cardsDealt, bool gin) {
    const int perSet = gin ? 52 : 55;
    int d = std::clamp(decks, 1, 3);
    // Five seats with 13 cards need 5 * 13 + 2 = 67 cards, more than one set of 55, so the answer
    // is 2. The search ends at 3 sets even if those are too few.
    while (d < 3 && d * perSet < seats * cardsDealt + 2)
        ++d;
    return d;
}

}  // namespace rummy
