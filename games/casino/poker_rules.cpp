/*
 * Plays a poker match by the rules on a table record: blinds, turns, moves, the division of the
 * pot, elimination, scores and options. A hand runs through ChooseBlinds, PostBlinds and
 * SetupBettingRound, and SeatComesOnTurn has to precede ApplyMove because it sets the permissions
 * that raises and all-ins are checked against. The shared measure is the stake: a seat's setsum
 * grows over the whole hand, and poteinsatz is the stake to be matched. Chips leave a stack only
 * through IPokerChips::ToPot; the division writes winnings and refunds into the seats and pays no
 * chips itself. The elimination functions then judge the stacks against the minimum.
 */
#include "games/casino/poker_rules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/cards.h"
#include "framework/qlxprotocol.h"
#include "platform/encoding.h"

namespace poker {

namespace {

// Does nothing and keeps no state, so one object can serve every caller. Deleting answers false,
// so PokerPotResultText never asks it to forget a seat.
class TIdleCaseMemory : public IPokerCaseMemory {
public:
    void AddPending(int, int) override {}
    void CommitPending(int) override {}
    void ForgetSeat(int) override {}
    bool Deleting() const override { return false; }
};

int gFaults = 0;

// Seats are numbered from 1. Both limits are tested, so an n above kMaxSeats does not make a
// higher seat valid.
bool ValidSeat(const TPokerTable& t, int seat) {
    return seat >= 1 && seat <= t.n && seat <= kMaxSeats;
}

// Wraps around the table: with n = 6, forward leads from 5 to 6 and from 6 to 1, backward from 1
// to 6. A start at seat 0 also lands on a real seat. n must not be 0, as forward divides by it.
int StepSeat(const TPokerTable& t, int seat, bool forward) {
    if (forward)
        return seat % t.n + 1;
    return seat <= 1 ? t.n : seat - 1;
}

// Decides whether a walk may stop at the seat. Without strict and outside the betting phase every
// seat qualifies, even one that is out.
bool Qualifies(const TPokerTable& t, int seat, bool inHand, bool strict, bool next) {
    if (!strict && !t.bettingPhase)
        return true;
    const TPokerSeat& s = t.seats[seat];
    if (s.state == ssOut)
        return false;
    if (!inHand)
        return true;
    if (s.state != ssInHand)
        return false;
    // Only a forward-looking walk passes over all-in seats. When all the others in the hand are
    // all-in too, the seat qualifies after all, so the walk still finds a place to stop.
    if (next && s.allIn)
        return PokerOthersAllIn(t, seat);
    return true;
}

int WalkSeats(const TPokerTable& t, int steps, bool inHand, bool strict, bool next) {
    // Next means rising seat numbers when playDirection is 1 and falling ones otherwise; previous
    // is the opposite in both cases.
    const bool forward = next == (t.playDirection == 1);
    int seat = t.seatOnTurn, passed = 0, sinceLast = 0;
    while (passed < steps) {
        seat = StepSeat(t, seat, forward);
        if (Qualifies(t, seat, inHand, strict, next)) {
            ++passed;
            // A full lap of n seats without a match ends the walk at the seat it began from. The
            // starting seat is the last one tried in the first lap, so a lone qualifying seat
            // finds itself.
            sinceLast = 0;
        } else if (++sinceLast >= t.n) {
            PokerFault("Poker: kein passender Platz nach Platz " + std::to_string(t.seatOnTurn));
            return t.seatOnTurn;
        }
    }
    return seat;
}

}  // namespace

IPokerCaseMemory& IdleCaseMemory() {
    // Built on the first call and shared from then on; callers hold a reference and must not
    // delete it.
    static TIdleCaseMemory memory;
    return memory;
}

void PokerFault(const std::string& text) {
    ++gFaults;
    CardToolMessage(text);
}

int PokerFaultCount() {
    // The count covers all tables and nothing here sets it back, so a caller has to compare the
    // values before and after.
    return gFaults;
}

// --- Seat queries -------------------------------------------------------------------------------
bool PokerSeatActive(const TPokerTable& t, int seat) {
    return ValidSeat(t, seat) && t.seats[seat].state == ssInHand;
}

bool PokerSeatInGame(const TPokerTable& t, int seat) {
    return ValidSeat(t, seat) && t.seats[seat].state != ssOut;
}

int PokerSeatsInHand(const TPokerTable& t) {
    int c = 0;
    for (int s = 1; s <= t.n; ++s)
        c += PokerSeatActive(t, s);
    return c;
}

int PokerSeatsInGame(const TPokerTable& t) {
    int c = 0;
    for (int s = 1; s <= t.n; ++s)
        c += PokerSeatInGame(t, s);
    return c;
}

int PokerAllInCount(const TPokerTable& t) {
    int c = 0;
    for (int s = 1; s <= t.n; ++s)
        c += PokerSeatActive(t, s) && t.seats[s].allIn;
    return c;
}

// Counts over the whole hand, since raises is cleared only before the flop. ApplyMove does not
// count a raise that takes the whole stack.
int PokerOtherRaisers(const TPokerTable& t, int seat) {
    int c = 0;
    for (int s = 1; s <= t.n; ++s)
        c += s != seat && PokerSeatActive(t, s) && t.seats[s].raises > 0;
    return c;
}

// Also true when no other seat is in the hand at all. The seat's own all-in state plays no part.
bool PokerOthersAllIn(const TPokerTable& t, int seat) {
    for (int s = 1; s <= t.n; ++s)
        if (s != seat && t.seats[s].state == ssInHand && !t.seats[s].allIn)
            return false;
    return true;
}

int PokerNextSeat(const TPokerTable& t, int steps, bool inHand, bool strict) {
    return WalkSeats(t, steps, inHand, strict, true);
}

int PokerPrevSeat(const TPokerTable& t, int steps, bool inHand, bool strict) {
    return WalkSeats(t, steps, inHand, strict, false);
}

// Folded seats are stepped on as well, because inHand is false. During the betting phase only the
// seats that are out are passed over.
void PokerAdvanceSeat(TPokerTable& t) {
    t.seatOnTurn = t.seatOrderReversed ? PokerPrevSeat(t, 1, false, false)
                                       : PokerNextSeat(t, 1, false, false);
}

int32_t NextMinimumBet(const TPokerTable& t, const IPokerChips& chips) {
    // A rise is due after every blindInterval games: with 7, after games 7, 14 and 21. An interval
    // of 0 or less switches it off.
    if (t.gamesPlayed <= 0 || t.blindInterval <= 0 || t.gamesPlayed % t.blindInterval != 0)
        return t.minimum;
    bool someoneCanPay = false;
    // The minimum stays as it is unless at least one seat in the hand holds twice its amount.
    for (int s = 1; s <= t.n; ++s)
        someoneCanPay |= PokerSeatActive(t, s) && chips.Stack(s) >= 2 * t.minimum;
    if (!someoneCanPay)
        return t.minimum;
    // Doubles up to half the starting credit and then grows by that half. With a credit of 400,
    // 100 becomes 200, 200 becomes 400 and 400 becomes 600.
    const int32_t h = t.startCredit / 2;
    return t.minimum < h ? t.minimum * 2 : t.minimum + h;
}

// Keeps the three amounts in step, so the minimum should be changed through here. With split limit
// a minimum of 10 gives bets of 10 and 20, otherwise both are 10.
void SetMinimum(TPokerTable& t, int32_t minimum) {
    t.minimum = minimum;
    t.smallBet = minimum;
    t.bigBet = t.splitLimit ? 2 * minimum : minimum;
}

// Mode 0 asks whether fewer than two seats in the hand can still bet. Any other mode asks whether
// each seat in the hand has acted and, unless all-in, matched the stake.
bool PokerBettingDone(const TPokerTable& t, int mode) {
    if (mode == 0) {
        int notAllIn = 0;
        for (int s = 1; s <= t.n; ++s)
            notAllIn += PokerSeatActive(t, s) && !t.seats[s].allIn;
        return notAllIn < 2;
    }
    for (int s = 1; s <= t.n; ++s) {
        if (!PokerSeatActive(t, s))
            continue;
        const TPokerSeat& p = t.seats[s];
        if (!p.allIn && p.setsum < t.poteinsatz)
            return false;
        // This test covers all-in seats too: a big blind that went all-in by posting still has
        // laBlind here and keeps the answer false.
        if (p.lastAction == laBlind || p.lastAction == laNoAction)
            return false;
    }
    return true;
}

bool PokerRoundComplete(const TPokerTable& t) {
    if (PokerBettingDone(t, 1))
        return true;
    if (t.bettingRunning != 1)
        return true;
    for (int s = 1; s <= t.n; ++s) {
        // Unlike PokerBettingDone, all-in seats are left out entirely, so a blind that posted its
        // last chips does not hold up the round.
        if (!PokerSeatActive(t, s) || t.seats[s].allIn)
            continue;
        const TPokerSeat& p = t.seats[s];
        if (p.setsum < t.poteinsatz || p.lastAction == laBlind || p.lastAction == laNoAction)
            return false;
    }
    return true;
}

// Reports what it finds and corrects nothing. ApplyMove runs it after each applied move and does
// not use the answer, so a fault shows only in the messages and the count.
bool PokerCheckBets(const TPokerTable& t) {
    bool ok = true;
    for (int s = 1; s <= t.n; ++s) {
        if (!PokerSeatInGame(t, s))
            continue;
        // No seat's stake may exceed poteinsatz, so the difference is never negative in a sound
        // table. Folded seats are checked too, as their stake remains in the pot.
        const int32_t d = t.poteinsatz - t.seats[s].setsum;
        if (d < 0 || d > 10000) {
            PokerFault("ACHTUNG! Inkonsistenz Spieler" + std::to_string(s) +
                       ": poteinsatz-setsum = " + std::to_string(d));
            ok = false;
        }
    }
    if (t.rminimum < 1) {
        PokerFault("ACHTUNG! Inkonsistenz Spieler" + std::to_string(t.seatOnTurn) +
                   ":  rminimum = " + std::to_string(t.rminimum));
        ok = false;
    }
    return ok;
}

// --- A hand -------------------------------------------------------------------------------------
void ChooseBlinds(TPokerTable& t) {
    // PostBlinds does not set poteinsatz, so this has to happen first. The full minimum is to be
    // matched even if the big blind can post only part of it.
    t.poteinsatz = t.minimum;
    // The walks start from seatOnTurn, so it is moved before each step. With four seats in the
    // game and the small blind last at 2, the small blind goes to 3, the dealer to 2 and the big
    // blind to 4.
    t.seatOnTurn = t.smallBlindSeat;
    t.smallBlindSeat = PokerNextSeat(t, 1, false, true);
    t.seatOnTurn = t.smallBlindSeat;
    // With two seats left, the one before the small blind is also the one after it, so dealer and
    // big blind are the same seat.
    t.dealerSeat = PokerPrevSeat(t, 1, false, true);
    t.bigBlindSeat = PokerNextSeat(t, 1, false, true);
    // SeatComesOnTurn steps on before it acts, so play opens with the seat after the big blind.
    t.seatOnTurn = t.bigBlindSeat;
}

void PostBlinds(TPokerTable& t, IPokerChips& chips) {
    t.pot = 0;
    const auto post = [&](int seat, int32_t amount) {
        // A stack smaller than the blind posts all it has, and a negative amount becomes 0.
        amount = std::max(0, std::min(amount, chips.Stack(seat)));
        // The stake is set, not added to, which drops the one from the previous hand. The other
        // seats' stakes are cleared by SetupBettingRound, so both belong to the start of a hand.
        t.seats[seat].setsum = amount;
        chips.ToPot(seat, amount);
        t.pot += amount;
    };
    post(t.bigBlindSeat, t.minimum);
    // If both blinds fall on one seat, only the big one is posted. The half is rounded down: a
    // minimum of 5 gives 2.
    if (t.smallBlindSeat != t.bigBlindSeat)
        post(t.smallBlindSeat, t.minimum / 2);
}

void SetupBettingRound(TPokerTable& t, int stage, const IPokerChips& chips) {
    t.stage = static_cast<uint8_t>(stage);
    t.bettingRunning = 1;
    t.raisesInRound = 0;
    if (stage == pbPreFlop) {
        // The blinds count as an open bet, so the first raise before the flop is recorded as
        // laRaised and not as laBet.
        t.betOpen = 1;
        t.limitBet = t.smallBet;
        t.raiseMaximum = 1000000;
        t.rminimum = t.minimum;
        for (int s = 1; s <= t.n; ++s) {
            TPokerSeat& p = t.seats[s];
            const bool blind = s == t.smallBlindSeat || s == t.bigBlindSeat;
            // The blinds keep the stake PostBlinds has just given them, so that call must come
            // before this one.
            if (!blind)
                p.setsum = 0;
            p.lastAction = blind ? laBlind : laNoAction;
            // A big blind that posted its last chips is all-in from the start; this reads the
            // stack after posting.
            p.allIn = s == t.bigBlindSeat && PokerSeatInGame(t, s) && chips.Stack(s) == 0;
            p.speech.clear();
            p.potWon = 0;
            p.winnings = 0;
            p.refund = 0;
            p.raises = 0;
            p.smallBlind = s == t.smallBlindSeat;
            p.bigBlind = s == t.bigBlindSeat;
        }
        return;
    }
    // Stakes and poteinsatz are not reset for the later rounds. They run on through the hand, and
    // the pot division relies on these totals.
    t.betOpen = 0;
    // The first SeatComesOnTurn steps on from the dealer, so the first seat after it that can act
    // begins.
    t.seatOnTurn = t.dealerSeat;
    t.limitBet = stage == pbFlop ? t.smallBet : t.bigBet;
    t.rminimum = stage == pbFlop ? t.minimum : t.bigBet;
    // Clearing the last action makes the round wait for every seat that still has chips, even
    // though all the stakes are already equal.
    for (int s = 1; s <= t.n; ++s)
        if (PokerSeatActive(t, s) && t.seats[s].lastAction != laAllIn)
            t.seats[s].lastAction = laNoAction;
}

// Moves the turn on by itself, so a second call would skip a seat. The permissions hold only until
// a stake or a stack changes.
void SeatComesOnTurn(TPokerTable& t, const IPokerChips& chips) {
    t.seatOnTurn = PokerNextSeat(t, 1, true, false);
    TPokerSeat& p = t.seats[t.seatOnTurn];
    // The largest raise is the fixed bet with split limit, the present pot with pot limit, and
    // otherwise a number that serves as no limit.
    t.raiseMaximum = t.splitLimit ? t.limitBet : t.potLimit ? t.pot : 1000000;
    t.chosenRaise = t.rminimum;
    const int32_t stack = chips.Stack(t.seatOnTurn);
    // Stack plus stake already paid is a total for the hand and so compares directly with
    // poteinsatz.
    p.available = stack + p.setsum;
    // False only when the stack cannot reach the stake. With poteinsatz 40, a stake of 10 and a
    // stack of 20, the total of 30 is too little, and all-in is left.
    p.mayCall = !(p.available < t.poteinsatz && t.poteinsatz != p.setsum);
    p.mayRaise = t.poteinsatz + t.rminimum <= p.available && t.rminimum <= t.raiseMaximum;
    // The part of the stack above the call must not exceed the largest raise. With a raise limit
    // of 20, poteinsatz 40 and a stake of 10, stacks up to 50 may go all-in.
    p.mayAllIn = !p.allIn && stack > 0 && stack <= t.raiseMaximum + t.poteinsatz - p.setsum;
    // Split limit allows three counted raises before the flop and four in a later round. After
    // that only a stack no larger than the fixed bet may still go all-in.
    if (t.splitLimit && t.raisesInRound >= (t.stage == pbPreFlop ? 3 : 4)) {
        p.mayRaise = 0;
        if (t.raiseMaximum < stack)
            p.mayAllIn = 0;
    }
}

int32_t LargestRaise(const TPokerTable& t, const IPokerChips& chips) {
    const TPokerSeat& p = t.seats[t.seatOnTurn];
    // What remains after calling: a stack of 50 with poteinsatz 40 and a stake of 10 leaves 20. A
    // stack too short for the call gives a negative rest, which becomes 0.
    const int32_t rest = chips.Stack(t.seatOnTurn) - (t.poteinsatz - p.setsum);
    return std::max(0, std::min(t.raiseMaximum, rest));
}

bool RaiseOffered(const TPokerTable& t, const IPokerChips& chips) {
    // mayRaise comes from SeatComesOnTurn, so that must have run for the seat on turn.
    if (!ValidSeat(t, t.seatOnTurn) || !t.seats[t.seatOnTurn].mayRaise)
        return false;
    return LargestRaise(t, chips) >= t.rminimum;
}

int32_t StepChosenRaise(const TPokerTable& t, const IPokerChips& chips, int control) {
    if (!RaiseOffered(t, chips) || control < 1 || control > 4)
        return t.rminimum;
    const int32_t unit = std::max<int32_t>(1, t.minimum);
    // Controls 1 and 2 move by half the minimum, 3 and 4 by twice the minimum: 5 and 20 for a
    // minimum of 10.
    const int32_t step = control <= 2 ? std::max<int32_t>(1, unit / 2) : 2 * unit;
    const int64_t wanted = int64_t{t.chosenRaise} + (RaiseControlUp(control) ? step : -step);
    // RaiseOffered has made sure that the largest raise is not below rminimum; std::clamp needs
    // its bounds in that order.
    return static_cast<int32_t>(std::clamp<int64_t>(wanted, t.rminimum, LargestRaise(t, chips)));
}

namespace {

void Speak(TPokerSeat& p, const std::string& text) {
    p.speech = text.substr(0, 150);
    p.speechAge = 0;
}

// Moves stack, pot and stake together so that they stay in agreement. poteinsatz is left to the
// caller, because a call must not change it.
void PutIn(TPokerTable& t, IPokerChips& chips, int seat, int32_t amount) {
    if (amount <= 0)
        return;
    chips.ToPot(seat, amount);
    t.pot += amount;
    t.seats[seat].setsum += amount;
}

// Overwrites the laRaised or laBet that a raise set before it. The chips themselves are moved by
// the caller.
void GoAllIn(TPokerTable& t, TPokerSeat& p, int& caseValue) {
    p.lastAction = laAllIn;
    p.allIn = 1;
    t.somebodyAllIn = 1;
    Speak(p, "All In");
    caseValue = 100;
}

}  // namespace

// Carries out one move for the seat on turn and leaves the turn there. Refusals return before
// chips or table are changed, so another move can be tried. An applied move also hands memory a
// case value: -2 for fold or check, -1 for a call, 100 for all-in, and for a raise its size in
// minimums.
MoveResult ApplyMove(TPokerTable& t, IPokerChips& chips, int code, int32_t amount,
                     IPokerCaseMemory& memory) {
    const int seat = t.seatOnTurn;
    if (!ValidSeat(t, seat)) {
        PokerFault("Poker: Zug ohne Platz am Zug");
        return MoveResult::refused;
    }
    TPokerSeat& p = t.seats[seat];
    // Read before any chips move; the branches below rely on this being the stack before the move.
    const int32_t stack = chips.Stack(seat);
    const int32_t toCall = t.poteinsatz - p.setsum;
    int caseValue = 0;
    switch (code) {
    case mvFold:
        p.lastAction = laFolded;
        p.state = ssFolded;
        Speak(p, "Ich passe");
        caseValue = -2;
        break;
    case mvCheck:
        if (toCall > 0) {
            PokerFault("Poker: Schieben abgelehnt, Spieler " + std::to_string(seat) +
                       " muss " + std::to_string(toCall) + " bringen");
            return MoveResult::refused;
        }
        p.lastAction = laChecked;
        Speak(p, "Ich halte");
        caseValue = -2;
        break;
    case mvCall:
        // poteinsatz needs no update here, since the stake ends at or below it.
        if (toCall >= stack) {
            // A call of the whole stack, or of more than it, puts in what the seat holds.
            PutIn(t, chips, seat, stack);
            GoAllIn(t, p, caseValue);
        } else {
            PutIn(t, chips, seat, std::max(0, toCall));
            p.lastAction = laCalled;
            Speak(p, "Ich gehe mit");
            caseValue = -1;
        }
        break;
    case mvRaise: {
        // The amount is the raise on top of the call, not the total put in.
        if (amount <= 0 || !p.mayRaise) {
            PokerFault(plat::W1252("Poker: Erhöhung um ") + std::to_string(amount) + " abgelehnt, Spieler " +
                       std::to_string(seat));
            return MoveResult::refused;
        }
        // Too small a raise is lifted to rminimum. The upper bound is kept at rminimum or more,
        // because std::clamp needs ordered bounds even when the raise limit is lower.
        int32_t r = std::clamp(amount, t.rminimum, std::max(t.rminimum, t.raiseMaximum));
        const int32_t rest = stack - toCall;  // the largest raise the stack allows
        // Has to be decided before betOpen is set, or an opening bet would be recorded as a raise.
        p.lastAction = t.betOpen ? laRaised : laBet;
        t.betOpen = 1;
        // With a stack of 30, 20 to call and a raise of 25, only 10 remain for the raise. All 30
        // go in, and an rminimum of 20 stays at 20.
        if (r >= rest) {
            // The stack falls short of (or just meets) the raise: all-in. A short all-in does not
            // lower the smallest raise that follows.
            r = rest;
            p.lastRaise = r;
            t.chosenRaise = r;
            if (r >= t.rminimum)
                t.rminimum = r;
            PutIn(t, chips, seat, stack);
            t.poteinsatz = std::max(t.poteinsatz, p.setsum);
            GoAllIn(t, p, caseValue);
            break;
        }
        p.lastRaise = r;
        t.chosenRaise = r;
        t.rminimum = r;
        PutIn(t, chips, seat, toCall + r);
        // The seat has just paid the call and r, so its stake equals the new poteinsatz.
        t.poteinsatz += r;
        Speak(p, plat::W1252("Ich erhöhe"));
        ++t.raisesInHand;
        ++t.raisesInRound;
        ++p.raises;
        // Measures the whole payment in minimums: 10 to call plus a raise of 20 at a minimum of 10
        // gives 3. The cap is the value of an all-in.
        caseValue = std::min(100, (toCall + r) / std::max(1, t.minimum));
        break;
    }
    case mvAllIn:
        if (!p.mayAllIn || stack <= 0) {
            PokerFault("Poker: All In abgelehnt, Spieler " + std::to_string(seat));
            return MoveResult::refused;
        }
        t.chosenRaise = stack;
        PutIn(t, chips, seat, stack);
        // An all-in below the call leaves the stake to be matched unchanged; a larger one lifts it
        // to the seat's own total.
        t.poteinsatz = std::max(t.poteinsatz, p.setsum);
        GoAllIn(t, p, caseValue);
        break;
    default:
        PokerFault("Poker: unbekannter Zug " + std::to_string(code));
        return MoveResult::refused;
    }
    PokerCheckBets(t);
    memory.AddPending(seat, caseValue);
    return MoveResult::applied;
}

// --- Pot division -------------------------------------------------------------------------------
namespace {

// Every pot is shared among at most `count` winners; stakes scaled by the least common multiple of
// 1..count divide exactly, so the division needs no floating point.
int64_t ScaleFor(size_t count) {
    // Gives 60 for six seats and 232792560 for twenty. Both divisions turn down more than twenty
    // seats before they scale a stake.
    int64_t l = 1;
    for (int64_t k = 2; k <= static_cast<int64_t>(count); ++k)
        l = std::lcm(l, k);
    return l;
}

// The best hands among the candidates.
std::vector<size_t> BestHands(const std::vector<TPotSeat>& seats, const std::vector<size_t>& candidates) {
    std::vector<size_t> best;
    for (size_t i : candidates) {
        if (best.empty()) {
            best.push_back(i);
            continue;
        }
        // All hands collected so far are equal, so comparing with the first is enough. Candidates
        // keep their order, which lets DividePotByLayers compare winner lists directly.
        const int c = ComparePokerResults(seats[i].hand, seats[best[0]].hand);
        if (c == 1)
            best.assign(1, i);
        else if (c == 0)
            best.push_back(i);
    }
    return best;
}

// Pays one pot in whole units: `share` is each winner's equal part, scaled by l. Each winner gets
// its part rounded down; the units left over of this pot go to the highest seat sharing it, never
// to a winner of another pot or to a seat that only takes back stake nobody called.
void PayPot(TPotDivision& d, const std::vector<size_t>& winners, int64_t share, int64_t l) {
    if (winners.empty())
        return;
    // Three winners of 100 among three seats: l is 6 and share 200, so each gets 33 and the total
    // comes back as 100. The 1 left over goes to the highest seat.
    const int64_t each = share / l;
    const int64_t total = share * static_cast<int64_t>(winners.size()) / l;
    for (size_t w : winners)
        d.shares[w].winnings += static_cast<int32_t>(each);
    const size_t highest = *std::max_element(winners.begin(), winners.end());
    d.shares[highest].winnings += static_cast<int32_t>(total - each * static_cast<int64_t>(winners.size()));
}

}  // namespace

// Cuts the stakes into layers at each different height and awards every layer separately. Stakes
// of 10, 20 and 20 give a layer of 30 from three seats and one of 20 from two. With more than
// twenty seats ok stays false.
TPotDivision DividePotByLayers(const std::vector<TPotSeat>& seats) {
    TPotDivision d;
    d.shares.assign(seats.size(), {});
    if (seats.size() > 20)
        return d;
    const int64_t l = ScaleFor(seats.size());
    std::vector<int32_t> levels;
    for (const TPotSeat& s : seats)
        if (s.stake > 0 && s.state != ssOut)
            levels.push_back(s.stake);
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    int32_t below = 0;
    int pot = 0;
    std::vector<size_t> lastWinners;
    int64_t share = 0;  // each winner's part of the pot being formed, scaled by l
    for (int32_t level : levels) {
        std::vector<size_t> reached, contributors;
        for (size_t i = 0; i < seats.size(); ++i) {
            if (seats[i].state == ssOut || seats[i].stake < level)
                continue;
            // Folded seats pay into the layer but cannot win it; only seats in the hand are kept
            // in reached.
            contributors.push_back(i);
            if (seats[i].state == ssInHand)
                reached.push_back(i);
        }
        const int64_t layer = static_cast<int64_t>(level - below);
        below = level;
        if (reached.empty()) {
            // Nobody in the hand matched this stake: it goes back to whoever put it in.
            for (size_t i : contributors)
                d.shares[i].refund += static_cast<int32_t>(layer);
            continue;
        }
        const std::vector<size_t> winners = BestHands(seats, reached);
        // Neighbouring layers with the same winners form one pot. It is paid only when the winners
        // change, so rounding happens once per pot and not once per layer.
        if (winners != lastWinners) {
            PayPot(d, lastWinners, share, l);
            share = 0;
            ++pot;
            lastWinners = winners;
        }
        // Multiplying by l before dividing keeps the part exact for any number of winners up to
        // the number of seats.
        share += layer * static_cast<int64_t>(contributors.size()) * l / static_cast<int64_t>(winners.size());
        for (size_t w : winners) {
            d.shares[w].won = true;
            if (!d.shares[w].firstPot)
                d.shares[w].firstPot = pot;
        }
    }
    // The last pot is still open when the loop ends. If no pot was formed, the winner list is
    // empty and PayPot does nothing.
    PayPot(d, lastWinners, share, l);
    d.ok = true;
    return d;
}

// Awards pots one after another until no stake is left. With stakes 10, 30 and 30 and the best
// hand at 10, that seat wins 30 first, then the better of the others wins 40. Stake of a seat in
// the hand that nobody matched ends as a pot it wins alone.
TPotDivision DividePot(const std::vector<TPotSeat>& seats, bool restrictToWinners) {
    TPotDivision d;
    d.shares.assign(seats.size(), {});
    const size_t n = seats.size();
    if (n > 20) {
        PokerFault(plat::W1252("Poker: Potaufteilung über mehr als 20 Plätze abgelehnt"));
        return d;
    }
    const int64_t l = ScaleFor(n);
    std::vector<int64_t> stake(n);
    std::vector<bool> eligible(n), contributes(n);
    for (size_t i = 0; i < n; ++i) {
        // Seats that are out put in nothing. Folded seats contribute but are not eligible, and
        // scaling by l makes the shares whole numbers.
        stake[i] = seats[i].state == ssOut ? 0 : static_cast<int64_t>(seats[i].stake) * l;
        eligible[i] = seats[i].state == ssInHand && stake[i] > 0;
        contributes[i] = stake[i] > 0;
    }
    std::vector<size_t> previous;
    for (int pass = 1;; ++pass) {
        int64_t left = 0;
        for (size_t i = 0; i < n; ++i)
            left += stake[i];
        if (left == 0)
            break;
        std::vector<size_t> candidates;
        bool restricted = false;
        // After a tie between unequal stakes, the winners with stake left can be the only
        // candidates for the next pot. If stakes of 10 and 30 tie, the second alone competes for
        // what is left.
        if (restrictToWinners)
            for (size_t w : previous)
                restricted |= stake[w] > 0;
        for (size_t i = 0; i < n; ++i) {
            if (!eligible[i])
                continue;
            if (restricted && std::find(previous.begin(), previous.end(), i) == previous.end())
                continue;
            candidates.push_back(i);
        }
        const std::vector<size_t> winners = BestHands(seats, candidates);
        if (winners.empty() || pass > 1000) {
            // Stake that no seat in the hand can win (a seat folded holding the highest stake):
            // divide layer by layer instead, handing uncalled stake back.
            ProtocolLine(plat::W1252("Poker: Potaufteilung nach Schichten, ungedeckter Einsatz geht zurück"));
            // Starts again from the unchanged seats and drops the shares gathered in d, so nothing
            // is paid twice.
            TPotDivision f = DividePotByLayers(seats);
            f.fallback = true;
            return f;
        }
        // A pot reaches only as high as its lowest winner's stake, so every winner has covered all
        // of it.
        int64_t m = stake[winners[0]];
        for (size_t w : winners)
            m = std::min(m, stake[w]);
        const int64_t count = static_cast<int64_t>(winners.size());
        const std::vector<int64_t> before = stake;
        int64_t share = 0;  // each winner's part of this pot, scaled by l
        for (size_t j = 0; j < n; ++j) {
            if (!contributes[j])
                continue;
            // The division is exact, because l is divisible by every possible number of winners.
            // The lowest winner's stake therefore falls to 0 in each pass, which brings the loop
            // to its end.
            const int64_t give = std::min(m, before[j]) / count;
            stake[j] -= give * count;
            share += give;
        }
        PayPot(d, winners, share, l);
        for (size_t w : winners) {
            d.shares[w].won = true;
            if (!d.shares[w].firstPot)
                d.shares[w].firstPot = pass;
        }
        for (size_t i = 0; i < n; ++i)
            if (stake[i] <= 0) {
                contributes[i] = false;
                eligible[i] = false;
            }
        previous.clear();
        for (size_t w : winners)
            if (stake[w] > 0)
                previous.push_back(w);
    }
    // Set only once all stake has been given out; callers must not use the shares without it.
    d.ok = true;
    return d;
}

// Seat s is entry s - 1 of the list. The result goes into the seats only, without moving chips,
// and a refused division leaves the seats as they were.
bool PokerSplitPot(TPokerTable& t, const TPokerHandResult (&hands)[kMaxSeats + 1],
                   bool restrictToWinners) {
    std::vector<TPotSeat> list(static_cast<size_t>(t.n));
    for (int s = 1; s <= t.n; ++s) {
        list[s - 1].stake = t.seats[s].setsum;
        list[s - 1].state = t.seats[s].state;
        list[s - 1].hand = hands[s];
    }
    const TPotDivision d = DividePot(list, restrictToWinners);
    if (!d.ok)
        return false;
    for (int s = 1; s <= t.n; ++s) {
        const TPotShare& share = d.shares[s - 1];
        t.seats[s].potWon = share.won;
        t.seats[s].firstPotWon = share.won ? share.firstPot : 0;
        t.seats[s].winnings = share.won ? share.winnings : 0;
        t.seats[s].refund = share.refund;
    }
    return true;
}

std::string PokerPotResultText(const TPokerTable& t, const IPokerChips& chips,
                               const std::vector<std::string>& names, IPokerCaseMemory& memory,
                               const std::function<std::string(int amount)>& money) {
    // names starts at 0 for seat 1; a seat without a name appears by its number.
    const auto name = [&](int s) {
        return static_cast<size_t>(s - 1) < names.size() ? names[s - 1] : std::to_string(s);
    };
    std::string mainList, sideList;
    for (int s = 1; s <= t.n; ++s) {
        const TPokerSeat& p = t.seats[s];
        // Writing the text also settles the case memory, so it should run once per pot: winners'
        // pending cases are committed, the others' dropped only if the memory deletes.
        if (p.potWon)
            memory.CommitPending(s);
        else if (memory.Deleting())
            memory.ForgetSeat(s);
        if (!p.potWon)
            continue;
        std::string& list = p.firstPotWon == 1 ? mainList : sideList;
        if (!list.empty())
            list += ", ";
        list += name(s) + " (" + money(p.winnings) + ")";
    }
    std::string text;
    if (!mainList.empty())
        text = "Pot geht an: " + mainList;
    if (!sideList.empty())
        text += "\rNebenpot: " + sideList;
    // Seats start at 1, so 0 names no single seat. The call follows the commits and removals of
    // the loop above.
    memory.CommitPending(0);
    // The seats that drop out: what they hold once this pot is paid is below the minimum.
    int out = 0;
    for (int s = 1; s <= t.n; ++s) {
        if (!PokerSeatInGame(t, s))
            continue;
        const TPokerSeat& p = t.seats[s];
        // Winnings and refund are added to the stack, so this must run before they are paid out,
        // or they would count twice. At a minimum of 20, an empty stack with a refund of 15 drops
        // out.
        if (chips.Stack(s) + p.winnings + p.refund >= t.minimum)
            continue;
        text += (out++ == 0 ? ". " : ", ") + name(s);
    }
    if (out == 1)
        text += " ist ausgeschieden.";
    else if (out > 1)
        text += " sind ausgeschieden.";
    return text;
}

// Looks at seat 1 alone. A game scores 100 when it is all-in, or when it is the last in the hand
// with a pot of at least five minimums or the starting credit; otherwise 0.
void UpdateActivityIndex(TPokerTable& t) {
    int a = 0;
    if (t.seats[1].allIn)
        a = 100;
    else if (PokerSeatActive(t, 1) && PokerSeatsInHand(t) == 1 &&
             (t.pot >= 5 * t.minimum || t.pot >= t.startCredit))
        a = 100;
    // Makes room for the newest game at index 0 and drops the oldest. The ranges overlap, so the
    // copy must run from the back; the history needs 31 entries.
    std::copy_backward(t.activityHistory, t.activityHistory + 30, t.activityHistory + 31);
    t.activityHistory[0] = a;
    const int c = std::min(30, t.gamesPlayed + 1);
    const double f = c >= 24 ? 1.8 : c >= 18 ? 1.6 : c >= 12 ? 1.4 : c >= 7 ? 1.2 : 1.0;
    double sum = 0;
    for (int i = 0; i < c; ++i) {
        const double h = t.activityHistory[i];
        // Newer games weigh more. With ten games in the count f is 1.2, so a 100 adds 2.4 at index
        // 0 and 1.6 at index 5. The later limits move with the number of seats.
        if (i <= 3)
            sum += f * h / 50;
        else if (i <= 6)
            sum += f * h / 75;
        else if (i <= t.n + 5)
            sum += h / 100;
        else if (i <= 2 * t.n + 10)
            sum += h / 150;
        else
            sum += h / 300;
    }
    // Up to 30 games are summed, but the divisor stops at 20. With fewer than two games the index
    // is fixed at 180.
    const int cc = std::min(c, 20);
    t.activityIndex = cc >= 2 ? static_cast<int32_t>(std::lround(sum / cc * t.n * 100)) : 180;
}

// --- The match ----------------------------------------------------------------------------------
void PokerRankEliminated(TPokerTable& t, const IPokerChips& chips, bool keepSeats) {
    std::vector<int> broke;
    for (int s = 1; s <= t.n; ++s)
        if (PokerSeatInGame(t, s) && chips.Stack(s) < t.minimum)
            broke.push_back(s);
    // Seats that go broke together share the better place: of four in the game with two broke,
    // both get place 3. It is worked out before any seat is marked out, as that would change the
    // count.
    const int place = PokerSeatsInGame(t) + 1 - static_cast<int>(broke.size());
    for (int s : broke) {
        t.seats[s].place = place;
        // With keepSeats only the place is noted and the seat stays in the game.
        if (!keepSeats) {
            t.seats[s].eliminatedAfter = t.gamesPlayed;
            t.seats[s].state = ssOut;
        }
    }
}

int PokerPlayersLeft(const TPokerTable& t, const IPokerChips& chips) {
    const int32_t next = NextMinimumBet(t, chips);
    int left = PokerSeatsInGame(t);
    // Measures against the coming minimum, not the present one. Seat 1 is never taken off, even
    // when it cannot pay.
    for (int s = 2; s <= t.n; ++s)
        left -= PokerSeatInGame(t, s) && chips.Stack(s) < next;
    return left;
}

bool PokerMatchOver(TPokerTable& t, const IPokerChips& chips, bool keepPlaying,
                    int32_t (&points)[kMaxSeats + 1]) {
    // Stores the raised minimum, so call this once per game: a second call with the same
    // gamesPlayed could raise it again.
    SetMinimum(t, NextMinimumBet(t, chips));
    const bool over = !keepPlaying && chips.Stack(1) < t.minimum;
    int canPay = 0;
    for (int s = 1; s <= t.n; ++s)
        canPay += PokerSeatInGame(t, s) && chips.Stack(s) >= t.minimum;
    // While at least two seats can pay, only seat 1 going broke ends the match, and points is left
    // unwritten.
    if (canPay > 1)
        return over;
    if (keepPlaying)
        PokerRankEliminated(t, chips, false);
    for (int s = 0; s <= kMaxSeats; ++s) {
        const int place = s >= 1 && s <= t.n ? t.seats[s].place : -1;
        // First place earns 4 points, second 2 and third 1. Place 0, a seat never ranked, counts
        // as first; index 0 and seats beyond n get 0.
        points[s] = place == 3 ? 1 : place == 2 ? 2 : (place == 0 || place == 1) ? 4 : 0;
    }
    return true;
}

int32_t PokerHighscoreValue(int place, int level, int games) {
    // Keeps the last three digits between 1 and 999, so the game count cannot spill into the
    // level.
    games = std::clamp(games, 1, 499);
    const int p = place == 0 ? 1 : place;
    // A better place outweighs the level, and the level the games. At level 2 after 12 games,
    // first place gives 62488 and second 52512: a quick win ranks higher, and so does a late exit.
    return 10000 * (7 - p) + 1000 * level + 500 + (p <= 1 ? -games : games);
}

std::string PokerHighscoreEntryText(int32_t value) {
    if (value <= 0)
        return "-";
    const int place = 7 - value / 10000;
    // Undoes PokerHighscoreValue: 52512 leaves 12 games. 62488 leaves 488, which for first place
    // means 500 - 488 = 12.
    int games = value % 500;
    if (place == 1)
        games = 500 - games;
    static const char* const kLevels[4] = {"", "Anfänger", "Normal", "Profi"};
    const int level = (value % 10000) / 1000;
    const std::string word = level >= 1 && level <= 3 ? plat::W1252(kLevels[level]) : "";
    return std::to_string(place) + ". Platz nach " + std::to_string(games) +
           (games == 1 ? " Spiel (" : " Spielen (") + word + ")";
}

int PokerHighscorePlace(const std::vector<int32_t>& scores, int32_t value) {
    if (value <= 0)
        return 0;
    // Expects the scores in falling order and looks at ten at most. An equal score is placed ahead
    // of the older one.
    for (size_t i = 0; i < scores.size() && i < 10; ++i)
        if (scores[i] <= value)
            return static_cast<int>(i) + 1;
    // A list with room left takes the value at its end: three better scores give place 4. A full
    // list gives 0, no place.
    return scores.size() < 10 ? static_cast<int>(scores.size()) + 1 : 0;
}

// --- Options ------------------------------------------------------------------------------------
int32_t StartCreditOfEntry(int entry) {
    // Any entry other than 1, 2 and 4 means 400; StartCreditEntry likewise turns an unknown credit
    // into entry 3.
    return entry == 1 ? 100 : entry == 2 ? 200 : entry == 4 ? 800 : 400;
}

int StartCreditEntry(int32_t credit) {
    return credit == 100 ? 1 : credit == 200 ? 2 : credit == 800 ? 4 : 3;
}

int32_t BigBlindOfEntry(int entry) {
    return entry == 1 ? 2 : entry == 2 ? 4 : 10;
}

int BigBlindEntry(int32_t bigBlind) {
    // An unknown blind is shown as entry 3, which BigBlindOfEntry reads back as 10.
    return bigBlind == 2 ? 1 : bigBlind == 4 ? 2 : 3;
}

int32_t BlindIntervalOfEntry(int entry) {
    // The order must match the table in BlindIntervalEntry, or a stored interval would come back
    // as a different entry.
    static const int32_t kIntervals[7] = {kBlindsNeverRise, 7, 10, 15, 20, 25, 30};
    return entry >= 1 && entry <= 7 ? kIntervals[entry - 1] : 30;
}

int BlindIntervalEntry(int32_t interval) {
    static const int32_t kIntervals[7] = {kBlindsNeverRise, 7, 10, 15, 20, 25, 30};
    for (int i = 0; i < 7; ++i)
        if (kIntervals[i] == interval)
            return i + 1;
    // An interval that is not in the table is shown as entry 2, which stands for 7 games.
    return 2;
}

}  // namespace poker
