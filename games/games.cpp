#include "games/games.h"

#include "games/canasta/canasta.h"

void RegisterGames() {
    canasta::Register();
}
