// The program's one window with its OpenGL context, and the event pump.
// Everything above this layer talks to SDL only through these functions.
#ifndef ZZ_PLATFORM_WINDOW_H
#define ZZ_PLATFORM_WINDOW_H

#include <functional>
#include <cstdint>
#include <string>

namespace plat {

enum class EvKind {
    MouseDown,
    MouseUp,
    MouseMove,
    Wheel,
    KeyDown,
    Char,
    Resize,
    Activate,
    Deactivate,
    Minimise,
    Restore,
    CloseRequest,  // the window's close box, or Alt+F4
    Terminate,     // SIGTERM / SIGINT: end like an accepted close request
    RaiseRequest,  // a second start asked us to come to the front
    KeyUp,
    Expose,  // the window's picture must be shown again
};

// Mouse buttons in the order of their shift-state bits.
enum MouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Shift-state bits as the framework's handlers expect them.
enum ShiftBits { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };

struct Event {
    EvKind kind = EvKind::MouseMove;
    int x = 0, y = 0;  // client coordinates of the mouse
    int button = 0;    // MouseButton
    int wheel = 0;     // wheel steps, positive away from the user
    int vk = 0;        // virtual-key code (keys.h)
    int shift = 0;     // ShiftBits
    int ch = 0;        // typed character, Windows-1252
    int w = 0, h = 0;  // new client size
};

using EventHandler = std::function<void(const Event&)>;

struct WindowRequest {
    std::string title;
    int width = 640;
    int height = 480;
    bool fullscreen = false;
};

// Creates the window and its GL context: double buffer, 32-bit colour, depth 24, stencil 8,
// no accumulation and no aux buffers. Returns false with LastError() set on failure.
bool CreateMainWindow(const WindowRequest& req);
void DestroyMainWindow();
bool HasWindow();
bool HasGLContext();
std::string LastError();

void SetWindowTitle(const std::string& title);
void SwapBuffers();
// How many swaps ago the back buffer's present contents were drawn: 1 when it holds the last frame,
// 2 the one before, 0 when its contents are unknown (the frame must then be drawn whole).
int BackBufferAge();
void GetClientSize(int& w, int& h);
void SetClientSize(int w, int h);
void GetWindowPos(int& x, int& y);
void SetWindowPos(int x, int y);
bool IsMaximised();
bool IsMinimised();
void RestoreAndRaise();
void MinimiseWindow();
// The size of the display the window is on, in its current mode (the full-screen mode while the
// window is in full screen).
void GetScreenSize(int& w, int& h);
// Tests: a fixed screen size; 0 x 0 returns to the real one.
void SetScreenSizeOverride(int w, int h);
int DesktopBitsPerPixel();

void ShowWindow();
void HideWindow();
void RaiseWindow();
void SetWindowBordered(bool bordered);
void ShowCursor(bool show);
// The system's warning sound (the terminal bell: SDL has none of its own).
void Beep();

// Full screen at a display mode: the window's display mode is set to the listed mode, then the
// window goes into real full screen. Leaving returns the display to the desktop's own mode. The GL
// context is kept through both, so textures survive.
struct DisplayModeRequest {
    int width = 0, height = 0, bits = 0;
};
bool EnterFullScreen(const DisplayModeRequest& mode);
void LeaveFullScreen();
bool IsFullScreen();
// Tests: replaces the switch (enter answers success; leave is told when the desktop comes back).
// Empty functions return to the real one.
struct FullScreenSwitch {
    std::function<bool(const DisplayModeRequest&)> enter;
    std::function<void()> leave;
};
void SetFullScreenSwitch(FullScreenSwitch fake);

// Total video memory in bytes as the GL driver tells it (Mesa's renderer query under X11); 0 when
// the driver does not say.
uint64_t QueryVideoMemory();

// The application is active when its window has the input focus. A window under the offscreen
// driver never gets the focus, so it counts as active there; so does the headless case.
bool IsAppActive();
// Tests: 1 forces active, 0 inactive, -1 returns to the real answer.
void SetAppActiveOverride(int active);

// Cursor position relative to the window's client area.
void GetCursorPos(int& x, int& y);

// Handles every pending event; never blocks.
void ProcessPendingEvents(const EventHandler& handler);
// Waits for one event (at most timeoutMs), then handles what is pending.
void WaitForEvent(const EventHandler& handler, int timeoutMs);
// Queues an event as if it had come from the system (scripted input, signals).
void PushEvent(const Event& ev);

// Frame pacing for the program's own frame loop. When on, the window swaps with the display
// (swap interval 1) where the driver honours it, and PaceFrame, called after each swap, waits for
// the frame to be drawn and sleeps what is left of one refresh period (60 Hz when the display does
// not say), so a driver that ignores the swap interval cannot make the loop run flat out. Off by
// default: tools and tests drive frames as fast as they can.
void SetFramePacing(bool on);
bool FramePacing();
void PaceFrame();
// The refresh period PaceFrame holds, in microseconds (from the window's display).
int64_t RefreshPeriodMicros();

// SIGTERM and SIGINT become a Terminate event, SIGUSR1 a RaiseRequest.
void InstallSignalHandlers();

// Before any dialog exists messages go to standard error (converted to UTF-8).
void FallbackMessageBox(const std::string& text, const std::string& caption);

}  // namespace plat

#endif
