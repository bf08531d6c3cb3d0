// What the self-play runner's shared flow needs from each game: the runner parses its options,
// finds the game's plug-in by the name given, and plays rounds and matches through the plug-in's
// hooks (installing the game, drawing each match's options, checking every frame, deal and round,
// and printing the game's own figures at the end). A game with its own match runner (the chip
// games) plays all its matches in one call instead.
#ifndef ZZ_TOOLS_SELFPLAY_PLUGIN_H
#define ZZ_TOOLS_SELFPLAY_PLUGIN_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/parray.h"

struct TChipRunFigures;
struct TGameEntries;

// The command line as parsed.
struct TSelfPlayOptions {
    std::string game;       // the internal name ("canasta" for "zurizud", "crazyeights" for "maumau")
    std::string variant;    // Poker: "nl", "pl" or "sl"; empty draws it for each match
    std::string shownName;  // the game's name as given, for the benchmark's lines
    int matches = 0;
    int rounds = 0;
    uint32_t seed = 1;
    int seats = 4;
    bool seatsGiven = false;
    long frameCap = 200000;  // frames one round may take
    bool computerSeat1 = false;
    bool randomAll = false;
    int level = 3;
    bool levelGiven = false;
    int firstLevel = -1;
    int turnCap = 60;
    bool turnCapGiven = false;
    bool saveEveryRound = false;
    int saveAtRound = 0;
    std::string saveTo, loadFrom;
    bool roundTotals = false;
    bool worker = false;
    bool decisionTimes = false;
    bool bench = false;
    std::vector<int> levels;  // per seat from seat 1; empty: --level and --first-level decide
    bool rotateLevels = false;

    // The seat count a drawn match is given: the one asked for, 0 to let the game draw it.
    int DrawnSeats() const { return seatsGiven ? seats : 0; }
};

// The state of a run the shared flow keeps and the plug-ins read.
struct TSelfPlayRun {
    explicit TSelfPlayRun(const TSelfPlayOptions& o) : options(o) {}
    const TSelfPlayOptions& options;
    std::string protocolFile;
    int roundsPlayed = 0, matchesPlayed = 0, roundsInMatch = 0;
    // The number of the run's first match: a run from a save goes on with the saving run's match.
    int matchBase = 0;
    PArray<int, 1, kMaxSeats> seatLevel;         // the level each seat was given, 0: the random move
    PArray<uint8_t, 1, kMaxSeats> randomSeat;    // seats that play the random move
    PArray<int, 1, kMaxSeats> matchLevels;       // the levels the match began with
    PArray<int, 1, kMaxSeats> roundStartTotals;  // every seat's total when the round began
    PArray<int, 1, kMaxSeats> wins, seatMatches;
    PArray<long, 1, kMaxSeats> totalsSum;  // each seat's final totals, summed over the matches

    // The match being played, counted over the run and the saving run before it.
    int Match() const { return matchBase + matchesPlayed; }
    bool RandomSeat(int seat) const;
};

class TSelfPlayGame {
public:
    virtual ~TSelfPlayGame() = default;

    // --- Games with their own match runner -------------------------------------------------------
    virtual bool PlaysOwnMatches() const { return false; }
    // Whatever the game needs before its runner starts; false with its message printed.
    virtual bool Prepare() { return true; }
    virtual int PlayOwnMatches(const TSelfPlayOptions&, uint32_t& /*now*/, TChipRunFigures&) { return 2; }

    // --- Games played by the shared flow ---------------------------------------------------------
    // Registers the game and the table engine.
    virtual void Install(const TSelfPlayOptions&) {}
    // The game plays on the card table: its flights are animated and pile 14 only mirrors a card.
    virtual bool OnTable() const { return true; }
    // Piles 4 to 6 hold copies of the hands, no cards of their own.
    virtual bool MirrorsHands() const { return false; }
    // The entries' computer move replaced before anything wraps it.
    virtual void SetUpMoves(const TSelfPlayOptions&) {}
    // The computer move (`e` of the played type) wrapped inside the random seats' switch, and
    // outside it.
    virtual void WrapDecision(TGameEntries&) {}
    virtual void WrapSeatMove(TGameEntries&) {}
    virtual void WorkerStarts() {}
    // The seat count before the first match is drawn.
    virtual int FirstSeatCount(const TSelfPlayOptions& o) const { return o.seats; }
    virtual void DrawMatch(const TSelfPlayRun&) {}
    // A seat of a new match was given its level.
    virtual void LevelGiven(int /*seat*/, int /*level*/) {}
    // How many seats (from seat 1) keep the match's levels when a round reads them from the options.
    virtual int SeatsKeepingLevels() const { return 0; }
    // The round starts (`resumed`: loaded in its middle), the seats' totals at its start taken.
    virtual void RoundStarts(const TSelfPlayRun&, bool /*resumed*/) {}
    // Seat 1's random move, when seat 1 plays it.
    virtual void SeatOneRandomMove();
    // Before the frame's turn; false ends the run as failed (the message printed).
    virtual bool BeforeTurn(const TSelfPlayRun&) { return true; }
    // The seat on turn owes a move.
    virtual void BeforeMove() {}
    // Just before and after the controller's computer turn; false after it fails the run.
    virtual void BeforeAITurn(const TSelfPlayRun&, bool /*computerOnTurn*/) {}
    virtual bool AfterAITurn(const TSelfPlayRun&, int /*seatBefore*/) { return true; }
    // The turn's moves made, before the flights land; false fails the run (the message printed).
    virtual bool AfterTurn(const TSelfPlayRun&, int /*stepBefore*/, int /*seatBefore*/) { return true; }
    // After the flights landed: the game's own check of the frame; false with the fault.
    virtual bool CheckFrame(const TSelfPlayRun&, std::string& /*fault*/) { return true; }
    // A frame's fault is shown with the protocol's last lines.
    virtual bool FrameFaultShowsProtocol() const { return true; }
    // The deal's check before its totals are shown, and the round's after.
    virtual bool CheckDeal(std::string& /*fault*/) { return true; }
    virtual bool CheckRound(bool /*matchOver*/, std::string& /*fault*/) { return true; }
    // A match ended; `best` won it.
    virtual void MatchEnds(const TSelfPlayRun&, int /*best*/) {}
    // The game's consistency messages ("ACHTUNG! ", "ConstructError") fail the run.
    virtual bool ConsistencyFails() const { return false; }
    // After the run's last round: the game's own checks over the whole run.
    virtual void RunEnds(const TSelfPlayRun&, int& /*status*/) {}
    // The game's own figures.
    virtual void Report(const TSelfPlayRun&) {}
};

// The plug-in of a game by its internal name; one that plays nothing for an unknown name.
std::unique_ptr<TSelfPlayGame> FindSelfPlayGame(const std::string& game);

// The plug-ins, one a game or a family of games.
std::unique_ptr<TSelfPlayGame> NewCanastaSelfPlay();
std::unique_ptr<TSelfPlayGame> NewRummySelfPlay(bool gin);
std::unique_ptr<TSelfPlayGame> NewSchnapsenSelfPlay(bool sechsundsechzig);
std::unique_ptr<TSelfPlayGame> NewSchafkopfSelfPlay();
std::unique_ptr<TSelfPlayGame> NewDoppelkopfSelfPlay();
std::unique_ptr<TSelfPlayGame> NewSkatSelfPlay();
std::unique_ptr<TSelfPlayGame> NewJassSelfPlay();
std::unique_ptr<TSelfPlayGame> NewFamilySelfPlay(int type);
std::unique_ptr<TSelfPlayGame> NewMauMauSelfPlay();
std::unique_ptr<TSelfPlayGame> NewSchwimmenSelfPlay();
std::unique_ptr<TSelfPlayGame> NewPokerSelfPlay();
std::unique_ptr<TSelfPlayGame> NewBlackjackSelfPlay(bool siebzehnUndVier);

// The card table's engine installed with the game `registerGame` registers, its flights instant.
void InstallOnTable(void (*registerGame)());

// The last `n` lines of the protocol, to see where a game got stuck.
void PrintProtocolTail(const std::string& file, size_t n);

// Schafkopf, Doppelkopf and Skat: each level's final totals, seat matches, wins and games.
struct TLevelTally {
    PArray<long, 0, 3> totals;
    PArray<int, 0, 3> seatMatches, wins;
    PArray<long, 0, 3> games;
    // Seats 1 to `seats` at the end of a match `best` won.
    void MatchEnds(const TSelfPlayRun& run, int seats, int best);
};

#endif
