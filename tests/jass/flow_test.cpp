// Whole Jass deals on the real card table with fixed deals and scripted answers: the game choice
// with Slalom and Schieben and the directions switched off, the Weis announced and compared (the
// two 50s, equal runs, four jacks and a Dreiblatt, a tie the random level draws again), the Weis
// switched off, the target reached through Stöck in the middle of a deal, and the last trick.
#include "core/cardsort.h"
#include "platform/encoding.h"
#include "tests/jass/jasstable.h"

namespace {

using Flow = JassTable;
using A = JassAsked;

int SumOf(const int32_t (&v)[5]) {
    return v[1] + v[2] + v[3] + v[4];
}

int CardsInPlay() {
    int n = 0;
    for (int p : {1, 2, 3, 4, 7, 8, 9, 10, kJassDeck, kJassTrick})
        n += TablePile(p).anzahl;
    return n;
}

TEST_F(Flow, SlalomAsksTheDirectionAndSlalomObenabeOpensWithAnObenabeTrick) {
    StartMatch(JassOptions(), TwoFiftiesDeal(), 1);
    const auto secondTrick = [] { return JassSt().tricksDone == 1; };
    bool firstTrickUp = false;
    ASSERT_FALSE(Drive({{{1, kJassAskGame}, jgSlalom}, {{1, kJassAskSlalom}, jgSlalomObenabe}}, [&] {
        if (JassSt().tricksDone == 0 && JassSt().trickPos == 1)
            firstTrickUp = !JassTrickIsUndenufe() && prlwert(JK(rkAce, 2)) > prlwert(JK(rkSix, 2));
        return secondTrick();
    }));
    EXPECT_EQ(asked[0], (A{1, kJassAskGame}));
    EXPECT_EQ(asked[1], (A{1, kJassAskSlalom}));
    EXPECT_EQ(Offered(1, kJassAskSlalom), (std::vector<int>{jgSlalomObenabe, jgSlalomUndenufe}));
    EXPECT_EQ(JassSt().trumpType, jgSlalomObenabe);
    EXPECT_TRUE(firstTrickUp);
    EXPECT_TRUE(JassTrickIsUndenufe()) << "the second trick goes from the bottom";
    EXPECT_GT(prlwert(JK(rkSix, 2)), prlwert(JK(rkAce, 2)));
    EXPECT_TRUE(Said(1, "Slalom Obenabe"));
}

TEST_F(Flow, SchiebenAsksThePartnerWithoutSchiebenAndTheFirstSeatLeads) {
    StartMatch(JassOptions(), TwoFiftiesDeal(), 2);
    ASSERT_TRUE(Drive({{{2, kJassAskGame}, kJassSchieben}, {{4, kJassAskGamePushed}, 3}}));
    EXPECT_EQ(asked[0], (A{2, kJassAskGame}));
    EXPECT_EQ(asked[1], (A{4, kJassAskGamePushed}));
    EXPECT_EQ(Offered(2, kJassAskGame), (std::vector<int>{1, 2, 3, 4, 15, 16, 17, kJassSchieben}));
    EXPECT_EQ(Offered(4, kJassAskGamePushed), (std::vector<int>{1, 2, 3, 4, 15, 16, 17}));
    EXPECT_TRUE(Said(2, "Schiebt"));
    EXPECT_TRUE(Said(4, "Rosen"));
    EXPECT_EQ(JassSt().trumpType, 3);
    EXPECT_EQ(firstCardSeat, 2);
}

TEST_F(Flow, EveryDirectionOffLeavesTheFourSuits) {
    JassOptions o;
    o.obenabe = o.undenufe = o.slalom = false;
    StartMatch(o, TwoFiftiesDeal(), 1);
    ASSERT_FALSE(Drive({{{1, kJassAskGame}, kJassSchieben}, {{3, kJassAskGamePushed}, 1}},
                       [] { return cg.gs.phase == 4; }));
    EXPECT_EQ(Offered(1, kJassAskGame), (std::vector<int>{1, 2, 3, 4, kJassSchieben}));
    EXPECT_EQ(Offered(3, kJassAskGamePushed), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Flow, AnAnswerNotOfferedIsAskedAgainAsThePartnersQuestion) {
    JassOptions o;
    o.slalom = false;
    StartMatch(o, TwoFiftiesDeal(), 1);
    Answer(jgSlalom);
    EXPECT_EQ(RunToPrompt(), kJassAskGamePushed);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(JassSt().trumpType, jgNone);
}

// With the Weis switched off the first card of every seat is asked as 115 and nothing is compared.
TEST_F(Flow, WeisOffAsksQuestion115AndComparesNothing) {
    JassOptions o;
    o.weis = false;
    StartMatch(o, TwoFiftiesDeal(), 1);
    ASSERT_TRUE(Drive({{{1, kJassAskGame}, 1}}));
    EXPECT_TRUE(AskedOf({kJassAskWeis}).empty());
    EXPECT_TRUE(AskedOf({kJassAskMoreWeis}).empty());
    EXPECT_EQ(AskedOf({kJassAskNoWeis}), (std::vector<A>{{1, 115}, {4, 115}, {3, 115}, {2, 115}}));
    EXPECT_EQ(SumOf(JassSt().weisPts), 0);
    EXPECT_EQ(JassSt().weisWinner, 0);
}

// Seat 1 announces 20, then seats 4 and 3 announce 50 each: only the 50s are compared, and seat
// 4's run up to the queen beats seat 3's up to the nine at the second level.
TEST_F(Flow, OnlyTheTwoFiftiesAreCompared) {
    StartMatch(JassOptions(), TwoFiftiesDeal(), 1);
    ASSERT_FALSE(Drive({{{1, kJassAskGame}, 1}, {{1, kJassAskWeis}, 20}, {{4, kJassAskWeis}, 50}, {{3, kJassAskWeis}, 50}},
                       [] { return JassSt().tricksDone == 1; }));
    EXPECT_EQ(Offered(1, kJassAskWeis), (std::vector<int>{20}));
    EXPECT_EQ(Offered(4, kJassAskWeis), (std::vector<int>{50, 20})) << "a Vierblatt holds a Dreiblatt";
    EXPECT_TRUE(AskedOf({kJassAskNoWeis}) == (std::vector<A>{{2, 115}}));
    EXPECT_TRUE(Said(4, "Vierblatt"));
    EXPECT_TRUE(Said(3, "Vierblatt"));
    EXPECT_FALSE(Said(1, "Dreiblatt")) << "the 20 never takes part";
    EXPECT_TRUE(Said(4, "Hat Vorrang"));
    EXPECT_EQ(JassSt().weisWinner, 4);
    EXPECT_EQ(JassSt().weisPts[4], 50);
    EXPECT_EQ(JassSt().weisPts[1] + JassSt().weisPts[2] + JassSt().weisPts[3], 0);
    EXPECT_EQ(JassSt().weisMode, 0);
}

// Equal runs in hearts and diamonds, neither trumps: the earlier announcer (seat 4, after the
// first seat 1) has precedence at the fourth level.
TEST_F(Flow, EqualRunsGoToTheEarlierAnnouncer) {
    StartMatch(JassOptions(), EqualRunsDeal(), 1);
    ASSERT_FALSE(Drive({{{1, kJassAskGame}, 1}, {{4, kJassAskWeis}, 50}, {{3, kJassAskWeis}, 50}},
                       [] { return JassSt().tricksDone == 1; }));
    EXPECT_TRUE(Said(4, "Als 2. angesagt"));
    EXPECT_TRUE(Said(3, "Als 3. angesagt"));
    EXPECT_TRUE(Said(4, "Hat Vorrang"));
    EXPECT_EQ(JassSt().weisWinner, 4);
    EXPECT_EQ(JassSt().weisPts[4], 50);
    EXPECT_EQ(JassSt().weisPts[3], 0);
}

// Four jacks announced as 200 and a Dreiblatt: the jacks are shown, question 114 offers the
// Dreiblatt, and 220 are booked with the first trick.
TEST_F(Flow, FourJacksAndADreiblattBook220) {
    const JassDeal deal =
        MakeJassDeal({{1,
                       {JK(rkJack, 1), JK(rkJack, 2), JK(rkJack, 3), JK(rkJack, 4), JK(rkSix, 2), JK(rkSeven, 2),
                        JK(rkEight, 2), JK(rkAce, 1), JK(rkAce, 3)}}});
    StartMatch(JassOptions(), deal, 1);
    int pendingAt114 = -1;
    ASSERT_FALSE(Drive({{{1, kJassAskGame}, 4}, {{1, kJassAskWeis}, 200}, {{1, kJassAskMoreWeis}, 20}}, [&] {
        if (cg.gs.prompt.code == kJassAskMoreWeis && cg.gs.akspieler == 1)
            pendingAt114 = JassSt().weisPending[1];
        return JassSt().tricksDone == 1;
    }));
    EXPECT_EQ(Offered(1, kJassAskWeis), (std::vector<int>{200, 20}));
    EXPECT_EQ(Offered(1, kJassAskMoreWeis), (std::vector<int>{20, kJassNoMoreWeis}));
    EXPECT_EQ(pendingAt114, 200);
    EXPECT_TRUE(Said(1, "Vier Buben"));
    EXPECT_TRUE(Said(1, "+200 Punkte"));
    EXPECT_TRUE(Said(1, "+20 Punkte"));
    EXPECT_EQ(JassSt().weisPts[1], 220);
}

// Seat 1 leads the jack, the queen and then the king of trumps: with the king Stöck is due, and a
// target that the 20 reach ends the deal at once under booking order 1, before the trick's points.
TEST_F(Flow, TargetReachedThroughStoeckEndsTheDealAtOnce) {
    const JassDeal deal = MakeJassDeal({{1,
                                         {JK(rkJack, 1), JK(rkNine, 1), JK(rkAce, 1), JK(rkKing, 1), JK(rkQueen, 1),
                                          JK(rkSix, 2), JK(rkSix, 3), JK(rkSix, 4), JK(rkEight, 3)}}});
    JassOptions o;
    o.bookingOrder = 1;
    o.target = 1000;
    StartMatch(o, deal, 1);
    prefer[1] = {JK(rkJack, 1), JK(rkQueen, 1), JK(rkKing, 1)};
    ASSERT_FALSE(Drive({{{1, kJassAskGame}, 1}}, [] { return JassSt().tricksDone == 2; }));
    ASSERT_EQ(cg.gs.akspieler, 1) << "seat 1 took both tricks";
    const int trickPtsBefore = SumOf(JassSt().trickPts);
    JassSt().options.target = JassTeamTotal(1) + 20;
    ASSERT_TRUE(Drive({}));
    const JassState& st = JassSt();
    EXPECT_EQ(st.tricksDone, 2);
    EXPECT_EQ(st.stoeckPts[1], 20);
    EXPECT_EQ(SumOf(st.trickPts), trickPtsBefore) << "the deciding trick's points are not booked";
    EXPECT_EQ(st.sources[1].count, 1);
    EXPECT_EQ(st.sources[1].words[0], plat::W1252("Stöck"));
    EXPECT_TRUE(JassTargetReached());
    EXPECT_EQ(CardsInPlay(), 36);
}

// A deal played out: the ninth trick's team gets 5 more, and the tricks hold 152 points.
TEST_F(Flow, TheLastTrickBringsFiveMore) {
    StartMatch(JassOptions(), TwoFiftiesDeal(), 1);
    ASSERT_TRUE(Drive({{{1, kJassAskGame}, 2}}));
    const JassState& st = JassSt();
    EXPECT_EQ(st.tricksDone, 9);
    ASSERT_GE(st.lastTrickSeat, 1);
    EXPECT_EQ(st.lastTrickSeat, st.trickWinner);
    EXPECT_EQ(st.lastPts[st.lastTrickSeat], 5);
    EXPECT_EQ(SumOf(st.lastPts), 5);
    EXPECT_EQ(SumOf(st.trickPts), 152);
    EXPECT_EQ(JassTeamDealPoints(1) + JassTeamDealPoints(2), 157 + SumOf(st.stoeckPts));
    EXPECT_EQ(TablePile(7).anzahl + TablePile(8).anzahl + TablePile(9).anzahl + TablePile(10).anzahl, 36);
}

// Each card a seat plays lands in the trick as the card the game played; the next deal's cards
// land as dealt, though the last card played is still the game's flying card.
TEST_F(Flow, PlayedCardsLandInTheTrickAndTheNextDealLandsAsDealt) {
    StartMatch(JassOptions(), TwoFiftiesDeal(), 1);
    int looked = 0;
    ASSERT_TRUE(Drive({{{1, kJassAskGame}, 2}}, [&looked] {
        const JassState& st = JassSt();
        EXPECT_EQ(TablePile(kJassTrick).anzahl, st.trick.anz);
        for (int i = 1; i <= st.trick.anz && i <= TablePile(kJassTrick).anzahl; ++i) {
            ++looked;
            EXPECT_TRUE(ksame(TablePile(kJassTrick).slot(i).karte, st.trick.k(i))) << "trick card " << i;
        }
        return false;
    }));
    EXPECT_GT(looked, 0);
    ASSERT_NE(JassFlyingCard().rank, 0);
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtJass, 1, false);
    ASSERT_EQ(RunToPrompt(), kJassAskGame);
    std::vector<TKarte> dealt;
    for (int seat = 1; seat <= 4; ++seat) {
        ASSERT_EQ(TablePile(seat).anzahl, 9) << "seat " << seat;
        for (int i = 1; i <= 9; ++i)
            dealt.push_back(TablePile(seat).slot(i).karte);
    }
    for (size_t a = 0; a < dealt.size(); ++a)
        for (size_t b = a + 1; b < dealt.size(); ++b)
            EXPECT_FALSE(ksame(dealt[a], dealt[b])) << "a card dealt twice: " << int(dealt[a].rank) << "/"
                                                    << int(dealt[a].suit);
}

// Two contenders whose keys stay equal at the random level: it is drawn again until it breaks,
// and the resolution ends with the higher draw's seat showing its Weis.
TEST_F(Flow, ATieAtTheRandomLevelIsDrawnAgainInTheFlow) {
    JassState& st = JassSt();
    st.trumpType = 1;
    st.firstSeat = 1;
    st.weisMode = kJassWeisMode;
    st.bestWeis = 50;
    st.contenders = 2;
    st.weisStage = 4;
    for (int seat : {3, 4}) {
        st.weisValue[seat] = 50;
        for (int rank : {int(rkSix), int(rkSeven), int(rkEight), int(rkNine)})
            handaddk(st.weisHand[seat], makek(rank, seat));
    }
    cg.gs.phase = 4;
    cg.gs.akspieler = 1;
    cg.gs.promptKind = kJassTrickFull;
    std::vector<int> draws = {7, 7, 3, 3, 9, 2};
    size_t next = 0;
    JassServices().Random = [&](int) { return next < draws.size() ? draws[next++] : 0; };
    for (int n = 0; n < 60 && st.weisMode == kJassWeisMode; ++n)
        jass::FrameStep(cg.gs);
    EXPECT_EQ(st.weisMode, 0);
    EXPECT_EQ(next, draws.size());
    EXPECT_EQ(st.weisWinner, 4) << "seat 4 drew 9 against 2";
    EXPECT_EQ(st.weisPending[4], 50);
    EXPECT_EQ(st.weisPending[3], 0);
}

}  // namespace

namespace {
// The mouse on an answer of the game choice sorts the human's hand in that game's order; Schieben
// and answers of other questions leave it as it is.
TEST_F(Flow, TheAnswerUnderTheMouseSortsTheHand) {
    StartMatch(JassOptions(), TwoFiftiesDeal(), 1);
    auto firstAndLast = [] {
        const TSpieler& p = TablePile(1);
        return std::make_pair(p.slot(1).karte, p.slot(p.anzahl).karte);
    };
    JassAnswerPreview(kJassAskGame, jgUndenufe);
    EXPECT_TRUE(ksame(TablePile(1).slot(1).karte, JK(rkJack, 1)) && ksame(TablePile(1).slot(2).karte, JK(rkAce, 1)))
        << "from the bottom: the ace of clubs below its jack";
    JassAnswerPreview(kJassAskSlalom, jgSlalomObenabe);
    EXPECT_TRUE(ksame(TablePile(1).slot(1).karte, JK(rkAce, 1)) && ksame(TablePile(1).slot(2).karte, JK(rkJack, 1)))
        << "Slalom Obenabe's first trick from the top";
    JassAnswerPreview(kJassAskGame, 4);
    EXPECT_TRUE(ksame(firstAndLast().first, JK(rkJack, 4))) << "the jack of trumps on top";
    const auto before = firstAndLast();
    JassAnswerPreview(kJassAskGame, kJassSchieben);
    JassAnswerPreview(kJassAskWeis, jgObenabe);
    EXPECT_TRUE(ksame(firstAndLast().first, before.first) && ksame(firstAndLast().second, before.second));
    EXPECT_EQ(JassSt().trumpType, 4);
}
}  // namespace
