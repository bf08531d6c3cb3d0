/*
 * Keeps the two pile tables behind spi and answers the questions that layout, drawing and
 * animation ask about them, from seat positions on screen to table scaling. InstallTableEngine
 * hands spi, the layout and the card queries to the controller, which reaches the piles through
 * these hooks. Questions about rules go to the hooks of the current game and fall back to a fixed
 * answer where a hook is unset. Questions about the display go first to TableServices, then to the
 * application object, then to a constant. The flight list and the counters are globals shared with
 * the animation tick, and ClearTable puts them back to their starting values.
 */
#include "table/glu.h"

#include "core/ctlservices.h"
#include "core/slotof.h"
#include "framework/qlxapp.h"

// --- Pile tables --------------------------------------------------------------------------------
namespace {
// The table is built on the first call, so it exists even when other static objects ask for a pile
// during start-up.
PArray<TSpieler, 1, kTablePiles>& MainTable() {
    static PArray<TSpieler, 1, kTablePiles> table;
    return table;
}
PArray<TSpieler, 1, kTablePiles>& SecondTable() {
    static PArray<TSpieler, 1, kTablePiles> table;
    return table;
}
}  // namespace

// spi(-3) is pile 3 of the second table. Zero takes the main-table path, where it lies outside
// 1..20 just as 21 does.
TSpieler& spi(int n) {
    if (n < 0)
        return SecondTable()[-n];
    return MainTable()[n];
}

PArray<TFlightRecord, 1, kMaxFlights> flugliste;
int32_t FlightsInProgress = 0;
// The tick adds 10 to this, so 6 makes it visit piles 11 to 16.
int32_t TablePileCount = 6;
int32_t DrawPass = 0;
TLayoutSliders LayoutSliders;

// Repeats the initial values of the globals above; a changed start value has to be changed in both
// places.
void ClearTable() {
    for (int p = 1; p <= kTablePiles; ++p) {
        spi(p) = TSpieler();
        spi(-p) = TSpieler();
    }
    for (auto& f : flugliste)
        f = TFlightRecord();
    FlightsInProgress = 0;
    TablePileCount = 6;
    DrawPass = 0;
    aStatus = asNone;
    LayoutSliders = TLayoutSliders();
}

// With wished suit 3 and a card of role 33 on pile 14 the answer is 3; a card without that role
// still answers with its own suit.
int PlayPileSuit() {
    const TKarte card = spi(14).slot(1).karte;
    int suit = static_cast<int8_t>(card.suit);
    const int8_t wished = cg.gs.table.wishedSuit;
    // Asked whatever game runs: the game whose cards have special roles is the one that sets a
    // wished suit, and its wish card (role 33) stands for the wished suit.
    if (wished == 0)
        return suit;
    for (int gt = 0; gt < kGameTypes; ++gt) {
        const TTableHooks& game = TableHooks(gt);
        if (game.SpecialRole && game.SpecialRole(card) == 33)
            return wished;
    }
    return suit;
}

void ClearFlightPose(TCardSlot& slot) {
    for (int i = 0; i < 3; ++i) {
        slot.versatz[i] = 0;
        slot.flugrot[i] = 0;
    }
    slot.drehversatz = 0;
    slot.flugkipp = 0;
    slot.flugbiegung = 0;
    slot.wippphase = 0;
    slot.flugschraeg = 0;
}

void ClearPlacement(TPlacement& p) {
    for (int i = 0; i < 3; ++i) {
        p.pos[i] = 0;
        p.rot[i] = 0;
    }
    p.kipp = 0;
    p.schraeg = 0;
    p.biegung = 0;
    for (int i = 0; i < 6; ++i)
        p.rest[i] = 0;
}

// Adds to the anchor, so it must follow a freshly set one: a second call moves the pile twice. An
// entry holds pile number, x, y and z, and several entries for one pile add up.
void AdjustPileAnchor(TSpieler& pile) {
    for (const std::array<float, 4>& n : CurrentTableHooks().Layout.AnchorNudges) {
        if (static_cast<int>(n[0]) != pile.nummer)
            continue;
        pile.anker[0] += n[1];
        pile.anker[1] += n[2];
        pile.anker[2] += n[3];
    }
}

// --- Services -----------------------------------------------------------------------------------
TTableServices& TableServices() {
    static TTableServices services;
    return services;
}

namespace {
int View() {
    const TTableServices& sv = TableServices();
    return sv.View ? sv.View() : vwNormal;
}
}  // namespace

double DisplayAspectRatio() {
    const TTableServices& sv = TableServices();
    if (sv.AspectRatio)
        return sv.AspectRatio();
    if (TQLXApplication* app = QLXApp())
        return app->aspectValue;
    // 4:3 lies just under kWideAspect, so without a service or an application the table counts as
    // not wide.
    return 4.0 / 3.0;
}

namespace {
int AspectClass() {
    const TTableServices& sv = TableServices();
    if (sv.AspectClass)
        return sv.AspectClass();
    if (TQLXApplication* app = QLXApp())
        return app->aspectMode;
    return 0;
}
}  // namespace

bool IsTopView() {
    return View() == vwTop;
}
bool IsSideView() {
    return View() == vwSide;
}

void InstallTableEngine() {
    TablePileHook = [](int n) -> TSpieler& { return spi(n); };
    TControllerServices& sv = CtlServices();
    sv.SetupTableLayout = [](bool fresh) { SetupTableLayout(fresh); };
    // Resting and drawn anchor get the same values, so the seat pile stands in its place at once.
    sv.PlaceSeatAnchor = [](int seat) {
        float a[6];
        GetSeatAnchor(seat, a);
        TSpieler& p = spi(seat);
        for (int i = 0; i < 6; ++i)
            p.anker[i] = p.ankerjetzt[i] = a[i];
    };
    sv.GameCardSelectable = [](const TCardSlot& slot) { return GameCardSelectable(slot); };
    sv.CardsFlying = [] { return FlightsInProgress > 0; };
}

// --- Per-game questions -------------------------------------------------------------------------
namespace {
// A variant's type answers as the type it is played as (Gin Rummy as Rommé).
const TTableHooks& CurrentHooks() {
    return SlotOrEmpty<TTableHooks, TableHooks>(PlayedAsType(cg.gameType));
}
// With this switch off no move is allowed and no card selectable, yet all cards count as
// clickable. With it on, a game without the matching hook permits everything.
bool MoveCheckOn() {
    return cg.gs.table.interaction[2] != 0;
}
}  // namespace

bool GameHandFaceUp(int seat) {
    // Shadows are cast by the backs of the cards.
    if (DrawPass == kShadowVolumePass)
        return false;
    const TTableHooks& h = CurrentHooks();
    return h.HandFaceUp ? h.HandFaceUp(seat) : false;
}

bool GameMoveAllowed(TKarte card, int pile, int flag) {
    if (!MoveCheckOn())
        return false;
    const TTableHooks& h = CurrentHooks();
    return h.MoveAllowed ? h.MoveAllowed(card, pile, flag) : true;
}

bool GameCardSelectable(const TCardSlot& slot) {
    if (!MoveCheckOn())
        return false;
    const TTableHooks& h = CurrentHooks();
    return h.CardSelectable ? h.CardSelectable(slot) : true;
}

bool GameAllCardsClickable() {
    if (!MoveCheckOn())
        return true;
    const TTableHooks& h = CurrentHooks();
    return h.AllCardsClickable ? h.AllCardsClickable() : true;
}

// --- Other queries ------------------------------------------------------------------------------
int32_t CardElementId(int n) {
    return cg.gs.table.elementIds[n > 54 ? 54 : n];
}

// With four seats, seats 2, 3, 4 give 2, 4, 6; with five, seats 2 to 5 give 2, 3, 5, 6. The far
// places 3 and 5 need more than four seats.
int SeatScreenSlot(int seat) {
    const int n = SeatCount;
    if (n < 3)
        return 4;
    int slot = 4;
    if (seat == 2)
        slot = 2;
    if (seat == 3 && n > 4)
        slot = 3;
    if (seat == n)
        slot = 6;
    if (seat == n - 1 && n > 4)
        slot = 5;
    return slot;
}

// Cards in motion at the top are passed over: with five cards and the fifth moving, card 4 is the
// top one. Card 1 is accepted as soon as the pile holds a card.
bool IsTopRestingCard(int16_t pile, int16_t index) {
    const TSpieler& p = spi(pile);
    if (index < 1 || p.anzahl < index)
        return false;
    if (index == 1)
        return true;
    int k = p.anzahl;
    while (k >= 1 && p.slot(k).bewegt)
        --k;
    return k == index;
}

bool IsStackPile(int pile) {
    if (pile == 11)
        return true;
    return CurrentTableHooks().Layout.TrickPilesStacked && pile >= 7 && pile <= 10;
}

bool MeldDisplayRule(int pile) {
    const TTableServices& sv = TableServices();
    const int hide = sv.HideStyle ? sv.HideStyle() : 0;
    const TTableHooks& game = CurrentTableHooks();
    if (!game.Layout.RuledMeldDisplay)
        return hide > 1;
    // The game's lay-on rule can switch the option off, but the two table states tested afterwards
    // switch the rule on again, so they must come last.
    bool rule = (game.LayOnRule && game.LayOnRule()) ? false : hide > 1;
    const TTableGameValues& t = cg.gs.table;
    if (t.subState == 6 && pile == 1)
        rule = true;
    if (t.rommeDisplay[1] && t.rommeDisplay[3] && !t.rommeDisplay[2])
        rule = true;
    return rule;
}

namespace {
constexpr double kWideAspect = 1.3433333;
enum : int { acSixteenTen = 1, acSixteenNine = 2, acFree = 4, acFreeFixed = 5 };
}  // namespace

bool IsWideAspect() {
    return DisplayAspectRatio() > kWideAspect;
}

float WideAspectShift() {
    switch (AspectClass()) {
        case acSixteenNine:
            return -2;
        case acSixteenTen:
        case acFree:
        case acFreeFixed:
            return -1;
        default:
            return 0;
    }
}

float WideAspectScale() {
    switch (AspectClass()) {
        case acSixteenNine:
            return 1.16f;
        case acSixteenTen:
        case acFree:
        case acFreeFixed:
            return 1.08f;
        default:
            return 1.0f;
    }
}

// The factors multiply: a wide dealer table with flag set, seen from above, gets 1.2544 * 1.04 *
// 1.28, about 1.67.
float TableScale(bool flag) {
    double s = 1.0;
    if (CurrentTableHooks().Layout.DealerTable) {
        s = IsWideAspect() ? 1.2544 : 1.12;
        if (flag)
            s *= 1.04;
    }
    if (IsSideView())
        s *= 1.1;
    if (IsTopView())
        s *= 1.28;
    if (cg.gs.tutorial)
        s *= 0.945;
    return static_cast<float>(s);
}

// The translation in m[12] to m[14] is left out, so this turns directions and does not move
// points.
void MatrixTimesVector(const double m[16], double out[3], double x, double y, double z) {
    out[0] = m[0] * x + m[4] * y + m[8] * z;
    out[1] = m[1] * x + m[5] * y + m[9] * z;
    out[2] = m[2] * x + m[6] * y + m[10] * z;
}

// Divides the adjugate by the determinant, so the block must be invertible. The result is complete
// in inv before out is written, which lets out be the same array as m.
void InvertRotationMatrix(const double m[16], double out[16]) {
    // a(r, c) is row r, column c of the column-major matrix.
    auto a = [m](int r, int c) { return m[c * 4 + r]; };
    const double det = a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) -
                       a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
                       a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
    double inv[3][3];
    inv[0][0] = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    inv[0][1] = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    inv[0][2] = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    inv[1][0] = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    inv[1][1] = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    inv[1][2] = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    inv[2][0] = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    inv[2][1] = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    inv[2][2] = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[c * 4 + r] = inv[r][c] / det;
}
