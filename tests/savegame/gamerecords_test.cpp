// Every built game's own record in its section of a saved game: written and read back whole, a
// damaged section refused with nothing changed, and saves written before the sections existed
// still load.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/icardai.h"
#include "core/savegame.h"
#include "framework/lebytes.h"
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "games/family/maumau.h"
#include "games/family/oldmaid.h"
#include "games/family/schwimmen.h"
#include "games/family/war.h"
#include "games/games.h"
#include "games/trick/jass.h"
#include "games/trick/schafkopf.h"
#include "games/trick/schnapsen.h"
#include "tests/support/fakes.h"

namespace {

// One game: puts a record with values away from the defaults into the game, empties it again,
// and gives the record's bytes as they stand now.
struct RecordCase {
    // Becomes part of the test's name in gtest, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    int type;
    // Must change at least one stored value, because the round trip requires the cleared bytes to
    // differ from the filled ones.
    std::function<void()> fill;
    // Runs for every game before and after each test, since the records are global state that
    // would otherwise carry over.
    std::function<void()> clear;
    // Encodes the live state, so comparing two results compares the whole record without naming
    // its fields.
    std::function<std::vector<uint8_t>()> bytes;
};

// Fills from index 0 and counts anz up with each card, so two listed cards leave anz at 2.
THand HandOf(std::initializer_list<TKarte> cards) {
    THand h;
    for (const TKarte& k : cards) h.cards[h.anz++] = k;
    return h;
}

std::vector<uint8_t> Entries(int type) { return GameEntries(type).SaveRecord(); }

// Built once, on the first call. The lambdas touch a game only when a test calls them, so the list
// can be made before RegisterGames has run. A case added here takes part in both parameterised
// tests.
const std::vector<RecordCase>& Cases() {
    static const std::vector<RecordCase> cases = {
        {"Romme", gtRomme,
         [] {
             TRommeState& s = cg.gs.romme;
             s.options.decks = 2;
             s.options.oklahomaGin = 1;
             s.knocker = 2;
             s.takenDiscard = TKarte{rkQueen, suHearts, 4};
             s.turnStartHand = HandOf({{rkAce, suClubs, 0}, {rkJoker, 0, 0}});
             s.deadwoodCache[3] = 17;
             s.reserved[2][5] = 1;
             s.jokerStats[3] = 4;
         },
         [] { cg.gs.romme = TRommeState(); }, [] { return EncodeRommeState(cg.gs.romme); }},
        {"Schnapsen", gtSchnapsen,
         [] {
             SchnapsenState& s = SchnapsenSt();
             s.bummerlLimit = 3;
             s.total[0] = 33;
             s.total[1] = 41;
             s.trumpSuit = suSpades;
             s.variant = 1;
             s.closer = 2;
         },
         [] { SchnapsenSt() = SchnapsenState(); }, [] { return Entries(gtSchnapsen); }},
        {"Schafkopf", gtSchafkopf,
         [] {
             SchafkopfState& s = SchafkopfSt();
             s.options.startSeat = 3;
             s.current.type = skgFarbsolo;
             s.current.suit = 2;
             s.current.caption = "!Farbsolo";
             s.kontraLevel = 1;
             s.trick = HandOf({{rkAce, 2, 1}, {rkTen, 2, 2}});
             s.trickPos = 3;
             s.views[1].known[0] = skpDeclarer;
             s.wait = 4;
         },
         [] { SchafkopfSt() = SchafkopfState(); }, [] { return Entries(gtSchafkopf); }},
        {"Jass", gtJass,
         [] {
             JassState& s = JassSt();
             s.options.deals = 12;
             s.options.bookingOrder = 2;
             s.trumpType = 18;
             s.trick = HandOf({{rkAce, 2, 3}, {rkSix, 2, 4}});
             s.trickPos = 3;
             s.weisValue[2] = 50;
             s.stoeck[4][1] = 1;
             s.trickPts[3] = 61;
         },
         [] { JassSt() = JassState(); }, [] { return Entries(gtJass); }},
        {"War", gtWar,
         [] {
             TWarState& s = WarSt();
             s.wars[1] = 2;
             s.warsLimit = 3;
             s.visible[0][0] = 0;
             s.visible[14][7] = 1;
             s.turned[1][3] = 1;
             s.leader = 2;
             s.comparisons = 40;
         },
         [] { WarSt() = TWarState(); }, [] { return Entries(gtWar); }},
        {"OldMaid", gtOldMaid,
         [] {
             TOldMaidState& s = OldMaidSt();
             s.pairRank = rkFive;
             s.pairHand = HandOf({{rkFive, suClubs, 3}, {rkFive, suSpades, 7}});
             s.passCounter = 2;
             s.oldMaidCard = 2;
         },
         [] { OldMaidSt() = TOldMaidState(); }, [] { return Entries(gtOldMaid); }},
        {"GoFish", gtGoFish,
         [] {
             TGoFishState& s = GoFishSt();
             s.askedRank = rkSeven;
             s.askedSeat = 3;
             s.bookHand = HandOf({{rkSeven, suClubs, 1}, {rkSeven, suHearts, 2}});
             s.lastPrompt = kGoFishPromptAsk;
             s.opt.roundLimit = 5;
         },
         [] { GoFishSt() = TGoFishState(); }, [] { return Entries(gtGoFish); }},
        {"Hearts", gtHearts,
         [] {
             THeartsState& s = HeartsSt();
             s.herzstich = HandOf({{rkTwo, suClubs, 1}, {rkKing, suClubs, 2}, {rkQueen, suSpades, 3}});
             s.herzstichpos = 4;
             s.stichzahl = 4;
             s.schieberichtung = 2;
             s.herzgebrochen = 1;
             s.passHint = "Noch 2 Karten";
         },
         [] { HeartsSt() = THeartsState(); }, [] { return Entries(gtHearts); }},
        {"MauMau", gtMauMau,
         [] {
             TMauMauState& s = MauMauSt();
             s.offenekarte = TKarte{rkSeven, suDiamonds, 0};
             s.wunschfarbe = 3;
             s.strafzaehler = 2;
             s.mausagt[2] = 1;
             s.sonderkarten[3] = rkNine;
             s.zugzaehler = 77;
         },
         [] { MauMauSt() = TMauMauState(); }, [] { return Entries(gtMauMau); }},
        {"Schwimmen", gtSchwimmen,
         [] {
             TSchwimmenState& s = SchwimmenSt();
             s.plans[2][3] = 17;
             s.knocked = 1;
             s.knocker = 3;
             s.takePos = 2;
             s.resultText = std::string(300, 'x');  // longer than a short text field
         },
         [] { SchwimmenSt() = TSchwimmenState(); }, [] { return Entries(gtSchwimmen); }},
    };
    return cases;
}

// Runs each test once per case. Record produces the bytes of a save, Section finds the game's part
// in them, and Reseal makes the checksum fit again after a test has changed something.
class GameRecordTest : public ::testing::TestWithParam<RecordCase> {
protected:
    void SetUp() override {
        RegisterGames();
        cg.Reset();
        for (const RecordCase& c : Cases()) c.clear();
        // Record captures the save from cg, so the controller needs its game type before a test
        // starts.
        cg.gameType = static_cast<uint8_t>(GetParam().type);
        cg.seatCount = 2;
    }
    void TearDown() override {
        for (const RecordCase& c : Cases()) c.clear();
        cg.Reset();
    }
    // The whole game record of the running game.
    std::vector<uint8_t> Record() {
        auto g = std::make_unique<TSavedGame>();
        CaptureSavedGame(cg, *g);
        std::string why;
        std::vector<uint8_t> rec = EncodeGameRecord(*g, &why);
        // An EXPECT because gtest's ASSERT macros work only in functions that return void.
        EXPECT_EQ(rec.size(), kGameRecordBytes) << why;
        return rec;
    }
    // The section starts with a 4-byte size, and the game's record follows at + 4. The pointer
    // goes into rec itself and is valid only as long as that vector keeps its storage.
    static uint8_t* Section(std::vector<uint8_t>& rec) {
        return rec.data() + kGameStateBlockOffset + gsofs::GameSection(GetParam().type);
    }
    // The checksum covers the whole block including its own field, so the field must be zero while
    // the sum is taken. Without this step a damaged record would be refused for its checksum, and
    // the check of the section would not be tested.
    static void Reseal(std::vector<uint8_t>& rec) {
        uint8_t* gs = rec.data() + kGameStateBlockOffset;
        le::PutU32(gs + gsofs::check, 0);
        le::PutU32(gs + gsofs::check, Crc32(gs, kGameStateBlockBytes));
    }
};

TEST_P(GameRecordTest, TheRecordComesBackWholeFromASave) {
    const RecordCase& c = GetParam();
    c.fill();
    const std::vector<uint8_t> filled = c.bytes();
    std::vector<uint8_t> rec = Record();
    // The size in front counts the record's bytes alone, without its own four.
    EXPECT_EQ(le::GetU32(Section(rec)), filled.size());
    c.clear();
    // If clearing left the bytes as they were, the final comparison would prove nothing.
    ASSERT_NE(c.bytes(), filled);

    auto out = std::make_unique<TSavedGame>();
    std::string why;
    ASSERT_TRUE(DecodeGameRecord(rec.data(), rec.size(), c.type, *out, &why)) << why;
    // Rommé comes back decoded inside out->gs and is copied over. The other games come back as raw
    // bytes in out->record, which only LoadRecord turns into state.
    if (c.type == gtRomme) {
        cg.gs.romme = out->gs.romme;
    } else {
        EXPECT_EQ(out->record, filled);
        ASSERT_TRUE(GameEntries(c.type).LoadRecord(out->record, true, why)) << why;
    }
    EXPECT_EQ(c.bytes(), filled);
}

// A section whose size or values the game cannot hold refuses the whole record, and the check
// leaves the running record as it is.
TEST_P(GameRecordTest, ADamagedSectionIsRefusedAndChangesNothing) {
    const RecordCase& c = GetParam();
    c.fill();
    const std::vector<uint8_t> filled = c.bytes();
    // Encoded once; each damage works on a copy, so the damages never add up.
    const std::vector<uint8_t> good = Record();
    struct Damage {
        const char* what;
        std::function<void(uint8_t* section, uint32_t size)> apply;
    };
    // Three entries falsify the size at s, the last one the first value at s + 4. The size word
    // takes 4 bytes of the reserve, so a record may have at most gameBytes - 4, and a size of
    // gameBytes is 4 too many.
    const Damage damages[] = {
        {"one byte short", [](uint8_t* s, uint32_t n) { le::PutU32(s, n - 1); }},
        {"one byte long", [](uint8_t* s, uint32_t n) { le::PutU32(s, n + 1); }},
        {"beyond its reserve", [](uint8_t* s, uint32_t) { le::PutU32(s, gsofs::gameBytes); }},
        // The first word of every record is a bounded setting or count.
        {"first value out of range", [](uint8_t* s, uint32_t) { le::PutI32(s + 4, INT32_MAX); }},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> rec = good;
        uint8_t* section = Section(rec);
        const uint32_t size = le::GetU32(section);
        d.apply(section, size);
        Reseal(rec);
        auto out = std::make_unique<TSavedGame>();
        std::string why;
        EXPECT_FALSE(DecodeGameRecord(rec.data(), rec.size(), c.type, *out, &why)) << d.what;
        EXPECT_FALSE(why.empty()) << d.what;
        // Decoding writes to out, so the running game must still encode to the same bytes after
        // the refusal.
        EXPECT_EQ(c.bytes(), filled) << d.what;
        // Rommé has no LoadRecord step here. The size limit leaves out the entry beyond the
        // reserve, for which the copy below would read past the section.
        if (c.type != gtRomme && le::GetU32(section) <= gsofs::gameBytes - 4) {
            // Applied directly, the damaged bytes are refused the same way.
            const std::vector<uint8_t> bytes(section + 4, section + 4 + le::GetU32(section));
            EXPECT_FALSE(GameEntries(c.type).LoadRecord(bytes, true, why)) << d.what;
            // A refusal must come before anything is written, so no half-loaded record may show
            // here.
            EXPECT_EQ(c.bytes(), filled) << d.what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltGames, GameRecordTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RecordCase>& i) { return std::string(i.param.name); });

// A missing file gives an empty vector, so callers check the size before they use the bytes.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Saves written before the games had their sections (their rest of the block is zero) load as
// before: a game keeps the record it has, Rommé its fresh state.
TEST(SavesFromBefore, StillLoadAndLeaveTheGamesRecords) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    RegisterGames();
    // The old saves are read from the repository, not from the temporary folder.
    const std::string dir = RepoDataFolder() + "/../tests/savegame/before/";
    struct Before {
        const char* base;
        int type;
    };
    for (const Before& b : {Before{"zurizud", gtCanasta}, Before{"romme", gtRomme}, Before{"schnapsen", gtSchnapsen},
                            Before{"war", gtWar}}) {
        // The code is the file's extension, for example "romme.rum"; Schnapsen takes the last
        // branch.
        const std::string code = b.type == gtCanasta ? "can" : b.type == gtRomme ? "rum" : b.type == gtWar ? "war" : "snp";
        const std::vector<uint8_t> bytes = ReadFile(dir + b.base + "." + code);
        ASSERT_EQ(bytes.size(), kGameRecordBytes) << b.base;
        auto out = std::make_unique<TSavedGame>();
        std::string why;
        ASSERT_TRUE(DecodeGameRecord(bytes.data(), bytes.size(), b.type, *out, &why)) << b.base << ": " << why;
        // An empty record is how the decoder reports that the save has no section for the game.
        // Rommé has no such sign, so its state is compared with a fresh one in the next line.
        EXPECT_TRUE(out->record.empty()) << b.base;
        EXPECT_EQ(EncodeRommeState(out->gs.romme), EncodeRommeState(TRommeState())) << b.base;

        cg.Reset();
        GameNames().Reset();
        SchnapsenSt() = SchnapsenState();
        // This 4 and the 9 for War below are marks set before loading. A save without sections
        // must leave both standing, whichever of the four games it belongs to.
        SchnapsenSt().bummerlLimit = 4;
        WarSt() = TWarState();
        WarSt().comparisons = 9;
        // Set before the load because the path given to LoadGame carries no extension to tell the
        // game by.
        cg.gameType = static_cast<uint8_t>(b.type);
        EXPECT_TRUE(cg.LoadGame(dir + b.base)) << b.base;
        EXPECT_EQ(cg.gameType, b.type);
        EXPECT_EQ(SchnapsenSt().bummerlLimit, 4) << b.base;
        EXPECT_EQ(WarSt().comparisons, 9) << b.base;
    }
    cg.Reset();
}

// Every section lies inside the block, apart from the others, and holds its record; Zurizud keeps
// its own sub-record and each variant its base game's section.
TEST(GameSections, EveryGameTypeHasItsOwnPlace) {
    RegisterGames();
    std::vector<size_t> seen;
    for (int t = 0; t < kGameTypes; ++t) {
        const size_t at = gsofs::GameSection(t);
        if (t == gtCanasta) {
            // Offset 0 means that the type has no section of its own among the games.
            EXPECT_EQ(at, 0u);
            continue;
        }
        // A variant shares its base game's section on purpose, so it is left out of the overlap
        // check.
        if (PlayedAsType(t) != t) {
            EXPECT_EQ(at, gsofs::GameSection(PlayedAsType(t))) << t;
            continue;
        }
        ASSERT_GE(at, gsofs::end) << t;
        ASSERT_LE(at + gsofs::gameBytes, gsofs::gamesEnd) << t;
        // Two sections are apart if one ends at or before the start of the other. With a reserve
        // of 100, starts at 200 and 300 pass because 200 + 100 <= 300, while 200 and 250 fail both
        // ways.
        for (size_t other : seen) EXPECT_TRUE(at + gsofs::gameBytes <= other || other + gsofs::gameBytes <= at) << t;
        seen.push_back(at);
        if (t == gtRomme) {
            // The 4 is the size word in front of the record, which shares the reserve.
            EXPECT_LE(RommeStateBytes() + 4, gsofs::gameBytes);
        } else if (GameEntries(t).SaveRecord) {
            EXPECT_LE(GameEntries(t).SaveRecord().size() + 4, gsofs::gameBytes) << t;
        }
    }
    // Each section ends by gamesEnd, so this one check places them all inside the block.
    EXPECT_LE(gsofs::gamesEnd, kGameStateBlockBytes);
}

// A computer player's memory of Go Fish from a save: a count beyond the bound refuses the memory
// whole, and the running memory stays as it was.
TEST(GoFishMemory, ACountOutOfBoundsIsRefused) {
    TempProgramFolder folder(false);
    TGoFishAI ai;
    // A valid count beside the damaged one: a refused load must not take it over, a good load must
    // bring it back.
    ai.memory.at(2, 5) = 3;
    ASSERT_TRUE(ai.SaveState("memory.xgof"));
    std::vector<uint8_t> bytes = ReadFile("memory.xgof");
    ASSERT_EQ(bytes.size(), kGoFishMemoryBytes);
    // Counts take 4 bytes each, seat after seat, with seats and ranks starting at 1. Seat 2, rank
    // 7 therefore comes after one full row and six further counts.
    const size_t at = 4 * ((2 - 1) * kGoFishMemoryRanks + (7 - 1));  // seat 2, rank 7
    // Besides the extremes this tries the first value outside the bound on either side. INT32_MIN
    // has no positive counterpart, so a check that merely drops the sign would not catch it
    // reliably.
    for (int32_t bad : {INT32_MAX, kGoFishMemoryBound + 1, -kGoFishMemoryBound - 1, INT32_MIN}) {
        le::PutI32(bytes.data() + at, bad);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is loaded.
        std::ofstream("memory.xgof", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        TGoFishAI loaded;
        // Stands for the running memory: it must survive the refusal, and the file's valid count
        // for seat 2 must not appear beside it.
        loaded.memory.at(1, 1) = 2;
        EXPECT_FALSE(loaded.LoadState("memory.xgof")) << bad;
        EXPECT_EQ(loaded.memory.at(1, 1), 2) << bad;
        EXPECT_EQ(loaded.memory.at(2, 5), 0) << bad;
    }
    // The bound itself still counts as valid, as do the special value kGoFishNeverAgain and a
    // small negative count.
    for (int32_t fine : {kGoFishMemoryBound, kGoFishNeverAgain, -4}) {
        le::PutI32(bytes.data() + at, fine);
        std::ofstream("memory.xgof", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        TGoFishAI loaded;
        ASSERT_TRUE(loaded.LoadState("memory.xgof")) << fine;
        EXPECT_EQ(loaded.memory.at(2, 7), fine);
        EXPECT_EQ(loaded.memory.at(2, 5), 3);
    }
}

}  // namespace
