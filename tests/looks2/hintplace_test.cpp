// Where the hint panel goes: the place and size that cover least of what is kept free, the full
// boxes before the light ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/help.h"

namespace {

std::vector<double> Corners(const THintBox& b) { return {b.x0, b.y0, b.x1, b.y1}; }

TEST(HintChoose, LeastCoveredThenWidestThenNearest) {
    // Two sizes made at the top middle of a 400 x 300 window, the wide one first.
    const std::vector<THintBox> sizes = {{100, 10, 300, 60}, {150, 10, 250, 60}};
    const struct {
        const char* what;
        std::vector<THintBox> keepFree;
        std::vector<double> expected;
        int size;
    } cases[] = {
        {"nothing in the way: where it is made", {}, {100, 10, 300, 60}, 0},
        {"a name under the made place: the nearest free place",
         {{180, 0, 220, 40}},
         {100, 40, 300, 90},
         0},
        {"a band the wide size cannot pass: the narrow one beside it",
         {{0, 0, 140, 300}, {260, 0, 400, 300}},
         {150, 10, 250, 60},
         1},
        {"a free strip at the window's foot",
         {{0, 0, 400, 250}},
         {100, 250, 300, 300},
         0},
        {"a light box (a stack of won tricks) is covered before a full one",
         {{0, 0, 400, 250}, {0, 250, 180, 300}, {180, 250, 400, 300, 0.1}},
         {180, 250, 280, 300},
         1},
        {"over light boxes only rather than over a sliver of a full one",
         {{0, 0, 400, 100}, {0, 150, 400, 201}, {0, 250, 400, 300}, {0, 100, 400, 150, 0.5}},
         {150, 100, 250, 150},
         1},
        {"no free place: the least covered, the narrow size",
         {{0, 0, 400, 280}},
         {150, 250, 250, 300},
         1},
    };
    for (const auto& c : cases) {
        int chosen = -2;
        const THintBox p = ChooseHintBox(sizes, c.keepFree, 400, 300, 4, chosen);
        EXPECT_EQ(Corners(p), c.expected) << c.what;
        EXPECT_EQ(chosen, c.size) << c.what;
    }
}

// A full table: the far seats' names stand in the only band above the cards, and the panel fits
// beside them nowhere. It goes over cards rather than over a corner of a name, however small.
TEST(HintChoose, ANameStaysFreeOnAFullTable) {
    const std::vector<THintBox> keepFree = {{99, 0, 101, 4, kHintNameWeight},
                                            {299, 0, 301, 4, kHintNameWeight},
                                            {0, 40, 400, 300}};
    int chosen = -2;
    const THintBox p = ChooseHintBox({{100, 10, 300, 60}}, keepFree, 400, 300, 4, chosen);
    EXPECT_EQ(chosen, 0);
    for (const THintBox& name : {keepFree[0], keepFree[1]})
        EXPECT_FALSE(p.x0 < name.x1 && name.x0 < p.x1 && p.y0 < name.y1 && name.y0 < p.y1)
            << "the panel (" << p.x0 << "," << p.y0 << ")-(" << p.x1 << "," << p.y1 << ") covers a name";
}

TEST(HintChoose, NoSizeFitsTheWindow) {
    int chosen = 0;
    ChooseHintBox({{0, 0, 500, 50}}, {}, 400, 300, 4, chosen);
    EXPECT_EQ(chosen, -1);
}

// A narrower panel holds fewer characters a line, so a hint takes more lines.
TEST(HintChoose, LinesFollowTheCharactersALineHolds) {
    const std::string text(100, 'a');
    EXPECT_EQ(HintLineCount(text), 1);
    EXPECT_EQ(HintLineCount(text, 32), 3);
    EXPECT_EQ(HintLineCount("ab\rcd", 32), 1);
}

}  // namespace
