// War on the real card table: the deal, battles and wars with stacked hands, the refill of a low
// hand, the round's end by an empty seat and by the wars limit, and the wars a battle is worth.
#include "core/results.h"
#include "games/casino/chipstacks.h"
#include "tests/family/familytest.h"

namespace {

class War : public FamilyTableTest {
protected:
    // A new match with the jokers flag and wars limit given, run to the first turn of seat 1.
    void StartMatch(bool jokers, int warsLimit) {
        // The settings go in before the game is started, because the deal depends on them.
        WarSt().jokers = jokers ? 1 : 0;
        WarSt().warsLimit = warsLimit;
        SeatCount = 2;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtWar, 0, false);
        cg.StartGame();
        // With this set, seat 2's turns come up as prompts too, and the tests answer for both
        // seats.
        cg.gs.computerOff = 1;
        ASSERT_EQ(RunToPrompt(), kWarPromptTurn);
    }
    // The hands from the bottom card to the top one; the won piles empty.
    void Hands(const std::vector<TKarte>& seat1, const std::vector<TKarte>& seat2) {
        // The last card of a list is the top one and is turned first. Piles 1 and 2 are the hands,
        // 7 and 8 the won cards, 15 and 16 the cards lying in the battle.
        SetPile(1, seat1);
        SetPile(2, seat2);
        for (int p : {7, 8, 15, 16})
            SetPile(p, {});
    }
    // Answers every prompt of the seat on turn until the prompt is `code` or the round is over; the
    // prompts seen on the way.
    std::vector<int> PlayTo(int code, int limit = 40) {
        // The wanted prompt is left unanswered and is not in the returned list, so the caller can
        // look at the table and then answer it. The end of the round also stops the loop, and a
        // caller that cares has to check which of the two it was. The limit keeps a prompt that
        // never comes from hanging the test.
        std::vector<int> seen;
        for (int n = 0; n < limit; ++n) {
            const int p = RunToPrompt();
            if (p == code || p == -1)
                return seen;
            seen.push_back(p);
            Answer(p);
        }
        ADD_FAILURE() << "prompt " << code << " never came";
        return seen;
    }
};

TEST_F(War, ALessonDealsNoJokers) {
    // Set before the match starts, since the lesson has to overrule the jokers asked for in the
    // next line. The flag itself ends up at 0, so later reads of it agree with the 52 cards dealt.
    cg.gs.tutorial = 1;
    StartMatch(true, 0);
    EXPECT_EQ(WarSt().jokers, 0);
    EXPECT_EQ(spi(1).anzahl + spi(2).anzahl, 52);
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= spi(s).anzahl; ++i)
            EXPECT_NE(spi(s).slot(i).karte.rank, rkJoker) << "seat " << s << " card " << i;
}

TEST_F(War, TheRoundsResultSentenceEndsWithOneFullStop) {
    StartMatch(false, 3);
    // The result is built by hand, so the sentence can be checked without playing a round; the
    // scores stand for wars won.
    TGameResult r;
    r.winner = 1;
    r.scores[1] = 3;
    r.scores[2] = 2;
    const std::string text = war::ResultText(r);
    EXPECT_EQ(text.find(".."), std::string::npos) << text;
    EXPECT_NE(text.find(cg.PlayerName(1) + ": 3 Kriege"), std::string::npos) << text;
}

TEST_F(War, EachSeatGetsHalfTheDeck) {
    for (bool jokers : {false, true}) {
        // Both decks divide evenly, 52 into 26 each and 54 into 27 each, so the stock must be
        // empty after the deal.
        StartMatch(jokers, 0);
        EXPECT_EQ(WarDeckSize(), jokers ? 54 : 52);
        EXPECT_EQ(spi(1).anzahl, jokers ? 27 : 26);
        EXPECT_EQ(spi(2).anzahl, jokers ? 27 : 26);
        EXPECT_EQ(spi(kFamilyStock).anzahl, 0);
        EXPECT_EQ(cg.gs.akspieler, 1);
        int jokersDealt = 0;
        for (int s = 1; s <= 2; ++s)
            for (int i = 1; i <= spi(s).anzahl; ++i)
                jokersDealt += spi(s).slot(i).karte.rank == rkJoker;
        EXPECT_EQ(jokersDealt, jokers ? 2 : 0);
        Reset();
    }
}

TEST_F(War, TheHigherCardTakesTheBattleAndOnlyAWarAsksToGoOn) {
    StartMatch(false, 0);
    // Read from the back, these hands play nine against eight, then king against king, then lay
    // six, five and four face down, then turn ace against three. One two stays in each hand, so
    // the round goes on after the war.
    Hands({K(rkTwo, suClubs), K(rkAce, suClubs), K(rkFour, suClubs), K(rkFive, suClubs), K(rkSix, suClubs),
           K(rkKing, suClubs), K(rkNine, suHearts)},
          {K(rkTwo, suDiamonds), K(rkThree, suDiamonds), K(rkFour, suDiamonds), K(rkFive, suDiamonds),
           K(rkSix, suDiamonds), K(rkKing, suDiamonds), K(rkEight, suHearts)});
    // Nine against eight: seat 1 takes both, and nobody is asked to go on.
    Answer(kWarPromptTurn);
    ASSERT_EQ(RunToPrompt(), kWarPromptTurn);
    EXPECT_EQ(cg.gs.akspieler, 2);
    Answer(kWarPromptTurn);
    ASSERT_EQ(RunToPrompt(), kWarPromptTurn);
    EXPECT_EQ(cg.gs.akspieler, 1);
    // A plain battle moves both cards to seat 1's won pile without asking, and its two cards are
    // worth no war.
    EXPECT_EQ(spi(7).anzahl, 2);
    EXPECT_EQ(spi(8).anzahl, 0);
    EXPECT_EQ(WarSt().wars[1], 0);
    // King against king: a war of three cards face down, then the ace beats the three.
    const std::vector<int> seen = PlayTo(kWarPromptGoOn);
    EXPECT_EQ(seen, std::vector<int>(4, kWarPromptTurn)) << "each seat turns a king, then a card after the war";
    // PlayTo stopped without answering, so the same prompt is still there.
    ASSERT_EQ(RunToPrompt(), kWarPromptGoOn);
    EXPECT_EQ(cg.gs.akspieler, 1) << "the human is asked";
    EXPECT_EQ(spi(15).anzahl, 5);
    EXPECT_EQ(spi(16).anzahl, 5);
    for (int j = 1; j <= 5; ++j)
        EXPECT_TRUE(WarCardVisible(15, j)) << "every battle card is shown before they are collected";
    Answer(kWarPromptGoOn);
    RunToPrompt();
    // The two cards of the first battle plus five from each seat in the war make 12.
    EXPECT_EQ(spi(7).anzahl, 12);
    EXPECT_EQ(WarSt().wars[1], 1);
    EXPECT_EQ(WarWarsText(1), "Kriege: 1");
}

TEST_F(War, AWarThatEmptiesASeatEndsTheRoundAndCounts) {
    StartMatch(false, 0);
    // The war uses up all five cards of each hand: the king, three face down and the last one
    // turned. Seat 1's ace wins all ten, so seat 2 has neither a hand nor a won pile to refill it
    // from.
    Hands({K(rkAce, suClubs), K(rkTwo, suClubs), K(rkThree, suClubs), K(rkFour, suClubs), K(rkKing, suClubs)},
          {K(rkTwo, suDiamonds), K(rkThree, suDiamonds), K(rkFour, suDiamonds), K(rkFive, suDiamonds),
           K(rkKing, suDiamonds)});
    PlayTo(kWarPromptGoOn);
    Answer(kWarPromptGoOn);
    EXPECT_EQ(RunToPrompt(), -1) << "seat 2 has no card left";
    EXPECT_EQ(cg.gs.phase, 5);
    // The war that ends the round is still counted, both in the table and in the match total.
    EXPECT_EQ(cg.GetTableInt(1, 1), 1);
    EXPECT_EQ(cg.GetTableInt(1, 2), 0);
    EXPECT_EQ(cg.gs.totals[1], 1);
}

TEST_F(War, AShortHandLaysAtMostAllButOneCardFaceDown) {
    StartMatch(false, 0);
    // The number laid face down is worked out for each seat on its own. After its king seat 1 has
    // four cards and lays three; seat 2 has two and lays one, because the last must stay to be
    // turned. The battle piles then hold 4 and 2 cards, and 5 and 3 once both have turned.
    Hands({K(rkAce, suClubs), K(rkTwo, suClubs), K(rkThree, suClubs), K(rkFour, suClubs), K(rkKing, suClubs)},
          {K(rkTwo, suDiamonds), K(rkThree, suDiamonds), K(rkKing, suDiamonds)});
    // Both kings turned, then the war's cards laid: seat 2 keeps its last card to turn.
    for (int turns = 0; turns < 2; ++turns) {
        ASSERT_EQ(RunToPrompt(), kWarPromptTurn);
        Answer(kWarPromptTurn);
    }
    ASSERT_EQ(RunToPrompt(), kWarPromptTurn);
    EXPECT_EQ(spi(15).anzahl, 4);
    EXPECT_EQ(spi(16).anzahl, 2);
    EXPECT_TRUE(WarCardVisible(16, 1)) << "the king";
    EXPECT_FALSE(WarCardVisible(16, 2)) << "the war's card lies face down";
    PlayTo(kWarPromptGoOn);
    EXPECT_EQ(spi(15).anzahl, 5);
    EXPECT_EQ(spi(16).anzahl, 3) << "the king, one card face down and the last one turned";
}

TEST_F(War, ALowHandTakesItsWonPileAndIsShuffledBeforeItPlays) {
    StartMatch(false, 0);
    // Seat 1 holds two cards and is asked for four, so its won pile is needed; seat 2 holds the
    // single card asked of it further down.
    Hands({K(rkTwo, suClubs), K(rkThree, suClubs)}, {K(rkTwo, suDiamonds)});
    SetPile(7, {K(rkFour, suClubs), K(rkFive, suClubs), K(rkSix, suClubs), K(rkSeven, suClubs), K(rkEight, suClubs)});
    // WarRefill does one stage a call and returns false until the hand is ready. This first call
    // only moves the five won cards over, which makes seven.
    EXPECT_FALSE(WarRefill(1, 4));
    while (FlightsInProgress > 0)
        AnimateFrame();
    EXPECT_EQ(spi(1).anzahl, 7);
    EXPECT_EQ(spi(7).anzahl, 0);
    int passes = 0;
    // Each further call that returns false is one shuffle pass, and its flights have to finish
    // before the next. The fourth call here returns true. The cap of 10 ends the loop should the
    // hand never become ready.
    while (!WarRefill(1, 4) && passes < 10) {
        ++passes;
        while (FlightsInProgress > 0)
            AnimateFrame();
    }
    EXPECT_EQ(passes, 3) << "three shuffle passes";
    EXPECT_EQ(spi(1).anzahl, 7);
    EXPECT_TRUE(WarRefill(2, 1)) << "a hand with enough cards is ready at once";
}

TEST_F(War, JokersAndEqualRanksTie) {
    StartMatch(false, 0);
    // Each seat keeps a card in hand, because a tie is a war only when both can go on.
    Hands({K(rkTwo, suClubs)}, {K(rkTwo, suDiamonds)});
    // With the jokers flag set a joker ties with any card here, even an ace; with the flag clear a
    // joker against a six is no tie.
    const struct {
        bool jokers;
        TKarte a, b;
        bool tie;
    } cases[] = {
        {false, K(rkFive, suClubs), K(rkFive, suHearts), true},
        {false, K(rkFive, suClubs), K(rkSix, suHearts), false},
        {true, K(rkJoker, 1), K(rkSix, suHearts), true},
        {true, K(rkAce, suClubs), K(rkJoker, 2), true},
        {false, K(rkJoker, 1), K(rkSix, suHearts), false},
    };
    for (const auto& c : cases) {
        WarSt().jokers = c.jokers ? 1 : 0;
        SetPile(15, {c.a});
        SetPile(16, {c.b});
        EXPECT_EQ(WarTie(15, 16), c.tie);
        EXPECT_EQ(WarIsWar(), c.tie) << "both seats hold a card to fight with";
    }
    // The joker ranks above the ace; on equal ranks the seat with more cards in hand leads.
    SetPile(15, {K(rkAce, suClubs)});
    SetPile(16, {K(rkJoker, 1)});
    EXPECT_EQ(WarLeader(), 2);
    SetPile(16, {K(rkAce, suHearts)});
    // Two aces are level, so the hands decide: seat 2 now holds two cards against seat 1's one.
    SetPile(2, {K(rkTwo, suDiamonds), K(rkThree, suDiamonds)});
    EXPECT_EQ(WarLeader(), 2);
    // The aces still tie, but with an empty hand there is no war.
    SetPile(2, {});
    EXPECT_FALSE(WarIsWar()) << "seat 2 has nothing left to fight the war with";
}

TEST_F(War, TheRoundEndsByAnEmptySeatOrTheWarsLimit) {
    StartMatch(false, 3);
    Hands({K(rkTwo, suClubs)}, {K(rkTwo, suDiamonds)});
    // The result is 0 while the round goes on, the seat's number when its wars reach the limit,
    // and the negative seat number when a seat has run out of cards.
    EXPECT_EQ(WarRoundOver(), 0);
    WarSt().wars[1] = 3;
    EXPECT_EQ(WarRoundOver(), 1);
    // Back below the limit, so that the empty seat alone must end the round.
    WarSt().wars[1] = 2;
    SetPile(2, {});
    EXPECT_EQ(WarRoundOver(), -2);
    WarSt().warsLimit = 0;
    WarSt().wars[1] = 9;
    SetPile(2, {K(rkTwo, suDiamonds)});
    EXPECT_EQ(WarRoundOver(), 0) << "without a wars limit only an empty seat ends the round";
}

TEST(WarCount, ABattleIsWorthWarsByItsCards) {
    // A full war is ten cards: two that tie, six face down and two turned. Each further war in the
    // same battle adds eight, hence 18 and 26. Six cards are a war with one card face down from
    // each seat, and it still counts as one.
    const struct {
        int cards, wars;
    } cases[] = {{2, 0}, {6, 1}, {10, 1}, {18, 2}, {26, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(WarCardsCollectedWars(c.cards), c.wars) << c.cards << " cards";
}

// The offset is computed from the indices alone, so a card keeps its place each time it is drawn.
// The result stays at or above 0 and below 1.
TEST(WarCount, JitterIsFixedByItsIndices) {
    EXPECT_EQ(JitterFromIndices(0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(JitterFromIndices(0, 0, 1), 12.0f / 77.0f);
    EXPECT_EQ(JitterFromIndices(7, 2, 1), JitterFromIndices(7, 2, 1));
    for (int a = 0; a < 30; ++a) {
        const float j = JitterFromIndices(a, a % 3, a % 2);
        EXPECT_GE(j, 0.0f);
        EXPECT_LT(j, 1.0f);
    }
}

}  // namespace
