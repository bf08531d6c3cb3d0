// Offscreen frames of the table: every shape and scene kind draws without a GL error, the table
// top shows in its colours, reflections and shadows change the frame only when they are on, and
// picking finds the card under the pointer.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/controller.h"
#include "core/k12.h"
#include "shell/env.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Pixel at (x, y), y from the top.
    const unsigned char* At(int x, int y) const { return &px[(static_cast<size_t>(h - 1 - y) * w + x) * 3]; }
};

class SceneGL : public ::testing::Test {
protected:
    void SetUp() override {
        app = MakeTestApp(true);
        ASSERT_TRUE(app->HasGL());
        view = vwSide;
        TableServices().View = [this] { return view; };
        SetupMidGameTable();
    }
    void TearDown() override {
        SceneOptions() = TSceneOptions();
        TableServices() = TTableServices();
        cg.Reset();
        ClearTable();
    }
    void Load(int table) {
        LoadSceneEnvironment(*app, table, 1);
        SetupMidGameTable();
    }
    Frame Render(uint8_t kind) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(kind, false);
        Frame f;
        f.w = app->viewportWidth;
        f.h = app->viewportHeight;
        f.px.resize(static_cast<size_t>(f.w) * f.h * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, f.w, f.h, GL_RGB, GL_UNSIGNED_BYTE, f.px.data());
        return f;
    }
    static int Differing(const Frame& a, const Frame& b, int* darker = nullptr, int* brighter = nullptr) {
        int n = 0;
        for (size_t i = 0; i < a.px.size(); i += 3) {
            const int da = a.px[i] + a.px[i + 1] + a.px[i + 2], db = b.px[i] + b.px[i + 1] + b.px[i + 2];
            if (da != db)
                ++n;
            if (darker && db < da - 30)
                ++*darker;
            if (brighter && db > da + 30)
                ++*brighter;
        }
        return n;
    }
    std::unique_ptr<TQLXApplication> app;
    TempProgramFolder folder{true};
    int view = vwSide;
};

TEST_F(SceneGL, EveryTableAndKindDrawsWithoutError) {
    while (glGetError() != GL_NO_ERROR) {
    }
    for (int table = 1; table <= 5; ++table) {
        Load(table);
        for (uint8_t kind : {0, 1, 2, 4, 5}) {
            if (kind == 1) {
                PickCard(10, 10);
            } else {
                Render(kind);
            }
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "table " << table << " kind " << int(kind);
        }
    }
}

TEST_F(SceneGL, TheTableTopShowsItsColours) {
    // A point of the table top that no card covers in the side view, and the colour it must lean to.
    struct Case {
        int table;
        int dominant;  // 0 red, 1 green, 2 blue
    };
    const Case cases[] = {{1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 2}};
    for (const Case& c : cases) {
        Load(c.table);
        const Frame f = Render(0);
        const unsigned char* p = f.At(f.w * 3 / 4, f.h * 11 / 20);
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (p[k] > p[best])
                best = k;
        EXPECT_EQ(best, c.dominant) << "table " << c.table << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        EXPECT_GT(p[0] + p[1] + p[2], 40) << "table " << c.table;
        // Without a table the same point shows the room behind it.
        SceneEnv.param.rund = 99;
        const Frame none = Render(0);
        const unsigned char* q = none.At(f.w * 3 / 4, f.h * 11 / 20);
        EXPECT_NE(p[0] * 65536 + p[1] * 256 + p[2], q[0] * 65536 + q[1] * 256 + q[2]) << "table " << c.table;
    }
}

TEST_F(SceneGL, ReflectionsShowOnlyOnATableThatAllowsThem) {
    Load(2);  // polished wood
    ASSERT_TRUE(TableAllowsReflections());
    const Frame plain = Render(0);
    const Frame mirrored = Render(4);
    EXPECT_GT(Differing(plain, mirrored), 500);
    // The developer switch turns effects off whatever is asked for.
    SceneOptions().effectsOff = 1;
    EXPECT_EQ(Differing(plain, Render(5)), 0);
    SceneOptions().effectsOff = 0;
    // A table without shine, and a table whose param.txt was never read, draw the plain frame.
    SceneEnv.param.reflection = 0;
    EXPECT_EQ(Differing(plain, Render(4)), 0);
    SceneEnv.param.reflection = 34;
    SceneEnv.paramLoaded = 0;
    EXPECT_EQ(Differing(plain, Render(4)), 0);
}

TEST_F(SceneGL, ShadowsOnlyDarken) {
    Load(1);
    const Frame plain = Render(0);
    int darker = 0, brighter = 0;
    const Frame shadowed = Render(2);
    Differing(plain, shadowed, &darker, &brighter);
    EXPECT_GT(darker, 300);
    EXPECT_EQ(brighter, 0);
    // Mesa offers no auxiliary buffer: soft shadows switch themselves off and the plain darkening
    // is drawn.
    app->effShadows = 1;
    app->effSoftShadows = 1;
    EXPECT_FALSE(app->SoftShadowsActive());
    const Frame softPlain = Render(0);
    darker = brighter = 0;
    Differing(softPlain, Render(2), &darker, &brighter);
    EXPECT_GT(darker, 300);
    EXPECT_EQ(brighter, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneGL, PickCardFindsTheCardAtItsProjectedCentre) {
    Load(1);
    Render(0);
    // The top card of the own hand, and the top card of the stock.
    const int last = spi(1).anzahl;
    double x = 0, y = 0;
    ASSERT_TRUE(CardScreenCentre(1, last, x, y));
    ASSERT_GT(x, 0);
    ASSERT_LT(x, app->viewportWidth);
    ASSERT_GT(y, 0);
    ASSERT_LT(y, app->viewportHeight);
    Selcard = 0;
    EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), last);
    EXPECT_EQ(Ziehcard.pile, 0);
    const int top = spi(11).anzahl;
    ASSERT_TRUE(CardScreenCentre(11, top, x, y));
    EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), 0);
    EXPECT_EQ(Ziehcard.pile, 11);
    EXPECT_EQ(Ziehcard.index, top);
    // While cards fly nothing is picked and the pick stays.
    Selcard = 7;
    aStatus = asAnimation;
    EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), 7);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The middle of the part of a hand card that the next card of the fan leaves uncovered.
bool VisibleCentre(int i, double& x, double& y) {
    if (i == spi(1).anzahl)
        return CardScreenCentre(1, i, x, y);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!CardScreenPoint(1, i, 0, 0.5f, x0, y0) || !CardScreenPoint(1, i + 1, 0, 0.5f, x1, y1))
        return false;
    x = (x0 + x1) / 2;
    y = (y0 + y1) / 2;
    return true;
}

TEST_F(SceneGL, EachHandCardIsPickedAtItsCentreAndTheMeldAreaIsReachable) {
    Load(1);
    for (int v : {vwSide, vwNormal}) {
        view = v;
        SetupMidGameTable();
        ASSERT_EQ(spi(1).anzahl, 13);
        Render(0);
        for (int i = 1; i <= 13; ++i) {
            double x = 0, y = 0;
            ASSERT_TRUE(VisibleCentre(i, x, y));
            Selcard = 0;
            EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), i) << "view " << v << " card " << i;
        }
        // A meld card names its place on the meld pile (the last group lies clear of the discards).
        double x = 0, y = 0;
        ASSERT_TRUE(CardScreenCentre(12, spi(12).anzahl, x, y));
        EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), 0);
        EXPECT_EQ(Ziehcard.pile, 12) << "view " << v;
    }
}

TEST_F(SceneGL, AHandCardOverTheDiscardPileWins) {
    Load(1);
    // The discard pile's top card pushed under the middle of the own hand.
    for (int k = 0; k < 6; ++k)
        spi(13).anker[k] = spi(1).anker[k];
    const int top = spi(13).anzahl;
    static_cast<TPlacement&>(spi(13).slot(top)) = static_cast<const TPlacement&>(spi(1).slot(7));
    Render(0);
    int overlapping = 0;
    for (int gu = 1; gu <= 4; ++gu)
        for (int gv = 0; gv <= 4; ++gv) {
            double x = 0, y = 0;
            ASSERT_TRUE(CardScreenPoint(13, top, gu / 5.0f, gv / 5.0f, x, y));
            const int hand = spi(1).anzahl;
            spi(1).anzahl = 0;
            PickCard(static_cast<int>(x), static_cast<int>(y));
            const bool discardThere = Ziehcard.pile == 13;
            spi(1).anzahl = hand;
            const int picked = PickCard(static_cast<int>(x), static_cast<int>(y));
            if (!discardThere || picked == 0)
                continue;
            ++overlapping;
            EXPECT_GE(picked, 1);
            EXPECT_LE(picked, 13);
            EXPECT_EQ(Ziehcard.pile, 0);
        }
    EXPECT_GT(overlapping, 0);
}

TEST_F(SceneGL, NothingIsPickedWhileCardsFly) {
    Load(1);
    Render(0);
    double x = 0, y = 0;
    ASSERT_TRUE(VisibleCentre(5, x, y));
    Selcard = 3;
    FlightsInProgress = 1;
    EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), 3);
    EXPECT_EQ(Ziehcard.pile, 0);
    FlightsInProgress = 0;
    aStatus = asAnimation;
    EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), 3);
    aStatus = asWaiting;
    EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), 5);
}

}  // namespace

namespace {

// The group of seat 1 with four cards (eight, eight, two, eight) and the meld pile index of its
// card at `position`.
int MeldSlotOf(int group, int position) {
    for (int i = 1; i <= spi(12).anzahl; ++i)
        if (spi(12).slot(i).gruppe == group && spi(12).slot(i).gruppenpos == position)
            return i;
    return 0;
}

TEST_F(SceneGL, ALaidCardPushesTheGroupsCardsAlongAndTheyArriveAtTheirNewPlaces) {
    Load(1);
    view = vwNormal;
    SetupMidGameTable();
    const int group = spi(12).slot(4).gruppe;  // the second group: four cards
    ASSERT_EQ(k12.groups[group].anz, 4);
    const int last = MeldSlotOf(group, 4);
    ASSERT_GT(last, 0);
    double restX = 0, restY = 0, nextX = 0, nextY = 0;
    ASSERT_TRUE(CardScreenCentre(12, last, restX, restY));
    ASSERT_TRUE(CardScreenCentre(12, MeldSlotOf(group, 3), nextX, nextY));
    // A card laid in front: every earlier card moves one place on.
    k12.targetGroup = group;
    k12.GetGroupCards(group, k12.oldContent);
    for (int j = 1; j <= 4; ++j)
        k12.oldContent.k(j).hi = static_cast<uint16_t>(j + 1);
    k12.laidCards = THand();
    handaddk(k12.laidCards, TKarte{rkEight, suHearts, 1});
    k12.layPending = 1;
    k12.layProgress = 0;
    TMeldLayState* lay = MeldContainer().LayState();
    ASSERT_NE(lay, nullptr);
    ASSERT_EQ(lay->oldToNew[4], 5);
    spi(12).slot(last).bewegt = 1;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    lay->progress = 0;
    ASSERT_TRUE(CardScreenCentre(12, last, x0, y0));
    EXPECT_EQ(spi(12).slot(last).bewegt, 0) << "the glide is the group's, not a flight";
    lay->progress = 1;
    MeldContainer().LayState();
    ASSERT_TRUE(CardScreenCentre(12, last, x1, y1));
    EXPECT_NEAR(x0, restX, 2);
    EXPECT_NEAR(y0, restY, 2);
    // One place further on, as far as one card's step in the group.
    const double step = std::hypot(restX - nextX, restY - nextY);
    EXPECT_GT(std::hypot(x1 - x0, y1 - y0), 0.5 * step);
}

TEST_F(SceneGL, ALiftedHandCardIsPickedAtItsRestingPlaceToo) {
    Load(1);
    Render(0);
    double x = 0, y = 0;
    ASSERT_TRUE(VisibleCentre(6, x, y));
    TCardSlot& s = spi(1).slot(6);
    s.bewegt = 1;
    s.animart = 1;
    s.versatz[1] = -900;  // far above the hand
    Selcard = 0;
    EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), 6);
    double lx = 0, ly = 0;
    ASSERT_TRUE(CardScreenCentre(1, 6, lx, ly));
    EXPECT_GT(std::hypot(lx - x, ly - y), 50) << "the lifted card is drawn elsewhere";
}

}  // namespace

namespace {

TEST_F(SceneGL, NamePlatesLabelsAndTheBubbleAreFilledWithTheirTextsOnThem) {
    Load(1);
    app->LoadFonts();
    app->LoadFrameworkTextures();
    app->LoadSurfaces();
    SceneOptions().hideCards = 1;
    // With shadows and reflections, as the game draws its frames.
    const Frame bare = Render(5);
    ShowMidGameLabels();
    const Frame labelled = Render(5);
    SeatLabelHooks() = TSeatLabelHooks();
    // Filled plates and the bubble's body change whole areas, not only their rims; their texts are
    // light on dark.
    int changed = 0, lightOnDark = 0;
    for (size_t i = 0; i < bare.px.size(); i += 3) {
        const int a = bare.px[i] + bare.px[i + 1] + bare.px[i + 2];
        const int b = labelled.px[i] + labelled.px[i + 1] + labelled.px[i + 2];
        changed += a != b;
        lightOnDark += b > 3 * 170 && std::abs(a - b) > 90;
    }
    EXPECT_GT(changed, 5000);
    EXPECT_GT(lightOnDark, 250);
}

}  // namespace
