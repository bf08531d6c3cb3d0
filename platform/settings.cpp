/*
 * Keeps named text values in a small file of "[key]" headers and "name=value" lines. Reading and
 * writing both load the whole file through ReadLines, which keeps each line's text and notes the
 * section and name it stands for. Keys and names are matched in lower case, while the file keeps
 * its own spelling. A write changes or inserts one line in that list, then replaces the file by a
 * rename. Nothing is cached between calls, so each one sees the file as it is at that moment.
 */
#include "platform/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace plat {
namespace {

// A settings file is a handful of lines; anything larger is not ours and is not read.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxLineBytes = 1024;

// A static inside a function is built at its first use, so the order of start-up initialisation
// does not matter.
std::string& OverridePath() {
    static std::string path;
    return path;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "\Soft\App\" becomes "soft\app": inner backslashes stay, and a key of backslashes alone becomes
// empty.
std::string NormalKey(const std::string& key) {
    size_t a = 0, b = key.size();
    while (a < b && key[a] == '\\')
        ++a;
    while (b > a && key[b - 1] == '\\')
        --b;
    return Lower(key.substr(a, b - a));
}

// The text is what a write puts back, so comments, blank lines and unknown lines survive it.
struct Line {
    std::string text;
    std::string section;  // the normalised key the line belongs to
    bool header = false;
    std::string name;  // lower-case name of a value line, empty otherwise
};

bool ReadLines(const std::string& path, std::vector<Line>& lines) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string text;
    std::string section;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        Line line;
        line.text = text;
        // A longer line keeps its text and section but gets neither header mark nor name, so no
        // lookup matches it.
        if (text.size() <= kMaxLineBytes) {
            if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
                section = NormalKey(text.substr(1, text.size() - 2));
                line.header = true;
            } else if (!text.empty() && text[0] != ';' && text[0] != '#') {
                const size_t eq = text.find('=');
                if (eq != std::string::npos && eq > 0)
                    line.name = Lower(text.substr(0, eq));
            }
        }
        line.section = section;
        lines.push_back(line);
    }
    return true;
}

bool Clean(const std::string& s) {
    // A line break inside a part would split the entry in two when the file is read back.
    return s.find('\n') == std::string::npos && s.find('\r') == std::string::npos && s.find('\0') == std::string::npos;
}

}  // namespace

std::string SettingsFilePath() {
    if (!OverridePath().empty())
        return OverridePath();
    if (const char* p = std::getenv("ZURIZUD_SETTINGS"); p && *p)
        return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::string(x) + "/zurizud/settings.txt";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.config/zurizud/settings.txt";
    return "zurizud-settings.txt";
}

void SetSettingsFile(const std::string& path) {
    OverridePath() = path;
}

bool ReadSetting(const std::string& key, const std::string& name, std::string& value) {
    // Cleared first, so a false result leaves the value empty.
    value.clear();
    std::vector<Line> lines;
    if (!ReadLines(SettingsFilePath(), lines))
        return false;
    const std::string k = NormalKey(key), n = Lower(name);
    for (const Line& l : lines)
        if (!l.header && l.section == k && !l.name.empty() && l.name == n) {
            // Only the first "=" divides: "a=b=c" gives "b=c". Blanks are not trimmed.
            value = l.text.substr(l.text.find('=') + 1);
            return true;
        }
    return false;
}

bool WriteSetting(const std::string& key, const std::string& name, const std::string& value) {
    if (!Clean(key) || !Clean(name) || !Clean(value) || name.empty() || name.find('=') != std::string::npos ||
        key.find(']') != std::string::npos || key.size() + name.size() + value.size() > kMaxLineBytes)
        return false;
    const std::string path = SettingsFilePath();
    std::vector<Line> lines;
    ReadLines(path, lines);
    const std::string k = NormalKey(key), n = Lower(name);
    const std::string entry = name + "=" + value;
    bool done = false;
    int lastInSection = -1;
    // Stops at the first match, which is the line ReadSetting would find.
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        if (lines[i].section != k)
            continue;
        lastInSection = static_cast<int>(i);
        if (!lines[i].header && lines[i].name == n) {
            lines[i].text = entry;
            done = true;
        }
    }
    if (!done) {
        Line l;
        l.text = entry;
        l.section = k;
        if (lastInSection >= 0) {
            // With the header at index 0 and values at 1 and 2, the new line goes in at 3, before
            // the next header.
            lines.insert(lines.begin() + lastInSection + 1, l);
        } else {
            Line h;
            // The key is written as the caller spelled it; ReadLines normalises it when it is read
            // back.
            h.text = "[" + key + "]";
            h.header = true;
            lines.push_back(h);
            lines.push_back(l);
        }
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    // The temporary file lies beside the real one, so the rename stays within one folder and
    // readers see the old file or the new one, never half of one.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const Line& l : lines)
            out << l.text << "\n";
        // Closing flushes the buffer, so a full disk shows in the test below while the old file is
        // still untouched.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace plat
