// Schwimmen on the real card table: hand values, 31 right after the deal, the turns after a knock,
// passes renewing the middle, the round's result and its texts, the dealer entry, and the
// computer player's plans.
#include "tests/family/maumautable.h"

namespace {

// These tests check the pure functions for values, texts and dealer entries directly, and the flow
// of a round on the card table. StartMatch from the base fixture stops at the dealer's choice with
// seat 1 dealing, and Keep carries on to seat 2's first turn. Tests then overwrite the dealt piles
// with known cards, so the random deal does not decide the outcome. Settings and counters live in
// SchwimmenSt(), moves and the seat on turn in cg.gs, and a RunToPrompt result of -1 marks the end
// of the round.
class Schwimmen : public SchwimmenTable {
protected:
    // Keeps the dealt hand and runs to the first turn (seat 2).
    void Keep() {
        // Needs the dealer's prompt to be waiting, so it has to follow StartMatch directly.
        Answer(swAnswerKeep);
        ASSERT_EQ(RunToPrompt(), swPromptTurn);
    }
    static TSwimHand H(TKarte a, TKarte b, TKarte c) { return {a, b, c}; }
};

TEST_F(Schwimmen, HandValues) {
    // Values are in tenths of a point, which lets 30.5 be stored as the whole number 305. The best
    // single suit counts: seven and eight of suit 2 make 15 and beat the lone ace's 11. Three of a
    // kind is worth 30.5, or 31 for aces, if the flag is set; without it three kings count as one
    // king, 10.
    const struct {
        TSwimHand hand;
        bool pasch;
        int value;
        const char* text;
    } cases[] = {
        {H(K(rkAce, 1), K(rkTen, 1), K(rkKing, 1)), false, 310, "31"},
        {H(K(rkAce, 1), K(rkTen, 2), K(rkKing, 3)), false, 110, "11"},
        {H(K(rkSeven, 2), K(rkEight, 2), K(rkAce, 3)), false, 150, "15"},
        {H(K(rkKing, 1), K(rkKing, 2), K(rkKing, 3)), true, 305, "30,5"},
        {H(K(rkKing, 1), K(rkKing, 2), K(rkKing, 3)), false, 100, "10"},
        {H(K(rkAce, 1), K(rkAce, 2), K(rkAce, 4)), true, 310, "31"},
        {H(K(rkSeven, 1), K(rkSeven, 2), K(rkSeven, 3)), true, 305, "30,5"},
        {H(K(rkNine, 4), K(rkJack, 4), K(rkQueen, 4)), true, 290, "29"},
    };
    for (const auto& c : cases) {
        const int v = SchwimmenHandValue(c.hand, c.pasch);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(SchwimmenValueText(v), c.text);
    }
    // Three kings beat a suit of 30 only with the setting.
    const TSwimHand thirty = H(K(rkKing, 1), K(rkQueen, 1), K(rkTen, 1));
    // 305 against 300: king, queen and ten of one suit give 10 each.
    EXPECT_GT(SchwimmenHandValue(H(K(rkKing, 1), K(rkKing, 2), K(rkKing, 3)), true), SchwimmenHandValue(thirty, true));
}

TEST_F(Schwimmen, ResultsNameEveryWinnerOrLoser) {
    SeatCount = 3;
    // With positive scoring the highest hands win a point each, otherwise the lowest lose one
    // each; a tie hits all the seats that share the value. In the third row seats 1 and 3 both
    // have 20 and both lose.
    const struct {
        std::vector<int> values;
        bool positive;
        std::vector<int> points;
        const char* verb;
        const char* worth;
    } cases[] = {
        {{250, 300, 300}, true, {0, 1, 1}, " gewinnen mit ", "30 Augen."},
        {{250, 300, 200}, true, {0, 1, 0}, " gewinnt mit ", "30 Augen."},
        {{200, 305, 200}, false, {-1, 0, -1}, " verlieren mit ", "20 Augen."},
        {{200, 305, 210}, false, {-1, 0, 0}, " verliert mit ", "20 Augen."},
    };
    for (const auto& c : cases) {
        // Index 0 stays unused so that seats index the arrays directly. The call fills in points.
        int values[7] = {}, points[7] = {};
        for (int s = 1; s <= 3; ++s)
            values[s] = c.values[static_cast<size_t>(s - 1)];
        const std::string text = SchwimmenResultText(values, 3, c.positive, points);
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(points[s], c.points[static_cast<size_t>(s - 1)]) << text;
        EXPECT_NE(text.find(c.verb), std::string::npos) << text;
        EXPECT_NE(text.find(c.worth), std::string::npos) << text;
        // Both plural verbs contain "en mit" and the singular ones do not, so names must be joined
        // by " und " exactly when several seats are named.
        EXPECT_EQ(text.find(" und ") != std::string::npos, std::string(c.verb).find("en mit") != std::string::npos) << text;
    }
}

TEST_F(Schwimmen, TheDealerEntryStaysWithinThePlayers) {
    // The dialog moves an entry beyond the player count back; a state file's entry beyond it counts
    // as random.
    EXPECT_EQ(SchwimmenDealerEntry(5, 2, true), 3);
    // Entry 1 stands for random and entry n for seat n - 1, so two players allow entries up to 3.
    // Entry 5 is cut to 3 with the flag set and becomes 1 without it.
    EXPECT_EQ(SchwimmenDealerEntry(5, 2, false), 1);
    EXPECT_EQ(SchwimmenDealerEntry(3, 4, false), 3);
    // The seat is drawn at random, hence the repetition. Entry 7 is too high for three players and
    // is treated as random, and a random dealer is not seat 1.
    for (int i = 0; i < 100; ++i) {
        const int s = SchwimmenDealerSeat(7, 3);
        EXPECT_TRUE(s == 2 || s == 3) << s;
        EXPECT_NE(SchwimmenDealerSeat(1, 4), 1);
    }
    EXPECT_EQ(SchwimmenDealerSeat(4, 4), 3);
}

TEST_F(Schwimmen, ThirtyOneAfterTheDealEndsTheRoundAtOnce) {
    StartMatch(3);
    // Ace 11, ten 10 and jack 10 in one suit make 31. The hand is placed while the dealer still
    // has to choose, because the check for 31 follows that choice.
    SetPile(3, {K(rkAce, 2), K(rkTen, 2), K(rkJack, 2)});
    Answer(swAnswerKeep);
    EXPECT_EQ(RunToPrompt(), -1);
    const int r = cg.gs.roundCounter;
    EXPECT_EQ(cg.GetTableInt(r, 3), 1);
    EXPECT_EQ(cg.gs.akspieler, 3);
}

TEST_F(Schwimmen, AfterAKnockEveryOtherSeatHasExactlyOneTurn) {
    StartMatch(4);
    Keep();
    ASSERT_EQ(cg.gs.akspieler, 2);
    // No hand may reach 31 on the way.
    const std::vector<std::vector<TKarte>> hands = {{K(rkSeven, 1), K(rkEight, 2), K(rkNine, 3)},
                                                    {K(rkSeven, 2), K(rkEight, 3), K(rkNine, 4)},
                                                    {K(rkSeven, 3), K(rkEight, 4), K(rkNine, 1)},
                                                    {K(rkSeven, 4), K(rkEight, 1), K(rkNine, 2)}};
    for (int s = 1; s <= 4; ++s)
        SetPile(s, hands[static_cast<size_t>(s - 1)]);
    SetPile(kSwimMiddle, {K(rkJack, 1), K(rkQueen, 2), K(rkKing, 3)});
    Answer(swAnswerKnock);
    std::vector<int> seats;
    // Five rounds leave room for more turns than the three expected, so a surplus turn shows up in
    // the list of seats.
    for (int turn = 0; turn < 5; ++turn) {
        const int p = RunToPrompt();
        if (p == -1)
            break;
        ASSERT_EQ(p, swPromptTurn);
        seats.push_back(cg.gs.akspieler);
        for (int i = 1; i <= cg.gs.prompt.answerCount; ++i)
            EXPECT_NE(cg.gs.prompt.codes[i], swAnswerKnock) << "nobody knocks after a knock";
        Answer(swAnswerPass);
    }
    // The order wraps from seat 4 to seat 1 and ends before the knocker, seat 2.
    EXPECT_EQ(seats, (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(MenuButtonMode, 2);
}

TEST_F(Schwimmen, EverySeatPassingRenewsTheMiddle) {
    StartMatch(3);
    Keep();
    // The remainders keep the suits within 1 to 4 and different within a hand: seat 3 gets suits
    // 3, 4 and 1. No hand is worth more than 9, so none ends the round.
    for (int s = 1; s <= 3; ++s)
        SetPile(s, {K(rkSeven, s), K(rkEight, s % 4 + 1), K(rkNine, (s + 1) % 4 + 1)});
    const std::vector<TKarte> middle = {K(rkJack, 1), K(rkQueen, 2), K(rkKing, 3)};
    SetPile(kSwimMiddle, middle);
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_EQ(RunToPrompt(), swPromptTurn);
        Answer(swAnswerPass);
    }
    ASSERT_EQ(RunToPrompt(), swPromptTurn);
    EXPECT_EQ(spi(kSwimMiddle).anzahl, 3);
    EXPECT_EQ(spi(kSwimDiscards).anzahl, 0);
    // Nine cards in the hands and three in the middle leave 20. The stock gave three and got the
    // old middle back, so its size is unchanged.
    EXPECT_EQ(spi(kSwimStock).anzahl, 32 - 3 * 3 - 3);
    bool same = true;
    for (int i = 1; i <= 3; ++i)
        same = same && ksame(spi(kSwimMiddle).slot(i).karte, middle[static_cast<size_t>(i - 1)]);
    EXPECT_FALSE(same) << "new cards lie in the middle";
}

TEST_F(Schwimmen, AnExchangeSwapsOneCardAndAllSwapsThree) {
    StartMatch(2);
    Keep();
    const std::vector<TKarte> hand = {K(rkSeven, 1), K(rkEight, 2), K(rkNine, 3)};
    const std::vector<TKarte> middle = {K(rkJack, 1), K(rkQueen, 2), K(rkKing, 4)};
    SetPile(2, hand);
    SetPile(kSwimMiddle, middle);
    // An exchange takes two moves: the seven goes to the middle first, which then holds four
    // cards, and the next prompt asks which one to take.
    cg.SubmitMove(mkPlayCard, 2, 1, nullptr, true, false);
    ASSERT_EQ(RunToPrompt(), swPromptTake);
    EXPECT_EQ(spi(kSwimMiddle).anzahl, 4);
    cg.SubmitMove(mkTakeCard, kSwimMiddle, 2, nullptr, true, false);
    ASSERT_EQ(RunToPrompt(), swPromptTurn);
    EXPECT_EQ(spi(2).anzahl, 3);
    // Cards close up when one leaves and new ones join at the end. The hand becomes eight, nine,
    // queen, and the middle jack, king, seven.
    EXPECT_EQ(PileSlotOf(2, K(rkQueen, 2)), 3);
    EXPECT_EQ(PileSlotOf(kSwimMiddle, K(rkSeven, 1)), 3);
    ASSERT_EQ(spi(kSwimMiddle).anzahl, 3);
    // Seat 1 takes all three.
    const std::vector<TKarte> before = {spi(kSwimMiddle).slot(1).karte, spi(kSwimMiddle).slot(2).karte,
                                        spi(kSwimMiddle).slot(3).karte};
    Answer(swAnswerAll);
    ASSERT_EQ(RunToPrompt(), swPromptTurn);
    for (const TKarte& c : before)
        EXPECT_GT(PileSlotOf(1, c), 0);
    EXPECT_EQ(spi(1).anzahl, 3);
    EXPECT_EQ(spi(kSwimMiddle).anzahl, 3);
    EXPECT_EQ(spi(kSwimAside).anzahl, 0);
}

// --- The computer player -------------------------------------------------------------------------
class SchwimmenAI : public Schwimmen {
protected:
    // Seat 2 on turn with this hand and middle, the others holding `other`.
    TMoveRecord Decide(const std::vector<TKarte>& hand, const std::vector<TKarte>& middle, int level = 3) {
        // The match has to reach seat 2's turn before the piles are replaced, or the deal would
        // overwrite them. The other two hands are worth 9 at most. No frame runs after
        // SchwimmenAIMove, so the record returned is the bare decision, while the plan behind it
        // stays in SchwimmenSt().plans[2].
        StartMatch(3);
        Keep();
        SetPile(1, {K(rkSeven, 1), K(rkEight, 2), K(rkNine, 3)});
        SetPile(3, {K(rkSeven, 2), K(rkEight, 3), K(rkNine, 4)});
        SetPile(2, hand);
        SetPile(kSwimMiddle, middle);
        cg.gs.setup[2].level = level;
        cg.gs.move = TMoveRecord{};
        cg.gs.move.kind = mkNone;
        SchwimmenAIMove();
        return cg.gs.move;
    }
};

TEST_F(SchwimmenAI, TakesA31WheneverOneExchangeMakesIt) {
    // Ace and ten of suit 1 make 21, and the king in the middle's second place brings 31 for the
    // seven in the hand's third.
    const TMoveRecord m = Decide({K(rkAce, 1), K(rkTen, 1), K(rkSeven, 3)}, {K(rkEight, 2), K(rkKing, 1), K(rkNine, 4)});
    ASSERT_EQ(m.kind, mkPlayCard);
    EXPECT_EQ(m.b, 3);
    // The move names just the card given away; the card to take is read from the plan. This must
    // happen before the next Decide, which plans anew.
    const int* plan = SchwimmenSt().plans[2];
    EXPECT_EQ(plan[spKind], 1);
    EXPECT_EQ(plan[spTakePos], 2);
    // The middle worth 31 whole is taken whole.
    const TMoveRecord all = Decide({K(rkSeven, 1), K(rkEight, 2), K(rkNine, 3)}, {K(rkAce, 4), K(rkTen, 4), K(rkQueen, 4)});
    EXPECT_EQ(all.kind, mkAnswer);
    EXPECT_EQ(all.b, swAnswerAll);
}

TEST_F(SchwimmenAI, KeepsAndKnocksWithTwentyNine) {
    SchwimmenSt().positiv = 1;
    // Nine, jack and queen of suit 4 are worth 29, and the middle has no card of that suit, so an
    // exchange could only lower the hand.
    const TMoveRecord m = Decide({K(rkNine, 4), K(rkJack, 4), K(rkQueen, 4)}, {K(rkSeven, 1), K(rkEight, 2), K(rkAce, 3)});
    EXPECT_EQ(m.kind, mkAnswer);
    EXPECT_EQ(m.b, swAnswerKnock);
}

TEST_F(SchwimmenAI, ARepeatedPlanIsNotCarriedOut) {
    // Taking the ace of suit 3 to the king lifts the hand from 10 to 21, so the first decision is
    // an exchange.
    const std::vector<TKarte> hand = {K(rkSeven, 1), K(rkEight, 2), K(rkKing, 3)};
    const std::vector<TKarte> middle = {K(rkAce, 3), K(rkSeven, 4), K(rkEight, 4)};
    TMoveRecord m = Decide(hand, middle);
    ASSERT_EQ(m.kind, mkPlayCard);
    // The same plan two turns later.
    int* plan = SchwimmenSt().plans[2];
    // The key of the plan just made moves one place back before another value takes its place, as
    // if a different plan had come between.
    plan[spKeys + 1] = plan[spKeys];
    plan[spKeys] = 1;
    // The same cards are laid out again so that the computer player arrives at the same plan and
    // finds its key among the earlier ones.
    SetPile(2, hand);
    SetPile(kSwimMiddle, middle);
    cg.gs.promptState = psAwaiting;
    cg.gs.move.kind = mkNone;
    SchwimmenAIMove();
    EXPECT_EQ(cg.gs.move.kind, mkAnswer);
    EXPECT_EQ(cg.gs.move.b, swAnswerPass);
}

TEST_F(SchwimmenAI, AfterAKnockWithoutAnExchangeItPasses) {
    StartMatch(3);
    Keep();
    // The flag is set directly instead of playing a knock. The hand is again worth 29 with nothing
    // to gain from the middle, but knocking is no longer open.
    SchwimmenSt().knocked = 1;
    SchwimmenSt().positiv = 1;
    SetPile(2, {K(rkNine, 4), K(rkJack, 4), K(rkQueen, 4)});
    SetPile(kSwimMiddle, {K(rkSeven, 1), K(rkEight, 2), K(rkSeven, 3)});
    cg.gs.move.kind = mkNone;
    SchwimmenAIMove();
    EXPECT_EQ(cg.gs.move.kind, mkAnswer);
    EXPECT_EQ(cg.gs.move.b, swAnswerPass);
}

TEST_F(SchwimmenAI, TheDealerExchangesForABetterSecondHand) {
    SeatCount = 3;
    SchwimmenSt().kartengeber = 2;
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtSchwimmen, 0, false);
    cg.StartGame();
    cg.gs.computerOff = 1;
    // The test stays at the dealer's prompt, since keeping the hand would give the choice away.
    ASSERT_EQ(RunToPrompt(), swPromptDealer);
    SetPile(1, {K(rkSeven, 1), K(rkEight, 2), K(rkNine, 3)});
    TSpieler& stock = spi(kSwimStock);
    // The top of the stock is its last slot. Its top three cards become 31 in one suit, against a
    // dealt hand worth 9.
    stock.slot(stock.anzahl).karte = K(rkAce, 4);
    stock.slot(stock.anzahl - 1).karte = K(rkTen, 4);
    stock.slot(stock.anzahl - 2).karte = K(rkKing, 4);
    cg.gs.move.kind = mkNone;
    SchwimmenAIMove();
    EXPECT_EQ(cg.gs.move.kind, mkAnswer);
    EXPECT_EQ(cg.gs.move.b, swAnswerNewHand);
}

}  // namespace
