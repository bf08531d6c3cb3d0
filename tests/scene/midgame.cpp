#include "tests/scene/midgame.h"

#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxapp.h"
#include "shell/env.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace {
void Put(int pile, std::initializer_list<TKarte> cards) {
    TSpieler& p = spi(pile);
    for (TKarte k : cards) {
        ++p.anzahl;
        p.slot(p.anzahl).karte = k;
    }
}

TKarte K(int rank, int suit) {
    return makek(rank, suit);
}
}  // namespace

void SetupMidGameTable() {
    cg.Reset();
    ClearGameSlots();
    ClearTable();
    InstallTableEngine();
    cg.gameType = gtCanasta;
    SeatCount = 4;
    cg.seatCount = 4;
    MenuButtonMode = 1;
    cg.gs.akspieler = 1;
    cg.gs.phase = 4;
    cg.gs.cardScale = 0.826f;
    SetupTableLayout(true);
    // Seat 1's hand, face up; the others' hands face down.
    Put(1, {K(rkThree, 4), K(rkFive, 3), K(rkSeven, 1), K(rkSeven, 3), K(rkNine, 2), K(rkTen, 4), K(rkJack, 1),
            K(rkQueen, 3), K(rkKing, 2), K(rkKing, 4), K(rkAce, 1), K(rkTwo, 3), K(rkJoker, 1)});
    for (int seat = 2; seat <= 4; ++seat)
        for (int i = 1; i <= 13 - seat; ++i) Put(seat, {K(1 + i % 8, 1 + (i + seat) % 4)});
    for (int i = 1; i <= 42; ++i) Put(11, {K(1 + i % 13, 1 + i % 4)});
    Put(13, {K(rkFour, 1), K(rkEight, 3), K(rkSix, 2), K(rkQueen, 4), K(rkNine, 1), K(rkAce, 3)});
    // Three meld groups of seat 1 and two of the partner, laid in rows on the meld pile.
    const TKarte groups[5][5] = {
        {K(rkKing, 1), K(rkKing, 3), K(rkKing, 4), {}, {}},
        {K(rkEight, 2), K(rkEight, 4), K(rkTwo, 1), K(rkEight, 1), {}},
        {K(rkAce, 2), K(rkAce, 4), K(rkAce, 3), {}, {}},
        {K(rkSix, 1), K(rkSix, 3), K(rkSix, 4), K(rkJoker, 2), {}},
        {K(rkJack, 2), K(rkJack, 4), K(rkJack, 3), {}, {}},
    };
    SetupTableLayout(false);
    TSpieler& meld = spi(12);
    for (int g = 0; g < 5; ++g)
        for (int j = 0; j < 5; ++j) {
            if (groups[g][j].rank == 0) continue;
            TCardSlot& s = meld.slot(++meld.anzahl);
            s.karte = groups[g][j];
            const bool near = g < 3;
            s.pos[0] = static_cast<float>((near ? g : g - 3) * 330 + j * 62 - 560);
            s.pos[1] = static_cast<float>(near ? 560 - j * 14 : 120 - j * 14);
            s.pos[2] = static_cast<float>(j * 2 + 1);
            s.rot[0] = s.rot[1] = 0;
            s.rot[2] = 0;
            s.kipp = 0;
            s.biegung = 0;
            s.gruppe = g + 1;
            s.gruppenpos = j + 1;
        }
    for (int pile = 1; pile <= 16; ++pile) spi(pile).nummer = pile;
    aStatus = asWaiting;
}

void LoadSceneEnvironment(TQLXApplication& app, int table, int room) {
    env = TEnvParam();
    envTextures = TEnvTextures();
    env.table = table;
    env.room = room;
    env.cardPicture = 1;
    loadenv(app, true);
}

bool WriteFramePpm(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (int y = height - 1; y >= 0; --y) std::fwrite(&pixels[static_cast<size_t>(y) * width * 3], 1, width * 3, f);
    return std::fclose(f) == 0;
}
