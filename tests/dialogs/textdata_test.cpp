// Every fragment key and message number that the program's sources use is in both language
// columns of the delivered text files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "framework/qlxapp.h"
#include "tests/support/fakes.h"

namespace {

namespace fs = std::filesystem;

// Sets merge repeated uses, so a key or number found in many sources is checked once per column.
struct UsedTexts {
    std::set<std::string> keys;
    std::set<int> messages;
};

UsedTexts ScanSources() {
    const fs::path root = fs::path(RepoDataFolder()).parent_path();
    // Only complete quoted literals match; a key put together at run time is not collected.
    const std::regex key("\"(f_[A-Za-z0-9_]+)\"");
    // Likewise only calls with a literal number count: "MessageById( 12" yields 12, while a call
    // with a variable yields nothing.
    const std::regex message("MessageById\\s*\\(\\s*([0-9]+)");
    UsedTexts used;
    for (const char* folder : {"framework", "core", "table", "games", "shell", "net"}) {
        // The directory iterator throws on a missing folder, so one that does not exist is
        // skipped.
        if (!fs::exists(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            // The regex iterators point into this string, so it has to be a named variable that
            // outlives both loops. Holding the whole file also lets a call broken across lines
            // match.
            const std::string text = s.str();
            for (std::sregex_iterator m(text.begin(), text.end(), key), end; m != end; ++m)
                used.keys.insert((*m)[1]);
            for (std::sregex_iterator m(text.begin(), text.end(), message), end; m != end; ++m)
                used.messages.insert(std::stoi((*m)[1]));
        }
    }
    return used;
}

TEST(TextData, EveryUsedKeyAndMessageIsInBothColumns) {
    const UsedTexts used = ScanSources();
    // The framework's own keys at least; the scan must find them or it scans nothing.
    for (const char* k : {"f_errorin", "f_unknownerror", "f_dialog_ok", "f_dialog_ja", "f_dialog_nein"})
        EXPECT_TRUE(used.keys.count(k)) << k;
    TempProgramFolder folder(true);
    TQLXApplication app(false);
    for (int column : {1, 2}) {
        SCOPED_TRACE("column " + std::to_string(column));
        // Both tables are loaded anew after each change of language, so each pass checks the texts
        // of its own column.
        app.SetLanguage(column == 1 ? "deutsch" : "english", column);
        app.LoadFragments();
        app.LoadMessages();
        // The readers log "Logikfehler" for a damaged record, so its absence shows that the
        // delivered files were read without such an entry.
        EXPECT_EQ(folder.Read("proto3.txt").find("Logikfehler"), std::string::npos);
        for (const std::string& k : used.keys)
            EXPECT_FALSE(app.GetFragment(k).empty()) << k;
        for (int n : used.messages) {
            const TQLXMessageRecord m = app.MessageByNumber(n);
            // A lookup that fails returns a record with number 0 and no text, so this catches a
            // missing message; the text check also covers a used number 0.
            EXPECT_EQ(m.number, n) << "message " << n;
            EXPECT_FALSE(m.text.empty()) << "message " << n;
        }
    }
}

}  // namespace
