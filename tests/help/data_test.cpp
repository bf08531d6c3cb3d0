// The delivered help, hint and lesson files: each parses whole in German and English, both
// languages have the same chapters and lessons, every prompt a game shows has its hint, and every
// lesson snapshot loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/controller.h"
#include "core/help.h"
#include "core/tutorial.h"
#include "tests/help/helpfiles.h"
#include "tests/support/fakes.h"

namespace {

const char* const kGames[] = {"canasta", "rummy", "ginrummy"};

TEST(HelpData, RulesAndHintsParseAndBothLanguagesHaveTheSameChapters) {
    for (const char* game : kGames)
        for (const std::string suffix : {"", "i"})
            ExpectSameChaptersInBothLanguages(game + suffix + ".txt", suffix.empty() ? 8 : 3);
}

TEST(HelpData, EveryPromptAGameShowsHasItsHint) {
    // The prompt codes the games' flows show the player (their ShowPrompt calls and the codes
    // their prompt rows give): Zurizud draws (81), lays out (82) and discards (80); Rommé draws
    // (78), lays out (79) and discards; Gin Rummy adds the up-card offer (77), discarding during
    // it (70), knocking (71) and laying off after a knock (125).
    const std::pair<const char*, std::vector<int>> games[] = {
        {"canasta", {80, 81, 82}}, {"rummy", {78, 79, 80}}, {"ginrummy", {70, 71, 77, 78, 80, 125}}};
    for (const auto& [game, codes] : games)
        ExpectAHintForEachPrompt(std::string(game) + "i.txt", codes);
}

TEST(LessonData, LessonFilesParseWithTheSameLessonsInBothLanguages) {
    for (const char* game : kGames) {
        const std::string name = std::string(game) + "t.txt";
        std::vector<std::string> headers[2];
        std::vector<int> kinds[2];
        for (int lang = 0; lang < 2; ++lang) {
            std::string fault;
            ASSERT_TRUE(TutorialParseLessons(ReadFile(RepoDataFolder() + "/help/" + (lang ? "en/" : "") + name), fault))
                << (lang ? "en/" : "") << name << ": " << fault;
            EXPECT_EQ(fault, "") << (lang ? "en/" : "") << name << ": a section is left out";
            const TTutorialState& t = Tutorial();
            for (int i = 0; i < t.count; ++i) {
                kinds[lang].push_back(t.sections[i].kind * 100 + t.sections[i].param1);
                for (const char* lesson : {"I.", "II.", "III.", "IV.", "V."})
                    if (t.sections[i].text.rfind(lesson, 0) == 0)
                        headers[lang].push_back(lesson);
            }
        }
        EXPECT_GE(headers[0].size(), 2u) << name;
        EXPECT_EQ(headers[0], headers[1]) << name;
        // The same script: the sections of both languages agree kind by kind.
        EXPECT_EQ(kinds[0], kinds[1]) << name;
    }
}

TEST(LessonData, EverySnapshotLoads) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    int loaded = 0;
    for (const auto& e : std::filesystem::directory_iterator(RepoDataFolder() + "/help")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("tut", 0) != 0 || name.find("._") != std::string::npos)
            continue;
        const std::string code = name.substr(name.find('.') + 1);
        // Zurizud's, Rommé's and Gin Rummy's here; the other games' load in their own tests.
        if (code != "can" && code != "rum" && code != "gin")
            continue;
        const int type = code == "can" ? gtCanasta : gtRomme;
        cg.Reset();
        cg.gameType = static_cast<uint8_t>(type);
        GameNames().Reset();
        if (code == "gin")
            GameNames().CopyEntry(gtGinRummy, gtRomme);
        EXPECT_TRUE(cg.LoadGame(RepoDataFolder() + "/help/" + name.substr(0, name.find('.')))) << name;
        ++loaded;
    }
    EXPECT_GE(loaded, 10);
    cg.Reset();
}

}  // namespace
