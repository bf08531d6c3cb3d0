// The chip stacks of Poker and Blackjack and their layout. For now it holds the fixed jitter that
// scatters the chips of a stack, which War's table layout uses for its won piles too.
#ifndef ZZ_GAMES_CASINO_CHIPSTACKS_H
#define ZZ_GAMES_CASINO_CHIPSTACKS_H

// A fixed pseudo-random value in [0, 1) for three non-negative indices; the same indices always
// give the same value (a negative sum gives a value in (-1, 0]).
float JitterFromIndices(int a, int b, int c);

#endif
