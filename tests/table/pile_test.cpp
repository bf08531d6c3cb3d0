/*
 * Pins down the byte form of a pile and the rules for reaching and asking about piles on the live
 * table. The PileRecord tests write a sample with WriteCardSlot or WriteSpieler, check chosen
 * offsets, read the bytes back and write them again; a stored field that the reader drops then
 * shows as a difference between the two buffers. The PileTable tests work on the global table
 * through spi. There cg.gameType, the cards and the wished suit are shared state that has to be
 * set before each question is asked.
 */
#include <cstring>
#include <vector>

#include "tabletest.h"

namespace {
// Puts four bytes together, lowest first, whatever the byte order of the machine. The top byte is
// cast to unsigned before the shift, since a value from 0x80 up would otherwise run into the sign
// bit of int. The caller must leave at + 3 inside the vector.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
float F32At(const std::vector<uint8_t>& b, size_t at) {
    const uint32_t bits = U32At(b, at);
    float f;
    // Copying the bits avoids reading a uint32_t through a float pointer, which the language does
    // not allow.
    std::memcpy(&f, &bits, 4);
    return f;
}

// Gives nearly every field a value of its own, so that swapped or skipped fields show up. The seed
// changes the card's hi, the position and kartenid, which keeps neighbouring slots apart: seed 2
// gives positions 3, 4.5 and 6 and kartenid 652.
TCardSlot SampleSlot(int seed) {
    TCardSlot s;
    s.karte = TKarte{8, 3, static_cast<uint16_t>(seed)};
    for (int i = 0; i < 3; ++i) {
        s.pos[i] = 1.5f * (i + seed);
        s.rot[i] = -90.25f + i;
        s.versatz[i] = 0.125f * i;
        s.flugrot[i] = 7.0f + i;
    }
    s.kipp = 1;
    s.schraeg = 0.4f;
    s.biegung = 6;
    for (int i = 0; i < 8; ++i)
        s.rest[i] = 100 + i;
    s.kartenid = 650 + seed;
    s.gruppe = 21;
    s.gruppenpos = 3;
    // This, zielstapel and ablauf are negative so that the sign is tested on its way through 32
    // bits.
    s.placementEnd = -5;
    s.bewegt = 1;
    s.animart = 6;
    s.fortschritt = 0.75f;
    s.tempo = 3;
    s.hubphase = 3;
    s.duration = 100;
    s.startTick = 123456;
    s.drehversatz = 0.5f;
    s.animScratch = 2.5f;
    s.flugkipp = 1;
    s.flugbiegung = 1.25f;
    s.wippphase = 3.14f;
    s.flugschraeg = 0.2f;
    s.zielstapel = -12;
    s.zielindex = 44;
    s.vonstapel = 1;
    s.vonindex = 9;
    s.flugart = 0x3091;
    s.flugzufall = 0.8f;
    s.flugnr = 17;
    s.wartezeit = 0.05f;
    s.zweitwert = 0.3f;
    s.arcFlag = 1;
    s.gemeldet = 1;
    s.ablauf = -1;
    return s;
}
}  // namespace

TEST(PileRecord, CardSlotIsStoredAtItsFixedOffsets) {
    const TCardSlot s = SampleSlot(2);
    // Filled with 0xAA so that a byte the writer leaves out can't pass for a zero in the gap check
    // below.
    std::vector<uint8_t> b(kCardSlotBytes, 0xAA);
    WriteCardSlot(s, b.data());
    EXPECT_EQ(kCardSlotBytes, 208u);
    // From the low end: byte 0 is the rank 8, byte 1 the suit 3, and bytes 2 and 3 hold hi = 2.
    EXPECT_EQ(U32At(b, 0), 0x00020308u);  // rank, suit, hi
    EXPECT_FLOAT_EQ(F32At(b, 8), s.pos[1]);
    EXPECT_FLOAT_EQ(F32At(b, 24), s.rot[2]);
    EXPECT_EQ(b[28], 1);
    EXPECT_FLOAT_EQ(F32At(b, 32), 0.4f);
    EXPECT_EQ(U32At(b, 40), 100u);
    EXPECT_EQ(U32At(b, 72), 652u);
    EXPECT_EQ(U32At(b, 76), 21u);
    EXPECT_EQ(U32At(b, 84), static_cast<uint32_t>(-5));
    EXPECT_EQ(b[88], 1);
    EXPECT_EQ(b[89], 6);
    EXPECT_EQ(b[100], 3);
    EXPECT_EQ(U32At(b, 104), 100u);
    EXPECT_FLOAT_EQ(F32At(b, 116), 0.125f);
    EXPECT_FLOAT_EQ(F32At(b, 132), 7.0f);
    EXPECT_EQ(b[144], 1);
    EXPECT_EQ(U32At(b, 160), static_cast<uint32_t>(-12));
    EXPECT_EQ(U32At(b, 176), 0x3091u);
    EXPECT_EQ(U32At(b, 184), 17u);
    EXPECT_EQ(U32At(b, 196), 1u);
    EXPECT_EQ(b[200], 1);
    EXPECT_EQ(U32At(b, 204), 0xFFFFFFFFu);
    // Alignment gaps are written as zeros, never as leftovers of memory.
    for (size_t gap : {29u, 30u, 31u, 90u, 91u, 101u, 102u, 103u, 145u, 146u, 147u, 201u, 202u, 203u})
        EXPECT_EQ(b[gap], 0) << gap;
}

// Compares the bytes of two writes rather than the two structs field by field, which covers
// everything that is stored. The single checks after it look at the values in memory.
TEST(PileRecord, CardSlotRoundTrips) {
    const TCardSlot s = SampleSlot(5);
    std::vector<uint8_t> first(kCardSlotBytes), second(kCardSlotBytes);
    WriteCardSlot(s, first.data());
    TCardSlot r;
    ReadCardSlot(first.data(), r);
    WriteCardSlot(r, second.data());
    EXPECT_EQ(first, second);
    EXPECT_EQ(r.karte, s.karte);
    EXPECT_EQ(r.zielstapel, -12);
    EXPECT_EQ(r.ablauf, -1);
    EXPECT_FLOAT_EQ(r.wippphase, 3.14f);
}

TEST(PileRecord, WholePileIsStoredAndRoundTrips) {
    auto p = std::make_unique<TSpieler>();
    // Every slot is filled, also those beyond the 12 cards counted below, because the record holds
    // all 166.
    for (int i = 1; i <= kPileSlots; ++i)
        static_cast<TCardSlot&>(p->slot(i)) = SampleSlot(i);
    p->anzahl = 12;
    p->nummer = 13;
    for (int i = 0; i < 6; ++i) {
        p->anker[i] = 10.0f * i;
        p->ankerjetzt[i] = -3.0f * i;
        p->shiftTarget[i] = 0.5f * i;
    }
    // Must follow the slots and the count: it brings the hand in line with them, and the hand's
    // stored count of 12 is checked further down.
    handsyncfromcards(*p);
    p->schiebt = 1;
    p->shiftProgress = 0.5f;
    p->shiftKind = 2;
    p->shiftValue = 200;
    p->shiftSpeed = 1.5f;
    p->shiftStartTick = 999;
    p->info.value = 4;
    p->info.flag = 1;
    // The text has no place in the record, so it reads back as "".
    p->info.text1 = "not stored";
    p->info.value2 = 8;

    std::vector<uint8_t> b(kSpielerBytes);
    WriteSpieler(*p, b.data());
    EXPECT_EQ(kSpielerBytes, 35452u);
    // The slots come first: 166 * 208 = 34528 bytes. The count, the number and twelve anchor
    // floats follow, which puts the hand at 34584.
    EXPECT_EQ(U32At(b, 34528), 12u);
    EXPECT_EQ(U32At(b, 34532), 13u);
    EXPECT_FLOAT_EQ(F32At(b, 34536 + 4), 10.0f);
    EXPECT_EQ(b[34584 + 664], 12);        // the hand's count
    // Slot 2 starts at 208, since slot 1 is the first in the record.
    EXPECT_EQ(U32At(b, 208 + 164), 44u);  // slot 2's target index
    EXPECT_EQ(b[35380], 1);
    EXPECT_EQ(b[35388], 2);
    EXPECT_FLOAT_EQ(F32At(b, 35416), 200.0f);
    EXPECT_EQ(U32At(b, 35424), 999u);
    EXPECT_EQ(U32At(b, 35436), 0u);
    EXPECT_EQ(U32At(b, 35448), 13u);

    auto r = std::make_unique<TSpieler>();
    ASSERT_TRUE(ReadSpieler(b.data(), b.size(), *r));
    std::vector<uint8_t> again(kSpielerBytes);
    WriteSpieler(*r, again.data());
    EXPECT_EQ(b, again);
    EXPECT_EQ(r->hand.anz, 12);
    EXPECT_EQ(r->info.text1, "");
    EXPECT_EQ(r->slot(166).kartenid, 650 + 166);
}

// Three records are refused, each for one reason: a byte too short, a count of 167 and a hand
// count of 200. The target must still hold its own 7 cards at the end, so a refused record changes
// nothing in that count.
TEST(PileRecord, BadStoredPilesAreRefusedAndLeaveThePile) {
    auto p = std::make_unique<TSpieler>();
    p->anzahl = 3;
    std::vector<uint8_t> b(kSpielerBytes);
    WriteSpieler(*p, b.data());
    auto target = std::make_unique<TSpieler>();
    target->anzahl = 7;
    EXPECT_FALSE(ReadSpieler(b.data(), b.size() - 1, *target));
    b[34528] = 167;  // more cards than slots
    EXPECT_FALSE(ReadSpieler(b.data(), b.size(), *target));
    // Puts the good count back, so that the next refusal can come only from the hand's count.
    b[34528] = 3;
    b[34584 + 664] = 200;  // the hand's count
    EXPECT_FALSE(ReadSpieler(b.data(), b.size(), *target));
    EXPECT_EQ(target->anzahl, 7);
}

using PileTable = TableTest;

TEST_F(PileTable, NegativeNumbersReachTheSecondTableAndOthersAreRangeErrors) {
    spi(3).anzahl = 5;
    spi(-3).anzahl = 9;
    EXPECT_EQ(spi(3).anzahl, 5);
    EXPECT_EQ(spi(-3).anzahl, 9);
    // Compares addresses: equal values could also come from a copy.
    EXPECT_EQ(&TablePile(3), &spi(3));  // the controller sees the engine's table
    // These are the nearest numbers outside both tables; slots and flugliste likewise end at 166.
    for (int bad : {0, 21, -21})
        EXPECT_THROW(spi(bad), ERangeError) << bad;
    EXPECT_THROW(spi(1).slot(0), ERangeError);
    EXPECT_THROW(spi(1).slot(167), ERangeError);
    EXPECT_THROW(flugliste[167], ERangeError);
}

TEST_F(PileTable, PlayPileSuitIsTheSuitOfTheLastPlayedCardOrTheWish) {
    spi(14).anzahl = 1;
    spi(14).slot(1).karte = makek(rkJack, suHearts);
    EXPECT_EQ(PlayPileSuit(), suHearts);

    int asked = 0;
    // The hook is registered for gtMauMau although the game is set to gtCanasta below, so the
    // lookup does not go by cg.gameType.
    TableHooks(gtMauMau).SpecialRole = [&asked](TKarte card) {
        ++asked;
        return card.rank == rkJack ? 33 : 0;
    };
    cg.gameType = gtCanasta;  // the wish is honoured whatever game is set
    cg.gs.table.wishedSuit = suClubs;
    EXPECT_EQ(PlayPileSuit(), suClubs);
    // The ace has role 0, so the wish is passed over and the card's own suit counts.
    spi(14).slot(1).karte = makek(rkAce, suHearts);
    EXPECT_EQ(PlayPileSuit(), suHearts);
    cg.gs.table.wishedSuit = 0;
    spi(14).slot(1).karte = makek(rkJack, suSpades);
    // Without a wish the role doesn't matter, and the unchanged counter shows that the hook isn't
    // even asked.
    const int before = asked;
    EXPECT_EQ(PlayPileSuit(), suSpades);
    EXPECT_EQ(asked, before);
}

TEST_F(PileTable, ClearPlacementKeepsTheTailOfThePlacement) {
    TCardSlot s = TCardSlot();
    for (int i = 0; i < 3; ++i)
        s.pos[i] = s.rot[i] = 5;
    s.kipp = 1;
    s.schraeg = s.biegung = 2;
    for (int i = 0; i < 8; ++i)
        s.rest[i] = 9;
    s.kartenid = 51;
    s.gruppe = 4;
    ClearPlacement(s);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.pos[i], 0);
        EXPECT_EQ(s.rot[i], 0);
    }
    EXPECT_EQ(s.kipp, 0);
    EXPECT_EQ(s.biegung, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.rest[i], 0);
    // The clearing stops after the sixth entry of rest. The last two, kartenid and gruppe must
    // survive.
    EXPECT_EQ(s.rest[6], 9);
    EXPECT_EQ(s.rest[7], 9);
    EXPECT_EQ(s.kartenid, 51);
    EXPECT_EQ(s.gruppe, 4);
}

TEST_F(PileTable, AdjustPileAnchorFollowsItsTable) {
    UseGameLayouts();
    struct Case {
        int gameType, pile;
        float dx, dy, dz;
    };
    // Each row is a game, a pile and the shift expected on x, y and z. Game 0 with pile 13, for
    // instance, takes (100, 200, 300) to (-230, 200, -100).
    const Case cases[] = {
        {0, 1, 0, 35, 0},
        {1, 1, 0, 35, 0},
        {13, 1, 0, 35, 0},
        {0, 12, 0, 0, -95},
        {1, 12, 0, 0, -95},
        {13, 12, 0, 0, -95},
        {4, 1, 0, 48, 0},
        {3, 1, 0, 38, 0},
        {16, 1, 0, 30, 0},
        {17, 1, 0, 30, 0},
        {16, 11, 0, 0, -15},
        {0, 13, -330, 0, -400},
        // Piles and games the table does not name stay where they are.
        {4, 12, 0, 0, 0},
        {4, 13, 0, 0, 0},
        {13, 13, 0, 0, 0},
        {17, 11, 0, 0, 0},
        {5, 1, 0, 0, 0},
        {0, 2, 0, 0, 0},
        {14, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        cg.gameType = static_cast<uint8_t>(c.gameType);
        TSpieler& p = spi(c.pile);
        const float start[6] = {100, 200, 300, 1, 2, 3};
        std::copy(start, start + 6, p.anker);
        // The function sees only the pile object, so its number must be set along with the anchor.
        p.nummer = c.pile;
        AdjustPileAnchor(p);
        EXPECT_FLOAT_EQ(p.anker[0], 100 + c.dx) << c.gameType << "/" << c.pile;
        EXPECT_FLOAT_EQ(p.anker[1], 200 + c.dy) << c.gameType << "/" << c.pile;
        EXPECT_FLOAT_EQ(p.anker[2], 300 + c.dz) << c.gameType << "/" << c.pile;
        EXPECT_FLOAT_EQ(p.anker[5], 3) << c.gameType << "/" << c.pile;
    }
}

TEST_F(PileTable, TopRestingCardLooksPastFlyingCards) {
    EXPECT_FALSE(IsTopRestingCard(13, 1));  // empty pile
    Fill(13, 5);
    EXPECT_TRUE(IsTopRestingCard(13, 5));
    EXPECT_FALSE(IsTopRestingCard(13, 4));
    // Slot 1 answers true as well, though four cards lie above it, so more than one slot of a pile
    // can do so.
    EXPECT_TRUE(IsTopRestingCard(13, 1));
    EXPECT_FALSE(IsTopRestingCard(13, 6));
    // With the two upper cards marked as moving, slot 3 becomes the top one, and slot 5 no longer
    // counts although it is the highest.
    spi(13).slot(5).bewegt = 1;
    spi(13).slot(4).bewegt = 1;
    EXPECT_TRUE(IsTopRestingCard(13, 3));
    EXPECT_FALSE(IsTopRestingCard(13, 5));
    EXPECT_FALSE(IsTopRestingCard(13, 0));
}
