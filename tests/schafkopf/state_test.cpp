// Schafkopf's state as one record: written and read back whole, a damaged record refused with
// nothing changed, and a game saved in the middle of a deal that goes on after loading as it
// would have gone on unsaved.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/savegame.h"
#include "framework/lebytes.h"
#include "tests/schafkopf/skftable.h"

namespace {

// Fills the state with values that differ from one another and from a fresh state, so a field lost
// or swapped on the way through the bytes shows up. Each value must still be one the decoder
// accepts: the damage cases below start from this state and change one thing, and the refusal has
// to come from that change.
SchafkopfState Unusual() {
    SchafkopfState s;
    s.options.startSeat = 3;
    s.options.dealLimit = 24;
    s.options.tariff = 5;
    s.options.re = false;
    s.current.type = skgRufspiel;
    s.current.suit = 4;
    s.current.caption = "!Rufspiel";
    s.highestBid = s.current;
    s.seatBid[2].type = skgWenz;
    s.seatBid[2].tout = 1;
    s.seatBid[2].caption = "!Wenz-Tout";
    s.seatSpoken[1] = 1;
    s.laufende[3] = 4;
    s.bidders = 2;
    s.firstAnnouncer = 3;
    s.highestBidder = 3;
    s.bidCounter = 1;
    s.kontraLevel = 2;
    s.trickPos = 3;
    // The third value is the seat that played the card, kept in hi: the ace comes from seat 2, the
    // seven from seat 3.
    handaddk(s.trick, TKarte{rkAce, 4, 2});
    handaddk(s.trick, TKarte{rkSeven, 4, 3});
    handaddk(s.playable, makek(rkKing, 1));
    s.calledAcePlayed = 1;
    s.partner = 2;
    s.views[2].known[1] = skpDeclarer;
    s.views[0].guessed[3] = skpOther;
    s.views[4].partei_evt[2][3] = -17;
    s.announcer = 3;
    s.lonePlayer = 3;
    s.stats[skstToutLost] = 2;
    s.wait = 5;
    s.question97 = 1;
    s.frames = 1234;
    s.knowledge.seats[1].voids[5] = 1;
    handaddk(s.knowledge.seats[3].sureCards, makek(rkTen, 2));
    s.plans[2].desired = s.seatBid[2];
    s.plans[2].desired.caption.clear();
    s.plans[1].defender[7][4] = 4;
    return s;
}

TEST(SchafkopfRecord, ComesBackWhole) {
    const std::vector<uint8_t> bytes = EncodeSchafkopfState(Unusual());
    ASSERT_EQ(bytes.size(), SchafkopfStateBytes());
    EXPECT_LE(bytes.size() + 4, gsofs::gameBytes) << "fits its section of a saved game";
    SchafkopfState back;
    std::string why;
    ASSERT_TRUE(DecodeSchafkopfState(bytes, back, why)) << why;
    // Encoding again compares all recorded fields at once. The three checks after it read decoded
    // values directly: a text, a card's seat and a negative number that must keep its sign.
    EXPECT_EQ(EncodeSchafkopfState(back), bytes);
    EXPECT_EQ(back.seatBid[2].caption, "!Wenz-Tout");
    EXPECT_EQ(back.trick.k(2).hi, 3);
    EXPECT_EQ(back.views[4].partei_evt[2][3], -17);
}

TEST(SchafkopfRecord, ADamagedRecordIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> good = EncodeSchafkopfState(Unusual());
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    // Turns a change to the state into a change to the bytes: the incoming record is dropped and
    // replaced by the encoding of a changed Unusual(). This relies on the encoder writing
    // out-of-range values as they are, leaving the refusal to the decoder.
    auto badState = [](const std::function<void(SchafkopfState&)>& f) {
        return [f](std::vector<uint8_t>& b) {
            SchafkopfState s = Unusual();
            f(s);
            b = EncodeSchafkopfState(s);
        };
    };
    // The starting-seat case writes 0 over the first four bytes, so it depends on the record
    // beginning with that number.
    const Damage damages[] = {
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"one byte long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"starting seat", [](std::vector<uint8_t>& b) { le::PutI32(b.data(), 0); }},
        {"game code", badState([](SchafkopfState& s) { s.current.type = 10; })},
        {"Kontra level", badState([](SchafkopfState& s) { s.kontraLevel = 3; })},
        {"seat", badState([](SchafkopfState& s) { s.highestBidder = 5; })},
        {"party code", badState([](SchafkopfState& s) { s.views[1].known[0] = 12; })},
        {"trick card's seat", badState([](SchafkopfState& s) { s.trick.cards[0].hi = 0; })},
        {"five trick cards", badState([](SchafkopfState& s) {
             // Unusual() already has two cards in the trick, so three more make five, one more
             // than four seats can play. The added cards name a valid seat, which leaves the count
             // as the only error.
             for (int i = 0; i < 3; ++i)
                 handaddk(s.trick, TKarte{rkNine, 1, 1});
         })},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = good;
        d.apply(bytes);
        SchafkopfState kept;
        // 77 is neither the fresh value nor the 1 in Unusual(), so both a reset and a partly
        // copied record would change the encoding taken next.
        kept.bidCounter = 77;
        const std::vector<uint8_t> before = EncodeSchafkopfState(kept);
        std::string why;
        EXPECT_FALSE(DecodeSchafkopfState(bytes, kept, why)) << d.what;
        EXPECT_FALSE(why.empty()) << d.what;
        EXPECT_EQ(EncodeSchafkopfState(kept), before) << d.what;
    }
}

// --- A save in the middle of a deal -------------------------------------------------------------
class SavedDeal : public SchafkopfTable {
protected:
    std::string Protocol() const {
        std::ifstream in(app.protocolFile);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

struct Outcome {
    int won[4];
    int totals[4];
    int tricks;
    int game;
};

Outcome OutcomeNow() {
    Outcome o{};
    for (int seat = 1; seat <= 4; ++seat) {
        // Piles 7 to 10 hold the cards won by seats 1 to 4, while the arrays here count from 0.
        o.won[seat - 1] = TablePile(seat + 6).anzahl;
        o.totals[seat - 1] = cg.gs.totals[seat];
    }
    o.tricks = SchafkopfSt().wait;
    o.game = SchafkopfSt().current.type;
    return o;
}

TEST_F(SavedDeal, GoesOnAfterLoadingAsItWouldHaveUnsaved) {
    // Drive only looks answers up and never uses them up, so the same script serves the first run,
    // its continuation and the loaded game.
    const Script script = {{{1, 93}, 93}, {{1, 92}, skgRufspiel}, {{1, 91}, 2}, {{3, 44}, 1}, {{1, 63}, 2}};
    StartMatch(Options(1));
    // Three tricks into the deal, with the partner still hidden or just revealed.
    ASSERT_FALSE(Drive(script, [] { return cg.gs.phase == 4 && SchafkopfSt().wait == 3; }));
    ASSERT_EQ(cg.gs.prompt.code, kSkfAskCard);
    std::filesystem::create_directories("save");
    // SaveGame returns false on success, the reverse of LoadGame below.
    ASSERT_FALSE(cg.SaveGame("save/skf", "skf", true)) << Protocol();
    // The record, the hand and the seat on turn are copied now because playing on changes the live
    // table.
    const std::vector<uint8_t> record = EncodeSchafkopfState(SchafkopfSt());
    const TSpieler hand = TablePile(cg.gs.akspieler);
    const int onTurn = cg.gs.akspieler;
    ASSERT_TRUE(Drive(script));
    const Outcome unsaved = OutcomeNow();
    // Eight tricks of four cards make 32, which shows that the deal was played to its end.
    EXPECT_EQ(unsaved.won[0] + unsaved.won[1] + unsaved.won[2] + unsaved.won[3], 32);

    Reset();
    cg.gameType = gtSchafkopf;
    ASSERT_TRUE(cg.LoadGame("save/skf"));
    EXPECT_EQ(EncodeSchafkopfState(SchafkopfSt()), record);
    EXPECT_EQ(cg.gs.akspieler, onTurn);
    ASSERT_EQ(TablePile(onTurn).anzahl, hand.anzahl);
    for (int i = 1; i <= hand.anzahl; ++i)
        EXPECT_TRUE(ksame(TablePile(onTurn).slot(i).karte, hand.slot(i).karte)) << i;
    // Unlike StartMatch, this neither selects the game nor lays hands, since new hands would
    // replace the loaded ones.
    cg.SetMenuButtonMode(1);
    cg.StartGame();
    ASSERT_TRUE(Drive(script));
    const Outcome loaded = OutcomeNow();
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(loaded.won[seat], unsaved.won[seat]) << seat + 1;
        EXPECT_EQ(loaded.totals[seat], unsaved.totals[seat]) << seat + 1;
    }
    EXPECT_EQ(loaded.tricks, unsaved.tricks);
    // Equal outcomes alone would not show that the scripted Rufspiel was the game played.
    EXPECT_EQ(loaded.game, skgRufspiel);
}

}  // namespace
