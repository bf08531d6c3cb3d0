// The trick-game kit: what Skat, Schafkopf, Doppelkopf, Jass and Schnapsen share around their
// rules, over plain figures: the seats round the table, dealing by packets, the match end and its
// status line. Nothing here reads the controller, the table or the application.
#ifndef ZZ_GAMES_TRICK_TRICK_KIT_H
#define ZZ_GAMES_TRICK_TRICK_KIT_H

#include <functional>
#include <span>
#include <string>

namespace trick {

// --- Seats: numbered 1..seats round the table ------------------------------------------------------
// Whether the seat is one of the table's. Pure.
bool ValidSeat(int seat, int seats);
// The seat n places on from `seat` (back for a negative n), any seat number taken round the
// table. Pure.
int SeatOn(int seat, int n, int seats);
// SeatOn for a seat of the table; ERangeError for any other seat. Pure.
int TableSeatOn(int seat, int n, int seats);

// --- Dealing -------------------------------------------------------------------------------------
// What deals: `cards` cards from the stock to `seat`, lying above `below` cards dealt before them,
// their flight starting `delay` later.
using TDealCards = std::function<void(int seat, int cards, int below, float delay)>;
// Deals every seat its whole hand in one go, the i-th seat (1-based) being seatOf(i): `each` cards,
// above the (i - 1) * each cards before it and (i - 1) * delayStep later.
void DealAtOnce(int seats, int each, float delayStep, const std::function<int(int)>& seatOf, const TDealCards& deal);
// One step of a deal by packets: the turn passes from `seat` to next(seat), the step counts on, and
// that seat receives `size` cards when the stock still holds as many.
void DealPacket(int& seat, int& step, int size, int stockCards, const std::function<int(int)>& next,
                const TDealCards& deal);

// --- The match -------------------------------------------------------------------------------------
// Whether the match is over: `rounds` played reach `roundLimit`, or a seat's total reaches
// `pointLimit` (0 or less: no points limit). Pure.
bool MatchOver(int rounds, int roundLimit, int pointLimit, std::span<const int> totals);
// The highest of the totals, at least 0. Pure.
int HighestTotal(std::span<const int> totals);
// A limit as the status line shows it: "unbegrenzt" when it is the value standing for none. Pure.
std::string LimitText(int value, int none);
// The status line of a match played to a number of rounds or points: "3 von 20 Runden gespielt,
// 41 von unbegrenzt max. Punkten erreicht". Pure.
std::string RoundsAndPointsText(int rounds, int roundLimit, int noRoundLimit, int best, int pointLimit);
// The line for a place won in the high-score list; empty for no place (0 or less). Pure.
std::string HighscorePlaceText(int place);

}  // namespace trick

#endif
