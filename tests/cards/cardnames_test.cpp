/*
 * Checks the texts for cards and ranks, the seat labels and markers, and the drawing of names,
 * voices and genders for computer opponents. The first group fills the name tables itself and
 * steers the code through replaceable hooks: one gives the deck style, the others stand for the
 * seat panel. The second group fills a list of 60 opponent names and draws from it with fixed
 * seeds, so its many repeated draws come out the same on every run. Hooks are put back after each
 * test of the first group, since they are global.
 */
#include "core/cardnames.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/qlxerrors.h"
#include "framework/qlxrandom.h"
#include "tests/cards/cardtest.h"
#include "tests/support/fakes.h"

namespace {

class Names : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        TCardNameTables& t = CardNameTables();
        t = TCardNameTables{};
        // The index follows a rank order in which the ten stands between king and ace, so 7 is the
        // ten and 8 the ace. Entry 0 stays empty. The umlaut is a single byte, not UTF-8.
        const char* ranks1[] = {"", "7", "8", "9", "Bube", "Dame", "K\xF6nig", "10", "As"};
        const char* ranks2[] = {"", "7", "8", "9", "Jack", "Queen", "King", "10", "Ace"};
        for (int r = 0; r <= 8; ++r) {
            t.Rank(1, r) = ranks1[r];
            t.Rank(2, r) = ranks2[r];
        }
        const char* suits1[] = {"", "Kreuz", "Pik", "Herz", "Karo"};
        const char* suits2[] = {"", "Clubs", "Spades", "Hearts", "Diamonds"};
        for (int s = 0; s <= 4; ++s) {
            t.Suit(1, s) = suits1[s];
            t.Suit(2, s) = suits2[s];
        }
        // These rank words sit in row 4 of the suit table but are indexed by rank, from 4 for the
        // jack to 8 for the ace, which is why this loop runs to 8 and not to 4.
        const char* schnapsen[] = {"", "", "", "", "Bauer", "Dame", "K\xF6nig", "Zehner", "Ass"};
        for (int r = 0; r <= 8; ++r)
            t.Suit(4, r) = schnapsen[r];
        style = 1;
        DeckStyleHook = [] { return style; };
        SeatPanelHooks() = TSeatPanelHooks{};
    }
    void TearDown() override {
        DeckStyleHook = nullptr;
        SeatPanelHooks() = TSeatPanelHooks{};
        CardTest::TearDown();
    }
    // Static, so that the hook's lambda can read it without capturing anything.
    static inline int style = 1;
};

TEST_F(Names, CardAndRankNamesFollowTheDeckStyle) {
    style = 2;
    EXPECT_EQ(CardName(K(rkQueen, suHearts)), "Hearts Queen");
    EXPECT_EQ(RankName(rkAce), "Ace");
    style = 1;
    EXPECT_EQ(CardName(K(rkKing, suClubs)), "Kreuz K\xF6nig");
    // A rank outside the table is refused, and so is a valid rank when the deck style has no
    // names, as with style 6 below.
    EXPECT_THROW(RankName(21), ERangeError);
    style = 6;
    EXPECT_THROW(RankName(rkAce), ERangeError);
}

TEST_F(Names, ShortNames) {
    struct Case {
        int style;
        TKarte card;
        std::string expected;
    } cases[] = {
        {1, K(rkTen, suSpades), std::string("\x99") + " 10"},  // 153: spades in style 1
        {1, K(rkJack, suClubs), std::string("\x98") + " B"},
        {2, K(rkQueen, suDiamonds), std::string("\x9F") + " Q"},  // 159: diamonds in style 2
    };
    for (const Case& c : cases) {
        style = c.style;
        EXPECT_EQ(RankShortName(c.card), c.expected);
    }
    // The loop leaves style at 2, yet the clubs sign is the byte that style 1 uses and the letters
    // are German. This form also puts the rank before the sign and writes the ten as Z.
    EXPECT_EQ(CardShortName(TKarte16{rkTen, suHearts}), std::string("Z") + "\x9A");
    EXPECT_EQ(CardShortName(TKarte16{rkJack, suClubs}), std::string("B") + "\x98");
}

TEST_F(Names, SmallTools) {
    EXPECT_TRUE(IsLetterBOrJ('b'));
    EXPECT_TRUE(IsLetterBOrJ('j'));
    EXPECT_FALSE(IsLetterBOrJ('B'));
    EXPECT_FALSE(IsLetterBOrJ('R'));
    AIDebugNote("note", 1, 2);
}

TEST_F(Names, SeatItemValues) {
    SeatPanelHooks().NameItemVisible = [](int seat) { return seat != 3; };
    SeatPanelHooks().NameItemAlpha = [](int seat) { return seat * 0.1f; };
    // Seats 7 and 0 lie outside the table and get 1 without regard to the hooks, which would give
    // 0.7 and 0. Seat 3 is hidden, so its alpha of 0.3 does not count.
    EXPECT_FLOAT_EQ(SeatItemValue(7), 1.0f);
    EXPECT_FLOAT_EQ(SeatItemValue(0), 1.0f);
    EXPECT_FLOAT_EQ(SeatItemValue(3), 0.0f);
    EXPECT_FLOAT_EQ(SeatItemValue(2), 0.2f);
}

TEST_F(Names, MarkAndHideSeatItems) {
    // Static for the sake of the capture-free lambdas. The value -1 means that the hook was never
    // called for a seat, which tells an untouched seat 5 from one that was switched off.
    static int shown[11], markers[11];
    for (int i = 0; i < 11; ++i)
        shown[i] = markers[i] = -1;
    static int pointed = 3, lesson = 0;
    TSeatPanelHooks& h = SeatPanelHooks();
    h.PlayerCount = [] { return 4; };
    h.SetNameItemVisible = [](int seat, bool v) { shown[seat] = v; };
    h.SetMarkerVisible = [](int seat, bool v) { markers[seat] = v; };
    h.SeatUnderPointer = [] { return pointed; };
    h.TutorialSeat = [] { return lesson; };
    MarkSeatLabels();
    EXPECT_EQ(shown[1], 0);
    EXPECT_EQ(shown[3], 1);
    EXPECT_EQ(shown[4], 0);
    EXPECT_EQ(shown[5], -1);
    // With no seat under the pointer the lesson's seat is shown, and the partner hook adds seat 3
    // to it.
    pointed = 0;
    lesson = 2;
    h.MarksPartner = [](int seat) { return seat == 3; };
    MarkSeatLabels();
    EXPECT_EQ(shown[2], 1);
    EXPECT_EQ(shown[3], 1);
    EXPECT_EQ(shown[1], 0);
    HideSeatMarkers();
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(markers[s], 0);
    EXPECT_EQ(markers[5], -1);
}

// --- Opponent identities ------------------------------------------------------------------------
class Identities : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        TOpponentNames& n = OpponentNames();
        // Starting at 100 gives every name three digits, so none is the beginning of another, as
        // Name1 would be of Name10.
        for (int i = 0; i < 60; ++i)
            n.names[i] = "Name" + std::to_string(100 + i);
        // Names that begin with another one's first word clash as well.
        n.names[1] = "Ann";
        n.names[2] = "Anna";
        n.namesPerHalf = 30;
    }
    static int Entry(const std::string& name) {
        for (int i = 0; i < 60; ++i)
            if (OpponentNames().names[i] == name)
                return i;
        return -1;
    }
};

TEST_F(Identities, FamilyGamesDrawFromTheirNameRanges) {
    SeedRandom(5);
    OpponentNames().namesPerHalf = 16;
    std::set<int> entries;
    for (int i = 0; i < 3000; ++i) {
        TSeatIdentity id;
        RandomOpponentIdentity(id);
        const int e = Entry(id.name);
        entries.insert(e);
        // The second half starts at entry 30 even when only 16 names of each half are in use, so
        // the entries 16 to 29 must never appear. An unknown name gives -1 and fails too.
        ASSERT_TRUE((e >= 0 && e <= 15) || (e >= 30 && e <= 45)) << e;
        if (e < 30) {
            EXPECT_EQ(id.gender, 1);
            EXPECT_TRUE(id.voice >= 1 && id.voice <= 3);
        } else {
            EXPECT_EQ(id.gender, 0);
            EXPECT_TRUE(id.voice >= 3 && id.voice <= 5);
        }
    }
    // 3000 draws over 2 * 16 names are about 94 for each, enough for every one to turn up.
    EXPECT_EQ(entries.size(), 32u);
}

TEST_F(Identities, NoFirstNameTwiceAtOneTable) {
    SeedRandom(11);
    OpponentNames().namesPerHalf = 16;
    for (int table = 0; table < 400; ++table) {
        TSeatIdentity seats[6];
        // Odd tables seat an Ann, whose first word bars both Ann and Anna. Even tables leave the
        // first name empty.
        seats[0].name = table % 2 ? "Ann Smith" : "";
        seats[0].voice = 2;
        seats[0].gender = 1;
        // Seat numbers count from 1 while the array counts from 0, so seat s is written to seats[s
        // - 1]. Seats are drawn in rising order, each against those already filled.
        for (int s = 2; s <= 6; ++s)
            DrawSeatIdentity(seats, s);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < i; ++j) {
                // A name without a space is taken whole. An empty word must be skipped, as every
                // name begins with it. The check runs one way only: a later name may not begin
                // with an earlier first word.
                const std::string word = seats[j].name.substr(0, seats[j].name.find(' '));
                if (word.empty())
                    continue;
                EXPECT_NE(seats[i].name.substr(0, word.size()), word) << "table " << table;
            }
        EXPECT_NE(seats[1].voice, seats[0].voice);
        for (int s = 1; s < 6; ++s)
            EXPECT_TRUE(seats[s].voice >= 1 && seats[s].voice <= 6);
    }
}

TEST_F(Identities, AFixedNameIsKept) {
    SeedRandom(3);
    TSeatIdentity seats[6];
    seats[0].name = "Player";
    const std::string dealer = "Dealer";
    DrawSeatIdentity(seats, 2, &dealer);
    EXPECT_EQ(seats[1].name, "Dealer");
    // Only seats 2 to 6 can be drawn; seat 1 keeps the name it was given.
    EXPECT_THROW(DrawSeatIdentity(seats, 1), ERangeError);
    EXPECT_THROW(DrawSeatIdentity(seats, 7), ERangeError);
}

}  // namespace
