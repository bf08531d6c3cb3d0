// The games that exist fill their game-type slots, table hooks and service hooks.
#ifndef ZZ_GAMES_GAMES_H
#define ZZ_GAMES_GAMES_H

void RegisterGames();

#endif
