// The display's modes as the system lists them, replaceable by a fixed list in tests.
#ifndef ZZ_PLATFORM_DISPLAYMODES_H
#define ZZ_PLATFORM_DISPLAYMODES_H

#include <functional>
#include <vector>

namespace plat {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bits = 0;  // colour depth as the desktop settings name it: 16, 24 or 32
    bool operator==(const DisplayMode&) const = default;
};

struct DisplayModeList {
    // The first display's modes in the system's order, refresh-rate variants included, so one
    // size and depth may come several times.
    std::vector<DisplayMode> modes;
    DisplayMode desktop;  // all zero when unknown
};

// A driver that lists no real mode (the offscreen one) yields the desktop mode as its only mode.
// When the video system is not running it is started for the question only if mayStartVideo is
// set; otherwise, or when it cannot start, both are empty.
DisplayModeList EnumerateDisplayModes(bool mayStartVideo);

// Replaces the enumeration; an empty function returns to the real one.
void SetDisplayModeSource(std::function<DisplayModeList()> source);

}  // namespace plat

#endif
