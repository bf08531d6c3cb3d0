// A headless application whose window maps one pixel to one unit of the virtual screen, with
// every raised event recorded and the mouse and keys scripted through the hooks.
#ifndef ZZ_TESTS_INPUT_INPUTFIXTURE_H
#define ZZ_TESTS_INPUT_INPUTFIXTURE_H

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/qlxapp.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "tests/support/fakes.h"

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        app.viewportWidth = 807;
        app.viewportHeight = 607;
        app.OnEvent = [this](int id, int param) { events.emplace_back(id, param); };
    }

    // A visible, active test dialog at (100, 100) without a title element.
    int OpenTestDialog(const std::string& name = "#test") {
        const int d = app.CreateDialog(100, 100, 500, 400, false, name, false, 0, "", 1);
        app.OpenDialog(d);
        return d;
    }
    void Move(int x, int y) { app.MouseDispatch(x, y, 1, true, false, false); }
    void Press(int x, int y) { app.MouseDownHook(plat::mbLeft, 0, x, y); }
    void Release(int x, int y) { app.MouseUpHook(plat::mbLeft, 0, x, y); }
    // A click as the frames see it: the mouse comes to rest, goes down and up.
    void Click(int x, int y) {
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }
    // The middle of element e of dialog d, in window pixels.
    std::pair<int, int> Centre(int d, int e) {
        const TQLXDialog& D = *app.Dialog(d);
        const TQLXElement& E = D.El(e);
        return {D.x + E.x + E.width / 2, D.y + E.y + E.height / 2};
    }
    void ClickElementAt(int d, int e) {
        const auto [x, y] = Centre(d, e);
        Click(x, y);
    }
    void Key(int vk, int shift = 0) {
        plat::Event ev;
        ev.kind = plat::EvKind::KeyDown;
        ev.vk = vk;
        ev.shift = shift;
        app.HandlePlatformEvent(ev);
    }
    void KeyUp(int vk) {
        plat::Event ev;
        ev.kind = plat::EvKind::KeyUp;
        ev.vk = vk;
        app.HandlePlatformEvent(ev);
    }
    void Type(const std::string& text) {
        for (char c : text) {
            plat::Event ev;
            ev.kind = plat::EvKind::Char;
            ev.ch = static_cast<unsigned char>(c);
            app.HandlePlatformEvent(ev);
        }
    }
    int Count(int id, int param) const {
        int n = 0;
        for (const auto& [i, p] : events)
            n += i == id && p == param;
        return n;
    }
    TQLXElement& El(int d, int e) { return *app.Element(d, e); }

    TempProgramFolder folder;
    std::vector<std::pair<int, int>> events;  // outlives the application, which reports its end
    TQLXApplication app{false};
};

#endif
