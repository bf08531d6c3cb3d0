// Creating dialogs and elements, with each element kind's defaults and composite parts.
#include <cmath>

#include "framework/qlxapp.h"

namespace {

// Guards the narrowing casts to int16_t further down; a value such as 40000 would otherwise be
// stored as a negative position. It takes a long so that the result of std::lround can be tested
// before it is narrowed.
bool Fits16(long v) {
    return v >= -32768 && v <= 32767;
}
// Rounds by the current floating-point mode, by default halves to the even neighbour: 2.5 gives 2
// and 3.5 gives 4.
int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Entries of the string container that each kind reserves.
int BlockSizeOfKind(int kind) {
    switch (kind) {
        case ekLabel:
            return 2;
        case ekTextHolder:
            return 4;
        case ekListBox:
        case ekDragArea:
        case ekSpinnerList:
            return 200;
        case ekMultiColumnList:
        case ekPlain16:
            return 2000;
        default:
            return 1;
    }
}

}  // namespace

// Answers the new dialog's number, or 0 when a value does not fit 16 bits. The new dialog also
// becomes the current one, which is where CreateElement and CreateRawElement put what they make,
// so a dialog's elements have to be created before the next dialog is. The unnamed string argument
// is ignored.
int TQLXApplication::CreateDialog(int x, int y, int width, int height, bool activeOnly, const std::string& name,
                                  bool glowFrame, int border, const std::string&, float scale) {
    // Tested before the count changes, so a refused dialog leaves the list and the current dialog
    // as they were.
    if (!Fits16(x) || !Fits16(y) || !Fits16(width) || !Fits16(height) || !Fits16(border)) {
        LogDialogFault("dialog \"" + name + "\" has a position or size out of range");
        return 0;
    }
    dlg.count += 1;
    const int n = dlg.count;
    dlg.current = n;
    // The slot is appended at the back but addressed as n below, so the list must hold one entry
    // more than the count: the unused slot 0 plus dialogs 1 to count.
    dlg.list.emplace_back();
    TQLXDialog& d = dlg.list[static_cast<size_t>(n)];
    d.exists = 1;
    d.visible = 0;
    d.elementCount = 0;
    d.x = static_cast<int16_t>(x);
    d.y = static_cast<int16_t>(y);
    d.width = static_cast<int16_t>(width);
    d.height = static_cast<int16_t>(height);
    for (int i = 0; i < 4; ++i)
        d.colour[i] = dlg.dialogColour[i];
    d.editElement = d.inputElement = d.rememberedFocus = 0;
    d.activeOnly = activeOnly ? 1 : 0;
    d.dialogBelow = -1;
    // Cut to the 100 characters that the name field of a saved dialog record can hold.
    d.name = name.size() > static_cast<size_t>(kDialogNameLength) ? name.substr(0, kDialogNameLength) : name;
    d.glowFrame = glowFrame ? 1 : 0;
    d.border = static_cast<int16_t>(border);
    d.keepOpen = 0;
    // A named dialog gets its title as element 1; an empty name, "h" or a leading '#' gives none.
    // The empty test comes first because name[0] is read last. Scale 1 puts the title at y 0 with
    // text scale 0.95, scale 2 at y 20 with 1.9.
    if (!name.empty() && name != "h" && name[0] != '#')
        CreateElement(ekLabel, 0, Round((scale - 1) * 20), d.name, width, 32, 1, scale * 0.95f);
    return n;
}

// Answers the number from CreateDialog, or 0 for an unknown kind or a refused dialog, so callers
// must test for 0.
int TQLXApplication::CreateStandardDialog(int kind, const std::string& name) {
    int d = 0;
    switch (kind) {
        case 0:
            d = CreateDialog(300, 80, 220, 410, true, name, true, 0, "", 1);
            break;
        case 1:
        case 2:
            d = CreateDialog(85, 38, 640, 530, true, name, true, 0, "", 1);
            break;
        case 3:
            d = CreateDialog(260, 80, 300, 450, true, name, false, 10, "", 2);
            // The title exists only if the name called for one. Without this test El(1) would
            // change an unused slot of a dialog that has no elements yet.
            if (d && Dialog(d)->elementCount >= 1) {
                TQLXElement& title = Dialog(d)->El(1);
                title.y = 0;
                title.fitWidth = 225;
                FitElementText(d, 1, 0, 2.2f, 1.7f);
            }
            break;
        default:
            LogDialogFault("standard dialog kind " + std::to_string(kind) + " does not exist");
            return 0;
    }
    return d;
}

// Adds an element to the current dialog and answers its number there, or 0 if it was refused. The
// meaning of param depends on the kind: relief for buttons, maximum length for edit fields,
// columns for drag areas and multi-column lists, tab width for tab controls. Composite kinds call
// this method again for their parts, which use up element numbers too.
int TQLXApplication::CreateElement(int kind, int x, int y, const std::string& caption, int width, int height,
                                   float param, float textScale) {
    const int dn = dlg.current;
    TQLXDialog* d = Dialog(dn);
    if (!d)
        return 0;
    if (d->elementCount >= kMaxElements) {
        LogDialogFault("dialog " + std::to_string(dn) + " has 138 elements already; \"" + caption + "\" is left out");
        return 0;
    }
    // Sizes are held in 32 bits but must still fit 16, because some kinds copy the height, or a
    // figure derived from a size, into 16-bit fields.
    if (kind < 0 || kind > ekTabControl || !Fits16(x) || !Fits16(y) || !Fits16(width) || !Fits16(height)) {
        LogDialogFault("element \"" + caption + "\" of dialog " + std::to_string(dn) + " is out of range");
        return 0;
    }
    // The maximum length ends up in the 16-bit visibleRows. It is checked before the element is
    // counted, so a refusal leaves no half-made element behind.
    if (kind == ekEdit && !Fits16(std::lround(param))) {
        LogDialogFault("edit field \"" + caption + "\" has a maximum length out of range");
        return 0;
    }
    d->elementCount += 1;
    const int e = d->elementCount;
    TQLXElement& el = d->El(e);
    // Resets the slot, so whatever the chosen kind does not set below starts from the struct's
    // defaults.
    el = TQLXElement{};
    el.kind = static_cast<uint8_t>(kind);
    const int block = BlockSizeOfKind(kind);
    el.textBlock = ReserveStrings(block);
    el.blockSize = static_cast<int16_t>(block);
    el.pairedTexts = caption == "highlight" ? 1 : 0;
    el.x = static_cast<int16_t>(x);
    el.y = static_cast<int16_t>(y);
    el.enabled = 1;
    el.visible = 1;
    el.relief = 0.05f;
    el.scrollOffset = -100;
    el.textScale = textScale;
    // Shown and target agree and alpha is full, so the element starts out visible instead of
    // fading in.
    el.fade.shown = el.fade.target = 1;
    el.fade.alpha = 1;
    SetElementText(dn, e, 0, caption);

    // Only -1 asks for the default; 0 is kept as a real size.
    const auto given = [](int v, int fallback) { return v == -1 ? fallback : v; };
    switch (kind) {
        case ekButton:
            el.width = given(width, 140);
            el.height = given(height, 36);
            // Since 0 is what callers pass for "no wish", it keeps the relief of 0.05; a button
            // without relief is asked for with -1.
            if (param != 0)
                el.relief = param == -1 ? 0 : param;
            break;
        case ekLabel:
        case ekTextHolder:
            // The default of 58 is scaled like a given width, so it cannot go through the helper
            // above. With fontScale 1, a width of 100 becomes 122 and -1 becomes 71.
            el.width = Round((width == -1 ? 58 : width) / fontScale * 1.22);
            el.height = given(height, 17);
            el.TopIndex = param == 1 ? 1 : 0;
            el.relief = 0;
            break;
        case ekCheckBox:
            // The width follows the caption and the width argument is ignored: a text width of 10
            // gives 10 * 11.5 + 42 = 157.
            el.width = Round(DesignTextWidth(caption, false) * 11.5 + 42);
            el.height = given(height, 26);
            el.checked = 0;
            el.relief = 0.015f;
            break;
        case ekArrow:
            el.width = 25;
            el.height = 25;
            el.relief = 0.01f;
            break;
        case ekScrollBar:
            el.width = 25;
            el.height = height;
            el.relief = 0.01f;
            break;
        case ekSlider:
            el.width = width;
            el.height = height;
            el.relief = 0.01f;
            break;
        case ekImageButton:
            el.width = given(width, 0);
            // Height 0 makes a square: width 40 with height 0 gives 40 x 40. The variant keeps the
            // argument itself, here 0, not the resulting height.
            el.height = height == 0 ? el.width : height;
            el.variant = static_cast<int16_t>(height);
            if (param != 0)
                el.relief = param == -1 ? 0 : param;
            break;
        case ekEdit:
            el.width = given(width, 200);
            el.height = 26;
            el.relief = 0.015f;
            // Whole steps of 13 units, rounded down: the default width of 200 gives 15.
            el.editWidth = static_cast<int16_t>(el.width / 13);
            el.visibleRows = param == 0 ? 20 : static_cast<int16_t>(Round(param));
            // An edit field is 26 high whatever is passed; its height argument carries the
            // variant, here the allowed characters.
            el.variant = static_cast<int16_t>(height);
            el.SelIndex = el.TopIndex = 0;
            el.visibleChars = el.visibleRows;
            break;
        case ekListBox:
        case ekDragArea:
        case ekMultiColumnList:
        case ekSpinnerList: {
            el.width = given(width, 200);
            el.height = given(height, 128);
            // Smaller type gets lower rows. At the default height of 128, a list box shows 128 /
            // 24 = 5 rows, or 128 / 19 = 6 with a text scale of 0.9 or less.
            el.iconNumber = textScale <= 0.9f ? 19 : 24;
            // A multi-column list draws its rows 24 units apart whatever its type size: it shows as
            // many as fit its height, or the last ones would run past its bottom edge.
            el.visibleRows = kind == ekSpinnerList        ? 1
                             : kind == ekMultiColumnList ? static_cast<int16_t>(el.height / 24)
                                                         : static_cast<int16_t>(el.height / el.iconNumber);
            el.relief = 0.015f;
            el.columns = (kind == ekListBox || kind == ekSpinnerList) ? 1 : static_cast<int16_t>(Round(param));
            break;
        }
        case ekGroupFrame:
        case ekTabControl:
            el.width = given(width, 100);
            el.height = given(height, 100);
            el.TopIndex = param == 1 ? 1 : 0;
            el.relief = 0;
            // Replaces the text scale that the caller passed.
            el.textScale = 1.4f;
            if (kind == ekTabControl) {
                el.visibleRows = 2;
                el.variant = static_cast<int16_t>(Round(param));
            }
            break;
        default:
            break;
    }

    // Composite kinds: their parts follow them and are linked to them, in this order.
    const int X = el.x, Y = el.y, W = el.width, H = el.height;
    if (kind == ekListBox || kind == ekMultiColumnList) {
        // Parts take the numbers right after their list: list 5 gets arrows 6 and 7 and bar 8. For
        // a height of 128 the up arrow covers 2 to 27 below the top, the bar 28 to 98 and the down
        // arrow 101 to 126.
        LinkElement(e, CreateElement(ekArrow, X + W, Y + 2, "Up", -1, -1, 0, 1));
        const int down = CreateElement(ekArrow, X + W, Y + H - 27, "Down", -1, -1, 0, 1);
        // The dialog may have run out of room, in which case the part's number is 0 and there may
        // be no element to mark.
        if (TQLXElement* p = Element(dn, down))
            p->checked = 1;
        LinkElement(e, down);
        LinkElement(e, CreateElement(ekScrollBar, X + W + 2, Y + 28, "UpDown", 25, H - 58, 0, 1));
    } else if (kind == ekSpinnerList) {
        // The caption selects the layout: "HorList2" has arrows level with the text and no slider,
        // "HorList3" has neither arrows nor slider, and other captions get both, 28 units lower.
        const bool list2 = caption == "HorList2", list3 = caption == "HorList3";
        if (!list3) {
            const int arrowY = list2 ? Y : Y + 28;
            LinkElement(e, CreateElement(ekArrow, X + 6, arrowY, "Left", -1, -1, 0, 1));
            const int right = CreateElement(ekArrow, X + W + 6, arrowY, "Right", -1, -1, 0, 1);
            if (TQLXElement* p = Element(dn, right))
                p->checked = 1;
            LinkElement(e, right);
        }
        if (!list2 && !list3) {
            LinkElement(e, CreateElement(ekSlider, X + 34, Y + 28, "LeftRight", W - 30, H + 4, 0, 1));
            // The caption "ListText" is what makes CreateRawElement keep this size; with button
            // kind 0 and another caption it would be 34 x 34.
            LinkElement(e, CreateRawElement(ekImageButton, X + 36, Y, W - 30, H + 4, 0, "ListText"));
        } else {
            LinkElement(e, CreateRawElement(ekImageButton, X + 35, Y, W - 29, 25, 0, "ListText"));
            // A narrow list is moved onto its text button, which was placed from the old X and W:
            // at width 60 both end up 35 units to the right, 31 wide and 25 high.
            if (list3 && W <= 60) {
                TQLXElement& s = Dialog(dn)->El(e);
                s.x = static_cast<int16_t>(s.x + 35);
                s.width -= 29;
                s.height = 25;
            }
        }
    }
    return e;
}

int TQLXApplication::AddElement(int kind, int x, int y, const std::string& caption) {
    return CreateElement(kind, x, y, caption, -1, -1, 0, 1);
}

// A plainer route than CreateElement: it reserves no strings, adds no parts and leaves the fade at
// zero. Kinds other than ekImageButton keep a width and height of 0 until the caller sets them.
int TQLXApplication::CreateRawElement(int kind, int x, int y, int width, int height, int buttonKind,
                                      const std::string& caption) {
    const int dn = dlg.current;
    TQLXDialog* d = Dialog(dn);
    if (!d)
        return 0;
    if (d->elementCount >= kMaxElements) {
        LogDialogFault("dialog " + std::to_string(dn) + " has 138 elements already; \"" + caption + "\" is left out");
        return 0;
    }
    if (kind < 0 || kind > ekTabControl || buttonKind < 0 || buttonKind > 255 || !Fits16(x) || !Fits16(y)) {
        LogDialogFault("element \"" + caption + "\" of dialog " + std::to_string(dn) + " is out of range");
        return 0;
    }
    d->elementCount += 1;
    const int e = d->elementCount;
    TQLXElement& el = d->El(e);
    el = TQLXElement{};
    el.kind = static_cast<uint8_t>(kind);
    el.x = static_cast<int16_t>(x);
    el.y = static_cast<int16_t>(y);
    el.enabled = 1;
    el.visible = 1;
    el.relief = 0.05f;
    el.textScale = 1;
    el.buttonKind = static_cast<uint8_t>(buttonKind);
    SetElementText(dn, e, 0, caption);
    if (kind == ekImageButton) {
        // This test comes first, so an icon button has its fixed size and the help icon even if
        // its caption is "ListText".
        if (buttonKind == bkIconButton) {
            el.width = el.height = 34;
            el.relief = 0.01f;
            el.textScale *= 1.35f;
            el.variant = dlg.helpIcon;
        } else if (buttonKind == 7) {
            el.width = width;
            el.height = height;
            el.relief = 0.0001f;
        } else if (buttonKind == 2 || caption == "ListText") {
            el.width = width;
            el.height = height;
            el.relief = 0.01f;
            el.variant = -1;
        } else {
            el.width = el.height = 34;
            el.relief = 0.005f;
        }
    }
    return e;
}

// Makes the element through CreateElement, then stores the icon's figures in fields that edit
// fields and lists use otherwise: state in editWidth, width in visibleRows, height in SelIndex and
// value in TopIndex.
int TQLXApplication::CreateTabButton(int kind, int x, int y, int width, int height, int buttonKind,
                                     const std::string& caption, const std::string&, int iconState, int iconWidth,
                                     int iconHeight, int iconValue, float textScale) {
    // A tab header is turned into an ordinary button of fixed height, so the kind, button kind and
    // height passed with it have no effect.
    if (buttonKind == bkTabHeader) {
        kind = ekButton;
        buttonKind = 0;
        height = 43;
        textScale *= 1.08f;
    }
    if (!Fits16(iconState) || !Fits16(iconWidth) || !Fits16(iconHeight) || !Fits16(iconValue) || buttonKind < 0 ||
        buttonKind > 255) {
        LogDialogFault("button \"" + caption + "\" has a value out of range");
        return 0;
    }
    // The icon's room is added on the left and the right edge stays put: x 100, width 80 and icon
    // width 20 give x 80 and width 100, still ending at 180.
    const int e = CreateElement(kind, x - iconWidth, y, caption, width + iconWidth, height, 0.04f, 1);
    TQLXElement* el = Element(dlg.current, e);
    if (!e || !el)
        return 0;
    el->editWidth = static_cast<int16_t>(iconState);
    el->visibleRows = static_cast<int16_t>(iconWidth);
    el->SelIndex = static_cast<int16_t>(iconHeight);
    el->TopIndex = static_cast<int16_t>(iconValue);
    el->textScale = textScale;
    el->buttonKind = static_cast<uint8_t>(buttonKind);
    // Decorations give their relief in hundredths through the icon state: 5 becomes 0.05.
    if (buttonKind == bkDecoration)
        el->relief = static_cast<float>(iconState) / 100.0f;
    return e;
}
