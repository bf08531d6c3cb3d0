// The collection started as the program starts it, in a window drawn offscreen, for the tests that
// look at one dialog drawn alone: the fixture shared by the help's GL dialog tests.
#ifndef ZZ_TESTS_HELP_STARTUPGL_H
#define ZZ_TESTS_HELP_STARTUPGL_H

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "core/controller.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

// Mixed into a test fixture: Start in its SetUp, Stop in its TearDown.
class StartedCollection {
protected:
    StartedCollection() : folder(true), app(true, kCollectionEdition) {}
    // The collection's start-up as the program makes it, in a w x h window whose size has picked
    // the screen's shape before the dialogs are built.
    void Start(int w, int h) {
        InstallTableEngine();
        RegisterGames();
        app.Raise(evOptionsApplied, evOptionsApplied);
        app.InitDisplay(w, h, false);
        ASSERT_TRUE(app.HasGL());
        app.ResizeHook();
        app.SetView(w, h);
        app.LoadFonts();
        app.LoadSurfaces();
        app.Raise(evStartup, evStartup);
        app.CreateMessageButtons();
        app.FitDialogsToAspect(true, -1, false);
    }
    void Stop() { cg.Reset(); }
    // The dialogs drawn on black, as the window shows them.
    GLFrame Gui() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        app.DrawGui();
        return ReadGLFrame(app.viewportWidth, app.viewportHeight);
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

#endif
