// Whole Schafkopf deals on the real card table with scripted answers: nobody playing with and
// without Ramsch, one, two and three bidders, the Kontra phase, the first lead, and a Bettel or a
// Tout that ends early; the filters of the game and suit questions.
#include "core/ctlservices.h"
#include "tests/schafkopf/skftable.h"

namespace {

using Flow = SchafkopfTable;
using A = Asked;

int CardsInPlay() {
    int n = 0;
    for (int p : {1, 2, 3, 4, 7, 8, 9, 10, kSkfDeck, kSkfTrick})
        n += TablePile(p).anzahl;
    return n;
}

TEST_F(Flow, NobodyPlaysWithoutRamschEndsTheDealAtOnce) {
    StartMatch(Options(1, [](SchafkopfOptions& o) { o.ramsch = false; }));
    ASSERT_TRUE(Drive({}));
    EXPECT_EQ(asked, (std::vector<A>{{2, 93}, {3, 93}, {4, 93}, {1, 93}}));
    EXPECT_EQ(schafkopfcardsinhands(), 32);
    EXPECT_EQ(SchafkopfSt().current.type, skgNone);
    TGameResult r;
    SchafkopfScoreDeal(r);
    EXPECT_EQ(r.message, "Niemand will spielen.");
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(r.scores[seat], 0);
}

TEST_F(Flow, NobodyPlaysWithRamschPlaysItWithoutKontra) {
    StartMatch(Options(2));
    ASSERT_TRUE(Drive({}));
    EXPECT_TRUE(AskedOf({kSkfAskKontra, kSkfAskRe}).empty());
    EXPECT_EQ(SchafkopfSt().current.type, skgRamsch);
    EXPECT_EQ(firstCardSeat, 1) << "the seat before the starting seat leads";
    EXPECT_EQ(schafkopfcardsinhands(), 0);
    EXPECT_EQ(Won(1) + Won(2) + Won(3) + Won(4), 32);
    EXPECT_EQ(CardsInPlay(), 32);
}

// Seat 3 alone wants to play: every seat is asked once, then seat 3 chooses a Schellen-Solo Tout;
// the opponents are asked for Kontra; the seat before the starting seat leads, and the Tout ends
// with the first trick it loses.
TEST_F(Flow, ASingleBidderChoosesGameSuitAndTout) {
    StartMatch(Options(1));
    ASSERT_TRUE(Drive({{{3, 93}, 93}, {{3, 92}, skgFarbsolo}, {{3, 91}, 4}, {{3, 94}, 94}}));
    EXPECT_EQ(asked, (std::vector<A>{
                         {2, 93}, {3, 93}, {4, 93}, {1, 93}, {3, 92}, {3, 91}, {3, 94}, {4, 44}, {1, 44}, {2, 44}}));
    const SchafkopfState& st = SchafkopfSt();
    EXPECT_EQ(st.current.type, skgFarbsolo);
    EXPECT_EQ(st.current.suit, 4);
    EXPECT_EQ(st.current.tout, 1);
    EXPECT_EQ(st.current.caption, "!Farbsolo");
    EXPECT_EQ(st.announcer, 3);
    EXPECT_EQ(firstCardSeat, 4);
    // Ended with the first trick another seat took.
    EXPECT_EQ(Won(1) + Won(2) + Won(4), 4);
    EXPECT_EQ(Won(1) + Won(2) + Won(3) + Won(4), 4 * st.wait);
    EXPECT_EQ(CardsInPlay(), 32);
}

// Seats 3 and 4 want to play; seat 3 is asked to play on and passes: seat 4 becomes the first
// announcer, the last seat is asked with his name, and he chooses alone.
TEST_F(Flow, TwoBiddersTheFirstPassesAtQuestion97) {
    StartMatch(Options(1, [](SchafkopfOptions& o) { o.kontra = false; }));
    Answer(37);  // seat 2
    ASSERT_EQ(RunToPrompt(), kSkfAskBid);
    EXPECT_EQ(cg.gs.akspieler, 3);
    Answer(93);
    ASSERT_EQ(RunToPrompt(), kSkfAskBid);
    EXPECT_EQ(cg.gs.akspieler, 4);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"!Auch spielen", "!Weiter"}));
    EXPECT_EQ(cg.gs.prompt.texts[0], cg.PlayerName(3) + " will spielen");
    Answer(93);
    ASSERT_EQ(RunToPrompt(), kSkfAskPlayOn);
    EXPECT_EQ(cg.gs.akspieler, 3) << "the first announcer plays on or passes";
    EXPECT_EQ(Answers(), (std::vector<int>{96, 43}));
    Answer(43);
    ASSERT_EQ(RunToPrompt(), kSkfAskBid);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(cg.gs.prompt.texts[0], cg.PlayerName(4) + " will spielen");
    Answer(37);
    ASSERT_EQ(RunToPrompt(), kSkfAskGame);
    EXPECT_EQ(cg.gs.akspieler, 4);
    EXPECT_EQ(SchafkopfSt().firstAnnouncer, 4);
    ASSERT_TRUE(Drive({{{4, 92}, skgWenz}, {{4, 94}, 95}}));
    EXPECT_EQ(asked, (std::vector<A>{{4, 92}, {4, 94}}));
    EXPECT_EQ(SchafkopfSt().current.type, skgWenz);
    EXPECT_EQ(SchafkopfSt().announcer, 4);
}

// Three bidders: the first plays a Rufspiel, the second outbids it with a Wenz after "Passen" was
// offered first, the third only with Tout games, which his choice carries.
TEST_F(Flow, ThreeBiddersOutbidEachOther) {
    StartMatch(Options(1, [](SchafkopfOptions& o) { o.kontra = false; }));
    Answer(93);  // seat 2
    ASSERT_EQ(RunToPrompt(), kSkfAskBid);
    Answer(93);  // seat 3
    ASSERT_EQ(RunToPrompt(), kSkfAskPlayOn);
    Answer(96);
    ASSERT_EQ(RunToPrompt(), kSkfAskGame);
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_EQ(Answers(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    Answer(skgRufspiel);
    ASSERT_EQ(RunToPrompt(), kSkfAskSuit);
    EXPECT_EQ(Answers(), (std::vector<int>{1, 4})) << "Gras: seat 2 holds its Sau; Herz is never called";
    Answer(1);
    ASSERT_EQ(RunToPrompt(), kSkfAskGame);
    EXPECT_EQ(cg.gs.akspieler, 3);
    EXPECT_EQ(Answers(), (std::vector<int>{43, 2, 3, 4, 5, 6, 7})) << "the pass first, the Rufspiel dropped";
    Answer(skgWenz);
    ASSERT_EQ(RunToPrompt(), kSkfAskTout);
    Answer(95);
    ASSERT_EQ(RunToPrompt(), kSkfAskBid);
    EXPECT_EQ(cg.gs.akspieler, 4);
    EXPECT_EQ(cg.gs.prompt.texts[0], cg.PlayerName(3) + ": Wenz");
    Answer(93);
    ASSERT_EQ(RunToPrompt(), kSkfAskGame);
    EXPECT_EQ(cg.gs.akspieler, 4);
    EXPECT_EQ(Answers(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"!Farbsolo", "!Wenz-Tout", "!Geier-Tout", "!Farbwenz-Tout",
                                                    "!Farbgeier-Tout"}));
    Answer(skgGeier);
    ASSERT_TRUE(Drive({}));
    EXPECT_EQ(asked, (std::vector<A>{{1, 93}})) << "a Tout choice asks no Tout question";
    const SchafkopfState& st = SchafkopfSt();
    EXPECT_EQ(st.current.type, skgGeier);
    EXPECT_EQ(st.current.tout, 1);
    EXPECT_EQ(st.announcer, 4);
}

// Seat 1 plays a Herz-Solo. Its own seat is never asked for Kontra; Re is asked in the second
// round, of the declarer only, and only after a Kontra.
TEST_F(Flow, KontraOnlyForTheOpponentsAndReOnlyAfterIt) {
    const Script solo = {{{1, 93}, 93}, {{1, 92}, skgFarbsolo}, {{1, 91}, 3}};
    StartMatch(Options(1));
    Script withKontra = solo;
    withKontra[{3, 44}] = 1;
    withKontra[{1, 63}] = 2;
    ASSERT_TRUE(Drive(withKontra, [] { return cg.gs.phase == 4; }) || cg.gs.phase == 4);
    EXPECT_EQ(AskedOf({kSkfAskKontra, kSkfAskRe}), (std::vector<A>{{2, 44}, {3, 44}, {1, 63}}));
    EXPECT_EQ(SchafkopfSt().kontraLevel, 2);
    EXPECT_EQ(cg.gs.akspieler, 4) << "the seat before the starting seat leads";

    Reset();
    asked.clear();
    StartMatch(Options(1));
    ASSERT_TRUE(Drive(solo, [] { return cg.gs.phase == 4; }) || cg.gs.phase == 4);
    EXPECT_EQ(AskedOf({kSkfAskKontra, kSkfAskRe}), (std::vector<A>{{2, 44}, {3, 44}, {4, 44}}));
    EXPECT_EQ(SchafkopfSt().kontraLevel, 0);
}

TEST_F(Flow, TheHiddenPartnerOfARufspielIsNotAskedForKontra) {
    StartMatch(Options(1));
    // Seat 1 calls the Gras-Sau, which seat 2 holds.
    ASSERT_TRUE(Drive({{{1, 93}, 93}, {{1, 92}, skgRufspiel}, {{1, 91}, 2}}, [] { return cg.gs.phase == 4; }) ||
                cg.gs.phase == 4);
    EXPECT_EQ(AskedOf({kSkfAskKontra, kSkfAskRe}), (std::vector<A>{{3, 44}, {4, 44}}));
    EXPECT_EQ(SchafkopfSt().partner, 2);
}

// Seat 1 holds every Sau and Zehn and plays a Bettel: the deal ends with his first trick.
TEST_F(Flow, ABettelEndsWithTheDeclarersFirstTrick) {
    SkfDeal deal;
    for (int suit = 1; suit <= 4; ++suit) {
        deal[0].push_back(SK(rkAce, suit));
        deal[0].push_back(SK(rkTen, suit));
        deal[1].push_back(SK(rkQueen, suit));
        deal[1].push_back(SK(rkJack, suit));
        for (int rank : {rkKing, rkNine, rkEight, rkSeven})
            deal[suit <= 2 ? 2 : 3].push_back(SK(rank, suit));
    }
    StartMatch(Options(1, [](SchafkopfOptions& o) { o.kontra = false; }), deal);
    ASSERT_TRUE(Drive({{{1, 93}, 93}, {{1, 92}, skgBettel}}));
    EXPECT_EQ(AskedOf({kSkfAskSuit, kSkfAskTout}), std::vector<A>{});
    const SchafkopfState& st = SchafkopfSt();
    EXPECT_EQ(st.current.type, skgBettel);
    EXPECT_EQ(Won(1), 4);
    EXPECT_EQ(Won(1) + Won(2) + Won(3) + Won(4), 4 * st.wait);
    EXPECT_LT(st.wait, 8);
}

// Dealt at once or in packets of four, against the seat order or with it: eight cards each, the
// deck empty, the first question to the seat after the starting seat; the next deal starts one
// seat on.
TEST_F(Flow, TheDealAndTheNextStartingSeat) {
    struct Case {
        int dealMode;
        int direction;
    };
    for (const Case c : {Case{0, 1}, Case{0, 2}, Case{1, 1}, Case{1, 2}}) {
        SCOPED_TRACE(std::to_string(c.dealMode) + "/" + std::to_string(c.direction));
        Reset();
        CtlServices().DealMode = [c] { return static_cast<int16_t>(c.dealMode); };
        SchafkopfFlowServices().TableDirection = [c] { return c.direction; };
        StartMatch(Options(3, [](SchafkopfOptions& o) { o.ramsch = false; }));
        EXPECT_EQ(TablePile(kSkfDeck).anzahl, 0);
        EXPECT_EQ(cg.gs.akspieler, 4);
        ASSERT_TRUE(Drive({}));
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtSchafkopf, 1, false);
        cg.gs.computerOff = 1;
        cg.StartGame();
        ASSERT_EQ(RunToPrompt(), kSkfAskBid);
        for (int seat = 1; seat <= 4; ++seat)
            EXPECT_EQ(TablePile(seat).anzahl, 8) << seat;
        EXPECT_EQ(cg.gs.startSeat, 4);
        EXPECT_EQ(cg.gs.akspieler, 1);
    }
}

// --- The filters of the game and suit questions ---------------------------------------------------
class Filters : public SchafkopfTable {
protected:
    void SetUp() override { StartMatch(Options(1)); }
    static std::vector<int> Ask(int code, int seat, const std::vector<TKarte>& hand) {
        TSpieler& p = TablePile(seat);
        for (int i = 1; i <= 8; ++i)
            p.slot(i).karte = hand[static_cast<size_t>(i - 1)];
        handsyncfromcards(p);
        cg.gs.akspieler = seat;
        cg.BuildPrompt(code);
        return Answers();
    }
};

const std::vector<TKarte> kSie = {SK(rkQueen, 1), SK(rkQueen, 2), SK(rkQueen, 3), SK(rkQueen, 4),
                                  SK(rkJack, 1),  SK(rkJack, 2),  SK(rkJack, 3),  SK(rkJack, 4)};
const std::vector<TKarte> kThreeAces = {SK(rkAce, 1), SK(rkAce, 2), SK(rkAce, 4), SK(rkTen, 1),
                                        SK(rkTen, 2), SK(rkTen, 4), SK(rkAce, 3), SK(rkQueen, 1)};
// The Sau of Eichel and Gras and no Schellen: no suit left to call without the own-ace switch.
const std::vector<TKarte> kNoCall = {SK(rkAce, 1),   SK(rkAce, 2),  SK(rkTen, 1), SK(rkTen, 2),
                                     SK(rkQueen, 1), SK(rkJack, 1), SK(rkAce, 3), SK(rkTen, 3)};

TEST_F(Filters, TheGameQuestionFollowsTheOptionsAndTheHand) {
    struct Case {
        const char* what;
        std::function<void(SchafkopfOptions&)> tweak;
        std::vector<TKarte> hand;
        std::vector<int> answers;
    };
    const std::vector<TKarte> plain = PlainDeal()[0];
    const Case cases[] = {
        {"every switch on", {}, plain, {2, 3, 4, 5, 6, 7, 8}},
        {"Farbwenz, Farbgeier and Bettel off",
         [](SchafkopfOptions& o) { o.farbwenz = o.farbgeier = o.bettel = false; },
         plain,
         {2, 3, 4, 8}},
        {"the Sie hand", {}, kSie, {1, 2, 3, 4, 5, 6, 7}},
        {"the Sie hand, Sie off", [](SchafkopfOptions& o) { o.sie = false; }, kSie, {2, 3, 4, 5, 6, 7}},
        {"three aces, own ace off", {}, kThreeAces, {2, 3, 4, 5, 6, 7}},
        {"three aces, own ace on",
         [](SchafkopfOptions& o) { o.rufspielWithThreeAces = true; },
         kThreeAces,
         {2, 3, 4, 5, 6, 7, 8}},
        {"no suit to call", {}, kNoCall, {2, 3, 4, 5, 6, 7}},
        {"no suit to call, own ace on",
         [](SchafkopfOptions& o) { o.rufspielWithThreeAces = true; },
         kNoCall,
         {2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SchafkopfSt().options = Options(1, c.tweak);
        EXPECT_EQ(Ask(kSkfAskGame, 2, c.hand), c.answers) << c.what;
    }
}

TEST_F(Filters, AfterABidTheAnswersBelowItTakeToutOrAreDropped) {
    SchafkopfState& st = SchafkopfSt();
    st.highestBid.type = skgFarbsolo;
    st.highestBid.suit = 1;
    st.highestBidder = 3;
    st.bidders = 3;
    st.bidCounter = 1;
    EXPECT_EQ(Ask(kSkfAskGame, 2, PlainDeal()[1]), (std::vector<int>{43, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"!Passen", "!Farbsolo-Tout", "!Wenz-Tout", "!Geier-Tout",
                                                    "!Farbwenz-Tout", "!Farbgeier-Tout"}));
    st.options.tout = false;
    EXPECT_EQ(Ask(kSkfAskGame, 2, PlainDeal()[1]), (std::vector<int>{43}));
    // With the Sie hand the Sie stays first and ends the walk.
    st.bidCounter = 2;
    EXPECT_EQ(Ask(kSkfAskGame, 2, kSie), (std::vector<int>{1}));
}

TEST_F(Filters, TheSuitQuestionOffersACalledGameOnlySuitsItMayCall) {
    SchafkopfState& st = SchafkopfSt();
    st.seatBid[0].type = skgRufspiel;
    // Gras and Schellen without their Sau; the Eichel-Sau is his own, Herz is trump.
    EXPECT_EQ(Ask(kSkfAskSuit, 1, PlainDeal()[0]), (std::vector<int>{2, 4}));
    st.options.rufspielWithThreeAces = true;
    EXPECT_EQ(Ask(kSkfAskSuit, 1, PlainDeal()[0]), (std::vector<int>{1, 2, 4}));
    st.seatBid[0].type = skgFarbsolo;
    EXPECT_EQ(Ask(kSkfAskSuit, 1, PlainDeal()[0]), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
