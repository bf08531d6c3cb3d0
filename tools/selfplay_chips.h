#pragma once
// The chip games' runners (Blackjack, 17 und 4, Texas Hold'em) drive their matches alike: every seat
// played by the computer, game after game until the match is over, the next match on the same
// tables. Each runner keeps its own checks; these templates hold the shared frame of the loops.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/icardai.h"
#include "core/savegame.h"
#include "core/workers.h"
#include "framework/qlxrandom.h"
#include "games/casino/chips.h"
#include "tools/selfplay_book.h"
#include "tools/selfplay_measure.h"

// What a chip game's run is given besides its matches and what it measures for the benchmark.
struct TChipRunFigures {
    int level = 0;                // every seat's computer level, 0: the runner's own draw
    TAIThread* worker = nullptr;  // the computer-player worker, when the run has one
    TDecisionTimes* times = nullptr;
    long digest = 0;  // every match's final totals (money won or lost per seat)
    // --save-at-round: the game of that number (counted over the run) is saved with the runner's
    // book at its first owed move, and the run ends there (`saved`).
    int saveAtRound = 0;
    std::string saveTo, loadFrom;
    bool saved = false;
    bool roundTotals = false;  // every seat's chips after each game
    // A run from a save: the loaded game goes on first (`resuming` until its match has taken it),
    // with the runner's book of the saving run and the number of games played before it.
    bool resuming = false;
    TRunnerBook book;
    long gamesBefore = 0;
};

// Saves the running game and beside it the runner's book (its clock and the games played before
// this one, with what the game's runner adds); false, with the reason on stderr, when either fails.
inline bool SaveChipGame(TChipRunFigures& figures, uint32_t now, long gamesBefore, TRunnerBook book) {
    book["clock"] = {static_cast<long>(now)};
    book["round"] = {gamesBefore};
    if (cg.SaveGame(figures.saveTo, "", true) || !WriteRunnerBook(figures.saveTo, book)) {
        std::fprintf(stderr, "selfplay: round %ld did not save\n", gamesBefore + 1);
        return false;
    }
    std::printf("selfplay: round %ld saved to %s\n", gamesBefore + 1, figures.saveTo.c_str());
    figures.saved = true;
    return true;
}

// Loads a save of `type` (its save code `codes`, the first whose file is there) as the shell's
// load does, after the saving run's clock was taken back from the book; false, with the reason on
// stderr, when the book or the game does not load.
inline bool LoadChipGame(TChipRunFigures& figures, uint32_t& now, int type, const std::vector<std::string>& codes) {
    std::string why;
    std::vector<long> clock, round;
    if (!ReadRunnerBook(figures.loadFrom, figures.book, why) || !BookValues(figures.book, "clock", 1, clock) ||
        !BookValues(figures.book, "round", 1, round) || clock[0] < 0 || clock[0] > 0xFFFFFFFFL || round[0] < 0) {
        std::fprintf(stderr, "selfplay: the save %s holds no runner's book: %s\n", figures.loadFrom.c_str(),
                     why.empty() ? "an entry is missing or out of range" : why.c_str());
        return false;
    }
    now = static_cast<uint32_t>(clock[0]);
    figures.gamesBefore = round[0];
    const int played = PlayedAsType(type);
    if (type != played)
        GameNames().CopyEntry(type, played);
    for (const std::string& code : codes)
        if (std::FILE* f = std::fopen(SaveFilePath(figures.loadFrom, code, sfGame).c_str(), "rb")) {
            std::fclose(f);
            GameNames().code[played] = code;
            break;
        }
    cg.gameType = static_cast<uint8_t>(played);
    cg.gs.tutorial = 0;
    CreateCardAIs();
    if (!cg.LoadGame(figures.loadFrom)) {
        std::fprintf(stderr, "selfplay: the save %s does not load\n", figures.loadFrom.c_str());
        return false;
    }
    cg.SetMenuButtonMode(1);
    cg.StartGame();
    figures.resuming = true;
    return true;
}

// The runner's book entry `name` of `count` values, each clamped to lo..hi; `fallback` when the
// entry is missing.
inline std::vector<long> BookEntry(const TChipRunFigures& figures, const std::string& name, size_t count, long lo,
                                   long hi, long fallback) {
    std::vector<long> v;
    if (!BookValues(figures.book, name, count, v))
        v.assign(count, fallback);
    for (long& x : v)
        x = std::clamp(x, lo, hi);
    return v;
}

// "selfplay: match M round R totals ..." with every seat's chips (`held`, else its stack), after
// each game when asked for.
inline void PrintChipTotals(const TChipRunFigures& figures, int match, long round, int seats,
                            int (*held)(int) = nullptr) {
    if (!figures.roundTotals)
        return;
    std::printf("selfplay: match %d round %ld totals", match, round);
    for (int s = 1; s <= seats; ++s)
        std::printf(" %d", held ? held(s) : ChipStackTotal(s));
    std::printf("\n");
}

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
// A run from a save (`load`: loads it, false at a fault) plays the loaded match first, with its seats.
template <class Match, class Load>
int PlayChipMatches(void (*registerGame)(), uint32_t seed, int matches, int seats, TChipRunFigures& figures,
                    Match match, Load load) {
    InstallChipGameAtFullSpeed(registerGame);
    RandSeed(static_cast<int>(seed));
    // A new game reseeds from the clock in the program; here the seed alone decides every match,
    // so that a run can be repeated.
    CtlServices().SeedFromClock = [] {};
    int played = 0;
    if (!figures.loadFrom.empty() && !load()) {
        FreeChipQueue();
        return -1;
    }
    for (int m = 0; m < matches; ++m) {
        const int n = figures.resuming ? SeatCount : seats >= 2 ? seats : 2 + Random(5);
        if (!match(n))
            break;
        AddMatchTotals(figures.digest, n);
        ++played;
    }
    FreeChipQueue();
    return played;
}
