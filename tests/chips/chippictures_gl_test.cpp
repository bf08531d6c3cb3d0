// The chip, coin and marker pictures: each file decodes at its power-of-two size with its bands where
// the chip drawing reads them, and the shell's chip loaders turn them into textures without a miss.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/controller.h"
#include "framework/gametypes.h"
#include "framework/qlxapp.h"
#include "framework/qlxtextures.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "tests/support/fakes.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const TDecodedImage& img, double u, double v) {
    const int x = std::min(img.width - 1, static_cast<int>(u * img.width));
    const int y = std::min(img.height - 1, static_cast<int>(v * img.height));
    const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
    return {p[0], p[1], p[2]};
}

int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

int TextureSize(int32_t name, GLenum which) {
    GLint v = 0;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, which, &v);
    return v;
}

bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

TEST(ChipPictures, EachFileDecodesAtItsPowerOfTwoSize) {
    const struct {
        const char* name;
        int width, height;
    } files[] = {
        {"chips.jpg", 1024, 256},  {"chips_.jpg", 1024, 256}, {"chipk.jpg", 1024, 64},  {"_echips.jpg", 1024, 256},
        {"_echipk.jpg", 1024, 64}, {"chipm.jpg", 1024, 256},  {"chips2.jpg", 512, 128}, {"chipk2.jpg", 512, 64},
    };
    for (const auto& f : files) {
        std::string bytes, error;
        TDecodedImage img;
        ASSERT_TRUE(ReadWholeFile(RepoDataFolder() + "/bilder/2/" + f.name, bytes)) << f.name;
        ASSERT_TRUE(DecodeJpeg(bytes, img, error)) << f.name << ": " << error;
        EXPECT_TRUE(PowerOfTwo(img.width) && PowerOfTwo(img.height)) << f.name;
        EXPECT_EQ(img.width, f.width) << f.name;
        EXPECT_EQ(img.height, f.height) << f.name;
    }
}

TEST(ChipPictures, BandsHoldOneChipEach) {
    const auto load = [](const char* name) {
        std::string bytes, error;
        TDecodedImage img;
        EXPECT_TRUE(ReadWholeFile(RepoDataFolder() + "/bilder/2/" + name, bytes)) << name;
        EXPECT_TRUE(DecodeJpeg(bytes, img, error)) << name << ": " << error;
        return img;
    };
    const TDecodedImage faces = load("chips.jpg"), second = load("chips_.jpg"), edges = load("chipk.jpg"),
                        panel = load("chips2.jpg"), markers = load("chipm.jpg"), coins = load("_echips.jpg");
    ASSERT_FALSE(faces.rgb.empty() || second.rgb.empty() || edges.rgb.empty() || panel.rgb.empty() ||
                 markers.rgb.empty() || coins.rgb.empty());
    // Outside its disc a band is the chip's body colour: five different chips, the same five on the
    // second face, the edges and the panel's picture, each in the band of its code.
    for (int c = 1; c <= 5; ++c) {
        const double u = (c - 1) / 5.0 + 0.004;
        const Rgb body = At(faces, u, 0.01);
        EXPECT_LT(Distance(At(second, u, 0.01), body), 30) << "code " << c;
        EXPECT_LT(Distance(At(panel, u, 0.01), body), 30) << "code " << c;
        // The edge's band shows the body between its inlays (the first inlay is centred at 1/12).
        EXPECT_LT(Distance(At(edges, u, 0.5), body), 60) << "code " << c;
        for (int other = 1; other < c; ++other)
            EXPECT_GT(Distance(At(faces, (other - 1) / 5.0 + 0.004, 0.01), body), 60) << c << " " << other;
        // The value sits on a light inlay in the middle of the disc, and a coin's middle is metal.
        const Rgb middle = At(faces, (c - 0.5) / 5.0, 0.5 - 0.3);
        EXPECT_GT(middle.r + middle.g + middle.b, 560) << "code " << c;
        const Rgb coin = At(coins, (c - 0.5) / 5.0, 0.5);
        EXPECT_GT(coin.r, coin.b + 30) << "code " << c;
    }
    // The markers: a white dealer button, a yellow big blind and a blue small blind, a third each.
    const Rgb dealer = At(markers, 1 / 6.0, 0.75), big = At(markers, 3 / 6.0, 0.75), small = At(markers, 5 / 6.0, 0.75);
    EXPECT_GT(dealer.r + dealer.g + dealer.b, 650);
    EXPECT_GT(big.r, big.b + 100);
    EXPECT_GT(small.b, small.r + 100);
}

TEST(ChipPictures, TheLoadersMakeTexturesOfEveryFile) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(true);
    ASSERT_TRUE(app->HasGL());
    const uint8_t savedType = cg.gameType;
    cg.gameType = gtPoker;
    envTextures = TEnvTextures();
    const struct {
        bool euro;
        int faceWidth, edgeHeight;
    } sets[] = {{false, 1024, 64}, {true, 1024, 64}};
    for (const auto& s : sets) {
        pk_loadchips(*app, s.euro);
        for (int32_t name : envTextures.chips)
            ASSERT_TRUE(glIsTexture(static_cast<GLuint>(name))) << s.euro;
        EXPECT_EQ(TextureSize(envTextures.chips[0], GL_TEXTURE_WIDTH), s.faceWidth) << s.euro;
        EXPECT_EQ(TextureSize(envTextures.chips[1], GL_TEXTURE_HEIGHT), s.edgeHeight) << s.euro;
        EXPECT_EQ(TextureSize(envTextures.chips[2], GL_TEXTURE_HEIGHT), 256) << s.euro;
    }
    // Chips and coins share the markers' picture.
    ASSERT_TRUE(glIsTexture(static_cast<GLuint>(envTextures.chipMarkers)));
    EXPECT_EQ(TextureSize(envTextures.chipMarkers, GL_TEXTURE_WIDTH), 1024);
    EXPECT_EQ(TextureSize(envTextures.chipMarkers, GL_TEXTURE_HEIGHT), 256);
    envTextures = TEnvTextures();
    pk_loadchips2(*app);
    for (int32_t name : envTextures.chipFiles)
        EXPECT_TRUE(glIsTexture(static_cast<GLuint>(name)));
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(envTextures.chipMarkers)));
    const std::string log = folder.Read("proto3.txt");
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    envTextures = TEnvTextures();
    cg.gameType = savedType;
}

// The dialog construction caches every chip picture, so that a casino game starts without loading.
TEST(ChipPictures, TheDialogConstructionCachesTheChipPictures) {
    TempProgramFolder folder(true);
    const uint8_t savedEdition = EditionGame, savedType = cg.gameType;
    EditionGame = gtPoker;
    envTextures = TEnvTextures();
    {
        Tglapp app(true);
        app.InitDisplay(1024, 768, false);
        ASSERT_TRUE(app.HasGL());
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.diagcreate();
        // Real pictures, not the small stand-in of a missing file.
        for (int32_t name : envTextures.chipFiles) {
            ASSERT_TRUE(glIsTexture(static_cast<GLuint>(name)));
            EXPECT_EQ(TextureSize(name, GL_TEXTURE_WIDTH), 1024) << name;
        }
        ASSERT_TRUE(glIsTexture(static_cast<GLuint>(envTextures.chipMarkers)));
        EXPECT_EQ(TextureSize(envTextures.chipMarkers, GL_TEXTURE_WIDTH), 1024);
    }
    EditionGame = savedEdition;
    cg.gameType = savedType;
    envTextures = TEnvTextures();
}

}  // namespace
