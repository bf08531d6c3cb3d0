// Mau-Mau's and Schwimmen's delivered rules and hints: each file parses whole in German and
// English with the same chapters in both, and every prompt code the games show has its hint.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "core/help.h"
#include "games/family/maumau.h"
#include "games/family/schwimmen.h"
#include "tests/support/fakes.h"

namespace {

bool Load(const std::string& path, THelpContainer& h, std::string& fault) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The files are written with CRLF line ends; the container sees every line ended.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
        text += "\r\n";
    return text.size() > 2 && h.LoadFromText(text, fault);
}

TEST(MauMauSchwimmenHelp, RulesAndHintsInBothLanguagesWithAHintForEveryPrompt) {
    const struct {
        const char* file;  // the game's internal name
        std::vector<int> prompts;
    } games[] = {
        {"crazyeights", {mmAnswerDraw, mmAnswerSitOut, 33, mmAnswerGoOn, mmAnswerPass}},
        {"schwimmen", {swPromptDealer, swPromptTurn, swPromptTake}},
    };
    const std::string help = RepoDataFolder() + "/help/";
    for (const auto& g : games)
        for (const std::string suffix : {"", "i"}) {
            const std::string name = g.file + suffix + ".txt";
            THelpContainer de, en;
            std::string fault;
            ASSERT_TRUE(Load(help + name, de, fault)) << name << ": " << fault;
            ASSERT_TRUE(Load(help + "en/" + name, en, fault)) << "en/" << name << ": " << fault;
            ASSERT_EQ(de.count, en.count) << name;
            EXPECT_GE(de.count, suffix.empty() ? 8 : 4) << name;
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
