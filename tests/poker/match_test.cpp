// The match: places of eliminated seats, the end with tournament points, high-score values and
// texts, the option lists.
#include <gtest/gtest.h>

#include <vector>

#include "games/casino/poker.h"
#include "games/casino/poker_rules.h"
#include "platform/encoding.h"

using namespace poker;

namespace {

// Checks poker rules on hand-made tables, with the stacks kept in a plain array indexed from seat
// 1. Table() fills that array together with the table, and the ranking and match-end functions
// read it through IPokerChips, so a test breaks a seat just by changing its number. The later
// tests need no chips: they check score values, option lists and the saved record by converting
// them there and back, and the log through the shared PokerSt() state.
struct Chips : IPokerChips {
    int32_t stack[kMaxSeats + 1] = {};
    int32_t Stack(int seat) const override { return stack[seat]; }
    void ToPot(int seat, int32_t amount) override { stack[seat] -= amount; }
};

// stacks[0] belongs to seat 1, so the vector needs at least n entries. The minimum of 10 is what
// makes a seat with 9 or 3 chips count as broke.
TPokerTable Table(int n, std::vector<int32_t> stacks, Chips& chips) {
    TPokerTable t;
    t.n = n;
    SetMinimum(t, 10);
    t.blindInterval = kBlindsNeverRise;
    t.gamesPlayed = 4;
    for (int s = 1; s <= n; ++s) {
        t.seats[s].state = ssInHand;
        chips.stack[s] = stacks[s - 1];
    }
    return t;
}

}  // namespace

TEST(PokerMatch, SeatsBrokeInOneHandShareAPlaceAndLeave) {
    Chips chips;
    TPokerTable t = Table(5, {300, 0, 9, 200, 50}, chips);
    // Two of five seats are below 10 chips and three remain, so both get place 3 + 1 = 4. With
    // true the seat state stays; the next call, with false, takes them out and leaves the place at
    // 4.
    PokerRankEliminated(t, chips, true);
    EXPECT_EQ(t.seats[2].place, 4);
    EXPECT_EQ(t.seats[3].place, 4);
    EXPECT_EQ(t.seats[2].state, ssInHand);  // kept
    PokerRankEliminated(t, chips, false);
    EXPECT_EQ(t.seats[2].state, ssOut);
    EXPECT_EQ(t.seats[3].eliminatedAfter, 4);
    EXPECT_EQ(t.seats[1].place, 0);
    EXPECT_EQ(PokerSeatsInGame(t), 3);
    // The next broke seat takes place 3.
    chips.stack[5] = 0;
    // Seats 2 and 3 are still broke but already out, so they are not ranked again.
    PokerRankEliminated(t, chips, false);
    EXPECT_EQ(t.seats[5].place, 3);
}

TEST(PokerMatch, EndsWhenOneSeatCanPayOrTheHumanCannot) {
    int32_t points[kMaxSeats + 1] = {};
    Chips chips;
    TPokerTable t = Table(3, {100, 100, 100}, chips);
    EXPECT_FALSE(PokerMatchOver(t, chips, false, points));
    chips.stack[1] = 3;  // the human is broke: over, though two others play on
    EXPECT_TRUE(PokerMatchOver(t, chips, false, points));
    EXPECT_FALSE(PokerMatchOver(t, chips, true, points));

    TPokerTable u = Table(4, {400, 0, 0, 0}, chips);
    u.seats[2].place = 2;
    u.seats[3].place = 3;
    u.seats[4].place = 4;
    // Seat 1 has no place yet, but as the last seat able to pay it gets the winner's 4 points.
    ASSERT_TRUE(PokerMatchOver(u, chips, false, points));
    EXPECT_EQ(points[1], 4);
    EXPECT_EQ(points[2], 2);
    EXPECT_EQ(points[3], 1);
    EXPECT_EQ(points[4], 0);
}

TEST(PokerMatch, HighscoreValuesDecode) {
    // Both values fit (7 - place) * 10000 + level * 1000 + 500, minus the games for first place
    // and plus the games for second: 61500 - 12 = 61488 and 51500 + 1 = 51501. An earlier win thus
    // scores higher.
    EXPECT_EQ(PokerHighscoreValue(1, 1, 12), 61488);
    EXPECT_EQ(PokerHighscoreValue(2, 1, 1), 51501);
    EXPECT_EQ(PokerHighscoreEntryText(61488), plat::W1252("1. Platz nach 12 Spielen (Anfänger)"));
    EXPECT_EQ(PokerHighscoreEntryText(51501), plat::W1252("2. Platz nach 1 Spiel (Anfänger)"));
    EXPECT_EQ(PokerHighscoreEntryText(0), "-");
    // From 500 games on the games term is held at 499: place and level still decode.
    for (int place : {1, 2, 6})
        for (int games : {499, 500, 501, 2000}) {
            const int32_t v = PokerHighscoreValue(place, 3, games);
            EXPECT_EQ(PokerHighscoreEntryText(v),
                      std::to_string(place) + ". Platz nach 499 Spielen (Profi)")
                << place << " " << games;
        }
    const std::vector<int32_t> table = {61488, 51501, 40000};
    EXPECT_EQ(PokerHighscorePlace(table, 61488), 1);  // a tie goes above the old entry
    EXPECT_EQ(PokerHighscorePlace(table, 45000), 3);
    EXPECT_EQ(PokerHighscorePlace(table, 100), 4);
    EXPECT_EQ(PokerHighscorePlace(table, 0), 0);
    // A full list of ten higher entries has no room for 100, unlike the shorter list above.
    EXPECT_EQ(PokerHighscorePlace(std::vector<int32_t>(10, 50000), 100), 0);
}

TEST(PokerMatch, OptionListsMapBothWays) {
    struct Row {
        int entry;
        int32_t credit, bigBlind, interval;
    } rows[] = {{1, 100, 2, kBlindsNeverRise}, {2, 200, 4, 7}, {3, 400, 10, 10}, {4, 800, 10, 15},
                {7, 400, 10, 30}};
    for (const Row& r : rows) {
        EXPECT_EQ(StartCreditOfEntry(r.entry), r.credit) << r.entry;
        EXPECT_EQ(BigBlindOfEntry(r.entry), r.bigBlind) << r.entry;
        EXPECT_EQ(BlindIntervalOfEntry(r.entry), r.interval) << r.entry;
        // Entry 7 gives the same credit of 400 as entry 3, so the credit cannot lead back to it.
        if (r.entry <= 4) {
            EXPECT_EQ(StartCreditEntry(r.credit), r.entry);
        }
        EXPECT_EQ(BlindIntervalEntry(r.interval), r.entry);
    }
    // Big blind 10 belongs to several entries and leads back to 3; an interval of 12, found in no
    // row, gives entry 2.
    EXPECT_EQ(BigBlindEntry(10), 3);
    EXPECT_EQ(BlindIntervalEntry(12), 2);
}

TEST(PokerMatch, TheSavedRecordKeepsTheStateAndRefusesBadValues) {
    TPokerState s;
    s.t.n = 4;
    s.t.pot = 345;
    s.t.poteinsatz = 120;
    s.t.splitLimit = 1;
    s.t.seats[3].state = ssFolded;
    s.t.seats[3].setsum = 80;
    s.t.seats[2].speech = plat::W1252("Ich erhöhe");
    s.t.seats[4].combination[6] = 1;
    s.t.activityHistory[30] = 100;
    s.hands[2].category = phFlush;
    s.hands[2].further[4] = 7;
    s.currency = 3;
    const std::vector<uint8_t> bytes = EncodePokerState(s);
    ASSERT_EQ(bytes.size(), PokerStateBytes());
    TPokerState back;
    std::string why;
    ASSERT_TRUE(DecodePokerState(bytes, back, why)) << why;
    // Equal bytes cannot reveal a field that encoding leaves out, so two fields are also compared
    // directly.
    EXPECT_EQ(EncodePokerState(back), bytes);
    EXPECT_EQ(back.t.seats[2].speech, s.t.seats[2].speech);
    EXPECT_EQ(back.hands[2].further[4], 7);

    // A short record, a seat state out of range, both limit flags: refused, the target unchanged.
    TPokerState target;
    target.t.pot = 9;
    std::vector<uint8_t> shortRecord(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(DecodePokerState(shortRecord, target, why));
    TPokerState bad = s;
    bad.t.potLimit = 1;
    // Encoding accepts the contradictory flags; the refusal comes from decoding.
    EXPECT_FALSE(DecodePokerState(EncodePokerState(bad), target, why));
    std::vector<uint8_t> badSeat = bytes;
    badSeat[4] = 7;  // seat 1's state
    EXPECT_FALSE(DecodePokerState(badSeat, target, why));
    EXPECT_EQ(target.t.pot, 9);
}

TEST(PokerMatch, TheProtocolTextKeepsOnlyItsLastCharacters) {
    PokerLogAppend("");
    for (int i = 0; i < 5000; ++i)
        PokerLogAppend("abc[" + std::to_string(i) + "]");
    const std::string& p = PokerSt().protocol;
    EXPECT_LE(p.size(), static_cast<size_t>(kProtocolKeep));
    // Late entries take 10 characters with their comma, so the text may fall short of the limit by
    // less than two of them.
    EXPECT_GT(p.size(), static_cast<size_t>(kProtocolKeep) - 20);
    EXPECT_EQ(p.substr(p.size() - 10), ",abc[4999]");
    PokerLogAppend("");
    EXPECT_TRUE(PokerSt().protocol.empty());
}
