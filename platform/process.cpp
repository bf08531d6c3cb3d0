/*
 * Reads /proc for facts about this and other processes, and keeps a second copy of the program
 * from running beside the first. A start tries to take an flock on the lock file: the winner
 * writes its process id there, and the loser reads that id back, which is what SignalRaise needs.
 * The winning descriptor is kept nowhere, so no code here can release the lock before the process
 * ends. Failed reads come back as empty, 0 or -1 values.
 */
#include "platform/process.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace plat {

namespace {
std::string FilePart(const std::string& path) {
    const auto p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// readlink does not end its text with a NUL, so one byte of the buffer is kept for it. Empty when
// the link cannot be read, as for a kernel thread.
std::string ReadLinkText(const std::string& path) {
    char buf[4096];
    const ssize_t n = readlink(path.c_str(), buf, sizeof(buf) - 1);
    if (n <= 0) return {};
    buf[n] = 0;
    std::string s(buf);
    // A replaced binary shows as "path (deleted)"; the name is what counts.
    const std::string del = " (deleted)";
    // "/opt/app (deleted)" loses its last 10 characters and leaves "/opt/app".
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
        // Only a wholly numeric name is a process: "1234" passes, "self" converts to 0, and "12ab"
        // stops at the "a".
        if (pid <= 0 || !end || *end) continue;
        const std::string exe = ReadLinkText(std::string("/proc/") + e->d_name + "/exe");
        if (exe.empty()) continue;
        out.push_back({static_cast<int>(pid), FilePart(exe)});
    }
    closedir(d);
    // readdir promises no order, so the ascending ids come from this sort.
    std::sort(out.begin(), out.end(), [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return out;
}

std::string InstanceLockPath(const std::string& fallbackFolder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A variable that is set but empty counts as unset.
    const std::string folder = runtime && *runtime ? std::string(runtime) : fallbackFolder;
    return (folder.empty() ? std::string(".") : folder) + "/zurizud.lock";
}

namespace {
// The holder's process id from the lock file; 0 while it is not written yet.
int ReadHolder(int fd) {
    char buf[32] = {};
    // pread starts at offset 0 on each call, so the same descriptor can be read again and again.
    const ssize_t n = pread(fd, buf, sizeof(buf) - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(buf, &end, 10);
    return pid > 0 && pid < 1L << 30 && end != buf ? static_cast<int>(pid) : 0;
}
}  // namespace

bool TakeInstanceLock(const std::string& fallbackFolder, int& holder) {
    holder = 0;
    const std::string path = InstanceLockPath(fallbackFolder);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The descriptor stays open on purpose: the lock lasts as long as the process.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;
    // LOCK_NB makes a taken lock fail at once instead of waiting for the other copy to end.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const std::string pid = std::to_string(getpid()) + "\n";
        // Emptying the file first leaves no tail of a longer, older id. ReadHolder gives 0 for the
        // empty file in between.
        if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
            holder = 0;
        return true;
    }
    // The holder writes its id right after it took the lock: give it a moment to do so.
    for (int tries = 0; tries < 100 && holder == 0; ++tries) {
        // 100 tries with 10 ms between them give the holder about one second.
        holder = ReadHolder(fd);
        if (holder == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(fd);
    return false;
}

// The receiver must have run InstallSignalHandlers already: SIGUSR1 ends a process that does not
// handle it.
bool SignalRaise(int pid) { return kill(pid, SIGUSR1) == 0; }

}  // namespace plat

namespace plat {

long ResidentKilobytes() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kb = std::strtol(line + 6, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kb;
}

double MillisecondsSinceProcessStart() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = 0;
    // The fields after the command name, which ends at the last ')': the start time is the 20th.
    const char* p = std::strrchr(text, ')');
    if (!p) return -1;
    unsigned long long start = 0;
    int field = 0;
    for (const char* q = p + 1; *q && field < 20;) {
        while (*q == ' ') ++q;
        if (!*q) break;
        // The first word after the name is the third field of the line, so the 20th is field 22.
        ++field;
        if (field == 20) start = std::strtoull(q, nullptr, 10);
        while (*q && *q != ' ') ++q;
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (field < 20 || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    // With 100 ticks a second, a start at tick 500000 is 5000000 ms after boot; at 5001250 ms the
    // result is 1250.
    return nowMs - static_cast<double>(start) * 1000.0 / static_cast<double>(ticks);
}

}  // namespace plat
