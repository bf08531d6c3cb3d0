// War's rule book, headless: the battle order, ties and wars, a short seat in a war, the round's end
// and the wars a battle is worth.
#include <gtest/gtest.h>

#include <iterator>

#include "games/family/war_rulebook.h"
#include "tests/rules/headless.h"

using WarRules = THeadlessRules;

namespace {
// Two seats with the given top battle cards, each with a full hand behind it.
war::TWarTable Battle(TKarte one, TKarte two, int hand1 = 10, int hand2 = 10) {
    war::TWarTable t;
    t.players = 2;
    t.seats[1] = {hand1, 0, 1, one};
    t.seats[2] = {hand2, 0, 1, two};
    return t;
}
}  // namespace

TEST_F(WarRules, TheTwoIsLowestTheAceHighestAndTheJokerAboveAll) {
    const int ascending[] = {rkTwo,  rkThree, rkFour, rkFive, rkSix,  rkSeven, rkEight,
                             rkNine, rkTen,   rkJack, rkQueen, rkKing, rkAce,  rkJoker};
    for (size_t i = 1; i < std::size(ascending); ++i)
        EXPECT_LT(war::CardValue(K(ascending[i - 1], suHearts)), war::CardValue(K(ascending[i], suHearts)))
            << "rank " << ascending[i - 1] << " below rank " << ascending[i];
    EXPECT_EQ(war::CardValue(K(rkQueen, suClubs)), war::CardValue(K(rkQueen, suDiamonds))) << "suits are equal";
}

TEST_F(WarRules, TheHigherCardLeadsWhicheverSeatTurnedIt) {
    EXPECT_EQ(war::Leader(Battle(K(rkTen, suClubs), K(rkNine, suHearts))), 1);
    EXPECT_EQ(war::Leader(Battle(K(rkTwo, suClubs), K(rkThree, suHearts))), 2);
    EXPECT_EQ(war::Leader(Battle(K(rkAce, suClubs), K(rkJoker, 1))), 2);
    // Equal cards: the seat with more cards in hand, and on equal hands the lower seat.
    EXPECT_EQ(war::Leader(Battle(K(rkAce, suClubs), K(rkAce, suHearts), 3, 5)), 2);
    EXPECT_EQ(war::Leader(Battle(K(rkAce, suClubs), K(rkAce, suHearts), 5, 5)), 1);
    // Only a seat that turned a card can lead.
    war::TWarTable t = Battle(K(rkTwo, suClubs), K(rkAce, suHearts));
    t.seats[1].battle = 0;
    t.seats[1].top = TKarte{};
    EXPECT_EQ(war::Leader(t), 2);
    t.seats[2].battle = 0;
    EXPECT_EQ(war::Leader(t), 1) << "nobody turned a card yet";
}

TEST_F(WarRules, EqualRanksOrAJokerInPlayStartAWar) {
    const struct {
        bool jokers;
        TKarte a, b;
        bool war;
    } cases[] = {
        {false, K(rkFive, suClubs), K(rkFive, suHearts), true},
        {false, K(rkFive, suClubs), K(rkSix, suHearts), false},
        {true, K(rkJoker, 1), K(rkSix, suHearts), true},
        {true, K(rkAce, suClubs), K(rkJoker, 2), true},
        {true, K(rkKing, suClubs), K(rkQueen, suClubs), false},
        {false, K(rkJoker, 1), K(rkSix, suHearts), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(war::Tie(c.a, c.b, c.jokers), c.war);
        EXPECT_EQ(war::IsWar(Battle(c.a, c.b), c.jokers), c.war);
    }
}

TEST_F(WarRules, ASeatWithNothingLeftCannotFightAWar) {
    // A tie, but seat 2 has neither a hand nor a won pile left: no war, the leader takes the cards.
    war::TWarTable t = Battle(K(rkKing, suClubs), K(rkKing, suHearts), 4, 0);
    EXPECT_FALSE(war::IsWar(t, false));
    // Its won pile is enough to fight with.
    t.seats[2].won = 3;
    EXPECT_TRUE(war::IsWar(t, false));
    // No war is decided before seat 1 has turned its card.
    t.seats[1].battle = 0;
    EXPECT_FALSE(war::IsWar(t, false));
}

TEST_F(WarRules, AShortSeatLaysWhatItHasButKeepsOneCardToTurn) {
    const struct {
        int hand, won, needed, faceDown;
    } cases[] = {{10, 0, 4, 3}, {4, 0, 4, 3}, {3, 0, 3, 2}, {2, 5, 4, 1}, {1, 0, 1, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(war::CardsNeededForWar(c.hand, c.won), c.needed) << c.hand << "+" << c.won;
        EXPECT_EQ(war::FaceDownCards(c.hand), c.faceDown) << c.hand;
    }
    EXPECT_TRUE(war::TakesWonPile(2, 5, 4));
    EXPECT_FALSE(war::TakesWonPile(2, 0, 4)) << "nothing to take";
    EXPECT_FALSE(war::TakesWonPile(4, 5, 4)) << "the hand is enough";
}

TEST_F(WarRules, TheRoundEndsByAnEmptySeatOrTheWarsLimit) {
    war::TWarTable t = Battle(K(rkTwo, suClubs), K(rkThree, suClubs));
    int wars[war::kSeats + 1] = {};
    EXPECT_EQ(war::RoundOver(t, wars, 3), 0);
    wars[1] = 3;
    EXPECT_EQ(war::RoundOver(t, wars, 3), 1);
    EXPECT_EQ(war::RoundOver(t, wars, 0), 0) << "without a limit wars never end the round";
    wars[1] = 2;
    t.seats[2] = {};
    EXPECT_EQ(war::RoundOver(t, wars, 3), -2);
    t.seats[2].battle = 1;
    EXPECT_EQ(war::RoundOver(t, wars, 3), 0) << "a card still in the battle counts";
}

TEST_F(WarRules, ABattleIsWorthWarsByItsCards) {
    const struct {
        int cards, wars;
    } cases[] = {{2, 0}, {3, 1}, {6, 1}, {10, 1}, {13, 1}, {14, 2}, {18, 2}, {26, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(war::WarsWorth(c.cards), c.wars) << c.cards << " cards";
    EXPECT_EQ(war::DeckSize(false), 52);
    EXPECT_EQ(war::DeckSize(true), 54);
}
