// Saved games: the fixed-size game record, its explicit little-endian serialisers and the checks
// a loaded record must pass before it may replace the running game. TCG::SaveGame and
// TCG::LoadGame (savegame.cpp) write and read the three files of a save with these.
#ifndef ZZ_CORE_SAVEGAME_H
#define ZZ_CORE_SAVEGAME_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/k12.h"
#include "framework/qlxrandom.h"

// The game file is one record of three blocks.
constexpr size_t kControllerBlockBytes = 17784;
constexpr size_t kGameStateBlockBytes = 202492;
constexpr size_t kChipBlockBytes = 256;
constexpr size_t kGameStateBlockOffset = kControllerBlockBytes;
constexpr size_t kChipBlockOffset = kGameStateBlockOffset + kGameStateBlockBytes;
constexpr size_t kGameRecordBytes = kChipBlockOffset + kChipBlockBytes;  // 220,532
static_assert(kGameRecordBytes == 220532);

// Offsets inside the controller block.
namespace ctlofs {
constexpr size_t gameType = 0, piles = 4, savedPickMode = 17764, seatCount = 17768, stepValue = 17780;
// A pile record: 166 card words, the count, the pile number and the seat kind.
constexpr size_t pileRecordBytes = 4 * kPileSlots + 4 + 4 + 1;
}  // namespace ctlofs
static_assert(ctlofs::piles + (kPileRecords + 1) * ctlofs::pileRecordBytes <= ctlofs::savedPickMode);

// Sections of the game-state block. It opens with a version stamp and a check value over the
// whole block (computed with the check field zero); each game keeps its own state in a
// sub-record of its own; the meld groups' mirror and the random source follow.
namespace gsofs {
constexpr uint32_t kStamp = 0x31475A5A;  // "ZZG1"
constexpr size_t stamp = 0, check = 4;
constexpr size_t common = 8, commonBytes = 100000;
constexpr size_t canasta = common + commonBytes, canastaBytes = 20000;
constexpr size_t k12 = canasta + canastaBytes;
constexpr size_t random = k12 + kK12StateBytes, randomBytes = 4 * kRandomStateWords;
constexpr size_t end = random + randomBytes;
// Then every game type's own record, each in a section of its own at a fixed place: a byte count,
// then the record. A count of 0 is a save written before these sections (all of this was zero
// then): the game keeps the record it has. The variants played as another game (Sechsundsechzig,
// Siebzehn und Vier, Gin Rummy) are saved as that game and use its section; Zurizud's record is
// the sub-record above. So 14 sections serve the 18 game types.
constexpr size_t games = end, gameBytes = 4096, gameSlots = 14;
constexpr size_t gamesEnd = games + gameSlots * gameBytes;  // the rest of the block stays zero
// The offset of a game type's section in the block, 0 for Zurizud (its sub-record above).
size_t GameSection(int gameType);
}  // namespace gsofs
static_assert(gsofs::gamesEnd <= kGameStateBlockBytes);

// Kinds of the three files of a save.
enum : int { sfGame = 0, sfDialog = 1, sfMemory = 2 };

// A game as a save holds it, apart from the running one.
struct TSavedGame {
    uint8_t gameType = 0;
    PArray<TPileRecord, 0, kPileRecords> piles;
    uint8_t savedPickMode = 0;
    int32_t seatCount = 0;
    int32_t stepValue = 0;
    TGameState gs;
    Tk12Container k12;
    uint32_t random[kRandomStateWords] = {};
    uint8_t chips[kChipBlockBytes] = {};
    // The game's own record as its entries give it (empty: the save holds none); Rommé's and
    // Gin Rummy's lives in gs.romme.
    std::vector<uint8_t> record;
};

// The bytes each section uses (a test holds them against their reserve).
size_t CommonStateBytes();
size_t CanastaStateBytes();

// Rommé's and Gin Rummy's record (settings and the running hand), the fixed-size form of their
// section. Decode refuses a wrong size or a value out of range and then leaves `out` as it was.
std::vector<uint8_t> EncodeRommeState(const TRommeState& s);
bool DecodeRommeState(const std::vector<uint8_t>& bytes, TRommeState& out, std::string& why);
size_t RommeStateBytes();

// The running game (controller, meld groups, random source, chips) into a save.
void CaptureSavedGame(const TCG& c, TSavedGame& out);
// The record's bytes; empty, with the reason, when a section does not fit its reserve.
std::vector<uint8_t> EncodeGameRecord(const TSavedGame& g, std::string* why);
// Reads and checks a whole record; false, with the reason, for a record that cannot be a game of
// `expectedType` (size, stamp, check value, type, every count and index, the meld-group mirror
// against the meld pile). `out` holds nothing usable then.
bool DecodeGameRecord(const uint8_t* data, size_t size, int expectedType, TSavedGame& out, std::string* why);

// How many copies of each card (rank 1..14, suit 1..4) the deck a saved game plays with holds.
struct TDeckCounts {
    uint8_t copies[rkJoker + 1][5] = {};
    // Every suit of each of the ranks, `n` copies each.
    TDeckCounts& Ranks(std::initializer_list<int> ranks, int n = 1);
    // The 52 cards two to ace, `n` copies each.
    static TDeckCounts Full52(int n = 1);
};

// The cards of a save counted against its deck: a card the deck does not have, or more copies of
// one than the deck holds, fails with the reason.
class TCardTally {
public:
    explicit TCardTally(const TDeckCounts& deck) : deck_(deck) {}
    // One card (rank 0 is an empty place, no card).
    bool Card(TKarte k, const std::string& where, std::string& why);
    // The first `anzahl` slots of a pile record.
    bool Pile(const TPileRecord& pile, int number, std::string& why);
    // The first `anz` cards of a card set.
    bool Hand(const THand& h, const std::string& what, std::string& why);
    // The cards counted so far.
    int Counted() const { return counted_; }

private:
    int counted_ = 0;
    TDeckCounts deck_;
    uint8_t seen_[rkJoker + 1][5] = {};
};

// The table piles 1..20 of a save, all counted together against the deck: no card twice (on two
// seats, or twice in one pile) beyond the deck's copies, no card of another deck. `copies` are the
// piles that only mirror cards lying elsewhere (pile 14, the last card laid, always is one).
bool SavedPilesMatchDeck(const TSavedGame& g, const TDeckCounts& deck, std::initializer_list<int> copies,
                         std::string& why, int* counted = nullptr);
// One card set of a game's record against the deck on its own.
bool HandMatchesDeck(const THand& h, const TDeckCounts& deck, const std::string& what, std::string& why);

// The frame of a game's whole-save check: every save of the game holds its record (an empty section
// is refused: the game would go on from the record of whatever ran before), `decode` reads it and
// `check` holds it against the rest of the save. The reason names the game.
template <class T, class Decode, class Check>
bool CheckSavedRecord(const TSavedGame& g, const std::string& name, Decode decode, Check check, std::string& why) {
    if (g.record.empty()) {
        why = name + ": the save holds no record of the game";
        return false;
    }
    auto s = std::make_unique<T>();
    if (!decode(g.record, *s, why))
        return false;
    if (!check(*s, why)) {
        why = name + ": " + why;
        return false;
    }
    return true;
}

// A name the player may give a save: letters (umlauts too), digits, blanks, "-" and "_", at most
// 24 characters, not only blanks. The text is Windows-1252 as the edit field holds it.
bool ValidSaveName(const std::string& name);
constexpr size_t kSaveNameLength = 24;
// The path of one of the three files of a save (base: folder and name, Windows-1252), in the
// file system's encoding.
std::string SaveFilePath(const std::string& base, const std::string& code, int kind);

// A loaded game's random source is set once more when the game has started again (StartGame), so
// that the table layout's draws at the start do not shift what the game draws next.
void ResumeLoadedRandomState();

// The CRC-32 of a byte range (the check value of the game-state block).
uint32_t Crc32(const uint8_t* data, size_t size);

#endif
