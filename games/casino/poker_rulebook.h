// Texas Hold'em's rule book, the ranking of hands: the value of a card, the category and values of
// the best five cards out of up to seven, the order of two results, the names of the hands and the
// winners of a showdown. Plain code over card words, with no controller, table or window behind
// it: the game flow, the computer players (many thousand times a decision) and the tests call it
// directly. The betting and the pot built on it are in poker_rules.h, in the same library.
#ifndef ZZ_GAMES_CASINO_POKER_RULEBOOK_H
#define ZZ_GAMES_CASINO_POKER_RULEBOOK_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/cards.h"

namespace poker {

// --- Card values --------------------------------------------------------------------------------
// The ordering value of a rank: two to six 9..13, seven to nine 14..16, ten 17, jack to king
// 18..20, ace 21, joker 22 (0 for a card outside the deck). Never reads the shared card order.
int PokerCardValue(TKarte card);
// A card of the rank with that value (clubs); rank 0 and suit 0 when no rank has it.
TKarte PokerValueCard(int value);
// The rank code one below (ace below king, and below two the ace again); 0 for anything else.
int NextLowerRank(int rank);

// The ace may also count low in a straight (five-four-three-two-ace); always on.
constexpr bool PokerAceLowStraight() {
    return true;
}

// --- Categories and their patterns --------------------------------------------------------------
enum : int {
    phHighCard = 1,
    phPair = 2,
    phTwoPairs = 3,
    phThreeOfAKind = 4,
    phStraight = 5,
    phFlush = 6,
    phFullHouse = 7,
    phFourOfAKind = 8,
    phStraightFlush = 9,
    phRoyalFlush = 10,
};

// The shape a category asks for: how many cards, in one or two groups of equal rank, and the rules
// its cards keep (ranks running down one by one, equal ranks, one suit, an ace first).
struct TPokerHandPattern {
    int32_t category = 0;
    int32_t cards = 0;
    bool twoGroups = false;
    int32_t firstGroup = 0;
    int32_t secondGroup = 0;
    uint8_t consecutive = 0;
    uint8_t equalRanks = 0;
    uint8_t oneSuit = 0;
    uint8_t aceFirst = 0;
};
// The pattern of category 1..10; every other number gives the empty pattern of category 0.
TPokerHandPattern PokerHandPattern(int category);

// --- Evaluation ---------------------------------------------------------------------------------
// One evaluated hand, 304 bytes as the computer players keep it: the category; the value of the
// combination's first rank (primary) and of its second rank (secondary); then the kickers, or for
// straights and flushes the values of cards three to five of the combination.
struct TPokerHandResult {
    uint8_t searchCategory = 0;  // the category the search stopped at (0 for an empty hand)
    THand64 bestFive;            // the best five cards, highest first; filled only when asked for
    int32_t category = 0;        // 1..10
    int32_t primary = 0;
    int32_t secondary = 0;
    int32_t further[5] = {};
    int32_t unused[2] = {};
};
static_assert(sizeof(TPokerHandResult) == 304);
static_assert(offsetof(TPokerHandResult, bestFive) == 2);
static_assert(offsetof(TPokerHandResult, category) == 264);
static_assert(offsetof(TPokerHandResult, further) == 276);
static_assert(offsetof(TPokerHandResult, unused) == 296);

// Evaluates the hand (the game passes two hole cards and up to five board cards) and writes the
// result; with bestFive the five cards of the hand, else bestFive holds no card. A card outside the
// 52 or a second copy of a card is left out with a logic-error line in the protocol log.
void EvaluatePokerHand(const THand64& hand, bool bestFive, TPokerHandResult& result);
// 1 when a is the better hand, 2 when b is, 0 when they are equal: the category, the primary and
// the secondary value, then the first four further values decide, in that order.
int ComparePokerResults(const TPokerHandResult& a, const TPokerHandResult& b);
// The same for two hands, each evaluated first.
int ComparePokerHands(const THand64& a, const THand64& b);
// A number that orders hands as ComparePokerHands does (the better hand's is greater, equal hands'
// are equal), for comparing many hands with one that is evaluated once.
uint64_t PokerHandOrderKey(const THand64& hand);

// --- Names --------------------------------------------------------------------------------------
// The hand's name in the language and style given (style 2 abbreviated ranks, 3 full rank names,
// anything else the category alone), Windows-1252. Reads the card name tables, nothing else.
std::string PokerHandName(const TPokerHandResult& result, bool german, int style);

// --- Showdown -----------------------------------------------------------------------------------
// What the showdown reads and writes of a poker seat (seats 1..6 at index 0..5).
struct TPokerShowdownSeat {
    uint8_t state = 0;      // 1 while the seat is in the hand
    uint8_t potWinner = 0;  // it wins the pot being decided
    int32_t winnings = 0;
    // Which of its seven cards (two hole cards, then the five board cards) are in its best five.
    uint8_t combinationFlags[7] = {};
};
// Whether the showdown reads the seat's cards: seats 1..min(n, 6) that are eligible and in the hand.
bool PokerShowdownReads(const bool (&eligible)[6], int n, const TPokerShowdownSeat (&seats)[6], int seat);
// Marks the winners of a pot among the seats the showdown reads, several on a tie, and each such
// seat's cards of its best five; every seat's winner flag and winnings are cleared first. sevens
// holds each seat's hole cards followed by the board (index seat - 1); the others are not read.
void PokerShowdownWinners(const THand64 (&sevens)[6], const bool (&eligible)[6], int n, TPokerShowdownSeat (&seats)[6]);

}  // namespace poker

// The game's code, its tools and its tests name the ranking without the namespace.
using poker::ComparePokerHands;
using poker::ComparePokerResults;
using poker::EvaluatePokerHand;
using poker::NextLowerRank;
using poker::phFlush;
using poker::phFourOfAKind;
using poker::phFullHouse;
using poker::phHighCard;
using poker::phPair;
using poker::phRoyalFlush;
using poker::phStraight;
using poker::phStraightFlush;
using poker::phThreeOfAKind;
using poker::phTwoPairs;
using poker::PokerAceLowStraight;
using poker::PokerCardValue;
using poker::PokerHandName;
using poker::PokerHandOrderKey;
using poker::PokerHandPattern;
using poker::PokerValueCard;
using poker::TPokerHandPattern;
using poker::TPokerHandResult;
using poker::TPokerShowdownSeat;

#endif
