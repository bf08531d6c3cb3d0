#include "core/help.h"

#include <fstream>
#include <sstream>

#include "framework/qlxapp.h"

THelpContainer* helpContainer = nullptr;
THelpContainer* innerHelpContainer = nullptr;

THelpServices& HelpServices() {
    static THelpServices s;
    return s;
}

namespace {

void Log(const std::string& text) {
    if (TQLXApplication* app = QLXApp())
        app->WriteProtocol(text);
}


std::string Filter(const std::string& text) {
    const THelpServices& sv = HelpServices();
    return sv.FilterText ? sv.FilterText(text) : text;
}

// Line breaks around a title token are layout of the file, not of the title.
std::string TrimBreaks(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == '\r' || s[a] == '\n'))
        ++a;
    while (b > a && (s[b - 1] == '\r' || s[b - 1] == '\n'))
        --b;
    return s.substr(a, b - a);
}

// The decimal number of an id token (spaces and line breaks around it allowed); false when the
// token is no number.
bool ParseId(const std::string& token, int32_t& value) {
    size_t a = 0, b = token.size();
    while (a < b && (token[a] == ' ' || token[a] == '\r' || token[a] == '\n' || token[a] == '\t'))
        ++a;
    while (b > a && (token[b - 1] == ' ' || token[b - 1] == '\r' || token[b - 1] == '\n' || token[b - 1] == '\t'))
        --b;
    if (a == b)
        return false;
    bool negative = false;
    if (token[a] == '-' || token[a] == '+') {
        negative = token[a] == '-';
        ++a;
        if (a == b)
            return false;
    }
    int64_t v = 0;
    for (size_t i = a; i < b; ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        v = v * 10 + (token[i] - '0');
        if (v > 2147483647)
            return false;
    }
    value = static_cast<int32_t>(negative ? -v : v);
    return true;
}

// A token the end of a line ends, with only blanks and digits (and an id's marks) before it:
// what a stray "#" at a line's end leaves. An id token never holds a line break after its number,
// for the title follows it on the same line.
bool EndsItsLine(const std::string& token) {
    const size_t lineEnd = token.find_first_of("\r\n");
    if (lineEnd == std::string::npos)
        return false;
    if (token.find_first_not_of(" \t\r\n", lineEnd) != std::string::npos)
        return false;
    return token.find_first_not_of("!0123456789 \t") >= lineEnd;
}

// An id token: its level marks and a number.
bool IsIdToken(const std::string& token) {
    size_t marks = 0;
    while (marks < token.size() && token[marks] == '!')
        ++marks;
    int32_t id = 0;
    return ParseId(token.substr(marks), id);
}

std::string ProgramFolder() {
    const TQLXApplication* app = QLXApp();
    return app && !app->programFolder.empty() ? app->programFolder : std::string(".");
}

}  // namespace

char FoldCase(char c) {
    const auto u = static_cast<uint8_t>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    return c;
}

int CountOccurrences(const std::string& text, const std::string& word) {
    if (word.empty() || text.size() < word.size())
        return 0;
    int n = 0;
    size_t i = 0;
    while (i + word.size() <= text.size()) {
        size_t k = 0;
        while (k < word.size() && FoldCase(text[i + k]) == FoldCase(word[k]))
            ++k;
        if (k == word.size()) {
            ++n;
            i += word.size() + 1;
        } else {
            ++i;
        }
    }
    return n;
}

std::string THelpContainer::HelpFilePath(const std::string& name) {
    const std::string folder = ProgramFolder() + "/data/help/";
    const TQLXApplication* app = QLXApp();
    if (app && app->texts.column == 2) {
        const std::string english = folder + "en/" + name + ".txt";
        if (std::ifstream(english, std::ios::binary).good())
            return english;
    }
    return folder + name + ".txt";
}

bool THelpContainer::LoadFromFile(const std::string& name) {
    fileName = name;
    const std::string path = HelpFilePath(name);
    std::ifstream in(path, std::ios::binary);
    std::string fault;
    bool ok = false;
    if (!in) {
        count = 0;
        title.clear();
        fault = "missing";
    } else {
        // The lines are joined, each ended by a carriage return and line feed.
        std::string line, text;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            text += line + "\r\n";
        }
        if (in.bad()) {
            count = 0;
            fault = "unreadable";
        } else {
            ok = LoadFromText(text, fault);
        }
    }
    if (ok)
        return true;
    Log("Hilfe: " + path + ": " + fault);
    if (!(fault == "missing" && quietWhenMissing)) {
        const THelpServices& sv = HelpServices();
        const TQLXApplication* app = QLXApp();
        const std::string shown = name + ".txt";
        const std::string text =
            app ? app->GetFragment(
                      fault == "missing" || fault == "unreadable" ? "f_helpfile_missing" : "f_helpfile_faulty", shown)
                : shown + ": " + fault;
        if (sv.Notice)
            sv.Notice(text);
    }
    return false;
}

void THelpContainer::Reload() {
    if (!fileName.empty())
        LoadFromFile(fileName);
}

bool THelpContainer::LoadFromText(const std::string& text, std::string& fault) {
    // Tokens at "#": the "#" is dropped, line breaks stay, the last token is the rest of the text.
    std::vector<std::string> tokens;
    size_t from = 0;
    for (;;) {
        const size_t hash = text.find('#', from);
        if (hash == std::string::npos) {
            tokens.push_back(text.substr(from));
            break;
        }
        tokens.push_back(text.substr(from, hash - from));
        from = hash + 1;
    }
    title = TrimBreaks(Filter(tokens[0]));
    chapters[0] = THelpChapter{0, "0", "0", 0, ""};
    count = 0;
    std::string heading;
    size_t t = 1;
    while (t < tokens.size()) {
        // A chapter's id stands between two "#" on its line, right before its title: a piece that
        // ends its line (a stray "#" with a number or a blank after a chapter's text) and is
        // followed by the next chapter's id, or by nothing, is no id but the rest of that text, and
        // the chapters after it keep their places.
        if (EndsItsLine(tokens[t]) && (t + 1 == tokens.size() || IsIdToken(tokens[t + 1]))) {
            // A blank and line break alone add nothing worth a "#"; a stray number stays as it was.
            const bool blank = tokens[t].find_first_not_of(" \t\r\n") == std::string::npos;
            if (count > 0)
                chapters[count].text += (blank ? "" : "#") + Filter(tokens[t]);
            Log("Hilfe: " + fileName + ": \"#" + TrimBreaks(tokens[t]) + "\" after chapter " + std::to_string(count) +
                " is no chapter and stays in its text");
            ++t;
            continue;
        }
        const std::string idToken = Filter(tokens[t]);
        size_t marks = 0;
        while (marks < idToken.size() && idToken[marks] == '!')
            ++marks;
        int32_t id = 0;
        if (!ParseId(idToken.substr(marks), id)) {
            fault = "chapter " + std::to_string(count + 1) + ": the id \"" + TrimBreaks(idToken) + "\" is no number";
            return false;
        }
        if (count >= kHelpChapters) {
            fault = "more than " + std::to_string(kHelpChapters) + " chapters, the rest is left out";
            return false;
        }
        THelpChapter c;
        c.id = id;
        c.level = static_cast<int32_t>(marks);
        c.title = t + 1 < tokens.size() ? TrimBreaks(Filter(tokens[t + 1])) : std::string();
        c.text = t + 2 < tokens.size() ? Filter(tokens[t + 2]) : std::string();
        if (c.level >= 1)
            heading = c.title;
        c.heading = heading;
        chapters[++count] = c;
        t += 3;
    }
    return true;
}

void THelpContainer::ShowTopic(int element) {
    TQLXApplication* app = QLXApp();
    if (app && dialog > 0 && app->Dialog(dialog)) {
        if (contentsList > 0)
            app->ClearList(dialog, contentsList, true);
        if (element > 0)
            app->ClearList(dialog, element, true);
        const int previous = app->dlg.current;
        app->SetCurrentDialog(dialog);
        for (int i = 1; i <= count && contentsList > 0; ++i) {
            const THelpChapter& c = chapters[i];
            if (c.level == 2)
                app->AddString(contentsList, c.title, 0);
            else if (c.level == 1)
                app->AddString(contentsList, "   " + c.title, 0);
            else if (c.level == 0)
                app->AddString(contentsList, "      " + c.title, 0);
        }
        app->SetCurrentDialog(previous);
    }
    for (int i = 1; i <= count; ++i)
        if (chapters[i].level == 0) {
            const THelpServices& sv = HelpServices();
            if (sv.WriteHelpText)
                sv.WriteHelpText(element, chapters[i].heading, "", chapters[i].text, chapters[i].title);
            break;
        }
}

void THelpContainer::BuildTopicList(const std::string& search) {
    results.count = 0;
    for (int i = 1; i <= count && results.count < kHelpChapters; ++i) {
        const THelpChapter& c = chapters[i];
        if (c.level != 0)
            continue;
        const int hits = CountOccurrences(c.title, search) + CountOccurrences(c.text, search);
        if (hits <= 0)
            continue;
        THelpIndex& e = results.entries[++results.count];
        e.title = c.title + " (" + std::to_string(hits) + ")";
        e.searchText = search;
        e.unused = 0;
        e.chapter = i;
        e.hits = hits;
    }
    // Most hits first; equal hits keep the file's order.
    for (int pass = 1; pass < results.count; ++pass)
        for (int k = 1; k < results.count; ++k)
            if (results.entries[k + 1].hits > results.entries[k].hits)
                std::swap(results.entries[k], results.entries[k + 1]);
    TQLXApplication* app = QLXApp();
    if (!app || dialog <= 0 || !app->Dialog(dialog))
        return;
    if (resultList > 0) {
        app->ClearList(dialog, resultList, true);
        const int previous = app->dlg.current;
        app->SetCurrentDialog(dialog);
        for (int k = 1; k <= results.count; ++k)
            app->AddString(resultList, results.entries[k].title, 0);
        app->SetCurrentDialog(previous);
    }
    if (results.count > 0 && resultList > 0) {
        // The first result is chosen and shown as if it had been clicked.
        app->SetSelIndex(dialog, resultList, 1);
        app->Raise(dialog, resultList);
    } else if (results.count == 0 && textElement > 0) {
        app->ClearList(dialog, textElement, true);
        const int previous = app->dlg.current;
        app->SetCurrentDialog(dialog);
        app->AddString(textElement, app->GetFragment("f_keinethemen"), 0);
        app->SetCurrentDialog(previous);
    }
}

THelpChapter THelpContainer::GetChapter(int id) const {
    for (int i = 1; i <= count; ++i)
        if (chapters[i].id == id)
            return chapters[i];
    return chapters[0];
}
