// Text width and fitting to the screen aspect.
#include "framework/qlxaspect.h"

#include <cmath>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"

namespace {
int32_t Round(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
}  // namespace

float TQLXApplication::AspectFactor() const { return static_cast<float>(aspectValue / 4.0 * 3.0); }

bool TQLXApplication::StretchesGui() const {
    return aspectMode == 1 || aspectMode == 2 || aspectMode == 4 || aspectMode == 5;
}

float TQLXApplication::GuiFontScale() const {
    if (!StretchesGui() || gui.guiViewport) return fontScale;
    // The 4:3 layout is stretched over a wider viewport: its glyphs are drawn narrower by the same
    // ratio, so that they keep their shape.
    return static_cast<float>(fontScale / 0.75 / aspectValue * 0.98);
}

float TQLXApplication::TextWidth(const std::string& text, bool corrected) const {
    // Layout units stretch with the viewport just as the glyphs do, so a text is as many layout
    // units wide at every screen shape: measured at the font scale the dialogs are drawn with,
    // whether or not their drawing is under way.
    const double w = MeasureText(text, false, GuiFontScale());
    return static_cast<float>(corrected ? w : w * 0.75);
}

float TQLXApplication::DesignRatio() const {
    // Texts are measured at the font scale of the screen's shape from the moment the window has
    // it, also while the dialogs are still being built at start-up: a wide window's narrower
    // measure is turned into the design's units then too. Fitted against the design's room with
    // the narrow measure, a title built in a wide window came out a third too wide for its box.
    return StretchesGui() ? static_cast<float>(1.3333333333333333 / aspectValue) : 1.0f;
}

float TQLXApplication::DesignTextWidth(const std::string& text, bool corrected) const {
    return TextWidth(text, corrected) / DesignRatio();
}

float TQLXApplication::SelectByAspect(float value169, float value1610, float value43) const {
    if (aspectMode == 5) return (value169 + value1610) / 2;
    if (aspectMode == 4) {
        const double v = value169;
        return static_cast<float>((v / 1.7777777777777777 * aspectValue * 2 - v) / 2);
    }
    if (aspectMode == 2) return value169;
    if (aspectMode == 1) return value1610;
    return value43;
}

bool IsLeftAspectDialog(int32_t designX, int32_t designWidth, bool keepWidth) {
    return !keepWidth && designX <= 20 && designX + designWidth * 0.5 < 300;
}

TAspectBox FitDialogBox(int32_t designX, int32_t designWidth, int32_t currentWidth, double aspect, bool keepWidth,
                        bool messageDialog) {
    const double r = 1.3333333333333333 / aspect;
    TAspectBox box{designX, currentWidth};
    if (IsLeftAspectDialog(designX, designWidth, keepWidth)) {
        box.width = Round(designWidth * r * 1.1);
    } else if (!keepWidth && designX >= 20 && designX + designWidth * 0.5 > 500) {
        if (messageDialog) {
            box.width = Round(designWidth * r);
            box.x = 807 - box.width;
        } else {
            box.x = currentWidth + designX - Round(designWidth * r * 1.1);
        }
    } else {
        box.width = Round(designWidth * r);
        box.x = Round(400 - box.width * 0.505);
    }
    return box;
}

TAspectBox FitElementBox(int32_t designX, int32_t fitWidth, int32_t currentWidth, double aspect, bool keepRightEdge,
                         bool leftDialog, bool isLabel, bool isImageButton) {
    const double r = 1.3333333333333333 / aspect;
    TAspectBox box{designX, currentWidth};
    if (keepRightEdge)
        box.x = designX + Round(fitWidth - fitWidth * r);
    else
        box.x = Round(r * designX * (leftDialog ? 1.05 : 1.0));
    if (!isLabel) box.width = Round(fitWidth * r * (leftDialog && !isImageButton ? 1.05 : 1.0));
    return box;
}

void TQLXApplication::FitElementText(int dialog, int element, int mode, float startScale, float minScale) {
    if (mode >= 2) return;
    TQLXElement* el = Element(dialog, element);
    if (!el) return;
    // Captions are fitted as they are drawn, whatever font was current: a button's in the button
    // font at its own scale (a leading "!" only centres it), a dialog title in the title font
    // 1.3 times larger, any other text in the dialog font. Measured in the dialog font at 17 units
    // a width unit, a button's caption came out wider than its button.
    TQLXFontTables& ft = QLXFonts();
    const int previous = ft.CurrentFont;
    std::string text = GetElementText(dialog, element);
    if (text.empty()) text = "0";
    const bool button = el->kind == ekButton;
    const bool title = el->kind == ekLabel && el->TopIndex == 1;
    ft.CurrentFont = button ? 3 : title ? 0 : 2;
    if (button && text[0] == '!') text.erase(0, 1);
    if (title && text[0] != '!') text.insert(text.begin(), '!');
    // A button's caption is centred a few units left of the button's middle: it keeps 12 units from
    // either edge.
    // Before the design's widths are stored (as a dialog is built) the element's own width is its room.
    const float room = static_cast<float>(el->fitWidth > 0 ? el->fitWidth : el->width) - (button ? 24 : 0);
    float scale = startScale;
    // The room is the design's width: the line is measured in the design's units too.
    while (!text.empty() && LineWidth(text, scale) / DesignRatio() > room && scale > minScale) scale -= 0.03f;
    el->textScale = scale;
    ft.CurrentFont = previous;
}

void TQLXApplication::FitDialogsToAspect(bool store, int dialog, bool keepWidth) {
    const int first = dialog < 0 ? 1 : dialog;
    const int last = dialog < 0 ? dlg.count : dialog;
    if (first < 1 || last > dlg.count) return;
    if (store) {
        designStored = 1;
        for (int d = first; d <= last; ++d) {
            TQLXDialog& dl = dlg.list[static_cast<size_t>(d)];
            dl.designX = dl.x;
            dl.designWidth = dl.width;
            for (int e = 1; e <= kMaxElements; ++e) {
                TQLXElement& el = dl.El(e);
                el.designX = el.x;
                el.fitWidth = el.width;
            }
        }
    }
    if (!designStored) return;
    const bool plain = aspectMode == 0 || aspectMode == 3;  // 4:3 and 5:4 show the design as it is
    for (int d = first; d <= last; ++d) {
        TQLXDialog& dl = dlg.list[static_cast<size_t>(d)];
        // The window buttons' overlay and the first panel are layers over the whole screen: they
        // keep spanning it, so that the buttons they hold at the right edge stay there. Narrowed
        // and centred like a window, they pushed those buttons off a wide screen.
        const bool screenLayer = d == dlg.overlayDialog || d == dlg.firstPanel;
        if (plain || screenLayer) {
            dl.x = static_cast<int16_t>(dl.designX);
            dl.width = static_cast<int16_t>(dl.designWidth);
        } else {
            const TAspectBox box = FitDialogBox(dl.designX, dl.designWidth, dl.width, aspectValue, keepWidth,
                                                d == dlg.messageDialog);
            dl.x = static_cast<int16_t>(box.x);
            dl.width = static_cast<int16_t>(box.width);
        }
        const bool left = IsLeftAspectDialog(dl.designX, dl.designWidth, keepWidth);
        const bool keepRight = d >= 1 && d <= 6 && d != dlg.messageDialog;
        for (int e = 1; e <= kMaxElements; ++e) {
            TQLXElement& el = dl.El(e);
            if (plain) {
                el.x = static_cast<int16_t>(el.designX);
                if (el.kind != ekLabel) el.width = static_cast<int16_t>(el.fitWidth);
                continue;
            }
            const TAspectBox box = FitElementBox(el.designX, el.fitWidth, el.width, aspectValue, keepRight, left,
                                                 el.kind == ekLabel, el.kind == ekImageButton);
            el.x = static_cast<int16_t>(box.x);
            el.width = static_cast<int16_t>(box.width);
        }
    }
    if (dialog < 0) Raise(evLayoutChanged, 0);
}
