#include "platform/paths.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace plat {

std::string CurrentDirectory() {
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::string(".") : p.string();
}

std::string ExecutablePath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return "Zurizud";
    buf[n] = 0;
    return buf;
}

std::string MapPath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool FileExists(const std::string& path) {
    // The system would read the path only up to a NUL byte and find another file.
    if (path.find('\0') != std::string::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(MapPath(path), ec);
}

bool MakeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(MapPath(path), ec);
    return !ec;
}

std::string KeepAside(const std::string& path) {
    std::error_code ec;
    const std::string from = MapPath(path);
    if (!std::filesystem::is_regular_file(from, ec)) return "";
    for (int n = 1; n < 1000; ++n) {
        const std::string to = from + ".bad" + (n == 1 ? std::string() : std::to_string(n));
        if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) continue;
        // Without overwrite options the copy fails on an existing name, so an earlier kept copy
        // is never replaced, not even by a copy made at the same moment.
        if (std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec)) return to;
        if (!std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return "";
    }
    return "";
}

}  // namespace plat
