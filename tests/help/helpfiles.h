// The delivered help files as the tests read them: a file's bytes, a help or hint file parsed as
// the container reads it, and the check that its German and English forms have the same chapters.
#ifndef ZZ_TESTS_HELP_HELPFILES_H
#define ZZ_TESTS_HELP_HELPFILES_H

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/help.h"
#include "core/tutorial.h"
#include "tests/support/fakes.h"

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file as the container reads it: lines joined with carriage return and line feed.
inline THelpContainer Parse(const std::string& path, std::string& fault, bool& ok) {
    std::string text;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += line + "\r\n";
    }
    THelpContainer h;
    ok = !text.empty() && h.LoadFromText(text, fault);
    return h;
}

// The game a lesson file <internal name>t.txt belongs to ("canastat.txt": Zurizud; "skat.txt" is
// Skat's rules, not a lesson); Poker's files are named by its variants. -1 for other files.
inline int LessonFileGame(const std::string& file) {
    for (int type = 0; type < kGameTypes; ++type)
        if (!GameNames().internal[type].empty() && GameNames().internal[type] + "t.txt" == file)
            return type;
    for (const char* variant : {"nlpoker", "plpoker", "slpoker"})
        if (std::string(variant) + "t.txt" == file)
            return gtPoker;
    return -1;
}

// data/help/<name> and data/help/en/<name> parse and hold the same chapters, at least `least`.
inline void ExpectSameChaptersInBothLanguages(const std::string& name, int least) {
    std::string fault;
    bool ok = false;
    const THelpContainer de = Parse(RepoDataFolder() + "/help/" + name, fault, ok);
    ASSERT_TRUE(ok) << name << ": " << fault;
    const THelpContainer en = Parse(RepoDataFolder() + "/help/en/" + name, fault, ok);
    ASSERT_TRUE(ok) << "en/" << name << ": " << fault;
    ASSERT_EQ(de.count, en.count) << name;
    EXPECT_GE(de.count, least) << name;
    for (int i = 1; i <= de.count; ++i) {
        EXPECT_EQ(de.chapters[i].id, en.chapters[i].id) << name << " chapter " << i;
        EXPECT_EQ(de.chapters[i].level, en.chapters[i].level) << name << " chapter " << i;
        EXPECT_FALSE(de.chapters[i].title.empty()) << name << " chapter " << i;
        EXPECT_FALSE(en.chapters[i].text.empty()) << name << " chapter " << i;
    }
}

// data/help/<name> and data/help/en/<name> parse and hold a hint chapter for each prompt code.
inline void ExpectAHintForEachPrompt(const std::string& name, const std::vector<int>& codes) {
    for (const std::string folder : {"", "en/"}) {
        std::string fault;
        bool ok = false;
        const THelpContainer h = Parse(RepoDataFolder() + "/help/" + folder + name, fault, ok);
        ASSERT_TRUE(ok) << folder << name << ": " << fault;
        for (int code : codes)
            EXPECT_EQ(h.GetChapter(code).id, code) << folder << name << " hint " << code;
    }
}

// data/help/<game>t.txt and its English copy hold the lessons whose headers are given (the sections
// that open with "Start ", "I. " .. "V."), and the same kinds of section in the same order.
inline void ExpectTheSameLessonsInBothLanguages(const std::string& game, const std::vector<std::string>& lessons) {
    std::vector<std::string> headers[2];
    std::vector<int> kinds[2];
    for (int lang = 0; lang < 2; ++lang) {
        std::string fault;
        const std::string path = RepoDataFolder() + "/help/" + (lang ? "en/" : "") + game + "t.txt";
        ASSERT_TRUE(TutorialParseLessons(ReadFile(path), fault)) << path << ": " << fault;
        const TTutorialState& t = Tutorial();
        for (int i = 0; i < t.count; ++i) {
            kinds[lang].push_back(t.sections[i].kind * 1000 + t.sections[i].param1);
            for (const char* lesson : {"Start", "I.", "II.", "III.", "IV.", "V."})
                if (t.sections[i].kind == 3 && t.sections[i].text.rfind(std::string(lesson) + " ", 0) == 0)
                    headers[lang].push_back(lesson);
        }
    }
    EXPECT_EQ(headers[0], lessons) << game;
    EXPECT_EQ(headers[0], headers[1]) << game;
    EXPECT_EQ(kinds[0], kinds[1]) << game;
}

#endif
