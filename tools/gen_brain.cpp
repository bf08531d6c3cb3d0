// Writes data/brain.txt, the poker case memory the program comes with: headless Texas Hold'em
// matches of computer seats (two to six seats, every variant, levels drawn per match) with the
// memory learning in mode 1, which keeps the decisions of every seat that wins a share of a pot.
// The seats decide from a memory of its own that holds one case labelled -10, so that every
// decision from the flop on comes from the fallback rules; that seed case is not written. Matches
// are played from a fixed seed until the memory holds 9,900 cases or more (learning stops short of
// 10,000 by itself), and the file is the memory's one 200,024-byte record.
//
// Usage: gen_brain <output file> [--matches N]  (N: the most matches played, 4000 unless given)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/poker_cases.h"
#include "games/casino/poker_eval.h"
#include "games/casino/pokerki.h"
#include "platform/ticks.h"
#include "table/glu.h"

namespace {

constexpr uint32_t kSeed = 70;
constexpr int kEnough = 9900;

// One match to its end; false when a hand stops making progress.
bool PlayMatch(int seats, int variant, uint32_t& now) {
    static const int32_t kCredit[4] = {100, 200, 400, 800}, kBlind[3] = {2, 4, 10}, kInterval[3] = {5, 7, 10};
    poker::TPokerState& st = poker::PokerSt();
    st = poker::TPokerState();
    st.t.startCredit = kCredit[Random(4)];
    st.t.startBigBlind = kBlind[Random(3)];
    st.t.blindInterval = kInterval[Random(3)];
    SeatCount = seats;
    cg.gs.potLimitFlag = variant == 1;
    cg.gs.splitLimitFlag = variant == 2;
    int level[poker::kMaxSeats + 1] = {3, 3, 3, 3, 3, 3, 3};
    for (int s = 2; s <= seats; ++s)
        level[s] = 1 + Random(3);
    for (int game = 0; game < 2000; ++game) {
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtPoker, game == 0 ? 0 : 1, false);
        cg.StartGame();
        for (int s = 1; s <= seats; ++s) {
            cg.SetSeatKind(s, skComputer);
            cg.gs.setup[s].level = level[s];
        }
        for (long frame = 0; MenuButtonMode != 2; ++frame) {
            if (frame > 200000)
                return false;
            now += 16;
            TFinishedFlight done;
            while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
                cg.RemovePlayedCard(done.fromPile, done.fromIndex);
            cg.AITurn();
            AnimateFrame();
        }
        if (cg.gs.matchOver)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_brain <output file> [--matches N]\n");
        return 2;
    }
    const std::string out = std::filesystem::absolute(argv[1]).string();
    int most = 4000;
    for (int i = 2; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--matches")
            most = std::atoi(argv[i + 1]);
    // The seats' pre-flop chances come from the program's table.
    if (!PreflopTable(ZZ_SOURCE_DIR)) {
        std::fprintf(stderr, "gen_brain: %s/data/pfp.txt cannot be read\n", ZZ_SOURCE_DIR);
        return 1;
    }
    // A program folder of its own, so the protocol log is this run's alone.
    std::string folder = (std::filesystem::temp_directory_path() / "zzbrain-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 2;
    std::filesystem::current_path(folder);
    uint32_t now = 100000;
    plat::SetTickSource([&now] { return now; });
    int status = 0;
    {
        TQLXApplication app(false);
        InstallChipGameAtFullSpeed(poker::Register);
        CtlServices().SeedFromClock = [] {};
        RandSeed(kSeed);

        // The memory the seats consult: one case labelled -10.
        poker::tClusterer seed("seed.txt", false);
        seed.StartLearning();
        poker::TPokerCase c;
        c.situation.Seat = 1;
        c.Action = -10;
        seed.AddPending(c);
        seed.CommitPending(1, true);
        seed.StopLearning();
        poker::PokerAIServices().Nearest = [&seed](const poker::TPokerSituation& s) { return seed.Nearest(s); };

        // The memory that learns, empty at first.
        poker::SetCaseMemory(std::make_unique<poker::tClusterer>(out, false));
        poker::tClusterer& memory = *poker::CaseMemory();
        memory.StartLearning();
        int played = 0;
        for (; played < most && memory.CaseCount() < kEnough; ++played) {
            const int seats = 2 + Random(5);
            if (!PlayMatch(seats, played % 3, now)) {
                std::fprintf(stderr, "gen_brain: match %d makes no progress\n", played + 1);
                status = 1;
                break;
            }
        }
        memory.StopLearning();
        if (status == 0 && !memory.SaveToFile(out))
            status = 1;
        std::printf("gen_brain: %d matches, %d cases, %s\n", played, memory.CaseCount(), out.c_str());
        poker::PokerAIServices() = poker::TPokerAIServices();
        poker::SetCaseMemory(nullptr);
        FreeChipQueue();
    }
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(folder, ec);
    if (status == 0 && std::filesystem::file_size(out, ec) != poker::kCaseFileBytes) {
        std::fprintf(stderr, "gen_brain: %s is not %zu bytes\n", out.c_str(), poker::kCaseFileBytes);
        status = 1;
    }
    return status;
}
