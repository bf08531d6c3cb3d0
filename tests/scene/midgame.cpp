/*
 * Builds repeatable card tables in the middle of a hand and the surroundings needed to draw them
 * and save the picture. Both table setups go through the same reset, deal the hands and middle
 * piles, and then enter the melds twice, in pile 12 and in the group container k12, with cross
 * references between the two. The results live in globals such as cg, the piles and the
 * environment, so a later setup replaces an earlier one. The labels read the seat count and names
 * from there and therefore come after a table setup. Saving a frame reads the back buffer of the
 * current GL context and encodes it here, without an image library.
 */
#include "tests/scene/midgame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "games/canasta/meldtable.h"
#include "platform/encoding.h"
#include "shell/env.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/support/cardhand.h"
#include "tests/support/gamefigures.h"

namespace {
// Adds the cards on top of what the pile already holds, the last one in the list ending uppermost.
// Slots count from 1, so the count is raised before it is used as an index.
void Put(int pile, std::initializer_list<TKarte> cards) {
    TSpieler& p = spi(pile);
    for (TKarte k : cards) {
        ++p.anzahl;
        p.slot(p.anzahl).karte = k;
    }
}

// A Zurizud table of `seats` seats without cards, seat 1 on turn in the middle of the hand.
void ResetZurizudTable(int seats) {
    // The reset comes first because it would wipe the fields of cg set further down.
    cg.Reset();
    ClearGameSlots();
    // The table is laid out and looks as Zurizud's, without the game's other entries.
    UseGameLayouts();
    canasta::RegisterTableLooks();
    ClearTable();
    InstallTableEngine();
    cg.gameType = gtCanasta;
    // The number of seats is held in two places, which must agree.
    SeatCount = seats;
    cg.seatCount = seats;
    MenuButtonMode = 1;
    cg.gs.akspieler = 1;
    cg.gs.phase = 4;
    cg.gs.cardScale = 0.826f;
    cg.gs.table.meldLayout = 1;
}
}  // namespace

// Four seats with 13, 11, 10 and 9 cards, 42 cards in pile 11, six in pile 13 and six meld groups
// in pile 12.
void SetupMidGameTable() {
    ResetZurizudTable(4);
    SetupTableLayout(true);
    // Seat 1's hand, face up; the others' hands face down.
    Put(1, {K(rkThree, 4), K(rkFive, 3), K(rkSeven, 1), K(rkSeven, 3), K(rkNine, 2), K(rkTen, 4), K(rkJack, 1),
            K(rkQueen, 3), K(rkKing, 2), K(rkKing, 4), K(rkAce, 1), K(rkTwo, 3), K(rkJoker, 1)});
    // The formula spreads ranks 1 to 8 and suits 1 to 4 without a random generator, so each run
    // deals the same cards. Seat 2's first card is rank 2 of suit 1 + 3 % 4 = 4.
    for (int seat = 2; seat <= 4; ++seat)
        for (int i = 1; i <= 13 - seat; ++i)
            Put(seat, {K(1 + i % 8, 1 + (i + seat) % 4)});
    for (int i = 1; i <= 42; ++i)
        Put(11, {K(1 + i % 13, 1 + i % 4)});
    Put(13, {K(rkFour, 1), K(rkEight, 3), K(rkSix, 2), K(rkQueen, 4), K(rkNine, 1), K(rkAce, 3)});
    // Three meld groups of seat 1, two of the partner and one of the opponent at seat 2, laid out
    // by the meld-group container as in a game.
    const TKarte groups[6][5] = {
        {K(rkKing, 1), K(rkKing, 3), K(rkKing, 4), {}, {}},
        {K(rkEight, 2), K(rkEight, 4), K(rkTwo, 1), K(rkEight, 1), {}},
        {K(rkAce, 2), K(rkAce, 4), K(rkAce, 3), {}, {}},
        {K(rkSix, 1), K(rkSix, 3), K(rkSix, 4), K(rkJoker, 2), {}},
        {K(rkJack, 2), K(rkJack, 4), K(rkJack, 3), {}, {}},
        {K(rkTen, 1), K(rkTen, 2), K(rkTen, 3), {}, {}},
    };
    // Runs parallel to the rows of groups: row g belongs to seat owners[g], so a new row needs an
    // entry here and a higher loop bound.
    static const int owners[6] = {1, 1, 1, 3, 3, 2};
    SetupTableLayout(false);
    InstallMeldGroups();
    k12.Clear();
    TSpieler& meld = spi(12);
    for (int g = 0; g < 6; ++g) {
        int count = 0;
        // A rank of 0 marks the unused end of a row, giving 3 for the first row and 4 for the
        // second. The test against 5 comes first so that a full row is not read past its end.
        while (count < 5 && groups[g][count].rank != 0)
            ++count;
        // Each group is added with its owner as the seat on turn; seat 1 gets the turn back after
        // the loop.
        cg.gs.akspieler = owners[g];
        const int group = k12.AddGroup(owners[g], count);
        for (int j = 0; j < count; ++j) {
            // All groups share pile 12 and the slot number runs on across them: the first group
            // fills slots 1 to 3, the second starts at 4.
            TCardSlot& s = meld.slot(++meld.anzahl);
            s.karte = groups[g][j];
            s.gruppe = group;
            s.gruppenpos = j + 1;
            // The container's copy of the card carries its slot number in pile 12 as third value,
            // while the slot holds group and position. Both directions have to match, so the slot
            // must be counted up before this line.
            k12.groups[group].k(j + 1) = TKarte{groups[g][j].rank, groups[g][j].suit,
                                                static_cast<uint16_t>(meld.anzahl)};
        }
    }
    cg.gs.akspieler = 1;
    cg.gs.table.meldLayout = 1;
    for (int pile = 1; pile <= 16; ++pile)
        spi(pile).nummer = pile;
    aStatus = asWaiting;
}

// A crowded table for six seats: 27 melds of two to nine cards put 112 cards into pile 12. The
// hands shrink from 11 cards at seat 1 to 6 at seat 6.
void SetupSixSeatMeldTable() {
    ResetZurizudTable(6);
    cg.gs.can.settings.teamPlay = 1;
    // Seats facing each other form a team: 1 and 4 get team 1, 2 and 5 team 2, 3 and 6 team 3.
    for (int seat = 1; seat <= 6; ++seat)
        cg.gs.can.teams[seat] = 1 + (seat - 1) % 3;
    SetupTableLayout(true);
    Put(1, {K(rkThree, 1), K(rkFive, 3), K(rkSeven, 1), K(rkNine, 2), K(rkTen, 4), K(rkJack, 1), K(rkQueen, 3),
            K(rkKing, 2), K(rkAce, 1), K(rkTwo, 3), K(rkJoker, 1)});
    for (int seat = 2; seat <= 6; ++seat)
        for (int i = 1; i <= 12 - seat; ++i)
            Put(seat, {K(1 + i % 8, 1 + (i + seat) % 4)});
    for (int i = 1; i <= 30; ++i)
        Put(11, {K(1 + i % 13, 1 + i % 4)});
    Put(13, {K(rkFour, 1), K(rkEight, 3), K(rkSix, 2), K(rkQueen, 4)});
    const TKarte two = K(rkTwo, 2), joker = K(rkJoker, 1);
    // The melds differ too much in length for fixed rows, so each brings its own list and needs no
    // end mark.
    struct TMeld {
        int owner;
        std::vector<TKarte> cards;
    };
    // Seat 1's side first (seats 1 and 4), then the far side's seats in turn.
    const std::vector<TMeld> melds = {
        {1, {K(rkKing, 1), K(rkKing, 3), K(rkKing, 4)}},
        {1, {two, K(rkEight, 2), K(rkEight, 4), K(rkEight, 1)}},
        {4, {K(rkAce, 2), K(rkAce, 4), K(rkAce, 3), K(rkAce, 1), K(rkAce, 2), K(rkAce, 3), K(rkAce, 4)}},
        {1, {K(rkThree, 3), K(rkThree, 4), K(rkThree, 3)}},
        {4, {joker, K(rkSix, 1), K(rkSix, 3), K(rkSix, 4)}},
        {1, {two, joker, K(rkQueen, 1), K(rkQueen, 2), K(rkQueen, 3), K(rkQueen, 4), K(rkQueen, 1)}},
        {4, {K(rkNine, 1), K(rkNine, 2), K(rkNine, 3)}},
        {1,
         {K(rkJack, 1), K(rkJack, 2), K(rkJack, 3), K(rkJack, 4), K(rkJack, 1), K(rkJack, 2), K(rkJack, 3),
          K(rkJack, 4), K(rkJack, 1)}},
        {4, {two, K(rkFive, 1), K(rkFive, 2)}},
        {2, {K(rkTen, 1), K(rkTen, 2), K(rkTen, 3)}},
        {3, {K(rkSeven, 1), K(rkSeven, 2), K(rkSeven, 3), K(rkSeven, 4), K(rkSeven, 1), K(rkSeven, 2), K(rkSeven, 3)}},
        {5, {joker, K(rkFour, 1), K(rkFour, 2), K(rkFour, 3)}},
        {6, {K(rkThree, 4), K(rkThree, 3)}},
        {2, {two, K(rkSix, 2), K(rkSix, 4)}},
        {3, {K(rkKing, 2), K(rkKing, 3), K(rkKing, 4), K(rkKing, 1)}},
        {5, {two, joker, K(rkNine, 4), K(rkNine, 1), K(rkNine, 2), K(rkNine, 3), K(rkNine, 4)}},
        {6, {K(rkAce, 1), K(rkAce, 2), K(rkAce, 3)}},
        {2, {K(rkEight, 1), K(rkEight, 3), K(rkEight, 4), K(rkEight, 2)}},
        {3, {joker, K(rkQueen, 2), K(rkQueen, 4)}},
        {5, {K(rkFive, 3), K(rkFive, 4), K(rkFive, 1)}},
        {2, {K(rkJack, 1), K(rkJack, 3), K(rkJack, 4)}},
        {3, {two, K(rkAce, 4), K(rkAce, 1)}},
        {5, {K(rkSeven, 2), K(rkSeven, 4), K(rkSeven, 1)}},
        {6, {joker, K(rkKing, 2), K(rkKing, 4)}},
        {2, {K(rkQueen, 1), K(rkQueen, 3), K(rkQueen, 4)}},
        {3, {K(rkFour, 2), K(rkFour, 3), K(rkFour, 4)}},
        {6, {K(rkTen, 4), K(rkTen, 1), K(rkTen, 2), K(rkTen, 3), K(rkTen, 4), K(rkTen, 1), K(rkTen, 2), K(rkTen, 3)}},
    };
    SetupTableLayout(false);
    InstallMeldGroups();
    k12.Clear();
    TSpieler& meld = spi(12);
    // The order of the list decides the slots in pile 12 and the order in which groups reach the
    // container, so moving an entry changes the picture.
    for (const TMeld& m : melds) {
        cg.gs.akspieler = m.owner;
        const int count = static_cast<int>(m.cards.size());
        const int group = k12.AddGroup(m.owner, count);
        for (int j = 0; j < count; ++j) {
            TCardSlot& s = meld.slot(++meld.anzahl);
            s.karte = m.cards[j];
            s.gruppe = group;
            s.gruppenpos = j + 1;
            // As on the four-seat table, the third value points back to the slot just filled.
            k12.groups[group].k(j + 1) = TKarte{m.cards[j].rank, m.cards[j].suit, static_cast<uint16_t>(meld.anzahl)};
        }
    }
    cg.gs.akspieler = 1;
    for (int pile = 1; pile <= 16; ++pile)
        spi(pile).nummer = pile;
    aStatus = asWaiting;
    // Twelve characters with umlauts, the longest names the options take.
    static const char* const names[7] = {
        "", "Müllerhäuser", "Jürgen Böhme", "Günther Kühn", "Bärbel Schön", "Hänsjörg Öhl", "Käthe Müßler"};
    for (int seat = 1; seat <= 6; ++seat) {
        // Converted to a single-byte code page, an umlaut takes one byte, so the byte length
        // equals the number of characters.
        cg.seatNames[seat] = plat::W1252(names[seat]);
        cg.gs.identities[seat].name = cg.seatNames[seat];
    }
}

// Installs label hooks that answer from the current table. Hooks not assigned here keep what they
// had.
void ShowMidGameLabels() {
    static const char* const names[5] = {"", "Robin", "Greta", "Paul", "Ida"};
    // The six-seat table keeps the long names it was dealt with.
    if (cg.seatCount == 4) {
        for (int seat = 1; seat <= 4; ++seat) {
            cg.gs.identities[seat].name = names[seat];
            cg.seatNames[seat] = names[seat];
        }
    }
    TSeatLabelHooks& h = SeatLabelHooks();
    // The table is read when a label asks, not when the hook is installed, so later changes of
    // names or seats show up. Seats out of range get an empty name.
    h.NameText = [](int seat) { return seat >= 1 && seat <= cg.seatCount ? cg.seatNames[seat] : std::string(); };
    h.NameFade = [](int seat) { return seat == 1 ? 0.0f : 1.0f; };
    h.PlateDialogAlpha = [] { return 1.0f; };
    h.ShowPlates = [] { return 1; };
    // The seat on turn shows its status picture.
    static int32_t onTurnPicture = 0;
    // Loaded once and kept for later calls. Without GL the number stays 0, and a later call with
    // GL tries again. The variable is static because the hook below reads it long after this
    // function has returned.
    if (TQLXApplication* app = QLXApp(); app && app->HasGL() && onTurnPicture == 0)
        app->LoadTextureCached(onTurnPicture, "data/bilder/st_turn.jpg", false, -1);
    h.StatusFade = [](int seat) { return seat == cg.gs.akspieler ? 1.0f : 0.0f; };
    h.StatusPicture = [](int) { return static_cast<int>(onTurnPicture); };
    // Only seat 4 speaks; its 30 characters are well over one bubble line of 11.
    h.ChatText = [](int seat) { return seat == 4 ? std::string("Jetzt lege ich drei Buben aus!") : std::string(); };
}

// Returns the application even when no GL context came up, so the caller has to ask HasGL before
// drawing. Fonts, textures and surfaces are loaded only with a context.
std::unique_ptr<TQLXApplication> MakeWideTableApp(int width, int height) {
    auto app = std::make_unique<TQLXApplication>(true);
    app->aspectMode = 4;
    app->options.reflection = 1;
    app->effShadows = 1;
    app->InitDisplay(width, height, false);
    if (!app->HasGL()) return app;
    app->LoadFonts();
    app->LoadFrameworkTextures();
    app->LoadSurfaces();
    return app;
}

void LoadSceneEnvironment(TQLXApplication& app, int table, int room) {
    // Settings and textures start from their defaults, so nothing chosen for an earlier
    // environment carries over into this one.
    env = TEnvParam();
    envTextures = TEnvTextures();
    env.table = table;
    env.room = room;
    env.cardPicture = 1;
    loadenv(app, true);
}

namespace {
// The CRC-32 that PNG chunks use, worked out bit by bit without a table. It is inverted on entry
// and on return, so an earlier result can be passed as crc to continue over further data.
uint32_t Crc32(const unsigned char* data, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // 0 - 1 gives all ones and 0 - 0 gives zero, so the polynomial is applied only when the
        // bit shifted out was set.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, as PNG and the zlib checksum require: 258 becomes 0, 0, 1, 2.
void PutBE32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

// The length counts the data alone, but the checksum also covers the four type letters, hence the
// joined body. An empty chunk such as IEND still gets a checksum over its type.
void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    PutBE32(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBE32(out, Crc32(body.data(), body.size()));
}

// A PNG without compression (zlib stored blocks): no library needed, any viewer reads it.
std::vector<unsigned char> EncodePng(const std::vector<unsigned char>& rgbTopDown, int width, int height) {
    std::vector<unsigned char> raw;
    // Each row takes one filter byte more than its pixels: a 2 x 2 picture needs (6 + 1) * 2 = 14
    // bytes.
    raw.reserve((static_cast<size_t>(width) * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const auto* row = &rgbTopDown[static_cast<size_t>(y) * width * 3];
        raw.insert(raw.end(), row, row + static_cast<size_t>(width) * 3);
    }
    // The zlib header: deflate with a 32K window. The two bytes read as one number, 30721, must be
    // divisible by 31, so neither can be changed alone.
    std::vector<unsigned char> z = {0x78, 0x01};
    // Adler-32 over the unpacked bytes, filter bytes included. Taking the remainder at each step
    // keeps both sums below 65521, so each fits its 16-bit half.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block has a 16-bit length, so 70000 bytes go out as 65535 and 4465. The test for
    // position 0 lets empty data still produce one final block.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t len = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + len >= raw.size();
        // The lowest bit marks the last block and the zero type bits mean stored. The rest of the
        // byte is padding, since the length must start on a byte boundary.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(len & 0xFF));
        z.push_back(static_cast<unsigned char>(len >> 8));
        // The length is repeated with its bits inverted, low byte first like the length itself; a
        // decoder rejects the block if the two disagree.
        z.push_back(static_cast<unsigned char>(~len & 0xFF));
        z.push_back(static_cast<unsigned char>((~len >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + len));
        pos += len;
        if (last) break;
    }
    PutBE32(z, (b << 16) | a);
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    PutBE32(ihdr, static_cast<uint32_t>(width));
    PutBE32(ihdr, static_cast<uint32_t>(height));
    // The three zeros are the standard compression, the standard filter set and no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}
}  // namespace

bool WriteFrameImage(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    // With the default alignment of 4, a row of 5 pixels would be written as 16 bytes instead of
    // 15 and the read would run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; pictures top-down.
    std::vector<unsigned char> topDown(pixels.size());
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * rowBytes], rowBytes, &topDown[y * rowBytes]);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // The length test keeps the subtraction from wrapping on short paths. The ending is compared
    // exactly, so ".PNG" or any other ending gives a binary PPM.
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    if (png) {
        const std::vector<unsigned char> bytes = EncodePng(topDown, width, height);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    } else {
        std::fprintf(f, "P6\n%d %d\n255\n", width, height);
        std::fwrite(topDown.data(), 1, topDown.size(), f);
    }
    return std::fclose(f) == 0;
}

// Puts the ten menu cards into a repeatable state: the same seed gives the same cards, as long as
// the resets run in the same order.
void StartMenuCardsFrom(uint32_t seed) {
    RandSeed(seed);
    for (int i = 1; i <= 10; ++i) {
        TMenuCard& c = MenuCards[i];
        ResetMenuCard(c);
        // Spreads the cards in height from about 833 for the first to 3833 for the tenth. This
        // follows the reset, which sets a height of its own.
        c.y = static_cast<float>(i) * 1000 / 3 + 500;
        // Uses the height just assigned, so the two lines cannot change places: the first card
        // loses about 167 of its speed, the tenth about 767.
        c.vy = c.vy / 6 - c.y / 5;
        c.launch = 1;
    }
}
