// Self-play runner: plays rounds or matches of one game type headless, with instant card
// flights, a fake clock and a fixed seed: seat 1 is played by the generic random move, the other
// seats by the game's computer player. Rounds end through the controller's round results, and a
// finished match goes through the match result into the high-score list, as the result list's
// button would lead it. It fails when a logic-error line reaches the protocol log, a card is lost
// or duplicated, a round ends without its result, the high-score file does not read back, or the
// game stops making progress.
//
//   selfplay --game <zurizud or an internal name> [--matches N] [--rounds N] [--seed S] [--seats N]
//            [--frame-cap F] [--players random|computer] [--level L] [--first-level L]
//            [--levels L1,L2,...] [--rotate-levels] [--turn-cap T] [--save-every-round]
//            [--save-at-round R --save-to <path>] [--load <path>] [--round-totals]
//            [--worker] [--decision-times] [--bench]
//
// Seat 1 plays the random move and the others the game's computer player; --players random puts
// the random move on every seat, --players computer the computer player. --level sets every
// computer seat's level (0: drawn 1..3 per seat and match), --first-level seat 1's alone, --levels
// one level per seat from seat 1 on, 0 for a seat that plays the random move instead; with
// --rotate-levels match m gives seat s the level listed for seat s + m. Every run reports the
// slowest computer decision; Zurizud runs also the match wins per seat, Schafkopf runs the average
// final total and the share of matches won per level, and its slowest bidding evaluation and card
// choice apart.
// --save-every-round saves each round once its first move is owed, empties the controller, the
// meld groups, the table, every game's own record and the computer players as a fresh start
// has them, loads the save back and plays on from it; the final totals line then matches a run
// without it for the same seed.
// --save-at-round R --save-to <path> saves round R at that point to <path> (folder and name, no
// extension) and ends the run; --load <path> starts a fresh run from such a save and plays on. The
// runner's own bookkeeping goes beside the save ("<path>.selfplay": its clock, the match's number,
// the seats' levels), and the loading run takes it back before it loads the game. The chip games
// (Texas Hold'em, Blackjack, 17 und 4) save their game R (counted over the run) at its first owed
// move and play the loaded match to its end; they take no --save-every-round and no --rounds.
// --round-totals prints every seat's match total after each round, for comparing the two, and the
// levels the round was played at.
// --worker runs the computer players' searches on a computer-player worker, as the program does
// (the runner waits for the worker's queue while a decision is out there, and the Schnapsen
// search's time limit reads a clock that stands still, as the runner's own does): the digest
// matches a run without it for the same seed.
// --decision-times prints one line "decide <game> <median ms> <worst ms> <main ms>": the computer
// decisions' processor times (their calls on the main thread and the worker's jobs for them,
// summed) and the longest single call on the main thread any of them made.
// --bench prints one line "selfplay <game> <wall s> <digest>" for the benchmark's table, with the
// run's processor time after it. Every game prints both, the chip games too (their digest folds
// each match's final totals, the money every seat won or lost).
//
// Zurizud ("canasta") plays on the real card table with instant flights, the random move on every
// seat, and each match drawn with two to six seats, team play on or off and one to three card sets.
//
// Rommé ("rummy") and Gin Rummy ("ginrummy") play on the real card table, each match with its rules
// drawn (seats, card sets, scoring, corner runs, doubled suits, lay-on, Oklahoma and both lay-off
// switches) and one to three hands. With --players random the random move plays every seat; a random
// player rarely goes out, so a hand that reaches the turn cap (--turn-cap, 60 turns) is cut: it ends
// without a winner. After every turn each group on the table must be a valid meld and a seat's first
// meld must reach the minimum; with --players computer no move of the computer player may be one the
// flow refuses.
// Texas Hold'em ("poker", --variant nl, pl or sl, else drawn for each match) plays there too, two to
// six seats, every seat a computer player, with the runner's own check of every move, the pot's
// layers and the chips after every hand (selfplay_poker.cpp).
// Blackjack ("blackjack") and Siebzehn und Vier ("17und4") play there too, two to six seats, every
// seat a computer player, each match with its options drawn, with the runner's own check of every
// bet, result and settlement (selfplay_blackjack.cpp).
// In these chip games --level L sets every seat's level (Poker plays seat 1 as a strong seat
// whatever its level); without it seat 1 plays at level 3 and the others at levels drawn per match.
// Of the other options they take --matches, --seed, --seats, --variant, --worker, --decision-times
// and --bench.
// Schnapsen ("schnapsen") and Sechsundsechzig ("66") play there too, two seats, one Bummerl a match,
// with the runner's own check of their rules after every frame (selfplay_schnapsen.cpp).
// The family games War ("war"), Old Maid ("oldmaid", two to six seats), Go Fish ("gofish") and
// Hearts ("hearts") play there as well, each match with its options drawn, and the runner's own
// check of their rules after every frame and round (selfplay_family.cpp); a consistency message
// of theirs ("ACHTUNG! ", "ConstructError") fails the run like a logic error. Mau-Mau ("maumau")
// and Schwimmen ("schwimmen") play there too, with the runner's own check (selfplay_maumau.cpp);
// a round of theirs that reaches the turn cap (--turn-cap; 3000 and 300 turns) fails the run.
// Schafkopf ("schafkopf") plays there too, four seats, each match with its options drawn from a
// rotation and a short deal limit, with the runner's own check of its rules after every frame
// and deal (selfplay_schafkopf.cpp); a consistency message of its fails the run.
// Skat ("skat") plays there too, three seats, each match of three games with its options drawn
// from a rotation (standard rules; Rum and Spitze; Kontra up to Hirsch; Bock and Ramsch with
// Schieberamsch, Jungfrau and Durchmarsch; the scoring modes; "Grand zählt nur 20" in every third
// match), with the runner's own check of its rules after every frame and game (selfplay_skat.cpp).
// Its computer seats play with the characters of their levels and the program's weight tables
// (copied from the source's data folder), must answer each question in the frame it is asked with
// an offered code, and the run ends with each level's points per game and matches won.
// Doppelkopf ("doppelkopf") plays there too, four seats, each match with its extras, announcements,
// queen-and-jack solo, second Dulle and solo-lead options rotated and a short limit, with the
// runner's own check of its rules after every frame and deal (selfplay_doppelkopf.cpp).
// Its computer seats answer every question in the frame it is asked with an offered code (the
// announcement round declined with the value 2, which the game takes as no announcement) and
// announce only within the deadline; a run of computer seats ends with the average final total and
// the matches won per level, the party guesses of the level-3 seats, and the slowest hand
// evaluation and card choice.
// Jass ("jass") plays there too, four seats, each match with its Weis, Stöck, direction and
// booking-order options rotated and short limits, with the runner's own check of its rules after
// every frame and deal (selfplay_jass.cpp); a consistency message of its fails the run.
// Every deal of a Jass match is played at the levels the match began with, and the run ends with
// the matches won by each team and team 1's average margin.
//
// Each game is a plug-in (tools/selfplay_plugin.h) found by its name: this file holds the flow
// every game shares, and the game's file what is its own.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/icardai.h"
#include "core/k12.h"
#include "core/randommove.h"
#include "core/savegame.h"
#include "core/workers.h"
#include "framework/qlxapp.h"
#include "framework/qlxmessages.h"
#include "framework/qlxrandom.h"
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "games/family/maumau.h"
#include "games/family/oldmaid.h"
#include "games/family/schwimmen.h"
#include "games/family/war.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/jass.h"
#include "games/trick/schafkopf.h"
#include "games/trick/schnapsen.h"
#include "games/trick/skat.h"
#include "platform/ticks.h"
#include "table/glu.h"
#include "tools/selfplay_book.h"
#include "tools/selfplay_chips.h"
#include "tools/selfplay_measure.h"
#include "tools/selfplay_plugin.h"

namespace {
int Usage() {
    std::fprintf(
        stderr,
        "usage: selfplay --game <zurizud or an internal name> [--matches N] [--rounds N] [--seed S] [--seats N] "
        "[--frame-cap F] [--players random|computer] [--level L] [--first-level L] [--levels L1,L2,...] "
        "[--rotate-levels] "
        "[--turn-cap T] [--save-every-round] [--save-at-round R --save-to <path>] [--load <path>] "
        "[--round-totals] [--worker] [--decision-times] [--bench] [--variant nl|pl|sl]\n");
    return 2;
}

// "L1,L2,...": one level 1..3 per seat, 0: the seat plays the random move.
bool ParseLevels(const std::string& text, std::vector<int>& levels) {
    levels.clear();
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const int l = std::atoi(item.c_str());
        if (l < 0 || l > 3 || static_cast<int>(levels.size()) >= kMaxSeats)
            return false;
        levels.push_back(l);
    }
    return !levels.empty();
}

// The command line into `o`; false when it is not one the runner takes.
bool ParseOptions(int argc, char** argv, TSelfPlayOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--save-every-round" || a == "--round-totals") {
            (a == "--round-totals" ? o.roundTotals : o.saveEveryRound) = true;
            continue;
        }
        if (a == "--rotate-levels") {
            o.rotateLevels = true;
            continue;
        }
        if (a == "--worker" || a == "--decision-times" || a == "--bench") {
            (a == "--worker" ? o.worker : a == "--bench" ? o.bench : o.decisionTimes) = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string v = argv[++i];
        if (a == "--game") {
            o.game = v == "zurizud"  ? "canasta"
                     : v == "maumau" ? "crazyeights"
                                     : v;  // the game's name, or its internal one
            o.shownName = v;
        } else if (a == "--variant" && (v == "nl" || v == "pl" || v == "sl"))
            o.variant = v;
        else if (a == "--matches")
            o.matches = std::atoi(v.c_str());
        else if (a == "--rounds")
            o.rounds = std::atoi(v.c_str());
        else if (a == "--seed")
            o.seed = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--seats") {
            o.seats = std::atoi(v.c_str());
            o.seatsGiven = true;
        } else if (a == "--frame-cap")
            o.frameCap = std::atol(v.c_str());
        else if (a == "--players" && (v == "random" || v == "computer"))
            (v == "computer" ? o.computerSeat1 : o.randomAll) = true;
        else if (a == "--level") {
            o.level = std::atoi(v.c_str());
            o.levelGiven = true;
        } else if (a == "--first-level")
            o.firstLevel = std::atoi(v.c_str());
        else if (a == "--turn-cap") {
            o.turnCap = std::atoi(v.c_str());
            o.turnCapGiven = true;
        } else if (a == "--save-at-round")
            o.saveAtRound = std::atoi(v.c_str());
        else if (a == "--save-to")
            o.saveTo = v;
        else if (a == "--load")
            o.loadFrom = v;
        else if (a == "--levels") {
            if (!ParseLevels(v, o.levels))
                return false;
        } else
            return false;
    }
    return true;
}

// Every card on the table once: a game's piles that only mirror others are left out.
int CardsOnTable(const TSelfPlayGame& game) {
    int n = 0;
    for (int p = 1; p <= kPileRecords; ++p) {
        if (game.MirrorsHands() && p >= 4 && p <= 6)
            continue;
        // Pile 14 only mirrors the last card laid on the table.
        if (game.OnTable() && p == 14)
            continue;
        const TSpieler& pile = TablePile(p);
        for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i)
            if (pile.slot(i).karte.rank != 0)
                ++n;
    }
    return n;
}

// Seat 1 is the random move's unless it plays the computer player too, the others the computer player's.
void SetSeatKinds(bool computerSeat1) {
    cg.SetSeatKind(1, computerSeat1 ? skComputer : skLocal);
    for (int s = 2; s <= 8; ++s)
        cg.SetSeatKind(s, skComputer);
}

// Every message box is answered at once; the runner only counts them.
class TCountingSink : public TQLXMessageSink {
public:
    int Show(const std::string&, const std::string&, bool yesNo) override {
        ++shown;
        return yesNo ? mrYes : mrOK;
    }
    int shown = 0;
};

// The chip games' message boxes (every hand's result) are answered as a program without a window
// answers them, and not written to stderr, where the benchmark's log would collect thousands.
class TQuietSink : public TQLXMessageSink {
public:
    int Show(const std::string&, const std::string&, bool) override { return mrOK; }
};

// The high-score file reads back as the tables in memory.
bool HighscoreFileMatches() {
    std::ifstream in(HighscoreFilePath(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return in && s.str() == EncodeHighscores(cg.highscores);
}

// Every game's own record as a freshly started program has it.
void ResetGameRecords() {
    SchnapsenSt() = SchnapsenState();
    SchafkopfSt() = SchafkopfState();
    SkatSt() = SkatState();
    DoppelkopfSt() = DoppelkopfState();
    JassSt() = JassState();
    WarSt() = TWarState();
    OldMaidSt() = TOldMaidState();
    GoFishSt() = TGoFishState();
    HeartsSt() = THeartsState();
    MauMauSt() = TMauMauState();
    SchwimmenSt() = TSchwimmenState();
}

// Loads a save into the running program as the shell's load does, into a fresh computer player.
bool LoadSave(const std::string& base, uint8_t type) {
    cg.gameType = type;
    cg.gs.tutorial = 0;
    CreateCardAIs();
    if (!cg.LoadGame(base))
        return false;
    cg.SetMenuButtonMode(1);
    cg.StartGame();
    return true;
}

// Saves the running game, empties the controller, the meld groups, the table, the games' own
// records and the computer players, and loads the save back. False when the save or the load failed.
bool SaveAndReload(int round) {
    const std::string base = "save/round" + std::to_string(round % 2);
    if (cg.SaveGame(base, "", true))
        return false;
    const uint8_t type = cg.gameType;
    CleanupCardAIs();
    cg.Reset();
    k12 = Tk12Container();
    ClearTable();
    ResetGameRecords();
    return LoadSave(base, type);
}

// consistency: also the games' own consistency messages.
int CountLogicErrors(const std::string& file, bool consistency) {
    std::ifstream in(file);
    std::string line;
    int n = 0;
    std::vector<std::string> before;  // the lines leading up to an error
    while (std::getline(in, line)) {
        if (line.find("Logikfehler") != std::string::npos || line.find("Fehler bei precalc") != std::string::npos ||
            (consistency &&
             (line.find("ACHTUNG!") != std::string::npos || line.find("ConstructError") != std::string::npos))) {
            for (const std::string& b : before)
                std::fprintf(stderr, "protocol:   %s\n", b.c_str());
            std::fprintf(stderr, "protocol: %s\n", line.c_str());
            ++n;
        }
        before.push_back(line);
        if (before.size() > 6)
            before.erase(before.begin());
    }
    return n;
}

// The computer-player worker, as the program has one; ended before anything it touches goes.
class TWorker {
public:
    explicit TWorker(bool wanted) {
        if (wanted) {
            worker_ = std::make_unique<TAIThread>();
            cg.aiThread = worker_.get();
        }
    }
    ~TWorker() { Stop(); }
    void Stop() {
        if (!worker_)
            return;
        worker_->Terminate();
        worker_->WaitFor();
        cg.aiThread = nullptr;
        worker_.reset();
    }
    TAIThread* get() const { return worker_.get(); }

private:
    std::unique_ptr<TAIThread> worker_;
};

// The start of the run, for the benchmark's line.
struct TRunClock {
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    std::clock_t processorStart = std::clock();
};

// Returned by a run that ends the program at once, with status 2 and its folder left.
constexpr int kExitAtOnce = -1;

// A game with its own match runner (the chip games): the run's level for every seat when given,
// and the same figures for the benchmark as the other games.
int RunOwnMatches(TSelfPlayGame& game, const TSelfPlayOptions& o, uint32_t& now, const TRunClock& clock) {
    TQLXApplication app(false);
    if (!game.Prepare())
        return kExitAtOnce;
    TQuietSink sink;
    SetMessageSink(&sink);
    // A game that posts no search leaves the worker idle.
    TWorker worker(o.worker);
    TDecisionTimes decisionTimes(o.decisionTimes, worker.get());
    TChipRunFigures figures;
    figures.level = o.levelGiven ? o.level : 0;
    figures.worker = worker.get();
    figures.times = &decisionTimes;
    figures.saveAtRound = o.saveAtRound;
    figures.saveTo = o.saveTo;
    figures.loadFrom = o.loadFrom;
    figures.roundTotals = o.roundTotals;
    int status = game.PlayOwnMatches(o, now, figures);
    SetMessageSink(nullptr);
    worker.Stop();
    if (CountLogicErrors(app.protocolFile, true) > 0)
        status = 1;
    std::printf("selfplay: final totals digest %ld\n", figures.digest);
    if (o.bench)
        PrintBenchLine(o.shownName, clock.wallStart, clock.processorStart, figures.digest, status == 0);
    if (o.decisionTimes)
        decisionTimes.Print(o.shownName);
    return status;
}

// A game played by the shared flow: rounds and matches on the controller, the plug-in's hooks
// around every frame, deal, round and match.
class TTableRun {
public:
    TTableRun(TSelfPlayGame& game, const TSelfPlayOptions& o, uint32_t& now, const std::string& protocolFile)
        : game_(game), o_(o), now_(now), run_(o) {
        run_.protocolFile = protocolFile;
    }
    // The computer move of the played game wrapped: timed, and the random move on the seats given
    // level 0.
    void WrapMoves(int playedType);
    int Play(const TRunClock& clock);

private:
    bool LoadFromSave();
    void BeginRound();
    // Plays the round's frames; false ends the run (a fault, or the round saved to end it).
    bool PlayRound();
    bool SaveToExit();
    bool CardsKept(int cards) const;
    bool MakesProgress(long frames) const;
    bool FinishRound();
    void FinishMatch();
    void Finish(const TRunClock& clock);

    TSelfPlayGame& game_;
    const TSelfPlayOptions& o_;
    uint32_t& now_;
    TSelfPlayRun run_;
    int type_ = 0;
    int status_ = 0;
    double slowestMs_ = 0;  // the slowest decision of the game's computer player
    int highscores_ = 0;
    long totalsDigest_ = 0;  // every final total, weighted by seat and match
    bool newMatch_ = true;
    bool resumed_ = false;  // a run from a save goes on with the loaded round instead of beginning one
    bool savedToExit_ = false;
    TCountingSink* sink_ = nullptr;
    TWorker* worker_ = nullptr;
    TDecisionTimes* decisionTimes_ = nullptr;
};

void TTableRun::WrapMoves(int playedType) {
    game_.SetUpMoves(o_);
    if (TGameEntries& e = GameEntries(playedType); e.AIMove) {
        e.AIMove = [inner = e.AIMove, this] {
            const auto t0 = std::chrono::steady_clock::now();
            inner();
            const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
            slowestMs_ = std::max(slowestMs_, d.count());
        };
    }
    game_.WrapDecision(GameEntries(playedType));
    if (TGameEntries& e = GameEntries(playedType); e.AIMove) {
        e.AIMove = [inner = e.AIMove, this] {
            const int s = cg.gs.akspieler;
            if (s >= 1 && s <= kMaxSeats && run_.randomSeat[s])
                RandomAIMove(false);
            else
                inner();
        };
    }
    game_.WrapSeatMove(GameEntries(playedType));
}

int TTableRun::Play(const TRunClock& clock) {
    type_ = GameTypeByInternalName(o_.game);
    if (type_ < 0 || !GameEntries(PlayedAsType(type_)).FrameStep) {
        std::fprintf(stderr, "selfplay: no playable game \"%s\"\n", o_.game.c_str());
        return 2;
    }
    TCountingSink sink;
    SetMessageSink(&sink);
    TWorker worker(o_.worker);
    if (o_.worker)
        game_.WorkerStarts();
    TDecisionTimes decisionTimes(o_.decisionTimes, worker.get());
    sink_ = &sink;
    worker_ = &worker;
    decisionTimes_ = &decisionTimes;
    std::filesystem::create_directories("data/settings");
    std::filesystem::create_directories("save");
    cg.LoadHighscores();
    RandSeed(o_.seed);
    CtlServices().SeedFromClock = [] {};
    SeatCount = game_.FirstSeatCount(o_);
    if (!o_.loadFrom.empty())
        resumed_ = LoadFromSave();
    while (status_ == 0 && !((o_.rounds > 0 && run_.roundsPlayed >= o_.rounds) ||
                             (o_.matches > 0 && run_.matchesPlayed >= o_.matches))) {
        if (!resumed_)
            BeginRound();
        // The round loaded in its middle: the checks take what was played before from the table.
        const bool resumedRound = resumed_;
        resumed_ = false;
        // The totals at the round's start, for the checks of its bookings (a loaded round's from
        // the saving run's book).
        if (!resumedRound)
            for (int s = 1; s <= kMaxSeats; ++s)
                run_.roundStartTotals[s] = cg.gs.totals[s];
        game_.RoundStarts(run_, resumedRound);
        if (!PlayRound() || !FinishRound())
            break;
    }
    Finish(clock);
    return status_;
}

// The saving run's clock goes on first: the saved game's times are read from it. True when the
// loaded round is played on.
bool TTableRun::LoadFromSave() {
    SetSeatKinds(o_.computerSeat1);
    TRunnerBook book;
    std::string why;
    std::vector<long> clock, match, levels, totals;
    if (!ReadRunnerBook(o_.loadFrom, book, why) || !BookValues(book, "clock", 1, clock) ||
        !BookValues(book, "match", 1, match) || !BookValues(book, "levels", kMaxSeats, levels) ||
        !BookValues(book, "totals", kMaxSeats, totals) || match[0] < 0 || match[0] > 1000000 || clock[0] < 0 ||
        clock[0] > 0xFFFFFFFFL) {
        std::fprintf(stderr, "selfplay: the save %s holds no runner's book: %s\n", o_.loadFrom.c_str(),
                     why.empty() ? "an entry is missing or out of range" : why.c_str());
        status_ = 1;
    } else {
        now_ = static_cast<uint32_t>(clock[0]);
        run_.matchBase = static_cast<int>(match[0]);
        for (int s = 1; s <= kMaxSeats; ++s) {
            run_.seatLevel[s] = static_cast<int>(std::clamp(levels[s - 1], 0L, 3L));
            run_.randomSeat[s] = run_.seatLevel[s] == 0 ? 1 : 0;
            run_.roundStartTotals[s] = static_cast<int>(std::clamp(totals[s - 1], -1000000000L, 1000000000L));
        }
    }
    // A variant's save goes by its own name, as the game menu's choice sets it.
    if (type_ != PlayedAsType(type_))
        GameNames().CopyEntry(type_, PlayedAsType(type_));
    if (status_ == 0 && !LoadSave(o_.loadFrom, static_cast<uint8_t>(PlayedAsType(type_)))) {
        std::fprintf(stderr, "selfplay: the save %s does not load\n", o_.loadFrom.c_str());
        PrintProtocolTail(run_.protocolFile, 5);
        status_ = 1;
    }
    newMatch_ = false;
    run_.roundsInMatch = cg.gs.roundCounter;
    for (int s = 1; s <= kMaxSeats; ++s)
        run_.matchLevels[s] = cg.gs.setup[s].level;
    return true;
}

// A new round, or a new match with its options drawn and the seats' levels given.
void TTableRun::BeginRound() {
    cg.SetMenuButtonMode(1);
    if (newMatch_)
        game_.DrawMatch(run_);
    cg.SelectGame(type_, newMatch_ ? 0 : 1, false);
    SetSeatKinds(o_.computerSeat1);
    if (!newMatch_) {
        // A game whose rounds read the levels from the options again keeps those the match drew.
        for (int s = 1; s <= game_.SeatsKeepingLevels(); ++s)
            cg.gs.setup[s].level = run_.matchLevels[s];
        return;
    }
    run_.roundsInMatch = 0;
    cg.StartGame();
    SetSeatKinds(o_.computerSeat1);
    for (int s = 1; s <= kMaxSeats; ++s) {
        int level = o_.level == 0 ? Random(3) + 1 : o_.level;
        if (s == 1 && o_.firstLevel >= 1)
            level = o_.firstLevel;
        const size_t listed = o_.levels.size();
        const size_t at = static_cast<size_t>(s - 1 + (o_.rotateLevels ? run_.Match() : 0));
        if (s <= static_cast<int>(listed) || (o_.rotateLevels && listed > 0))
            level = o_.levels[at % listed];
        run_.randomSeat[s] = level == 0 ? 1 : 0;
        run_.seatLevel[s] = level;
        level = std::max(level, 1);
        cg.gs.setup[s].level = level;
        run_.matchLevels[s] = level;
        game_.LevelGiven(s, level);
    }
}

// --save-at-round: the round saved where its first move is owed, and the run ends. The runner's own
// bookkeeping goes beside the save: its clock, which the saved game's times were taken from, the
// match's number and the levels the seats were given (0: the random move).
bool TTableRun::SaveToExit() {
    TRunnerBook book;
    book["clock"] = {static_cast<long>(now_)};
    book["match"] = {static_cast<long>(run_.Match())};
    for (int s = 1; s <= kMaxSeats; ++s) {
        book["levels"].push_back(run_.seatLevel[s]);
        book["totals"].push_back(run_.roundStartTotals[s]);
    }
    if (cg.SaveGame(o_.saveTo, "", true) || !WriteRunnerBook(o_.saveTo, book)) {
        std::fprintf(stderr, "selfplay: round %d did not save\n", run_.roundsPlayed + 1);
        return false;
    }
    std::printf("selfplay: round %d saved to %s\n", run_.roundsPlayed + 1, o_.saveTo.c_str());
    return true;
}

bool TTableRun::PlayRound() {
    const int cards = CardsOnTable(game_);
    long frames = 0;
    bool saved = !o_.saveEveryRound;
    while (MenuButtonMode != 2) {
        const bool moveOwed = cg.gs.promptState == psAwaiting && cg.gs.akspieler != 1 && FlightsInProgress <= 0;
        if (o_.saveAtRound == run_.roundsPlayed + 1 && moveOwed) {
            if (!SaveToExit())
                status_ = 1;
            savedToExit_ = true;
            return false;
        }
        if (!saved && moveOwed) {
            saved = true;
            if (!SaveAndReload(run_.roundsPlayed)) {
                std::fprintf(stderr, "selfplay: round %d: the game did not save and load back\n",
                             run_.roundsPlayed + 1);
                PrintProtocolTail(run_.protocolFile, 5);
                status_ = 1;
                return false;
            }
        }
        now_ += 16;
        if (!o_.computerSeat1 && cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1)
            game_.SeatOneRandomMove();
        if (!game_.BeforeTurn(run_)) {
            status_ = 1;
            return false;
        }
        const int stepBefore = cg.gs.step;
        const int seatBefore = cg.gs.akspieler;
        if (cg.gs.promptState == psAwaiting)
            game_.BeforeMove();
        // A game whose computer players are objects: their decision is timed with the turn.
        const bool cardAIMove = cg.gs.promptState == psAwaiting && GetCardAIByType(cg.gameType) != nullptr;
        const auto turnStart = cardAIMove ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
        const bool computerOnTurn = cg.gs.promptState == psAwaiting && cg.SeatKind(cg.gs.akspieler) == skComputer;
        decisionTimes_->BeforeTurn(computerOnTurn);
        game_.BeforeAITurn(run_, computerOnTurn);
        cg.AITurn();
        if (!game_.AfterAITurn(run_, seatBefore)) {
            status_ = 1;
            return false;
        }
        decisionTimes_->AfterTurn();
        if (worker_->get() && computerOnTurn && cg.gs.promptState == psAwaiting)
            WaitForWorkerQueue(*worker_->get());
        if (cardAIMove) {
            const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - turnStart;
            slowestMs_ = std::max(slowestMs_, d.count());
        }
        if (!game_.AfterTurn(run_, stepBefore, seatBefore)) {
            status_ = 1;
            return false;
        }
        if (game_.OnTable()) {
            // The flights land in this tick; the shell hands them to the controller.
            AnimateFrame();
            TFinishedFlight done;
            while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
                cg.RemovePlayedCard(done.fromPile, done.fromIndex);
        }
        // Card flights end at once.
        if (cg.gs.removal.flag == 3)
            cg.RemovePlayedCard(cg.gs.removal.pile, cg.gs.removal.card);
        std::string fault;
        if (!game_.CheckFrame(run_, fault)) {
            std::fprintf(stderr, "selfplay: round %d: %s\n", run_.roundsPlayed + 1, fault.c_str());
            if (game_.FrameFaultShowsProtocol())
                PrintProtocolTail(run_.protocolFile, 8);
            status_ = 1;
            return false;
        }
        if (!CardsKept(cards) || !MakesProgress(++frames)) {
            status_ = 1;
            return false;
        }
    }
    return true;
}

// No card was lost or duplicated; false with what the table holds printed.
bool TTableRun::CardsKept(int cards) const {
    if (CardsOnTable(game_) == cards)
        return true;
    std::fprintf(stderr, "selfplay: round %d: %d cards on the table, %d dealt\n", run_.roundsPlayed + 1,
                 CardsOnTable(game_), cards);
    std::fprintf(stderr, "selfplay: phase %d, step %d, last move %d/%d/%d, flights %d\n", cg.gs.phase, cg.gs.step,
                 cg.gs.move.kind, cg.gs.move.a, cg.gs.move.b, FlightsInProgress);
    for (int k = 1; k <= FlightsInProgress; ++k)
        std::fprintf(stderr, "flight %d.%d -> %d.%d style %d\n", flugliste[k].fromPile, flugliste[k].fromIndex,
                     flugliste[k].toPile, flugliste[k].toIndex, flugliste[k].style);
    PrintProtocolTail(run_.protocolFile, 8);
    for (int pp = 1; pp <= 20; ++pp) {
        int z = 0;
        for (int i = 1; i <= TablePile(pp).anzahl && i <= kPileSlots; ++i)
            z += TablePile(pp).slot(i).karte.rank == 0;
        if (TablePile(pp).anzahl > 0)
            std::fprintf(stderr, "pile %d: %d cards, %d blank\n", pp, TablePile(pp).anzahl, z);
        if (pp == 12 || pp == 1)
            for (int i = 1; i <= TablePile(pp).anzahl; ++i)
                std::fprintf(stderr, "  %d: %d/%d g%d p%d\n", i, TablePile(pp).slot(i).karte.rank,
                             TablePile(pp).slot(i).karte.suit, TablePile(pp).slot(i).gruppe,
                             TablePile(pp).slot(i).gruppenpos);
    }
    return false;
}

// The round ended within the frame cap; false with where it got stuck printed.
bool TTableRun::MakesProgress(long frames) const {
    if (frames <= o_.frameCap)
        return true;
    std::fprintf(stderr, "selfplay: round %d made no progress within %ld frames\n", run_.roundsPlayed + 1, o_.frameCap);
    PrintProtocolTail(run_.protocolFile, 25);
    std::fprintf(stderr,
                 "selfplay: phase %d, step %d, seat %d, prompt state %d, flights %d, "
                 "menu mode %d\n",
                 cg.gs.phase, cg.gs.step, cg.gs.akspieler, cg.gs.promptState, FlightsInProgress, MenuButtonMode);
    std::fprintf(stderr, "selfplay: pile counts");
    for (int pp = 1; pp <= 16; ++pp)
        std::fprintf(stderr, " %d:%d", pp, TablePile(pp).anzahl);
    std::fprintf(stderr, "\n");
    for (int k = 1; k <= FlightsInProgress; ++k) {
        const TFlightRecord& r = flugliste[k];
        const TCardSlot& sl = spi(r.fromPile).slot(r.fromIndex);
        std::fprintf(stderr, "flight %d.%d -> %d.%d style %d moving %d progress %.2f wait %.2f\n", r.fromPile,
                     r.fromIndex, r.toPile, r.toIndex, r.style, sl.bewegt, sl.fortschritt, sl.wartezeit);
    }
    return false;
}

// The round's result counted and checked, the match's when it ended; false ends the run.
bool TTableRun::FinishRound() {
    ++run_.roundsPlayed;
    ++run_.roundsInMatch;
    if (cg.gs.phase != 5 || cg.gs.roundCounter != run_.roundsInMatch) {
        std::fprintf(stderr, "selfplay: round %d ended without its result (phase %d, %d rounds counted)\n",
                     run_.roundsPlayed, cg.gs.phase, cg.gs.roundCounter);
        status_ = 1;
        return false;
    }
    newMatch_ = cg.gs.matchOver != 0;
    // The deal's check before its totals are shown.
    std::string fault;
    if (!game_.CheckDeal(fault)) {
        std::fprintf(stderr, "selfplay: round %d: %s\n", run_.roundsPlayed, fault.c_str());
        status_ = 1;
        return false;
    }
    if (o_.roundTotals) {
        std::printf("selfplay: match %d round %d totals", run_.matchesPlayed + 1, cg.gs.roundCounter);
        for (int s = 1; s <= SeatCount && s <= kMaxSeats; ++s)
            std::printf(" %d", cg.gs.totals[s]);
        std::printf("\n");
        // The levels the round was played at, seat by seat.
        std::printf("selfplay: match %d round %d levels", run_.matchesPlayed + 1, cg.gs.roundCounter);
        for (int s = 1; s <= SeatCount && s <= kMaxSeats; ++s)
            std::printf(" %d", cg.gs.setup[s].level);
        std::printf("\n");
    }
    // The round's check after its totals are shown.
    if (!game_.CheckRound(newMatch_, fault)) {
        std::fprintf(stderr, "selfplay: round %d: %s\n", run_.roundsPlayed, fault.c_str());
        status_ = 1;
        return false;
    }
    if (newMatch_)
        FinishMatch();
    return true;
}

// What the result list's button does at the end of a match, and the match's figures.
void TTableRun::FinishMatch() {
    cg.ShowGameResult();
    if (!cg.EnterHighscore().empty())
        ++highscores_;
    ++run_.matchesPlayed;
    int best = 1;
    AddMatchTotals(totalsDigest_, SeatCount);
    for (int s = 1; s <= SeatCount && s <= kMaxSeats; ++s) {
        ++run_.seatMatches[s];
        if (cg.gs.totals[s] > cg.gs.totals[best])
            best = s;
    }
    ++run_.wins[best];
    for (int s = 1; s <= SeatCount && s <= kMaxSeats; ++s)
        run_.totalsSum[s] += cg.gs.totals[s];
    game_.MatchEnds(run_, best);
}

void TTableRun::Finish(const TRunClock& clock) {
    if (status_ == 0 && highscores_ > 0 && !HighscoreFileMatches()) {
        std::fprintf(stderr, "selfplay: the high-score file does not read back\n");
        status_ = 1;
    }
    SetMessageSink(nullptr);
    worker_->Stop();
    const int errors = CountLogicErrors(run_.protocolFile, game_.ConsistencyFails());
    if (errors > 0 && status_ == 0)
        status_ = 1;
    game_.RunEnds(run_, status_);
    std::printf(
        "selfplay: %s, %d rounds, %d matches, %d high-score entries, %d messages, seed %u, "
        "%d logic errors: %s\n",
        o_.game.c_str(), run_.roundsPlayed, run_.matchesPlayed, highscores_, sink_->shown, o_.seed, errors,
        status_ == 0 ? "ok" : "FAILED");
    game_.Report(run_);
    std::printf("selfplay: slowest computer decision %.2f ms\n", slowestMs_);
    std::printf("selfplay: final totals digest %ld\n", totalsDigest_);
    if (o_.bench)
        PrintBenchLine(o_.shownName, clock.wallStart, clock.processorStart, totalsDigest_, status_ == 0);
    if (o_.decisionTimes)
        decisionTimes_->Print(o_.shownName);
}

// The game installed on a fresh program and played by the shared flow.
int RunOnTable(TSelfPlayGame& game, const TSelfPlayOptions& o, uint32_t& now, const TRunClock& clock) {
    TQLXApplication app(false);
    game.Install(o);
    TTableRun run(game, o, now, app.protocolFile);
    run.WrapMoves(PlayedAsType(std::max(0, GameTypeByInternalName(o.game))));
    return run.Play(clock);
}
}  // namespace

int main(int argc, char** argv) {
    TSelfPlayOptions o;
    if (!ParseOptions(argc, argv, o))
        return Usage();
    if (o.game.empty() || (o.matches <= 0 && o.rounds <= 0) || o.seats < 1 || o.seats > kMaxSeats)
        return Usage();
    if ((o.saveAtRound > 0) != !o.saveTo.empty())
        return Usage();
    std::unique_ptr<TSelfPlayGame> game = FindSelfPlayGame(o.game);
    // The games with their own runners save one game and load it in another run, but do not save
    // and load back every round, and play whole matches.
    if (game->PlaysOwnMatches() && (o.saveEveryRound || o.rounds > 0)) {
        std::fprintf(stderr, "selfplay: %s plays whole matches: no --save-every-round or --rounds\n",
                     o.shownName.c_str());
        return 2;
    }
    // The save's path is the caller's, not the run's own folder.
    for (std::string* path : {&o.saveTo, &o.loadFrom})
        if (!path->empty())
            *path = std::filesystem::absolute(*path).string();
    if (o.level < 0 || o.level > 3 || o.firstLevel > 3)
        return Usage();

    // A program folder of its own, so the protocol log is this run's alone.
    std::string folder = (std::filesystem::temp_directory_path() / "zzselfplay-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 2;
    std::filesystem::current_path(folder);

    const TRunClock clock;
    uint32_t now = 100000;
    plat::SetTickSource([&now] { return now; });
    const int status = game->PlaysOwnMatches() ? RunOwnMatches(*game, o, now, clock) : RunOnTable(*game, o, now, clock);
    if (status == kExitAtOnce)
        return 2;
    plat::SetTickSource(nullptr);
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(folder, ec);
    return status;
}
