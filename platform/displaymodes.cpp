#include "platform/displaymodes.h"

#include <SDL2/SDL.h>

namespace plat {

namespace {

std::function<DisplayModeList()>& Source() {
    static std::function<DisplayModeList()> source;
    return source;
}

// The desktop settings count a padded 24-bit format (four bytes a pixel) as 32 bits and both
// 15- and 16-bit formats as 16, which is what SDL's bytes per pixel give.
DisplayMode FromSDL(const SDL_DisplayMode& m) {
    DisplayMode d;
    d.width = m.w;
    d.height = m.h;
    d.bits = m.format == SDL_PIXELFORMAT_UNKNOWN ? 0 : static_cast<int>(SDL_BYTESPERPIXEL(m.format)) * 8;
    return d;
}

DisplayModeList AskVideo() {
    DisplayModeList list;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0)
        list.desktop = FromSDL(m);
    bool real = false;
    const int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        if (SDL_GetDisplayMode(0, i, &m) != 0)
            break;
        const DisplayMode d = FromSDL(m);
        list.modes.push_back(d);
        if (d.width > 0 && d.height > 0 && d.bits > 0)
            real = true;
    }
    if (!real) {
        list.modes.clear();
        if (list.desktop.width > 0 && list.desktop.height > 0)
            list.modes.push_back(list.desktop);
    }
    return list;
}

}  // namespace

DisplayModeList EnumerateDisplayModes(bool mayStartVideo) {
    if (Source())
        return Source()();
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return AskVideo();
    if (!mayStartVideo)
        return {};
    // Our own handlers decide what SIGINT and SIGTERM do.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return {};
    DisplayModeList list = AskVideo();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return list;
}

void SetDisplayModeSource(std::function<DisplayModeList()> source) {
    Source() = std::move(source);
}

}  // namespace plat
