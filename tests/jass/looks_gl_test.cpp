// What a player sees of Jass's table in the real main form, drawn offscreen at the window sizes the
// program is played at: the turn marker stands beside the seat on turn alone (the markers of the
// seats that played before stayed on the table), where the player sees it: beside its name, clear
// of the hand (at the name plate's origin it lay under the seat's cards); when the turn passes, no
// frame shows two seats' markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controller.h"
#include "games/trick/jass.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{960, 720}, {1280, 720}};

class JassLooksGL : public ::testing::TestWithParam<Size> {
protected:
    JassLooksGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, s.w, s.h, gtJass, 7));
        TableServices().View = [] { return static_cast<int>(vwSide); };
        app.LayoutChanged();
    }
    void TearDown() override { CloseFamilyTable(); }
    // Seat 1 names the first suit offered, announces its best Weis and shows no further one, and
    // plays its first card allowed, until it is to play a card into a trick the others have begun,
    // after the first trick (so every other seat has been on turn before).
    void RunToSeatOnesCardInALaterTrick() {
        for (int k = 0; k < 60; ++k) {
            const int code = RunToSeatOnesPrompt(app, clock);
            ASSERT_NE(code, 0);
            const TPromptRecord& q = cg.gs.prompt;
            const JassState& st = JassSt();
            if (code == kJassAskGame || code == kJassAskGamePushed) {
                Answer(q.codes[1]);  // the first suit; "Schieben" stands last
            } else if (code == kJassAskSlalom) {
                Answer(jgSlalomObenabe);
            } else if (code == kJassAskMoreWeis) {
                Answer(q.answerCount >= 1 && q.codes[1] > 0 ? int(q.codes[1]) : int(kJassNoMoreWeis));
            } else if (code == kJassAskWeis && q.answerCount >= 1 && q.codes[1] > 0) {
                Answer(q.codes[1]);
            } else {
                if (st.tricksDone >= 1 && st.trick.anz >= 1)
                    return;
                ASSERT_NO_FATAL_FAILURE(PlayFirstAllowed());
            }
        }
        FAIL() << "seat 1 never played into a later trick";
    }
    void Answer(int code) {
        const TPromptRecord& q = cg.gs.prompt;
        for (int i = 1; i <= q.answerCount && i <= 8; ++i)
            if (q.codes[i] == code) {
                cg.SubmitMove(mkAnswer, i, code, nullptr, false, false);
                return;
            }
        ADD_FAILURE() << "answer " << code << " not offered at prompt " << q.code;
    }
    void PlayFirstAllowed() {
        for (int i = 1; i <= spi(1).anzahl; ++i)
            if (GameCardSelectable(spi(1).slot(i))) {
                cg.SubmitMove(mkPlayCard, 0, i, nullptr, false, false);
                return;
            }
        FAIL() << "seat 1 may play no card";
    }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

// Seat 1 is on turn with seats before it in the trick: only its marker is up and drawn, on the
// screen beside its name, and no other seat's turn picture is drawn on the table.
TEST_P(JassLooksGL, OnlyTheSeatOnTurnShowsTheTurnMarker) {
    ASSERT_NO_FATAL_FAILURE(RunToSeatOnesCardInALaterTrick());
    ASSERT_EQ(cg.gs.akspieler, 1);
    // Time for the markers of the seats before to fade out; the question stays open.
    for (int i = 0; i < 25; ++i)
        UndrawnFrame(app, clock, 40);
    const TSeatLabelHooks& h = SeatLabelHooks();
    ASSERT_TRUE(h.StatusFade);
    EXPECT_GT(h.StatusFade(1), 0.0f) << "seat 1's turn marker is up";
    DrawnTable(app.viewportWidth, app.viewportHeight, false, "JASS_SHOTS",
               "turnmarker_" + std::to_string(app.viewportWidth));
    const std::vector<TDrawnLabel> drawn = DrawnLabels();
    int own = 0;
    for (const TDrawnLabel& l : drawn) {
        if (l.kind != kDrawnStatusPicture)
            continue;
        EXPECT_EQ(l.seat, 1) << "seat " << l.seat << "'s turn marker is drawn while seat 1 is on turn";
        if (l.seat != 1)
            continue;
        ++own;
        // The player sees it: on the screen, clear of the own name plate and of the hand's cards.
        EXPECT_GE(l.box[0], 0);
        EXPECT_GE(l.box[1], 0);
        EXPECT_LE(l.box[2], app.viewportWidth);
        EXPECT_LE(l.box[3], app.viewportHeight);
        for (const TDrawnLabel& plate : drawn)
            if ((plate.kind == 1 || plate.kind == 2) && plate.seat == 1) {
                const bool apart = l.box[2] <= plate.box[0] + 1 || plate.box[2] <= l.box[0] + 1 ||
                                   l.box[3] <= plate.box[1] + 1 || plate.box[3] <= l.box[1] + 1;
                EXPECT_TRUE(apart) << "the name plate lies over the turn marker";
            }
        const double cx = (l.box[0] + l.box[2]) / 2, cy = (l.box[1] + l.box[3]) / 2;
        for (int i = 1; i <= spi(1).anzahl; ++i)
            EXPECT_FALSE(InsideQuad(CardOutline(1, i, 0.0f), cx, cy)) << "the turn marker lies on card " << i;
    }
    EXPECT_EQ(own, 1) << "seat 1's turn marker is drawn";
}

// The turn passes from seat to seat in consecutive frames, as it does while the Weis are compared
// (each contender says its Weis in turn): the marker of the seat before is gone at once, so no
// frame shows two seats' markers.
TEST_P(JassLooksGL, WhenTheTurnPassesNoFrameShowsTwoSeatsMarkers) {
    ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
    ASSERT_EQ(cg.gs.phase, 4);
    const TSeatLabelHooks& h = SeatLabelHooks();
    ASSERT_TRUE(h.StatusFade);
    for (int i = 0; i < 25; ++i)
        UndrawnFrame(app, clock, 40);
    const int onTurn = cg.gs.akspieler;
    for (int seat : {2, 3, 4, 1}) {
        cg.gs.akspieler = seat;
        JassTableDisplay();
        UndrawnFrame(app, clock, 40);
        // The fades step as a drawn frame steps them.
        app.StepDialogFades();
        for (int frame = 1; frame <= 3; ++frame) {
            int shown = 0;
            for (int s = 1; s <= 4; ++s)
                shown += h.StatusFade(s) > 0.0f && s != seat;
            EXPECT_EQ(shown, 0) << "another seat's turn marker shows in frame " << frame << " after the turn passed to seat "
                                << seat;
            UndrawnFrame(app, clock, 40);
            app.StepDialogFades();
        }
        EXPECT_GT(h.StatusFade(seat), 0.0f) << "seat " << seat << "'s marker is coming up";
    }
    cg.gs.akspieler = onTurn;
    JassTableDisplay();
}

INSTANTIATE_TEST_SUITE_P(Sizes, JassLooksGL, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
