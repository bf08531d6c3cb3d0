/*
 * Keeps the runner's values as text, one entry a line. The writer fills a temporary file and
 * renames it into place, and the reader checks the whole file before it hands over a book. Names
 * and sizes are checked on reading only, so callers must keep to names of a to z and to the limits
 * below.
 */
#include "tools/selfplay_book.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
constexpr size_t kMaxLines = 64, kMaxValues = 64, kMaxLineLength = 1024;
}

std::string RunnerBookPath(const std::string& base) { return base + ".selfplay"; }

bool WriteRunnerBook(const std::string& base, const TRunnerBook& book) {
    // The temporary file lies in the same folder, so the rename stays within one file system.
    const std::string path = RunnerBookPath(base), temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const auto& [name, values] : book) {
            out << name;
            for (long v : values)
                out << ' ' << v;
            out << '\n';
        }
        // Flushing here brings out write errors before the rename; the block's end then closes the
        // file.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec)
        std::filesystem::remove(temp, ec);
    return !ec;
}

bool ReadRunnerBook(const std::string& base, TRunnerBook& book, std::string& why) {
    std::ifstream in(RunnerBookPath(base), std::ios::binary);
    if (!in) {
        why = "there is no " + RunnerBookPath(base);
        return false;
    }
    // Filled apart and moved out at the end, so a malformed file leaves the caller's book as it
    // was.
    TRunnerBook read;
    std::string line;
    size_t lines = 0;
    while (std::getline(in, line)) {
        if (++lines > kMaxLines || line.size() > kMaxLineLength) {
            why = "the runner's book is too long";
            return false;
        }
        std::istringstream words(line);
        std::string name, word;
        words >> name;
        if (name.empty() || read.count(name)) {
            why = "line " + std::to_string(lines) + " of the runner's book has no name of its own";
            return false;
        }
        for (char c : name)
            if (c < 'a' || c > 'z') {
                why = "the runner's book names \"" + name + "\"";
                return false;
            }
        // Creates the entry even when no values follow the name.
        std::vector<long>& values = read[name];
        while (words >> word) {
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it, so an old error would spoil a
            // good number.
            errno = 0;
            const long v = std::strtol(word.c_str(), &end, 10);
            if (errno != 0 || end == word.c_str() || *end != '\0' || values.size() >= kMaxValues) {
                why = "the runner's book holds \"" + word + "\" for " + name;
                return false;
            }
            values.push_back(v);
        }
    }
    book = std::move(read);
    return true;
}

bool BookValues(const TRunnerBook& book, const std::string& name, size_t count, std::vector<long>& out, bool atLeast) {
    const auto it = book.find(name);
    // With a count of 2, three values pass only when `atLeast` is set.
    if (it == book.end() || (atLeast ? it->second.size() < count : it->second.size() != count))
        return false;
    out = it->second;
    return true;
}
