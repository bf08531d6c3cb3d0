// Seat labels, name plates, status pictures and speech bubbles stand in 3D at each seat's pile
// anchor, so they follow every view and show in the mirrored table too.
#include "table/glu_labels.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "table/glu.h"
#include "table/glu_draw.h"

// --- Text rules ---------------------------------------------------------------------------------
std::string StripCentreMark(const std::string& text, bool& centred) {
    centred = !text.empty() && text[0] == '!';
    return centred ? text.substr(1) : text;
}

TLabelSplit SeatLabelSplit(int seat, bool topView, bool sideSeat, bool poker, int players) {
    TLabelSplit r;
    if (poker && seat == 2 && players >= 5)
        r.threshold = 22;
    if (topView && sideSeat) {
        r.threshold = 20;
        r.after = 19;
        r.shortMinus = 12;
    }
    return r;
}

std::vector<std::string> SplitSeatLabel(const std::string& text, const TLabelSplit& rule) {
    const int len = static_cast<int>(text.size());
    if (len < rule.threshold)
        return {text};
    const int from = std::min(rule.after, len - rule.shortMinus);
    // The first space after character `from` (1-based), i.e. at 0-based index >= from.
    size_t cut = text.find(' ', static_cast<size_t>(std::max(0, from)));
    if (cut == std::string::npos)
        return {text};
    return {text.substr(0, cut), text.substr(cut + 1)};
}

std::vector<std::string> SplitPokerLabel(const std::string& text, bool anyEnd) {
    if (text.size() < 22 || (!anyEnd && text.back() != ')'))
        return {text};
    const size_t cut = text.rfind(' ');
    if (cut == std::string::npos || cut == 0)
        return {text};
    std::string a = text.substr(0, cut), b = text.substr(cut + 1);
    // Padded on both sides so the centred lines stay centred.
    while (a.size() < b.size())
        a = (a.size() % 2 ? " " : "") + a + (a.size() % 2 ? "" : " ");
    while (b.size() < a.size())
        b = (b.size() % 2 ? " " : "") + b + (b.size() % 2 ? "" : " ");
    return {a, b};
}

float BubbleLineWidth(int players) {
    if (players >= 8)
        return 9;
    if (players == 7)
        return 10;
    return 11;
}

std::vector<std::string> WrapBubbleText(const std::string& text, float maxWidth,
                                        const std::function<float(const std::string&)>& width) {
    std::vector<std::string> lines(1);
    bool cut = false;
    for (size_t i = 0; i < text.size() && !cut; ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (static_cast<int>(lines.size()) == kBubbleMaxLines) {
                cut = true;
                break;
            }
            lines.emplace_back();
            continue;
        }
        std::string& cur = lines.back();
        cur += c;
        if (width(cur) <= maxWidth)
            continue;
        std::string rest;
        const size_t sp = cur.rfind(' ');
        if (sp != std::string::npos && sp > 0) {
            rest = cur.substr(sp + 1);
            cur.erase(sp);
        } else if (width(cur) > 1.5f * maxWidth) {
            rest = cur.substr(cur.size() - 1);
            cur.pop_back();
        } else {
            continue;
        }
        if (static_cast<int>(lines.size()) == kBubbleMaxLines) {
            cut = true;
            break;
        }
        lines.push_back(rest);
    }
    // A cut text never ends in empty lines or separators.
    auto trim = [](std::string& s) {
        while (!s.empty() && (s.back() == 5 || s.back() == ' '))
            s.pop_back();
    };
    if (cut)
        trim(lines.back());
    while (lines.size() > 1 && lines.back().empty()) {
        lines.pop_back();
        if (cut)
            trim(lines.back());
    }
    return lines;
}

// --- Label carriers -----------------------------------------------------------------------------
int StockCountCarrier(int count, const std::function<bool(int)>& moving, const std::function<int(int)>& kind) {
    if (count < 1)
        return 0;
    if (!moving(count) || kind(count) == 1)
        return count <= 10 ? count : 0;
    // The top card is being drawn off: the count moves to the card beneath while that one rests.
    const int below = count - 1;
    if (below >= 1 && below <= 10 && !moving(below))
        return below;
    return 0;
}

int MeldOwnerLabel(int positionInGroup, int groupSize, int owner) {
    return positionInGroup == groupSize && groupSize > 0 && owner > 1 ? owner : 0;
}

int BlackjackValueCarrier(const TBlackjackHandView& h) {
    if (h.count < 1)
        return 0;
    if (h.topResting && (h.secondFaceUp || (h.pile == 1 && h.count > 2)))
        return h.count;
    if (h.pile == 1 && h.firstFaceUp && !h.lastShownFaceUp && !h.secondMoving)
        return 1;
    return 0;
}

TSeatLabelHooks& SeatLabelHooks() {
    static TSeatLabelHooks hooks;
    return hooks;
}

// --- Transforms ---------------------------------------------------------------------------------
void MirrorModelView() {
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    m[1] = -m[1];
    m[5] = -m[5];
    m[9] = -m[9];
    glLoadMatrixd(m);
}

namespace {
const float* PileAnchor(int pile) {
    const TSpieler& p = spi(pile);
    return p.schiebt ? p.ankerjetzt : p.anker;
}


// Plates and bubbles are flat shapes seen from either side; the scene culls back faces for its
// shadow volumes, which would leave only scraps of them.
struct TNoCulling {
    bool was = glIsEnabled(GL_CULL_FACE) != 0;
    TNoCulling() { glDisable(GL_CULL_FACE); }
    ~TNoCulling() {
        if (was)
            glEnable(GL_CULL_FACE);
    }
};

// Texts in the scene are drawn at the scene's own font scale, not the dialogs' one of a wide
// screen: they are measured at it.
float SceneTextWidth(const TQLXApplication& app, const std::string& text) {
    return static_cast<float>(MeasureText(text, false, app.fontScale));
}

// The label being drawn, for the record of what the label layer drew (kind 0: not recorded).
int RecordKind = 0, RecordSeat = 0, RecordGroup = 0;
constexpr int kMeldBadge = 4;

bool ScreenPoint(double x, double y, double& sx, double& sy) {
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double sz = 0;
    if (gluProject(x, y, 0, mv, pr, vp, &sx, &sy, &sz) != GL_TRUE)
        return false;
    sy = vp[1] + vp[3] - sy;  // y downwards, as a player reads the screen
    return true;
}

// Whether the current frame's x axis runs right to left on the screen: a flat shape drawn in it is
// seen from behind, its text mirrored.
bool SeenFromBehind() {
    double ax = 0, ay = 0, bx = 0, by = 0;
    return ScreenPoint(0, 0, ax, ay) && ScreenPoint(0.1, 0, bx, by) && bx < ax;
}

// The screen rectangle of the box x0..x1, y0..y1 of the current frame.
void ScreenRect(float x0, float y0, float x1, float y1, float out[4]) {
    out[0] = out[1] = 1e9f;
    out[2] = out[3] = -1e9f;
    const float xs[2] = {x0, x1}, ys[2] = {y0, y1};
    for (float x : xs)
        for (float y : ys) {
            double sx = 0, sy = 0;
            if (!ScreenPoint(x, y, sx, sy))
                continue;
            out[0] = std::min(out[0], static_cast<float>(sx));
            out[1] = std::min(out[1], static_cast<float>(sy));
            out[2] = std::max(out[2], static_cast<float>(sx));
            out[3] = std::max(out[3], static_cast<float>(sy));
        }
}

// The screen pixels per unit along the current frame's x axis, measured across the box 0..w,
// y0..y1, and the box's screen rectangle; false where the frame cannot be projected.
bool FrameScreenSpan(float w, float y0, float y1, double& perUnit, float r[4]) {
    const float ym = (y0 + y1) / 2;
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (!ScreenPoint(0, ym, ax, ay) || !ScreenPoint(w, ym, bx, by))
        return false;
    perUnit = (bx - ax) / w;
    if (std::fabs(perUnit) < 1e-6)
        return false;
    ScreenRect(0, y0, w, y1, r);
    return true;
}

// Moves the current frame along its x axis so that the box 0..w, y0..y1 lies inside the window
// (with a small margin): a plate at a seat near the window's edge is pushed back onto the screen.
void KeepOnScreen(float w, float y0, float y1) {
    if (w <= 0)
        return;
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    const float margin = 4;
    const float left = static_cast<float>(vp[0]) + margin, right = static_cast<float>(vp[0] + vp[2]) - margin;
    const float ym = (y0 + y1) / 2;
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (!ScreenPoint(0, ym, ax, ay) || !ScreenPoint(w, ym, bx, by))
        return;
    const double perUnit = (bx - ax) / w;  // screen pixels per unit along the frame's x axis
    if (std::fabs(perUnit) < 1e-6)
        return;
    float r[4];
    ScreenRect(0, y0, w, y1, r);
    double shift = 0;
    if (r[2] - r[0] > right - left)
        shift = left - r[0];
    else if (r[2] > right)
        shift = right - r[2];
    else if (r[0] < left)
        shift = left - r[0];
    if (shift != 0)
        glTranslatef(static_cast<float>(shift / perUnit), 0, 0);
}

// Moves the current frame along its y axis so that the top of the box 0..w, y0..y1 lies below the
// window's top edge (with a small margin): a bubble over a seat at the far side of the table, high
// on the screen, would be cut by the edge.
void KeepBelowTopEdge(float w, float y0, float y1) {
    if (w <= 0 || y1 <= y0)
        return;
    const float margin = 4;
    // Two passes: the frame may lean away from the viewer, so one step is an estimate.
    for (int pass = 0; pass < 2; ++pass) {
        float r[4];
        ScreenRect(0, y0, w, y1, r);
        if (r[1] >= margin)
            return;
        double ax = 0, ay = 0, bx = 0, by = 0;
        if (!ScreenPoint(w / 2, y0, ax, ay) || !ScreenPoint(w / 2, y1, bx, by))
            return;
        const double perUnit = (by - ay) / (y1 - y0);  // screen rows per unit along the frame's y axis
        if (std::fabs(perUnit) < 1e-6)
            return;
        glTranslatef(0, static_cast<float>((margin - r[1]) / perUnit), 0);
    }
}

// Whether the box 0..w, h..0 of the current frame (a plate's, which stands below its origin until
// its border is drawn) crosses the result list's window while it is open:
// drawn, a seat's name or marker stood half over the window's edge, cut by it.
bool CutByResultList(float w, float h) {
    TQLXApplication* app = QLXApp();
    const int list = ShellDialogIds().resultListDialog;
    const TQLXDialog* d = app && list > 0 ? app->Dialog(list) : nullptr;
    if (!d || !d->visible || app->viewportWidth <= 0 || app->viewportHeight <= 0)
        return false;
    const float sx = app->viewportWidth / 808.0f, sy = app->viewportHeight / 608.0f;
    const float window[4] = {d->x * sx, d->y * sy, (d->x + d->width) * sx, (d->y + d->height) * sy};
    float r[4];
    ScreenRect(0, std::min(0.0f, h), w, std::max(0.0f, h), r);
    return r[0] < window[2] && window[0] < r[2] && r[1] < window[3] && window[1] < r[3];
}

void RecordLabel(const std::string& text, float w, float h, float textX, float textW, float textY0, float textY1) {
    if (RecordKind == 0)
        return;
    TDrawnLabel d;
    d.seat = RecordSeat;
    d.kind = RecordKind;
    d.group = RecordGroup;
    d.text = text;
    ScreenRect(0, 0, w, h, d.box);
    ScreenRect(textX, textY0, textX + textW, textY1, d.textBox);
    if (d.kind == kMeldBadge) {
        if (DrawPass == dpScene)
            DrawnMeldBadges().push_back(d);
        return;
    }
    DrawnLabels().push_back(d);
}

bool Overlap(const float a[4], const float b[4]) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

// The screen boxes (pixels, y downwards) of the window's buttons: the overlay's picture buttons
// (quit, minimise, move) and the button bar's (the menu), with the shading round them.
std::vector<std::array<float, 4>> WindowButtonBoxes() {
    std::vector<std::array<float, 4>> boxes;
    TQLXApplication* app = QLXApp();
    if (!app || app->viewportWidth <= 0 || app->viewportHeight <= 0)
        return boxes;
    // Dialogs are laid out on an 808 x 608 design screen, stretched to the window.
    const float sx = app->viewportWidth / 808.0f, sy = app->viewportHeight / 608.0f;
    for (const int dialog : {app->dlg.overlayDialog, app->dlg.firstPanel}) {
        const TQLXDialog* d = dialog > 0 ? app->Dialog(dialog) : nullptr;
        if (!d || !d->visible)
            continue;
        for (int e = 1; e <= d->elementCount; ++e) {
            const TQLXElement& el = d->El(e);
            if (!el.visible || (el.kind != ekButton && el.kind != ekImageButton) || el.width <= 0 || el.height <= 0)
                continue;
            // The round button's shading reaches a little beyond its element.
            const float m = 6;
            boxes.push_back({(d->x + el.x) * sx - m, (d->y + el.y) * sy - m, (d->x + el.x + el.width) * sx + m,
                             (d->y + el.y + el.height) * sy + m});
        }
    }
    return boxes;
}

// Moves the current frame along its x axis, to the left, so that the box 0..w, y0..y1 lies clear of
// the window's buttons: a label lifted to the window's top edge on the right ran under them and was
// cut.
void KeepLeftOfWindowButtons(float w, float y0, float y1) {
    double perUnit = 0;
    float r[4];
    if (w <= 0 || !FrameScreenSpan(w, y0, y1, perUnit, r))
        return;
    float leftmost = r[2];
    for (const auto& b : WindowButtonBoxes())
        if (Overlap(r, b.data()))
            leftmost = std::min(leftmost, b[0]);
    if (leftmost < r[2])
        glTranslatef(static_cast<float>((leftmost - 4 - r[2]) / perUnit), 0, 0);
}

namespace {
// Moves the current frame so that the box 0..w, y0..y1 stands centred over the screen box `under`
// (pixels, y downwards), its lower edge `gap` pixels above it: Poker's label of a hand turned up
// stands right over the cards, whatever way the seat's frame leans.
void PlaceOverScreenBox(float w, float y0, float y1, const float under[4], float gap) {
    if (w <= 0 || y1 <= y0)
        return;
    // Two passes: the frame may lean away from the viewer, so one step is an estimate.
    for (int pass = 0; pass < 2; ++pass) {
        double perX = 0;
        float r[4];
        double ax = 0, ay = 0, bx = 0, by = 0;
        if (!FrameScreenSpan(w, y0, y1, perX, r) || !ScreenPoint(w / 2, y0, ax, ay) || !ScreenPoint(w / 2, y1, bx, by))
            return;
        const double perY = (by - ay) / (y1 - y0);  // screen rows per unit along the frame's y axis
        if (std::fabs(perY) < 1e-6)
            return;
        const double dx = (under[0] + under[2]) / 2 - (r[0] + r[2]) / 2;
        const double dy = (under[1] - gap) - r[3];
        glTranslatef(static_cast<float>(dx / perX), static_cast<float>(dy / perY), 0);
    }
}

// Moves the current frame along its x axis so that the box 0..w, y0..y1 keeps clear of the screen
// boxes `hands` (pixels, y downwards) on one side: Poker's long label over a hand turned up ran over
// the neighbour's cards. Where hands stand on both sides it stays.
void KeepOffScreenBoxes(float w, float y0, float y1, const std::vector<std::array<float, 4>>& hands) {
    double perUnit = 0;
    float r[4];
    if (!FrameScreenSpan(w, y0, y1, perUnit, r))
        return;
    const float gap = 4;
    double right = 0, left = 0;
    for (const auto& b : hands) {
        if (!(b[1] < r[3] && r[1] < b[3] && b[0] < r[2] + gap && r[0] - gap < b[2]))
            continue;
        if (b[0] + b[2] < r[0] + r[2])
            right = std::max(right, static_cast<double>(b[2] + gap - r[0]));
        else
            left = std::max(left, static_cast<double>(r[2] - (b[0] - gap)));
    }
    if (right > 0 && left > 0)
        return;
    const double shift = right > 0 ? right : -left;
    if (shift != 0)
        glTranslatef(static_cast<float>(shift / perUnit), 0, 0);
}

// The screen box (pixels, y downwards) of places 1..count of a seat's pile: of the cards lying
// there, or with `empty` of the places whether cards lie there or not; false when there is none.
bool PlacesScreenBox(int seat, int count, bool empty, float box[4]) {
    box[0] = box[1] = 1e9f;
    box[2] = box[3] = -1e9f;
    for (int k = 1; k <= count && k <= kPileSlots; ++k)
        for (float u : {0.0f, 1.0f})
            for (float v : {0.0f, 1.0f}) {
                double x = 0, y = 0;
                if (!(empty ? CardPlaceScreenPoint(seat, k, u, v, x, y) : CardScreenPoint(seat, k, u, v, x, y)))
                    continue;
                box[0] = std::min(box[0], static_cast<float>(x));
                box[1] = std::min(box[1], static_cast<float>(y));
                box[2] = std::max(box[2], static_cast<float>(x));
                box[3] = std::max(box[3], static_cast<float>(y));
            }
    return box[0] < box[2];
}

// The screen box around a seat's cards; false when it holds none.
bool HandScreenBox(int seat, float box[4]) { return PlacesScreenBox(seat, spi(seat).anzahl, false, box); }

// The screen box of a Blackjack seat's hand, or of the places its first two cards take while it
// holds none (its places stay put from hand to hand): the seat's plate stands there between hands
// as it does over the cards.
bool BlackjackHandPlaceBox(int seat, float box[4]) {
    return spi(seat).anzahl > 0 ? HandScreenBox(seat, box) : PlacesScreenBox(seat, 2, true, box);
}
}  // namespace

// Moves the box 0..w, y0..y1 of the current frame sideways off the seats' plates, labels and turn
// markers drawn so far this frame and off the screen boxes `extra`, keeping it on the screen: a
// speech bubble that the screen's edge pushed back stood on its seat's name plate. The nearer free
// side is taken; where neither side stays on the screen the box stays where it is.
void KeepOffDrawnLabels(float w, float y0, float y1, const std::vector<std::array<float, 4>>& extra = {}) {
    if (w <= 0)
        return;
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    const float margin = 4, gap = 4;
    const float left = static_cast<float>(vp[0]) + margin, right = static_cast<float>(vp[0] + vp[2]) - margin;
    double perUnit = 0;
    float r[4];
    if (!FrameScreenSpan(w, y0, y1, perUnit, r))
        return;
    const auto clearAt = [&](double shift) {
        const float moved[4] = {static_cast<float>(r[0] + shift), r[1], static_cast<float>(r[2] + shift), r[3]};
        if (moved[0] < left || moved[2] > right)
            return false;
        for (const TDrawnLabel& d : DrawnLabels())
            if ((d.kind == 1 || d.kind == 2 || d.kind == kDrawnStatusPicture) && Overlap(moved, d.box))
                return false;
        for (const auto& b : extra)
            if (Overlap(moved, b.data()))
                return false;
        return true;
    };
    if (clearAt(0))
        return;
    // The candidate places: beside each box it lies on, either side.
    std::vector<std::array<float, 4>> boxes = extra;
    for (const TDrawnLabel& d : DrawnLabels())
        if (d.kind == 1 || d.kind == 2 || d.kind == kDrawnStatusPicture)
            boxes.push_back({d.box[0], d.box[1], d.box[2], d.box[3]});
    double best = 0;
    bool found = false;
    // Beside each box it lies on; with boxes of its own to keep off, beside every box in the same
    // rows: there a place beside the one it lies on may lie on the next.
    for (const auto& b : boxes) {
        if (extra.empty() ? !Overlap(r, b.data()) : !(b[1] < r[3] && r[1] < b[3]))
            continue;
        for (const double shift : {b[2] + gap - r[0], b[0] - gap - r[2]})
            if (clearAt(shift) && (!found || std::fabs(shift) < std::fabs(best))) {
                best = shift;
                found = true;
            }
    }
    if (found)
        glTranslatef(static_cast<float>(best / perUnit), 0, 0);
}

// How many pixels up the screen one unit of the current frame's y axis goes, measured over the
// box -h..0 (0 where the frame cannot be projected).
double PixelsUpPerUnit(float h) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (h <= 0 || !ScreenPoint(0, -h, ax, ay) || !ScreenPoint(0, 0, bx, by))
        return 0;
    return (ay - by) / h;
}

// The screen rectangle of the message box while it shows the hand's result (false: not shown).
bool ResultBoxOnScreen(float out[4]) {
    const TSeatLabelHooks& hooks = SeatLabelHooks();
    TQLXApplication* app = QLXApp();
    if (!app || !hooks.ResultBoxAlpha || hooks.ResultBoxAlpha() <= 0 || app->viewportWidth <= 0 ||
        app->viewportHeight <= 0)
        return false;
    const TQLXDialog* d = app->Dialog(app->dlg.messageDialog);
    if (!d)
        return false;
    const float sx = app->viewportWidth / 808.0f, sy = app->viewportHeight / 608.0f;
    out[0] = d->x * sx;
    out[1] = d->y * sy;
    out[2] = (d->x + d->width) * sx;
    out[3] = (d->y + d->height) * sy;
    return true;
}

// Moves a name plate (the box 0..w, -h..0 of the current frame, where its border hangs) up the screen off the message
// box that shows the hand's result, or below it where above there is no room: the plates name the seats while the
// result is read, and the box lay over the plate of the seat beside it. A plate that fits neither way stays where it
// is. The player's own name (`down`) goes below the box first, towards the own hand, where it is looked for.
void KeepClearOfResultBox(float w, float h, bool down = false) {
    float box[4];
    if (w <= 0 || h <= 0 || !ResultBoxOnScreen(box))
        return;
    float r[4];
    ScreenRect(0, -h, w, 0, r);
    const float margin = 4;
    if (!(r[0] < box[2] && box[0] < r[2] && r[1] < box[3] + margin && box[1] - margin < r[3]))
        return;
    const double perUnit = PixelsUpPerUnit(h);
    if (perUnit < 1e-6)
        return;
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    const double up = r[3] - (box[1] - margin), below = (box[3] + margin) - r[1];
    const bool upFits = r[1] - up >= vp[1] + margin, belowFits = r[3] + below <= vp[1] + vp[3] - margin;
    double shift = 0;  // pixels up the screen
    if (upFits && !(down && belowFits))
        shift = up;
    else if (belowFits)
        shift = -below;
    if (shift != 0)
        glTranslatef(0, static_cast<float>(shift / perUnit), 0);
}

// Where each seat's name plate stood in the pass being drawn: its frame and its size, so that a
// marker beside the seat's name follows the plate where the plate replaces the label.
struct TPlateFrame {
    bool drawn = false;
    GLdouble matrix[16] = {};
    float w = 0, h = 0;
};
TPlateFrame PlateFrames[kTablePiles + 1];

// How far each seat's plate (kind 1) and label (kind 2) were moved to keep clear of the melds, in
// units of their own frame: worked out in the labels' pass and kept for their mirror image.
float ClearLift[3][kTablePiles + 1] = {};

// Moves a plate or label (the box 0..w, -h..0 of the current frame, above which it is drawn) off
// the meld groups and their owner numbers of this frame: an opponent's up the screen, towards its
// hand, seat 1's down. The plate of a seat at the table's side would otherwise lie over the far
// rows of melds.
void KeepClearOfMelds(int kind, int seat, float w, float h) {
    if (kind < 1 || kind > 2 || seat < 1 || seat > kTablePiles || w <= 0 || h <= 0)
        return;
    float& lift = ClearLift[kind][seat];
    if (DrawPass != dpLabels) {
        glTranslatef(0, lift, 0);
        return;
    }
    lift = 0;
    if (cg.gs.table.meldLayout == 0 || !CurrentTableHooks().MeldTable)
        return;
    const double perUnit = PixelsUpPerUnit(h);
    if (perUnit < 1e-6)
        return;
    std::vector<const float*> obstacles;
    for (const TDrawnMeldCard& c : DrawnMeldCards())
        obstacles.push_back(c.box);
    for (const TDrawnLabel& b : DrawnMeldBadges())
        obstacles.push_back(b.box);
    const float margin = 3;
    const bool up = seat != 1;
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    // Each step clears the box of one obstacle; a few steps clear a column of rows.
    for (int step = 0; step < 12; ++step) {
        float r[4];
        ScreenRect(0, -h, w, 0, r);
        r[0] -= margin;
        r[1] -= margin;
        r[2] += margin;
        r[3] += margin;
        double shift = 0;  // pixels up the screen
        for (const float* o : obstacles) {
            if (!Overlap(r, o))
                continue;
            const double need = up ? r[3] - o[1] : -(o[3] - r[1]);
            if (std::fabs(need) > std::fabs(shift))
                shift = need;
        }
        if (shift == 0)
            break;
        // Never off the screen: a plate that cannot be cleared stays where it is.
        if (r[1] - shift < vp[1] || r[3] - shift > vp[1] + vp[3])
            break;
        const float units = static_cast<float>(shift / perUnit);
        glTranslatef(0, units, 0);
        lift += units;
    }
}

// A margin either side of a text on its plate, in GL units.
constexpr float kPlateMargin = 0.014f;
}  // namespace

std::vector<TDrawnLabel>& DrawnLabels() {
    static std::vector<TDrawnLabel> labels;
    return labels;
}

std::vector<TDrawnLabel>& DrawnMeldBadges() {
    static std::vector<TDrawnLabel> badges;
    return badges;
}

std::vector<std::array<float, 4>>& DrawnChipBoxes() {
    static std::vector<std::array<float, 4>> boxes;
    return boxes;
}

void DrawMeldOwnerLabel(int owner, int group) {
    RecordKind = kMeldBadge;
    RecordSeat = owner;
    RecordGroup = group;
    DrawTableLabel(std::to_string(owner), 0, false, 1.0f);
    RecordKind = 0;
    RecordGroup = 0;
}

void SetSeatLabelTransform(int seat) {
    SetupCamera();
    glTranslatef(-1.196f, -0.405f, -2.6f);
    const bool mirror = DrawPass == dpMirror;
    if (mirror) {
        glRotatef(IsSideView() ? -65.0f : IsTopView() ? -117.0f : -70.0f, 1, 0, 0);
        MirrorModelView();
    }
    glTranslatef(0, 0.12f, 0);
    glRotatef(35, 1, 0, 0);
    if (mirror) {
        glTranslatef(-0.008f, 1.105f, -0.02f);
        glTranslatef(0, -0.1f, 0);
        glTranslatef(0.008f, 0, 0.02f);
    }
    if (seat < 1 || seat > kTablePiles)
        return;
    const TTableHooks& th = CurrentTableHooks();
    float a[6];
    std::copy(PileAnchor(seat), PileAnchor(seat) + 6, a);
    // War's hands lie flat on the table, tilted as the stock: the label stands at the stack as it
    // would over a hand held up.
    if (th.HandsAsStacks) {
        a[3] = seat == 1 ? -20.0f : 9.0f;
        a[4] = 180;
    }
    glTranslatef(a[0] / kTableScale, -a[1] / kTableScale, a[2] / kTableScale);
    glRotatef(a[3] - 15, 1, 0, 0);
    if (th.WonTrickPiles && seat == 2) {
        glRotatef(0.95f * a[4] + 6, 0, 1, 0);
        glTranslatef(0, -0.03f, 0);
    } else if (th.WonTrickPiles && seat == 4) {
        glRotatef(1.04f * a[4] + 6, 0, 1, 0);
        glTranslatef(0, 0.03f, 0);
    } else if (seat != 1) {
        glRotatef(a[4], 0, 1, 0);
    }
    if (seat == 1)
        glTranslatef(0, -105.0f / kTableScale, 70.0f / kTableScale);
    else
        glTranslatef(-10.0f / kTableScale, -105.0f / kTableScale, 130.0f / kTableScale);
    if (th.DealerShoe) {
        glRotatef(90, 1, 0, 0);
        if (seat == 1) {
            glTranslatef(-0.26f, -0.4f, 0.1f);
            glRotatef(-40, 1, 0, 0);
        } else {
            glRotatef(-20, 1, 0, 0);
            glRotatef(-35, 0, 1, 0);
            glRotatef(-10, 1, 0, 0);
            glTranslatef(-0.3f, 0, 0);
        }
    } else if (seat != 1) {
        glRotatef(180, 0, 1, 0);
    }
}

void SetPileTransform(int pile) {
    SetupCamera();
    glTranslatef(-1.196f, -0.405f, -2.6f);
    glTranslatef(0, 0.12f, 0);
    glRotatef(35, 1, 0, 0);
    if (pile < 1 || pile > kTablePiles)
        return;
    const float* a = PileAnchor(pile);
    float x = a[0], y = a[1], z = a[2];
    const TTableHooks& th = CurrentTableHooks();
    const int n = std::max(1, static_cast<int>(cg.seatCount));
    if (th.PartnershipTable)
        z = z - 20 - 60.0f * static_cast<float>(n - pile) / static_cast<float>(n);
    if (th.ThreeSeatTable || th.WonTrickPiles)
        y -= 180;
    const bool faceUp = GameHandFaceUp(pile);
    glTranslatef((faceUp ? x + 180 : x) / kTableScale, -y / kTableScale, z / kTableScale);
    glRotatef(-90, 1, 0, 0);
    if (!faceUp) {
        glTranslatef(0, (x - 1100) / kTableScale * 0.12f, 0);
        if (x < 800)
            glTranslatef((800 - x) / kTableScale * 0.12f, 0, 0);
    }
    glTranslatef(-160.0f / kTableScale, -180.0f / kTableScale, -90.0f / kTableScale);
    if (th.HandsAsStacks && pile == 2)
        glTranslatef(0.756972f, 0, 0);
}

// --- Labels -------------------------------------------------------------------------------------
void DrawTableLabel(const std::string& text, int seat, bool plate, float opacity, float* box) {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL() || !SceneOptions().guiVisible)
        return;
    const TNoCulling noCulling;
    glTranslated(0.08, 0.15, 0.07);
    if (plate || CurrentTableHooks().CommunityCards)
        glRotatef(60, 1, 0, 0);
    else
        glRotatef(45, 1, 0, 0);
    float s = 0.6f;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, SceneOptions().labelAlpha * opacity);
    bool centred = false;
    const std::string shown = StripCentreMark(text, centred);
    const float tw = SceneTextWidth(*app, shown);
    const float w = plate ? s * (tw * 0.07f + 0.12f) : (tw * 0.07f + 0.1f) * s * 0.97f;
    // The plate is never narrower than the text drawn on it.
    const float inset = plate ? 0.009f : 0.0f;
    const float drawn = app->Text3DWidth(shown, s * 1.05f);
    const float plateWidth = std::max(std::round(w * 497 - 8), std::round((inset + drawn + kPlateMargin) * 497));
    const float plateHeight = std::round(s * 67.5f);
    if (centred)
        glTranslatef(-tw * 0.018f - std::max(0.0f, plateWidth - std::round(w * 497 - 8)) / 497 / 2, 0, 0);
    if (seat == 77) {
        glRotatef(180, 0, 1, 0);
        glRotatef(-75, 1, 0, 0);
        glTranslatef(-80.0f / 639, 0, 0);
    }
    // A name plate stands in front of its seat's cards and on the screen.
    const bool depth = glIsEnabled(GL_DEPTH_TEST) != 0;
    if (plate) {
        KeepOnScreen(plateWidth / 497, -plateHeight / 497, 0);
        KeepClearOfMelds(RecordKind, RecordSeat, plateWidth / 497, plateHeight / 497);
        if (RecordKind == 1)
            KeepClearOfResultBox(plateWidth / 497, plateHeight / 497, RecordSeat == 1);
        if (CutByResultList(plateWidth / 497, -plateHeight / 497)) {
            glEnable(GL_TEXTURE_2D);
            GLSwitch(GL_LIGHTING);
            return;
        }
        if (RecordKind == 1 && RecordSeat >= 1 && RecordSeat <= kTablePiles) {
            TPlateFrame& f = PlateFrames[RecordSeat];
            f.drawn = true;
            glGetDoublev(GL_MODELVIEW_MATRIX, f.matrix);
            f.w = plateWidth / 497;
            f.h = plateHeight / 497;
        }
        glDisable(GL_DEPTH_TEST);
    }
    // The plate leaves the origin at its lower edge, where the text starts.
    app->DrawWindowBorder(0, plateWidth, plateHeight, 20, opacity, true);
    RecordLabel(shown, plateWidth / 497, plateHeight / 497, inset, drawn, 0.004f - 0.01136f * s * 1.05f,
                0.004f + 0.1f * s * 1.05f * 0.91f * 1.22f * 1.1f);
    if (box)
        ScreenRect(0, 0, plateWidth / 497, plateHeight / 497, box);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, opacity);
    app->BindBaseTexture();
    if (plate)
        glTranslatef(0.009f, 0.004f, 0);
    s *= 1.05f;
    glPushMatrix();
    app->DrawText3D(shown, s, opacity, 0);
    glPopMatrix();
    if (seat == 77) {
        glTranslatef(80.0f / 639, 0, 0);
        glRotatef(75, 1, 0, 0);
        glRotatef(-180, 0, 1, 0);
    }
    if (depth)
        glEnable(GL_DEPTH_TEST);
    GLSwitch(GL_LIGHTING);
    glDepthFunc(GL_LEQUAL);
}

void PlaceSpeechBubble(int seat) {
    SetSeatLabelTransform(seat);
    if (seat == 1) {
        if (IsSideView()) {
            glTranslatef(200.0f / kTableScale, 40.0f / kTableScale, 0);
            glRotatef(25, 1, 0, 0);
        } else {
            glTranslatef(200.0f / kTableScale, -20.0f / kTableScale, 0);
            glRotatef(17, 1, 0, 0);
        }
        return;
    }
    const TTableHooks& th = CurrentTableHooks();
    if (th.ThreeSeatTable && seat == 2) {
        glTranslatef(-140.0f / kTableScale, -245.0f / kTableScale, 0);
        glRotatef(-21, 0, 1, 0);
    } else if (th.ThreeSeatTable && seat == 3) {
        glTranslatef(-110.0f / kTableScale, -225.0f / kTableScale, 0);
        glRotatef(21, 0, 1, 0);
    } else if (th.PartnershipTable) {
        glTranslatef(-160.0f / kTableScale, -220.0f / kTableScale, 0);
        if (IsTopView()) {
            glRotatef(-60, 1, 0, 0);
            const int pos = SeatScreenSlot(seat);
            if (pos >= 3 && pos <= 5) {
                glTranslatef(0, -280.0f / kTableScale, 0);
            } else if (pos == 2) {
                glRotatef(-80, 0, 0, 1);
                glTranslatef(-95.0f / kTableScale, 10.0f / kTableScale, 0);
                glRotatef(-20, 0, 1, 0);
            } else if (pos == 6) {
                glRotatef(75, 0, 0, 1);
                glTranslatef(-235.0f / kTableScale, -210.0f / kTableScale, 0);
                glRotatef(20, 0, 1, 0);
            }
        }
    }
}

void DrawSpeechBubble(const std::string& text, int seat, float opacity) {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL() || !SceneOptions().guiVisible || text.empty())
        return;
    const TNoCulling noCulling;
    const int players = std::max(1, static_cast<int>(cg.seatCount));
    glTranslatef(0.08f, 0.15f, 0.07f);
    float s = 0.6f;
    glTranslatef(-100.0f / 639, 330.0f / 639, 0);
    if (seat == 1) {
        glTranslatef(-50.0f / 639, 0, 0);
    } else {
        float a = 120;
        if (players == 8) {
            static const float k8[7] = {-20, -10, 90, 160, 100, 50, -20};
            if (seat >= 2 && seat <= 8)
                a = k8[seat - 2];
        } else if (players == 7) {
            static const float k7[4] = {130, 120, 50, -10};
            a = seat >= 4 ? k7[std::min(seat, 7) - 4] : 0;
        }
        glTranslatef(a / 639, 0, 0);
        if (seat == players)
            glTranslatef(0, 0, -50.0f / 639);
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, opacity * 0.85f * (seat == 1 ? 0.9f : 1.0f));
    const auto lines =
        WrapBubbleText(text, BubbleLineWidth(players), [app](const std::string& t) { return SceneTextWidth(*app, t); });
    const size_t chars = text.size();
    s *= chars <= 12 ? 1.3f : chars <= 24 ? 1.2f : 1.12f;
    if (seat == 1)
        s *= 0.55f;
    if (static_cast<float>(seat) / static_cast<float>(players) > 0.5f)
        s *= 1.05f;
    float widest = 0;
    for (const auto& l : lines)
        widest = std::max(widest, SceneTextWidth(*app, l));
    const float E = (widest * 0.07f + 0.12f) * s;
    const float n = static_cast<float>(lines.size());
    glTranslatef(std::round(-(E - 0.35f) * 497 * 0.3f) * 0.0029f + 0.1f, n * 1.7f * 0.086f * 1.12f / 2 * s, 0);
    if (seat == 1)
        glRotatef(-18, 1, 0, 0);
    glTranslatef(0, 20.0f / 639, 0);
    // The bubble stands in front of the seat's cards and on the screen.
    const float bubbleW = std::round(E * 497 * 0.95f + 16.1f), bubbleH = std::round((n * 0.8f + 1.83f) * 0.086f * 560 * s);
    // A bubble seen from behind (a face-up hand turns its seat's frame) is turned to the player over
    // the same place, as the seat's label is: else its text reads mirrored.
    if (SeenFromBehind()) {
        glTranslatef(bubbleW / 497, 0, 0);
        glRotatef(180, 0, 1, 0);
    }
    KeepOnScreen(bubbleW / 497, -bubbleH / 497, 0);
    KeepOffDrawnLabels(bubbleW / 497, -bubbleH / 497, 0);
    // Then below the top edge: a frame turned towards the seat also moves sideways as it rises, which
    // can carry a bubble near a side edge past it, so the side edges are kept once more.
    KeepBelowTopEdge(bubbleW / 497, -bubbleH / 497, 0);
    KeepOnScreen(bubbleW / 497, -bubbleH / 497, 0);
    // And left of the window's buttons, which are drawn over it: a far seat's bubble at the top right
    // lay under them with its text cut.
    KeepLeftOfWindowButtons(bubbleW / 497, -bubbleH / 497, 0);
    const bool depth = glIsEnabled(GL_DEPTH_TEST) != 0;
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    app->DrawSurfacePanel(2, 26, 26, 0, 0, bubbleW, bubbleH, opacity, 0, 2);
    glPopMatrix();
    {
        // The body hangs down from the origin; the lines start 20 units in and one line down.
        float widestDrawn = 0;
        for (const auto& l : lines)
            widestDrawn = std::max(widestDrawn, app->Text3DWidth(l, s));
        std::string joined;
        for (const auto& l : lines)
            joined += (joined.empty() ? "" : " ") + l;
        float box[4];
        ScreenRect(0, -bubbleH / 497, bubbleW / 497, 0, box);
        float textBox[4];
        ScreenRect(22.0f / 639, -20.0f / 639 - 0.086f * s * (n + 0.25f), 22.0f / 639 + widestDrawn, -20.0f / 639, textBox);
        TDrawnLabel d;
        d.seat = seat;
        d.kind = kDrawnSpeechBubble;
        d.text = joined;
        std::copy(box, box + 4, d.box);
        std::copy(textBox, textBox + 4, d.textBox);
        d.readsBackwards = SeenFromBehind();
        DrawnLabels().push_back(d);
    }
    glTranslatef(22.0f / 639, -20.0f / 639, 0);
    // Glyphs rise from their base line: the first line starts one line below the bubble's top.
    glTranslatef(0, -0.086f * s, 0);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    app->BindBaseTexture();
    glColor4f(1, 1, 1, opacity);
    for (const auto& l : lines) {
        glPushMatrix();
        app->DrawText3D(l, s, opacity, 0);
        glPopMatrix();
        glTranslatef(0, -0.086f * s * (l.empty() ? 0.6f : 1.0f), 0);
    }
    if (depth)
        glEnable(GL_DEPTH_TEST);
    GLSwitch(GL_LIGHTING);
    glDepthFunc(GL_LEQUAL);
}

std::string SeatNetStatusText(int seat, const std::string& name) {
    const TSeatLabelHooks& h = SeatLabelHooks();
    return h.NetStatus ? h.NetStatus(seat, name) : std::string();
}

std::string SeatLabelText(const std::string& text, bool flag, int seat) {
    if (flag) {
        std::string status = SeatNetStatusText(seat, text);
        if (!status.empty())
            return status;
    }
    return text;
}

namespace {
float NamePlateOpacity(int seat);

std::string SeatName(int seat) {
    const TSeatLabelHooks& h = SeatLabelHooks();
    if (h.NameText)
        return h.NameText(seat);
    return cg.PlayerName(seat);
}
float Fade(const std::function<float(int)>& f, int seat) {
    return f ? f(seat) : 0.0f;
}
}  // namespace

namespace {
// On the lessons' smaller table of Schafkopf, Doppelkopf, Jass and Skat the fan comes up to the
// trick, and the own name above the hand lay under the player's card in the trick: there it stands low
// beside the hand's outer card instead, ending left of it and running to the left whatever its length,
// with its marker left of it.
bool OwnNameBesideLessonHand(int gameType) {
    return gameType >= 0 && gameType < kGameTypes && TableHooks(gameType).OwnNameBesideLessonHand &&
           LessonTableShrink() != 1.0f;
}
// Where that name ends, from the label's usual origin along its frame's x axis.
constexpr float kLessonOwnNameEnd = -0.56f;
// Where a Poker seat's cards lie, from its label's usual origin along its frame's x axis: a seat
// out of the match has none, and its label stands centred there.
constexpr float kPokerEmptySeatLabelMiddle = 0.19f;
}  // namespace

float OwnNameHeight(int gameType) {
    if (OwnNameBesideLessonHand(gameType))
        return 0.43f;
    // Schwimmen's and Schnapsen's hands fill the window's lower edge, and a card pointed at or
    // chosen rises towards the middle cards: the own name stands in the band between the two, above
    // the highest a card rises and below the middle cards and the talon.
    return gameType >= 0 && gameType < kGameTypes ? TableHooks(gameType).OwnNameHeight : 0.73f;
}

void DrawSeatLabel(int seat) {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL() || !SceneOptions().guiVisible)
        return;
    const std::string name = SeatName(seat);
    std::string text = SeatLabelText(name, true, seat);
    const bool status = text != name;
    // A network status shows even where the name element is hidden.
    const float fade = status ? 1.0f : Fade(SeatLabelHooks().NameFade, seat);
    if (fade <= 0 || text.empty() || text == "?")
        return;
    // While the game core's plate names the seat, a second name on the label would only repeat it.
    if (!status && NamePlateOpacity(seat) > 0)
        return;
    if (const size_t j = text.find("Jaa"); j != std::string::npos && text.size() > j + 2)
        text.erase(j + 2, 1);
    // Rommé's own name stands in the narrow space between the answers and the raised hand.
    const TTableHooks& th = CurrentTableHooks();
    const bool rommeOwn = seat == 1 && th.RaisedOwnHand;
    float scale = rommeOwn ? 0.5f : seat == 1 ? 0.6f : 0.8f;
    if (text[0] == '?') {
        text.erase(0, 1);
        scale = 0.7f;
    }
    const int gt = cg.gameType;
    const int players = cg.seatCount;
    const int slot = SeatScreenSlot(seat);
    // Poker: a far seat's label stands over its hand turned up; a seat out of the match holds no
    // cards, and its last label stands in two lines on its empty place.
    const bool pokerFar = th.CommunityCards && seat != 1;
    const bool pokerLifted = pokerFar && GameHandFaceUp(seat);
    const bool pokerEmpty = pokerFar && spi(seat).anzahl == 0;
    float hand[4];
    // Blackjack: a player's plate stands right over its own hand, by its seat and off its cards (it
    // floated mid-table, or in the air by a neighbour's hand), and between hands over the places its
    // cards will take; the dealer's keeps its place behind the bank (the dealer sits at the middle
    // seat for the whole match).
    const bool blackjackSeat = th.DealerShoe && seat != players / 2 + 1;
    const bool overHand =
        (pokerLifted && HandScreenBox(seat, hand)) || (blackjackSeat && BlackjackHandPlaceBox(seat, hand));
    // The other far seats' hands, which the label keeps off.
    std::vector<std::array<float, 4>> others;
    // A hand lying face down keeps its own label off its backs too, where the table leaves room
    // beside it: the label ran onto them when it grew longer. At six seats the hands stand close
    // together and the label keeps to its place beside its hand.
    const bool offOwnBacks = !pokerLifted && cg.seatCount <= 5;
    for (int s = 2; pokerFar && s <= cg.seatCount && s <= kMaxSeats; ++s) {
        std::array<float, 4> b;
        if ((s != seat || offOwnBacks) && HandScreenBox(s, b.data()))
            others.push_back(b);
    }
    for (int s = 1; blackjackSeat && s <= cg.seatCount && s <= kMaxSeats; ++s) {
        std::array<float, 4> b;
        if (s != seat && HandScreenBox(s, b.data()))
            others.push_back(b);
    }
    std::vector<std::string> lines;
    // A far seat's long label ("Zwei Paare (F,Z) ausgeschieden") takes two lines: in one it reached
    // over the neighbour's label.
    if (th.CommunityCards && text.size() >= 22 && (text.back() == ')' || pokerFar))
        lines = SplitPokerLabel(text, pokerFar);
    else
        lines =
            SplitSeatLabel(text, SeatLabelSplit(seat, IsTopView(), slot == 2 || slot == 6, th.CommunityCards, players));
    // In two lines a little smaller, so that they fit between a hand turned up and the window's top.
    if (pokerFar && lines.size() > 1)
        scale = std::min(scale, 0.7f);
    const TNoCulling noCulling;
    SetSeatLabelTransform(seat);
    float mx = 0.08f, my = 0.7f, mz = -0.1f;
    if (th.PartnershipTable) {
        my = seat == 1 ? 0.65f : 0.55f;
        mz = 0.1f;
    } else if (th.RaisedOwnHand || th.CommunityCards || th.DealerShoe) {
        my = rommeOwn ? 0.705f : seat == 1 ? 0.65f : 0.55f;
        mz = seat == 1 ? 0.15f : 0.12f;
    } else if (th.ThreeSeatTable) {
        my = seat == 1 ? 0.75f : 0.72f;
    } else if (th.WonTrickPiles || th.TalonTable) {
        my = seat == 1 ? OwnNameHeight(gt) : 0.7f;
        if (th.TalonTable && seat == 1)
            mz = 0.3f;
    } else if (th.HandsAsStacks && seat == 1) {
        // Close over the near edge of the stack on the table, not high above it.
        my = 0.3f;
    } else if (th.HandsAsStacks && IsTopView()) {
        // Seen from above seat 2's name stands just over its stack: higher, it left the window.
        my = -0.05f;
    } else if (seat == 1) {
        my = OwnNameHeight(gt);
    }
    const bool besideHand = seat == 1 && OwnNameBesideLessonHand(gt);
    if (besideHand)
        mx += kLessonOwnNameEnd;
    // Poker lifts the label of a hand turned up above its cards, off their faces (placed over them
    // below); the own label stands a little higher, clear of the hand's upper edge.
    if (pokerLifted)
        my += 0.22f;
    if (th.CommunityCards && seat == 1)
        my += 0.05f;
    glTranslatef(mx, my, mz);
    // A label seen from behind (a face-up hand turns its seat's frame) is turned to the player.
    if (SeenFromBehind())
        glRotatef(180, 0, 1, 0);
    float widest = 0, widestDrawn = 0;
    for (const auto& l : lines) {
        widest = std::max(widest, SceneTextWidth(*app, l));
        widestDrawn = std::max(widestDrawn, app->Text3DWidth(l, scale * 1.05f));
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, SceneOptions().labelAlpha * fade);
    const float lineHeight = std::round(scale * 67.5f);
    const float n = static_cast<float>(lines.size());
    const float plateWidth = std::max(std::round((widest * 0.07f + 0.12f) * scale * 497 - 8),
                                      std::round((0.009f + widestDrawn + kPlateMargin) * 497));
    if (besideHand)
        glTranslatef(-plateWidth / 497, 0, 0);
    // Poker: the own label stands centred over the hand, clear of the money beside it; a far seat's
    // over its hand turned up, or on its empty place, below the window's top edge and clear of the
    // window's buttons.
    if (th.CommunityCards && seat == 1)
        glTranslatef(0.15f - plateWidth / 497 / 2, 0, 0);
    if (pokerEmpty)
        glTranslatef(kPokerEmptySeatLabelMiddle - plateWidth / 497 / 2, 0, 0);
    // The plate hangs below the origin until its border is drawn.
    if (overHand)
        PlaceOverScreenBox(plateWidth / 497, -lineHeight * n / 497, 0, hand, 3);
    if (pokerFar || (blackjackSeat && overHand)) {
        // A hand's name keeps off the other hands' cards and stays below the window's top edge.
        KeepOffScreenBoxes(plateWidth / 497, -lineHeight * n / 497, 0, others);
        KeepBelowTopEdge(plateWidth / 497, -lineHeight * n / 497, 0);
    }
    KeepOnScreen(plateWidth / 497, -lineHeight * n / 497, 0);
    if (pokerFar)
        KeepLeftOfWindowButtons(plateWidth / 497, -lineHeight * n / 497, 0);
    if (th.CommunityCards) {
        // Then sideways off whatever it would still lie on: the labels drawn before it, the chips on
        // the table and their money plates, the other hands and the window's buttons. The own label
        // so keeps off its chips and money beside the hand.
        std::vector<std::array<float, 4>> keepOff = DrawnChipBoxes();
        keepOff.insert(keepOff.end(), others.begin(), others.end());
        const std::vector<std::array<float, 4>> buttons = WindowButtonBoxes();
        keepOff.insert(keepOff.end(), buttons.begin(), buttons.end());
        KeepOffDrawnLabels(plateWidth / 497, -lineHeight * n / 497, 0, keepOff);
    }
    KeepClearOfMelds(2, seat, plateWidth / 497, lineHeight * n / 497);
    // A label names its seat while the hand's result is read, as a plate does.
    KeepClearOfResultBox(plateWidth / 497, lineHeight * n / 497, seat == 1);
    if (CutByResultList(plateWidth / 497, -lineHeight * n / 497)) {
        glEnable(GL_TEXTURE_2D);
        GLSwitch(GL_LIGHTING);
        return;
    }
    // The label stands in front of its seat's cards.
    const bool depth = glIsEnabled(GL_DEPTH_TEST) != 0;
    glDisable(GL_DEPTH_TEST);
    // The plate leaves the origin at its lower edge; the first line starts at the top.
    app->DrawWindowBorder(0, plateWidth, lineHeight * n, 20, fade, true);
    RecordKind = 2;
    RecordSeat = seat;
    RecordLabel(text, plateWidth / 497, lineHeight * n / 497, 0.009f, widestDrawn, 0,
                (n - 1) * lineHeight / 497 + 0.1f * scale * 1.05f * 0.91f * 1.22f * 1.1f);
    RecordKind = 0;
    glTranslatef(0.009f, (n - 1) * lineHeight / 497, 0);
    glEnable(GL_TEXTURE_2D);
    app->BindBaseTexture();
    glColor4f(1, 1, 1, fade);
    for (const auto& l : lines) {
        glPushMatrix();
        glTranslatef((widestDrawn - app->Text3DWidth(l, scale * 1.05f)) / 2, 0, 0);
        app->DrawText3D(l, scale * 1.05f, fade, 0);
        glPopMatrix();
        glTranslatef(0, -lineHeight / 497, 0);
    }
    if (depth)
        glEnable(GL_DEPTH_TEST);
    GLSwitch(GL_LIGHTING);
    glDepthFunc(GL_LEQUAL);
}

void DrawStatusPicture(int texture, float opacity) {
    TQLXApplication* app = QLXApp();
    if (!app || texture == 0)
        return;
    glTranslatef(5.0f / 639, -30.0f / 639, 2.0f / 639);
    app->DrawPictureAt(texture, 50, 50, opacity, 0, 0);
    glTranslatef(-5.0f / 639, 30.0f / 639, -2.0f / 639);
}

namespace {
// The games whose seat markers stand beside the seat's name.
bool MarkerBesideName(int gt) {
    return gt >= 0 && gt < kGameTypes && TableHooks(gt).MarkerBesideName;
}

// Moves the current frame (a marker's, the box 0..w, -h..0) along its x axis so that the marker
// keeps clear of its seat's name drawn this pass: a name near the window's edge, pushed back onto
// the screen, lay over the marker beside it. The marker goes on the side away from the name; with
// `leftOfName` it goes just left of the name wherever it stood.
void KeepClearOfOwnName(int seat, float w, float h, bool leftOfName) {
    const TDrawnLabel* name = nullptr;
    for (const TDrawnLabel& l : DrawnLabels())
        if ((l.kind == 1 || l.kind == 2) && l.seat == seat)
            name = &l;
    if (!name || w <= 0)
        return;
    float r[4];
    ScreenRect(0, -h, w, 0, r);
    const float margin = 2;
    const float* b = name->box;
    if (!leftOfName && !(r[0] < b[2] + margin && b[0] - margin < r[2] && r[1] < b[3] && b[1] < r[3]))
        return;
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (!ScreenPoint(0, -h / 2, ax, ay) || !ScreenPoint(w, -h / 2, bx, by))
        return;
    const double perUnit = (bx - ax) / w;  // screen pixels per unit along the frame's x axis
    if (std::fabs(perUnit) < 1e-6)
        return;
    const bool left = leftOfName || r[0] + r[2] <= b[0] + b[2];
    const double gap = leftOfName ? 6 : margin;
    const double shift = left ? (b[0] - gap) - r[2] : (b[2] + gap) - r[0];
    glTranslatef(static_cast<float>(shift / perUnit), 0, 0);
}

// The seat's marks (Doppelkopf's extras) in a row beside its status picture, whose 60-unit slot is
// the current frame: on the side away from the seat's name, or beyond the name where that side
// runs off the screen. Each mark stands in a slot of its own, so none covers the picture or the
// name the player reads.
void DrawSeatMarks(int seat, const std::vector<int>& marks) {
    if (marks.empty())
        return;
    const float slot = 60.0f / 639;
    float r[4];
    ScreenRect(0, -slot, slot, 0, r);
    double ax = 0, ay = 0, bx = 0, by = 0;
    if (!ScreenPoint(0, -slot / 2, ax, ay) || !ScreenPoint(slot, -slot / 2, bx, by))
        return;
    const double perUnit = (bx - ax) / slot;  // screen pixels per unit along the frame's x axis
    if (std::fabs(perUnit) < 1e-6)
        return;
    const TDrawnLabel* name = nullptr;
    for (const TDrawnLabel& l : DrawnLabels())
        if ((l.kind == 1 || l.kind == 2) && l.seat == seat)
            name = &l;
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    const double w = r[2] - r[0], gap = 4, margin = 2;
    const int n = static_cast<int>(marks.size());
    // The screen's left edge of mark k (1..n) in a row going left (d < 0) or right from `from`.
    auto leftEdge = [&](int k, int d, double from) {
        return d < 0 ? from - k * (w + gap) : from + gap + (k - 1) * (w + gap);
    };
    int d = name && (r[0] + r[2]) / 2 > (name->box[0] + name->box[2]) / 2 ? 1 : -1;
    double from = d < 0 ? r[0] : r[2];
    const double last = leftEdge(n, d, from);
    if (last < vp[0] + margin || last + w > vp[0] + vp[2] - margin) {
        d = -d;
        from = d < 0 ? std::min<double>(r[0], name ? name->box[0] : r[0])
                     : std::max<double>(r[2], name ? name->box[2] : r[2]);
    }
    for (int k = 1; k <= n; ++k) {
        if (marks[k - 1] == 0)
            continue;
        glPushMatrix();
        glTranslatef(static_cast<float>((leftEdge(k, d, from) - r[0]) / perUnit), 0, 0);
        if (!CutByResultList(slot, -slot)) {
            // The mark's picture stands in the middle of its slot.
            glTranslatef(0, 25.0f / 639, 0);
            TDrawnLabel m;
            m.seat = seat;
            m.kind = kDrawnStatusPicture;
            m.mark = marks[k - 1];
            ScreenRect(5.0f / 639, -55.0f / 639, 55.0f / 639, -5.0f / 639, m.box);
            DrawnLabels().push_back(m);
            DrawStatusPicture(marks[k - 1], 1);
        }
        glPopMatrix();
    }
}
}  // namespace

void DrawSeatStatus(int seat, float xOffset) {
    TQLXApplication* app = QLXApp();
    const int gt = cg.gameType;
    const TTableHooks& th = CurrentTableHooks();
    if (!app || !app->HasGL() || th.DealerShoe || !SceneOptions().guiVisible)
        return;
    const TSeatLabelHooks& h = SeatLabelHooks();
    float opacity = h.StatusFade ? h.StatusFade(seat) : 0.0f;
    // Doppelkopf's and Schafkopf's markers (bids, games, parties) stand while their seat's element
    // holds a picture. Jass's turn marker stands beside the seat on turn alone: its element keeps
    // the picture when it is hidden, so it goes with the element's fade as the other games' do.
    const bool always = th.MarkersAlwaysShown;
    if (opacity <= 0 && !always)
        return;
    const int picture = h.StatusPicture ? h.StatusPicture(seat) : 0;
    const std::vector<int> marks = h.SeatMarks ? h.SeatMarks(seat) : std::vector<int>();
    if (picture == 0 && marks.empty())
        return;
    const TNoCulling noCulling;
    SetSeatLabelTransform(seat);
    const int players = std::max(1, static_cast<int>(cg.seatCount));
    // The family games: at the label's origin (or Mau-Mau's old place a little beside it) seat 1's
    // marker stood at or below the window's bottom edge.
    // Schafkopf's markers (bids, games, parties) too: at the label's origin the opposite seat's
    // marker lay under its fan of cards.
    const bool besidePlate = MarkerBesideName(gt);
    float ox = 0, oy = 0;
    if (th.CommunityCards)
        oy = seat == 1 ? 32 : 33;
    else if (th.RaisedOwnHand)
        oy = seat == 1 ? 32 : 30.0f * static_cast<float>(seat) / static_cast<float>(players) + 10;
    else if (th.PartnershipTable)
        oy = 58;
    else if (besidePlate) {
        // Beside the seat's name plate, on the side away from it: at the label's own origin the
        // marker stood under the seat's cards (or below the window for seat 1) and was never seen.
        // The other seats' frames are turned, so their plates run the other way.
        // War lays seat 1's plate low, close over its stack: the marker follows it there.
        ox = seat == 1 ? -22 : -64;
        oy = (th.HandsAsStacks && seat == 1 ? 0.3f : seat == 1 ? OwnNameHeight(gt) : 0.7f) * 639;
    } else if (always)
        oy = seat == 1 ? 6 : 4;
    // Where the game core's plate names the seat in place of its label (while a hand's result is
    // shown), the marker stands beside the plate: at the label's place it marked an empty spot.
    const TPlateFrame* plate =
        besidePlate && seat >= 1 && seat <= kTablePiles && PlateFrames[seat].drawn ? &PlateFrames[seat] : nullptr;
    if (plate) {
        // Left of the plate, its middle level with the plate's; on the right where the left edge
        // of the window cuts it.
        const float size = 60.0f / 639, gap = 6.0f / 639;
        glLoadMatrixd(plate->matrix);
        // The plate's border, drawn from the recorded frame, hangs below its origin.
        glTranslatef(-size - gap, -plate->h / 2 + size / 2, 0);
        float r[4];
        ScreenRect(0, -size, size, 0, r);
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        if (r[0] < vp[0] + 4)
            glTranslatef(size + gap + plate->w + gap, 0, 0);
    } else {
        glTranslatef((ox + xOffset) / 639, oy / 639, 0);
    }
    if (besidePlate && !plate) {
        // A marker seen from behind is turned to the player over the same place.
        if (SeenFromBehind()) {
            glTranslatef(60.0f / 639, 0, 0);
            glRotatef(180, 0, 1, 0);
        }
        KeepClearOfOwnName(seat, 60.0f / 639, 60.0f / 639, seat == 1 && OwnNameBesideLessonHand(gt));
    }
    const TSpieler& p = spi(seat);
    if (p.schiebt && !(th.ThreeSeatTable && IsTopView())) {
        const float q = p.shiftProgress;
        opacity *= q >= 0.5f ? 2 * q - 1 : 1 - 2 * q;
    }
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, opacity);
    // Beside its seat's name, clear of the hand's result as the name is.
    KeepClearOfResultBox(60.0f / 639, 60.0f / 639, seat == 1);
    if (CutByResultList(60.0f / 639, -60.0f / 639)) {
        GLSwitch(GL_LIGHTING);
        return;
    }
    if (picture != 0) {
        TDrawnLabel d;
        d.seat = seat;
        d.kind = kDrawnStatusPicture;
        ScreenRect(0, -60.0f / 639, 60.0f / 639, 0, d.box);
        DrawnLabels().push_back(d);
        // Skat's far seats hold their fans right under their names: the marker beside the name
        // stands in front of the cards, as the name does (behind them it was hidden by the fan).
        const bool inFront = th.ThreeSeatTable;
        const bool depth = glIsEnabled(GL_DEPTH_TEST) != 0;
        if (inFront)
            glDisable(GL_DEPTH_TEST);
        app->DrawPictureAt(picture, 60, 60, 1, 0, 0);
        if (inFront && depth)
            glEnable(GL_DEPTH_TEST);
    }
    DrawSeatMarks(seat, marks);
    GLSwitch(GL_LIGHTING);
}

namespace {
// The opacity of the game core's name plate of a seat (0 or less: none).
float NamePlateOpacity(int seat) {
    if (CurrentTableHooks().CommunityCards)
        return -1;
    const TSeatLabelHooks& h = SeatLabelHooks();
    const int players = cg.seatCount;
    const float plateAlpha = h.PlateDialogAlpha ? h.PlateDialogAlpha() : 0.0f;
    const float boxAlpha = h.ResultBoxAlpha ? h.ResultBoxAlpha() : 0.0f;
    const float item = seat >= 1 && seat <= 6 ? (h.SeatItemValue ? h.SeatItemValue(seat) : 0.0f) : 1.0f;
    const int show = h.ShowPlates ? h.ShowPlates() : 0;
    float opacity = -1;
    if (seat >= 2 && seat <= players && (show == 1 || boxAlpha > 0)) {
        opacity = std::max({plateAlpha, boxAlpha, item, static_cast<float>(show)});
    } else if (seat >= 1 && seat <= players) {
        if (item > 0) {
            if (seat != 1)
                opacity = std::max(plateAlpha, item);
        } else if (plateAlpha > 0) {
            opacity = std::max(plateAlpha, item);
        }
    }
    return opacity;
}
}  // namespace

void DrawSeatNamePlate(int seat) {
    const float opacity = NamePlateOpacity(seat);
    if (opacity <= 0)
        return;
    const std::string text = "!" + cg.PlayerNameFit(seat, true, std::string(), false, 0);
    SetPileTransform(seat);
    const bool side = CurrentTableHooks().PartnershipTable && IsSideView();
    if (side)
        glScalef(1.1f, 1.1f, 1.1f);
    RecordKind = 1;
    RecordSeat = seat;
    DrawTableLabel(text, seat, true, opacity);
    RecordKind = 0;
    if (side)
        glScalef(1 / 1.1f, 1 / 1.1f, 1 / 1.1f);
}

void DrawAllSeatLabels() {
    DrawnLabels().clear();
    for (TPlateFrame& f : PlateFrames)
        f = TPlateFrame();
    const int players = cg.seatCount;
    // A marker beside the seat's name follows the name where it was pushed: drawn after it.
    const bool markerAfterName = MarkerBesideName(cg.gameType);
    for (int seat = 1; seat <= players && seat <= kMaxSeats; ++seat) {
        if (!markerAfterName)
            DrawSeatStatus(seat, 0);
        DrawSeatNamePlate(seat);
        DrawSeatLabel(seat);
        if (markerAfterName)
            DrawSeatStatus(seat, 0);
        const TSeatLabelHooks& h = SeatLabelHooks();
        const std::string chat = h.ChatText ? h.ChatText(seat) : std::string();
        if (!chat.empty()) {
            PlaceSpeechBubble(seat);
            DrawSpeechBubble(chat, seat, h.BubbleAlpha ? h.BubbleAlpha(seat) : 1.0f);
        }
    }
}
