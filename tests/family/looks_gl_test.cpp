// What a player sees of a War table in the real main form, drawn offscreen at the window sizes the
// program is played at: both hands lie on the table inside the window, seat 1's in the lower half,
// the turned battle cards show their faces, and each name plate stands on the screen beside its own
// seat's hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "games/family/oldmaid.h"
#include "games/family/war.h"
#include "games/games.h"
#include "shell/env.h"
#include "shell/help.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/net/dialogpicture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{960, 720}, {1280, 720}};

using Box = ScreenBox;

class WarLooksGL : public ::testing::TestWithParam<Size> {
protected:
    WarLooksGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, s.w, s.h, gtWar, 7));
        ASSERT_EQ(cg.seatCount, 2);
        ASSERT_EQ(RunToHumanPrompt(), kWarPromptTurn);
    }
    void TearDown() override { CloseFamilyTable(); }
    int RunToHumanPrompt() { return RunToSeatOnesPrompt(app, clock); }
    // The scene drawn, its pixels (RGB rows from the bottom).
    std::vector<unsigned char> Scene(const char* name) {
        return DrawnTable(app.viewportWidth, app.viewportHeight, false, "FAMILY_SHOTS",
                          std::string(name) + "_" + std::to_string(app.viewportWidth));
    }
    static Box CardBox(int pile, int index) { return CardScreenBox(pile, index); }
    // Seat 1 turns its top card and seat 2 answers: both battle piles hold a face-up card.
    void TurnBattleCards() {
        cg.SubmitMove(mkAnswer, 0, kWarPromptTurn, nullptr, true, false);
        for (int i = 0; i < 400 && (spi(15).anzahl == 0 || spi(16).anzahl == 0); ++i) {
            clock.Advance(40);
            app.Raise(evFrame, -2);
        }
    }
    // Of 7 x 7 points inside the first card of a pile that lie on the screen: how many show white
    // paper, and how many there are.
    std::pair<int, int> PaperPoints(const std::vector<unsigned char>& px, int pile) {
        const int w = app.viewportWidth, h = app.viewportHeight;
        int paper = 0, points = 0;
        for (int a = 0; a < 7; ++a)
            for (int b = 0; b < 7; ++b) {
                double x = 0, y = 0;
                EXPECT_TRUE(CardScreenPoint(pile, 1, 0.15f + 0.1f * a, 0.15f + 0.1f * b, x, y));
                const int ix = static_cast<int>(x), iy = h - 1 - static_cast<int>(y);
                if (ix < 0 || ix >= w || iy < 0 || iy >= h)
                    continue;
                ++points;
                const size_t i = (static_cast<size_t>(iy) * w + ix) * 3;
                paper += px[i] > 190 && px[i + 1] > 190 && px[i + 2] > 190;
            }
        return {paper, points};
    }
    void ExpectOnScreen(const Box& b, const std::string& what) {
        EXPECT_GE(b[0], 0) << what;
        EXPECT_GE(b[1], 0) << what;
        EXPECT_LE(b[2], app.viewportWidth) << what;
        EXPECT_LE(b[3], app.viewportHeight) << what;
    }
    // The screen box of a pile's cards, the bottom card's and the top card's together: a stack's
    // sides lie between them.
    Box PileBox(int pile) {
        const Box a = CardBox(pile, 1), b = CardBox(pile, spi(pile).anzahl);
        return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3])};
    }
    static bool Overlap(const Box& a, const Box& b) {
        return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    }
    static std::string Describe(const Box& b) {
        return "(" + std::to_string(int(b[0])) + "," + std::to_string(int(b[1])) + ")-(" + std::to_string(int(b[2])) +
               "," + std::to_string(int(b[3])) + ")";
    }
    // The name plates and seat labels the last scene drew.
    static std::vector<Box> Plates() {
        std::vector<Box> plates;
        for (const TDrawnLabel& l : DrawnLabels())
            if (l.kind == 1 || l.kind == 2)
                plates.push_back({l.box[0], l.box[1], l.box[2], l.box[3]});
        return plates;
    }
    // The action panel's button answering the open question with `code`.
    netpicture::Rect AnswerBox(int code) {
        const TPromptRecord& q = cg.gs.prompt;
        for (int i = 1; i <= q.answerCount; ++i)
            if (q.codes[i] == code)
                return netpicture::ElementBox(app, ShellDialogIds().actionPanel, AnswerButton(q.answerCount, i));
        ADD_FAILURE() << "no button answers " << code;
        return {};
    }
    // Battles fought until both seats have won cards, seat 1 then asked to turn its next card.
    void PlayUntilBothHaveWon() {
        for (int n = 0; n < 40 && (spi(7).anzahl == 0 || spi(8).anzahl == 0); ++n) {
            const int code = RunToHumanPrompt();
            ASSERT_NE(code, 0);
            if (code == kWarPromptGoOn)
                cg.SubmitMove(mkAnswer, 0, kWarPromptGoOn, nullptr, true, false);
            else
                TurnBattleCards();
        }
        ASSERT_EQ(RunToHumanPrompt(), kWarPromptTurn);
        ASSERT_GT(spi(7).anzahl, 0);
        ASSERT_GT(spi(8).anzahl, 0);
    }
    // A war of `n` cards a seat laid from the hands as the game lays one: the first card of each
    // turn face up, the three between face down.
    void LayWar(int n) {
        for (int s = 1; s <= 2; ++s) {
            TSpieler& hand = spi(s);
            TSpieler& battle = spi(s + 14);
            for (int j = 1; j <= n && hand.anzahl > 1; ++j) {
                battle.slot(++battle.anzahl).karte = hand.slot(hand.anzahl).karte;
                --hand.anzahl;
                if (j % 4 == 1)
                    WarTableLayout(s + 14, j);
            }
        }
        WarTableLayout(0, 0);
    }
    // The table seen from one of its views, laid out for it.
    void ShowView(int view) {
        TableServices().View = [view] { return view; };
        app.LayoutChanged();
        WarTableLayout(0, 0);
    }
    // Just before a stack's front edge the cloth shows its mirror image. White paper lifts every
    // colour channel there; the cloth and a red back leave one of them low: the mean of the lowest
    // channel over a band below the middle half of the stack's box `c`.
    long ClothWhiteness(const std::vector<unsigned char>& px, const Box& c) {
        const int w = app.viewportWidth, h = app.viewportHeight;
        long sum = 0, count = 0;
        for (int y = static_cast<int>(c[3]) + 2; y <= static_cast<int>(c[3]) + 16; ++y)
            for (int x = static_cast<int>((3 * c[0] + c[2]) / 4); x <= static_cast<int>((c[0] + 3 * c[2]) / 4); ++x) {
                if (x < 0 || x >= w || y < 0 || y >= h)
                    continue;
                const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 3;
                sum += std::min({px[i], px[i + 1], px[i + 2]});
                ++count;
            }
        EXPECT_GT(count, 100);
        return count > 0 ? sum / count : 0;
    }
    static std::string ViewName(const char* what, int view) {
        return std::string(what) + (view == vwSide ? "_side" : view == vwTop ? "_top" : "_normal");
    }
    static double Distance(const Box& a, const Box& b) {
        return std::hypot((a[0] + a[2] - b[0] - b[2]) / 2, (a[1] + a[3] - b[1] - b[3]) / 2);
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(WarLooksGL, BothHandsLieOnTheScreenAndEachNameBesideItsOwnHand) {
    Scene("war_deal");
    ASSERT_GT(spi(1).anzahl, 0);
    ASSERT_GT(spi(2).anzahl, 0);
    const Box own = CardBox(1, spi(1).anzahl), other = CardBox(2, spi(2).anzahl);
    // Seat 1's stack lies near the table's front edge and may reach past the window's bottom; its
    // middle lies on the screen, seat 2's whole stack does.
    ExpectOnScreen({(own[0] + own[2]) / 2, (own[1] + own[3]) / 2, (own[0] + own[2]) / 2, (own[1] + own[3]) / 2},
                   "seat 1's hand");
    ExpectOnScreen(other, "seat 2's hand");
    // Seat 1 sits in front: its hand lies in the lower half, below the other seat's.
    EXPECT_GT((own[1] + own[3]) / 2, app.viewportHeight / 2.0);
    EXPECT_GT(own[1], other[3]) << "seat 1's hand reaches up to seat 2's";
    const Box hands[3] = {{}, own, other};
    int plates = 0;
    for (const TDrawnLabel& l : DrawnLabels()) {
        if ((l.kind != 1 && l.kind != 2) || l.seat < 1 || l.seat > 2)
            continue;
        ++plates;
        SCOPED_TRACE("plate of seat " + std::to_string(l.seat) + " " + l.text);
        ExpectLabelInsideAndOnScreen(l, app.viewportWidth, app.viewportHeight);
        const Box plate{l.box[0], l.box[1], l.box[2], l.box[3]};
        EXPECT_LT(Distance(plate, hands[l.seat]), Distance(plate, hands[3 - l.seat]))
            << "the plate stands nearer the other seat's hand";
    }
    EXPECT_EQ(plates, 2) << "a name per seat";
}

TEST_P(WarLooksGL, TheTurnedBattleCardsShowTheirFacesOnTheScreen) {
    // Seat 1 turns its top card; both battle piles then hold a face-up card.
    TurnBattleCards();
    const std::vector<unsigned char> px = Scene("war_battle");
    for (int pile : {15, 16}) {
        ASSERT_GT(spi(pile).anzahl, 0) << pile;
        EXPECT_TRUE(WarCardVisible(pile, 1)) << pile;
        ExpectOnScreen(CardBox(pile, 1), "battle pile " + std::to_string(pile));
        // A face is white paper with a few pips; a back is patterned in colour. Most points of the
        // card's inner part must show paper.
        const auto [paper, points] = PaperPoints(px, pile);
        ASSERT_GT(points, 30) << pile;
        EXPECT_GT(paper * 2, points) << "battle pile " << pile << " shows the card's back: " << paper << " of "
                                     << points << " points white";
    }
}

// The turned battle card lies on the cloth solidly in each of the table's views: in the side view
// the program opens with, cards laid barely above the cloth showed only faintly.
TEST_P(WarLooksGL, TheTurnedBattleCardsAreSolidInEveryView) {
    TurnBattleCards();
    for (int view : {int(vwNormal), int(vwSide)}) {
        TableServices().View = [view] { return view; };
        app.LayoutChanged();
        WarTableLayout(0, 0);
        const std::vector<unsigned char> px = Scene(view == vwSide ? "war_battle_side" : "war_battle_normal");
        for (int pile : {15, 16}) {
            ASSERT_GT(spi(pile).anzahl, 0) << pile;
            const auto [paper, points] = PaperPoints(px, pile);
            // Seat 2's stack may cover the far part of its battle card; the rest shows paper.
            ASSERT_GT(points, 30) << pile;
            EXPECT_GT(paper * 3, points) << "view " << view << ", battle pile " << pile << ": " << paper << " of "
                                         << points << " points white paper";
        }
    }
}

// Seat 1 asked to turn its card with both seats' won piles on the table: in every view every card
// of the hands and won piles lies whole in the window, and none under the button the player clicks
// or under a name. Seat 1's won pile lay past the window's right edge, the button covered a corner
// of its stack, and seen from above seat 1's stack reached past the window's bottom and seat 2's
// past its top.
TEST_P(WarLooksGL, EveryStackLiesInTheWindowOffTheButtonAndTheNames) {
    PlayUntilBothHaveWon();
    const netpicture::Rect b = AnswerBox(kWarPromptTurn);
    const Box button{b.x0, b.y0, b.x1, b.y1};
    for (int view : {int(vwSide), int(vwNormal), int(vwTop)}) {
    SCOPED_TRACE("view " + std::to_string(view));
    ShowView(view);
    Scene(ViewName("war_won", view).c_str());
    const std::vector<Box> plates = Plates();
    ASSERT_EQ(plates.size(), 2u);
    for (const Box& p : plates)
        ExpectOnScreen(p, "a name " + Describe(p));
    for (int pile : {1, 2, 7, 8}) {
        ASSERT_GT(spi(pile).anzahl, 0) << pile;
        for (int j = 1; j <= spi(pile).anzahl; ++j) {
            const Box c = CardBox(pile, j);
            const std::string what = "card " + std::to_string(j) + " of pile " + std::to_string(pile) + " " + Describe(c);
            ExpectOnScreen(c, what);
            EXPECT_FALSE(Overlap(c, button)) << what << " under the button " << Describe(button);
            for (const Box& p : plates)
                EXPECT_FALSE(Overlap(c, p)) << what << " under the name " << Describe(p);
        }
    }
    }
}

// Two wars in a row laid on the table: every battle card lies in the window, clear of both stacks
// and of the names. Seat 2's turned card lay partly under its own stack, and the face-down row
// reached seat 1's name.
TEST_P(WarLooksGL, AWarRowKeepsClearOfTheStacksAndTheNames) {
    LayWar(9);
    for (int view : {int(vwSide), int(vwNormal), int(vwTop)}) {
    SCOPED_TRACE("view " + std::to_string(view));
    ShowView(view);
    Scene(ViewName("war_row", view).c_str());
    const std::vector<Box> plates = Plates();
    ASSERT_EQ(plates.size(), 2u);
    const Box stacks[2] = {PileBox(1), PileBox(2)};
    for (int pile : {15, 16}) {
        ASSERT_EQ(spi(pile).anzahl, 9) << pile;
        for (int j = 1; j <= 9; ++j) {
            const Box c = CardBox(pile, j);
            const std::string what = "card " + std::to_string(j) + " of pile " + std::to_string(pile) + " " + Describe(c);
            ExpectOnScreen(c, what);
            for (const Box& s : stacks)
                EXPECT_FALSE(Overlap(c, s)) << what << " under a stack " << Describe(s);
            for (const Box& p : plates)
                EXPECT_FALSE(Overlap(c, p)) << what << " under the name " << Describe(p);
        }
    }
    }
}

// After the deal seat 1's stack shows its red back where the player clicks to turn a card. The
// hand's twin, where dealt cards land, took the stock's card places before the stock was laid
// out: a pose an earlier table left there (here a fanned hand card's) put every dealt card face
// down and edge-on, and only a thin shadow showed.
TEST_P(WarLooksGL, SeatOnesDealtStackShowsItsBack) {
    for (int i = 1; i <= kPileSlots; ++i) {
        TCardSlot& s = spi(11).slot(i);
        s.pos[0] = s.pos[1] = s.pos[2] = 0;
        s.rot[0] = s.rot[1] = 0;
        s.rot[2] = -20;
        s.kipp = 1;
        s.biegung = 0.8f;
        s.schraeg = 0.95f;
    }
    CtlServices().SetupTableLayout(false);
    // Seat 1's hand dealt again from the stock, as the deal gives it.
    TSpieler& hand = spi(1);
    TSpieler& stock = spi(11);
    const int dealt = hand.anzahl;
    while (hand.anzahl > 0) {
        stock.slot(++stock.anzahl).karte = hand.slot(hand.anzahl).karte;
        --hand.anzahl;
    }
    ASSERT_TRUE(sortinto(1, dealt, 0, 0, 11, 0));
    for (int i = 0; i < 400 && (FlightsInProgress != 0 || hand.anzahl < dealt); ++i) {
        clock.Advance(40);
        app.Raise(evFrame, -2);
    }
    ASSERT_EQ(hand.anzahl, dealt);
    const std::vector<unsigned char> px = Scene("war_stack");
    const int w = app.viewportWidth, h = app.viewportHeight;
    const int top = spi(1).anzahl;
    ASSERT_GT(top, 0);
    int red = 0, points = 0;
    for (int a = 0; a < 7; ++a)
        for (int b = 0; b < 7; ++b) {
            double x = 0, y = 0;
            ASSERT_TRUE(CardScreenPoint(1, top, 0.2f + 0.1f * a, 0.2f + 0.1f * b, x, y));
            const int ix = static_cast<int>(x), iy = h - 1 - static_cast<int>(y);
            if (ix < 0 || ix >= w || iy < 0 || iy >= h)
                continue;
            ++points;
            const size_t i = (static_cast<size_t>(iy) * w + ix) * 3;
            // The back's red and its paler pattern; the cloth below is green, a white ring is not counted.
            red += px[i] > 100 && px[i] > px[i + 1] + 40 && px[i] > px[i + 2] + 30;
        }
    ASSERT_GE(points, 30);
    EXPECT_GE(red, points * 2 / 3) << red << " of " << points << " points of the stack's top card show its red back "
                                   << Describe(CardBox(1, top));
}

// Seat 1's turn marker stands beside its name plate, level with it: it stood where other games put
// the plate, far above and to the left of War's low plate.
TEST_P(WarLooksGL, SeatOnesTurnMarkerStandsBesideItsPlate) {
    for (int i = 0; i < 50; ++i) {
        clock.Advance(40);
        app.Raise(evFrame, -2);
    }
    Scene("war_marker");
    const TDrawnLabel* marker = nullptr;
    const TDrawnLabel* plate = nullptr;
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.seat == 1 && l.kind == kDrawnStatusPicture)
            marker = &l;
        if (l.seat == 1 && (l.kind == 1 || l.kind == 2))
            plate = &l;
    }
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(plate, nullptr);
    const Box m{marker->box[0], marker->box[1], marker->box[2], marker->box[3]};
    const Box p{plate->box[0], plate->box[1], plate->box[2], plate->box[3]};
    const double gap = std::max(p[0] - m[2], m[0] - p[2]);
    EXPECT_LT(gap, 30) << "marker " << Describe(m) << " plate " << Describe(p);
    EXPECT_LT(std::abs((m[1] + m[3]) / 2 - (p[1] + p[3]) / 2), 30) << "marker " << Describe(m) << " plate " << Describe(p);
}

// The hint to seat 1's question stands where the player can read it without it hiding seat 2's
// stack or name: the panel stood over the opponents' side of the table, right over seat 2. Nor
// does it cover seat 1's stack or the button the player clicks.
TEST_P(WarLooksGL, TheHintLeavesSeatTwosStackAndNameFree) {
    const int helpPanel = ShellDialogIds().helpPanel;
    const int32_t hints = env.showHints;
    env.showHints = 1;
    for (int view : {int(vwSide), int(vwTop)}) {
        SCOPED_TRACE("view " + std::to_string(view));
        ShowView(view);
        Scene(ViewName("war_hint_table", view).c_str());
        // The hint shows as the question is asked, after the table's picture.
        cg.SubmitMove(mkAnswer, 0, kWarPromptTurn, nullptr, true, false);
        ASSERT_EQ(RunToHumanPrompt(), kWarPromptTurn);
        const TQLXDialog* panel = app.Dialog(helpPanel);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->visible) << "no hint shows";
        // The panel fades in over a few frames; the picture shows it over the table.
        for (int i = 0; i < 20; ++i) {
            clock.Advance(40);
            app.Raise(evFrame, -2);
        }
        Scene(ViewName("war_hint", view).c_str());
        if (const char* dir = std::getenv("FAMILY_SHOTS")) {
            app.DrawGui();
            WriteFrameImage(std::string(dir) + "/" + ViewName("war_hint_panel", view) + "_" +
                                std::to_string(app.viewportWidth) + ".png",
                            app.viewportWidth, app.viewportHeight);
        }
        const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
        const Box hint{panel->x * sx, panel->y * sy, (panel->x + panel->width) * sx, (panel->y + panel->height) * sy};
        ExpectOnScreen(hint, "the hint " + Describe(hint));
        const netpicture::Rect b = AnswerBox(kWarPromptTurn);
        EXPECT_FALSE(Overlap(hint, {b.x0, b.y0, b.x1, b.y1})) << "the hint " << Describe(hint) << " covers the button";
        for (int pile : {1, 2}) {
            for (int j = 1; j <= spi(pile).anzahl; ++j) {
                EXPECT_FALSE(Overlap(hint, CardBox(pile, j)))
                    << "the hint " << Describe(hint) << " covers card " << j << " of seat " << pile << " "
                    << Describe(CardBox(pile, j));
            }
        }
        for (const TDrawnLabel& l : DrawnLabels()) {
            if (l.seat != 2 || (l.kind != 1 && l.kind != 2))
                continue;
            EXPECT_FALSE(Overlap(hint, {l.box[0], l.box[1], l.box[2], l.box[3]}))
                << "the hint " << Describe(hint) << " covers seat 2's name";
        }
    }
    env.showHints = hints;
}

// The table mirrors the cards lying on it. A face-down stack mirrors its back: the deck before the
// deal showed its blank stand-in faces as a white smear on the cloth before it.
TEST_P(WarLooksGL, AFaceDownStackMirrorsNoWhiteOnTheCloth) {
    // The whole deck gathered on the stock, as it lies before the deal.
    TSpieler& stock = spi(11);
    for (int s = 1; s <= 2; ++s) {
        TSpieler& hand = spi(s);
        while (hand.anzahl > 0 && stock.anzahl < 54) {
            stock.slot(++stock.anzahl).karte = hand.slot(hand.anzahl).karte;
            --hand.anzahl;
        }
    }
    ShowView(vwSide);
    const std::vector<unsigned char> px = Scene("war_stock_mirror");
    EXPECT_LT(ClothWhiteness(px, PileBox(11)), 90) << "the cloth before the stack is whitish " << Describe(PileBox(11));
}

// Cards flying from the stock while they are dealt mirror their backs: their hidden faces left a
// white glow on the cloth under the stock.
TEST_P(WarLooksGL, CardsDealtMirrorNoWhiteOnTheCloth) {
    TSpieler& stock = spi(11);
    for (int s = 1; s <= 2; ++s) {
        TSpieler& hand = spi(s);
        while (hand.anzahl > 0 && stock.anzahl < 54) {
            stock.slot(++stock.anzahl).karte = hand.slot(hand.anzahl).karte;
            --hand.anzahl;
        }
    }
    ShowView(vwSide);
    CtlServices().SetupTableLayout(false);
    const int dealt = stock.anzahl / 2;
    InstantFlights = false;
    ASSERT_TRUE(sortinto(1, dealt, 0, 0, 11, 0));
    for (int i = 0; i < 4; ++i) {
        clock.Advance(40);
        app.Raise(evFrame, -2);
    }
    InstantFlights = true;
    ASSERT_NE(FlightsInProgress, 0);
    const std::vector<unsigned char> px = Scene("war_deal_flight");
    // The cloth before seat 1's stack is dark green: a mirrored face lifts every colour channel.
    const int w = app.viewportWidth, h = app.viewportHeight;
    int white = 0;
    for (int y = h * 4 / 5; y < h; ++y)
        for (int x = w / 5; x < w * 4 / 5; ++x) {
            const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 3;
            white += std::min({px[i], px[i + 1], px[i + 2]}) > 80;
        }
    // A mirrored back's ring is light too, a mirrored face many times more.
    EXPECT_LT(white, 2500) << white << " whitish points on the cloth below the cards in flight";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WarLooksGL, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

// Where the hint panel goes when it would cover a seat: below it, else right of it, else left of
// it, the first of them inside the window and off every box to keep free; else where it was made.
TEST(HintPlace, FirstFreePlaceOffTheSeat) {
    const THintBox panel{100, 50, 500, 200};
    const THintBox seat{250, 20, 350, 120};
    const struct {
        const char* what;
        THintBox seat;
        std::vector<THintBox> keepFree;
        double w;
        THintBox expected;
    } cases[] = {
        {"clear of the seat", {600, 20, 700, 120}, {}, 800, panel},
        {"below", seat, {}, 800, {100, 126, 500, 276}},
        {"below would cover a button: right", seat, {{300, 250, 400, 280}}, 800, {356, 50, 756, 200}},
        {"right would leave the window: left", {450, 20, 520, 120}, {{300, 250, 400, 280}}, 800, {44, 50, 444, 200}},
        {"no free place: as made", seat, {{300, 250, 400, 280}}, 700, panel},
    };
    for (const auto& c : cases) {
        const THintBox p = PlaceHintBox(panel, c.seat, c.keepFree, c.w, 600);
        EXPECT_EQ(std::vector<double>({p.x0, p.y0, p.x1, p.y1}),
                  std::vector<double>({c.expected.x0, c.expected.y0, c.expected.x1, c.expected.y1}))
            << c.what;
    }
}

// Old Maid's discard piles lie face down before every seat, each where the player sees it. Seat 2's
// pile was drawn as the face-up pile of other games and showed only as a thin line across the
// table; seat 1's lay behind its own hand.
class OldMaidLooksGL : public ::testing::TestWithParam<Size> {};

TEST_P(OldMaidLooksGL, EverySeatsDiscardPileShowsItsBack) {
    const Size sz = GetParam();
    FakeClock clock;
    TempProgramFolder folder(true);
    Tglapp app(true);
    ASSERT_TRUE(OpenFamilyTable(app, sz.w, sz.h, gtOldMaid, 7, 3));
    // The opening round lays every seat's pairs down, its frames with the scene left out: the look
    // below draws the table itself.
    for (int i = 0; i < 3000 && (spi(15).anzahl == 0 || spi(16).anzahl == 0 || spi(17).anzahl == 0 ||
                                 FlightsInProgress != 0);
         ++i) {
        UndrawnFrame(app, clock, 40);
        if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && cg.gs.prompt.code == kOldMaidPromptPair)
            cg.SubmitMove(mkAnswer, 0, kOldMaidPromptPair, nullptr, true, false);
    }
    TableServices().View = [] { return int(vwSide); };
    app.LayoutChanged();
    const std::vector<unsigned char> px =
        DrawnTable(sz.w, sz.h, false, "FAMILY_SHOTS", "oldmaid_discards_" + std::to_string(sz.w));
    for (int pile : {15, 16, 17}) {
        ASSERT_GT(spi(pile).anzahl, 0) << pile;
        // Of 5 x 5 points inside the top card, most show the red back.
        int red = 0;
        for (int a = 0; a < 5; ++a)
            for (int b = 0; b < 5; ++b) {
                double x = 0, y = 0;
                ASSERT_TRUE(CardScreenPoint(pile, spi(pile).anzahl, 0.2f + 0.15f * a, 0.2f + 0.15f * b, x, y));
                const int ix = static_cast<int>(x), iy = sz.h - 1 - static_cast<int>(y);
                ASSERT_TRUE(ix >= 0 && ix < sz.w && iy >= 0 && iy < sz.h) << pile;
                const size_t i = (static_cast<size_t>(iy) * sz.w + ix) * 3;
                red += px[i] > px[i + 1] + 50 && px[i] > px[i + 2] + 50;
            }
        EXPECT_GT(red, 12) << "discard pile " << pile << " shows its back at " << red << " of 25 points";
    }
    // Seat 1's pile lies clear of its name.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int i : {1, int(spi(15).anzahl)})
        for (float u : {0.0f, 1.0f})
            for (float v : {0.0f, 1.0f}) {
                double x = 0, y = 0;
                ASSERT_TRUE(CardScreenPoint(15, i, u, v, x, y));
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.seat != 1 || (l.kind != 1 && l.kind != 2))
            continue;
        EXPECT_FALSE(x0 < l.box[2] && l.box[0] < x1 && y0 < l.box[3] && l.box[1] < y1)
            << "seat 1's discard pile (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") reaches its name";
    }
    CloseFamilyTable();
}

INSTANTIATE_TEST_SUITE_P(Sizes, OldMaidLooksGL, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
