// Where the table's piles lie as a player sees them, drawn offscreen in the real main form: every
// card of the seats' piles inside the window, at the window sizes the program is played at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/controller.h"
#include "games/canasta/romme.h"
#include "games/family/oldmaid.h"
#include "games/family/war.h"
#include "games/games.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "core/k12.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

struct PileCase {
    const char* game;
    int gameType, seats, w, h, view;
};

std::string Describe(const ScreenBox& b) {
    return "(" + std::to_string(int(b[0])) + "," + std::to_string(int(b[1])) + ")-(" + std::to_string(int(b[2])) + "," +
           std::to_string(int(b[3])) + ")";
}

// The real main form with a family or rummy table opened per case; closed again after each test.
template <typename Case>
class FamilyTableGL : public ::testing::TestWithParam<Case> {
protected:
    FamilyTableGL() : folder(true), app(true) {}
    void TearDown() override { CloseFamilyTable(); }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

class SeatPilesGL : public FamilyTableGL<PileCase> {};

// Each seat's pile holding a full round's cards (Hearts' won tricks, Old Maid's laid pairs) lies
// whole inside a 4:3 window, the narrowest the program is played at: the last seat's pile at the
// table's right end was cut by the window's edge.
TEST_P(SeatPilesGL, EverySeatsPileLiesInsideTheWindow) {
    const PileCase c = GetParam();
    ASSERT_TRUE(OpenFamilyTable(app, c.w, c.h, c.gameType, 7, c.seats));
    ASSERT_EQ(cg.seatCount, c.seats);
    ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
    const int view = c.view;
    TableServices().View = [view] { return view; };
    app.LayoutChanged();
    const int seats = cg.seatCount;
    const int first = c.gameType == gtHearts ? 7 : OldMaidDiscardPile(1);
    for (int s = 0; s < seats; ++s) {
        TSpieler& p = spi(first + s);
        const int n = c.gameType == gtHearts ? 13 : 12;
        for (int i = p.anzahl + 1; i <= n; ++i)
            p.slot(i).karte = spi(11).slot(1).karte;
        p.anzahl = n;
    }
    DrawnTable(c.w, c.h, false, "LOOKS_SHOTS",
               std::string(c.game) + "_piles_" + std::to_string(c.w) + "_" + std::to_string(c.seats) + "_" +
                   std::to_string(view));
    for (int s = 0; s < seats; ++s) {
        const int pile = first + s;
        for (int i = 1; i <= spi(pile).anzahl; ++i) {
            const ScreenBox b = CardScreenBox(pile, i);
            const std::string what =
                "card " + std::to_string(i) + " of seat " + std::to_string(s + 1) + "'s pile " + Describe(b);
            EXPECT_GE(b[0], 0) << what;
            EXPECT_GE(b[1], 0) << what;
            EXPECT_LE(b[2], c.w) << what;
            EXPECT_LE(b[3], c.h) << what;
        }
    }
}

const PileCase kPileCases[] = {
    {"hearts", gtHearts, 4, 960, 720, vwSide},     {"hearts", gtHearts, 4, 960, 720, vwNormal},
    {"oldmaid", gtOldMaid, 3, 960, 720, vwSide},   {"oldmaid", gtOldMaid, 4, 960, 720, vwSide},
    {"oldmaid", gtOldMaid, 5, 960, 720, vwNormal}, {"oldmaid", gtOldMaid, 6, 960, 720, vwSide},
};

INSTANTIATE_TEST_SUITE_P(Games, SeatPilesGL, ::testing::ValuesIn(kPileCases), [](const auto& info) {
    const PileCase& c = info.param;
    return std::string(c.game) + std::to_string(c.seats) + "_" + std::to_string(c.w) + "x" + std::to_string(c.h) +
           "_view" + std::to_string(c.view);
});

struct WarSize {
    int w, h;
};

class WarRowsGL : public FamilyTableGL<WarSize> {};

// The cards of a war as a player sees them in each of the table's views: every card turned face up
// shows its face large enough and tall enough on the screen to be read. Laid flat at the far middle
// of the table the turned cards were seen nearly edge-on, small and blurred.
TEST_P(WarRowsGL, TheTurnedCardsOfAWarAreReadableInEveryView) {
    const WarSize size = GetParam();
    ASSERT_TRUE(OpenFamilyTable(app, size.w, size.h, gtWar, 7));
    ASSERT_EQ(RunToSeatOnesPrompt(app, clock), kWarPromptTurn);
    // Two wars in a row laid from the hands as the game lays them: the first card of each turn face
    // up, the three between face down.
    for (int s = 1; s <= 2; ++s) {
        TSpieler& hand = spi(s);
        TSpieler& battle = spi(s + 14);
        for (int j = 1; j <= 9 && hand.anzahl > 1; ++j) {
            battle.slot(++battle.anzahl).karte = hand.slot(hand.anzahl).karte;
            --hand.anzahl;
            if (j % 4 == 1)
                WarTableLayout(s + 14, j);
        }
    }
    for (int view : {int(vwSide), int(vwNormal), int(vwTop)}) {
        SCOPED_TRACE("view " + std::to_string(view));
        TableServices().View = [view] { return view; };
        app.LayoutChanged();
        WarTableLayout(0, 0);
        DrawnTable(size.w, size.h, false, "LOOKS_SHOTS",
                   "war_rows_" + std::to_string(size.w) + "_" + std::to_string(view));
        int turned = 0;
        for (int pile : {15, 16}) {
            ASSERT_EQ(spi(pile).anzahl, 9);
            for (int j = 1; j <= 9; j += 4) {
                ASSERT_TRUE(WarCardVisible(pile, j));
                ++turned;
                double x[4], y[4];
                ASSERT_TRUE(CardScreenPoint(pile, j, 0.5f, 0.0f, x[0], y[0]));
                ASSERT_TRUE(CardScreenPoint(pile, j, 0.5f, 1.0f, x[1], y[1]));
                ASSERT_TRUE(CardScreenPoint(pile, j, 0.0f, 0.5f, x[2], y[2]));
                ASSERT_TRUE(CardScreenPoint(pile, j, 1.0f, 0.5f, x[3], y[3]));
                const double tall = std::hypot(x[1] - x[0], y[1] - y[0]);
                const double wide = std::hypot(x[3] - x[2], y[3] - y[2]);
                const std::string what = "card " + std::to_string(j) + " of pile " + std::to_string(pile) +
                                         ": " + std::to_string(int(wide)) + " x " + std::to_string(int(tall));
                // A card is about 1.4 times as tall as it is wide; seen from the player's seat its
                // face keeps most of that (edge-on it showed half as tall as wide), and it stands at
                // least 15 hundredths of the window's height.
                EXPECT_GE(tall, 0.9 * wide) << what;
                EXPECT_GE(tall, 0.15 * size.h) << what;
            }
        }
        EXPECT_EQ(turned, 6);
    }
}

const WarSize kWarSizes[] = {{960, 720}, {1280, 720}};
INSTANTIATE_TEST_SUITE_P(Sizes, WarRowsGL, ::testing::ValuesIn(kWarSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

// --- Zurizud's melds at a round's end -----------------------------------------------------------

bool Overlap(const float a[4], const ScreenBox& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}
bool Overlap(const float a[4], const float b[4]) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

// About the most meld groups a round leaves on each side: twelve of seat 1 in the near rows, sixteen
// of the three other seats in the far rows, each of those with its owner number; the long ones
// canastas (a canasta is one stack), the others three to six cards wide.
void LayFullMeldPiles() {
    TSpieler& meld = spi(12);
    meld.anzahl = 0;
    k12.Clear();
    static const int sizes[16] = {6, 3, 8, 5, 4, 3, 7, 6, 3, 5, 4, 9, 3, 6, 4, 3};
    for (int side = 0; side < 2; ++side)
        for (int g = 0; g < (side == 0 ? 12 : 16); ++g) {
            const int owner = side == 0 ? 1 : 2 + g % 3;
            const int count = sizes[(g + 5 * side) % 16];
            const int rank = 1 + g % 13;
            cg.gs.akspieler = owner;
            const int group = k12.AddGroup(owner, count);
            for (int j = 1; j <= count; ++j) {
                TCardSlot& s = meld.slot(++meld.anzahl);
                s.karte = makek(j == 2 && count > 3 ? rkTwo : rank, 1 + j % 4);
                s.gruppe = group;
                s.gruppenpos = j;
                k12.groups[group].k(j) = TKarte{s.karte.rank, s.karte.suit, static_cast<uint16_t>(meld.anzahl)};
            }
        }
    cg.gs.akspieler = 1;
}

// Whether group h lies in front of group g: in a nearer row, or further right in the same row.
bool InFront(int h, int g) {
    TK12GroupPos a, b;
    k12.GroupPosition(h, false, a, 0);
    k12.GroupPosition(g, false, b, 0);
    return a.z > b.z + 1 || (a.z >= b.z - 1 && a.x > b.x);
}

class RoundEndMeldsGL : public ::testing::TestWithParam<WarSize> {
protected:
    RoundEndMeldsGL() : folder(true), app(true) {}
    void TearDown() override { CloseZurizudTable(); }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

// At a round's end every meld lies on the screen, off the other seats' hands, and no group's cards
// cover the owner number of another group: the far rows lay four deep over each other, over the
// opponents' hands and over the numbers of the row behind.
TEST_P(RoundEndMeldsGL, NoMeldCoversAnOwnerNumberOrAHand) {
    const WarSize size = GetParam();
    const bool narrow = size.w * 3 == size.h * 4;
    if (!narrow)
        app.aspectMode = 4;
    ASSERT_TRUE(OpenZurizudTable(app, size.w, size.h, 4));
    // The discard pile's cards lie a few units apart at random: the same places in every run.
    SeedRandom(7);
    SetupMidGameTable();
    LayFullMeldPiles();
    SeatLabelHooks().ShowPlates = [] { return 1; };
    app.LayoutChanged();
    SetupTableLayout(false);
    DrawnTable(size.w, size.h, false, "LOOKS_SHOTS", "roundend_melds_" + std::to_string(size.w));
    const std::vector<TDrawnMeldCard> cards = DrawnMeldCards();
    ASSERT_EQ(static_cast<int>(cards.size()), spi(12).anzahl);
    std::vector<std::pair<std::string, ScreenBox>> hands;
    for (int seat = 2; seat <= 4; ++seat)
        for (int i = 1; i <= spi(seat).anzahl; ++i)
            hands.emplace_back("card " + std::to_string(i) + " of seat " + std::to_string(seat) + "'s hand",
                               CardScreenBox(seat, i));
    for (const TDrawnMeldCard& c : cards) {
        const int g = spi(12).slot(c.index).gruppe;
        const std::string what = "meld card " + std::to_string(c.index) + " of group " + std::to_string(g);
        EXPECT_GE(c.box[0], 0) << what;
        EXPECT_GE(c.box[1], 0) << what;
        EXPECT_LE(c.box[2], size.w) << what;
        EXPECT_LE(c.box[3], size.h) << what;
        for (const auto& [hand, box] : hands)
            EXPECT_FALSE(Overlap(c.box, box)) << what << " over " << hand;
    }
    // In a 4:3 window the discard pile's cards lie below the near melds, however the pile's cards lie
    // askew: the player clicks its top card and reads the melds around it.
    for (uint32_t seed = 1; narrow && seed <= 8; ++seed) {
        SeedRandom(seed);
        SetupTableLayout(false);
        for (const TDrawnMeldCard& c : cards)
            for (int i = 1; i <= spi(13).anzahl; ++i)
                EXPECT_FALSE(Overlap(c.box, CardScreenBox(13, i)))
                    << "meld card " << c.index << " and card " << i << " of the discard pile (seed " << seed << ")";
    }
    int badges = 0;
    for (const TDrawnLabel& b : DrawnMeldBadges()) {
        ++badges;
        for (const TDrawnMeldCard& c : cards) {
            const int h = spi(12).slot(c.index).gruppe;
            if (h != b.group && InFront(h, b.group)) {
                EXPECT_FALSE(Overlap(b.box, c.box))
                    << "owner number of group " << b.group << " under meld card " << c.index << " of group " << h;
            }
        }
    }
    EXPECT_EQ(badges, 16);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundEndMeldsGL, ::testing::ValuesIn(kWarSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

// --- Rommé's and Gin Rummy's stock beside the player's hand --------------------------------------

struct StockCase {
    const char* game;
    int gameType, fullHand, w, h, view;
};

class StockBesideHandGL : public FamilyTableGL<StockCase> {};

// The stock as tall as a hand's deal leaves it lies inside the window and clear of every card of the
// player's hand at its fullest (Gin Rummy's eleven cards, Rommé's fourteen after a draw), with every
// card raised as a selected card rises, too: the stock stood on the leftmost hand cards, which the
// player reads and clicks, and ran past the window's lower edge.
TEST_P(StockBesideHandGL, TheStockMissesEveryCardOfTheFullHand) {
    const StockCase c = GetParam();
    ASSERT_TRUE(OpenFamilyTable(app, c.w, c.h, c.gameType, 11, c.gameType == gtRomme ? 2 : 0, true));
    ASSERT_EQ(cg.seatCount, 2);
    ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
    const int view = c.view;
    TableServices().View = [view] { return view; };
    // The hand at its fullest, filled from the stock's top.
    TSpieler& hand = spi(1);
    TSpieler& stock = spi(kRommeStock);
    while (hand.anzahl < c.fullHand && stock.anzahl > 1)
        hand.slot(++hand.anzahl).karte = stock.slot(stock.anzahl--).karte;
    ASSERT_EQ(hand.anzahl, c.fullHand);
    ASSERT_GE(stock.anzahl, 20);
    app.LayoutChanged();
    SetupTableLayout(false);
    // The hands glide to their places in the view.
    for (int i = 0; i < 50; ++i)
        UndrawnFrame(app, clock, 40);
    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "hand raised" : "hand at rest");
        if (raised) {
            for (int i = 1; i <= hand.anzahl; ++i)
                LiftCard(hand.slot(i), 0, 1, i);
            for (int i = 0; i < 60; ++i)
                AnimateFrame();
        }
        DrawnTable(c.w, c.h, false, "LOOKS_SHOTS",
                   std::string(c.game) + "_stock_" + std::to_string(c.w) + "_" + std::to_string(view) +
                       (raised ? "_raised" : ""));
        ScreenBox pile{1e9, 1e9, -1e9, -1e9};
        for (int i = 1; i <= stock.anzahl; ++i) {
            const ScreenBox b = CardScreenBox(kRommeStock, i);
            pile = {std::min(pile[0], b[0]), std::min(pile[1], b[1]), std::max(pile[2], b[2]), std::max(pile[3], b[3])};
        }
        EXPECT_GE(pile[0], 0) << "stock " << BoxText(pile);
        EXPECT_GE(pile[1], 0) << "stock " << BoxText(pile);
        EXPECT_LE(pile[2], c.w) << "stock " << BoxText(pile);
        EXPECT_LE(pile[3], c.h) << "stock " << BoxText(pile);
        for (int i = 1; i <= hand.anzahl; ++i) {
            const ScreenBox b = CardScreenBox(1, i);
            EXPECT_TRUE(BoxesApart(pile, b)) << "stock " << BoxText(pile) << ", hand card " << i << " " << BoxText(b);
        }
    }
}

const StockCase kStockCases[] = {
    {"ginrummy", gtGinRummy, 11, 1280, 720, vwSide}, {"ginrummy", gtGinRummy, 11, 960, 720, vwSide},
    {"ginrummy", gtGinRummy, 11, 1280, 720, vwTop},  {"ginrummy", gtGinRummy, 11, 960, 720, vwTop},
    {"romme", gtRomme, 14, 1280, 720, vwSide},       {"romme", gtRomme, 14, 960, 720, vwSide},
    {"romme", gtRomme, 14, 1280, 720, vwTop},        {"romme", gtRomme, 14, 960, 720, vwTop},
    {"romme", gtRomme, 14, 1152, 720, vwSide},       {"romme", gtRomme, 14, 1100, 720, vwSide},
};

INSTANTIATE_TEST_SUITE_P(Games, StockBesideHandGL, ::testing::ValuesIn(kStockCases), [](const auto& info) {
    const StockCase& c = info.param;
    return std::string(c.game) + "_" + std::to_string(c.w) + "x" + std::to_string(c.h) + "_view" +
           std::to_string(c.view);
});

}  // namespace
