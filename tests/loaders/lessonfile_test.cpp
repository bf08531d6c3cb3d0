// A lesson file without a section is refused with the lesson notice and starts no lesson.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/controller.h"
#include "core/tutorial.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

// Each case goes in twice: as text straight into TutorialParseLessons, then as a file under
// data/help that TutorialStart has to find through the services set here. The first shows the
// fault text and the kept lesson, the second what the player gets: one notice naming the file, and
// no new game.
TEST(LessonFileLoader, AFileWithoutASectionIsRefusedWithTheNotice) {
    TempProgramFolder folder;
    std::filesystem::create_directories(folder.Path() + "/data/help");
    ResetGameAndTableState();
    std::vector<std::string> notices;
    int newGames = 0;
    TTutorialServices& sv = TutorialServices();
    sv.ProgramFolder = [&] { return folder.Path(); };
    sv.Notice = [&](const std::string& text) { notices.push_back(text); };
    sv.StartNewGame = [&] { ++newGames; };
    cg.gameType = gtCanasta;
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"a comment line without its line end", "/ Lektion eins"},
        {"line breaks only", "\r\n\r\n"},
    };
    const std::string lesson = GameNames().internal[cg.ChosenGameType()] + "t.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fault;
        // A good one-section lesson is read first, so the count of 1 after the refusal can only
        // come from a parse that left the former lesson alone.
        ASSERT_TRUE(TutorialParseLessons("2#kept", fault));
        EXPECT_FALSE(TutorialParseLessons(c.file, fault));
        EXPECT_NE(fault.find("no section"), std::string::npos) << fault;
        EXPECT_EQ(Tutorial().count, 1);  // the lesson read before stays

        // The unnamed stream closes at the end of this statement, so the file is complete before
        // TutorialStart reads it.
        std::ofstream(folder.Path() + "/data/help/" + lesson, std::ios::binary) << c.file;
        notices.clear();
        newGames = 0;
        cg.gs.tutorial = 0;
        TutorialStart();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(lesson), std::string::npos) << notices[0];
        EXPECT_EQ(newGames, 0);
        EXPECT_EQ(cg.gs.tutorial, 0);
    }
    // The services hold lambdas that refer to locals of this test, so they are replaced before
    // those locals go.
    TutorialServices() = TTutorialServices();
    ResetGameAndTableState();
}

}  // namespace
