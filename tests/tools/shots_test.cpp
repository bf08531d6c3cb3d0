// playshot and helpshot as a maintainer runs them: each run on a program folder of its own (the data
// shared, the settings and saves its own), offscreen; the exit code, what the tool prints and the
// pictures it writes are what the maintainer looks at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TRun {
    int code = -1;
    std::string output;  // stdout and stderr together
};

// A program folder of its own under the test's working folder.
fs::path ProgramFolder(const std::string& name) {
    const fs::path to = fs::absolute("shots_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(to);
    fs::create_directories(to / "data");
    fs::create_directories(to / "save");
    for (const auto& e : fs::directory_iterator(ZZ_DATA_DIR)) {
        const std::string n = e.path().filename().string();
        if (n == "settings" || n == "quellux")
            fs::copy(e.path(), to / "data" / n, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(e.path(), to / "data" / n);
    }
    return to;
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The tool on the folder, its pictures in <folder>/shots.
TRun RunTool(const std::string& tool, const fs::path& folder, const std::vector<std::string>& args) {
    std::string command = "ZURIZUD_SETTINGS=" + Quoted((folder / "settings.txt").string()) + " " + Quoted(tool) + " " +
                          Quoted(folder.string()) + " " + Quoted((folder / "shots").string());
    for (const std::string& a : args)
        command += " " + Quoted(a);
    command += " 2>&1";
    TRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool Has(const TRun& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

// The chapters of a help file the player can open from its contents: those without "!" marks.
int OrdinaryChapters(const std::string& name) {
    std::ifstream in(fs::path(ZZ_DATA_DIR) / "help" / (name + ".txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> tokens;
    std::string token;
    for (char c : text.str()) {
        if (c == '#') {
            tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    tokens.push_back(token);
    int n = 0;
    for (size_t i = 1; i < tokens.size(); i += 3)
        if (!tokens[i].empty() && tokens[i][0] != '!')
            ++n;
    return n;
}

// --- helpshot ------------------------------------------------------------------------------------

struct TSearchCase {
    const char* word;  // typed into the search field (UTF-8 on the command line)
    const char* hits;  // the line the tool prints for it
};

class HelpshotSearch : public ::testing::TestWithParam<TSearchCase> {};

// Each search leaves the run going: the one after it (no hits) still runs, and the run ends well.
// The umlaut arrives as the player's keyboard types it, so "Könige" finds Jass's one chapter of it.
TEST_P(HelpshotSearch, EverySearchLeavesTheRunGoing) {
    const TSearchCase c = GetParam();
    const fs::path folder = ProgramFolder(std::string("search") + std::to_string(c.hits[0] == '1'));
    const TRun run =
        RunTool(ZZ_HELPSHOT, folder, {"--game", "jass", "--lesson", "0", "--help", c.word, "--size", "480x270"});
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(Has(run, std::string("search \"") + c.word + "\": " + c.hits)) << run.output;
    EXPECT_TRUE(Has(run, "search \"Xylophon\": 0 hits")) << run.output;
    EXPECT_FALSE(Has(run, "is not shown")) << run.output;
    EXPECT_TRUE(fs::exists(folder / "shots" / "help_nohits.png"));
}

INSTANTIATE_TEST_SUITE_P(Hits, HelpshotSearch,
                         ::testing::Values(TSearchCase{"Könige", "1 hits"}, TSearchCase{"Trumpf", "7 hits"}),
                         [](const auto& info) { return std::string(info.param.hits[0] == '1' ? "One" : "Many"); });

struct TNameCase {
    const char* name;
    int code;
    const char* line;  // what the tool prints
};

class HelpshotGame : public ::testing::TestWithParam<TNameCase> {};

// The named game's help is the one walked; a name no game has is refused by name.
TEST_P(HelpshotGame, WalksTheNamedGameOrRefusesIt) {
    const TNameCase c = GetParam();
    const fs::path folder = ProgramFolder(std::string("game_") + c.name);
    const TRun run =
        RunTool(ZZ_HELPSHOT, folder, {"--game", c.name, "--lesson", "0", "--help", "Blind", "--size", "480x270"});
    EXPECT_EQ(run.code, c.code) << run.output;
    EXPECT_TRUE(Has(run, c.line)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Names, HelpshotGame,
                         ::testing::Values(TNameCase{"nlpoker", 0, "help \"nlpoker\""},
                                           TNameCase{"slpoker", 0, "help \"slpoker\""},
                                           TNameCase{"nosuch", 2, "no game is named \"nosuch\""}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- playshot ------------------------------------------------------------------------------------

struct TRefusal {
    const char* label;
    std::vector<std::string> args;
    const char* named;  // the switch or game the refusal names
};

class PlayshotRefuses : public ::testing::TestWithParam<TRefusal> {};

// What the tool cannot do is refused before it starts, naming what it refuses. One frame is allowed,
// so that a run that went ahead ends at once with another code; the case's switches come last, so
// that one may lack its value.
TEST_P(PlayshotRefuses, WhatItCannotDo) {
    const TRefusal c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--max-frames", "1", "--size", "480x270"});
    const TRun run = RunTool(ZZ_PLAYSHOT, ProgramFolder(std::string("refuse_") + c.label), args);
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_TRUE(Has(run, c.named)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, PlayshotRefuses,
    ::testing::Values(TRefusal{"UnknownSwitch", {"--frobnicate", "1"}, "--frobnicate"},
                      TRefusal{"UnknownGame", {"--edition", "18", "--game", "nosuch"}, "nosuch"},
                      TRefusal{"VariantOfJass", {"--edition", "18", "--game", "jass", "--variant", "pl"}, "--variant"},
                      TRefusal{"SeatsOfHearts", {"--edition", "18", "--game", "hearts", "--seats", "3"}, "--seats"},
                      TRefusal{"PileOfWar", {"--edition", "18", "--game", "war", "--take-pile", "0"}, "--take-pile"},
                      TRefusal{"JassInZurizudsEdition", {"--game", "jass"}, "jass"},
                      TRefusal{"SaveOrLoad", {"--save-load", "both"}, "--save-load"},
                      TRefusal{"NoValue", {"--seed"}, "--seed"}),
    [](const auto& info) { return std::string(info.param.label); });

// Every options page (Zurizud's three) and every chapter of the help the player can open is
// pictured before the game starts; the frames end the run once the game is under way.
TEST(PlayshotPictures, EveryOptionsPageAndHelpChapter) {
    const fs::path folder = ProgramFolder("pictures");
    const TRun run =
        RunTool(ZZ_PLAYSHOT, folder, {"--quick", "1", "--speed", "6", "--size", "480x270", "--max-frames", "3000"});
    const int chapters = OrdinaryChapters("canasta");
    ASSERT_GT(chapters, 1);
    EXPECT_TRUE(Has(run, "2 further options pages, " + std::to_string(chapters) + " help chapters pictured"))
        << run.output;
    for (const char* p : {"options", "options2", "options3", "help", "help1", "deal"})
        EXPECT_TRUE(fs::exists(folder / "shots" / (std::string(p) + ".png"))) << p;
    EXPECT_TRUE(fs::exists(folder / "shots" / ("help" + std::to_string(chapters) + ".png")));
}

// A game saved in the collection is loaded and played to its end, where the collection shows its
// main menu; the game's button leads on to its high scores.
TEST(PlayshotSaveLoad, TheLoadedGameReachesItsEnd) {
    const fs::path folder = ProgramFolder("saveload");
    const std::vector<std::string> args = {"--edition", "18", "--game",  "war", "--rounds", "1",
                                           "--quick",   "1",  "--speed", "6",   "--size",   "480x270"};
    std::vector<std::string> save = args, load = args;
    save.insert(save.end(), {"--save-load", "save"});
    load.insert(load.end(), {"--save-load", "load"});
    const TRun saved = RunTool(ZZ_PLAYSHOT, folder, save);
    ASSERT_EQ(saved.code, 0) << saved.output;
    const TRun loaded = RunTool(ZZ_PLAYSHOT, folder, load);
    EXPECT_EQ(loaded.code, 0) << loaded.output;
    for (const char* p : {"loaded", "end", "highscore"})
        EXPECT_TRUE(fs::exists(folder / "shots" / (std::string(p) + ".png"))) << p;
}

// Loading with no saved game in the folder ends the run as a failure, saying why, at once.
TEST(PlayshotSaveLoad, LoadingWithNothingSavedFails) {
    const TRun run = RunTool(ZZ_PLAYSHOT, ProgramFolder("nothingsaved"),
                             {"--edition", "18", "--game", "war", "--quick", "1", "--size", "480x270", "--save-load",
                              "load", "--max-frames", "3000"});
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_TRUE(Has(run, "the load dialog lists no saved game")) << run.output;
}

}  // namespace
