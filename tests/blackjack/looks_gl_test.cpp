// What a player sees of the Blackjack table in the real main form of the collection, drawn
// offscreen at the window sizes the program is played at: the shoe stands at the far side of the
// table by the dealer, small with the distance (it stood huge in the lower left foreground), and
// every seat's speech bubble, the far seats' and the dealer's too, lies whole on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/controller.h"
#include "framework/gametypes.h"
#include "games/casino/blackjack.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {960, 720}};

class BlackjackLooksGL : public ::testing::TestWithParam<Size> {
protected:
    BlackjackLooksGL() : folder(true), app(true, kCollectionEdition) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenGameThroughMenus(app, s.w, s.h, gtBlackjack, 11));
        ASSERT_EQ(RunToSeatOnesPrompt(app, clock), kBlackjackPromptBet);
    }
    void TearDown() override {
        SeatLabelHooks().ChatText = chat;
        CloseFamilyTable();
    }
    std::string Name(const char* what) const { return std::string(what) + "_" + std::to_string(app.viewportWidth); }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
    std::function<std::string(int)> chat = SeatLabelHooks().ChatText;
};

TEST_P(BlackjackLooksGL, TheShoeStandsAtTheFarSideAndEveryBubbleLiesWholeOnTheScreen) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    DrawnTable(w, h, false, "BLACKJACK_SHOTS", Name("shoe"));
    const TSpieler& shoe = TablePile(kBlackjackShoe);
    ASSERT_GT(shoe.anzahl, 0);
    const ScreenBox top = CardScreenBox(kBlackjackShoe, shoe.anzahl);
    const double cy = (top[1] + top[3]) / 2, cx = (top[0] + top[2]) / 2;
    EXPECT_LT(cy, h * 0.5) << "the shoe lies in the far half of the table";
    EXPECT_GT(cx, w * 0.5) << "the shoe lies on the right, beside the dealer";
    EXPECT_LT(top[2] - top[0], w * 0.2) << "the shoe's card is drawn as if near the viewer";
    EXPECT_GE(top[0], 0);
    EXPECT_LE(top[2], w);

    // Every seat speaks a long line at once.
    SeatLabelHooks().ChatText = [](int) { return std::string("Ich setze 20 Euro und ziehe noch eine Karte"); };
    DrawnTable(w, h, false, "BLACKJACK_SHOTS", Name("bubbles"));
    int bubbles = 0;
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.kind != 3)
            continue;
        ++bubbles;
        EXPECT_GE(l.box[1], 0) << "seat " << l.seat << "'s bubble is cut at the top edge";
        EXPECT_LE(l.box[3], h) << "seat " << l.seat;
        EXPECT_GE(l.box[0], 0) << "seat " << l.seat;
        EXPECT_LE(l.box[2], w) << "seat " << l.seat;
    }
    EXPECT_EQ(bubbles, cg.seatCount) << "every seat speaks";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlackjackLooksGL, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
