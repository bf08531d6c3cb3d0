// What a player sees and clicks of a Rommé or Gin Rummy table in the real main form, at the window
// sizes the program is played at: the answer row clear of the hand and, with the sort buttons, on
// the screen, and a click on a hand card in front of the stock taking the hand card.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/k12.h"
#include "core/prompt.h"
#include "games/canasta/meldtable.h"
#include "games/canasta/romme.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

struct Case {
    int w, h;
    bool gin;
};
const Case kCases[] = {{960, 720, false}, {1280, 720, false}, {960, 720, true}, {1280, 720, true}};

// Rows (from the top, in pixels) where two pictures differ clearly: the first and the last, or -1.
void ChangedRows(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h, int& top,
                 int& bottom) {
    top = bottom = -1;
    for (int y = 0; y < h; ++y) {
        int n = 0;
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 60;
        }
        if (n >= 3) {
            const int fromTop = h - 1 - y;
            if (bottom < 0)
                bottom = fromTop;
            top = fromTop;
        }
    }
}

class RommeLooksGL : public ::testing::TestWithParam<Case> {
protected:
    RommeLooksGL() : folder(true), app(true) {}
    void SetUp() override {
        const Case c = GetParam();
        ASSERT_TRUE(OpenMainFormDisplay(app, c.w, c.h));
        // The window's size picks the picture format, as a resized window's does.
        app.ResizeHook();
        app.SetView(c.w, c.h);
        TableServices().View = [] { return static_cast<int>(vwSide); };
        for (int i = 0; i < 60; ++i)
            OpponentNames().names[i] = "Name" + std::to_string(i);
        InstallTableEngine();
        RegisterGames();
        InstantFlights = true;
        // The same deal in every run.
        FixedDeals(5);
        LoadSceneEnvironment(app, 1, 1);
        // The options' start button with two seats; seat 1 plays as the person at the table.
        const int type = c.gin ? gtGinRummy : gtRomme;
        const TGameDialogIds& ids = GameDialogs(type);
        const int d = ids.optionsDialog;
        ASSERT_GT(d, 0);
        if (!c.gin)
            app.SetTopIndex(d, ids.playerCountList, 1);
        cg.gameType = static_cast<uint8_t>(type);
        cg.gs.optionsGameType = static_cast<uint8_t>(type);
        app.OpenDialog(d);
        app.ClickElement(d, ids.startButton);
        ASSERT_EQ(cg.seatCount, 2);
        app.LayoutChanged();
        int code = RunToHumanPrompt();
        if (code == 78 && cg.gs.prompt.answerCount == 0) {
            // Rommé's draw asks no question: the player takes from the stock and is asked to meld.
            aStatus = asWaiting;
            Ziehcard = {kRommeStock, spi(kRommeStock).anzahl};
            Selcard = 0;
            app.Raise(evTableClick, evTableClick);
            code = RunToHumanPrompt();
        }
        ASSERT_GE(cg.gs.prompt.answerCount, 1) << "prompt " << code;
    }
    void TearDown() override {
        InstantFlights = false;
        SceneOptions() = TSceneOptions();
        TableServices() = TTableServices();
        cg.Reset();
        ClearTable();
    }

    // Frames of the real main loop until seat 1 owes a move; its prompt code.
    int RunToHumanPrompt() { return RunToSeatOnesPrompt(app, clock); }
    std::vector<unsigned char> Scene(const std::string& shot = "") {
        return DrawnTable(app.viewportWidth, app.viewportHeight, false, shot.empty() ? nullptr : "ROMME_SHOTS", shot);
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(RommeLooksGL, TheAnswerRowLeavesTheHandsCardsFreeAndTheButtonsStandOnTheScreen) {
    const int panel = ShellDialogIds().actionPanel;
    ASSERT_TRUE(ctlui::DialogVisible(panel));
    const int n = cg.gs.prompt.answerCount;
    ASSERT_GE(n, 1);
    // Where the hand lies: the rows that change when seat 1's cards are taken away.
    const std::vector<unsigned char> withHand = Scene();
    const int16_t held = spi(1).anzahl;
    ASSERT_GE(held, 10);
    spi(1).anzahl = 0;
    const std::vector<unsigned char> withoutHand = Scene();
    spi(1).anzahl = held;
    int handTop = 0, handBottom = 0;
    ChangedRows(withHand, withoutHand, app.viewportWidth, app.viewportHeight, handTop, handBottom);
    ASSERT_GT(handTop, 0);
    // The answer buttons' boxes in the 808 x 608 layout, which spans the window's height; a button
    // over the hand would stand over cards that rise under the pointer and take its clicks' aim.
    const TQLXDialog& d = *app.Dialog(panel);
    for (int k = 1; k <= n; ++k) {
        const TQLXElement& b = d.El(AnswerButton(n, k));
        ASSERT_TRUE(b.visible);
        const double bottom = (d.y + b.y + b.height) * static_cast<double>(app.viewportHeight) / 608;
        EXPECT_LT(bottom, handTop) << "answer " << k << " reaches row " << bottom << ", the hand starts at " << handTop;
        EXPECT_GE(d.x + b.x, 0) << "answer " << k << " starts left of the screen";
        EXPECT_LE(d.x + b.x + b.width, 808) << "answer " << k << " ends right of the screen";
    }
    // The sort buttons beside the table stand on the screen too.
    const TQLXDialog* sort = app.Dialog(ShellDialogs().rommeSortPanel);
    ASSERT_NE(sort, nullptr);
    int buttons = 0;
    for (int e = 1; e <= sort->elementCount; ++e) {
        const TQLXElement& el = sort->El(e);
        if (el.kind != ekImageButton)
            continue;
        ++buttons;
        EXPECT_GE(sort->x + el.x, 0) << "sort button " << e;
        EXPECT_LE(sort->x + el.x + el.width, 808) << "sort button " << e << " lies right of the screen";
        EXPECT_LE(sort->y + el.y + el.height, 608) << "sort button " << e;
    }
    EXPECT_EQ(buttons, 2);
    // The panel only carries the buttons: a box of its own would show beside them, empty.
    EXPECT_EQ(sort->width, 0);
}

TEST_P(RommeLooksGL, AClickOnAHandCardInFrontOfTheStockTakesTheHandCard) {
    // The first card's strip left of the second card, from its middle down to near its lower edge,
    // where the stock stands behind it.
    ASSERT_GT(spi(kRommeStock).anzahl, 0);
    Scene();
    int tried = 0;
    for (float v : {0.5f, 0.65f, 0.8f, 0.9f}) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(CardScreenPoint(1, 1, 0.0f, v, x0, y0));
        ASSERT_TRUE(CardScreenPoint(1, 2, 0.0f, v, x1, y1));
        const int x = static_cast<int>((x0 + x1) / 2), y = static_cast<int>((y0 + y1) / 2);
        if (x < 0 || y < 0 || x >= app.viewportWidth || y >= app.viewportHeight)
            continue;
        ++tried;
        aStatus = asWaiting;
        Ziehcard = TPileIndex();
        EXPECT_EQ(PickCard(x, y), 1) << "at " << x << "," << y << " (" << v << " down the card)";
        EXPECT_EQ(Ziehcard.pile, 0) << "at " << x << "," << y << " the pick names pile " << Ziehcard.pile;
    }
    EXPECT_GE(tried, 2);
}

// A Rommé table late in a hand: the other seat's groups fill the far rows, seat 1's the near ones.
class RommeMeldsGL : public RommeLooksGL {};

TEST_P(RommeMeldsGL, EveryGroupLiesWholeOnTheScreen) {
    TSpieler& meld = spi(kRommeMelds);
    meld.anzahl = 0;
    k12.Clear();
    // Runs of three to five cards, the way late hands look: sixteen groups of the other seats, four
    // of seat 1.
    auto lay = [&](int seat, int count, int suit, int firstRank) {
        cg.gs.akspieler = seat;
        const int group = k12.AddGroup(seat, count);
        for (int j = 0; j < count; ++j) {
            TCardSlot& c = meld.slot(++meld.anzahl);
            c.karte = makek(1 + (firstRank + j - 1) % 13, suit);
            c.gruppe = group;
            c.gruppenpos = j + 1;
            k12.groups[group].k(j + 1) = TKarte{c.karte.rank, c.karte.suit, static_cast<uint16_t>(meld.anzahl)};
        }
    };
    for (int g = 0; g < 16; ++g)
        lay(2, 3 + g % 3, 1 + g % 4, 1 + g);
    for (int g = 0; g < 4; ++g)
        lay(1, 3 + g % 3, 1 + g % 4, 2 + g);
    cg.gs.akspieler = 1;
    SetupTableLayout(false);
    InstantFlights = true;
    AnimateFrame();
    Scene("melds_" + std::to_string(app.viewportWidth));
    const int w = app.viewportWidth, h = app.viewportHeight;
    for (int i = 1; i <= meld.anzahl; ++i)
        for (float u : {0.0f, 1.0f})
            for (float v : {0.0f, 1.0f}) {
                double x = 0, y = 0;
                ASSERT_TRUE(CardScreenPoint(kRommeMelds, i, u, v, x, y));
                EXPECT_GE(x, 0) << "meld card " << i << " of group " << meld.slot(i).gruppe
                                << " starts left of the screen";
                EXPECT_LE(x, w) << "meld card " << i << " of group " << meld.slot(i).gruppe
                                << " ends right of the screen";
                EXPECT_GE(y, 0) << "meld card " << i << " of group " << meld.slot(i).gruppe << " above the screen";
                EXPECT_LE(y, h) << "meld card " << i;
            }
}

// The player's own name plate, the answer row and the discard pile share the space above the hand:
// none of them may stand on another, nor on the hand's cards when they are raised.
class RommeRowsGL : public RommeLooksGL {};

TEST_P(RommeRowsGL, PlateAnswersAndDiscardPileLeaveEachOtherAndTheRaisedHandFree) {
    using Box = ScreenBox;
    const int w = app.viewportWidth, h = app.viewportHeight;
    // The discard pile shows a card, as it does from the first turn on.
    TSpieler& discard = spi(kRommeDiscard);
    if (discard.anzahl == 0) {
        discard.anzahl = 1;
        discard.slot(1).karte = makek(rkKing, suHearts);
    }
    // Every hand card raised, as far as a selected card rises.
    TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i)
        LiftCard(hand.slot(i), 0, 1, i);
    for (int i = 0; i < 60; ++i)
        AnimateFrame();
    const std::vector<unsigned char> withHand = Scene();
    Box plate{};
    bool plateSeen = false;
    for (const TDrawnLabel& l : DrawnLabels())
        if (l.kind == 2 && l.seat == 1) {
            plate = {l.box[0], l.box[1], l.box[2], l.box[3]};
            plateSeen = true;
        }
    ASSERT_TRUE(plateSeen) << "no name plate of seat 1";
    const int16_t held = hand.anzahl;
    hand.anzahl = 0;
    const std::vector<unsigned char> withoutHand = Scene();
    hand.anzahl = held;
    int handTop = 0, handBottom = 0;
    ChangedRows(withHand, withoutHand, w, h, handTop, handBottom);
    ASSERT_GT(handTop, 0);

    const Box pile = CardScreenBox(kRommeDiscard, discard.anzahl);
    std::vector<Box> answers;
    const TQLXDialog& d = *app.Dialog(ShellDialogIds().actionPanel);
    const int n = cg.gs.prompt.answerCount;
    for (int k = 1; k <= n; ++k) {
        const TQLXElement& b = d.El(AnswerButton(n, k));
        answers.push_back({(d.x + b.x) * w / 808.0, (d.y + b.y) * h / 608.0, (d.x + b.x + b.width) * w / 808.0,
                           (d.y + b.y + b.height) * h / 608.0});
    }
    // Apart by a few pixels at least, so that neither seems to touch the other.
    const double gap = 4;
    auto apart = [&](const Box& a, const Box& b) {
        return a[2] + gap <= b[0] || b[2] + gap <= a[0] || a[3] + gap <= b[1] || b[3] + gap <= a[1];
    };
    auto show = [](const Box& b) {
        return "(" + std::to_string(int(b[0])) + "," + std::to_string(int(b[1])) + ")-(" + std::to_string(int(b[2])) +
               "," + std::to_string(int(b[3])) + ")";
    };
    EXPECT_LE(plate[3] + gap, handTop) << "plate " << show(plate) << ", raised hand from row " << handTop;
    EXPECT_TRUE(apart(plate, pile)) << "plate " << show(plate) << ", discard " << show(pile);
    for (const Box& a : answers) {
        EXPECT_TRUE(apart(a, plate)) << "answer " << show(a) << ", plate " << show(plate);
        EXPECT_TRUE(apart(a, pile)) << "answer " << show(a) << ", discard " << show(pile);
        EXPECT_LE(a[3] + gap, handTop) << "answer " << show(a) << ", raised hand from row " << handTop;
        EXPECT_GE(a[0], 0);
        EXPECT_LE(a[2], w);
    }
}

const Case kRowSizes[] = {{960, 720, false}, {800, 600, false}, {1280, 720, false},
                          {960, 720, true},  {800, 600, true},  {1280, 720, true}};
INSTANTIATE_TEST_SUITE_P(Sizes, RommeRowsGL, ::testing::ValuesIn(kRowSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + (info.param.gin ? "_gin" : "_romme");
});

const Case kRommeSizes[] = {{960, 720, false}, {1280, 720, false}};
INSTANTIATE_TEST_SUITE_P(Sizes, RommeMeldsGL, ::testing::ValuesIn(kRommeSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

INSTANTIATE_TEST_SUITE_P(Sizes, RommeLooksGL, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + (info.param.gin ? "_gin" : "_romme");
});

}  // namespace
