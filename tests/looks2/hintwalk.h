// Seat 1's questions in a match of a fixed deal, walked in the real main form offscreen with the
// game's hints on: the game opened through the menus, frames run to each question, the hint read
// once it faded in, and seat 1's move left to its computer player. Shared by the hint panel's GL
// tests, which look at what the panel and the answers leave free at each question.
#ifndef ZZ_TESTS_LOOKS2_HINTWALK_H
#define ZZ_TESTS_LOOKS2_HINTWALK_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/help.h"
#include "core/workers.h"
#include "framework/gametypes.h"
#include "framework/qlxapp.h"
#include "games/casino/poker.h"
#include "games/casino/poker_rules.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/help.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"
#include "tests/support/workerwait.h"

// Mixed into a test fixture: Open in its SetUp or test, Close in its TearDown.
class HintWalk {
protected:
    HintWalk() : folder(true), app(true, kCollectionEdition) {}

    // Opens the game as the player starts it, through the menus (they stay behind the table, where
    // the program leaves them), with the same deal and names in every run (those of `seed`, not of
    // the clock) and the game's hints loaded as a new round loads them. With `reflections` the
    // dialogs' reflections on the felt are on. Every computer seat of the poker table checks or
    // calls: the hand goes on to the river, where the board lies whole beside the pot.
    void Open(const char* name, int gameType, int w, int h, uint32_t seed, bool reflections = false) {
        game = gameType;
        hints = env.showHints;
        env.showHints = 1;
        FixedDeals(seed);
        ASSERT_TRUE(OpenGameThroughMenus(app, w, h, gameType, seed)) << name;
        if (!innerHelpContainer) {
            app.InstallHelpServices();
            installed = true;
        }
        ASSERT_TRUE(innerHelpContainer->LoadFromFile(GameNames().internal[gameType] + "i")) << name;
        env.showHints = 1;
        if (reflections) {
            app.SetChecked(app.input.graphicsDialog, app.options.elements.reflectionBox, true);
            app.ApplyOptions(false);
        }
        if (gameType == gtPoker)
            GameEntries(gtPoker).AIMove = [] {
                if (cg.gs.promptState == psAwaiting)
                    cg.SubmitMove(mkAnswer, 0, CheckOrCall(), nullptr, false, false);
            };
    }
    // Undoes what Open changed.
    void Close() {
        GameEntries(gtPoker).AIMove = pokerMove;
        CtlServices().SeedFromClock = nullptr;
        cg.SetSeatKind(1, skLocal);
        CloseFamilyTable();
        if (installed)
            app.RemoveHelpServices();
        env.showHints = hints;
    }

    // The poker seat on turn checks where nothing is to pay, else calls.
    static int CheckOrCall() {
        for (const auto& m : poker::OfferedMoves())
            if (m.first == poker::mvCheck || m.first == poker::mvCall)
                return m.first;
        return poker::mvFold;
    }
    // One frame as the program runs it: the dialogs' fades step, then the frame's work, the table
    // drawn when its picture changed. The hint keeps clear of the names the last drawn frame
    // showed, and a frame in which nothing changed would draw them where they were.
    void Frame() {
        clock.Advance(40);
        app.StepDialogFades();
        FrameDrawnOnChange(app);
    }
    // The player reads the hint once it has faded in: frames a little longer than a fade takes.
    void FramesUntilFadedIn() {
        for (int i = 0; i * 40 <= kFadeDuration + 80; ++i)
            Frame();
    }
    // A round's result is a message box that waits for the player inside a frame: the sink takes
    // it, and the match's questions end there.
    bool RoundEnded() const {
        const std::string caption = app.GetFragment("f_dialog_spielergebnis");
        return std::any_of(messages.shown.begin(), messages.shown.end(),
                           [&](const RecordingMessageSink::Shown& m) { return m.caption == caption; });
    }
    // Frames until seat 1 is asked, its cards landed: the prompt's code, or 0 when the round ended
    // first.
    int NextQuestion() {
        for (int i = 0; i < 3000; ++i) {
            if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0 && i > 0)
                return cg.gs.prompt.code;
            if (RoundEnded())
                return 0;
            Frame();
            ProgramWorkerThrough();
        }
        ADD_FAILURE() << "no prompt for seat 1 (phase " << int(cg.gs.phase) << ", step " << cg.gs.step << ", seat "
                      << cg.gs.akspieler << " on turn, prompt state " << int(cg.gs.promptState) << ", "
                      << FlightsInProgress << " flights, "
                      << (cg.aiThread ? std::to_string(cg.aiThread->Pending()) : std::string("no"))
                      << " worker jobs waiting)";
        return 0;
    }
    // Seat 1's move made by the computer player, as the developer switch lets it; at Poker's bets it
    // checks or calls, as the other seats do.
    void ComputerAnswers() {
        if (game == gtPoker && cg.gs.prompt.code == poker::kPromptBet) {
            cg.SubmitMove(mkAnswer, 0, CheckOrCall(), nullptr, true, false);
            return;
        }
        const int code = cg.gs.prompt.code;
        cg.SetSeatKind(1, skComputer);
        for (int i = 0; i < 600; ++i) {
            Frame();
            if (!(cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && cg.gs.prompt.code == code))
                break;
        }
        cg.SetSeatKind(1, skLocal);
    }
    // A dialog's box on the screen.
    ScreenBox DialogBox(int dialog) const {
        const TQLXDialog* d = app.Dialog(dialog);
        const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
        return {d->x * sx, d->y * sy, (d->x + d->width) * sx, (d->y + d->height) * sy};
    }

    FakeClock clock;
    TempProgramFolder folder;
    RecordingMessageSink messages;
    Tglapp app;
    int game = 0;
    int32_t hints = 0;
    bool installed = false;
    std::function<void()> pokerMove = GameEntries(gtPoker).AIMove;
};

#endif
