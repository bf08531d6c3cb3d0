// What a player sees of the melds at a full six-seat Zurizud table in the real main form, at the
// window sizes the program is played at: every meld card with its face and on the screen, each
// card's index and each group's owner number left uncovered by the other groups, and every name
// plate and label inside its box, on the screen and off the melds.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/canastastate.h"
#include "core/controller.h"
#include "core/actionpanel.h"
#include "core/gamedialogs.h"
#include "core/k12.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/tablehooks.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{960, 720}, {800, 600}, {1280, 720}};

bool Inside(double x, double y, const float b[4]) {
    return x > b[0] && x < b[2] && y > b[1] && y < b[3];
}
bool Overlap(const float a[4], const float b[4]) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

class LooksMeldsGL : public ::testing::TestWithParam<Size> {
protected:
    LooksMeldsGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        // A wide window is seen whole, as with the free aspect option.
        if (s.w * 3 != s.h * 4)
            app.aspectMode = 4;
        ASSERT_TRUE(OpenZurizudTable(app, s.w, s.h, 6));
        ASSERT_EQ(app.viewportWidth, s.w);
        SetupSixSeatMeldTable();
        ctlui::ShowDialog(ShellDialogIds().tableDialog);
    }
    void TearDown() override { CloseZurizudTable(); }
    void Scene() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(5, false);
    }
    // The group a meld card belongs to and how near the camera its row stands.
    int Group(int index) const { return spi(12).slot(index).gruppe; }
    float RowDepth(int group) {
        TK12GroupPos p;
        k12.GroupPosition(group, false, p, 0);
        return p.z;
    }
    // The drawn boxes of the cards of other groups that lie in front of a card of group g: in a
    // nearer row, or further right in its own row.
    std::vector<const TDrawnMeldCard*> InFrontOf(int g) {
        std::vector<const TDrawnMeldCard*> out;
        const float z = RowDepth(g);
        for (const TDrawnMeldCard& c : DrawnMeldCards()) {
            const int h = Group(c.index);
            if (h != g && (RowDepth(h) > z + 1 || (RowDepth(h) >= z - 1 && h > g)))
                out.push_back(&c);
        }
        return out;
    }
    // Plates and labels are inside their boxes, on the screen and off every meld card and owner
    // number.
    void ExpectPlatesClear(int kind) {
        int seen = 0;
        for (const TDrawnLabel& d : DrawnLabels()) {
            if (d.kind != kind)
                continue;
            ++seen;
            SCOPED_TRACE(d.text + " at seat " + std::to_string(d.seat));
            ExpectLabelInsideAndOnScreen(d, app.viewportWidth, app.viewportHeight);
            for (const TDrawnMeldCard& c : DrawnMeldCards())
                EXPECT_FALSE(Overlap(d.box, c.box)) << "over meld card " << c.index;
            for (const TDrawnLabel& b : DrawnMeldBadges())
                EXPECT_FALSE(Overlap(d.box, b.box)) << "over the owner number " << b.text;
        }
        EXPECT_GE(seen, 5) << "kind " << kind;
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(LooksMeldsGL, EveryMeldCardShowsItsFaceOnTheScreen) {
    // A group lifted under the pointer, as when cards are about to be laid onto it, and a far one.
    TSpieler& melds = spi(12);
    for (int i = 1; i <= melds.anzahl; ++i) {
        TCardSlot& s = melds.slot(i);
        if (s.gruppe == 2 || s.gruppe == kK12NearGroups + 2) {
            s.bewegt = 1;
            s.animart = 1;
            s.vonstapel = s.zielstapel = 12;
            s.vonindex = s.zielindex = i;
        }
    }
    Scene();
    std::vector<int> drawn(melds.anzahl + 1, 0);
    for (const TDrawnMeldCard& c : DrawnMeldCards()) {
        ASSERT_GE(c.index, 1);
        ASSERT_LE(c.index, melds.anzahl);
        ++drawn[c.index];
        const TKarte k = melds.slot(c.index).karte;
        SCOPED_TRACE("meld card " + std::to_string(c.index) + " group " + std::to_string(Group(c.index)));
        EXPECT_NE(c.texture, 0);
        EXPECT_EQ(c.texture, FaceTextures[k.suit][k.rank]);
        EXPECT_GE(c.box[0], 0);
        EXPECT_GE(c.box[1], 0);
        EXPECT_LE(c.box[2], app.viewportWidth);
        EXPECT_LE(c.box[3], app.viewportHeight);
    }
    for (int i = 1; i <= melds.anzahl; ++i)
        EXPECT_GE(drawn[i], 1) << "meld card " << i << " not drawn";
}

TEST_P(LooksMeldsGL, NoGroupCoversAnotherGroupsIndexOrOwnerNumber) {
    Scene();
    const TSpieler& melds = spi(12);
    int checked = 0;
    for (int i = 1; i <= melds.anzahl; ++i) {
        const TCardSlot& s = melds.slot(i);
        const int g = Group(i);
        // Of a canasta only its top card shows.
        if (k12.groups[g].anz >= 7 && s.gruppenpos != k12.groups[g].anz)
            continue;
        double x = 0, y = 0;
        ASSERT_TRUE(CardScreenPoint(12, i, 0.1f, 0.9f, x, y));
        ++checked;
        for (const TDrawnMeldCard* c : InFrontOf(g))
            EXPECT_FALSE(Inside(x, y, c->box)) << "the index of meld card " << i << " (group " << g
                                               << ") lies under meld card " << c->index << " (group "
                                               << Group(c->index) << ")";
    }
    EXPECT_GE(checked, 40);
    // The owner numbers of the partner's and the opponents' groups.
    int badges = 0;
    for (const TDrawnLabel& b : DrawnMeldBadges()) {
        ++badges;
        const int g = b.group;
        ASSERT_EQ(k12.groups[g].owner, b.seat) << "owner number " << b.text << " of group " << g;
        for (const TDrawnMeldCard* c : InFrontOf(g))
            EXPECT_FALSE(Overlap(b.box, c->box)) << "owner number " << b.text << " of group " << g
                                                 << " under meld card " << c->index;
    }
    EXPECT_GE(badges, 14);
}

TEST_P(LooksMeldsGL, TheSidesMeldsAreToldApart) {
    Scene();
    // Seat 1's side (seats 1 and 4) lies in the rows in front, lower on the screen than any group
    // of the other sides, whose rows stand behind.
    float nearTop = 1e9f, farTop = 1e9f, farLowestTop = -1e9f;
    for (const TDrawnMeldCard& c : DrawnMeldCards()) {
        const int g = Group(c.index);
        if (g <= kK12NearGroups) {
            EXPECT_TRUE(CanastaSameTeam(k12.groups[g].owner, 1)) << "group " << g;
            nearTop = std::min(nearTop, c.box[1]);
        } else {
            EXPECT_FALSE(CanastaSameTeam(k12.groups[g].owner, 1)) << "group " << g;
            farTop = std::min(farTop, c.box[1]);
            farLowestTop = std::max(farLowestTop, c.box[1]);
        }
    }
    EXPECT_GT(nearTop, farLowestTop);
    EXPECT_GT(nearTop, farTop);
    // Every group not of seat 1 names its owner's seat once; seat 1's groups carry no number.
    std::vector<int> named(kK12Groups + 1, 0);
    for (const TDrawnLabel& b : DrawnMeldBadges()) {
        ASSERT_GE(b.group, 1);
        ASSERT_LE(b.group, kK12Groups);
        ++named[b.group];
        EXPECT_EQ(b.text, std::to_string(k12.groups[b.group].owner));
    }
    for (int g = 1; g <= kK12Groups; ++g) {
        if (g > k12.nearCount && (g <= kK12NearGroups || g > kK12NearGroups + k12.farCount))
            continue;
        EXPECT_EQ(named[g], k12.groups[g].owner == 1 ? 0 : 1) << "group " << g;
    }
}

TEST_P(LooksMeldsGL, PlatesAndLabelsStayOffTheMelds) {
    // During play every seat's name stands at its place.
    Scene();
    ExpectPlatesClear(2);
    // At a round's end the game core's plates name the seats.
    SeatLabelHooks().ShowPlates = [] { return 1; };
    Scene();
    ExpectPlatesClear(1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LooksMeldsGL, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
