#include "games/casino/poker_win.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/controller.h"
#include "core/devtexts.h"
#include "core/percent.h"
#include "core/pile.h"
#include "core/pokercounter.h"
#include "framework/qlxapp.h"
#include "games/casino/poker.h"
#include "games/casino/poker_eval.h"
#include "platform/ticks.h"
#include "table/glu.h"

namespace poker {

namespace {

// The estimate works on card masks: bit 16 x (suit - 1) + rank index, the rank index 0 for a two
// up to 12 for an ace. Ascending bits are the deck's order, so the first card of a mask of the rest
// deck is its lowest bit. The known cards are taken in the order highest rank first, the lower
// suit first among equal ranks.
constexpr uint8_t kRankOfIndex[13] = {rkTwo,  rkThree, rkFour, rkFive,  rkSix,  rkSeven, rkEight,
                                      rkNine, rkTen,   rkJack, rkQueen, rkKing, rkAce};
constexpr int kAce = 12;
constexpr int kThree = 1;
constexpr int kTwo = 0;
constexpr uint64_t kRankLane = 0x0001000100010001ull;
constexpr uint64_t kSuitLane = 0x1FFFull;
constexpr uint64_t kDeckMask = kSuitLane | (kSuitLane << 16) | (kSuitLane << 32) | (kSuitLane << 48);
// The timed estimate asks for no opponent model below this chance of a target.
constexpr float kNegligible = 0.0000001f;

inline uint64_t RankBits(int index) {
    return kRankLane << index;
}
inline uint64_t SuitBits(int suit) {
    return kSuitLane << (16 * (suit - 1));
}
inline uint64_t Bit(int b) {
    return uint64_t{1} << b;
}
inline int Lowest(uint64_t m) {
    return std::countr_zero(m);
}
inline int Highest(uint64_t m) {
    return 63 - std::countl_zero(m);
}
// Counted in the register: the build targets processors without a population-count instruction,
// and std::popcount there is a library call, taken millions of times in one estimate.
inline int Count(uint64_t m) {
    m = m - ((m >> 1) & 0x5555555555555555ull);
    m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((m * 0x0101010101010101ull) >> 56);
}
inline int IndexOf(int b) {
    return b & 15;
}
inline int SuitOf(int b) {
    return b / 16 + 1;
}
inline TKarte CardOf(int b) {
    return makek(kRankOfIndex[IndexOf(b)], SuitOf(b));
}
inline int BitOfCard(TKarte c) {
    const int index = PreflopRankIndex(c.rank) - 1;  // 0 for a two up to 12 for an ace
    if (c.suit < 1 || c.suit > 4 || index < 0)
        return -1;
    return 16 * (c.suit - 1) + index;
}
uint64_t MaskOf(const THand64& h) {
    uint64_t m = 0;
    for (int i = 0; i < std::clamp<int>(h.anz, 0, kHand64Size); ++i)
        if (const int b = BitOfCard(h.cards[i]); b >= 0)
            m |= Bit(b);
    return m;
}
// The mask's cards in the deck's order.
void HandOfMask(uint64_t m, THand64& h) {
    h.anz = 0;
    for (; m; m &= m - 1)
        h.cards[h.anz++] = CardOf(Lowest(m));
}
// The first known card: the highest rank, of it the lowest suit.
inline int FirstKnown(uint64_t known) {
    const uint64_t ranks = (known | (known >> 16) | (known >> 32) | (known >> 48)) & kSuitLane;
    return Lowest(known & RankBits(Highest(ranks)));
}
// The n-th card (0-based) of a mask in the deck's order, or -1.
inline int NthCard(uint64_t m, int n) {
    for (int i = 0; i < n && m; ++i)
        m &= m - 1;
    return m ? Lowest(m) : -1;
}

// --- Drawing formulas -------------------------------------------------------------------------
// g weighs the served cards of the first two draws (the strong seats' statistics); 1 leaves them.
// A weighted count below the cards already served means none serves: a factor never goes below 0.
inline float Served(float K, float g, int draw) {
    return draw < 2 ? K * g : K;
}
inline float Factor(float numerator, float denominator) {
    if (denominator <= 0 || numerator <= 0)
        return 0;
    return numerator / denominator;
}

}  // namespace

float DrawAtLeast(float K, int N, int n, int k, float g) {
    if (n < k)
        return 0;
    float sum = 0;
    for (int j = std::max(k, 0); j <= n; ++j) {
        int ways = 1;
        for (int t = 1; t <= j; ++t)
            ways = ways * (n - t + 1) / t;
        float product = 1;
        for (int i = 0; i < n; ++i) {
            const float served = Served(K, g, i);
            const float numerator = i < j ? served - static_cast<float>(i)
                                          : static_cast<float>(N - i) - (served - static_cast<float>(j));
            product *= Factor(numerator, static_cast<float>(N - i));
        }
        sum += static_cast<float>(ways) * product;
    }
    return sum;
}

float DrawOne(float K, int N, int n, float g) {
    if (n <= 0)
        return 0;
    if (n == 1)
        return Factor(Served(K, g, 0), static_cast<float>(N));
    float none = 1;
    for (int i = 0; i < n; ++i)
        none *= Factor(static_cast<float>(N - i) - Served(K, g, i), static_cast<float>(N - i));
    return 1 - none;
}

float DrawTwo(float K1, float K2, int N, int n, float g) {
    if (n <= 0)
        return 0;
    const float first = Factor(Served(K1, g, 0), static_cast<float>(N));
    if (n == 1)
        return first;
    const float both = first * Factor(Served(K2, g, 1), static_cast<float>(N - 1));
    if (n == 2)
        return both;
    return (DrawOne(K1, N, n, g) * DrawOne(K2, N - 1, n - 1, g) + both) / 2;
}

namespace {

// --- The estimate -----------------------------------------------------------------------------
// What one call of the estimate works with besides its cards.
struct TEstimateRun {
    // The opponents' served cards weighted by the hole-card statistics (the timed form's strong
    // seats): the weights by rank index, and whether they apply.
    bool weighted = false;
    float weights[13] = {};
    // Targets below this chance get no opponent model (the timed form); -1: every target above 0.
    float negligible = -1;
};

struct TReference {
    THand64 hand;   // the own five cards the opponent's targets are compared with
    uint64_t mask = 0;
    uint64_t key = 0;  // the hand's order key: an opponent's target beats it with a greater one
};

struct TWinAsk {
    int counts[2] = {0, 0};
    int countsUsed = 0;
};

struct TReachWin {
    float reach = 0;
    float win[2] = {0, 0};
};

TReachWin Estimate(const TEstimateRun& run, uint64_t& rest, uint64_t board, uint64_t known, int draws, int category,
                   const TReference* tieWith, const TWinAsk* ask, bool opponent);

// The chance that no opponent beats the own five cards, for each asked count.
void OpponentWin(const TEstimateRun& run, const TWinAsk& ask, uint64_t rest, uint64_t board,
                 const TReference& own, int ownCategory, float (&chance)[2]) {
    float mass[2] = {1, 1};
    chance[0] = chance[1] = 1;
    const int draws = 2 + 5 - Count(board);
    for (int c = phRoyalFlush; c >= std::max(ownCategory, 1); --c) {
        const float x = Estimate(run, rest, board, board, draws, c, c == ownCategory ? &own : nullptr, nullptr, true)
                            .reach;
        for (int k = 0; k < ask.countsUsed; ++k) {
            float xk = x;
            if (ask.counts[k] > 1) {
                float none = 1;
                for (int i = 0; i < ask.counts[k]; ++i)
                    none *= 1 - x;
                xk = 1 - none;
            }
            chance[k] -= xk * mass[k];
            mass[k] -= mass[k] * xk;
        }
    }
}

// The cards of a target or a hand, as a hand record for the evaluator.
void SetCards(THand64& h, const int* bits, int count) {
    h.anz = static_cast<int16_t>(count);
    for (int i = 0; i < count; ++i)
        h.cards[i] = CardOf(bits[i]);
}

TReachWin Estimate(const TEstimateRun& run, uint64_t& rest, uint64_t board, uint64_t known, int draws, int category,
                   const TReference* tieWith, const TWinAsk* ask, bool opponent) {
    TReachWin out;
    const TPokerHandPattern pattern = PokerHandPattern(category);
    if (pattern.category == 0)
        return out;
    // The high card's one card has its rank too.
    const bool rankRule = pattern.consecutive || pattern.equalRanks || category == phHighCard;
    const bool suitRule = pattern.oneSuit != 0;
    const bool royal = category == phRoyalFlush;
    // Only the opponents' estimates weigh their served cards, and the flush never.
    const bool weigh = opponent && run.weighted && category != phFlush;
    THand64 scratch;

    // One target: ranks r1 (and r2 for two groups) and a suit (0: none).
    auto target = [&](int r1, int r2, int suit) {
        if (suitRule && !FlushStillPossible(draws, Count(known & SuitBits(suit))))
            return;
        int cards[5];
        int count = 0;
        int drawn[5];
        int d = 0;
        uint64_t taken = 0, drawnMask = 0;
        uint64_t t = known;
        int left = draws;
        int w = r1;
        bool walking = true;  // the consecutive walk still has a rank
        bool aceLow = false;
        while (count < pattern.cards) {
            uint64_t fit = kDeckMask;
            if (rankRule) {
                if (!walking)
                    break;
                fit = RankBits(pattern.twoGroups ? (count < pattern.firstGroup ? r1 : r2) : w);
            }
            if (suitRule)
                fit &= SuitBits(suit);
            int b;
            if (const uint64_t inKnown = t & fit) {
                b = rankRule ? Lowest(inKnown) : Highest(inKnown);
                t &= ~Bit(b);
            } else if (left > 0) {
                // A drawn card stays in the rest deck: a card the target holds already does not fit.
                const uint64_t inRest = rest & fit & ~taken;
                if (!inRest)
                    break;
                b = Lowest(inRest);
                drawn[d++] = b;
                drawnMask |= Bit(b);
                --left;
            } else {
                break;
            }
            cards[count++] = b;
            taken |= Bit(b);
            if (pattern.consecutive) {
                if (aceLow) {
                    walking = false;
                } else if (w == kTwo) {
                    // Below the two the ace counts low, and nothing below it; a royal flush stops.
                    if (royal)
                        walking = false;
                    else
                        aceLow = true, w = kAce;
                } else {
                    --w;
                }
            }
        }
        if (count < pattern.cards)
            return;
        if (royal && !(taken & RankBits(kAce)))
            return;

        // The own five cards: the target, then the first known cards left, then rest-deck cards.
        // Only a comparison with the reference hand or the opponents' chance reads them.
        int five[5];
        int fiveCount = count;
        std::copy(cards, cards + count, five);
        uint64_t fiveMask = taken;
        while (fiveCount < 5 && (tieWith || ask)) {
            int b;
            if (t) {
                b = FirstKnown(t);
                t &= ~Bit(b);
            } else {
                // The rest-deck card at the hand's count, passing the cards the hand holds already.
                b = NthCard(rest & ~fiveMask, fiveCount - 1);
                if (b < 0)
                    break;
            }
            five[fiveCount++] = b;
            fiveMask |= Bit(b);
        }

        // Tie weights: the share of the opponent's ways to the target that beat the own hand.
        bool weighted = false;
        float f = 1;
        if (tieWith && category == phFlush && d >= 1) {
            weighted = true;
            f = 0;
            const uint64_t replacements = rest & SuitBits(SuitOf(drawn[0])) & ~drawnMask;
            const float share = 1.0f / static_cast<float>(Count(replacements) + 1);
            int trial[5];
            std::copy(cards, cards + count, trial);
            int at = 0;
            while (trial[at] != drawn[0])
                ++at;
            uint64_t r = replacements;
            for (int i = 0;; ++i) {
                if (i >= 1) {
                    if (!r)
                        break;
                    trial[at] = Lowest(r);
                    r &= r - 1;
                }
                SetCards(scratch, trial, count);
                if (PokerHandOrderKey(scratch) > tieWith->key)
                    f += share;
            }
        } else if (tieWith && count < 5 && fiveCount > count && (taken & ~tieWith->mask) == 0) {
            // The target lies in the own hand: the opponent wins with a higher kicker than the own.
            weighted = true;
            f = 0;
            const uint64_t kickers = tieWith->mask & ~taken;
            if (kickers) {
                const uint64_t ranks = (kickers | (kickers >> 16) | (kickers >> 32) | (kickers >> 48)) & kSuitLane;
                const uint64_t aboveLane = kSuitLane & ~((Bit(Highest(ranks) + 1)) - 1);
                const uint64_t above = aboveLane | (aboveLane << 16) | (aboveLane << 32) | (aboveLane << 48);
                const float share = 1.0f / static_cast<float>(Count(rest));
                for (int i = Count(rest & above); i > 0; --i)
                    f += share;
            }
        }

        // The chance to complete the target.
        const int N = Count(rest);
        const int m = draws;
        float g = 1;
        if (weigh && d >= 1) {
            float sum = 0;
            for (int i = 0; i < d; ++i)
                sum += run.weights[IndexOf(drawn[i])];
            g = 0.2f + 0.8f * (sum / static_cast<float>(d));
        }
        auto ofRank = [&](int b) { return static_cast<float>(Count(rest & RankBits(IndexOf(b)))); };
        float p = 1;
        if (d > 0) {
            switch (category) {
                case phRoyalFlush:
                case phStraightFlush:
                    p = d == 1   ? DrawOne(1, N, m, g)
                        : d == 2 ? DrawTwo(1, 1, N, m, g)
                                 : DrawAtLeast(static_cast<float>(d), N, m, d, g);
                    break;
                case phFlush: {
                    const float s = static_cast<float>(Count(rest & SuitBits(SuitOf(drawn[0]))));
                    p = d == 1 ? DrawOne(s, N, m, 1) : d == 2 ? DrawTwo(s, s - 1, N, m, 1) : DrawAtLeast(s, N, m, d, 1);
                    break;
                }
                case phStraight:
                    p = d == 1   ? DrawOne(ofRank(drawn[0]), N, m, g)
                        : d == 2 ? DrawTwo(ofRank(drawn[0]), ofRank(drawn[1]), N, m, g)
                                 : DrawAtLeast(ofRank(drawn[0]), N, m, d, g);
                    break;
                case phFourOfAKind:
                case phThreeOfAKind:
                case phPair:
                    p = DrawAtLeast(static_cast<float>(Count(rest & RankBits(r1))), N, m, d, g);
                    break;
                case phFullHouse:
                case phTwoPairs:
                    if (d == 1)
                        p = DrawAtLeast(ofRank(drawn[0]), N, m, 1, g);
                    else if (d == 2 && IndexOf(drawn[0]) == IndexOf(drawn[1]))
                        p = DrawAtLeast(ofRank(drawn[0]), N, m, 2, g);
                    else if (d == 2)
                        p = DrawTwo(ofRank(drawn[0]), ofRank(drawn[1]), N, m, g);
                    else
                        p = 0;
                    break;
                default:
                    break;
            }
        }
        // A single drawn card serves this target alone: the targets after it find it gone.
        if (d == 1)
            rest &= ~drawnMask;
        if (out.reach + p >= 1)
            p = 1 - out.reach;
        if (!tieWith) {
            out.reach += p;
        } else if (weighted) {
            out.reach += p * f;
        } else {
            SetCards(scratch, five, fiveCount);
            if (PokerHandOrderKey(scratch) > tieWith->key)
                out.reach += p;
        }
        if (ask && (run.negligible < 0 ? p != 0 : p > run.negligible)) {
            TPokerHandResult own;
            SetCards(scratch, cards, count);
            EvaluatePokerHand(scratch, false, own);
            TReference reference;
            SetCards(reference.hand, five, fiveCount);
            reference.mask = fiveMask;
            reference.key = PokerHandOrderKey(reference.hand);
            float chance[2];
            OpponentWin(run, *ask, rest & ~drawnMask, board | drawnMask, reference, own.category, chance);
            for (int k = 0; k < ask->countsUsed; ++k)
                out.win[k] += chance[k] * p;
        }
    };

    // Whether the first group of a two-group target can still be filled: its rank's known cards and
    // the draws from the rest deck. A target that cannot changes nothing, and the rest deck only
    // loses cards, so the whole first rank can be passed over.
    auto firstGroupPossible = [&](int r1) {
        if (suitRule)
            return true;
        const int inKnown = Count(known & RankBits(r1));
        const int need = pattern.firstGroup - inKnown;
        return need <= 0 || (need <= draws && Count(rest & RankBits(r1) & ~known) >= need);
    };

    if (category == phFlush) {
        for (int s = 1; s <= 4; ++s)
            target(0, 0, s);
    } else if (pattern.twoGroups) {
        const bool fullHouse = category == phFullHouse;
        int r1 = kAce, r2 = kAce - 1;
        for (;;) {
            if (firstGroupPossible(r1))
                target(r1, r2, 0);
            else
                r2 = kTwo;  // no target of this first rank can be completed: on to the next
            if (r1 == kThree && r2 == kTwo)
                break;
            if (r2 == kTwo) {
                --r1;
                r2 = fullHouse ? kAce : r1 - 1;
            } else {
                --r2;
                if (r2 == r1)
                    --r2;
            }
            if (r2 < 0)
                break;
        }
    } else {
        // A walk down from a rank below this one runs out of ranks (a royal flush needs the ace).
        const int lowestStart = royal                 ? kAce
                                : pattern.consecutive ? std::max(kTwo, pattern.cards - 2)
                                                      : kTwo;
        for (int r1 = kAce; r1 >= lowestStart; --r1) {
            if (suitRule) {
                for (int s = 1; s <= 4; ++s)
                    target(r1, 0, s);
            } else {
                target(r1, 0, 0);
            }
        }
    }
    return out;
}

// The seat's hole cards and the board as their piles' hand records hold them.
void ReadSeatCards(int seat, THand64& hole, THand64& board) {
    TSpieler& own = spi(seat);
    TSpieler& table = spi(kBoard);
    handsyncfromcards(own);
    handsyncfromcards(table);
    handto64(own.hand, hole);
    handto64(table.hand, board);
}

TEstimateRun RunFor(int seat, bool timed) {
    TEstimateRun run;
    if (!timed)
        return run;
    run.negligible = kNegligible;
    const int stage = cg.gs.step / 2 + 1;
    TPokerCounter* counter = PokerCounter();
    if (counter && stage >= 2 && stage <= 4 && seat >= 1 && seat <= kMaxSeats && cg.gs.setup[seat].level == 3) {
        run.weighted = true;
        for (int i = 0; i < 13; ++i)
            run.weights[i] = counter->weights[stage][kRankOfIndex[i]];
    }
    return run;
}

// One count of players, or two when the second is above 0.
TWinAsk AskFor(int n, int n2) {
    TWinAsk ask;
    ask.counts[0] = n;
    ask.counts[1] = n2;
    ask.countsUsed = n2 > 0 ? 2 : 1;
    return ask;
}

TReference ReferenceOf(const THand64& hand) {
    TReference r;
    r.hand = hand;
    r.mask = MaskOf(hand);
    r.key = PokerHandOrderKey(hand);
    return r;
}

std::string PercentText(float x) {
    return formatpercent(static_cast<int>(std::nearbyint(10000.0f * x)), 10000, 3);
}

uint32_t Elapsed(uint32_t since) {
    return plat::GetTickCount() - since;
}

}  // namespace

// --- Drawing formulas ---------------------------------------------------------------------------

bool FlushStillPossible(int toCome, int knownOfSuit) {
    return toCome + knownOfSuit >= 5;
}

void PokerFullDeck(THand64& out) {
    HandOfMask(kDeckMask, out);
}

float PokerStatWeight(int stage, const TKarte* drawn, int count) {
    TPokerCounter* counter = PokerCounter();
    if (!counter || count <= 0 || stage < 2 || stage > 4)
        return 1;
    float sum = 0;
    for (int i = 0; i < count; ++i)
        if (drawn[i].rank >= 1 && drawn[i].rank <= 13)
            sum += counter->weights[stage][drawn[i].rank];
    return 0.2f + 0.8f * (sum / static_cast<float>(count));
}

// --- The estimate over hand records -------------------------------------------------------------

TTargetEstimate PokerTargetEstimate(THand64& rest, const THand64& board, const THand64& hole, int n, bool tie,
                                    bool win, int extraDraws, int toCome, int category, const THand64& reference,
                                    int n2) {
    TEstimateRun run;
    uint64_t restMask = MaskOf(rest);
    const uint64_t boardMask = MaskOf(board);
    const TReference ref = ReferenceOf(reference);
    const TWinAsk ask = AskFor(n, n2);
    const TReachWin r = Estimate(run, restMask, boardMask, boardMask | MaskOf(hole), toCome + extraDraws, category,
                                 tie ? &ref : nullptr, win ? &ask : nullptr, extraDraws > 0);
    HandOfMask(restMask, rest);
    return TTargetEstimate{r.reach, r.win[0], r.win[1]};
}

float PokerOpponentWin(int n, const THand64& rest, const THand64& board, const THand64& ownFive, int ownCategory,
                       int n2, float* second) {
    float chance[2];
    OpponentWin(TEstimateRun(), AskFor(n, n2), MaskOf(rest), MaskOf(board), ReferenceOf(ownFive), ownCategory, chance);
    if (second)
        *second = chance[1];
    return chance[0];
}

// --- The two entries ----------------------------------------------------------------------------

float CalcWinProbability(int seat, int n, bool log) {
    THand64 hole, board;
    ReadSeatCards(seat, hole, board);
    if (hole.anz < 2)
        return 0;
    if (board.anz == 0)
        return static_cast<float>(PreflopWinChance(hole.cards[0], hole.cards[1], n));
    const uint64_t boardMask = MaskOf(board);
    const uint64_t known = boardMask | MaskOf(hole);
    uint64_t rest = kDeckMask & ~known;
    const int draws = 5 - Count(boardMask);
    const TEstimateRun run = RunFor(seat, false);
    const TWinAsk ask = AskFor(n, 0);
    float q = 1, result = 0, sum = 0;
    std::string& text = TestLogText();
    for (int c = phRoyalFlush; c >= phHighCard; --c) {
        const TReachWin r = Estimate(run, rest, boardMask, known, draws, c, nullptr, &ask, false);
        if (log) {
            text += "\n\r";
            text += r.reach == 0 ? std::string("-") : PercentText(r.reach * q);
            text += ", win: ";
            text += r.win[0] == 0 ? std::string("-") : PercentText(r.win[0] * q);
        }
        sum += r.reach * q;
        result += r.win[0] * q;
        q -= q * r.reach;
    }
    if (log)
        text += "\n\rSUMME: " + PercentText(sum) + ", WINWK: " + PercentText(result);
    return result;
}

int EstimateFrameBudgetMs(float framesPerSecond) {
    // No rate measured yet (the first frames) or a stalled one: half a frame at 60 a second.
    const float fps = framesPerSecond > 1 ? framesPerSecond : 60.0f;
    return static_cast<int>(std::nearbyint(1.0f / fps * 1000.0f / 2.0f));
}

std::function<void()>& EstimateFrameHook() {
    static std::function<void()> hook;
    return hook;
}

void RunEstimateFrame() {
    if (EstimateFrameHook()) {
        EstimateFrameHook()();
        return;
    }
    if (TQLXApplication* app = QLXApp())
        app->DoHeldInputFrame();
}

void CalcWinProbabilityTimed(int seat, int first, int second, float& p1, float& p2) {
    THand64 hole, board;
    ReadSeatCards(seat, hole, board);
    p1 = p2 = 0;
    if (hole.anz < 2)
        return;
    if (board.anz == 0) {
        p1 = static_cast<float>(PreflopWinChance(hole.cards[0], hole.cards[1], first));
        p2 = static_cast<float>(PreflopWinChance(hole.cards[0], hole.cards[1], second));
        return;
    }
    TQLXApplication* app = QLXApp();
    uint32_t start = plat::GetTickCount();
    const uint32_t budget = static_cast<uint32_t>(EstimateFrameBudgetMs(app ? app->info.fps : 0));
    bool framesRan = false;

    const uint64_t boardMask = MaskOf(board);
    const uint64_t known = boardMask | MaskOf(hole);
    uint64_t rest = kDeckMask & ~known;
    const int draws = 5 - Count(boardMask);
    const TEstimateRun run = RunFor(seat, true);
    const TWinAsk ask = AskFor(first, std::max(second, 1));
    float q[2] = {1, 1};
    float result[2] = {0, 0};
    for (int c = phRoyalFlush; c >= phHighCard; --c) {
        const TReachWin r = Estimate(run, rest, boardMask, known, draws, c, nullptr, &ask, false);
        for (int k = 0; k < 2; ++k) {
            result[k] += r.win[k] * q[k];
            q[k] -= q[k] * r.reach;
        }
        // Longer than half a frame: let the window draw, at most three frames a category; the
        // frames' own time does not count against the estimate.
        for (int frames = 0; frames < 3 && Elapsed(start) > budget; ++frames) {
            const uint32_t before = plat::GetTickCount();
            RunEstimateFrame();
            start += plat::GetTickCount() - before;
            framesRan = true;
        }
    }
    // The next frame would take the time of the estimate for slow drawing and catch up on it.
    if (framesRan && app)
        app->info.skipCatchUp = 1;
    p1 = result[0];
    p2 = result[1];
}

namespace {

// One timed estimate with everything it was made from: the known cards, the two counts and the
// served-card weights of the seat's level and stage.
struct TKeptEstimate {
    uint64_t known = 0;
    int first = 0, second = 0;
    bool weighted = false;
    float weights[13] = {};
    float p1 = 0, p2 = 0;
};

// The timed estimates made on the current board.
struct TKeptEstimates {
    uint64_t board = 0;
    std::vector<TKeptEstimate> list;
};

TKeptEstimates& KeptEstimates() {
    static TKeptEstimates kept;
    return kept;
}

bool SameInputs(const TKeptEstimate& a, const TKeptEstimate& b) {
    // The weights bit for bit: a weight that only compares equal could still lead elsewhere.
    return a.known == b.known && a.first == b.first && a.second == b.second && a.weighted == b.weighted &&
           std::memcmp(a.weights, b.weights, sizeof a.weights) == 0;
}

}  // namespace

void CalcWinProbabilityKept(int seat, int first, int second, float& p1, float& p2) {
    THand64 hole, board;
    ReadSeatCards(seat, hole, board);
    if (hole.anz < 2 || board.anz == 0) {
        CalcWinProbabilityTimed(seat, first, second, p1, p2);
        return;
    }
    TKeptEstimate e;
    const uint64_t boardMask = MaskOf(board);
    e.known = boardMask | MaskOf(hole);
    e.first = first;
    e.second = second;
    const TEstimateRun run = RunFor(seat, true);
    e.weighted = run.weighted;
    std::copy(run.weights, run.weights + 13, e.weights);
    TKeptEstimates& kept = KeptEstimates();
    if (kept.board != boardMask) {
        kept.board = boardMask;
        kept.list.clear();
    }
    for (const TKeptEstimate& k : kept.list)
        if (SameInputs(k, e)) {
            p1 = k.p1;
            p2 = k.p2;
            return;
        }
    CalcWinProbabilityTimed(seat, first, second, p1, p2);
    e.p1 = p1;
    e.p2 = p2;
    kept.list.push_back(e);
}

// --- The developer's boxes ----------------------------------------------------------------------

std::string PokerWinProbabilityTestText() {
    std::string& text = TestLogText();
    text.clear();
    CalcWinProbability(1, 1, true);
    text += "\n\r3-GEGENSPIELER:";
    CalcWinProbability(1, 3, true);
    return text;
}

std::string PokerWinProbabilityTimesText() {
    const TPokerTable& t = PokerSt().t;
    const int seat = cg.gs.akspieler;
    int inHand = PokerSeatsInHand(t) - 1;
    int inGame = PokerSeatsInGame(t) - 1;
    if (spi(kBoard).anzahl == 0) {
        // The pre-flop table starts at two players.
        inHand = std::max(inHand, 2);
        inGame = std::max(inGame, 2);
    }
    auto percent = [](float p) {
        return formatpercent(static_cast<int>(std::nearbyint(p * 10000.0f)), 10000, 2);
    };
    auto ms = [](uint32_t since) { return std::to_string(Elapsed(since)); };
    uint32_t t0 = plat::GetTickCount();
    const float a1 = CalcWinProbability(seat, inHand, false);
    const float a2 = CalcWinProbability(seat, inGame, false);
    std::string text = "GETWKT2.1: " + std::to_string(inHand) + ": " + percent(a1) + "\n\rGETWKT2.2: " +
                       std::to_string(inGame) + ": " + percent(a2) + "\n\r" + ms(t0) + " ms";
    t0 = plat::GetTickCount();
    float b1 = 0, b2 = 0;
    CalcWinProbabilityTimed(seat, inHand, inGame, b1, b2);
    text += "\n\rGETWKT3.1: " + std::to_string(inHand) + ": " + percent(b1) + "\n\rGETWKT3.2: " +
            std::to_string(inGame) + ": " + percent(b2) + "\n\r" + ms(t0) + " ms";
    return text;
}

void PokerWinProbabilityTimes() {
    const std::string text = PokerWinProbabilityTimesText();
    if (TQLXApplication* app = QLXApp())
        app->MessageText(text, "", false);
}

}  // namespace poker
