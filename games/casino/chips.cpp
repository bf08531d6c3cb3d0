// Chip types, money, the chip stacks and their layout, the saved form of the stacks, the mouse
// tests over the seats' chip areas and the transforms of the stacks' labels.
#include "games/casino/chips.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/cards.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/tutorial.h"
#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "games/casino/chipmoney.h"
#include "platform/encoding.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace {

constexpr int kValues[kChipTypes] = {1, 4, 20, 40, 200, 0, 0};
constexpr int kCodes[kChipTypes] = {1, 2, 3, 4, 5, 0, 10};
constexpr double kLayoutPi = 3.14159;  // the pile anchors' degrees
constexpr float kEuroHeight[4] = {0.759f, 0.877f, 0.973f, 1.082f};

std::array<TChipStack, kChipStacks>& Stacks() {
    static auto* stacks = new std::array<TChipStack, kChipStacks>();
    return *stacks;
}

// The looks of the chips (shade, face) come from a source of their own, so that building or
// restoring the stacks never shifts the game's random sequence.
uint32_t lookSeed = 12345;
double LookRandom() {
    lookSeed = lookSeed * 1103515245u + 12345u;
    return static_cast<double>((lookSeed >> 8) & 0xFFFFFF) / 16777216.0;
}

void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
int GetU16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}

bool IsBlackjack() {
    return CurrentResultHooks().Figures.HouseDealer;
}
int Players() {
    return std::max(1, std::min<int>(SeatCount, kMaxSeats));
}
bool LowestDetail() {
    return SceneOptions().effectsDetail < 2;
}
bool SeatActive(int seat) {
    const auto& h = ChipGameHooks();
    return !h.SeatActive || h.SeatActive(seat);
}
int ActiveSeats() {
    int n = 0;
    for (int s = 1; s <= Players(); ++s)
        if (SeatActive(s))
            ++n;
    return n;
}

TChipPose Turned(TChipPose p, double degrees, double pi) {
    const double a = degrees * pi / 180;
    const double x = p.x * std::cos(a) - p.y * std::sin(a);
    const double y = p.x * std::sin(a) + p.y * std::cos(a);
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    return p;
}

float ChipShade() {
    return LowestDetail() ? 0.95f : static_cast<float>(0.8 + 0.2 * LookRandom());
}

// Adds k chips as LayoutChipStack does, with the pile's fill limit given: new chips stop at 320 - k,
// a landing chip may use every slot.
bool AddChips(int stack, int type, int k, int slot, int face, bool landing) {
    TChipPile& pile = ChipPile(stack, type);
    if (k <= 0)
        return true;
    // A landing chip has its slot already (the pile may hold chips above it that landed first);
    // only the pile's slots bound it.
    if (landing && slot >= 0) {
        if (slot >= kChipPileSlots)
            return false;
    } else if (pile.count >= (landing ? kChipPileSlots - k + 1 : kChipPileFill - k)) {
        return false;
    }
    int first;
    if (slot < 0) {
        first = pile.count;
        pile.count += k;
    } else {
        if (slot >= kChipPileSlots || slot - k + 1 < 0 || (!landing && slot > kChipPileFill))
            return false;
        if (slot > pile.count - 1) {
            for (int s = pile.count; s <= slot - k; ++s) {
                TChip& c = pile.chips[s];
                c.slot = s;
                c.state = csReserved;
                c.runningMove = -1;
                c.type = c.pileType = static_cast<uint8_t>(type);
                c.stack = stack;
            }
            pile.count = slot + 1;
        }
        first = slot - k + 1;
    }
    const bool twoSeats = ActiveSeats() == 2;
    for (int s = first; s < first + k; ++s) {
        TChip& c = pile.chips[s];
        c.type = c.pileType = static_cast<uint8_t>(type);
        c.slot = s;
        if (type != kChipMarker)
            c.value = static_cast<int16_t>(ChipTypeValue(type));
        c.stack = stack;
        c.state = csPresent;
        c.runningMove = -1;
        c.face = face > 0 ? 1 : 0;
        c.shade = type == kChipMarker ? 1.0f : ChipShade();
        int index = s;
        if (type == kChipMarker)
            index = c.value == 1 && twoSeats ? 1 : 0;
        c.pose = ChipSlotPose(stack, type, s, index, true);
    }
    return true;
}

// The starting reserve of the bank by type, for n players.
void BankReserve(int n, int out[5]) {
    if (IsBlackjack()) {
        const int r[5] = {14 * n + 67, 7 * n + 47, 6 * n + 65, 6 * n + 44, 5 * n + 33};
        for (int t = 0; t < 5; ++t)
            out[t] = r[t];
        return;
    }
    const int c = ChipStartCredit();
    if (c == 100) {
        const int b = c / 20;
        const int r[5] = {(3 * n + 4) * b + 7, (3 * n + 4) * b + 6, n * b / 2 + 14, n * b / 3 + 10, b / 2 + 3};
        for (int t = 0; t < 5; ++t)
            out[t] = r[t];
    } else if (c == 200) {
        const int b = c / 30;
        const int r[5] = {(2 * n + 6) * b + 4, (2 * n + 5) * b + 3, 2 * b * n + 15, n * b / 3 + 5, b / 2 + 3};
        for (int t = 0; t < 5; ++t)
            out[t] = r[t];
    } else if (c == 400) {
        const int b = c / 30;
        const int r[5] = {(4 * n + 6) * b + 8, (4 * n + 5) * b + 6, 4 * b * n + 30, 2 * n * b + 10, b + 6};
        for (int t = 0; t < 5; ++t)
            out[t] = r[t];
    } else if (c == 800) {
        const int b = c / 30;
        const int r[5] = {(7 * n + 6) * b + 16, (7 * n + 5) * b + 12, 7 * b * n + 60, 2 * n * b + 20, b + 12};
        for (int t = 0; t < 5; ++t)
            out[t] = r[t];
    } else {
        const int b = c / 50;
        const int r[5] = {2 * n * (b + 2) + 3, (b + 3) * static_cast<int>(std::nearbyint(1.4 * n)) + 14,
                          (b + 3) * n + 32, n * b + 14, b / 2 + 3};
        for (int t = 0; t < 5; ++t)
            out[t] = r[t];
    }
}

void ComputeStackLayout(int stack) {
    TChipStack& st = ChipStack(stack);
    st.position = ChipLayoutPose(0, 0, stack, true, 0);
    const int mode = stack == kChipBank ? 3 : 1;
    for (int t = 0; t < kChipTypes; ++t)
        st.piles[t].columns[0] = PileLayoutPose(mode, t, stack, true, 0);
}

}  // namespace

TChipPose ChipSlotPose(int stack, int type, int slot, int index, bool euroHeights) {
    int variant;
    if (type == kChipMarker)
        variant = stack == kChipBank ? 3 : 4;
    else
        variant = ChipStackColumns(stack, type, slot);
    TChipPose p = ChipLayoutPose(2, index, stack, false, variant);
    if (euroHeights && type < 4 && UseEuroChips())
        p.z *= kEuroHeight[type];
    return p;
}

float ChipScale() {
    return cg.gs.cardScale * 0.46f + 0.46f;
}

// --- Types ----------------------------------------------------------------------------------------
int ChipTypeValue(int type) {
    return type >= 0 && type < kChipTypes ? kValues[type] : 0;
}
int ChipTypeCode(int type) {
    return type >= 0 && type < kChipTypes ? kCodes[type] : 0;
}
int ChipTypeFromCode(int code) {
    for (int t = 0; t < kChipTypes; ++t)
        if (kCodes[t] == code && t != kChipNone)
            return t;
    return kChipNone;
}
int ChipTypeFromValue(int value) {
    if (value == kMarkerValue)
        return kChipMarker;
    for (int t = 0; t < 5; ++t)
        if (kValues[t] == value)
            return t;
    return kChipNone;
}

TChipStack& ChipStack(int stack) {
    if (stack < 1 || stack > kChipStacks)
        throw ERangeError();
    return Stacks()[static_cast<size_t>(stack - 1)];
}
TChipPile& ChipPile(int stack, int type) {
    if (type < 0 || type >= kChipTypes)
        throw ERangeError();
    return ChipStack(stack).piles[static_cast<size_t>(type)];
}

TChipGameHooks& ChipGameHooks() {
    static TChipGameHooks hooks;
    return hooks;
}

// --- Money ------------------------------------------------------------------------------------------
bool IsChipGame() {
    return CurrentResultHooks().Figures.UsesChips;
}
bool UseEuroChips() {
    // The same setting the amounts are written in (games/casino/chipmoney.h).
    const bool casino = IsChipGame() || IsBlackjack();
    return casino && ChipCurrencySetting(cg.gameType) == kCurrencyEuroCoins;
}
int ChipStartCredit() {
    const auto& h = ChipGameHooks();
    return h.StartCredit ? h.StartCredit() : 0;
}
int ChipStackTotal(int stack) {
    const TChipStack& st = ChipStack(stack);
    int sum = 0;
    for (int t = 0; t < 5; ++t)
        sum += st.piles[t].count * kValues[t];
    return sum;
}
int ChipStackPresent(int stack, int type) {
    const TChipStack& st = ChipStack(stack);
    const tAnimationHandler* q = ChipQueue();
    auto present = [&](int t) {
        int n = 0;
        const TChipPile& p = st.piles[t];
        for (int s = 0; s < p.count; ++s)
            if (p.chips[s].state == csPresent)
                ++n;
        return n;
    };
    if (type >= 0 && type < 5) {
        int n = present(type);
        if (q)
            for (int i = 0; i < q->queueCount; ++i) {
                const TChipMoveOrder& e = q->queue[i];
                if (e.single && e.from == stack && e.value == kValues[type])
                    --n;
            }
        return n;
    }
    if (type != kChipNone)
        return 0;
    int sum = 0;
    for (int t = 0; t < 5; ++t)
        sum += present(t) * kValues[t];
    if (q)
        for (int i = 0; i < q->queueCount; ++i) {
            const TChipMoveOrder& e = q->queue[i];
            if (e.single && e.from == stack && ChipTypeFromValue(e.value) < 5)
                sum -= e.value;
        }
    return sum;
}
bool ChipStackHasOtherTypes(int stack, int type) {
    for (int t = type + 1; t <= 4; ++t)
        if (ChipStackPresent(stack, t) > 0)
            return true;
    return false;
}
int ChipColumnChips(int stack) {
    return stack == kChipBank || stack == kChipPot ? 33 : 66;
}
int ChipStackColumns(int stack, int type, int count) {
    if (count == -1)
        count = ChipPile(stack, type).count - 1;
    if (stack == kChipBank || stack == kChipPot)
        return count <= 32 ? 0 : count <= 65 ? 1 : 2;
    return count <= 65 ? 0 : count <= 131 ? 1 : 2;
}

// --- Saved form ---------------------------------------------------------------------------------
namespace {
// Carries out the queue's waiting moves on chip counts per stack and type, as the queue would start
// them: the most recent first, an amount split by its method into single chips. The bank is the
// endless reserve and gives chips it does not hold; any other stack gives only chips it has. A
// marker stays where it lies (its kind word goes with the pile, not with the count).
void LandQueuedMoves(int (&counts)[kChipStacks + 1][kChipTypes]) {
    const tAnimationHandler* q = ChipQueue();
    if (!q)
        return;
    auto valid = [](int s) { return s >= 1 && s <= kChipStacks; };
    auto moveOne = [&](int from, int to, int t) {
        if (counts[from][t] > 0)
            --counts[from][t];
        else if (from != kChipBank)
            return false;
        ++counts[to][t];
        return true;
    };
    for (int i = std::min<int>(q->queueCount, tAnimationHandler::kQueue) - 1; i >= 0; --i) {
        const TChipMoveOrder& e = q->queue[i];
        const int from = e.from, to = e.to;
        if (!valid(from) || !valid(to) || e.value == kMarkerValue || e.value <= 0)
            continue;
        if (e.single) {
            const int t = ChipTypeFromValue(e.value);
            if (t >= 0 && t < kChipMarker)
                moveOne(from, to, t);
            continue;
        }
        int a = e.value;
        if (e.method == smMixed) {
            // The mixed split of starting capital: chips the bank makes, availability not asked.
            for (int t = 0; t <= 4; ++t)
                for (int n = 0; n < 15 && a >= ChipTypeValue(t); ++n, a -= ChipTypeValue(t))
                    moveOne(from, to, t);
            while (a > 0)
                for (int t = 0; t <= 4 && a > 0; ++t)
                    if (a >= ChipTypeValue(t)) {
                        moveOne(from, to, t);
                        a -= ChipTypeValue(t);
                    }
            continue;
        }
        const bool div = e.method == smDiv;
        auto has = [&](int t) { return (!div && from == kChipBank) || counts[from][t] > 0; };
        if (div) {
            const int divisor = std::max<int>(1, e.divisor);
            for (int t = 0; t <= 3; ++t) {
                const int v = ChipTypeValue(t);
                const int p = a >= v ? counts[from][t] : 0;
                for (int k = p / divisor; k > 0 && a >= v; --k, a -= v)
                    moveOne(from, to, t);
            }
        }
        for (int t = 4; t >= 0 && a > 0;) {
            const int v = ChipTypeValue(t);
            if (v <= a && has(t) && moveOne(from, to, t))
                a -= v;
            else
                --t;
        }
    }
}
}  // namespace

void SaveChipStacks(uint8_t* block) {
    std::memset(block, 0, kChipBlockSize);
    // The marker piles lose their gone and reserved markers first: the kept ones move down.
    for (int s = 1; s <= kChipStacks; ++s) {
        TChipPile& m = ChipPile(s, kChipMarker);
        int w = 0;
        for (int r = 0; r < m.count; ++r) {
            const TChip& c = m.chips[r];
            if (c.state == csGone || c.state == csReserved) {
                if (c.state == csGone && ChipStack(s).gone > 0)
                    --ChipStack(s).gone;
                continue;
            }
            if (w != r) {
                m.chips[w] = c;
                m.chips[w].slot = w;
                if (c.runningMove >= 0 && ChipQueue() && c.runningMove < ChipQueue()->runningCount)
                    ChipQueue()->running[c.runningMove].sourceSlot = static_cast<int16_t>(w);
                m.chips[w].pose = ChipSlotPose(s, kChipMarker, w, 0, false);
            }
            ++w;
        }
        m.count = w;
    }
    int counts[kChipStacks + 1][kChipTypes] = {};
    for (int s = 1; s <= kChipStacks; ++s)
        for (int t = 0; t < kChipTypes; ++t) {
            const TChipPile& p = ChipPile(s, t);
            for (int r = 0; r < p.count; ++r) {
                const TChip& c = p.chips[r];
                if (c.state == csPresent)
                    ++counts[s][t];
                else if (c.state == csFlight && ChipQueue() && c.runningMove >= 0 &&
                         c.runningMove < ChipQueue()->runningCount) {
                    // A chip in flight is saved where it lands; a hovered chip where it lies.
                    const TRunningChipMove& m = ChipQueue()->running[c.runningMove];
                    const bool travels = m.kind == rkMove || m.kind == rkMarker || m.kind == rkExchange;
                    ++counts[travels && m.to >= 1 && m.to <= kChipStacks ? m.to : s][t];
                } else if (c.state == csFlight) {
                    ++counts[s][t];
                }
            }
        }
    // Moves still waiting in the queue land too, so that the money a step has booked is whole in
    // the save (a load starts with an empty queue).
    LandQueuedMoves(counts);
    for (int s = 1; s <= kChipStacks; ++s) {
        uint8_t* p = block + (s - 1) * 16;
        for (int t = 0; t < kChipTypes; ++t)
            PutU16(p + 2 * t, static_cast<uint16_t>(counts[s][t]));
        const TChipPile& m = ChipPile(s, kChipMarker);
        p[14] = m.count > 0 ? static_cast<uint8_t>(m.chips[0].value) : 0;
        p[15] = m.count > 1 ? static_cast<uint8_t>(m.chips[1].value) : 0;
    }
}

int ChipBlockStackTotal(const uint8_t* block, int stack) {
    if (stack < 1 || stack > kChipStacks)
        return 0;
    int sum = 0;
    for (int t = 0; t < 5; ++t)
        sum += GetU16(block + (stack - 1) * 16 + 2 * t) * ChipTypeValue(t);
    return sum;
}

bool ChipStacksBlockValid(const uint8_t* block) {
    for (int s = 1; s <= kChipStacks; ++s)
        for (int t = 0; t < kChipTypes; ++t) {
            const int n = GetU16(block + (s - 1) * 16 + 2 * t);
            if (n > kChipPileSlots || (t == kChipNone && n != 0)) {
                CardToolMessage(plat::W1252("ACHTUNG! Logikfehler: Chipstapel im Spielstand ungültig, Stapel ") +
                                std::to_string(s) + " Typ " + std::to_string(t) + " Anzahl " + std::to_string(n));
                return false;
            }
        }
    return true;
}

bool RestoreChipStacks(const uint8_t* block) {
    // Every count is checked before a stack is touched: a count that no pile can hold is refused.
    if (!ChipStacksBlockValid(block))
        return false;
    for (int s = 1; s <= kChipStacks; ++s) {
        const uint8_t* p = block + (s - 1) * 16;
        SetupChipStacks(s, 1);
        for (int t = 0; t < kChipTypes; ++t) {
            const int n = GetU16(p + 2 * t);
            if (t == kChipMarker && n > 0) {
                // The kind words come before the layout, which places the big-blind marker by them.
                TChipPile& m = ChipPile(s, t);
                for (int i = 0; i < n; ++i)
                    m.chips[i].value = 0;
                m.chips[0].value = p[14];
                if (n > 1)
                    m.chips[1].value = p[15];
            }
            // Landings may have filled a pile past the limit of new chips: it comes back whole.
            AddChips(s, t, n, -1, 0, true);
        }
    }
    if (ChipQueue())
        ChipQueue()->Clear();
    return true;
}

// --- Mouse ----------------------------------------------------------------------------------------
namespace {
struct TGridPoint {
    int x, y;
};
int storedSeat = 0;

// The window is narrower than the wide layout's (the seat stacks then lie closer together).
bool NarrowWindow() {
    const TQLXApplication* app = QLXApp();
    const double aspect = app && app->windowHeight > 0 ? double(app->windowWidth) / app->windowHeight : 4.0 / 3;
    return aspect <= 1.3433333;
}

bool MouseGrid(int& gx, int& gy) {
    const TQLXApplication* app = QLXApp();
    if (!app || app->windowWidth <= 0 || app->windowHeight <= 0)
        return false;
    const double w = app->windowWidth, h = app->windowHeight;
    const double aspect = app->AspectFactor();
    gx = static_cast<int>(std::nearbyint(((app->mouseX - w / 2) * (aspect * 3 / 4) + w / 2) / w / 1.25 * 80));
    gy = static_cast<int>(std::nearbyint(app->mouseY / h / 1.33 * 60));
    return true;
}
}  // namespace

int ChipStackAtMouse(bool useStored, int) {
    if (useStored)
        return storedSeat;
    int gx, gy;
    if (!MouseGrid(gx, gy))
        return 0;
    const int n = Players();
    static const TGridPoint six[] = {{9, 10}, {21, 6}, {34, 4}, {46, 6}, {58, 11}};
    static const TGridPoint five[] = {{9, 10}, {26, 5}, {42, 5}, {58, 11}};
    static const TGridPoint four[] = {{11, 10}, {34, 5}, {56, 10}};
    static const TGridPoint three[] = {{14, 8}, {53, 9}};
    static const TGridPoint two[] = {{34, 5}};
    const TGridPoint* table = n >= 6 ? six : n == 5 ? five : n == 4 ? four : n == 3 ? three : two;
    const int gt = cg.gameType;
    const bool chips = IsChipGame();
    int found = 0;
    for (int s = 1; s <= n; ++s) {
        if (!SeatActive(s))
            continue;
        TGridPoint p = s == 1 ? TGridPoint{30, 32} : table[s - 2];
        if (!chips) {
            p.y += (gt == gtRomme || gt == gtCanasta) ? -1 : 3;
            if (gt == gtSkat) {
                p.y -= 2;
                if (s == 3)
                    p.x -= 2;
                if (IsTopView())
                    p.x += s == 2 ? -2 : 2;
            }
            if (gt == gtCanasta && IsTopView() && s > 1) {
                static const TGridPoint slots[] = {{3, 15}, {12, 3}, {31, 3}, {51, 3}, {61, 15}};
                const int slot = SeatScreenSlot(s);
                if (slot >= 2 && slot <= 6)
                    p = slots[slot - 2];
            }
        }
        const int d = (gx - p.x) * (gx - p.x) + (gy - p.y) * (gy - p.y);
        int reach;
        if (chips)
            reach = 40;
        else if (!(gx < 62 || gy > 8))
            reach = -1;
        else if ((gt == gtMauMau || gt == gtSchwimmen) && n > 4)
            reach = 45;
        else
            reach = n < 6 ? 75 : 60;
        if (d <= reach)
            found = s;
    }
    storedSeat = found;
    return found;
}

int ChipSeatAtMouse() {
    int gx, gy;
    if (!MouseGrid(gx, gy))
        return 0;
    const int n = Players();
    int found = 0;
    auto test = [&](int seat, TGridPoint p) {
        if ((gx - p.x) * (gx - p.x) + (gy - p.y) * (gy - p.y) <= 60)
            found = seat;
    };
    if (IsBlackjack()) {
        const auto& h = ChipGameHooks();
        const double f = h.ViewFactor ? h.ViewFactor() : 1.0;
        auto stretch = [&](TGridPoint p) {
            p.x = static_cast<int>(std::nearbyint((f * 0.5 + 0.5) * (p.x - 35) + 35));
            return p;
        };
        const int dealer = GameEntries(gtBlackjack).DealerSeat ? GameEntries(gtBlackjack).DealerSeat() : 0;
        for (int s = 1; s <= n; ++s) {
            TGridPoint p{35, 8};
            if (s != dealer) {
                const auto& side_ = TableHooks(cg.gameType).SeatSide;
                const int side = side_ ? side_(s) : 0;
                if (n > 4) {
                    if (s == 1)
                        p = {35, 30};
                    else if (side == 2)
                        p = {8, 17};
                    else if (side == 1)
                        p = {15, 26};
                    else if (side == -1)
                        p = {54, 26};
                    else if (side == -2)
                        p = {59, 17};
                    else
                        continue;
                } else if (side == 1) {
                    p = {9, 19};
                } else if (side == -1) {
                    p = {57, 17};
                } else {
                    continue;
                }
            }
            test(s, stretch(p));
        }
        return found;
    }
    static const TGridPoint six[] = {{12, 15}, {23, 10}, {34, 9}, {44, 11}, {54, 16}};
    static const TGridPoint five[] = {{12, 15}, {26, 10}, {41, 10}, {54, 16}};
    static const TGridPoint four[] = {{14, 14}, {34, 9}, {52, 15}};
    static const TGridPoint three[] = {{16, 13}, {51, 14}};
    static const TGridPoint two[] = {{34, 9}};
    const TGridPoint* table = n >= 6 ? six : n == 5 ? five : n == 4 ? four : n == 3 ? three : two;
    for (int s = 2; s <= n; ++s)
        test(s, table[s - 2]);
    return found;
}

float SeatChipFade(int seat) {
    if (cg.gs.tutorial && TutorialSeatAllowed(seat))
        return 1.0f;
    if (seat < 2 || seat > 6)
        return 1.0f;
    const auto& h = ChipGameHooks();
    return h.SeatChipLabelFade ? h.SeatChipLabelFade(seat) : 1.0f;
}
float SeatLabelFade(int seat) {
    if (seat < 1 || seat > 6)
        return 1.0f;
    const auto& h = ChipGameHooks();
    return h.SeatNameLabelFade ? h.SeatNameLabelFade(seat) : 1.0f;
}

namespace {
// The common start of both label transforms: the camera, the table's tilt into the chip plane and
// the stack's anchor with the label's offsets.
void StackBaseTransform(int stack) {
    SetChipPlane(dpScene);
    const TChipStack& st = ChipStack(stack);
    const TChipPose place = ChipStackPlace(stack);
    float x = place.x - 90, y = place.y - 175;
    const int n = Players();
    if (stack >= 1 && stack <= 6) {
        x -= 60;
        y -= 10;
        if (stack >= 2) {
            const double k = stack;
            if ((k - 1) / n < 0.35)
                x += 20;
            if (k / n >= 0.55)
                y -= static_cast<float>((k / n - 0.55) / 0.45 * 55 + 20);
            // At three seats the last seat sits level with the board's end: its label, which ends
            // at its anchor towards the board, stands off a little further.
            if (n == 3 && k == n)
                x += 40;
            // In a narrow window the seats close in while the board keeps its width: the labels
            // of the seats right of the middle (they end at their anchor, towards the board) keep
            // the wide window's spread, so that they end clear of its last card.
            if (NarrowWindow() && st.position.x + 50 > 0)
                x += static_cast<float>((st.position.x + 50) * (1.7 / 1.5 - 1));
            // Blackjack in a narrow window: the plates of the seats left of the dealer stand at
            // the window's edge, below their hands' outer ends.
            if (IsBlackjack() && NarrowWindow() && GameEntries(gtBlackjack).DealerSeat &&
                stack > GameEntries(gtBlackjack).DealerSeat())
                y -= 130;
        }
    }
    // The pot's plate stands in front of the pot's front row, low enough that no pile of the pot
    // (up to a column's height) reaches behind it.
    if (stack == kChipPot)
        y -= 200;
    // Just above the table top, in the scene's own units, where the table labels are drawn.
    glTranslatef(x, y, 2);
    glScalef(kTableScale, kTableScale, kTableScale);
}
}  // namespace

void StackLabelTransform(int stack, bool lift) {
    StackBaseTransform(stack);
    if (lift)
        glTranslatef(0, 0, 100 / kTableScale);
}

void StackPlateTransform(int stack, bool lift, bool turn) {
    StackBaseTransform(stack);
    if (lift)
        glTranslatef(0, 0, 100 / kTableScale);
    const float placeX = ChipStackPlace(stack).x;
    if (stack >= 1 && stack <= 6 && placeX < 400)
        glRotatef(400 - placeX, 0, 0, 1);
    const auto& h = ChipGameHooks();
    const bool faceUp = stack >= 1 && stack <= 6 && h.SeatHandFaceUp && h.SeatHandFaceUp(stack);
    // The table labels lean back from the table; turned, the plate stands upright to the viewer.
    if (turn && !faceUp)
        glRotatef(30, 1, 0, 0);
    if (IsBlackjack()) {
        const int dealer = GameEntries(gtBlackjack).DealerSeat ? GameEntries(gtBlackjack).DealerSeat() : 0;
        glTranslatef((stack == dealer ? -50.0f : 100.0f) / kTableScale, 0, 0);
    }
}

// --- Stacks -----------------------------------------------------------------------------------------
int ChipStacksInUse() {
    return std::min(kChipStacks, Players() + 8);
}

void SetStackAnchor(int stack) {
    TChipStack& st = ChipStack(stack);
    if (stack >= 9) {
        st.anchor = ChipStack(stack - 8).anchor;
        return;
    }
    const float* a = TablePile(stack).anker;
    st.anchor = {a[0], a[1], a[2], a[3], a[4], a[5]};
    if (IsBlackjack()) {
        st.anchor.x = 1.6f * st.anchor.x - 315;
        st.anchor.z = 2.1f * st.anchor.z + 0.14f * st.anchor.x + 320;
    }
}

void SetupChipStacks(int stack, int keep) {
    TChipStack& st = ChipStack(stack);
    for (TChipPile& p : st.piles) {
        p.count = 0;
        p.incoming = 0;
    }
    st.role = stack == kChipBank ? 0 : stack == kChipPot ? 2 : 1;
    st.gone = 0;
    if (st.role == 1)
        SetStackAnchor(stack);
    ComputeStackLayout(stack);
    if (keep == 0 && stack == kChipBank) {
        if (cg.gameType == gtPoker) {
            TChipPile& m = st.piles[kChipMarker];
            m.chips[0].value = 0;
            m.chips[1].value = 2;
            m.chips[2].value = 1;
            AddChips(kChipBank, kChipMarker, 3, -1, 0, false);
        }
        int reserve[5];
        BankReserve(Players(), reserve);
        for (int t = 0; t < 5; ++t)
            AddChips(kChipBank, t, reserve[t], -1, 0, false);
        RandomizeChipFaces(false);
    }
}

bool LayoutChipStack(int stack, int type, int k, int slot, int face) {
    return AddChips(stack, type, k, slot, face, false);
}

bool LandChip(int stack, int type, int slot, int face) {
    return AddChips(stack, type, 1, slot, face, true);
}

void LayoutAllChipStacks() {
    // Each chip gets the pose it got when it was laid into its slot: the euro coins keep their
    // heights (a coin's thickness is its height step) and the markers their places.
    const bool twoSeats = ActiveSeats() == 2;
    for (int s = 1; s <= ChipStacksInUse(); ++s)
        for (int t = 0; t < kChipTypes; ++t) {
            TChipPile& p = ChipPile(s, t);
            for (int r = 0; r < p.count; ++r) {
                TChip& c = p.chips[r];
                const int index = t != kChipMarker ? r : c.value == 1 && twoSeats ? 1 : 0;
                c.pose = ChipSlotPose(s, t, r, index, true);
            }
        }
}

bool RelayoutChipStacks() {
    for (int s = 1; s <= ChipStacksInUse(); ++s) {
        if (ChipStack(s).role == 1)
            SetStackAnchor(s);
        ComputeStackLayout(s);
    }
    return true;
}

void RandomizeChipFaces(bool all) {
    auto draw = [](int s) {
        for (int t = 0; t < kChipTypes; ++t) {
            TChipPile& p = ChipPile(s, t);
            for (int r = 0; r < p.count; ++r)
                p.chips[r].face = LookRandom() < 0.5 ? 1 : 0;
        }
    };
    draw(kChipBank);
    if (!all)
        return;
    draw(kChipPot);
    for (int s = 1; s <= Players(); ++s)
        draw(s);
}

TChipPose PileLayoutPose(int mode, int type, int stack, bool build, int variant) {
    return ChipLayoutPose(mode, ChipTypeCode(type), stack, build, variant);
}

TChipPose ChipLayoutPose(int mode, int index, int stack, bool build, int variant) {
    TChipPose p;
    const double k = ChipScale();
    const bool bj = IsBlackjack();
    if (mode == 2) {
        const bool central = stack == kChipBank || stack == kChipPot;
        int i = index;
        if (variant == 1)
            i -= central ? 33 : 66;
        if (variant == 2)
            i -= central ? 66 : 132;
        // The last column takes every chip beyond the first two, but it stands no higher than they
        // do: the chips above its height lie where its top chip lies, which stands for them (the
        // bank's reserve alone may hold a hundred chips of one type there).
        if (variant >= 0 && variant <= 2)
            i = std::min(i, ChipColumnChips(stack) - 1);
        if (variant == 3)
            p.z = static_cast<float>(i * k * 0.012 * 1.2 * kTableScale);
        else
            p.z = static_cast<float>(i * k * (UseEuroChips() ? 0.0123 : 0.015) * kTableScale);
        if (!LowestDetail()) {
            if (i > 0) {
                const double j = JitterFromIndices(i / 3, stack, 0);
                p.x = static_cast<float>(5 * j - 2.5);
                p.y = static_cast<float>(3.5 * j - 1.5);
            }
            p.a3 = JitterFromIndices(2 * i, stack, 0) * 28 - 14;
        }
        return p;
    }
    TChipStack& st = ChipStack(stack);
    if (mode == 0) {
        if (!build)
            return st.position;
        if (stack == kChipBank) {
            p.x = bj ? -210 : -570;
            p.y = bj ? 1250 : -50;
            return p;
        }
        if (stack == kChipPot) {
            p.x = 40;
            p.y = 520;
            return p;
        }
        double x = st.anchor.x - 582, y = -st.anchor.z - 400;
        y = 0.55 * y + 0.16 * x - 200;
        x = 0.77 * x + 60;
        if (stack == 1) {
            x += 520;
            y -= 55;
        } else if (stack <= 6) {
            x = (NarrowWindow() ? 1.5 : 1.7) * x - 50;
            y = (y - 200) * 1.95;
        } else if (bj) {
            const double b = ChipGameHooks().BlackjackSeatAngle ? ChipGameHooks().BlackjackSeatAngle(stack - 8) : 0;
            const double r = b * kPi / 180, dx = -150, dy = 200;
            x += std::cos(r) * dx + std::sin(r) * dy;
            y += std::cos(r) * dy - std::sin(r) * dx;
        }
        p.x = static_cast<float>(x);
        p.y = static_cast<float>(y);
        return p;
    }
    const int type = ChipTypeFromCode(index) == kChipNone && index != 0 ? kChipNone : ChipTypeFromCode(index);
    if (mode == 3) {
        if (bj) {
            p.x = static_cast<float>(88 * index);
            if (build && type != kChipNone) {
                st.piles[type].columns[1] = {p.x, -88};
                st.piles[type].columns[2] = {p.x, -176};
            }
        } else if (index == 10) {
            p.x = 125;
            p.y = -190;
        } else {
            p.x = static_cast<float>(5 * index - 20);
            p.y = static_cast<float>((3.5 - index) * 90 - (index == 5 && UseEuroChips() ? 15 : 0));
            if (build && type != kChipNone)
                for (int j = 1; j <= 2; ++j)
                    st.piles[type].columns[j] = {p.x - 90 * j, p.y};
        }
        if (!build && (variant == 1 || variant == 2) && type != kChipNone)
            return st.piles[type].columns[variant];
        return p;
    }
    // Mode 1: the pile anchors of the pot and the seat stacks.
    if (index == 1 || index == 2) {
        p.x = static_cast<float>(90 * (index - 2));
        p.y = 45;
    } else if (index >= 3 && index <= 5) {
        p.x = static_cast<float>(90 * (index - 4.5));
        p.y = -45;
    } else if (index == 10) {
        if (stack == 1) {
            p.x = bj ? -300 : 160;
            p.y = bj ? 80 : 10;
        } else if (!bj) {
            p.x = -50;
            p.y = -160;
        }
    }
    const double heading = stack == 1 ? 0 : st.anchor.a2 + 180;
    const bool seat = stack >= 1 && stack <= Players();
    if (build && type != kChipNone) {
        static const float off[5][2][2] = {{{-95, -24}, {-58, 56}},
                                           {{95, -24}, {58, 56}},
                                           {{33, -74}, {33, -74}},
                                           {{33, -74}, {0, 0}},
                                           {{0, 0}, {0, 0}}};
        for (int j = 1; j <= 2; ++j) {
            TChipPose c = p;
            if (type < 5) {
                c.x += off[type][j - 1][0];
                c.y += off[type][j - 1][1];
            }
            st.piles[type].columns[j] = seat ? Turned(c, heading, kLayoutPi) : c;
        }
    }
    if (!build && (variant == 1 || variant == 2) && type != kChipNone)
        return st.piles[type].columns[variant];
    if (seat)
        p = Turned(p, heading, kLayoutPi);
    if (bj && stack > 8 && type < 5) {
        static const float d[5][2] = {{0, 0}, {50, 75}, {-50, 75}, {90, 0}, {200, 0}};
        const int s = stack - 8;
        const double b = ChipGameHooks().BlackjackSeatAngle ? ChipGameHooks().BlackjackSeatAngle(s) : 0;
        const int dealer = GameEntries(gtBlackjack).DealerSeat ? GameEntries(gtBlackjack).DealerSeat() : 0;
        double dx = d[type][0], dy = d[type][1];
        if (s != dealer)
            dy += s == 1 ? 20 : s == Players() ? 15 : -10;
        const double r = b * kPi / 180;
        p.x = static_cast<float>(std::cos(r) * dx + std::sin(r) * dy);
        p.y = static_cast<float>(std::cos(r) * dy - std::sin(r) * dx);
    }
    return p;
}

void RemoveGoneChips() {
    for (int s = 1; s <= kChipStacks; ++s)
        RemoveGoneChipsOf(s);
}

void RemoveGoneChipsOf(int s) {
    tAnimationHandler* q = ChipQueue();
    TChipStack& st = ChipStack(s);
    if (st.gone <= 0)
        return;
    for (int t = 0; t < kChipTypes; ++t) {
        TChipPile& p = st.piles[t];
        for (int r = 0; r < p.count;) {
            if (p.chips[r].state != csGone) {
                ++r;
                continue;
            }
            if (st.gone > 0)
                --st.gone;
            if (t == kChipMarker && s != kChipBank) {
                p.chips[r].state = csReserved;
                ++r;
                continue;
            }
            // The chips above move down one slot; their slot fields, their poses and the
            // source slots of their running moves follow, so that a slot always equals its index.
            for (int u = r; u + 1 < p.count; ++u) {
                p.chips[u] = p.chips[u + 1];
                TChip& c = p.chips[u];
                c.slot = u;
                c.pose = ChipSlotPose(s, t, u, t == kChipMarker ? 0 : u, true);
                if (c.runningMove >= 0 && q && c.runningMove < q->runningCount)
                    q->running[c.runningMove].sourceSlot = static_cast<int16_t>(u);
            }
            --p.count;
            // Running moves into this pile keep their destination slots: those lie above the
            // slots in use and move down with them.
            if (q)
                for (int i = 0; i < q->runningCount; ++i) {
                    TRunningChipMove& m = q->running[i];
                    if (m.to == s && m.destType == t && m.destSlot > r)
                        --m.destSlot;
                }
        }
    }
}
