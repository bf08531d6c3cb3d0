// The single-instance check and the real program's start and end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "core/instance.h"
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
        {"Zurizud", "Zurizud", true},   {"zurizud", "ZURIZUD", true},       {"Zurizud_", "Zurizud", true},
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

// Starts `program` in `folder`; returns its process id.
pid_t StartProgram(const std::string& program, const std::string& folder) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(99);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    return pid;
}

int WaitExit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

bool WaitForText(const TempProgramFolder& folder, const std::string& file, const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (folder.Read(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// One test for the whole life of the program, so that no other test's copy is running at the time.
TEST(Program, RunsRefusesASecondCopyAndEndsCleanlyOnSignals) {
    TempProgramFolder folder(true);
    const std::string program = PrivateProgramCopy(folder);
    const pid_t first = StartProgram(program, folder.Path());
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForText(folder, "proto3.txt", "start-up", 90)) << "the program did not start";
    // A second copy sees the first and ends at once without touching its log.
    TempProgramFolder other;
    const pid_t second = StartProgram(program, other.Path());
    EXPECT_EQ(WaitExit(second, 60), 0);
    EXPECT_TRUE(other.Read("proto3.txt").empty());
    // The first is still running; SIGTERM ends it with evShutdown and exit code 0.
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);
    kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first, 60), 0);
    EXPECT_NE(folder.Read("proto3.txt").find("shut-down"), std::string::npos);
    // SIGINT does the same.
    std::remove(folder.File("proto3.txt").c_str());
    const pid_t third = StartProgram(program, folder.Path());
    ASSERT_TRUE(WaitForText(folder, "proto3.txt", "start-up", 90));
    kill(third, SIGINT);
    EXPECT_EQ(WaitExit(third, 60), 0);
    EXPECT_NE(folder.Read("proto3.txt").find("shut-down"), std::string::npos);
}

}  // namespace
