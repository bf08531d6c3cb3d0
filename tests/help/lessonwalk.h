#pragma once
// Checks shared by the help tests' lesson walks (tools/lessondriver's WalkLesson).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/lessondriver.h"

// The protocol the walk wrote (proto3.txt in the working folder) names no logic error, no refused
// move and no snapshot that did not load.
inline void ExpectNoLessonFaultsLogged() {
    std::ifstream in("proto3.txt");
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("Logikfehler"), std::string::npos) << line;
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
        EXPECT_EQ(line.find("does not load"), std::string::npos) << line;
    }
}

// The snapshot walk wrote at least `atLeast` snapshots, each it names into `out`; with `ext` given,
// each name carries that game's extension.
inline void ExpectSnapshotsWritten(const TLessonWalkResult& r, const std::string& out, size_t atLeast,
                                   const std::string& ext = "") {
    EXPECT_GE(r.snapshots.size(), atLeast);
    for (const std::string& name : r.snapshots) {
        EXPECT_TRUE(std::filesystem::exists(out + "/" + name)) << name;
        if (!ext.empty()) {
            EXPECT_EQ(name.substr(name.find('.') + 1), ext) << name;
        }
    }
}
