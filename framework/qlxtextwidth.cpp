// Text measuring and fitting. Until the bitmap fonts exist every visible character counts the
// same; the fonts replace the body of TextWidth with the measured width.
#include "framework/qlxapp.h"

namespace {
// About the width of an average glyph of the dialog font, in text-width units.
constexpr float kStandInCharWidth = 0.85f;
}  // namespace

float TQLXApplication::TextWidth(const std::string& text, bool corrected) const {
    float w = 0;
    for (unsigned char c : text)
        if (c >= 32)
            w += kStandInCharWidth;
    if (corrected) {
        w /= 0.75f;
        if (aspectMode == 5)
            w *= 0.5859375f;
        else if (windowWidth > 0)
            w *= static_cast<float>(windowHeight) / static_cast<float>(windowWidth);
        if (aspectMode == 2)
            w = w / 0.75f * 0.5625f;
        if (aspectMode == 1)
            w = w / 0.75f * 0.625f;
    }
    return w;
}

void TQLXApplication::FitElementText(int dialog, int element, int mode, float startScale, float minScale) {
    if (mode >= 2)
        return;
    TQLXElement* el = Element(dialog, element);
    if (!el)
        return;
    const float aspect = static_cast<float>(aspectValue / 4 * 3);
    std::string text = GetElementText(dialog, element);
    if (text.empty())
        text = "0";
    float scale = startScale;
    while (TextWidth(text, false) * scale * 17 / aspect > el->fitWidth / aspect && scale > minScale)
        scale -= 0.03f;
    el->textScale = scale;
}
