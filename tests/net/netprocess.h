// Network play between netplay processes on loopback: each seat in its own copy of the program
// folder, bound to its own address of 127.A.B.x, where A.B is taken from the test's process id so
// that runs side by side on one machine never meet on the fixed ports.
#ifndef ZZ_TESTS_NET_NETPROCESS_H
#define ZZ_TESTS_NET_NETPROCESS_H

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/nettest.h"
#include "tests/support/fakes.h"

namespace netprocess {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A program folder of its own: the data is shared, the folders the program writes are copies.
inline fs::path ProgramCopy(const fs::path& root, const std::string& name) {
    const fs::path from = ZZ_PROGRAM_DIR;
    const fs::path to = root / name;
    fs::create_directories(to / "data");
    fs::create_directories(to / "save");
    for (const auto& e : fs::directory_iterator(from / "data")) {
        const std::string n = e.path().filename().string();
        if (n == "settings" || n == "quellux")
            fs::copy(e.path(), to / "data" / n, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(e.path(), to / "data" / n);
    }
    return to;
}

// One netplay process (or another tool given as program); killed and reaped if the test leaves
// before it ended. A settings.txt in the folder is the process's settings store.
class Seat {
public:
    Seat(const fs::path& folder, std::vector<std::string> args, const std::string& program = ZZ_NETPLAY)
        : folder_(folder) {
        args.insert(args.begin(), folder.string());
        args.insert(args.begin(), program);
        args.push_back("--result");
        args.push_back((folder / "result.txt").string());
        pid_ = fork();
        if (pid_ == 0) {
            const std::string out = (folder / "netplay.out").string();
            // One open file for both streams: two opens of it would each write at an offset of
            // their own, and the buffered standard output would write over the error lines.
            freopen(out.c_str(), "w", stdout);
            dup2(fileno(stdout), fileno(stderr));
            if (fs::exists(folder / "settings.txt"))
                setenv("ZURIZUD_SETTINGS", (folder / "settings.txt").c_str(), 1);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(98);
        }
    }
    ~Seat() {
        if (pid_ > 0 && !done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Waits for the process's end: at most `seconds` on an idle machine, at the suite's time scale.
    int Wait(int seconds) {
        const int limit = ScaledSeconds(seconds) * 10;
        for (int i = 0; i < limit; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                done_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }
    // Sends a signal to the process (SIGKILL, SIGSTOP, SIGCONT).
    void Signal(int sig) const {
        if (pid_ > 0 && !done_)
            kill(pid_, sig);
    }
    std::string Output() const { return ReadFile(folder_ / "netplay.out"); }
    std::string Log() const { return ReadFile(folder_ / "proto3.txt"); }
    std::string Result() const { return ReadFile(folder_ / "result.txt"); }

private:
    fs::path folder_;
    pid_t pid_ = -1;
    bool done_ = false;
};

// A program folder's settings store, with these lines in the program's own section.
inline void WriteSettings(const fs::path& folder, const std::string& lines) {
    std::ofstream(folder / "settings.txt") << "[\\SOFTWARE\\Olmira\\Zurizud]\n" << lines;
}

// The environment of playshot copies: Mesa draws on the copy's own thread (no rendering thread that
// two copies on a busy machine would crowd each other with), and the address sanitizer keeps the
// memory Mesa frees every frame instead of handing it back to the system (its madvise calls, the
// other threads' TLB flushes and the page faults after them cost about a sixth of a frame).
inline void LeanChildren() {
    setenv("LP_NUM_THREADS", "0", 0);
    const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    const std::string keep = "allocator_release_to_os_interval_ms=-1";
    if (asan.find(keep) == std::string::npos)
        setenv("ASAN_OPTIONS", (asan.empty() ? keep : asan + ":" + keep).c_str(), 1);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// The seat lines "seat total" of a three-seat result file.
inline std::vector<std::string> SeatTotals(const std::string& result) {
    std::vector<std::string> out;
    for (const std::string& l : Lines(result))
        if (l.size() > 2 && l[0] >= '1' && l[0] <= '3' && l[1] == ' ')
            out.push_back(l);
    return out;
}

// The last `count` lines of a seat's output, where a failing seat says why it ended: a whole
// match's output is too long for a log that keeps only its start and its end.
inline std::string Tail(const std::string& text, size_t count = 40) {
    const std::vector<std::string> lines = Lines(text);
    std::string out;
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        out += lines[i] + "\n";
    return out;
}

inline std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& l : Lines(text))
        if (l.find(part) != std::string::npos)
            out.push_back(l);
    return out;
}

// What netplay printed between quotes on a line "netplay: <what> ...".
inline std::vector<std::string> Quoted(const std::string& output, const std::string& what) {
    std::vector<std::string> out;
    for (const std::string& l : LinesWith(output, "netplay: " + what)) {
        const size_t a = l.find('"'), b = l.rfind('"');
        if (a != std::string::npos && b > a)
            out.push_back(l.substr(a + 1, b - a - 1));
    }
    return out;
}

// Waits until a condition holds; false after the seconds (at the suite's time scale).
inline bool WaitForCondition(const std::function<bool()>& holds, int seconds) {
    const int limit = ScaledSeconds(seconds) * 10;
    for (int i = 0; i < limit; ++i) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return holds();
}

// Waits until the seat's output holds text; false after the seconds (at the suite's time scale).
inline bool WaitForOutput(const Seat& seat, const std::string& text, int seconds) {
    return WaitForCondition([&] { return seat.Output().find(text) != std::string::npos; }, seconds);
}

// The lines of a text that hold a part.
inline size_t Count(const std::string& text, const std::string& part) {
    return LinesWith(text, part).size();
}

// The moves a seat printed, without their times: "R.M by S".
inline std::vector<std::string> MoveList(const std::string& output) {
    std::vector<std::string> out;
    for (const std::string& l : LinesWith(output, "netplay: move ")) {
        const size_t at = l.find(" at ");
        out.push_back(l.substr(14, at == std::string::npos ? std::string::npos : at - 14));
    }
    return out;
}

// Every seat printed the text; gives up as soon as one of them ended with a failure line.
inline bool WaitForAllWhileRunning(const std::vector<const Seat*>& seats, const std::string& text, int seconds) {
    static const char* const kFailures[] = {"netplay: no progress", "netplay: lost", "netplay: cards on the table",
                                            "netplay: refused", "netplay: a logic error", "netplay: dropped by the host"};
    bool failed = false;
    const bool all = WaitForCondition(
        [&] {
            bool every = true;
            for (const Seat* s : seats) {
                const std::string out = s->Output();
                every = every && out.find(text) != std::string::npos;
                for (const char* f : kFailures)
                    failed = failed || out.find(f) != std::string::npos;
            }
            return every || failed;
        },
        seconds);
    return all && !failed;
}

// The seats played alike: the hand summaries each logged agree with the first seat's as far as
// both go (at least `hands` of them), and none found a difference, a logic error or a card left
// on the table.
inline void ExpectAlike(const std::vector<const Seat*>& seats, size_t hands, const std::string& what) {
    const std::vector<std::string> first = LinesWith(seats[0]->Log(), "CHECKSUM:");
    for (const Seat* s : seats) {
        const std::vector<std::string> own = LinesWith(s->Log(), "CHECKSUM:");
        const size_t n = std::min(own.size(), first.size());
        EXPECT_GE(n, hands) << what << "\n" << Tail(seats[0]->Output()) << "\n" << Tail(s->Output());
        EXPECT_EQ(std::vector<std::string>(own.begin(), own.begin() + n),
                  std::vector<std::string>(first.begin(), first.begin() + n))
            << what;
        EXPECT_EQ(s->Log().find("CHECKSUM-ERROR"), std::string::npos) << what;
        EXPECT_EQ(s->Log().find("Logikfehler"), std::string::npos) << what;
        EXPECT_EQ(s->Output().find("netplay: cards on the table"), std::string::npos) << what;
    }
}

// Waits until host and guest both played their first hand (at the suite's time scale); its
// checksum is the same on both.
inline void ExpectTheSameFirstHand(const Seat& host, const Seat& guest, int seconds = 300) {
    const bool hand = WaitForCondition(
        [&] {
            return LinesWith(host.Log(), "CHECKSUM:").size() >= 2 && LinesWith(guest.Log(), "CHECKSUM:").size() >= 2;
        },
        seconds);
    ASSERT_TRUE(hand) << "the first hand did not end on both";
    EXPECT_EQ(LinesWith(host.Log(), "CHECKSUM:")[1], LinesWith(guest.Log(), "CHECKSUM:")[1]);
    EXPECT_EQ(host.Log().find("CHECKSUM-ERROR"), std::string::npos);
}

// The bytes waiting unread in the receive queues of the TCP sockets bound to an IPv4 address (any
// port), from the kernel's table; -1 when the table cannot be read.
inline long UnreadBytesAt(const std::string& address) {
    std::ifstream in("/proc/net/tcp");
    if (!in)
        return -1;
    std::string line;
    std::getline(in, line);  // the heading
    long unread = 0;
    while (std::getline(in, line)) {
        // "  sl  local_address rem_address   st tx_queue:rx_queue ..."; the address is the 32-bit
        // value in the machine's byte order, so its low byte is the address's first number.
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        if (!(fields >> slot >> local >> remote >> state >> queues))
            continue;
        const size_t colon = local.find(':'), qcolon = queues.find(':');
        if (colon == std::string::npos || qcolon == std::string::npos)
            continue;
        const unsigned long v = std::stoul(local.substr(0, colon), nullptr, 16);
        const std::string at = std::to_string(v & 0xff) + "." + std::to_string(v >> 8 & 0xff) + "." +
                               std::to_string(v >> 16 & 0xff) + "." + std::to_string(v >> 24 & 0xff);
        if (at == address)
            unread += std::stol(queues.substr(qcolon + 1), nullptr, 16);
    }
    return unread;
}

// Kills a seat so that its connections close in order, as a machine that is switched off or
// loses its program does. A process that ends with input unread resets those connections instead
// of closing them, and its peers take a reset for a network fault (the game ends) rather than for
// a lost player (a substitute takes over). So the other seats are held still meanwhile, and so
// send nothing; the seat is stopped and killed once it has read everything they sent before, and
// the others go on once it is gone. False when the seat never came to read everything.
inline bool KillWithNothingUnread(Seat& seat, const std::string& address, const std::vector<Seat*>& others,
                                  int seconds) {
    for (Seat* o : others)
        o->Signal(SIGSTOP);
    bool drained = false;
    const int limit = ScaledSeconds(seconds) * 100;
    for (int i = 0; i < limit && !drained; ++i) {
        seat.Signal(SIGSTOP);
        drained = UnreadBytesAt(address) == 0;
        if (!drained) {
            seat.Signal(SIGCONT);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    seat.Signal(SIGKILL);
    seat.Wait(seconds);  // its sockets are closed once it is reaped
    for (Seat* o : others)
        o->Signal(SIGCONT);
    return drained;
}

class NetProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zz-netplay-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // A failed test leaves its folders (every seat's output and protocol log) for a look. The
    // folders go in the destructor, not in TearDown: a fixture that keeps its seats as members
    // kills and reaps them only when those members are destroyed, after TearDown, and a seat
    // still running writes into its folder while it is being removed.
    ~NetProcesses() override {
        if (root.empty() || HasFailure())
            return;
        // The exception's text rather than an error code's message: GCC 12's optimiser takes the
        // code's category, read after the code's scope, for a dangling pointer.
        try {
            fs::remove_all(root);
        } catch (const fs::filesystem_error& e) {
            ADD_FAILURE() << "cannot remove " << root << ": " << e.what();
        }
    }

public:
    fs::path Folder(const std::string& name) { return ProgramCopy(root, name); }

protected:
    fs::path root;
};

// A host and two guests at addresses of their own; the first guest takes seat 2, which makes it
// the designated substitute host.
class ThreeSeatProcesses : public NetProcesses {
protected:
    std::unique_ptr<Seat> Start(const std::string& name, std::vector<std::string> args) {
        return std::make_unique<Seat>(Folder(name), args);
    }
    void ThreeSeats(std::vector<std::string> hostArgs, std::vector<std::string> g1Args,
                    std::vector<std::string> g2Args) {
        hostArgs.insert(hostArgs.begin(), {"--host", "--bind", Address(1)});
        host = Start("host", hostArgs);
        ASSERT_TRUE(WaitForOutput(*host, "netplay: seats", 120)) << host->Output();
        g1Args.insert(g1Args.begin(), {"--join", Address(1), "--bind", Address(2), "--seed", "2"});
        g1 = Start("g1", g1Args);
        ASSERT_TRUE(WaitForOutput(*host, "netplay: seats 21", 300)) << host->Output();
        g2Args.insert(g2Args.begin(), {"--join", Address(1), "--bind", Address(3), "--seed", "3"});
        g2 = Start("g2", g2Args);
    }
    std::unique_ptr<Seat> host, g1, g2;
};

}  // namespace netprocess

#endif
