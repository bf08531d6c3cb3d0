// The program from start to end without a window: the start-up events, clicks through the menus
// to a Zurizud match, the developer switches that let the computer play the human's seat, every
// round through its result list, the match's end with its high-score entry, and the shut-down
// that saves the dialog states and the high scores.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/actionpanel.h"
#include "core/canastastate.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "platform/settings.h"
#include "shell/diagcreate.h"
#include "shell/sink_menus.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/shell/matchfixture.h"

namespace {

class MatchTest : public MatchDriver {
protected:
    MatchTest() : MatchDriver(kZurizudEdition) {}
};

TEST_F(MatchTest, AMatchPlayedThroughTheMenusEndsInTheHighScoresAndIsSaved) {
    const auto started = std::chrono::steady_clock::now();
    app.Raise(evReadUserName, evReadUserName);
    app.Raise(evStartup, evStartup);
    ASSERT_EQ(app.userName, "Birgit");
    const TShellDialogs& s = ShellDialogs();
    ASSERT_TRUE(Active(s.gameMenu));

    ASSERT_NO_FATAL_FAILURE(StartUnattendedMatch());
    std::string roundFrames;
    ASSERT_NO_FATAL_FAILURE(PlayAllRounds(roundFrames));
    const int list = s.gameList;

    // The match's end: its result, the high-score entry, the game menu.
    ASSERT_EQ(app.GetElementText(list, 2), app.GetFragment("f_dialog_ende"));
    const int variant = CanastaTeamPlay() ? 1 : 2;
    const int score = cg.gs.totals[1];
    const THighscoreEntry tenth = cg.highscores.At(gtCanasta, variant, 10);
    const bool qualifies = score > 0 && tenth.score <= score;
    messages.shown.clear();
    Click(list, 2);
    EXPECT_EQ(MenuButtonMode, 0);
    EXPECT_TRUE(Active(s.gameMenu));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.front().caption, app.GetFragment("f_dialog_spielergebnis"));
    int place = 0;
    for (int p = 1; p <= 10 && place == 0; ++p) {
        const THighscoreEntry& e = cg.highscores.At(gtCanasta, variant, p);
        if (e.score == score && e.name == "Birgit")
            place = p;
    }
    if (qualifies) {
        EXPECT_GT(place, 0) << score;
        EXPECT_EQ(messages.shown.back().caption, app.GetFragment(plat::W1252("f_dialog_glückwunsch")));
    } else {
        EXPECT_EQ(place, 0) << score;
        EXPECT_EQ(messages.shown.size(), 1u);
    }

    // Shut-down: the dialog states and the high scores are written again.
    const auto stateFile = [](int n) { return "data/settings/di_" + std::to_string(n) + ".dco"; };
    for (int n = app.FirstProgramDialog(); n <= app.dlg.count; ++n)
        std::filesystem::remove(stateFile(n));
    std::filesystem::remove("data/settings/hs.dat");
    app.Destroy();
    ASSERT_GT(app.dlg.count, app.FirstProgramDialog());
    for (int n = app.FirstProgramDialog(); n <= app.dlg.count; ++n)
        EXPECT_TRUE(std::filesystem::exists(stateFile(n))) << n;
    std::ifstream in("data/settings/hs.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    THighscoreTables saved;
    std::string error;
    ASSERT_TRUE(DecodeHighscores(bytes, saved, error)) << error;
    if (qualifies) {
        EXPECT_EQ(saved.At(gtCanasta, variant, place).score, score);
        EXPECT_EQ(saved.At(gtCanasta, variant, place).name, "Birgit");
    }
    EXPECT_EQ(LogicErrors(), "");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("the match took %.1f s (frames of its rounds:%s), seat 1 scored %d%s\n", seconds, roundFrames.c_str(),
                score, qualifies ? " (a high score)" : "");
}

}  // namespace

namespace {

TEST_F(MatchTest, TheQuestionsAnswersStandOnTheScreenAndTheListIsATable) {
    app.Raise(evStartup, evStartup);
    const TShellDialogs& s = ShellDialogs();
    Click(s.gameMenu, s.gameMenuNew);
    Click(s.newGameMenu, s.newGameSingle);
    Click(GameDialogs(gtCanasta).optionsDialog, GameDialogs(gtCanasta).startButton);
    const auto awaiting = [](int step) {
        return cg.gs.phase == 4 && cg.gs.akspieler == 1 && cg.gs.step == step && cg.gs.promptState == psAwaiting &&
               aStatus == asWaiting;
    };
    for (int i = 0; i < 20000 && !awaiting(1); ++i) {
        clock.Advance(20);
        app.Raise(evFrame, -2);
    }
    ASSERT_TRUE(awaiting(1));
    cg.SubmitMove(mkTakeCard, 11, TablePile(11).anzahl, nullptr, false, false);
    for (int i = 0; i < 2000 && !awaiting(3); ++i) {
        clock.Advance(20);
        app.Raise(evFrame, -2);
    }
    ASSERT_TRUE(awaiting(3));
    const int panel = ShellDialogIds().actionPanel;
    const int n = cg.gs.prompt.answerCount;
    ASSERT_GE(n, 2);
    const TQLXDialog* d = app.Dialog(panel);
    ASSERT_TRUE(d->visible);
    for (int k = 1; k <= n; ++k) {
        const TQLXElement* e = app.Element(panel, AnswerButton(n, k));
        EXPECT_TRUE(e->visible) << k;
        EXPECT_LE(d->y + e->y + e->height, 607) << k;
    }
    // Before the first meld the heading counts the points laid; it stands above the buttons, on
    // the screen.
    const TQLXElement* heading = app.Element(panel, ShellDialogIds().heading);
    ASSERT_TRUE(heading->visible);
    EXPECT_FALSE(app.GetElementText(panel, ShellDialogIds().heading).empty());
    EXPECT_GE(d->y + heading->y, 0);
    EXPECT_LE(heading->y + heading->height, app.Element(panel, AnswerButton(n, 1))->y);
    // The standings are filled cell by cell into tables.
    EXPECT_EQ(app.Element(s.gameList, s.gameListFirst)->kind, ekMultiColumnList);
    EXPECT_EQ(app.Element(s.gameList, s.gameListSecond)->kind, ekMultiColumnList);
}

}  // namespace
