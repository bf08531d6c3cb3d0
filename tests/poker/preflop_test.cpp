// The pre-flop table: the committed data/pfp.txt, where a chance lies in it, counts outside the
// table's range, and a missing or short file, which the start-up reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/qlxapp.h"
#include "shell/unit1.h"
#include "tests/poker/pokertest.h"
#include "tests/support/fakes.h"

using namespace pokertest;

namespace {

std::string RepoFolder() {
    return std::filesystem::path(RepoDataFolder()).parent_path().string();
}

struct PreflopChances : ::testing::Test {
    ~PreflopChances() override { ClearPreflopTable(); }
};

TEST_F(PreflopChances, TheCommittedTableHoldsTheChancesOfItsLayout) {
    EXPECT_EQ(std::filesystem::file_size(RepoDataFolder() + "/pfp.txt"), kPreflopTableBytes);
    ASSERT_TRUE(PreflopTable(RepoFolder()));
    // A pair of aces heads-up wins 85.2 % against a random hand (ties shared).
    EXPECT_NEAR(PreflopWinChance(Card("Ah"), Card("As"), 2), 0.852, 2.0 / 255);
    // Byte 0 of the aces' record is the off-suit chance for two players.
    EXPECT_EQ(PreflopTableBytes()[PreflopByteIndex(13, 13, false, 2)], PreflopTableBytes()[(12 * 13 + 12) * 12]);
    // Suited cards and fewer opponents win more; the order of the two cards does not matter.
    EXPECT_GT(PreflopWinChance(Card("Ah"), Card("Kh"), 2), PreflopWinChance(Card("Ah"), Card("Kd"), 2));
    EXPECT_GT(PreflopWinChance(Card("Ah"), Card("As"), 2), PreflopWinChance(Card("Ah"), Card("As"), 7));
    EXPECT_GT(PreflopWinChance(Card("Ah"), Card("As"), 6), PreflopWinChance(Card("Ah"), Card("As"), 7));
    EXPECT_EQ(PreflopWinChance(Card("7h"), Card("2d"), 3), PreflopWinChance(Card("2c"), Card("7s"), 3));
    EXPECT_LT(PreflopWinChance(Card("7h"), Card("2d"), 2), 0.36);
    EXPECT_GT(PreflopWinChance(Card("7h"), Card("2d"), 2), 0.30);
}

TEST_F(PreflopChances, ACountOutsideTwoToSevenTakesTheNearestColumn) {
    ASSERT_TRUE(PreflopTable(RepoFolder()));
    const TKarte a = Card("Qh"), b = Card("Js");
    EXPECT_EQ(PreflopWinChance(a, b, 1), PreflopWinChance(a, b, 2));
    EXPECT_EQ(PreflopWinChance(a, b, 0), PreflopWinChance(a, b, 2));
    EXPECT_EQ(PreflopWinChance(a, b, 8), PreflopWinChance(a, b, 7));
    EXPECT_EQ(PreflopWinChance(a, makek(rkJoker, suClubs), 2), 0);
}

TEST_F(PreflopChances, AMissingOrShortFileGivesFalseKeepsTheTableAndIsLogged) {
    TempProgramFolder folder;
    TQLXApplication app{false};
    ClearPreflopTable();
    EXPECT_FALSE(PreflopTable(folder.Path()));
    for (size_t i = 0; i < kPreflopTableBytes; ++i)
        ASSERT_EQ(PreflopTableBytes()[i], 0) << i;
    EXPECT_EQ(PreflopWinChance(Card("Ah"), Card("As"), 2), 0);
    EXPECT_NE(folder.Read("proto3.txt").find("data/pfp.txt is missing"), std::string::npos);

    // A short file leaves what was read before.
    ASSERT_TRUE(PreflopTable(RepoFolder()));
    const double aces = PreflopWinChance(Card("Ah"), Card("As"), 2);
    std::filesystem::create_directories(folder.File("data"));
    std::ofstream(folder.File("data/pfp.txt"), std::ios::binary) << std::string(kPreflopTableBytes - 1, '\x7f');
    EXPECT_FALSE(PreflopTable(folder.Path()));
    EXPECT_EQ(PreflopWinChance(Card("Ah"), Card("As"), 2), aces);
    EXPECT_NE(folder.Read("proto3.txt").find("data/pfp.txt is short (2027 of 2028 bytes)"), std::string::npos);
}

TEST_F(PreflopChances, TheMainFormReadsTheTableAtStartUp) {
    {
        TempProgramFolder empty;
        Tglapp app(false);
        EXPECT_NE(empty.Read("proto3.txt").find("data/pfp.txt is missing"), std::string::npos);
        app.Destroy();
    }
    TempProgramFolder folder(true);
    Tglapp app(false);
    EXPECT_GT(PreflopWinChance(Card("Ah"), Card("As"), 2), 0.8);
    EXPECT_EQ(folder.Read("proto3.txt").find("pfp.txt"), std::string::npos);
    app.Destroy();
}

}  // namespace
