// The animation tick: pile shifts, card flights along their paths, lifts and hover wobble,
// shuffles, and the landing that writes a flown card into its target pile.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/ctlservices.h"
#include "core/icardai.h"
#include "core/moveslots.h"
#include "framework/qlxapp.h"
#include "table/glu.h"

// Used as a stack: entries are added and taken at the end, so of several flights that land in one
// tick the last is handed out first.
TFinishedFlightQueue FinishedFlightQueue;

// The callers in the landing code ignore the result: when the queue is full the card still lands,
// and just its report is dropped.
bool AppendFinishedFlight(const TFinishedFlight& entry) {
    if (FinishedFlightQueue.count >= kMaxFinishedFlights) {
        TableLog("ACHTUNG! Logikfehler: FinishedFlightQueue voll, Flug " + std::to_string(entry.fromPile) + "." +
                 std::to_string(entry.fromIndex) + "->" + std::to_string(entry.toPile) + "." +
                 std::to_string(entry.toIndex) + " nicht gemeldet");
        return false;
    }
    FinishedFlightQueue.entries[FinishedFlightQueue.count++] = entry;
    return true;
}

bool TakeFinishedFlight(TFinishedFlight& entry) {
    if (FinishedFlightQueue.count <= 0)
        return false;
    entry = FinishedFlightQueue.entries[--FinishedFlightQueue.count];
    return true;
}

double AnimFrameRate() {
    const TFlightServices& sv = FlightServices();
    double f = 0;
    if (sv.FrameRate)
        f = sv.FrameRate();
    else if (TQLXApplication* app = QLXApp())
        f = app->info.fps;
    // The comparison also turns 0, NaN and infinity into the floor. Callers can therefore divide
    // by the result, and AnimStep stays at or below 1 / 10 / 10 = 0.01.
    return std::isfinite(f) && f > kMinFrameRate ? f : kMinFrameRate;
}

namespace {
double Sq(double v) {
    return v * v;
}
// Squared sine: S2(kPi * t) runs from 0 to 1 and back with no slope at either end, so arcs built
// from it start and stop softly.
double S2(double v) {
    return Sq(std::sin(v));
}

TMeldLayState* LayState() {
    const TMeldContainerHooks& mc = MeldContainer();
    return mc.LayState ? mc.LayState() : nullptr;
}
bool MeldLayout() {
    return cg.gs.table.meldLayout != 0;
}
bool CanastaSideView() {
    return CurrentFlightHooks().SideViewMiddle && IsSideView();
}

// Slots visited by the tick so far, so a flight on a pile the loops do not reach is still advanced
// once per tick.
uint32_t TickNumber = 0;
// A mark holds the number of the tick that last advanced the slot, so nothing has to be cleared
// between ticks. Pile -20 uses row 0 and pile 20 row 40. TickNumber is raised before the first
// step, so the initial zeros match no tick at the start.
uint32_t Visited[2 * kTablePiles + 1][kPileSlots];
uint32_t& VisitMark(int pile, int index) {
    return Visited[pile + kTablePiles][index - 1];
}
void StepSlot(int pile, int index) {
    VisitMark(pile, index) = TickNumber;
    CardFlightStep(spi(pile).slot(index));
}

void LandFlight(TCardSlot& slot, const TCardSlot& a);
void EndShuffle(TCardSlot& slot);
}  // namespace

// --- Tick ---------------------------------------------------------------------------------------
void PileShiftStep(int pile) {
    TSpieler& p = spi(pile);
    // While a shift runs, anker keeps the starting place and ankerjetzt is blended from there to
    // shiftTarget. The tick that brings the progress to 1 still takes this branch; the next one
    // takes the other and closes the shift.
    if (p.schiebt && p.shiftProgress < 0.99999f) {
        p.shiftProgress = std::min(1.0f, p.shiftProgress + AnimStep * p.shiftSpeed);
        for (int i = 0; i < 6; ++i)
            p.ankerjetzt[i] = p.anker[i] * (1 - p.shiftProgress) + p.shiftTarget[i] * p.shiftProgress;
    } else {
        if (p.schiebt) {
            p.schiebt = 0;
            // The reached place becomes the resting anchor before anker is copied back below; in
            // the other order the pile would jump to where the shift began.
            std::copy(p.ankerjetzt, p.ankerjetzt + 6, p.anker);
        }
        std::copy(p.anker, p.anker + 6, p.ankerjetzt);
    }
    // The second table holds the coming arrangement of the same pile, so both halves must stand at
    // the same anchor or cards flying between them would aim beside the pile.
    TSpieler& twin = spi(-pile);
    std::copy(p.anker, p.anker + 6, twin.anker);
    std::copy(p.ankerjetzt, p.ankerjetzt + 6, twin.ankerjetzt);
}

void AnimateFrame() {
    const double f = AnimFrameRate();
    // Makes flight time independent of the frame rate: at 60 frames a card with tempo 15 gains 15
    // / 600 = 0.025 a tick and needs 40 ticks, two thirds of a second. In general a flight takes
    // 10 / tempo seconds.
    AnimStep = static_cast<float>(1 / f / 10);
    ++TickNumber;
    const TFlightServices& sv = FlightServices();
    if (sv.IsChipGame && sv.IsChipGame()) {
        if (sv.AnimateChips)
            sv.AnimateChips();
    } else {
        // 30 degrees a second, one turn in twelve seconds. Games with chips animate those instead.
        cg.gs.table.spinAngle += static_cast<float>(30 / f);
        if (cg.gs.table.spinAngle > 360)
            cg.gs.table.spinAngle = 0;
    }
    // The lay advances at the speed of its moving card, read before this tick's landings can
    // change that slot. The range tests come first because pile 0 and index 0 stand for no card.
    if (TMeldLayState* lay = LayState(); lay && lay->rearranging && lay->movingPile != 0 &&
                                         lay->movingPile >= -kTablePiles && lay->movingPile <= kTablePiles &&
                                         lay->movingIndex >= 1 && lay->movingIndex <= kPileSlots)
        lay->progress += AnimStep * spi(lay->movingPile).slot(lay->movingIndex).tempo;

    int n = SeatCount;
    // With four seats the extended loop reaches pile 10, so the trick piles are stepped like
    // hands, in both tables.
    if (CurrentFlightHooks().SeatTrickPilesStep)
        n += 6;
    n = std::clamp(n, 0, kTablePiles);
    bool shifted[kTablePiles + 1] = {};
    for (int p = 1; p <= n; ++p) {
        PileShiftStep(p);
        shifted[p] = true;
        // The count is read once, although a landing may change it during the loop. A flight in a
        // slot that is missed this way is picked up by the sweep over the flight list.
        const int count = std::min(spi(p).anzahl, kPileSlots);
        for (int i = 1; i <= count; ++i) {
            StepSlot(p, i);
            StepSlot(-p, i);
        }
    }
    const int afterSeats = CurrentFlightHooks().StepPilesAfterSeats;
    // Here just the main table's slots are stepped; flights that start from the second table's
    // side of these piles are left to the sweep below.
    int m = afterSeats != 0 ? SeatCount + afterSeats : TablePileCount + 10;
    m = std::min(m, kTablePiles);
    for (int p = 11; p <= m; ++p) {
        PileShiftStep(p);
        shifted[p] = true;
        const int count = std::min(spi(p).anzahl, kPileSlots);
        for (int i = 1; i <= count; ++i)
            StepSlot(p, i);
    }
    // Shifts of piles the loops skip still come to an end.
    for (int p = 1; p <= kTablePiles; ++p)
        if (!shifted[p])
            PileShiftStep(p);
    // Every flight advances, whatever pile it starts from; with instant flights, flights started
    // by landings land in this tick too.
    for (int pass = 0; pass < 4 * kMaxFlights && FlightsInProgress > 0; ++pass) {
        // The sweep works on a copy because a landing changes flugliste and FlightsInProgress
        // while the loop runs.
        TFlightRecord pending[kMaxFlights];
        const int count = FlightsInProgress;
        for (int k = 1; k <= count; ++k)
            pending[k - 1] = flugliste[k];
        bool stepped = false;
        for (int k = 0; k < count; ++k) {
            const TFlightRecord& r = pending[k];
            if (r.fromPile == 0 || r.fromPile < -kTablePiles || r.fromPile > kTablePiles || r.fromIndex < 1 ||
                r.fromIndex > kPileSlots)
                continue;
            // In normal play a slot already stepped in this tick is skipped, or its card would
            // move at double speed. With instant flights the skip is off, since a landing may
            // start a new flight from the same slot that has to land now as well.
            if (VisitMark(r.fromPile, r.fromIndex) == TickNumber && !InstantFlights)
                continue;
            TCardSlot& s = spi(r.fromPile).slot(r.fromIndex);
            // The copied record may be out of date: its card may have landed earlier in the same
            // pass.
            if (!s.bewegt)
                continue;
            StepSlot(r.fromPile, r.fromIndex);
            stepped = true;
        }
        // Normal play needs a single pass. Instant flights repeat until no card moves, and the
        // limit of 4 * 166 = 664 passes ends a chain in which landings keep starting new flights.
        if (!stepped || !InstantFlights)
            break;
    }
}

void getplayerpos(int a, int b, float anchor[6]) {
    // On a bad pile number the anchor is left unwritten, so the caller's array keeps what it held.
    if (a > kTablePiles || a < -kTablePiles || a == 0) {
        if (TQLXApplication* app = QLXApp())
            app->ShowError("qlx_getplayerpos:illegal playerid");
        return;
    }
    const TSpieler& p = spi(a);
    const float* src = p.schiebt ? p.ankerjetzt : p.anker;
    std::copy(src, src + 6, anchor);
    // With the meld layout on, a card of pile 12 belongs to a group that has its own place, so the
    // group's anchor replaces the pile's. The group number is read from the main table for -12
    // too.
    if (MeldLayout() && (a == 12 || a == -12)) {
        const TMeldContainerHooks& mc = MeldContainer();
        if (mc.GroupPosition && b >= 1 && b <= kPileSlots)
            mc.GroupPosition(spi(12).slot(b).gruppe, 0, anchor);
    }
}

void GetCardSlot(int a, int b, uint8_t flag, TCardSlot& slot) {
    // Index 0 means no card: the copy is marked as not moving, while its placement and card stay
    // as the caller left them.
    if (b <= 0) {
        slot.bewegt = 0;
        slot.flugart = 0;
        slot.flugzufall = 0;
        slot.arcFlag = 0;
        slot.ablauf = 0;
        return;
    }
    slot = spi(a).slot(b);
    if (MeldLayout() && (a == 12 || a == -12)) {
        const int g = slot.gruppe, q = slot.gruppenpos;
        const TMeldContainerHooks& mc = MeldContainer();
        if (mc.CardPosition) {
            // The container computes the placement on a copy. Group and position are written back
            // after the assignment, so the result still names the same place in the group.
            TPlacement placement = slot;
            mc.CardPosition(g, q, flag, b, placement);
            static_cast<TPlacement&>(slot) = placement;
            slot.gruppe = g;
            slot.gruppenpos = q;
        }
        // Outside 60 groups of 64 positions there is no card to ask for, and rank 0 marks the slot
        // as empty.
        if (g >= 1 && g <= 60 && q >= 1 && q <= 64 && mc.CardAt)
            slot.karte = mc.CardAt(g, q);
        else
            slot.karte.rank = 0;
    }
}

// --- One slot's animation -------------------------------------------------------------------------
namespace {
void StepShuffle(TCardSlot& s) {
    // The pose follows the progress before this tick's advance.
    const double t = s.fortschritt;
    s.fortschritt = std::min(1.0f, s.fortschritt + AnimStep * s.tempo);
    // Ends the shuffle in this tick, whatever the tempo.
    if (InstantFlights)
        s.fortschritt = 1;
    if (s.fortschritt >= 1) {
        EndShuffle(s);
        return;
    }
    ClearFlightPose(s);
    // flugzufall is the angle of the direction in which the packets part; the factor 1.5 stretches
    // the movement along y.
    const double c = std::cos(s.flugzufall), sn = 1.5 * std::sin(s.flugzufall), e = 0.04;
    const int i = s.vonindex;
    // At least 1, because n is a divisor in the height below.
    const int n = std::max(1, spi(s.vonstapel).anzahl);
    double x = 0, y = 0, z = 0;
    // Going out: u runs from 0 to 1 while t goes from 0.04 to 0.5. The index modulo 3 makes three
    // packets: cards 3, 6, 9 go one way, cards 4, 7, 10 the opposite way, and cards 5, 8, 11 stay.
    if (t > e && t <= 0.5) {
        const double u = (t - e) / (0.5 - e), v = 1 - u;
        const double h = (std::sin(kPi * u / 2) * u + u * v) * CurrentFlightHooks().ShuffleSwing;
        if (i % 3 == 0) {
            x += c * h;
            y += sn * h;
        } else if (i % 3 == 1) {
            x -= c * h;
            y -= sn * h;
        }
    } else if (t > 0.5 && t <= 0.96) {
        // Coming back: h falls from 220 to 0 at t = 0.96, and the different arcs of 200, 10 and
        // 400 let the packets pass over each other. The terms linear in u restack them: with 30
        // cards, at u = 1, card 3 ends 16 higher, card 4 about 5 lower and card 5 about 33 higher.
        const double u = (t - 0.5) / (0.5 - e), v = 1 - u;
        const double h = (std::sin(kPi * v / 2) * v + v * u) * 220;
        if (i % 3 == 0) {
            x += c * h;
            y += sn * h;
            z += 200 * std::sin(kPi * u) + (2.0 / 3) * (n - i) * u - (2.0 / 3) * i * u;
        } else if (i % 3 == 1) {
            x -= c * h;
            y -= sn * h;
            z += 10 * std::sin(kPi * u) - (4.0 / 3) * i * u;
        } else {
            z += 400 * std::sin(kPi * u) + (4.0 / 3) * (n - i) * u;
        }
        z += 30.0 * i * std::sin(kPi * u) / n;
    }
    s.versatz[0] = static_cast<float>(x);
    s.versatz[1] = static_cast<float>(y);
    s.versatz[2] = static_cast<float>(z);
}

// Whether the pointer rests on a card of the pile: a draw pile's or another seat's card is named by
// Ziehcard, a card of the player's own hand by Selcard alone.
bool PointerOnPile(int pile) {
    // A named pile in Ziehcard takes precedence over Selcard; pile 0 means that none is named.
    if (Ziehcard.pile != 0)
        return Ziehcard.pile == pile;
    return Selcard > 0 && pile == cg.LocalHumanSeat();
}

void StepLift(TCardSlot& s) {
    const double f = AnimFrameRate();
    const TFlightHooks& hooks = CurrentFlightHooks();
    // A lift goes through hubphase 0 (rising), 2 (held) and 1 (sinking), with fortschritt as the
    // share of the height. Rising and sinking change it by 8 / f a tick, an eighth of a second at
    // usual frame rates.
    double h = 40;
    if (s.vonstapel == 1 && s.vonindex != Selcard)
        h = hooks.OtherCardLift;
    const TFlightServices& sv = FlightServices();
    const int extra = sv.ExtraDrawPile ? sv.ExtraDrawPile() : 0;
    const bool upward =
        s.vonstapel == 11 || s.vonstapel == 12 || s.vonstapel == 13 || (extra != 0 && s.vonstapel == extra);
    const double t = s.fortschritt;
    // Cards on the table piles rise along z, cards in a hand slide along negative y.
    auto setOffset = [&](double v) {
        if (upward)
            s.versatz[2] = static_cast<float>(v);
        else
            s.versatz[1] = static_cast<float>(-v);
    };
    if (s.hubphase == 2) {
        // The wobble answers the pointer: it runs while the pointer rests on the card's pile. A card
        // raised with the pointer elsewhere (the cards the game raises for the player to hand over, a
        // chosen card the pointer has left) holds still at its height, so a table that waits for the
        // player comes to rest; raised cards of one pile stop and go on together.
        if (PointerOnPile(s.vonstapel))
            s.wippphase += static_cast<float>(5 / f);
        double a = 2;
        if (upward) {
            a = 4;
        } else if (hooks.LiftWobble) {
            a = hooks.LiftWobble(spi(s.vonstapel).anzahl);
        }
        // The swing is not centred: with a = 4 the angle runs between -4.2 and 3.8. wippphase
        // grows by 5 a second, so one swing takes about 1.26 seconds.
        const float w = static_cast<float>(-a * std::sin(s.wippphase) - 0.2);
        if (upward && hooks.UpwardWobbleAcross)
            s.flugrot[1] = w;
        else
            s.flugrot[0] = w;
        setOffset(h);
    } else if (s.hubphase == 0) {
        setOffset(h * t);
        s.fortschritt = static_cast<float>(std::min(1.0, s.fortschritt + 8 / f));
    } else if (s.hubphase == 1) {
        setOffset(h * t);
        // The tilt left by the wobble decays towards 0 without crossing it and is also scaled by
        // the remaining height. Below a fifth of the height it is cut to 0, so the card lies flat
        // before it stops.
        float a = s.flugrot[0];
        const float d = static_cast<float>(1 / f);
        if (a > 0)
            a = std::max(0.0f, a - d);
        else if (a < 0)
            a = std::min(0.0f, a + d);
        s.flugschraeg = s.flugschraeg < 0 ? s.flugschraeg + d : 0;
        s.flugbiegung = 0;
        s.flugrot[0] = t < 0.2 ? 0 : static_cast<float>(a * t);
        s.fortschritt = static_cast<float>(std::max(0.0, s.fortschritt - 8 / f));
    }
    // In this view the lift of pile 12 has to show along y, so the finished z offset is turned
    // over. This must come after setOffset has written it.
    if (CanastaSideView() && s.vonstapel == 12) {
        s.versatz[1] = -s.versatz[2];
        s.versatz[2] = 0;
    }
    if (s.fortschritt > 0.99999f) {
        s.fortschritt = 1;
        if (s.hubphase == 0) {
            s.hubphase = 2;
            // A card that joins others already raised takes over their wobble phase, so that they
            // swing together; the search starts at the top of the pile.
            if (sv.HandHoverLock && sv.HandHoverLock()) {
                const TSpieler& p = spi(s.vonstapel);
                for (int i = std::min(p.anzahl, kPileSlots); i >= 1; --i) {
                    const TCardSlot& o = p.slot(i);
                    if (&o != &s && o.bewegt) {
                        s.wippphase = o.wippphase;
                        break;
                    }
                }
            }
        }
    } else if (s.fortschritt < 0.00001f) {
        s.fortschritt = 0;
        // Only sinking ends the movement, so a lift in another phase stays active at progress 0.
        if (s.hubphase == 1)
            s.bewegt = 0;
    }
}

// The two ends of a flight: where the card took off and where it lands.
void FlightEndPoints(const TCardSlot& s, TCardSlot& A, TCardSlot& B) {
    // Style 6 of animart compares one slot in both tables, without the group positions that
    // GetCardSlot adds.
    if (s.animart == 6) {
        A = spi(s.vonstapel).slot(s.vonindex);
        B = spi(-s.vonstapel).slot(s.vonindex);
    } else {
        GetCardSlot(s.vonstapel, s.vonindex, 0, A);
        // Inside one pile the target is read from the second table, which holds the new order: a
        // move from 2 to 5 in pile 1 ends at spi(-1).slot(5). Pile 11 reads its target from the
        // main table.
        if (s.zielstapel == s.vonstapel && s.zielstapel != 11)
            GetCardSlot(-s.zielstapel, s.zielindex, 1, B);
        else
            GetCardSlot(s.zielstapel, s.zielindex, 1, B);
    }
}

// The components of a flight style word, taken off from the largest down.
struct TFlightStyle {
    bool c10100, c8080, c4040, c2020;
    bool c400, c200, c100, c80, c40, c20, c10, c8, c4, c2, c1;
    bool F2020, F2020b;  // the high arc, the common one and the flat one
};

TFlightStyle FlightStyleComponents(int32_t flugart) {
    // The style is a sum of words, not a set of independent bits. 0x2024 gives 0x2020 and 0x4; a
    // plain bit test would also report 0x20, which is part of 0x2020. The order from large to
    // small is therefore essential.
    int32_t rest = flugart;
    auto has = [&rest](int32_t w) {
        if (rest >= w) {
            rest -= w;
            return true;
        }
        return false;
    };
    TFlightStyle c;
    c.c10100 = has(0x10100);
    c.c8080 = has(0x8080);
    c.c4040 = has(0x4040);
    c.c2020 = has(0x2020);
    // These two words have no effect on the path, but they must be taken off: left in, 0x1010
    // would be read as 0x400 and smaller parts.
    has(0x1010);
    has(0x808);
    c.c400 = has(0x400);
    c.c200 = has(0x200);
    c.c100 = has(0x100);
    c.c80 = has(0x80);
    c.c40 = has(0x40);
    c.c20 = has(0x20);
    c.c10 = has(0x10);
    c.c8 = has(0x8);
    c.c4 = has(0x4);
    c.c2 = has(0x2);
    c.c1 = has(0x1);
    const bool flat = CurrentFlightHooks().FlatHighArc;
    c.F2020 = c.c2020 && !flat;
    c.F2020b = c.c2020 && flat;
    return c;
}

// Where a flying card is and how it is turned, relative to its slot.
struct TFlightPose {
    double x = 0, y = 0, z = 0;
    double r1 = 0, r2 = 0, r3 = 0;
};

// The straight way between the ends and the special paths of styles 18 to 21.
void FlightPosition(const TCardSlot& s, const TCardSlot& A, const TCardSlot& B, int T, double t, double u, double v,
                    bool c4040, TFlightPose& p) {
    // Writes full coordinates between the two ends, not offsets, so the steps that follow add to
    // them.
    double x, y, z;
    auto lerp = [&](int i) { return A.pos[i] * v + B.pos[i] * u; };
    x = lerp(0);
    y = lerp(1);
    z = lerp(2);
    if (T == 21) {
        // Rises to 1 within the first tenth, bulges to 1.32 at the middle and sinks in the last
        // tenth, so the card is 250 up at t = 0.1 and 330 at the middle.
        const double h = t < 0.1 ? 10 * t : t > 0.9 ? 10 * (1 - t) : 2 * (0.9 - t) * (t - 0.1) + 1;
        z += 250 * h;
        x -= 30 * h;
    } else if (T == 20) {
        // q peaks at a quarter, so the card rises by 150 and in phase 4 also moves 100 sideways.
        const double q = (1 - u) * u;
        z += 600 * q;
        if (cg.gs.phase == 4)
            x += 400 * q;
    } else if (T == 19) {
        // q goes from 0 to 1 and back. The card crosses to its target in x and y while its height
        // returns to that of the start, and the index term spreads the cards: card 3 is 72 further
        // along x at the middle.
        const double q = 4 * u * (1 - u);
        x = A.pos[0] * v + B.pos[0] * u + 24.0 * s.vonindex * q;
        y = A.pos[1] * v + B.pos[1] * u;
        z = A.pos[2] * (1 - q) + B.pos[2] * q;
    } else if (T == 18) {
        // The whole position reaches the target halfway and returns to the start, which is why the
        // landing of this style leaves the position alone.
        const double q = 4 * u * (1 - u);
        x = A.pos[0] * (1 - q) + B.pos[0] * q;
        y = A.pos[1] * (1 - q) + B.pos[1] * q;
        z = A.pos[2] * (1 - q) + B.pos[2] * q;
    }
    // Half a sine wave that is back at 0 when t reaches 0.2, so the path joins on without a jump.
    if (c4040 && t < 0.2)
        x += 150 * std::sin(5 * kPi * t);
    p.x = x;
    p.y = y;
    p.z = z;
}

// The arc of the flight, by game; Hearts flights take their own path (HeartsFlightPath).
void FlightArc(const TCardSlot& s, const TFlightStyle& c, bool heartsFlight, double t, TFlightPose& p) {
    const TFlightHooks& hooks = CurrentFlightHooks();
    // The low arc is tested first and so takes precedence even over a flight with its own path.
    if (c.F2020 && hooks.LowArcOffStock && s.zielstapel != 11) {
        p.z += 80 * S2(kPi * t);
    } else if (heartsFlight) {
        // No arc: HeartsFlightPath sets the whole way.
    } else if (c.F2020 || c.F2020b) {
        if (hooks.SteppedHighArc) {
            // The step of 50 is climbed in the first tenth and left in the last; both parts meet
            // the level stretch at exactly 50, and the peak at the middle is 330.
            p.z += 280 * S2(kPi * t);
            if (t < 0.1)
                p.z += 50 * S2(5 * kPi * t);
            else if (t > 0.9)
                p.z += 50 - 50 * S2(5 * kPi * (t - 0.9));
            else
                p.z += 50;
        } else if (hooks.HighArcToSecondPlace && s.zielindex == 2) {
            p.z += 540 * S2(kPi * t);
        } else if (c.F2020b) {
            p.z += 140 * S2(kPi * t);
        } else {
            p.z += 500 * S2(kPi * t);
        }
    }
    if (c.c8080) {
        // Dips by up to 150 in the first half and rises by as much in the second. The sideways
        // swerve fades with 1 - t, so it is strongest before the middle.
        p.z -= 150 * std::sin(2 * kPi * t);
        p.x -= 400 * S2(kPi * t) * (1 - t);
    }
    if (c.c10100 && t > 0.2)
        p.z -= 150 * std::sin(2.5 * kPi * (t - 0.2));
}

// The angles between the ends; with 0x400 the first angle turns in the first half.
void FlightAngles(const TCardSlot& A, const TCardSlot& B, bool c400, double u, double v, TFlightPose& p) {
    double r1;
    if (c400) {
        // The first angle is finished at u = 0.5, while the other two turn until the end.
        const double r = std::min(2 * u, 1.0);
        r1 = A.rot[0] * (1 - r) + B.rot[0] * r;
    } else {
        r1 = A.rot[0] * v + B.rot[0] * u;
    }
    p.r1 = r1;
    p.r2 = A.rot[1] * v + B.rot[1] * u;
    p.r3 = A.rot[2] * v + B.rot[2] * u;
}

// Hearts: a card played from a hand swings out and round; cards passed from the trick piles sweep
// across the table.
void HeartsFlightPath(const TCardSlot& s, const TCardSlot& A, const TCardSlot& B, double t, TFlightPose& p) {
    double& x = p.x;
    double& y = p.y;
    double& z = p.z;
    double& r1 = p.r1;
    double& r2 = p.r2;
    double& r3 = p.r3;
    if (s.vonstapel <= SeatCount) {
        const double c1 = t < 0.7 ? 1 - S2(kPi * t / 1.4) : 1;
        r2 = A.rot[1] * c1 + B.rot[1] * (1 - c1);
        // The parts are timed apart: the first and third angle wait until t = 0.3 and arrive at
        // 0.9, while the position is already at the target at 0.5. The bumps added below are 0 at
        // both ends of their time windows, so they cause no jumps.
        const double c2 = t < 0.3 ? 1 : t < 0.9 ? 1 - S2(kPi * (t - 0.3) / 1.2) : 0;
        r1 = A.rot[0] * c2 + B.rot[0] * (1 - c2);
        r3 = A.rot[2] * c2 + B.rot[2] * (1 - c2);
        const double c3 = t < 0.5 ? 1 - S2(kPi * t) : 0;
        x = A.pos[0] * c3 + B.pos[0] * (1 - c3);
        y = A.pos[1] * c3 + B.pos[1] * (1 - c3);
        z = A.pos[2] * c3 + B.pos[2] * (1 - c3);
        if (t < 0.75)
            x -= 100 * S2(kPi * t / 0.75);
        if (t < 0.9)
            x -= 80 * S2(kPi * t / 0.9);
        if (t < 0.5)
            z -= 100 * S2(2 * kPi * t);
        if (t > 0.5)
            z += 30 * S2(2 * kPi * (t - 0.5));
        if (t > 0.3 && t < 1)
            r1 += 30 * S2(kPi * (t - 0.3) / 0.7);
        // From the middle on, the swung path is drawn towards the straight line between the ends:
        // at t = 0.75 a quarter of the pose comes from the line, at the end half of it.
        const double c4 = t > 0.5 ? 1.5 - t : 1;
        auto mix = [&](double val, double a, double b) { return val * c4 + ((1 - t) * a + t * b) * (1 - c4); };
        x = mix(x, A.pos[0], B.pos[0]);
        y = mix(y, A.pos[1], B.pos[1]);
        z = mix(z, A.pos[2], B.pos[2]);
        r1 = mix(r1, A.rot[0], B.rot[0]);
        r2 = mix(r2, A.rot[1], B.rot[1]);
        r3 = mix(r3, A.rot[2], B.rot[2]);
    } else if (s.vonstapel > 6) {
        // Cards from the trick piles have their final angles at t = 0.8, while the position still
        // moves until the end. The swings added afterwards start and finish at 0.
        if (t < 0.8) {
            const double c = 1 - S2(kPi * t / 1.6);
            r1 = A.rot[0] * c + B.rot[0] * (1 - c);
            r2 = A.rot[1] * c + B.rot[1] * (1 - c);
            r3 = A.rot[2] * c + B.rot[2] * (1 - c);
        } else {
            r1 = B.rot[0];
            r2 = B.rot[1];
            r3 = B.rot[2];
        }
        const double c = 1 - S2(kPi * t / 2);
        x = A.pos[0] * c + B.pos[0] * (1 - c);
        y = A.pos[1] * c + B.pos[1] * (1 - c);
        z = A.pos[2] * c + B.pos[2] * (1 - c);
        if (t < 0.7)
            y -= 150 * S2(kPi * t / 0.7);
        y -= 100 * S2(kPi * t);
        if (t < 0.8)
            r1 += (s.vonstapel == 7 || s.vonstapel == 15 ? 30 : -30) * S2(kPi * t / 0.8);
        if (t > 0.1 && t < 0.7)
            r3 -= 40 * S2(kPi * (t - 0.1) / 0.6);
        if (t > 0.2 && t < 0.7)
            r2 += 30 * S2(kPi * (t - 0.2) / 0.5);
        if (t > 0.3)
            z -= 50 * S2(kPi * (t - 0.3) / 0.7);
        const TTableHooks& game = CurrentTableHooks();
        if (game.PassingAcross && game.PassingAcross() && s.vonstapel == 10) {
            if (t < 0.4)
                x -= 240 * S2(kPi * t / 0.4);
            else if (t > 0.2 && t < 0.8)
                x -= 80 * S2(kPi * (t - 0.2) / 0.6);
        }
    }
}

// The card takes on the bend of the slot it leaves and, near the end, of the slot it lands in.
void BendAtEnds(TCardSlot& s, const TCardSlot& A, const TCardSlot& B, double t) {
    // Sets the starting values that FlightLowComponents adds to and BendByStyle may replace, so it
    // has to run before both. At t = 0.05 two thirds of the starting slot's bend are left; between
    // 0.15 and 0.85 there is none from the ends.
    s.flugschraeg = 1;
    s.flugbiegung = 0;
    if (t < 0.15) {
        s.flugkipp = A.kipp;
        s.flugschraeg = static_cast<float>((0.15 - t) * A.schraeg / 0.15);
        s.flugbiegung = static_cast<float>((0.15 - t) * A.biegung / 0.15);
    }
    if (t > 0.85) {
        s.flugkipp = B.kipp;
        s.flugschraeg = static_cast<float>((t - 0.85) * B.schraeg / 0.15);
        s.flugbiegung = static_cast<float>((t - 0.85) * B.biegung / 0.15);
    }
}

// The low components of the style: turns, spins, swings and the bend in flight. True when the
// style bends the card itself (0x2 or 0x1).
bool FlightLowComponents(TCardSlot& s, const TCardSlot& A, const TCardSlot& B, const TFlightStyle& c, double t,
                         double u, double w, TFlightPose& p) {
    const TFlightHooks& hooks = CurrentFlightHooks();
    const double e = 0.15;
    double& x = p.x;
    double& y = p.y;
    double& z = p.z;
    double& r1 = p.r1;
    double& r2 = p.r2;
    double& r3 = p.r3;
    bool F80 = false, bendSeen = false;
    // The share of the full spins at the end of this method. The turns of 0x200 and 0x100 replace
    // it with their own faster ramp, so spin and turn finish together.
    double W = w;
    if (c.c200) {
        // The turn is complete at u = 0.56, which is about t = 0.62.
        const double r = std::min(1.8 * u, 1.0);
        W = r;
        r1 = A.rot[0] * (1 - r) + B.rot[0] * r;
        r2 = A.rot[1] * (1 - r) + B.rot[1] * r;
        r3 = A.rot[2] * (1 - r) + B.rot[2] * r;
        // An extra half turn is held until t = 0.1 and has run out at 0.5.
        if (t < 0.1)
            r3 += 180;
        else if (t < 0.5)
            r3 += 180 * (1 - (t - 0.1) / 0.4);
        if (t > 0.3 && t < 0.95 && s.vonstapel != 16)
            r2 += 70 * std::sin(kPi * (t - 0.3) / 0.65);
        z += 75 * std::sin(kPi * t);
        if (t < 0.7)
            z += 75 * std::sin(kPi * t / 0.7);
        if (t > 0.3)
            z -= 60 * std::sin(kPi * (t - 0.3) / 0.7);
        if (t > 0.65)
            z -= 30 * std::sin(kPi * (t - 0.65) / 0.35);
        if (t > 0.4)
            x -= 120 * std::sin(kPi * (t - 0.4) / 0.6);
        // The pull grows with the distance of the start from x = 0: a card from x = 500 is drawn
        // back by 200 at t = 0.2 through this term.
        if (t < 0.4)
            x -= 0.4 * A.pos[0] * std::sin(kPi * t / 0.4);
        if (t < 0.9)
            x -= 0.6 * A.pos[0] * std::sin(kPi * t / 0.9);
        if (s.vonstapel == 16 && !hooks.Pile16CommonWay) {
            // Cards from pile 16 are separated in height by their index: at the middle card 5
            // flies 150 higher than its common path.
            z += 30.0 * s.vonindex * std::sin(kPi * t);
            if (t < 0.4)
                y -= 120 * std::sin(kPi * t / 0.4);
            if (t > 0.3)
                y -= 100 * std::sin(kPi * (t - 0.3) / 0.7);
        } else {
            // Three pieces of one dip: the sine reaches 60 at t = 0.4, the level part holds it
            // until 0.7, and the same sine, shifted, brings it back to 0 at the end.
            if (t > 0.1 && t < 0.4)
                y -= 60 * std::sin(kPi * (t - 0.1) / 0.6);
            else if (t >= 0.4 && t <= 0.7)
                y -= 60;
            else if (t > 0.7)
                y -= 60 * std::sin(kPi * (t - 0.4) / 0.6);
            if (t <= 0.8)
                y -= 120 * std::sin(kPi * t / 0.8);
        }
        if (hooks.LowFlightDips && t > 0.666666)
            y -= 120 * std::sin(3 * kPi * (t - 0.666666));
        if (hooks.StockSwingInPhase4 && s.vonstapel == 11 && cg.gs.phase == 4) {
            x -= 400 * std::sin(kPi * t);
            y -= 120 * std::sin(kPi * t);
        }
    }
    if (c.c100) {
        // The limit is the first zero of sin(6t), near t = 0.52, so the bump ends without a jump.
        if (6 * t < kPi) {
            z += 50 * std::sin(6 * t);
            x -= 50 * std::sin(6 * t);
        }
        // Climbs to 70 at t = 0.7, drops to -10 by about 0.76, stays there until 0.9 and is back
        // at 0 near 0.94.
        if (t < 0.7)
            z += 100 * t;
        else if (t < 0.9)
            z += std::max(70 - 1400 * (t - 0.7), -10.0);
        else
            z += std::min((t - 0.9) * 800 / 3 - 10, 0.0);
        // The pivot moves to -640 at t = 0.8 and returns to 0 at the end, so the card lands
        // turning about its own place.
        s.drehversatz = static_cast<float>(t < 0.8 ? -800 * t : -640 + 3200 * (t - 0.8));
        const double r = std::min(1.4 * u, 1.0);
        W = r;
        r1 = A.rot[0] * (1 - r) + B.rot[0] * r;
        r2 = A.rot[1] * (1 - r) + B.rot[1] * r;
        r3 = A.rot[2] * (1 - r) + B.rot[2] * r;
    }
    if (c.c80)
        F80 = true;
    if (c.c40) {
        if (hooks.FourthPlaceSwingsIn && s.zielindex == 4 && t > 0.3)
            x -= 0.4 * B.pos[0] * std::sin(kPi * (t - 0.3) / 0.7);
        if (hooks.HandToStockTurns && s.vonstapel == 1 && s.zielstapel == 11) {
            if (t > 0.3)
                r3 -= 180 * (t - 0.3) / 0.7;
            y -= 80 * std::sin(kPi * t);
            if (t < 0.6)
                z -= 80 * std::sin(kPi * t / 0.6);
        }
    }
    if (c.c20) {
        // L grows to 0.15 at t = 0.15 and shrinks to 0 at 0.85, which moves the pivot by at most
        // 480 and brings it home before the landing.
        const double L = t < e ? t : t < 1 - e ? e + (e - t) * e / (1 - 2 * e) : 0;
        s.drehversatz = static_cast<float>(-3200 * L);
    }
    // The spins are whole turns and W ends at 1, so they leave the landing angle unchanged.
    if (c.c10)
        r3 -= 360 * W;
    if (c.c8)
        r2 += 360 * W;
    if (c.c4)
        r1 -= 360 * W;
    if (c.c2 || c.c1) {
        bendSeen = true;
        if (t > 0.15 && t < 0.85) {
            // The bend is strongest at the middle and scales with flugzufall, whose sign gives its
            // direction; 0x80 reverses it.
            const double b = 8.0 * s.flugzufall * std::sin(kPi * (t - 0.15) / 0.7);
            s.flugbiegung += static_cast<float>(F80 ? -b : b);
        }
        s.flugkipp = c.c2 ? 1 : 0;
        s.flugschraeg = 0;
    }
    return bendSeen;
}

// The bend by the flight's record style, unless the style word bent the card already.
void BendByStyle(TCardSlot& s, const TCardSlot& A, const TCardSlot& B, int T, double t, bool bendSeen, TFlightPose& p) {
    // Styles 3, 4 and 5 keep the bend set by the earlier steps. Style 1 blends from one slot's
    // bend to the other's, and style 17 has its own. The remaining styles take the target slot's
    // bend unless the style word has already bent the card.
    if (T == 3 || T == 4 || T == 5) {
    } else if (T == 1) {
        const double r = std::clamp(t, 0.0, 1.0);
        s.flugbiegung = static_cast<float>(A.biegung * (1 - r) + B.biegung * r);
        s.flugkipp = A.kipp;
        s.flugschraeg = A.schraeg;
    } else if (T == 17) {
        if (CurrentFlightHooks().TurnFlightsLift) {
            s.flugbiegung = 0;
            p.z += 50 * S2(kPi * t);
        } else {
            s.flugbiegung = static_cast<float>(20 * (1 - t) * t);
        }
    } else if (!bendSeen) {
        s.flugbiegung = B.biegung;
        s.flugkipp = B.kipp;
        s.flugschraeg = B.schraeg;
    }
}

// Progress by the frame: after the waiting time the card moves on at its speed, and a card that
// keeps a lift holds just short of the end until the lift has run down.
void AdvanceFlight(TCardSlot& s) {
    if (InstantFlights) {
        s.wartezeit = 0;
        s.zweitwert = 0;
        s.fortschritt = 1;
    } else if (s.wartezeit > 0) {
        // The waiting time is counted in the same unit as the progress: 0.5 at tempo 15 lasts a
        // third of a second. While melds are rearranged, the moving card's tempo can set the pace,
        // so waiting cards start in step with it.
        float speed = s.tempo;
        const TMeldLayState* lay = LayState();
        if (CurrentFlightHooks().RearrangePacesFlights && MeldLayout() && lay && lay->rearranging &&
            lay->movingPile != 0 && lay->movingPile >= -kTablePiles && lay->movingPile <= kTablePiles &&
            lay->movingIndex >= 1 && lay->movingIndex <= kPileSlots)
            speed = spi(lay->movingPile).slot(lay->movingIndex).tempo;
        s.wartezeit -= AnimStep * speed;
    } else {
        s.fortschritt = std::min(1.0f, s.fortschritt + AnimStep * s.tempo);
    }
    // 0.99998 lies just under the landing limit, so the card hovers at its target while zweitwert
    // runs down: 0.1 at 0.025 a tick holds it for about four ticks.
    if (s.fortschritt > 0.99999f && s.zweitwert > 0) {
        s.zweitwert = std::max(0.0f, s.zweitwert - AnimStep * s.tempo);
        s.fortschritt = 0.99998f;
    }
}

void StepFlight(TCardSlot& s, double t) {
    const TFlightHooks& hooks = CurrentFlightHooks();
    const double e = 0.15;
    TCardSlot A, B;
    FlightEndPoints(s, A, B);
    // A slot whose flight number is out of range still moves, as style 0; LandFlight then reports
    // the missing record.
    const bool hasRecord = s.flugnr >= 1 && s.flugnr <= FlightsInProgress;
    const int T = hasRecord ? flugliste[s.flugnr].style : 0;
    const TFlightStyle c = FlightStyleComponents(s.flugart);
    // Ramps: u runs from 0 to 1 after a short start, w from half that start.
    double u = (t - e) / (1 - e);
    // Makes the ramp go to 1 and back, so the card of style 17 turns towards the target's angles
    // and returns. The tests below correct the value before the start time.
    if (T == 17)
        u = 4 * u * (1 - u);
    if (t < e)
        u = 0;
    const double v = 1 - u;
    // w starts at t = 0.075 and is full at 0.925, so the spins have a short rest at both ends.
    double w = (t - e / 2) / (1 - e);
    if (t < e / 2)
        w = 0;
    if (t > 1 - e / 2)
        w = 1;
    s.drehversatz = 0;
    // The order matters: FlightPosition and FlightAngles overwrite the pose, the arc and the later
    // steps add to it, and HeartsFlightPath replaces both position and angles, so it has to follow
    // them.
    TFlightPose p;
    FlightPosition(s, A, B, T, t, u, v, c.c4040, p);
    const bool heartsFlight = c.F2020 && cg.gs.promptState == 0 && hooks.OwnHighArcPath;
    FlightArc(s, c, heartsFlight, t, p);
    FlightAngles(A, B, c.c400, u, v, p);
    if (heartsFlight)
        HeartsFlightPath(s, A, B, t, p);
    // The sideways tilt is 0 at t = 0.12 and at the end, and reaches about 31 degrees at 0.56.
    if (c.F2020b && t > 0.12)
        p.r2 -= 160 * (1 - t) * (t - 0.12);
    // The side cards turn on their way to the stock; the stock's cards swerve in phase 7.
    if (hooks.SideCardFlights) {
        if (s.zielstapel == 11 && (s.vonstapel == 2 || s.vonstapel == 3))
            p.r3 += 180 * t;
        if (cg.gs.phase == 7 && s.zielstapel == -1 && s.vonstapel == 11 && t < 0.7)
            p.x -= 120 * std::sin(kPi * t / 0.7);
    }
    BendAtEnds(s, A, B, t);
    // Fans the cards from pile 12 in height: card 1 gets nothing extra, card 3 up to 120.
    if (hooks.SideCardFlights && s.vonstapel == 12 && s.zielstapel >= 4 && s.zielstapel <= 9)
        p.z += 60 * std::sin(kPi * t) * (s.vonindex - 1);
    const bool bendSeen = FlightLowComponents(s, A, B, c, t, u, w, p);
    BendByStyle(s, A, B, T, t, bendSeen, p);
    s.versatz[0] = static_cast<float>(p.x);
    s.versatz[1] = static_cast<float>(p.y);
    s.versatz[2] = static_cast<float>(p.z);
    s.flugrot[0] = static_cast<float>(p.r1);
    s.flugrot[1] = static_cast<float>(p.r2);
    s.flugrot[2] = static_cast<float>(p.r3);
    // The pose above belongs to the progress before this step. A is read before the landing and is
    // passed on, because landing may overwrite the slot it came from.
    AdvanceFlight(s);
    if (s.fortschritt > 0.99999f)
        LandFlight(s, A);
}
}  // namespace

void CardFlightStep(TCardSlot& s) {
    if (!s.bewegt)
        return;
    if (s.animart == 1) {
        StepLift(s);
        return;
    }
    if (s.animart == 5) {
        StepShuffle(s);
        return;
    }
    if (s.animart != 2 && s.animart != 3 && s.animart != 6)
        return;
    double t = s.fortschritt;
    // Pile 12 changes the timing in this view: at progress 0.4 a card flying there is posed as at
    // 0.6, a card leaving it as at 0.1. The landing still follows fortschritt, so the rules see no
    // difference.
    if (CanastaSideView()) {
        if (s.zielstapel == 12)
            t = std::min(1.5 * s.fortschritt, 1.0);
        else if (s.vonstapel == 12)
            t = std::max(1.5 * s.fortschritt - 0.5, 0.0);
    }
    // The slot may belong to a pile the copy reads again; work on the slot in place.
    StepFlight(s, t);
}

// --- Landing ------------------------------------------------------------------------------------
namespace {
bool ValidSlot(int pile, int index) {
    return pile != 0 && pile >= -kTablePiles && pile <= kTablePiles && index >= 1 && index <= kPileSlots;
}

// The source gives up its card only while it still holds it: a re-sorting landing may already
// have put the next card into that slot.
void ClearSourceRank(TCardSlot& src, TKarte flown) {
    if (src.karte == flown)
        src.karte.rank = 0;
}

void ShowPanelCard(int index, bool visible) {
    const TFlightServices& sv = FlightServices();
    if (sv.ShowHandPanelCard)
        sv.ShowHandPanelCard(index, visible);
}

void EndShuffle(TCardSlot& s) {
    // The style is read here because the record is given up by FinishFlight at the end.
    const int T = (s.flugnr >= 1 && s.flugnr <= FlightsInProgress) ? flugliste[s.flugnr].style : 0;
    // The sound is asked for by the first three cards, not by the whole pile.
    if (s.vonindex <= 3) {
        const TFlightServices& sv = FlightServices();
        if (sv.PlayEffect)
            sv.PlayEffect(10, 12, Ziehcard.index);
    }
    s.bewegt = 0;
    if (!s.gemeldet) {
        s.gemeldet = 1;
        AppendFinishedFlight(
            {std::abs(s.vonstapel), std::abs(s.zielstapel), s.vonindex, s.zielindex, static_cast<uint8_t>(T)});
    }
    FinishFlight(s.flugnr);
}

// The last card of a lay onto the meld pile to land (no other lay card still flying) has the meld
// container stamp the lay; true then.
bool StampLayOnLastLanding() {
    // LandFlight has already stopped its own card and finished its flight, so the card now landing
    // does not count as flying.
    bool othersFlying = false;
    for (int k = 1; k <= FlightsInProgress; ++k) {
        const TFlightRecord& r = flugliste[k];
        if (r.style == 2 && ValidSlot(r.fromPile, r.fromIndex) && spi(r.fromPile).slot(r.fromIndex).bewegt)
            othersFlying = true;
    }
    if (othersFlying)
        return false;
    if (MeldContainer().StampLaidCards)
        MeldContainer().StampLaidCards();
    return true;
}

// After every landing: Blackjack's computer players see the cards dealt and drawn, the computer
// player of the game hears of a card that changed piles, and no card stays selected or raised.
void NoteLanding(int from, int fromIndex, int to, int toIndex, int T, TKarte card) {
    if (const TTableHooks& game = CurrentTableHooks(); game.CardSeen) {
        const bool stockInvolved = std::abs(from) == 11 || std::abs(to) == 11;
        if (((T == 3 || (T >= 16 && T <= 19)) && stockInvolved) || (T >= 17 && T <= 19)) {
            // The first match decides: a card of style 18 from the stock gives 1, not 3, and in
            // phase 1 the code is 0 whatever the style.
            int code = -1;
            if (cg.gs.phase == 1)
                code = 0;
            else if (std::abs(from) == 11)
                code = 1;
            else if (T == 16)
                code = 2;
            else if (T == 18 || T == 19)
                code = 3;
            else if (T == 17)
                code = 4;
            const bool faceUp = game.CardFaceUp ? game.CardFaceUp(std::abs(to), toIndex) : true;
            game.CardSeen(std::abs(from), fromIndex, std::abs(to), toIndex, card, faceUp, code);
        }
    }
    // Piles 1 and -1 are the same pile, so sorting within a hand is not reported as a move.
    if (std::abs(to) != std::abs(from))
        if (TAbstractCardAIImpl* ai = GetCardAIByType(cg.gameType))
            ai->karte_bewegt(std::abs(from), std::abs(to), static_cast<int32_t>(kword(card)));
    // A landing can shift the cards of a hand, so a remembered index might now point to another
    // card.
    Selcard = 0;
    RaisedCard = 0;
}

void LandFlight(TCardSlot& s, const TCardSlot& a) {
    const TFlightHooks& hooks = CurrentFlightHooks();
    const bool meldCardsTracked = hooks.MeldCardsTracked && hooks.MeldCardsTracked();
    // The number alone does not prove the match: the record must also name this slot as its start.
    // Otherwise the card is stopped and no pile count changes.
    const bool hasRecord = s.flugnr >= 1 && s.flugnr <= FlightsInProgress &&
                           flugliste[s.flugnr].fromPile == s.vonstapel && flugliste[s.flugnr].fromIndex == s.vonindex;
    if (!hasRecord) {
        TableLog("ACHTUNG! Logikfehler: Landung ohne Flug spi" + std::to_string(s.vonstapel) + "." +
                 std::to_string(s.vonindex));
        s.bewegt = 0;
        s.fortschritt = 1;
        return;
    }
    // Copied, because the list entry may change once FinishFlight has run.
    const TFlightRecord rec = flugliste[s.flugnr];
    const int T = rec.style;
    // A: the flown card is the one that took off.
    TCardSlot A = a;
    A.karte = rec.karte;
    // Report the flight once.
    if (!s.gemeldet) {
        s.gemeldet = 1;
        AppendFinishedFlight(
            {std::abs(s.vonstapel), std::abs(s.zielstapel), s.vonindex, s.zielindex, static_cast<uint8_t>(T)});
    }
    // The card rests.
    s.fortschritt = 1;
    s.bewegt = 0;
    // Sorting inside pile 12 is sent to the second table's slot, so that the branch for moves
    // within a pile handles it. The report above has already been made with the plain pile number.
    if (T == 1 && s.vonstapel == 12 && s.zielstapel == 12)
        s.zielstapel = -12;
    // Taken out of the slot first, since the branches below write to slots that may be this very
    // one.
    const int from = s.vonstapel, fromIndex = s.vonindex, to = s.zielstapel, toIndex = s.zielindex;
    const int32_t ablauf = s.ablauf;
    // Tested before spi is called, because spi raises an error on a bad pile. The flight is still
    // finished, so it does not stay in the list.
    if (!ValidSlot(from, fromIndex) || !ValidSlot(to, toIndex)) {
        FinishFlight(s.flugnr);
        TableLog("ACHTUNG! Logikfehler: Landung ausserhalb der Stapel");
        return;
    }
    // Comes before the counts change: the branches below may start a new flight, look for other
    // flying cards or test whether no flight is left, and this one must not be among them.
    FinishFlight(s.flugnr);
    TSpieler& src = spi(from);
    TSpieler& dst = spi(to);
    TCardSlot& srcSlot = src.slot(fromIndex);
    TCardSlot& dstSlot = dst.slot(toIndex);
    const TMeldLayState* lay = LayState();
    // Remembered now, because stamping the lay further down can end it while this landing still
    // has to treat it as running.
    const bool rearranging = lay && lay->rearranging;

    if (T == 8) {
        // Rank and suit are replaced, but the hi of the target's card stays.
        dstSlot.karte.rank = A.karte.rank;
        dstSlot.karte.suit = A.karte.suit;
    } else if (T == 4 || T == 5) {
        ++dst.anzahl;
        dstSlot.karte.rank = A.karte.rank;
        dstSlot.karte.suit = A.karte.suit;
        --src.anzahl;
        ClearSourceRank(srcSlot, rec.karte);
        // When pile 12 is empty and pile 13 holds a single card, that card is sent on to pile 12.
        // On its own landing pile 12 is no longer empty, so the chain ends there.
        if (spi(12).anzahl == 0 && spi(13).anzahl == 1)
            movecard(13, 1, 12, 1, 1, 3, 5);
    } else if (T == 2 || T == 7) {
        ++dst.anzahl;
        const bool layStamped = MeldLayout() && rearranging && to == 12 && StampLayOnLastLanding();
        // During a lay the card comes from the seat's hand at the index it left, and not from the
        // flight record. Indexes beyond the hand size leave the target's card as it is.
        if (layStamped || rearranging) {
            if (fromIndex <= kHandSize)
                dstSlot.karte = src.hand.cards[fromIndex - 1];
        } else {
            dstSlot.karte = A.karte;
            if (CurrentFlightHooks().LandsPlayedCard) {
                // A card a seat plays lands as the card the game played; the deal's and other
                // flights keep the card that flew.
                const TTableHooks& game = CurrentTableHooks();
                if (game.PlayedCard && to == 12 && from >= 1 && from <= SeatCount)
                    if (const TKarte played = game.PlayedCard(); played.rank != 0)
                        dstSlot.karte = played;
                if (!(src.anzahl >= fromIndex))
                    ClearSourceRank(srcSlot, rec.karte);
            } else {
                ClearSourceRank(srcSlot, rec.karte);
            }
        }
        // The hand has played its last cards when its second table is empty. Its count then drops
        // to 0 with the last flight, so the slots of cards still in the air stay within the count.
        const bool seatSpecial =
            meldCardsTracked && from >= 1 && from <= SeatCount && to == 12 && spi(-from).anzahl == 0;
        if (seatSpecial) {
            if (FlightsInProgress == 0)
                src.anzahl = 0;
        } else if (from == 11 || hooks.LandingCountsDown) {
            --src.anzahl;
        } else if (ablauf != -1) {
            // The count is taken from the new arrangement and not lowered by one: if three of
            // seven cards are laid and the second table holds four, each of the three landings
            // sets 4, in whatever order they arrive.
            src.anzahl = spi(-from).anzahl;
        }
        const TTableHooks& game = CurrentTableHooks();
        // The card taken from the discards is remembered with its slot in hi. Once that very card
        // is played the note is emptied; an equal card from another slot leaves it alone.
        if (TKarte* taken = game.TakenDiscard ? game.TakenDiscard() : nullptr) {
            if (taken->rank > 0 && ksame(*taken, A.karte) && taken->hi == fromIndex)
                *taken = makek(0, 0);
        }
    } else if (T == 1 && to < 0) {
        // The second table's slot holds the card's new place, so placement and card are copied
        // into the main table. The pile keeps its number of cards unless ablauf asks for the new
        // count.
        TCardSlot& own = spi(-to).slot(toIndex);
        const TCardSlot& twin = dstSlot;
        static_cast<TPlacement&>(own) = twin;
        own.karte = twin.karte;
        const TTableHooks& game = CurrentTableHooks();
        if (CurrentFlightHooks().TakenDiscardFollows && CurrentFlightHooks().TakenDiscardFollows()) {
            if (TKarte* taken = game.TakenDiscard ? game.TakenDiscard() : nullptr)
                if (taken->rank > 0 && ksame(*taken, own.karte) && taken->hi == fromIndex && -to == from &&
                    cg.gs.step != 1 && cg.gs.step != 2)
                    taken->hi = static_cast<uint16_t>(toIndex);
        }
        if (ablauf == -1)
            src.anzahl = spi(-from).anzahl;
        if (hooks.PanelShowsLandedCard && to == -1)
            ShowPanelCard(toIndex, GameMoveAllowed(spi(1).slot(toIndex).karte, cg.gs.table.mauMauState, 0));
    } else if (T == 1) {
        static_cast<TPlacement&>(srcSlot) = static_cast<const TPlacement&>(dstSlot);
    } else if (T == 17) {
    } else if (T == 20 || T == 21 || T == 19) {
        // These flights leave the card in its pile, so neither counts nor cards change; the source
        // slot just takes over the placement from its twin. Style 19 comes to rest 120 lower than
        // the twin.
        const TCardSlot& twin = spi(-from).slot(fromIndex);
        std::copy(twin.pos, twin.pos + 3, srcSlot.pos);
        std::copy(twin.rot, twin.rot + 3, srcSlot.rot);
        if (T == 19)
            srcSlot.pos[2] = twin.pos[2] - 120;
    } else if (T == 18) {
        // The path returned to its start, so the angles are all that changes.
        const TCardSlot& twin = spi(-from).slot(fromIndex);
        std::copy(twin.rot, twin.rot + 3, srcSlot.rot);
    } else if (T == 14 || T == 15 || T == 16) {
        dstSlot.karte = A.karte;
        --src.anzahl;
        ++dst.anzahl;
    } else if ((T == 3 || (hooks.TwinLandingSettles && to < 0)) && to < 0) {
        // A card arriving from another pile was aimed at the second table and now settles in the
        // main one.
        const int p = -to;
        TSpieler& pile = spi(p);
        const TCardSlot& twin = spi(to).slot(toIndex);
        TKarte card = A.karte;
        // If the record has no card, the one already entered in the second table is used.
        if (card.rank == 0)
            card = twin.karte;
        TCardSlot& target = pile.slot(toIndex);
        static_cast<TPlacement&>(target) = twin;
        target.karte = card;
        // The joker leaves the slot that the card laid in its place takes.
        if (MeldLayout() && from == 12 && lay && lay->exchange && lay->exchangeSlot == fromIndex &&
            lay->exchangeCard.rank != 0)
            srcSlot.karte = lay->exchangeCard;
        else
            ClearSourceRank(srcSlot, rec.karte);
        --src.anzahl;
        // From the stock, the trick piles and the piles from 15 up (to 18 with four seats) cards
        // are counted one by one. From elsewhere the count comes from the new arrangement.
        if ((from >= 7 && from <= 11) || (from >= 15 && from <= 14 + SeatCount))
            ++pile.anzahl;
        else
            pile.anzahl = spi(-p).anzahl;
        if (to == -1)
            ShowPanelCard(toIndex, true);
        // The group and position are those at take-off, kept in A because the source slot may have
        // changed. The index is built after the removal, so that it matches the shortened group.
        if (MeldLayout() && from == 12 && meldCardsTracked) {
            const TMeldContainerHooks& mc = MeldContainer();
            if (mc.RemoveCard)
                mc.RemoveCard(A.gruppe, A.gruppenpos);
            if (mc.BuildCardIndex)
                mc.BuildCardIndex();
        }
    }

    // Comes last, so the computer players are told when the piles already show the result. They
    // get the flown card, since the source slot may be empty by now.
    NoteLanding(from, fromIndex, to, toIndex, T, A.karte);
}
}  // namespace
