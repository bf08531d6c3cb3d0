// Blackjack's seats and match: the bet tables and the clamp, the bet buttons, the seats at the start
// of a game, elimination and shared places, the match end, the face-up rule of the second card and
// the game's saved record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/highscore.h"
#include "core/tutorial.h"
#include "games/casino/blackjack.h"
#include "games/casino/chipmoney.h"
#include "games/casino/chips.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

class BlackjackSeats : public ::testing::Test {
protected:
    BlackjackSeats() { Reset(5); }
    ~BlackjackSeats() override { ResetGameAndTableState(); }
    static void Reset(int seats) {
        ResetGameAndTableState();
        BlackjackSt() = TBlackjackState();
        cg.gameType = gtBlackjack;
        SeatCount = seats;
        for (int s = 1; s <= kChipStacks; ++s)
            SetupChipStacks(s, 1);
        BlackjackStartSeats(true);
    }
    // Gives the seat's stack exactly `units` in chips of one unit and of 200.
    static void SetStack(int seat, int units) {
        SetupChipStacks(seat, 1);
        ASSERT_TRUE(LayoutChipStack(seat, 4, units / 200, -1, 0));
        ASSERT_TRUE(LayoutChipStack(seat, 0, units % 200, -1, 0));
        ASSERT_EQ(ChipStackTotal(seat), units);
    }
};

TEST_F(BlackjackSeats, BetTablesOfBothVariants) {
    const int bjMin[] = {0, 2, 4, 6, 8, 10}, bjMax[] = {10, 20, 30, 40, 80, kBlackjackNoLimit};
    const int vMin[] = {1, 2, 3, 5, 10}, vMax[] = {10, 15, 25, 40, 50};
    for (int e = 1; e <= 6; ++e) {
        EXPECT_EQ(BlackjackMinBetOption(e, false, -7), bjMin[e - 1]);
        EXPECT_EQ(BlackjackMaxBetOption(e, false, -7), bjMax[e - 1]);
    }
    for (int e = 1; e <= 5; ++e) {
        EXPECT_EQ(BlackjackMinBetOption(e, true, -7), vMin[e - 1]);
        EXPECT_EQ(BlackjackMaxBetOption(e, true, -7), vMax[e - 1]);
    }
    // The variant's lists have no sixth entry, so no unlimited maximum; outside: the default.
    for (int e : {0, 7})
        EXPECT_EQ(BlackjackMaxBetOption(e, false, -7), -7);
    EXPECT_EQ(BlackjackMaxBetOption(6, true, -7), -7);
    EXPECT_EQ(BlackjackMinBetOption(6, true, -7), -7);
}

TEST_F(BlackjackSeats, ClampBet) {
    struct Row {
        int amount, minBet, maxBet, stack, bet;
    };
    const Row rows[] = {
        {5, 2, 20, 100, 5},
        {0, 2, 20, 100, 2},
        {50, 2, 20, 100, 20},
        {50, 2, 20, 7, 7},
        {5, 10, 10, 100, 10},
        {5, 10, 10, 9, -1},
        {0, 0, 10, 0, 0},
        {3, 0, kBlackjackNoLimit, 1, 1},
        {1000, 2, kBlackjackNoLimit, 600, 600},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BlackjackClampBetTo(r.amount, r.minBet, r.maxBet, r.stack), r.bet) << "row " << (&r - rows);
    // The seat on turn's own stack.
    BlackjackSt().opt.minBet = 2;
    BlackjackSt().opt.maxBet = 40;
    SetStack(3, 30);
    cg.gs.akspieler = 3;
    EXPECT_EQ(BlackjackClampBet(35), 30);
}

TEST_F(BlackjackSeats, BetButtonsStepAndClamp) {
    TBlackjackState& st = BlackjackSt();
    st.opt.minBet = 2;
    st.opt.maxBet = 30;
    SetStack(1, 25);
    cg.gs.akspieler = 1;
    st.proposedBet = 2;
    EXPECT_FALSE(BlackjackBetCanLower());
    EXPECT_TRUE(BlackjackBetCanRaise());
    EXPECT_EQ(BlackjackPressBetButton(1), 4);
    EXPECT_EQ(BlackjackPressBetButton(2), 24);
    EXPECT_EQ(BlackjackPressBetButton(1), 25);  // the stack is the limit
    EXPECT_FALSE(BlackjackBetCanRaise());
    EXPECT_EQ(BlackjackPressBetButton(4), 5);
    EXPECT_EQ(BlackjackPressBetButton(4), 2);  // never below the minimum
    st.variant = 1;
    EXPECT_EQ(BlackjackPressBetButton(2), 7);
    EXPECT_EQ(BlackjackPressBetButton(3), 6);
}

TEST_F(BlackjackSeats, NewMatchSeatsAndDealer) {
    for (int n = 2; n <= 6; ++n) {
        Reset(n);
        const int dealer[] = {0, 0, 2, 2, 3, 3, 4};
        EXPECT_EQ(BlackjackDealerSeat(), dealer[n]) << n;
        EXPECT_EQ(BlackjackActiveSeatCount(), n);
        for (int s = 1; s <= kBlackjackMaxSeats; ++s) {
            EXPECT_EQ(BlackjackSt().saved[s].state, s <= n ? bsPlaying : bsOut);
            EXPECT_EQ(BlackjackSt().saved[s], BlackjackSt().work[s]);
        }
    }
}

TEST_F(BlackjackSeats, NextAndPreviousSeatPassOverSeatsThatAreOut) {
    BlackjackSt().work[2].state = bsOut;
    cg.gs.phase = bpBets;
    EXPECT_EQ(BlackjackNextSeatFrom(1), 3);
    EXPECT_EQ(BlackjackNextSeatFrom(5), 1);
    EXPECT_EQ(BlackjackPrevSeatFrom(3), 1);
    EXPECT_EQ(BlackjackPrevSeatFrom(1), 5);
    cg.gs.phase = bpCapital;  // the starting chips walk every seat
    EXPECT_EQ(BlackjackNextSeatFrom(1), 2);
}

TEST_F(BlackjackSeats, EliminationSharesPlacesAndAMinimumOfZeroNeverEliminates) {
    // Five seats, the dealer is seat 3; seats 2 and 5 go below the minimum in the same game.
    TBlackjackState& st = BlackjackSt();
    st.opt.minBet = 4;
    SetStack(1, 100);
    SetStack(2, 3);
    SetStack(4, 50);
    SetStack(5, 0);
    EXPECT_EQ(BlackjackPlayersLeft(), 2);
    BlackjackRankEliminated(true);
    EXPECT_EQ(st.saved[2].place, 3);
    EXPECT_EQ(st.saved[5].place, 3);
    EXPECT_EQ(st.saved[2].state, bsPlaying);  // recording only
    st.blackjackSeat = 0;
    BlackjackStartSeats(false);
    EXPECT_EQ(st.saved[2].state, bsOut);
    EXPECT_EQ(st.work[5].state, bsOut);
    EXPECT_EQ(st.saved[5].place, 3);
    EXPECT_EQ(st.roundsWithoutBlackjack, 1);
    EXPECT_EQ(BlackjackActiveSeatCount(), 3);
    // Next, seat 4 alone: second place.
    SetStack(4, 1);
    BlackjackStartSeats(false);
    EXPECT_EQ(st.saved[4].place, 2);
    EXPECT_EQ(st.saved[4].state, bsOut);

    Reset(4);
    BlackjackSt().opt.minBet = 0;
    for (int s = 1; s <= 4; ++s)
        SetStack(s, 0);
    BlackjackStartSeats(false);
    EXPECT_EQ(BlackjackActiveSeatCount(), 4);
    EXPECT_FALSE(BlackjackMatchOver());
}

TEST_F(BlackjackSeats, MatchEnd) {
    TBlackjackState& st = BlackjackSt();
    st.opt.minBet = 10;
    st.opt.roundsLimit = 5;
    SetStack(1, 200);
    SetStack(2, 300);
    cg.gs.roundCounter = 4;
    EXPECT_FALSE(BlackjackMatchOver());
    EXPECT_EQ(st.saved[1].finalStack, 200);
    EXPECT_EQ(st.work[2].finalStack, 300);
    cg.gs.roundCounter = 5;
    EXPECT_TRUE(BlackjackMatchOver());  // the rounds limit

    cg.gs.roundCounter = 0;
    SetStack(1, 9);
    EXPECT_TRUE(BlackjackMatchOver());  // seat 1 below the minimum

    SetStack(1, 200);
    SetupChipStacks(kChipBank, 1);
    ASSERT_TRUE(LayoutChipStack(kChipBank, 4, 50, -1, 0));
    SetStack(4, 19999);
    EXPECT_FALSE(BlackjackMatchOver());
    EXPECT_GT(ChipStackTotal(kChipBank), 0);
    SetStack(4, 20000);
    EXPECT_TRUE(BlackjackPlayerBreaksBank());
    EXPECT_GT(ChipStackTotal(kChipBank), 0);  // the test alone empties nothing
    EXPECT_TRUE(BlackjackMatchOver());        // a player holding 20,000 units breaks the bank
    EXPECT_EQ(ChipStackTotal(kChipBank), 0);
}

// A lesson's fixed game (a section of kind 7 naming its five seats) marks every seat before its new
// game starts, and the new game takes them all in again, a seat that had left the match too.
TEST_F(BlackjackSeats, AFixedLessonGameSeatsEverySeatAgain) {
    TBlackjackState& st = BlackjackSt();
    st.opt.minBet = 0;  // no seat leaves again for its stack
    st.saved[4].state = st.work[4].state = bsOut;
    BlackjackLessonRows();
    std::vector<int> marked;
    TutorialServices().StartNewGame = [&] {
        for (int s = 1; s <= 5; ++s)
            marked.push_back(BlackjackSt().saved[s].state);
        BlackjackStartSeats(false);
    };
    std::string fault;
    ASSERT_TRUE(TutorialParseLessons("7#5#\r\n", fault)) << fault;
    Tutorial().current = 0;
    TutorialSectionActions();
    EXPECT_EQ(marked, std::vector<int>(5, kLessonSeatState));
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(st.saved[s].state, bsPlaying) << "seat " << s;
    EXPECT_EQ(Tutorial().playerCount, 5);
    const int start[] = {5, 8, 7, 0};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Tutorial().startValues[i], start[i - 1]) << "lesson start value " << i;
    TutorialServices() = TTutorialServices();
    TutorialGameRows(gtBlackjack) = TTutorialGameRows();
    Tutorial() = TTutorialState();
}

TEST_F(BlackjackSeats, SecondCardFaceUpBySettings) {
    // Five seats, the dealer is seat 3, each holding three cards.
    for (int s = 1; s <= 5; ++s) {
        TablePile(s).anzahl = 3;
        for (int i = 1; i <= 3; ++i)
            TablePile(s).slot(i).karte = makek(rkNine, i);
    }
    TBlackjackState& st = BlackjackSt();
    st.opt.dealerSecondOpen = 0;
    st.opt.playersSecondOpen = 1;
    EXPECT_TRUE(BlackjackCardFaceUp(1, 2));
    EXPECT_TRUE(BlackjackCardFaceUp(-1, 2));
    EXPECT_FALSE(BlackjackCardFaceUp(3, 2));
    EXPECT_TRUE(BlackjackCardFaceUp(3, 1));
    EXPECT_TRUE(BlackjackCardFaceUp(3, 3));
    EXPECT_EQ(BlackjackLastHiddenCard(3), 2);
    EXPECT_EQ(BlackjackLastHiddenCard(1), 0);
    st.revealed[3 - 1][1] = 1;
    EXPECT_TRUE(BlackjackCardFaceUp(3, 2));
    EXPECT_EQ(BlackjackLastHiddenCard(3), 0);
    // Outside the seats and positions: not face up.
    EXPECT_FALSE(BlackjackCardFaceUp(6, 1));
    EXPECT_FALSE(BlackjackCardFaceUp(1, 16));
    EXPECT_FALSE(BlackjackCardFaceUp(1, 0));
    // Siebzehn und Vier hides every second card.
    st.opt.dealerSecondOpen = st.opt.playersSecondOpen = 0;
    for (int s : {1, 2, 4, 5})
        EXPECT_FALSE(BlackjackCardFaceUp(s, 2)) << s;
}

TEST_F(BlackjackSeats, SeatsAroundTheTable) {
    const int sides6[] = {0, -1, -2, 0, 2, 1}, sides5[] = {0, -1, 0, 2, 1}, sides3[] = {0, 0, 1};
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(BlackjackSeatSideOf(p, 6), sides6[p - 1]) << p;
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(BlackjackSeatSideOf(p, 5), sides5[p - 1]) << p;
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(BlackjackSeatSideOf(p, 3), sides3[p - 1]) << p;
    EXPECT_EQ(BlackjackSeatSideOf(kBlackjackShoe, 6), 0);
    struct Row {
        int pile, n;
        bool wide;
        double angle;
    };
    const Row rows[] = {{1, 6, true, 95},      {4, 6, true, 95},   {kBlackjackShoe, 6, false, 95},
                        {2, 6, false, 66.25},  {2, 6, true, 69.7}, {3, 6, true, 49},
                        {6, 6, false, 123.75}, {4, 5, true, 141},  {3, 3, false, 95 + 115 * 1.25 / 3}};
    for (const Row& r : rows)
        EXPECT_NEAR(BlackjackSeatAngleFor(r.pile, r.n, r.wide), r.angle, 1e-9) << "row " << (&r - rows);
    // On a 4:3 screen the seats lie on a narrower arc.
    float a2[6], a6[6], w2[6], w6[6];
    BlackjackPileAnchorFor(2, 6, false, a2);
    BlackjackPileAnchorFor(6, 6, false, a6);
    BlackjackPileAnchorFor(2, 6, true, w2);
    BlackjackPileAnchorFor(6, 6, true, w6);
    EXPECT_LT(std::abs(a2[0] - a6[0]), std::abs(w2[0] - w6[0]));
    EXPECT_FLOAT_EQ(a2[1], 273);
    EXPECT_FLOAT_EQ(a2[5], static_cast<float>(95 - 66.25 - 180));
    float shoe[6] = {1, 2, 3, 4, 5, 6};
    BlackjackPileAnchorFor(kBlackjackShoe, 6, true, shoe);
    EXPECT_FLOAT_EQ(shoe[0], 1000);
    EXPECT_FLOAT_EQ(shoe[2], -1510);
    EXPECT_FLOAT_EQ(shoe[5], -80);
}

TEST_F(BlackjackSeats, HighScores) {
    TempProgramFolder folder(false);
    TBlackjackState& st = BlackjackSt();
    st.saved[1].finalStack = 300;
    ChipCurrency().blackjack = kCurrencyEuroCoins;
    EXPECT_EQ(BlackjackHighscoreScore(), 600);  // cents
    ChipCurrency().blackjack = kCurrencyDollarChips;
    EXPECT_EQ(BlackjackHighscoreScore(), 7500);
    st.saved[1].finalStack = 0;
    EXPECT_EQ(BlackjackHighscoreScore(), 0);
    for (int s = 2; s <= 5; ++s)
        cg.gs.setup[s].level = 3;
    EXPECT_EQ(BlackjackHighscoreTable(), 3);
    cg.gs.setup[4].level = 2;
    EXPECT_EQ(BlackjackHighscoreTable(), 2);
    cg.gs.setup[2].level = 1;
    EXPECT_EQ(BlackjackHighscoreTable(), 1);

    // An equal score goes above the entry that holds it; the variant has its own tables.
    cg.highscores = THighscoreTables();
    cg.seatNames[1] = "Tester";
    st.opt.startCapital = 100;  // a match that kept its capital
    st.saved[1].finalStack = 100;
    blackjack::HighscoreEntry();
    EXPECT_EQ(cg.highscores.At(gtBlackjack, 1, 1).score, 2500);
    cg.seatNames[1] = "Zweiter";
    blackjack::HighscoreEntry();
    EXPECT_EQ(cg.highscores.At(gtBlackjack, 1, 1).name, "Zweiter");
    EXPECT_EQ(cg.highscores.At(gtBlackjack, 1, 2).name, "Tester");
    st.variant = 1;
    blackjack::HighscoreEntry();
    EXPECT_EQ(cg.highscores.At(gtSiebzehnUndVier, 1, 1).score, 2500);
    EXPECT_EQ(cg.highscores.At(gtBlackjack, 1, 3).score, 0);
    st.saved[1].finalStack = 0;
    EXPECT_EQ(blackjack::HighscoreEntry(), "");
    cg.highscores = THighscoreTables();
    ChipCurrency() = TChipCurrency();
}

TEST_F(BlackjackSeats, SavedRecordRoundTripsAndRefusesBadBytes) {
    TBlackjackState& st = BlackjackSt();
    st.opt.minBet = 6;
    st.opt.maxBet = kBlackjackNoLimit;
    st.opt.decks = 3;
    st.opt.dealerChange = 5;
    st.saved[2].bet = 40;
    st.saved[2].result = -1;
    st.saved[2].amount = -40;
    st.work[4].doubled = 1;
    st.revealed[5][19] = 1;
    st.speech = "Gewonnen!";
    st.speechSeat = 4;
    st.usedCards = 41;
    st.ai.seen = {makek(rkAce, suHearts), makek(rkTwo, suSpades)};
    st.ai.seenCount = 2;
    st.ai.runningCount = 0;
    st.ai.shoeSize = 156;
    st.ai.style[12] = bjIncreasingly;
    st.ai.allowance[3] = 3;
    const std::vector<uint8_t> bytes = EncodeBlackjackState(st);
    ASSERT_EQ(bytes.size(), BlackjackStateBytes());
    EXPECT_LE(bytes.size(), 4092u);  // it fits the game's section of a saved game
    TBlackjackState back;
    std::string why;
    ASSERT_TRUE(DecodeBlackjackState(bytes, back, why)) << why;
    EXPECT_EQ(EncodeBlackjackState(back), bytes);
    EXPECT_EQ(back.ai, st.ai);
    EXPECT_EQ(back.opt, st.opt);
    EXPECT_EQ(back.speech, "Gewonnen!");

    // A short record, and fields out of range, are refused and leave the target as it was.
    TBlackjackState target;
    target.usedCards = 7;
    std::vector<uint8_t> bad(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(DecodeBlackjackState(bad, target, why));
    bad = bytes;
    bad[30] = 9;  // the first saved seat's state
    EXPECT_FALSE(DecodeBlackjackState(bad, target, why));
    bad = bytes;
    bad[22] = 4;  // the deck count
    EXPECT_FALSE(DecodeBlackjackState(bad, target, why));
    EXPECT_EQ(target.usedCards, 7);
}

}  // namespace
