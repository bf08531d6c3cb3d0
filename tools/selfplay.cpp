// Self-play runner: plays rounds or matches of one game type with a computer player on every
// seat, headless, with instant card flights, a fake clock and a fixed seed. It fails when a
// logic-error line reaches the protocol log, a card is lost or duplicated, or the game stops
// making progress.
//
//   selfplay --game <internal name> [--matches N] [--rounds N] [--seed S] [--seats N]
//            [--frame-cap F]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "platform/ticks.h"
#include "tests/support/testgame.h"

namespace {
struct TOptions {
    std::string game;
    int matches = 0;
    int rounds = 0;
    uint32_t seed = 1;
    int seats = 4;
    long frameCap = 200000;  // frames one round may take
};

int Usage() {
    std::fprintf(stderr,
                 "usage: selfplay --game <internal name> [--matches N] [--rounds N] [--seed S] [--seats N] "
                 "[--frame-cap F]\n");
    return 2;
}

int CardsOnTable() {
    int n = 0;
    for (int p = 1; p <= kPileRecords; ++p) {
        const TSpieler& pile = TablePile(p);
        for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i)
            if (pile.slot(i).karte.rank != 0) ++n;
    }
    return n;
}

void AllSeatsComputer() {
    for (int s = 1; s <= 8; ++s) cg.SetSeatKind(s, skComputer);
}

int CountLogicErrors(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.find("Logikfehler") != std::string::npos) {
            std::fprintf(stderr, "protocol: %s\n", line.c_str());
            ++n;
        }
    return n;
}
}  // namespace

int main(int argc, char** argv) {
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        if (a == "--game")
            o.game = v;
        else if (a == "--matches")
            o.matches = std::atoi(v.c_str());
        else if (a == "--rounds")
            o.rounds = std::atoi(v.c_str());
        else if (a == "--seed")
            o.seed = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--seats")
            o.seats = std::atoi(v.c_str());
        else if (a == "--frame-cap")
            o.frameCap = std::atol(v.c_str());
        else
            return Usage();
    }
    if (o.game.empty() || (o.matches <= 0 && o.rounds <= 0) || o.seats < 1 || o.seats > kMaxSeats) return Usage();

    // A program folder of its own, so the protocol log is this run's alone.
    std::string folder = (std::filesystem::temp_directory_path() / "zzselfplay-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 2;
    std::filesystem::current_path(folder);

    uint32_t now = 100000;
    plat::SetTickSource([&now] { return now; });
    int status = 0;
    {
        TQLXApplication app(false);
        if (o.game == "testgame") InstallTestGame(gtWar);
        const int type = GameTypeByInternalName(o.game);
        if (type < 0 || !GameEntries(PlayedAsType(type)).FrameStep) {
            std::fprintf(stderr, "selfplay: no playable game \"%s\"\n", o.game.c_str());
            status = 2;
        } else {
            RandSeed(o.seed);
            CtlServices().SeedFromClock = [] {};
            SeatCount = o.seats;
            int roundsPlayed = 0, matchesPlayed = 0;
            bool newMatch = true;
            while (status == 0 && !((o.rounds > 0 && roundsPlayed >= o.rounds) ||
                                    (o.matches > 0 && matchesPlayed >= o.matches))) {
                cg.gs.matchOver = 0;
                MenuButtonMode = 1;
                cg.SelectGame(type, newMatch ? 0 : 1, false);
                AllSeatsComputer();
                if (newMatch) {
                    cg.StartGame();
                    AllSeatsComputer();
                }
                const int cards = CardsOnTable();
                long frames = 0;
                while (MenuButtonMode != 2) {
                    now += 16;
                    cg.AITurn();
                    // Card flights end at once.
                    if (cg.gs.removal.flag == 3) cg.RemovePlayedCard(cg.gs.removal.pile, cg.gs.removal.card);
                    if (CardsOnTable() != cards) {
                        std::fprintf(stderr, "selfplay: round %d: %d cards on the table, %d dealt\n", roundsPlayed + 1,
                                     CardsOnTable(), cards);
                        status = 1;
                        break;
                    }
                    if (++frames > o.frameCap) {
                        std::fprintf(stderr, "selfplay: round %d made no progress within %ld frames\n",
                                     roundsPlayed + 1, o.frameCap);
                        status = 1;
                        break;
                    }
                }
                if (status) break;
                ++roundsPlayed;
                newMatch = cg.gs.matchOver != 0;
                if (newMatch) ++matchesPlayed;
            }
            const int errors = CountLogicErrors(app.protocolFile);
            if (errors > 0 && status == 0) status = 1;
            std::printf("selfplay: %s, %d rounds, %d matches, seed %u, %d logic errors: %s\n", o.game.c_str(),
                        roundsPlayed, matchesPlayed, o.seed, errors, status == 0 ? "ok" : "FAILED");
        }
    }
    plat::SetTickSource(nullptr);
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(folder, ec);
    return status;
}
