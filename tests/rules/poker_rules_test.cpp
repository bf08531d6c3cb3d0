// Texas Hold'em's rule book, headless: the ranking of hands, the showdown's winners, the betting
// steps of a hand and the division of the pot.
#include "games/casino/poker_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cardnames.h"
#include "games/casino/poker_rulebook.h"
#include "platform/encoding.h"
#include "tests/rules/headless.h"

using PokerRules = THeadlessRules;

namespace {

// Keeps the order given and does not filter doubles; tests below depend on both, one for the
// places of the cards and one for an ace held twice.
THand64 Cards(std::initializer_list<TKarte> cards) {
    THand64 h;
    for (TKarte c : cards)
        handaddk64(h, c);
    return h;
}

// Chip stacks in an array: what the betting rules take from a seat goes into the pot.
struct TArrayChips : poker::IPokerChips {
    // Seats count from 1, hence the extra entry; entry 0 stays unused.
    int32_t stacks[poker::kMaxSeats + 1] = {};
    int32_t pot = 0;
    int32_t Stack(int seat) const override { return stacks[seat]; }
    // Moves the amount without checking the stack, so holding a bet to what the seat still has is
    // left to the betting rules under test.
    void ToPot(int seat, int32_t amount) override {
        stacks[seat] -= amount;
        pot += amount;
    }
};

// Three seats with the given stacks, the blinds posted (minimum 10), the pre-flop round set up and
// the first seat after the big blind on turn.
poker::TPokerTable PreflopTable(TArrayChips& chips, int32_t s1, int32_t s2, int32_t s3) {
    poker::TPokerTable t;
    t.n = 3;
    // A minimum of 10 makes the big blind 10 and the small blind 5.
    poker::SetMinimum(t, 10);
    chips.stacks[1] = s1;
    chips.stacks[2] = s2;
    chips.stacks[3] = s3;
    // The seats must be in the hand before the blinds are chosen, because the choice is made among
    // the seats taking part.
    for (int s = 1; s <= 3; ++s)
        t.seats[s].state = poker::ssInHand;
    t.smallBlindSeat = 3;  // the blinds move on to seats 1 and 2
    t.bettingPhase = 1;
    // The order matters: the blinds are chosen, then paid from the stacks set above, and only then
    // is the round set up, so that it starts with 10 to call. Putting a seat on turn comes last
    // because it depends on all of that.
    poker::ChooseBlinds(t);
    poker::PostBlinds(t, chips);
    poker::SetupBettingRound(t, 1, chips);
    poker::SeatComesOnTurn(t, chips);
    return t;
}

const TKarte AS = K(rkAce, suSpades), KS = K(rkKing, suSpades), QS = K(rkQueen, suSpades), JS = K(rkJack, suSpades),
             TS = K(rkTen, suSpades), NS = K(rkNine, suSpades), FiveS = K(rkFive, suSpades);
const TKarte AH = K(rkAce, suHearts), KH = K(rkKing, suHearts), QH = K(rkQueen, suHearts), SixH = K(rkSix, suHearts),
             FourH = K(rkFour, suHearts), TwoH = K(rkTwo, suHearts), EightH = K(rkEight, suHearts);
const TKarte AD = K(rkAce, suDiamonds), KD = K(rkKing, suDiamonds), ThreeD = K(rkThree, suDiamonds),
             SevenD = K(rkSeven, suDiamonds), EightD = K(rkEight, suDiamonds), TwoD = K(rkTwo, suDiamonds);
const TKarte AC = K(rkAce, suClubs), KC = K(rkKing, suClubs), NineC = K(rkNine, suClubs), FiveC = K(rkFive, suClubs),
             SevenC = K(rkSeven, suClubs), TwoC = K(rkTwo, suClubs), FourC = K(rkFour, suClubs);

}  // namespace

// Each row is a pair of hands of five or seven cards whose outcome turns on one step of the
// comparison: category, rank of the combination or kicker.
TEST_F(PokerRules, TheBetterHandWinsByCategoryThenRanksThenKickers) {
    struct Row {
        const char* what;
        THand64 a, b;
        int better;  // 1 a, 2 b, 0 a tie
    };
    // Some rows turn on what must be ignored. In the sixth-card row both sides play two aces,
    // king, queen and nine, so the four against the three left over does not break the tie. In the
    // last row the ten to the ace on the board beats whatever the own cards add.
    const Row rows[] = {
        {"a flush beats a straight", Cards({AH, QH, EightH, FourH, TwoH, KS, JS}),
         Cards({AS, KH, QS, JS, TS, TwoC, FourC}), 1},
        {"a full house beats a flush", Cards({AS, AH, AD, KS, KH}), Cards({KH, QH, EightH, FourH, TwoH}), 1},
        {"a straight flush beats four of a kind", Cards({NS, TS, JS, QS, KS}), Cards({AS, AH, AD, AC, KS}), 1},
        {"the wheel is the lowest straight", Cards({AS, TwoH, ThreeD, FourC, FiveS}),
         Cards({TwoH, ThreeD, FourC, FiveS, SixH}), 2},
        {"two pairs: the higher second pair", Cards({AS, AH, KS, KH, TwoC}), Cards({AD, AC, QS, QH, KD}), 1},
        {"two pairs: then the kicker", Cards({AS, AH, KS, KH, TwoC}), Cards({AD, AC, KD, KC, ThreeD}), 2},
        {"a pair: the third kicker decides", Cards({AS, AH, KS, QH, FourC}), Cards({AD, AC, KD, QS, TwoC}), 1},
        {"high card: the fifth card decides", Cards({AS, KH, NineC, SevenD, FourC}),
         Cards({AD, KD, NineC, SevenC, TwoC}), 1},
        {"a sixth card never counts", Cards({AS, AH, KS, QH, NS, FourC, TwoC}),
         Cards({AD, AC, KD, QS, NineC, ThreeD, TwoD}), 0},
        {"both play the board's straight", Cards({TwoH, ThreeD, TS, JS, QH, KD, AC}),
         Cards({FourH, EightD, TS, JS, QH, KD, AC}), 0},
    };
    // The direct comparison, the comparison of two evaluated results and the order key must agree
    // on every row, as callers may use any of them.
    for (const Row& r : rows) {
        EXPECT_EQ(poker::ComparePokerHands(r.a, r.b), r.better) << r.what;
        poker::TPokerHandResult ra, rb;
        poker::EvaluatePokerHand(r.a, false, ra);
        poker::EvaluatePokerHand(r.b, false, rb);
        EXPECT_EQ(poker::ComparePokerResults(ra, rb), r.better) << r.what;
        // The keys are plain numbers: equal for a tie, and the larger one for the better hand.
        const uint64_t ka = poker::PokerHandOrderKey(r.a), kb = poker::PokerHandOrderKey(r.b);
        EXPECT_EQ(ka == kb ? 0 : ka > kb ? 1 : 2, r.better) << r.what;
    }
    // None of these regular hands may make the evaluation report a logic error.
    EXPECT_FALSE(Logged("Logikfehler"));
}

TEST_F(PokerRules, TheWheelIsAStraightToTheFiveWithTheAceLast) {
    poker::TPokerHandResult r;
    // The king beside the ace is a trap: the ace is used low here, and the run may not continue
    // from the king through the ace to the two.
    poker::EvaluatePokerHand(Cards({KD, AS, TwoH, ThreeD, FourC, FiveS, NineC}), true, r);
    EXPECT_EQ(r.category, poker::phStraight);
    ASSERT_EQ(r.bestFive.anz, 5);
    // The best five are listed from the top of the straight down, so the ace comes last although
    // it is the highest single card.
    const int ranks[5] = {rkFive, rkFour, rkThree, rkTwo, rkAce};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.bestFive.cards[i].rank, ranks[i]) << i;
    // Its name gives the five as its highest card.
    const std::string five = CardNameTables().Rank(5, rkFive), ace = CardNameTables().Rank(5, rkAce);
    // Fixed texts make the expected name independent of the names the table held before.
    CardNameTables().Rank(5, rkFive) = "5";
    CardNameTables().Rank(5, rkAce) = "Ace";
    // The name is asked for in two ways: the full English one with the high card, then the short
    // German one without it. A high card taken from the ace would show as "Ace" here.
    EXPECT_EQ(poker::PokerHandName(r, false, 2), "Straight (5)");
    EXPECT_EQ(poker::PokerHandName(r, true, 1), plat::W1252("Straße"));
    // The checks since the change are EXPECTs, which carry on after a failure, so this is reached
    // in any case. An ASSERT between them would return early and leave the altered names for later
    // tests.
    CardNameTables().Rank(5, rkFive) = five;
    CardNameTables().Rank(5, rkAce) = ace;
}

// The second ace of spades is dropped, leaving ace, king, queen and two. Those four cards are
// still rated, as a high card, and the log records the fault.
TEST_F(PokerRules, ACardTwiceInTheHandIsLeftOutAndLogged) {
    poker::TPokerHandResult r;
    poker::EvaluatePokerHand(Cards({AS, AS, KH, QH, TwoC}), false, r);
    EXPECT_EQ(r.category, poker::phHighCard);  // not a pair of aces
    EXPECT_TRUE(Logged("EvaluatePokerHand"));
}

TEST_F(PokerRules, TheShowdownMarksTheBestEligibleHandsAndTheirCards) {
    const THand64 board = Cards({KS, QS, SevenD, TwoD, FourC});
    // The two own cards come first and the board after them. The combination flags checked below
    // refer to these places.
    auto seven = [&](TKarte a, TKarte b) {
        THand64 h = Cards({a, b});
        handappendall64(h, board);
        return h;
    };
    // Entry 5 stays an empty hand. The showdown is called for five seats, so it must not be
    // touched even though it is marked eligible.
    THand64 sevens[6];
    sevens[0] = seven(AS, AH);         // a pair of aces
    sevens[1] = seven(AD, AC);         // the same pair: a tie
    sevens[2] = seven(SevenC, TwoH);   // two pairs, but folded
    sevens[3] = seven(KH, KD);         // three kings, but not eligible for this pot
    sevens[4] = seven(NineC, EightH);  // king high
    poker::TPokerShowdownSeat seats[6];
    // State 1 is a seat still in the showdown; seat index 2 gets state 2 as folded. Its two pairs
    // and the three kings at index 3 would both beat the aces, so the test fails if either
    // exclusion is missed.
    for (int s : {0, 1, 3, 4})
        seats[s].state = 1;
    seats[2].state = 2;
    // Left over from an earlier pot. The showdown must clear it even for a seat that wins nothing.
    seats[4].winnings = 99;
    const bool eligible[6] = {true, true, true, false, true, true};
    // Two seats hold a pair of aces with the same king, queen and seven from the board, so both
    // are marked as winners.
    poker::PokerShowdownWinners(sevens, eligible, 5, seats);
    const int winners[6] = {1, 1, 0, 0, 0, 0};
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(seats[s].potWinner, winners[s]) << "seat " << s + 1;
    EXPECT_EQ(seats[4].winnings, 0);
    // Seat 1's best five: both aces, then the king, queen and seven of the board (not the two or four).
    const uint8_t flags[7] = {1, 1, 1, 1, 1, 0, 0};
    // The places are the aces at 0 and 1, then king, queen, seven, two and four of the board.
    for (int j = 0; j < 7; ++j)
        EXPECT_EQ(seats[0].combinationFlags[j], flags[j]) << j;
}

TEST_F(PokerRules, EachPotGoesToTheBestHandThatReachedIt) {
    struct Row {
        const char* what;
        std::vector<poker::TPotSeat> seats;  // stake, state, hand (by category: higher is better)
        std::vector<int32_t> winnings, refunds;
        bool byLayers;  // no seat in the hand can win the rest: the layer division hands it back
    };
    // Only the category is set, so two seats with the same strength tie completely.
    auto seat = [](int32_t stake, uint8_t state, int strength) {
        poker::TPotSeat s;
        s.stake = stake;
        s.state = state;
        s.hand.category = strength;
        return s;
    };
    // In the first row the seat with 50 can win only 50 from each of the three, 150; the other 2 *
    // 50 go to the better of the two remaining seats. In the last row 20 from each seat make 40
    // for the seat in the hand, and the folded seat gets back the 60 nobody matched.
    const Row rows[] = {
        {"the short all-in takes the main pot, the next best the side pot",
         {seat(50, poker::ssInHand, 9), seat(100, poker::ssInHand, 5), seat(100, poker::ssInHand, 3)},
         {150, 100, 0},
         {0, 0, 0},
         false},
        {"a folded stake goes to the winner",
         {seat(30, poker::ssFolded, 9), seat(60, poker::ssInHand, 2), seat(60, poker::ssInHand, 1)},
         {0, 150, 0},
         {0, 0, 0},
         false},
        {"the odd unit of a tied pot goes to the highest seat sharing it",
         {seat(25, poker::ssInHand, 4), seat(26, poker::ssFolded, 9), seat(26, poker::ssInHand, 4)},
         {37, 0, 40},  // 75 shared, then the folded seat's last unit and the third seat's own
         {0, 0, 0},
         false},
        {"stake nobody in the hand called goes back",
         {seat(20, poker::ssInHand, 1), seat(80, poker::ssFolded, 9)},
         {40, 0},
         {0, 60},
         true},
    };
    for (const Row& r : rows) {
        // The division works from stakes, states and hands alone and returns one share for each
        // seat, in the same order.
        const poker::TPotDivision d = poker::DividePot(r.seats);
        // A failed division stops the test here, before its shares are read.
        ASSERT_TRUE(d.ok) << r.what;
        EXPECT_EQ(d.fallback, r.byLayers) << r.what;
        // Winnings and refunds together must equal the stakes, so that no chip is lost or created,
        // not even by the odd unit of a split.
        int32_t paid = 0, staked = 0;
        for (size_t i = 0; i < r.seats.size(); ++i) {
            EXPECT_EQ(d.shares[i].winnings, r.winnings[i]) << r.what << ", seat " << i + 1;
            EXPECT_EQ(d.shares[i].refund, r.refunds[i]) << r.what << ", seat " << i + 1;
            paid += d.shares[i].winnings + d.shares[i].refund;
            staked += r.seats[i].stake;
        }
        EXPECT_EQ(paid, staked) << r.what;
    }
    // The last row uses the division by layers, and that way must leave a trace in the log.
    EXPECT_TRUE(Logged("Potaufteilung nach Schichten"));
}

// The small blind started at seat 3, so the blinds move to seats 1 and 2, which pay 5 and 10. Seat
// 3 is the dealer and, with three seats, also the first to act.
TEST_F(PokerRules, TheBlindsArePostedAndTheSeatAfterThemActsFirst) {
    TArrayChips chips;
    const poker::TPokerTable t = PreflopTable(chips, 200, 200, 200);
    EXPECT_EQ(t.smallBlindSeat, 1);
    EXPECT_EQ(t.bigBlindSeat, 2);
    EXPECT_EQ(t.dealerSeat, 3);
    EXPECT_EQ(chips.stacks[1], 195);
    EXPECT_EQ(chips.stacks[2], 190);
    EXPECT_EQ(t.pot, 15);
    EXPECT_EQ(t.poteinsatz, 10);
    EXPECT_EQ(t.seatOnTurn, 3);
    // The blinds are forced bets: seat 3 has not acted yet, so the round is still open.
    EXPECT_FALSE(poker::PokerBettingDone(t, 1));
}

// Seat 3 has paid nothing and owes the 10 of the big blind. A refused move must leave the turn and
// the chips as they were, which is why the call can follow at once on the same table.
TEST_F(PokerRules, ACheckIsRefusedWhileACallIsDue) {
    TArrayChips chips;
    poker::TPokerTable t = PreflopTable(chips, 200, 200, 200);
    EXPECT_EQ(poker::ApplyMove(t, chips, poker::mvCheck, 0, poker::IdleCaseMemory()), poker::MoveResult::refused);
    EXPECT_TRUE(Logged("Schieben abgelehnt"));
    EXPECT_EQ(chips.stacks[3], 200);
    EXPECT_EQ(poker::ApplyMove(t, chips, poker::mvCall, 0, poker::IdleCaseMemory()), poker::MoveResult::applied);
    EXPECT_EQ(chips.stacks[3], 190);
    EXPECT_EQ(t.pot, 25);
}

// The amount of a raise comes on top of the call. Asked for 3, the rules take the minimum step of
// 10 on top of the 10 to call, so the seat has put in 20.
TEST_F(PokerRules, ARaiseIsHeldToTheMinimumAndAShortStackGoesAllIn) {
    TArrayChips chips;
    poker::TPokerTable t = PreflopTable(chips, 200, 200, 200);
    // A raise below the smallest allowed is raised to it.
    ASSERT_EQ(poker::ApplyMove(t, chips, poker::mvRaise, 3, poker::IdleCaseMemory()), poker::MoveResult::applied);
    EXPECT_EQ(t.seats[3].setsum, 20);
    EXPECT_EQ(t.poteinsatz, 20);
    EXPECT_EQ(t.seats[3].lastAction, poker::laRaised);

    TArrayChips shortChips;
    poker::TPokerTable s = PreflopTable(shortChips, 200, 200, 25);
    // The call of 10 and a raise of 50 would cost 60, but the seat has 25. It puts in everything
    // and the bet to match rises to 25, not to 60.
    ASSERT_EQ(poker::ApplyMove(s, shortChips, poker::mvRaise, 50, poker::IdleCaseMemory()), poker::MoveResult::applied);
    EXPECT_EQ(shortChips.stacks[3], 0);
    EXPECT_EQ(s.seats[3].setsum, 25);
    EXPECT_TRUE(s.seats[3].allIn);
    EXPECT_EQ(s.poteinsatz, 25);
    // A raise of nothing is refused and changes nothing.
    const int32_t pot = s.pot;
    // The turn and the right to raise are set by hand, so that the refusal can only come from the
    // amount of zero.
    s.seatOnTurn = 1;
    s.seats[1].mayRaise = 1;
    EXPECT_EQ(poker::ApplyMove(s, shortChips, poker::mvRaise, 0, poker::IdleCaseMemory()), poker::MoveResult::refused);
    EXPECT_EQ(s.pot, pot);
}

// The text is built from the table's marks alone, without playing a hand. firstPotWon tells the
// main pot, 1, from a side pot, 2.
TEST_F(PokerRules, ThePotResultNamesTheWinnersWithTheMoneyGivenAndTheSeatsThatDropOut) {
    TArrayChips chips;
    poker::TPokerTable t;
    t.n = 3;
    poker::SetMinimum(t, 10);
    for (int s = 1; s <= 3; ++s)
        t.seats[s].state = poker::ssInHand;
    // Seat 1 has an empty stack but wins 60, so it stays in the game. Seat 2 has 5 chips, less
    // than the minimum of 10, and wins nothing, so it is the one reported as out.
    chips.stacks[1] = 0;
    chips.stacks[2] = 5;
    chips.stacks[3] = 50;
    t.seats[1].potWon = 1;
    t.seats[1].firstPotWon = 1;
    t.seats[1].winnings = 60;
    t.seats[3].potWon = 1;
    t.seats[3].firstPotWon = 2;
    t.seats[3].winnings = 20;
    // The names are listed from seat 1 on. The formatter passed in writes the amounts, and its #
    // shows that each sum really goes through it.
    const std::string text = poker::PokerPotResultText(t, chips, {"Anna", "Ben", "Carl"}, poker::IdleCaseMemory(),
                                                       [](int amount) { return "#" + std::to_string(amount); });
    EXPECT_EQ(text, "Pot geht an: Anna (#60)\rNebenpot: Carl (#20). Ben ist ausgeschieden.");
}
