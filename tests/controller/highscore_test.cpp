// High-score lists: default values, the file and its faults, the entry rule, place words.
#include "core/highscore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/controller.h"
#include "tests/controller/ctlfixture.h"

namespace {

// Runs each test in a temporary program folder with the German texts and zeroed high-score tables,
// so hs.dat is written and read there. The tables live in the global cg, which outlasts a test,
// hence the reset both before and after.
class HighscoreTest : public ControllerTest {
protected:
    HighscoreTest() {
        std::filesystem::create_directories(folder.File("data/local"));
        std::filesystem::create_directories(folder.File("data/settings"));
        for (const char* f : {"fragments.txt", "messages.txt"})
            std::filesystem::copy_file(RepoDataFolder() + "/local/" + f, folder.File(std::string("data/local/") + f));
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.LoadMessages();
        cg.highscores = THighscoreTables();
    }
    ~HighscoreTest() override { cg.highscores = THighscoreTables(); }

    void WriteFile(const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are written before
        // a test calls LoadHighscores. Binary mode keeps line-feed bytes from being translated on
        // Windows.
        std::ofstream(folder.File("data/settings/hs.dat"), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string FileBytes() { return folder.Read("data/settings/hs.dat"); }

    TempProgramFolder folder;
    TQLXApplication app{false};
    RecordingMessageSink sink;
};

TEST_F(HighscoreTest, DefaultScores) {
    // Hearts: 40 and 100 from the interpolation, 3 added to each by the variation.
    EXPECT_EQ(TCG::DefaultHighscore(13, 1, 1), 43);
    EXPECT_EQ(TCG::DefaultHighscore(13, 1, 10), 103);
    // Zurizud's third list: steps of ten, falling from the top.
    int previous = TCG::DefaultHighscore(4, 3, 1);
    EXPECT_EQ(previous % 10, 0);
    for (int p = 2; p <= 10; ++p) {
        const int v = TCG::DefaultHighscore(4, 3, p);
        EXPECT_LT(v, previous) << p;
        previous = v;
    }
}

TEST_F(HighscoreTest, EntriesAreBoundAndTheBlockHasItsSize) {
    // 19 games with 3 lists of 20 places at 112 bytes each make 127680. Games count from 0, lists
    // and places from 1, so game 19, list 0 and place 21 lie just outside.
    EXPECT_EQ(kHighscoreFileBytes, 127680u);
    EXPECT_THROW(cg.highscores.At(19, 1, 1), ERangeError);
    EXPECT_THROW(cg.highscores.At(0, 0, 1), ERangeError);
    EXPECT_THROW(cg.highscores.At(0, 1, 21), ERangeError);
}

TEST_F(HighscoreTest, TheFileIsWrittenWithItsLayoutAndRoundTrips) {
    THighscoreEntry& e = cg.highscores.At(4, 2, 3);
    e = {3, -123456, "J\xFCrgen", 0};
    cg.highscores.At(18, 3, 20).empty = 1;
    cg.SaveHighscores();
    const std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 127680u);
    // Before game 4, list 2, place 3 come 4 * 3 + 1 = 13 lists and 2 places, so 262 entries or
    // 29344 bytes. Inside an entry the score sits at byte 4, little-endian, the name's length at
    // byte 8 and its characters from byte 9.
    const size_t at = ((4 * 3 + 1) * 20 + 2) * 112;
    EXPECT_EQ(static_cast<uint8_t>(bytes[at]), 3);
    EXPECT_EQ(bytes.substr(at + 4, 4), std::string("\xC0\x1D\xFE\xFF", 4));
    EXPECT_EQ(static_cast<uint8_t>(bytes[at + 8]), 6);
    EXPECT_EQ(bytes.substr(at + 9, 6), "J\xFCrgen");
    // The empty flag of the last entry, at its byte 109: 127680 - 112 + 109.
    EXPECT_EQ(static_cast<uint8_t>(bytes[127680 - 3]), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("data/settings/hs.dat.tmp")));

    cg.highscores = THighscoreTables();
    cg.LoadHighscores();
    EXPECT_EQ(cg.highscores.At(4, 2, 3).score, -123456);
    EXPECT_EQ(cg.highscores.At(4, 2, 3).name, "J\xFCrgen");
    EXPECT_EQ(EncodeHighscores(cg.highscores), bytes);
}

TEST_F(HighscoreTest, AMissingFileIsCreatedFromTheTables) {
    cg.LoadHighscores();
    // No defaults here: the fixture zeroed the tables, and the load writes them out as they stand.
    EXPECT_EQ(FileBytes(), std::string(127680, '\0'));
    EXPECT_EQ(cg.highscores.At(0, 1, 1).score, 0);
}

TEST_F(HighscoreTest, AShortOrCorruptFileGivesTheDefaults) {
    std::string bad(127680, '\0');
    // This is the sixth entry's flag; the size is right, so just this value makes the file
    // unacceptable.
    bad[5 * 112 + 109] = 7;  // an empty flag no list writes
    for (const std::string& bytes : {std::string(1000, 'x'), std::string(), bad}) {
        WriteFile(bytes);
        cg.highscores = THighscoreTables();
        cg.LoadHighscores();
        EXPECT_EQ(cg.highscores.At(13, 1, 1).score, 43);
        EXPECT_EQ(cg.highscores.At(13, 1, 1).empty, 0);
        EXPECT_EQ(cg.highscores.At(13, 1, 11).empty, 1);
        EXPECT_EQ(cg.highscores.At(13, 1, 11).name, app.GetFragment("f_highscore_leer"));
        // The file is left for the next save to replace.
        EXPECT_EQ(FileBytes(), bytes);
    }
    const std::string log = folder.Read("proto3.txt");
    EXPECT_NE(log.find("size 1000 instead of 127680"), std::string::npos);
    EXPECT_NE(log.find("empty flag 7"), std::string::npos);
}

TEST_F(HighscoreTest, NameLengthsAboveTheFieldAreCut) {
    std::string bytes(127680, '\0');
    // The length byte claims 255 characters where the field has 100, from byte 9 to 108. Byte 109
    // stays 0, so the empty flag is valid and the load keeps the entry with its name cut.
    bytes[8] = static_cast<char>(255);
    for (int i = 0; i < 100; ++i)
        bytes[9 + i] = 'n';
    WriteFile(bytes);
    cg.LoadHighscores();
    EXPECT_EQ(cg.highscores.At(0, 1, 1).name, std::string(100, 'n'));
    EXPECT_NE(folder.Read("proto3.txt").find("longer than 100"), std::string::npos);
}

TEST_F(HighscoreTest, InsertionMovesTheListDown) {
    cg.ResetHighscores(false);
    cg.seatNames[1] = "Tester";
    cg.highscores.At(16, 2, 15).name = "untouched";
    const int top = cg.highscores.At(16, 2, 1).score;
    const std::string old9 = cg.highscores.At(16, 2, 9).name;
    // One above the best score takes place 1 and the former first moves to 2. The shift ends at
    // place 10, which receives the old ninth, so the marker at 15 stays.
    EXPECT_EQ(InsertHighscore(16, 2, top + 1, false), 1);
    EXPECT_EQ(cg.highscores.At(16, 2, 1).name, "Tester");
    EXPECT_EQ(cg.highscores.At(16, 2, 2).score, top);
    EXPECT_EQ(cg.highscores.At(16, 2, 10).name, old9);
    EXPECT_EQ(cg.highscores.At(16, 2, 15).name, "untouched");
    // InsertHighscore saves by itself; no SaveHighscores call comes before this.
    EXPECT_EQ(FileBytes(), EncodeHighscores(cg.highscores));
    // Nothing below the list, and never a value of 0; in Hearts 0 counts and lower is better.
    EXPECT_EQ(InsertHighscore(16, 2, 0, false), 0);
    EXPECT_EQ(InsertHighscore(13, 1, 0, true), 1);
    EXPECT_EQ(InsertHighscore(13, 1, -1, true), 0);
    EXPECT_EQ(HighscoreCongratulation(1), app.GetFragment("f_dialog_hs_habenplatz") + app.GetFragment("f_1st") +
                                              app.GetFragment("f_dialog_hs_platz"));
}

TEST_F(HighscoreTest, ResettingTheCurrentGameAsksFirst) {
    cg.gameType = gtPoker;
    cg.gs.potLimitFlag = 1;
    // After No a single message has been shown and the tables are still zeroed; Yes adds the
    // second question and the closing message, which makes three.
    sink.answers.push_back(mrNo);
    cg.ResetHighscores(true);
    EXPECT_EQ(cg.highscores.At(8, 2, 1).empty, 0);
    EXPECT_EQ(cg.highscores.At(8, 2, 1).name, "");
    sink.answers.push_back(mrYes);
    cg.ResetHighscores(true);
    EXPECT_EQ(cg.highscores.At(8, 2, 1).name, "Anna");
    // With the pot-limit flag set the reset fills list 2 of game 8; list 1 and game 7 must keep
    // their contents.
    EXPECT_EQ(cg.highscores.At(8, 1, 1).name, "");
    EXPECT_EQ(cg.highscores.At(7, 2, 1).name, "");
    ASSERT_EQ(sink.shown.size(), 3u);
    EXPECT_TRUE(sink.shown[0].yesNo);
    EXPECT_EQ(sink.shown[2].text, app.MessageByNumber(6).text);
}

TEST_F(HighscoreTest, PlaceWords) {
    EXPECT_EQ(TCG::PlaceText(2), app.GetFragment("f_2nd"));
    EXPECT_EQ(TCG::PlaceText(11), "11" + app.GetFragment("f_xth"));
}

}  // namespace
