#include "shell/env.h"

#include <GL/gl.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/k12.h"
#include "framework/qlxapp.h"
#include "framework/qlxprefetch.h"
#include "games/casino/chips.h"
#include "platform/paths.h"
#include "shell/unit1.h"
#include "table/glu.h"

TEnvParam env;
TEnvTextures envTextures;

TEnvServices& EnvServices() {
    static TEnvServices services;
    return services;
}

// --- param.txt ------------------------------------------------------------------------------------
namespace {
struct TParamKey {
    const char* name;
    int32_t TTableParams::*field;
};
// The order the table sets write them in.
const TParamKey kParamKeys[14] = {
    {"rund", &TTableParams::rund},         {"reflection", &TTableParams::reflection},
    {"tbreite", &TTableParams::tbreite},   {"thoehe", &TTableParams::thoehe},
    {"kbreite", &TTableParams::kbreite},   {"bbreite", &TTableParams::bbreite},
    {"bhoehe", &TTableParams::bhoehe},     {"blight", &TTableParams::blight},
    {"wbreite", &TTableParams::wbreite},   {"whoehe", &TTableParams::whoehe},
    {"wlight", &TTableParams::wlight},     {"gray", &TTableParams::gray},
    {"transparenz", &TTableParams::transparenz}, {"ref_weg", &TTableParams::ref_weg},
};

bool IsKeyChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The position after "key=" where the key stands on its own (not inside a longer name).
size_t FindKey(const std::string& text, const std::string& key) {
    const std::string pattern = key + "=";
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + 1))
        if (at == 0 || !IsKeyChar(text[at - 1])) return at + pattern.size();
    return std::string::npos;
}
}  // namespace

bool ReadParamText(const std::string& text, TTableParams& params, std::string& problems) {
    const TTableParams defaults;
    params = defaults;
    for (const TParamKey& key : kParamKeys) {
        size_t at = FindKey(text, key.name);
        if (at == std::string::npos) {
            problems += std::string("param.txt: ") + key.name + "= missing, " +
                        std::to_string(defaults.*key.field) + " taken\n";
            continue;
        }
        while (at < text.size() && text[at] == ' ') ++at;
        // Values are written with two digits ("05").
        int value = 0, digits = 0;
        while (at < text.size() && digits < 2 && std::isdigit(static_cast<unsigned char>(text[at]))) {
            value = value * 10 + (text[at] - '0');
            ++digits;
            ++at;
        }
        // A file that ends inside a value was cut short (a copy or a write broken off): no value
        // of it can be trusted, so the table is drawn with its defaults.
        if (digits == 1 && at == text.size()) {
            params = defaults;
            problems += std::string("param.txt: ") + key.name + "=" + std::to_string(value) +
                        " is cut short by the end of the file; the file is refused, the table's defaults are taken\n";
            return false;
        }
        if (digits == 0) {
            problems += std::string("param.txt: ") + key.name + "= has no number, " +
                        std::to_string(defaults.*key.field) + " taken\n";
            continue;
        }
        // A value is written with two digits; a single one is taken but noted.
        if (digits == 1)
            problems += std::string("param.txt: ") + key.name + "=" + std::to_string(value) +
                        " has one digit, read as " + std::to_string(value) + "\n";
        params.*key.field = value;
    }
    return true;
}

bool ReadParamFile(const std::string& path, TTableParams& params, std::string& problems) {
    std::string text;
    if (!plat::FileExists(path) || !ReadWholeFile(path, text)) {
        params = TTableParams();
        problems += path + " not found; the table's defaults are taken\n";
        return false;
    }
    return ReadParamText(text, params, problems);
}

// --- Speeds and pauses ----------------------------------------------------------------------------
namespace {
int32_t Round(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}
}  // namespace

TEnvTimes EnvTimes(int cardSpeed, int displayTime, int gameType, bool developer) {
    TEnvTimes t;
    switch (cardSpeed) {
    case 1: t.flightSpeed = developer ? 2 : 4; break;
    case 2: t.flightSpeed = 9; break;
    case 3: t.flightSpeed = 16; break;
    case 4: t.flightSpeed = 22; break;
    case 5: t.flightSpeed = developer ? 50 : 30; break;
    case 6: t.flightSpeed = developer ? 10000000 : 50; break;
    default: t.flightSpeed = 16; break;
    }
    static const int32_t kShort[6] = {900, 600, 420, 180, 90, 20};
    static const int32_t kLong[6] = {2800, 1700, 950, 620, 400, 50};
    const int d = displayTime >= 1 && displayTime <= 6 ? displayTime : 3;
    t.shortPause = kShort[d - 1];
    t.longPause = kLong[d - 1];
    if (d == 6 && developer) t.shortPause = t.longPause = 0;
    // The game's own pace (a factor of 1 leaves a pause as it is).
    if (gameType >= 0 && gameType < kGameTypes) {
        const TGameEntries& slot = GameEntries(gameType);
        if (d == 4) {
            t.shortPause = Round(t.shortPause * slot.PauseFactorAtTime4);
            t.longPause = Round(t.longPause * slot.PauseFactorAtTime4);
        }
        t.shortPause = Round(t.shortPause * slot.ShortPauseFactor);
        t.longPause = Round(t.longPause * slot.LongPauseFactor);
    }
    t.flightSpeed = Round(t.flightSpeed / 1.55);
    t.shortPause = Round(t.shortPause * 1.8);
    t.longPause = Round(t.longPause * 1.8);
    return t;
}

// --- Card size ------------------------------------------------------------------------------------
void setksize() {
    const TEnvServices& sv = EnvServices();
    int size = sv.CardSizeChoice ? sv.CardSizeChoice() : env.cardSize;
    if (size < 1 || size > 3) size = 3;
    const TGameEntries& slot = CurrentGameEntries();
    if (slot.ShrinksCardsForMelds && (k12.farCount >= 28 || k12.nearCount >= 10)) {
        const int meldCards = spi(12).anzahl;
        if (IsTopView()) {
            if (meldCards > 135 && size > 1)
                size = 1;
            else if (meldCards > 100 && size == 3)
                size = 2;
        } else if (IsSideView() && meldCards > 105 && size == 3) {
            size = 2;
        }
    }
    env.cardSize = size;
    float scale = 1.0f;
    if (size == 1) scale = 0.7f;
    if (size == 2) scale = 0.85f;
    // The game's own card size, in two steps (a factor of 1 leaves it as it is).
    scale *= slot.CardScale;
    scale *= slot.CardScale2;
    env.sizeFactor = scale * 0.46f + 0.46f;
    // The large layout is always on.
    scale *= 1.18f;
    if (slot.TopViewCardScale != 1.0f && IsTopView()) scale *= slot.TopViewCardScale;
    cg.gs.cardScale = scale;
}

// --- Pictures ---------------------------------------------------------------------------------------
std::string DetailFolder(const TQLXApplication& app) {
    const std::string own = app.programFolder + "/data/bilder/" + std::to_string(app.textures.detailLevel);
    if (plat::FileExists(own + "/kb0.jpg")) return own;
    return app.programFolder + "/data/bilder/2";
}

void AddEnvStartPictures(const TQLXApplication& app, std::vector<std::string>& paths) {
    const std::string bilder = app.programFolder + "/data/bilder";
    std::string folder = bilder + "/" + std::to_string(app.textures.textureDetailOption);
    if (!plat::FileExists(folder + "/kb0.jpg")) folder = bilder + "/2";
    const int style = env.cardPicture >= 1 && env.cardPicture <= 2 ? env.cardPicture : 1;
    const std::string s = std::to_string(style - 1);
    for (const std::string& name : {"/kb" + s + ".jpg", "/kbp" + s + ".jpg", std::string("/kbp.jpg"),
                                    std::string("/j0.jpg"), std::string("/a.bmp"), std::string("/s0.jpg"),
                                    std::string("/ha.bmp")})
        paths.push_back(folder + name);
    for (int i = 0; i <= 8; ++i) {
        paths.push_back(folder + "/h" + std::to_string(i) + ".jpg");
        paths.push_back(folder + "/hr" + std::to_string(i) + ".jpg");
    }
    for (int suit = 1; suit <= 4; ++suit) paths.push_back(bilder + "/f" + std::to_string(style) + std::to_string(suit) + ".jpg");
    const int table = env.table >= 1 && env.table <= 5 ? env.table : 1, room = env.room >= 1 && env.room <= 5 ? env.room : 1;
    for (const char* name : {"/tisch.jpg", "/tisch2.jpg", "/tisch3.jpg", "/tischlm.jpg"})
        paths.push_back(folder + "/env" + std::to_string(table) + name);
    for (const char* name : {"/out.jpg", "/boden.jpg"}) paths.push_back(folder + "/env" + std::to_string(room) + name);
}

namespace {
TCardCell gCells[5][15];
// Set while the start loads what its first frame, the menu, shows: the rest is left for the frames
// after it (TQLXApplication::DeferLoad).
bool gMenuFirst = false;

// The faces the menu's flying cards show: clubs, spades and hearts from seven to king.
bool MenuCard(int suit, int number) {
    return suit >= 1 && suit <= 3 && number >= 1 && number <= 6;
}

// Runs work(suit, number) for the 56 cards on three workers and this thread (plain arithmetic on
// each card's own data: the same bytes in any order).
void ForEachCard(const std::function<void(int, int)>& work) {
    std::atomic<int> next{0};
    const auto run = [&] {
        for (int k; (k = next++) < 4 * 14;) work(1 + k / 14, 1 + k % 14);
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) workers.emplace_back(run);
    run();
    for (std::thread& t : workers) t.join();
}

// A texture name of its own now, for a picture uploaded later: whoever keeps the name keeps it.
void Prename(TQLXApplication& app, int32_t& texture) {
    if (texture < 40) texture = app.NewCustomTextureName();
}

bool DecodePicture(const std::string& path, TDecodedImage& out, TQLXApplication& app) {
    std::string bytes, error;
    // A picture of the start may have been decoded ahead on a worker.
    bool ok = false;
    const bool prefetched = plat::FileExists(path) && TakePrefetchedPicture(path, bytes, ok, out, error);
    if (!prefetched && (!plat::FileExists(path) || !ReadWholeFile(path, bytes))) {
        app.WriteProtocol(path + " not found");
        return false;
    }
    const bool bmp = path.size() >= 4 && (path.compare(path.size() - 4, 4, ".bmp") == 0);
    if (!prefetched) ok = bmp ? DecodeBmp(bytes, out, error) : DecodeJpeg(bytes, out, error);
    if (!ok) app.WriteProtocol(path + ": " + error);
    return ok;
}

// A texture name of 40 or more for a picture made in memory (names below 40 are icons).
void EnsureName(TQLXApplication& app, int32_t& texture) {
    if (texture < 40) texture = app.NewCustomTextureName();
}

// A cut card's RGBA rows, with the alpha mask's blue byte as its alpha.
std::vector<uint8_t> CellRgba(const TCardCell& cell, const TDecodedImage* mask) {
    const size_t n = static_cast<size_t>(cell.width) * cell.height;
    std::vector<uint8_t> rgba(n * 4);
    const bool masked = mask && mask->width > 0 && mask->height > 0;
    // A mask of another size is scaled onto the cell: the mask's column of each of the cell's
    // columns, worked out once for all rows.
    std::vector<size_t> maskColumn(masked ? static_cast<size_t>(cell.width) : 0);
    for (int x = 0; masked && x < cell.width; ++x)
        maskColumn[static_cast<size_t>(x)] = static_cast<size_t>(static_cast<int64_t>(x) * mask->width / cell.width);
    for (int y = 0; y < cell.height; ++y) {
        const uint8_t* maskRow = nullptr;
        if (masked) {
            const int my = static_cast<int>(static_cast<int64_t>(y) * mask->height / cell.height);
            maskRow = &mask->rgb[static_cast<size_t>(my) * mask->width * 3];
        }
        const size_t row = static_cast<size_t>(y) * cell.width;
        const uint8_t* src = &cell.rgb[row * 3];
        uint8_t* dst = &rgba[row * 4];
        for (int x = 0; x < cell.width; ++x, src += 3, dst += 4) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = maskRow ? maskRow[maskColumn[static_cast<size_t>(x)] * 3 + 2] : 255;
        }
    }
    return rgba;
}

// Uploads a cut card from its RGBA rows (CellRgba).
void UploadCell(TQLXApplication& app, int32_t& texture, const TCardCell& cell, const std::vector<uint8_t>& rgba) {
    EnsureName(app, texture);
    app.textures.uploadCount += 1;
    if (!app.HasGL() || cell.width <= 0) return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Bilinear within the nearest mipmap level: the cards look the same as with trilinear
    // filtering, and the software renderer fills them a good deal faster.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, 0x8191 /* GL_GENERATE_MIPMAP */, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, cell.width, cell.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}
}  // namespace

TCardCell CutPictureCell(const TDecodedImage& picture, int column, int row, int cellWidth, int cellHeight) {
    TCardCell cell;
    if (cellWidth <= 0 || cellHeight <= 0 || column < 0 || row < 0) return cell;
    const int64_t left = static_cast<int64_t>(column) * cellWidth;
    const int64_t topDown = static_cast<int64_t>(row) * cellHeight;
    if (left + cellWidth > picture.width || topDown + cellHeight > picture.height) return cell;
    cell.width = cellWidth;
    cell.height = cellHeight;
    cell.rgb.resize(static_cast<size_t>(cellWidth) * cellHeight * 3);
    // Picture rows are bottom-up: the cell's bottom row lies lowest in the picture.
    const int64_t bottom = picture.height - topDown - cellHeight;
    for (int y = 0; y < cellHeight; ++y) {
        const uint8_t* src = &picture.rgb[static_cast<size_t>(((bottom + y) * picture.width + left) * 3)];
        std::copy(src, src + static_cast<size_t>(cellWidth) * 3, &cell.rgb[static_cast<size_t>(y) * cellWidth * 3]);
    }
    return cell;
}

const TCardCell& CutCell(int suit, int number) {
    static const TCardCell empty;
    if (suit < 1 || suit > 4 || number < 1 || number > 14) return empty;
    return gCells[suit][number];
}

void kbladen(TQLXApplication& app) {
    if (env.cardPicture < 1 || env.cardPicture > 2) env.cardPicture = 1;
    const int style = env.cardPicture;
    const std::string bilder = app.programFolder + "/data/bilder";
    for (int suit = 1; suit <= 4; ++suit) {
        const std::string file = bilder + "/f" + std::to_string(style == 3 ? 1 : style) + std::to_string(suit) + ".jpg";
        if (plat::FileExists(file)) {
            app.LoadCustomTexture(envTextures.suitSymbols[suit], file, std::string(), false, false);
            if (EnvServices().SetSuitSymbol) EnvServices().SetSuitSymbol(suit, envTextures.suitSymbols[suit]);
        }
    }
    app.SetLoadingText("Kartentexturen vorbereiten..");
    app.ShowLoadingProgress(22, 1);
    const std::string folder = DetailFolder(app);
    for (auto& suitCells : gCells)
        for (TCardCell& c : suitCells) c = TCardCell();
    TDecodedImage atlas;
    app.ShowLoadingProgress(25, 1);
    if (!DecodePicture(folder + "/kb" + std::to_string(style - 1) + ".jpg", atlas, app)) return;
    app.ShowLoadingProgress(30, 1);
    const int cw = atlas.width / 4, ch = atlas.height / 8;
    const bool thirtyTwo = CurrentGameEntries().ThirtyTwoCardPictures;
    // Which picture and cell each card is cut from; the cutting (plain copies) runs on workers.
    struct Cut {
        const TDecodedImage* picture = nullptr;
        int column = 0, row = 0;
    };
    Cut cuts[5][15];
    for (int suit = 1; suit <= 4; ++suit)
        for (int number = 1; number <= 8; ++number) cuts[suit][number] = {&atlas, 4 - suit, 8 - number};
    TDecodedImage low, jokers;
    if (!thirtyTwo) {
        std::string lowFile = folder + "/kbp" + std::to_string(style - 1) + ".jpg";
        if (!plat::FileExists(lowFile)) lowFile = folder + "/kbp.jpg";
        if (DecodePicture(lowFile, low, app))
            for (int suit = 1; suit <= 4; ++suit)
                for (int number = 9; number <= 13; ++number) cuts[suit][number] = {&low, 4 - suit, 13 - number};
        // Every suit gets its joker: Zurizud deals them in two suits, Rommé in three. A joker
        // picture with a cell per suit gives each its own; a single picture serves them all.
        if (DecodePicture(folder + "/j0.jpg", jokers, app)) {
            const bool perSuit = jokers.width >= 4 * cw;
            for (int suit = 1; suit <= 4; ++suit) cuts[suit][14] = {&jokers, perSuit ? 4 - suit : 0, 0};
        }
    }
    ForEachCard([&](int suit, int number) {
        const Cut& c = cuts[suit][number];
        if (c.picture) gCells[suit][number] = CutPictureCell(*c.picture, c.column, c.row, cw, ch);
    });
    for (int pass = 1; pass <= 3; ++pass)
        for (int suit = 1; suit <= 4; ++suit) app.ShowLoadingProgress(30 + 5 * pass + suit, 1);
}

void lkb(TQLXApplication& app, bool facesOnly) {
    if (!facesOnly) app.SetLoadingText("Kartentexturen laden..");
    const std::string folder = DetailFolder(app);
    // The mask stays while cards left for after the first frame still need it.
    auto mask = std::make_shared<TDecodedImage>();
    if (!DecodePicture(folder + "/a.bmp", *mask, app)) mask.reset();
    const bool defer = gMenuFirst && app.HasGL();
    // The cards' RGBA rows are built on a few workers (plain arithmetic, the same bytes in any
    // order); the uploads stay here, in order, on the thread of the GL context. A card left for
    // after the first frame builds its rows there.
    std::vector<uint8_t> rows[5][15];
    if (app.HasGL())
        ForEachCard([&](int suit, int number) {
            if (facesOnly && number != 4 && number != 5) return;
            if (defer && !MenuCard(suit, number)) return;
            if (gCells[suit][number].width > 0) rows[suit][number] = CellRgba(gCells[suit][number], mask.get());
        });
    for (int suit = 1; suit <= 4; ++suit) {
        app.ShowLoadingProgress(facesOnly ? 20 * suit : 50 + 5 * suit, 1);
        for (int number = 1; number <= 14; ++number) {
            if (facesOnly && number != 4 && number != 5) continue;
            const TCardCell& cell = gCells[suit][number];
            if (cell.width == 0) continue;
            if (defer && !MenuCard(suit, number)) {
                // Named now, built and uploaded after the first frame.
                EnsureName(app, FaceTextures[suit][number]);
                app.DeferLoad([&app, suit, number, mask] {
                    const TCardCell& c = gCells[suit][number];
                    UploadCell(app, FaceTextures[suit][number], c, CellRgba(c, mask.get()));
                });
            } else {
                UploadCell(app, FaceTextures[suit][number], cell, rows[suit][number]);
            }
            rows[suit][number] = std::vector<uint8_t>();
            if (number == 4 || number == 5) envTextures.courts[suit][number - 4] = FaceTextures[suit][number];
        }
    }
    if (facesOnly) return;
    app.LoadCustomTexture(envTextures.s0, folder + "/s0.jpg", std::string(), false, false);
    const std::string backMask = folder + "/ha.bmp";
    const bool haveBackMask = plat::FileExists(backMask);
    const int back = env.cardBack >= 0 && env.cardBack <= 8 ? env.cardBack : 0;
    for (int i = 0; i <= 8; ++i) {
        const std::string picture = folder + "/h" + std::to_string(i) + ".jpg";
        const std::string highlight = folder + "/hr" + std::to_string(i) + ".jpg";
        const bool havePicture = plat::FileExists(picture), haveHighlight = plat::FileExists(highlight);
        const auto load = [&app, i, picture, highlight, havePicture, haveHighlight, backMask, haveBackMask] {
            if (havePicture)
                app.LoadCustomTexture(envTextures.backs[i], picture, haveBackMask ? backMask : std::string(), false,
                                      haveBackMask);
            if (haveHighlight)
                app.LoadCustomTexture(envTextures.backHighlights[i], highlight, std::string(), false, false);
        };
        if (!haveHighlight) envTextures.backHighlights[i] = 0;
        // The menu shows the chosen back alone.
        if (defer && i != back) {
            if (havePicture) Prename(app, envTextures.backs[i]);
            if (haveHighlight) Prename(app, envTextures.backHighlights[i]);
            app.DeferLoad(load);
        } else {
            load();
        }
    }
    BackTexture = envTextures.backs[back];
}

void pk_loadchips(TQLXApplication& app, bool euroChips) {
    if (CurrentGameEntries().NoChipPictures) return;
    const std::string folder = DetailFolder(app);
    int32_t* f = envTextures.chipFiles;
    if (envTextures.chipMarkers == 0)
        app.LoadCustomTexture(envTextures.chipMarkers, folder + "/chipm.jpg", std::string(), false, false);
    if (euroChips) {
        if (f[3] == 0) app.LoadCustomTexture(f[3], folder + "/_echips.jpg", std::string(), false, false);
        if (f[4] == 0) app.LoadCustomTexture(f[4], folder + "/_echipk.jpg", std::string(), false, false);
        envTextures.chips[0] = f[3];
        envTextures.chips[1] = f[4];
        envTextures.chips[2] = f[3];
    } else {
        if (f[0] == 0) app.LoadCustomTexture(f[0], folder + "/chips.jpg", std::string(), false, false);
        if (f[1] == 0) app.LoadCustomTexture(f[1], folder + "/chips_.jpg", std::string(), false, false);
        if (f[2] == 0) app.LoadCustomTexture(f[2], folder + "/chipk.jpg", std::string(), false, false);
        envTextures.chips[0] = f[0];
        envTextures.chips[1] = f[2];
        envTextures.chips[2] = f[1];
    }
    // The chip drawing's slots: faces, second faces, edges and the markers.
    ChipTextures() = {envTextures.chips[0], envTextures.chips[2], envTextures.chips[1], envTextures.chipMarkers};
}

void pk_loadchips2(TQLXApplication& app) {
    const std::string folder = DetailFolder(app);
    static const char* kFiles[5] = {"/chips.jpg", "/chips_.jpg", "/chipk.jpg", "/_echips.jpg", "/_echipk.jpg"};
    for (int i = 0; i < 5; ++i) app.LoadTextureCached(envTextures.chipFiles[i], folder + kFiles[i], false, -1);
    app.LoadTextureCached(envTextures.chipMarkers, folder + "/chipm.jpg", false, -1);
}

void PublishSceneEnvironment() {
    TSceneEnvironment& s = SceneEnv;
    s.param = env.param;
    s.paramLoaded = env.paramLoaded;
    s.room = env.room;
    s.cardBack = env.cardBack;
    s.cardSize = env.cardSize;
    s.hideStyle = env.hideStyle;
    s.tisch = envTextures.tisch;
    s.tisch2 = envTextures.tisch2;
    s.tisch3 = envTextures.tisch3;
    s.tischlm = envTextures.tischlm;
    s.out = envTextures.out;
    s.boden = envTextures.boden;
    s.s0 = envTextures.s0;
    for (int i = 0; i < 9; ++i) {
        s.backs[i] = envTextures.backs[i];
        s.backHighlights[i] = envTextures.backHighlights[i];
    }
}

// --- loadenv ----------------------------------------------------------------------------------------
namespace {
void ReadChoices() {
    const TEnvServices& sv = EnvServices();
    TEnvChoices c;
    c.table = env.table;
    c.room = env.room;
    c.cardBack = env.cardBack + 1;
    c.cardPicture = env.cardPicture;
    c.cardSize = env.cardSize;
    c.hideStyle = env.hideStyle;
    c.cardSpeed = env.cardSpeed;
    c.displayTime = env.displayTime;
    c.dealMode = env.dealMode;
    c.voice = env.voice;
    c.showHints = env.showHints;
    c.view = env.view;
    if (!sv.ReadDisplayDialog || !sv.ReadDisplayDialog(c)) return;
    env.table = c.table;
    env.room = c.room;
    env.cardBack = c.cardBack - 1;
    if (env.cardBack < 0 || env.cardBack > 8) env.cardBack = 0;
    env.cardPicture = c.cardPicture == 0 ? 1 : c.cardPicture;
    env.hideStyle = c.hideStyle;
    env.cardSpeed = c.cardSpeed;
    env.displayTime = c.displayTime;
    env.dealMode = c.dealMode;
    env.voice = c.voice;
    env.showHints = c.showHints;
    env.view = c.view;
}
}  // namespace

void loadenv(TQLXApplication& app, bool reload) {
    const TEnvServices& sv = EnvServices();
    // A piece of the start still waiting would load over what is loaded now.
    if (!gMenuFirst) app.FinishDeferredLoads();
    const int oldPicture = env.cardPicture, oldRoom = env.room, oldTable = env.table;
    env.constant3 = 3;
    setksize();
    if (!(sv.SelfPlayTest && sv.SelfPlayTest())) {
        ReadChoices();
        // The display list offers the styles; the game decides how cards fade.
        env.hideStyle = CurrentGameEntries().CardHideStyle;
    }
    int speed = env.cardSpeed, time = env.displayTime;
    if (sv.LobbySpeedDigit) {
        // The room's rule is one digit from the lobby; the speed tables end at their sixth entry.
        const int n = std::min(sv.LobbySpeedDigit(), 6);
        if (n > 0) {
            speed = std::max(speed, n);
            time = std::max(time, n);
        }
    }
    env.cardSpeed = speed;
    env.displayTime = time;
    const TEnvTimes t = EnvTimes(speed, time, cg.gameType, sv.DeveloperMode && sv.DeveloperMode());
    env.flightSpeed = t.flightSpeed;
    env.shortPause = t.shortPause;
    env.longPause = t.longPause;
    if (env.table < 1 || env.table > 5) env.table = 1;
    if (env.room < 1 || env.room > 5) env.room = 1;
    if (env.cardPicture != oldPicture || reload) {
        kbladen(app);
        lkb(app, false);
    }
    const int back = env.cardBack >= 0 && env.cardBack <= 8 ? env.cardBack : 0;
    BackTexture = envTextures.backs[back];
    if (env.table != oldTable || env.room != oldRoom || reload) {
        app.ShowLoadingProgress(70, 1);
        const std::string detailFolder = DetailFolder(app);
        const std::string detail = detailFolder.substr(detailFolder.rfind('/'));
        env.tableFolder = detail + "/env" + std::to_string(env.table);
        env.roomFolder = detail + "/env" + std::to_string(env.room);
        const std::string bilder = app.programFolder + "/data/bilder";
        std::string problems;
        env.paramLoaded = ReadParamFile(bilder + env.tableFolder + "/param.txt", env.param, problems) ? 1 : 0;
        // A faulty table set is logged and drawn with its defaults: it never ends the program.
        for (size_t at = 0; at < problems.size();) {
            const size_t end = problems.find('\n', at);
            app.WriteProtocol(problems.substr(at, end - at));
            at = end == std::string::npos ? problems.size() : end + 1;
        }
        if (app.HasGL()) SetGreyColor(env.param.gray);
        app.SetLoadingText("Umgebungstexturen laden..");
        app.ShowLoadingProgress(75, 1);
        app.ShowLoadingProgress(80, 1);
        // The menu's picture covers the room, so at the start the room's pictures are uploaded
        // after the first frame, under names given now. A row of the table shows under the menu's
        // picture: its pictures are loaded at once.
        const bool defer = gMenuFirst && app.HasGL();
        const auto load = [&app, defer](int32_t& texture, const std::string& file, bool mipmaps, bool room) {
            if (!defer || !room) {
                app.LoadCustomTexture(texture, file, std::string(), mipmaps, false);
                return;
            }
            Prename(app, texture);
            int32_t* target = &texture;
            app.DeferLoad([&app, target, file, mipmaps] {
                app.LoadCustomTexture(*target, file, std::string(), mipmaps, false);
            });
        };
        app.FreeTexture(envTextures.out);
        envTextures.out = 0;
        load(envTextures.out, bilder + env.roomFolder + "/out.jpg", false, true);
        app.ShowLoadingProgress(85, 1);
        app.ShowLoadingProgress(90, 1);
        load(envTextures.tisch, bilder + env.tableFolder + "/tisch.jpg", true, false);
        const std::string cloth = bilder + env.tableFolder + "/tisch2.jpg";
        if (plat::FileExists(cloth)) load(envTextures.tisch2, cloth, true, false);
        load(envTextures.tisch3, bilder + env.tableFolder + "/tisch3.jpg", true, false);
        envTextures.tisch3b = envTextures.tisch3c = envTextures.tisch3;
        app.ShowLoadingProgress(95, 1);
        app.ShowLoadingProgress(100, 1);
        app.FreeTexture(envTextures.boden);
        envTextures.boden = 0;
        load(envTextures.boden, bilder + env.roomFolder + "/boden.jpg", true, true);
        load(envTextures.tischlm, bilder + env.tableFolder + "/tischlm.jpg", false, false);
    }
    // The local player's name from the name field of the game's options dialog: a field left empty
    // (no name in the settings store) gives the player word and " 1" instead of a nameless seat.
    if (auto* form = dynamic_cast<Tglapp*>(&app); form && !cg.IsNetGame()) {
        const int type = cg.PlayerNameDialogType();
        const TGameDialogIds& ids = GameDialogs(type <= 18 ? type : 18);
        if (ids.optionsDialog > 0 && ids.nameField > 0) form->setPlayerName(ids.optionsDialog, ids.nameField);
    }
    PublishSceneEnvironment();
}

void LoadEnvironmentForMenu(TQLXApplication& app) {
    gMenuFirst = true;
    try {
        loadenv(app, true);
    } catch (...) {
        gMenuFirst = false;
        throw;
    }
    gMenuFirst = false;
}

void anzactualize(TQLXApplication& app, int element) {
    const TEnvServices& sv = EnvServices();
    if (sv.cardSizeElement != 0 && element >= sv.cardSizeElement && element <= sv.cardSizeElement + 3) setksize();
    TEnvChoices c;
    c.cardBack = env.cardBack + 1;
    c.hideStyle = env.hideStyle;
    c.view = env.view;
    if (sv.ReadDisplayDialog && sv.ReadDisplayDialog(c)) {
        env.cardBack = c.cardBack - 1;
        if (env.cardBack < 0 || env.cardBack > 8) env.cardBack = 0;
        env.hideStyle = c.hideStyle;
        env.view = c.view;
    }
    BackTexture = envTextures.backs[env.cardBack];
    (void)app;
    PublishSceneEnvironment();
}
