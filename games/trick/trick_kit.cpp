/*
 * Computes seats, deals, the match end and German status texts from the arguments alone, with no
 * state kept between calls. The dealing functions move no card themselves: they work out amounts
 * and delays and pass them to the caller's deal callback. TableSeatOn checks the seat before it
 * uses SeatOn, which takes any number.
 */
#include "games/trick/trick_kit.h"

#include <algorithm>

#include "framework/qlxerrors.h"

namespace trick {

bool ValidSeat(int seat, int seats) {
    return seat >= 1 && seat <= seats;
}

int SeatOn(int seat, int n, int seats) {
    // The inner remainder can be negative, so seats is added before the second one: seat 1, n -1
    // at 4 seats gives -1, then 3, then seat 4. seats must not be 0.
    return ((seat - 1 + n) % seats + seats) % seats + 1;
}

int TableSeatOn(int seat, int n, int seats) {
    if (!ValidSeat(seat, seats))
        throw ERangeError();
    return SeatOn(seat, n, seats);
}

void DealAtOnce(int seats, int each, float delayStep, const std::function<int(int)>& seatOf, const TDealCards& deal) {
    for (int i = 1; i <= seats; ++i)
        deal(seatOf(i), each, (i - 1) * each, delayStep * static_cast<float>(i - 1));
}

void DealPacket(int& seat, int& step, int size, int stockCards, const std::function<int(int)>& next,
                const TDealCards& deal) {
    seat = next(seat);
    ++step;
    // Seat and step have already moved on, even when the stock is too small and nothing is dealt.
    if (stockCards >= size)
        deal(seat, size, 0, 0);
}

bool MatchOver(int rounds, int roundLimit, int pointLimit, std::span<const int> totals) {
    if (rounds >= roundLimit)
        return true;
    if (pointLimit <= 0)
        return false;
    return std::any_of(totals.begin(), totals.end(), [pointLimit](int t) { return t >= pointLimit; });
}

int HighestTotal(std::span<const int> totals) {
    int best = 0;
    for (int t : totals)
        best = std::max(best, t);
    return best;
}

std::string LimitText(int value, int none) {
    return value == none ? std::string("unbegrenzt") : std::to_string(value);
}

std::string RoundsAndPointsText(int rounds, int roundLimit, int noRoundLimit, int best, int pointLimit) {
    // Each limit has its own value for none: noRoundLimit for the rounds, 0 for the points.
    return std::to_string(rounds) + " von " + LimitText(roundLimit, noRoundLimit) + " Runden gespielt, " +
           std::to_string(best) + " von " + LimitText(pointLimit, 0) + " max. Punkten erreicht";
}

std::string HighscorePlaceText(int place) {
    if (place <= 0)
        return std::string();
    return "Sie haben den " + std::to_string(place) + ". Platz in der Bestenliste erreicht.";
}

}  // namespace trick
