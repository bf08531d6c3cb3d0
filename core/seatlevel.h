// The computer level (1 beginner, 2 normal, 3 strong) a seat plays at, as the poker and Skat computer
// players ask it.
#ifndef ZZ_CORE_SEATLEVEL_H
#define ZZ_CORE_SEATLEVEL_H

// In a network game the level comes from the network game's seat table (the seat's network number
// 1..8), else from the controller's seat set-up. Seat 1, the own seat, always reports 3, so that its
// situations are judged as a strong seat's. A level outside 1..3 (a seat with none) reports 3.
int GetSeatAILevel(int seat);

#endif
