// The family games' lesson tests: a lesson file's German and English forms hold the same two
// lessons section by section, the delivered snapshots of a game load, the lesson dialog offers a
// game's two lessons, and each lesson walks headless through the real main form to its end, with
// the delivered snapshots or writing its own, while the table it ends with is checked.
#ifndef ZZ_TESTS_FAMILY_LESSONFIXTURE_H
#define ZZ_TESTS_FAMILY_LESSONFIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/tutorial.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "shell/factory.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/help/helpfiles.h"
#include "tests/shell/shellfixture.h"
#include "tools/lessondriver.h"

// A card (suit digit and two rank digits) in a pile of the table.
inline bool PileHolds(int pile, int code) {
    const TSpieler& p = TablePile(pile);
    for (int i = 1; i <= p.anzahl; ++i)
        if (ksame(p.slot(i).karte, makek(code % 100, code / 100)))
            return true;
    return false;
}

// data/help/<game>t.txt and its English copy: lessons "I." and "II." and the same sections.
inline void ExpectTheSameTwoLessonsInBothLanguages(const std::string& game) {
    ExpectTheSameLessonsInBothLanguages(game, {"I.", "II."});
}

// Loads every delivered snapshot data/help/tut*.<code> as its game, registered as the program has
// it (its own record is checked with its entries); the number loaded.
inline int LoadDeliveredSnapshots(const std::string& code, int gameType) {
    RegisterGames();
    int loaded = 0;
    for (const auto& e : std::filesystem::directory_iterator(RepoDataFolder() + "/help")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("tut", 0) != 0 || name.substr(name.find('.') + 1) != code)
            continue;
        cg.Reset();
        cg.gameType = static_cast<uint8_t>(gameType);
        GameNames().Reset();
        EXPECT_TRUE(cg.LoadGame(RepoDataFolder() + "/help/" + name.substr(0, name.find('.')))) << name;
        ++loaded;
    }
    cg.Reset();
    return loaded;
}

// Loads the snapshot a step back to a lesson text restores: the one saved before the text of
// data/help/<game>t.txt that starts with `opening`. The game's own record is the caller's to clear.
inline ::testing::AssertionResult LoadSnapshotBeforeText(const std::string& game, const char* opening,
                                                          int gameType) {
    RegisterGames();
    std::string fault;
    if (!TutorialParseLessons(ReadFile(RepoDataFolder() + "/help/" + game + "t.txt"), fault))
        return ::testing::AssertionFailure() << fault;
    const int text = TutorialFindSection(opening);
    if (text <= 0)
        return ::testing::AssertionFailure() << "no lesson text starts with \"" << opening << '"';
    cg.Reset();
    cg.gameType = static_cast<uint8_t>(gameType);
    if (!cg.LoadGame(RepoDataFolder() + "/help/tut" + std::to_string(text - 1)))
        return ::testing::AssertionFailure() << "snapshot tut" << text - 1 << " does not load";
    return ::testing::AssertionSuccess();
}

// What the table shows at a lesson's end: the lesson did what it teaches.
struct LessonCase {
    const char* name;
    int game, lesson;
    std::function<void()> check;
};

// The real main form without a window, readied as the program readies it for a lesson.
class LessonFormTest : public ::testing::Test {
protected:
    LessonFormTest() : folder(true), app(false, 18) {
        InstallTableEngine();
        RegisterGames();
        SeedRandom(5);
        StartLessonForm(app);
    }
    ~LessonFormTest() override { cg.Reset(); }

    // The dialogs' fades run for a while: what a frame of the open program would draw.
    void RunFades() {
        for (int i = 0; i < 30; ++i) {
            clock.Advance(20);
            app.UpdateFades();
        }
    }

    // The lesson dialog of the game offers exactly these two lessons, both buttons drawn opaque once
    // the dialog has faded in (the closed dialog's buttons have faded out before it is opened).
    void ExpectTheLessonDialogOffers(int game, const char* first, const char* second) {
        const TShellDialogs& s = ShellDialogs();
        SelectMenuGame(app, game, 0);
        cg.gameType = static_cast<uint8_t>(game);
        RunFades();
        app.OpenLessonDialog();
        RunFades();
        EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[1]), first);
        EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[2]), second);
        EXPECT_TRUE(app.IsVisible(s.tutorialMenu, s.lessonButtons[2]));
        EXPECT_FALSE(app.IsVisible(s.tutorialMenu, s.lessonButtons[3]));
        for (int lesson : {1, 2})
            EXPECT_FLOAT_EQ(app.Element(s.tutorialMenu, s.lessonButtons[lesson])->fade.alpha, 1.0f)
                << "lesson button " << lesson << " is not drawn";
        EXPECT_EQ(app.Element(s.tutorialMenu, s.lessonButtons[3])->fade.alpha, 0.0f);
        EXPECT_EQ(app.lessonCount, 2);
        app.CloseDialog(s.tutorialMenu);
        RunFades();
    }

    // Each lesson with the delivered snapshots, from its first section to its end, with no refused
    // move, skipped section or missing snapshot; then the table the case expects. `refusals` are
    // words of the log lines in which the games refuse a move.
    void ExpectEachLessonRunsToItsEnd(const std::vector<LessonCase>& lessons,
                                      const std::vector<std::string>& refusals = {}) {
        for (const LessonCase& c : lessons) {
            SCOPED_TRACE(c.name);
            const TLessonWalkResult r = WalkLesson(app, c.game, c.lesson, "", [this] { clock.Advance(20); });
            EXPECT_TRUE(r.ended) << "after " << r.frames << " frames at section " << Tutorial().current;
            EXPECT_EQ(r.problems, std::vector<std::string>{});
            EXPECT_FALSE(cg.gs.tutorial);
            c.check();
        }
        std::vector<std::string> faults = {"Logikfehler", "verworfen", "skipped", "does not load"};
        faults.insert(faults.end(), refusals.begin(), refusals.end());
        std::ifstream in("proto3.txt");
        for (std::string line; std::getline(in, line);)
            for (const std::string& fault : faults)
                EXPECT_EQ(line.find(fault), std::string::npos) << line;
    }

    // "Extras" of the game's menu offers its lessons by these titles (UTF-8), and the first starts
    // the game at a table of `seats`; the in-game menu's end-lesson button ends it.
    void ExpectTheExtrasMenuOffers(int game, const std::vector<const char*>& titles, int seats) {
        const TShellDialogs& s = ShellDialogs();
        TutorialServices().StartNewGame = [this] { app.start_neuesspiel(3, true); };
        resetGameNames(app);
        SelectMenuGame(app, game, 0);
        app.ClickElement(s.gameMenu, s.gameMenuExtras);
        app.ClickElement(s.extrasMenu, app.ElementByCaption(s.extrasMenu, app.GetFragment("f_tutorialtitel")));
        ASSERT_TRUE(app.Dialog(s.tutorialMenu)->visible);
        for (size_t i = 1; i <= titles.size(); ++i)
            EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[i]), plat::W1252(titles[i - 1])) << i;
        app.ClickElement(s.tutorialMenu, s.lessonButtons[1]);
        ASSERT_TRUE(cg.gs.tutorial);
        EXPECT_EQ(cg.ChosenGameType(), game);
        EXPECT_EQ(SeatCount, seats);
        TutorialServices().EndLessonButton();
        EXPECT_FALSE(cg.gs.tutorial);
    }

    // The snapshot generator's walk: every text gets its snapshot with the game's save code, each
    // loads again, and the lesson still ends.
    void ExpectASnapshotAtEveryTextThatLoadsAgain(const std::vector<LessonCase>& lessons) {
        for (const LessonCase& c : lessons) {
            SCOPED_TRACE(c.name);
            const std::string out = folder.File(std::string("snapshots_") + c.name);
            std::filesystem::create_directories(out);
            const TLessonWalkResult r = WalkLesson(app, c.game, c.lesson, out, [this] { clock.Advance(20); });
            EXPECT_TRUE(r.ended) << "at section " << Tutorial().current;
            EXPECT_EQ(r.problems, std::vector<std::string>{});
            ASSERT_GE(r.snapshots.size(), 4u);
            for (const std::string& name : r.snapshots) {
                EXPECT_EQ(name.substr(name.find('.') + 1), GameNames().code[c.game]) << name;
                EXPECT_TRUE(cg.LoadGame(out + "/" + name.substr(0, name.find('.')))) << name;
            }
        }
    }

    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

#endif
