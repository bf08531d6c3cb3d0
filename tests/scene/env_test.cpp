// The environment record: param.txt read tolerantly, the speed and pause tables, the card size,
// and the card pictures cut in memory with a face for every joker.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/controller.h"
#include "games/games.h"
#include "shell/env.h"
#include "table/glu.h"
#include "tests/support/fakes.h"

namespace {

const char* kGoodParam =
    "rund=03\nreflection=18\ntbreite=02\nthoehe=04\nkbreite=05\nbbreite=03\nbhoehe=03\nblight=80\n"
    "wbreite=01\nwhoehe=01\nwlight=80\ngray=45\ntransparenz=00\nref_weg=45\n";

TEST(ParamText, ReadsAllFourteenKeys) {
    TTableParams p;
    std::string problems;
    ASSERT_TRUE(ReadParamText(kGoodParam, p, problems));
    EXPECT_EQ(problems, "");
    EXPECT_EQ(p.rund, 3);
    EXPECT_EQ(p.reflection, 18);
    EXPECT_EQ(p.tbreite, 2);
    EXPECT_EQ(p.thoehe, 4);
    EXPECT_EQ(p.kbreite, 5);
    EXPECT_EQ(p.blight, 80);
    EXPECT_EQ(p.gray, 45);
    EXPECT_EQ(p.transparenz, 0);
    EXPECT_EQ(p.ref_weg, 45);
}

TEST(ParamText, FaultyFilesKeepDefaultsAndSayWhy) {
    const TTableParams defaults;
    struct Case {
        const char* text;
        int rund, gray, refWeg;
        int problemLines;
    };
    const Case cases[] = {
        // Keys out of order are all found.
        {"ref_weg=30 gray=20 rund=02 reflection=10 tbreite=01 thoehe=01 kbreite=01 bbreite=01 bhoehe=01 "
         "blight=01 wbreite=01 whoehe=01 wlight=01 transparenz=00",
         2, 20, 30, 0},
        // A missing key keeps its default.
        {"rund=00\nreflection=10\ntbreite=01\nthoehe=01\nkbreite=01\nbbreite=01\nbhoehe=01\nblight=01\n"
         "wbreite=01\nwhoehe=01\nwlight=01\ntransparenz=00\nref_weg=30\n",
         0, defaults.gray, 30, 1},
        // A value that is not a number keeps its default; one digit is still a number, but noted.
        {"rund=x1 reflection=10 tbreite=1 thoehe=01 kbreite=01 bbreite=01 bhoehe=01 blight=01 wbreite=01 "
         "whoehe=01 wlight=01 gray=7 transparenz=00 ref_weg=",
         defaults.rund, 7, defaults.ref_weg, 4},
        // Nothing usable at all.
        {"\x01\x02 garbage without keys", defaults.rund, defaults.gray, defaults.ref_weg, 14},
    };
    for (const Case& c : cases) {
        TTableParams p;
        std::string problems;
        EXPECT_TRUE(ReadParamText(c.text, p, problems)) << c.text;
        EXPECT_EQ(p.rund, c.rund) << c.text;
        EXPECT_EQ(p.gray, c.gray) << c.text;
        EXPECT_EQ(p.ref_weg, c.refWeg) << c.text;
        EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), c.problemLines) << c.text;
    }
}

TEST(ParamText, KeysInsideLongerNamesDoNotCount) {
    TTableParams p;
    std::string problems;
    ReadParamText("xgray=99 gray=12", p, problems);
    EXPECT_EQ(p.gray, 12);
}

TEST(ParamText, AMissingFileIsNotLoaded) {
    TempProgramFolder folder;
    TTableParams p;
    p.rund = 6;
    std::string problems;
    EXPECT_FALSE(ReadParamFile(folder.File("param.txt"), p, problems));
    EXPECT_EQ(p.rund, TTableParams().rund);
    EXPECT_NE(problems.find("not found"), std::string::npos);
}

TEST(EnvTimes, SpeedAndPauseTable) {
    // The games' own pace comes from their slots.
    RegisterGames();
    struct Case {
        int speed, time, game;
        bool developer;
        int flight, shortPause, longPause;
    };
    const Case cases[] = {
        {3, 6, gtJass, false, 10, 54, 180},      // 20 x 1.5 x 1.8; 50 x 2 x 1.8; 16 / 1.55
        {1, 1, gtCanasta, false, 3, 1620, 5040},  // 4 / 1.55 = 2.58
        {6, 3, gtCanasta, false, 32, 756, 1710},
        {5, 6, gtCanasta, true, 32, 0, 0},        // developer mode: 50 / 1.55, no pauses
        {2, 4, gtPoker, false, 6, 776, 2669},     // 180 x 1.65 = 297, x 1.45 = 431, x 1.8 = 776
        {4, 2, gtSchwimmen, false, 14, 1080, 1530},
        {4, 5, gtBlackjack, false, 14, 243, 1080},
    };
    for (const Case& c : cases) {
        const TEnvTimes t = EnvTimes(c.speed, c.time, c.game, c.developer);
        EXPECT_EQ(t.flightSpeed, c.flight) << c.speed << "/" << c.time << "/" << c.game;
        EXPECT_EQ(t.shortPause, c.shortPause) << c.speed << "/" << c.time << "/" << c.game;
        EXPECT_EQ(t.longPause, c.longPause) << c.speed << "/" << c.time << "/" << c.game;
    }
}

TEST(CardSize, ZurizudCardsAreSmallerAndTheLargeLayoutGrowsThem) {
    RegisterGames();
    cg.Reset();
    cg.gameType = gtCanasta;
    env = TEnvParam();
    env.cardSize = 3;
    setksize();
    EXPECT_FLOAT_EQ(cg.gs.cardScale, 0.7f * 1.18f);
    EXPECT_FLOAT_EQ(env.sizeFactor, 0.7f * 0.46f + 0.46f);
    env.cardSize = 1;
    setksize();
    EXPECT_FLOAT_EQ(cg.gs.cardScale, 0.7f * 0.7f * 1.18f);
    cg.Reset();
}

TEST(CardFaces, EveryJokerHasItsFaceAndNothingIsWrittenBesideTheProgram) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    cg.Reset();
    cg.gameType = gtCanasta;
    env = TEnvParam();
    kbladen(*app);
    lkb(*app, false);
    for (int suit = 1; suit <= 4; ++suit) {
        for (int number = 1; number <= 14; ++number) {
            EXPECT_GT(CutCell(suit, number).width, 0) << suit << "/" << number;
            EXPECT_GE(FaceTextures[suit][number], 40) << suit << "/" << number;
        }
    }
    // Each suit's joker has a picture of its own, and a cell is a picture, not a blank.
    EXPECT_NE(CutCell(1, 14).rgb, CutCell(3, 14).rgb);
    EXPECT_NE(CutCell(1, 8).rgb, CutCell(2, 8).rgb);
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("data")))
        EXPECT_NE(entry.path().filename().string().rfind("kb", 0), 0u) << entry.path();
    EXPECT_GE(BackTexture, 40);
}

TEST(CardFaces, CellsAreCutFromTheTopLeft) {
    TDecodedImage picture;
    picture.width = 4;
    picture.height = 4;
    picture.rgb.resize(48);
    // Bottom-up rows: row 3 is the top; mark the top-left 2 x 2 cell.
    for (int y = 2; y < 4; ++y)
        for (int x = 0; x < 2; ++x) picture.rgb[(y * 4 + x) * 3] = 200;
    const TCardCell cell = CutPictureCell(picture, 0, 0, 2, 2);
    ASSERT_EQ(cell.width, 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cell.rgb[i * 3], 200);
    EXPECT_EQ(CutPictureCell(picture, 2, 0, 2, 2).width, 0);
    EXPECT_EQ(CutPictureCell(picture, 0, -1, 2, 2).width, 0);
}

}  // namespace
