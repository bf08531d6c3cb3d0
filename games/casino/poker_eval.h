// Poker hand evaluation as the game uses it: the ranking of hands of the rule book (poker_rulebook.h,
// brought in here; its evaluator is poker_eval.cpp), and around it the poker values in the shared
// card order, the hand names in the options' language and style and the showdown over the seats'
// piles (with the table, poker_table.cpp), and the table of pre-flop win chances that the computer
// players read (pokerki.cpp).
#ifndef ZZ_GAMES_CASINO_POKER_EVAL_H
#define ZZ_GAMES_CASINO_POKER_EVAL_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/cards.h"
#include "games/casino/poker_rulebook.h"

// --- Card values --------------------------------------------------------------------------------
// Puts the poker values into the shared card order (every suit alike), so that the shared sorts
// order poker hands and piles; done at the start of every poker match and game.
void SetupPokerCardValues();

// --- Names --------------------------------------------------------------------------------------
// The name style of the poker options: 2 abbreviated ranks, 3 full rank names, anything else the
// category alone. The poker options install it; unset: the category alone.
extern int (*PokerNameStyleHook)();
namespace poker {
// The hand's name, German or English by the controller's poker-terms service, in the options' style.
std::string PokerHandName(const TPokerHandResult& result);
}  // namespace poker

// --- Showdown -----------------------------------------------------------------------------------
// The seat's hole cards (its hand pile) followed by the board (pile 12), each first brought up to
// date from its card slots.
void SeatSevenCards(int seat, THand64& hand);
// Marks the winners of a pot among seats 1..n that are eligible and in the hand, several on a tie;
// every seat's winner flag and winnings are cleared first. The cards are read from the table.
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
