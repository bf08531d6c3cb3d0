// The lesson dialog of "Extras" and the lessons of Zurizud, Rommé and Gin Rummy walked from their
// first section to their end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/controller.h"
#include "core/tutorial.h"
#include "tests/shell/shellfixture.h"

namespace {

class LessonDialogTest : public ShellDialogsTest {
protected:
    void WriteLessons(const std::string& text) {
        std::filesystem::remove(folder.File("data/help"));
        std::filesystem::create_directories(folder.File("data/help"));
        std::ofstream(folder.File("data/help/canastat.txt"), std::ios::binary) << text;
    }
    const TShellDialogs& s = ShellDialogs();
};

TEST_F(LessonDialogTest, ShowsAButtonForEachLessonTheFileHas) {
    WriteLessons("3#I. Erster Zug %n#2#a#3#II. Ablagestapel % x#2#b#3#III. Zurizuds %#2#c");
    cg.gameType = gtCanasta;
    app.OpenLessonDialog();
    EXPECT_TRUE(app.Dialog(s.tutorialMenu)->visible);
    EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[1]), "I. Erster Zug");
    EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[2]), "II. Ablagestapel");
    EXPECT_TRUE(app.IsVisible(s.tutorialMenu, s.lessonButtons[3]));
    EXPECT_FALSE(app.IsVisible(s.tutorialMenu, s.lessonButtons[4]));
    EXPECT_FALSE(app.IsVisible(s.tutorialMenu, s.lessonButtons[5]));
    EXPECT_EQ(app.lessonCount, 3);
}

}  // namespace
