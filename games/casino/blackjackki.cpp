// Blackjack's computer players: betting by style, doubling and drawing by level, card counting.
#include "games/casino/blackjackki.h"

#include <algorithm>
#include <cstdio>

#include "core/controller.h"
#include "core/soundcontainer.h"
#include "framework/qlxapp.h"
#include "games/casino/chips.h"
#include "framework/qlxrandom.h"

namespace {
void Trace(const std::string& line) {
    if (TQLXApplication* app = QLXApp())
        app->Trace(line);
}

// Used for the trace only. An unknown style reads "strictly" here, while the bet switch would
// treat it as random, so a new style needs a case in both.
const char* StyleName(uint8_t style) {
    switch (style) {
        case bjRandomly:
            return "randomly";
        case bjIncreasingly:
            return "increasingly";
        default:
            return "strictly";
    }
}

TBlackjackAIMemory& Mem() {
    return BlackjackSt().ai;
}

bool SameCard(TKarte a, TKarte b) {
    return a.rank == b.rank && a.suit == b.suit;
}
}  // namespace

// Low cards leaving the shoe raise the count, tens and aces lower it. In 17 und 4 jack, queen and
// king are worth 2 to 4 and so count +1.
int BlackjackCountValue(TKarte card, bool variant) {
    if (card.rank == rkSeven || card.rank == rkEight || card.rank == rkNine)
        return 0;
    return BlackjackCardValue(card, variant) < 10 ? 1 : -1;
}

// Has to go with a new shoe: the count and the seen list describe cards gone from the current one,
// and shoeSize is where the draw estimate starts. Each seat also gets a new betting style (a draw
// up to 50 strictly, 51 to 80 increasingly, above that randomly) and a new allowance of zero bets.
void BlackjackAIReset(int shoeSize) {
    TBlackjackAIMemory& m = Mem();
    Trace("### bjKIInitDeck ###");
    m.runningCount = 0;
    m.seenCount = 0;
    m.seen.clear();
    m.shoeSize = shoeSize;
    for (int s = 1; s <= BlackjackPlayerCount(); ++s) {
        m.allowance[s] = static_cast<uint8_t>(Random(4));
        const int c = Random(100);
        m.style[s] = c > 80 ? bjRandomly : c <= 50 ? bjStrictly : bjIncreasingly;
        Trace("Player: " + std::to_string(s) + " bets now " + StyleName(m.style[s]));
    }
}

// The seat is ignored: all computer players share one count, fed by face-up cards only.
void BlackjackAICardSeen(int kind, bool faceUp, TKarte card, int) {
    if (kind == bjSeenOther || kind == bjSeenCollected || !faceUp)
        return;
    TBlackjackAIMemory& m = Mem();
    // A full list stops growing; the count goes on.
    if (static_cast<int>(m.seen.size()) < kBlackjackSeenMax)
        m.seen.push_back(card);
    ++m.seenCount;
    m.runningCount += BlackjackCountValue(card, BlackjackSt().variant != 0);
}

int BlackjackAIBetSize(int seat, int minBet, int maxBet, int stack, int gamesPlayed) {
    TBlackjackAIMemory& m = Mem();
    const int s = std::clamp(seat, 1, kBlackjackAISeats);
    const int c = m.runningCount;
    // At least 2, so that a positive count still raises the bet when the minimum is 0 or 1.
    const int64_t unit = std::max(minBet, 2);
    int64_t bet = minBet;
    switch (m.style[s]) {
        case bjStrictly:
            bet = c > 0 ? unit * c : minBet;
            break;
        case bjIncreasingly: {
            // About half the time the bet grows with the games played: after 4 games b is 8, and a
            // count of 3 with a minimum of 4 makes 8 + 12 = 20, before the limits.
            const int b = RandomReal() < 0.5 ? std::min(2 * gamesPlayed, 12) : 0;
            bet = c > 0 ? b + unit * c : int64_t{b} + minBet;
            break;
        }
        default: {
            // An empty range (the maximum equal to the minimum) draws 0.
            const int64_t range = int64_t{maxBet} - minBet;
            const int r = range > 0 ? Random(static_cast<int>(std::min<int64_t>(range, INT32_MAX))) : 0;
            // Gives an even bet from 2 to 10: r = 20 with a minimum of 4 is 24 / 8 * 2 = 6.
            bet = std::max<int64_t>(std::min<int64_t>(((r + int64_t{minBet}) / 8) * 2, 10), 2);
            break;
        }
    }
    int clamped = BlackjackClampBetTo(static_cast<int>(std::clamp<int64_t>(bet, 0, INT32_MAX)), minBet, maxBet, stack);
    // Only a real bet of 0 uses up allowance; -1, a stack below the minimum, does not. The zero
    // bet that takes the last allowance is itself replaced by the forced bet below.
    if (clamped == 0 && m.allowance[s] > 0)
        --m.allowance[s];
    if (m.allowance[s] < 1) {
        Trace("Player : " + std::to_string(seat) + " should not bet 0 again");
        // The forced bet keeps to the limits and the stack like every other.
        clamped = BlackjackClampBetTo(2, minBet, maxBet, stack);
        m.allowance[s] = static_cast<uint8_t>(Random(4));
    }
    clamped = std::max(clamped, 0);
    Trace("Player : " + std::to_string(seat) + " bets " + std::to_string(clamped) +
          ". DeckCount was: " + std::to_string(c));
    return clamped;
}

bool BlackjackAIDoubleDecision(int level, int t, int u) {
    if (level <= 1)
        return RandomReal() < 0.5;
    return (t == 9 && u <= 6) || (t == 10 && u <= 9) || t == 11;
}

int BlackjackAIDrawLimit(int u) {
    static const int kLimit[10] = {13, 13, 12, 12, 12, 17, 17, 17, 17, 17};
    // Totals below the limit draw: 12 draws against a 2 or 3, stands against 4 to 6, and against 7
    // or more drawing goes on up to 16.
    return kLimit[std::clamp(u, 2, 11) - 2];
}

bool BlackjackAIDrawByCount(int seat, int t, const std::vector<TKarte>& own, int decks, bool variant, double* share) {
    const TBlackjackAIMemory& m = Mem();
    // The lowest card value that busts. Holding a ten and a five from one 52-card pack with
    // nothing else seen, p is 7: 27 of the 50 unseen cards bust, 0.54, so the seat draws. With a
    // ten and a six it is 30 of 50, and 0.6 already stands.
    const int p = 22 - t;
    int unseen = m.shoeSize, busting = 0;
    const int ranks = variant ? rkAce : rkSix;
    for (int d = 1; d <= decks; ++d)
        for (int rank = 1; rank <= ranks; ++rank)
            for (int suit = 1; suit <= 4; ++suit) {
                const TKarte k = makek(rank, suit);
                auto same = [k](TKarte o) { return SameCard(o, k); };
                const bool seen =
                    std::any_of(m.seen.begin(), m.seen.end(), same) || std::any_of(own.begin(), own.end(), same);
                if (BlackjackCardValue(k, variant, true) >= p && !seen)
                    ++busting;
                if (seen)
                    --unseen;
            }
    // With no unseen card left there is nothing to estimate: stand.
    const double q = unseen > 0 ? static_cast<double>(busting) / unseen : 1.0;
    if (share)
        *share = q;
    char pct[32];
    std::snprintf(pct, sizeof pct, "%.2f", q * 100);
    Trace("");
    Trace("Player " + std::to_string(seat) + " decides whether to draw ...");
    Trace("Points to bust " + std::to_string(p) + ". Points: " + std::to_string(t) + "/" + std::to_string(t));
    Trace("Player concludes he would bust with " + std::to_string(busting) + " of " + std::to_string(unseen) +
          " cards. That is " + pct + " percent.");
    const bool draw = q < 0.6;
    Trace(draw ? "Player decides to draw a card." : "Player decides to stand.");
    return draw;
}

bool BlackjackAIDrawDecision(int seat, int level, int t, int u, const std::vector<TKarte>& own) {
    if (t == 21)
        return false;
    if (level <= 1)
        return t < 16 && RandomReal() < 0.5;
    if (level == 2)
        return t < BlackjackAIDrawLimit(u);
    return BlackjackAIDrawByCount(seat, t, own, BlackjackSt().opt.decks, BlackjackSt().variant != 0);
}

// Here t is the seat's total, h the dealer's and n the player count. The differences are signed,
// so a win over a bust dealer (18 against 25) lands in the narrow-win branch. On a loss the first
// number drops by 2 per player: with n = 3, 86 becomes 80.
TBlackjackComment BlackjackAIResultMood(int result, int t, int h, int n) {
    if (result > 0) {
        if (t == 21)
            return {84, 3};
        return t - h > 2 ? TBlackjackComment{80, 1} : TBlackjackComment{82, 2};
    }
    if (result < 0) {
        if (t == 21)
            return {86 - 2 * n, -3};
        return h - t > 1 ? TBlackjackComment{82 - 2 * n, -1} : TBlackjackComment{84 - 2 * n, -2};
    }
    return {84, -2};
}

namespace {
// Callers pass the mood before the code, SayComment takes them the other way round.
void Comment(int seat, int kind, int mood, int code) {
    if (TSoundContainer* c = SoundContainer())
        c->SayComment(seat, kind, code, 0, mood);
}
// The value of the dealer's first card, the one every player sees.
int DealerUpCard() {
    const std::vector<TKarte> cards = BlackjackSeatCards(BlackjackDealerSeat());
    return cards.empty() ? 10 : BlackjackCardValue(cards.front(), BlackjackSt().variant != 0);
}
}  // namespace

void BlackjackAIResultComment(int seat) {
    const TBlackjackState& st = BlackjackSt();
    if (seat == 1 || seat == st.dealer || seat < 1 || seat > kBlackjackMaxSeats)
        return;
    const TBlackjackComment c = BlackjackAIResultMood(st.work[seat].result, BlackjackHandValue(seat, -1),
                                                      st.dealerFinal, BlackjackPlayerCount());
    Comment(seat, 0, c.mood, c.code);
}

namespace blackjackki {
// Answers the one question now open for the current seat, or does nothing when no answer is
// awaited or the prompt is of another kind. The hand value and the dealer's first card drive the
// choice.
void AIMove() {
    TGameState& gs = cg.gs;
    const int seat = gs.akspieler;
    if (seat < 1 || seat > kBlackjackMaxSeats || gs.promptState != psAwaiting)
        return;
    TBlackjackState& st = BlackjackSt();
    const TPromptRecord& q = gs.prompt;
    if (q.code == kBlackjackPromptBet) {
        const int bet = BlackjackAIBetSize(seat, st.opt.minBet, st.opt.maxBet, ChipStackTotal(seat), gs.roundCounter);
        // Must be stored before the submit: the answer carries only a code, not the amount.
        st.proposedBet = bet;
        if (bet == st.opt.maxBet)
            Comment(seat, 3, 82, 11);
        cg.SubmitMove(mkAnswer, 0, q.answerCount >= 1 ? q.codes[1] : 0, nullptr, false, false);
        return;
    }
    if (q.code != kBlackjackPromptPlay && q.code != kAnswerDouble)
        return;
    const int t = BlackjackHandValue(seat, -1);
    const int level = std::clamp<int>(gs.setup[seat].level, 1, 3);
    char answer = kAnswerNoCard;
    // Doubling is considered only when the prompt offers it as its first answer (codes is read
    // from 1), so the rules for it are not checked again here.
    if (q.answerCount >= 1 && q.codes[1] == kAnswerDouble && BlackjackAIDoubleDecision(level, t, DealerUpCard())) {
        answer = kAnswerDouble;
        Trace("Player " + std::to_string(seat) + " doubles his bet! Points " + std::to_string(t) + "/" +
              std::to_string(t));
    } else if (BlackjackAIDrawDecision(seat, level, t, DealerUpCard(), BlackjackSeatCards(seat))) {
        answer = kAnswerCard;
    } else if (t == 21) {
        Comment(seat, 0, 85, 3);
    }
    if (RandomReal() < 0.55) {
        if (t >= 12 && t <= 14)
            Comment(seat, 3, 84, 25);
        else if (answer == kAnswerNoCard && t >= 12 && t <= 15)
            Comment(seat, 3, 80, 23);
        else if (answer == kAnswerCard && t >= 12 && t <= 13)
            Comment(seat, 3, 75, 24);
    }
    // Submitted last, so the remarks above speak of the total before any card is drawn.
    cg.SubmitMove(mkAnswer, 0, answer, nullptr, false, false);
}
}  // namespace blackjackki
