// The fast start: the pictures decoded ahead on workers give the very textures the main thread's
// own decoding gives (the program's real cards, table and framework pictures, and a damaged file
// alike), and the loading screen is drawn at most every 100 ms (the full bar always) while its bar
// follows every step.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/qlxprefetch.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "table/glu_draw.h"
#include "tests/looks/tablefixture.h"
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

}  // namespace
