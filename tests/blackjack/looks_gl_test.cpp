// What a player sees of the Blackjack table in the real main form of the collection, drawn
// offscreen at the window sizes the program is played at: the shoe stands at the far side of the
// table by the dealer, small with the distance (it stood huge in the lower left foreground), and
// every seat's speech bubble, the far seats' and the dealer's too, lies whole on the screen; seat 1's
// chips and its bet lie in front of it, clear of its name plate and of every seat's cards.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/controller.h"
#include "framework/gametypes.h"
#include "framework/qlxdialog.h"
#include "games/casino/blackjack.h"
#include "games/casino/chips.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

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
        ASSERT_TRUE(OpenGameThroughMenus(app, s.w, s.h, Game(), 11));
        ASSERT_EQ(RunToSeatOnesPromptDrawnOnChange(app, clock), kBlackjackPromptBet);
    }
    void TearDown() override {
        SeatLabelHooks().ChatText = chat;
        CloseFamilyTable();
    }
    virtual int Game() const { return gtBlackjack; }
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
    // The window's buttons at the top right, drawn over everything: a bubble under them was cut.
    std::vector<ScreenBox> buttons;
    for (const int d : {app.dlg.overlayDialog, app.dlg.firstPanel})
        if (const TQLXDialog* o = app.Dialog(d); o && o->visible)
            for (int e = 1; e <= o->elementCount; ++e)
                if (o->El(e).visible && o->El(e).kind == ekImageButton && o->El(e).y < 300)
                    buttons.push_back({(o->x + o->El(e).x) * w / 808.0, (o->y + o->El(e).y) * h / 608.0,
                                       (o->x + o->El(e).x + o->El(e).width) * w / 808.0,
                                       (o->y + o->El(e).y + o->El(e).height) * h / 608.0});
    ASSERT_FALSE(buttons.empty());
    int bubbles = 0;
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.kind != 3)
            continue;
        ++bubbles;
        EXPECT_GE(l.box[1], 0) << "seat " << l.seat << "'s bubble is cut at the top edge";
        EXPECT_LE(l.box[3], h) << "seat " << l.seat;
        EXPECT_GE(l.box[0], 0) << "seat " << l.seat;
        EXPECT_LE(l.box[2], w) << "seat " << l.seat;
        const ScreenBox b{l.box[0], l.box[1], l.box[2], l.box[3]};
        for (const ScreenBox& button : buttons)
            EXPECT_TRUE(BoxesApart(b, button))
                << "seat " << l.seat << "'s bubble " << BoxText(b) << " lies under a window button " << BoxText(button);
    }
    EXPECT_EQ(bubbles, cg.seatCount) << "every seat speaks";
}

TEST_P(BlackjackLooksGL, SeatOnesChipsAndBetLieInFrontOfItClearOfItsPlateAndTheCards) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    // The standard rules' least stake is nothing: seat 1 raises its bet with the bet button, so that
    // chips lie on its spot.
    blackjack::PressBetControl(1);
    ASSERT_GT(BlackjackSt().proposedBet, 0);
    cg.SubmitMove(mkAnswer, 0, cg.gs.prompt.codes[1], nullptr, true, false);
    const int play = RunToSeatOnesPromptDrawnOnChange(app, clock);
    ASSERT_TRUE(play == kBlackjackPromptPlay || play == kAnswerDouble) << "seat 1 plays its hand, not " << play;
    DrawnTable(w, h, false, "BLACKJACK_SHOTS", Name("chips"));
    const int dealer = BlackjackDealerSeat();
    ASSERT_GE(TablePile(1).anzahl, 2);
    ASSERT_GE(TablePile(dealer).anzahl, 1);
    ScreenBox plate{};
    bool plateFound = false;
    for (const TDrawnLabel& l : DrawnLabels())
        if ((l.kind == 1 || l.kind == 2) && l.seat == 1) {
            plate = {l.box[0], l.box[1], l.box[2], l.box[3]};
            plateFound = true;
        }
    ASSERT_TRUE(plateFound) << "seat 1's name plate is drawn";
    const ScreenBox hand = CardScreenBox(1, 1);
    for (int stack : {1, 9}) {
        const ScreenBox b = StackScreenBox(stack, h);
        const std::string what = (stack == 1 ? "seat 1's stack at " : "seat 1's bet at ") + BoxText(b);
        ASSERT_LT(b[0], b[2]) << what << ": nothing of it is drawn";
        EXPECT_TRUE(BoxesApart(b, plate)) << what << " lies on the plate at " << BoxText(plate);
        for (int seat = 1; seat <= cg.seatCount; ++seat)
            for (int i = 1; i <= TablePile(seat).anzahl; ++i)
                EXPECT_TRUE(BoxesApart(b, CardScreenBox(seat, i)))
                    << what << " lies on seat " << seat << "'s card " << i << " at " << BoxText(CardScreenBox(seat, i));
        EXPECT_GE(b[0], 0) << what;
        EXPECT_LE(b[2], w) << what;
        EXPECT_LE(b[3], h) << what;
        // In front of the seat: in the near half of the window, not above its own cards.
        EXPECT_GT((b[1] + b[3]) / 2, h * 0.5) << what;
        EXPECT_GT(b[3], hand[1]) << what << " stands behind the cards at " << BoxText(hand);
    }
}

// 17 und 4 hides every seat's second card from the other seats.
class SiebzehnUndVierLooksGL : public BlackjackLooksGL {
protected:
    int Game() const override { return gtSiebzehnUndVier; }
};

TEST_P(SiebzehnUndVierLooksGL, ThePlayerSeesItsOwnHiddenSecondCard) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    cg.SubmitMove(mkAnswer, 0, cg.gs.prompt.codes[1], nullptr, true, false);
    ASSERT_EQ(RunToSeatOnesPromptDrawnOnChange(app, clock), kBlackjackPromptPlay);
    ASSERT_GE(TablePile(1).anzahl, 2);
    ASSERT_FALSE(BlackjackCardFaceUp(1, 2)) << "the other seats do not see it";
    const std::vector<unsigned char> px = DrawnTable(w, h, false, "BLACKJACK_SHOTS", Name("own"));
    const double white = WhiteShare(px, w, h, 1, 2);
    EXPECT_GT(white, 0.2) << "seat 1's second card shows its back to the player";
}

std::string SizeName(const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}
INSTANTIATE_TEST_SUITE_P(Sizes, SiebzehnUndVierLooksGL, ::testing::ValuesIn(kSizes), SizeName);
INSTANTIATE_TEST_SUITE_P(Sizes, BlackjackLooksGL, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
