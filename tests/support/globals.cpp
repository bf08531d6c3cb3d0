#include "tests/support/globals.h"

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "games/canasta/canasta.h"
#include "games/canasta/romme.h"
#include "games/casino/blackjack.h"
#include "games/casino/poker.h"
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "games/family/maumau.h"
#include "games/family/oldmaid.h"
#include "games/family/schwimmen.h"
#include "games/family/war.h"
#include "games/games.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/jass.h"
#include "games/trick/schafkopf.h"
#include "games/trick/schnapsen.h"
#include "games/trick/skat.h"
#include "shell/mainloop.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/gamefigures.h"

void ResetGameAndTableState() {
    cg.Reset();
    ClearGameSlots();
    // The games' figures the shared results and the answer panel read, as the games give them.
    UseGameFigures();
    ClearTable();
    CtlServices() = TControllerServices();
    // A game chosen would seed the random source from the clock and deal other cards every run: a
    // test goes on from the seed it set (or the source's fixed start) unless it seeds the games itself.
    CtlServices().SeedFromClock = [] {};
    TableServices() = TTableServices();
    FlightServices() = TFlightServices();
    FinishedFlightQueue = TFinishedFlightQueue();
    k12 = Tk12Container();
    K12Hooks() = TK12Hooks();
    CanastaServices() = TCanastaServices();
    // Every game's own state, as a fresh program holds it; the games' services stay with the
    // shell that installed them.
    SchafkopfSt() = SchafkopfState();
    DoppelkopfSt() = DoppelkopfState();
    SkatSt() = SkatState();
    JassSt() = JassState();
    SchnapsenSt() = SchnapsenState();
    poker::PokerSt() = poker::TPokerState();
    BlackjackSt() = TBlackjackState();
    RommeSt() = TRommeState();
    HeartsSt() = THeartsState();
    MauMauSt() = TMauMauState();
    SchwimmenSt() = TSchwimmenState();
    GoFishSt() = TGoFishState();
    OldMaidSt() = TOldMaidState();
    WarSt() = TWarState();
}

int TableCardTotal() {
    int n = 0;
    for (int p = 1; p <= kTablePiles; ++p)
        if (p != 14)
            n += spi(p).anzahl;
    return n;
}

std::unique_ptr<Tglapp> HeadlessMainForm() {
    auto app = std::make_unique<Tglapp>(false);
    InstallTableEngine();
    RegisterGames();
    InstantFlights = true;
    app->SetLanguage("deutsch", 1);
    app->LoadFragments();
    app->LoadMessages();
    app->diagcreate();
    return app;
}
