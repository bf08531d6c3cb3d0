// The seats' hand piles on their arc around the table and the fan of each hand.
#include <algorithm>
#include <cmath>

#include "table/glu.h"

namespace {
// Seat 1's anchor before the common values: x, y, z, three angles.
constexpr float kSeatOneWide[6] = {630, 30, 80, -20, 3, 3};
constexpr float kSeatOneOther[6] = {550, 0, 80, -20, 3, 3};

// The other seats' fans at a table of three by the number of cards: up to `upTo` cards the third angle is
// -25 b f and the second angle e x angle + d.
struct TThreeSeatFanStep {
    float upTo, f, e, d;
};
// ApplyThreeSeatFan takes the first row that fits, so the rows must rise by `upTo`; the 1e9 row
// catches every larger hand.
constexpr TThreeSeatFanStep kThreeSeatTopFan[] = {
    {3, 1.6f, 0.7f, 8}, {5, 1.7f, 0.8f, 6}, {7, 1.8f, 0.9f, 4}, {8, 1.85f, 0.93f, 3}, {1e9f, 1.9f, 0.95f, 2}};
// No catch-all row here: with more than six cards ApplyThreeSeatFan changes nothing and the angles
// its caller has set stay.
constexpr TThreeSeatFanStep kThreeSeatSideFan[] = {
    {3, 1.6f, 0.7f, 8}, {4, 1.7f, 0.8f, 6}, {5, 1.8f, 0.9f, 4}, {6, 1.9f, 0.95f, 2}};

template <size_t N>
void ApplyThreeSeatFan(const TThreeSeatFanStep (&steps)[N], float n, float b, TPlacement& p) {
    for (const TThreeSeatFanStep& s : steps) {
        if (n <= s.upTo) {
            p.rot[2] = -25 * b * s.f;
            // Works on the second angle as the caller left it, so the caller's own scaling must
            // come first. With four cards from above and b = 0.5, the row for 5 gives a third
            // angle of -21.25 and a second of 0.8 x angle + 6.
            p.rot[1] = p.rot[1] * s.e + s.d;
            return;
        }
    }
}

const TSeatArc& ArcRule() {
    return CurrentTableHooks().Layout.SeatArc;
}

void WideSeatAnchor(int seat, int n, bool shifted, bool top, float a[6]) {
    if (seat <= 1) {
        std::copy(kSeatOneWide, kSeatOneWide + 6, a);
        a[0] = 510;
        a[1] = 205;
        a[2] = 345;
        a[4] = 10;
        a[5] = 1;
        if (top) {
            a[2] = 240;
            a[1] = -20;
            a[3] = -42;
        }
        return;
    }
    const TSeatArc& r = ArcRule();
    // Spreads seats 2..n evenly over -1..1: at five seats they get -1, -1/3, 1/3 and 1. Two seats
    // would divide by zero, hence the separate case.
    double u = n == 2 ? 0.0 : ((static_cast<double>(seat) - 2) / (n - 2) - 0.5) * 2;
    u = r.uScale * u + r.uOffset;
    if (shifted)
        u += r.uShifted;
    if (CurrentTableHooks().Layout.WideSeatSpread != 1.0 && IsWideAspect())
        u *= CurrentTableHooks().Layout.WideSeatSpread;
    // Cleared again because the offsets above have moved u: a lone opponent starts from the middle
    // of the arc whatever the rule adds.
    if (n == 2)
        u = 0;
    if (n == 3)
        u *= 0.8;
    if (n == 4)
        u *= 0.9;
    a[3] = 9;
    // Subtracted after the squeeze for three or four seats, so the step is the same 0.13 at every
    // table size.
    if (shifted)
        u -= 0.13;
    // The turn uses u before the 0.98 below: 180 in the middle of the arc, 110 at u = 1 and 250 at
    // u = -1.
    a[4] = static_cast<float>(180 - 70 * u);
    u = 0.98 * u;
    a[5] = 0;
    a[0] = static_cast<float>((1050 * std::sin(u) - 90 * u * u - 300 * u) * 1.3 + 770);
    a[2] = static_cast<float>((-1100 * std::cos(u) + 120 * u) * 1.3 - 160);
    a[1] = 155;
    if (top) {
        a[2] = static_cast<float>((-1100 * std::cos(u) + 135 * u) * 1.3 - 160 + 270);
        a[4] = static_cast<float>(175 - 100 * u);
        // Builds on the x worked out above, so it must follow it: the middle seat's 770 becomes
        // 693 + 30 = 723.
        a[0] = static_cast<float>(std::nearbyint(0.9 * a[0]) + 30);
    }
}

void OtherSeatAnchor(int seat, int n, bool shifted, bool top, bool side, float a[6]) {
    const bool deep = ArcRule().deep;
    if (seat <= 1) {
        std::copy(kSeatOneOther, kSeatOneOther + 6, a);
        if (deep)
            a[0] = 590;
        a[0] = 470;
        a[1] = 230;
        a[2] = 345;
        a[4] = 10;
        a[5] = 1;
        if (top) {
            a[2] = 250;
            a[1] = -20;
            a[3] = -42;
        }
        // Seat 1 leaves here, so the SeatArcPlace hook at the end is called for the other seats
        // only.
        return;
    }
    const TSeatArc& r = ArcRule();
    double u = 0;
    // With fewer than three seats u stays 0, and the rule's uFactor and uAdd are not applied
    // either.
    if (n >= 3) {
        u = ((static_cast<double>(seat) - 2) / (n - 2) - 0.5) * 2 * 0.98;
        if (n == 3)
            u *= 0.8;
        if (n == 4)
            u *= 0.9;
        if (n == 3 && CurrentTableHooks().Layout.ThreeSeatArc != 1.0)
            u *= CurrentTableHooks().Layout.ThreeSeatArc;
        u = r.uFactor * u + r.uAdd;
    }
    a[3] = 9;
    if (shifted)
        u -= 0.13;
    if (deep) {
        a[4] = static_cast<float>(180 - 90 * u);
        // Moves only the place on the arc; the turn has already been taken from the unmoved u.
        u -= 0.06;
    } else {
        a[4] = static_cast<float>(180 - 70 * u);
    }
    a[5] = 0;
    const double sinPart = std::sin(u) * (deep ? 1.1 : 1.0);
    a[0] = static_cast<float>(1050 * sinPart + 720 - 90 * u * u - 300 * u + 50);
    a[2] = static_cast<float>(-1100 * std::cos(u) - 160 + 120 * u);
    a[1] = 125;
    const TTableHooks& game = CurrentTableHooks();
    // Called once the arc's values are complete; CardTargetPos still applies angleA, angleB and
    // the top view's 380 to what comes back.
    if (game.Layout.SeatArcPlace)
        game.Layout.SeatArcPlace(seat, top, side, a);
}
}  // namespace

// Works out the pile's anchor first, then each card's place in the fan, and lets the game's hook
// and AdjustPileAnchor follow. `count` is the number of cards the fan is spread for, while the
// loop runs over the cards the pile holds.
void CardTargetPos(TSpieler& pile, bool shifted, float count) {
    const int gt = cg.gameType;
    const int seat = pile.nummer;
    const int n = SeatCount;
    const bool top = IsTopView();
    const bool side = IsSideView();
    float a[6];
    std::copy(pile.anker, pile.anker + 6, a);
    if (ArcRule().wide)
        WideSeatAnchor(seat, n, shifted, top, a);
    else
        OtherSeatAnchor(seat, n, shifted, top, side, a);
    if (seat >= 2) {
        const TSeatArc& r = ArcRule();
        a[4] = r.angleA * a[4] + r.angleB;
        if (top)
            a[2] += 380;
    }
    // Stored before the hook and AdjustPileAnchor run, since both are handed the pile and not the
    // local array.
    std::copy(a, a + 6, pile.anker);

    if (!CurrentTableHooks().Layout.DealerTable) {
        for (int i = 1; i <= pile.anzahl; ++i) {
            // Starts from the slot's present placement, because HandFanPos leaves some values
            // alone, such as the first angle when b is 0.
            TPlacement p = pile.slot(i);
            HandFanPos(pile, i, p, count);
            // The cast assigns only the placement part of the slot; anything else the card holds
            // is kept.
            static_cast<TPlacement&>(pile.slot(i)) = p;
        }
    }
    if (gt < kGameTypes) {
        const TTableHooks& h = TableHooks(gt);
        if (h.SeatLayout)
            h.SeatLayout(pile, shifted, count);
    }
    AdjustPileAnchor(pile);
}

// Everything follows from b. The common fan is written first, then the game's and the view's rules
// overwrite or scale it, so the order of the blocks matters.
void HandFanPos(const TSpieler& pile, int i, TPlacement& p, float n) {
    const int pileNo = pile.nummer;
    const bool top = IsTopView();
    const bool side = IsSideView();

    // The card's place in the fan, -1 at the left end and +1 at the right end.
    double b = n == 1 ? 0.3 : ((static_cast<double>(i) - 1) / (n - 1) - 0.5) * 2;
    const TTableHooks& game = CurrentTableHooks();
    if (game.Layout.ThreeSeatFans)
        b *= pileNo == 1 ? 1.1 : 1.4;
    // Undoes the seat factor above for a single card; at another seat the halving below still
    // makes it 0.15.
    if (n == 1)
        b = 0.3;
    if (n == 3)
        b *= 0.8;
    if (n == 2)
        b *= 0.5;
    if (game.Layout.ThreeSeatFans && top)
        b -= 0.1;
    if (pileNo > 1)
        b *= 0.5;
    if (pileNo == 1 && game.Layout.OwnHandSpread != 1.0)
        b *= game.Layout.OwnHandSpread;

    // The common fan.
    p.rot[2] = static_cast<float>(-25 * b);
    p.rot[1] = static_cast<float>(-29 * b);
    if (b > 0)
        p.rot[0] = static_cast<float>(12 * b);
    if (b < 0)
        p.rot[0] = static_cast<float>(5 * b);
    p.pos[0] = static_cast<float>(120 * b);
    if (game.Layout.ThreeSeatFans && top) {
        p.pos[0] = static_cast<float>(130 * b + 50);
        p.rot[1] = p.rot[1] * 0.9f - 10;
        p.rot[2] *= 0.75f;
    }
    if (game.Layout.SmallFan) {
        p.pos[0] = static_cast<float>(80 * b);
        p.rot[2] = static_cast<float>(-15 * b);
        p.rot[1] = static_cast<float>(-17.4 * b);
    }
    // The bow is 1 in the middle and about -0.81 at b = 1 or -1, so y runs from -5 to about 4.
    const double bow = std::cos(0.8 * kPi * b);
    p.pos[1] = static_cast<float>(-5 * bow);
    // Depth grows with the hand: five cards give 30 b - bow. With the squares below, b = 1 ends
    // near 90.8 and b = -1 near -13.2.
    double z = (n / 5.0 + 0.2) * 25 * b - bow;
    if (b > 0)
        z += 60 * b * b;
    if (b < 0)
        z += 16 * b * b;
    p.pos[2] = static_cast<float>(z);
    p.kipp = 1;
    p.schraeg = 0.4f;
    p.biegung = 6;

    // Zurizud's long hands spread wider the more cards they hold.
    if (game.Layout.LongHandFan) {
        // Changes b itself, so the seat and view rules further down also work with the widened
        // value.
        b *= 1.15;
        if (n <= 10)
            b *= n / 20.0 + 0.5;
        const double w = b * kPi / 2;
        double x = 200 * b;
        double y = -20 * std::cos(w);
        double zz = 80 * b;
        if (n >= 30) {
            // Extra spread starts at 30 cards and stops growing at 70: 50 cards give 10, which
            // makes x 1.22 times as wide.
            const double bb = std::min(20.0, (n - 30) / 2.0);
            x *= 1 + 0.022 * bb;
            zz *= 1 + 0.022 * bb;
            y = -40 * std::cos(0.8 * w - 0.03) + 20;
            if (DisplayAspectRatio() >= 1.6) {
                x = (1 + 0.033 * bb) * x - 0.9 * bb;
                zz *= 1 + 0.033 * bb;
                y = -60 * std::cos(0.6 * w - 0.06) + 40;
            }
            if (top) {
                x *= 1 + 0.022 * bb;
                zz *= 1 + 0.022 * bb;
                y = -60 * std::cos(0.6 * w - 0.12) + 40;
            }
        }
        // Reaches exactly 1 at 20 cards, so the depth does not jump there; ten cards get 0.75 of
        // it.
        if (n <= 20)
            zz *= n / 40.0 + 0.5;
        if (b > 0)
            zz += 30 * b * b;
        p.pos[0] = static_cast<float>(x);
        p.pos[1] = static_cast<float>(y);
        p.pos[2] = static_cast<float>(zz);
        p.rot[0] = static_cast<float>(3 * b);
        p.rot[1] = static_cast<float>(-12 * b);
        p.rot[2] = static_cast<float>(-12 * b);
        p.kipp = 1;
        p.schraeg = 0.4f;
        p.biegung = 3;
    }

    // Old Maid with few seats.
    if (game.Layout.FewSeatsWideFan && SeatCount <= 3 && pileNo > 1) {
        p.biegung = 4;
        p.pos[0] = static_cast<float>(144 * b);
        p.rot[2] = static_cast<float>(-20 * b);
        p.rot[1] = static_cast<float>(-23.2 * b);
    }

    const bool flatFanGame = game.Layout.FlatFan;
    // Seen from above the other seats' cards stand up.
    if (top && pileNo > 1) {
        p.rot[0] = 40;
        if (game.Layout.ThreeSeatFans) {
            p.biegung *= 0.7f;
            p.rot[1] *= 0.4f;
            p.pos[0] = 1.05f * p.pos[0] - 10;
            ApplyThreeSeatFan(kThreeSeatTopFan, n, static_cast<float>(b), p);
            p.pos[1] = static_cast<float>(-80 * std::cos(b * kPi / 2) - 20);
        } else if (flatFanGame) {
            // Takes back the 40 set just above: flat fans do not stand up.
            p.rot[0] = 0;
            p.biegung *= 0.8f;
            p.rot[1] *= 0.2f;
            p.rot[2] = static_cast<float>(-50 * b);
            p.pos[1] = static_cast<float>(-80 * std::cos(b * kPi / 2));
        }
    }
    // Side seats and Zurizud.
    if ((side || game.Layout.SideFanEveryView) && pileNo > 1) {
        // Can run after the top view's block, and then the factors multiply: a flat fan's second
        // angle is scaled by 0.2 and again by 0.3.
        if (game.Layout.ThreeSeatFans) {
            p.biegung *= 0.8f;
            p.rot[1] *= 0.3f;
            p.pos[0] *= 0.5f;
            // Stays in force for hands larger than the side table's last row; smaller ones get
            // their angle from that table.
            p.rot[2] = static_cast<float>(-50 * b);
            ApplyThreeSeatFan(kThreeSeatSideFan, n, static_cast<float>(b), p);
            p.pos[1] = static_cast<float>(-80 * std::cos(b * kPi / 2));
        } else if (flatFanGame) {
            p.rot[0] = 0;
            p.biegung *= 0.8f;
            p.rot[1] *= 0.3f;
            p.pos[0] *= 0.5f;
            p.rot[2] = static_cast<float>(-50 * b);
            p.pos[1] = static_cast<float>(-80 * std::cos(b * kPi / 2));
            // Reached through SideFanEveryView alone: outside the side view all cards share one
            // height instead of the arch.
            if (!side)
                p.pos[1] = -40;
        }
    }
}
