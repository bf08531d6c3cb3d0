// Poker hand evaluation: the value of the best five cards out of up to seven, the order of two
// results, the names of the hands, the showdown's winners with the cards that made their hands,
// and the table of pre-flop win chances that the computer players read.
//
// The evaluator is plain code over card words: no controller, table or GL stands behind it, so the
// game flow and the computer players call it directly, the latter many thousand times a decision.
#ifndef ZZ_GAMES_CASINO_POKER_EVAL_H
#define ZZ_GAMES_CASINO_POKER_EVAL_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/cards.h"

// --- Card values --------------------------------------------------------------------------------
// The ordering value of a rank: two to six 9..13, seven to nine 14..16, ten 17, jack to king
// 18..20, ace 21, joker 22 (0 for a card outside the deck).
int PokerCardValue(TKarte card);
// A card of the rank with that value (clubs); rank 0 and suit 0 when no rank has it.
TKarte PokerValueCard(int value);
// Puts the poker values into the shared card order (every suit alike), so that the shared sorts
// order poker hands and piles; done at the start of every poker match and game.
void SetupPokerCardValues();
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
// The name style of the poker options: 2 abbreviated ranks, 3 full rank names, anything else the
// category alone. The poker options install it; unset: the category alone.
extern int (*PokerNameStyleHook)();
// The hand's name, German or English by the controller's poker-terms service, in the options' style.
std::string PokerHandName(const TPokerHandResult& result);
// The same with the language and the style given.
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

// The seat's hole cards (its hand pile) followed by the board (pile 12), each first brought up to
// date from its card slots.
void SeatSevenCards(int seat, THand64& hand);
// Marks the winners of a pot among seats 1..n that are eligible and in the hand, several on a tie;
// every seat's winner flag and winnings are cleared first.
void FindShowdownWinners(const bool (&eligible)[6], int n, TPokerShowdownSeat (&seats)[6]);
// The same with every seat 1..n eligible.
void ShowdownAllSeats(int n, TPokerShowdownSeat (&seats)[6]);

// --- Pre-flop table -----------------------------------------------------------------------------
constexpr size_t kPreflopTableBytes = 2028;
// Reads <programFolder>/data/pfp.txt (its first 2,028 bytes). A missing or short file gives false
// with a protocol-log line and leaves the table as it was (all zero at start).
bool PreflopTable(const std::string& programFolder);
// The table as read (for the tests and the generator's check).
const uint8_t* PreflopTableBytes();
// Sets the table back to zero.
void ClearPreflopTable();
// 1 for a two up to 13 for an ace; 0 for a card outside the deck.
int PreflopRankIndex(int rank);
// The chance of the two hole cards to win against c - 1 random hands (a tie shared), 0..1; a count
// outside 2..7 is taken as the nearest of them.
double PreflopWinChance(TKarte a, TKarte b, int c);
// Where the chance of (rank index r1, rank index r2), suited or not, for count c lies in the table.
size_t PreflopByteIndex(int r1, int r2, bool suited, int c);

#endif
