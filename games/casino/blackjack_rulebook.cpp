/*
 * Works out what Blackjack and 17 und 4 hands are worth, who wins and what is paid, and keeps bets
 * inside their limits. The functions hold no state: an answer depends on the arguments alone. For
 * a finished round, cards become a total, the total becomes a score in which bust is 0 and a
 * blackjack 22, and comparing two scores gives the sign that picks payout, push or loss. Button
 * presses and the computer players' bets go through the same clamp, so the limits are applied in
 * one place.
 */
#include "games/casino/blackjack_rulebook.h"

#include <algorithm>

namespace blackjack {

// --- Card and hand values ------------------------------------------------------------------------
int BlackjackCardValue(TKarte card, bool variant, bool aceLow) {
    switch (card.rank) {
        case rkSeven:
        case rkEight:
        case rkNine:
            return 6 + card.rank;
        case rkJack:
        case rkQueen:
        case rkKing:
            // Jack, queen and king hold the ranks 4 to 6, so taking off 2 gives 17 und 4's values
            // 2, 3 and 4.
            return variant ? card.rank - 2 : 10;
        case rkTen:
            return 10;
        case rkAce:
            return variant || !aceLow ? 11 : 1;
        case rkTwo:
        case rkThree:
        case rkFour:
        case rkFive:
        case rkSix:
            return card.rank - 7;
        default:
            return 0;
    }
}

int BlackjackCardsValue(const std::vector<TKarte>& cards, int mode, bool variant) {
    if (BlackjackCardsTwoAces(cards, variant))
        return 21;
    // Non-aces first, then the aces: the first k - 1 cards taken count low, so total k counts
    // k - 1 - (non-aces) aces low. There is a total for every number of low aces up to all of
    // them, however many cards the hand holds: four twos and four aces make 12, not a bust.
    std::vector<TKarte> order;
    for (const TKarte& k : cards)
        if (k.rank != rkAce)
            order.push_back(k);
    for (const TKarte& k : cards)
        if (k.rank == rkAce)
            order.push_back(k);
    int result = 0;
    for (const TKarte& k : order) {
        const bool low = mode == 1 && k.rank == rkAce && result + BlackjackCardValue(k, variant) > 21;
        result += BlackjackCardValue(k, variant, low);
    }
    // One more pass than there are cards is needed, because the first pass counts nothing low;
    // without it the last ace of a long hand could stay at 11.
    const int totals = std::max(8, static_cast<int>(order.size()) + 1);
    for (int total = 1; total <= totals; ++total) {
        int t = 0;
        for (size_t i = 0; i < order.size(); ++i)
            t += BlackjackCardValue(order[i], variant, static_cast<int>(i) < total - 1);
        // Ace, six and ten are ordered six, ten, ace: the sum stays 27 until total 4 counts all
        // three low, and only the ace reacts, giving 17. Once a total fits, only a higher one that
        // also fits replaces it, so two aces in Blackjack end at 12 and not at 2.
        if ((t > result && t <= 21) || (t < result && result > 21))
            result = t;
    }
    if (!variant && mode == -1 && result > 21)
        result = BlackjackCardsValue(cards, 1, variant);
    return result;
}

bool BlackjackBust(int total) {
    return total > 21;
}

bool BlackjackCardsBlackjack(const std::vector<TKarte>& cards, bool variant) {
    return !variant && cards.size() == 2 && BlackjackCardsValue(cards, -1, variant) == 21;
}

bool BlackjackCardsTwoAces(const std::vector<TKarte>& cards, bool variant) {
    return variant && cards.size() == 2 && cards[0].rank == rkAce && cards[1].rank == rkAce;
}

bool BlackjackCardsSoft17(const std::vector<TKarte>& cards) {
    return cards.size() == 2 &&
           ((cards[0].rank == rkAce && cards[1].rank == rkSix) || (cards[0].rank == rkSix && cards[1].rank == rkAce));
}

bool BlackjackDealerDraws(int total, bool soft17, bool hitSoft17) {
    return total < 17 || (hitSoft17 && soft17);
}

bool BlackjackDoubledHandComplete(bool doubled, int cards) {
    return doubled && cards >= 3;
}

// --- Comparison and payout -----------------------------------------------------------------------
int BlackjackScore(int total, bool blackjack) {
    // The bust test must come before the bonus. A blackjack then scores 22 and beats an ordinary
    // 21 without a rule of its own, while two blackjacks still tie.
    if (BlackjackBust(total))
        return 0;
    return total + (blackjack ? 1 : 0);
}

int BlackjackCompare(int g, int h, bool variant) {
    if (h == 0 || h < g)
        return 1;
    if (h == g && !variant)
        return 0;
    return -1;
}

int BlackjackPayout(int bet, bool blackjack, bool twoAces, bool variant, bool twoAcesDouble) {
    // Halving first drops an odd unit: a bet of 20 pays 30, a bet of 5 pays 6.
    if (blackjack)
        return (bet / 2) * 3;
    if (variant && twoAces && twoAcesDouble)
        return 2 * bet;
    return bet;
}

TBlackjackOutcome BlackjackOutcome(const std::vector<TKarte>& player, int bet, int dealerTotal, bool dealerBlackjack,
                                   bool variant, bool twoAcesDouble) {
    const bool blackjack = BlackjackCardsBlackjack(player, variant);
    const int g = BlackjackScore(BlackjackCardsValue(player, -1, variant), blackjack);
    const int h = BlackjackScore(dealerTotal, dealerBlackjack);
    TBlackjackOutcome o;
    o.result = BlackjackCompare(g, h, variant);
    if (o.result > 0)
        o.amount = BlackjackPayout(bet, blackjack, BlackjackCardsTwoAces(player, variant), variant, twoAcesDouble);
    else if (o.result < 0)
        o.amount = -bet;
    return o;
}

// --- Bets ------------------------------------------------------------------------------------------
int BlackjackMinBetOption(int entry, bool variant, int fallback) {
    static const int kBlackjack[6] = {0, 2, 4, 6, 8, 10};
    static const int kVariant[5] = {1, 2, 3, 5, 10};
    if (variant)
        return entry >= 1 && entry <= 5 ? kVariant[entry - 1] : fallback;
    return entry >= 1 && entry <= 6 ? kBlackjack[entry - 1] : fallback;
}

int BlackjackMaxBetOption(int entry, bool variant, int fallback) {
    static const int kBlackjack[6] = {10, 20, 30, 40, 80, kBlackjackNoLimit};
    static const int kVariant[5] = {10, 15, 25, 40, 50};
    if (variant)
        return entry >= 1 && entry <= 5 ? kVariant[entry - 1] : fallback;
    return entry >= 1 && entry <= 6 ? kBlackjack[entry - 1] : fallback;
}

int BlackjackClampBetTo(int amount, int minBet, int maxBet, int stack) {
    // The raise comes before the cuts, so a short stack shows as a result under the minimum: with
    // limits 4 and 20, a stack of 13 turns 50 into 13, and a stack of 3 gives -1. Failure is not 0
    // because a minimum of 0 makes 0 a valid bet.
    const int bet = std::min({std::max(amount, minBet), maxBet, stack});
    return bet < minBet ? -1 : bet;
}

bool BlackjackCanDoubleWith(const TBlackjackSettings& opt, bool variant, int stack, int bet, int cards) {
    return opt.doubling && !variant && stack >= bet && cards < 3;
}

int BlackjackBetButtonAmount(int button, bool variant) {
    const int small = variant ? 1 : 2, large = variant ? 5 : 20;
    switch (button) {
        case 1:
            return small;
        case 2:
            return large;
        case 3:
            return -small;
        case 4:
            return -large;
        default:
            return 0;
    }
}

int BlackjackProposalAfterButton(int proposed, int button, bool variant, int minBet, int maxBet, int stack) {
    // Added in 64 bits so a large proposal cannot overflow. A negative sum becomes 0 and is then
    // raised to the minimum: 4 less 20 ends at 4 again.
    const int64_t wanted = int64_t{proposed} + BlackjackBetButtonAmount(button, variant);
    const int bet =
        BlackjackClampBetTo(static_cast<int>(std::clamp<int64_t>(wanted, 0, INT32_MAX)), minBet, maxBet, stack);
    return bet >= 0 ? bet : proposed;
}

// --- The shoe and the match --------------------------------------------------------------------------
bool BlackjackShoeDueWith(bool newMatch, bool newShoeEveryGame, int usedCards) {
    return newMatch || newShoeEveryGame || usedCards >= kBlackjackNewShoeAfter;
}

bool BlackjackBreaksBank(int stack) {
    return stack >= kBlackjackBrokeAt;
}

int BlackjackEliminationPlace(int playersInMatch, int playersDropping) {
    // playersInMatch still includes those dropping out: with 5 in the match and 2 dropping, 3 play
    // on and both take place 4.
    return playersInMatch + 1 - playersDropping;
}

}  // namespace blackjack
