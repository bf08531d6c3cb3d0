// The chip stacks in a saved game: the 256-byte block byte for byte, chips in flight saved where
// they land, a block that cannot be laid out refused, and a saved game of the test chip game that
// gives its stacks back through the load.
#include <array>
#include <filesystem>
#include <fstream>

#include "core/savegame.h"
#include "framework/qlxtextures.h"
#include "tests/chips/chipfixture.h"

namespace {

using Block = std::array<uint8_t, kChipBlockSize>;

Block Saved() {
    Block b{};
    SaveChipStacks(b.data());
    return b;
}

TEST_F(ChipTest, TheSavedStacksComeBackByteForByte) {
    SetupChipStacks(kChipBank, 0);
    Give(1, 2, 5);
    Give(2, 0, 300);
    Give(8, 4, 2);
    Give(12, 1, 7);
    ChipPile(3, kChipMarker).chips[0].value = 2;
    ChipPile(3, kChipMarker).chips[1].value = 1;
    Give(3, kChipMarker, 2);
    // A pile that landings filled past the limit of new chips.
    Give(4, 0, 319);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Q().AddMove(7, 4, 1, 1, 4, 1));
    ASSERT_GE(RunToIdle(), 0);
    ASSERT_EQ(ChipPile(4, 0).count, 323);
    const Block a = Saved();
    EXPECT_EQ(a[0 * 16 + 4], 5);  // stack 1, type 2
    EXPECT_EQ(a[0 * 16 + 5], 0);
    EXPECT_EQ(a[1 * 16 + 0], 300 & 0xFF);  // stack 2, type 0, little-endian
    EXPECT_EQ(a[1 * 16 + 1], 1);
    EXPECT_EQ(a[2 * 16 + 12], 2);  // stack 3: two markers, small and big blind
    EXPECT_EQ(a[2 * 16 + 14], 2);
    EXPECT_EQ(a[2 * 16 + 15], 1);
    EXPECT_EQ(a[6 * 16 + 12], 3);  // the bank's dealer button and small-blind marker
    EXPECT_EQ(a[6 * 16 + 14], 0);
    EXPECT_EQ(a[6 * 16 + 15], 2);
    for (int s = 1; s <= kChipStacks; ++s)
        SetupChipStacks(s, 1);
    ASSERT_TRUE(RestoreChipStacks(a.data()));
    EXPECT_EQ(ChipStackTotal(2), 300);
    EXPECT_EQ(ChipStackTotal(4), 323);
    EXPECT_EQ(ChipPile(3, kChipMarker).chips[0].value, 2);
    EXPECT_EQ(Saved(), a);
}

TEST_F(ChipTest, AChipInFlightIsSavedWhereItLands) {
    Give(1, 2, 2);
    ASSERT_TRUE(Q().AddMove(1, 8, 20, 1, 4, 1));
    Q().CheckIdle();
    ASSERT_EQ(Q().runningCount, 1);
    const Block a = Saved();
    EXPECT_EQ(a[0 * 16 + 4], 1);
    EXPECT_EQ(a[7 * 16 + 4], 1);
}

TEST_F(ChipTest, ABlockThatNoPileCanHoldIsRefusedAndTheStacksStay) {
    Give(1, 0, 9);
    Block bad = Saved();
    bad[4 * 16 + 2] = 400 & 0xFF;  // stack 5, type 1: 400 chips
    bad[4 * 16 + 3] = 400 >> 8;
    const Block before = Saved();
    EXPECT_FALSE(RestoreChipStacks(bad.data()));
    // The line is in the program's own Windows-1252, as the protocol log and the notice show it.
    EXPECT_TRUE(Noticed("ACHTUNG! Logikfehler: Chipstapel im Spielstand ung\xFCltig, Stapel 5 Typ 1"));
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(ChipStackTotal(1), 9);
}

// A saved game whose chip block no pile can hold is refused before anything of it is applied.
TEST_F(ChipTest, ASavedGameWithABadChipBlockIsRefusedWhole) {
    std::filesystem::create_directories("save");
    InstallTestChipGame(4, 100);
    InstallChipServices();
    StartTestChipMatch();
    for (int f = 0; f < 400; ++f) {
        clock.Advance(16);
        cg.AITurn();
        AnimateFrame();
    }
    ASSERT_FALSE(cg.SaveGame("save/bad", "bad", true));
    const std::string file = SaveFilePath("save/bad", GameNames().code[cg.gameType], sfGame);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    ASSERT_GE(bytes.size(), kChipBlockOffset + kChipBlockBytes);
    bytes[kChipBlockOffset + 4 * 16 + 2] = static_cast<char>(400 & 0xFF);  // stack 5, type 1: 400 chips
    bytes[kChipBlockOffset + 4 * 16 + 3] = static_cast<char>(400 >> 8);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The running game moves on; the refused load leaves it as it is.
    cg.gs.roundCounter = 77;
    Give(1, 0, 3);
    const Block before = Saved();
    EXPECT_FALSE(cg.LoadGame("save/bad"));
    EXPECT_TRUE(Noticed("ACHTUNG! Logikfehler: "));
    EXPECT_EQ(cg.gs.roundCounter, 77);
    EXPECT_EQ(Saved(), before);
}

TEST_F(ChipTest, ASavedGameOfTheTestChipGameGivesItsStacksBack) {
    std::filesystem::create_directories("save");
    InstallTestChipGame(4, 100);
    InstallChipServices();
    StartTestChipMatch();
    // Into the second hand, at an idle moment with chips on every seat and in the pot.
    int frames = 0;
    while (frames++ < 20000 && !(TestChipGame().hand == 1 && TestChipGame().seatOnTurn == 3 && Q().queueCount == 0 &&
                                 Q().runningCount == 0 && ChipStackTotal(kChipPot) > 0)) {
        clock.Advance(16);
        cg.AITurn();
        AnimateFrame();
    }
    ASSERT_LT(frames, 20000);
    const Block before = Saved();
    int totals[9];
    for (int s = 1; s <= 8; ++s)
        totals[s] = ChipStackTotal(s);
    ASSERT_FALSE(cg.SaveGame("save/chips", "chips", true));
    for (int s = 1; s <= kChipStacks; ++s)
        SetupChipStacks(s, 1);
    ASSERT_TRUE(cg.LoadGame("save/chips"));
    EXPECT_EQ(Saved(), before);
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ(ChipStackTotal(s), totals[s]) << s;
}

}  // namespace
