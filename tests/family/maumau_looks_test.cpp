// What a player sees of Mau-Mau's and Schwimmen's tables in the real main form, drawn offscreen at
// the window sizes the program is played at: the cards the player plays onto or takes from show
// their faces and no name plate lies over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/family/maumau.h"
#include "games/family/schwimmen.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

struct Table {
    int gameType;
    int w, h;
    int view = vwNormal;  // the display options' view
    int seats = 0;        // 0: the options' own count
};

using Box = ScreenBox;

class MauMauSchwimmenLooks : public ::testing::TestWithParam<Table> {
protected:
    MauMauSchwimmenLooks() : folder(true), app(true) {}
    void SetUp() override {
        const Table t = GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, t.w, t.h, t.gameType, 11, t.seats));
        static int view;
        view = t.view;
        TableServices().View = [] { return view; };
        SetupTableLayout(false);
        // Seat 1's first turn of the play.
        for (int i = 0; i < 5000 && !(cg.gs.phase == 4 && cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 &&
                                      FlightsInProgress == 0);
             ++i) {
            clock.Advance(40);
            app.Raise(evFrame, -2);
        }
        ASSERT_EQ(cg.gs.akspieler, 1);
        ASSERT_EQ(cg.gs.phase, 4);
    }
    void TearDown() override { CloseFamilyTable(); }
    // The scene drawn; its pixels, RGB rows from the bottom.
    std::vector<unsigned char> Scene() {
        return DrawnTable(app.viewportWidth, app.viewportHeight, false, "MAUMAU_SHOTS",
                          GameNames().internal[cg.gameType] + "_" + std::to_string(app.viewportWidth));
    }
    static Box CardBox(int pile, int index) { return CardScreenBox(pile, index); }
    // Of a grid over the card's inner part, the points on the screen and those that show paper (a
    // face is white paper with pips or a picture; a back is patterned in colour).
    void Paper(const std::vector<unsigned char>& px, int pile, int index, int& paper, int& points) {
        const int w = app.viewportWidth, h = app.viewportHeight;
        paper = points = 0;
        for (int a = 0; a < 7; ++a)
            for (int b = 0; b < 7; ++b) {
                double x = 0, y = 0;
                ASSERT_TRUE(CardScreenPoint(pile, index, 0.15f + 0.1f * a, 0.15f + 0.1f * b, x, y));
                const int ix = static_cast<int>(x), iy = h - 1 - static_cast<int>(y);
                if (ix < 0 || ix >= w || iy < 0 || iy >= h)
                    continue;
                ++points;
                const size_t i = (static_cast<size_t>(iy) * w + ix) * 3;
                paper += px[i] > 190 && px[i + 1] > 190 && px[i + 2] > 190;
            }
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

// The open cards (Mau-Mau's discard pile, Schwimmen's middle) show their faces, and no name plate
// lies over any of them.
TEST_P(MauMauSchwimmenLooks, TheOpenCardsShowTheirFacesWithNoPlateOverThem) {
    const bool mauMau = GetParam().gameType == gtMauMau;
    const int pile = mauMau ? kMauMauDiscards : kSwimMiddle;
    const int n = spi(pile).anzahl;
    ASSERT_GE(n, mauMau ? 1 : 3);
    const std::vector<unsigned char> px = Scene();
    for (int i = mauMau ? n : 1; i <= n; ++i) {
        SCOPED_TRACE("card " + std::to_string(i) + " of pile " + std::to_string(pile));
        int paper = 0, points = 0;
        Paper(px, pile, i, paper, points);
        ASSERT_GT(points, 30);
        // A picture card shows less paper than a pip card, a back none.
        EXPECT_GT(paper * 3, points) << "the card shows its back: " << paper << " of " << points << " points white";
        const Box card = CardBox(pile, i);
        for (const TDrawnLabel& l : DrawnLabels()) {
            if (l.kind != 1 && l.kind != 2)
                continue;
            const bool apart = l.box[2] <= card[0] || l.box[0] >= card[2] || l.box[3] <= card[1] || l.box[1] >= card[3];
            EXPECT_TRUE(apart) << "the plate \"" << l.text << "\" of seat " << l.seat << " lies over the card";
        }
    }
}

// Mau-Mau's markers in the in-game panel: the direction of play, a pending penalty's picture, else
// the symbol of the suit to follow (the wished suit on an eight); each on the screen, clear of the
// cards and of the hint panel; none once the round has ended.
class MauMauMarkers : public MauMauSchwimmenLooks {
protected:
    int Indicator(int i) { return ShellDialogIds().panelIndicators[i]; }
    // Shown, or fading in: the element's wanted state (a hidden one may still be fading out).
    bool Shown(int i) { return app.Element(ShellDialogIds().tableDialog, Indicator(i))->visible != 0; }
    // The element's box on the screen, as the dialog places it.
    Box ElementBox(int dialog, int element) {
        const TQLXDialog* d = app.Dialog(dialog);
        const TQLXElement* e = app.Element(dialog, element);
        const double sx = app.viewportWidth / 807.0, sy = app.viewportHeight / 607.0;
        return {(d->x + e->x) * sx, (d->y + e->y) * sy, (d->x + e->x + e->width) * sx, (d->y + e->y + e->height) * sy};
    }
    Box DialogBox(int dialog) {
        const TQLXDialog* d = app.Dialog(dialog);
        const double sx = app.viewportWidth / 807.0, sy = app.viewportHeight / 607.0;
        return {d->x * sx, d->y * sy, (d->x + d->width) * sx, (d->y + d->height) * sy};
    }
    static bool Apart(const Box& a, const Box& b) {
        return a[2] <= b[0] || a[0] >= b[2] || a[3] <= b[1] || a[1] >= b[3];
    }
    // The marker stands on the screen, apart from every card and from the hint panel.
    void ExpectClear(int i) { ExpectElementClear(Indicator(i)); }
    void ExpectElementClear(int element) {
        const int i = element;
        const Box m = ElementBox(ShellDialogIds().tableDialog, element);
        EXPECT_GE(m[0], 0);
        EXPECT_GE(m[1], 0);
        EXPECT_LE(m[2], app.viewportWidth);
        EXPECT_LE(m[3], app.viewportHeight);
        Scene();
        for (int pile : {1, 2, 3, 4, kMauMauStock, kMauMauDiscards})
            for (int k = 1; k <= spi(pile).anzahl; ++k)
                EXPECT_TRUE(Apart(m, CardBox(pile, k))) << "indicator " << i << " over card " << k << " of pile " << pile;
        const int hints = ShellDialogs().helpPanel;
        if (hints > 0 && app.Dialog(hints) && app.Dialog(hints)->visible) {
            EXPECT_TRUE(Apart(m, DialogBox(hints))) << "indicator " << i << " under the hint panel";
        }
    }
};

TEST_P(MauMauMarkers, DirectionPenaltyAndSuitToFollow) {
    TMauMauState& st = MauMauSt();
    ASSERT_TRUE(MauMauServices().SuitPicture);
    const int td = ShellDialogIds().tableDialog;
    // The suit of the top card.
    st.strafzaehler = 0;
    MauMauRefreshButtons();
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    ASSERT_TRUE(Shown(6));
    EXPECT_EQ(app.Element(td, Indicator(6))->variant, MauMauServices().SuitPicture(MauMauTopCard().suit));
    ExpectClear(1);
    ExpectClear(6);
    // An eight with hearts wished: the hearts symbol.
    TKarte& top = TablePile(kMauMauTop).slot(1).karte;
    top = makek(rkEight, 1);
    st.wunschfarbe = 3;
    MauMauRefreshButtons();
    ASSERT_TRUE(Shown(6));
    EXPECT_EQ(app.Element(td, Indicator(6))->variant, MauMauServices().SuitPicture(3));
    EXPECT_NE(MauMauServices().SuitPicture(3), MauMauServices().SuitPicture(1));
    // A pending penalty shows its picture in the suit's place; the reverse card turns the arrow.
    const struct {
        int prompt, indicator;
    } penalties[] = {{31, 5}, {32, 3}};
    const TShellDialogIds& ids = ShellDialogIds();
    for (const auto& p : penalties) {
        // Three counted penalties: three pictures, the marker and two beside it.
        st.strafzaehler = 3;
        st.letztesonderabfrage = p.prompt;
        MauMauRefreshButtons();
        const int picture = p.prompt == 31 ? ids.drawTwoPicture : ids.sitOutPicture;
        ASSERT_GT(picture, 0);
        for (int k = 1; k <= 2; ++k) {
            const TQLXElement* e = app.Element(td, ids.panelCounters[k]);
            EXPECT_TRUE(e->visible) << p.prompt << " picture " << k + 1;
            EXPECT_EQ(e->variant, picture) << p.prompt << " picture " << k + 1;
            ExpectElementClear(ids.panelCounters[k]);
        }
        EXPECT_FALSE(app.Element(td, ids.panelCounters[3])->visible) << p.prompt;
        st.strafzaehler = 2;
        st.letztesonderabfrage = p.prompt;
        st.opt.direction = 2;
        MauMauRefreshButtons();
        EXPECT_TRUE(Shown(p.indicator)) << p.prompt;
        EXPECT_FALSE(Shown(6)) << p.prompt;
        EXPECT_TRUE(Shown(2)) << p.prompt;
        EXPECT_FALSE(Shown(1)) << p.prompt;
        ExpectClear(p.indicator);
    }
    // The round's end hides every marker.
    cg.gs.step = kFamilyRoundEndStep;
    MauMauRefreshButtons();
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(Shown(i)) << i;
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(app.Element(td, ids.panelCounters[i])->visible) << i;
}

// With two deck sets the stock stands at its tallest: no marker (the direction, the suit to follow,
// a penalty with its counted pictures) lies over any of its cards, and a click at the top card's
// centre still reaches the table.
TEST_P(MauMauMarkers, NoMarkerCoversTheTallestStock) {
    TMauMauState& st = MauMauSt();
    st.kartenblatt = 2;
    MauMauBuildDeck();
    ASSERT_GE(spi(kMauMauStock).anzahl, 80);
    const TShellDialogIds& ids = ShellDialogIds();
    double x = 0, y = 0;
    ASSERT_TRUE(CardScreenCentre(kMauMauStock, spi(kMauMauStock).anzahl, x, y));
    const auto clickFree = [&](const char* what) {
        const TQLXDialog* d = app.Dialog(ids.tableDialog);
        for (int e = 1; e <= d->elementCount; ++e) {
            const TQLXElement* el = app.Element(ids.tableDialog, e);
            if (!el || !el->visible)
                continue;
            const Box b = ElementBox(ids.tableDialog, e);
            EXPECT_FALSE(x >= b[0] && x < b[2] && y >= b[1] && y < b[3])
                << what << ": element " << e << " lies on the stock's top card at " << x << "," << y;
        }
    };
    st.strafzaehler = 0;
    MauMauRefreshButtons();
    ASSERT_TRUE(Shown(1));
    ASSERT_TRUE(Shown(6));
    ExpectClear(1);
    ExpectClear(6);
    clickFree("suit");
    for (int prompt : {31, 32}) {
        st.strafzaehler = 6;
        st.letztesonderabfrage = prompt;
        MauMauRefreshButtons();
        ExpectClear(prompt == 31 ? 5 : 3);
        for (int k = 1; k <= 5; ++k)
            ExpectElementClear(ids.panelCounters[k]);
        clickFree(prompt == 31 ? "draw two" : "sit out");
    }
}

// On the human's turn only the cards it may play keep their elements (their hover highlight and
// clicks); while another seat is on turn every position has its element.
TEST_P(MauMauMarkers, OnlyThePlayableCardsKeepTheirElements) {
    const TShellDialogIds& ids = ShellDialogIds();
    MauMauCardElements();
    const TSpieler& hand = spi(1);
    ASSERT_GT(hand.anzahl, 0);
    int playable = 0;
    for (int i = 1; i <= hand.anzahl; ++i) {
        const bool allowed = MauMauMoveAllowed(hand.slot(i).karte, MauMauTopCard(), false);
        playable += allowed;
        EXPECT_EQ(app.IsVisible(ids.tableDialog, ids.tableList[i]), allowed) << "card " << i;
    }
    EXPECT_FALSE(app.IsVisible(ids.tableDialog, ids.tableList[hand.anzahl + 1]));
    cg.gs.akspieler = 2;
    MauMauCardElements();
    for (int i = 1; i <= 48; ++i)
        EXPECT_TRUE(app.IsVisible(ids.tableDialog, ids.tableList[i])) << i;
}

// The pointer rests on the stock: a click draws its top card, and once the drawn card has landed
// the next click on the same spot draws the new top card (the turn prompt comes again). At a low
// frame rate the resting mouse is not picked again, so the pick the flight kept from running must
// still be made once the table takes clicks.
TEST_P(MauMauMarkers, ClicksOnTheRestingPointerDrawFromTheStockAgain) {
    const auto settle = [&] {
        for (int f = 0; f < 400 && !(cg.gs.promptState == psAwaiting && FlightsInProgress == 0 && f > 5); ++f) {
            clock.Advance(40);
            app.Raise(evFrame, -2);
        }
    };
    // Seat 1's turn to play or draw: a penalty or wish asked first is answered with its first button.
    for (int k = 0; k < 20 && !(cg.gs.akspieler == 1 && cg.gs.prompt.code == 37); ++k) {
        if (cg.gs.akspieler == 1 && cg.gs.prompt.questionOpen)
            cg.SubmitMove(mkAnswer, 0, cg.gs.prompt.codes[1], nullptr, true, false);
        for (int f = 0; f < 2000 && (f < 3 || !(cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting &&
                                                FlightsInProgress == 0)); ++f) {
            clock.Advance(40);
            app.Raise(evFrame, -2);
        }
    }
    double x = 0, y = 0;
    ASSERT_TRUE(CardScreenCentre(kMauMauStock, spi(kMauMauStock).anzahl, x, y));
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    app.mouseX = px;
    app.mouseY = py;
    for (int draw = 1; draw <= 2; ++draw) {
        settle();
        ASSERT_EQ(cg.gs.akspieler, 1) << "draw " << draw;
        ASSERT_EQ(cg.gs.prompt.code, 37) << "draw " << draw;
        ASSERT_TRUE(cg.gs.prompt.takeExpected) << "draw " << draw;
        const int hand = spi(1).anzahl, stock = spi(kMauMauStock).anzahl;
        EXPECT_EQ(Ziehcard.pile, kMauMauStock) << "draw " << draw << ": the pointer at " << px << "," << py
                                               << " finds no stock card";
        // No keyboard focus frame shows (a shown one takes the click), as after any earlier click.
        app.FocusShown() = 0;
        app.MouseDownHook(0, 0, px, py);
        app.MouseUpHook(0, 0, px, py);
        settle();
        EXPECT_EQ(spi(1).anzahl, hand + 1) << "draw " << draw << ": the click at " << px << "," << py << " drew nothing";
        EXPECT_EQ(spi(kMauMauStock).anzahl, stock - 1) << "draw " << draw;
    }
}

// Schwimmen with four seats at 1280 x 720 in the side view, the cards flying as in play: once seat 1 has laid a
// hand card into the middle, every middle card shows its face, and a click on any of them takes it.
class SchwimmenMiddle : public ::testing::Test {
protected:
    SchwimmenMiddle() : folder(true), app(true) {}
    void SetUp() override {
        ASSERT_TRUE(OpenFamilyTable(app, 1280, 720, gtSchwimmen, 7, 4));
        // The side view, where the table's surface stands highest against the cards.
        TableServices().View = [] { return static_cast<int>(vwSide); };
        SetupTableLayout(false);
        InstantFlights = false;
        ASSERT_TRUE(RunTo([] { return cg.gs.phase == 4 && cg.gs.akspieler == 1 && cg.gs.prompt.code == swPromptTurn; }));
        cg.SubmitMove(mkPlayCard, 1, 1, nullptr, true, false);
        ASSERT_TRUE(RunTo([] { return cg.gs.prompt.code == swPromptTake; }));
        ASSERT_EQ(spi(kSwimMiddle).anzahl, 4);
    }
    void TearDown() override { CloseFamilyTable(); }
    // Frames until the condition holds with seat 1 asked and every card landed.
    template <class F>
    bool RunTo(F done) {
        for (int i = 0; i < 6000; ++i) {
            if (done() && cg.gs.promptState == psAwaiting && FlightsInProgress == 0)
                return true;
            clock.Advance(40);
            app.Raise(evFrame, -2);
        }
        return false;
    }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_F(SchwimmenMiddle, EveryMiddleCardShowsItsFace) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    const std::vector<unsigned char> px = DrawnTable(w, h, false, "MAUMAU_SHOTS", "schwimmen_middle");
    for (int i = 1; i <= spi(kSwimMiddle).anzahl; ++i) {
        int paper = 0, points = 0;
        for (int a = 0; a < 7; ++a)
            for (int b = 0; b < 7; ++b) {
                double x = 0, y = 0;
                ASSERT_TRUE(CardScreenPoint(kSwimMiddle, i, 0.15f + 0.1f * a, 0.15f + 0.1f * b, x, y));
                const int ix = static_cast<int>(x), iy = h - 1 - static_cast<int>(y);
                if (ix < 0 || ix >= w || iy < 0 || iy >= h)
                    continue;
                ++points;
                const size_t k = (static_cast<size_t>(iy) * w + ix) * 3;
                paper += px[k] > 190 && px[k + 1] > 190 && px[k + 2] > 190;
            }
        EXPECT_GT(points, 30) << "card " << i;
        // A face shows its paper: a court card about a third of the points, its figure the rest,
        // and the middle cards lie a little askew by chance, so the points fall a little
        // differently each run. A back is red but for the thin ring of its emblem.
        EXPECT_GT(paper * 4, points) << "card " << i << " shows its back: " << paper << " of " << points;
    }
}

// The panel's counting row: one picture per pass in a row, the knock's picture once someone has
// knocked, nothing at the round's end; on the screen and clear of every card.
TEST_F(SchwimmenMiddle, PassesAndTheKnockShowTheirPictures) {
    TSchwimmenState& st = SchwimmenSt();
    const TShellDialogIds& ids = ShellDialogIds();
    const int td = ids.tableDialog;
    ASSERT_GT(ids.passPicture, 0);
    ASSERT_GT(ids.knockPicture, 0);
    ASSERT_NE(ids.passPicture, ids.knockPicture);
    const auto shown = [&](int k) { return app.Element(td, ids.panelCounters[k])->visible != 0; };
    const auto picture = [&](int k) { return app.Element(td, ids.panelCounters[k])->variant; };
    const struct {
        int passes;
        bool knocked;
        int pictures, image;
    } cases[] = {{0, false, 0, 0}, {1, false, 1, ids.passPicture}, {3, false, 3, ids.passPicture},
                 {2, true, 1, ids.knockPicture}};
    for (const auto& c : cases) {
        st.passes = c.passes;
        st.knocked = c.knocked ? 1 : 0;
        schwimmen::ShowTurnMarker();
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(shown(k), k <= c.pictures) << c.passes << (c.knocked ? " knocked" : "") << ", picture " << k;
            if (k > c.pictures)
                continue;
            EXPECT_EQ(picture(k), c.image) << c.passes << (c.knocked ? " knocked" : "") << ", picture " << k;
            const TQLXDialog* d = app.Dialog(td);
            const TQLXElement* e = app.Element(td, ids.panelCounters[k]);
            const double sx = app.viewportWidth / 807.0, sy = app.viewportHeight / 607.0;
            const double x0 = (d->x + e->x) * sx, y0 = (d->y + e->y) * sy;
            const double x1 = x0 + e->width * sx, y1 = y0 + e->height * sy;
            EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= app.viewportWidth && y1 <= app.viewportHeight);
            for (int pile : {1, 2, 3, 4, kSwimStock, kSwimMiddle})
                for (int i = 1; i <= spi(pile).anzahl; ++i) {
                    double cx0 = 1e9, cy0 = 1e9, cx1 = -1e9, cy1 = -1e9;
                    for (float u : {0.0f, 1.0f})
                        for (float v : {0.0f, 1.0f}) {
                            double x = 0, y = 0;
                            CardScreenPoint(pile, i, u, v, x, y);
                            cx0 = std::min(cx0, x), cy0 = std::min(cy0, y), cx1 = std::max(cx1, x),
                            cy1 = std::max(cy1, y);
                        }
                    EXPECT_TRUE(x1 <= cx0 || x0 >= cx1 || y1 <= cy0 || y0 >= cy1)
                        << "picture " << k << " over card " << i << " of pile " << pile;
                }
        }
    }
    cg.gs.step = kSwimResult;
    schwimmen::ShowTurnMarker();
    for (int k = 1; k <= 8; ++k)
        EXPECT_FALSE(shown(k)) << k;
}

// The pointer over each middle card picks that card; a click on one takes it into seat 1's hand.
TEST_F(SchwimmenMiddle, EachMiddleCardIsPickedAndAClickTakesIt) {
    const TSpieler& middle = spi(kSwimMiddle);
    double x = 0, y = 0;
    for (int i = 1; i <= middle.anzahl; ++i) {
        ASSERT_TRUE(CardScreenCentre(kSwimMiddle, i, x, y));
        PickCard(static_cast<int>(x), static_cast<int>(y));
        EXPECT_EQ(Ziehcard.pile, kSwimMiddle) << "card " << i << " at " << x << "," << y;
        EXPECT_EQ(Ziehcard.index, i) << "card " << i << " at " << x << "," << y;
    }
    const int chosen = 2;
    const TKarte card = middle.slot(chosen).karte;
    ASSERT_TRUE(CardScreenCentre(kSwimMiddle, chosen, x, y));
    // The pointer over the card, then the table's click.
    PickCard(static_cast<int>(x), static_cast<int>(y));
    app.TableClick();
    for (int f = 0; f < 400 && (cg.gs.akspieler == 1 || FlightsInProgress > 0); ++f) {
        clock.Advance(40);
        app.Raise(evFrame, -2);
    }
    bool taken = false;
    for (int k = 1; k <= spi(1).anzahl; ++k)
        taken = taken || ksame(spi(1).slot(k).karte, card);
    EXPECT_TRUE(taken) << "the click at " << x << "," << y << " took nothing";
}

INSTANTIATE_TEST_SUITE_P(MauMau, MauMauMarkers, ::testing::Values(Table{gtMauMau, 1280, 720}, Table{gtMauMau, 960, 720}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

INSTANTIATE_TEST_SUITE_P(Tables, MauMauSchwimmenLooks,
                         ::testing::Values(Table{gtMauMau, 1280, 720}, Table{gtMauMau, 960, 720},
                                           Table{gtSchwimmen, 1280, 720}, Table{gtSchwimmen, 960, 720},
                                           Table{gtMauMau, 1280, 720, vwSide, 4}),
                         [](const auto& info) {
                             return std::string(info.param.gameType == gtMauMau ? "MauMau" : "Schwimmen") + "_" +
                                    std::to_string(info.param.w) + "x" + std::to_string(info.param.h) +
                                    (info.param.view == vwSide ? "_side" : "") +
                                    (info.param.seats > 0 ? "_" + std::to_string(info.param.seats) + "seats" : "");
                         });

}  // namespace
