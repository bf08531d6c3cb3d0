// The seats of a pot division written as the rows of a table of cases.
#ifndef ZZ_TESTS_POKER_POTSEATS_H
#define ZZ_TESTS_POKER_POTSEATS_H

#include <cstdint>
#include <vector>

#include "games/casino/poker_rules.h"

// One seat: its stake, its state (1 in the hand, 2 folded) and the strength of its hand (higher is
// better; equal strengths tie).
struct PotSeatRow {
    int32_t stake;
    uint8_t state;
    int strength;
};

inline std::vector<poker::TPotSeat> Seats(const std::vector<PotSeatRow>& list) {
    std::vector<poker::TPotSeat> seats;
    for (const PotSeatRow& s : list) {
        poker::TPotSeat p;
        p.stake = s.stake;
        p.state = s.state;
        p.hand.category = s.strength;
        seats.push_back(p);
    }
    return seats;
}

#endif
