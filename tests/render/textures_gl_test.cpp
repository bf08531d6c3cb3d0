// Texture names, loading by name, the framework's texture set and its reload after a new context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "tests/support/fakes.h"

namespace {

// The order is fixed, so two lists taken at different times can be compared entry by entry; the
// reload test depends on that.
std::vector<int32_t> FrameworkNames(const TQLXTextureSet& t) {
    return {t.loadPicture0, t.loadPicture1, t.loadBackground, t.windowBackground, t.titlePicture,
            t.titlePicture2, t.iconSheet,   t.symbolSheet,    t.detailPattern};
}

int TextureWidth(int32_t name) {
    // Stays 0 if the query fails, which no width check in this file accepts. The function leaves
    // the texture bound and needs a current context.
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    return w;
}

TEST(TexturesGL, FrameworkSetAndFontsGetNamesOfFortyOrMore) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(true);
    ASSERT_TRUE(app->HasGL());
    app->LoadFonts();
    app->LoadSurfaces();
    const TQLXTextureSet& t = app->textures;
    for (int32_t name : FrameworkNames(t)) {
        EXPECT_GE(name, 40);
        EXPECT_TRUE(glIsTexture(static_cast<GLuint>(name)));
    }
    EXPECT_EQ(t.titlePicture2, t.titlePicture);
    EXPECT_EQ(static_cast<int32_t>(app->baseTexture), t.symbolSheet);
    EXPECT_EQ(t.logo, 0);  // optional pictures we do not ship
    EXPECT_EQ(t.cm1, 0);
    for (int slot : {0, 1, 2, 3}) EXPECT_GE(QLXFonts().FontTextures[slot], 40);
    for (int n = 0; n < 12; ++n) EXPECT_GE(t.surfaces[n], 40) << n;
    const TCustomTextureList& list = t.customTextures;
    // The list counts from 1: entry 0 is not a listed picture, so the vector is one longer than
    // Count. The loop below starts at 1 for the same reason.
    ASSERT_EQ(list.Count + 1, static_cast<int32_t>(list.Names.size()));
    for (int i = 1; i <= list.Count; ++i) EXPECT_GE(list.Ids[i], 40) << list.Names[i];
    EXPECT_GE(t.highestTextureName, 40);
    // Nothing was missing.
    EXPECT_EQ(folder.Read("proto3.txt").find("not found"), std::string::npos);
    // The icon numbers of element parts.
    EXPECT_EQ(t.icons.standardButton, 1);
    EXPECT_EQ(t.icons.checkOn, 7);
    EXPECT_EQ(t.icons.kindPicture[21], 32);
    EXPECT_EQ(t.icons.kindPicture[8], -1);
}

TEST(TexturesGL, LoadingByNameUploadsOnceAndKeepsTheName) {
    TempProgramFolder folder;
    auto app = MakeTestApp(true);
    WriteBmp(folder.File("a.bmp"), 4, 4, 200, 10, 10);
    WriteBmp(folder.File("b.bmp"), 4, 4, 10, 200, 10);
    int32_t var = 0;
    // Creating the application may already have uploaded textures, so the test compares
    // differences and not absolute counts.
    const int before = app->textures.uploadCount;
    // The first call uploads and stores the new name in var. Repeating the same file must cost no
    // upload, and a different file must cost one but go into the same name, so that whoever holds
    // the name sees the new picture.
    const int32_t name = app->LoadTextureCached(var, folder.File("a.bmp"), false, 2);
    EXPECT_GE(name, 40);
    EXPECT_EQ(var, name);
    app->LoadTextureCached(var, folder.File("a.bmp"), false, -1);
    EXPECT_EQ(app->textures.uploadCount, before + 1);
    app->LoadTextureCached(var, folder.File("b.bmp"), false, -1);
    EXPECT_EQ(app->textures.uploadCount, before + 2);
    EXPECT_EQ(var, name);
    // The filter setting is in force only during the call.
    EXPECT_EQ(app->textures.textureFilterOption, 3);
    // A variable holding 40 or more keeps its name; one holding less gets a fresh one.
    int32_t kept = 4711;
    EXPECT_EQ(app->LoadCustomTexture(kept, folder.File("a.bmp"), "", false, false), 4711);
    int32_t low = 12;
    EXPECT_GE(app->LoadCustomTexture(low, folder.File("a.bmp"), "", false, false), 40);
    // Zero and negative values name no texture here and give 0. A real name is returned once
    // freed, and OpenGL must no longer know it.
    EXPECT_EQ(app->FreeTexture(0), 0);
    EXPECT_EQ(app->FreeTexture(-5), 0);
    EXPECT_EQ(app->FreeTexture(kept), 4711);
    EXPECT_FALSE(glIsTexture(4711));
}

TEST(TexturesGL, PicturesKeepTheirSizeExceptOnOldGLAndSurfaceTen) {
    TempProgramFolder folder;
    auto app = MakeTestApp(true);
    // Below this version the first check would meet the resizing meant for old OpenGL and would no
    // longer test that sizes are kept.
    ASSERT_GT(app->glVersion, 20);
    WriteBmp(folder.File("p.bmp"), 100, 60, 1, 2, 3);
    WriteBmp(folder.File("surface10.bmp"), 100, 60, 1, 2, 3);
    int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(TextureWidth(app->LoadCustomTexture(a, folder.File("p.bmp"), "", false, false)), 100);
    // Subtracting one flips the lowest set bit and those below it, so a power of two leaves
    // nothing in common: 64 & 63 is 0, but 100 & 99 is 96. The test for v > 0 rejects a failed
    // width query.
    const auto powerOfTwo = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    EXPECT_TRUE(powerOfTwo(TextureWidth(app->LoadCustomTexture(b, folder.File("surface10.bmp"), "", false, false))));
    // Only the field changes, not the context. The same picture that kept its width of 100 above
    // must now be resized.
    app->glVersion = 15;
    EXPECT_TRUE(powerOfTwo(TextureWidth(app->LoadCustomTexture(c, folder.File("p.bmp"), "", false, false))));
}

TEST(TexturesGL, AMissingPictureFromFolderOneIsTakenFromFolderTwo) {
    TempProgramFolder folder;
    auto app = MakeTestApp(true);
    // Only folder 2 exists, so the first load can succeed only by changing folders. A picture
    // missing from folder 2 has nowhere further to go and must be logged.
    std::filesystem::create_directories(folder.File("cards/2"));
    WriteBmp(folder.File("cards/2/k.bmp"), 4, 4, 1, 2, 3);
    int32_t var = 0;
    app->LoadCustomTexture(var, folder.File("cards/1/k.bmp"), "", false, false);
    EXPECT_EQ(folder.Read("proto3.txt").find("/1/k.bmp not found"), std::string::npos);
    app->LoadCustomTexture(var, folder.File("cards/2/x.bmp"), "", false, false);
    EXPECT_NE(folder.Read("proto3.txt").find("x.bmp not found"), std::string::npos);
}

TEST(TexturesGL, ReloadAfterANewContextKeepsEveryName) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(true);
    app->LoadFonts();
    app->LoadSurfaces();
    const std::vector<int32_t> names = FrameworkNames(app->textures);
    // These are copies, taken before the context goes, because the second round of loading writes
    // to the same fields.
    const std::vector<int32_t> listed = app->textures.customTextures.Ids;
    const int32_t font3 = QLXFonts().FontTextures[3];
    std::vector<int> events;
    // Packs both numbers into one, so a single search can check the event and its parameter
    // together.
    app->OnEvent = [&](int id, int param) { events.push_back(id * 1000 + param); };
    app->state = qsRunning;  // a switch of the display while the program runs
    // The old context is released first, then the display is set up, and fonts and surfaces are
    // loaded in the same order as at the start. Loading needs the new context, so it cannot come
    // earlier.
    app->ReleaseGLContext();
    app->InitDisplay(640, 480, false);
    ASSERT_TRUE(app->HasGL());
    app->LoadFonts();
    app->LoadSurfaces();
    EXPECT_EQ(FrameworkNames(app->textures), names);
    EXPECT_EQ(app->textures.customTextures.Ids, listed);
    EXPECT_EQ(QLXFonts().FontTextures[3], font3);
    for (int32_t name : listed) {
        // An entry of 0 stands for no texture, and glIsTexture is false for it.
        if (name) {
            EXPECT_TRUE(glIsTexture(static_cast<GLuint>(name))) << name;
        }
    }
    // The reload ends with evTexturesLoaded.
    EXPECT_NE(std::find(events.begin(), events.end(), evTexturesLoaded * 1000 + evTexturesLoaded), events.end());
    // The pictures are really there in the new context: the bar fill shows its gold.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    app->DrawImage(app->textures.windowBackground, 100, 100, 300, 200);
    unsigned char px[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    // The point is the middle of the image, layout 250, 200 on a plane of 808 by 608, turned round
    // because OpenGL counts rows from the bottom. In a 640 by 480 viewport this is pixel 198, 323.
    glReadPixels(app->viewportWidth * 250 / 808, app->viewportHeight - app->viewportHeight * 200 / 608, 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, px);
    EXPECT_GT(px[0], 180);
    EXPECT_GT(px[1], 120);
    EXPECT_LT(px[2], 140);
    app->OnEvent = nullptr;  // the sink's vector goes before the application does
}

TEST(TexturesGL, AFolderWithoutPicturesLogsAndGoesOn) {
    TempProgramFolder folder;
    // Created before the application, so that messages shown during start-up are recorded as well.
    RecordingMessageSink sink;
    auto app = MakeTestApp(true);
    ASSERT_TRUE(app->HasGL());
    const std::string log = folder.Read("proto3.txt");
    EXPECT_NE(log.find("elem.bmp not found"), std::string::npos);
    EXPECT_NE(log.find("load0.jpg not found"), std::string::npos);
    // The sheet still gets a usable name although its file is missing, so later drawing has
    // something to bind.
    EXPECT_GE(app->textures.iconSheet, 40);
    EXPECT_TRUE(sink.shown.empty());
}

TEST(TexturesGL, IconsAndBoxesDrawWhereAsked) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(true);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Icon 7 (check box on) at 100,100, 60 units square; a white box -4 elsewhere.
    app->DrawImage(7, 100, 100, 60, 60);
    const int w = app->viewportWidth, h = app->viewportHeight;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int minX = w, maxX = -1, gold = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            if (p[0] + p[1] + p[2] < 40) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            gold += p[0] > 180 && p[1] > 130 && p[2] < 120;
        }
    // Pixels per layout unit. In a viewport 808 wide this is 1, so the left edge of the ink must
    // lie from 99 to 112 and the right edge from 148 to 161.
    const double unit = w / 808.0;
    // The box of the icon lies inside its cell with a small margin.
    EXPECT_GE(minX, 100 * unit - 1);
    EXPECT_LE(minX, 112 * unit);
    EXPECT_GE(maxX, 148 * unit);
    EXPECT_LE(maxX, 160 * unit + 1);
    EXPECT_GT(gold, 20);  // the check mark
}

}  // namespace
