// War's and Old Maid's delivered rules and hints: each file parses whole in German and English,
// both languages have the same chapters, and every prompt the game shows has its hint.
#include <gtest/gtest.h>

#include <vector>

#include "core/help.h"
#include "games/family/oldmaid.h"
#include "games/family/war.h"
#include "tests/family/helpfile.h"
#include "tests/support/fakes.h"

namespace {

TEST(FamilyHelp, RulesAndHintsInBothLanguagesWithAHintForEveryPrompt) {
    const struct {
        const char* game;
        std::vector<int> prompts;
    } games[] = {{"war", {kWarPromptTurn, kWarPromptGoOn}}, {"oldmaid", {kOldMaidPromptDraw, kOldMaidPromptPair}}};
    const std::string help = RepoDataFolder() + "/help/";
    for (const auto& g : games)
        for (const std::string suffix : {"", "i"}) {
            const std::string name = g.game + suffix + ".txt";
            THelpContainer de, en;
            std::string fault;
            ASSERT_TRUE(ParseHelpFile(help + name, de, fault)) << name << ": " << fault;
            ASSERT_TRUE(ParseHelpFile(help + "en/" + name, en, fault)) << "en/" << name << ": " << fault;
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
