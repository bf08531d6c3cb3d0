// A delivered help file read as the help container reads it.
#ifndef ZZ_TESTS_FAMILY_HELPFILE_H
#define ZZ_TESTS_FAMILY_HELPFILE_H

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/help.h"
#include "tests/support/fakes.h"

// The file's lines joined with carriage return and line feed, parsed; false with the fault when it
// is missing or does not parse.
inline bool ParseHelpFile(const std::string& path, THelpContainer& h, std::string& fault) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += line + "\r\n";
    }
    return !text.empty() && h.LoadFromText(text, fault);
}

// A game's rules (<game>.txt) and hints (<game>i.txt) in German and English: each parses whole,
// both languages have the same chapters with titles and texts, the rules at least eight and the
// hints at least three, and every prompt code has its hint.
inline void ExpectRulesAndHints(const std::string& game, const std::vector<int>& prompts) {
    const std::string help = RepoDataFolder() + "/help/";
    for (const std::string suffix : {"", "i"}) {
        const std::string name = game + suffix + ".txt";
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
            for (int code : prompts) {
                EXPECT_EQ(de.GetChapter(code).id, code) << name << " hint " << code;
                EXPECT_EQ(en.GetChapter(code).id, code) << "en/" << name << " hint " << code;
            }
    }
}

#endif
