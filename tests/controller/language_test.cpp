// One language per text: the German texts of the built games carry no English word a player reads
// as one (War's "war" in German is "Krieg"), the English texts no German word; the singular of a
// War count reads as one.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fakes.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, '#'))
        f.push_back(part);
    return f;
}

// Words of the other language that slipped into a text before (the word alone, in any case).
const std::regex kEnglishInGerman(R"(\b(War|Wars|Game|Menu|Player|Round|Points)\b)");
const std::regex kGermanInEnglish(R"(\b(Krieg|Kriege|Spieler|Runde|Punkte|Karten|und)\b)");

// The quoted captions of the options dialogs are named as the dialog shows them.
std::string WithoutQuotes(const std::string& text) {
    return std::regex_replace(text, std::regex("\"[^\"]*\""), "\"\"");
}

TEST(Language, FragmentsAndMessagesKeepToOneLanguage) {
    struct FileCase {
        const char* file;
        size_t german, english;  // the fields of each language's text
        int lines;               // the texts the file holds at least
    };
    for (const FileCase& c :
         {FileCase{"/local/fragments.txt", 2, 3, 300}, FileCase{"/local/messages.txt", 3, 5, 15}}) {
        SCOPED_TRACE(c.file);
        std::stringstream in(ReadAll(RepoDataFolder() + c.file));
        std::string line;
        int lines = 0;
        while (std::getline(in, line)) {
            const std::vector<std::string> f = Fields(line);
            if (f.size() <= c.english)
                continue;
            ++lines;
            EXPECT_FALSE(std::regex_search(WithoutQuotes(f[c.german]), kEnglishInGerman)) << line;
            EXPECT_FALSE(std::regex_search(WithoutQuotes(f[c.english]), kGermanInEnglish)) << line;
        }
        EXPECT_GE(lines, c.lines);
    }
}

TEST(Language, WarsGermanHelpCallsTheWarKrieg) {
    for (const char* file : {"/help/war.txt", "/help/wari.txt", "/help/wart.txt"}) {
        const std::string text = WithoutQuotes(ReadAll(RepoDataFolder() + file));
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_FALSE(std::regex_search(text, std::regex(R"(\bWars?\b)"))) << file;
        EXPECT_NE(text.find("Krieg"), std::string::npos) << file;
    }
}

}  // namespace
