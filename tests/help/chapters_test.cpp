// Every game's rules, German and English, through the help dialog as the player uses it: each line
// of the contents opens the chapter it names (a heading the first chapter under it), and a word
// that stands in few chapters finds its chapter; no heading holds rules of its own, for the
// dialog neither shows nor searches a heading's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/help.h"
#include "shell/diagcreate.h"
#include "tests/shell/shellfixture.h"

namespace {

struct GameHelp {
    int type;
    const char* file;  // the rules file the game's help reads
};
const GameHelp kGames[] = {
    {gtMauMau, "crazyeights"}, {gtSkat, "skat"},           {gtSchwimmen, "schwimmen"},
    {gtRomme, "rummy"},             {gtCanasta, "canasta"},     {gtDoppelkopf, "doppelkopf"},
    {gtSchafkopf, "schafkopf"},     {gtSchnapsen, "schnapsen"}, {gtPoker, "nlpoker"},
    {gtPoker, "plpoker"},           {gtPoker, "slpoker"},       {gtBlackjack, "blackjack"},
    {gtSechsundsechzig, "66"},      {gtSiebzehnUndVier, "17und4"}, {gtJass, "jass"},
    {gtHearts, "hearts"},           {gtGinRummy, "ginrummy"},   {gtWar, "war"},
    {gtGoFish, "gofish"},           {gtOldMaid, "oldmaid"},
};

// Text without its blanks and line breaks: the layout breaks lines at blanks.
std::string Squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t')
            out += c;
    return out;
}

size_t TrimmedSize(const std::string& s) {
    const size_t a = s.find_first_not_of(" \r\n");
    return a == std::string::npos ? 0 : s.find_last_not_of(" \r\n") + 1 - a;
}

// The words of a text of five letters or more (Windows-1252: bytes from 0xC0 are letters).
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string w;
    for (char c : text + " ") {
        const auto u = static_cast<uint8_t>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0xC0) {
            w += c;
        } else {
            if (w.size() >= 5)
                words.push_back(w);
            w.clear();
        }
    }
    return words;
}

class HelpChaptersTest : public ShellDialogsTest {
protected:
    ~HelpChaptersTest() override {
        GameNames().Reset();
        cg.Reset();
    }
    std::vector<std::string> Lines(int e) {
        std::vector<std::string> out;
        for (int i = 1; i <= app.Element(s.help, e)->Stringscount; ++i)
            out.push_back(app.GetListString(s.help, e, i));
        return out;
    }
    // The chapter the text element shows: its first line and its text.
    std::string ShownHeader() { return app.GetListString(s.help, s.helpChapterText, 1); }
    std::string ShownText() {
        const std::vector<std::string> lines = Lines(s.helpChapterText);
        std::string text;
        for (size_t i = 1; i < lines.size(); ++i)
            text += lines[i];
        return Squeezed(text);
    }
    static std::string Header(const THelpChapter& c) {
        return "^  " + (c.heading.empty() || c.heading == c.title ? c.title : c.heading + ": " + c.title);
    }
    // Opens the game's help as its menu does.
    void OpenHelp(const GameHelp& g) {
        cg.Reset();
        GameNames().Reset();
        cg.gameType = static_cast<uint8_t>(g.type);
        cg.gs.optionsGameType = static_cast<uint8_t>(g.type);
        GameNames().internal[g.type] = g.file;
        app.buildhelp("");
    }
    void ClickContentsLine(int line) {
        app.SetSelIndex(s.help, s.helpContents, line);
        app.Raise(s.help, s.helpContents);
    }
    void Search(const std::string& word) {
        app.SetElementText(s.help, s.helpField, 0, word);
        app.HelpDialogEvent(s.helpStart);
    }
    void CheckEveryGame() {
        for (const GameHelp& g : kGames) {
            SCOPED_TRACE(std::string(english ? "en/" : "") + g.file);
            OpenHelp(g);
            const THelpContainer& h = *helpContainer;
            ASSERT_EQ(THelpContainer::HelpFilePath(g.file).find("/en/") != std::string::npos, english);
            ASSERT_GE(h.count, 8);
            CheckContents(h);
            CheckSearch(h);
        }
    }
    // Each contents line, clicked, shows the chapter of its title; a heading shows the chapter
    // right under it, which has the heading as its heading.
    void CheckContents(const THelpContainer& h) {
        const std::vector<std::string> lines = Lines(s.helpContents);
        ASSERT_EQ(static_cast<int>(lines.size()), h.count);
        for (int i = 1; i <= h.count; ++i) {
            const THelpChapter& line = h.chapters[i];
            ASSERT_EQ(lines[static_cast<size_t>(i - 1)].substr(lines[static_cast<size_t>(i - 1)].find_first_not_of(' ')),
                      line.title);
            int opened = i;
            if (line.level >= 1) {
                ASSERT_TRUE(i < h.count && h.chapters[i + 1].level == 0)
                    << "the heading \"" << line.title << "\" has no chapter under it";
                opened = i + 1;
                EXPECT_EQ(h.chapters[opened].heading, line.title);
            }
            // The chapter shown before is another, so a click that shows nothing is seen.
            ClickContentsLine(i == 1 ? h.count : 1);
            ClickContentsLine(i);
            const THelpChapter& c = h.chapters[opened];
            EXPECT_EQ(ShownHeader(), Header(c)) << "clicking \"" << line.title << "\"";
            // Without a window no text is measured and a paragraph stays one line, which the list
            // keeps in part: the shown text is the chapter's text from its start.
            const std::string shown = ShownText(), text = Squeezed(c.text);
            EXPECT_GE(shown.size(), std::min<size_t>(text.size(), 60)) << "clicking \"" << line.title << "\"";
            EXPECT_EQ(text.substr(0, shown.size()), shown) << "clicking \"" << line.title << "\"";
        }
    }
    // How many ordinary chapters hold the word.
    static int ChaptersHolding(const THelpContainer& h, const std::string& word) {
        int n = 0;
        for (int i = 1; i <= h.count; ++i)
            n += h.chapters[i].level == 0 &&
                         CountOccurrences(h.chapters[i].title, word) + CountOccurrences(h.chapters[i].text, word) > 0
                     ? 1
                     : 0;
        return n;
    }
    void CheckSearch(const THelpContainer& h) {
        for (int i = 1; i <= h.count; ++i) {
            const THelpChapter& c = h.chapters[i];
            if (c.level >= 1) {
                // The dialog never shows nor searches a heading's own text: it holds no rules,
                // a short line at most.
                EXPECT_LE(TrimmedSize(c.text), 60u) << "the heading \"" << c.title << "\" holds rules";
                continue;
            }
            // The word of the chapter's text that the fewest other texts hold.
            std::string best;
            int fewest = 0;
            for (const std::string& w : Words(c.text)) {
                const int n = ChaptersHolding(h, w);
                if (best.empty() || n < fewest) {
                    best = w;
                    fewest = n;
                }
            }
            ASSERT_FALSE(best.empty()) << c.title;
            Search(best);
            bool found = false;
            for (int k = 1; k <= h.results.count; ++k)
                found = found || h.results.entries[k].chapter == i;
            EXPECT_TRUE(found) << "\"" << best << "\" does not find \"" << c.title << "\"";
            // The first result is shown with its hit.
            ASSERT_GE(h.results.count, 1);
            EXPECT_EQ(ShownHeader(), Header(h.chapters[h.results.entries[1].chapter]));
        }
    }
    const TShellDialogs& s = ShellDialogs();
    bool english = false;
};

TEST_F(HelpChaptersTest, EveryGermanChapterOpensByItsTitleAndIsFoundByItsWords) {
    CheckEveryGame();
}

TEST_F(HelpChaptersTest, EveryEnglishChapterOpensByItsTitleAndIsFoundByItsWords) {
    app.SetLanguage("english", 2);
    app.LoadFragments();
    english = true;
    CheckEveryGame();
}

}  // namespace
