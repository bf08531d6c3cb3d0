// High-score lists: three top-ten lists per game slot, kept in the controller and stored
// together, byte for byte, in data/settings/hs.dat.
#ifndef ZZ_CORE_HIGHSCORE_H
#define ZZ_CORE_HIGHSCORE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kHighscoreSlots = 19;    // game slots 0..18
constexpr int kHighscoreVariants = 3;  // 1..3
constexpr int kHighscorePlaces = 20;   // 1..20; only 1..10 are ever filled
constexpr size_t kHighscoreEntryBytes = 112;
constexpr size_t kHighscoreFileBytes =
    kHighscoreEntryBytes * kHighscoreSlots * kHighscoreVariants * kHighscorePlaces;  // 127,680
constexpr size_t kHighscoreNameLength = 100;

struct THighscoreEntry {
    uint8_t place = 0;
    int32_t score = 0;
    std::string name;   // at most 100 characters
    uint8_t empty = 0;  // 1: a free place
};

struct THighscoreTables {
    std::vector<THighscoreEntry> entries =
        std::vector<THighscoreEntry>(static_cast<size_t>(kHighscoreSlots * kHighscoreVariants * kHighscorePlaces));

    // Slot 0..18, variant 1..3, place 1..20; ERangeError outside.
    THighscoreEntry& At(int slot, int variant, int place);
    const THighscoreEntry& At(int slot, int variant, int place) const;
};

// The file image of the tables (127,680 bytes; unused name bytes and reserved bytes are zero).
std::string EncodeHighscores(const THighscoreTables& tables);
// Reads a file image. False, with the reason, for a block of the wrong size or an entry whose
// place or empty flag cannot come from the program; tables are then left as they were. Name
// lengths above 100 are cut to 100 and counted in `clamped`.
bool DecodeHighscores(const std::string& bytes, THighscoreTables& tables, std::string& error, int* clamped = nullptr);

// The path of hs.dat below the program folder.
std::string HighscoreFilePath();

// The rule every game's entry follows: the first place of 1..10 whose score is at most the
// value (lowerIsBetter: that is free or whose score is at least the value); the value must be
// above 0 (lowerIsBetter: at least 0). The entries from that place to 9 move down, the new entry
// takes the place, the value and seat 1's name, and the tables are saved. Returns the place, 0
// when nothing was entered.
int InsertHighscore(int slot, int variant, int value, bool lowerIsBetter);
// The congratulation most games give: "f_dialog_hs_habenplatz", the place word, "f_dialog_hs_platz".
std::string HighscoreCongratulation(int place);

#endif
