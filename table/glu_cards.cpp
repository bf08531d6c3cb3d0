// Cards on the table: where each card of the twenty piles is drawn in a pass, which of its sides,
// and the transform that puts its mesh there. The per-game exceptions of the drawing (tricks,
// chips, meld panels and labels, rearranging meld groups) come with the games that need them.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "framework/qlxapp.h"
#include "table/glu_draw.h"

float MirrorSign = 1;

namespace {
// Set while CardScreenCentre measures a card instead of drawing it.
bool gProbe = false;
double gProbeX = 0, gProbeY = 0;

constexpr float kPiCard = 3.14f;

int LastHandPile() {
    return cg.gameType == gtWar ? 3 : 10;
}

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

bool IsHandPile(int pile) {
    return pile >= 1 && pile <= SeatCount;
}

// The grey level and the hand weight of the card being drawn.
void CardTint(const TCardSlot& slot, int pile) {
    TCardMeshState& m = CardMesh;
    m.L = 1;
    m.h = 0;
    if (DrawPass != dpScene) return;
    if (pile <= SeatCount) m.h = 1;
    if (pile > 0 && slot.bewegt) {
        const int target = slot.zielstapel;
        if (target != pile && target != -pile) {
            if (target >= -SeatCount && target <= SeatCount && target != 0)
                m.h = slot.fortschritt;
            else if (IsHandPile(pile))
                m.h = 1 - slot.fortschritt;
        }
    }
}
}  // namespace

void DrawCard(int32_t texture, bool kipp, bool backside, float x, float y, float z, float W, float H, float corner,
              float bend, float skew, float a1, float a2, float a3, float /*extraAngle*/, int32_t pile, int32_t index,
              bool /*hoverTint*/) {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL()) return;
    const float cs = pile == -5 ? 1.0f : cg.gs.cardScale;
    W = W * cs * 0.99f;
    H = H * cs * 0.87f;
    if (app->options.detail3D == 1) corner /= 2;
    OutlineA.count = 0;
    OutlineB.count = 0;

    // Texture, name and grey level.
    GLSwitch(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    TCardSlot slot;
    const bool realPile = pile > 0 && index > 0;
    if (realPile) GetCardSlot(pile, index, 0, slot);
    CardMesh = TCardMeshState();
    if (PickMode) {
        glDisable(GL_TEXTURE_2D);
        texture = 0;
        glLoadName(static_cast<GLuint>(PickName));
    } else if (texture != 0) {
        GLSwitch(GL_TEXTURE_2D);
        if (DrawPass == dpMirror && texture == BackTexture && pile >= 2 && pile <= SeatCount &&
            SceneEnv.param.ref_weg <= 55) {
            const int back = SceneEnv.cardBack;
            if (back >= 0 && back < 9 && SceneEnv.backHighlights[back] > 0) texture = SceneEnv.backHighlights[back];
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glColor4f(1, 1, 1, SceneOptions().labelAlpha);
        CardTint(slot, pile);
    }
    if (texture != 0 && DrawPass == dpMirror) {
        GLSwitch(GL_BLEND);
        glColor4f(1, 1, 1, 0.5f);
    }
    if (texture == 0) {
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glBlendFunc(GL_ONE, GL_ZERO);
        CardMesh.L = 0;
    }

    const bool moving = realPile && slot.bewegt != 0;
    float p = realPile ? Clamp01(slot.fortschritt) : 0;
    // A moving card carries its flight values on top of its placement.
    if (moving) {
        x += slot.versatz[0];
        y += slot.versatz[1];
        z += slot.versatz[2];
        bend += slot.flugbiegung;
        skew += slot.flugschraeg;
        a1 += slot.flugrot[0];
        a2 += slot.flugrot[1];
        a3 += slot.flugrot[2];
    }

    // The transform.
    SetupCamera();
    glTranslatef(-1.196f, -0.285f, -2.6f);
    if (DrawPass == dpMirror) {
        glRotatef(IsSideView() ? -65.0f : IsTopView() ? -119.5f : -70.0f, 1, 0, 0);
        glRotatef(9.6f, 1, 0, 0);
        glTranslatef(0.003f, 0, -0.006f);
        // A mirror in y; the mirrored card shows its other side.
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        m[1] = -m[1];
        m[5] = -m[5];
        m[9] = -m[9];
        glLoadMatrixd(m);
        backside = !backside;
    }
    if (moving && slot.arcFlag == 1 && p > 0.2f && p <= 1) {
        const float t = std::sin((p - 0.2f) / 4 * 5 * kPiCard);
        const TSpieler& from = spi(slot.vonstapel != 0 ? slot.vonstapel : pile);
        const float sx = from.anker[0], sz = from.anker[2];
        glTranslatef(t * (620 - sx) / 3 * (1.5f - p) / 502, 0, 0);
        const float w = -t * (600 + sz) / 1.5f * (1.5f - p);
        glTranslatef(0, -w / 502 / 4, w / 502);
    }
    glRotatef(35, 1, 0, 0);
    if (DrawPass == dpMirror) glTranslatef(-0.008f, 1.105f, -0.02f);

    float anchor[6] = {0, 0, 0, 0, 0, 0};
    float pivotShift = 0;
    const bool flight = moving && (slot.animart == 2 || slot.animart == 3 || slot.animart == 6);
    if (flight) {
        const float k = std::max(0.0f, (p - 0.2f) / 0.8f);
        float posWeight = k, angleWeight = k;
        if (slot.flugart >= 0x808) {
            angleWeight = std::min(1.0f, std::max(0.0f, 1.5f * k));
            if (slot.flugart < 0x1010) posWeight = angleWeight;
        }
        x = slot.versatz[0];
        y = slot.versatz[1];
        z = slot.versatz[2];
        a1 = slot.flugrot[0];
        a2 = slot.flugrot[1];
        a3 = slot.flugrot[2];
        kipp = slot.flugkipp != 0;
        skew = slot.flugschraeg;
        bend = slot.flugbiegung;
        pivotShift = slot.drehversatz;
        float from[6] = {}, to[6] = {};
        if (slot.vonstapel != 0) getplayerpos(slot.vonstapel, slot.vonindex, from);
        if (slot.zielstapel != 0) getplayerpos(slot.zielstapel, slot.zielindex, to);
        for (int i = 0; i < 3; ++i) anchor[i] = from[i] + (to[i] - from[i]) * posWeight;
        for (int i = 3; i < 6; ++i) anchor[i] = from[i] + (to[i] - from[i]) * angleWeight;
    } else if (realPile) {
        getplayerpos(pile, index, anchor);
    }
    glTranslatef(anchor[0] / 502, -anchor[1] / 502, anchor[2] / 502);
    glRotatef(anchor[3] - 10, 1, 0, 0);
    glRotatef(anchor[4] + 6, 0, 1, 0);
    glRotatef(anchor[5], 0, 0, 1);
    if (moving) glTranslatef(0, -spi(pile).slot(index).animScratch / 502, 0);
    glTranslatef((x + W / 2) / 502, -(y + H / 2) / 502, z / 502);

    // Hand cards turn about a point below their centre, table cards about their centre.
    const float v = (H / 2) * 1.3f / 502;
    const float c = Clamp01(2 * p);
    const bool tableCard = pile > LastHandPile();
    const int target = slot.zielstapel;
    const bool toHand = moving && target >= 1 && target <= LastHandPile();
    const bool toTable = moving && (target > LastHandPile() || target < 0);
    if (tableCard && (!moving || toTable))
        glTranslatef(0, v, 0);
    else if (tableCard && toHand)
        glTranslatef(0, v * (1 - c), 0);
    else if (!tableCard && realPile && toTable)
        glTranslatef(0, v * c, 0);
    glRotatef(a3, 0, 0, 1);
    glRotatef(a1, 1, 0, 0);
    glRotatef(a2, 0, 1, 0);
    if (tableCard && toHand)
        glTranslatef(0, v * c, 0);
    else if (!tableCard && realPile && toTable)
        glTranslatef(0, v * (1 - c), 0);
    else if (pile != -1)
        glTranslatef(0, v, 0);
    if (backside) glRotatef(180, 0, 1, 0);
    glTranslatef(-W / 2 / 497, (-H - pivotShift) / 2 / 497, 0);

    // Lighting.
    if (DrawPass == dpMirror) {
        glDisable(GL_LIGHTING);
    } else if (pile == 14) {
        W = 0.36f * static_cast<float>(SceneEnv.cardWidth);
        H = 0.36f * static_cast<float>(SceneEnv.cardHeight);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
    } else {
        GLSwitch(GL_LIGHTING);
    }

    if (gProbe) {
        GLdouble mv[16], pr[16], wz = 0;
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        gluProject(W / 2 / 497, H / 2 / 497, 0, mv, pr, vp, &gProbeX, &gProbeY, &wz);
        gProbeY = vp[3] - gProbeY;
        return;
    }
    TCardMeshState& mesh = CardMesh;
    mesh.W = W;
    mesh.H = H;
    mesh.corner = corner;
    mesh.bend = bend;
    mesh.skew = skew;
    mesh.kipp = kipp;
    mesh.backside = backside;
    mesh.pile = pile;
    mesh.index = index;
    mesh.moving = moving;
    mesh.animart = slot.animart;
    mesh.slotZ = slot.pos[2];
    mesh.progress = p;
    mesh.target = target;
    // The texture is turned for the stock and pile 15.
    const bool toTurned = moving && (target == 11 || target == 15) && cg.gameType != gtSkat;
    const bool toTemporary = moving && target <= -2 && target >= -6;
    mesh.turned = ((pile == 11 || pile == 15) || toTurned) && !toTemporary;
    if (cg.gameType == gtBlackjack && pile == 13) mesh.turned = true;
    if (cg.gameType == gtGoFish || (cg.gameType == gtOldMaid && target > 14)) mesh.turned = false;
    if (DrawPass == dpMirror) {
        float w = 0;
        if (moving && target != -pile)
            w = pile >= 1 && pile <= 6 ? 1 - p : p;
        else if (!moving && pile >= 1 && pile <= 6)
            w = 1;
        ReflectionEndAlphas(std::max(0.0f, z - y), w, mesh.rA, mesh.rB);
        if (moving && pile >= 1 && pile <= 6 && target == 12) {
            mesh.rA *= p;
            mesh.rB *= p;
        }
    }
    if (DrawPass == dpShadow)
        CollectCardOutline();
    else
        DrawCardFace();
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    if (DrawPass == dpShadow) DrawCardShadowVolume();
}

// --- The piles ----------------------------------------------------------------------------------
namespace {
bool TrickGame(int gt) {
    return gt == gtDoppelkopf || gt == gtSchafkopf || gt == gtSchnapsen || gt == gtBlackjack || gt == gtJass ||
           gt == gtHearts;
}

bool PileTopFirst(int pile, int run) {
    if (pile >= 11) return false;
    const int gt = cg.gameType;
    bool top = true;
    if (gt == gtWar && ((pile >= 1 && pile <= SeatCount) || (pile >= 7 && pile <= SeatCount + 6)))
        top = false;
    else if (gt == gtBlackjack && pile >= 1 && pile <= SeatCount)
        top = false;
    else if (pile == 1)
        top = false;
    const bool handGames = gt == gtMauMau || gt == gtSkat || gt == gtRomme || gt == gtCanasta || gt == gtHearts ||
                           gt == gtGinRummy || gt == gtGoFish || gt == gtOldMaid;
    if (handGames && pile >= 1 && pile <= SeatCount) {
        if (DrawPass == dpMirror) top = !top;
        if (GameHandFaceUp(pile) && !(gt == gtSkat && IsTopView())) top = !top;
    } else if (DrawPass == dpMirror && run == 1) {
        top = !top;
    }
    return top;
}

bool IsStockPile(int pile) {
    if (pile == 11) return true;
    const int gt = cg.gameType;
    return pile >= 7 && pile <= 10 && (gt == gtDoppelkopf || gt == gtSchafkopf || gt == gtJass || gt == gtHearts);
}

int32_t FaceOf(TKarte card) {
    const int suit = card.suit, rank = card.rank;
    if (suit < 1 || suit > 4 || rank < 1 || rank > 32) return 0;
    return FaceTextures[suit][rank];
}

bool NeighboursResting(const TSpieler& p, int i) {
    if (i > 1 && p.slot(i - 1).bewegt) return false;
    if (i < p.anzahl && p.slot(i + 1).bewegt) return false;
    return true;
}

void DrawPileCard(int pile, int i, bool seatPile, int run) {
    const TSpieler& p = spi(pile);
    const TCardSlot& s = p.slot(i);
    if (s.karte.rank >= 100) return;
    const bool mirror = DrawPass == dpMirror, shadow = DrawPass == dpShadow, picking = DrawPass == dpPicking;
    if (PickMode && !(pile == cg.LocalHumanSeat() || pile == 11)) return;
    PickName = seatPile ? pile * 100 + i : pile * 200 + i;
    const bool resting = !s.bewegt || s.animart == 1;
    bool front = true, back = true;
    if (seatPile) {
        if (resting) {
            front = pile == 1;
            back = pile != 1;
        }
        if (!p.schiebt && GameHandFaceUp(pile)) {
            front = true;
            back = false;
        } else if (p.schiebt) {
            front = back = true;
        }
        if (shadow) {
            front = true;
            back = false;
        } else if (mirror) {
            if (resting && pile == 1) return;
            if (run == 0)
                front = false;
            else
                back = false;
        }
        if (mirror && pile == 1 && IsSideView()) return;
    } else {
        if (resting) {
            front = pile == 12 || pile == 13 || pile == 16;
            back = pile == 11 || pile == 15;
        }
        if (shadow) {
            front = true;
            back = false;
        } else if (mirror) {
            std::swap(front, back);
        }
    }
    TQLXApplication* app = QLXApp();
    const int detail = app ? app->options.detail3D : 3;
    if (detail < 4 && NeighboursResting(p, i)) {
        const bool topResting = IsTopRestingCard(static_cast<int16_t>(pile), static_cast<int16_t>(i));
        if (IsStockPile(pile)) {
            if (shadow && !topResting && i % 3 != 0) return;
            if (mirror && !topResting && i % 2 != 0) return;
        } else if (pile == 1 && mirror && SceneOptions().effectsDetail < 2) {
            return;
        } else if (seatPile && pile != 1 && p.anzahl > 9 && cg.gameType != gtSkat && shadow) {
            if (i != p.anzahl && i % 2 != 0) return;
        }
    }
    if (picking) {
        if (seatPile && !GameCardSelectable(s)) return;
        if (!seatPile && i != p.anzahl && i != 1) return;
    }
    const float W = static_cast<float>(SceneEnv.cardWidth), H = static_cast<float>(SceneEnv.cardHeight);
    if (front)
        DrawCard(FaceOf(s.karte), s.kipp != 0, false, s.pos[0], s.pos[1], s.pos[2], W, H, 5, s.biegung, s.schraeg,
                 s.rot[0], s.rot[1], s.rot[2], 0, pile, i, false);
    if (back)
        DrawCard(BackTexture, s.kipp != 0, true, std::nearbyint(s.pos[0]), s.pos[1], s.pos[2], W, H, 5, s.biegung,
                 s.schraeg, s.rot[0], s.rot[1], s.rot[2], 0, pile, i, false);
}

void DrawPileRange(int pile, bool seatPile, int run) {
    const TSpieler& p = spi(pile);
    if (p.anzahl <= 0) return;
    OutlineC.count = 0;
    const int n = std::min(p.anzahl, kPileSlots);
    bool down;
    if (seatPile)
        down = PileTopFirst(pile, run);
    else
        down = DrawPass == dpMirror && run == 0;
    for (int k = 1; k <= n; ++k) DrawPileCard(pile, down ? n + 1 - k : k, seatPile, run);
}
}  // namespace

void DrawPiles() {
    if (SceneOptions().hideCards) return;
    if (DrawPass == dpPicking && cg.gs.akspieler != 1) return;
    MirrorSign = DrawPass == dpMirror ? -1.0f : 1.0f;
    const int gt = cg.gameType;
    int seatEnd = SeatCount;
    if (TrickGame(gt)) seatEnd = SeatCount + 6;
    if (gt == gtWar || gt == gtGoFish || gt == gtOldMaid) seatEnd = SeatCount + 14;
    seatEnd = std::min(seatEnd, kTablePiles);
    static const int kMiddle[5] = {16, 15, 13, 12, 11};
    for (int run = DrawPass == dpMirror ? 0 : 1; run <= 1; ++run) {
        if (DrawPass == dpPicking) {
            const int seat = cg.LocalHumanSeat();
            if (seat >= 1 && seat <= kTablePiles) DrawPileRange(seat, true, run);
        } else {
            for (int pile = 1; pile <= seatEnd; ++pile)
                if (pile < 11 || pile > 16) DrawPileRange(pile, true, run);
        }
        for (int pile : kMiddle) DrawPileRange(pile, false, run);
    }
}

bool CardScreenCentre(int pile, int index, double& x, double& y) {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL() || pile < 1 || pile > kTablePiles || index < 1 || index > spi(pile).anzahl) return false;
    const TCardSlot& s = spi(pile).slot(index);
    const int32_t pass = DrawPass;
    DrawPass = dpScene;
    gProbe = true;
    DrawCard(0, s.kipp != 0, false, s.pos[0], s.pos[1], s.pos[2], static_cast<float>(SceneEnv.cardWidth),
             static_cast<float>(SceneEnv.cardHeight), 5, s.biegung, s.schraeg, s.rot[0], s.rot[1], s.rot[2], 0, pile,
             index, false);
    gProbe = false;
    DrawPass = pass;
    x = gProbeX;
    y = gProbeY;
    return true;
}
