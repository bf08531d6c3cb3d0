#include "games/games.h"

#include "games/canasta/canasta.h"
#include "games/trick/schnapsen.h"

void RegisterGames() {
    canasta::Register();
    schnapsen::Register();
}
