// The display modes offered for full screen and the fixed list of window sizes that the
// graphics dialog offers beside them.
#ifndef ZZ_FRAMEWORK_QLXFULLSCREEN_H
#define ZZ_FRAMEWORK_QLXFULLSCREEN_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/displaymodes.h"

struct TQLXWindowSize {
    int width, height;
};

// The window sizes, numbered 1..27 in this order by the graphics dialog and the option files.
constexpr int kWindowSizeCount = 27;
extern const TQLXWindowSize kWindowSizes[kWindowSizeCount];

// The modes the program can show: 512 to 4000 pixels wide, 16 or 32 bits, and a mode equal to
// the one kept just before it is dropped, since the system lists refresh-rate variants side by
// side. The order stays the system's.
std::vector<plat::DisplayMode> FilterDisplayModes(const std::vector<plat::DisplayMode>& modes);

// "1024 x 768, 32 Bit" as the player reads it; without the unit as the list is first built.
std::string DisplayModeText(const plat::DisplayMode& mode, bool withUnit);

class tFullScreen {
public:
    // Asks the system for its modes; a headless application (mayStartVideo false) finds none
    // unless a test has replaced the enumeration.
    void Create(bool mayStartVideo);
    int Count() const { return static_cast<int>(modes_.size()); }
    // Entry 1..Count; anything else raises ERangeError.
    const plat::DisplayMode& Mode(int index) const;
    // Position of the mode in the list, 0 when absent.
    int IndexOfMode(int width, int height, int bits) const;
    // The mode the desktop runs in, as the system gave it (it need not be in the list).
    const plat::DisplayMode& Desktop() const { return desktop_; }
    // Whether the mode is listed, and where (0 when not).
    bool HasMode(const plat::DisplayMode& mode, int& position) const;
    static plat::DisplayMode MakeMode(int width, int height, int bits) { return {width, height, bits}; }
    // Full screen at a listed mode; the window's place and size are kept for the way back. A mode
    // that is not listed beeps and answers false.
    bool SwitchTo(const plat::DisplayMode& mode, bool hideCursor);
    // Back to the desktop's mode: the window returns to its place and size, on top, with the cursor.
    void Restore();
    // At the end: the desktop's mode back when still in full screen, then the list goes.
    void Destroy();
    bool IsFullScreen() const { return fullScreen_ != 0; }

private:
    std::vector<plat::DisplayMode> modes_;
    plat::DisplayMode desktop_;
    uint8_t fullScreen_ = 0;
    // The window rectangle before full screen (left, top, width, height).
    int savedLeft_ = 0, savedTop_ = 0, savedWidth_ = 0, savedHeight_ = 0;
};

// The display choices of the graphics dialog: the modes and the element numbers of its two lists.
struct TQLXDisplayChoices {
    tFullScreen fullScreen;
    int32_t windowSizeList = 0;
    int32_t displayModeList = 0;
};

#endif
