// The self-play runner's Texas Hold'em matches, every seat the computer player at the run's level or
// one drawn for the match (seat 1 then plays as a strong seat), with the runner's own check written
// from the rules as a player knows them: it watches the chip stacks, the cards on the table and the
// moves, ranks the hands with the hand evaluator, divides the pot layer by layer itself, and calls
// nothing of the game's betting or flow. It reports the mean place the seats of each level ended on.
#ifndef ZZ_TOOLS_SELFPLAY_POKER_H
#define ZZ_TOOLS_SELFPLAY_POKER_H

#include <cstdint>

struct TChipRunFigures;

// Plays `matches` matches of the variant (0 No Limit, 1 Pot Limit, 2 Split Limit; -1 draws it for
// each match), options drawn from the seed; `seats` 0 draws the seat count too. 0 when every check
// held, else 1 (the faults on stderr). `figures` gives the level and the worker and takes the
// decision times and the digest.
int RunPokerSelfPlay(int variant, int matches, uint32_t seed, int seats, uint32_t& now, TChipRunFigures& figures);

#endif
