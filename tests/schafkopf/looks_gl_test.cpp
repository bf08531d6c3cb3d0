// What a player sees of Schafkopf's table in the real main form, in the side view the program
// starts in, drawn offscreen at the window sizes the program is played at: each seat's marker (its
// bid or game, its party) stands clear of that seat's own cards (the marker of the seat across
// stood under its fan of cards), and a card played to the middle shows its face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        // The side view, the one the program starts in.
        TableServices().View = [] { return static_cast<int>(vwSide); };
        app.LayoutChanged();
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
            ASSERT_NO_FATAL_FAILURE(AnswerSeatOne(code));
        }
        FAIL() << "seat 1 was never asked for a card";
    }
    // Seat 1's answer to the question `code` as above; a card question plays its first card allowed.
    void AnswerSeatOne(int code) {
        if (code == kSkfAskCard) {
            for (int i = 1; i <= spi(1).anzahl; ++i)
                if (GameCardSelectable(spi(1).slot(i))) {
                    cg.SubmitMove(mkPlayCard, 0, i, nullptr, false, false);
                    return;
                }
            FAIL() << "seat 1 may play no card";
        }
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
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

// Each seat's marker lies clear of its cards and of its name plate: at 960 x 720 seat 4's plate,
// pushed back into the window, lay over the right half of its marker.
TEST_P(SchafkopfLooksGL, EverySeatsMarkerLiesClearOfItsCards) {
    ASSERT_NO_FATAL_FAILURE(RunToTheFirstCard());
    const SchafkopfState& st = SchafkopfSt();
    ASSERT_NE(st.current.type, skgNone);
    ASSERT_NE(st.current.type, skgRamsch);
    DrawnTable(app.viewportWidth, app.viewportHeight, false, "SCHAFKOPF_SHOTS",
               "markers_" + std::to_string(app.viewportWidth));
    const std::vector<TDrawnLabel> drawn = DrawnLabels();
    int markers = 0, plates = 0;
    for (const TDrawnLabel& l : drawn) {
        if (l.kind != kDrawnStatusPicture)
            continue;
        for (const TDrawnLabel& plate : drawn)
            if ((plate.kind == 1 || plate.kind == 2) && plate.seat == l.seat) {
                ++plates;
                const bool apart = l.box[2] <= plate.box[0] + 1 || plate.box[2] <= l.box[0] + 1 ||
                                   l.box[3] <= plate.box[1] + 1 || plate.box[3] <= l.box[1] + 1;
                EXPECT_TRUE(apart) << "seat " << l.seat << "'s name plate (" << int(plate.box[0]) << ".."
                                   << int(plate.box[2]) << ") lies over its marker (" << int(l.box[0]) << ".."
                                   << int(l.box[2]) << ")";
            }
        if (l.seat < 2 || l.seat > 4)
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
    EXPECT_GE(plates, 1) << "a seat with a marker has its name";
}

// The first trick is led by seat 3 (the seat before the dealer), its card flown as the game
// flies it, frame by frame, to the end: it lies face up in the middle, most of the pixels inside
// its outline the white of a card's face. In the side view it lay hidden under its own mirror
// image, a faint back.
TEST_P(SchafkopfLooksGL, SeatThreesLeadLandsFaceUp) {
    cg.gs.startSeat = static_cast<uint8_t>(schafkopfseatnext(3, 1));
    cg.gs.akspieler = cg.gs.startSeat;
    bool flying = false, landed = false;
    for (int frame = 0; frame < 4000 && !landed; ++frame) {
        const bool resting = FlightsInProgress == 0;
        if (cg.gs.phase == 4 && InstantFlights) {
            ASSERT_EQ(cg.gs.akspieler, 3) << "the first lead";
            InstantFlights = false;
        } else if (!InstantFlights) {
            flying = flying || !resting;
            landed = resting && spi(kSkfTrick).anzahl == 1;
        } else if (resting && cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1) {
            ASSERT_NO_FATAL_FAILURE(AnswerSeatOne(cg.gs.prompt.code));
        }
        if (!landed)
            UndrawnFrame(app, clock, 40);
    }
    ASSERT_TRUE(flying && landed) << "seat 3's lead flew and landed";
    const int w = app.viewportWidth, h = app.viewportHeight;
    const std::vector<unsigned char> px =
        DrawnTable(w, h, false, "SCHAFKOPF_SHOTS", "lead3_" + std::to_string(app.viewportWidth));
    const ScreenQuad card = CardOutline(kSkfTrick, 1, 0.1f);
    long inside = 0, white = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InsideQuad(card, x + 0.5, y + 0.5))
                continue;
            ++inside;
            const unsigned char* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 3];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                ++white;
        }
    ASSERT_GT(inside, 400) << "the card lies on the screen";
    EXPECT_GT(white, inside / 3) << white << " of " << inside << " pixels of seat 3's lead show a face's white";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SchafkopfLooksGL, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
