// Mouse, keyboard and window-size hooks of the main window, and the one mouse dispatch that maps
// the window onto the dialogs' virtual screen and drives every element's mouse state.
#include <cctype>
#include <cmath>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "framework/qlxquicktimer.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace {

int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Positions are stored in 16-bit fields. Saturating keeps the sign of a far-off value, 40000
// becoming 32767 where a plain cast would wrap to a negative number.
int16_t Clamp16(int v) {
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

bool IsListKind(uint8_t kind) {
    return kind == ekListBox || kind == ekMultiColumnList || kind == ekPlain16;
}

bool IsListTextButton(const TQLXElement& el) {
    return el.kind == ekImageButton && el.caption == "ListText";
}

// The element a wheel turn over `e` scrolls, or 0.
int WheelTarget(const TQLXDialog& d, int e) {
    // Every number read from a link or neighbour passes through valid, so the result is either an
    // element number of this dialog or 0, and the caller may use it as an index after testing for
    // 0.
    const TQLXElement& el = d.El(e);
    const auto valid = [&](int n) { return n >= 1 && n <= d.elementCount ? n : 0; };
    if (IsListKind(el.kind))
        return el.links.size() >= 3 ? valid(el.links[2]) : 0;
    if (IsListTextButton(el))
        return valid(el.controlling);
    // An arrow or slider prefers the spinner list that controls it. Otherwise the target is found
    // by element number alone, the next element when checked is set and the one after that when it
    // is not, so the order in which these elements are numbered matters.
    if (el.kind == ekArrow || el.kind == ekSlider) {
        const int c = valid(el.controlling);
        if (c && d.El(c).kind == ekSpinnerList)
            return c;
        return valid(el.checked ? e + 1 : e + 2);
    }
    return e;
}

}  // namespace

// The phase is 2 for a press, 1 for a move or a held button and 0 for a release; for a wheel turn
// it carries the signed wheel distance instead. An element's mouseState goes from 0 to 1 when the
// mouse is over it, to 2 on a press and back to 1 on the release that clicks it. A press acts only
// on an element already in state 1, so a phase 1 pass has to come first.
bool TQLXApplication::MouseDispatch(int x, int y, int phase, bool live, bool unchanged, bool wheel) {
    // The mouse's position and phase, for the next frame.
    input.lastX = x;
    input.lastY = y;
    input.lastPhase = phase;
    // View angles turn at their speed in degrees per second.
    for (int i = 1; i <= 11; ++i) {
        // The first three angles have a speed each, and angles 4 to 11 share the second one. With
        // a speed of 200 at 100 frames per second an angle grows by 2 degrees in mode 0. In the
        // other modes it grows by 1, and not at all during a pause.
        const int speed = input.rotationSpeeds[i <= 3 ? i - 1 : 1];
        float& a = angles[i - 1];
        if (info.fps > 0) {
            if (input.rotationMode == 0)
                a += static_cast<float>(speed) / info.fps;
            else if (!pause)
                a += static_cast<float>(speed) / info.fps / 2;
        } else {
            // Before the first frame-rate sample the step has no value.
            a = -180;
        }
        // An angle that leaves the range restarts at -180 and the excess is dropped. NaN fails
        // both comparisons, so it needs its own test or it would stay in the angle for good.
        if (a > 180 || a < -180 || std::isnan(a))
            a = -180;
    }
    // The options dialogs preview their settings.
    if (input.PreviewOptions && dlg.active >= 1 &&
        (dlg.active == input.toolsDialog || dlg.active == input.graphicsDialog))
        input.PreviewOptions();
    // The mouse position.
    mouseX = x;
    mouseY = y;
    bool hit = false;
    // The virtual screen.
    const int w = viewportWidth > 0 ? viewportWidth : 1;
    // A window without a size yet would otherwise make the divisions below divide by zero.
    const int h = viewportHeight > 0 ? viewportHeight : 1;
    // Element positions are in units of an 807 by 607 screen whatever the window's size. In a
    // window 1614 pixels wide, x = 800 gives 800 / 1614 * 807 = 400. The cast to double comes
    // first because an integer division would yield 0 for nearly the whole window.
    const int vx = Round(static_cast<double>(fullScreenFlag ? x + input.fullScreenXCorrection : x) / w * 807);
    const int vy = Round(static_cast<double>(y) / h * 607);
    const bool curved = QLXFonts().windowStyle == 3;
    // The element under the mouse, dialog by dialog.
    for (int di = 1; di <= dlg.count; ++di) {
        TQLXDialog& D = dlg.list[static_cast<size_t>(di)];
        if (!D.exists || !D.visible)
            continue;
        if (di != dlg.active && D.activeOnly)
            continue;
        // The loop does not stop at the first element hit: where elements overlap, each one under
        // the mouse is served in the same pass, in order of number.
        for (int ei = 1; ei <= D.elementCount && ei <= kMaxElements; ++ei) {
            // A click may have closed this dialog or changed its elements meanwhile.
            if (!D.visible)
                break;
            TQLXElement& E = D.El(ei);
            if (E.kind == ekRadioGroup || E.kind == ekGroupFrame || E.kind == ekTabControl)
                continue;
            // a. Tab headers are sized to their caption again after each frame-rate sample.
            if (info.tabRefresh == 10 && E.kind == ekImageButton && E.buttonKind == bkTabHeader) {
                const std::string caption = GetElementText(di, ei);
                // A caption that measures 10 at a textScale of 1 gives 10 * 11.5 + 83 = 198, and a
                // leading '!' adds 40 for 238. The width is set before the hit test below, so this
                // pass already uses it.
                int width = Round(TextWidth(caption, false) * 11.5 * E.textScale + 83);
                if (!caption.empty() && caption[0] == '!')
                    width += 40;
                E.width = width;
            }
            // b.
            const bool tested = E.enabled && E.visible && E.buttonKind != 7 && E.buttonKind != bkDecoration;
            bool under = false;
            int ex = D.x + E.x, ey = D.y + E.y;
            if (tested) {
                // c.
                int mx = 0, my = 0;
                // A positive margin widens the hit area while the element is held, so a drag goes
                // on when the mouse slips up to 26 units off a thin bar. Without it the element
                // would drop to state 0 and lose the drag.
                if ((E.kind == ekScrollBar || E.kind == ekSlider) && phase == 1 && !wheel && E.mouseState == 2)
                    mx = my = 26;
                // The negative margin narrows a tab header by 24 units on both sides: one 198 wide
                // reacts on its middle 150.
                if (E.kind == ekImageButton && E.buttonKind == bkTabHeader)
                    mx = -24;
                // A title or corner gets a far wider margin while held, because the mouse can run
                // well ahead of the window it drags within one pass.
                if (E.kind == ekImageButton && (E.buttonKind == bkWindowTitle || E.buttonKind == bkWindowCorner) &&
                    phase == 1 && !wheel && E.mouseState == 2)
                    mx = my = 400;
                if (curved && E.kind == ekImageButton && E.buttonKind == bkTabHeader)
                    ex = ex - Round(std::sin((E.y + D.y) / 600.0 * 3.14159) * 36) + 10;
                // d.
                under = ex - mx <= vx && vx < ex + E.width + mx && ey - my <= vy && vy < ey + E.height + my;
            }
            // e. The mouse left the element.
            if (!under) {
                // The old state has to be read before it is cleared, since it decides whether
                // LeaveElement is due.
                const bool wasOver = tested && E.mouseState != 0;
                if (tested)
                    E.mouseState = 0;
                // The owner of the hint is also left when its mouseState is already 0 or it can no
                // longer be tested, for example after it was hidden. This is held back when an
                // earlier element of this pass was hit.
                const bool hintOwner = input.hintShown && input.hintOwnerDialog == di && input.hintOwnerElement == ei;
                if (wasOver || (hintOwner && !hit))
                    LeaveElement(di, ei);
                continue;
            }
            if (wheel) {
                // f.
                if (!(E.kind == ekArrow || E.kind == ekScrollBar || IsListKind(E.kind) || E.kind == ekDragArea ||
                      IsListTextButton(E)))
                    continue;
                // The element under the mouse and the one that scrolls may differ: a turn over a
                // list moves the scroll bar the list links to.
                const int t = WheelTarget(D, ei);
                if (!t)
                    continue;
                TQLXElement& T = D.El(t);
                if (T.kind == ekScrollBar) {
                    // The wheel is played as a drag: a position is set and DragElement does the
                    // rest. One notch is a phase of 120, so the bar moves 10 units back from
                    // editWidth. A drag area below moves 5 units, with the opposite sign.
                    T.mousePosition = Clamp16(T.editWidth - phase / 12);
                    DragElement(di, t);
                    hit = true;
                } else if (T.kind == ekSpinnerList) {
                    if (T.Stringscount >= 1) {
                        // Only the sign of the turn counts here, so an event moves one entry
                        // however many notches it holds. The result is kept within 1 and
                        // Stringscount.
                        int n = phase < 1 ? T.TopIndex - 1 : T.TopIndex + 1;
                        n = n < 1 ? 1 : n > T.Stringscount ? T.Stringscount : n;
                        T.TopIndex = static_cast<int16_t>(n);
                        // The entry button shows the caption: keep it with the entry.
                        T.caption = GetListString(di, t, n).substr(0, kInlineTextLength);
                    }
                } else if (T.kind == ekDragArea) {
                    T.mousePosition = Clamp16(T.editWidth + phase / 24);
                    DragElement(di, t);
                    hit = true;
                }
                continue;
            }
            // g.
            hit = true;
            // Using the mouse ends the display of the keyboard focus.
            if (phase == 2)
                FocusShown() = 0;
            if (phase == 1 && !unchanged)
                HoverElement(di, ei);
            // Dragging needs a press from an earlier pass and a live call.
            if (phase == 1 && E.mouseState == 2 && live)
                DragElement(di, ei);
            if (phase == 2 && E.mouseState == 1) {
                PressElement(di, ei);
                E.mouseState = 2;
                if (IsListTextButton(E) && E.controlling >= 1 && E.controlling <= D.elementCount) {
                    TQLXElement& C = D.El(E.controlling);
                    // The position at the press is kept in columns. The check at the end of this
                    // loop compares later positions with it to notice that the held mouse has
                    // moved.
                    if (C.kind == ekSpinnerList && C.variant < 0)
                        C.columns = C.mousePosition;
                }
            } else if (phase == 1 && E.mouseState == 0) {
                E.mouseState = 1;
            } else if (phase == 0 && E.mouseState == 2) {
                // A release clicks only an element that is still in state 2. Leaving it with the
                // button held has set the state to 0, so a press can be called off by moving away
                // before the release.
                E.mouseState = 1;
                ClickElement(di, ei);
            }
            if (E.kind == ekScrollBar || E.kind == ekListBox || E.kind == ekDragArea || E.kind == ekMultiColumnList)
                E.mousePosition = Clamp16(vy - ey);
            else if (E.kind == ekSlider || E.kind == ekEdit || E.kind == ekSpinnerList)
                E.mousePosition = Clamp16(vx - ex);
            if (IsListTextButton(E) && E.controlling >= 1 && E.controlling <= D.elementCount) {
                TQLXElement& C = D.El(E.controlling);
                // A held mouse that has moved sideways from the kept position repeats the click in
                // each such pass, with TopIndex set to 0 first.
                if (C.kind == ekSpinnerList && C.variant < 0 && vx - ex != C.columns && phase == 1 &&
                    E.mouseState == 2 && live) {
                    C.TopIndex = 0;
                    ClickElement(di, ei);
                }
            }
        }
    }
    if (info.tabRefresh == 10)
        info.tabRefresh = 0;
    return hit;
}

void TQLXApplication::MouseDownHook(int, int, int x, int y) {
    mouseX = x;
    mouseY = y;
    // A press that no element takes belongs to the table behind the dialogs.
    if (!MouseDispatch(x, y, 2, true, false, false))
        Raise(evTableClick, evTableClick);
    input.mouseButtonDown = 1;
    FocusShown() = 0;
    inputSeen = 1;
}

void TQLXApplication::MouseUpHook(int, int, int x, int y) {
    mouseX = x;
    mouseY = y;
    // The release is dispatched before the button flag is cleared, so a click handler still sees
    // mouseButtonDown as 1.
    MouseDispatch(x, y, 0, true, false, false);
    input.mouseButtonDown = 0;
}

void TQLXApplication::MouseWheelHook(int wheel, int, int x, int y) {
    // The platform counts notches; the element arithmetic counts in the system's 120 per notch.
    MouseDispatch(x, y, wheel * 120, true, false, true);
}

void TQLXApplication::KeyDownHook(int vk, int shift) {
    // What the application's message hook does with a key: the main form hears of it first and
    // may keep the framework from navigating.
    input.keyHandled = 0;
    Raise(evKey, vk);
    if (!input.keyHandled)
        KeyNavigation(vk, (shift & plat::ssShift) != 0);

    // The window's own key-down handling. 1. is the caller's (input seen).
    // The frame-rate code.
    input.typed += static_cast<char>(vk & 0xFF);
    if (input.typed.size() > 3)
        input.typed.erase(0, input.typed.size() - 3);
    std::string upper = input.typed;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == kFrameRateCode)
        options.showFps = options.showFps ? 0 : 1;
    // Developer keys.
    if (input.developerMode) {
        const bool shifted = (shift & plat::ssShift) != 0;
        const auto flip = [](uint8_t& b) { b = b ? 0 : 1; };
        // Shift with this key closes the tools dialog when it is open. Otherwise its first tab is
        // selected before it opens, so that it does not appear with the tab left from last time.
        if (shifted && vk == plat::VK_OEM_5 && input.toolsDialog >= 1) {
            TQLXDialog* tools = Dialog(input.toolsDialog);
            if (tools && tools->visible) {
                CloseDialog(input.toolsDialog);
            } else if (tools) {
                for (int e = 1; e <= tools->elementCount; ++e)
                    if (tools->El(e).kind == ekTabControl) {
                        SelectTab(input.toolsDialog, e, 1);
                        break;
                    }
                OpenDialog(input.toolsDialog);
            }
        }
        // Key codes of digits and letters equal their upper-case characters, so the cases hold
        // with or without Shift.
        switch (vk) {
            case '1':
                flip(options.wireframe);
                break;
            case '2':
                flip(options.noNormalPass);
                break;
            case '3':
                flip(options.lightingOff);
                break;
            case '4':
                flip(options.sparseDrawing);
                break;
            case '5':
                flip(options.noWaitWhenInactive);
                break;
            case '6':
                flip(options.noPauseWhenInactive);
                break;
            case '7':
                flip(options.guiDrawing);
                break;
            case '8':
                flip(options.noBlend);
                break;
            case '9':
                flip(gui.texturingOff);
                break;
            case 'W':
                flip(options.debugW);
                break;
            case 'Q':
                flip(input.diagnostics[0]);
                break;
            case 'S':
                flip(input.diagnostics[1]);
                break;
            case 'D':
                flip(input.diagnostics[2]);
                break;
            case 'T':
                flip(QuickTimerSwitch());
                break;
            case plat::VK_SPACE:
                flip(pause);
                break;
            default:
                break;
        }
    }
    // The frame-rate label.
    if (dlg.overlayDialog >= 1 && dlg.fpsLabel >= 1)
        SetVisible(dlg.overlayDialog, dlg.fpsLabel, options.showFps != 0);
    // Editing keys go to the input element as commands, never as characters.
    if (dlg.input >= 1 && dlg.input <= dlg.count) {
        const int ie = dlg.list[static_cast<size_t>(dlg.input)].inputElement;
        // These keys get a route of their own because their codes are also characters: the code of
        // VK_LEFT is that of '%', which would otherwise be typed into the field.
        if (ie >= 1 && (vk == plat::VK_END || vk == plat::VK_HOME || vk == plat::VK_LEFT || vk == plat::VK_RIGHT ||
                        vk == plat::VK_DELETE))
            EditCommand(dlg.input, ie, (shift & plat::ssShift) != 0, vk);
    }
}

void TQLXApplication::CharHook(int ch) {
    if (dlg.input < 1 || dlg.input > dlg.count)
        return;
    const int ie = dlg.list[static_cast<size_t>(dlg.input)].inputElement;
    // The character arrives with its case already applied, so Shift is passed as false and EditKey
    // stores it as it came.
    if (ie >= 1)
        EditKey(dlg.input, ie, false, ch);
}

void TQLXApplication::KeyUpHook(int) {
    // While the focus is shown, letting go of a key allows Enter to activate an element again;
    // until then a held Enter counts once.
    if (FocusShown())
        input.enterGuard = 0;
}

uint8_t& QuickTimerSwitch() {
    // The caller gets a reference to the one stored switch, so flipping the result changes it for
    // everyone who asks later.
    static uint8_t on = 0;
    return on;
}
