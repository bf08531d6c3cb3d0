// The table layout Schnapsen gives its piles, the places of the trick cards, the hooks the card
// table asks, and the stored form of Schnapsen's state.
#include "games/trick/schnapsen.h"
#include "table/glu_draw.h"
#include "tests/schnapsen/snptest.h"

namespace {

// Calls Schnapsen's layout, hook and state-storage functions directly, without dealing a game, and
// compares what they leave in the shared pile records and in the state record. The fixture resets
// Schnapsen before and after a test, because piles and state are global and outlive it. The layout
// tests hand in start values that the functions must overwrite or shift. The storage tests encode
// one filled state, decode it again, and then damage single bytes to see the decoder refuse them.
class Layout : public ::testing::Test {
protected:
    Layout() { ResetSchnapsen(); }
    ~Layout() override { ResetSchnapsen(); }
};

TEST_F(Layout, TableLayoutMovesTheTrickPilesTalonAndTrumpCard) {
    // The anchors start as 10, 20 up to 60, so a result can be told from its start value: the 30
    // expected at index 2 of pile 8 equals it, the 280 of pile 7 does not.
    for (int p : {7, 8, kSnpTalon})
        for (int k = 0; k < 6; ++k)
            TablePile(p).anker[k] = 10.0f * (k + 1);
    TSpieler& trump = TablePile(kSnpTrump);
    trump.anzahl = 1;
    trump.slot(1).karte = makek(rkAce, suHearts);
    // A turned card, so the zero expected for rot[0] shows that the layout resets the rotation.
    trump.slot(1).rot[0] = 180;
    SchnapsenTableLayout();

    const float* won1 = TablePile(7).anker;
    EXPECT_FLOAT_EQ(won1[0], 1310);
    EXPECT_FLOAT_EQ(won1[1], 20);
    EXPECT_FLOAT_EQ(won1[2], 280);
    EXPECT_FLOAT_EQ(won1[5], 195);
    const float* won2 = TablePile(8).anker;
    EXPECT_FLOAT_EQ(won2[0], 710);
    EXPECT_FLOAT_EQ(won2[2], 30);
    EXPECT_FLOAT_EQ(won2[5], 0);
    const float* talon = TablePile(kSnpTalon).anker;
    EXPECT_FLOAT_EQ(talon[0], 60);
    EXPECT_FLOAT_EQ(talon[2], -520);
    const float expected[6] = {170, 274, -500, -80, -6, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(trump.anker[k], expected[k]) << k;
    // The loop covers the empty slots too, although the pile holds one card. Offsets and turn may
    // lie within a range, but the height is exact: slot 1 gives 1, slot 2 gives 3.
    for (int i = 1; i <= kPileSlots; ++i) {
        const TCardSlot& s = trump.slot(i);
        EXPECT_GE(s.pos[0], -10);
        EXPECT_LE(s.pos[0], 9);
        EXPECT_GE(s.pos[1], -10);
        EXPECT_LE(s.pos[1], 9);
        EXPECT_FLOAT_EQ(s.pos[2], 2.0f * i - 1);
        EXPECT_FLOAT_EQ(s.rot[0], 0);
        EXPECT_FLOAT_EQ(s.rot[1], 0);
        EXPECT_GE(s.rot[2], 95);
        EXPECT_LE(s.rot[2], 114);
    }
    EXPECT_TRUE(ksame(trump.slot(1).karte, makek(rkAce, suHearts))) << "the card stays";
}

TEST_F(Layout, TrickCardsLieLeftAndRightFaceUp) {
    TPlacement p;
    p.rot[0] = 180;
    p.rot[2] = 33;
    p.pos[2] = -97;  // the stacked-trick height the table gives
    SchnapsenPileLayout(1, 1, p);
    EXPECT_FLOAT_EQ(p.pos[0], -40);
    EXPECT_FLOAT_EQ(p.rot[0], 0);
    EXPECT_FLOAT_EQ(p.rot[2], 0);
    const float first = p.pos[2];
    EXPECT_GE(first, -85) << "the led card lies inside the table top";
    TPlacement q;
    // The same start height as for the first card, so a greater result comes from the call and
    // puts the second card on top.
    q.pos[2] = -97;
    SchnapsenPileLayout(2, 2, q);
    EXPECT_FLOAT_EQ(q.pos[0], 40);
    EXPECT_GT(q.pos[2], first);
}

TEST_F(Layout, TheTableAsksSchnapsenThroughItsHooks) {
    schnapsen::Register();
    cg.gameType = gtSchnapsen;
    SchnapsenSt().marriagePoints[1] = 20;
    const TTableHooks& table = CurrentTableHooks();
    // Stops the test if a hook is missing, since CardShownOpen is called through the table below.
    ASSERT_TRUE(table.TrickPointsText && table.CardShownOpen);
    // Pile 8 belongs to seat 2, index 1 of marriagePoints. Without a won trick the 20 stands in
    // brackets.
    EXPECT_EQ(GameTrickPointsText(8), "(20)");
    SchnapsenSt().shownCard2 = 3;
    EXPECT_TRUE(table.CardShownOpen(2, 3));
    EXPECT_FALSE(table.CardShownOpen(1, 3));
    // The one Register call has to serve Sechsundsechzig as well.
    EXPECT_TRUE(GameEntries(gtSechsundsechzig).FrameStep != nullptr);
    EXPECT_TRUE(TableHooks(gtSchnapsen).TrickPlacement != nullptr);
    EXPECT_EQ(GameResultHooks(gtSchnapsen).LossMarks(1), 0);
}

// Paired entries differ (3 and 5, 41 and 66, 12 and 30), so swapped fields would show in the
// bytes. The values must stay within what the decoder accepts, or the round trip fails.
SchnapsenState Unusual() {
    SchnapsenState s;
    s.bummerlLimit = kSnpNoLimitBummerl;
    s.pointsPerBummerl = 11;
    s.closingAllowed = 0;
    s.exchangeAllowed = 1;
    s.bummerl[0] = 3;
    s.bummerl[1] = 5;
    s.total[0] = 41;
    s.total[1] = 66;
    s.atClosing[0] = 12;
    s.atClosing[1] = 30;
    s.closer = 2;
    s.marriagePoints[0] = 60;
    s.marriagePoints[1] = 20;
    s.playDirection = 2;
    s.variant = 1;
    s.trumpSuit = 4;
    s.strict = 1;
    s.closed = 1;
    s.hintBusy = 0;
    s.partnerIndex = 4;
    s.lastTrickWinner = 1;
    s.shownCard1 = 2;
    s.shownCard2 = 5;
    s.lookAheadSeat = 108;
    s.lookAheadCard = 3;
    s.turnState = tsCollect;
    s.announceStep = 7;
    return s;
}

TEST_F(Layout, StoredStateRoundTrip) {
    const SchnapsenState s = Unusual();
    const std::string bytes = EncodeSchnapsenState(s);
    ASSERT_EQ(bytes.size(), kSchnapsenStateBytes);
    // Little-endian fields at fixed offsets: the Bummerl limit first, the turn state at 82.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 200);
    EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 11);
    EXPECT_EQ(static_cast<uint8_t>(bytes[14]), 5);
    EXPECT_EQ(static_cast<uint8_t>(bytes[82]), tsCollect);
    EXPECT_EQ(static_cast<uint8_t>(bytes[83]), 7);
    SchnapsenState back;
    std::string error;
    ASSERT_TRUE(DecodeSchnapsenState(bytes, back, error)) << error;
    // Comparing the encodings checks the stored fields together.
    EXPECT_EQ(EncodeSchnapsenState(back), bytes);
    EXPECT_EQ(back.lookAheadSeat, 108);
    EXPECT_EQ(back.marriagePoints[0], 60);
}

TEST_F(Layout, ABadStoredStateIsRefusedAndChangesNothing) {
    const std::string good = EncodeSchnapsenState(Unusual());
    SchnapsenState kept;
    // The encoding serves as a snapshot to prove that failed decodes leave the target untouched.
    const std::string before = EncodeSchnapsenState(kept);
    std::string error;
    // Cut to 80 bytes, the data ends before the turn state at offset 82.
    EXPECT_FALSE(DecodeSchnapsenState(good.substr(0, 80), kept, error));
    EXPECT_FALSE(error.empty());
    struct Bad {
        size_t offset;
        uint8_t value;
    };
    for (const Bad& b : {Bad{34, 3}, Bad{51, 5}, Bad{55, 2}, Bad{82, 9}, Bad{0, 0}, Bad{13, 0x80}}) {
        // Starts from the good bytes again, so the refusal is due to this one byte.
        std::string bytes = good;
        bytes[b.offset] = static_cast<char>(b.value);
        EXPECT_FALSE(DecodeSchnapsenState(bytes, kept, error)) << "offset " << b.offset;
    }
    EXPECT_EQ(EncodeSchnapsenState(kept), before);
}

}  // namespace
