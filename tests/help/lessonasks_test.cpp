// A lesson shows the player no answer buttons (the action panel stays hidden while a lesson runs):
// in every lesson file, in German and English, no move the player owes is an answer, and no text
// asks the player to press a button other than the lesson panel's own "Weiter" ("Continue"),
// except where a sentence or clause tells what one does in a game ("Im Spiel ...", "In a game ...").
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/tutorial.h"
#include "tests/help/helpfiles.h"
#include "tools/lessondriver.h"

namespace {

// The clause of the text in which position `at` lies, up to `at`: from after the previous sentence's
// end or colon, its first letter in lower case.
std::string SentenceAt(const std::string& text, size_t at) {
    size_t from = text.find_last_of(".!?:", at);
    from = from == std::string::npos ? 0 : from + 1;
    while (from < text.size() && (text[from] == ' ' || text[from] == '\r' || text[from] == '\n'))
        ++from;
    std::string clause = text.substr(from, at - from);
    if (!clause.empty() && clause[0] >= 'A' && clause[0] <= 'Z')
        clause[0] = static_cast<char>(clause[0] - 'A' + 'a');
    return clause;
}

// The buttons a text asks the player to press, with the sentence each request stands in.
std::vector<std::pair<std::string, std::string>> PressRequests(const std::string& text) {
    static const std::regex kRequest(R"re((?:[Kk]licken Sie (?:dazu )?auf|[Pp]ress) "([^"]*)")re");
    std::vector<std::pair<std::string, std::string>> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kRequest); it != std::sregex_iterator(); ++it)
        found.emplace_back((*it)[1].str(), SentenceAt(text, static_cast<size_t>(it->position(0))));
    return found;
}

TEST(LessonAsks, ThePressRequestsOfATextAreFound) {
    using R = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(PressRequests(R"(Zwei Zehner. Klicken Sie auf "Weiter".)"), (R{{"Weiter", ""}}));
    EXPECT_EQ(PressRequests(R"(Gut. Im Spiel klicken Sie dazu auf "Karo", hier nicht.)"), (R{{"Karo", "im Spiel "}}));
    EXPECT_EQ(PressRequests(R"(Pass too: press "Pass". Then press "Done".)"), (R{{"Pass", ""}, {"Done", "then "}}));
    EXPECT_EQ(PressRequests(R"(Announce: in a game you press "Announce", here not.)"),
              (R{{"Announce", "in a game you "}}));
    EXPECT_EQ(PressRequests("Klicken Sie Ihren Stapel an."), R{});
}

TEST(LessonAsks, NoLessonAsksForAButtonALessonDoesNotShow) {
    int files = 0;
    for (const std::string folder : {"", "en/"}) {
        const bool english = !folder.empty();
        const std::string next = english ? "Continue" : "Weiter";
        const std::string inAGame = english ? "in a game" : "im Spiel";
        for (const auto& entry : std::filesystem::directory_iterator(RepoDataFolder() + "/help/" + folder)) {
            const std::string file = entry.path().filename().string();
            if (LessonFileGame(file) < 0)
                continue;
            ++files;
            const std::string raw = ReadFile(entry.path().string());
            for (const auto& [section, moves] : LessonPlayerMoves(raw))
                for (const std::string& move : moves)
                    EXPECT_NE(move.rfind("answer", 0), 0u)
                        << folder << file << " section " << section << ": the player cannot press " << move;
            std::string fault;
            ASSERT_TRUE(TutorialParseLessons(raw, fault)) << folder << file << fault;
            for (int i = 0; i < Tutorial().count; ++i) {
                const std::string& text = Tutorial().sections[i].text;
                for (const auto& [button, sentence] : PressRequests(text))
                    EXPECT_TRUE(button == next || sentence.rfind(inAGame, 0) == 0)
                        << folder << file << " section " << i << " asks for \"" << button << "\": " << text;
            }
        }
    }
    EXPECT_GE(files, 22);
}

}  // namespace
