#include "tools/trickmidgame.h"

#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxrandom.h"
#include "games/games.h"
#include "table/glu.h"

namespace {
int WonCards() {
    int n = 0;
    for (int p = 7; p <= 10; ++p)
        n += spi(p).anzahl;
    return n;
}
}  // namespace

namespace {
// Plays one game from the seed; true when it reached the wanted position.
bool PlayToMiddle(int type, uint32_t seed) {
    cg.Reset();
    ClearGameSlots();
    ClearTable();
    InstallTableEngine();
    RegisterGames();
    InstantFlights = true;
    RandSeed(seed);
    CtlServices().SeedFromClock = [] {};
    const bool schnapsen = PlayedAsType(type) == gtSchnapsen;
    SeatCount = schnapsen ? 2 : 4;
    cg.SetMenuButtonMode(1);
    cg.SelectGame(type, 0, false);
    cg.StartGame();
    for (int s = 1; s <= 8; ++s)
        cg.SetSeatKind(s, skComputer);
    // Two tricks won, then the led card of the next one waits for seat 1; in Schnapsen with the
    // talon still open, so that the table shows all its piles.
    const int wanted = 2 * SeatCount;
    for (int frame = 0; frame < 20000 && MenuButtonMode != 2; ++frame) {
        const bool settled = FlightsInProgress == 0 && cg.gs.promptState == psAwaiting;
        if (settled && WonCards() >= wanted && cg.gs.akspieler == 1 && spi(12).anzahl == SeatCount - 1)
            return !schnapsen || spi(13).anzahl > 0;
        cg.AITurn();
        AnimateFrame();
        TFinishedFlight done;
        while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
            cg.RemovePlayedCard(done.fromPile, done.fromIndex);
    }
    return false;
}
}  // namespace

bool SetupTrickMidGame(const std::string& internalName, std::string& error) {
    ClearGameSlots();
    RegisterGames();
    const int type = GameTypeByInternalName(internalName);
    if (type < 0 || !GameEntries(PlayedAsType(type)).FrameStep) {
        error = "no playable game \"" + internalName + "\"";
        return false;
    }
    for (uint32_t seed = 1; seed <= 50; ++seed)
        if (PlayToMiddle(type, seed)) {
            cg.SetSeatKind(1, skLocal);
            InstantFlights = false;
            aStatus = asWaiting;
            return true;
        }
    error = "the game did not reach the middle of a game";
    return false;
}
