// Whole Skat games on the real card table with scripted answers: the bidding's edge cases, everyone
// passing with and without Ramsch, Hand and Null declarations, "Rum", Kontra, the Schieberamsch
// prelude, the early ends and the trick hand-over.
#include "tests/skat/skattable.h"

namespace {

using Flow = SkatTable;
using A = TableAsked;

// After the game: all 32 cards still on the table, the tricks' Augen and the Skat 120.
void ExpectCardsKept() {
    EXPECT_EQ(Flow::CardsOnTable(), 32);
    int augen = 0;
    for (int p : {1, 2, 3, 7, 8, 9, kSkatStock, 12}) {
        handsyncfromcards(TablePile(p));
        augen += Flow::Augen(p);
    }
    EXPECT_EQ(augen, 120);
}

TEST_F(Flow, MittelhandPassesHinterhandBidsVorhandHoldsAndDeclares) {
    StartMatch(Options());
    ASSERT_EQ(first, kSkatAskBid);
    ASSERT_TRUE(Drive({{{3, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskHold}, {kSkatHold}}, {{1, kSkatAskGame}, {sgKreuz}}}));
    const std::vector<A> bidding(asked.begin(), asked.begin() + 5);
    EXPECT_EQ(bidding, (std::vector<A>{{2, 48}, {3, 48}, {1, 49}, {3, 48}, {1, 50}}));
    const TSkatGame& g = SkatSt().game;
    EXPECT_EQ(g.declarer, 1);
    EXPECT_EQ(g.winningBid, 18);
    EXPECT_EQ(g.bid[3], 18);
    EXPECT_EQ(g.bid[1], 18);
    EXPECT_EQ(g.gameType, static_cast<uint32_t>(sgKreuz));
    EXPECT_EQ(SkatSkat.anz, 2);
    EXPECT_EQ(firstCardSeat, 1) << "Vorhand leads";
    EXPECT_EQ(cardsPlayed, 30);
    EXPECT_EQ(g.declarerAugen + g.defenderAugen, 120);
    ExpectCardsKept();
}

TEST_F(Flow, TheRemainingSeatBidsAfterTwoPasses) {
    StartMatch(Options());
    ASSERT_TRUE(Drive({{{1, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskSkat}, {kSkatHandGame}}}));
    const std::vector<A> head(asked.begin(), asked.begin() + 4);
    EXPECT_EQ(head, (std::vector<A>{{2, 48}, {3, 48}, {1, 48}, {1, 50}}));
    EXPECT_EQ(SkatSt().game.declarer, 1);
    EXPECT_EQ(SkatSt().game.winningBid, 18);
}

TEST_F(Flow, AllPassWithoutRamschIsPassedIn) {
    StartMatch(Options());
    ASSERT_TRUE(Drive({}));
    EXPECT_EQ(asked, (std::vector<A>{{2, 48}, {3, 48}, {1, 48}}));
    EXPECT_EQ(SkatSt().game.gameType, static_cast<uint32_t>(sgPassedIn));
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(cg.gs.totals[s], 0);
    EXPECT_EQ(cardsPlayed, 0);
}

TEST_F(Flow, AllPassWithRamschPlaysARamschLedByVorhand) {
    StartMatch(Options([](TSkatOptions& o) {
        o.bockRamsch = 1;
        o.ramschNobodyBids = 1;
    }));
    ASSERT_TRUE(Drive({}));
    EXPECT_EQ(SkatSt().game.gameType, static_cast<uint32_t>(sgRamsch));
    EXPECT_EQ(firstCardSeat, 1);
    EXPECT_EQ(cardsPlayed, 30);
    int losers = 0;
    for (int s = 1; s <= 3; ++s)
        losers += cg.gs.totals[s] < 0 ? 1 : 0;
    EXPECT_EQ(losers, 1);
    ExpectCardsKept();
}

// A Hand game skips the discard and asks the announcement; a Null asks its own.
TEST_F(Flow, HandSkipsTheDiscardAndNullAsksItsAnnouncement) {
    StartMatch(Options());
    ASSERT_TRUE(Drive({{{1, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskSkat}, {kSkatHandGame}}, {{1, kSkatAskGame}, {sgKreuz}}}));
    EXPECT_TRUE(AskedOf({kSkatAskDiscard, kSkatAskDiscardDone}).empty());
    EXPECT_EQ(AskedOf({kSkatAskLevel}), (std::vector<A>{{1, 56}}));
    EXPECT_EQ(SkatSt().game.hand, 1);
    Reset();
    asked.clear();
    StartMatch(Options());
    ASSERT_TRUE(Drive({{{1, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskGame}, {sgNull}}, {{1, kSkatAskNull}, {4}}}));
    EXPECT_EQ(AskedOf({kSkatAskNull}), (std::vector<A>{{1, 57}}));
    EXPECT_EQ(SkatSt().game.level, slOffen);
}

// "Rum": both other seats are asked in turn, then the declarer takes the Skat and puts two away.
TEST_F(Flow, RumShowsTheSkatToBothOtherSeats) {
    StartMatch(Options([](TSkatOptions& o) { o.rum = 1; }));
    ASSERT_TRUE(Drive({{{1, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskSkatRum}, {kSkatShow}}, {{1, kSkatAskGame}, {sgKreuz}}}));
    const std::vector<A> head(asked.begin() + 3, asked.begin() + 9);
    EXPECT_EQ(head, (std::vector<A>{{1, 60}, {2, 37}, {3, 37}, {1, 54}, {1, 54}, {1, 53}}));
    EXPECT_EQ(SkatSt().game.skatShown, 1);
    EXPECT_EQ(SkatSkat.anz, 2);
    ExpectCardsKept();
}

TEST_F(Flow, SpitzeIsAskedInASuitGameWithTheOption) {
    StartMatch(Options([](TSkatOptions& o) { o.spitze = 1; }));
    ASSERT_TRUE(Drive({{{1, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskGame}, {sgKreuz}}, {{1, kSkatAskSpitze}, {kSkatSpitzeYes}}}));
    EXPECT_EQ(AskedOf({kSkatAskSpitze}), (std::vector<A>{{1, 59}}));
    EXPECT_EQ(SkatSt().game.spitze, 1);
}

// Kontra up to Hirsch after the declaration: odd levels the declarer answers, even ones a defender.
TEST_F(Flow, KontraReSupHirsch) {
    StartMatch(Options([](TSkatOptions& o) {
        o.kontra = 1;
        o.kontraLevels[2] = 1;
    }));
    ASSERT_TRUE(Drive({{{1, kSkatAskBid}, {kSkatBid}},
                       {{1, kSkatAskGame}, {sgKreuz}},
                       {{2, kSkatAskKontra}, {1}},
                       {{1, kSkatAskRe}, {2}},
                       {{2, kSkatAskSup}, {3}},
                       {{1, kSkatAskHirsch}, {4}}}));
    EXPECT_EQ(AskedOf({44, 63, 64, 65}), (std::vector<A>{{2, 44}, {1, 63}, {2, 64}, {1, 65}}));
    EXPECT_EQ(SkatSt().game.kontra, 4);
    EXPECT_EQ(firstCardSeat, 1);
}

// Declined Kontra: the first defender, then the second is asked; after the first trick when chosen.
TEST_F(Flow, KontraDeclinedAsksBothDefendersAfterTheFirstTrick) {
    StartMatch(Options([](TSkatOptions& o) {
        o.kontra = 1;
        o.kontraAfterDeclaration = 0;
    }));
    ASSERT_TRUE(Drive({{{1, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskGame}, {sgKreuz}}}));
    EXPECT_EQ(AskedOf({44, 63}), (std::vector<A>{{2, 44}, {3, 44}}));
    EXPECT_EQ(SkatSt().game.kontra, 0);
    EXPECT_EQ(cardsPlayed, 30);
}

// Schieberamsch: the dealer is asked first; the Grand Hand taken there is played with 72.
TEST_F(Flow, SchieberamschAsksTheDealerFirstAndAGrandHandIsWorth72) {
    StartMatch(Options([](TSkatOptions& o) { o.grandHand = 1; }), "R");
    ASSERT_EQ(first, kSkatAskGrandHand);
    EXPECT_EQ(cg.gs.akspieler, 3);
    ASSERT_TRUE(Drive({{{1, kSkatAskGrandHand}, {0}}}));
    EXPECT_EQ(AskedOf({66}), (std::vector<A>{{3, 66}, {1, 66}}));
    EXPECT_EQ(SkatSt().game.gameType, static_cast<uint32_t>(sgGrand));
    EXPECT_EQ(SkatSt().game.winningBid, 72);
    EXPECT_EQ(SkatSt().game.declarer, 1);
    EXPECT_EQ(SkatSt().game.hand, 1);
}

TEST_F(Flow, SchieberamschPushesAndJungfrau) {
    StartMatch(Options([](TSkatOptions& o) {
        o.grandHand = 1;
        o.jungfrau = 1;
    }), "R");
    ASSERT_TRUE(Drive({{{2, kSkatAskPush}, {kSkatTake}}, {{3, kSkatAskJungfrau}, {kSkatJungfrau}}}));
    EXPECT_EQ(AskedOf({67}), (std::vector<A>{{3, 67}, {1, 67}, {2, 67}}));
    EXPECT_EQ(SkatSt().game.pushes, 2);
    EXPECT_EQ(SkatSt().game.jungfrau[3], 1);
    EXPECT_EQ(SkatSt().game.gameType, static_cast<uint32_t>(sgRamsch));
    ExpectCardsKept();
}

TEST_F(Flow, JacksMayNotBePushedWithoutTheOption) {
    StartMatch(Options(), "R");
    SkatSt().state = 9;
    EXPECT_FALSE(skat::CardSelectable(SC(rkJack, 1)));
    EXPECT_TRUE(skat::CardSelectable(SC(rkAce, 1)));
    SkatSt().options.jacksPushed = 1;
    EXPECT_TRUE(skat::CardSelectable(SC(rkJack, 1)));
}

// Null: the declarer's first trick ends the game, lost.
TEST_F(Flow, TheNullDeclarersTrickEndsTheGame) {
    StartMatch(Options());
    ASSERT_TRUE(Drive({{{1, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskSkat}, {kSkatHandGame}}, {{1, kSkatAskGame}, {sgNull}}}));
    const int declarerTricks = TablePile(7).anzahl;
    EXPECT_EQ(declarerTricks, 3) << "seat 1's Kreuz-Bube takes the first trick";
    EXPECT_LT(cardsPlayed, 30);
    EXPECT_EQ(SkatSt().game.won, 0);
    EXPECT_EQ(cg.gs.totals[1], -70);
    ExpectCardsKept();
}

// Schwarz angesagt: a defender's trick ends the game before that defender leads.
TEST_F(Flow, ADefendersTrickEndsSchwarzAngesagt) {
    StartMatch(Options());
    ASSERT_TRUE(Drive({{{3, kSkatAskBid}, {kSkatBid}},
                       {{3, kSkatAskSkat}, {kSkatHandGame}},
                       {{3, kSkatAskGame}, {sgKreuz}},
                       {{3, kSkatAskLevel}, {3}}}));
    EXPECT_EQ(SkatSt().game.declarer, 3);
    EXPECT_EQ(SkatSt().game.level, slSchwarzAngesagt);
    EXPECT_EQ(SkatSt().game.won, 0);
    EXPECT_GT(TablePile(7).anzahl + TablePile(8).anzahl, 0);
    EXPECT_EQ(cardsPlayed % 3, 0) << "no card of a new trick was played";
    EXPECT_LT(cardsPlayed, 30);
}

TEST_F(Flow, WartenAfterEveryThirdCard) {
    StartMatch(Options());
    ASSERT_TRUE(Drive({{{1, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskGame}, {sgGrand}}}));
    int waits = 0;
    for (const Said& s : said)
        waits += s.text == "warten.." && s.seat == 0 ? 1 : 0;
    EXPECT_EQ(waits, 10);
}

// Answer 52 from a peer starts the next game of the same match, the totals kept.
TEST_F(Flow, AnswerRestartKeepsTheMatch) {
    StartMatch(Options());
    cg.gs.totals[2] = 77;
    SkatSt().specialQueue = "BR";
    Answer(kSkatRestart);
    RunToPrompt();
    EXPECT_EQ(cg.gs.totals[2], 77);
    EXPECT_EQ(SkatSt().specialGame, "B");
}

// The deck comes from the network's finish step when it is installed, else it is built here.
TEST_F(Flow, TheDeckIsBuiltThroughTheFinishStepOrHere) {
    int finished = 0;
    SkatFlowServices().NetFinishMove = [&](bool newMatch) {
        ++finished;
        EXPECT_TRUE(newMatch);
        GameEntries(gtSkat).BuildDeck();
    };
    StartMatch(Options());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(CardsOnTable(), 32);
}
}  // namespace

namespace {
// Pointing at a game of question 55 sorts the local hand as that game orders it: in Grand the
// jacks first, then the suits; in Null the jack among its suit.
TEST_F(SkatTable, TheGameUnderThePointerSortsTheHand) {
    StartMatch(Options());
    SkatAnswerPreview(kSkatAskGame, sgGrand);
    EXPECT_EQ(TablePile(1).slot(1).karte.rank, rkJack);
    EXPECT_EQ(TablePile(1).slot(2).karte.rank, rkJack);
    SkatAnswerPreview(kSkatAskGame, sgNull);
    int firstJack = 0;
    for (int i = 1; i <= 10 && firstJack == 0; ++i)
        if (TablePile(1).slot(i).karte.rank == rkJack)
            firstJack = i;
    EXPECT_GT(firstJack, 1);
    const TKarte before = TablePile(1).slot(1).karte;
    SkatAnswerPreview(kSkatAskBid, sgGrand);
    EXPECT_TRUE(ksame(TablePile(1).slot(1).karte, before)) << "other questions preview nothing";
}
// A game saved while a question waits and loaded into a program that had forgotten Skat's record
// goes on from the answer to the same next question: in the bidding, while the Skat is shown
// around and at the game question.
TEST_F(Flow, AGameSavedAtAQuestionResumesToTheSameNextQuestion) {
    struct Case {
        const char* what;
        bool rum;
        Script script;
        A at;
        int answer;
        A next;
    } cases[] = {
        {"bidding", false, {{{2, kSkatAskBid}, {kSkatBid}}}, {1, kSkatAskHold}, kSkatHold, {2, kSkatAskBid}},
        {"Skat shown", true, {{{1, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskSkatRum}, {kSkatShow}}}, {3, kSkatAskSeen},
         kSkatAskSeen, {1, kSkatAskDiscard}},
        {"game question", false, {{{1, kSkatAskBid}, {kSkatBid}}}, {1, kSkatAskGame}, sgNull, {1, kSkatAskNull}},
    };
    for (const Case& c : cases) {
        Reset();
        asked.clear();
        StartMatch(Options([&](TSkatOptions& o) { o.rum = c.rum ? 1 : 0; }));
        const A target = c.at;
        ASSERT_FALSE(Drive(c.script, [&] { return cg.gs.akspieler == target.seat && cg.gs.prompt.code == target.code; }))
            << c.what;
        const int bid = SkatFlow().currentBid;
        const std::vector<uint8_t> bytes = GameEntries(gtSkat).SaveRecord();
        SkatSt() = SkatState();
        SkatFlow() = TSkatFlow();
        std::string why;
        ASSERT_TRUE(GameEntries(gtSkat).LoadRecord(bytes, true, why)) << c.what << ": " << why;
        EXPECT_EQ(SkatFlow().currentBid, bid) << c.what;
        Answer(c.answer);
        const int code = RunToPrompt();
        EXPECT_EQ((A{cg.gs.akspieler, code}), c.next) << c.what;
    }
}

}  // namespace
