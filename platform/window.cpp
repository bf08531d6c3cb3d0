/*
 * Owns the program's one SDL window and its OpenGL context, and turns SDL events, events queued by
 * the program and Unix signals into calls of one handler. ProcessPendingEvents makes a full pass
 * over these sources, polling the network first; WaitForEvent may sleep, then makes the same pass.
 * The state lives in file-level variables without a lock, apart from the two atomic flags set by
 * the signal handler, so the calls belong on one thread. Size and position queries have fixed
 * answers while there is no window. Frame pacing joins the swap interval to a sleep on a running
 * schedule.
 */
#include "platform/window.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <atomic>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <deque>
#include <unistd.h>

#include "platform/encoding.h"
#include "platform/keys.h"
#include "platform/netsocket.h"
#include "platform/netudp.h"

namespace plat {

namespace {
SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
std::string gLastError;
// Filled by PushEvent and emptied in the same order by DrainQueued.
std::deque<Event> gQueued;
// A signal can interrupt the program anywhere, so its handler only sets these flags;
// DeliverSignals turns them into events later.
std::atomic<bool> gTerminateSignal{false};
std::atomic<bool> gRaiseSignal{false};
// Guards calls that need SDL's video subsystem but not a window, such as ShowCursor.
bool gVideoUp = false;
// Where a queued mouse event left the cursor; a real motion of the mouse takes over again.
bool gQueuedCursor = false;
int gQueuedX = 0, gQueuedY = 0;

bool gPacing = false;
// When the next frame is due. It moves on by whole periods, so small delays in single frames do
// not add up.
std::chrono::steady_clock::time_point gFrameDue{};

// The interval belongs to the current context, so this runs both after a context is made and when
// pacing is switched.
void ApplySwapInterval() {
    // A driver that cannot swap with the display keeps interval 0; PaceFrame's sleep holds the rate.
    if (gContext && (!gPacing || SDL_GL_SetSwapInterval(1) != 0)) SDL_GL_SetSwapInterval(0);
}

bool OffscreenDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && std::string(d) == "offscreen";
}

// The offscreen and dummy drivers have no event source to block on: SDL would poll their queue
// every millisecond for the whole wait, which costs a resting program a tenth of a core. Their
// queue only holds what this program's own calls put there, so the wait is one sleep.
bool QueueCannotWait() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && (std::string(d) == "offscreen" || std::string(d) == "dummy");
}

bool EnsureVideo() {
    if (gVideoUp) return true;
    // Our own handlers decide what SIGINT and SIGTERM do.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        gLastError = SDL_GetError();
        return false;
    }
    gVideoUp = true;
    return true;
}

// Key events pass 0 for the buttons, so their result carries modifier bits only.
int ShiftFromMods(Uint16 mods, Uint32 buttons) {
    int s = 0;
    if (mods & KMOD_SHIFT) s |= ssShift;
    if (mods & KMOD_ALT) s |= ssAlt;
    if (mods & KMOD_CTRL) s |= ssCtrl;
    if (buttons & SDL_BUTTON_LMASK) s |= ssLeft;
    if (buttons & SDL_BUTTON_RMASK) s |= ssRight;
    if (buttons & SDL_BUTTON_MMASK) s |= ssMiddle;
    return s;
}

// Any button other than right and middle counts as left.
int ButtonFromSDL(Uint8 b) {
    if (b == SDL_BUTTON_RIGHT) return mbRight;
    if (b == SDL_BUTTON_MIDDLE) return mbMiddle;
    return mbLeft;
}

void SignalHandler(int sig) {
    if (sig == SIGUSR1)
        gRaiseSignal = true;
    else
        gTerminateSignal = true;
}

// exchange reads and clears a flag in one step, so a signal that arrives while the handler runs is
// kept for the next pass. Several signals of one sort before a pass give a single event.
void DeliverSignals(const EventHandler& handler) {
    if (gRaiseSignal.exchange(false)) {
        Event ev;
        ev.kind = EvKind::RaiseRequest;
        handler(ev);
    }
    if (gTerminateSignal.exchange(false)) {
        Event ev;
        ev.kind = EvKind::Terminate;
        handler(ev);
    }
}

// Events with one counterpart leave the switch and reach the handler at the end. Key presses and
// text call it themselves, since they can give several events, and types without a counterpart
// return early.
void Translate(const SDL_Event& e, const EventHandler& handler) {
    Event ev;
    const SDL_Keymod mods = SDL_GetModState();
    switch (e.type) {
    case SDL_QUIT:
        ev.kind = EvKind::CloseRequest;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? EvKind::MouseDown : EvKind::MouseUp;
        ev.x = e.button.x;
        ev.y = e.button.y;
        ev.button = ButtonFromSDL(e.button.button);
        ev.shift = ShiftFromMods(mods, SDL_GetMouseState(nullptr, nullptr));
        break;
    case SDL_MOUSEMOTION:
        // The real mouse has moved, so GetCursorPos goes back to asking SDL.
        gQueuedCursor = false;
        ev.kind = EvKind::MouseMove;
        ev.x = e.motion.x;
        ev.y = e.motion.y;
        ev.shift = ShiftFromMods(mods, e.motion.state);
        break;
    case SDL_MOUSEWHEEL: {
        ev.kind = EvKind::Wheel;
        // A flipped wheel reports the opposite sign, so 1 becomes -1 here.
        ev.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        // A purely horizontal turn has no vertical step and is dropped.
        if (ev.wheel == 0) return;
        SDL_GetMouseState(&ev.x, &ev.y);
        ev.shift = ShiftFromMods(mods, SDL_GetMouseState(nullptr, nullptr));
        break;
    }
    case SDL_KEYDOWN: {
        ev.kind = EvKind::KeyDown;
        ev.vk = VirtualKeyFromSDL(e.key.keysym.sym);
        ev.shift = ShiftFromMods(e.key.keysym.mod, 0);
        if (ev.vk == 0) return;
        handler(ev);
        // Keys that type a control character produce it as the system's character message does.
        const int vk = ev.vk;
        // SDL sends no text event for these four keys. Printable keys get their Char from
        // SDL_TEXTINPUT, so adding them here would deliver them twice.
        if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) {
            Event c;
            c.kind = EvKind::Char;
            c.ch = vk;
            handler(c);
        }
        return;
    }
    case SDL_KEYUP:
        ev.kind = EvKind::KeyUp;
        ev.vk = VirtualKeyFromSDL(e.key.keysym.sym);
        ev.shift = ShiftFromMods(e.key.keysym.mod, 0);
        if (ev.vk == 0) return;
        break;
    case SDL_TEXTINPUT: {
        // One text event can hold several characters in UTF-8; each converted byte becomes its own
        // Char.
        const std::string w = W1252(e.text.text);
        for (char ch : w) {
            Event c;
            c.kind = EvKind::Char;
            // Without the cast a byte above 127 could turn negative: 0xE9 must give 233, not -23.
            c.ch = static_cast<unsigned char>(ch);
            handler(c);
        }
        return;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        // SDL sends this for size changes made by the program as well as by the user.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            ev.kind = EvKind::Resize;
            ev.w = e.window.data1;
            ev.h = e.window.data2;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            ev.kind = EvKind::Expose;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ev.kind = EvKind::Activate;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ev.kind = EvKind::Deactivate;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            ev.kind = EvKind::Minimise;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            ev.kind = EvKind::Restore;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            ev.kind = EvKind::CloseRequest;
            break;
        default:
            return;
        }
        break;
    default:
        return;
    }
    handler(ev);
}

void DrainQueued(const EventHandler& handler) {
    while (!gQueued.empty()) {
        // Copied and removed before the handler runs, because the handler may push events or start
        // a nested pass. Events it pushes are delivered by this same loop.
        Event ev = gQueued.front();
        gQueued.pop_front();
        if (ev.kind == EvKind::MouseMove || ev.kind == EvKind::MouseDown || ev.kind == EvKind::MouseUp) {
            gQueuedCursor = true;
            gQueuedX = ev.x;
            gQueuedY = ev.y;
        }
        handler(ev);
    }
}
}  // namespace

bool CreateMainWindow(const WindowRequest& req) {
    // An existing window is left as it is, and the new request is not applied to it.
    if (gWindow) return true;
    if (!EnsureVideo()) return false;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    // This covers the screen in the desktop's own mode, whereas EnterFullScreen switches the
    // display to a requested one.
    if (req.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    gWindow = SDL_CreateWindow(req.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               req.width, req.height, flags);
    if (!gWindow) {
        gLastError = SDL_GetError();
        return false;
    }
    gContext = SDL_GL_CreateContext(gWindow);
    if (!gContext) {
        gLastError = SDL_GetError();
        // A window without a context is not kept: otherwise the next call would find gWindow set
        // and report success.
        SDL_DestroyWindow(gWindow);
        gWindow = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(gWindow, gContext);
    // Applies a pacing choice that was made before there was a context.
    ApplySwapInterval();
    // Text events, the source of the Char events for printable keys, come only while text input is
    // on.
    SDL_StartTextInput();
    return true;
}

// Takes things down in the reverse order of their making: context, window, video subsystem. Each
// step checks its own state, so a second call finds nothing to do.
void DestroyMainWindow() {
    // The desktop gets its own mode back before the window goes.
    if (IsFullScreen()) LeaveFullScreen();
    if (gContext) {
        SDL_GL_MakeCurrent(gWindow, nullptr);
        SDL_GL_DeleteContext(gContext);
        gContext = nullptr;
    }
    if (gWindow) {
        SDL_DestroyWindow(gWindow);
        gWindow = nullptr;
    }
    if (gVideoUp) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        gVideoUp = false;
    }
}

bool HasWindow() { return gWindow != nullptr; }
bool HasGLContext() { return gContext != nullptr; }
std::string LastError() { return gLastError; }

void SetWindowTitle(const std::string& title) {
    // Titles are held in Windows-1252, while SDL expects UTF-8.
    if (gWindow) SDL_SetWindowTitle(gWindow, Utf8FromW1252(title).c_str());
}

void SwapBuffers() {
    if (gWindow && gContext) SDL_GL_SwapWindow(gWindow);
}

// Tells how many frames old the back buffer's content is: 1 means the last frame, 2 the one before
// it, and 0 that the content is unknown and nothing in it can be reused. The EGL and GLX functions
// are looked up at run time, and a missing one gives 0.
int BackBufferAge() {
    if (!gWindow || !gContext) return 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // SDL's offscreen driver draws into an EGL pixel buffer, on which a swap has no effect: the
    // buffer always holds the last frame.
    if (name == "offscreen") return 1;
    if (name == "wayland") {
        // EGL_EXT_buffer_age.
        using GetDisplay = void* (*)();
        using GetSurface = void* (*)(int);
        using QueryString = const char* (*)(void*, int);
        using QuerySurface = unsigned (*)(void*, void*, int, int*);
        const auto display = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
        const auto surface = reinterpret_cast<GetSurface>(SDL_GL_GetProcAddress("eglGetCurrentSurface"));
        const auto strings = reinterpret_cast<QueryString>(SDL_GL_GetProcAddress("eglQueryString"));
        const auto query = reinterpret_cast<QuerySurface>(SDL_GL_GetProcAddress("eglQuerySurface"));
        if (!display || !surface || !strings || !query) return 0;
        void* d = display();
        const char* extensions = d ? strings(d, 0x3055) : nullptr;  // EGL_EXTENSIONS
        // The age attribute may be queried only where the display lists the extension.
        if (!extensions || !std::strstr(extensions, "EGL_EXT_buffer_age")) return 0;
        int age = 0;
        if (!query(d, surface(0x3059), 0x313D, &age)) return 0;  // EGL_DRAW, EGL_BUFFER_AGE_EXT
        return std::max(age, 0);
    }
    // With EGL forced on X11 the context does not belong to GLX, so the GLX calls below would not
    // apply, and the answer falls through to 0.
    if (name == "x11" && !SDL_GetHintBoolean("SDL_VIDEO_X11_FORCE_EGL", SDL_FALSE)) {
        // GLX_EXT_buffer_age.
        using GetDisplay = void* (*)();
        using GetDrawable = unsigned long (*)();
        using QueryExtensions = const char* (*)(void*, int);
        using QueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
        const auto display = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
        const auto drawable = reinterpret_cast<GetDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
        const auto strings = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
        const auto query = reinterpret_cast<QueryDrawable>(SDL_GL_GetProcAddress("glXQueryDrawable"));
        if (!display || !drawable || !strings || !query) return 0;
        void* d = display();
        const unsigned long w = d ? drawable() : 0;
        if (!w) return 0;
        // -1 means not looked up yet; afterwards the answer, 0 or 1, is kept for the life of the
        // process.
        static int hasAge = -1;
        if (hasAge < 0) {
            const char* extensions = strings(d, 0);  // the default screen's
            hasAge = extensions && std::strstr(extensions, "GLX_EXT_buffer_age") ? 1 : 0;
        }
        if (!hasAge) return 0;
        // The query returns nothing, so an age it leaves unset stays 0, meaning unknown.
        unsigned int age = 0;
        query(d, w, 0x20F4, &age);  // GLX_BACK_BUFFER_AGE_EXT
        // Ages are capped, so 20 is reported as 16.
        return static_cast<int>(std::min(age, 16u));
    }
    return 0;
}

void GetClientSize(int& w, int& h) {
    w = 640;
    h = 480;
    if (gWindow) SDL_GL_GetDrawableSize(gWindow, &w, &h);
}

void SetClientSize(int w, int h) {
    if (gWindow) SDL_SetWindowSize(gWindow, w, h);
}

void GetWindowPos(int& x, int& y) {
    x = y = 0;
    if (gWindow) SDL_GetWindowPosition(gWindow, &x, &y);
}

void SetWindowPos(int x, int y) {
    if (gWindow) SDL_SetWindowPosition(gWindow, x, y);
}

bool IsMaximised() { return gWindow && (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_MAXIMIZED); }
bool IsMinimised() { return gWindow && (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_MINIMIZED); }

void RestoreAndRaise() {
    if (!gWindow) return;
    // A minimised window must be restored first for the raise to bring it into view.
    SDL_RestoreWindow(gWindow);
    SDL_RaiseWindow(gWindow);
}

void MinimiseWindow() {
    if (gWindow) SDL_MinimizeWindow(gWindow);
}

namespace {
// In force only while both are above 0, so setting 0 and 0 returns to the real screen size.
int gScreenOverrideW = 0, gScreenOverrideH = 0;
bool gFullScreen = false;
// Stands in for the real mode switch. Its two functions are tested separately, each in the method
// it replaces.
FullScreenSwitch gFakeSwitch;

// Without a window, or when SDL reports an error with a negative index, the first display is used.
int WindowDisplay() {
    const int d = gWindow ? SDL_GetWindowDisplayIndex(gWindow) : 0;
    return d < 0 ? 0 : d;
}

// Counts whole bytes of storage, so a format with 24 colour bits kept in 4 bytes gives 32, and a
// 16-bit one gives 16. An unknown format gives 0.
int BitsOf(const SDL_DisplayMode& m) {
    return m.format == SDL_PIXELFORMAT_UNKNOWN ? 0 : static_cast<int>(SDL_BYTESPERPIXEL(m.format)) * 8;
}
}  // namespace

void SetScreenSizeOverride(int w, int h) {
    gScreenOverrideW = w;
    gScreenOverrideH = h;
}

void GetScreenSize(int& w, int& h) {
    if (gScreenOverrideW > 0 && gScreenOverrideH > 0) {
        w = gScreenOverrideW;
        h = gScreenOverrideH;
        return;
    }
    w = 1280;
    h = 1024;
    SDL_DisplayMode m;
    // Asks for the current mode of the window's display, then the first display's desktop mode; if
    // both fail, 1280 by 1024 stands.
    if (gVideoUp && (SDL_GetCurrentDisplayMode(WindowDisplay(), &m) == 0 || SDL_GetDesktopDisplayMode(0, &m) == 0)) {
        w = m.w;
        h = m.h;
    }
}

void ShowWindow() {
    if (gWindow) SDL_ShowWindow(gWindow);
}

void HideWindow() {
    if (gWindow) SDL_HideWindow(gWindow);
}

void RaiseWindow() {
    if (gWindow) SDL_RaiseWindow(gWindow);
}

void SetWindowBordered(bool bordered) {
    if (gWindow) SDL_SetWindowBordered(gWindow, bordered ? SDL_TRUE : SDL_FALSE);
}

void ShowCursor(bool show) {
    if (gVideoUp) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void Beep() {
    // Only a terminal rings; anywhere else the byte would be noise in a log.
    if (isatty(STDERR_FILENO)) {
        const char bell = '\a';
        if (write(STDERR_FILENO, &bell, 1) < 0) return;
    }
}

void SetFullScreenSwitch(FullScreenSwitch fake) { gFakeSwitch = std::move(fake); }

bool EnterFullScreen(const DisplayModeRequest& r) {
    // A replacement decides the result alone: the window is not needed and the last error is not
    // changed.
    if (gFakeSwitch.enter) {
        gFullScreen = gFakeSwitch.enter(r);
        return gFullScreen;
    }
    if (!gWindow) {
        gLastError = "There is no window to show in full screen.";
        return false;
    }
    // The mode as the display lists it (the first of a size and depth has the highest refresh
    // rate); a driver that lists none offers its desktop mode.
    const int display = WindowDisplay();
    SDL_DisplayMode chosen{};
    bool found = false;
    const int n = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < n && !found; ++i) {
        SDL_DisplayMode m;
        // Width, height and depth must all match exactly; no nearest mode is chosen.
        if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w == r.width && m.h == r.height && BitsOf(m) == r.bits) {
            chosen = m;
            found = true;
        }
    }
    SDL_DisplayMode desktop;
    if (!found && SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w == r.width &&
        desktop.h == r.height && BitsOf(desktop) == r.bits) {
        chosen = desktop;
        found = true;
    }
    if (!found) {
        gLastError = "The display does not list this mode.";
        return false;
    }
    // The mode has to be set on the window before the switch, since SDL takes the full-screen mode
    // from there.
    if (SDL_SetWindowDisplayMode(gWindow, &chosen) != 0 || SDL_SetWindowFullscreen(gWindow, SDL_WINDOW_FULLSCREEN) != 0) {
        // The text is fetched before the next SDL call, which could replace it. That call then
        // puts the window back to windowed in case the switch was partly made.
        gLastError = SDL_GetError();
        SDL_SetWindowFullscreen(gWindow, 0);
        gFullScreen = false;
        return false;
    }
    gFullScreen = true;
    return true;
}

void LeaveFullScreen() {
    if (gFakeSwitch.leave) {
        gFakeSwitch.leave();
        gFullScreen = false;
        return;
    }
    // Leaving real full screen gives the display its desktop mode back.
    if (gWindow) SDL_SetWindowFullscreen(gWindow, 0);
    gFullScreen = false;
}

bool IsFullScreen() { return gFullScreen; }

// 0 means unknown, which is the answer without a context, on any driver but X11, and where the
// driver lacks the query.
uint64_t QueryVideoMemory() {
    if (!gContext) return 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") return 0;
    // GLX_MESA_query_renderer: the video memory in megabytes.
    using QueryFn = int (*)(int attribute, unsigned int* value);
    const auto query = reinterpret_cast<QueryFn>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
    if (!query) return 0;
    unsigned int mb = 0;
    const int kVideoMemory = 0x8187;  // GLX_RENDERER_VIDEO_MEMORY_MESA
    if (!query(kVideoMemory, &mb)) return 0;
    // Widened before multiplying: 8192 MB is 8589934592 bytes, more than 32 bits can hold.
    return static_cast<uint64_t>(mb) * 1024u * 1024u;
}

int DesktopBitsPerPixel() {
    SDL_DisplayMode m;
    if (gVideoUp && SDL_GetDesktopDisplayMode(0, &m) == 0) {
        // Counts colour bits rather than storage, so a format with 24 bits in 4 bytes gives 24
        // here, where BitsOf gives 32.
        return static_cast<int>(SDL_BITSPERPIXEL(m.format));
    }
    return 32;
}

namespace {
// Negative means no override, 1 means active, and any other value from 0 up means inactive.
int gActiveOverride = -1;
}

void SetAppActiveOverride(int active) { gActiveOverride = active; }

// Without a window the program counts as active. So does the offscreen driver, where no user can
// give the window focus.
bool IsAppActive() {
    if (gActiveOverride >= 0) return gActiveOverride == 1;
    if (!gWindow) return true;
    if (OffscreenDriver()) return true;
    return (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void GetCursorPos(int& x, int& y) {
    x = y = 0;
    // A queued mouse event moves no real pointer, so its position is reported until SDL delivers a
    // motion.
    if (gQueuedCursor) {
        x = gQueuedX;
        y = gQueuedY;
    } else if (gWindow) {
        SDL_GetMouseState(&x, &y);
    }
}

void ProcessPendingEvents(const EventHandler& handler) {
    // The sockets' events come with the window's, on this thread (nested frames included).
    PollNetwork();
    // Queued events go before SDL's, so a real motion in the same pass has the last word on the
    // cursor position.
    DrainQueued(handler);
    if (gVideoUp) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, handler);
    }
    DeliverSignals(handler);
}

void WaitForEvent(const EventHandler& handler, int timeoutMs) {
    // A socket's record does not wake the window's queue: while sockets are open the wait ends
    // after one refresh period at the latest, so the network is polled as often as when drawing.
    if (OpenSocketCount() + OpenUdpCount() > 0)
        timeoutMs = std::min(timeoutMs, static_cast<int>(RefreshPeriodMicros() / 1000));
    // Sleeps only when nothing is pending already; a limit of 0 or less goes straight to the pass
    // below. With sockets open on a 60 Hz display, a limit of 100 ms has become 16666 / 1000 = 16
    // ms by now.
    if (timeoutMs > 0 && gQueued.empty() && gVideoUp && !gTerminateSignal && !gRaiseSignal) {
        SDL_Event e;
        if (!QueueCannotWait()) {
            // The wait takes the event that ended it off the queue, so it must be translated here
            // or it would be lost. The rest follow in the pass below.
            if (SDL_WaitEventTimeout(&e, timeoutMs)) Translate(e, handler);
        } else if (SDL_PollEvent(&e)) {
            Translate(e, handler);
        } else {
            SDL_Delay(static_cast<uint32_t>(timeoutMs));
        }
    }
    ProcessPendingEvents(handler);
}

void PushEvent(const Event& ev) { gQueued.push_back(ev); }

void SetFramePacing(bool on) {
    gPacing = on;
    // Starts the schedule from now, so a due time left from earlier pacing has no effect.
    gFrameDue = std::chrono::steady_clock::now();
    ApplySwapInterval();
}

bool FramePacing() { return gPacing; }

int64_t RefreshPeriodMicros() {
    int hz = 0;
    SDL_DisplayMode m;
    if (gWindow) {
        const int display = SDL_GetWindowDisplayIndex(gWindow);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &m) == 0) hz = m.refresh_rate;
    }
    // An unknown rate of 0 or an implausible one counts as 60 Hz, which gives 16666 microseconds.
    // This also keeps the division from meeting zero.
    if (hz <= 0 || hz > 1000) hz = 60;
    return 1000000 / hz;
}

void PaceFrame() {
    if (!gPacing || !gWindow || !gContext) return;
    // Some drivers (the offscreen one among them) neither flush nor wait at a swap: without the
    // finish their queue of unfinished frames grows by hundreds of megabytes.
    glFinish();
    using clock = std::chrono::steady_clock;
    const clock::duration period = std::chrono::microseconds(RefreshPeriodMicros());
    // A swap that waited for the display is not slept again: frames due up to 2 ms from now count
    // as on time, so a swap that returned just before the tick never costs a refresh.
    const clock::duration slack = std::chrono::milliseconds(2);
    // Each call moves the schedule on by one period, so it must run once a frame. At 60 Hz a due
    // time of 100 ms becomes 116.666: at 105 ms the thread sleeps until 114.666, at 130 it goes on
    // at once and keeps the schedule to catch up, and at 140, more than a period late, the
    // schedule restarts from there.
    gFrameDue += period;
    const clock::time_point now = clock::now();
    if (now + slack < gFrameDue)
        std::this_thread::sleep_until(gFrameDue - slack);
    else if (now > gFrameDue + period)
        gFrameDue = now;  // far behind (a slow frame, a pause): start the schedule afresh
}

void InstallSignalHandlers() {
    // The empty braces zero the flags, so SA_RESTART is off and a signal can cut short a blocking
    // system call.
    struct sigaction sa {};
    sa.sa_handler = SignalHandler;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGUSR1, &sa, nullptr);
}

// Writes to standard error in UTF-8 and returns without waiting for an answer.
void FallbackMessageBox(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", Utf8FromW1252(caption).c_str(), Utf8FromW1252(text).c_str());
}

}  // namespace plat
