// The chip-move queue: every transfer of money is queued, broken into single chips and flown chip
// by chip from its source pile to its destination pile; the bank makes change and never runs dry.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/soundcontainer.h"
#include "games/casino/chips.h"
#include "platform/encoding.h"
#include "platform/ticks.h"

namespace {

// While under this many moves run, CheckIdle may start more, and a batch goes on across
// destinations. From 120 to 179 the batch goes on only for chips with the same destination as the
// last entry, and at 180 it ends.
constexpr int kStartBelow = 120;  // moves are started while fewer run
constexpr int kBatchMax = 180;    // a batch of one destination may run up to this

std::string N(int v) {
    return std::to_string(v);
}
// The queue's messages: the protocol log and a notice; the game goes on.
void QueueMessage(const std::string& text) {
    CardToolMessage(text);
}
void LogicError(const std::string& text) {
    CardToolMessage("ACHTUNG! Logikfehler: " + text);
}
int Players() {
    return std::max(1, std::min<int>(SeatCount, 6));
}
bool ValidStack(int s) {
    return s >= 1 && s <= kChipStacks;
}
// Without a sound container the effect is skipped, so callers need no check of their own.
void PlaySound(int effect, int pile) {
    if (TSoundContainer* sc = SoundContainer())
        sc->PlayEffect(effect, pile, 1);
}
// Always within 1 to 6, with 3 when the game sets no hook. CheckIdle and Animate build their
// thresholds and rates on that range.
int GameSpeed() {
    const auto& h = ChipGameHooks();
    return h.GameSpeed ? std::clamp(h.GameSpeed(), 1, 6) : 3;
}
// Turns the setting 1 to 6 into a flight speed. The clamp keeps a - 1 inside the table; setting 3
// gives 16, which StartMove raises to 24 for an ordinary chip.
float AnimationValue() {
    static constexpr float kS[6] = {4, 9, 16, 22, 30, 50};
    const auto& h = ChipGameHooks();
    const int a = h.AnimationSpeed ? std::clamp(h.AnimationSpeed(), 1, 6) : 3;
    return kS[a - 1];
}
// A game without this hook has every seat treated as being in the hand.
bool SeatActive(int seat) {
    const auto& h = ChipGameHooks();
    return !h.SeatActive || h.SeatActive(seat);
}
// The stacks whose chips are changed between types: the pot first, then every seat in the hand.
std::vector<int> ChangeStacks() {
    std::vector<int> v{kChipPot};
    for (int s = 1; s <= Players(); ++s)
        if (SeatActive(s))
            v.push_back(s);
    return v;
}
// How many chips of one type a stack may hold before they are changed up: 28 on a seat, 84 in the pot.
int ChangeLimit(int stack) {
    return stack == kChipPot ? 84 : 28;
}
// Whether type t of a stack, with `present` chips at rest, holds too many (1), too few on a seat
// that holds other types (-1: under 5), or neither (0).
int ChangeNeed(int stack, int t, int present) {
    if (present > ChangeLimit(stack))
        return 1;
    if (stack != kChipPot && present < 5 && ChipStackHasOtherTypes(stack, t))
        return -1;
    return 0;
}
// Chips in flight or already gone still occupy slots below count, so count alone would overstate
// what can be taken. Only resting chips are counted.
int PresentInPile(int stack, int type) {
    const TChipPile& p = ChipPile(stack, type);
    int n = 0;
    for (int s = 0; s < p.count; ++s)
        if (p.chips[s].state == csPresent)
            ++n;
    return n;
}

}  // namespace

// Returns the pointer by reference so that CreateChipQueue and FreeChipQueue can set it. It is
// null before the first and after the second; the queue object belongs to this pair.
tAnimationHandler*& ChipQueue() {
    static tAnimationHandler* queue = nullptr;
    return queue;
}
void CreateChipQueue() {
    if (!ChipQueue())
        ChipQueue() = new tAnimationHandler();
}
void FreeChipQueue() {
    delete ChipQueue();
    ChipQueue() = nullptr;
}

tAnimationHandler::tAnimationHandler() {
    Clear();
}

// Only the counters go back to zero. Chips marked as flying and the piles' incoming counts are not
// touched here, so whoever clears the queue during flights has to reset the piles as well.
void tAnimationHandler::Clear() {
    runningCount = 0;
    queueCount = 0;
    hoverCode = 0;
    clickFlag = 0;
}

// Singles that are queued but not started still lie at rest in their pile. AddMove subtracts this
// number so that the same bank chip is not counted for two moves.
int tAnimationHandler::QueuedSinglesFrom(int stack, int value) const {
    int n = 0;
    for (int i = 0; i < queueCount; ++i)
        if (queue[i].single && queue[i].from == stack && queue[i].value == value)
            ++n;
    return n;
}

// Puts a move on the end of the queue and returns whether it was accepted. With single set, value
// must be that of one chip type; otherwise it is an amount that SplitAmount later breaks up by
// method and divisor. A value of zero or less is refused without a message, except the marker
// value.
bool tAnimationHandler::AddMove(int from, int to, int value, int single, int method, int divisor) {
    if (value <= 0 && value != kMarkerValue)
        return false;
    // Values, stacks and the queue's room are checked before anything is booked: a value that
    // does not fit its 16 bits or a full queue would otherwise lose the move or overrun the queue.
    if (value > 32767 || !ValidStack(from) || !ValidStack(to)) {
        LogicError(plat::W1252("ChipMove ungültig ") + N(from) + "->" + N(to) + " Wert " + N(value));
        return false;
    }
    if (queueCount >= kQueue) {
        LogicError("ChipMove Warteschlange voll " + N(from) + "->" + N(to) + " Wert " + N(value));
        return false;
    }
    const int type = ChipTypeFromValue(value);
    if (single && type == kChipNone) {
        LogicError("ChipMove kein Chipwert " + N(from) + "->" + N(to) + " Wert " + N(value));
        return false;
    }
    // Only whole amounts sound here, since their single chips come through this method again.
    // Amounts going to the bank are silent, and so are those leaving it outside the starting-chips
    // phase.
    const uint8_t phase = cg.gs.phase;
    if (!single && to != kChipBank && (from != kChipBank || phase == cpStartingChips))
        PlaySound(21, from);
    if (single && from == kChipBank) {
        // The endless bank: chips it lacks are made at the bottom of its pile.
        const int spare = PresentInPile(kChipBank, type) - 1 - QueuedSinglesFrom(kChipBank, value);
        if (spare < 0) {
            const int need = -spare;
            TChipPile& p = ChipPile(kChipBank, type);
            // Chips in flight towards the pile count as well, because their slots are already
            // reserved and move up with the rest.
            if (p.count + p.incoming + need > kChipPileFill) {
                LogicError("ChipMove Bank voll, Typ " + N(ChipTypeCode(type)) + " Anzahl " + N(p.count));
                return false;
            }
            // Runs from the top down so that no chip is overwritten before it has been copied. A
            // running move finds its chip by slot number, so sourceSlot has to follow the shift,
            // or the landing would act on the wrong chip.
            for (int s = p.count - 1; s >= 0; --s) {
                p.chips[s + need] = p.chips[s];
                TChip& c = p.chips[s + need];
                c.slot = s + need;
                if (c.runningMove >= 0 && c.runningMove < runningCount)
                    running[c.runningMove].sourceSlot = int16_t(s + need);
            }
            // Chips flying into the bank's pile keep their places above the moved chips.
            for (int i = 0; i < runningCount; ++i)
                if (running[i].to == kChipBank && running[i].destType == type && running[i].kind != rkHoverOn &&
                    running[i].kind != rkHoverHeld && running[i].kind != rkHoverOff && running[i].kind != rkNewHover)
                    running[i].destSlot = int16_t(running[i].destSlot + need);
            // The freed bottom slots still hold copies of the shifted chips, so state and
            // runningMove have to be set anew, or a made chip could point at another chip's
            // flight.
            for (int s = 0; s < need; ++s) {
                TChip& c = p.chips[s];
                c.type = c.pileType = uint8_t(type);
                c.slot = s;
                if (type != kChipMarker)
                    c.value = int16_t(ChipTypeValue(type));
                c.stack = kChipBank;
                c.state = csPresent;
                c.runningMove = -1;
            }
            p.count += need;
        }
    }
    // An overdrawn source is only reported; the move is queued all the same.
    if (value != kMarkerValue && from != kChipBank && ChipStackTotal(from) < value)
        QueueMessage("ACHTUNG! Fehler: ChipMove Inkonsistenz at " + N(from) + ":" + N(ChipStackTotal(from)) + "<" +
                     N(value));
    TChipMoveOrder& e = queue[queueCount++];
    e.from = int16_t(from);
    e.to = int16_t(to);
    e.value = int16_t(value);
    e.divisor = int16_t(divisor);
    e.method = uint8_t(method);
    e.single = single ? 1 : 0;
    return true;
}

bool tAnimationHandler::AddOne(int from, int to, int value) {
    return AddMove(from, to, value, 1, smMax, 1);
}

// Breaks an amount into singles, which land on top of the queue and so run before any older entry.
// The entry must be a copy outside the queue, because the first AddOne writes into the slot it was
// popped from. Splitting stops as soon as AddOne refuses a chip.
void tAnimationHandler::SplitAmount(const TChipMoveOrder& e) {
    int a = e.value;
    const int from = e.from, to = e.to;
    // The mixed split takes up to 15 chips of each type from type 0 upwards, then deals the rest
    // out one chip per type and round. It never asks what the source holds, so it suits the bank,
    // where AddMove makes missing chips. The rounds end only when the rest reaches exactly 0.
    if (e.method == smMixed) {
        for (int t = 0; t <= 4; ++t)
            for (int n = 0; n < 15 && a >= ChipTypeValue(t); ++n) {
                if (!AddOne(from, to, ChipTypeValue(t)))
                    return;
                a -= ChipTypeValue(t);
            }
        while (a > 0)
            for (int t = 0; t <= 4 && a > 0; ++t)
                if (a >= ChipTypeValue(t)) {
                    if (!AddOne(from, to, ChipTypeValue(t)))
                        return;
                    a -= ChipTypeValue(t);
                }
        return;
    }
    const bool div = e.method == smDiv;
    // For a split by maximum the bank counts as holding every type. A split by divisor needs chips
    // really there, even at the bank.
    auto has = [&](int t) { return (!div && from == kChipBank) || ChipStackPresent(from, t) > 0; };
    if (div) {
        // A divisor below 1 is raised to 1, which also rules out a division by zero.
        const int divisor = std::max<int>(1, e.divisor);
        for (int t = 0; t <= 3; ++t) {
            const int v = ChipTypeValue(t);
            const int p = a >= v ? ChipStackPresent(from, t) : 0;
            if (p <= 0)
                continue;
            // Takes the divisor's share of each type while the amount allows: 9 chips with divisor
            // 2 give 4 of that type. What the rounding leaves over goes to the loop below.
            for (int k = p / divisor; k > 0 && a >= v; --k) {
                if (!AddOne(from, to, v))
                    return;
                a -= v;
            }
        }
    }
    // Pays the remaining amount from type 4 downwards, staying on a type while it fits and the
    // source has it. An amount that cannot be met exactly leaves a rest, which is reported.
    for (int t = 4; t >= 0 && a > 0;) {
        const int v = ChipTypeValue(t);
        if (v <= a && has(t)) {
            if (!AddOne(from, to, v))
                return;
            a -= v;
        } else {
            --t;
        }
    }
    if (a > 0)
        QueueMessage(std::string("ACHTUNG! Fehler bei Multi-Movesum typ:") + (div ? "selDIV " : "selMAX ") + N(from) +
                     "->" + N(to) + ", sum:" + N(e.value));
}

// Turns one queued single into a running move and returns false when the entry had to be dropped.
// AddMove has already checked the value and both stacks.
bool tAnimationHandler::StartSingle(const TChipMoveOrder& e) {
    const int t = ChipTypeFromValue(e.value);
    TChipPile& src = ChipPile(e.from, t);
    int slot = -1;
    // Searches from the top and passes over chips in flight or gone. StartMove marks the chosen
    // chip as flying, so the next start of the same batch takes the one below it.
    for (int s = std::min(src.count, 1000) - 1; s >= 0; --s)
        if (src.chips[s].state == csPresent) {
            slot = s;
            break;
        }
    if (slot < 0) {
        // Nothing to move: the entry is dropped, so that the queue can still settle.
        QueueMessage("ATTENTION! Error: Stack:ChipType:Idx-Downcount invalid Index at " + N(e.from) + ":" +
                     N(ChipTypeCode(t)) + ":" + N(slot));
        return false;
    }
    TChipPile& dst = ChipPile(e.to, t);
    if (dst.count + dst.incoming >= kChipPileSlots || runningCount >= kRunning) {
        LogicError("ChipMove kein Platz " + N(e.from) + "->" + N(e.to) + " Typ " + N(ChipTypeCode(t)));
        return false;
    }
    // The landing slot lies above the resting chips and those still on their way: with 12 in the
    // pile and 3 incoming it is 15. Raising incoming reserves it until Animate handles the
    // landing.
    int16_t destSlot = int16_t(dst.count + dst.incoming);
    ++dst.incoming;
    // Reverses the landing slots within a group of equal moves. If three chips start for slots 5,
    // 6 and 7, the first ends up with 7, the second with 6 and the last with 5, so the pile keeps
    // its order from top to bottom. This relies on RemoveMove keeping the running moves in order.
    for (int i = 0; i < runningCount; ++i) {
        TRunningChipMove& m = running[i];
        if (m.from == e.from && m.to == e.to && m.sourceType == t && m.destType == t && m.destSlot < destSlot &&
            (m.kind == rkMove || m.kind == rkMarker || m.kind == rkExchange))
            std::swap(m.destSlot, destSlot);
    }
    // An exchange flies at an even pace and lands without a sound. It is chosen for moves to or
    // from the bank outside the starting-chips phase; blackjack must also have its change flag
    // set.
    int kind = rkMove;
    if (t == kChipMarker)
        kind = rkMarker;
    else if ((e.from == kChipBank || e.to == kChipBank) && cg.gs.phase != cpStartingChips) {
        const auto& h = ChipGameHooks();
        const bool blackjack = cg.gameType == gtBlackjack;
        if (!blackjack || (h.BlackjackChangeFlag && h.BlackjackChangeFlag()))
            kind = rkExchange;
    }
    TChip dest;
    dest.stack = e.to;
    dest.type = uint8_t(t);
    dest.slot = destSlot;
    StartMove(src.chips[slot], dest, kind);
    return true;
}

// Returns true when nothing is left to wait for, and also feeds the queue: if it starts or splits
// an entry it returns false. A click counts as idle for one call even while moves run, since a
// hovered chip occupies a running move of its own; that call starts nothing.
bool tAnimationHandler::CheckIdle() {
    bool r = runningCount == 0 || !IsChipGame() || clickFlag;
    if (IsChipGame()) {
        bool settle = true;
        // Landed chips leave gone slots in their source pile. While a stack still has some, no new
        // moves start, because slot numbers are about to change. Seats beyond the player count are
        // skipped; stacks 7 and 8 are looked at whatever the player count.
        if (r)
            for (int s = 1; s <= 8; ++s) {
                if (s <= 6 && s > Players())
                    continue;
                if (ChipStack(s).gone > 0) {
                    r = false;
                    settle = false;
                    break;
                }
            }
        // Normally a batch starts only after the previous one has landed completely. In the
        // starting-chips phase new moves may join those still in the air.
        if (settle && !clickFlag && (r || cg.gs.phase == cpStartingChips) && queueCount > 0 &&
            runningCount < kStartBelow) {
            r = false;
            for (;;) {
                // The entry is copied because SplitAmount writes its singles over the popped slot.
                // Entries are taken from the end, so the singles of an amount follow it at once.
                const TChipMoveOrder e = queue[--queueCount];
                if (e.single)
                    StartSingle(e);
                else
                    SplitAmount(e);
                if (queueCount <= 0)
                    break;
                const TChipMoveOrder& next = queue[queueCount - 1];
                // An amount below the singles waits for a later call, so that it is split against
                // the piles as they are after this batch.
                if (!next.single || runningCount >= kBatchMax)
                    break;
                if (runningCount >= kStartBelow && next.to != e.to)
                    break;
            }
        }
        if (settle) {
            // A seat's display must have run 85 percent of its time at speeds up to 4, 70 at speed
            // 5 and 50 at speed 6. With last action 8 it must run to its end.
            const int g = GameSpeed();
            const float h = g <= 4 ? 0.85f : g == 5 ? 0.7f : 0.5f;
            const auto& hooks = ChipGameHooks();
            if (hooks.SeatDisplay)
                for (int s = 1; s <= Players(); ++s) {
                    const TChipSeatDisplay* d = hooks.SeatDisplay(s);
                    if (!d || !d->shown)
                        continue;
                    if (d->progress < h || (d->lastAction == 8 && d->progress < 1.0f))
                        r = false;
                }
        }
    }
    clickFlag = 0;
    return r;
}

// Expects a free entry in running and, for a flight between piles, a landing slot already
// reserved, as StartSingle provides. Move and chip point at each other: the move by stack, type
// and slot, the chip by its index in running.
void tAnimationHandler::StartMove(TChip& source, const TChip& dest, int kind) {
    TRunningChipMove& m = running[runningCount];
    m.kind = uint8_t(kind);
    m.from = uint8_t(source.stack);
    m.to = uint8_t(dest.stack);
    m.sourceType = source.type;
    m.destType = dest.type;
    m.sourceSlot = int16_t(source.slot);
    m.destSlot = int16_t(dest.slot);
    m.t = 0;
    m.speed = AnimationValue() * 1.5f * (source.type == kChipMarker ? 0.7f : 1.0f);
    source.runningMove = runningCount;
    source.state = csFlight;
    ++runningCount;
}

// Closes the gap by shifting the later moves down, which keeps their order. Each shifted chip must
// be told its new index. The removed move's own chip is not touched, so the caller clears its
// runningMove.
void tAnimationHandler::RemoveMove(int i) {
    if (i < 0 || i >= runningCount)
        return;
    for (int j = i; j + 1 < runningCount; ++j) {
        running[j] = running[j + 1];
        const TRunningChipMove& m = running[j];
        ChipPile(m.from, m.sourceType).chips[m.sourceSlot].runningMove = j;
    }
    --runningCount;
}

bool tAnimationHandler::Animate() {
    const uint32_t now = plat::GetTickCount();
    float dt;
    if (firstAnimate) {
        dt = 0.05f;
        firstAnimate = false;
    } else {
        // Time is counted in units of 6 seconds: a frame of 60 ms gives 0.01. The cap of 300 ms
        // gives at most 0.05, so a long pause does not throw the chips across the table in one
        // step.
        dt = static_cast<float>(std::min<uint32_t>(now - lastTick, 300)) / 6000.0f;
    }
    lastTick = now;
    float& spin = cg.gs.table.spinAngle;
    spin += dt * 150;
    if (spin > 360)
        spin = 0;
    const auto& hooks = ChipGameHooks();
    if (hooks.SeatDisplay) {
        const TGameEntries& game = CurrentGameEntries();
        double factor = 1;
        if (game.HumanEliminated && game.HumanEliminated() && game.SpeedFactor)
            factor = game.SpeedFactor();
        for (int s = 1; s <= Players(); ++s) {
            TChipSeatDisplay* d = hooks.SeatDisplay(s);
            if (!d || !d->shown)
                continue;
            // At speed 3 and factor 1 the rate is 13.5 per unit, so a display lasts about 444 ms.
            d->progress += static_cast<float>(dt * (GameSpeed() * 2.5 + 6) * factor);
            if (d->progress >= 1.0f)
                d->shown = 0;
        }
    }
    // The index advances only for moves that stay. After RemoveMove the next move already sits at
    // the same index.
    for (int i = 0; i < runningCount;) {
        TRunningChipMove& m = running[i];
        if (m.kind == rkExchange)
            m.t += dt * m.speed * 0.5f;
        else
            m.t += dt * m.speed * std::min(0.78f, std::sin(3.14159f * m.t) + 0.04f + 0.1f * (1 - m.t));
        if (m.t < 1) {
            ++i;
            continue;
        }
        TChip& src = ChipPile(m.from, m.sourceType).chips[m.sourceSlot];
        if (m.kind == rkHoverOn) {
            m.kind = rkHoverHeld;
            m.t = 0;
            ++i;
            continue;
        }
        // A held chip stays in the list until a hover-off replaces its kind; it keeps restarting
        // its time and never lands.
        if (m.kind == rkHoverHeld || m.kind == rkNewHover) {
            m.t = 0;
            ++i;
            continue;
        }
        if (m.kind == rkHoverOff) {
            src.state = csPresent;
            src.runningMove = -1;
            RemoveMove(i);
            continue;
        }
        // A landing: the chip joins its destination pile first, then leaves its source.
        TChipPile& dst = ChipPile(m.to, m.destType);
        // LandChip is handed only type, slot and face, so the marker's own value is carried over
        // here.
        if (m.destType == kChipMarker)
            dst.chips[m.destSlot].value = src.value;
        const int to = m.to, from = m.from, kind = m.kind;
        const bool marker = m.destType == kChipMarker;
        if (!LandChip(to, m.destType, m.destSlot, src.face)) {
            // Cannot happen while the start keeps room for every incoming chip; the chip stays.
            LogicError("ChipMove Landung abgewiesen " + N(from) + "->" + N(to));
            src.state = csPresent;
        } else {
            src.state = csGone;
            ++ChipStack(from).gone;
        }
        src.runningMove = -1;
        // The reservation is given back even when the landing was refused, or the pile would seem
        // to wait for a chip forever.
        if (dst.incoming > 0)
            --dst.incoming;
        // Sounds once for a group of chips, when the last one on its way to this pile has landed.
        if (dst.incoming == 0 && kind != rkExchange && to != kChipBank &&
            (from != kChipBank || cg.gs.phase == cpStartingChips))
            PlaySound(UseEuroChips() && !marker ? 30 : 20, to);
        RemoveMove(i);
        SetHoverStack(0, true);
    }
    return true;
}

// The tens digit picks the stack and the ones digit the type plus one: 13 is type 2 of stack 1, 21
// is type 0 of the bank. Other codes mean that nothing is hovered.
void tAnimationHandler::DecodeHoverCode(int code, int& stack, int& type) {
    if (code >= 11 && code <= 15) {
        stack = 1;
        type = code - 11;
    } else if (code >= 21 && code <= 25) {
        stack = kChipBank;
        type = code - 21;
    } else {
        stack = 0;
        type = kChipNone;
    }
}

// Lowers the chip of the old code and lifts that of the new one. With silent set only the code
// changes and no chip is moved.
void tAnimationHandler::SetHoverStack(int code, bool silent) {
    if (!silent && code != hoverCode) {
        int s, t;
        DecodeHoverCode(hoverCode, s, t);
        if ((s == 1 || s == kChipBank) && t != kChipNone)
            HoverChip(s, t, rkHoverOff);
        DecodeHoverCode(code, s, t);
        if ((s == 1 || s == kChipBank) && t != kChipNone)
            HoverChip(s, t, rkHoverOn);
    }
    hoverCode = code;
}

void tAnimationHandler::HoverChip(int stack, int type, int kind) {
    TChipPile& p = ChipPile(stack, type);
    if (p.count <= 0)
        return;
    // Only the top chip can hover. If it already hovers, its running move is used again, so that a
    // chip never has two; a chip on a real flight is left alone.
    const int top = p.count - 1;
    TChip& c = p.chips[top];
    int idx;
    if (c.state == csFlight && c.runningMove >= 0 && c.runningMove < runningCount) {
        idx = c.runningMove;
    } else {
        if (c.state != csPresent || runningCount >= kRunning)
            return;
        idx = runningCount++;
        running[idx] = TRunningChipMove();
        // Marks the fresh entry as a hover so that it passes the check below, which turns away
        // ordinary flights.
        running[idx].kind = rkNewHover;
        running[idx].to = uint8_t(stack);
        running[idx].destType = uint8_t(type);
    }
    TRunningChipMove& m = running[idx];
    if (m.kind != rkNewHover && m.kind != rkHoverOn && m.kind != rkHoverHeld && m.kind != rkHoverOff)
        return;
    const bool reverse = (m.kind == rkHoverOn && kind == rkHoverOff) || (m.kind == rkHoverOff && kind == rkHoverOn);
    // Turning round halfway keeps the chip where it is: a lift at t = 0.3 becomes a lowering that
    // starts at 0.7.
    m.t = reverse ? 1 - m.t : 0;
    m.kind = uint8_t(kind);
    m.from = uint8_t(stack);
    m.sourceType = uint8_t(type);
    m.sourceSlot = int16_t(top);
    m.speed = 50;
    c.runningMove = idx;
    c.state = csFlight;
}

void tAnimationHandler::ClickChip() {
    int s, t;
    DecodeHoverCode(hoverCode, s, t);
    if ((s == 1 || s == kChipBank) && t != kChipNone) {
        cg.SubmitMove(mkChipBet, s, ChipTypeCode(t), nullptr, false, false);
        // Lets the next CheckIdle report idle although the hovered chip still occupies a running
        // move.
        clickFlag = 1;
    }
}

// Looks for a stack that LowTerminateNew should change, without altering anything. A surplus in
// the largest type alone does not count, as there is nothing to change it up into.
bool tAnimationHandler::NeedsChange() {
    for (int s : ChangeStacks()) {
        int found = 0;  // a surplus (1) or a shortage (-1) of a smaller type
        for (int t = 0; t <= 4; ++t) {
            if (found == 0) {
                found = ChangeNeed(s, t, ChipStackPresent(s, t));
                continue;
            }
            // A surplus is changed up whenever a larger type exists (the bank gives its chips); a
            // shortage only when a chip of a larger type is there to be changed down. Waiting for a
            // larger chip in the stack let a big pot of one type fill its pile until no bet could land.
            if (found > 0 || ChipPile(s, t).count > 0)
                return true;
        }
    }
    return false;
}

// Plans and queues the change for one stack. In d a positive number is chips going to the bank, a
// negative one chips coming from it. Both ways out return false; the outcome is in the queued
// moves.
bool tAnimationHandler::LowTerminateNew() {
    int d[9][5] = {};
    const bool cut = cg.gs.phase == phPlay && cg.gs.step > 0;
    for (int s : ChangeStacks()) {
        bool gap = false;  // a type without chips: the next larger type with chips is changed down
        for (int t = 0; t <= 4; ++t) {
            if (cut) {
                // The bank's pile is cut back to 120 chips from its top (only chips at rest).
                TChipPile& b = ChipPile(kChipBank, t);
                // The cut waits until nothing is incoming, because landing slots were reserved
                // above the present count.
                while (b.count > 120 && b.incoming == 0 && b.chips[b.count - 1].state == csPresent)
                    --b.count;
            }
            const int p = ChipStackPresent(s, t);
            const int need = gap ? 0 : ChangeNeed(s, t, p);
            if (need > 0) {
                // Goes 5 below the limit so that the next few chips do not call for another
                // change: 30 on a seat send 7 away and leave 23. A shortage is filled to 10, so 3
                // chips ask for 7.
                d[s][t] = p - ChangeLimit(s) + 5;
            } else if (need < 0) {
                d[s][t] = p - 10;
            } else if (p == 0 && s != kChipPot) {
                // The pot needs no small chips: a type it lacks does not make it change the next
                // type down (that plan settles into the same chips and hid a surplus above it,
                // so the change was asked for again every frame and the hand stood still).
                gap = true;
            } else if (gap && ChipPile(s, t).count > 0) {
                d[s][t] = p;
                break;
            }
        }
    }
    for (int s = 1; s <= 8; ++s) {
        int sum = 0;
        for (int t = 0; t <= 4; ++t)
            sum += d[s][t] * ChipTypeValue(t);
        // Balances the plan so that the stack keeps its value, trying type 4 first. If types 0 and
        // 1 were worth 1 and 5 and the others more than 7, 7 small chips leaving would bring in
        // one 5, and the last 2 would lower the 7 to 5. Extra chips leave only while the pile has
        // them.
        for (int t = 4; sum != 0;) {
            const int v = ChipTypeValue(t);
            if (sum > 0 && v <= sum) {
                --d[s][t];
                sum -= v;
            } else if (sum < 0 && v <= -sum && ChipPile(s, t).count - d[s][t] - 1 >= 0) {
                ++d[s][t];
                sum += v;
            } else if (--t < 0) {
                QueueMessage("Fehler in LowTerminateNew Snr:" + N(s) + ", Saldo:" + N(sum));
                return false;
            }
        }
    }
    for (int s = 1; s <= 8; ++s) {
        bool any = false;
        for (int t = 0; t <= 4; ++t)
            any = any || d[s][t] != 0;
        if (!any)
            continue;
        for (int t = 0; t <= 4; ++t) {
            const int v = ChipTypeValue(t);
            if (d[s][t] < 0) {
                TChipPile& b = ChipPile(kChipBank, t);
                if (b.count < -d[s][t])
                    LayoutChipStack(kChipBank, t, -d[s][t] - b.count, -1, -1);
                for (int n = 0; n < -d[s][t]; ++n)
                    AddOne(kChipBank, s, v);
            } else {
                for (int n = 0; n < d[s][t]; ++n)
                    AddOne(s, kChipBank, v);
            }
        }
        // Only the first stack with a plan is changed; a later call plans the others afresh from
        // the chips then there.
        break;
    }
    return false;
}

// Changes one chip of the pot's largest type for smaller ones of equal value from the bank.
void tAnimationHandler::BreakPotChip() {
    int a = 0;
    for (int t = 4; t >= 1; --t)
        if (ChipPile(kChipPot, t).count > 0) {
            a = t;
            break;
        }
    // A pot of 1-chips has nothing to break.
    if (a == 0)
        return;
    int b = ChipTypeValue(a);
    // Goes round the smaller types again and again, taking one chip of each that still fits. With
    // values 1, 5 and 10, a 10 would become one 5 and five 1s. The large chip is queued last, and
    // only once the change adds up exactly; as the queue is emptied from its end, it leaves first.
    for (int c = a - 1;; c = c == 0 ? a - 1 : c - 1) {
        if (ChipTypeValue(c) <= b) {
            AddOne(kChipBank, kChipPot, ChipTypeValue(c));
            b -= ChipTypeValue(c);
        }
        if (b == 0) {
            AddOne(kChipPot, kChipBank, ChipTypeValue(a));
            return;
        }
    }
}
