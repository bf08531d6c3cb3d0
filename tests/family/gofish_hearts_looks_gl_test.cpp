// Go Fish and Hearts in the real main form, drawn offscreen at 1280 x 720: what seat 1 does with
// the mouse and what it sees. Hearts' pass takes exactly three raised cards, its button waits for
// them under a hint line; the turn marker stands by the seat on turn; Go Fish's ask buttons keep
// their names inside and leave the hand free; the hand's cards show bright faces. At 1280 x 720 and
// 960 x 720, in play and in a lesson's view, Hearts' raised cards leave seat 1's name readable and
// no part of the table covers the hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "framework/qlxapp.h"
#include "games/family/family.h"
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/net/dialogpicture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

namespace {

constexpr int kW = 1280, kH = 720;
using Box = std::array<double, 4>;  // x0, y0, x1, y1 in pixels from the top left

class FamilyLooksGL : public ::testing::Test {
protected:
    FamilyLooksGL() : folder(true), app(true) {}
    void TearDown() override { CloseFamilyTable(); }
    // The game started from its options dialog with the names of the computer seats set.
    bool Start(int gameType, int seats = 0) { return OpenFamilyTable(app, kW, kH, gameType, 11, seats); }
    // The frames leave the scene out, unless the test asks for the frames drawn as the main loop
    // draws them (when the picture changed): each look draws the table itself.
    void Frame() {
        if (drawFrames) {
            clock.Advance(40);
            FrameDrawnOnChange(app);
        } else {
            UndrawnFrame(app, clock, 40);
        }
    }
    int RunToHumanPrompt() {
        for (int i = 0; i < 4000; ++i) {
            if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0 && i > 0)
                return cg.gs.prompt.code;
            Frame();
        }
        ADD_FAILURE() << "no prompt for seat 1 (phase " << int(cg.gs.phase) << ", step " << cg.gs.step << ")";
        return 0;
    }
    // The table and the dialogs over it as the player sees them (RGB rows from the bottom).
    std::vector<unsigned char> Pixels() { return DrawnTable(kW, kH, true); }
    // Go Fish: seat 1 answers every other prompt with its first button until it may ask.
    bool RunToAsk() {
        for (int n = 0; n < 20; ++n) {
            const int code = RunToHumanPrompt();
            if (code == kGoFishPromptAsk)
                return true;
            if (code == 0)
                return false;
            cg.SubmitMove(mkAnswer, 0, cg.gs.prompt.codes[1], nullptr, true, false);
        }
        return false;
    }
    // Seat 1 clicks its hand card `index` on the table.
    void ClickHandCard(int index) {
        Selcard = index;
        aStatus = asWaiting;
        app.TableClick();
        Selcard = 0;
    }
    static bool Raised(int index) {
        const TCardSlot& s = spi(1).slot(index);
        return s.bewegt && s.animart == 1 && s.hubphase != 1;
    }
    // The action panel's button answering with `code`, 0 when the open question has none.
    static int AnswerElement(int code) {
        const TPromptRecord& q = cg.gs.prompt;
        for (int i = 1; i <= q.answerCount; ++i)
            if (q.codes[i] == code)
                return AnswerButton(q.answerCount, i);
        return 0;
    }

    // Every seat's turn marker shows, and stands nearer that seat's hand than any other seat's.
    void ExpectEachMarkerBesideItsSeat(int seats) {
        RunToHumanPrompt();
        // The table once two pictures ten frames apart agree: a hand still sliding into place
        // (its pace follows the measured frame rate) would otherwise be taken for the marker.
        const auto settled = [&] {
            for (int i = 0; i < 40; ++i)
                Frame();
            std::vector<unsigned char> last = Pixels();
            for (int n = 0; n < 12; ++n) {
                for (int i = 0; i < 10; ++i)
                    Frame();
                std::vector<unsigned char> now = Pixels();
                long changed = 0;
                for (size_t i = 0; i + 2 < now.size(); i += 3)
                    changed += std::abs(now[i] - last[i]) + std::abs(now[i + 1] - last[i + 1]) +
                                       std::abs(now[i + 2] - last[i + 2]) >
                                   60
                                   ? 1
                                   : 0;
                last = std::move(now);
                if (changed < 50)
                    break;
            }
            return last;
        };
        // One seat's marker: the box of the pixels it changed, or what was wrong with it. Between
        // the three pictures only the markers' fades run, no frame of the table: a card that still
        // moves (a hand sliding into place or lifting under the pointer) would otherwise be taken
        // for the marker. A marker in the wrong place fails every attempt, so a seat gets three.
        const auto look = [&](int seat) -> std::string {
            FamilyServices().TurnMarker(0);
            SettleFades(app, clock);
            const std::vector<unsigned char> before = settled();
            FamilyServices().TurnMarker(seat);
            SettleFades(app, clock);
            const std::vector<unsigned char> with = Pixels();
            FamilyServices().TurnMarker(0);
            SettleFades(app, clock);
            const std::vector<unsigned char> after = Pixels();
            Box b{1e9, 1e9, -1e9, -1e9};
            long count = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const size_t i = (static_cast<size_t>(kH - 1 - y) * kW + x) * 3;
                    const auto differs = [&](const std::vector<unsigned char>& o) {
                        return std::abs(with[i] - o[i]) + std::abs(with[i + 1] - o[i + 1]) +
                                   std::abs(with[i + 2] - o[i + 2]) >
                               60;
                    };
                    // Only pixels that were the same before and after the marker count, so
                    // that anything else moving between the pictures is not taken for it.
                    const bool still = std::abs(before[i] - after[i]) + std::abs(before[i + 1] - after[i + 1]) +
                                           std::abs(before[i + 2] - after[i + 2]) <=
                                       30;
                    if (still && differs(before) && differs(after)) {
                        b = {std::min(b[0], double(x)), std::min(b[1], double(y)), std::max(b[2], double(x)),
                             std::max(b[3], double(y))};
                        ++count;
                    }
                }
            if (count <= 200)
                return "the marker is not seen";
            if (b[2] - b[0] >= kW / 6.0)
                return "more than a marker changed: " + std::to_string(b[2] - b[0]) + " pixels wide";
            const double mx = (b[0] + b[2]) / 2, my = (b[1] + b[3]) / 2;
            const auto distance = [&](int s) {
                double hx = 0, hy = 0;
                EXPECT_TRUE(CardScreenPoint(s, (spi(s).anzahl + 1) / 2, 0.5f, 0.5f, hx, hy));
                return std::hypot(hx - mx, hy - my);
            };
            for (int other = 1; other <= seats; ++other)
                if (other != seat && spi(other).anzahl > 0 && distance(seat) >= distance(other))
                    return "the marker at " + std::to_string(mx) + "," + std::to_string(my) + " stands nearer seat " +
                           std::to_string(other);
            return "";
        };
        for (int seat = 1; seat <= seats; ++seat) {
            SCOPED_TRACE("seat " + std::to_string(seat));
            std::string fault;
            for (int attempt = 0; attempt < 3; ++attempt)
                if ((fault = look(seat)).empty())
                    break;
            EXPECT_EQ(fault, "");
        }
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
    bool drawFrames = false;
};

TEST_F(FamilyLooksGL, HeartsPassesOnlyThreeRaisedCardsAndSaysSoUntilThen) {
    ASSERT_TRUE(Start(gtHearts));
    const int code = RunToHumanPrompt();
    ASSERT_TRUE(code == kHeartsPassLeft || code == kHeartsPassRight || code == kHeartsPassAcross) << code;
    const TShellDialogIds& ids = ShellDialogIds();
    const int button = AnswerElement(kHeartsPassAcross);
    ASSERT_GT(button, 0);
    const std::string hint = app.GetFragment("f_hearts_3waehlen");
    ASSERT_FALSE(hint.empty());
    const auto expectWaiting = [&](const char* when) {
        EXPECT_FALSE(ctlui::GetEnabled(ids.actionPanel, button)) << when;
        EXPECT_TRUE(ctlui::IsVisible(ids.actionPanel, ids.heading)) << when;
        EXPECT_EQ(app.GetElementText(ids.actionPanel, ids.heading), hint) << when;
    };
    expectWaiting("no card raised");
    ClickHandCard(2);
    ClickHandCard(5);
    Frame();
    expectWaiting("two cards raised");
    ClickHandCard(9);
    EXPECT_TRUE(ctlui::GetEnabled(ids.actionPanel, button));
    EXPECT_FALSE(ctlui::IsVisible(ids.actionPanel, ids.heading)) << "the hint stays with three cards";
    ClickHandCard(11);
    expectWaiting("four cards raised");
    ClickHandCard(11);
    // The hover handler hands the raised cards to the pass button's answer.
    Frame();
    const THand chosen = cg.gs.prompt.moveCards;
    ASSERT_EQ(chosen.anz, 3);
    EXPECT_EQ(HeartsSt().schiebehand.anz, 3);
    std::vector<int> places;
    for (int k = 1; k <= 3; ++k)
        places.push_back(chosen.k(k).hi);
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, std::vector<int>({2, 5, 9}));

    // With a card lowered again, an answer that comes anyway is refused and the pass asked again.
    ClickHandCard(9);
    Frame();
    cg.SubmitMove(mkAnswer, 0, kHeartsPassAcross, nullptr, true, false);
    EXPECT_EQ(RunToHumanPrompt(), code) << "the pass is asked again";
    EXPECT_EQ(spi(1).anzahl, 13);
    EXPECT_EQ(spi(kHeartsMiddle).anzahl, 0);
    EXPECT_EQ(spi(7).anzahl, 0) << "nothing was given away";

    // Three cards: the button passes them.
    std::vector<TKarte> given;
    for (int i : {2, 5, 9}) {
        if (!Raised(i))
            ClickHandCard(i);
        given.push_back(spi(1).slot(i).karte);
    }
    Frame();
    ASSERT_TRUE(ctlui::GetEnabled(ids.actionPanel, button));
    app.ClickElement(ids.actionPanel, button);
    for (int i = 0; i < 400 && spi(7).anzahl < 3; ++i)
        Frame();
    ASSERT_EQ(spi(7).anzahl, 3) << "seat 1's pass pile holds its three cards";
    for (const TKarte& c : given) {
        bool found = false;
        for (int i = 1; i <= 3; ++i)
            found = found || ksame(spi(7).slot(i).karte, c);
        EXPECT_TRUE(found) << "a card seat 1 did not choose was passed";
    }
}

// "Drei Karten nach links schieben" is the longest caption of a one-answer row: its letters keep a
// margin from the button's edges, in German as in English.
TEST_F(FamilyLooksGL, ThePassCaptionStaysInsideItsButtonWithAMargin) {
    ASSERT_TRUE(Start(gtHearts));
    const int code = RunToHumanPrompt();
    ASSERT_TRUE(code == kHeartsPassLeft || code == kHeartsPassRight || code == kHeartsPassAcross) << code;
    for (int i : {2, 5, 9})
        ClickHandCard(i);
    for (int i = 0; i < 30; ++i)
        Frame();
    const TShellDialogIds& ids = ShellDialogIds();
    const int button = AnswerElement(kHeartsPassAcross);
    ASSERT_GT(button, 0);
    ASSERT_TRUE(ctlui::GetEnabled(ids.actionPanel, button));
    for (const char* key : {"f_hearts_links", "f_hearts_rechts", "f_hearts_gegenueber"}) {
        for (const char* language : {"deutsch", "english"}) {
            app.SetLanguage(language, 1);
            app.LoadFragments();
            const std::string caption = "!" + app.GetFragment(key);
            SCOPED_TRACE(caption);
            // The row shown again with the caption, as the prompt shows it.
            cg.gs.prompt.texts[1] = caption;
            cg.ShowActionPanel(true, false);
            for (int i = 0; i < 30; ++i)
                Frame();
            const netpicture::Rect box = netpicture::ElementBox(app, ids.actionPanel, button);
            Pixels();
            const GLFrame with = ReadGLFrame(kW, kH);
            app.SetElementText(ids.actionPanel, button, 0, "");
            Pixels();
            const GLFrame without = ReadGLFrame(kW, kH);
            app.SetElementText(ids.actionPanel, button, 0, caption);
            const InkExtent ink = InkBetween(with, without, static_cast<int>(box.y0) - 20,
                                             static_cast<int>(box.y1) + 20, 0, kW - 1);
            ASSERT_GT(ink.count, 50) << "the caption is drawn";
            const double margin = 6;
            EXPECT_GE(ink.left, box.x0 + margin) << netpicture::Describe(box);
            EXPECT_LE(ink.right, box.x1 - margin) << netpicture::Describe(box);
            EXPECT_GE(ink.top, box.y0) << netpicture::Describe(box);
            EXPECT_LE(ink.bottom, box.y1) << netpicture::Describe(box);
            // Readable: not squeezed below the smallest size the panel's captions take.
            EXPECT_GE(app.Element(ids.actionPanel, button)->textScale, 0.7f);
        }
    }
    app.SetLanguage("deutsch", 1);
    app.LoadFragments();
}

TEST_F(FamilyLooksGL, Seat1sTurnIsMarkedBesideNoOtherSeat) {
    ASSERT_TRUE(Start(gtGoFish, 6));
    ASSERT_TRUE(RunToAsk());
    // Where a seat's marker is drawn: what differs between the scene with it and without any.
    const auto settle = [&] {
        for (int i = 0; i < 40; ++i)
            Frame();
    };
    FamilyServices().TurnMarker(0);
    settle();
    // The scene without a marker before and after the one with it: what changes meanwhile of its own
    // (a speech bubble coming or going, a glow) is not the marker's.
    const std::vector<unsigned char> before = Pixels();
    const auto markerBox = [&](int seat) {
        FamilyServices().TurnMarker(seat);
        settle();
        const std::vector<unsigned char> with = Pixels();
        FamilyServices().TurnMarker(0);
        settle();
        const std::vector<unsigned char> after = Pixels();
        const auto differs = [&](const std::vector<unsigned char>& other, size_t i) {
            return std::abs(with[i] - other[i]) + std::abs(with[i + 1] - other[i + 1]) +
                       std::abs(with[i + 2] - other[i + 2]) >
                   60;
        };
        Box changed{1e9, 1e9, -1e9, -1e9};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = (static_cast<size_t>(kH - 1 - y) * kW + x) * 3;
                if (differs(before, i) && differs(after, i))
                    changed = {std::min(changed[0], double(x)), std::min(changed[1], double(y)),
                               std::max(changed[2], double(x)), std::max(changed[3], double(y))};
            }
        return changed;
    };
    const auto handDistance = [&](int seat, double x, double y) {
        double hx = 0, hy = 0;
        EXPECT_TRUE(CardScreenPoint(seat, (spi(seat).anzahl + 1) / 2, 0.5f, 0.5f, hx, hy));
        return std::hypot(hx - x, hy - y);
    };
    // While seat 1 is on turn, whatever its marker draws stands nearer its hand than any other
    // seat's: no marker beside a computer seat tells the player it were that seat's turn.
    const Box b = markerBox(1);
    if (b[0] <= b[2]) {
        EXPECT_LT(b[2] - b[0], kW / 6.0) << "more than a marker changed";
        const double mx = (b[0] + b[2]) / 2, my = (b[1] + b[3]) / 2;
        for (int other = 2; other <= cg.seatCount; ++other) {
            if (spi(other).anzahl > 0) {
                EXPECT_LT(handDistance(1, mx, my), handDistance(other, mx, my))
                    << "the marker at " << mx << "," << my << " stands nearer seat " << other;
            }
        }
    }
}

// Every seat's turn marker shows beside its own seat, seat 1 included: Go Fish at six seats and
// Hearts at four.
TEST_F(FamilyLooksGL, EverySeatsTurnMarkerShowsBesideItsOwnSeatInGoFish) {
    ASSERT_TRUE(Start(gtGoFish, 6));
    ExpectEachMarkerBesideItsSeat(6);
}

TEST_F(FamilyLooksGL, EverySeatsTurnMarkerShowsBesideItsOwnSeatInHearts) {
    ASSERT_TRUE(Start(gtHearts));
    ExpectEachMarkerBesideItsSeat(4);
}

TEST_F(FamilyLooksGL, FiveAskButtonsStandAboveSeat1sNameAndHand) {
    ASSERT_TRUE(Start(gtGoFish, 6));
    ASSERT_TRUE(RunToAsk());
    const TPromptRecord& q = cg.gs.prompt;
    ASSERT_EQ(q.answerCount, 5);
    Pixels();
    double plateTop = 1e9;
    for (const TDrawnLabel& l : DrawnLabels())
        if ((l.kind == 1 || l.kind == 2) && l.seat == 1)
            plateTop = std::min(plateTop, static_cast<double>(l.box[1]));
    ASSERT_LT(plateTop, kH) << "seat 1's name plate is drawn";
    double handTop = 1e9;
    for (int i = 1; i <= spi(1).anzahl; ++i)
        for (float u : {0.0f, 1.0f}) {
            double x = 0, y = 0;
            if (CardScreenPoint(1, i, u, 1.0f, x, y))
                handTop = std::min(handTop, y);
        }
    const TShellDialogIds& ids = ShellDialogIds();
    for (int k = 1; k <= q.answerCount; ++k) {
        const netpicture::Rect b = netpicture::ElementBox(app, ids.actionPanel, AnswerButton(q.answerCount, k));
        SCOPED_TRACE(q.texts[k] + " " + netpicture::Describe(b));
        EXPECT_GE(b.x0, 0);
        EXPECT_LE(b.x1, kW);
        EXPECT_LE(b.y1, plateTop) << "the button covers seat 1's name";
        EXPECT_LE(b.y1, handTop) << "the button covers seat 1's hand";
    }
}

// The hint to the ask comes up while the question is built, before its buttons have their places;
// once the buttons stand, the hint leaves every one of them free to click (it was moved off seat
// 2's hand onto the ask buttons of a three-seat table).
TEST_F(FamilyLooksGL, TheHintToTheAskLeavesEveryAskButtonFree) {
    // The hint keeps clear of the name plates the last drawn frame showed: every frame whose
    // picture changed is drawn.
    drawFrames = true;
    for (int seats : {3, 4, 6}) {
        SCOPED_TRACE(std::to_string(seats) + " seats");
        ASSERT_TRUE(Start(gtGoFish, seats));
        // Hints on, as a new player has them (the table's start reads the stored settings).
        const int32_t hints = env.showHints;
        env.showHints = 1;
        ASSERT_TRUE(RunToAsk());
        for (int i = 0; i < 20; ++i)
            Frame();
        const TShellDialogIds& ids = ShellDialogIds();
        const TQLXDialog* panel = app.Dialog(ShellDialogs().helpPanel);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->visible) << "no hint shows";
        const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
        const netpicture::Rect hint{panel->x * sx, panel->y * sy, (panel->x + panel->width) * sx,
                                    (panel->y + panel->height) * sy};
        const TPromptRecord& q = cg.gs.prompt;
        ASSERT_GE(q.answerCount, 1);
        for (int k = 1; k <= q.answerCount; ++k) {
            const netpicture::Rect b = netpicture::ElementBox(app, ids.actionPanel, AnswerButton(q.answerCount, k));
            EXPECT_FALSE(hint.Overlaps(b)) << "the hint " << netpicture::Describe(hint) << " covers " << q.texts[k]
                                           << " " << netpicture::Describe(b);
        }
        env.showHints = hints;
        CloseFamilyTable();
    }
}

// Hearts at the two window shapes: seat 1's hand and its name plate as the player sees them.
struct WindowSize {
    int w, h;
    bool lesson;  // the table as a lesson shows it
};
void PrintTo(const WindowSize& s, std::ostream* os) {
    *os << s.w << "x" << s.h << (s.lesson ? " lesson" : "");
}
// The table mirrors the cards lying on it. Go Fish's stock lies face down and mirrors its back:
// its blank stand-in faces showed as a whitish smear on the cloth before it.
TEST_F(FamilyLooksGL, GoFishsStockMirrorsNoWhiteOnTheCloth) {
    ASSERT_TRUE(Start(gtGoFish, 3));
    ASSERT_NE(RunToHumanPrompt(), 0);
    const TSpieler& stock = spi(11);
    ASSERT_GT(stock.anzahl, 5);
    // The picture first: the cards' places on the screen follow the camera it draws with.
    const std::vector<unsigned char> px = Pixels();
    Box c{1e9, 1e9, -1e9, -1e9};
    for (int i : {1, int(stock.anzahl)})
        for (float u : {0.0f, 1.0f})
            for (float v : {0.0f, 1.0f}) {
                double x = 0, y = 0;
                ASSERT_TRUE(CardScreenPoint(11, i, u, v, x, y));
                c = {std::min(c[0], x), std::min(c[1], y), std::max(c[2], x), std::max(c[3], y)};
            }
    // Before the stack's front edge, about as far as the stack is deep, the cloth shows its mirror
    // image. White paper lifts every colour channel there; the cloth and a red back leave one low.
    long sum = 0, count = 0;
    for (int y = static_cast<int>(c[3]) + 2; y <= static_cast<int>(c[3] + 0.7 * (c[3] - c[1])); ++y)
        for (int x = static_cast<int>((3 * c[0] + c[2]) / 4); x <= static_cast<int>((c[0] + 3 * c[2]) / 4); ++x) {
            if (x < 0 || x >= kW || y < 0 || y >= kH)
                continue;
            const size_t i = (static_cast<size_t>(kH - 1 - y) * kW + x) * 3;
            sum += std::min({px[i], px[i + 1], px[i + 2]});
            ++count;
        }
    ASSERT_GT(count, 100);
    if (const char* dir = std::getenv("FAMILY_SHOTS"))
        WriteFrameImage(std::string(dir) + "/gofish_stock_mirror_1280.png", kW, kH);
    EXPECT_LT(sum / count, 90) << "the cloth before the stock is whitish (" << c[0] << "," << c[1] << ")-(" << c[2]
                               << "," << c[3] << ")";
}

class HeartsHandLooksGL : public ::testing::TestWithParam<WindowSize> {
protected:
    HeartsHandLooksGL() : folder(true), app(true) {}
    void TearDown() override { CloseFamilyTable(); }
    // The frames leave the scene out: each look draws the table itself.
    void Frame() { UndrawnFrame(app, clock, 40); }
    void Settle() {
        for (int i = 0; i < 40; ++i)
            Frame();
    }
    // Seat 1 asked to pass, its hand at rest, the table seen from the side as the program starts.
    bool StartAtThePass() {
        TableServices().View = [] { return static_cast<int>(vwSide); };
        if (!OpenFamilyTable(app, W(), H(), gtHearts, 11))
            return false;
        for (int i = 0; i < 4000; ++i) {
            if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0 && i > 0) {
                if (GetParam().lesson) {
                    cg.gs.tutorial = 1;
                    SetupTableLayout(false);
                }
                Settle();
                return spi(1).anzahl == 13;
            }
            Frame();
        }
        return false;
    }
    int W() const { return GetParam().w; }
    int H() const { return GetParam().h; }
    std::vector<unsigned char> Pixels() {
        return DrawnTable(W(), H(), true, "FAMILY_SHOTS",
                          "hearts_hand_" + std::to_string(W()) + "_" + std::to_string(++shot));
    }
    // A card's outline on the screen: its four corners, drawn pulled towards its middle by `inset`
    // of its size (the rounded corners lie inside the square ones).
    static ScreenQuad Outline(int index, float inset) { return CardOutline(1, index, inset); }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
    int shot = 0;
};

// With every card of the hand raised, as a player choosing its pass may raise them, no card's
// outline reaches into the letters of seat 1's name plate.
TEST_P(HeartsHandLooksGL, RaisedCardsLeaveSeat1sNameReadable) {
    ASSERT_TRUE(StartAtThePass());
    for (int i = 1; i <= 13; ++i) {
        Selcard = i;
        aStatus = asWaiting;
        app.TableClick();
        Selcard = 0;
    }
    Settle();
    Pixels();
    const TDrawnLabel* plate = nullptr;
    for (const TDrawnLabel& l : DrawnLabels())
        if ((l.kind == 1 || l.kind == 2) && l.seat == 1)
            plate = &l;
    ASSERT_NE(plate, nullptr) << "seat 1's name plate is drawn";
    const float* t = plate->textBox;
    for (int i = 1; i <= 13; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        ASSERT_TRUE(spi(1).slot(i).bewegt && spi(1).slot(i).animart == 1) << "the card is raised";
        const auto q = Outline(i, 0);
        bool covers = false;
        for (double y = t[1]; y <= t[3] && !covers; y += 1)
            for (double x = t[0]; x <= t[2] && !covers; x += 1)
                covers = InsideQuad(q, x, y);
        EXPECT_FALSE(covers) << "the card reaches into the name's letters (" << t[0] << "," << t[1] << " - " << t[2]
                             << "," << t[3] << ")";
    }
}

// Every card of the hand shows wherever it lies on the screen: no part of the table, its wooden
// rim above all, is drawn over it. What changes when the hand is taken away is the hand.
TEST_P(HeartsHandLooksGL, Seat1sWholeHandLiesInFrontOfTheTable) {
    ASSERT_TRUE(StartAtThePass());
    const std::vector<unsigned char> with = Pixels();
    std::vector<std::array<float, 4>> labels;
    for (const TDrawnLabel& l : DrawnLabels())
        labels.push_back({l.box[0], l.box[1], l.box[2], l.box[3]});
    std::vector<ScreenQuad> outlines;
    for (int i = 1; i <= 13; ++i)
        outlines.push_back(Outline(i, 0.04f));
    const int count = spi(1).anzahl;
    spi(1).anzahl = 0;
    const std::vector<unsigned char> without = Pixels();
    spi(1).anzahl = count;
    // The hand's outer box spares the outlines' test for most of the window's pixels.
    Box hand{1e9, 1e9, -1e9, -1e9};
    for (const ScreenQuad& q : outlines)
        for (const auto& p : q)
            hand = {std::min(hand[0], p[0]), std::min(hand[1], p[1]), std::max(hand[2], p[0]), std::max(hand[3], p[1])};
    const THandShows shows = HandPixelsShown(
        with, without, W(), H(),
        [&](double x, double y) {
            if (x < hand[0] || x > hand[2] || y < hand[1] || y > hand[3])
                return false;
            for (const auto& q : outlines)
                if (InsideQuad(q, x, y))
                    return true;
            return false;
        },
        labels);
    ASSERT_GT(shows.inside, 20000) << "the hand lies on the screen";
    // A click on a card's visible top picks that card.
    for (int i = 1; i <= 13; ++i) {
        double x = 0, y = 0;
        ASSERT_TRUE(CardScreenPoint(1, i, i == 13 ? 0.5f : 0.1f, 0.2f, x, y));
        aStatus = asWaiting;
        EXPECT_EQ(PickCard(static_cast<int>(x), static_cast<int>(y)), i) << "a click at " << x << "," << y;
        Selcard = 0;
    }
    EXPECT_LT(shows.hidden, shows.inside / 200) << shows.hidden << " of " << shows.inside
                                                << " pixels of the hand do not show it, the lowest at y "
                                                << shows.lowestHidden;
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeartsHandLooksGL, ::testing::Values(WindowSize{1280, 720, false}, WindowSize{960, 720, false},
                                           WindowSize{1280, 720, true}, WindowSize{960, 720, true}),
                         [](const ::testing::TestParamInfo<WindowSize>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h) + (i.param.lesson ? "Lesson" : "");
                         });

}  // namespace
