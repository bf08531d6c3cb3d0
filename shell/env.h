// The display options turned into the environment record: speeds and pauses, card size, the
// table set with its param.txt, the room, the card pictures cut into faces, the backs, the chips.
#ifndef ZZ_SHELL_ENV_H
#define ZZ_SHELL_ENV_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/qlxtextures.h"
#include "table/glu_draw.h"

class TQLXApplication;

struct TEnvParam {
    int32_t cardPicture = 1;  // 1 "Französisch", 2 "Englisch"
    int32_t room = 1;         // 1..5
    int32_t cardBack = 0;     // 0..8
    int32_t cardSize = 3;     // 1..3, possibly lowered by setksize
    float sizeFactor = 0.92f;
    int32_t cardSpeed = 3;    // 1..6
    int32_t displayTime = 3;  // 1..6
    int32_t dealMode = 1;
    int32_t reserved = 0;
    int32_t constant3 = 3;
    int32_t voice = 3;
    int32_t shortPause = 0;   // ms
    int32_t flightSpeed = 0;  // larger is faster
    int32_t longPause = 0;    // ms
    int32_t table = 1;        // 1..5
    int32_t hideStyle = 1;
    TTableParams param;
    std::string tableFolder;
    std::string roomFolder;
    uint8_t showHints = 1;
    uint8_t paramLoaded = 0;
    int32_t view = 0;  // 0 normal, 1 "Von oben", 2 "Seitlich"
};
extern TEnvParam env;

// The choices of the "Anzeige" dialog as loadenv reads them (1-based list entries).
struct TEnvChoices {
    int32_t table = 1, room = 1, cardBack = 1, cardPicture = 1, cardSize = 3;
    int32_t hideStyle = 1, cardSpeed = 3, displayTime = 3, dealMode = 1, voice = 3;
    uint8_t showHints = 1;
    int32_t view = 0;
};

// What the environment reads of the rest of the shell. Unset entries keep the record's values.
struct TEnvServices {
    std::function<bool(TEnvChoices& choices)> ReadDisplayDialog;
    std::function<int()> CardSizeChoice;    // the "Kartengröße" entry; unset: the record's own
    std::function<bool()> SelfPlayTest;     // finished games restart by themselves
    std::function<bool()> DeveloperMode;
    std::function<int()> LobbySpeedDigit;   // 0 outside an internet room with a speed rule
    std::function<void(int suit, int texture)> SetSuitSymbol;  // the #ipanel element of the suit
    // The "Anzeige" dialog's card-size list (its arrows and text follow it); 0 until it exists.
    int cardSizeElement = 0;
};
TEnvServices& EnvServices();

// Texture names kept by the environment.
struct TEnvTextures {
    int32_t tisch = 0, tisch2 = 0, tisch3 = 0, tisch3b = 0, tisch3c = 0, tischlm = 0, out = 0, boden = 0;
    int32_t s0 = 0;
    int32_t suitSymbols[5] = {};
    int32_t backs[9] = {};
    int32_t backHighlights[9] = {};
    int32_t courts[5][2] = {};  // jack and queen per suit
    int32_t chips[3] = {};
    int32_t chipFiles[5] = {};  // chips, chips_, chipk, _echips, _echipk
    int32_t chipMarkers = 0;    // chipm.jpg: dealer button, big-blind and small-blind marker side by side
};
extern TEnvTextures envTextures;

// --- param.txt ----------------------------------------------------------------------------------
// Reads the fourteen keys in any order; a missing key or a value that is not a number keeps its
// default, and each such fault adds a line to `problems`. False when the file cannot be read, or
// when it ends inside a value (a file cut short): then every value is the default.
bool ReadParamText(const std::string& text, TTableParams& params, std::string& problems);
bool ReadParamFile(const std::string& path, TTableParams& params, std::string& problems);

// --- Speeds and pauses --------------------------------------------------------------------------
struct TEnvTimes {
    int32_t flightSpeed = 0, shortPause = 0, longPause = 0;
};
TEnvTimes EnvTimes(int cardSpeed, int displayTime, int gameType, bool developer);

// --- The entries of the main form ---------------------------------------------------------------
// loadenv, "load environment": the display choices, speeds and pauses read into the record and
// the pictures they name loaded (reload: again after a change).
void loadenv(TQLXApplication& app, bool reload);
// loadenv at the program's start: the pictures the menu shows (its flying cards and the chosen
// back) are uploaded at once, the other cards, backs and the table's and room's pictures after the
// first frame (TQLXApplication::DeferLoad), under the names given now.
void LoadEnvironmentForMenu(TQLXApplication& app);
// setksize, "set card size": the chosen card size, lowered when Zurizud's meld area grows full.
void setksize();
// anzactualize, "refresh the display" (Anzeige): a change in the display dialog taken over at once.
void anzactualize(TQLXApplication& app, int element);
// The card pictures cut into faces (kept in memory) and turned into textures: kbladen, "load the
// card pictures", and lkb, "load card textures".
void kbladen(TQLXApplication& app);
void lkb(TQLXApplication& app, bool facesOnly);
// The casino games' chip pictures (pk: Poker): the ones in use, and all five files into the cache;
// both load the markers' picture, which chips and coins share.
void pk_loadchips(TQLXApplication& app, bool euroChips);
void pk_loadchips2(TQLXApplication& app);
// Hands the record and the textures to the drawing.
void PublishSceneEnvironment();

// The picture folder of the texture detail in force ("/data/bilder/2" when its own is missing).
std::string DetailFolder(const TQLXApplication& app);
// The pictures the start's loadenv and dialogs read with the present choices, in the order read
// (the large card sheets early): decoded ahead while the window opens.
void AddEnvStartPictures(const TQLXApplication& app, std::vector<std::string>& paths);

// One cut card picture, rows bottom-up, RGB.
struct TCardCell {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};
// The cut cells by suit 1..4 and card number 1..14 (empty where none was cut).
const TCardCell& CutCell(int suit, int number);
// Cuts cell (column, row from the top) of a picture; an out-of-range cell gives an empty cell.
TCardCell CutPictureCell(const TDecodedImage& picture, int column, int row, int cellWidth, int cellHeight);

#endif
