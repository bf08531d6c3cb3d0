// The lesson snapshots: plays every lesson of Zurizud, Rommé, Gin Rummy, Schnapsen,
// Sechsundsechzig, War, Old Maid, Go Fish, Hearts, Mau-Mau, Schwimmen, Jass, Schafkopf, Doppelkopf,
// Blackjack, 17 und 4, Skat and Texas Hold'em headless in the program and saves the table where a
// lesson loads a snapshot and at every text a step back returns to.
// Usage: tutsnap <data folder> <output folder> [--trace] [--only <internal game name>]. It runs
// in a folder of its own under /tmp, with the data folder linked in, and writes only into the
// output folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/tutorial.h"
#include "framework/qlxmessages.h"
#include "framework/qlxrandom.h"
#include "games/games.h"
#include "platform/ticks.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tools/lessondriver.h"

namespace fs = std::filesystem;

namespace {

// Message boxes are answered at once.
class QuietSink : public TQLXMessageSink {
public:
    int Show(const std::string&, const std::string&, bool yesNo) override { return yesNo ? 6 : 1; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tutsnap <data folder> <output folder> [--trace] [--only <game>]\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    const fs::path out = fs::absolute(argv[2]);
    // --trace prints the walk; --only <internal name> walks that game's lessons alone.
    bool trace = false;
    std::string only;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--trace")
            trace = true;
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
    }
    std::string tmpl = (fs::temp_directory_path() / "tutsnap-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        return 1;
    const fs::path work = tmpl;
    fs::create_directory(work / "data");
    for (const auto& e : fs::directory_iterator(data)) {
        const fs::path name = e.path().filename();
        if (name == "settings") {
            // The presets only: the lessons are made with the factory options, whatever a
            // player's saved dialog states say.
            fs::create_directory(work / "data" / name);
            for (const auto& f : fs::directory_iterator(e.path()))
                if (f.path().filename().string().find("_def") != std::string::npos)
                    fs::copy(f.path(), work / "data" / name / f.path().filename());
        } else if (name == "quellux") {
            fs::copy(e.path(), work / "data" / name, fs::copy_options::recursive);
        } else {
            fs::create_directory_symlink(e.path(), work / "data" / name);
        }
    }
    fs::create_directories(out);
    fs::current_path(work);

    uint32_t now = 100000;
    plat::SetTickSource([&now] { return now; });
    QuietSink sink;
    SetMessageSink(&sink);
    int failures = 0;
    {
        Tglapp app(false, 18);
        StartLessonForm(app);
        InstallTableEngine();
        RegisterGames();
        CtlServices().SeedFromClock = [] {};
        // Which game wrote each snapshot: two games must never share one name.
        std::map<std::string, int> writers;
        std::vector<int> games = {int(gtCanasta), int(gtRomme), int(gtGinRummy), int(gtSchnapsen),
                                  int(gtSechsundsechzig), int(gtWar), int(gtOldMaid),
                                  int(gtGoFish), int(gtHearts), int(gtMauMau), int(gtSchwimmen), int(gtJass),
                                  int(gtSchafkopf), int(gtDoppelkopf), int(gtBlackjack), int(gtSiebzehnUndVier),
                                  int(gtSkat), int(gtPoker)};
        for (int game : games) {
            // Texas Hold'em is named by its variant (nlpoker): its lessons play No Limit.
            if (game == gtPoker)
                SelectMenuGame(app, game, 0);
            if (!only.empty() && GameNames().internal[game] != only)
                continue;
            for (int lesson = 1; lesson <= 5; ++lesson) {
                cg.gameType = static_cast<uint8_t>(game);
                if (!TutorialLoadLessons(GameNames().internal[game] + "t.txt")) {
                    ++failures;
                    break;
                }
                static const char* const kNames[] = {"I.", "II.", "III.", "IV.", "V."};
                if (TutorialFindSection(kNames[lesson - 1]) == 0)
                    break;
                RandSeed(1000 + 10 * game + lesson);
                std::printf("%s lesson %d\n", GameNames().internal[game].c_str(), lesson);
                const TLessonWalkResult r = WalkLesson(
                    app, game, lesson, out.string(), [&now] { now += 20; }, trace);
                for (const std::string& p : r.problems)
                    std::printf("  problem: %s\n", p.c_str());
                if (!r.ended)
                    std::printf("  the lesson did not end\n");
                failures += static_cast<int>(r.problems.size()) + (r.ended ? 0 : 1);
                for (const std::string& name : r.snapshots) {
                    auto [at, fresh] = writers.emplace(name, game);
                    if (!fresh && at->second != game) {
                        std::printf("  refused: %s is a snapshot of two games\n", name.c_str());
                        ++failures;
                    }
                }
            }
        }
        std::printf("%zu snapshots\n", writers.size());
    }
    SetMessageSink(nullptr);
    plat::SetTickSource(nullptr);
    if (trace) {
        // The protocol log of the walks: refused moves and logic errors say why a lesson went astray.
        std::ifstream log(work / "proto3.txt", std::ios::binary);
        for (std::string line; std::getline(log, line);)
            std::printf("log: %s\n", line.c_str());
    }
    fs::current_path(data.parent_path());
    fs::remove_all(work);
    return failures == 0 ? 0 : 1;
}
