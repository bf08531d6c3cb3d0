// The fast start: the pictures decoded ahead on workers give the very textures the main thread's
// own decoding gives (the program's real cards, table and framework pictures, and a damaged file
// alike), and the loading screen is drawn at most every 100 ms (the full bar always) while its bar
// follows every step. The menu draws its empty table without the mirror and shadow passes, with the
// same frames.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/controller.h"
#include "framework/qlxprefetch.h"
#include "framework/qlxrandom.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

// Every level-0 texel of a texture, RGBA, with its size in front.
std::vector<unsigned char> Texels(int32_t name) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4 + 8);
    px[0] = static_cast<unsigned char>(w & 255);
    px[1] = static_cast<unsigned char>(w >> 8);
    px[2] = static_cast<unsigned char>(h & 255);
    px[3] = static_cast<unsigned char>(h >> 8);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data() + 8);
    return px;
}

// The textures a start loads: the framework's, the cards' (cut from the sheets, with the mask), the
// backs (with their shared alpha picture), the suit symbols and the table's.
std::vector<std::vector<unsigned char>> StartTextures(Tglapp& app) {
    std::vector<int32_t> names = {app.textures.loadPicture0, app.textures.titlePicture, app.textures.iconSheet,
                                  app.textures.symbolSheet,  envTextures.tisch,        envTextures.out,
                                  envTextures.boden,         envTextures.s0,           BackTexture};
    for (int suit = 1; suit <= 4; ++suit) {
        names.push_back(envTextures.suitSymbols[suit]);
        for (int number = 1; number <= 14; ++number) names.push_back(FaceTextures[suit][number]);
    }
    for (int i = 0; i <= 8; ++i) names.push_back(envTextures.backs[i]);
    std::vector<std::vector<unsigned char>> all;
    for (int32_t n : names) {
        EXPECT_GE(n, 40);
        all.push_back(Texels(n));
    }
    return all;
}

void LoadStartPictures(Tglapp& app) {
    app.LoadFrameworkTextures();
    loadenv(app, true);
}

TEST(StartPictures, PicturesDecodedAheadGiveTheSameTexturesAsDecodedInPlace) {
    TempProgramFolder folder(true);
    Tglapp app(true);
    ASSERT_TRUE(OpenMainFormDisplay(app, 640, 480));
    LoadStartPictures(app);
    const auto inPlace = StartTextures(app);

    std::vector<std::string> paths;
    app.AddStartPictures(paths);
    StartPicturePrefetch(paths);
    LoadStartPictures(app);
    // The loaders took the decodes: nothing of the card sheet or the backs' alpha is left.
    std::string bytes, error;
    bool ok = false;
    TDecodedImage picture;
    EXPECT_FALSE(TakePrefetchedPicture(DetailFolder(app) + "/kb0.jpg", bytes, ok, picture, error));
    EXPECT_FALSE(TakePrefetchedPicture(DetailFolder(app) + "/ha.bmp", bytes, ok, picture, error));
    EXPECT_FALSE(TakePrefetchedPicture(app.frameworkFolder + "/elema.bmp", bytes, ok, picture, error));
    EndPicturePrefetch();
    const auto ahead = StartTextures(app);
    ASSERT_EQ(inPlace.size(), ahead.size());
    for (size_t i = 0; i < inPlace.size(); ++i) EXPECT_TRUE(inPlace[i] == ahead[i]) << "texture " << i;
}

TEST(StartPictures, ADamagedPictureDecodedAheadIsRefusedAsInPlace) {
    TempProgramFolder folder;
    auto app = MakeTestApp(true);
    ASSERT_TRUE(app->HasGL());
    {
        std::ofstream(folder.File("bad.jpg"), std::ios::binary) << "not a picture at all";
    }
    WriteBmp(folder.File("p.bmp"), 4, 4, 200, 10, 10);
    {
        std::ofstream(folder.File("pa.bmp"), std::ios::binary) << "BMbroken";
    }
    struct Case {
        const char* file;
        bool alpha;
    };
    for (const Case& c : {Case{"bad.jpg", false}, Case{"p.bmp", true}}) {
        SCOPED_TRACE(c.file);
        TTexture inPlace(40, std::string(), c.alpha, folder.File(c.file));
        StartPicturePrefetch({folder.File(c.file), folder.File("pa.bmp")});
        TTexture ahead(40, std::string(), c.alpha, folder.File(c.file));
        EndPicturePrefetch();
        EXPECT_EQ(inPlace.IsFallback(), ahead.IsFallback());
        EXPECT_EQ(inPlace.Problems(), ahead.Problems());
        EXPECT_EQ(inPlace.UserMessage(), ahead.UserMessage());
        EXPECT_EQ(inPlace.RgbPixels, ahead.RgbPixels);
        EXPECT_EQ(inPlace.RgbaPixels, ahead.RgbaPixels);
        EXPECT_FALSE(inPlace.Problems().empty());
    }
}

TEST(StartPictures, TheLoadingScreenIsDrawnAtMostEvery100msAndItsBarFollowsEachStep) {
    TempProgramFolder folder(true);
    FakeClock clock;
    auto app = MakeTestApp(true);
    ASSERT_TRUE(app->HasGL());
    clock.Advance(1000);
    const int before = app->loadingFrames;
    app->ShowLoadingProgress(10, 1);
    EXPECT_EQ(app->loadingFrames, before + 1);
    clock.Advance(99);
    app->ShowLoadingProgress(20, 1);
    EXPECT_EQ(app->loadingPercent, 20);
    EXPECT_EQ(app->loadingFrames, before + 1);
    clock.Advance(1);
    app->ShowLoadingProgress(30, 1);
    EXPECT_EQ(app->loadingFrames, before + 2);
    // The full bar is drawn at once.
    app->ShowLoadingProgress(100, 1);
    EXPECT_EQ(app->loadingFrames, before + 3);
}

// The width of a texture's level 0: 0 while nothing is uploaded under the name.
int LevelWidth(int32_t name) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    return w;
}

// The environment of table 1 and room 1 loaded as at the program's start (the menu's pictures
// first, the rest left for later) or all at once.
void LoadStartEnvironment(TQLXApplication& app, bool menuFirst) {
    // As at a start: no card pictures yet.
    for (auto& suit : FaceTextures)
        for (int32_t& name : suit) {
            app.FreeTexture(name);
            name = 0;
        }
    env = TEnvParam();
    envTextures = TEnvTextures();
    env.table = 1;
    env.room = 1;
    env.cardPicture = 1;
    if (menuFirst)
        LoadEnvironmentForMenu(app);
    else
        loadenv(app, true);
}

std::vector<unsigned char> Screen(int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Menu frames as the main loop draws them (the hidden table, then the flying cards), the cards
// from a fixed start and moved on between the frames.
std::vector<std::vector<unsigned char>> MenuFrames(TQLXApplication& app, int w, int h, uint8_t kind = 5) {
    MenuButtonMode = 0;
    if (MenuBackgroundTexture == 0) app.LoadTextureCached(MenuBackgroundTexture, "data/bilder/back.bmp", false, -1);
    InitMenuScene();
    RandSeed(5);
    for (int i = 1; i <= 10; ++i) {
        TMenuCard& c = MenuCards[i];
        c = TMenuCard();
        c.number = c.slot = i;
        ResetMenuCard(c);
        c.y = static_cast<float>(i) * 1000 / 3 + 500;
        c.vy = c.vy / 6 - c.y / 5;
        c.launch = 1;
    }
    app.info.fps = 6;
    std::vector<std::vector<unsigned char>> frames;
    for (int k = 0; k < 4; ++k) {
        for (int step = 0; step < 8; ++step) StepMenuScene(app.info.fps, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(kind, false);
        DrawMenuScene();
        frames.push_back(Screen(w, h));
    }
    return frames;
}

// Every mipmap level of a texture, each with its size in front.
std::vector<unsigned char> AllLevels(int32_t name) {
    std::vector<unsigned char> all;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
    for (int level = 0; level < 16; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w <= 0 || h <= 0) break;
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        for (int v : {w, h}) all.push_back(static_cast<unsigned char>(v & 255));
        all.insert(all.end(), px.begin(), px.end());
    }
    return all;
}

// The textures of the environment's pictures, every level.
std::vector<std::vector<unsigned char>> EnvironmentTextures() {
    std::vector<int32_t> names = {envTextures.tisch, envTextures.tisch2, envTextures.tisch3, envTextures.tischlm,
                                  envTextures.out,   envTextures.boden,  envTextures.s0,     BackTexture};
    for (int suit = 1; suit <= 4; ++suit)
        for (int number = 1; number <= 14; ++number) names.push_back(FaceTextures[suit][number]);
    for (int i = 0; i <= 8; ++i) {
        names.push_back(envTextures.backs[i]);
        names.push_back(envTextures.backHighlights[i]);
    }
    std::vector<std::vector<unsigned char>> all;
    for (int32_t n : names) all.push_back(n > 0 ? AllLevels(n) : std::vector<unsigned char>());
    return all;
}

TEST(StartPictures, ATableOpenedRightAfterTheMenusFirstFrameLooksAsIfEverythingWereLoadedFirst) {
    TempProgramFolder folder(true);
    constexpr int kW = 1280, kH = 720;
    auto app = MakeWideTableApp(kW, kH);
    ASSERT_TRUE(app->HasGL());
    // Each picture below follows the same steps: a table drawn once, then the menu.
    LoadStartEnvironment(*app, false);
    SetupMidGameTable();
    DrawnTable(kW, kH);
    ClearTable();
    const auto menuFirst = MenuFrames(*app, kW, kH);

    LoadStartEnvironment(*app, true);
    // The menu's cards and the chosen back are there; the other cards and the room are not yet.
    ASSERT_TRUE(app->DeferredLoadsPending());
    EXPECT_GT(LevelWidth(FaceTextures[1][1]), 0);
    EXPECT_GT(LevelWidth(FaceTextures[3][6]), 0);
    EXPECT_GT(LevelWidth(BackTexture), 0);
    EXPECT_EQ(LevelWidth(FaceTextures[4][8]), 0);
    EXPECT_EQ(LevelWidth(FaceTextures[1][7]), 0);
    EXPECT_EQ(LevelWidth(envTextures.out), 0);
    EXPECT_EQ(LevelWidth(envTextures.backs[env.cardBack == 0 ? 1 : 0]), 0);
    const auto menuLater = MenuFrames(*app, kW, kH);
    EXPECT_TRUE(app->DeferredLoadsPending());
    // The table opens: what was left is loaded before it is drawn.
    SetupMidGameTable();
    const auto tableLater = DrawnTable(kW, kH);
    EXPECT_FALSE(app->DeferredLoadsPending());
    const auto texturesLater = EnvironmentTextures();
    ClearTable();

    LoadStartEnvironment(*app, false);
    MenuFrames(*app, kW, kH);
    SetupMidGameTable();
    const auto tableFirst = DrawnTable(kW, kH);
    const auto texturesFirst = EnvironmentTextures();
    ClearTable();
    cg.Reset();

    ASSERT_EQ(menuLater.size(), menuFirst.size());
    for (size_t i = 0; i < menuLater.size(); ++i) EXPECT_TRUE(menuLater[i] == menuFirst[i]) << "menu frame " << i;
    EXPECT_NE(menuFirst.front(), menuFirst.back()) << "the cards fly";
    EXPECT_TRUE(tableLater == tableFirst);
    ASSERT_EQ(texturesLater.size(), texturesFirst.size());
    for (size_t i = 0; i < texturesLater.size(); ++i) EXPECT_TRUE(texturesLater[i] == texturesFirst[i]) << "texture " << i;
}

TEST(StartPictures, TheFramesAfterTheFirstLoadOnePieceEachUntilNothingIsLeft) {
    TempProgramFolder folder(true);
    FakeClock clock;
    auto app = MakeWideTableApp(640, 480);
    ASSERT_TRUE(app->HasGL());
    MenuButtonMode = 0;
    LoadStartEnvironment(*app, true);
    const size_t pieces = app->deferredLoads.size();
    ASSERT_GT(pieces, 40u);
    for (size_t i = 1; i <= pieces; ++i) {
        clock.Advance(20);
        app->DoFrame(false);
        EXPECT_EQ(app->deferredLoads.size() - app->deferredLoadsRun, pieces - i) << "frame " << i;
    }
    EXPECT_FALSE(app->DeferredLoadsPending());
    EXPECT_GT(LevelWidth(FaceTextures[4][8]), 0);
    EXPECT_GT(LevelWidth(envTextures.out), 0);
    EXPECT_FALSE(app->RunDeferredLoad());
}

TEST(StartPictures, TheMenusEmptyTableDrawnWithoutMirrorAndShadowsGivesTheSameFrames) {
    TempProgramFolder folder(true);
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1280, 720}, Size{800, 600}}) {
        SCOPED_TRACE(size.w);
        auto app = MakeWideTableApp(size.w, size.h);
        ASSERT_TRUE(app->HasGL());
        LoadStartEnvironment(*app, false);
        ClearTable();
        ASSERT_EQ(MenuSceneKind(5), 0);
        const auto every = MenuFrames(*app, size.w, size.h, 5);
        const auto plain = MenuFrames(*app, size.w, size.h, MenuSceneKind(5));
        ASSERT_EQ(every.size(), plain.size());
        for (size_t i = 0; i < every.size(); ++i) EXPECT_TRUE(every[i] == plain[i]) << "menu frame " << i;
        EXPECT_NE(every.front(), every.back()) << "the cards fly";
    }
}

TEST(StartPictures, TheMenuKeepsMirrorAndShadowsWhileACardOrAChipGameIsOnTheTable) {
    TempProgramFolder folder(true);
    auto app = MakeWideTableApp(640, 480);
    ClearTable();
    for (uint8_t kind : {0, 1, 2, 4, 5}) EXPECT_EQ(MenuSceneKind(kind), kind == 1 ? 1 : 0) << int(kind);
    SetupMidGameTable();
    for (uint8_t kind : {0, 1, 2, 4, 5}) EXPECT_EQ(MenuSceneKind(kind), kind) << int(kind);
    ClearTable();
    const auto chips = SceneHooks().IsChipGame;
    SceneHooks().IsChipGame = [] { return true; };
    EXPECT_EQ(MenuSceneKind(5), 5);
    SceneHooks().IsChipGame = chips;
    EXPECT_EQ(MenuSceneKind(5), 0);
    cg.Reset();
}

}  // namespace
