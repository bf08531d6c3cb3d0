// The record's wire form, its defaults and debug text, the game ids and the codecs.
#include <gtest/gtest.h>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/pile.h"
#include "games/games.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "tests/support/globals.h"

namespace {

uint32_t Le32(const TNetRecordBytes& b, size_t at) {
    // The top byte is widened to unsigned before its shift, because a byte of 0x80 or more moved
    // up 24 bits would overflow a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(NetRecord, FieldsLieAtTheirOffsetsLittleEndianAndComeBack) {
    TNetRecord r;
    r.magic = 0x11223344;
    r.kind = 3;
    r.origin = 4;
    r.route = 1;
    r.sub = 7;
    // The bytes run from -1 to 16, so offset 8 must hold 0xFF and offset 25 must hold 16, which
    // shows both the sign and the end of the array.
    for (int i = 0; i < 18; ++i)
        r.data[i] = static_cast<int8_t>(i - 1);
    r.valueA = -2;
    r.valueB = 0x01020304;
    r.text = "abc";
    r.sender = "<Hanna>";
    r.tailMagic = kRecordTailMagic;
    const TNetRecordBytes b = WriteNetRecord(r);
    // Offsets 26 and 27 are zero filler before valueA at 28. Each string is a length byte followed
    // by its characters: 36 and 37 for the text, 221 and 222 for the sender.
    const struct {
        size_t offset;
        uint32_t value;
        int width;
    } fields[] = {
        {0, 0x11223344, 4},  {4, 3, 1},     {5, 4, 1},     {6, 1, 1},       {7, 7, 1},
        {8, 0xFF, 1},        {25, 16, 1},   {26, 0, 1},    {27, 0, 1},      {28, 0xFFFFFFFE, 4},
        {32, 0x01020304, 4}, {36, 3, 1},    {37, 'a', 1},  {39, 'c', 1},    {40, 0, 1},
        {221, 7, 1},         {222, '<', 1}, {228, '>', 1}, {240, 54321, 4},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.width == 4 ? Le32(b, f.offset) : b[f.offset], f.value) << "offset " << f.offset;
    const TNetRecord back = ReadNetRecord(b.data());
    // Writing the read record again compares the whole image, so it also covers the fields not
    // checked one by one below.
    EXPECT_EQ(WriteNetRecord(back), b);
    EXPECT_EQ(back.text, "abc");
    EXPECT_EQ(back.sender, "<Hanna>");
    EXPECT_EQ(back.valueA, -2);
    EXPECT_EQ(back.data[0], -1);
}

TEST(NetRecord, TextsAreCutToTheirFieldsBothWays) {
    TNetRecord r;
    r.text = std::string(200, 'x');
    r.sender = std::string(30, 'y');
    TNetRecordBytes b = WriteNetRecord(r);
    // The limits follow from the layout: the text has 221 - 37 = 184 bytes and the sender 240 -
    // 222 = 18.
    EXPECT_EQ(b[36], 184);
    EXPECT_EQ(b[221], 18);
    // A length byte of 255 must not read into the sender or the tail.
    b[36] = 255;
    b[221] = 255;
    const TNetRecord back = ReadNetRecord(b.data());
    EXPECT_EQ(back.text, std::string(184, 'x'));
    EXPECT_EQ(back.sender, std::string(18, 'y'));
    EXPECT_EQ(back.tailMagic, kRecordTailMagic);
}

TEST(NetRecord, NewRecordDefaults) {
    TNetz n;
    TNetRecord r;
    n.NewRecord(r);
    EXPECT_EQ(r.magic, 12345);
    EXPECT_EQ(r.kind, nkEmpty);
    EXPECT_EQ(r.origin, 5);
    EXPECT_EQ(r.route, 5);
    EXPECT_EQ(r.sender, "<empty>");
    EXPECT_EQ(r.tailMagic, 54321);
    // From here the sender comes from the name in the slot of the own seat, put in angle brackets.
    n.ownSeat = 2;
    n.slots[2].name = "ABCDEFGHIJKLMNOPQRST";  // 20 characters
    n.NewRecord(r);
    // The brackets count towards the 18 characters: "<" and 17 letters fill the field, so the
    // closing bracket is cut off too.
    EXPECT_EQ(r.sender, "<ABCDEFGHIJKLMNOPQ");
    n.slots[2].name = "Hanna";
    n.NewRecord(r);
    EXPECT_EQ(r.sender, "<Hanna>");
}

TEST(NetRecord, DebugTextOfRecords) {
    TNetz n;
    // The degree sign is the single Latin-1 byte 0xB0, not a UTF-8 sequence.
    const std::string deg(1, '\xB0');
    TNetRecord empty;
    n.NewRecord(empty);
    TNetRecord state = empty;
    state.kind = nkSynchronize;
    state.sub = syState;
    state.valueA = 3;
    state.data[3] = 1;
    state.data[12] = 1;
    state.text = "2_1_150";
    TNetRecord badState = state;
    // 127 lies outside the 18 entries of data, and the expected text then shows question marks in
    // place of both the 1 and the TRUE.
    badState.valueA = 127;
    TNetRecord checksum = empty;
    checksum.kind = nkInfoPush;
    checksum.sub = ipChecksum;
    checksum.data[0] = 4;
    checksum.text = "3_2_10";
    TNetRecord player = empty;
    player.kind = nkInfoPush;
    player.sub = ipPlayerInfo;
    player.text = "Hanna";
    player.sender = "127.0.0.1";
    TNetRecord input = empty;
    input.kind = nkInput;
    input.sub = 1;
    input.valueA = 5;
    input.valueB = 2;
    input.text = "001&%";
    // In the general form valueA stands after the degree sign of "i" and valueB after "i^", as the
    // 5 and 2 of the input row show. The rows refer to the records above instead of copying them.
    const struct {
        const TNetRecord& r;
        std::string text;
    } cases[] = {
        {empty, "EMPTY,  z" + deg + ":0,  i" + deg + ":0,  i^:0,  sht:<empty>"},
        {state, "_STATE(3): 1 alls:TRUE cs:2_1_150"},
        {badState, "_STATE(127): ? alls:? cs:2_1_150"},
        {checksum, "_CHECKSUM: 3_2_10 (<empty>, 4)"},
        {player, "_PLAYERINFO: Hanna 127.0.0.1"},
        {input, "CGINPUT[],  z" + deg + ":0,  i" + deg + ":5,  i^:2,  s:001&%,  sht:<empty>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(n.RecordToText(c.r), c.text);
    EXPECT_EQ(deg, "\xB0");
}

TEST(NetRecord, GameIdsOfEveryGameType) {
    // The position in this list is the game type's number, so the order matters.
    const char* const ids[] = {"crazy", "skata", "schwi", "rummy", "canas", "doppe", "schaf", "schna", "poker",
                               "black", "66aaa", "17und", "jassa", "heart", "ginru", "waraa", "gofis", "oldma"};
    for (int t = 0; t < 18; ++t)
        EXPECT_EQ(GetGameIdFor(t), ids[t]) << t;
    ResetGameAndTableState();
    cg.gameType = gtRomme;
    cg.gs.optionsGameType = gtGinRummy;  // shown in the menu as Gin Rummy, played as Rommé
    EXPECT_EQ(GetGameId(), "ginru");
}

TEST(NetCodecs, CardListsPilesAndSeats) {
    THand h;
    EXPECT_EQ(EncodeCardList(h), "000");
    h.anz = 1;
    h.k(1) = {8, 2, 37};
    // A card list is a three-digit count, then two bytes per card: 15 times the second field plus
    // the rank, here 15 * 2 + 8 = 38, and then the third field, 37.
    const std::string one = EncodeCardList(h);
    EXPECT_EQ(one, std::string("001") + char(38) + char(37));
    THand back;
    ASSERT_TRUE(DecodeCardList(one, back));
    EXPECT_EQ(back.anz, 1);
    EXPECT_EQ(back.k(1), (TKarte{8, 2, 37}));
    // Texts that promise more than they hold, or are no card list, decode to nothing.
    for (const std::string& bad : {std::string("002") + char(38) + char(37), std::string("0a1"), std::string("00"),
                                   std::string("001") + char(15) + char(1), std::string("167")}) {
        // A fresh hand for each text shows that a failed decode leaves the count at 0.
        THand untouched;
        EXPECT_FALSE(DecodeCardList(bad, untouched)) << bad;
        EXPECT_EQ(untouched.anz, 0);
    }
    TSpieler pile;
    pile.anzahl = 2;
    pile.slot(1).karte = {3, 1, 0};
    pile.slot(2).karte = {14, 4, 0};
    const std::string text = PileText(pile);
    // A pile stores one byte per card and drops the third field: 15 * 1 + 3 = 18 and 15 * 4 + 14 =
    // 74.
    EXPECT_EQ(text, std::string("002") + char(18) + char(74));
    TSpieler loaded;
    ASSERT_TRUE(LoadPileText(loaded, text));
    EXPECT_EQ(loaded.anzahl, 2);
    EXPECT_EQ(loaded.slot(2).karte.rank, 14);
    EXPECT_FALSE(LoadPileText(loaded, "005"));
    // Own seat 3 of 4.
    const int local[] = {0, 3, 4, 1, 2};
    // Seats are turned so that the own one becomes local seat 1: net seat 3 gives 1, 4 gives 2,
    // and 1 wraps round to 3. The second check proves that the way back is the exact inverse.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(NetToLocalSeatFor(n, 3, 4), local[n]);
        EXPECT_EQ(LocalToNetSeatFor(local[n], 3, 4), n);
    }
}

TEST(NetCodecs, SortedPositionNamesTheSameCard) {
    ResetGameAndTableState();
    // Ranks count up in the card order, so the highest card comes first in the sorted hand.
    for (int s = 1; s <= 4; ++s)
        for (int k = 1; k <= 14; ++k)
            CardOrderTable.at(s, k) = k * 4 + s;
    THand h;
    h.anz = 3;
    h.k(1) = {2, 1, 1};
    h.k(2) = {5, 3, 2};
    h.k(3) = {8, 2, 3};
    // The three cards have the order values 9, 23 and 34, so the third card of the hand is first
    // when sorted and the first card is last. Positions count from 1.
    EXPECT_EQ(SortedCardPosition(h, 3), 1);
    EXPECT_EQ(SortedCardPosition(h, 1), 3);
}

TEST(NetRecord, SettingsPushTimings) {
    // The games' own pace comes from their slots.
    RegisterGames();
    // A higher card speed lengthens the card step, while a higher display time shortens the
    // delays. Poker stretches only the delays, by 1.45 at display time 4: 500 becomes 725 and 620
    // becomes 899.
    const struct {
        int cardSpeed, displayTime, gameType;
        TPushTimes expected;
    } cases[] = {
        {1, 1, gtCanasta, {5, 1600, 2800}}, {6, 6, gtCanasta, {44, 20, 50}},  {3, 4, gtCanasta, {16, 500, 620}},
        {3, 4, gtPoker, {16, 725, 899}},    {3, 3, gtPoker, {16, 800, 1000}}, {0, 7, gtCanasta, {9, 99, 999}},
    };
    for (const auto& c : cases) {
        // The preset values return in the last row's expectation: a speed of 0 and a display time
        // of 7 must leave all three as they were.
        TPushTimes t{9, 99, 999};
        SettingsPushTimes(c.cardSpeed, c.displayTime, c.gameType, t);
        EXPECT_EQ(t.cardStep, c.expected.cardStep) << c.cardSpeed;
        EXPECT_EQ(t.shortDelay, c.expected.shortDelay) << c.displayTime;
        EXPECT_EQ(t.longDelay, c.expected.longDelay) << c.displayTime;
    }
}

TEST(NetTexts, ControlCodesPrivateTagsAndMasks) {
    // The literal is split because a hex escape takes in every hex digit that follows, so "\x01b"
    // would be read as one character. Each control code becomes one space, and the byte 0xE4
    // stays.
    EXPECT_EQ(BlankControlCodes(std::string("a\x01"
                                            "b\x05"
                                            "c\rd\x19"
                                            "e\xE4")),
              "a b c d e\xE4");
    // With no function installed, stripping leaves the tag in the name.
    PrivateGamesOn() = nullptr;
    EXPECT_EQ(StripPrivateTag("Gast<ABCDEFGHIJ>"), "Gast<ABCDEFGHIJ>");
    PrivateGamesOn() = [] { return true; };
    const struct {
        const char* name;
        const char* stripped;
        const char* masked;
    } cases[] = {
        {"Gast<ABCDEFGHIJ>", "Gast", "Gast************"},
        {"Bob<xy>:", "Bob:", "Bob****:"},
        {"Hanna", "Hanna", "Hanna"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripPrivateTag(c.name), c.stripped);
        // Masking keeps the length, one star per character with the brackets included: "<xy>"
        // gives four. A colon after the tag survives both calls.
        EXPECT_EQ(MaskPrivateTag(c.name), c.masked);
    }
    // The hook is shared state, so it is cleared again; masking still works without it. Of two
    // opening brackets, the last one starts the tag.
    PrivateGamesOn() = nullptr;
    EXPECT_EQ(MaskPrivateTag("<Gast<ABCDEFGHIJ>"), "<Gast************");
}

}  // namespace
