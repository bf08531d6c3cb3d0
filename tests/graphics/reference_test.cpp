// The mid-game Zurizud table at 1280 x 720 in the scene kinds 0 (plain), 2 (shadows),
// 4 (reflection) and 5 (both) against pictures kept under tests/graphics/reference/. The frame is
// compared in 4 x 4 blocks, so that a Mesa update that moves a few edge pixels passes while a lost
// shadow, mirror, card or table texture fails. ZZ_WRITE_REFERENCE=1 writes the pictures anew.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/controller.h"
#include "framework/qlxapp.h"
#include "shell/env.h"
#include "table/glu_draw.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

// Renders a fixed mid-game table once per scene kind, shrinks the back buffer to block averages
// and compares these with a stored PPM picture. The fixture has to prepare the GL context and the
// table first, because rendering and reading work on that context and on shared table state, which
// is reset afterwards. BlockAverages delivers the same top-down RGB layout that ReadPpm and
// WritePpm use, so two pictures compare byte by byte. In write mode the pictures are replaced and
// nothing is compared.
constexpr int kWidth = 1280, kHeight = 720, kBlock = 4;
// 320 x 180 blocks, also the size of the stored pictures: after a change of window or block size
// ReadPpm refuses the old ones.
constexpr int kBlocksX = kWidth / kBlock, kBlocksY = kHeight / kBlock;

std::string ReferenceFile(int kind) {
    return RepoDataFolder() + "/../tests/graphics/reference/kind" + std::to_string(kind) + ".ppm";
}

// The back buffer averaged over 4 x 4 blocks, rows top-down.
std::vector<unsigned char> BlockAverages() {
    std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 3);
    // The index arithmetic below expects rows without padding, which alignment 1 gives for any
    // width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    std::vector<unsigned char> out(static_cast<size_t>(kBlocksX) * kBlocksY * 3);
    for (int by = 0; by < kBlocksY; ++by)
        for (int bx = 0; bx < kBlocksX; ++bx)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                // GL delivers the bottom row first, so block row 0 reads pixel rows 719 down to
                // 716.
                for (int y = 0; y < kBlock; ++y)
                    for (int x = 0; x < kBlock; ++x)
                        sum += px[(static_cast<size_t>(kHeight - 1 - (by * kBlock + y)) * kWidth + bx * kBlock + x) * 3 + c];
                // Adding 8 rounds to the nearest value: a sum of 40 gives 48 / 16 = 3. Both
                // numbers belong to the 16 pixels of a block and must change with kBlock.
                out[(static_cast<size_t>(by) * kBlocksX + bx) * 3 + c] = static_cast<unsigned char>((sum + 8) / 16);
            }
    return out;
}

bool ReadPpm(const std::string& path, std::vector<unsigned char>& rgb) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int w = 0, h = 0, max = 0;
    // The fgetc takes the one whitespace byte after the maximum value; without it every colour
    // byte would be read one place off.
    const bool header = std::fscanf(f, "P6 %d %d %d", &w, &h, &max) == 3 && std::fgetc(f) != EOF;
    rgb.assign(static_cast<size_t>(kBlocksX) * kBlocksY * 3, 0);
    const bool ok = header && w == kBlocksX && h == kBlocksY && max == 255 &&
                    std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
    std::fclose(f);
    return ok;
}

bool WritePpm(const std::string& path, const std::vector<unsigned char>& rgb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", kBlocksX, kBlocksY);
    const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // errors that show only when the buffer is flushed.
    return std::fclose(f) == 0 && ok;
}

class TableReference : public ::testing::Test {
protected:
    void SetUp() override {
        app = MakeWideTableApp(kWidth, kHeight);
        ASSERT_TRUE(app->HasGL());
        ASSERT_EQ(app->viewportWidth, kWidth);
        ASSERT_EQ(app->viewportHeight, kHeight);
        env.view = vwSide;
        TableServices().View = [] { return static_cast<int>(env.view); };
        SetupMidGameTable();
        LoadSceneEnvironment(*app, 1, 1);
        SetupMidGameTable();
        ShowMidGameLabels();
    }
    void TearDown() override {
        SceneOptions() = TSceneOptions();
        TableServices() = TTableServices();
        cg.Reset();
        ClearTable();
    }
    // Declared before app, so the folder is destroyed after the application.
    TempProgramFolder folder{true};
    std::unique_ptr<TQLXApplication> app;
};

TEST_F(TableReference, SceneKindsMatchTheirReferencePictures) {
    // Only the variable's presence counts, so even ZZ_WRITE_REFERENCE=0 writes.
    const bool write = std::getenv("ZZ_WRITE_REFERENCE") != nullptr;
    for (int kind : {0, 2, 4, 5}) {
        SCOPED_TRACE(kind);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(static_cast<uint8_t>(kind), false);
        glFinish();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const std::vector<unsigned char> now = BlockAverages();
        if (write) {
            ASSERT_TRUE(WritePpm(ReferenceFile(kind), now));
            continue;
        }
        std::vector<unsigned char> ref;
        ASSERT_TRUE(ReadPpm(ReferenceFile(kind), ref)) << ReferenceFile(kind);
        // A block may drift a little (filtering, rounding of another Mesa); few may drift far.
        int far = 0, worst = 0;
        long sum = 0;
        for (size_t i = 0; i < ref.size(); ++i) {
            const int d = std::abs(static_cast<int>(now[i]) - static_cast<int>(ref[i]));
            sum += d;
            worst = std::max(worst, d);
            // One pixel of a block changing by 255 moves its average by about 16 and passes; two
            // such pixels move it by about 32 and count.
            if (d > 24) ++far;
        }
        const double mean = static_cast<double>(sum) / static_cast<double>(ref.size());
        EXPECT_LT(mean, 1.5) << "mean block difference";
        // 172800 values / 3 / 200 gives 288, so at most 287 channel values may be far off.
        EXPECT_LT(far, static_cast<int>(ref.size() / 3 / 200)) << "blocks off by more than 24 (worst " << worst << ")";
        // HasFailure covers the whole test so far: once one kind has failed, the pictures of the
        // later kinds are written too.
        if (HasFailure()) WritePpm("/tmp/zz-reference-kind" + std::to_string(kind) + ".ppm", now);
    }
}

}  // namespace
