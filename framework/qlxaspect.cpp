// Text width and fitting to the screen aspect.
#include "framework/qlxaspect.h"

#include <cmath>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"

namespace {
int32_t Round(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
}  // namespace

float TQLXApplication::AspectFactor() const { return static_cast<float>(aspectValue / 4.0 * 3.0); }

float TQLXApplication::TextWidth(const std::string& text, bool corrected) const {
    double w = MeasureText(text, false);
    if (corrected) w /= 0.75;
    if (aspectMode == 5)
        w *= 0.5859375;
    else
        w *= static_cast<double>(windowHeight > 0 ? windowHeight : 1) / (windowWidth > 0 ? windowWidth : 1);
    if (aspectMode == 2)
        w = w / 0.75 * 0.5625;
    else if (aspectMode == 1)
        w = w / 0.75 * 0.625;
    return static_cast<float>(w);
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

float FitTextScale(float textWidth, float fitWidth, float aspectFactor, float startScale, float minScale) {
    float scale = startScale;
    while (textWidth * scale * 17 / aspectFactor > fitWidth / aspectFactor && scale > minScale) scale -= 0.03f;
    return scale;
}
