#include "games/games.h"

#include "games/canasta/canasta.h"
#include "games/canasta/romme.h"
#include "games/trick/schnapsen.h"

void RegisterGames() {
    canasta::Register();
    romme::Register();
    schnapsen::Register();
}
