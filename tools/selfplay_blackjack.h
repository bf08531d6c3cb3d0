// The self-play runner's matches of Blackjack and Siebzehn und Vier, every seat a computer player at
// the run's level or one drawn for the match (seat 1 then plays as a strong seat), with the runner's
// own check written from the rules as a player knows them: it looks at the cards on the table, the
// chip stacks and the controller's results, and calls nothing of the game.
#ifndef ZZ_TOOLS_SELFPLAY_BLACKJACK_H
#define ZZ_TOOLS_SELFPLAY_BLACKJACK_H

#include <cstdint>

struct TChipRunFigures;

// Plays `matches` matches (options drawn for each from the seed; `seats` 0 draws the seat count
// too), `now` being the runner's tick. 0 when every check held, else 1 (the faults on stderr).
// `figures` gives the level and the worker and takes the decision times and the digest.
int RunBlackjackSelfPlay(bool variant, int matches, uint32_t seed, int seats, uint32_t& now, TChipRunFigures& figures);

#endif
