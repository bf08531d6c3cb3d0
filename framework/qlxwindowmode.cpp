// Full screen at a display mode and back, the window's size from the graphics dialog, and the
// resize rules: the window's aspect is classified into one of the aspect modes, kept there and
// kept on the screen.
//
// The GL context is kept through every switch (SDL keeps it when the window goes into full screen
// and back), so the textures survive; each switch sets the fixed GL state and the view again.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "framework/qlxservices.h"
#include "platform/window.h"

namespace {

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// Raised inside the switch; its text goes into the player's message.
class EDisplaySwitchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

void TQLXApplication::GetWindowPlace(int& left, int& top) const {
    if (withDisplay && plat::HasWindow()) {
        plat::GetWindowPos(left, top);
    } else {
        left = input.windowLeft;
        top = input.windowTop;
    }
}

void TQLXApplication::MoveWindowTo(int left, int top) {
    input.windowLeft = left;
    input.windowTop = top;
    if (withDisplay && plat::HasWindow()) plat::SetWindowPos(left, top);
}

void TQLXApplication::SizeWindow(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    // In full screen the window has the mode's size; a new size there would change the mode.
    if (withDisplay && plat::HasWindow() && !fullScreenFlag) plat::SetClientSize(width, height);
}

void TQLXApplication::ShowGraphicsListEntry(int element, int entry) {
    const int g = input.graphicsDialog;
    TQLXElement* list = Element(g, element);
    if (!list || entry < 1 || entry > list->Stringscount) return;
    SetTopIndex(g, element, entry);
    list->caption = GetListString(g, element, entry).substr(0, kInlineTextLength);
}

void TQLXApplication::ChooseDisplayRadio(bool fullScreen) {
    const int g = input.graphicsDialog;
    const TQLXOptionElements& el = options.elements;
    if (!Dialog(g)) return;
    const int chosen = fullScreen ? el.fullRadio : el.windowRadio;
    for (int r : {el.windowRadio, el.fullRadio}) {
        SetChecked(g, r, r == chosen);
        SetLinkedEnabled(g, r, r == chosen);
    }
}

bool TQLXApplication::SwitchToFullScreen(int mode, bool reload) {
    tFullScreen& fs = displayChoices.fullScreen;
    ApplyOptions(false);
    if (mode == -1) mode = options.fullScreenIndex;
    if (state != qsQuit) state = qsDisplayInit;
    bool failed = false;
    std::string why;
    try {
        const plat::DisplayMode& target = fs.Mode(mode);
        const int width = target.width, height = target.height;
        // The depth is the selected mode's.
        const int bits = fs.Mode(options.fullScreenIndex).bits;
        if (fs.IsFullScreen()) fs.Restore();
        MoveWindowTo(0, 0);
        SizeWindow(width, height);
        if (!colourDepthFailure) {
            if (!fs.SwitchTo(tFullScreen::MakeMode(width, height, bits), true)) {
                char text[96];
                std::snprintf(text, sizeof text, "Could not change screen resolution to %d x %d", width, height);
                throw EDisplaySwitchError(text);
            }
            fullScreenFlag = 1;
            plat::ShowWindow();
            plat::RaiseWindow();
            windowWidth = width;
            windowHeight = height;
            if (withDisplay) InitGLContext(width, height);
            windowWidth = width;
            windowHeight = height;
            SetView(width, height);
            options.detailCodeInForce = options.detailCode;
        } else {
            fullScreenFlag = 0;
        }
    } catch (const std::exception& e) {
        failed = true;
        why = e.what();
    }
    if (failed) {
        fullScreenFlag = 0;
        if (!reload) return false;
        // Back to an 800 x 600 window setting, kept for the next start, and the program ends.
        const TQLXOptionElements& el = options.elements;
        options.fullScreen = 0;
        options.windowSizeIndex = 4;
        ChooseDisplayRadio(false);
        ShowGraphicsListEntry(el.windowList, 4);
        SizeWindow(640, 480);
        ShowWindowSize(640, 480);
        SaveOptionFiles();
        MessageText("Could not change screen resolution.\rError message: " + why + " Error No.:0\rScreen resolution has been reset.",
                    Title, false);
        errorFlag = 1;
        state = qsQuit;
        CloseForm();
        return false;
    }
    if (reload && !colourDepthFailure) {
        // The context was kept, so the textures are still there; only the cursor comes back.
        plat::ShowCursor(true);
        if (state != qsQuit) state = qsRunning;
        UpdateWindowButtons();
    }
    return fullScreenFlag != 0;
}

void TQLXApplication::SetWindowMode() {
    ApplyOptions(false);
    ApplyOptions(false);
    const int index = std::clamp(options.windowSizeIndex, 1, kWindowSizeCount);
    int height = kWindowSizes[index - 1].height;
    if (height < 200) height = 480;
    int width = kWindowSizes[index - 1].width;
    int sw = 0, sh = 0;
    plat::GetScreenSize(sw, sh);
    if (sw > 0 && sw < width) {
        const double aspect = static_cast<double>(width) / height;
        width = sw;
        height = Round(width / aspect);
    }
    options.windowWidth = width;
    options.windowHeight = height;
    int left = 0, top = 0;
    GetWindowPlace(left, top);
    if (width + left > sw) MoveWindowTo(0, top);
    tFullScreen& fs = displayChoices.fullScreen;
    if (fullScreenFlag || fs.IsFullScreen()) {
        fs.Restore();
        fullScreenFlag = 0;
        // The same context: its fixed state and view again for the window.
        if (withDisplay) InitGLContext(width, height);
    }
    height = FitWindowHeight(height);
    if (state != qsQuit) state = qsDisplayInit;
    SizeWindow(width, height);
    if (state != qsQuit) state = qsRunning;
    ResizeHook();
    UpdateWindowButtons();
    options.detailCodeInForce = options.detailCode;
}

int TQLXApplication::FitWindowHeight(int h) {
    const int g = input.graphicsDialog;
    for (;;) {
        int left = 0, top = 0, sw = 0, sh = 0;
        GetWindowPlace(left, top);
        plat::GetScreenSize(sw, sh);
        if (h + top <= sh) return h;
        MoveWindowTo(0, 0);
        if (h > sh) {
            // The first window size is the smallest there is: a screen lower than it keeps it.
            if (options.windowSizeIndex <= 1) return h;
            options.windowSizeIndex = std::min(options.windowSizeIndex, kWindowSizeCount) - 1;
            if (Dialog(g)) ShowGraphicsListEntry(options.elements.windowList, options.windowSizeIndex);
            options.windowHeight = kWindowSizes[options.windowSizeIndex - 1].height;
        }
        h = options.windowHeight;
    }
}

void TQLXApplication::LeaveDisplay() {
    state = qsRunning;
    windowWidth = 1;
    ResizeHook();
    tFullScreen& fs = displayChoices.fullScreen;
    if (fs.IsFullScreen()) fs.Restore();
    fullScreenFlag = 0;
    windowWidth = 1;
    windowHeight = 1;
    ResizeHook();
    state = qsQuit;
}

void TQLXApplication::UpdateWindowButtons() {
    const int o = dlg.overlayDialog;
    if (!Dialog(o)) return;
    // Minimise and move only in a window; the resize corner never (the window's frame resizes).
    SetVisible(o, 2, !fullScreenFlag);
    SetVisible(o, 3, !fullScreenFlag);
    SetVisible(o, 4, false);
}

void TQLXApplication::ClampWindowSize() {
    if (fullScreenFlag) return;
    int width = windowWidth, height = windowHeight, sw = 0, sh = 0;
    plat::GetScreenSize(sw, sh);
    if (width < 400) width = 400;
    if (height < 300) height = 300;
    if (sh > 0 && height > sh) {
        height = sh;
        width = Round(height * static_cast<double>(windowAspect));
    }
    windowWidth = width;
    windowHeight = height;
}

void TQLXApplication::ResizeHook() {
    MarkChanged();
    ClampWindowSize();
    const double w = windowWidth, h = windowHeight;
    const double r = h / w;
    const double d43 = std::fabs(r - 0.75), d169 = std::fabs(r - 0.5625), dW = std::fabs(r - 0.5859375),
                 d1610 = std::fabs(r - 0.625), d54 = std::fabs(r - 0.8);
    // The aspect mode: 0 4:3, 1 16:10, 2 16:9, 3 5:4, 4 free, 5 free with the fixed wide aspect.
    if (dW <= 0.06 || d1610 <= 0.06 || d169 <= 0.06 || d43 <= 0.06) {
        if (dW < d1610 && dW < d169) {
            aspectMode = 5;
            windowAspect = 1.7066667f;
        } else if (d54 < d1610 && d54 < d43 && d54 < d169) {
            aspectMode = 3;
            windowAspect = 1.25f;
        } else if (d43 < d1610 && d43 < d169) {
            aspectMode = 0;
            windowAspect = 1.3333334f;
        } else if (d1610 <= d169) {
            aspectMode = 1;
            windowAspect = 1.6f;
        } else {
            aspectMode = 2;
            windowAspect = 1.7777778f;
        }
    } else {
        aspectMode = 4;
        windowAspect = static_cast<float>(std::clamp(w / h, 1.25, 2.0));
    }
    // The layout offsets the table view and the loading screen read. The free mode's follow the
    // aspect the view takes from this size, which is the window aspect just found.
    int o1 = 2, o2 = 1, o3 = 0;
    switch (aspectMode) {
    case 5:
        o1 = 115, o2 = 89, o3 = -25;
        break;
    case 4: {
        const double a = windowAspect;
        o1 = Round(a * 78.75 * 2.4 - 140);
        o2 = Round(a * 61.875 * 2.4 - 110);
        o3 = Round(a * -16.875 * 2.4 + 30);
        break;
    }
    case 2:
        o1 = 140, o2 = 110, o3 = -30;
        break;
    case 1:
        o1 = 90, o2 = 68, o3 = -20;
        break;
    default:
        break;
    }
    layoutOffset[0] = o1;
    layoutOffset[1] = o2;
    layoutOffset[2] = o3;
    if (state != qsRunning) return;
    // Refit: the window takes its aspect, halfway between the asked width and height.
    state = qsDisplayInit;
    const double aspect = windowAspect;
    int height = Round((windowHeight + windowWidth / aspect) / 2);
    int width = Round(height * aspect);
    int left = 0, top = 0, sw = 0, sh = 0;
    GetWindowPlace(left, top);
    plat::GetScreenSize(sw, sh);
    if (left + width > sw - 30 || top + height > sh - 30) {
        if (sw - (left + width) < 10) width = sw - left;
        if (sh - (top + height) < 10) height = sh - top;
        width = std::min(sw, width);
        height = Round(std::min(width / aspect, static_cast<double>(sh)));
        width = Round(height * aspect);
    }
    windowWidth = width;
    windowHeight = height;
    ClampWindowSize();
    state = qsRunning;
    SizeWindow(windowWidth, windowHeight);
    SetView(windowWidth, windowHeight);
    options.windowWidth = windowWidth;
    options.windowHeight = windowHeight;
    ShowWindowSize(windowWidth, windowHeight);
}
