// Skat at a network table: the host's eight choices become Skat's options on every machine, the
// seats and the dealer of the first game follow the network seats, and the Bock and Ramsch
// triggers fire only for the trigger the host chose.
#include <functional>
#include <vector>

#include "games/games.h"
#include "games/trick/skat.h"
#include "shell/netevents.h"
#include "tests/net/netdialogform.h"

namespace {

class SkatNetOptions : public ::testing::Test, protected NetDialogForm {
protected:
    SkatNetOptions() : NetDialogForm("Otto") {
        // Own seat 2: the host on network seat 1, a computer on seat 3.
        TNetz& n = net.netz;
        n.isClient = true;
        n.ownSeat = 2;
        const uint8_t states[4] = {0, nsHost, nsClient, nsComputer};
        const char* names[4] = {"", "Hanna", "Otto", ""};
        for (int m = 1; m <= kNetSeats; ++m) {
            n.slots[m].state = m <= 3 ? states[m] : static_cast<uint8_t>(nsUnused);
            n.slots[m].name = m <= 3 ? names[m] : "";
        }
        cg.gameType = gtSkat;
        cg.gs.optionsGameType = gtSkat;
        NetTableView() = TNetTableView();
        for (int k = 1; k <= 8; ++k)
            NetTableView().choice[k] = 1;
        NetTableView().level[3] = 2;
        // Whatever the player last chose on this machine is replaced.
        TSkatOptions& o = SkatSt().options;
        o.money = o.trigMatchEnd = o.trigPassedIn = o.rum = 1;
        o.scoringMode = 3;
        o.gameLimit = 72;
    }
    ~SkatNetOptions() override {
        SkatServices() = TSkatServices();
        SkatFlowServices() = TSkatFlowServices();
        SkatSt() = SkatState();
    }
};

// Every option field in its order, so that a case names the whole record.
std::vector<int> Fields(const TSkatOptions& o) {
    return {o.ruleSet,           o.scoringMode,      o.ownLimit,          o.gameLimit,       o.firstDealer,
            o.rum,               o.spitze,           o.grand20,           o.grandBase,       o.kontra,
            o.kontraLevels[0],   o.kontraLevels[1],  o.kontraLevels[2],   o.kontraAfterDeclaration,
            o.bockRamsch,        o.bockLevel,        o.ramschLevel,       o.trigPassedIn,    o.trigKontraLost,
            o.trigGrandHandWon,  o.trigGrandHandLost, o.ramschNobodyBids, o.trig6060,        o.trigOver100,
            o.trigSchneider,     o.trigMatchEnd,     o.jacksPushed,       o.jungfrau,        o.grandHand,
            o.durchmarsch,       o.skatToMostAugen,  o.money,             o.moneyPerPoint};
}

// The options of a network table with every choice at 1 and "12 Spiele".
TSkatOptions Plain(int games) {
    TSkatOptions o;
    o.ruleSet = 1;
    o.scoringMode = 1;
    o.ownLimit = 1;
    o.gameLimit = games;
    o.firstDealer = 1;
    o.grandBase = 24;
    o.kontraLevels[0] = 0;
    o.kontraAfterDeclaration = 0;
    o.bockLevel = o.ramschLevel = 1;
    o.moneyPerPoint = 1;
    return o;
}

TEST_F(SkatNetOptions, EachChoiceOfTheHostLandsInItsNamedField) {
    struct Case {
        int option, choice;
        std::function<void(TSkatOptions&)> expect;
    };
    auto fiveRamschFlags = [](TSkatOptions& o) {
        o.jacksPushed = o.jungfrau = o.grandHand = o.durchmarsch = o.skatToMostAugen = 1;
    };
    const std::vector<Case> cases = {
        {1, 1, [](TSkatOptions&) {}},
        {3, 1, [](TSkatOptions& o) { o.gameLimit = 1; }},
        {3, 4, [](TSkatOptions& o) { o.gameLimit = 12; }},
        {3, 9, [](TSkatOptions& o) { o.gameLimit = 60; }},
        {4, 2, [](TSkatOptions& o) { o.kontra = o.kontraLevels[0] = o.kontraAfterDeclaration = 1; }},
        {4, 3,
         [](TSkatOptions& o) { o.kontra = o.kontraLevels[0] = o.kontraLevels[1] = o.kontraAfterDeclaration = 1; }},
        {4, 4,
         [](TSkatOptions& o) {
             o.kontra = o.kontraLevels[0] = o.kontraLevels[1] = o.kontraLevels[2] = o.kontraAfterDeclaration = 1;
         }},
        {5, 2, [](TSkatOptions& o) { o.ramschNobodyBids = 1; }},
        {6, 2, [](TSkatOptions& o) { o.bockRamsch = 1, o.bockLevel = 2, o.trig6060 = 1; }},
        {6, 3, [](TSkatOptions& o) { o.bockRamsch = 1, o.bockLevel = 2, o.trigKontraLost = 1; }},
        {6, 4, [](TSkatOptions& o) { o.bockRamsch = 1, o.bockLevel = 2, o.trigGrandHandWon = o.trigGrandHandLost = 1; }},
        {6, 5, [](TSkatOptions& o) { o.bockRamsch = 1, o.bockLevel = 2, o.trigOver100 = 1; }},
        {7, 2,
         [&](TSkatOptions& o) {
             o.bockRamsch = 1, o.ramschLevel = 2, o.trig6060 = 1;
             fiveRamschFlags(o);
         }},
        {7, 4,
         [&](TSkatOptions& o) {
             o.bockRamsch = 1, o.ramschLevel = 2, o.trigGrandHandWon = o.trigGrandHandLost = 1;
             fiveRamschFlags(o);
         }},
        {8, 2, [](TSkatOptions& o) { o.rum = 1; }},
        {8, 3, [](TSkatOptions& o) { o.spitze = 1; }},
        {8, 4, [](TSkatOptions& o) { o.grand20 = 1, o.grandBase = 20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.option) + " choice " + std::to_string(c.choice));
        for (int k = 1; k <= 8; ++k)
            NetTableView().choice[k] = k == 3 ? 4 : 1;
        NetTableView().choice[c.option] = c.choice;
        ASSERT_EQ(NetOptionText(c.option, c.choice).empty(), false);
        ApplyNetOptionsToGame();
        TSkatOptions want = Plain(12);
        c.expect(want);
        EXPECT_EQ(Fields(SkatSt().options), Fields(want));
    }
}

TEST_F(SkatNetOptions, TheTimeLimitTheSeatsAndTheFirstDealerFollowTheNetworkSeats) {
    NetTableView().choice[2] = 5;
    ApplyNetOptionsToGame();
    EXPECT_EQ(cg.netTimeLimit, 5);
    EXPECT_EQ(cg.seatCount, 3);
    // Own seat 2 of 3: network seats 2, 3, 1 are the local seats 1, 2, 3.
    EXPECT_EQ(cg.SeatKind(1), skLocal);
    EXPECT_EQ(cg.SeatKind(2), skComputer);
    EXPECT_EQ(cg.SeatKind(3), skRemote);
    EXPECT_EQ(cg.seatNames[2], "Computer 1");
    EXPECT_EQ(cg.seatNames[3], "Hanna");
    EXPECT_EQ(cg.gs.setup[2].level, 2);
    // The computer seat plays the character of its level, read although the options reader reads
    // nothing at a network table.
    std::vector<int32_t> character(cg.gs.setup[2].values, cg.gs.setup[2].values + kSkatCharValues);
    SkatReadCharacter(2, 2);
    EXPECT_EQ(std::vector<int32_t>(cg.gs.setup[2].values, cg.gs.setup[2].values + kSkatCharValues), character);
    EXPECT_NE(character, std::vector<int32_t>(kSkatCharValues, 0));
    // The first game's dealer is network seat 1, the host, on every machine.
    EXPECT_EQ(SkatFlowServices().NetToLocalSeat(1), 3);
    EXPECT_EQ(cg.gs.dealer, 3);
    // No spoken comment on this machine for the seat of a remote player; the computer's seat and
    // the own seat keep theirs.
    net.netz.phase = 2;
    const auto silent = SkatFlowServices().SeatSilent;
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent(3));
    EXPECT_FALSE(silent(2));
    EXPECT_FALSE(silent(1));
}

// The network check reads the trigger of each kind from the game information: a Bock trigger the
// host chose fires a Bock game, and a Ramsch game only when the Ramsch option names it too.
TEST_F(SkatNetOptions, ATriggerFiresForTheKindWhoseOptionNamesIt) {
    net.netz.phase = 2;
    NetTableView().choice[6] = 2;  // Bock after 60:60
    NetTableView().choice[7] = 5;  // Ramsch after a game over 100
    ApplyNetOptionsToGame();
    DecodeGameInfo(NetGameDescription(net.netz), &net.netz);
    ASSERT_TRUE(SkatServices().NetworkGame());
    EXPECT_TRUE(skatbocknetcheck(6, 2));
    EXPECT_FALSE(skatbocknetcheck(7, 2));
    EXPECT_TRUE(skatbocknetcheck(7, 5));
    EXPECT_FALSE(skatbocknetcheck(6, 5));
    // The options reader leaves the host's options as they are.
    const std::vector<int> before = Fields(SkatSt().options);
    skatreadoptions(false);
    EXPECT_EQ(Fields(SkatSt().options), before);
}

class SkatNetTable : public ::testing::Test, protected NetDialogForm {
protected:
    SkatNetTable() : NetDialogForm("Hanna") {
        cg.gameType = gtSkat;
        cg.gs.optionsGameType = gtSkat;
    }
    ~SkatNetTable() override {
        net.netz.CloseHost();
        SkatServices() = TSkatServices();
        SkatFlowServices() = TSkatFlowServices();
    }
};

// Skat's table is hosted for three: its one player count needs no list, and its six option rows
// show Skat's captions, "12 Spiele" chosen to begin with.
TEST_F(SkatNetTable, IsHostedForThreeWithSkatsOptionRows) {
    ASSERT_TRUE(OpenNetGame(*app, false));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_TRUE(net.netz.isHost);
    const TShellDialogs& s = ShellDialogs();
    EXPECT_TRUE(app->Dialog(s.netTable)->visible);
    EXPECT_EQ(app->Element(s.netTable, s.ruleLists[1])->visible, 0);
    for (int k = 3; k <= 8; ++k) {
        EXPECT_NE(app->Element(s.netTable, s.ruleLists[k])->visible, 0) << k;
        EXPECT_EQ(app->GetElementText(s.netTable, s.ruleLabels[k]), NetOptionText(k, 0)) << k;
    }
    EXPECT_EQ(NetOptionText(3, ViewChoice(3)), "12 Spiele");
    EXPECT_EQ(net.netz.seatSlots, 3);
    EXPECT_TRUE(PlayerCountMatches(3));
}

// The dialog's state file keeps the table's entries as they were when the program ended: locked,
// after a network game's countdown. A table opened on the next start, hosted or joined, frees them:
// otherwise "Bereit zum Start" could never be ticked again.
TEST_F(SkatNetTable, AHostedOrJoinedTableFreesTheEntriesASavedCountdownLeftLocked) {
    const TShellDialogs& s = ShellDialogs();
    const int entries[] = {s.chatField, s.chatSend, s.netNameField, s.netVoiceList, s.netReady};
    const auto lock = [&] {
        for (int e : entries)
            app->SetEnabled(s.netTable, e, false);
    };
    lock();
    ASSERT_TRUE(OpenNetGame(*app, false));
    for (int e : entries)
        EXPECT_TRUE(app->GetEnabled(s.netTable, e)) << "host, element " << e;

    net.netz.CloseHost();
    app->CloseDialog(s.netTable);
    lock();
    net.netz.isClient = true;
    net.netz.ownSeat = 2;
    net.netz.phase = 1;
    NetEventDialog(*app, 1, "");
    EXPECT_TRUE(app->Dialog(s.netTable)->visible);
    for (int e : entries)
        EXPECT_TRUE(app->GetEnabled(s.netTable, e)) << "guest, element " << e;
    EXPECT_FALSE(app->GetEnabled(s.netTable, s.ruleLists[3])) << "a guest's option lists follow the host's";
}

// On a guest's table the open seats' lists show what the host chose: "Computer" and its level for
// the computer's seat (the kind list showed an empty box).
TEST_F(SkatNetOptions, AGuestsSeatListsShowTheHostsComputerSeat) {
    net.netz.phase = 1;
    net.netz.slots[3].aiLevel = 3;
    RefreshNetGameSetup(*app, false, false);
    const TShellDialogs& s = ShellDialogs();
    EXPECT_EQ(app->GetCurrentItemText(s.netTable, s.seatKind[3]), "Computer");
    EXPECT_EQ(app->GetTopIndex(s.netTable, s.seatLevel[3]), 3);
    EXPECT_FALSE(app->GetEnabled(s.netTable, s.seatKind[3]));
}

}  // namespace
