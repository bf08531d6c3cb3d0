// The family games' delivered rules and hints (War, Old Maid, Mau-Mau, Schwimmen): each file parses
// whole in German and English, both languages have the same chapters, and every prompt the game
// shows has its hint.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "core/help.h"
#include "games/family/maumau.h"
#include "games/family/oldmaid.h"
#include "games/family/schwimmen.h"
#include "games/family/war.h"
#include "tests/support/fakes.h"

namespace {

// The file as the container reads it: lines joined with carriage return and line feed.
bool Parse(const std::string& path, THelpContainer& h, std::string& fault) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += line + "\r\n";
    }
    return !text.empty() && h.LoadFromText(text, fault);
}

TEST(FamilyHelp, RulesAndHintsInBothLanguagesWithAHintForEveryPrompt) {
    const struct {
        const char* game;
        std::vector<int> prompts;
    } games[] = {{"war", {kWarPromptTurn, kWarPromptGoOn}},
                 {"oldmaid", {kOldMaidPromptDraw, kOldMaidPromptPair}},
                 // Mau-Mau's files go by its internal name.
                 {"crazyeights", {mmAnswerDraw, mmAnswerSitOut, 33, mmAnswerGoOn, mmAnswerPass}},
                 {"schwimmen", {swPromptDealer, swPromptTurn, swPromptTake}}};
    const std::string help = RepoDataFolder() + "/help/";
    for (const auto& g : games)
        for (const std::string suffix : {"", "i"}) {
            const std::string name = g.game + suffix + ".txt";
            THelpContainer de, en;
            std::string fault;
            ASSERT_TRUE(Parse(help + name, de, fault)) << name << ": " << fault;
            ASSERT_TRUE(Parse(help + "en/" + name, en, fault)) << "en/" << name << ": " << fault;
            ASSERT_EQ(de.count, en.count) << name;
            EXPECT_GE(de.count, suffix.empty() ? 8 : 3) << name;
            for (int i = 1; i <= de.count; ++i) {
                EXPECT_EQ(de.chapters[i].id, en.chapters[i].id) << name << " chapter " << i;
                EXPECT_EQ(de.chapters[i].level, en.chapters[i].level) << name << " chapter " << i;
                EXPECT_FALSE(de.chapters[i].title.empty()) << name << " chapter " << i;
                EXPECT_FALSE(en.chapters[i].text.empty()) << name << " chapter " << i;
            }
            if (suffix == "i")
                for (int code : g.prompts) {
                    EXPECT_EQ(de.GetChapter(code).id, code) << name << " hint " << code;
                    EXPECT_EQ(en.GetChapter(code).id, code) << "en/" << name << " hint " << code;
                }
        }
}

}  // namespace
