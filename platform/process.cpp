#include "platform/process.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

namespace plat {

namespace {
std::string FilePart(const std::string& path) {
    const auto p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ReadLinkText(const std::string& path) {
    char buf[4096];
    const ssize_t n = readlink(path.c_str(), buf, sizeof(buf) - 1);
    if (n <= 0) return {};
    buf[n] = 0;
    std::string s(buf);
    // A replaced binary shows as "path (deleted)"; the name is what counts.
    const std::string del = " (deleted)";
    if (s.size() > del.size() && s.compare(s.size() - del.size(), del.size(), del) == 0)
        s.resize(s.size() - del.size());
    return s;
}
}  // namespace

int OwnProcessId() { return static_cast<int>(getpid()); }

std::vector<ProcessEntry> ListProcesses() {
    std::vector<ProcessEntry> out;
    DIR* d = opendir("/proc");
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || !end || *end) continue;
        const std::string exe = ReadLinkText(std::string("/proc/") + e->d_name + "/exe");
        if (exe.empty()) continue;
        out.push_back({static_cast<int>(pid), FilePart(exe)});
    }
    closedir(d);
    std::sort(out.begin(), out.end(), [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return out;
}

bool SignalRaise(int pid) { return kill(pid, SIGUSR1) == 0; }

}  // namespace plat
