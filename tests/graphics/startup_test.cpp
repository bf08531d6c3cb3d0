// The start's picture loading: each framework picture read once, an alpha picture shared by a row
// of pictures decoded once and still never taken stale.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "framework/qlxapp.h"
#include "tests/support/fakes.h"

namespace {

// The alpha byte of the texture's first pixel.
int FirstAlpha(int32_t name) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4 + 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px[3];
}

TEST(FastStart, TheFirstLoadUploadsEachFrameworkPictureOnce) {
    TempProgramFolder folder(true);
    TQLXApplication app(true);
    const int before = app.textures.uploadCount;
    app.InitDisplay(640, 480, false);
    ASSERT_TRUE(app.HasGL());
    const int first = app.textures.uploadCount - before;
    // A reload (as after a new context) uploads every picture again, each once.
    app.LoadFrameworkTextures();
    const int again = app.textures.uploadCount - before - first;
    EXPECT_GE(app.textures.customTextures.Count, 6);
    EXPECT_EQ(first, again);
}

TEST(FastStart, AnAlphaPictureSharedByPicturesIsReadAfreshWhenItChanges) {
    TempProgramFolder folder;
    auto app = MakeTestApp(true);
    ASSERT_TRUE(app->HasGL());
    WriteBmp(folder.File("p.bmp"), 4, 4, 200, 10, 10);
    WriteBmp(folder.File("q.bmp"), 4, 4, 10, 200, 10);
    WriteBmp(folder.File("mask.bmp"), 4, 4, 0, 0, 100);
    int32_t p = 0, q = 0, r = 0;
    // The alpha is the mask's blue byte, for either picture.
    EXPECT_EQ(FirstAlpha(app->LoadCustomTexture(p, folder.File("p.bmp"), folder.File("mask.bmp"), false, true)), 100);
    EXPECT_EQ(FirstAlpha(app->LoadCustomTexture(q, folder.File("q.bmp"), folder.File("mask.bmp"), false, true)), 100);
    // The same file rewritten gives the new alpha.
    WriteBmp(folder.File("mask.bmp"), 4, 4, 0, 0, 30);
    EXPECT_EQ(FirstAlpha(app->LoadCustomTexture(r, folder.File("p.bmp"), folder.File("mask.bmp"), false, true)), 30);
    // A broken mask leaves the picture opaque.
    WriteBmp(folder.File("mask.bmp"), 2, 2, 0, 0, 30);
    EXPECT_EQ(FirstAlpha(app->LoadCustomTexture(r, folder.File("q.bmp"), folder.File("mask.bmp"), false, true)), 255);
}

}  // namespace
