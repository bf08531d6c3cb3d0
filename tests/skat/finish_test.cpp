// Skat's levels at the end of a game (Schwarz of the declarer, the levels reached counted against
// the bid, each level counted once), "Ramsch, wenn keiner reizt" on its own at the table and at a
// network table, and the counted games in the developer's info panel.
#include <memory>
#include <vector>

#include "core/actionpanel.h"
#include "core/cardnames.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "tests/net/netdialogform.h"
#include "tests/skat/skattable.h"

namespace {

using Finish = SkatTable;

// The declarer (seat 1) holds these jacks and the Herz seven in the dealt hand; the Skat is the
// Herz eight and nine.
void DealtJacks(std::initializer_list<int> jackSuits) {
    handclear(SkatDealtHands[1]);
    handclear(SkatDealtSkat);
    for (int s : jackSuits)
        handaddk(SkatDealtHands[1], SC(rkJack, s));
    handaddk(SkatDealtHands[1], SC(rkSeven, 3));
    handaddk(SkatDealtSkat, SC(rkEight, 3));
    handaddk(SkatDealtSkat, SC(rkNine, 3));
}

// The defenders' won cards are `defenderCards`, the declarer's all the other cards of the deck.
void SplitDeck(const std::vector<TKarte>& defenderCards) {
    handclear(SkatDeclarerTricks);
    handclear(SkatDefenderTricks);
    for (int rank = 1; rank <= 8; ++rank)
        for (int suit = 1; suit <= 4; ++suit) {
            const TKarte c = SC(rank, suit);
            bool theirs = false;
            for (TKarte d : defenderCards)
                theirs = theirs || ksame(c, d);
            handaddk(theirs ? SkatDefenderTricks : SkatDeclarerTricks, c);
        }
}

struct LevelCase {
    const char* what;
    int type, bid;
    bool hand;
    int announced;
    std::initializer_list<int> jacks;
    std::vector<TKarte> defenders;  // the cards the defenders won
    bool noTrick[3];                // seats 1 (the declarer), 2 and 3 took no trick
    int level;                      // the level the result keeps
    int value;                      // the declarer's points (standard scoring)
};

// Every card but the two sevens of the Skat: the declarer's Augen are those of the Skat only.
std::vector<TKarte> AllButSkat() {
    std::vector<TKarte> v;
    for (int rank = 1; rank <= 8; ++rank)
        for (int suit = 1; suit <= 4; ++suit)
            if (!(rank == rkSeven && suit <= 2))
                v.push_back(SC(rank, suit));
    return v;
}

TEST_F(Finish, LevelsReachedCountOnceAndAgainstTheBid) {
    skattexts();
    CardNameTables().Suit(1, sgKreuz) = "Kreuz";
    CardNameTables().Suit(1, sgGrand) = "Grand";
    const std::vector<TKarte> none;
    const std::vector<TKarte> karo25 = {SC(rkAce, 4), SC(rkTen, 4), SC(rkKing, 4)};  // 25 Augen
    const LevelCase cases[] = {
        // Kreuz mit 1: Spiel 2, Schneider 3, Schwarz 4; lost counts double.
        {"declarer takes no trick, both defenders do: Schwarz", sgKreuz, 18, false, slNormal, {1}, AllButSkat(),
         {true, false, false}, slSchwarz, -96},
        {"declarer and one defender take no trick: Schwarz", sgKreuz, 18, false, slNormal, {1}, AllButSkat(),
         {true, true, false}, slSchwarz, -96},
        {"bid 48 reached by the Schwarz taken: not overbid", sgKreuz, 48, false, slNormal, {1}, none,
         {false, true, true}, slSchwarz, 48},
        {"bid 48 with Schneider only: overbid", sgKreuz, 48, false, slNormal, {1}, karo25, {false, false, false},
         slNormal, -96},
        {"Schneider reached covers bid 36", sgKreuz, 36, false, slNormal, {1}, karo25, {false, false, false},
         slSchneider, 36},
        // Grand Hand mit 2: Spiel 3, Hand 4, Schneider 5, Schwarz 6; Hand counts once.
        {"Grand Hand taken Schwarz unannounced", sgGrand, 18, true, slNormal, {1, 2}, none, {false, true, true},
         slSchwarz, 144},
        // Kreuz Hand mit 1: Spiel 2, Hand 3, Schneider 4, angesagt 5, Schwarz 6.
        {"Hand, Schneider angesagt and taken Schwarz", sgKreuz, 18, true, slSchneiderAngesagt, {1}, none,
         {false, true, true}, slSchwarz, 72},
        {"Schneider angesagt and reached: 60 does not cover bid 66", sgKreuz, 66, true, slSchneiderAngesagt, {1},
         karo25, {false, false, false}, slSchneiderAngesagt, -144},
        {"Schneider angesagt and reached covers bid 60", sgKreuz, 60, true, slSchneiderAngesagt, {1}, karo25,
         {false, false, false}, slSchneiderAngesagt, 60},
        // Grand Hand ouvert mit 1: Spiel 2, Hand 3, the five levels of offen 8.
        {"Grand Hand offen won: 192 does not cover bid 216", sgGrand, 216, true, slOffen, {1}, none,
         {false, true, true}, slOffen, -432},
        {"Grand Hand offen won covers bid 192", sgGrand, 192, true, slOffen, {1}, none, {false, true, true}, slOffen,
         192},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        SkatSt().game = TSkatGame();
        SkatSt().play = TSkatPlay();
        SkatSt().options.scoringMode = 1;
        TSkatGame& g = SkatSt().game;
        g.declarer = 1;
        SkatSt().play.declarer = 1;
        g.gameType = static_cast<uint32_t>(c.type);
        SkatSt().play.gameType = c.type;
        g.bid[1] = c.bid;
        g.hand = c.hand ? 1 : 0;
        g.level = static_cast<uint8_t>(c.announced);
        for (int s = 1; s <= 3; ++s)
            g.noTrickYet[s] = c.noTrick[s - 1] ? 1 : 0;
        DealtJacks(c.jacks);
        SplitDeck(c.defenders);
        TGameResult r;
        r.winner = 1;
        skatresult(r);
        EXPECT_EQ(r.scores[1], c.value);
        if (g.gameType != sgNone) {
            EXPECT_EQ(g.level, c.level);
        }
    }
}

// "Ramsch, wenn keiner reizt" decides by itself what a deal everyone passes becomes; the Bock and
// Ramsch games of the queue have nothing to do with it.
TEST_F(Finish, RamschWhenNobodyBidsAloneMakesThePassedDealARamsch) {
    struct Case {
        bool bockRamsch, nobodyBids, ramsch;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, true},
                         Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.bockRamsch) + std::to_string(c.nobodyBids));
        Reset();
        asked.clear();
        cardsPlayed = 0;
        StartMatch(Options([&](TSkatOptions& o) {
            o.bockRamsch = c.bockRamsch;
            o.ramschNobodyBids = c.nobodyBids;
        }));
        ASSERT_TRUE(Drive({}));
        EXPECT_EQ(SkatSt().game.gameType, static_cast<uint32_t>(c.ramsch ? sgRamsch : sgPassedIn));
        EXPECT_EQ(cardsPlayed, c.ramsch ? 30 : 0);
        int losers = 0;
        for (int s = 1; s <= 3; ++s)
            losers += cg.gs.totals[s] < 0 ? 1 : 0;
        EXPECT_EQ(losers, c.ramsch ? 1 : 0);
    }
}

// A seat whose passing leads into a Ramsch bids by its Ramsch character ("reizenr").
TEST_F(Finish, TheRamschCharacterBidsWhenAPassLeadsIntoARamsch) {
    StartMatch(Options());
    for (int seat = 1; seat <= 3; ++seat) {
        int32_t* ch = cg.gs.setup[seat].values;
        ch[chReizen] = 0;
        ch[chReizenR] = 150;  // twice the strength
        ch[chWafe] = 0;
    }
    skatdealeval();
    const int plain = SkatSt().eval[1].strength;
    SkatSt().options.ramschNobodyBids = 1;
    skatdealeval();
    EXPECT_NE(plain, 0);
    EXPECT_EQ(SkatSt().eval[1].strength, 2 * plain);
}

// At a network table the host's "Niemand reizt: Ramsch" alone (no Bock or Ramsch games chosen)
// makes the deal everyone passes a Ramsch.
TEST_F(Finish, TheNetworkChoiceRamschAloneMakesThePassedDealARamsch) {
    TSkatOptions net;
    {
        NetDialogForm form("Otto");
        TNetz& n = form.net.netz;
        n.isClient = true;
        n.ownSeat = 2;
        const uint8_t states[4] = {0, nsHost, nsClient, nsComputer};
        for (int m = 1; m <= kNetSeats; ++m)
            n.slots[m].state = m <= 3 ? states[m] : static_cast<uint8_t>(nsUnused);
        cg.gameType = gtSkat;
        cg.gs.optionsGameType = gtSkat;
        // The choices are set here, not read from the dialog's lists.
        NetTableView() = TNetTableView();
        for (int k = 1; k <= 8; ++k)
            NetTableView().choice[k] = 1;
        NetTableView().choice[3] = 2;  // "3 Spiele"
        NetTableView().choice[5] = 2;  // "Niemand reizt": "Ramsch"
        ApplyNetOptionsToGame();
        net = SkatSt().options;
    }
    Reset();
    ASSERT_EQ(net.bockRamsch, 0);
    ASSERT_EQ(net.ramschNobodyBids, 1);
    // The table runs as a network game: the options reader keeps the host's options.
    SkatServices().NetworkGame = [] { return true; };
    SkatFlowServices().NetToLocalSeat = [](int) { return 3; };
    StartMatch(net);
    ASSERT_EQ(SkatSt().options.ramschNobodyBids, 1);
    // Everyone passes; the play starts as a Ramsch led by Vorhand.
    EXPECT_FALSE(Drive({}, [] { return SkatSt().state == 4; }));
    EXPECT_EQ(AskedOf({kSkatAskBid, kSkatAskHold}), (std::vector<TableAsked>{{2, 48}, {3, 48}, {1, 48}}));
    EXPECT_EQ(SkatSt().state, 4);
    EXPECT_EQ(SkatSt().game.gameType, static_cast<uint32_t>(sgRamsch));
    EXPECT_EQ(SkatSt().play.gameType, sgRamsch);
}

// The games the results count are listed in the developer's info panel while Skat is played.
TEST_F(Finish, TheCountedGamesShowInTheInfoPanel) {
    skattexts();
    SkatStats() = TSkatStats();
    auto play = [](int type, int defenderAugenCards, bool nullLost) {
        SkatSt().game = TSkatGame();
        TSkatGame& g = SkatSt().game;
        g.declarer = 1;
        g.gameType = static_cast<uint32_t>(type);
        g.bid[1] = 18;
        g.spare1 = nullLost ? 1 : 0;
        DealtJacks({1});
        std::vector<TKarte> defenders;
        for (int suit = 1; suit <= defenderAugenCards; ++suit)
            defenders.push_back(SC(rkAce, suit));
        SplitDeck(defenders);
        TGameResult r;
        skatresult(r);
    };
    play(sgKreuz, 0, false);  // won
    play(sgKreuz, 0, false);  // won
    play(sgNull, 0, true);    // Null lost
    play(sgGrand, 4, false);  // Grand mit 1 at 76 Augen: 48, won
    EXPECT_EQ(SkatStatsText(), "stat0(nullwin): 0, stat1(nullloose): 1\r\nstat2(won): 3, stat3(lost): 0");

    std::unique_ptr<Tglapp> app = HeadlessMainForm();
    const TShellDialogs& s = ShellDialogs();
    app->input.InfoPanelSwitch() = 1;
    cg.gameType = gtSkat;
    cg.gs.roundCounter = 4;
    MenuButtonMode = 1;
    SkatSt().state = 0;
    app->main(false);
    EXPECT_EQ(app->GetElementText(s.infoPanel, 5),
              "Info: 4\r\nstat0(nullwin): 0, stat1(nullloose): 1\r\nstat2(won): 3, stat3(lost): 0\r\n>>4<<");
    app.reset();
    MenuButtonMode = 0;
}

}  // namespace
