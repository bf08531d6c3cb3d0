/*
 * Turns the Skat record into bytes and back and holds the decoder to two rules: a valid record
 * returns whole, and a bad one leaves the target as it was. Sample supplies one valid record with
 * values spread over its parts. The round trip uses it unchanged, while the refusal test spoils
 * one field per case before encoding. The last test goes through the registered game slot, where
 * LoadRecord's flag chooses between checking the bytes and taking them over.
 */
#include "core/savegame.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "tests/skat/skattest.h"

namespace {

using SkatRecord = SkatTest;

// Each value must be one the decoder accepts, since the refusal test relies on its spoiled field
// being the sole reason for a refusal. Values that differ from a fresh record let a lost field
// show up.
SkatState Sample() {
    SkatState s;
    s.state = 4;
    s.gamesPlayed = 7;
    s.play = {2, sgHerz, 3, 1};
    s.game.bid[1] = 18;
    s.game.bid[2] = 30;
    s.game.winningBid = 30;
    s.game.declarer = 2;
    s.game.gameType = sgHerz;
    s.game.level = 2;
    s.game.hand = 1;
    s.game.kontra = 2;
    s.game.declarerAugen = 77;
    s.game.jungfrau[3] = 1;
    s.game.skatShown = 1;
    s.options.gameLimit = 72;
    s.options.bockLevel = 4;
    s.options.trigSchneider = 1;
    s.options.moneyPerPoint = 3;
    s.specialGame = "B";
    s.specialQueue = "BBRRR";
    // The bids share their array with their own count and index, so these three lines belong
    // together: one bid, count 1, index 1.
    s.bidTable[1] = 18;
    s.bidTable[kSkatBidCount] = 1;
    s.bidTable[kSkatBidIndex] = 1;
    handaddk(s.trickSeq, makek(rkAce, suHearts));
    handaddk(s.skat, makek(rkSeven, suClubs));
    handaddk(s.seatTricks[3], makek(rkTen, suSpades));
    handaddk(s.dealtHands[2], makek(rkJack, suClubs));
    s.eval[1].plannedGame = sgGrand;
    s.eval[1].gameValues[11] = 21;
    s.eval[1].limit = 19;
    s.eval[1].seat = 1;
    s.flow.asked = kSkatAskHold;
    s.flow.listener = 1;
    s.flow.bidder = 3;
    s.flow.currentBid = 23;
    s.flow.counter = 2;
    // The accepted modes are not one unbroken range: 7 decodes, while the refusal test expects 5
    // to be turned down.
    s.flow.mode = 7;
    s.voids[3].failed[6] = 1;
    s.voids[2].believed[4][1] = 1;
    return s;
}

TEST_F(SkatRecord, RoundTrip) {
    const SkatState s = Sample();
    const std::vector<uint8_t> bytes = EncodeSkatState(s);
    ASSERT_EQ(bytes.size(), SkatStateBytes());
    // The saved game's section must hold the record and 4 bytes more, so a field added to the
    // record can break this.
    EXPECT_LE(bytes.size() + 4, gsofs::gameBytes) << "the record fits Skat's section of the saved game";
    SkatState back;
    std::string why;
    ASSERT_TRUE(DecodeSkatState(bytes, back, why)) << why;
    // Encoding again compares everything the encoder writes, but a field that both directions
    // leave out would still match. The single checks below cover that for chosen fields.
    EXPECT_EQ(EncodeSkatState(back), bytes);
    EXPECT_EQ(back.play.gameType, sgHerz);
    EXPECT_EQ(back.game.kontra, 2);
    EXPECT_EQ(back.game.jungfrau[3], 1);
    EXPECT_EQ(back.options.moneyPerPoint, 3);
    EXPECT_EQ(back.specialQueue, "BBRRR");
    EXPECT_TRUE(ksame(back.seatTricks[3].k(1), makek(rkTen, suSpades)));
    EXPECT_EQ(back.eval[1].gameValues[11], 21);
    EXPECT_EQ(back.flow.asked, kSkatAskHold);
    EXPECT_EQ(back.flow.bidder, 3);
    EXPECT_EQ(back.flow.currentBid, 23);
    EXPECT_EQ(back.voids[3].failed[6], 1);
    EXPECT_EQ(back.voids[2].believed[4][1], 1);
    EXPECT_EQ(back.voids[2].believed[4][3], 0);
}

TEST_F(SkatRecord, WrongSizeOrValueIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> good = EncodeSkatState(Sample());
    SkatState target;
    // 99 is neither a fresh record's count nor Sample's 7, so even a partly applied record would
    // be noticed.
    target.gamesPlayed = 99;
    std::string why;
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    EXPECT_FALSE(DecodeSkatState(shorter, target, why));
    EXPECT_NE(why.find("bytes instead of"), std::string::npos);
    EXPECT_EQ(target.gamesPlayed, 99);

    struct Bad {
        const char* name;
        void (*spoil)(SkatState&);
    } bads[] = {
        {"game type", [](SkatState& s) { s.play.gameType = 5; }},
        {"level", [](SkatState& s) { s.game.level = 6; }},
        {"Kontra", [](SkatState& s) { s.game.kontra = 5; }},
        {"Bock level", [](SkatState& s) { s.options.bockLevel = 0; }},
        {"Grand base", [](SkatState& s) { s.options.grandBase = 23; }},
        {"queue letter", [](SkatState& s) { s.specialQueue = "BX"; }},
        {"bid count", [](SkatState& s) { s.bidTable[kSkatBidCount] = 101; }},
        {"evaluated seat", [](SkatState& s) { s.eval[2].seat = 4; }},
        {"card", [](SkatState& s) { s.skat.cards[0].suit = 5; }},
        {"question", [](SkatState& s) { s.flow.asked = 47; }},
        {"bidder", [](SkatState& s) { s.flow.bidder = 4; }},
        {"play mode", [](SkatState& s) { s.flow.mode = 5; }},
        {"void flag", [](SkatState& s) { s.voids[1].failed[2] = 2; }},
        {"void belief", [](SkatState& s) { s.voids[3].believed[6][2] = 7; }},
    };
    for (const Bad& b : bads) {
        // The encoder has to write the spoiled value as it stands, for the refusal is expected
        // from the decoder. A fresh sample keeps the faults from adding up.
        SkatState s = Sample();
        b.spoil(s);
        // Without this, the reason left by the previous case would satisfy the check for a reason.
        why.clear();
        EXPECT_FALSE(DecodeSkatState(EncodeSkatState(s), target, why)) << b.name;
        EXPECT_FALSE(why.empty()) << b.name;
        EXPECT_EQ(target.gamesPlayed, 99) << b.name;
    }
}

TEST_F(SkatRecord, SlotKeepsTheRecordAndEnablesTheMenuButton) {
    // The fixture registered Skat's rules alone; the slots are emptied so that what follows is the
    // work of RegisterGames.
    ClearGameSlots();
    RegisterGames();
    EXPECT_TRUE(GameHasRules(gtSkat)) << "the flow is registered: the Skat button is enabled";
    const TGameEntries& e = GameEntries(gtSkat);
    EXPECT_TRUE(static_cast<bool>(e.NewGame));
    EXPECT_TRUE(static_cast<bool>(e.FrameStep));
    ASSERT_TRUE(static_cast<bool>(e.SaveRecord));
    SkatSt() = Sample();
    const std::vector<uint8_t> bytes = e.SaveRecord();
    // Emptied so that the two loads can be told apart: the count stays 0 after the check and
    // becomes 7 once the record is taken over.
    SkatSt() = SkatState();
    std::string why;
    ASSERT_TRUE(e.LoadRecord(bytes, false, why)) << why;
    EXPECT_EQ(SkatSt().gamesPlayed, 0) << "a check changes nothing";
    ASSERT_TRUE(e.LoadRecord(bytes, true, why)) << why;
    EXPECT_EQ(SkatSt().gamesPlayed, 7);
}

}  // namespace
