// What the family games' lesson tests share: a card in a pile, both languages' lesson files with the
// same two lessons section by section, every delivered snapshot of a game loading, and the main form
// built without a window as a lesson walk needs it.
#ifndef ZZ_TESTS_FAMILY_FAMILYLESSONS_H
#define ZZ_TESTS_FAMILY_FAMILYLESSONS_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/tutorial.h"
#include "games/games.h"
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

// The game's lesson file in German and English: lessons I and II, and the same kinds of section in
// the same order.
inline void ExpectTwoLessonsInBothLanguages(const std::string& game) {
    std::vector<std::string> headers[2];
    std::vector<int> kinds[2];
    for (int lang = 0; lang < 2; ++lang) {
        std::string fault;
        const std::string path = RepoDataFolder() + "/help/" + (lang ? "en/" : "") + game + "t.txt";
        ASSERT_TRUE(TutorialParseLessons(ReadFile(path), fault)) << path << ": " << fault;
        const TTutorialState& t = Tutorial();
        for (int i = 0; i < t.count; ++i) {
            kinds[lang].push_back(t.sections[i].kind * 1000 + t.sections[i].param1);
            if (t.sections[i].kind == 3 && t.sections[i].param1 == 255)
                headers[lang].push_back(t.sections[i].text.substr(0, t.sections[i].text.find(' ')));
        }
    }
    EXPECT_EQ(headers[0], (std::vector<std::string>{"I.", "II."})) << game;
    EXPECT_EQ(headers[0], headers[1]) << game;
    EXPECT_EQ(kinds[0], kinds[1]) << game;
}

// Loads every delivered snapshot with the game's save code as that game; answers how many loaded.
inline int LoadEverySnapshot(const std::string& code, int gameType) {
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

// The collection edition's main form without a window, readied for a lesson walk.
class FamilyLessonForm : public ::testing::Test {
protected:
    FamilyLessonForm() : folder(true), app(false, 18) {
        InstallTableEngine();
        RegisterGames();
        SeedRandom(5);
        StartLessonForm(app);
    }
    ~FamilyLessonForm() override { cg.Reset(); }
    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

#endif
