// The chip table of the test chip game drawn offscreen at 1280 x 720: the bank, the pot and seat 1's
// stacks, chips in flight and an exchange with the bank show where their layout puts them in the
// main, shadow and mirror passes without a GL error, and the money labels stand beside the stacks
// inside the window.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "core/controller.h"
#include "framework/qlxapp.h"
#include "games/casino/chips.h"
#include "platform/ticks.h"
#include "shell/env.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"
#include "tests/support/testchipgame.h"

namespace {

class ChipTableGL : public ::testing::Test {
protected:
    void SetUp() override { Open(1280, 720); }
    void Open(int width, int height) {
        app = MakeWideTableApp(width, height);
        ASSERT_TRUE(app->HasGL());
        // The table set's textures follow the game, and the table follows its layout.
        SetupChipTable(6);
        LoadSceneEnvironment(*app, 1, 1);
        SetupChipTable(6);
        pk_loadchips(*app, false);
        // Only the chips' own labels in the label layer.
        SceneHooks().DrawSeatLabels = [] {};
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        FreeChipQueue();
        RemoveTestChipGame();
        SceneOptions() = TSceneOptions();
        SceneHooks().DrawSeatLabels = nullptr;
        ChipTextures() = TChipTextures();
        cg.Reset();
        ClearTable();
    }
    // The frame of the kind, with or without the chip layer.
    GLFrame Render(uint8_t kind, bool chips) {
        const auto draw = SceneHooks().DrawChips;
        if (!chips)
            SceneHooks().DrawChips = nullptr;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(kind, false);
        GLFrame f = ReadGLFrame(app->viewportWidth, app->viewportHeight);
        SceneHooks().DrawChips = draw;
        return f;
    }
    // Where a point of the chip plane appears (GL pixels, y from below).
    static bool Project(int pass, const TChipPose& p, double& x, double& y) {
        SetChipPlane(pass);
        return ProjectToWindow(p.x, p.y, p.z, x, y);
    }
    // Pixels the chips changed in a box around the point of the chip plane.
    static int ChangedAround(const GLFrame& with, const GLFrame& without, int pass, const TChipPose& p, int r,
                             int threshold = 60) {
        double x = 0, y = 0;
        EXPECT_TRUE(Project(pass, p, x, y));
        return ChangedPixels(with, without, x - r, y - r, x + r, y + r, threshold);
    }
    // The place of a present chip of the pile at rest, a little above its bottom.
    static TChipPose PileTop(int stack, int type) {
        const TChipPile& pile = ChipPile(stack, type);
        EXPECT_GT(pile.count, 0) << stack << " " << type;
        TChipImage images[2];
        ChipImages(pile.chips[static_cast<size_t>(pile.count - 1)], images);
        return images[0].pose;
    }
    std::unique_ptr<TQLXApplication> app;
    TempProgramFolder folder{true};
};

// The chip table at the wide and the narrow window.
class ChipTableAtSize : public ChipTableGL, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { Open(GetParam(), 720); }
    // The queue run until every chip has landed, on a clock of the test's own.
    static void Settle() {
        uint32_t now = 500000;
        plat::SetTickSource([&now] { return now; });
        tAnimationHandler& q = *ChipQueue();
        for (int f = 0; f < 5000 && !q.CheckIdle(); ++f) {
            now += 16;
            q.Animate();
            RemoveGoneChips();
        }
        plat::SetTickSource(nullptr);
        ASSERT_TRUE(q.CheckIdle());
    }
    // Runs `draw` with the stack's piles moved far off the table (its position and labels stay).
    static void WithPilesOffTable(int stack, const std::function<void()>& draw) {
        TChipStack& st = ChipStack(stack);
        const TChipStack kept = st;
        for (TChipPile& p : st.piles)
            for (TChipPose& c : p.columns)
                c.x += 100000;
        draw();
        st = kept;
    }
    // The plain frame (no shadows or mirror) with or without the labels.
    GLFrame Plain(bool labels) {
        SceneOptions().guiVisible = labels ? 1 : 0;
        GLFrame f = Render(0, true);
        SceneOptions().guiVisible = 1;
        return f;
    }
};

// Where two frames differ clearly (GL pixels, bottom row first).
std::vector<bool> Differ(const GLFrame& a, const GLFrame& b) {
    std::vector<bool> mask(static_cast<size_t>(a.w) * a.h);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = std::abs(a.px[3 * i] - b.px[3 * i]) + std::abs(a.px[3 * i + 1] - b.px[3 * i + 1]) +
                      std::abs(a.px[3 * i + 2] - b.px[3 * i + 2]) >
                  60;
    return mask;
}
// Pixels of `a` within `reach` pixels of a pixel of `b`.
int Near(const std::vector<bool>& a, const std::vector<bool>& b, int w, int h, int reach) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!a[static_cast<size_t>(y) * w + x])
                continue;
            bool near = false;
            for (int v = std::max(0, y - reach); v <= std::min(h - 1, y + reach) && !near; ++v)
                for (int u = std::max(0, x - reach); u <= std::min(w - 1, x + reach) && !near; ++u)
                    near = b[static_cast<size_t>(v) * w + u];
            n += near;
        }
    return n;
}

TEST_F(ChipTableGL, EveryPassDrawsWithoutError) {
    for (uint8_t kind : {0, 2, 4, 5}) {
        Render(kind, true);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "kind " << int(kind);
    }
    // The textures were all there: drawn untextured the chips would look otherwise.
    EXPECT_NE(ChipTextures().face, 0);
    EXPECT_NE(ChipTextures().edge, 0);
    EXPECT_NE(ChipTextures().markers, 0);
}

TEST_F(ChipTableGL, ChipsShowWhereTheirLayoutPutsThem) {
    const GLFrame with = Render(0, true), without = Render(0, false);
    // The bank, the pot and seat 1's piles at rest.
    struct Place {
        int stack, type;
    };
    int checked = 0;
    for (Place p : {Place{kChipBank, 3}, Place{kChipBank, 4}, Place{kChipPot, 1}, Place{1, 0}, Place{1, 2},
                    Place{1, kChipMarker}}) {
        if (ChipPile(p.stack, p.type).count == 0)
            continue;
        EXPECT_GT(ChangedAround(with, without, dpScene, PileTop(p.stack, p.type), 6), 40)
            << "stack " << p.stack << " type " << p.type;
        ++checked;
    }
    EXPECT_GE(checked, 5);
    // The chips in the air: flying ones where their arc has them, the exchanged one at both ends.
    const tAnimationHandler& q = *ChipQueue();
    int flights = 0, exchanges = 0;
    for (int i = 0; i < q.runningCount; ++i) {
        const TRunningChipMove& m = q.running[i];
        const TChip& chip = ChipPile(m.from, m.sourceType).chips[m.sourceSlot];
        TChipImage images[2];
        const int n = ChipImages(chip, images);
        for (int k = 0; k < n; ++k)
            if (images[k].opacity > 0.3f) {
                EXPECT_GT(ChangedAround(with, without, dpScene, images[k].pose, 3), 4)
                    << "move " << i << " image " << k;
            }
        flights += m.kind == rkMove;
        exchanges += m.kind == rkExchange && n == 2 && images[0].opacity > 0.3f && images[1].opacity > 0.3f;
    }
    EXPECT_GT(flights, 2);
    EXPECT_EQ(exchanges, 1);
    // Away from every stack the table is untouched: the chips stay in their places.
    TChipPose empty;
    empty.x = -300;
    empty.y = -500;
    EXPECT_EQ(ChangedAround(with, without, dpScene, empty, 10), 0);
}

TEST_F(ChipTableGL, TheShadowAndMirrorPassesDrawTheChipsToo) {
    // The mirror: below the front pile of seat 1 its image shows in the table.
    TChipPose below;
    double lowest = 1e9;
    for (int t = 0; t < 5; ++t) {
        if (ChipPile(1, t).count == 0)
            continue;
        TChipPose base = PileTop(1, t);
        base.z = 0;
        double x = 0, y = 0;
        ASSERT_TRUE(Project(dpScene, base, x, y));
        if (y < lowest) {
            lowest = y;
            below = base;
        }
    }
    below.z = 20;
    const GLFrame mirrored = Render(4, true), plain = Render(4, false);
    // (A faint image: the reflection fades with the height.)
    EXPECT_GT(ChangedAround(mirrored, plain, dpMirror, below, 4, 12), 5);
    // The shadow pass draws the chips' volumes without darkening the table beside them.
    const GLFrame shadowed = Render(2, true), unshadowed = Render(2, false);
    EXPECT_GT(ChangedAround(shadowed, unshadowed, dpScene, PileTop(1, 0), 6), 40);
    TChipPose empty;
    empty.x = -300;
    empty.y = -500;
    EXPECT_EQ(ChangedAround(shadowed, unshadowed, dpScene, empty, 10), 0);
}

TEST_F(ChipTableGL, MoneyLabelsStandBesideTheStacksInsideTheWindow) {
    SceneOptions().guiVisible = 1;
    const GLFrame labelled = Render(0, true);
    const std::vector<TDrawnChipLabel> labels = DrawnChipLabels();
    SceneOptions().guiVisible = 0;
    const GLFrame bare = Render(0, true);
    SceneOptions().guiVisible = 1;
    bool stacks[kChipStacks + 1] = {};
    for (const TDrawnChipLabel& l : labels) {
        stacks[l.stack] = true;
        EXPECT_GT(l.x, 10) << l.text;
        EXPECT_LT(l.x, 1270) << l.text;
        EXPECT_GT(l.y, 10) << l.text;
        EXPECT_LT(l.y, 710) << l.text;
        // Its plate and text are drawn there.
        const double gy = 720 - l.y;
        EXPECT_GT(ChangedPixels(labelled, bare, l.x - 50, gy - 10, l.x + 50, gy + 30), 30)
            << l.text << " at " << l.x << ", " << l.y;
    }
    // Seat 1 and the pot show their money, the other seats their names with it, the bank nothing.
    for (int s = 1; s <= 6; ++s)
        EXPECT_TRUE(stacks[s]) << s;
    EXPECT_TRUE(stacks[kChipPot]);
    EXPECT_FALSE(stacks[kChipBank]);
    // The whole label ink lies inside the window, off its border.
    const InkExtent ink = InkBetween(labelled, bare);
    EXPECT_GT(ink.count, 0);
    EXPECT_GT(ink.left, 0);
    EXPECT_LT(ink.right, 1279);
    EXPECT_GT(ink.top, 0);
    EXPECT_LT(ink.bottom, 719);
}

// The labels' plates are see-through: none may stand before the pot's piles, whose chips would
// show through its text (the pot's own plate stood over its highest piles).
TEST_P(ChipTableAtSize, NoPlateStandsBeforeThePotsChips) {
    Settle();
    ASSERT_GT(ChipStackTotal(kChipPot), 0);
    const GLFrame labelled = Plain(true);
    // The same frames with the pot's piles moved far off the table: its label stays where it is.
    GLFrame alone, bare;
    WithPilesOffTable(kChipPot, [&] {
        alone = Plain(true);
        bare = Plain(false);
    });
    const std::vector<bool> plates = Differ(alone, bare), showing = Differ(labelled, alone);
    int behind = 0;
    for (size_t i = 0; i < plates.size(); ++i)
        behind += plates[i] && showing[i];
    EXPECT_EQ(behind, 0);
}

// The pot's plate keeps clear of the other seats' labels beside it.
TEST_P(ChipTableAtSize, ThePotsPlateKeepsClearOfTheSeatsLabels) {
    Settle();
    const TDrawnChipLabel* potLabel = nullptr;
    const GLFrame all = Plain(true);
    for (const TDrawnChipLabel& l : DrawnChipLabels())
        if (l.stack == kChipPot)
            potLabel = &l;
    ASSERT_NE(potLabel, nullptr);
    const double px = potLabel->x, py = app->viewportHeight - potLabel->y;
    auto& fade = ChipGameHooks().SeatChipLabelFade;
    const auto keptFade = fade;
    fade = [](int) { return 0.0f; };
    const GLFrame potOnly = Plain(true);
    fade = keptFade;
    const GLFrame bare = Plain(false);
    // The pot's plate: what its label adds near where its text starts (seat 1's plate lies far
    // below it).
    std::vector<bool> plate = Differ(potOnly, bare);
    const int w = all.w, h = all.h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::abs(y - py) > 40 || x < px - 40 || x > px + 250)
                plate[static_cast<size_t>(y) * w + x] = false;
    const std::vector<bool> seats = Differ(all, potOnly);
    EXPECT_GT(std::count(plate.begin(), plate.end(), true), 100);
    EXPECT_GT(std::count(seats.begin(), seats.end(), true), 100);
    EXPECT_EQ(Near(seats, plate, w, h, 3), 0);
}

// No label touches a card of the board (Mia's, the last seat's, lay over its last card in the
// narrow window).
TEST_P(ChipTableAtSize, NoLabelTouchesABoardCard) {
    const GLFrame labelled = Plain(true), bare = Plain(false);
    TSpieler& board = spi(12);
    const int cards = board.anzahl;
    ASSERT_EQ(cards, 5);
    board.anzahl = 0;
    const GLFrame noBoard = Plain(false);
    board.anzahl = cards;
    const std::vector<bool> labels = Differ(labelled, bare), boardCards = Differ(bare, noBoard);
    EXPECT_GT(std::count(boardCards.begin(), boardCards.end(), true), 1000);
    EXPECT_EQ(Near(labels, boardCards, labelled.w, labelled.h, 2), 0);
}

// The bank's piles stand no higher than a column of 33 chips: its reserve of a hundred and more
// chips of 40 rose as one tower past the table's edge.
TEST_P(ChipTableAtSize, TheBanksPilesStandNoHigherThanAColumn) {
    ASSERT_GT(ChipPile(kChipBank, 3).count, 99);
    const GLFrame with = Plain(false);
    GLFrame without;
    WithPilesOffTable(kChipBank, [&] { without = Plain(false); });
    const TChipStack& bank = ChipStack(kChipBank);
    const InkExtent ink = InkBetween(with, without);
    ASSERT_GT(ink.count, 0);
    // The highest a full column reaches: 33 chips on the highest column base of the bank's piles.
    double highest = 1e9;
    for (int t = 0; t < 5; ++t)
        for (int column = 0; column < 3; ++column) {
            TChipPose top = AddScaledPose(bank.position, bank.piles[t].columns[column], ChipScale());
            top.z = ChipLayoutPose(2, 33, kChipBank, false, 0).z;
            double x = 0, y = 0;
            ASSERT_TRUE(Project(dpScene, top, x, y));
            highest = std::min(highest, app->viewportHeight - y);
        }
    EXPECT_GT(ink.top, highest - 30);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChipTableAtSize, ::testing::Values(1280, 960));

}  // namespace
