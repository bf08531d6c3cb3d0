// Mouse, keyboard and window-size hooks of the main window.
#include "framework/qlxapp.h"

void TQLXApplication::MouseDispatch(int, int, int, bool, int) {}
void TQLXApplication::MouseDownHook(int, int, int, int) {}
void TQLXApplication::MouseUpHook(int, int, int, int) {}
void TQLXApplication::MouseWheelHook(int, int, int, int) {}
void TQLXApplication::KeyDownHook(int vk, int) { Raise(evKey, vk); }
void TQLXApplication::CharHook(int) {}
void TQLXApplication::ResizeHook() {
    int w = 0, h = 0;
    plat::GetClientSize(w, h);
    SetView(w, h);
}
