// The network game between hands: seat presence, the summaries and their comparison, the deck the
// acting host hands out, card lists from peers, and the transfer loop with scripted peers.
#include "core/cardsort.h"
#include "core/pile.h"
#include "games/canasta/canasta.h"
#include "net/netglue.h"
#include "platform/ticks.h"
#include "tests/net/nettest.h"

namespace {

// A table whose global network object is the host; guests are scripted TNetz of their own.
class NetGlue : public NetTable {
protected:
    void SetUp() override {
        NetTable::SetUp();
        GameEntries(gtCanasta).BuildDeck = [] { CanastaBuildDeck(); };
        cg.gs.can.settings.cardSets = 2;
        Netz() = &H();
        NetGlueServices() = TNetGlueServices();
        H().ui.ShowMessageNumber = [](int) {};
    }
    void TearDown() override {
        Netz() = nullptr;
        NetGlueServices() = TNetGlueServices();
        NetTable::TearDown();
    }
    // A guest's report as its loop sends it: its sync value and its summary.
    static void Report(TNetz& g, int value, const std::string& checksum, bool all = false) {
        g.syncValue = value;
        g.checksumText = checksum;
        ASSERT_TRUE(g.SendSync(all));
    }
};

std::string PileWithout(const TSpieler& stock, int drop, int replaceAt = 0, char replacement = 0) {
    std::string s;
    int n = 0;
    for (int i = 1; i <= stock.anzahl; ++i) {
        if (i == drop)
            continue;
        const TKarte& k = stock.slot(i).karte;
        s += i == replaceAt ? replacement : static_cast<char>(k.suit * 15 + k.rank);
        ++n;
    }
    char count[16];
    std::snprintf(count, sizeof count, "%03d", n);
    return count + s;
}

TEST_F(NetGlue, SeatPresenceAndDroppedFollowTheSlotsAndTheHandsProgress) {
    Join("Anna");
    cg.seatCount = 3;
    H().slots[3].state = nsDropped;
    const struct {
        int moves, rounds;
        bool dropped3;
    } cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, true}, {0, 1, true}};
    for (const auto& c : cases) {
        cg.gs.movesThisHand = c.moves;
        cg.gs.roundCounter = c.rounds;
        EXPECT_EQ(NetSeatDropped(3), c.dropped3) << c.moves << " " << c.rounds;
        EXPECT_FALSE(NetSeatDropped(2));
    }
    EXPECT_TRUE(NetSeatPresent(1));
    EXPECT_TRUE(NetSeatPresent(2));
    EXPECT_FALSE(NetSeatPresent(3));
    EXPECT_FALSE(NetSeatPresent(4));  // beyond the player count
    EXPECT_EQ(CountActivePlayers(true), 2);
    EXPECT_EQ(CountActivePlayers(false), 3);
    EXPECT_TRUE(H().SeatHuman(2));
    EXPECT_FALSE(H().SeatHuman(3));
    EXPECT_TRUE(NetHumansConnected());
    H().slots[2].state = nsComputer;
    EXPECT_EQ(NetOccupiedSeats(), 2);
    // Outside a network game every seat of the table is there.
    H().CloseHost();
    EXPECT_TRUE(NetSeatPresent(3));
    EXPECT_FALSE(NetSeatDropped(3));
}

TEST_F(NetGlue, SummaryTextAndTheHandCountComparison) {
    cg.seatCount = 4;
    H().ownSeat = 3;
    cg.gs.roundCounter = 12;
    cg.gs.akspieler = 2;  // network seat 4
    for (int local = 1; local <= 4; ++local)
        cg.gs.totals[local] = local * 100;
    // Network seats 1..4 are the local seats 3, 4, 1 and 2.
    EXPECT_EQ(BuildChecksumString(), "12_4_300400100200");
    H().ownSeat = 1;
    H().slots[1].state = nsHost;
    cg.seatCount = 2;
    H().slots[2].state = nsClient;
    H().syncValue = 1;
    const struct {
        std::string own, other;
        int otherValue;
        int allSynced;
        const char* logged;
    } cases[] = {
        {"12_1_00", "12_2_00", 1, 1, nullptr},   {"12_1_00", "1_2_00", 1, 0, "erster Art"},
        {"12_1_00", "123_00", 1, 0, "erster Art"}, {"1_1_00", "12_1_00", 1, 0, "erster Art"},
        {"1_1_00", "1_9_99", 1, 1, nullptr},      {"12_1_00", "12_1_00", -1, 0, nullptr},
    };
    for (const auto& c : cases) {
        host->log.clear();
        H().allSynced = 0;
        H().slots[1].checksum = c.own;
        H().slots[2].checksum = c.other;
        H().slots[2].syncValue = c.otherValue;
        NetSeatSyncStatus();
        EXPECT_EQ(H().allSynced, c.allSynced) << c.own << " " << c.other;
        if (c.logged) {
            EXPECT_TRUE(Contains(host->log, c.logged)) << c.own << " " << c.other;
        } else {
            EXPECT_TRUE(host->log.empty()) << c.own << " " << c.other;
        }
    }
}

TEST_F(NetGlue, CardListsFromPeersHoldOnlyCardsOfTheDeck) {
    const std::string joker1 = std::string(1, char(1 * 15 + 14)) + char(1);
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"001" + joker1, true},
        {"001" + std::string(1, char(3 * 15 + 14)) + char(1), false},  // a red joker is no card of it
        {"002" + joker1, false},                                        // shorter than its count
        {"167" + std::string(334, char(16)), false},                    // more than a hand holds
        {"000", true},
    };
    for (const auto& c : cases) {
        THand h;
        h.anz = 5;
        EXPECT_EQ(DecodeCardList(c.text, h), c.ok) << c.text.substr(0, 3);
        if (!c.ok) {
            EXPECT_EQ(h.anz, 5);  // nothing decoded
        }
    }
}

TEST_F(NetGlue, APileTextIsTakenOnlyWhenItHoldsExactlyTheOwnDeck) {
    LoggedNetz& a = Join("Anna");
    Netz() = &a.netz;
    a.netz.phase = 2;
    NetBuildDeck();
    TSpieler host = TablePile(11);
    ASSERT_EQ(host.anzahl, 108);
    std::reverse(host.karten, host.karten + host.anzahl);
    const std::string good = PileWithout(host, 0);
    const struct {
        const char* what;
        std::string text;
    } refused[] = {
        {"999 cards", "999" + std::string(999, char(16))},
        {"a foreign card", PileWithout(host, 0, 5, char(4 * 15 + 14))},
        {"one card short", PileWithout(host, 7)},
        {"count beyond the text", "108" + good.substr(3, 100)},
    };
    // A refused pile leaves the stock in play as it was, and the game goes on.
    TablePile(11).anzahl = 40;
    const std::string inPlay = PileText(TablePile(11));
    for (const auto& r : refused) {
        a.netz.uiCalls.clear();
        a.log.clear();
        EXPECT_FALSE(NetReceivePile(r.text)) << r.what;
        EXPECT_FALSE(Contains(a.netz.uiCalls, "event 14")) << r.what;
        EXPECT_TRUE(Contains(a.log, "Stapel abgewiesen")) << r.what;
        EXPECT_EQ(PileText(TablePile(11)), inPlay) << r.what;
    }
    a.netz.uiCalls.clear();
    EXPECT_TRUE(NetReceivePile(good));
    EXPECT_FALSE(Contains(a.netz.uiCalls, "event 14"));
    EXPECT_EQ(PileText(TablePile(11)), good);
}

TEST_F(NetGlue, TheHostsLoopEndsWithinOnePassOfTheLastReportAndHandsOutItsDeck) {
    LoggedNetz& a = Join("Anna");
    cg.seatCount = 2;
    H().phase = a.netz.phase = 2;
    H().syncValue = 1;
    H().slots[1].checksum = "3_1_00";
    uint32_t reported = 0;
    NetGlueServices().RunNestedFrame = [&] {
        plat::PollNetwork();
        if (reported == 0 && Contains(host->log, ">in - TRANSFER.")) {
            reported = plat::GetTickCount();
            Report(a.netz, 1, "3_1_00");
        }
    };
    NetTransferSync(1);
    const uint32_t took = plat::GetTickCount() - reported;
    EXPECT_NE(reported, 0u);
    EXPECT_LT(took, 280u);
    EXPECT_TRUE(Contains(host->log, ">out - TRANSFER syncs:1"));
    // The guest gets the deck and the host's all-synchronised report.
    ASSERT_TRUE(PollUntil([&] { return Contains(a.netz.uiCalls, "event 11 108"); }));
    EXPECT_TRUE(PollUntil([&] { return a.netz.slots[1].allSyncedFlag; }));
    EXPECT_EQ(H().syncValue, 0);
    EXPECT_FALSE(H().transferRunning);
}

TEST_F(NetGlue, AGuestsLoopEndsWithinOnePassOfTheHostsReport) {
    LoggedNetz& a = Join("Anna");
    cg.seatCount = 2;
    Netz() = &a.netz;
    H().phase = a.netz.phase = 2;
    a.netz.slots[1].state = nsHost;  // as the game information tells a guest
    a.netz.syncValue = 1;
    uint32_t reported = 0;
    NetGlueServices().RunNestedFrame = [&] {
        plat::PollNetwork();
        if (reported == 0 && a.netz.slots[1].syncValue == -1 && Contains(a.log, ">in - TRANSFER.")) {
            reported = plat::GetTickCount();
            Report(H(), 1, "3_1_00", true);
        }
    };
    NetTransferSync(1);
    EXPECT_NE(reported, 0u);
    EXPECT_LT(plat::GetTickCount() - reported, 280u);
    EXPECT_TRUE(Contains(a.log, ">out - TRANSFER syncs:1"));
}

TEST_F(NetGlue, AChangedScoreOnAGuestTellsEveryoneAndTheHost) {
    LoggedNetz& a = Join("Anna");
    cg.seatCount = 2;
    H().phase = a.netz.phase = 2;
    cg.gs.roundCounter = 3;
    cg.gs.totals[1] = 120;
    cg.gs.totals[2] = 80;
    int shown = 0;
    std::string list;
    NetGlueServices().ShowChecksumMismatch = [&](int n, const std::string& l) {
        shown = n;
        list = l;
    };
    H().syncValue = 1;
    NetGlueServices().RunNestedFrame = [&] {
        plat::PollNetwork();
        if (a.netz.syncValue != 1)
            Report(a.netz, 1, "3_1_12090");  // the guest counted 90 for seat 2
    };
    NetFinishMove(false);
    EXPECT_TRUE(Contains(host->log, "3. CHECKSUM:3_1_12080"));
    EXPECT_TRUE(Contains(host->log, "CHECKSUM-ERROR!!!"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(list, "Eigene: 3_1_12080\rAnna: 3_1_12090\r");
    EXPECT_TRUE(PollUntil([&] { return Contains(a.netz.uiCalls, "messagebox 29"); }));
}

// The finish step starts the round on every machine anew; Zurizud's deal must still rebuild its
// meld groups from the table before each step, or a group keeps places of cards that never landed
// (a red three was then laid onto such a group again and again).
TEST_F(NetGlue, ZurizudsDealInANetworkGameKeepsItsMeldGroupsRebuiltFromTheTable) {
    cg.gameType = gtCanasta;
    cg.seatCount = 2;
    const TCanastaServices saved = CanastaServices();
    // The finish step ends, on every machine that holds its role, with a fresh round.
    CanastaServices().NetFinishMove = [](bool) { cg.NewRound(); };
    canasta::NewGame(false);
    CanastaServices() = saved;
    EXPECT_EQ(cg.gs.meldGroupsInUse, 1);
}

TEST_F(NetGlue, OutsideANetworkGameTheFinishStepOnlyBuildsTheDeck) {
    H().CloseHost();
    host->log.clear();
    NetFinishMove(true);
    EXPECT_EQ(TablePile(11).anzahl, 108);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(NetGlue, TheHandOnTurnIsSortedAndWrittenBackUnlessAskedNotTo) {
    for (int s = 1; s <= 4; ++s)
        for (int k = 1; k <= 14; ++k)
            CardOrderTable.at(s, k) = k * 4 + s;
    cg.gs.akspieler = 2;
    for (bool noWriteBack : {true, false}) {
        TSpieler& hand = TablePile(2);
        hand.anzahl = 3;
        hand.slot(1).karte = makek(2, 1);
        hand.slot(2).karte = makek(8, 2);
        hand.slot(3).karte = makek(5, 3);
        // What a slot's card carries besides rank and suit goes with the card, not with the place.
        hand.slot(1).karte.hi = 0;
        hand.slot(2).karte.hi = 40;
        hand.slot(3).karte.hi = 7;
        NetSortCurrentHand(noWriteBack);
        EXPECT_EQ(hand.hand.k(1).rank, 8);
        EXPECT_EQ(hand.slot(1).karte.rank, noWriteBack ? 2 : 8) << noWriteBack;
        for (int i = 1; i <= 3; ++i) {
            const TKarte k = hand.slot(i).karte;
            EXPECT_EQ(k.hi, k.rank == 2 ? 0 : k.rank == 8 ? 40 : 7) << noWriteBack << " slot " << i;
        }
    }
}

TEST_F(NetGlue, HandsOfTheSameCardsSortAlikeWhateverTheirOrder) {
    // The card order ranks the suits of a rank alike: only the first pass tells them apart.
    for (int s = 1; s <= 4; ++s)
        for (int k = 1; k <= 14; ++k)
            CardOrderTable.at(s, k) = k;
    const TKarte cards[] = {makek(5, 3), makek(5, 1), makek(2, 4), makek(5, 2), makek(2, 1)};
    THand a, b;
    for (int i = 0; i < 5; ++i) {
        handaddk(a, cards[i]);
        handaddk(b, cards[4 - i]);
    }
    NetSortHand(a);
    NetSortHand(b);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(a.k(i).rank, b.k(i).rank) << i;
        EXPECT_EQ(a.k(i).suit, b.k(i).suit) << i;
    }
    // A card's position in the sorted hand names the same card on both machines.
    THand c, d;
    for (int i = 0; i < 5; ++i) {
        handaddk(c, cards[(i + 2) % 5]);
        handaddk(d, cards[4 - i]);
    }
    EXPECT_EQ(SortedCardPosition(c, 1), SortedCardPosition(d, 3));  // both the two of diamonds
}

}  // namespace

TEST_F(NetGlue, ALongChatLineReachesTheListWholeAndABubbleCut) {
    LoggedNetz& g = Join("Anna");
    std::string line = "Guten Abend";
    for (const char c : {'\x01', '\x05', '\x0d', '\x19'})
        line += std::string(1, c) + "und noch ein Wort";
    line.resize(184, 'x');
    std::string shown = line;
    std::replace_if(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, ' ');
    ASSERT_EQ(g.netz.phase, 1);
    ASSERT_TRUE(g.netz.SendChat(line));
    EXPECT_TRUE(PollUntil([&] { return Contains(H().uiCalls, "chat Anna: " + shown); }));
    H().phase = 2;
    g.netz.phase = 2;
    ASSERT_TRUE(g.netz.SendChat(line));
    EXPECT_TRUE(PollUntil([&] { return H().slots[2].chatCount > 0; }));
    EXPECT_EQ(H().slots[2].chatLines[0], shown.substr(0, 64));
}
