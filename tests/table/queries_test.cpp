/*
 * Checks the small questions put to the table: what the current game allows, how a pile is shown,
 * and how seats and screen sizes map to numbers. The game questions go to hooks kept per game type
 * in TableHooks and picked by cg.gameType; a game without a hook gets a fixed answer. Some global
 * state overrides the hooks, such as the draw pass and an interaction flag, so the tests install a
 * hook first and then show that its answer is passed over.
 */
#include <cmath>

#include "tabletest.h"

using TableQueries = TableTest;

TEST_F(TableQueries, SeatScreenSlotFollowsItsTable) {
    // Rows: seat count; columns: seats 2..6 (0 where the seat does not exist).
    const int table[5][5] = {
        {4, 0, 0, 0, 0},  // 2 seats
        {2, 6, 0, 0, 0},  // 3
        {2, 4, 6, 0, 0},  // 4
        {2, 3, 5, 6, 0},  // 5
        {2, 3, 4, 5, 6},  // 6
    };
    for (int n = 2; n <= 6; ++n) {
        SeatCount = n;
        // Row n - 2 and column seat - 2 hold the answer: seat 3 of 4 is table[2][1] = 4.
        for (int seat = 2; seat <= n; ++seat)
            EXPECT_EQ(SeatScreenSlot(seat), table[n - 2][seat - 2]) << n << "/" << seat;
    }
    // One seat is answered like two: seat 2 gets slot 4.
    SeatCount = 1;
    EXPECT_EQ(SeatScreenSlot(2), 4);
}

// The answers without a hook are hand face down, move allowed, card selectable and all cards
// clickable.
TEST_F(TableQueries, GamesWithoutHooksAnswerAsTheOthersColumn) {
    TCardSlot slot;
    for (int gt = 0; gt < kGameTypes; ++gt) {
        cg.gameType = static_cast<uint8_t>(gt);
        EXPECT_FALSE(GameHandFaceUp(1)) << gt;
        EXPECT_TRUE(GameMoveAllowed(makek(1, 1), 12, 0)) << gt;
        EXPECT_TRUE(GameCardSelectable(slot)) << gt;
        EXPECT_TRUE(GameAllCardsClickable()) << gt;
    }
}

TEST_F(TableQueries, QuestionsGoToTheCurrentGamesHooks) {
    int askedSeat = 0;
    // Several hooks in these tests capture a local by reference and may be called only while that
    // test runs.
    TableHooks(gtRomme).HandFaceUp = [&askedSeat](int seat) {
        askedSeat = seat;
        return true;
    };
    TableHooks(gtRomme).CardSelectable = [](const TCardSlot& s) { return s.karte.rank == rkAce; };
    TableHooks(gtRomme).MoveAllowed = [](TKarte, int pile, int) { return pile == 12; };
    TableHooks(gtMauMau).AllCardsClickable = [] { return false; };

    cg.gameType = gtRomme;
    EXPECT_TRUE(GameHandFaceUp(3));
    EXPECT_EQ(askedSeat, 3);
    TCardSlot ace, seven;
    ace.karte = makek(rkAce, suClubs);
    seven.karte = makek(rkSeven, suClubs);
    EXPECT_TRUE(GameCardSelectable(ace));
    EXPECT_FALSE(GameCardSelectable(seven));
    EXPECT_FALSE(GameMoveAllowed(ace.karte, 13, 0));
    // Gin Rummy answers as Rommé.
    cg.gameType = gtGinRummy;
    EXPECT_TRUE(GameHandFaceUp(2));
    EXPECT_FALSE(GameCardSelectable(seven));
    // The core's card tools ask the same question.
    EXPECT_FALSE(CardSelectable(seven));
    // Canasta has no hook here and falls back to the fixed answer, so the hook set for gtRomme
    // does not leak into other games.
    cg.gameType = gtCanasta;
    EXPECT_FALSE(GameHandFaceUp(2));
    cg.gameType = gtMauMau;
    EXPECT_FALSE(GameAllCardsClickable());
}

TEST_F(TableQueries, ShadowPassShowsEveryHandFaceDown) {
    TableHooks(gtPoker).HandFaceUp = [](int) { return true; };
    cg.gameType = gtPoker;
    EXPECT_TRUE(GameHandFaceUp(1));
    // From here the hook still says true for every seat, but the pass decides before it.
    DrawPass = kShadowVolumePass;
    for (int seat = 1; seat <= 6; ++seat)
        EXPECT_FALSE(GameHandFaceUp(seat));
}

TEST_F(TableQueries, WithoutTheMoveCheckNothingMovesButEverythingIsClickable) {
    TableHooks(gtMauMau).AllCardsClickable = [] { return false; };
    cg.gameType = gtMauMau;
    // Turning this entry off reverses the hook: it says false, and the answer is true. Moves and
    // selection, allowed without a hook, are now refused.
    cg.gs.table.interaction[2] = 0;
    TCardSlot slot;
    EXPECT_FALSE(GameMoveAllowed(makek(1, 1), 12, 0));
    EXPECT_FALSE(GameCardSelectable(slot));
    EXPECT_TRUE(GameAllCardsClickable());
}

TEST_F(TableQueries, CardElementIdReadsTheLastEntryBeyondIt) {
    for (int i = 0; i <= 54; ++i)
        cg.gs.table.elementIds[i] = 1000 + i;
    EXPECT_EQ(CardElementId(0), 1000);
    EXPECT_EQ(CardElementId(3), 1003);
    EXPECT_EQ(CardElementId(54), 1054);
    // Numbers past 54 are clamped to the last entry, while a negative one throws.
    EXPECT_EQ(CardElementId(60), 1054);
    EXPECT_THROW(CardElementId(-1), ERangeError);
}

TEST_F(TableQueries, StackPiles) {
    UseGameLayouts();
    for (int gt = 0; gt < kGameTypes; ++gt) {
        cg.gameType = static_cast<uint8_t>(gt);
        const bool trickStacks = gt == gtDoppelkopf || gt == gtSchafkopf || gt == gtJass || gt == gtHearts;
        EXPECT_TRUE(IsStackPile(11)) << gt;
        EXPECT_FALSE(IsStackPile(12)) << gt;
        // Piles 7 to 10 are stacks only in the four games named above; pile 11 is one in every
        // game and pile 12 in none.
        for (int p = 7; p <= 10; ++p)
            EXPECT_EQ(IsStackPile(p), trickStacks) << gt << "/" << p;
    }
}

TEST_F(TableQueries, MeldDisplayRule) {
    UseGameLayouts();
    int hide = 2;
    bool layOn = false;
    // Both hooks read the locals by reference, so assigning hide or layOn later changes the answer
    // without registering again.
    TableServices().HideStyle = [&hide] { return hide; };
    TableHooks(gtRomme).LayOnRule = [&layOn] { return layOn; };
    cg.gameType = gtCanasta;
    EXPECT_TRUE(MeldDisplayRule(12));
    hide = 1;
    EXPECT_FALSE(MeldDisplayRule(12));

    cg.gameType = gtRomme;
    hide = 2;
    EXPECT_TRUE(MeldDisplayRule(12));
    layOn = true;
    EXPECT_FALSE(MeldDisplayRule(12));
    // The settings pile up from here, with layOn still true, so the order of these steps matters:
    // substate 6 lets pile 1 through but not yet pile 12.
    cg.gs.table.subState = 6;
    EXPECT_TRUE(MeldDisplayRule(1));
    EXPECT_FALSE(MeldDisplayRule(12));
    // Entries 1 and 3 together turn pile 12 on, and adding entry 2 turns it off again.
    cg.gs.table.rommeDisplay[1] = 1;
    cg.gs.table.rommeDisplay[3] = 1;
    EXPECT_TRUE(MeldDisplayRule(12));
    cg.gs.table.rommeDisplay[2] = 1;
    EXPECT_FALSE(MeldDisplayRule(12));
    cg.gameType = gtGinRummy;
    EXPECT_TRUE(MeldDisplayRule(1));
}

TEST_F(TableQueries, AspectHelpers) {
    // The limit lies between this value and 1.35, so a 4:3 screen, 1.3333, is not wide.
    aspect = 1.3433333;
    EXPECT_FALSE(IsWideAspect());
    aspect = 1.35;
    EXPECT_TRUE(IsWideAspect());
    // These two helpers follow aspectClass and not aspect. Classes 4 and 5 answer as class 1, and
    // class 3 as class 0.
    const struct {
        int aspectClass;
        float shift, scale;
    } cases[] = {{0, 0, 1}, {1, -1, 1.08f}, {2, -2, 1.16f}, {3, 0, 1}, {4, -1, 1.08f}, {5, -1, 1.08f}};
    for (const auto& c : cases) {
        aspectClass = c.aspectClass;
        EXPECT_FLOAT_EQ(WideAspectShift(), c.shift) << c.aspectClass;
        EXPECT_FLOAT_EQ(WideAspectScale(), c.scale) << c.aspectClass;
    }
}

TEST_F(TableQueries, TableScale) {
    UseGameLayouts();
    aspect = 4.0 / 3.0;
    cg.gameType = gtCanasta;
    EXPECT_FLOAT_EQ(TableScale(true), 1.0f);
    view = vwSide;
    EXPECT_FLOAT_EQ(TableScale(false), 1.1f);
    view = vwTop;
    cg.gs.tutorial = 1;
    // 1.28 * 0.945 is about 1.21; the tutorial flag is cleared right after, as it would change the
    // later figures.
    EXPECT_FLOAT_EQ(TableScale(false), 1.28f * 0.945f);
    cg.gs.tutorial = 0;
    view = vwNormal;
    cg.gameType = gtBlackjack;
    EXPECT_FLOAT_EQ(TableScale(false), 1.12f);
    EXPECT_FLOAT_EQ(TableScale(true), 1.12f * 1.04f);
    aspect = 16.0 / 9.0;
    // 1.2544 is 1.12 * 1.12.
    EXPECT_FLOAT_EQ(TableScale(false), 1.2544f);
}

TEST_F(TableQueries, MatrixHelpers) {
    // A rotation of 30 degrees about z, column by column, with a translation that must not count.
    const double a = 30 * 3.14159265358979323846 / 180;
    const double m[16] = {std::cos(a), std::sin(a), 0, 0, -std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    double v[3];
    MatrixTimesVector(m, v, 1, 0, 2);
    // The result is about (0.866, 0.5, 2). Had the translation counted, x would be 5.866.
    EXPECT_NEAR(v[0], std::cos(a), 1e-12);
    EXPECT_NEAR(v[1], std::sin(a), 1e-12);
    EXPECT_NEAR(v[2], 2, 1e-12);

    double inv[16];
    // The filler shows which elements the inversion writes: only the nine of the 3 x 3 block,
    // while the other seven must still be 42.
    for (double& x : inv)
        x = 42;
    InvertRotationMatrix(m, inv);
    double back[3];
    MatrixTimesVector(inv, back, v[0], v[1], v[2]);
    EXPECT_NEAR(back[0], 1, 1e-12);
    EXPECT_NEAR(back[1], 0, 1e-12);
    EXPECT_NEAR(back[2], 2, 1e-12);
    for (int i : {3, 7, 11, 12, 13, 14, 15})
        EXPECT_EQ(inv[i], 42) << i;

    // A scaled, sheared block is inverted too, not merely transposed.
    const double s[16] = {2, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1};
    InvertRotationMatrix(s, inv);
    // Gives (4, 8, 1.5). A mere transpose would turn that into x = 8 instead of 1.
    MatrixTimesVector(s, v, 1, 2, 3);
    MatrixTimesVector(inv, back, v[0], v[1], v[2]);
    EXPECT_NEAR(back[0], 1, 1e-12);
    EXPECT_NEAR(back[1], 2, 1e-12);
    EXPECT_NEAR(back[2], 3, 1e-12);
}
