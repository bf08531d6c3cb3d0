// Card flights: starting a flight, dealing into hands, playing a chosen card, lifting a hand card,
// shifting a pile, and the move dispatcher that turns a game's move into flights. A flight never
// moves the card record at once; the landing does (glu_anim.cpp).
#include <algorithm>
#include <string>
#include <vector>

#include "core/cardsort.h"
#include "core/ctlservices.h"
#include "core/moveslots.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "platform/ticks.h"
#include "table/glu.h"

float AnimStep = 0.1f / static_cast<float>(kMinFrameRate);
bool InstantFlights = false;
int32_t Selcard = 0;
int32_t RaisedCard = 0;
TPileIndex Ziehcard;
TPileIndex PrevZiehcard;

TMeldContainerHooks& MeldContainer() {
    static TMeldContainerHooks hooks;
    return hooks;
}

TFlightServices& FlightServices() {
    static TFlightServices services;
    return services;
}

void TableLog(const std::string& text) {
    ControllerLog(text);
}

namespace {
bool ValidPile(int p) {
    return p != 0 && p >= -kTablePiles && p <= kTablePiles;
}
bool ValidIndex(int i) {
    return i >= 1 && i <= kPileSlots;
}
bool IsHandPile(int p) {
    return p >= 1 && p <= 10;
}
bool IsSeatTrickPile(int p) {
    return p >= 15 && p <= 14 + SeatCount;
}
int FreeFlights() {
    return kMaxFlights - FlightsInProgress;
}
std::string Num(int v) {
    return std::to_string(v);
}

float FlightSpeed() {
    const TFlightServices& sv = FlightServices();
    return sv.FlightSpeed ? sv.FlightSpeed() : 15.0f;
}

void PlayEffect(int effect, int pile, int index) {
    const TFlightServices& sv = FlightServices();
    if (sv.PlayEffect)
        sv.PlayEffect(effect, pile, index);
}

bool CardFaceUp(int pile, int index) {
    const TTableHooks& h = TableHooks(cg.gameType < kGameTypes ? cg.gameType : 0);
    return h.CardFaceUp ? h.CardFaceUp(pile, index) : true;
}

// A random number below 0.5 adds the toss bit, a second one the bend bit.
int32_t RandomSteps(int32_t code) {
    if (RandomReal() < 0.5)
        code += 0x80;
    if (RandomReal() < 0.5)
        code += 1;
    return code;
}

// Drops flight record k without landing it; the later records move down.
void RemoveFlightRecord(int k) {
    for (int i = k; i < FlightsInProgress; ++i) {
        flugliste[i] = flugliste[i + 1];
        const TFlightRecord& r = flugliste[i];
        if (ValidPile(r.fromPile) && ValidIndex(r.fromIndex))
            spi(r.fromPile).slot(r.fromIndex).flugnr = i;
    }
    if (FlightsInProgress >= 1)
        flugliste[FlightsInProgress] = TFlightRecord();
    --FlightsInProgress;
}

// The record of the flight a slot carries, 0 when none.
int FlightOfSlot(const TCardSlot& s, int pile, int index) {
    if (!s.bewegt || s.flugnr < 1 || s.flugnr > FlightsInProgress)
        return 0;
    const TFlightRecord& r = flugliste[s.flugnr];
    return r.fromPile == pile && r.fromIndex == index ? s.flugnr : 0;
}

void SetLastMove(int pile, int index) {
    cg.gs.move.kind = 3;
    cg.gs.move.a = static_cast<int16_t>(pile);
    cg.gs.move.b = static_cast<int16_t>(index);
}

void LayStockPlacement(TCardSlot& ts, int j);

// The second table's twin of a seat pile is laid out as the seat's fan for its new count.
void LayOutTwin(int pile) {
    TSpieler& twin = spi(-pile);
    if (twin.nummer == 0)
        twin.nummer = pile;
    if (IsHandPile(pile)) {
        std::copy(spi(pile).anker, spi(pile).anker + 6, twin.anker);
        CardTargetPos(twin, false, static_cast<float>(twin.anzahl));
    }
    // Cards sorted into the stock land face down on its stack, as any card put there does (Skat's
    // two cards back from the deal's side pile landed face up under the cloth and were not seen).
    if (pile == 11)
        for (int j = 1; j <= twin.anzahl && j <= kPileSlots; ++j)
            LayStockPlacement(twin.slot(j), j);
    // A board that keeps its places side by side: the cards dealt to it land on them.
    if (pile == 12 && CurrentFlightHooks().BoardKeepsPlaces)
        for (int j = 1; j <= twin.anzahl && j <= kPileSlots; ++j)
            static_cast<TPlacement&>(twin.slot(j)) = spi(pile).slot(j);
}

// The twin of pile f holds f's cards without the ones `skip` marks, closed up; every card that
// stays flies to its new place there. Returns the index of the last card that flew, 0 for none.
int CloseUp(int f, const std::vector<bool>& skip, int shift, float delay, int32_t mode) {
    TSpieler& p = spi(f);
    TSpieler& twin = spi(-f);
    const int n = p.anzahl;
    int kept = 0;
    for (int i = 1; i <= n; ++i)
        if (!skip[i])
            ++kept;
    twin.anzahl = kept + shift;
    int j = shift;
    for (int i = 1; i <= n; ++i) {
        if (skip[i])
            continue;
        ++j;
        twin.slot(j).karte = p.slot(i).karte;
        twin.slot(j).kartenid = p.slot(i).kartenid;
    }
    LayOutTwin(f);
    int last = 0;
    j = shift;
    for (int i = 1; i <= n; ++i) {
        if (skip[i])
            continue;
        ++j;
        if (movecard(f, i, -f, j, 0, 2, 1, delay, mode))
            last = i;
    }
    return last;
}

bool IsWildForLay(TKarte k) {
    return k.rank == rkTwo || k.rank == rkJoker;
}

// A slot at index j of the stock (or its twin), made ready for a card that lands there: face down,
// flat, on the stack.
void LayStockPlacement(TCardSlot& ts, int j) {
    ts.hubphase = 3;
    ts.versatz[2] = 0;
    ts.rot[0] = 180;
    ts.rot[2] = 20;
    ts.pos[2] = StackHeight(j);
    ts.kipp = 0;
    ts.schraeg = 0;
    ts.biegung = 0;
}

void LayStockSlot(int j) {
    LayStockPlacement(spi(11).slot(j), j);
}

// A new entry at the end of the flight list; its number.
int OpenFlightRecord(TKarte card, int f, int g, int t, int j, uint8_t style) {
    ++FlightsInProgress;
    TFlightRecord& rec = flugliste[FlightsInProgress];
    rec.style = style;
    rec.fromPile = f;
    rec.fromIndex = g;
    rec.toPile = t;
    rec.toIndex = j;
    rec.karte = card;
    return FlightsInProgress;
}

// The speed of a flight: the player's card speed, by the game's factor (slower for some flights
// into seat 1's hand), slowed for the piles 7 to 10, scaled while a game plays on without the human.
float FlightTempo(int f, int t) {
    float tempo = FlightSpeed();
    if (const TFlightHooks& hooks = CurrentFlightHooks(); hooks.FlightTempoFactor)
        tempo *= hooks.FlightTempoFactor(f, t);
    const TGameEntries& entries = CurrentGameEntries();
    if (entries.HumanEliminated && entries.HumanEliminated())
        tempo *= static_cast<float>(entries.SpeedFactor ? entries.SpeedFactor() : 1.0);
    if (t >= 7 && t <= 10)
        tempo *= 0.8f;
    return tempo;
}

// The flight style: the style word that shapes the way (see StepFlight) and its random factor.
// Some styles also set the speed, the landing mode, the sideways swing or a short wait.
void ChooseFlightStyle(TCardSlot& s, int f, int t, uint8_t pathFlag, uint8_t style, int32_t mode) {
    const TFlightHooks& hooks = CurrentFlightHooks();
    const bool lateExchange = hooks.LateExchange && hooks.LateExchange();
    int32_t code = 0;
    float factor = s.flugzufall;
    switch (style) {
        case 8:
            code = 0x2020;
            s.tempo = 1.0f;
            break;
        case 7:
            if (mode != 0) {
                code = 0x12121;
                factor = 0.5f;
            } else {
                code = RandomSteps(0x2021);
                factor = static_cast<float>(RandomReal());
            }
            if (hooks.StockFlightsTurn && t == 11)
                code = 0x12141;
            break;
        case 16:
            code = 0x12241;
            break;
        case 14:
            code = (hooks.SideCardFlights && f == 12 && t == 7 && !IsTopView()) ? 0x2120 : 0x2020;
            break;
        case 15:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            code = 0;
            break;
        case 5:
            code = 0x2020;
            break;
        case 4:
            code = t == 11 ? 0x13331 : 0x3231;
            if (mode == 0) {
                code = RandomSteps(code);
                factor = static_cast<float>(RandomReal());
            } else {
                factor = 0.5f;
            }
            break;
        case 3:
            if (hooks.Style3Plain) {
                code = 0x2020;
                break;
            }
            if ((f >= 7 && f <= 10) || IsSeatTrickPile(f)) {
                if (hooks.TrickPileFlightsHigh)
                    code = t == -1 ? 0x101 : 0x2020;
                else
                    code = (f == 7 || f == 15) ? 0xd08 : 0x60;
            } else {
                code = t == -1 ? 0xd09 : 0x201;
            }
            if (mode == 0) {
                code = RandomSteps(code);
                factor = 1.0f;
            } else {
                factor = 0.8f;
                s.ablauf = mode;
                code += 1;
            }
            if (f == 16 && lateExchange)
                code = t == -1 ? 0 : 0x1230;
            if (hooks.Style3High)
                code = 0x2021;
            break;
        default:
            if (pathFlag == 0) {
                code = 0;
            } else if (hooks.TrickPileFlightsHigh && ((t >= 8 && t <= 6 + SeatCount) || IsSeatTrickPile(t))) {
                code = 0x2020;
            } else if (t == 11) {
                if (f == 1)
                    code = 0x161;
                else if (hooks.SideCardFlights && f == 2 && IsTopView())
                    code = 0x8889;
                else
                    code = 0x8c89;
            } else {
                if (f == 1) {
                    code = hooks.HandFlightsLong ? 0x3091 : 0x1071;
                    factor = static_cast<float>(RandomReal());
                } else {
                    code = (hooks.SideCardFlights && spi(12).anzahl > 0) ? 0x94f1 : 0x1471;
                    s.arcFlag = 1;
                    code = RandomSteps(code);
                    factor = static_cast<float>(RandomReal());
                }
                if (lateExchange) {
                    s.wartezeit = 0.05f;
                    factor = 0;
                }
            }
            break;
    }
    s.flugart = code;
    s.flugzufall = factor;
}

}  // namespace

// --- movecard -----------------------------------------------------------------------------------
bool movecard(int f, int g, int t, int j, uint8_t pathFlag, uint8_t kind, uint8_t style, float delay, int32_t mode,
              float lift) {
    // Everything is checked before anything changes: a refused flight leaves no trace.
    if (!ValidPile(f) || !ValidPile(t) || !ValidIndex(g) || !ValidIndex(j)) {
        if (g < 1)
            TableLog("Fehler 0: movecard from zero index at spi" + Num(f) + "." + Num(g) + ":spi" + Num(t) + "." +
                     Num(j));
        else
            TableLog("ACHTUNG! Logikfehler: movecard refused spi" + Num(f) + "." + Num(g) + ":spi" + Num(t) + "." +
                     Num(j));
        return false;
    }
    TCardSlot& src = spi(f).slot(g);
    // A card sent on while its flight runs gives up the old flight.
    const int old = FlightOfSlot(src, f, g);
    if (old == 0 && FreeFlights() < 1) {
        TableLog("ACHTUNG! Logikfehler: movecard: flugliste voll at spi" + Num(f) + "." + Num(g));
        return false;
    }
    if (old != 0)
        RemoveFlightRecord(old);

    // Some games place their cards before they fly.
    if (CurrentFlightHooks().PlacesCardsBeforeFlight)
        PositionPileCards(std::abs(t), j, 1, CardFaceUp(std::abs(t), j) ? 3 : 2, kind, 0);
    // A card for the stock lies face down, stacked.
    if (t == 11 && !(f == 11 && style == 1))
        LayStockSlot(j);
    aStatus = asAnimation;
    TCardSlot s = src;
    // Pile 14 remembers the last card put into the play area.
    if (t == 12) {
        spi(14).anzahl = 1;
        spi(14).slot(1).karte.rank = s.karte.rank;
        spi(14).slot(1).karte.suit = s.karte.suit;
    }
    s.flugnr = OpenFlightRecord(s.karte, f, g, t, j, style);
    if ((f == 11 || f == 12 || f == 13) && t != f && t != -f && (g == spi(f).anzahl || g == spi(f).anzahl - 1))
        PlayEffect(12, f, g);
    // Target and speed.
    s.hubphase = 3;
    s.animart = kind;
    s.zielstapel = t;
    s.zielindex = j;
    s.tempo = FlightTempo(f, t);
    // Progress, delay and lift.
    s.fortschritt = 0;
    s.arcFlag = 0;
    s.gemeldet = 0;
    s.ablauf = mode == -1 ? -1 : 0;
    s.wartezeit = delay;
    s.zweitwert = lift;
    ChooseFlightStyle(s, f, t, pathFlag, style, mode);
    // A card still on its way takes up where it is, so it does not jump.
    if (s.bewegt)
        for (int i = 0; i < 3; ++i)
            s.pos[i] += s.versatz[i];
    // The card is under way.
    s.bewegt = 1;
    s.vonstapel = f;
    s.vonindex = g;
    src = s;
    return true;
}

bool MoveCardRecorded(int f, int g, int t, int j, uint8_t pathFlag, uint8_t kind, uint8_t style, float delay,
                      int32_t mode) {
    if (!movecard(f, g, t, j, pathFlag, kind, style, delay, mode, 0))
        return false;
    cg.gs.move.a = static_cast<int16_t>(f);
    cg.gs.move.b = static_cast<int16_t>(g);
    return true;
}

// --- FinishFlight -------------------------------------------------------------------------------
void FinishFlight(int k) {
    if (k < 1 || k > FlightsInProgress) {
        TableLog("ACHTUNG! Logikfehler: FinishFlight without flight " + Num(k));
        return;
    }
    const TFlightRecord r = flugliste[k];
    const int f = r.fromPile, g = r.fromIndex, t = r.toPile, j = r.toIndex;
    // The landing sound.
    bool sound = t > 6 && t != f;
    if (const TFlightHooks& hooks = CurrentFlightHooks(); sound && hooks.LandingSound)
        sound = hooks.LandingSound(f, t, j);
    if (sound)
        PlayEffect(10, t, j);
    // The landed card.
    TLandedCard& last = cg.gs.table.lastLanded;
    if (ValidPile(f) && ValidIndex(g)) {
        last.karte = spi(f).slot(g).karte;
        TCardSlot& s = spi(f).slot(g);
        // It rests.
        s.flugart = 0;
        s.arcFlag = 0;
        s.bewegt = 0;
    }
    last.toPile = t;
    last.toIndex = j;
    last.fromPile = f;
    last.fromIndex = g;
    RemoveFlightRecord(k);
}

// --- ShiftPileCards, SortedRankPos ----------------------------------------------------------------
namespace {
struct TShiftPart {
    float pos[3], rot[3];
    uint8_t kipp;
    float schraeg, biegung;
    int32_t rest[6];
};
TShiftPart TakeShiftPart(const TCardSlot& s) {
    TShiftPart p;
    std::copy(s.pos, s.pos + 3, p.pos);
    std::copy(s.rot, s.rot + 3, p.rot);
    p.kipp = s.kipp;
    p.schraeg = s.schraeg;
    p.biegung = s.biegung;
    std::copy(s.rest, s.rest + 6, p.rest);
    return p;
}
void PutShiftPart(TCardSlot& s, const TShiftPart& p) {
    std::copy(p.pos, p.pos + 3, s.pos);
    std::copy(p.rot, p.rot + 3, s.rot);
    s.kipp = p.kipp;
    s.schraeg = p.schraeg;
    s.biegung = p.biegung;
    std::copy(p.rest, p.rest + 6, s.rest);
}
}  // namespace

void ShiftPileCards(int p, int a, int b) {
    if (p == 1 || a == b)
        return;
    TSpieler& pile = spi(p);
    pile.slot(a);
    pile.slot(b);
    if (b > a) {
        for (int i = b; i > a; --i) {
            const TShiftPart x = TakeShiftPart(pile.slot(i));
            PutShiftPart(pile.slot(i), TakeShiftPart(pile.slot(i - 1)));
            PutShiftPart(pile.slot(i - 1), x);
        }
    } else {
        for (int i = b; i < a; ++i) {
            const TShiftPart x = TakeShiftPart(pile.slot(i));
            PutShiftPart(pile.slot(i), TakeShiftPart(pile.slot(i + 1)));
            PutShiftPart(pile.slot(i + 1), x);
        }
    }
}

int32_t SortedRankPos(const TSpieler& pile, const TCardSlot& slot) {
    const int8_t rank = static_cast<int8_t>(slot.karte.rank);
    for (int i = std::min(pile.anzahl, kPileSlots); i >= 1; --i)
        if (static_cast<int8_t>(pile.slot(i).karte.rank) < rank)
            return i + 1;
    return 1;
}

// --- sortinto -----------------------------------------------------------------------------------
bool sortinto(int t, int n, int s, float x, int f, int g) {
    Ziehcard.index = 0;
    PrevZiehcard.index = 0;
    if (t < 1 || t > kTablePiles || f < 1 || f > kTablePiles || n < 0) {
        TableLog("Error in gethand.sortinto, spni:" + Num(t) + " geti:" + Num(g) + " sub:" + Num(s));
        return false;
    }
    TSpieler& src = spi(f);
    TSpieler& dst = spi(t);
    if (g == 0)
        g = src.anzahl;
    const int first = g - s;  // the first card drawn; the others lie below it
    const int closeUp = (f < 11 && g > 0 && n == 1) ? src.anzahl - 1 : 0;
    if ((n > 0 && (first < n || first > src.anzahl)) || dst.anzahl + n > kPileSlots ||
        FreeFlights() < n + dst.anzahl + closeUp) {
        TableLog("Error in gethand.sortinto, spni:" + Num(t) + " geti:" + Num(g) + " sub:" + Num(s));
        return false;
    }
    const TFlightHooks& hooks = CurrentFlightHooks();
    // Some hands, stacks and boards take new cards after those they hold.
    const bool appendOnly = hooks.AppendsDrawnCards;
    if (n == 0) {
        // Only the held cards move, making room at the insert position.
        int pos = first >= 1 && first <= src.anzahl ? SortedRankPos(dst, src.slot(first)) : 1;
        if (t > 1)
            pos = 1;
        if (appendOnly)
            pos = dst.anzahl + 1;
        TSpieler& twin = spi(-t);
        twin.anzahl = dst.anzahl;
        LayOutTwin(t);
        for (int k = 1; k <= dst.anzahl; ++k) {
            const int to = k < pos ? k : k + n;
            twin.slot(to).karte = dst.slot(k).karte;
            movecard(t, k, -t, to, 0, 2, 1, x);
        }
        return true;
    }
    // Cards drawn from the stock are sorted among themselves first.
    if (!hooks.KeepsStockOrder && f == 11)
        SortSeatCards(src, first - n + 1, n, 0);
    for (int k = 1; k <= dst.anzahl; ++k)
        dst.slot(k).kartenid = t * 50 + k;
    for (int k = 0; k < n; ++k)
        src.slot(first - k).kartenid = f * 50 + first - k;

    // The new arrangement of t: held cards and drawn cards, each by (pile, index).
    struct TEntry {
        int pile, index;
    };
    std::vector<TEntry> order;
    std::vector<TEntry> drawn;
    for (int k = 0; k < n; ++k)
        drawn.push_back({f, first - k});
    if (t == 1 && !appendOnly) {
        static TSpieler combined;
        std::vector<TEntry> entries;
        combined.anzahl = 0;
        for (int k = 1; k <= dst.anzahl; ++k) {
            combined.slot(++combined.anzahl) = dst.slot(k);
            entries.push_back({t, k});
        }
        for (const TEntry& e : drawn) {
            combined.slot(++combined.anzahl) = src.slot(e.index);
            entries.push_back(e);
        }
        if (hooks.SortsHandPlain)
            SortSeatCards0(combined, 1, 0, 0);
        else
            SortSeatCards(combined, 1, 0, 0);
        // The card ids tell which card went where.
        for (int k = 1; k <= combined.anzahl; ++k)
            for (const TEntry& e : entries)
                if (spi(e.pile).slot(e.index).kartenid == combined.slot(k).kartenid)
                    order.push_back(e);
    } else if (appendOnly) {
        for (int k = 1; k <= dst.anzahl; ++k)
            order.push_back({t, k});
        for (const TEntry& e : drawn)
            order.push_back(e);
    } else {
        for (const TEntry& e : drawn)
            order.push_back(e);
        for (int k = 1; k <= dst.anzahl; ++k)
            order.push_back({t, k});
    }

    // The twin holds the new arrangement.
    TSpieler& twin = spi(-t);
    const int oldCount = dst.anzahl;
    twin.anzahl = oldCount + n;
    for (int k = 1; k <= twin.anzahl; ++k) {
        const TEntry& e = order[k - 1];
        twin.slot(k).karte = spi(e.pile).slot(e.index).karte;
        twin.slot(k).kartenid = spi(e.pile).slot(e.index).kartenid;
    }
    // The drawn cards land on the twin's places, unless the seat layout lays the hand out: stacks
    // that take cards after their own are laid too (left alone, such a twin kept a stale pose from an
    // earlier table and the dealt stack lay edge-on, face down, unseen).
    if (!hooks.SeatLaysDrawnHand)
        LayOutTwin(t);

    // The drawn cards fly.
    float delay = x;
    int remaining = n;
    for (int k = 0; k < n; ++k) {
        const int index = first - k;
        int to = 0;
        for (int q = 1; q <= static_cast<int>(order.size()); ++q)
            if (order[q - 1].pile == f && order[q - 1].index == index)
                to = q;
        if (hooks.DrawnCardBlank) {
            spi(t).slot(to).karte.rank = 0;
            spi(t).slot(to).karte.suit = 0;
        }
        if (hooks.RanksUpToEight && src.slot(index).karte.rank > 8)
            TableLog("getcardtyp fehler");
        const uint8_t style = (f > SeatCount || to > SeatCount) ? 3 : 0;
        movecard(f, index, -t, to, 1, 2, style, delay, remaining);
        --remaining;
    }
    // The held cards move to their places among them.
    if (!appendOnly)
        for (int q = 1; q <= static_cast<int>(order.size()); ++q)
            if (order[q - 1].pile == t)
                movecard(t, order[q - 1].index, -t, q, 0, 2, 1, x);

    // A hand that gave its card closes up.
    if (f < 11 && g > 0 && n == 1) {
        std::vector<bool> skip(src.anzahl + 1, false);
        skip[first] = true;
        SetLastMove(f, g);
        const int last = CloseUp(f, skip, 0, 0, 0);
        if (last > 0)
            cg.gs.move.b = static_cast<int16_t>(last);
    }
    return true;
}

// --- MoveSelection ------------------------------------------------------------------------------
int32_t MoveSelection(int f, int i, int t, int j) {
    if (f < 1)
        f = 1;
    const int target = t == -1 ? 12 : t;
    const TFlightHooks& hooks = CurrentFlightHooks();
    if (f > kTablePiles || target < 1 || target > kTablePiles || i < 1 || i > spi(f).anzahl ||
        FreeFlights() < spi(f).anzahl) {
        TableLog("ACHTUNG! Logikfehler: MoveSelection refused spi" + Num(f) + "." + Num(i) + ":spi" + Num(t) + "." +
                 Num(j));
        return 0;
    }
    TSpieler& src = spi(f);
    // A hidden hand plays a random card, so the place of the card played tells nothing.
    const bool trickGame = hooks.PlaysTricks;
    if (j == 0 && trickGame && f != 1 && f <= SeatCount && !GameHandFaceUp(f) && target == 12) {
        const int r = Random(src.anzahl) + 1;
        std::swap(src.slot(r).karte, src.slot(i).karte);
        handsyncfromcards(src);
        i = r;
    }
    // The target place.
    if (j == 0)
        j = spi(target).anzahl + 1;
    if (j > kPileSlots) {
        TableLog("ACHTUNG! Logikfehler: MoveSelection: spi" + Num(target) + " voll");
        return 0;
    }
    // Some games and the trick games place the card on the table first.
    if (hooks.PlacesMiddleCards && (target == 12 || target == 16) && t != -1) {
        TrickCardPlacement(f, f, spi(target).slot(j));
        spi(target).slot(j).pos[2] = kSchwimmenMiddleZ;
    }
    if (trickGame && target == 12) {
        TrickCardPlacement(f, f, spi(target).slot(j));
        if (hooks.TrickDepthByCount)
            spi(target).slot(j).pos[2] = static_cast<float>(cg.gs.table.trickCounter - 97);
    }
    // The flight.
    if (!movecard(f, i, target, j, 1, f == 11 ? 3 : 2, 2))
        return 0;
    // The twin holds the pile without the card played; a hand closes up.
    std::vector<bool> skip(src.anzahl + 1, false);
    skip[i] = true;
    if (f < 11) {
        CloseUp(f, skip, 0, 0, 0);
    } else {
        TSpieler& twin = spi(-f);
        twin.anzahl = src.anzahl - 1;
        int k = 0;
        for (int q = 1; q <= src.anzahl; ++q)
            if (q != i)
                twin.slot(++k).karte = src.slot(q).karte;
    }
    return i;
}

// --- LiftCard, StartPileShift --------------------------------------------------------------------
void LiftCard(TCardSlot& slot, uint8_t mode, int p, int k) {
    const TTableHooks& game = CurrentTableHooks();
    if (mode == 1 && k == RaisedCard && !(game.HintShown && game.HintShown()) && game.MarriageHint)
        game.MarriageHint(2, 0);
    if (k == 0)
        k = spi(p).anzahl;
    if (mode == 1 && !slot.bewegt)
        return;
    slot.zielstapel = slot.vonstapel = p;
    slot.zielindex = slot.vonindex = k;
    slot.bewegt = 1;
    slot.animart = 1;
    slot.tempo = 3.0f;
    const int32_t now = static_cast<int32_t>(plat::GetTickCount());
    if (mode == 1) {
        if (slot.hubphase == 0) {
            slot.duration = now - slot.startTick;
            slot.startTick = now;
        } else {
            slot.duration = 100;
            slot.startTick = now;
        }
    } else if (mode == 0) {
        slot.fortschritt = 0;
        ClearFlightPose(slot);
        slot.animScratch = 0;
        slot.duration = 100;
        slot.startTick = now;
        slot.ablauf = 0;
    }
    slot.hubphase = mode;
}

void StartPileShift(const float anchor[6], int pile, float value) {
    if (pile < 1 || pile > kTablePiles)
        return;
    TSpieler& p = spi(pile);
    std::copy(p.anker, p.anker + 6, p.ankerjetzt);
    std::copy(anchor, anchor + 6, p.shiftTarget);
    p.shiftValue = value;
    p.shiftSpeed = FlightSpeed();
    p.shiftKind = 2;
    p.shiftProgress = 0;
    p.shiftStartTick = static_cast<int32_t>(plat::GetTickCount());
    p.schiebt = 1;
}

// --- amove --------------------------------------------------------------------------------------
namespace {
bool InD(int p) {
    return p == 7 || p == 8 || p == 9 || p == 10 || p == 12 || p == 13 || p == 16 || IsSeatTrickPile(p);
}
bool In(int p, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), p) != set.end();
}

bool MoveDeal(int from, int fromIndex, int to, int toIndex, int n) {
    const bool toHand = IsHandPile(to);
    // From pile 13 into a hand.
    if (from == 13 && toHand) {
        for (int i = 0; i < n; ++i)
            movecard(13, fromIndex + i, to, toIndex + i, 1, 2, 14);
        SetLastMove(13, fromIndex + n - 1);
        return true;
    }
    // The card is sorted in, the cards above it in the source move down a place.
    if (InD(from) && toHand && n == 1) {
        TSpieler& src = spi(from);
        const int count = src.anzahl;
        if (!sortinto(to, 1, 0, 0, from, fromIndex))
            return false;
        if (from < 11) {
            // A pile below 11 closed up in sortinto.
            SetLastMove(from, fromIndex);
            return true;
        }
        TSpieler& twin = spi(-from);
        twin.anzahl = count - 1;
        for (int j = 1; j < fromIndex; ++j)
            twin.slot(j).karte = src.slot(j).karte;
        for (int j = fromIndex; j < count; ++j) {
            twin.slot(j).karte = src.slot(j + 1).karte;
            static_cast<TPlacement&>(twin.slot(j)) = src.slot(j);
            twin.slot(j).pos[2] = -97;
            // The card takes its new place in its own pile through the twin.
            movecard(from, j + 1, -from, j, 0, 2, 1);
        }
        SetLastMove(from, fromIndex);
        return true;
    }
    // Several cards into a hand.
    if (InD(from) && toHand && n > 1) {
        if (In(from, {12, 13, 16}))
            spi(-to).anzahl = spi(to).anzahl + n;
        for (int i = 0; i < n; ++i)
            movecard(from, fromIndex - i, -to, toIndex - i, 1, 2, 3);
        SetLastMove(from, fromIndex);
        return true;
    }
    // From pile 11 or 15 into a hand, sorted in.
    if ((from == 11 || from == 15) && toHand) {
        if (!sortinto(to, n, 0, 0, 11, 0))
            return false;
        SetLastMove(11, fromIndex - n + 1);
        return true;
    }
    // From pile 11 to pile 15.
    if (from == 11 && to == 15) {
        for (int i = 0; i < n; ++i)
            movecard(11, fromIndex - i, 15, toIndex - i, 1, 2, 14);
        SetLastMove(11, fromIndex - n + 1);
        return true;
    }
    // The rest of the hand closes up behind the cards played.
    if (toHand == false && IsHandPile(from) && In(to, {12, 13, 16}) && n > 1) {
        const int base = spi(to).anzahl + 1;
        for (int i = 0; i < n; ++i)
            movecard(from, fromIndex + i, to, base + i, 1, 2, 2);
        std::vector<bool> skip(spi(from).anzahl + 1, false);
        for (int i = 0; i < n; ++i)
            skip[fromIndex + i] = true;
        CloseUp(from, skip, 0, 0, 0);
        SetLastMove(from, fromIndex + n - 1);
        return true;
    }
    // Rows 7 and 8; a card for pile 16 goes to pile 16.
    if (IsHandPile(from) && In(to, {12, 13, 16}) && n <= 1) {
        if (MoveSelection(from, fromIndex, to, 0) == 0)
            return false;
        SetLastMove(from, fromIndex + n - 1);
        return true;
    }
    // From pile 11 or 15 onto pile 12.
    if ((from == 11 || from == 15) && to == 12) {
        for (int i = 0; i < n; ++i)
            MoveCardRecorded(11, fromIndex - i, 12, toIndex + i, 0, 3, 7, 0.1f * i, n);
        SetLastMove(11, fromIndex - n + 1);
        return true;
    }
    // Between piles 12, 13 and 16.
    if (In(from, {12, 13, 16}) && In(to, {12, 13, 16})) {
        for (int i = 0; i < n; ++i)
            movecard(from, fromIndex - i, to, toIndex - i, 1, 2, 15);
        SetLastMove(from, fromIndex - n + 1);
        return true;
    }
    // Between piles 11 and 15.
    if (In(from, {11, 15}) && In(to, {11, 15})) {
        for (int i = 0; i < n; ++i)
            movecard(from, fromIndex - i, to, toIndex - i, 1, 2, 14);
        SetLastMove(from, fromIndex - n + 1);
        return true;
    }
    // The source keeps the count its twin is given here.
    if (In(from, {12, 13, 16}) && In(to, {11, 15})) {
        spi(-from).anzahl = spi(from).anzahl - n;
        for (int i = 0; i < n; ++i)
            movecard(from, fromIndex - i, to, toIndex - i, 1, 3, 7, 0, n);
        SetLastMove(from, fromIndex - n + 1);
        return true;
    }
    return true;
}

const THand& Selection() {
    return cg.gs.selhand;
}

bool SelectionHolds(const THand& sel, TKarte k) {
    return handhaskexact(sel, k);
}

// Type 3: the selected cards become a new meld group.
bool MoveLayOut(int from) {
    const TFlightHooks& hooks = CurrentFlightHooks();
    const bool takesSelection = hooks.LaysSelection;
    THand sel;
    if (takesSelection)
        sel = Selection();
    TSpieler& src = spi(from);
    for (int k = 1; k <= sel.anz; ++k) {
        const int idx = sel.cards[k - 1].hi;
        bool twice = false;
        for (int q = 1; q < k; ++q)
            twice = twice || sel.cards[q - 1].hi == idx;
        if (idx < 1 || idx > src.anzahl || twice || !ksame(src.slot(idx).karte, sel.cards[k - 1])) {
            TableLog("ACHTUNG! Logikfehler: amove lay-out: card " + Num(k) + " not in spi" + Num(from));
            return false;
        }
    }
    if (FreeFlights() < src.anzahl) {
        TableLog("ACHTUNG! Logikfehler: amove lay-out: flugliste voll");
        return false;
    }
    // Wild cards first.
    if (hooks.LaysWildFirst) {
        THand ordered;
        for (int k = 1; k <= sel.anz; ++k)
            if (IsWildForLay(sel.cards[k - 1]))
                handaddk(ordered, sel.cards[k - 1]);
        for (int k = 1; k <= sel.anz; ++k)
            if (!IsWildForLay(sel.cards[k - 1]))
                handaddk(ordered, sel.cards[k - 1]);
        sel = ordered;
    }
    const int m = sel.anz;
    TSpieler& meld = spi(12);
    if (hooks.LaysOntoMiddle) {
        const int base = spi(12).anzahl;
        for (int k = 1; k <= m; ++k) {
            spi(12).slot(base + k).karte = src.slot(sel.cards[k - 1].hi).karte;
            movecard(from, sel.cards[k - 1].hi, 12, base + k, 1, 2, 2, 0, -1);
        }
    } else {
        int base = 0, group = 0;
        if (!hooks.LaysWithoutGroup) {
            base = meld.anzahl;
            const TMeldContainerHooks& mc = MeldContainer();
            group = mc.AddGroup ? mc.AddGroup(cg.gs.akspieler, m) : 0;
        }
        for (int k = 1; k <= m; ++k) {
            const int idx = sel.cards[k - 1].hi;
            TCardSlot& target = meld.slot(base + k);
            target.gruppe = group;
            target.gruppenpos = k;
            target.karte = src.slot(idx).karte;
            // With nothing left to close up, the laid cards settle the hand's count themselves.
            movecard(from, idx, 12, base + k, 1, 2, 2, 0.15f * (k - 1), m < src.anzahl ? -1 : 0);
        }
    }
    // The hand closes up behind the laid cards.
    std::vector<bool> skip(src.anzahl + 1, false);
    for (int i = 1; i <= src.anzahl; ++i) {
        src.slot(i).karte.hi = static_cast<uint16_t>(i);
        skip[i] = SelectionHolds(sel, src.slot(i).karte);
    }
    const int last = CloseUp(from, skip, 0, 0.15f * m, -1);
    SetLastMove(from, last);
    return true;
}

// Type 4: the selection is laid off onto the group of the card at (12, toIndex).
bool MoveAnlegen(int from, int fromIndex, int to, int toIndex) {
    const std::string where = "(" + Num(from) + "->" + Num(to) + "." + Num(toIndex) + "): ";
    TSpieler& src = spi(from);
    // The selected hand cards.
    handsyncfromcards(src);
    const THand& sel = Selection();
    THand laid;
    std::vector<bool> skip(src.anzahl + 1, false);
    for (int i = 1; i <= src.anzahl; ++i)
        if (handhaskexact(sel, src.hand.cards[i - 1])) {
            handaddk(laid, src.hand.cards[i - 1]);
            skip[i] = true;
        }
    // Every check comes before the first flight: a refused lay-off changes nothing.
    if (sel.anz == 0 || laid.anz == 0) {
        TableLog("ERROR at amtAnlegen" + where + "cg.gs.bl.selhand.anz=0");
        return false;
    }
    if (!ValidIndex(toIndex) || toIndex > spi(12).anzahl || FreeFlights() < src.anzahl + 1 ||
        spi(12).anzahl + laid.anz > kPileSlots) {
        TableLog("ACHTUNG! Speicherfehler at amove.amtAnlegen(" + Num(from) + "." + Num(fromIndex) + "->" + Num(to) +
                 "." + Num(toIndex) + "): movei not set!");
        return false;
    }
    // The new group content.
    const TMeldContainerHooks& mc = MeldContainer();
    const int group = spi(12).slot(toIndex).gruppe;
    const int groupPos = spi(12).slot(toIndex).gruppenpos;
    THand newh;
    if (CurrentFlightHooks().LaysOffAtPosition) {
        if (mc.legenanhand)
            mc.legenanhand(laid, group, newh, groupPos);
        if (newh.anz == 0) {
            TableLog("ERROR at amtAnlegen" + where + "isset(newh)=false");
            return false;
        }
    } else {
        if (mc.calegenanhand)
            mc.calegenanhand(laid, group, newh);
        if (newh.anz == 0) {
            TableLog("ERROR at amtAnlegen" + where + "ismeldung(newh)=false");
            return false;
        }
    }
    bool exchange = false;
    for (int q = 1; q <= newh.anz; ++q)
        if (newh.cards[q - 1].hi == 444)
            exchange = true;
    // Each laid card takes its place in the group and flies to the meld pile.
    TSpieler& meld = spi(12);
    const int base = meld.anzahl;
    int moved = 0;
    for (int k = 1; k <= laid.anz; ++k) {
        const TKarte card = laid.cards[k - 1];
        int q = 0;
        for (int p = 1; p <= newh.anz && q == 0; ++p)
            if (newh.cards[p - 1].hi == card.hi)
                q = p;
        for (int p = 1; p <= newh.anz && q == 0; ++p)
            if (newh.cards[p - 1].hi == 444 && ksame(newh.cards[p - 1], card))
                q = p;
        const int target = base + k;
        TCardSlot& ts = meld.slot(target);
        ts.gruppe = group;
        ts.gruppenpos = q;
        if (target > meld.anzahl) {
            ts.karte.rank = card.rank;
            ts.karte.suit = card.suit;
        }
        if (laid.anz == 1)
            ShiftPileCards(from, card.hi, src.anzahl);
        const int left = src.anzahl - laid.anz;
        if (movecard(from, card.hi, 12, target, 1, 2, 2, 0, left > 0 ? -1 : 0))
            ++moved;
    }
    if (moved == 0)
        TableLog("ACHTUNG! Speicherfehler at amove.amtAnlegen(" + Num(from) + "." + Num(fromIndex) + "->" + Num(to) +
                 "." + Num(toIndex) + "): movei not set!");
    // The meld container prepares the lay.
    if (mc.PrepareLay) {
        THand old;
        if (mc.GetGroupCards)
            mc.GetGroupCards(group, old);
        mc.PrepareLay(sel, laid, newh, group, exchange, 1.0f, toIndex, newh.anz > old.anz);
    }
    // A freed joker comes back into the hand, first place.
    TMeldLayState* lay = mc.LayState ? mc.LayState() : nullptr;
    int shift = 0;
    if (lay && lay->exchange && ValidIndex(lay->exchangeSlot)) {
        spi(-from).slot(1).karte = meld.slot(lay->exchangeSlot).karte;
        if (movecard(12, lay->exchangeSlot, -from, 1, 1, 2, 3))
            shift = 1;
    }
    const int last = CloseUp(from, skip, shift, 0, -1);
    if (shift == 1)
        spi(-from).slot(1).karte = meld.slot(lay->exchangeSlot).karte;
    SetLastMove(from, last);
    return true;
}
}  // namespace

bool amove(int from, int fromIndex, int to, int toIndex, int n, uint8_t type, int /*unused*/) {
    if (!ValidPile(from) || !ValidPile(to) || from < 0 || to < 0 || n < 0 || n > kPileSlots || FreeFlights() < n) {
        TableLog("ACHTUNG! Logikfehler: amove refused (" + Num(from) + "." + Num(fromIndex) + "->" + Num(to) + "." +
                 Num(toIndex) + " n=" + Num(n) + " type=" + Num(type) + ")");
        return false;
    }
    // The cards that fly must be cards of their piles, and their places must exist.
    auto within = [](int pile, int a, int b) {
        const int lo = std::min(a, b), hi = std::max(a, b);
        return lo >= 1 && hi <= spi(pile).anzahl;
    };
    auto places = [](int a, int b) { return std::min(a, b) >= 1 && std::max(a, b) <= kPileSlots; };
    bool ok = true;
    switch (type) {
        case amtDeal:
            if (n < 1)
                break;
            if (from == 13 && IsHandPile(to))
                ok = within(from, fromIndex, fromIndex + n - 1) && places(toIndex, toIndex + n - 1);
            else if (IsHandPile(from))
                ok = within(from, fromIndex, fromIndex + n - 1);
            else if ((from == 11 || from == 15) && IsHandPile(to))
                ok = spi(11).anzahl >= n;
            else if (from == 15 && to == 12)
                ok = within(11, fromIndex, fromIndex - n + 1) && places(toIndex, toIndex + n - 1);
            else if (to == 12 && from == 11)
                ok = within(from, fromIndex, fromIndex - n + 1) && places(toIndex, toIndex + n - 1);
            else
                ok = within(from, fromIndex, fromIndex - n + 1) && (IsHandPile(to) || places(toIndex - n + 1, toIndex));
            break;
        case amtSelection:
        case amtSorted:
            ok = n >= 1 && within(from, fromIndex, fromIndex - (type == amtSorted ? n - 1 : 0));
            break;
        case amtTakeDiscards:
            // The discard pile is taken from pile 13 only.
            ok = from == 13 && spi(13).anzahl >= n;
            break;
        case amtTakeDiscardsAny:
            ok = spi(13).anzahl >= n;
            break;
        case amtOneByOne:
            ok = n >= 1 && within(from, fromIndex, fromIndex - n + 1) && places(toIndex, toIndex + n - 1);
            break;
        default:
            break;
    }
    if (!ok) {
        TableLog("ACHTUNG! Logikfehler: amove refused (" + Num(from) + "." + Num(fromIndex) + "->" + Num(to) + "." +
                 Num(toIndex) + " n=" + Num(n) + " type=" + Num(type) + ")");
        return false;
    }
    switch (type) {
        case amtDeal:
            return MoveDeal(from, fromIndex, to, toIndex, n);
        case amtSelection:
            if (MoveSelection(from, fromIndex, -1, 0) == 0)
                return false;
            SetLastMove(from, fromIndex + n - 1);
            return true;
        case amtSorted: {
            if (n == 1) {
                TSpieler& dst = spi(to);
                handsyncfromcards(dst);
                const int pos = SortedInsertPos(dst.hand, spi(from).slot(fromIndex).karte);
                TSpieler& twin = spi(-to);
                for (int j = dst.anzahl; j >= pos; --j) {
                    twin.slot(j + 1).karte = dst.slot(j).karte;
                    static_cast<TPlacement&>(twin.slot(j + 1)) = dst.slot(j + 1);
                    twin.slot(j + 1).pos[2] = CurrentFlightHooks().PlacesMiddleCards ? kSchwimmenMiddleZ : -97.0f;
                    movecard(to, j, -to, j + 1, 0, 2, 1);
                }
                if (MoveSelection(from, fromIndex, to, pos) == 0)
                    return false;
                SetLastMove(from, fromIndex);
            } else {
                TSpieler& src = spi(from);
                {
                    const int start = std::max(1, src.anzahl - 2);
                    SortSeatCards(src, start, src.anzahl - start + 1, 3);
                }
                for (int i = 0; i < n; ++i)
                    movecard(from, fromIndex - i, to, toIndex - i, 0, 2, 1);
                SetLastMove(from, fromIndex + n - 1);
            }
            return true;
        }
        case amtLayOut:
            return MoveLayOut(from);
        case amtAnlegen:
            return MoveAnlegen(from, fromIndex, to, toIndex);
        case amtTakeDiscards:
            if (to < 1 || to > 9)
                return true;
            if (!sortinto(to, n, 0, 0, 13, 0))
                return false;
            SetLastMove(13, fromIndex - n + 1);
            return true;
        case amtOneByOne:
            for (int i = 0; i < n; ++i)
                movecard(from, fromIndex - i, to, toIndex + i, 1, 3, 16, 0.1f * i);
            SetLastMove(from, 1);
            return true;
        case amtTakeDiscardsAny:
            if (!sortinto(to, n, 0, 0, 13, 0))
                return false;
            SetLastMove(13, 1);
            return true;
        default:
            return true;
    }
}
