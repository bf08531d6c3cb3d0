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
#include "tests/support/program.h"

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
