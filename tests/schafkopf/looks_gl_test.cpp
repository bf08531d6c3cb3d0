// What a player sees of Schafkopf's seat markers in the real main form, drawn offscreen at the
// window sizes the program is played at: each seat's marker (its bid or game, its party) stands
// clear of that seat's own cards. The marker of the seat across stood under its fan of cards.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "games/trick/schafkopf.h"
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

class SchafkopfLooksGL : public ::testing::TestWithParam<Size> {
protected:
    SchafkopfLooksGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, s.w, s.h, gtSchafkopf, 7));
    }
    void TearDown() override { CloseFamilyTable(); }
    // Seat 1 plays: it says "Spielen", chooses a Wenz where it is offered (else the first game),
    // the first suit, no Tout, gives no Kontra or Re, until it is to play a card. With a declarer
    // the table knows every seat's party, and every seat shows its marker.
    void RunToTheFirstCard() {
        for (int k = 0; k < 40; ++k) {
            const int code = RunToSeatOnesPrompt(app, clock);
            ASSERT_NE(code, 0);
            if (code == kSkfAskCard)
                return;
            const TPromptRecord& q = cg.gs.prompt;
            auto offered = [&q](int value) {
                for (int i = 1; i <= q.answerCount && i <= 8; ++i)
                    if (q.codes[i] == value)
                        return i;
                return 0;
            };
            int answer = 1;
            if (code == kSkfAskBid)
                answer = offered(93);  // "Spielen", "Auch spielen"
            else if (code == kSkfAskPlayOn)
                answer = offered(96);
            else if (code == kSkfAskGame && offered(skgWenz))
                answer = offered(skgWenz);
            else if (code == kSkfAskGame && q.codes[1] == 43)
                answer = 2;  // the first game after "Passen"
            else if (code == kSkfAskTout)
                answer = offered(95);  // "Normal"
            else if (code == kSkfAskKontra || code == kSkfAskRe)
                answer = offered(-1);
            ASSERT_GE(answer, 1) << "prompt " << code;
            ASSERT_LE(answer, q.answerCount) << "prompt " << code;
            cg.SubmitMove(mkAnswer, answer, q.codes[answer], nullptr, false, false);
        }
        FAIL() << "seat 1 was never asked for a card";
    }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(SchafkopfLooksGL, EverySeatsMarkerLiesClearOfItsCards) {
    ASSERT_NO_FATAL_FAILURE(RunToTheFirstCard());
    const SchafkopfState& st = SchafkopfSt();
    ASSERT_NE(st.current.type, skgNone);
    ASSERT_NE(st.current.type, skgRamsch);
    DrawnTable(app.viewportWidth, app.viewportHeight, false, "SCHAFKOPF_SHOTS",
               "markers_" + std::to_string(app.viewportWidth));
    int markers = 0;
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.kind != kDrawnStatusPicture || l.seat < 2 || l.seat > 4)
            continue;
        ++markers;
        // The marker's middle and its four corners, a few pixels in.
        const double cx = (l.box[0] + l.box[2]) / 2, cy = (l.box[1] + l.box[3]) / 2;
        const double points[5][2] = {{cx, cy},
                                     {l.box[0] + 3, l.box[1] + 3},
                                     {l.box[2] - 3, l.box[1] + 3},
                                     {l.box[0] + 3, l.box[3] - 3},
                                     {l.box[2] - 3, l.box[3] - 3}};
        for (int i = 1; i <= spi(l.seat).anzahl; ++i) {
            const ScreenQuad card = CardOutline(l.seat, i, 0.0f);
            for (const auto& p : points)
                EXPECT_FALSE(InsideQuad(card, p[0], p[1]))
                    << "seat " << l.seat << "'s marker at " << int(p[0]) << "," << int(p[1]) << " lies on its card "
                    << i;
        }
    }
    EXPECT_GE(markers, 1) << "the declarer's marker is drawn";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SchafkopfLooksGL, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
