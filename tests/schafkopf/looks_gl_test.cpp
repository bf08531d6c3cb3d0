// What a player sees of Schafkopf's table in the real main form, in the side view the program
// starts in, drawn offscreen at the window sizes the program is played at: each seat's marker (its
// bid or game, its party) stands clear of that seat's own cards (the marker of the seat across
// stood under its fan of cards), and a card played to the middle shows its face.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "framework/qlxtexts.h"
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

using Box = std::array<double, 4>;  // x0, y0, x1, y1 in pixels from the top left
bool Apart(const Box& a, const Box& b) {
    return a[2] <= b[0] || a[0] >= b[2] || a[3] <= b[1] || a[1] >= b[3];
}
Box DialogBox(const TQLXApplication& app, int dialog) {
    const TQLXDialog* d = app.Dialog(dialog);
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    return {d->x * sx, d->y * sy, (d->x + d->width) * sx, (d->y + d->height) * sy};
}
Box LabelBox(const TDrawnLabel& l) {
    return {l.box[0], l.box[1], l.box[2], l.box[3]};
}

// The hand's result shown as the game shows it, in the message box, with nine lines; `look` runs
// inside the box's wait once it has faded in, before the box is answered.
void ShowResultBox(Tglapp& app, FakeClock& clock, const std::function<void()>& look) {
    const auto shell = app.OnEvent;
    int frames = 0;
    bool looked = false;
    app.OnEvent = [&](int id, int param) {
        shell(id, param);
        if (id != evFrame || looked)
            return;
        clock.Advance(40);
        if (++frames < 50)
            return;
        looked = true;
        look();
        app.AnswerBuiltinDialog(app.dlg.messageDialog, app.dlg.messageOk);
    };
    app.MessageDialog(
        "Emma gewinnt das Farbsolo mit 95 Augen.\r\rFarbsolo 10 - Schneider 15 - Laufende 20\rKontra "
        "40 - Re 80\r\rEmma bekommt 240.\rTobias zahlt 80.\rHannah zahlt 80.\rSpieler 1 zahlt 80.",
        app.GetFragment("f_dialog_spielergebnis"), mtOk, "!Weiter", -78, false);
    app.OnEvent = shell;
    ASSERT_TRUE(looked) << "the result box never waited";
}

// While the result box is open: every name plate of the seats 2 to 4 shows clear of it (its pixels
// not the box's own colour), and each seat's marker stands beside its plate, level with it.
void ExpectPlatesClearOfResultBoxWithMarkers(const TQLXApplication& app, const std::string& shot, int markersAtLeast) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    const std::vector<unsigned char> px = DrawnTable(w, h, true, "SCHAFKOPF_SHOTS", shot);
    const Box box = DialogBox(app, app.dlg.messageDialog);
    ASSERT_GT(box[3] - box[1], 100) << "the box is open";
    auto pixel = [&](double x, double y) {
        const int ix = std::clamp(static_cast<int>(x), 0, w - 1), iy = std::clamp(static_cast<int>(y), 0, h - 1);
        const unsigned char* p = &px[(static_cast<size_t>(h - 1 - iy) * w + ix) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The box's own fill, beside its lower left corner.
    const std::array<int, 3> fill = pixel(box[0] + 12, box[3] - 12);
    const std::vector<TDrawnLabel> drawn = DrawnLabels();
    int plates = 0, markers = 0;
    for (const TDrawnLabel& plate : drawn) {
        if (plate.kind != 1 || plate.seat < 2)
            continue;
        ++plates;
        const Box p = LabelBox(plate);
        EXPECT_TRUE(Apart(p, box)) << "seat " << plate.seat << "'s plate (" << int(p[0]) << "," << int(p[1]) << ".."
                                   << int(p[2]) << "," << int(p[3]) << ") lies under the result box";
        long inside = 0, boxColoured = 0;
        for (double y = p[1] + 1; y < p[3] - 1; y += 1)
            for (double x = p[0] + 1; x < p[2] - 1; x += 1) {
                ++inside;
                const std::array<int, 3> c = pixel(x, y);
                boxColoured += std::abs(c[0] - fill[0]) + std::abs(c[1] - fill[1]) + std::abs(c[2] - fill[2]) < 12;
            }
        EXPECT_LT(boxColoured * 2, inside) << "seat " << plate.seat << "'s plate shows the box's colour";
        for (const TDrawnLabel& m : drawn) {
            if (m.kind != kDrawnStatusPicture || m.seat != plate.seat)
                continue;
            ++markers;
            const Box b = LabelBox(m);
            const double mid = (b[1] + b[3]) / 2, gap = std::max(b[0] - p[2], p[0] - b[2]);
            EXPECT_TRUE(Apart(b, p)) << "seat " << m.seat << "'s marker lies on its plate";
            EXPECT_TRUE(mid > p[1] && mid < p[3])
                << "seat " << m.seat << "'s marker (" << int(b[1]) << ".." << int(b[3])
                << ") is not level with its plate (" << int(p[1]) << ".." << int(p[3]) << ")";
            EXPECT_LE(gap, 20) << "seat " << m.seat << "'s marker stands " << gap << " px from its plate";
        }
    }
    EXPECT_EQ(plates, 3) << "the plates name seats 2 to 4 while the result shows";
    EXPECT_GE(markers, markersAtLeast);
}

// The in-game panel's indicator and counter pictures shown: none lies under the open result list.
void ExpectPanelPicturesClearOfResultList(TQLXApplication& app, const std::string& shot, int picturesAtLeast) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    const int rl = ShellDialogIds().resultListDialog;
    ASSERT_TRUE(app.Dialog(rl) && app.Dialog(rl)->visible);
    DrawnTable(w, h, true, "SCHAFKOPF_SHOTS", shot);
    const Box list = DialogBox(app, rl);
    const TShellDialogIds& ids = ShellDialogIds();
    const int td = ids.tableDialog;
    const TQLXDialog* panel = app.Dialog(td);
    const double sx = w / 808.0, sy = h / 608.0;
    std::vector<int> elements;
    for (int i = 1; i <= 6; ++i)
        elements.push_back(ids.panelIndicators[i]);
    for (int i = 1; i <= 8; ++i)
        elements.push_back(ids.panelCounters[i]);
    int shown = 0;
    for (int e : elements) {
        const TQLXElement* el = app.Element(td, e);
        if (!el || !el->visible)
            continue;
        ++shown;
        const Box b = {(panel->x + el->x) * sx, (panel->y + el->y) * sy, (panel->x + el->x + el->width) * sx,
                       (panel->y + el->y + el->height) * sy};
        EXPECT_TRUE(Apart(b, list)) << "picture " << e << " (" << int(b[0]) << ".." << int(b[2])
                                    << ") lies under the result list's edge at " << int(list[0]);
    }
    EXPECT_GE(shown, picturesAtLeast);
}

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
            ASSERT_TRUE(PlayFirstAllowedCard()) << "seat 1 may play no card";
            return;
        }
        const TPromptRecord& q = cg.gs.prompt;
        int answer = 1;
        if (code == kSkfAskBid)
            answer = OfferedAnswer(93);  // "Spielen", "Auch spielen"
        else if (code == kSkfAskPlayOn)
            answer = OfferedAnswer(96);
        else if (code == kSkfAskGame && OfferedAnswer(skgWenz))
            answer = OfferedAnswer(skgWenz);
        else if (code == kSkfAskGame && q.codes[1] == 43)
            answer = 2;  // the first game after "Passen"
        else if (code == kSkfAskTout)
            answer = OfferedAnswer(95);  // "Normal"
        else if (code == kSkfAskKontra || code == kSkfAskRe)
            answer = OfferedAnswer(-1);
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

// The hand's result in the message box: the plates that name the seats meanwhile stand clear of
// it (the box lay over seat 4's plate at 1280 x 720), and each seat's marker stands beside its plate
// (the markers stayed at the labels' place, far from the plates).
TEST_P(SchafkopfLooksGL, AtTheResultThePlatesShowWithTheirMarkers) {
    ASSERT_NO_FATAL_FAILURE(RunToTheFirstCard());
    ASSERT_NO_FATAL_FAILURE(ShowResultBox(app, clock, [this] {
        ExpectPlatesClearOfResultBoxWithMarkers(app, "result_" + std::to_string(app.viewportWidth), 1);
    }));
}

// Kontra and Re at the table's left edge while the result list is open: both show beside the list,
// where Re lay half under its left edge, and go back to their row when it closes.
TEST_P(SchafkopfLooksGL, KontraAndReShowBesideTheResultList) {
    ASSERT_NO_FATAL_FAILURE(RunToTheFirstCard());
    SchafkopfSt().kontraLevel = 2;
    schafkopfmarkers();
    const TShellDialogIds& ids = ShellDialogIds();
    const TQLXElement* re = app.Element(ids.tableDialog, ids.panelCounters[3]);
    ASSERT_TRUE(re && re->visible);
    const int rowX = re->x, rowY = re->y;
    app.OpenDialog(ids.resultListDialog);
    for (int i = 0; i < 45; ++i)
        UndrawnFrame(app, clock, 40);
    ExpectPanelPicturesClearOfResultList(app, "kontralist_" + std::to_string(app.viewportWidth), 2);
    app.HideDialog(ids.resultListDialog);
    UndrawnFrame(app, clock, 40);
    EXPECT_EQ(re->x, rowX);
    EXPECT_EQ(re->y, rowY);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SchafkopfLooksGL, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// The same at another game's table: Hearts' plates at the hand's result with a marker shown at every
// seat, and Mau-Mau's direction of play and suit to follow while the player looks at the standings.
class OtherTableLooksGL : public ::testing::TestWithParam<Size> {
protected:
    OtherTableLooksGL() : folder(true), app(true) {}
    void TearDown() override { CloseFamilyTable(); }
    bool Open(int gameType) {
        const Size s = GetParam();
        if (!OpenFamilyTable(app, s.w, s.h, gameType, 7))
            return false;
        TableServices().View = [] { return static_cast<int>(vwSide); };
        app.LayoutChanged();
        return true;
    }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(OtherTableLooksGL, HeartsPlatesAtTheResultShowWithTheirMarkers) {
    ASSERT_TRUE(Open(gtHearts));
    ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
    ASSERT_TRUE(SchafkopfServices().MarkerPicture);
    const int picture = SchafkopfServices().MarkerPicture(skmKontra);
    ASSERT_GT(picture, 0);
    SeatLabelHooks().StatusFade = [](int) { return 1.0f; };
    SeatLabelHooks().StatusPicture = [picture](int) { return picture; };
    ASSERT_NO_FATAL_FAILURE(ShowResultBox(app, clock, [this] {
        ExpectPlatesClearOfResultBoxWithMarkers(app, "hearts_result_" + std::to_string(app.viewportWidth), 3);
    }));
}

TEST_P(OtherTableLooksGL, MauMauMarkersShowBesideTheStandings) {
    ASSERT_TRUE(Open(gtMauMau));
    ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
    app.OpenDialog(ShellDialogIds().resultListDialog);
    for (int i = 0; i < 45; ++i)
        UndrawnFrame(app, clock, 40);
    ExpectPanelPicturesClearOfResultList(app, "maumau_list_" + std::to_string(app.viewportWidth), 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OtherTableLooksGL, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
