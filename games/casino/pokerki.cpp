#include "games/casino/pokerki.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>

#include "core/controller.h"
#include "core/devtexts.h"
#include "core/percent.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/poker_cases.h"
#include "games/casino/poker_eval.h"
#include "games/casino/poker_win.h"

namespace poker {

TPokerAIServices& PokerAIServices() {
    static TPokerAIServices s;
    return s;
}

namespace {

// Reals become integers to the nearest, halves to the even neighbour.
int Rnd(double v) {
    return static_cast<int>(std::nearbyint(v));
}

int Clamp100(double v) {
    return std::clamp(Rnd(v), 0, 100);
}

double Draw() {
    const TPokerAIServices& s = PokerAIServices();
    return s.RandomReal ? s.RandomReal() : RandomReal();
}

// A whole number lo..hi, both included.
int DrawIn(int lo, int hi) {
    const TPokerAIServices& s = PokerAIServices();
    const int range = hi - lo + 1;
    return lo + (s.Random ? s.Random(range) : Random(range));
}

int32_t Stack(int seat) {
    const TPokerAIServices& s = PokerAIServices();
    return s.Stack ? s.Stack(seat) : ChipStackTotal(seat);
}

TPokerTable& Table() {
    return PokerSt().t;
}

// The minimum bet, never below one chip: every sum the player reads is divided by it.
int32_t MinBet() {
    return std::max<int32_t>(1, Table().minimum);
}

int32_t Bring(int seat) {
    const TPokerTable& t = Table();
    return t.poteinsatz - t.seats[seat].setsum;
}

// The seats of the game, which are the seats at the table whether still playing or not.
int SeatsAtTable() {
    return std::clamp<int>(Table().n, 1, kMaxSeats);
}

void WinChances(int seat, double& a, double& b) {
    const TPokerAIServices& s = PokerAIServices();
    float p1 = 0, p2 = 0;
    const int inHand = PokerSeatsInHand(Table()), atTable = SeatsAtTable();
    if (s.WinChances)
        s.WinChances(seat, inHand, atTable, p1, p2);
    else
        CalcWinProbabilityKept(seat, inHand, atTable, p1, p2);
    a = static_cast<double>(p1) * 100;
    b = static_cast<double>(p2) * 100;
}

double WinChance(int seat, int n) {
    const TPokerAIServices& s = PokerAIServices();
    return static_cast<double>(s.WinChance ? s.WinChance(seat, n, false) : CalcWinProbability(seat, n, false)) * 100;
}

// The action of the nearest case; with no memory, an empty memory's answer.
int16_t NearestAction(const TPokerSituation& situation) {
    const TPokerAIServices& s = PokerAIServices();
    if (s.Nearest)
        return s.Nearest(situation);
    tClusterer* memory = CaseMemory();
    return memory ? memory->Nearest(situation) : 0;
}

// A sum the situation builder found below zero: logged and shown as a notice that does not wait,
// and the decision goes on with the values as they are (a modal box would run nested frames in the
// middle of the computer's move).
void NegativeSum(const std::string& what) {
    PokerFault("ACHTUNG! Fehler: Negative " + what + ".b bei Spieler " + std::to_string(Table().seatOnTurn));
}

// The calm of the betting, 100 with nobody pressing: lowered by raises, the pot, what is to bring,
// how much of the stack that is and a late position.
int CalmScore(int seat, int32_t stake, int32_t bring, int position) {
    const TPokerTable& t = Table();
    const int32_t m = MinBet();
    int raiseCounts = 0;
    for (int s = 1; s <= t.n; ++s)
        if (s != seat && PokerSeatActive(t, s))
            raiseCounts += t.seats[s].raises;
    int c = 100;
    c -= std::min(30, 5 * PokerOtherRaisers(t, 0) + 3 * raiseCounts);
    c -= std::min<int32_t>(20, t.pot / m);
    c -= std::min<int32_t>(20, std::max<int32_t>(0, 2 * (bring - stake)) + 2 * (bring / m));
    c -= std::min(20, Rnd(bring / (Stack(seat) + 0.01) * 20));
    c -= std::min(10, Rnd(10 - position / 10));
    return c;
}

// The chance the seat judges by: the one against the hand while the betting is calm, the one against
// the table while it is not, blended between.
double BlendedChance(int calm, double a, double b) {
    if (calm <= 10)
        return b - 0.05;
    if (calm <= 20)
        return b;
    if (calm >= 80)
        return a;
    const double t = (calm - 20) / 60.0;
    return a * t + (1 - t) * b;
}

int16_t Cut16(double v) {
    return static_cast<int16_t>(std::clamp(Rnd(v), -32768, 32767));
}

uint8_t Byte(double v) {
    return static_cast<uint8_t>(std::clamp(Rnd(v), 0, 255));
}

// The smallest raise now allowed, in minimum bets.
int32_t SmallestRaise() {
    return (Table().rminimum - 1) / MinBet() + 1;
}

TPokerDecision Raise(int32_t minimumBets) {
    return {pdRaise, paMinimumBets, minimumBets};
}

// A raise level (2 one minimum bet, 3 two, 4 four, 5 ten) as the first raise size that applies and
// that the seat can afford; below that a call, a check or a fold. `limits` caps each size by the
// smallest raise (the pre-flop rules raise no more than 20 minimum bets).
TPokerDecision RaiseByLevel(int seat, int level, bool limits, uint8_t callKind) {
    const TPokerTable& t = Table();
    const int32_t m = MinBet(), k = SmallestRaise();
    static const struct {
        int level;
        int32_t size, limit;
    } kSizes[] = {{5, 10, 20}, {4, 4, 8}, {3, 2, 4}, {2, 1, 2}};
    for (const auto& r : kSizes) {
        if (level < r.level || (limits && k > r.limit))
            continue;
        const int32_t size = std::max(k, r.size);
        if (PokerCanAfford(seat, m * size))
            return Raise(size);
    }
    if (level >= 1 && PokerCanAfford(seat, 0))
        return {callKind, paNone, 0};
    if (t.seats[seat].setsum == t.poteinsatz)
        return {pdCallOrCheck, paNone, 0};
    return {pdFold, paNone, 0};
}

// The chips the seat keeps after the decision (raises in minimum bets or chips as the decision says).
int32_t ChipsLeft(int seat, const TPokerDecision& d) {
    const int32_t stack = Stack(seat), bring = Bring(seat);
    switch (d.kind) {
        case pdRaise:
            return stack - bring - (d.amountKind == paMinimumBets ? d.amount * MinBet() : d.amount);
        case pdCallOrCheck:
        case pdCall:
            return stack - bring;
        case pdFold:
            return stack;
        default:
            return 0;
    }
}

double Percent(uint8_t byte) {
    return byte / 2.55;
}

bool PostFlop() {
    return Table().stage >= pbFlop;
}

void Trace(const std::string& line) {
    AITraceText() += "\n\r" + line;
}

// The end every decision passes: a raise against seats that are all all-in is a call; from the flop
// on a fold with a fair chance and something to gain is a call; amounts become chips within the
// limits; a big call with a gain too small is a fold; a remainder too small to play is all-in.
void CommonTail(int seat, const TPokerSituation& sit, TPokerDecision& d) {
    const TPokerTable& t = Table();
    const TPokerSeat& p = t.seats[seat];
    const int32_t m = MinBet();
    const double win = Percent(sit.Win), winHand = Percent(sit.WinHand);
    if (PokerOthersAllIn(t, seat) && d.kind == pdRaise)
        d = {pdCall, paNone, 0};
    if (PostFlop() && d.kind == pdFold && PokerCanAfford(seat, 0)) {
        const int v = 3 * PokerOtherRaisers(t, seat) - 4 + t.raisesInHand;
        static const struct {
            int32_t gainMinBets;  // the row holds only with a gain of at least so many minimum bets
            bool anyGain;
            int win, winWithHand, handByte;
        } kRows[] = {{0, true, 44, 36, 49}, {-10, false, 40, 32, 46}, {-4, false, 36, 30, 43},
                     {-2, false, 22, 18, 36}, {-1, false, 18, 15, 28}, {0, false, 11, 8, 25}};
        for (const auto& r : kRows) {
            if (!r.anyGain && sit.Gain < r.gainMinBets * m)
                continue;
            if (win >= v + r.win || (win >= v + r.winWithHand && sit.WinHand >= r.handByte)) {
                d = {pdCall, paNone, 0};
                break;
            }
        }
        if (d.kind == pdFold && (sit.Win / 255.0 * 100 >= 70 || sit.WinTable / 255.0 * 100 >= 60))
            d = {pdCall, paNone, 0};
    }
    if (d.kind == pdRaise && d.amountKind == paMinimumBets)
        d = {pdRaise, paChips, d.amount * m};
    if (d.kind == pdAllIn && !p.mayAllIn)
        d = p.mayRaise ? TPokerDecision{pdRaise, paChips, t.raiseMaximum} : TPokerDecision{pdCall, paNone, 0};
    if (d.kind == pdRaise)
        d.amount = std::min(d.amount, t.raiseMaximum);
    if (t.splitLimit && d.kind == pdRaise && !p.mayRaise)
        d = {pdCall, paNone, 0};
    if (sit.Gain <= m && sit.BringSum * m + p.setsum >= t.startCredit / 4 && sit.BringSum >= 3 &&
        (d.kind == pdRaise || d.kind == pdCall || d.kind == pdCallOrCheck) && !(win > 48 && winHand > 68))
        d = {pdFold, paNone, 0};
    const int32_t left = ChipsLeft(seat, d);
    const bool blindsRise = t.blindInterval > 0 && (t.gamesPlayed + 1) % t.blindInterval == 0;
    if (d.kind != pdAllIn && p.mayAllIn && ((left > 0 && left < m) || (left > 0 && left < 2 * m && blindsRise)))
        d = {pdAllIn, paNone, 0};
}

void DecidePreflop(int seat, TPokerDecision& d) {
    const TPokerTable& t = Table();
    const int32_t m = MinBet();
    PokerPreflopRules(seat, d);
    TPokerSituation sit;
    PokerSituation(seat, sit);
    const double win = Percent(sit.Win);
    if (t.raisesInHand > 0 && d.kind == pdFold &&
        ((sit.Gain >= 1 && win >= 48) || (sit.Gain >= m && win >= 38) || (sit.Gain >= 2 * m && win >= 28)) &&
        PokerCanAfford(seat, 0))
        d = {pdCall, paNone, 0};
    CommonTail(seat, sit, d);
}

// The raise ladder and the boost: a strong chance raises the case's action by a random amount, more
// often on later streets and less after many raises.
int LadderAndBoost(const TPokerSituation& sit, int a) {
    const TPokerTable& t = Table();
    const int32_t m = MinBet();
    const double win = Percent(sit.Win), winHand = Percent(sit.WinHand);
    double f = 0;
    if (sit.Gain >= -m)
        f = t.stage == pbFlop ? 0.6 : t.stage == pbTurn ? 0.75 : 1.0;
    if (sit.Gain <= -m)
        f *= 0.35;
    else if (sit.Gain <= -m / 2)
        f *= 0.5;
    else if (sit.Gain < 0)
        f *= 0.6;
    else if (sit.Gain >= m)
        f *= 1.15;
    if (sit.Gain < m / 2)
        f *= 0.85;
    if (!t.splitLimit) {
        const int r = t.raisesInHand;
        f -= r >= 7 ? 0.44 : r == 6 ? 0.32 : r == 5 ? 0.2 : r == 4 ? 0.12 : r == 3 ? 0.06 : 0;
    }
    static const struct {
        double win, winOr, hand, p;
        int lo, hi;
    } kLadder[] = {{68, 62, 76, 0.7, 8, 28}, {63, 56, 72, 0.6, 4, 24}, {58, 50, 65, 0.52, 2, 22},
                   {40, 32, 58, 0.46, 1, 13}, {28, 22, 50, 0.36, 1, 9}};
    for (const auto& row : kLadder) {
        if (!(win >= row.win || (win >= row.winOr && winHand >= row.hand)))
            continue;
        if (Draw() < f * row.p)
            a += DrawIn(row.lo, row.hi);
        break;
    }
    double g = 1;
    if (t.stage == pbFlop)
        g *= 0.75;
    if (t.stage == pbRiver)
        g *= 1.25;
    if (sit.Win >= 43 && sit.WinHand >= 53 && a >= 1) {
        const double p = (m > 200 ? 0.2 : 0.3) * g;
        if (Draw() < p)
            a *= 2;
        else if (Draw() < p)
            a += DrawIn(1, 6);
        else if (Draw() < p)
            a += DrawIn(0, 4);
    }
    return a;
}

void DecidePostflop(int seat, TPokerDecision& d) {
    const TPokerTable& t = Table();
    const int32_t m = MinBet();
    TPokerSituation sit;
    PokerSituation(seat, sit);
    Trace("Nr" + std::to_string(seat) + " - E:" + formatpercent(sit.Gain, 1000, 2) +
          ", Win:" + formatpercent(sit.Win * 10, 1000, 2));
    int a = NearestAction(sit);
    const int level = GetSeatAILevel(seat);
    if (level == 1 && a > 1 && Draw() < 0.8)
        a = a == 100 ? 4 + DrawIn(0, 7) : Rnd(a * 0.5);
    if (a == -10) {
        PokerFallbackRules(seat, d);
    } else {
        a = LadderAndBoost(sit, a);
        const int32_t k = SmallestRaise();
        if (!PokerCanAfford(seat, 0) && (a >= -1 || sit.Gain >= 0))
            a = 100;
        if (level == 1 && a >= 1 && Draw() < 0.4)
            a = -1;
        const int32_t n = std::max<int32_t>(k, a);
        // The memory's 100 stands for all-in or a bet of 100 minimum bets or more; a label the ladder
        // or the boost lifted to 100 or above is all-in too, not a raise the seat may not afford,
        // which would end in a fold.
        if (a >= 100)
            d = {pdAllIn, paNone, 0};
        else if (a >= 0 && PokerCanAfford(seat, m * n))
            d = Raise(n);
        else if (a == -1 && PokerCanAfford(seat, 0))
            d = {pdCall, paNone, 0};
        else if (t.seats[seat].setsum == t.poteinsatz)
            d = {pdCallOrCheck, paNone, 0};
        else
            d = {pdFold, paNone, 0};
    }
    if ((d.kind == pdRaise || d.kind == pdCall || d.kind == pdCallOrCheck || d.kind == pdFold) &&
        ChipsLeft(seat, d) < m)
        d = {pdAllIn, paNone, 0};
    CommonTail(seat, sit, d);
}

}  // namespace

int PokerAggression() {
    const TPokerTable& t = Table();
    const int x = t.activityIndex;
    static const struct {
        int upTo, offset;
    } kSteps[] = {{20, -2},  {60, -1},  {90, 0},   {150, 2},  {200, 4},  {250, 6},
                  {300, 8},  {400, 10}, {500, 12}, {600, 14}, {700, 15}, {800, 17}};
    int a = 18;
    for (const auto& s : kSteps)
        if (x <= s.upTo) {
            a = s.offset;
            break;
        }
    const TResultServices& rs = ResultServices();
    int n = 0;
    for (int s = 2; s <= t.n; ++s)
        n += (!rs.NetSeatPresent || rs.NetSeatPresent(s)) && PokerSeatActive(t, s);
    if (n >= 4)
        a = Rnd(a * 0.6);
    else if (n == 3)
        a = Rnd(a * 0.8);
    else if (n == 2)
        a = Rnd(a * 0.9);
    if (!PokerSeatActive(t, 1))
        a = Rnd(a * 0.3);
    if (SeatsAtTable() == 2)
        a = Rnd(a * 0.6);
    else if (SeatsAtTable() == 3)
        a = Rnd(a * 0.8);
    return a;
}

bool PokerCanAfford(int seat, int32_t extra) {
    return Stack(seat) >= Bring(seat) + extra;
}

void PokerSituation(int seat, TPokerSituation& out) {
    TPokerTable& t = Table();
    const int32_t m = MinBet();
    const int inHand = PokerSeatsInHand(t);
    const int position = Rnd((PokerSt().roundSetUp - 1) * 100.0 / SeatsAtTable());
    const int32_t stake = t.seats[seat].setsum, pot = t.pot, bring = Bring(seat);
    if (bring < 0)
        NegativeSum("A_BRING");
    double a = 0, b = 0;
    WinChances(seat, a, b);
    switch (GetSeatAILevel(seat)) {
        case 2: {
            const int r = DrawIn(-15, 12);
            a = Clamp100(a + r);
            b = Clamp100(b + r);
            break;
        }
        case 1: {
            int r = 0;
            if (Draw() < 0.6)
                r = DrawIn(-35, 26);
            if (a < 21)
                r += 11;
            if (a > 69)
                r -= 16;
            if (a > 50)
                r -= 5;
            r -= 10;
            a = Clamp100(a + r);
            b = Clamp100(b + r);
            break;
        }
        default: {
            int r = -7 + PokerAggression();
            const int k = cg.gs.step / 2 + 1 + inHand;
            if (k >= 8)
                r -= 2;
            else if (k == 6)
                r += 2;
            else if (k <= 5)
                r += 4;
            if (a < 95) {
                a = Clamp100(a + r);
                b = std::max(0, std::min<int>(Rnd(b + r), static_cast<int>(a)));
            }
            break;
        }
    }
    const int calm = CalmScore(seat, stake, bring, position);
    const double w = BlendedChance(calm, a, b);
    out = TPokerSituation();
    out.Win = Byte(w * 255 / 100);
    out.WinHand = Byte(a * 255 / 100);
    out.WinTable = Byte(b * 255 / 100);
    const int32_t setSum = stake / m, bringSum = bring / m;
    if (setSum < 0)
        NegativeSum("SetSum");
    if (bringSum < 0)
        NegativeSum("BringSum");
    out.PotSum = static_cast<int16_t>(std::min<int32_t>(200, pot / m));
    out.SetSum = static_cast<int16_t>(std::min<int32_t>(200, setSum));
    out.BringSum = static_cast<int16_t>(std::min<int32_t>(200, std::max<int32_t>(-32768, bringSum)));
    const int stage = t.stage == pbRiver ? 6 : t.stage == pbTurn ? 4 : t.stage == pbFlop ? 3 : 0;
    out.Stage = static_cast<uint8_t>(stage + (bring >= 0 ? 10 : 0));
    out.Calm = Byte(std::min(255.0, calm / 100.0 * 255));
    const double wr = w / 100;
    out.Gain = Cut16(wr * pot - (1 - wr) * bring);
    out.TableGain = Cut16(m * ((inHand - 1) * wr * 0.5 - (1 - wr)));
    out.Seat = static_cast<uint8_t>(seat);
    if (seat >= 1 && seat <= kMaxSeats) {
        t.seats[seat].gain = out.Gain;
        t.seats[seat].winValue = static_cast<float>(Percent(out.Win));
    }
}

void tClusterer::GetSituation(int seat, TPokerSituation& out) const {
    PokerSituation(seat, out);
}

void PokerDecide(int seat, TPokerDecision& d) {
    d = TPokerDecision();
    if (seat < 1 || seat > Table().n)
        return;
    if (PostFlop())
        DecidePostflop(seat, d);
    else
        DecidePreflop(seat, d);
}

void PokerPreflopRules(int seat, TPokerDecision& d) {
    const TPokerTable& t = Table();
    const int32_t m = MinBet();
    const TPokerSeat& p = t.seats[seat];
    const int inHand = PokerSeatsInHand(t);
    const int position = Rnd(PokerSt().roundSetUp * 100.0 / SeatsAtTable());
    double a = 0, b = 0;
    WinChances(seat, a, b);
    const int level = GetSeatAILevel(seat);
    if (level == 2) {
        const int r = DrawIn(-10, 7);
        a = Clamp100(a + r);
        b = Clamp100(b + r);
    } else if (level == 1) {
        int r = 0;
        if (a > 50)
            r -= 5;
        if (a < 20)
            r += 9;
        if (a > 70)
            r -= 14;
        if (Draw() < 0.6)
            r = DrawIn(-33, 22);
        r -= 4;
        a = Clamp100(a + r);
        b = Clamp100(b + r);
    } else {
        const int aggression = PokerAggression();
        if (!t.splitLimit)
            a = Clamp100(a - 6 + aggression);
        const int r3 = -7 + (t.splitLimit ? 0 : aggression);
        b = std::max(0, std::min<int>(Rnd(b + r3), Rnd(a)));
    }
    const double w = (a + b) / 2;
    double q = 0, o = 1.1;
    if (level == 3)
        q = seat == 1 || seat == 5 ? 0.02 : 0.08;
    if (level == 1) {
        o = 0.45;
        q = -0.08;
    }
    const bool raised = t.raisesInHand > 0;
    int level0;
    if (raised || t.somebodyAllIn) {
        if (b < 48 && a < 50 && (a < 45 || Bring(seat) > m))
            level0 = 0;
        else if (t.somebodyAllIn && Bring(seat) >= Stack(seat) && a >= 50 && (PokerAllInCount(t) == 1 || a >= 60))
            level0 = 6;
        else
            level0 = 1;
    } else if (position > 69 || inHand <= 2) {
        level0 = w >= 22 + 22 * q ? 1 : 0;
    } else if (position > 49 || inHand <= 3) {
        level0 = a < 29 + 29 * q ? (p.smallBlind && a >= 19 + 19 * q ? 1 : 0) : 1;
    } else {
        level0 = w < 32 + 32 * q && a < 42 + 42 * q ? 0 : 1;
    }
    int L = level0;
    const double v = 3 * PokerOtherRaisers(t, seat) - 2;
    // Which ladder row holds: 1..5, 0 none.
    int row = 0;
    if (w >= v + 75 || (w >= v + 70 && a >= v + 80))
        row = 1;
    else if (w >= v + 70 || (w >= v + 64 && a >= v + 75))
        row = 2;
    else if (w >= v + 60 || (w >= v + 53 && a >= v + 65))
        row = 3;
    else if (w >= v + 48 || (w >= v + 43 && a >= v + 56))
        row = 4;
    else if (w >= v + 40 || (w >= v + 35 && a >= v + 52))
        row = 5;
    struct TTry {
        double p;
        int level;
    };
    static const TTry kAfterRaise[5][4] = {{{0.15, 6}, {0.21, 4}, {0.32, 3}, {0.43, 2}},
                                           {{0.05, 6}, {0.2, 4}, {0.3, 3}, {0.4, 2}},
                                           {{0.1, 4}, {0.2, 3}, {0.3, 2}, {0, 0}},
                                           {{0.1, 4}, {0.15, 3}, {0.3, 2}, {0, 0}},
                                           {{0.1, 3}, {0.2, 2}, {0, 0}, {0, 0}}};
    static const TTry kOpen[5][4] = {{{0.15, 4}, {0.21, 2}, {0.32, 2}, {0.43, 1}},
                                     {{0.05, 4}, {0.2, 3}, {0.3, 2}, {0.4, 1}},
                                     {{0.1, 5}, {0.2, 4}, {0.3, 3}, {0, 0}},
                                     {{0.18, 6}, {0.2, 5}, {0.3, 4}, {0, 0}},
                                     {{0.1, 5}, {0.2, 4}, {0, 0}, {0, 0}}};
    // With raises in the hand, rows 3 to 5 of the open ladder use these factors (two or more, one).
    static const double kOpenFactor[5][2] = {{0, 0}, {0, 0}, {0.2, 0.5}, {0.1, 0.3}, {0, 0.2}};
    const bool afterRaise = raised && Draw() < 0.7;
    if (row > 0) {
        const TTry* tries = afterRaise ? kAfterRaise[row - 1] : kOpen[row - 1];
        double factor = o;
        if (!afterRaise && row >= 3 && raised)
            factor = kOpenFactor[row - 1][t.raisesInHand >= 2 ? 0 : 1];
        for (int i = 0; i < 4 && tries[i].level > 0; ++i)
            if (Draw() < tries[i].p * factor) {
                L = tries[i].level;
                break;
            }
    }
    L = std::min(L, 6);
    if (level == 1 && L > 1 && Draw() < 0.3)
        L = 1;
    if (L > 5) {
        d = {pdAllIn, paNone, 0};
        return;
    }
    d = RaiseByLevel(seat, L, true, pdCall);
}

void PokerFallbackRules(int seat, TPokerDecision& d) {
    const TPokerTable& t = Table();
    const int32_t m = MinBet();
    const TPokerSeat& p = t.seats[seat];
    const int c = PokerSeatsInHand(t), T = SeatsAtTable();
    const int position = Rnd(PokerSt().roundSetUp * 100.0 / SeatsAtTable());
    const int32_t b = Bring(seat);
    const double a = WinChance(seat, c), bt = WinChance(seat, T);
    double w = (a + bt) / 2;
    int L = 0;
    if (TablePile(kBoard).anzahl == 0) {
        if (t.raisesInHand > 0 || t.somebodyAllIn) {
            L = bt >= 48 || a >= 50 || (a >= 45 && b <= m) ? 1 : 0;
            if (L == 1 && t.somebodyAllIn && Stack(seat) <= b &&
                ((a >= 50 && PokerAllInCount(t) == 1) || a >= 60))
                L = 6;
        } else if (position >= 70 || c <= 2) {
            L = w >= 22 ? 1 : 0;
        } else if (position >= 50 || c <= 3) {
            L = a >= 30 || (p.smallBlind && a >= 20) ? 1 : 0;
        } else {
            L = w >= 30 || a >= 40 ? 1 : 0;
        }
        if (w >= 72) {
            if (Draw() < 0.18)
                L = 3;
            if (Draw() < 0.18)
                L = 2;
        } else if (w >= 60) {
            if (Draw() < 0.1)
                L = 3;
            if (Draw() < 0.2)
                L = 2;
        } else if (w >= 40) {
            if (Draw() < 0.18)
                L = 2;
        }
    } else {
        const int calm = CalmScore(seat, p.setsum, b, position);
        w = BlendedChance(calm, a, bt);
        L = w >= 95 ? 6 : w >= 90 ? 5 : w >= 80 ? 4 : w >= 72 ? 3 : w >= 65 ? 2 : w >= 50 ? 1 : 0;
        if (PokerOtherRaisers(t, 0) == 0) {
            if (w >= 30 && b <= m)
                L = 1;
            if (w >= 40 && b <= 2 * m)
                L = 1;
        }
        if (L >= 2) {
            if (t.stage == pbFlop) {
                if (100 * Draw() > 0.6 * w)
                    L = 1;
                if (100 * Draw() > 0.7 * w)
                    L -= 1;
            }
            if (calm >= 70 && w >= 60) {
                for (int add : {3, 2, 1})
                    if (Draw() > 0.2)
                        L += add;
            } else if (calm >= 50 && w >= 40) {
                for (int add : {2, 1})
                    if (Draw() > 0.2)
                        L += add;
            } else if (calm >= 30 && w >= 20) {
                if (Draw() > 0.2)
                    L += 1;
            }
        }
        if (L >= 2 && Draw() < 0.1)
            L -= 1;
        if (Draw() < 0.3)
            L = 1;
    }
    if (t.stage == pbTurn) {
        L = w >= 90 ? 6 : w >= 84 ? 5 : w >= 75 ? 4 : w >= 68 ? 3 : w >= 60 ? 2 : w >= 50 ? 1 : 0;
        if (L >= 2) {
            if (Draw() < 0.12)
                L -= 1;
            if (Draw() > 0.1)
                L += 2;
            else if (Draw() > 0.2)
                L += 1;
        } else if (Draw() > 0.1) {
            L += 1;
        }
    }
    L = std::min(L, 6);
    Trace("Nr" + std::to_string(seat) + " - G:" + std::to_string(L) + ", Win:" + formatpercent(Rnd(w * 10), 1000, 2));
    if (TQLXApplication* app = QLXApp())
        app->SetInfoText(AITraceText());
    if (L == 6) {
        d = {pdAllIn, paNone, 0};
        return;
    }
    d = RaiseByLevel(seat, L, false, pdCallOrCheck);
}

void DecisionMove(const TPokerDecision& d, int& code, int32_t& value) {
    const TPokerTable& t = Table();
    const int seat = t.seatOnTurn;
    const bool valid = seat >= 1 && seat <= kMaxSeats;
    const TPokerSeat none;
    const TPokerSeat& p = valid ? t.seats[seat] : none;
    const int callCode = p.setsum < t.poteinsatz ? mvCall : mvCheck;
    value = 0;
    if (d.kind == pdRaise && d.amount > 0 && d.amountKind != paNone) {
        code = mvRaise;
        value = d.amountKind == paChips ? d.amount : d.amountKind == paMinimumBets ? d.amount * MinBet() : 0;
    } else if (d.kind == pdFold) {
        code = mvFold;
    } else if (d.kind == pdAllIn) {
        code = mvAllIn;
    } else {
        code = callCode;
    }
    // Only a control the prompt offers is answered (the rules would refuse the move and ask again):
    // a raise the seat may not make is a call, a call it cannot pay is all-in, an all-in it may not
    // make is a call; what is left is a fold.
    if (code == mvRaise && !p.mayRaise)
        code = callCode;
    if (code == callCode && !p.mayCall)
        code = mvAllIn;
    if (code == mvAllIn && !p.mayAllIn)
        code = p.mayCall ? callCode : mvFold;
    if (code != mvRaise)
        value = code == mvAllIn ? 1 : 0;
}

void AIMove() {
    TGameState& gs = cg.gs;
    if (gs.promptState != psAwaiting || gs.prompt.code != kPromptBet)
        return;
    const TPokerTable& t = Table();
    const int seat = t.seatOnTurn;
    TPokerDecision d;
    PokerDecide(seat, d);
    int code = mvFold;
    int32_t value = 0;
    DecisionMove(d, code, value);
    // The table talk: now and then a big raise is commented on.
    const int inHand = PokerSeatsInHand(t);
    const int32_t m = MinBet();
    // Only a raise carries a value of two minimum bets or more.
    if (Draw() < 0.2 && inHand >= 2 && (code == mvRaise || code == mvAllIn || (code == mvCall && Draw() < 0.15)) &&
        value >= 2 * m) {
        static const struct {
            int32_t bets;
            int offset;
        } kOffsets[] = {{30, 10}, {25, 8}, {20, 5}, {10, 2}, {8, 0}, {6, -5}, {4, -10}};
        int offset = 0;
        for (const auto& o : kOffsets)
            if (value >= o.bets * m) {
                offset = o.offset;
                break;
            }
        PokerComment(inHand > 2 ? 38 : 37, seat, std::min(100, offset + 85));
    }
    cg.SubmitMove(mkAnswer, value, code, nullptr, false, false);
}

}  // namespace poker

// --- Pre-flop table -----------------------------------------------------------------------------
namespace {

std::array<uint8_t, kPreflopTableBytes> gPreflop{};

void WriteLog(const std::string& text) {
    if (TQLXApplication* app = QLXApp()) {
        try {
            app->WriteProtocol(text);
        } catch (...) {
        }
    }
}

}  // namespace

bool PreflopTable(const std::string& programFolder) {
    std::array<uint8_t, kPreflopTableBytes> bytes{};
    std::ifstream in(programFolder + "/data/pfp.txt", std::ios::binary);
    const bool opened = in.is_open();
    std::streamsize got = 0;
    if (opened) {
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        got = in.gcount();
    }
    if (got != static_cast<std::streamsize>(bytes.size())) {
        // Without the table every computer player would take each starting hand for a sure loss:
        // say so in the log instead of playing on unheard.
        WriteLog(std::string("Poker: data/pfp.txt ") + (opened ? "is short" : "is missing") + " (" +
                 std::to_string(got) + " of " + std::to_string(kPreflopTableBytes) +
                 " bytes): every pre-flop chance reads 0");
        return false;
    }
    gPreflop = bytes;
    return true;
}

const uint8_t* PreflopTableBytes() {
    return gPreflop.data();
}

void ClearPreflopTable() {
    gPreflop.fill(0);
}

int PreflopRankIndex(int rank) {
    // Two to ace in the order of their poker values; the joker and anything else has no row.
    if (rank < 0 || rank >= 16 || rank == rkJoker)
        return 0;
    const int value = PokerCardValue(makek(rank, suClubs));
    return value == 0 ? 0 : value - PokerCardValue(makek(rkTwo, suClubs)) + 1;
}

size_t PreflopByteIndex(int r1, int r2, bool suited, int c) {
    const int count = std::clamp(c, 2, 7);
    return static_cast<size_t>(((r1 - 1) * 13 + (r2 - 1)) * 12 + (suited ? 6 : 0) + (count - 2));
}

double PreflopWinChance(TKarte a, TKarte b, int c) {
    const int r1 = PreflopRankIndex(a.rank), r2 = PreflopRankIndex(b.rank);
    if (r1 == 0 || r2 == 0)
        return 0;
    return gPreflop[PreflopByteIndex(r1, r2, a.suit == b.suit, c)] / 255.0;
}
