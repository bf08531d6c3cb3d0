// What the main form reads at start-up from files it does not own: a refused high-score file
// survives start and shut-down as its kept copy, and the player's name from the settings store
// reaches the seat whether the settings file is written in Windows-1252 or in UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "platform/encoding.h"
#include "shell/unit1.h"
#include "tests/support/fakes.h"

namespace {

struct StartFiles : ::testing::Test {
    StartFiles() : folder(true) {}
    TempProgramFolder folder;
    RecordingMessageSink sink;
};

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(StartFiles, RefusedHighScoreFileSurvivesAsItsKeptCopy) {
    std::filesystem::create_directories("data/settings");
    // A file of the wrong size, as a damaged copy or one of another version would be.
    std::string scores(kHighscoreFileBytes - 17, '\0');
    for (size_t i = 0; i < scores.size(); ++i)
        scores[i] = static_cast<char>(i * 7);
    std::ofstream("data/settings/hs.dat", std::ios::binary) << scores;
    {
        Tglapp app(false);
        app.Raise(evStartup, 0);
        app.Destroy();
    }
    EXPECT_EQ(Bytes("data/settings/hs.dat.bad"), scores);
    EXPECT_EQ(std::filesystem::file_size("data/settings/hs.dat"), kHighscoreFileBytes);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_NE(sink.shown[0].text.find("data/settings/hs.dat.bad"), std::string::npos) << sink.shown[0].text;
    EXPECT_NE(folder.Read("proto3.txt").find("hs.dat refused"), std::string::npos);
    // The next start finds the default lists it wrote and says nothing more.
    {
        Tglapp app(false);
        app.Raise(evStartup, 0);
        app.Destroy();
    }
    EXPECT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(Bytes("data/settings/hs.dat.bad"), scores);
    EXPECT_FALSE(std::filesystem::exists("data/settings/hs.dat.bad2"));
}

TEST_F(StartFiles, NameFromTheSettingsFileReachesTheSeat) {
    const struct {
        const char* what;
        std::string stored;  // the bytes of the value in the settings file
        std::string seat;    // Windows-1252; empty: the name is refused
    } cases[] = {
        {"plain", "Juergen", "Juergen"},
        {"Windows-1252", "J\xfcrgen", plat::W1252("Jürgen")},
        {"UTF-8", "J\xc3\xbcrgen", plat::W1252("Jürgen")},
        {"UTF-8 without a Windows-1252 form", "J\xc5\x81rgen", ""},
    };
    for (const auto& c : cases) {
        std::ofstream(folder.File("settings.txt"), std::ios::binary)
            << "[SOFTWARE\\Olmira\\Zurizud]\nUsername=" << c.stored << "\n";
        cg.seatNames[1].clear();
        Tglapp app(false);
        app.Raise(evReadUserName, evReadUserName);
        app.Raise(evStartup, 0);
        const TGameDialogIds& zurizud = GameDialogs(gtCanasta);
        if (c.seat.empty()) {
            EXPECT_EQ(app.userName, "") << c.what;
            EXPECT_NE(folder.Read("proto3.txt").find("Username holds characters without a Windows-1252 form"),
                      std::string::npos)
                << c.what;
        } else {
            EXPECT_EQ(cg.seatNames[1], c.seat) << c.what;
            EXPECT_EQ(app.GetElementText(zurizud.optionsDialog, zurizud.nameField), c.seat) << c.what;
        }
        app.Destroy();
    }
}

}  // namespace
