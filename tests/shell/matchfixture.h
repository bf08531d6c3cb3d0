// A Zurizud match through the menus without a window, with the computer on the human's seat: the
// start-up, the options of a two-round match, the developer switches and every round through its
// result list. The editions share it; each test starts the match from its own menus.
#ifndef ZZ_TESTS_SHELL_MATCHFIXTURE_H
#define ZZ_TESTS_SHELL_MATCHFIXTURE_H

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/canastastate.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/games.h"
#include "platform/keys.h"
#include "platform/settings.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"

constexpr int kMatchRounds = 2;

class MatchDriver : public ::testing::Test {
protected:
    explicit MatchDriver(uint8_t edition) : folder(true), app(false, edition) {
        plat::WriteSetting("\\SOFTWARE\\Olmira\\Zurizud", "Username", "Birgit");
        InstallTableEngine();
        RegisterGames();
        FixedDeals(11);
    }

    void Click(int d, int e) {
        ASSERT_GT(d, 0);
        ASSERT_GT(e, 0) << "dialog " << d;
        ASSERT_TRUE(app.Dialog(d)->visible) << "dialog " << d;
        app.ClickElement(d, e);
    }
    void Key(int vk, int shift) {
        app.KeyDownHook(vk, shift);
        app.KeyUpHook(vk);
    }
    bool Active(int d) const { return d > 0 && app.dlg.active == d && app.Dialog(d)->visible; }
    int Arrow(int d, int list, bool forward) {
        const TQLXDialog* D = app.Dialog(d);
        for (int e = 1; e <= D->elementCount; ++e)
            if (D->El(e).controlling == list && D->El(e).kind == ekArrow && (D->El(e).checked != 0) == forward)
                return e;
        return 0;
    }
    bool ListShown() const {
        const int list = ShellDialogs().gameList;
        return MenuButtonMode == 2 && list > 0 && app.Dialog(list)->visible;
    }
    // Frames as the framework raises them, until the round's result list shows.
    long PlayRound() {
        long n = 0;
        // With the sound on (the dummy audio driver) the voices speak in real time and hold the
        // game meanwhile, so a round can take many more frames than without it.
        for (; n < 400000 && !ListShown(); ++n) {
            clock.Advance(20);
            app.Raise(evFrame, -2);
        }
        return n;
    }
    std::string LogicErrors() const {
        std::ifstream in("proto3.txt");
        std::string line, bad;
        while (std::getline(in, line))
            if (line.find("Logikfehler") != std::string::npos)
                bad += line + "\n";
        return bad;
    }

    // From the game menu to the start: the match's options (two rounds), the developer switch, the
    // computer on the human's seat and the fastest display options.
    void StartUnattendedMatch() {
        const TShellDialogs& s = ShellDialogs();
        const TGameDialogIds& z = GameDialogs(gtCanasta);
        Click(s.gameMenu, s.gameMenuNew);
        Click(s.newGameMenu, s.newGameSingle);
        const int d = z.optionsDialog;
        ASSERT_TRUE(Active(d));
        ASSERT_EQ(app.GetElementText(d, z.startButton), "Starten");
        const int check = app.Element(d, z.roundsList)->controlling;
        if (!app.GetChecked(d, check))
            Click(d, check);
        for (int i = 0; i < 20 && app.GetTopIndex(d, z.roundsList) != kMatchRounds; ++i)
            Click(d, Arrow(d, z.roundsList, app.GetTopIndex(d, z.roundsList) < kMatchRounds));
        ASSERT_EQ(app.GetCurrentItemText(d, z.roundsList), "2 Runden");

        // The developer switch, then the computer plays seat 1 (Shift+Q). The display options are
        // those of an unattended developer's run: "Sehr schnell" cards and the "Minimal" display time,
        // which in the developer mode leaves no pause between the computer's steps. The frames run at
        // that pace: a round takes about a second here, fast simulation would not shorten it.
        for (char c : std::string("KLOMP"))
            Key(c, plat::ssShift);
        ASSERT_EQ(app.input.developerMode, 1);
        Key('Q', plat::ssShift);
        ASSERT_EQ(app.input.AutoPlay(), 1);
        app.SetTopIndex(s.display, s.speedList, 5);
        app.SetTopIndex(s.display, s.showTimeList, 6);

        Click(d, z.startButton);
        ASSERT_EQ(MenuButtonMode, 1);
        ASSERT_EQ(cg.gameType, gtCanasta);
        EXPECT_EQ(cg.gs.can.settings.roundsLimit, kMatchRounds);
        EXPECT_EQ(cg.PlayerName(1), "Birgit");
    }

    // Every round of the match, each ended from its result list but the last; roundFrames gets the
    // frames each round took.
    void PlayAllRounds(std::string& roundFrames) {
        const int list = ShellDialogs().gameList;
        for (int round = 1; round <= kMatchRounds; ++round) {
            const long frames = PlayRound();
            roundFrames += " " + std::to_string(frames);
            ASSERT_TRUE(ListShown()) << "round " << round << " after " << frames << " frames, phase " << int(cg.gs.phase)
                                     << ", step " << cg.gs.step;
            EXPECT_EQ(cg.SeatKind(1), skComputer);
            EXPECT_EQ(cg.gs.roundCounter, round);
            EXPECT_EQ(LogicErrors(), "") << "round " << round;
            if (round < kMatchRounds) {
                ASSERT_EQ(app.GetElementText(list, 2), app.GetFragment("f_dialog_weiter"));
                Click(list, 2);
                EXPECT_EQ(MenuButtonMode, 1);
                EXPECT_FALSE(app.Dialog(list)->visible);
            }
        }
    }

    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

#endif
