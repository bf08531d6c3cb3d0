// High-score lists: the binary file, its defaults and the entry rule every game follows.
#include "core/highscore.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "framework/qlxmessages.h"

namespace {
// Place runs fastest, then variant, then slot. Slots count from 0 but variants and places from 1,
// so (0, 1, 1) is index 0 and (1, 1, 1) is kHighscoreVariants * kHighscorePlaces. The file holds
// its entries in this order too, so another formula would misread saved lists.
size_t EntryIndex(int slot, int variant, int place) {
    if (slot < 0 || slot >= kHighscoreSlots || variant < 1 || variant > kHighscoreVariants || place < 1 ||
        place > kHighscorePlaces)
        throw ERangeError();
    return static_cast<size_t>((slot * kHighscoreVariants + variant - 1) * kHighscorePlaces + place - 1);
}

void Log(const std::string& text) {
    ControllerLog(text);
}

std::string Frag(const std::string& key) {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key) : std::string();
}

// Given names of the default lists, place 1 to 10.
const char* const kDefaultNames[10] = {"Anna",  "Paul",   "Lena",  "Felix", "Marie",
                                       "Jonas", "Sophie", "Lukas", "Emma",  "Max"};

// The values of places 1 and 10 by game slot; w2 and w3 mark variants 2 and 3.
void DefaultPair(int slot, int w2, int w3, double& top, double& bottom) {
    // At most one of w2 and w3 is 1, so each variant adds its own share: slot 9 has 15000 and 3000
    // in variant 1, 25000 and 4000 in variant 2, 30000 and 5000 in variant 3. In slot 13 the first
    // place has the smaller value, 40 against 100.
    switch (slot) {
        case 0:
            top = 400 + 600 * w2;
            bottom = 50 + 50 * w2;
            break;
        case 1:
            top = 500 + 500 * w3;
            bottom = 10 + 90 * w3;
            break;
        case 2:
            top = 300 + 300 * w2;
            bottom = 30 + 30 * w2;
            break;
        case 3:
            top = 500 + 500 * w2;
            bottom = 100 + 100 * w2;
            break;
        case 4:
            top = 6000 + 3000 * w3;
            bottom = 2500 + 2500 * w3;
            break;
        case 5:
            top = 600 + 400 * w3;
            bottom = 50 + 50 * w3;
            break;
        case 6:
            top = 500 + 300 * w3;
            bottom = 40 + 40 * w3;
            break;
        case 7:
        case 10:
            top = 7 + 2 * w3;
            bottom = 1;
            break;
        case 8:
            top = 63480;
            bottom = 52510;
            break;
        case 9:
        case 11:
            top = 15000 + 10000 * w2 + 15000 * w3;
            bottom = 3000 + 1000 * w2 + 2000 * w3;
            break;
        case 12:
            top = 1500;
            bottom = 100;
            break;
        case 13:
            top = 40;
            bottom = 100;
            break;
        case 14:
            top = 110;
            bottom = 20;
            break;
        case 15:
            top = 25;
            bottom = 1;
            break;
        case 16:
            top = 50;
            bottom = 3;
            break;
        case 17:
            top = 11;
            bottom = 2;
            break;
        default:
            top = 100;
            bottom = 10;
            break;
    }
}

// Lowest byte first, whatever the machine's byte order: 258 becomes 2, 1, 0, 0. The shifts work on
// the unsigned value so that negative scores keep their bit pattern.
void PutLE32(std::string& b, size_t at, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Each char goes through uint8_t first; a signed char of 0x80 or more would otherwise set all the
// higher bits.
int32_t GetLE32(const std::string& b, size_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
    return static_cast<int32_t>(u);
}
}  // namespace

THighscoreEntry& THighscoreTables::At(int slot, int variant, int place) {
    return entries[EntryIndex(slot, variant, place)];
}

const THighscoreEntry& THighscoreTables::At(int slot, int variant, int place) const {
    return entries[EntryIndex(slot, variant, place)];
}

// Each entry is a fixed record: place at byte 0, score at 4 to 7, name length at 8, the name from
// 9 and the empty flag at 109. Bytes not written stay zero. DecodeHighscores reads the same
// offsets, so both must change together.
std::string EncodeHighscores(const THighscoreTables& tables) {
    std::string b(kHighscoreFileBytes, '\0');
    for (size_t k = 0; k < tables.entries.size(); ++k) {
        const THighscoreEntry& e = tables.entries[k];
        const size_t at = k * kHighscoreEntryBytes;
        b[at] = static_cast<char>(e.place);
        PutLE32(b, at + 4, e.score);
        const size_t len = std::min(e.name.size(), kHighscoreNameLength);
        b[at + 8] = static_cast<char>(len);
        for (size_t i = 0; i < len; ++i)
            b[at + 9 + i] = e.name[i];
        b[at + 109] = static_cast<char>(e.empty);
    }
    return b;
}

bool DecodeHighscores(const std::string& bytes, THighscoreTables& tables, std::string& error, int* clamped) {
    if (bytes.size() != kHighscoreFileBytes) {
        error = "size " + std::to_string(bytes.size()) + " instead of " + std::to_string(kHighscoreFileBytes);
        return false;
    }
    // Decoding goes into a local copy, so a bad entry anywhere leaves the caller's tables as they
    // were.
    THighscoreTables read;
    int cut = 0;
    for (size_t k = 0; k < read.entries.size(); ++k) {
        const size_t at = k * kHighscoreEntryBytes;
        THighscoreEntry& e = read.entries[k];
        e.place = static_cast<uint8_t>(bytes[at]);
        e.empty = static_cast<uint8_t>(bytes[at + 109]);
        if (e.place > kHighscorePlaces || e.empty > 1) {
            error = "entry " + std::to_string(k + 1) + " has place " + std::to_string(e.place) + " and empty flag " +
                    std::to_string(e.empty);
            return false;
        }
        e.score = GetLE32(bytes, at + 4);
        size_t len = static_cast<uint8_t>(bytes[at + 8]);
        if (len > kHighscoreNameLength) {
            // A length byte beyond the limit does not condemn the file: the name is cut and
            // counted, and the caller may pass null if it does not want the count.
            len = kHighscoreNameLength;
            ++cut;
        }
        e.name = bytes.substr(at + 9, len);
    }
    tables = std::move(read);
    if (clamped)
        *clamped = cut;
    return true;
}

std::string HighscoreFilePath() {
    const TQLXApplication* app = QLXApp();
    const std::string folder = app ? app->programFolder : std::filesystem::current_path().string();
    return folder + "/data/settings/hs.dat";
}

// --- The controller's operations --------------------------------------------------------------
void TCG::SaveHighscores() {
    const std::string path = HighscoreFilePath();
    if (const TQLXApplication* app = QLXApp(); app && !app->MayReplaceFile(path)) {
        Log("Highscores: " + path + " was refused and no copy of it could be kept; the high scores are not saved");
        return;
    }
    // The new contents go to a temporary file that then replaces the old one by renaming, so a
    // failed write leaves the previous scores in place.
    const std::string temp = path + ".tmp";
    const std::string bytes = EncodeHighscores(highscores);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last bytes, so the stream is tested only afterwards; a full disk may
        // show up just here.
        out.close();
        if (!out) {
            Log("Highscores: " + temp + " cannot be written; the high scores are not saved");
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log("Highscores: " + path + " cannot be replaced (" + ec.message() + "); the high scores are not saved");
        std::filesystem::remove(temp, ec);
    }
}

// Without a file, the current tables are saved first and then read back like any other. A file
// that is refused leads to the default lists and is kept aside.
void TCG::LoadHighscores() {
    const std::string path = HighscoreFilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        SaveHighscores();
        if (!std::filesystem::exists(path, ec))
            return;  // logged by the save; the tables stay
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string error;
    int clamped = 0;
    if (!in || !DecodeHighscores(s.str(), highscores, error, &clamped)) {
        // An empty reason means that the stream itself failed, since the decoder gives a reason
        // whenever it refuses.
        if (error.empty())
            error = "the file cannot be read";
        Log("Highscores: " + path + " is not usable (" + error + "); the default lists are used");
        ResetHighscores(false);
        // The player's scores are never written over: the refused file is kept beside.
        if (TQLXApplication* app = QLXApp())
            app->KeepRefusedFile(path, error);
        return;
    }
    if (clamped > 0)
        Log("Highscores: " + std::to_string(clamped) + " names in " + path +
            " were longer than 100 characters and are cut");
}

std::string TCG::EnterHighscore() {
    const TGameEntries& entries = GameEntries(gameType);
    return entries.HighscoreEntry ? entries.HighscoreEntry() : std::string();
}

void TCG::ResetHighscores(bool onlyCurrentGame) {
    TQLXApplication* app = QLXApp();
    if (onlyCurrentGame && (!app || app->MessageById(1) != mrYes))
        return;
    // Split limit wins if both flags are set. The number matters only for a game whose lists are
    // kept by variant; for other games all variants are reset.
    const int pokerVariant = gs.splitLimitFlag ? 3 : gs.potLimitFlag ? 2 : 1;
    const std::string free = Frag("f_highscore_leer").substr(0, kHighscoreNameLength);
    for (int g = 0; g < kHighscoreSlots; ++g) {
        if (onlyCurrentGame && g != gameType)
            continue;
        for (int v = 1; v <= kHighscoreVariants; ++v) {
            if (onlyCurrentGame && ResultHooksOf(g).Figures.HighscoresByVariant && v != pokerVariant)
                continue;
            // All places are made free first, then the first ten get the default names and scores;
            // any place beyond ten stays free.
            for (int p = 1; p <= kHighscorePlaces; ++p) {
                THighscoreEntry& e = highscores.At(g, v, p);
                e.empty = 1;
                e.place = static_cast<uint8_t>(p);
                e.name = free;
                e.score = 0;
            }
            for (int p = 1; p <= 10; ++p) {
                THighscoreEntry& e = highscores.At(g, v, p);
                e.empty = 0;
                e.name = kDefaultNames[p - 1];
                e.score = DefaultHighscore(g, v, p);
            }
        }
    }
    if (onlyCurrentGame) {
        // app cannot be null here: with onlyCurrentGame set, the check at the top has already
        // returned without it.
        app->MessageById(6);
        if (ResultServices().RebuildHighscoreDialog)
            ResultServices().RebuildHighscoreDialog();
    }
}

// Interpolates from top at place 1 to bottom at place 10, then adds a fixed remainder of k so the
// values look uneven but are the same on each call. Slot 0, variant 1, place 1: 400 + 123987 % 7 =
// 403, rounded to fives gives 405; place 10: 50 + 17 = 67 gives 65. Spans over 1000 round to tens,
// and spans under 15 get no addition. The place must be at least 1, or a divisor can be zero.
int TCG::DefaultHighscore(int slot, int variant, int place) {
    const int w2 = variant == 2 ? 1 : 0;
    const int w3 = variant == 3 ? 1 : 0;
    double top = 0, bottom = 0;
    DefaultPair(slot, w2, w3, top, bottom);
    const int p = place;
    double s = std::nearbyint((p - 1) / 9.0 * bottom + (10 - p) / 9.0 * top);
    const double d = std::fabs(top - bottom);
    const uint32_t k = 123987;
    if (d > 1000)
        s = std::nearbyint((s + k % static_cast<uint32_t>(23 * p + 3 * w3)) / 10) * 10;
    else if (d > 100)
        s = std::nearbyint((s + k % static_cast<uint32_t>(7 * p + w3)) / 5) * 5;
    else if (d > 50)
        s += k % static_cast<uint32_t>((7 * p) % 13 + 1);
    else if (d >= 25)
        s += k % static_cast<uint32_t>((3 * p) % 7 + 1);
    else if (d >= 15)
        s += k % static_cast<uint32_t>((3 * p) % 2 + 1);
    return static_cast<int>(s);
}

std::string TCG::PlaceText(int place) {
    switch (place) {
        case 1:
            return Frag("f_1st");
        case 2:
            return Frag("f_2nd");
        case 3:
            return Frag("f_3rd");
        default:
            return std::to_string(place) + Frag("f_xth");
    }
}

namespace {
// The last insertion went into a list that held no score yet: its "first place" is only the first
// entry, and the congratulation says so.
bool gFirstEntryOfList = false;

// A place nobody has reached: a free slot, or the all-zero entry a list starts with.
bool Unreached(const THighscoreEntry& e) {
    return e.empty != 0 || (e.score == 0 && e.name.empty());
}
}  // namespace

// Enters a value for player 1 into one list, saves, and returns the place from 1 to 10, or 0 if it
// did not qualify. It also sets the flag that HighscoreCongratulation reads.
int InsertHighscore(int slot, int variant, int value, bool lowerIsBetter) {
    THighscoreTables& t = cg.highscores;
    gFirstEntryOfList = false;
    bool unreached = true;
    // This must be worked out before the entry goes in, as the list is no longer unreached
    // afterwards.
    for (int p = 1; p <= 10; ++p)
        unreached = unreached && Unreached(t.At(slot, variant, p));
    int place = 0;
    for (int p = 1; p <= 10 && place == 0; ++p) {
        const THighscoreEntry& e = t.At(slot, variant, p);
        // The first match wins, so a tie puts the new entry above the older one. When lower is
        // better, a free slot needs its flag tested, because its score of 0 would look unbeatable.
        if (lowerIsBetter ? (e.empty != 0 || e.score >= value) : e.score <= value)
            place = p;
    }
    // Zero counts as a result only where lower is better. Nothing in the list has been changed yet
    // at this point.
    if (place == 0 || (lowerIsBetter ? value < 0 : value <= 0))
        return 0;
    // Moves from the bottom up so that no entry is overwritten before it is copied. With place 8,
    // 9 goes to 10 and 8 to 9; the old tenth drops out.
    for (int q = 9; q >= place; --q)
        t.At(slot, variant, q + 1) = t.At(slot, variant, q);
    THighscoreEntry& e = t.At(slot, variant, place);
    e.place = static_cast<uint8_t>(place);
    e.score = value;
    e.name = cg.PlayerName(1).substr(0, kHighscoreNameLength);
    e.empty = 0;
    gFirstEntryOfList = unreached;
    cg.SaveHighscores();
    return place;
}

// Speaks of the latest InsertHighscore call, so ask for it before another value is entered: even a
// rejected one clears the flag.
std::string HighscoreCongratulation(int place) {
    if (gFirstEntryOfList)
        return Frag("f_dialog_hs_ersteintrag");
    return Frag("f_dialog_hs_habenplatz") + TCG::PlaceText(place) + Frag("f_dialog_hs_platz");
}
