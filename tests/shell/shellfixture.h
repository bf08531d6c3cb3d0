// A main form with every dialog built, headless, in its own program folder.
#ifndef ZZ_TESTS_SHELL_SHELLFIXTURE_H
#define ZZ_TESTS_SHELL_SHELLFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "games/games.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/factory.h"
#include "shell/unit1.h"
#include "tests/support/fakes.h"

class ShellDialogsTest : public ::testing::Test {
protected:
    ShellDialogsTest() : folder(true), app(false) {
        // The dialogs take their games' figures and options routines from the games' slots.
        RegisterGames();
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.diagcreate();
    }
    static std::string U8(const char* s) { return plat::W1252(s); }
    // How often a caption stands in a dialog.
    int Count(int d, const std::string& caption) {
        int n = 0;
        for (int e = 1; e <= app.Dialog(d)->elementCount; ++e)
            n += app.GetElementText(d, e) == caption ? 1 : 0;
        return n;
    }
    std::string Text(int d, int e) { return app.GetElementText(d, e); }
    int ListAfter(int d, const std::string& caption) { return ::ListAfter(app, d, caption); }

    TempProgramFolder folder;
    Tglapp app;
};

#endif
