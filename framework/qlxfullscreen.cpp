/*
 * Keeps the usable display modes and moves the window into and out of full screen. Create has to
 * fill the mode list first, because SwitchTo accepts only modes found in it. SwitchTo remembers
 * the window's position and size, and Restore puts them back; Destroy restores before it drops the
 * list.
 */
#include "framework/qlxfullscreen.h"

#include <cstdio>

#include "framework/qlxerrors.h"
#include "platform/window.h"

const TQLXWindowSize kWindowSizes[kWindowSizeCount] = {
    {640, 480},  {720, 540},   {720, 576},   {800, 600},   {900, 675},   {960, 600},  {1024, 576},
    {1024, 600}, {1024, 768},  {1024, 800},  {1152, 720},  {1152, 864},  {1200, 900}, {1280, 720},
    {1280, 768}, {1280, 800},  {1280, 960},  {1280, 1024}, {1366, 768},  {1440, 900}, {1440, 1080},
    {1600, 900}, {1600, 1000}, {1680, 1050}, {1600, 1200}, {1920, 1080}, {1920, 1200}};

std::vector<plat::DisplayMode> FilterDisplayModes(const std::vector<plat::DisplayMode>& modes) {
    std::vector<plat::DisplayMode> kept;
    for (const plat::DisplayMode& m : modes) {
        if (m.width == 0 || m.width > 4000 || m.width < 512)
            continue;
        if (m.bits != 16 && m.bits != 32)
            continue;
        // Compares with the last kept mode only, so repeats are removed just where nothing else
        // was kept between them.
        if (!kept.empty() && kept.back() == m)
            continue;
        kept.push_back(m);
    }
    return kept;
}

std::string DisplayModeText(const plat::DisplayMode& mode, bool withUnit) {
    char text[64];
    std::snprintf(text, sizeof text, withUnit ? "%d x %d, %d Bit" : "%d x %d, %d", mode.width, mode.height, mode.bits);
    return text;
}

void tFullScreen::Create(bool mayStartVideo) {
    fullScreen_ = 0;
    const plat::DisplayModeList list = plat::EnumerateDisplayModes(mayStartVideo);
    modes_ = FilterDisplayModes(list.modes);
    desktop_ = list.desktop;
}

// Indexes run from 1 to Count(), which leaves 0 free as IndexOfMode's answer for "not found".
const plat::DisplayMode& tFullScreen::Mode(int index) const {
    if (index < 1 || index > Count())
        throw ERangeError();
    return modes_[static_cast<size_t>(index - 1)];
}

int tFullScreen::IndexOfMode(int width, int height, int bits) const {
    for (int i = 1; i <= Count(); ++i)
        if (Mode(i) == plat::DisplayMode{width, height, bits})
            return i;
    return 0;
}

bool tFullScreen::HasMode(const plat::DisplayMode& mode, int& position) const {
    position = IndexOfMode(mode.width, mode.height, mode.bits);
    return position != 0;
}

bool tFullScreen::SwitchTo(const plat::DisplayMode& mode, bool hideCursor) {
    int position = 0;
    if (!HasMode(mode, position)) {
        plat::Beep();
        return false;
    }
    // Saved only when coming from a window; changing from one full-screen mode to another must not
    // overwrite the window's geometry.
    if (!fullScreen_) {
        plat::GetWindowPos(savedLeft_, savedTop_);
        plat::GetClientSize(savedWidth_, savedHeight_);
    }
    const bool done = plat::EnterFullScreen({mode.width, mode.height, mode.bits});
    if (!done) {
        fullScreen_ = 0;
        return false;
    }
    if (hideCursor) plat::ShowCursor(false);
    fullScreen_ = 1;
    return true;
}

void tFullScreen::Restore() {
    // Makes repeated calls harmless, and Destroy can call this without checking the state.
    if (!fullScreen_) return;
    plat::LeaveFullScreen();
    // The size is set before the position, and a saved size of zero is skipped.
    if (savedWidth_ > 0 && savedHeight_ > 0) plat::SetClientSize(savedWidth_, savedHeight_);
    plat::SetWindowPos(savedLeft_, savedTop_);
    plat::ShowWindow();
    plat::RaiseWindow();
    plat::ShowCursor(true);
    fullScreen_ = 0;
}

void tFullScreen::Destroy() {
    Restore();
    modes_.clear();
}
