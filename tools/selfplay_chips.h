#pragma once
// The chip games' runners (Blackjack, 17 und 4, Texas Hold'em) drive their matches alike: every seat
// played by the computer, game after game until the match is over, the next match on the same
// tables. Each runner keeps its own checks; these templates hold the shared frame of the loops.

#include <cstdint>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/workers.h"
#include "framework/qlxrandom.h"
#include "games/casino/chips.h"
#include "tools/selfplay_measure.h"

// What a chip game's run is given besides its matches and what it measures for the benchmark.
struct TChipRunFigures {
    int level = 0;                // every seat's computer level, 0: the runner's own draw
    TAIThread* worker = nullptr;  // the computer-player worker, when the run has one
    TDecisionTimes* times = nullptr;
    long digest = 0;  // every match's final totals (money won or lost per seat)
};

// The frame's computer turn: its decision timed, and a search out on the worker waited for.
inline void ChipComputerTurn(TChipRunFigures& figures) {
    const bool onTurn = cg.gs.promptState == psAwaiting && cg.SeatKind(cg.gs.akspieler) == skComputer;
    if (figures.times)
        figures.times->BeforeTurn(onTurn);
    cg.AITurn();
    if (figures.times)
        figures.times->AfterTurn();
    if (figures.worker && onTurn && cg.gs.promptState == psAwaiting)
        WaitForWorkerQueue(*figures.worker);
}

// Plays one match game by game: `game(newMatch)` selects, plays and checks one game and answers false
// at a fault. A match that is not over after `limit` games is a fault of its own.
template <class Run, class Game>
bool PlayChipMatch(Run& run, int limit, Game game) {
    for (int g = 0; g < limit; ++g) {
        if (!game(g == 0) || run.faults > 0)
            return false;
        if (cg.gs.matchOver)
            return true;
    }
    run.Fault("the match never ended");
    return false;
}

// Starts the next game of the match (a new match when `newMatch`) with every seat a computer seat.
inline void StartComputerGame(int gameType, bool newMatch, int seats) {
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gameType, newMatch ? 0 : 1, false);
    cg.StartGame();
    for (int s = 1; s <= seats; ++s)
        cg.SetSeatKind(s, skComputer);
}

// Plays `matches` matches of the game `registerGame` installs, each with `seats` seats or, when
// `seats` is below 2, two to six drawn per match; `match(seats)` plays one and answers false at a
// fault, which ends the run. Each finished match's final totals go into the figures' digest.
// Returns the number of matches played to their end.
template <class Match>
int PlayChipMatches(void (*registerGame)(), uint32_t seed, int matches, int seats, TChipRunFigures& figures,
                    Match match) {
    InstallChipGameAtFullSpeed(registerGame);
    RandSeed(static_cast<int>(seed));
    // A new game reseeds from the clock in the program; here the seed alone decides every match,
    // so that a run can be repeated.
    CtlServices().SeedFromClock = [] {};
    int played = 0;
    for (int m = 0; m < matches; ++m) {
        const int n = seats >= 2 ? seats : 2 + Random(5);
        if (!match(n))
            break;
        AddMatchTotals(figures.digest, n);
        ++played;
    }
    FreeChipQueue();
    return played;
}
