// A small chip game for the chip tests and the table tools: two to six seats in the Poker slot, a
// bank that pays every seat its start credit and a pot. Each hand every seat with money bets a
// random amount into the pot and one seat takes the whole pot; every amount travels through the
// chip-move queue, and the game keeps a ledger of what each stack must hold once the queue is idle.
#ifndef ZZ_TESTS_SUPPORT_TESTCHIPGAME_H
#define ZZ_TESTS_SUPPORT_TESTCHIPGAME_H

#include "core/controller.h"

struct TTestChipGame {
    int seats = 4;
    int startCredit = 100;
    int currency = 3;
    int handsPerRound = 3;
    // 1 the start credit is to be paid, 5 it is on its way, 2 the seats bet, 3 the pot is paid out,
    // 4 the round is over
    int state = 0;
    int hand = 0;
    int seatOnTurn = 1;
    PArray<int, 1, 16> ledger;  // what each stack must hold when the queue is idle (bank excepted)
    int ledgerFaults = 0;       // idle steps at which a stack's total differed from its ledger
    int steps = 0;
};
TTestChipGame& TestChipGame();

// Fills the Poker slot's entries and the chip game's hooks for `seats` seats and the start credit.
void InstallTestChipGame(int seats = 4, int startCredit = 100);
// Empties the slot and the chip game's hooks again.
void RemoveTestChipGame();
// Starts a new match of the test chip game (the controller's selection and start).
void StartTestChipMatch();

// A chip table of the test chip game at `seats` seats, reached through the queue on a clock of its
// own: the bank has paid every seat its start credit, the seats have bet into the pot, the dealer
// button and the blind markers lie at seats 1 to 3, and chips are in the air: some flying from seat 1
// to the pot and back to seat 2, one exchanged with the bank (fading across). The queue is left
// with its moves running; the game's hooks and the queue stay installed.
void SetupChipTable(int seats);

#endif
