// The single start, tried with the real program: copies of its program folder are started
// offscreen with a runtime folder of their own, so they meet neither a developer's running copy
// nor another test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* const kSecondStartLine = "Zurizud is already running: its window was brought to the front.";

struct Copy {
    pid_t pid = 0;
    std::string errFile;
};

class InstanceRun : public ::testing::Test {
protected:
    fs::path root;
    fs::path runtime;

    void SetUp() override {
        root = fs::temp_directory_path() / ("zz_instance_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        runtime = root / "runtime";
        fs::create_directories(runtime);
        fs::create_directories(root / "config");
    }

    void TearDown() override {
        for (Copy& r : runs)
            if (r.pid > 0) {
                kill(r.pid, SIGKILL);
                waitpid(r.pid, nullptr, 0);
            }
        fs::remove_all(root);
    }

    // A copy of the program folder, as a player would have one.
    fs::path Folder(const std::string& name) {
        const fs::path folder = root / name;
        fs::copy(ZZ_PROGRAM_DIR, folder, fs::copy_options::recursive);
        return folder;
    }

    Copy& Start(const fs::path& folder, const char* videoDriver = "offscreen") {
        Copy r;
        r.errFile = (folder / "stderr.txt").string();
        r.pid = fork();
        if (r.pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(97);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("ZURIZUD_SETTINGS", (root / "config" / "settings.txt").c_str(), 1);
            setenv("SDL_VIDEODRIVER", videoDriver, 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!freopen(r.errFile.c_str(), "w", stderr)) _exit(98);
            if (!freopen("/dev/null", "w", stdout)) _exit(98);
            execl((folder / "Zurizud").c_str(), "Zurizud", static_cast<char*>(nullptr));
            _exit(99);
        }
        runs.push_back(r);
        return runs.back();
    }

    // The exit code once the process has ended within `seconds`; -1 while it still runs.
    static int WaitEnd(Copy& r, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            int status = 0;
            if (waitpid(r.pid, &status, WNOHANG) == r.pid) {
                r.pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < until);
        return -1;
    }

    static std::string Text(const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Ends a running copy the way the desktop does and checks that it closes cleanly.
    static void Terminate(Copy& r) {
        ASSERT_GT(r.pid, 0);
        kill(r.pid, SIGTERM);
        EXPECT_EQ(WaitEnd(r, 60), 0);
    }

    std::vector<Copy> runs;
};

TEST_F(InstanceRun, SecondStartBringsTheRunningCopyToTheFrontAndEnds) {
    runs.reserve(2);
    Copy& first = Start(Folder("one"));
    // The first copy holds the lock once its id is in the lock file.
    const fs::path lock = runtime / "zurizud.lock";
    for (int i = 0; i < 600 && Text(lock.string()) != std::to_string(first.pid) + "\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(Text(lock.string()), std::to_string(first.pid) + "\n");

    Copy& second = Start(Folder("two"));
    EXPECT_EQ(WaitEnd(second, 60), 0);
    EXPECT_EQ(Text(second.errFile), std::string(kSecondStartLine) + "\n");
    // The first copy got the signal and keeps running.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(WaitEnd(first, 0), -1) << Text(first.errFile);
    Terminate(first);
}

TEST_F(InstanceRun, TwoStartsAtTheSameMomentLeaveExactlyOneRunning) {
    runs.reserve(2);
    const fs::path a = Folder("a"), b = Folder("b");
    Copy& one = Start(a);
    Copy& two = Start(b);
    // The copy that lost the lock ends with its line; the other one keeps running.
    int ended = -1;
    Copy* loser = nullptr;
    Copy* winner = nullptr;
    for (int i = 0; i < 600 && !loser; ++i) {
        if ((ended = WaitEnd(one, 0)) != -1) {
            loser = &one;
            winner = &two;
        } else if ((ended = WaitEnd(two, 0)) != -1) {
            loser = &two;
            winner = &one;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_NE(loser, nullptr) << "both copies still run";
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(Text(loser->errFile), std::string(kSecondStartLine) + "\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(WaitEnd(*winner, 0), -1) << "the winner ended too: " << Text(winner->errFile);
    Terminate(*winner);
}

// Without a display no window can be made: the program says why and ends as failed, so that a
// script or a desktop launcher sees the failure.
TEST_F(InstanceRun, AStartWithoutADisplayEndsAsFailedAndSaysWhy) {
    Copy& r = Start(Folder("nodisplay"), "no-such-driver");
    EXPECT_EQ(WaitEnd(r, 120), 1);
    EXPECT_NE(Text(r.errFile).find("Zurizud: Could not create the OpenGL window"), std::string::npos)
        << Text(r.errFile);
}

}  // namespace
