/*
 * Maps a game's name to the object whose hooks the runner calls, and holds helpers those objects
 * share. FindSelfPlayGame walks the table and builds a fresh object on each call, owned by the
 * caller.
 */
#include "tools/selfplay_plugin.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "core/randommove.h"
#include "framework/gametypes.h"
#include "framework/qlxrandom.h"
#include "table/glu.h"
#include "tests/support/testgame.h"

namespace {
// The controller's own test game in War's slot, off the card table.
class TTestGameSelfPlay : public TSelfPlayGame {
public:
    void Install(const TSelfPlayOptions&) override { InstallTestGame(gtWar); }
    bool OnTable() const override { return false; }
};

// A name no plug-in knows: the shared flow finds no playable game by it (or plays what the
// controller has registered under it).
class TUnknownSelfPlay : public TSelfPlayGame {
public:
    bool OnTable() const override { return false; }
};

struct TSelfPlayEntry {
    const char* name;
    std::function<std::unique_ptr<TSelfPlayGame>()> make;
};

// A name here is the whole registration of a game. Several entries share one factory and differ
// just in its argument, as "schnapsen" and "66" do.
const TSelfPlayEntry kGames[] = {
    {"canasta", [] { return NewCanastaSelfPlay(); }},
    {"rummy", [] { return NewRummySelfPlay(false); }},
    {"ginrummy", [] { return NewRummySelfPlay(true); }},
    {"schnapsen", [] { return NewSchnapsenSelfPlay(false); }},
    {"66", [] { return NewSchnapsenSelfPlay(true); }},
    {"schafkopf", [] { return NewSchafkopfSelfPlay(); }},
    {"doppelkopf", [] { return NewDoppelkopfSelfPlay(); }},
    {"skat", [] { return NewSkatSelfPlay(); }},
    {"jass", [] { return NewJassSelfPlay(); }},
    {"war", [] { return NewFamilySelfPlay(gtWar); }},
    {"oldmaid", [] { return NewFamilySelfPlay(gtOldMaid); }},
    {"gofish", [] { return NewFamilySelfPlay(gtGoFish); }},
    {"hearts", [] { return NewFamilySelfPlay(gtHearts); }},
    {"crazyeights", [] { return NewMauMauSelfPlay(); }},
    {"schwimmen", [] { return NewSchwimmenSelfPlay(); }},
    {"poker", [] { return NewPokerSelfPlay(); }},
    {"blackjack", [] { return NewBlackjackSelfPlay(false); }},
    {"17und4", [] { return NewBlackjackSelfPlay(true); }},
    {"testgame", [] { return std::unique_ptr<TSelfPlayGame>(new TTestGameSelfPlay()); }},
};
}  // namespace

std::unique_ptr<TSelfPlayGame> FindSelfPlayGame(const std::string& game) {
    for (const TSelfPlayEntry& e : kGames)
        if (game == e.name)
            return e.make();
    // An unknown name gives an object with the base class's hooks instead of null, so the caller
    // needs no null check.
    return std::make_unique<TUnknownSelfPlay>();
}

bool TSelfPlayRun::RandomSeat(int seat) const {
    // The clamp keeps the index inside the array: seat 0 reads seat 1's entry.
    return randomSeat[std::clamp(seat, 1, kMaxSeats)] != 0;
}

// Now and then the random move plays as if seat 1's move time had run out.
void TSelfPlayGame::SeatOneRandomMove() {
    // The draw is made on every call, so it is part of the seeded random sequence.
    RandomAIMove(Random(10) == 0);
}

void InstallOnTable(void (*registerGame)()) {
    InstallTableEngine();
    registerGame();
    InstantFlights = true;
}

void PrintProtocolTail(const std::string& file, size_t n) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
        // At most n lines are held at any time, however long the file is; a file that does not
        // open prints nothing.
        if (lines.size() > n)
            lines.erase(lines.begin());
    }
    for (const std::string& l : lines)
        std::fprintf(stderr, "protocol: %s\n", l.c_str());
}

void TLevelTally::MatchEnds(const TSelfPlayRun& run, int seats, int best) {
    for (int s = 1; s <= seats; ++s) {
        // Figures are added per seat, not per match: with levels 3, 3, 1 and 0 in a match of 10
        // rounds, level 3 gains 2 seat matches and 20 games. Levels outside 0 to 3 are counted at
        // the nearer end.
        const int l = std::clamp(run.seatLevel[s], 0, 3);
        totals[l] += cg.gs.totals[s];
        ++seatMatches[l];
        wins[l] += s == best ? 1 : 0;
        games[l] += run.roundsInMatch;
    }
}
