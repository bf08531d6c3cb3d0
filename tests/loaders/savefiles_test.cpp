// Saved games from a program folder whose path holds letters outside ASCII, and a save whose
// dialog file is damaged: the game loads, the dialogs keep their state.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/savegame.h"
#include "framework/qlxdialogio.h"
#include "tests/zurizud/flowtest.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs a real game beside a table dialog with a single label. The label's text shows whether a
// load touched the dialogs, as the totals show whether it restored the game.
class SaveLoaderTest : public FlowTest {
protected:
    SaveLoaderTest() {
        TShellDialogIds& ids = ShellDialogIds();
        ids.tableDialog = app.CreateDialog(0, 0, 800, 600, false, "#table", false, 0, "", 1.0f);
        label = app.CreateElement(ekLabel, 10, 50, "Stapel", 100, 30, 0, 1.0f);
        code = GameNames().code[gtCanasta];
    }
    // The dialog ids are shared by the whole program; left set, they would still name this
    // fixture's dialog in the next test.
    ~SaveLoaderTest() override { ShellDialogIds() = TShellDialogIds(); }

    // A Zurizud hand of four seats, played by the computer until seat 1 owes its first move.
    void StartAndPlay() {
        // A fixed seed repeats the same random choices in every run.
        SeedRandom(2);
        SeatCount = 4;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtCanasta, 0, false);
        for (int s = 2; s <= 8; ++s)
            cg.SetSeatKind(s, skComputer);
        cg.StartGame();
        for (int n = 0; n < 20000; ++n) {
            // Seat 1 must be the one asked and no flight may be under way, so the tests save at a
            // point of rest. The frame limit turns a game that never gets there into a failure
            // instead of a hang.
            if (cg.gs.promptState == psAwaiting && FlightsInProgress == 0 && cg.gs.phase == 4 && cg.gs.akspieler == 1)
                return;
            Frame();
        }
        FAIL() << "seat 1 never owed a move";
    }
    std::string Protocol() const {
        std::ifstream in(app.protocolFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    int label = 0;
    std::string code;
};

TEST_F(SaveLoaderTest, SavesAndLoadsFromAFolderWithUmlautsInItsPath) {
    StartAndPlay();
    // The folder as the system names it (UTF-8); the save's name is a program text (Windows-1252).
    const std::string saves = fs::current_path().string() + "/J\xc3\xbcrgen M\xc3\xb6ller/save";
    fs::create_directories(saves);
    const std::string base = saves + "/Spiel M\xfcller";
    // SaveGame returns false on success, while LoadGame below returns true.
    ASSERT_FALSE(cg.SaveGame(base, "Spiel", true)) << Protocol();
    // Only the name is converted: its single byte 0xFC becomes 0xC3 0xBC, while the folder,
    // already UTF-8, passes through unchanged.
    const std::string gameFile = saves + "/Spiel M\xc3\xbcller." + code;
    EXPECT_EQ(SaveFilePath(base, code, sfGame), gameFile);
    EXPECT_EQ(ReadBytes(gameFile).size(), kGameRecordBytes);
    EXPECT_TRUE(fs::exists(saves + "/Spiel M\xc3\xbcller._" + code));
    const TGameState saved = cg.gs;
    // Moves the total away from the saved one, so that equality after the load proves it came from
    // the file.
    cg.gs.totals[1] += 70;
    ASSERT_TRUE(cg.LoadGame(base)) << Protocol();
    EXPECT_EQ(cg.gs.totals[1], saved.totals[1]);
    EXPECT_EQ(cg.gs.akspieler, saved.akspieler);
}

TEST_F(SaveLoaderTest, ADamagedDialogFileLoadsTheGameAndKeepsTheDialogsState) {
    StartAndPlay();
    fs::create_directories("save");
    ASSERT_FALSE(cg.SaveGame("save/d", "d", true));
    const std::string dialogFile = SaveFilePath("save/d", code, sfDialog);
    // The intact bytes are kept, and each case damages its own copy of them.
    const std::vector<uint8_t> dialog = ReadBytes(dialogFile);
    ASSERT_FALSE(dialog.empty());
    const TGameState saved = cg.gs;
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"cut short", [](auto& d) { d.resize(d.size() / 2); }},
        {"too long", [](auto& d) { d.push_back(0); }},
        {"an element count out of range",
         [](auto& d) {
             // Low byte first, 0xff and 0x7f give 32767.
             d[39776] = 0xff;
             d[39777] = 0x7f;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> d = dialog;
        c.damage(d);
        WriteBytes(dialogFile, d);
        // Emptied so that the count below covers this load alone, not the save or an earlier case.
        fs::resize_file(app.protocolFile, 0);
        cg.gs.totals[1] = saved.totals[1] + 30;
        // The label read "Stapel" when the game was saved, so a dialog record taken even in part
        // could show here as the old text.
        app.SetElementText(ShellDialogIds().tableDialog, label, 0, "jetzt");
        ASSERT_TRUE(cg.LoadGame("save/d")) << Protocol();
        EXPECT_EQ(cg.gs.totals[1], saved.totals[1]);
        // The table dialog keeps what it showed before the load.
        EXPECT_EQ(app.GetElementText(ShellDialogIds().tableDialog, label), "jetzt");
        // One protocol line names the dialog file.
        const std::string log = Protocol();
        size_t lines = 0;
        // Counts occurrences of the path, so a line naming it twice would count as two.
        for (size_t at = log.find(dialogFile); at != std::string::npos; at = log.find(dialogFile, at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << log;
    }
}

}  // namespace
