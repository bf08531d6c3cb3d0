#include "games/games.h"

#include "games/canasta/canasta.h"
#include "games/canasta/romme.h"

void RegisterGames() {
    canasta::Register();
    romme::Register();
}
