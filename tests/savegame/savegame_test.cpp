// Saved games of Zurizud: round trips at several points of a hand, the overwrite question, the
// computer player's memory file, refused files that leave the running game as it was, failed
// writes that keep the previous save, and the names a save may have.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/icardai.h"
#include "core/randommove.h"
#include "core/savegame.h"
#include "framework/lebytes.h"
#include "framework/qlxdialogio.h"
#include "tests/zurizud/flowtest.h"

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so the tests check a
// size or non-emptiness before they rely on a comparison.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}
// Opening with truncation means a shorter record leaves no tail of a longer file behind, which the
// cases that cut bytes off depend on.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A computer player with a one-line memory; it remembers what it was asked to do.
struct MemoryAI : TAbstractCardAIImpl {
    MemoryAI() : TAbstractCardAIImpl("MemoryAI", gtCanasta) {}
    void Cleanup() override {}
    // The call is counted before the failure switch is looked at, so a refused save counts too.
    // With failSave set, nothing is written.
    bool SaveState(const std::string& file) override {
        ++saves;
        if (failSave) return false;
        std::ofstream(file) << memory;
        return true;
    }
    // The text is taken over only after the check that it starts with "memory" at position 0.
    // "memory 2" is accepted; "garbage" returns false and leaves the present memory as it was.
    bool LoadState(const std::string& file) override {
        ++loads;
        std::ifstream in(file);
        std::string m;
        std::getline(in, m);
        if (m.rfind("memory", 0) != 0) return false;
        memory = m;
        return true;
    }
    std::string memory = "memory 1";
    bool failSave = false;
    int saves = 0, loads = 0;
};
// Not an owner: it points into the object the factory handed out and is valid only until the
// computer players are cleaned up.
MemoryAI* gAI = nullptr;

// Fixture for one Canasta match with its save folder, table dialog and optional computer player.
// StartMatch and PlayUntil bring the game to a wanted moment, Running takes a byte picture of it,
// and Forget wipes it so that a load has to restore everything.
class SaveGameTest : public FlowTest {
protected:
    SaveGameTest() {
        std::filesystem::create_directories("save");
        // A table dialog with a few elements, so that the dialog file is written and read.
        TShellDialogIds& ids = ShellDialogIds();
        // The id is stored where the program looks for its table dialog; Running reads the dialog
        // back through the same id.
        ids.tableDialog = app.CreateDialog(0, 0, 800, 600, false, "#table", false, 0, "", 1.0f);
        app.CreateElement(ekButton, 10, 10, "Karten", 100, 30, 0, 1.0f);
        app.CreateElement(ekLabel, 10, 50, "Stapel", 100, 30, 0, 1.0f);
        code = GameNames().code[gtCanasta];
    }
    // The dialog ids and the factory slot are reached through references to objects that outlive
    // the fixture. Left set, they would carry this test's dialog and computer player into the next
    // test.
    ~SaveGameTest() override {
        ShellDialogIds() = TShellDialogIds();
        CardAIFactory(gtCanasta) = TCardAIFactory();
        CleanupCardAIs();
        gAI = nullptr;
    }

    // Four seats: seat 1 plays the random move, the others the computer player.
    void StartMatch(uint32_t seed) {
        // Seeding comes before the game is selected and started, so a seed number stands for a
        // repeatable match and the searches over seeds below find the same one on each run.
        SeedRandom(seed);
        SeatCount = 4;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtCanasta, 0, false);
        for (int s = 2; s <= 8; ++s) cg.SetSeatKind(s, skComputer);
        cg.StartGame();
    }
    // Plays until `when` holds at a quiet moment (a move owed, no card in flight) or the round ended.
    bool PlayUntil(const std::function<bool()>& when, int limit = 20000) {
        // The limit counts frames, not moves, so a match that hangs ends in false instead of an
        // endless loop.
        for (int n = 0; n < limit; ++n) {
            const bool quiet = cg.gs.promptState == psAwaiting && FlightsInProgress == 0;
            // The condition is tested before the end of the round is treated as a miss, so a
            // condition that waits for the end itself can still succeed. It is also tested before
            // any move, so one that already holds returns without changing the game.
            if ((quiet || MenuButtonMode == 2) && when()) return true;
            if (MenuButtonMode == 2) return false;
            // Seat 1 has to be moved from here; the other seats answer by themselves as frames go
            // by.
            if (quiet && cg.gs.akspieler == 1) RandomAIMove(false);
            Frame();
        }
        return false;
    }
    std::string File(const std::string& name, int kind) const { return SaveFilePath("save/" + name, code, kind); }
    // The running game as a save would hold it, with the table dialog's record.
    std::vector<uint8_t> Running() {
        auto g = std::make_unique<TSavedGame>();
        CaptureSavedGame(cg, *g);
        // The piles are copied in separately because they are read from the table, not from the
        // controller. They count from 1.
        for (int p = 1; p <= kPileRecords; ++p) CopyPileToRecord(g->piles[p], TablePile(p));
        std::vector<uint8_t> bytes = EncodeGameRecord(*g, nullptr);
        // The dialog's bytes go behind the game's, so a single comparison covers both.
        const std::vector<uint8_t> d = WriteDialogRecord(*app.Dialog(ShellDialogIds().tableDialog));
        bytes.insert(bytes.end(), d.begin(), d.end());
        return bytes;
    }
    // Empties the controller, the meld groups and the table, as a fresh start of the program.
    void Forget() {
        // Reset comes first and the game type is put back last, as LoadGame is handed only a base
        // path and no type.
        cg.Reset();
        k12 = Tk12Container();
        ClearTable();
        cg.gameType = gtCanasta;
    }
    // Searches line by line, so the text must lie within one line of the protocol. Tests that
    // repeat a load empty the protocol first, or an older entry would match.
    bool Logged(const std::string& text) const {
        std::ifstream in(app.protocolFile);
        std::string line;
        while (std::getline(in, line))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    void RegisterMemoryAI() {
        // The raw pointer is taken before ownership passes to the caller with the return value.
        CardAIFactory(gtCanasta).create = [] {
            auto ai = std::make_unique<MemoryAI>();
            gAI = ai.get();
            return ai;
        };
        CreateCardAIs(true);
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_NE(gAI, nullptr);
    }

    std::string code;
};

// A moment of a hand: a label for the failure trace and the condition PlayUntil waits for.
struct Point {
    const char* name;
    std::function<bool()> when;
};

TEST_F(SaveGameTest, SaveLoadAndSaveAgainGiveTheSameFilesAtEveryPointOfAHand) {
    const Point points[] = {
        {"before the draw", [] { return cg.gs.phase == 4 && cg.gs.can.flow.turnCounter >= 1; }},
        {"while melding", [] { return k12.nearCount + k12.farCount > 0; }},
        {"after taking the pile",
         [] {
             for (int s = 1; s <= 4; ++s)
                 if (cg.gs.can.tookPile[s]) return true;
             return false;
         }},
        {"at the end of the round", [] { return MenuButtonMode == 2; }},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        bool reached = false;
        // Not every deal reaches every point, so up to 40 seeds are tried and the first that gets
        // there is used. The point counts as failed only when none does.
        for (uint32_t seed = 1; seed <= 40 && !reached; ++seed) {
            StartMatch(seed);
            reached = PlayUntil(p.when);
        }
        ASSERT_TRUE(reached);
        // SaveGame returns true on failure, so success is asserted as false here and in the other
        // tests.
        ASSERT_FALSE(cg.SaveGame("save/a", "a", true));
        const std::vector<uint8_t> game = ReadBytes(File("a", sfGame));
        const std::vector<uint8_t> dialog = ReadBytes(File("a", sfDialog));
        ASSERT_EQ(game.size(), kGameRecordBytes);
        ASSERT_FALSE(dialog.empty());
        // Bytes and copies are taken before Forget, as the comparisons after the load need values
        // that the wipe cannot touch.
        const std::vector<uint8_t> running = Running();
        const TGameState saved = cg.gs;
        const Tk12Container groups = k12;

        Forget();
        ASSERT_TRUE(cg.LoadGame("save/a"));
        // Either sign of a finished round leads here. The load has moved on to a new round, so a
        // byte comparison with the saved moment cannot hold; round counter and totals must still
        // carry over.
        if (MenuButtonMode == 2 || saved.phase == 5) {
            // A game saved at a round's end goes on with the next round of the same match.
            EXPECT_EQ(cg.gs.roundCounter, saved.roundCounter);
            for (int s = 1; s <= 4; ++s) EXPECT_EQ(cg.gs.totals[s], saved.totals[s]);
            EXPECT_NE(cg.gs.phase, 5);
            continue;
        }
        EXPECT_EQ(Running(), running);
        EXPECT_EQ(cg.gs.akspieler, saved.akspieler);
        EXPECT_EQ(cg.gs.prompt.code, saved.prompt.code);
        EXPECT_EQ(cg.gs.prompt.answerCount, saved.prompt.answerCount);
        EXPECT_EQ(k12.nearCount + k12.farCount, groups.nearCount + groups.farCount);
        // Saving the loaded game under another name must give identical bytes, which catches a
        // field that is written but not restored. It also means that the save's name may not
        // appear in either file.
        ASSERT_FALSE(cg.SaveGame("save/b", "b", true));
        EXPECT_EQ(ReadBytes(File("b", sfGame)), game);
        EXPECT_EQ(ReadBytes(File("b", sfDialog)), dialog);

        // The loaded game plays on to the end of its round.
        cg.SetMenuButtonMode(1);
        cg.StartGame();
        // Equal bytes alone would not show that the game can continue, so it is played until the
        // round ends without error lines.
        EXPECT_TRUE(PlayUntil([] { return MenuButtonMode == 2; }));
        EXPECT_EQ(ErrorLines(), "");
    }
}

TEST_F(SaveGameTest, OverwritingAsksUnlessSilent) {
    StartMatch(2);
    ASSERT_TRUE(PlayUntil([] { return cg.gs.phase == 4; }));
    // No file of that name exists yet, so there is no question even though the save is not silent.
    ASSERT_FALSE(cg.SaveGame("save/a", "a", false));
    ASSERT_EQ(sink.shown.size(), 1u);  // the confirmation
    EXPECT_NE(sink.shown[0].text.find("a"), std::string::npos);
    const std::vector<uint8_t> first = ReadBytes(File("a", sfGame));

    // The changed total makes the next record differ from the file, so equal bytes afterwards
    // prove that nothing was written.
    cg.gs.totals[1] += 50;
    sink.shown.clear();
    sink.answers = {mrNo};
    EXPECT_FALSE(cg.SaveGame("save/a", "a", false));  // declined: no error
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_TRUE(sink.shown[0].yesNo);
    EXPECT_EQ(ReadBytes(File("a", sfGame)), first);

    sink.shown.clear();
    sink.answers = {mrYes};
    EXPECT_FALSE(cg.SaveGame("save/a", "a", false));
    EXPECT_EQ(sink.shown.size(), 2u);  // question and confirmation
    EXPECT_NE(ReadBytes(File("a", sfGame)), first);

    sink.shown.clear();
    cg.gs.totals[1] += 50;
    // Read again after the accepted overwrite: the silent save must replace this version, not the
    // first one.
    const std::vector<uint8_t> second = ReadBytes(File("a", sfGame));
    EXPECT_FALSE(cg.SaveGame("save/a", "a", true));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_NE(ReadBytes(File("a", sfGame)), second);
}

TEST_F(SaveGameTest, TheMemoryFileTravelsOnlyWithARegisteredComputerPlayer) {
    StartMatch(3);
    ASSERT_TRUE(PlayUntil([] { return cg.gs.phase == 4; }));
    // Saved before a computer player is registered, which makes it the save without a memory file
    // that is loaded further down.
    ASSERT_FALSE(cg.SaveGame("save/plain", "plain", true));
    EXPECT_FALSE(std::filesystem::exists(File("plain", sfMemory)));

    RegisterMemoryAI();
    gAI->memory = "memory 7";
    ASSERT_FALSE(cg.SaveGame("save/mem", "mem", true));
    EXPECT_EQ(gAI->saves, 1);
    ASSERT_TRUE(std::filesystem::exists(File("mem", sfMemory)));

    // Overwritten in memory so that "memory 7" can only come back from the file.
    gAI->memory = "memory 0";
    ASSERT_TRUE(cg.LoadGame("save/mem"));
    EXPECT_EQ(gAI->loads, 1);
    EXPECT_EQ(gAI->memory, "memory 7");
    ASSERT_TRUE(cg.LoadGame("save/plain"));  // no memory file: the player is not asked
    EXPECT_EQ(gAI->loads, 1);

    // A memory that cannot be saved fails the save, shows no confirmation and keeps the old files.
    const std::vector<uint8_t> before = ReadBytes(File("mem", sfGame));
    // Changes the game so that a record written in spite of the failed memory would show up as
    // different bytes.
    cg.gs.totals[2] += 10;
    gAI->failSave = true;
    sink.shown.clear();
    EXPECT_TRUE(cg.SaveGame("save/mem", "mem", true));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(ReadBytes(File("mem", sfGame)), before);
    EXPECT_FALSE(std::filesystem::exists(File("mem", sfGame) + ".tmp"));
}

TEST_F(SaveGameTest, DamagedFilesAreRefusedAndLeaveTheRunningGameAsItWas) {
    bool melded = false;
    for (uint32_t seed = 1; seed <= 40 && !melded; ++seed) {
        StartMatch(seed);
        // The edits below need a meld group whose first card they can spoil, and no removal
        // already under way, so that a pending one in a damaged record comes from the edit.
        melded = PlayUntil([] { return k12.nearCount > 0 && cg.gs.removal.flag == 0; });
    }
    ASSERT_TRUE(melded);
    ASSERT_FALSE(cg.SaveGame("save/good", "good", true));
    const std::vector<uint8_t> game = ReadBytes(File("good", sfGame));
    const std::vector<uint8_t> dialog = ReadBytes(File("good", sfDialog));
    // Edits of the decoded game that are sealed again with a valid check value.
    auto decoded = [&](const std::function<void(TSavedGame&)>& edit) {
        auto g = std::make_unique<TSavedGame>();
        EXPECT_TRUE(DecodeGameRecord(game.data(), game.size(), gtCanasta, *g, nullptr));
        edit(*g);
        return EncodeGameRecord(*g, nullptr);
    };
    // Returns a reference into the record, so it can be read or assigned. The value counts cards
    // of the meld pile from 1: slot 1 is karten[0].
    auto firstGroupSlot = [](TSavedGame& g) -> uint16_t& { return g.k12.groups[1].k(1).hi; };

    struct Case {
        const char* name;
        // Gets both files' bytes by reference and may change their length as well as their
        // content.
        std::function<void(std::vector<uint8_t>& game, std::vector<uint8_t>& dialog)> damage;
        bool badMemory = false;
    };
    // The cases that write into the bytes directly leave the check value stale; those going
    // through decoded are sealed again. The seat case uses 5 because the match has four seats.
    const Case cases[] = {
        {"one byte short", [](auto& g, auto&) { g.pop_back(); }},
        {"one byte changed", [](auto& g, auto&) { g[kGameStateBlockOffset + 60000] ^= 0x20; }},
        {"a foreign game type", [](auto& g, auto&) { g[ctlofs::gameType] = gtRomme; }},
        {"a pile count of 167",
         [](auto& g, auto&) { le::PutI32(g.data() + ctlofs::piles + 2 * ctlofs::pileRecordBytes + 4 * kPileSlots, 167); }},
        {"a card index outside its pile",
         [&](auto& g, auto&) {
             // One past the last card: with 12 cards in the meld pile the valid slots are 1 to 12,
             // and the group would point at 13.
             g = decoded([&](TSavedGame& s) { firstGroupSlot(s) = static_cast<uint16_t>(s.piles[kMeldPile].anzahl + 1); });
         }},
        {"a meld group naming a missing card",
         [&](auto& g, auto&) {
             g = decoded([&](TSavedGame& s) {
                 // The index stays within the pile, but the card there is replaced by a default
                 // one, so a range check alone would not notice.
                 s.piles[kMeldPile].karten[firstGroupSlot(s) - 1] = TKarte();
             });
         }},
        {"a pending card outside its pile",
         [&](auto& g, auto&) {
             g = decoded([](TSavedGame& s) {
                 // The last value is one more than the number of cards in pile 1, the nearest
                 // position that is out of range.
                 s.gs.removal = TPendingRemoval{3, 1, static_cast<int16_t>(s.piles[1].anzahl + 1)};
             });
         }},
        {"a seat on turn beyond the seats", [&](auto& g, auto&) { g = decoded([](TSavedGame& s) { s.gs.akspieler = 5; }); }},
        {"an answer count of 9", [&](auto& g, auto&) { g = decoded([](TSavedGame& s) { s.gs.prompt.answerCount = 9; }); }},
        {"a dialog file cut short", [](auto&, auto& d) { d.resize(d.size() / 2); }},
        {"a memory file that fails to load", [](auto&, auto&) {}, true},
    };
    // Registered only after the good save was written, so that save has no memory file and its
    // load at the end does not depend on the player.
    RegisterMemoryAI();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies for each case, so one case's damage does not reach the next.
        std::vector<uint8_t> g = game, d = dialog;
        c.damage(g, d);
        WriteBytes(File("bad", sfGame), g);
        WriteBytes(File("bad", sfDialog), d);
        // A memory file is written in every case, readable except in the last. There it is the
        // only fault, so the refusal must come from LoadState returning false.
        std::ofstream(File("bad", sfMemory)) << (c.badMemory ? "garbage" : "memory 2");
        // Emptied so that the "refused" looked for below belongs to this load.
        std::filesystem::resize_file(app.protocolFile, 0);
        const std::vector<uint8_t> before = Running();
        EXPECT_FALSE(cg.LoadGame("save/bad"));
        EXPECT_TRUE(Logged("refused"));
        EXPECT_EQ(Running(), before);
    }
    // The undamaged files load.
    EXPECT_TRUE(cg.LoadGame("save/good"));
}

TEST_F(SaveGameTest, AFailedWriteKeepsThePreviousSave) {
    StartMatch(4);
    ASSERT_TRUE(PlayUntil([] { return cg.gs.phase == 4; }));
    ASSERT_FALSE(cg.SaveGame("save/keep", "keep", true));
    const std::vector<uint8_t> game = ReadBytes(File("keep", sfGame));
    const std::vector<uint8_t> dialog = ReadBytes(File("keep", sfDialog));
    cg.gs.totals[1] += 100;

    // A folder that cannot be created or written into.
    std::ofstream("notafolder") << "x";
    // An ordinary file holds the name the folder would need, so neither the folder nor a file
    // inside it can be made.
    EXPECT_TRUE(cg.SaveGame("notafolder/keep", "keep", true));
    // The dialog file cannot be written: nothing of the previous save changes.
    std::filesystem::create_directories(File("keep", sfDialog) + ".tmp/x");
    sink.shown.clear();
    sink.answers = {mrYes};
    // A folder with content stands at the dialog file's temporary name, so it cannot be opened for
    // writing. The game file must stay old as well, or the two files would come from different
    // moments.
    EXPECT_TRUE(cg.SaveGame("save/keep", "keep", false));
    EXPECT_EQ(sink.shown.size(), 1u);  // the overwrite question, no confirmation
    EXPECT_EQ(ReadBytes(File("keep", sfGame)), game);
    EXPECT_EQ(ReadBytes(File("keep", sfDialog)), dialog);
    // The game's temporary file has to be gone too, although only the dialog's could not be
    // written.
    EXPECT_FALSE(std::filesystem::exists(File("keep", sfGame) + ".tmp"));
    EXPECT_TRUE(Logged("failed"));
}

TEST(SaveNames, OnlyPlainNamesAreAccepted) {
    // Single-byte umlauts, not UTF-8. The literal is split after \xFC and \xDF because a hex
    // escape takes in all hex digits that follow, and the b and e of the words would count as
    // such.
    const std::string umlauts = "M\xE4nner \xFC" "ber Stra\xDF" "e";
    for (const std::string& ok : {std::string("Mein Spiel"), std::string("runde_2-b"), umlauts,
                                  std::string(24, 'x')})
        EXPECT_TRUE(ValidSaveName(ok)) << ok;
    // 25 characters is one more than the longest name accepted above. A dot is refused in the
    // middle of a name too, not just at its start.
    for (const std::string& bad : {std::string(""), std::string("   "), std::string(".hidden"), std::string(".."),
                                   std::string("../x"), std::string("a/b"), std::string("a\\b"), std::string("/etc"),
                                   std::string("a\tb"), std::string("a\nb"), std::string("a.b"), std::string(25, 'x'),
                                   std::string("x\x01")})
        EXPECT_FALSE(ValidSaveName(bad)) << bad;
}

TEST(GameRecordLayout, EverySectionFitsItsReserve) {
    // Sections lie at fixed places, so one that outgrew its reserve would run into the next.
    // Smaller is fine.
    EXPECT_LE(CommonStateBytes(), gsofs::commonBytes);
    EXPECT_LE(CanastaStateBytes(), gsofs::canastaBytes);
    EXPECT_LE(gsofs::end, kGameStateBlockBytes);
    EXPECT_EQ(kGameRecordBytes, 220532u);
    // The seat count and the step value lie where the record's layout fixes them.
    auto g = std::make_unique<TSavedGame>();
    g->gameType = gtCanasta;
    g->seatCount = 5;
    g->stepValue = -7;
    g->savedPickMode = 1;
    g->random[kRandomStateWords - 1] = 624;
    // Encoded from a record that was filled by hand, without a running game.
    const std::vector<uint8_t> rec = EncodeGameRecord(*g, nullptr);
    ASSERT_EQ(rec.size(), kGameRecordBytes);
    EXPECT_EQ(rec[0], gtCanasta);
    // Plain numbers on purpose: offsets taken from the layout constants would move along with a
    // changed layout and hide that older saves no longer fit.
    EXPECT_EQ(rec[17764], 1);
    EXPECT_EQ(le::GetI32(rec.data() + 17768), 5);
    // A negative step value shows that the sign survives the four little-endian bytes.
    EXPECT_EQ(le::GetI32(rec.data() + 17780), -7);
    EXPECT_EQ(le::GetU32(rec.data() + kGameStateBlockOffset), gsofs::kStamp);
}

}  // namespace
