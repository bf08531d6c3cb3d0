// The whole program without a window, as a test drives it through its menus.
#ifndef ZZ_TESTS_SUPPORT_HEADLESSPROGRAM_H
#define ZZ_TESTS_SUPPORT_HEADLESSPROGRAM_H

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/k12.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/workerwait.h"

// The main form started as at a program start (evStartup), without a display, in a program folder
// of its own, on the test's clock and with its message boxes recorded; every game registered, card
// flights instant and the random source seeded before the start (with `fixedDeals`, every game
// started deals from that seed), and voice lines off. A parameterised fixture derives from it and
// from ::testing::WithParamInterface.
class HeadlessProgramTest : public ::testing::Test {
protected:
    explicit HeadlessProgramTest(uint8_t edition = 4, uint32_t fixedDeals = 0) : folder(true), app(false, edition) {
        InstallTableEngine();
        RegisterGames();
        InstantFlights = true;
        if (fixedDeals != 0)
            FixedDeals(fixedDeals);
        else
            SeedRandom(7);
        app.Raise(evStartup, 0);
        // Voice lines play in real time on the sound device, and a game waits for its line before
        // its next step: off, so that the frames a test allows are the game's own steps. A test of
        // the voices turns them on itself.
        if (S().display > 0 && S().speechList > 0)
            app.SetTopIndex(S().display, S().speechList, 1);
        env.voice = 1;
    }
    ~HeadlessProgramTest() override { InstantFlights = false; }

    const TShellDialogs& S() const { return ShellDialogs(); }
    // A click on an element, as the mouse gives it.
    void Click(int dialog, int element) {
        ASSERT_GT(dialog, 0);
        ASSERT_GT(element, 0) << "dialog " << dialog;
        app.ClickElement(dialog, element);
    }
    // Frames of the main loop, 40 ms apart on the test's clock. Each waits for the computer-player
    // worker's jobs, so that a decision searched on a crowded machine costs no frames of a wait.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(40);
            app.Raise(evFrame, -2);
            ProgramWorkerThrough();
        }
    }
    // The rows of a list element.
    std::vector<std::string> ListEntries(int dialog, int list) {
        std::vector<std::string> rows;
        for (int i = 1; i <= app.Element(dialog, list)->Stringscount; ++i)
            rows.push_back(app.GetListString(dialog, list, i));
        return rows;
    }

    // The program as a new start finds it, with `gameType` the game chosen in the menus: no game
    // running, the table and the meld groups empty.
    void ForgetRunningGame(int gameType) {
        cg.Reset();
        k12 = Tk12Container();
        ClearTable();
        cg.gameType = gameType;
        MenuButtonMode = 0;
    }
    // Picks the first save the load dialog lists and loads it.
    void LoadFromDialog() {
        app.showladen(false);
        Click(S().loadMenu, S().loadList);
        Click(S().loadMenu, S().loadOk);
    }
    // What the program wrote to its protocol log.
    std::string Protocol() const {
        std::ifstream in(app.protocolFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

#endif
