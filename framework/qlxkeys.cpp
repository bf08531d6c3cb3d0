// Keyboard focus across the visible dialogs, activation by key, and the editing of edit fields.
#include <algorithm>
#include <tuple>

#include "framework/qlxapp.h"
#include "platform/keys.h"

namespace {

using Key = std::tuple<int, int, int>;

// Tuples compare field by field, so y decides first, then x. The element number comes last to make
// every key different: without it, two elements at the same place would compare equal and the
// search would skip one of them.
Key OrderKey(const TQLXDialog& d, int e) {
    const TQLXElement& el = d.El(e);
    return {el.y, el.x, e};
}

// Elements of one dialog in reading order: by y, then x, then number. An element number outside
// the dialog counts as before the first (forward) or after the last (backward).
int NextInOrder(const TQLXDialog& d, int from) {
    // With a number from outside, such as 0, nothing is skipped and the smallest key of the dialog
    // wins. Otherwise the smallest key above that of the start is taken. The result is 0 after the
    // last element or in an empty dialog, which tells SearchFocus to change dialogs.
    const bool inside = from >= 1 && from <= d.elementCount;
    int best = 0;
    for (int e = 1; e <= d.elementCount; ++e) {
        if (inside && !(OrderKey(d, from) < OrderKey(d, e)))
            continue;
        if (best == 0 || OrderKey(d, e) < OrderKey(d, best))
            best = e;
    }
    return best;
}

// The mirror of NextInOrder: the largest key below the start, the last element when the start is
// outside, and 0 when nothing comes before it.
int PreviousInOrder(const TQLXDialog& d, int from) {
    const bool inside = from >= 1 && from <= d.elementCount;
    int best = 0;
    for (int e = 1; e <= d.elementCount; ++e) {
        if (inside && !(OrderKey(d, e) < OrderKey(d, from)))
            continue;
        if (best == 0 || OrderKey(d, best) < OrderKey(d, e))
            best = e;
    }
    return best;
}

// These are the characters Windows does not allow in file names. Fields whose variant is 3 refuse
// them.
bool IsFileNameForbidden(int c) {
    switch (c) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
        default:
            return false;
    }
}

// In this code page the capital lies 32 below the small letter, as 0xE4 becomes 0xC4. The division
// sign 0xF7 sits among the letters and is left out, since it would turn into the multiplication
// sign.
int UpperW1252(int c) {
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // Windows-1252 letters with accents and umlauts (except the sharp s and ÿ).
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    return c;
}

}  // namespace

// --- Focus -----------------------------------------------------------------------------------

namespace {
// A dialog marked activeOnly takes part only while it is the active one, the same rule the mouse
// dispatch follows.
bool DialogTakesFocus(const TQLXDialogState& s, int d) {
    if (d < 1 || d > s.count)
        return false;
    const TQLXDialog& D = s.list[static_cast<size_t>(d)];
    return D.exists && D.visible && (s.active == d || !D.activeOnly);
}
}  // namespace

bool TQLXApplication::CanTakeFocus(int dialog, int element) const {
    if (!DialogTakesFocus(dlg, dialog))
        return false;
    const TQLXDialog& D = dlg.list[static_cast<size_t>(dialog)];
    if (element < 1 || element > D.elementCount)
        return false;
    const TQLXElement& E = D.El(element);
    // Only the kinds listed here can be reached by key; a kind added later stays out until it is
    // listed.
    switch (E.kind) {
        case ekButton:
        case ekCheckBox:
        case ekImageButton:
        case ekPlain11:
        case ekEdit:
        case ekListBox:
        case ekDragArea:
        case ekTabControl:
            break;
        default:
            return false;
    }
    if (!E.visible || !E.enabled)
        return false;
    if ((E.kind == ekButton || E.kind == ekImageButton) && E.buttonKind == bkDecoration)
        return false;
    return E.buttonKind != bkWindowTitle && E.buttonKind != bkWindowCorner;
}

namespace {
// One search for the next focusable element in a direction, starting after (d, e). Gives up after
// a full round over every dialog and element, when nothing visible can take the focus.
bool SearchFocus(const TQLXApplication& app, int direction, int& d, int& e) {
    const TQLXDialogState& s = app.dlg;
    if (s.count < 1)
        return false;
    // Without a valid starting dialog the search begins at the edge of the active dialog, or of
    // the first one. An element number of 0 stands for that edge in both directions.
    if (d < 1 || d > s.count) {
        d = s.active >= 1 && s.active <= s.count ? s.active : 1;
        e = 0;
    }
    // The budget bounds the loop when nothing can take the focus. Two dialogs with 3 and 4
    // elements give 4 + 4 + 5 = 13 steps, enough to pass every element once, including the changes
    // between dialogs.
    int budget = s.count + 2;
    for (int n = 1; n <= s.count; ++n)
        budget += s.list[static_cast<size_t>(n)].elementCount + 1;
    // Direction 2 goes back, and any other value goes forward.
    const bool forward = direction != 2;
    while (budget-- > 0) {
        const TQLXDialog& D = s.list[static_cast<size_t>(d)];
        e = forward ? NextInOrder(D, e) : PreviousInOrder(D, e);
        if (e == 0) {
            // The dialogs are walked in a circle, one step more than there are dialogs, so the
            // walk can come back to the dialog it started from. With a single dialog the focus
            // thus wraps from its last element to its first.
            for (int step = 0; step <= s.count; ++step) {
                d = forward ? (d >= s.count ? 1 : d + 1) : (d <= 1 ? s.count : d - 1);
                if (DialogTakesFocus(s, d))
                    break;
            }
            if (!DialogTakesFocus(s, d))
                return false;
            const TQLXDialog& N = s.list[static_cast<size_t>(d)];
            // An empty dialog gives 0 here. CanTakeFocus refuses that, and the next turn of the
            // loop moves on to another dialog.
            e = forward ? NextInOrder(N, 0) : PreviousInOrder(N, 0);
        }
        if (app.CanTakeFocus(d, e))
            return true;
    }
    return false;
}
}  // namespace

void TQLXApplication::MoveFocus(int direction) {
    // The active dialog's edit field lets go.
    if (dlg.active >= 1 && dlg.active <= dlg.count) {
        // The mark is cleared before the search, so the field stops taking the navigation keys
        // even when no other element can be focused.
        TQLXDialog& A = dlg.list[static_cast<size_t>(dlg.active)];
        if (A.editElement >= 1 && A.editElement <= A.elementCount)
            A.El(A.editElement).editMark = 0;
        A.editElement = 0;
    }
    // The direction is remembered.
    input.lastDirection = direction;
    // The next element in that direction takes the focus.
    int d = dlg.focusedDialog, e = dlg.focusedElement;
    if (!SearchFocus(*this, direction, d, e))
        return;
    dlg.focusedDialog = d;
    dlg.focusedElement = e;
    // It is hovered as by the mouse.
    HoverElement(d, e);
}

// The focus is set to the wanted element first. If that one cannot take it, the search goes
// backwards to the nearest one that can; if there is none either, the wanted element stays
// recorded. Unlike MoveFocus, this does not hover the element.
void TQLXApplication::FocusElement(int dialog, int element) {
    if (dlg.active >= 1 && dlg.active <= dlg.count) {
        TQLXDialog& A = dlg.list[static_cast<size_t>(dlg.active)];
        if (A.editElement >= 1 && A.editElement <= A.elementCount)
            A.El(A.editElement).editMark = 0;
        A.editElement = 0;
    }
    dlg.focusedDialog = dialog;
    dlg.focusedElement = element;
    if (CanTakeFocus(dialog, element))
        return;
    int d = dialog, e = element;
    if (SearchFocus(*this, 2, d, e)) {
        dlg.focusedDialog = d;
        dlg.focusedElement = e;
    }
}

void TQLXApplication::KeyNavigation(int key, bool) {
    using namespace plat;
    // The focus shows in keyboard mode.
    const bool wasShown = FocusShown() != 0;
    if (!wasShown)
        FocusShown() = KeyboardMode();
    // Keys that belong to an edit field being typed into.
    if (dlg.input >= 1 && dlg.input <= dlg.count) {
        TQLXDialog& I = dlg.list[static_cast<size_t>(dlg.input)];
        // A set editMark means the field is being typed into. Enter, Space, Left and Right then
        // end here and do not navigate. Tab, Up and Down release the field and go on to move the
        // focus.
        if (I.inputElement >= 1 && I.inputElement <= I.elementCount && I.El(I.inputElement).editMark) {
            if (key == VK_RETURN || key == VK_SPACE || key == VK_LEFT || key == VK_RIGHT)
                return;
            if (key == VK_TAB || key == VK_UP || key == VK_DOWN) {
                I.El(I.inputElement).editMark = 0;
                I.editElement = 0;
            }
        }
    }
    // Only the navigation keys go on.
    if (key != VK_TAB && key != VK_RETURN && key != VK_SPACE && key != VK_LEFT && key != VK_UP && key != VK_RIGHT &&
        key != VK_DOWN)
        return;
    const bool backward = key == VK_LEFT || key == VK_UP;
    // The first key shows the focus.
    if (!wasShown) {
        FocusShown() = 1;
        // The first navigation key only places the focus. Right, for example, puts it on the first
        // element of the active dialog in reading order and Up on the last.
        dlg.focusedDialog = dlg.active;
        if (dlg.active >= 1 && dlg.active <= dlg.count) {
            const TQLXDialog& A = dlg.list[static_cast<size_t>(dlg.active)];
            dlg.focusedElement = backward ? PreviousInOrder(A, 0) : NextInOrder(A, 0);
        } else {
            dlg.focusedElement = 0;
        }
        // The first element in order may be a label or disabled, so the focus moves on from there
        // in the direction of the key.
        if (!CanTakeFocus(dlg.focusedDialog, dlg.focusedElement))
            MoveFocus(backward ? 2 : 4);
        return;
    }
    // Tab, right and down move forward; left and up back.
    if (key == VK_TAB || key == VK_RIGHT || key == VK_DOWN) {
        MoveFocus(4);
        return;
    }
    if (backward) {
        MoveFocus(2);
        return;
    }
    // Of the navigation keys only Enter and Space get this far, and Space ends here.
    if (key != VK_RETURN)
        return;
    // Enter.
    const int fd = dlg.focusedDialog, fe = dlg.focusedElement;
    if (input.enterKeyHandler) {
        // The pointer stays null when the focus numbers are out of range, so the test of the kind
        // below reads no element that does not exist.
        const TQLXElement* F = fd >= 1 && fd <= dlg.count && fe >= 1 && fe <= kMaxElements
                                   ? &dlg.list[static_cast<size_t>(fd)].El(fe)
                                   : nullptr;
        // The main form's handler gets Enter when no dialog has the focus or a list box has it.
        // For other elements the normal activation below applies.
        if (fd <= 0 || (F && F->kind == ekListBox)) {
            input.enterKeyHandler(fd, fe);
            return;
        }
    }
    if (fd >= 1 && fd <= dlg.count && fe >= 1 && fe <= dlg.list[static_cast<size_t>(fd)].elementCount) {
        const TQLXDialog& D = dlg.list[static_cast<size_t>(fd)];
        const TQLXElement& F = D.El(fe);
        // A held key repeats its key-down event. The guard lets the first one through and holds
        // back the rest until KeyUpHook clears it.
        if (!input.enterGuard && F.enabled && D.visible && F.visible) {
            // Press and click follow each other at once, so Enter runs the same two steps as a
            // mouse press and its release.
            PressElement(fd, fe);
            ClickElement(fd, fe);
        }
        input.enterGuard = 1;
    }
}

// --- Edit fields -----------------------------------------------------------------------------

namespace {

// Key codes and characters share numbers: 46 is both VK_DELETE and '.'. The code alone cannot tell
// them apart, so the caller says which one it means.
enum class EditInput { Character, Command };

// The text, caret and scroll position are worked out in local copies and written back together at
// the end.
void EditFieldKey(TQLXApplication& app, int d, int e, bool shifted, int code, EditInput kind) {
    TQLXElement* E = app.Element(d, e);
    if (E && E->kind == ekEdit) {
        // The text, caret and first shown character.
        std::string text = app.GetElementText(d, e);
        int length = static_cast<int>(text.size());
        // The stored positions may lie behind the end of a text that was replaced by a shorter
        // one, so they are brought into range before they are used as string offsets.
        int caret = std::max(0, std::min<int>(E->SelIndex, length));
        int first = std::max(0, std::min<int>(E->TopIndex, length));
        bool changed = false;
        // The command or character.
        if (kind == EditInput::Command) {
            switch (code) {
                case plat::VK_DELETE:
                    if (caret < length) {
                        // Delete removes the character behind the caret, which stays in place.
                        // Backspace, code 8 below, removes the one before it and steps back.
                        text.erase(static_cast<size_t>(caret), 1);
                        changed = true;
                    }
                    break;
                case plat::VK_END:
                    caret = length;
                    break;
                case plat::VK_HOME:
                    caret = 0;
                    first = 0;
                    break;
                case plat::VK_LEFT:
                    if (caret > 0)
                        caret -= 1;
                    break;
                case plat::VK_RIGHT:
                    if (caret < length)
                        caret += 1;
                    break;
                default:
                    break;
            }
        } else if (code == 8) {
            if (caret > 0) {
                text.erase(static_cast<size_t>(caret - 1), 1);
                changed = true;
                caret -= 1;
                // A scrolled field shifts back with each Backspace, which keeps the caret at about
                // the same place on the screen.
                if (first > 0)
                    first -= 1;
            }
        } else {
            // The variant selects the accepted characters: 0 takes all, 1 and 2 take digits, 3
            // takes what a file name may hold, and any other value takes none. For an edit field
            // visibleRows is the greatest length of the text, and a full field refuses further
            // characters.
            const int allowed = E->variant;
            const bool digit = code >= '0' && code <= '9';
            bool accepted = ((allowed == 1 || allowed == 2) && digit) || allowed == 0 ||
                            (allowed == 3 && !IsFileNameForbidden(code));
            // Control characters (Tab, Escape, Enter) are keys, not text.
            if (code < 32 || code > 255 || length >= E->visibleRows)
                accepted = false;
            if (accepted) {
                const int c = shifted ? UpperW1252(code) : code;
                text.insert(static_cast<size_t>(caret), 1, static_cast<char>(c));
                caret += 1;
                changed = true;
            }
        }
        // The text may have grown or shrunk by one character, and the measuring below needs its
        // present length.
        length = static_cast<int>(text.size());
        // Scrolling: the caret stays inside the shown part.
        if (caret < first)
            first -= 1;
        const float limit = static_cast<float>(E->editWidth) + 0.6347826f;
        // A key field is measured as it is shown, in stars.
        const std::string shown = E->secret ? std::string(text.size(), '*') : text;
        // A negative count would turn into a huge size_t and measure the whole rest of the text,
        // so it is raised to 0.
        const auto width = [&](int from, int count) {
            return app.TextWidth(shown.substr(static_cast<size_t>(from), static_cast<size_t>(std::max(0, count))));
        };
        // When the caret lies past the right edge, the smallest start that brings it back into
        // view is searched from 0. With characters 1 wide, an editWidth of 10 and the caret at 15,
        // the start becomes 5: from 4 the width would be 11, above the limit of about 10.63.
        if (width(first, caret - first) > limit) {
            first = 0;
            while (first < caret && !(width(first, caret - first) < limit))
                first += 1;
        }
        // Counts down to the longest run from the first shown character that fits. The substring
        // ends with the text, so this count can be larger than the number of characters left
        // there.
        int visible = length;
        while (visible > 0 && width(first, visible) > limit)
            visible -= 1;
        // The changed text, caret and scroll position.
        if (changed)
            app.SetElementText(d, e, 0, text);
        // The element is looked up again because SetElementText ran in between; the earlier
        // pointer is not relied on.
        E = app.Element(d, e);
        if (E) {
            E->SelIndex = static_cast<int16_t>(caret);
            E->TopIndex = static_cast<int16_t>(first);
            E->visibleChars = static_cast<int16_t>(std::min(visible, 32767));
        }
    }
    // The event follows every call, also when the text stayed the same or the element is no edit
    // field, so a listener cannot take it as proof of a change.
    app.Raise(evEditChanged, code);
}

}  // namespace

void TQLXApplication::EditKey(int dialog, int element, bool shifted, int character) {
    EditFieldKey(*this, dialog, element, shifted, character, EditInput::Character);
}

void TQLXApplication::EditCommand(int dialog, int element, bool shifted, int key) {
    EditFieldKey(*this, dialog, element, shifted, key, EditInput::Command);
}
