// Where the meld groups and their cards lie on the table: seat 1's side in rows on the near side,
// the other seats' groups in rows on the far side, each row filled from the left until the next
// group would pass its width limit.
#include <algorithm>
#include <cmath>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "core/pile.h"

namespace {
enum { kViewNormal = 0, kViewTop = 1, kViewSide = 2 };

int View() {
    const TK12Hooks& k = K12Hooks();
    return k.View ? k.View() : kViewNormal;
}
// Zurizud's melds and Gin Rummy's lie otherwise.
bool Zurizud() {
    return CurrentGameEntries().Core.CanastaMelds;
}
bool GinRummy() {
    return CurrentGameEntries().Core.GinByFlag && cg.gs.ginFlag != 0;
}
int CardSizeOption() {
    const TControllerServices& sv = CtlServices();
    return sv.CardSizeChoice ? sv.CardSizeChoice() : 0;
}
TSpieler& MeldPile() {
    return TablePile(kMeldPile);
}
int MeldCount() {
    return std::clamp<int>(MeldPile().anzahl, 0, kPileSlots);
}
void RecomputeCardSize() {
    if (CtlServices().SetKSize)
        CtlServices().SetKSize();
}
bool IsWild(TKarte k) {
    return k.rank == rkTwo || k.rank == rkJoker;
}

// One row of groups: its base and width limit (0: none).
struct TRow {
    float z = 0, x = 0, limit = 0;
};

TRow RowBase(bool far, int r, float u, float w, float inset, int view) {
    const bool zz = Zurizud();
    const bool top = view == kViewTop;
    const bool side = view == kViewSide;
    auto pick = [&](float normal, float topValue, float sideValue) {
        return top ? topValue : side ? sideValue : normal;
    };
    TRow row;
    if (far) {
        switch (std::min(r, 3)) {
            case 0:
                // In the side view Zurizud's first row ends at a 4:3 screen's right edge, the rows
                // behind it before the right seat's hand. Rommé's side view: its rows end where a
                // 4:3 screen ends.
                row = zz ? TRow{-800, side ? -120.0f : -225.0f, u * pick(19.8f, 13.0f, 14.0f)}
                         : TRow{-800, side ? -150.0f : -210.0f, w * (side ? 10.8f : 16.9f)};
                break;
            case 1:
                row = zz ? TRow{-1020, -100, w * pick(15.8f, 14.2f, 7.4f)}
                         : TRow{-1050, -100, w * (side ? 12.1f : 14.0f)};
                break;
            case 2:
                row = zz ? TRow{-1240, 50, w * pick(14.0f, 14.8f, 8.6f)} : TRow{-1300, 90, w * 11.0f};
                break;
            default:
                row = zz ? TRow{-1460, top ? 100.0f : 250.0f, 0} : TRow{-1550, 260, 0};
                break;
        }
    } else {
        switch (std::min(r, 2)) {
            case 0:
                row = zz ? TRow{-570, -175, w * pick(18.5f, 10.0f, 12.5f)}
                         : TRow{-550, side ? -135.0f : 40.0f, w * (side ? 9.5f : 18.5f)};
                break;
            case 1:
                row = zz ? TRow{-345, 390 - inset * 20, w * pick(12.0f, 9.4f, 7.3f)} : TRow{-305, 390 - inset * 20, 0};
                break;
            default:
                row = TRow{-125, top ? -150.0f : 315.0f, 0};
                break;
        }
    }
    return row;
}

// The view corrections and the common shift of a row's start.
void CorrectRow(TRow& row, bool far, int r, int view, const Tk12Container& c) {
    const int count = MeldCount();
    if (far) {
        if (view == kViewTop) {
            row.z += FarRowOffset(c.nearCount, c.farCount, true) + 180;
            row.x -= 130;
            if (r >= 1)
                row.x -= 140;
            if (r >= 2)
                row.x -= 160;
        } else if (view == kViewSide && Zurizud() && r >= 1) {
            // Zurizud's rows behind the first reach as far back as the side seats' hands: they lie
            // between those hands, the first row in front of them takes the table's whole width.
            static const float kBetweenHands[4] = {0, 190.0f, 164.0f, 200.0f};
            row.x = kBetweenHands[std::min(r, 3)] - 280;
            // The third row a little nearer, so that the fourth one's owner numbers show above it.
            row.z += r == 2 ? 90 : 70;
        } else if (view == kViewSide) {
            // Far enough right that the first group stays whole on a 4:3 screen.
            row.x -= 280;
            row.z += 70;
            if (r >= 1)
                row.x -= 80;
            if (r >= 2)
                row.x -= 120;
            if (r >= 3)
                row.x -= 100;
        }
    } else {
        if (view == kViewTop) {
            row.z += FarRowOffset(c.nearCount, c.farCount, true) + 180 + NearRowSpacing(count);
            row.x += 220;
            if (r == 1)
                row.x -= 470;
        } else if (view == kViewSide) {
            row.z += 70;
            row.x -= 170;
            if (r == 1)
                row.z -= 70;
            if (r == 2)
                row.z -= 140;
        }
    }
    row.x += 280;
    row.z += 190;
}
}  // namespace

float MeldPileShrink(int meldCount) {
    if (meldCount < 106)
        return 1.0f;
    return 1.0f - static_cast<float>(std::min(30, meldCount - 105)) * 0.0015f;
}

float NearRowSpacing(int meldCount) {
    if (meldCount <= 30)
        return 50.0f;
    return std::max(0.0f, 50.0f - static_cast<float>(meldCount - 30) * 0.5f);
}

float FarRowOffset(int nearCount, int farCount, bool topView) {
    const int d = farCount - nearCount;
    float v;
    if (topView) {
        if (d < -2)
            v = std::max(-260.0f, 12.0f * d + 24) - 170;
        else if (d <= 5)
            v = -170;
        else
            v = std::min(270.0f, 12.0f * d - 60) - 170;
        return v * 1.08f;
    }
    if (d < -3)
        v = std::max(-260.0f, 12.0f * d + 36) - 170;
    else if (d <= 5)
        v = -170;
    else
        v = std::min(270.0f, 12.0f * d - 60) - 170;
    return v;
}

float LiftCurve(float x) {
    const double xs = x < 0.2f ? 2.5 * x : 0.5 + (x - 0.2) / 8.0 * 5.0;
    const double s = std::sin(3.14159 * xs);
    return static_cast<float>(420.0 * s * s);
}

float Tk12Container::LayoutInset() const {
    return Zurizud() ? 4.0f : 0.0f;
}

void Tk12Container::GroupPosition(int g, bool countPending, TK12GroupPos& r, int widthMode) {
    const int meld = MeldCount();
    // From 100 meld cards on the table may need smaller cards.
    if (meld >= 100)
        RecomputeCardSize();
    const int view = View();
    const float inset = LayoutInset();
    // Card spacing for the view.
    float u = 104 - inset * 1.3f;
    if (view == kViewTop)
        u *= 1.25f;
    else if (view == kViewSide)
        u *= 1.3f;
    float w = u;
    if (Zurizud()) {
        u *= 0.85f;
        w = u;
        const int option = CardSizeOption();
        if (option == 1)
            u *= 0.7f;
        else if (option == 2)
            u *= 0.85f;
        u *= MeldPileShrink(meld);
    }
    // The group's place when it lies in the first row.
    r = TK12GroupPos();
    r.x = 150;
    r.y = 272;
    r.z = -780;
    r.angle = -79;
    const bool pending = countPending && layPending && !jokerExchange;
    // The row and place of the group among the others.
    const bool far = g > kK12NearGroups;
    int row = 0;
    int first = far ? kK12NearGroups + 1 : 1;
    float offset = 0;
    TRow base = RowBase(far, row, u, w, inset, view);
    const TSpieler& pile = MeldPile();
    float cards = 0;
    int inRow = 0;
    for (int h = first; h <= g && h <= kK12Groups;) {
        // The width a group takes, in cards.
        int n = groups[h].anz;
        const bool target = pending && h == targetGroup;
        if (target)
            n += laidCards.anz;
        float width = static_cast<float>(n);
        if (Zurizud()) {
            if (target && BecomesCanasta())
                width = widthMode == 2 ? 1.0f : n - (n - 1) * layProgress;
            else if (target && WasCanasta())
                width = widthMode == 2 ? 1.0f : 1.0f + laidCards.anz * (1.0f - layProgress);
            else if (n >= kCanastaSize) {
                // A canasta is one stack; cards still flying in widen it by their progress until
                // seven have settled, and from then on it stays one card wide.
                int settled = 0;
                float flying = 0;
                for (int j = 1; j <= std::min<int>(n, kK12GroupCards); ++j) {
                    const int s = groups[h].k(j).hi;
                    if (s < 1 || s > kPileSlots)
                        continue;
                    const TCardSlot& slot = pile.slot(s);
                    if (slot.bewegt)
                        flying += slot.fortschritt;
                    else
                        ++settled;
                }
                if (canastaMarks[h] || settled >= kCanastaSize) {
                    canastaMarks[h] = 1;
                    width = 1.0f;
                } else {
                    width = std::max(1.0f, static_cast<float>(settled) + flying);
                }
            }
        } else if (GinRummy()) {
            for (int j = 1; j <= std::min<int>(groups[h].anz, kK12GroupCards); ++j) {
                const int s = groups[h].k(j).hi;
                if (s >= 1 && s <= kPileSlots && pile.slot(s).bewegt)
                    width -= pile.slot(s).fortschritt;
            }
        }
        const float before = cards * u * 0.2f + static_cast<float>(inRow) * u * 1.3f;
        const float edge = (cards + width) * u * 0.2f + static_cast<float>(inRow + 1) * u * 1.3f;
        if (base.limit > 0 && edge >= base.limit && inRow > 0) {
            // The row is full: this group opens the next one.
            ++row;
            base = RowBase(far, row, u, w, inset, view);
            cards = 0;
            inRow = 0;
            continue;
        }
        if (h == g) {
            offset = before;
            break;
        }
        cards += width;
        ++inRow;
        ++h;
    }
    CorrectRow(base, far, row, view, *this);
    r.x = base.x + offset;
    r.z = base.z;
    // Side view and tutorial shifts.
    if (view == kViewSide) {
        r.angle += 90;
        r.y += cg.gs.cardScale * 60.0f / 0.82f;
    }
    if (cg.gs.tutorial) {
        r.x += 100;
        r.z -= 200;
    }
}

void Tk12Container::CardPosition(int g, int p, int layout, int slot, TK12CardPos& r, bool liftExchange) {
    (void)layout;
    // Group positions run to 64 cards: three-deck groups hold more than 20.
    if (g < 1 || g > kK12NearGroups + farCount || p < 1 || p > kK12GroupCards) {
        g = 1;
        p = 1;
    }
    const int view = View();
    const bool zz = Zurizud();
    const bool sideZz = zz && view == kViewSide;
    // Card spacing inside the group.
    float v = 104 - LayoutInset() * 3;
    if (view == kViewSide)
        v *= 1.04f;
    if (zz) {
        v *= 0.85f;
        const int option = CardSizeOption();
        if (option == 1)
            v *= 0.7f;
        else if (option == 2)
            v *= 0.85f;
        v *= MeldPileShrink(MeldCount());
    }
    r = TK12CardPos();
    r.group = g;
    r.position = p;
    THand64& grp = groups[g];
    // A card that has landed remembers its slot.
    if (!layPending && slot >= 1 && slot <= kPileSlots)
        grp.k(p).hi = static_cast<uint16_t>(slot);
    // Cards still flying in count by their progress.
    const TSpieler& pile = MeldPile();
    auto flying = [&](int q, float& progress) {
        if (q < 1 || q > kK12GroupCards)
            return false;
        const int s = grp.k(q).hi;
        if (s < 1 || s > kPileSlots)
            return false;
        const TCardSlot& cs = pile.slot(s);
        if (!cs.bewegt || !(GinRummy() || (zz && IsWild(cs.karte))))
            return false;
        progress = cs.fortschritt;
        return true;
    };
    float deductions = 0;
    for (int q = 1; q < p; ++q) {
        float progress;
        if (flying(q, progress))
            deductions += progress;
    }
    float own = 0;
    const bool ownFlying = flying(p, own);
    if (ownFlying && !sideZz)
        r.z += LiftCurve(own);
    const float h = (static_cast<float>(p - 1) - deductions) * 0.2f;
    r.x = v * h * 1.5f;
    // Zurizud piles a canasta into one stack.
    if (zz) {
        if (layPending && g == targetGroup && BecomesCanasta()) {
            r.x *= 1.0f - layProgress;
            r.z = v * h * 0.125f * layProgress;
        } else if (grp.anz >= kCanastaSize) {
            float arriving = 0;
            const int s = grp.k(p).hi;
            const bool arrives = s >= 1 && s <= kPileSlots && pile.slot(s).bewegt;
            if (arrives)
                arriving = pile.slot(s).fortschritt;
            if (!canastaMarks[g] && arrives) {
                r.x *= arriving;
                r.z += v * h * 0.125f * (1.0f - arriving);
            } else {
                r.x = 0;
                r.z += v * h * 0.125f;
            }
        }
    }
    // A joker being exchanged and the laid cards are lifted.
    if (liftExchange && layPending && jokerExchange && g == targetGroup && (p == exchangePos || IsLaidPosition(p)))
        r.z = 40;
    // A small fixed jitter per group keeps the table from looking machine-made.
    if (!sideZz) {
        r.y += static_cast<float>((g * 37777 % 733) % 9 - 5) * 0.8f;
        r.x += static_cast<float>((g * 47777 % 731) % 7 - 3) * 0.8f;
        r.angle2 += static_cast<float>((g * 57777 % 917) % 11 - 3) * 0.3f;
    }
}
