// The rules and hint texts of the games: a help file read into chapters, the help dialog's contents
// and search lists, and single chapters handed to the shell for layout. Two containers live for
// the life of the program: the help (the current game's rules, or the licence text) and the inner
// help (the game's short hints, found by the prompt code they explain).
#ifndef ZZ_CORE_HELP_H
#define ZZ_CORE_HELP_H

#include <cstdint>
#include <functional>
#include <string>

#include "core/parray.h"

struct THelpChapter {
    int32_t id = 0;
    std::string title;
    std::string text;
    int32_t level = 0;    // the "!" marks before the id: 0 an ordinary chapter, 1 or more a heading
    std::string heading;  // the title of the latest heading read so far (this one included)
};

// One entry of a topic list.
struct THelpIndex {
    std::string title;
    std::string searchText;
    int32_t unused = 0;
    int32_t chapter = 0;  // 1-based position in the container
    int32_t hits = 0;
};

struct THelpIndexList {
    PArray<THelpIndex, 0, 100> entries;  // entries from 1
    int32_t count = 0;
};

// What the container uses of the shell.
struct THelpServices {
    // The term filter every token passes through (unset: unchanged).
    std::function<std::string(const std::string& text)> FilterText;
    // Lays a chapter out into a text element.
    std::function<void(int element, const std::string& heading, const std::string& search, const std::string& text,
                       const std::string& title)>
        WriteHelpText;
    // Tells the player about a help file that could not be read whole.
    std::function<void(const std::string& text)> Notice;
};
THelpServices& HelpServices();

constexpr int kHelpChapters = 100;

class THelpContainer {
public:
    THelpContainer() { chapters[0] = THelpChapter{0, "0", "0", 0, ""}; }
    std::string title;
    std::string fileName;
    PArray<THelpChapter, 0, kHelpChapters> chapters;
    int32_t count = 0;
    THelpIndexList results;

    // The help dialog's lists (0: none; the shell sets them).
    int dialog = 0;
    int contentsList = 0;
    int resultList = 0;
    int textElement = 0;
    // A missing file is only logged (the inner help: a game without hints), not told.
    bool quietWhenMissing = false;

    // Reads <program folder>/data/help/<name>.txt (the English folder first when the texts are
    // English). False when the file could not be read whole; what was read stays.
    bool LoadFromFile(const std::string& name);
    void Reload();
    // Reads a file's text; false and a reason for a text that is not read whole.
    bool LoadFromText(const std::string& text, std::string& fault);
    void ShowTopic(int element);
    void BuildTopicList(const std::string& search);
    THelpChapter GetChapter(int id) const;
    // The file actually read for a name: the English one when the texts are English and it exists.
    static std::string HelpFilePath(const std::string& name);
};

// Letter case folded for Windows-1252 text (the umlauts included).
char FoldCase(char c);

// Occurrences of `word` in `text`, ignoring letter case; the search goes on after each match.
int CountOccurrences(const std::string& text, const std::string& word);

// The two containers of the program (nullptr before FormCreate and after shut-down).
extern THelpContainer* helpContainer;
extern THelpContainer* innerHelpContainer;

#endif
