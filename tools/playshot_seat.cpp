/*
 * Plays the human seat by pushing synthetic mouse and key events into the platform's event queue,
 * paced by frame numbers instead of blocking. The free helpers turn dialog elements and hand cards
 * into window points, and the seat's methods decide when to move there and click. An action spans
 * several frames: the mouse moves first, a click follows later, and waitUntil holds back the next
 * step. Callers therefore repeat their calls frame after frame and go by the returned bool. The
 * picture methods use the same clock, so that a requested screenshot is taken before the seat
 * moves on.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "shell/mainloop.h"
#include "core/gamedialogs.h"
#include "framework/qlxrandom.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tools/playshot_plugin.h"

namespace playshot {

// An across above 1 is a distance from the element's left edge in dialog units, otherwise a
// fraction of its width; down is always a fraction of the height. Dialog units span 807 by 607
// over the whole viewport, so in a viewport 1614 pixels wide, unit 100 lands on pixel 200. On
// false, x and y are left untouched.
bool ElementCentre(const Tglapp& app, int dialog, int element, int& x, int& y, double down, double across) {
    const TQLXDialog* d = app.Dialog(dialog);
    const TQLXElement* e = app.Element(dialog, element);
    if (!d || !e || !d->visible || !e->visible)
        return false;
    const double vx = d->x + e->x + (across > 1 ? across : e->width * across), vy = d->y + e->y + e->height * down;
    x = static_cast<int>(vx / 807.0 * app.viewportWidth);
    y = static_cast<int>(vy / 607.0 * app.viewportHeight);
    return true;
}

void Move(int x, int y) {
    plat::Event ev;
    ev.kind = plat::EvKind::MouseMove;
    ev.x = x;
    ev.y = y;
    plat::PushEvent(ev);
}
void Click(int x, int y) {
    plat::Event ev;
    ev.x = x;
    ev.y = y;
    ev.button = plat::mbLeft;
    ev.kind = plat::EvKind::MouseDown;
    ev.shift = plat::ssLeft;
    plat::PushEvent(ev);
    // The release carries no button in its shift state, since the left button is no longer held by
    // then.
    ev.kind = plat::EvKind::MouseUp;
    ev.shift = 0;
    plat::PushEvent(ev);
}
void Key(int vk, int shift) {
    plat::Event ev;
    ev.kind = plat::EvKind::KeyDown;
    ev.vk = vk;
    ev.shift = shift;
    plat::PushEvent(ev);
    ev.kind = plat::EvKind::KeyUp;
    plat::PushEvent(ev);
}

bool Raised(int slot) {
    const TCardSlot& c = spi(1).slot(slot);
    return c.bewegt && c.animart == 1 && c.hubphase != 1;
}

// Aims at the strip of the card that its right neighbour leaves free, halfway between both left
// edges. With edges at 100 and 130 and the card's middle at 140, x is 115; with the neighbour at
// 200 the halfway point 150 is cut back to 140. The last card has no neighbour and takes its own
// middle.
bool HandCardPoint(int slot, double& x, double& y, float v) {
    if (slot >= spi(1).anzahl)
        return CardScreenPoint(1, slot, 0.5f, v, x, y);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!CardScreenPoint(1, slot, 0.0f, v, x0, y0) || !CardScreenPoint(1, slot + 1, 0.0f, v, x1, y1))
        return false;
    double xc = 0, yc = 0;
    if (!CardScreenPoint(1, slot, 0.5f, v, xc, yc))
        return false;
    // Never past the card's own middle.
    x = std::min((x0 + x1) / 2, xc);
    y = (y0 + y1) / 2;
    return true;
}

}  // namespace playshot

using namespace playshot;

bool TPlayshotSeat::Shown(int d) const {
    return d > 0 && app.Dialog(d) && app.Dialog(d)->visible;
}

bool TPlayshotSeat::Fading(int d) const {
    const TQLXDialog* D = d > 0 ? app.Dialog(d) : nullptr;
    if (!D)
        return false;
    for (int e = 1; e <= D->elementCount; ++e)
        if (D->El(e).fade.direction != 0)
            return true;
    return false;
}

// Finds the arrow element that controls the given list; a non-zero checked marks the forward one.
// The dialog must exist. The 0 for "none found" can go straight to ClickOn, which takes it as
// nothing to click yet.
int TPlayshotSeat::Arrow(int d, int list, bool forward) const {
    const TQLXDialog* D = app.Dialog(d);
    for (int e = 1; e <= D->elementCount; ++e)
        if (D->El(e).controlling == list && D->El(e).kind == ekArrow && (D->El(e).checked != 0) == forward)
            return e;
    return 0;
}

// Needs at least two calls for the same element: at frame 100 the first moves the mouse and
// returns false, at 105 the next clicks, returns true and blocks further clicks until 125. Asking
// for another element in between starts the aiming again.
bool TPlayshotSeat::ClickOn(int dialog, int element, double down, double across) {
    int x = 0, y = 0;
    if (frame < waitUntil || !Shown(dialog) || element <= 0 ||
        !ElementCentre(app, dialog, element, x, y, down, across)) {
        if (trace && frame % 50 == 0)
            std::fprintf(stderr, "frame %ld: waiting to click %d/%d (active %d)\n", frame, dialog, element,
                         app.dlg.active);
        return false;
    }
    if (aimDialog_ != dialog || aimElement_ != element) {
        aimDialog_ = dialog;
        aimElement_ = element;
        Move(x, y);
        waitUntil = frame + 5;
        return false;
    }
    Click(x, y);
    aimDialog_ = aimElement_ = 0;
    waitUntil = frame + 20;
    return true;
}

// Seeds on every call, so the seed is also fresh in the call that finally pushes the click,
// whatever random numbers were drawn while aiming.
bool TPlayshotSeat::StartWith(int d, int startButton) {
    RandSeed(seed);
    return ClickOn(d, startButton);
}

int TPlayshotSeat::AnswerWithCode(int code) const {
    const int count = cg.gs.prompt.answerCount;
    for (int k = 1; k <= count; ++k)
        if (cg.gs.prompt.codes[k] == code)
            return AnswerButton(count, k);
    return 0;
}

bool TPlayshotSeat::PressAnswer(int code) {
    int x = 0, y = 0;
    const int button = AnswerWithCode(code);
    if (button == 0 || !ElementCentre(app, ShellDialogIds().actionPanel, button, x, y))
        return false;
    Point(x, y, 6);
    clickPending = true;
    return true;
}

// Only schedules the click: ClickWhenDue sends it once clickAt is reached, and a clickAt of 0
// means none is pending.
void TPlayshotSeat::Point(int x, int y, int settle) {
    Move(x, y);
    px = x;
    py = y;
    // Quick: the click follows as soon as the hover pick has seen the mouse, the frame after the
    // move (or after the few frames a fast machine picks only every so often).
    clickAt = frame + (quick ? std::min(settle, 1 + Tglapp::PickInterval(app.info.fps)) : settle);
}

// True both while a click is pending and in the frame that sends it, so the caller makes no new
// move in either case.
bool TPlayshotSeat::ClickWhenDue(int settle) {
    if (clickAt <= 0)
        return false;
    if (frame < clickAt)
        return true;
    if (trace)
        std::fprintf(stderr,
                     "frame %ld: click at %d,%d: pick %s, dialog %d element %d under the mouse, draw card %d.%d, "
                     "hand card %d\n",
                     frame, px, py, PickDebugText().c_str(), FrameState().hoverDialog, FrameState().hoverElement,
                     Ziehcard.pile, Ziehcard.index, Selcard);
    Click(px, py);
    clickAt = 0;
    waitUntil = frame + settle;
    return true;
}

bool TPlayshotSeat::HumanToAct() const {
    const bool asking = game && game->AsksInPhase(cg.gs.phase);
    return asking && cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting && aStatus == asWaiting &&
           FlightsInProgress == 0;
}

// The wait is checked before the pending click. A card move made by MakeMove at frame 100 sets
// clickAt to at most 108 but waitUntil to 110, so through here the click goes out at 110.
bool TPlayshotSeat::SeatMayAct(int settle) {
    if (frame < waitUntil || autoPlay)
        return false;
    if (ClickWhenDue(settle))
        return false;
    return HumanToAct();
}

bool TPlayshotSeat::VisibleHandPoint(int slot, float v, double& x, double& y) const {
    // The outer cards of a low fan show only their upper edge: the top corner is tried too.
    for (float h : {v, 0.95f, 0.45f, 0.15f})
        if (HandCardPoint(slot, x, y, h) && y < app.viewportHeight - 3)
            return true;
    return false;
}

bool TPlayshotSeat::ClickHandCard(int slot) {
    double x = 0, y = 0;
    if (slot < 1 || slot > spi(1).anzahl || !VisibleHandPoint(slot, 0.8f, x, y)) {
        if (trace)
            std::fprintf(stderr, "frame %ld: hand card %d has no point in the window\n", frame, slot);
        return false;
    }
    if (trace)
        std::fprintf(stderr, "frame %ld: hand card %d at %.0f,%.0f\n", frame, slot, x, y);
    Point(static_cast<int>(x), static_cast<int>(y), 8);
    return true;
}

void TPlayshotSeat::MakeMove(const char* gameName, const TSeatMove& m) {
    double x = 0, y = 0;
    if (m.press) {
        if (trace)
            std::fprintf(stderr, "frame %ld: %s prompt %d: answer %d\n", frame, gameName, int(cg.gs.prompt.code),
                         m.answer);
        // An answer without a reachable button is not counted as a turn; the seat may try again
        // after the wait below.
        if (PressAnswer(m.answer))
            ++humanTurns;
    } else if (m.card > 0 && VisibleHandPoint(m.card, 0.45f, x, y)) {
        if (trace)
            std::fprintf(stderr, "frame %ld: %s card %d\n", frame, gameName, m.card);
        Point(static_cast<int>(x), static_cast<int>(y), 8);
        ++humanTurns;
    }
    waitUntil = frame + 10;
}

// Compares for the exact frame, so it has to run in every frame or a due picture is missed. If
// both are due together, the pending one replaces "midgame".
void TPlayshotSeat::TakeDueShots() {
    if (frame == midShotAt)
        shot = "midgame";
    if (frame == pendingShotAt_)
        shot = pendingShot_;
}

// True only the first time a name comes up; the caller then skips its move. Asked at frame 100,
// the picture is due at 120 and the seat waits until 121, so the prompt is still open when it is
// taken.
bool TPlayshotSeat::PromptShotOnce(const char* name) {
    if (!name || !promptShots_.insert(name).second)
        return false;
    pendingShot_ = name;
    pendingShotAt_ = frame + 20;
    waitUntil = pendingShotAt_ + 1;
    return true;
}

bool TPlayshotSeat::MidShotOnce(bool ready) {
    if (!ready || humanTurns < 3 || midShot)
        return false;
    midShot = true;
    midShotAt = frame + 2;
    waitUntil = frame + 4;
    return true;
}

// Makes at most one correction per call and reads the dialog afresh next time, so the start button
// is reached only when all settings already match. True once start has been clicked.
bool TPlayshotSeat::StandardOptionsStep(int d, const TGameDialogIds& z, bool seatsListed) {
    const int check = app.Element(d, z.roundsList)->controlling;
    const int top = app.GetTopIndex(d, z.roundsList);
    if (trace && frame % 50 == 0)
        std::fprintf(stderr, "frame %ld: options: rounds %d, ticked %d\n", frame, top, int(app.GetChecked(d, check)));
    if (!app.GetChecked(d, check)) {
        ClickOn(d, check);
    } else if (top != rounds) {
        ClickOn(d, Arrow(d, z.roundsList, top < rounds));
    } else if (seats > 0 && seatsListed && z.playerCountList > 0 &&
               app.GetTopIndex(d, z.playerCountList) != seats - 1) {
        // The list's entries start at one opponent.
        ClickOn(d, Arrow(d, z.playerCountList, app.GetTopIndex(d, z.playerCountList) < seats - 1));
    } else if (autoPlay && !app.input.AutoPlay()) {
        for (char c : std::string("KLOMP"))
            Key(c, plat::ssShift);
        Key('Q', plat::ssShift);
        waitUntil = frame + 5;
    } else {
        // The deck is shuffled before the game seeds the random source: seed it here.
        return StartWith(d, z.startButton);
    }
    return false;
}
