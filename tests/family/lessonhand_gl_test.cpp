// The family games' lessons in the real main form, drawn offscreen at 1280 x 720 and 960 x 720 in
// the lesson's view from the side. A lesson draws the table smaller about the window's bottom edge;
// wherever the lesson waits for the player with seat 1's cards at rest, those cards must still lie
// wholly in front of the table: every pixel inside a card's outline changes when the hand is taken
// away, a click on each card's visible part picks that card, the cards' tops stay inside the window
// and off seat 1's name, and the hand leaves the top card of every other pile (stock, discard pile,
// books) mostly showing.
//
// One source serves three test programs, one per label: LESSON_HAND_GAMES lists the game types of
// the program's label.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/tutorial.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/factory.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/lessonwaits.h"
#include "tools/lessondriver.h"

namespace {

struct Case {
    int w, h, game;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.w << "x" << c.h << " " << c.game;
}

using Quad = ScreenQuad;

class FamilyLessonHandGL : public ::testing::TestWithParam<Case> {
protected:
    FamilyLessonHandGL() : folder(true), app(true) {}
    void TearDown() override {
        TableServices() = TTableServices();
        cg.Reset();
        ClearTable();
    }
    int W() const { return GetParam().w; }
    int H() const { return GetParam().h; }
    // The table as the player sees it (RGB rows from the bottom).
    std::vector<unsigned char> Pixels() {
        return DrawnTable(W(), H(), false, "FAMILY_SHOTS",
                          "lessonhand_" + std::to_string(GetParam().game) + "_" + std::to_string(W()) + "_" +
                              std::to_string(++shot));
    }
    void ExpectSeat1InFront(const std::string& where) {
        SCOPED_TRACE(where);
        const int count = spi(1).anzahl;
        if (count == 0 || FlightsInProgress > 0)
            return;
        ++checked;
        const std::vector<unsigned char> with = Pixels();
        std::vector<std::array<float, 4>> labels, names;
        for (const TDrawnLabel& l : DrawnLabels()) {
            labels.push_back({l.box[0], l.box[1], l.box[2], l.box[3]});
            if ((l.kind == 1 || l.kind == 2) && l.seat == 1)
                names.push_back({l.textBox[0], l.textBox[1], l.textBox[2], l.textBox[3]});
        }
        std::vector<Quad> cards;
        for (int i = 1; i <= count; ++i)
            cards.push_back(CardOutline(1, i, 0.04f));
        // The hand's outer box spares the outlines' test for most of the window's pixels.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Quad& q : cards)
            for (const auto& corner : q) {
                x0 = std::min(x0, corner[0]);
                y0 = std::min(y0, corner[1]);
                x1 = std::max(x1, corner[0]);
                y1 = std::max(y1, corner[1]);
            }
        const auto inHand = [&](double x, double y, int from) {
            if (x < x0 || x > x1 || y < y0 || y > y1)
                return false;
            for (size_t j = from; j < cards.size(); ++j)
                if (InsideQuad(cards[j], x, y))
                    return true;
            return false;
        };

        // Seat 1's name stays readable and every other pile's top card shows beside the hand.
        for (const auto& b : names)
            for (double x = b[0]; x <= b[2]; x += 2)
                for (double y = b[1]; y <= b[3]; y += 2)
                    ASSERT_FALSE(inHand(x, y, 0)) << "a card of seat 1 covers its name at " << x << "," << y;
        for (int pile = kMaxSeats + 1; pile <= kTablePiles; ++pile) {
            const int top = spi(pile).anzahl;
            if (top == 0 || top > kPileSlots)
                continue;
            int shown = 0;
            for (const auto& uv :
                 {std::array<float, 2>{0.5f, 0.5f}, {0.15f, 0.15f}, {0.85f, 0.15f}, {0.15f, 0.85f}, {0.85f, 0.85f}}) {
                double x = 0, y = 0;
                ASSERT_TRUE(CardScreenPoint(pile, top, uv[0], uv[1], x, y));
                shown += inHand(x, y, 0) ? 0 : 1;
            }
            EXPECT_GE(shown, 2) << "seat 1's hand covers pile " << pile << "'s top card";
        }

        // Every card's top lies inside the window; a click on its visible part picks it.
        TTableGameValues& table = cg.gs.table;
        const auto interaction = table.interaction;
        const auto status = aStatus;
        table.interaction[1] = 1;
        for (int i = 1; i <= count; ++i) {
            double x = 0, y = 0;
            for (float u : {0.1f, 0.9f}) {
                ASSERT_TRUE(CardScreenPoint(1, i, u, 0.9f, x, y));
                EXPECT_TRUE(x >= 0 && x < W() && y >= 0 && y < H() - 80)
                    << "card " << i << "'s top at " << x << "," << y << " lies outside the window";
            }
            ASSERT_TRUE(CardScreenPoint(1, i, i == count ? 0.5f : 0.1f, 0.5f, x, y));
            // The hand takes clicks on the cards the game lets be chosen while seat 1 is on turn.
            // Old Maid's own hand is never clicked (the player draws from the neighbour's); and a
            // card of a stack shows no top of its own.
            if (cg.gs.akspieler != 1 || !GameCardSelectable(spi(1).slot(i)) || GetParam().game == gtOldMaid ||
                inHand(x, y, i))
                continue;
            aStatus = asWaiting;
            Selcard = 0;
            EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), i) << "a click at " << x << "," << y;
            ++picked;
        }
        Selcard = 0;
        aStatus = status;
        table.interaction = interaction;

        // No part of the table is drawn over the hand.
        spi(1).anzahl = 0;
        const std::vector<unsigned char> without = Pixels();
        spi(1).anzahl = count;
        const THandShows shows =
            HandPixelsShown(with, without, W(), H(), [&](double x, double y) { return inHand(x, y, 0); }, labels);
        EXPECT_GT(shows.inside, 3000) << "the hand lies on the screen";
        EXPECT_LT(shows.hidden, shows.inside / 200) << shows.hidden << " of " << shows.inside
                                                    << " pixels of the hand do not show it, the lowest at y "
                                                    << shows.lowestHidden;
    }

    TempProgramFolder folder;
    FakeClock clock;
    Tglapp app;
    int checked = 0, picked = 0, shot = 0;
};

TEST_P(FamilyLessonHandGL, Seat1sCardsLieInFrontOfTheTable) {
    const Case c = GetParam();
    ASSERT_TRUE(OpenLessonTable(app, c.w, c.h));
    const TLessonWalkResult r =
        WalkLessonCheckingEachWait(app, clock, c.game, 1, [&](const std::string& where) { ExpectSeat1InFront(where); });
    EXPECT_TRUE(r.ended);
    EXPECT_GE(checked, 1) << "no wait found seat 1's cards at rest";
    if (c.game != gtOldMaid) {
        EXPECT_GE(picked, 1) << "no card of seat 1 was clicked";
    }
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int game : {LESSON_HAND_GAMES})
        for (int w : {1280, 960})
            cases.push_back({w, 720, game});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lessons, FamilyLessonHandGL, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" + std::to_string(info.param.game);
});

}  // namespace
