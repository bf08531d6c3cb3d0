// What the elements do: activation by kind, press, drag, mouse over and mouse out, with the
// callbacks and events through which the main form learns of them.
#include <algorithm>
#include <cmath>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "platform/window.h"

namespace {

int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

int16_t Clamp16(int v) {
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// The kinds a press sounds for: those that take the focus, but for the multi-column and spinner
// lists.
bool Pressable(uint8_t kind) {
    return IsFocusKind(kind) && kind != ekMultiColumnList && kind != ekSpinnerList;
}

TQLXElement* Part(TQLXDialog& d, int n) {
    return n >= 1 && n <= d.elementCount ? &d.El(n) : nullptr;
}

// The caption a list or spinner list shows for one of its entries.
std::string EntryCaption(const TQLXApplication& app, int dialog, int element, int entry) {
    return app.GetListString(dialog, element, entry).substr(0, kInlineTextLength);
}

// Places a list's scroll bar (its third part) after the list was stepped by an arrow or a key.
void SyncScrollBar(TQLXDialog& d, TQLXElement& L) {
    TQLXElement* s = L.links.size() >= 3 ? Part(d, L.links[2]) : nullptr;
    if (!s || s->kind != ekScrollBar)
        return;
    const int room = s->height - s->thumbLength;
    const int scrollable = L.scrollTotal - L.visibleRows;
    int position = scrollable == 0 ? 0 : Round(static_cast<double>(room) * L.TopIndex / scrollable);
    if (position < 0)
        position = 0;
    if (L.scrollTotal != 0)
        s->thumbLength = Round(static_cast<double>(L.height - 58) * L.visibleRows / L.scrollTotal);
    position = std::min(position, s->height - s->thumbLength);
    s->TopIndex = Clamp16(position);
    int top = std::min<int>(L.TopIndex, scrollable);
    L.TopIndex = Clamp16(std::max(top, 0));
}

}  // namespace

// --- Activation ------------------------------------------------------------------------------

void TQLXApplication::ClickElement(int d, int e) {
    TQLXDialog* D = Dialog(d);
    TQLXElement* E = Element(d, e);
    if (!D || !E)
        return;
    // Labels take no clicks.
    if (E->kind == ekLabel)
        return;
    // Window buttons.
    switch (E->buttonKind) {
        case bkWindowTitle: {
            int left = 0, top = 0, width = 0, height = 0, sw = 0, sh = 0;
            if (plat::HasWindow()) {
                plat::GetWindowPos(left, top);
                plat::GetClientSize(width, height);
            } else {
                left = input.windowLeft;
                top = input.windowTop;
                width = windowWidth;
                height = windowHeight;
            }
            plat::GetScreenSize(sw, sh);
            if (left >= -12 && left <= 12)
                left = 0;
            if (top >= -12 && top <= 12)
                top = 0;
            if (left + width >= sw - 12 && left + width <= sw + 12)
                left = sw - width;
            if (top + height >= sh - 12 && top + height <= sh + 12)
                top = sh - height;
            input.windowLeft = left;
            input.windowTop = top;
            plat::SetWindowPos(left, top);
            if (input.toolsDialog >= 1 && input.windowLeftField >= 1 && input.windowTopField >= 1) {
                SetElementText(input.toolsDialog, input.windowLeftField, 0, std::to_string(left));
                SetElementText(input.toolsDialog, input.windowTopField, 0, std::to_string(top));
            }
            break;
        }
        case bkMinimise:
            plat::MinimiseWindow();
            break;
        case bkQuit:
            RequestQuit();
            break;
        case bkHintSwitch:
            input.hints = input.hints ? 0 : 1;
            break;
        default:
            break;
    }
    // A quit or a nested frame may have changed the records; keep working on numbers.
    E = &D->El(e);
    // An edit field takes the typing.
    if (E->kind == ekEdit) {
        E->editMark = 1;
        D->editElement = static_cast<int16_t>(e);
    }
    // The entry button of a spinner list.
    TQLXElement* C = E->controlling >= 1 ? Part(*D, E->controlling) : nullptr;
    if (E->kind == ekImageButton && C && C->kind == ekSpinnerList && C->Stringscount >= 1) {
        const int count = C->Stringscount;
        if (C->variant >= 0) {
            C->TopIndex = static_cast<int16_t>(C->TopIndex >= count ? 1 : C->TopIndex + 1);
        } else {
            const int width = C->width != 0 ? C->width : 1;
            int n = Round(static_cast<double>(C->mousePosition) / width * (count + 1) - 0.15);
            n = std::max(1, std::min(n, count));
            if (n != C->TopIndex)
                C->TopIndex = static_cast<int16_t>(n);
            else if (C->columns == C->mousePosition)
                C->TopIndex = static_cast<int16_t>(C->TopIndex - 1);
            if (C->TopIndex < 1)
                C->TopIndex = 1;
        }
        C->caption = EntryCaption(*this, d, E->controlling, C->TopIndex);
    }
    // Check boxes and radio buttons.
    if (E->kind == ekCheckBox) {
        E->checked = E->checked ? 0 : 1;
        if (!C || E->variant == -1) {
            SetLinkedEnabled(d, e, E->checked != 0);
        } else {
            const std::vector<int16_t> group = C->links;
            for (int16_t r : group) {
                TQLXElement* R = Part(*D, r);
                if (!R)
                    continue;
                if (R->kind == ekCheckBox)
                    R->checked = r == e ? 1 : 0;
                SetLinkedEnabled(d, r, r == e);
            }
        }
    }
    // Arrows.
    if (E->kind == ekArrow && C) {
        if (C->kind == ekSpinnerList && C->Stringscount >= 1) {
            int n = E->checked ? C->TopIndex + 1 : C->TopIndex - 1;
            n = std::max(1, std::min<int>(n, C->Stringscount));
            C->TopIndex = static_cast<int16_t>(n);
            C->caption = EntryCaption(*this, d, E->controlling, n);
            TQLXElement* slider = C->links.size() >= 3 ? Part(*D, C->links[2]) : nullptr;
            if (slider && slider->kind == ekSlider)
                slider->TopIndex =
                    Clamp16(SliderPositionForEntry(n, C->Stringscount, slider->width, slider->thumbLength));
        } else if (C->kind == ekListBox || C->kind == ekMultiColumnList) {
            C->TopIndex = Clamp16(C->TopIndex + (E->checked ? 1 : -1));
            SyncScrollBar(*D, *C);
        }
    }
    // List boxes.
    if (E->kind == ekListBox) {
        if (FocusShown()) {
            int sel = E->SelIndex + 1;
            if (sel > E->Stringscount)
                sel = 1;
            E->SelIndex = static_cast<int16_t>(sel);
            if (sel > E->visibleRows)
                E->TopIndex = Clamp16(sel - E->visibleRows);
            if (sel < E->TopIndex)
                E->TopIndex = Clamp16(sel - 1);
            SyncScrollBar(*D, *E);
            const int top = std::min<int>(E->TopIndex, E->scrollTotal - E->visibleRows);
            E->TopIndex = Clamp16(std::max(top, 0));
        } else {
            const int rowHeight = E->iconNumber > 0 ? E->iconNumber : 1;
            const int r = (E->mousePosition - 5) / rowHeight + E->TopIndex + 1;
            if (r <= E->Stringscount)
                E->SelIndex = Clamp16(r);
        }
        E->caption = EntryCaption(*this, d, e, E->SelIndex);
    }
    // The framework's own dialogs.
    if (!AnswerBuiltinDialog(d, e) && input.AnswerOptionsDialog)
        input.AnswerOptionsDialog(d, e);
    // The last clicked element, for the program.
    input.lastClickedDialog = d;
    input.lastClickedElement = e;
    if (input.elementCallback)
        input.elementCallback(d, e);
    Raise(d, e);
}

// --- Press -----------------------------------------------------------------------------------

void TQLXApplication::PressElement(int d, int e) {
    TQLXDialog* D = Dialog(d);
    TQLXElement* E = Element(d, e);
    if (!D || !E)
        return;
    // The press sound.
    if (Pressable(E->kind))
        Raise(evSound2, e);
    E = &D->El(e);
    // A window drag starts at the mouse.
    if (E->buttonKind == bkWindowTitle || E->buttonKind == bkWindowCorner) {
        input.dragAnchorX = mouseX;
        input.dragAnchorY = mouseY;
    }
    // A slider or scroll bar remembers where it was taken.
    if (E->kind == ekScrollBar || E->kind == ekSlider || E->kind == ekDragArea)
        E->editWidth = E->mousePosition;
    // The caret goes under the mouse.
    if (E->kind == ekEdit) {
        // Measured as the field draws its text: in the dialogs' font, from the first shown
        // character (4 units further right when the start is scrolled away), stars for a secret.
        const std::string value = GetElementText(d, e);
        const std::string text = E->secret ? std::string(value.size(), '*') : value;
        const int length = static_cast<int>(text.size());
        const int first = std::max(0, std::min<int>(E->TopIndex, length));
        const float start = (E->TopIndex > 0 ? 4.0f : 0.0f) + 2 / AspectFactor() - 5 * (E->textScale - 1);
        const float at = E->mousePosition - start;
        TQLXFontTables& ft = QLXFonts();
        const int font = ft.CurrentFont;
        ft.CurrentFont = 2;
        const auto end = [&](int n) {
            return n <= 0 ? 0.0f : LineWidth(text.substr(static_cast<size_t>(first), static_cast<size_t>(n)), E->textScale);
        };
        // The caret goes to the gap between characters nearest the mouse.
        int i = 0;
        while (first + i < length && (end(i) + end(i + 1)) / 2 < at)
            ++i;
        ft.CurrentFont = font;
        E->SelIndex = static_cast<int16_t>(std::max(0, std::min(first + i, length)));
    }
    // The element that took typing so far lets go of it.
    if (dlg.input >= 1 && dlg.input <= dlg.count) {
        TQLXDialog& I = dlg.list[static_cast<size_t>(dlg.input)];
        if (I.inputElement >= 1 && I.inputElement <= I.elementCount) {
            const int ie = I.inputElement;
            TQLXElement& P = I.El(ie);
            P.editMark = 0;
            D->editElement = 0;
            if (P.kind == ekEdit && P.variant == 1) {
                const std::string t = GetElementText(dlg.input, ie);
                if (t.empty() || t == "0" || t == "00" || t == "000")
                    SetElementText(dlg.input, ie, 0, "1");
            }
        }
    }
    // A shown focus presses a button at once.
    if (FocusShown() && (E->kind == ekButton || E->kind == ekImageButton) && input.pressCallback)
        input.pressCallback(d, e);
    // The element takes the input.
    E = &D->El(e);
    if (!FocusShown() || KeyboardMode() || E->kind == ekEdit) {
        dlg.input = d;
        D->inputElement = static_cast<int16_t>(e);
        if (E->kind == ekEdit) {
            E->editMark = 1;
            D->editElement = static_cast<int16_t>(e);
            dlg.focusedDialog = d;
            dlg.focusedElement = e;
        }
        if (input.pressCallback)
            input.pressCallback(d, e);
    }
}

// --- Drag ------------------------------------------------------------------------------------

void TQLXApplication::DragElement(int d, int e) {
    if (e < 0)
        e = -e;
    TQLXDialog* D = Dialog(d);
    TQLXElement* E = Element(d, e);
    if (!D || !E)
        return;
    if (E->buttonKind == bkWindowTitle) {
        // The anchor stays: the mouse is measured in the window, which moves with it.
        int left = input.windowLeft, top = input.windowTop;
        if (plat::HasWindow())
            plat::GetWindowPos(left, top);
        left += mouseX - input.dragAnchorX;
        top += mouseY - input.dragAnchorY;
        input.windowLeft = left;
        input.windowTop = top;
        plat::SetWindowPos(left, top);
    } else if (E->buttonKind == bkWindowCorner) {
        // Resizing by the window corner.
        windowWidth += mouseX - input.dragAnchorX;
        windowHeight += mouseY - input.dragAnchorY;
        input.dragAnchorX = mouseX;
        input.dragAnchorY = mouseY;
        ClampWindowSize();
        plat::SetClientSize(windowWidth, windowHeight);
    } else if (E->kind == ekSlider) {
        // A slider moves its thumb and the list it controls.
        const int room = E->width - E->thumbLength;
        int position = std::min(E->mousePosition - E->thumbLength, room);
        E->TopIndex = Clamp16(std::max(position, 0));
        TQLXElement* C = Part(*D, E->controlling);
        if (C && C->kind == ekSpinnerList && C->Stringscount >= 1) {
            const int n = SliderEntryForPosition(E->TopIndex, E->width, E->thumbLength, C->Stringscount);
            C->TopIndex = static_cast<int16_t>(n);
            C->caption = EntryCaption(*this, d, E->controlling, n);
        }
    } else if (E->kind == ekDragArea) {
        // A drag area scrolls with the mouse.
        if (E->mousePosition != E->editWidth) {
            E->scrollOffset -= static_cast<float>(E->mousePosition - E->editWidth);
            E->editWidth = E->mousePosition;
        }
    } else if (E->kind == ekScrollBar) {
        // A scroll bar moves its thumb.
        if (E->mousePosition != E->editWidth) {
            int position = E->TopIndex + E->mousePosition - E->editWidth;
            E->editWidth = E->mousePosition;
            const int room = E->height - E->thumbLength;
            position = std::min(position, room);
            E->TopIndex = Clamp16(std::max(position, 0));
            E->visibleRows = Clamp16(room);
            TQLXElement* L = Part(*D, E->controlling);
            if (L && L->scrollTotal - L->visibleRows >= 1)
                L->TopIndex =
                    Clamp16(ScrollBarTopIndex(E->TopIndex, E->height, E->thumbLength, L->scrollTotal, L->visibleRows));
        }
    }
    if (input.dragCallback)
        input.dragCallback(d, e);
}

// --- Mouse over and mouse out ----------------------------------------------------------------

void TQLXApplication::HoverElement(int d, int e) {
    // The event; an element gone meanwhile ends here.
    Raise(evElementOver, d * 100 + e);
    TQLXDialog* D = Dialog(d);
    TQLXElement* E = Element(d, e);
    if (!D || !E)
        return;
    // In keyboard mode the focus follows the mouse.
    if (KeyboardMode() && D->editElement == 0 && E->buttonKind != bkDecoration && IsFocusKind(E->kind)) {
        dlg.focusedElement = e;
        dlg.focusedDialog = d;
    }
    // Drag areas and tab headers.
    if (E->kind == ekDragArea)
        E->editMark = 1;
    if (E->kind == ekImageButton && E->buttonKind == bkTabHeader)
        D->rememberedFocus = static_cast<int16_t>(e);
    // The hint bubble.
    if (input.hints && dlg.hintDialog >= 1 && dlg.hintText >= 1) {
        const std::string hint = GetHintValueText(d, e, false);
        if (!hint.empty() && hint != "0") {
            SetElementText(dlg.hintDialog, dlg.hintText, 0, hint);
            SetDialogVisible(dlg.hintDialog, 1);
            input.hintShown = 1;
            input.hintOwnerDialog = d;
            input.hintOwnerElement = e;
        }
    }
    if (input.mouseOverCallback)
        input.mouseOverCallback(d, e);
}

void TQLXApplication::LeaveElement(int d, int e) {
    Raise(evElementOut, evElementOut);
    // The element may belong to a dialog that has gone meanwhile.
    if (d >= 1 && d <= dlg.count && e >= 1 && e <= dlg.list[static_cast<size_t>(d)].elementCount) {
        TQLXElement& E = dlg.list[static_cast<size_t>(d)].El(e);
        if (E.kind == ekDragArea)
            E.editMark = 0;
        if (input.hintShown) {
            const int hd = input.hintOwnerDialog, he = input.hintOwnerElement;
            const bool ownerGone = hd < 1 || hd > dlg.count || he < 1 || he > kMaxElements || !IsVisible(hd, he) ||
                                   !dlg.list[static_cast<size_t>(hd)].visible;
            if ((hd == d && he == e) || ownerGone) {
                input.hintShown = 0;
                if (dlg.hintDialog >= 1)
                    SetDialogVisible(dlg.hintDialog, 0);
            }
        }
    }
    if (input.mouseOutCallback)
        input.mouseOutCallback(d, e);
}
