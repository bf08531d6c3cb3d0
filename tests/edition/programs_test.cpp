// Both programs as a player starts them: each from a copy of its program folder, offscreen. The
// Zurizud edition opens its game menu, the collection its main menu; SIGTERM ends either cleanly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/fakes.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;

struct Program {
    const char* path;
    int edition;
};

// The program's folder copied whole; the executable under a name of its own, so that copies
// started by other tests on the machine do not count as "already running".
std::string CopyProgramFolder(const Program& program, const TempProgramFolder& folder) {
    const fs::path source = fs::path(program.path).parent_path();
    fs::copy(source / "data", fs::path(folder.Path()) / "data", fs::copy_options::recursive |
                                                                     fs::copy_options::overwrite_existing);
    fs::create_directories(fs::path(folder.Path()) / "save");
    const std::string copy =
        folder.File("Zurizud_e" + std::to_string(program.edition) + "_" + std::to_string(getpid()));
    fs::copy_file(program.path, copy);
    fs::permissions(copy, fs::perms::owner_all);
    return copy;
}

TEST(EditionPrograms, EachShowsItsFirstMenuAndEndsCleanlyOnSigterm) {
    const Program programs[] = {{ZZ_PROGRAM, ZZ_PROGRAM_EDITION}, {ZZ_OTHER_PROGRAM, ZZ_OTHER_PROGRAM_EDITION}};
    ASSERT_NE(programs[0].edition, programs[1].edition);
    for (const Program& program : programs) {
        SCOPED_TRACE(program.edition);
        TempProgramFolder folder;
        const std::string copy = CopyProgramFolder(program, folder);
        StartedProgram started(copy, folder.Path());
        ASSERT_TRUE(started.Started());
        // The collection's main menu is titled "Zurizud"; the Zurizud edition opens "Spielmenü".
        const std::string menu = program.edition == 18 ? "first menu Zurizud" : "first menu Spielmen";
        ASSERT_TRUE(WaitForText(folder, "proto3.txt", menu, 90)) << folder.Read("proto3.txt");
        EXPECT_TRUE(started.Running());
        started.Signal(SIGTERM);
        EXPECT_EQ(started.WaitExit(60), 0);
        const std::string log = folder.Read("proto3.txt");
        EXPECT_NE(log.find("shut-down"), std::string::npos);
        EXPECT_EQ(log.find("Logikfehler"), std::string::npos) << log;
    }
}

}  // namespace
