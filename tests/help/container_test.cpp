// The help container: the file format, chapters, the contents list, the search and the faults of
// a help file that cannot be read whole.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>

#include "core/help.h"
#include "shell/diagcreate.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/fakes.h"

namespace {

// Checks the help container from raw text up to what the dialog's lists show. The format cases
// hand text straight to LoadFromText, the fault tests write files into a temporary program folder
// and watch the notices and the protocol file, and the dialog tests load a small file and read the
// list elements back. The help services are shared state, so the fixture that sets them also
// resets them. Chapters and list lines count from 1, the expected vectors from 0.
struct FormatCase {
    const char* name;
    const char* text;
    const char* title;
    int count;
    // Parallel to headings: entry i - 1 belongs to chapter i, so each vector needs count entries.
    std::vector<int> ids, levels;
    std::vector<std::string> headings;
};
// Names the case in test listings (a byte dump would change with every build).
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }


class HelpFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(HelpFormatTest, ReadsTitleChaptersLevelsAndHeadings) {
    const FormatCase& c = GetParam();
    THelpContainer h;
    std::string fault;
    ASSERT_TRUE(h.LoadFromText(c.text, fault)) << fault;
    EXPECT_EQ(h.title, c.title);
    // Has to stop the test on a mismatch, since the loop indexes the expected vectors up to
    // h.count.
    ASSERT_EQ(h.count, c.count);
    for (int i = 1; i <= h.count; ++i) {
        EXPECT_EQ(h.chapters[i].id, c.ids[i - 1]) << i;
        EXPECT_EQ(h.chapters[i].level, c.levels[i - 1]) << i;
        EXPECT_EQ(h.chapters[i].heading, c.headings[i - 1]) << i;
    }
}

// After the title, each chapter is an id, a title and a text between # signs, and the number of !
// before the id is its level. In "levels", !!3 gives level 2, !4 level 1 and 6 level 0. A heading
// carries its own title as heading, and chapter 6 takes the nearest one before it, "Sub".
INSTANTIATE_TEST_SUITE_P(
    Files, HelpFormatTest,
    ::testing::Values(
        FormatCase{"two", "Rules#1#Start#Hello#2#End#Bye", "Rules", 2, {1, 2}, {0, 0}, {"", ""}},
        FormatCase{"heading", "T#!1#Basics#intro#5#Deal#text", "T", 2, {1, 5}, {1, 0}, {"Basics", "Basics"}},
        FormatCase{"levels", "T#!!3#Part#x#!4#Sub#y#6#C#z", "T", 3, {3, 4, 6}, {2, 1, 0}, {"Part", "Sub", "Sub"}},
        FormatCase{"lines", "T\r\n#7#A#line one\r\nline two\r\n#8#B#end", "T", 2, {7, 8}, {0, 0}, {"", ""}},
        FormatCase{"title only", "Only a title", "Only a title", 0, {}, {}, {}}),
    [](const auto& info) {
        // Test names may not hold blanks, so "title only" becomes "title_only".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(HelpContainer, ChapterTextKeepsItsLineBreaksAndGetChapterFallsBackToChapterZero) {
    THelpContainer h;
    std::string fault;
    ASSERT_TRUE(h.LoadFromText("T#7#A#line one\r\nline two\r\n#8#B#end", fault));
    EXPECT_EQ(h.GetChapter(7).text, "line one\r\nline two\r\n");
    EXPECT_EQ(h.GetChapter(8).title, "B");
    // GetChapter looks up by id, not by position; an unknown id yields a placeholder with id 0 and
    // "0" as title and text, and so does an empty container.
    const THelpChapter none = h.GetChapter(99);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.title, "0");
    EXPECT_EQ(none.text, "0");
    EXPECT_EQ(THelpContainer().GetChapter(1).title, "0");
}

// The expected counts fit a search that resumes one character beyond the end of a match: "abab"
// gives 1 because the second "ab" starts on the skipped character, while "ababab" gives 2. An
// empty word counts 0. The last case folds the Windows-1252 umlauts; b and e are written as
// escapes there because a hex escape would otherwise swallow them as further digits.
TEST(HelpContainer, CountsOccurrencesWithoutLetterCaseAndGoesOnAfterEachMatch) {
    const struct {
        const char* text;
        const char* word;
        int hits;
    } cases[] = {
        {"abab", "ab", 1}, {"Abab", "ab", 1}, {"xab", "ab", 1}, {"ababab", "ab", 2},
        {"aaaa", "aa", 1}, {"", "ab", 0},     {"ab", "", 0},    {"\xdc\x62\x65r \xfc\x62\x65r", "\xfc\x62\x65r", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CountOccurrences(c.text, c.word), c.hits) << c.text << " / " << c.word;
}

// A help file that is not read whole: a notice, a protocol line, and what was read stays.
class HelpFaultTest : public ::testing::Test {
protected:
    HelpFaultTest() : folder(false), app(MakeTestApp(false)) {
        std::filesystem::create_directories(folder.File("data/help"));
        HelpServices().Notice = [this](const std::string& text) { notices.push_back(text); };
    }
    // The notice function holds this fixture's address, so it is dropped before the notices member
    // goes away.
    ~HelpFaultTest() override { HelpServices() = THelpServices(); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder.File("data/help/" + name + ".txt"), std::ios::binary) << text;
    }
    TempProgramFolder folder;
    std::unique_ptr<TQLXApplication> app;
    std::vector<std::string> notices;
};

// Reading stops at "x2": chapter 3 is well formed but is not taken either, so the count stays 1.
TEST_F(HelpFaultTest, AnIdThatIsNoNumberKeepsTheChaptersBeforeIt) {
    Write("bad", "T#1#A#a#x2#B#b#3#C#c");
    THelpContainer h;
    EXPECT_FALSE(h.LoadFromFile("bad"));
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(h.GetChapter(1).title, "A");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(folder.Read("proto3.txt").find("bad.txt"), std::string::npos);
}

TEST_F(HelpFaultTest, A101stChapterIsLeftOut) {
    std::string text = "T";
    for (int i = 1; i <= 101; ++i)
        text += "#" + std::to_string(i) + "#C" + std::to_string(i) + "#text";
    Write("many", text);
    THelpContainer h;
    EXPECT_FALSE(h.LoadFromFile("many"));
    EXPECT_EQ(h.count, 100);
    EXPECT_EQ(h.GetChapter(100).title, "C100");
    // Id 0 is the placeholder, which shows that the chapter was dropped and did not replace an
    // earlier one.
    EXPECT_EQ(h.GetChapter(101).id, 0);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(HelpFaultTest, AMissingFileIsToldUnlessTheContainerIsQuietAboutIt) {
    THelpContainer h;
    EXPECT_FALSE(h.LoadFromFile("nothere"));
    EXPECT_EQ(h.count, 0);
    EXPECT_EQ(notices.size(), 1u);
    THelpContainer hints;
    // The flag silences the notice only: loading still returns false, and the notice count stays
    // at 1.
    hints.quietWhenMissing = true;
    EXPECT_FALSE(hints.LoadFromFile("nothere"));
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_NE(folder.Read("proto3.txt").find("nothere.txt"), std::string::npos);
}

TEST_F(HelpFaultTest, ReloadReadsTheStoredFileAgainAndTheTermFilterSeesEveryToken) {
    Write("h", "T#1#Bube#Die Bube");
    // The filter receives a whole piece between # signs, not single words. The title "Bube" equals
    // the term and changes, the text "Die Bube" does not and stays, gaining only its closing line
    // break.
    HelpServices().FilterText = [](const std::string& t) { return t == "Bube" ? std::string("Unter") : t; };
    THelpContainer h;
    ASSERT_TRUE(h.LoadFromFile("h"));
    EXPECT_EQ(h.GetChapter(1).title, "Unter");
    EXPECT_EQ(h.GetChapter(1).text, "Die Bube\r\n");
    Write("h", "T#1#A#a#2#B#b");
    // Reload takes no name and uses the one from LoadFromFile. The new chapters replace the old
    // one, so the count is 2 and not 3.
    h.Reload();
    EXPECT_EQ(h.count, 2);
}

// The dialog side: the contents list's indentation, the search results and their order.
class HelpDialogTest : public ShellDialogsTest {
protected:
    HelpDialogTest() {
        // A folder of its own: data/help is the repository's, linked.
        std::filesystem::remove(folder.File("data/help"));
        // With the link removed this makes a real directory, so the file written next stays in the
        // temporary folder and does not land in the repository.
        std::filesystem::create_directories(folder.File("data/help"));
        std::ofstream(folder.File("data/help/testhelp.txt"), std::ios::binary)
            << "Test#!!1#Top#t#!2#Section#s#3#Alpha#ab ab ab#4#Beta#AB#5#Gamma#ab AB";
        h = helpContainer;
        // ShowTopic and BuildTopicList get no dialog and no list to fill, so the container must
        // know these elements beforehand.
        h->dialog = s.help;
        h->contentsList = s.helpContents;
        h->resultList = s.helpResults;
        h->textElement = s.helpChapterText;
        EXPECT_TRUE(h->LoadFromFile("testhelp"));
    }
    std::vector<std::string> Lines(int e) {
        std::vector<std::string> out;
        for (int i = 1; i <= app.Element(s.help, e)->Stringscount; ++i)
            out.push_back(app.GetListString(s.help, e, i));
        return out;
    }
    const TShellDialogs& s = ShellDialogs();
    THelpContainer* h = nullptr;
};

TEST_F(HelpDialogTest, ContentsIndentHeadingsAndChaptersAndTheFirstChapterIsShown) {
    h->ShowTopic(s.helpChapterText);
    // A lower level is indented further, by three blanks a step: level 2 none, level 1 three,
    // level 0 six.
    EXPECT_EQ(Lines(s.helpContents),
              (std::vector<std::string>{"Top", "   Section", "      Alpha", "      Beta", "      Gamma"}));
    const std::vector<std::string> text = Lines(s.helpChapterText);
    ASSERT_GE(text.size(), 2u);
    // The two headings are passed over, and the first ordinary chapter is shown with its heading
    // in front of its title.
    EXPECT_EQ(text[0], "^  Section: Alpha");
    EXPECT_EQ(text[1], " ab ab ab");
}

TEST_F(HelpDialogTest, SearchOrdersByHitsKeepsFileOrderOnTiesAndShowsTheFirstResult) {
    h->BuildTopicList("ab");
    ASSERT_EQ(h->results.count, 3);
    // "ab ab ab" has 3 hits, "ab AB" 2 and "AB" 1, since case is ignored; Gamma therefore comes
    // before Beta although it stands later in the file.
    EXPECT_EQ(Lines(s.helpResults), (std::vector<std::string>{"Alpha (3)", "Gamma (2)", "Beta (1)"}));
    EXPECT_EQ(app.GetSelIndex(s.help, s.helpResults), 1);
    // The first result's chapter with its hit marked.
    EXPECT_EQ(app.GetListString(s.help, s.helpChapterText, 1), "^  Section: Alpha");
    EXPECT_FALSE(app.GetThirdText(s.help, s.helpChapterText).empty());
}

TEST_F(HelpDialogTest, ASearchWithoutHitsEmptiesTheResultsAndSaysSo) {
    // The first search fills the list, so that the second one has something to clear.
    h->BuildTopicList("ab");
    h->BuildTopicList("zzz");
    EXPECT_EQ(h->results.count, 0);
    EXPECT_EQ(app.Element(s.help, s.helpResults)->Stringscount, 0);
    // The message takes the place of the chapter text, not of a line in the results.
    EXPECT_EQ(app.GetListString(s.help, s.helpChapterText, 1), app.GetFragment("f_keinethemen"));
}

}  // namespace
