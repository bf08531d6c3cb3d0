// The single-instance check and the real program's start and end.
#include "core/instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "tests/support/fakes.h"

#ifndef ZZ_PROGRAM
#define ZZ_PROGRAM ""
#endif

namespace {

TEST(SingleInstance, NameComparison) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Zurizud", "Zurizud", true},          {"zurizud", "ZURIZUD", true},   {"Zurizud_", "Zurizud", true},
        {"Zurizud_.exe", "ZURIZUD.EXE", true}, {"Zurizud2", "Zurizud", false}, {"Zurizud.exe", "Zurizud", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstanceCompareName(c.a) == InstanceCompareName(c.b), c.same) << c.a << " / " << c.b;
}

TEST(SingleInstance, FindsTheLastOtherProcessOfTheSameName) {
    const std::vector<plat::ProcessEntry> list = {{10, "bash"}, {20, "Zurizud"}, {30, "zurizud_"}, {40, "Zurizud"}};
    EXPECT_EQ(FindOtherInstance(list, 40, "Zurizud"), 30);
    EXPECT_EQ(FindOtherInstance(list, 99, "Zurizud"), 40);
    EXPECT_EQ(FindOtherInstance(list, 10, "bash"), 0);
    EXPECT_EQ(FindOtherInstance({}, 1, "Zurizud"), 0);
}

// The program under a name of its own, so that copies started by other test runs on the same
// machine do not count as "already running".
std::string PrivateProgramCopy(const TempProgramFolder& folder) {
    const std::string copy = folder.File("Zurizud_t" + std::to_string(getpid()));
    std::filesystem::copy_file(ZZ_PROGRAM, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    return copy;
}

// A started copy of the program. Whatever way the test leaves (a failed ASSERT included), a copy
// that was not waited for is killed and reaped, so that no copy outlives the test.
class StartedProgram {
public:
    StartedProgram(const std::string& program, const std::string& folder) {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(99);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(98);
        }
    }
    ~StartedProgram() {
        if (Running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    // Not yet ended; an ended copy is reaped here.
    bool Running() {
        if (pid_ <= 0 || reaped_)
            return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0)
            return true;
        reaped_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    void Signal(int sig) {
        if (Running())
            kill(pid_, sig);
    }
    // The exit code once the copy has ended within the time; -1 after killing one that did not.
    int WaitExit(int seconds) {
        for (int i = 0; i < seconds * 20 && Running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (Running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            reaped_ = true;
            return -1;
        }
        return exitCode_;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int exitCode_ = -1;
};

bool WaitForText(const TempProgramFolder& folder, const std::string& file, const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (folder.Read(file).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// One test for the whole life of the program, so that no other test's copy is running at the time.
TEST(Program, RunsRefusesASecondCopyAndEndsCleanlyOnSignals) {
    TempProgramFolder folder(true);
    const std::string program = PrivateProgramCopy(folder);
    StartedProgram first(program, folder.Path());
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitForText(folder, "proto3.txt", "start-up", 90)) << "the program did not start";
    // A second copy sees the first and ends at once without touching its log.
    TempProgramFolder other;
    StartedProgram second(program, other.Path());
    EXPECT_EQ(second.WaitExit(60), 0);
    EXPECT_TRUE(other.Read("proto3.txt").empty());
    // The first is still running; SIGTERM ends it with evShutdown and exit code 0.
    EXPECT_TRUE(first.Running());
    first.Signal(SIGTERM);
    EXPECT_EQ(first.WaitExit(60), 0);
    EXPECT_NE(folder.Read("proto3.txt").find("shut-down"), std::string::npos);
    // SIGINT does the same.
    std::remove(folder.File("proto3.txt").c_str());
    StartedProgram third(program, folder.Path());
    ASSERT_TRUE(WaitForText(folder, "proto3.txt", "start-up", 90));
    third.Signal(SIGINT);
    EXPECT_EQ(third.WaitExit(60), 0);
    EXPECT_NE(folder.Read("proto3.txt").find("shut-down"), std::string::npos);
}

}  // namespace
