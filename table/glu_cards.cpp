// Cards on the table: where each card of the twenty piles is drawn in a pass, which of its sides,
// and the transform that puts its mesh there. The per-game exceptions of the drawing (tricks,
// chips, meld panels and labels, rearranging meld groups) come with the games that need them.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "core/canastastate.h"
#include "framework/qlxapp.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"

float MirrorSign = 1;

namespace {
// Set while CardScreenCentre measures a card instead of drawing it.
bool gProbe = false;
double gProbeX = 0, gProbeY = 0;
float gProbeU = 0.5f, gProbeV = 0.5f;

int LastHandPile() {
    return CurrentTableHooks().LastHandPile;
}

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

bool IsHandPile(int pile) {
    return pile >= 1 && pile <= SeatCount;
}

bool IsSideMeldReflectionOf(int pile) {
    return IsSideView() && CurrentTableHooks().PartnershipTable && pile == 12 && DrawPass == dpMirror;
}

float PanelHighlight(int element) {
    const TCardDrawHooks& h = CardDrawHooks();
    return h.PanelHighlight ? h.PanelHighlight(element) : -1.0f;
}

float SeatPanelHighlight(int seat) {
    const TCardDrawHooks& h = CardDrawHooks();
    if (!h.SeatElement)
        return 0;
    return std::max(0.0f, PanelHighlight(h.SeatElement(seat)));
}

bool IsWild(TKarte k) {
    return k.rank == rkTwo || k.rank == rkJoker;
}

int GroupOwner(int group) {
    const TMeldContainerHooks& mc = MeldContainer();
    if (group < 1 || !mc.GetGroupCards)
        return 0;
    THand cards;
    mc.GetGroupCards(group, cards);
    return cards.owner;
}

// The grey level and the hand weight of the card being drawn.
void CardTint(const TCardSlot& slot, int pile, int index, bool hoverTint) {
    TCardMeshState& m = CardMesh;
    m.L = 1;
    m.h = 0;
    const TTableHooks& th = CurrentTableHooks();
    const int step = cg.gs.step;
    // Meld groups: those of the partnership before the seat on turn show fully while the seat's
    // panel element is highlighted, the others the other way round.
    if (pile == 12 && MeldDisplayRule(12) && cg.gs.table.meldLayout != 0 && cg.gs.phase == 4) {
        GLSwitch(GL_BLEND);
        const int onTurn = cg.gs.akspieler;
        const float e = SeatPanelHighlight(onTurn);
        const int owner = GroupOwner(slot.gruppe);
        const int before = onTurn > 1 ? onTurn - 1 : SeatCount;
        const bool partnerGroup =
            owner >= 1 && (owner == before || (th.PartnershipTable && CanastaSameTeam(owner, before)));
        if (hoverTint) {
            m.L = partnerGroup ? 1 - 0.3f * e : 0.7f;
        } else {
            m.L = 0.7f + 0.3f * e;
            if (DrawPass == dpMirror && m.L < 1)
                m.dimmed = true;
            if (partnerGroup && (step == 9 || step == 10))
                m.L = 1;
        }
        if ((step == 9 || step == 10) && (spi(2).schiebt || MenuButtonMode != 1))
            m.L = 1;
    } else if (hoverTint && !(pile == 1 && th.PartnershipTable)) {
        int element = -1;
        const TCardDrawHooks& h = CardDrawHooks();
        if (th.CommunityCards)
            element = CardElementId(pile);
        else if (pile == 11)
            element = h.StockElement ? h.StockElement() : -1;
        else if (index > 0)
            element = CardElementId(index);
        const float e = element >= 0 ? PanelHighlight(element) : -1.0f;
        m.L = e < 0 ? 0.6f : 0.6f + 0.4f * e;
    }
    if (DrawPass != dpScene)
        return;
    if (pile <= SeatCount)
        m.h = 1;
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

// Blackjack: a card flying between a hand and the shoe lifts towards the player (the own hand) or
// turns towards the table's middle (another seat, while its panel is lit, until the dealer's turn),
// on top of the flight values.
void BlackjackSpread(const TCardSlot& slot, int pile, int index, float cs, float& y, float& z, float& a1,
                     float& bend) {
    if (!CurrentTableHooks().DealerShoe || pile < 1 || index < 1 || !slot.bewegt)
        return;
    int hand = 0;
    float q = 0;
    const int target = slot.zielstapel;
    if (pile <= SeatCount) {
        const int kind = slot.flugnr >= 1 && slot.flugnr <= kMaxFlights ? flugliste[slot.flugnr].style : 0;
        if (target != 11 && kind != 18 && kind != 19)
            return;
        hand = pile;
        q = 1 - Clamp01(slot.fortschritt);
    } else if (pile == 11) {
        hand = std::abs(target);
        q = Clamp01(slot.fortschritt);
    }
    if (hand < 1)
        return;
    const float highlight = std::max(0.0f, SeatPanelHighlight(hand));
    float f = 0;
    if (hand == 1)
        f = q;
    else if (cg.gs.step < 10)
        f = q * highlight;
    f *= cs;
    const float d = 1 - cs;
    const float i = static_cast<float>(slot.zielindex);
    if (hand == 1) {
        y += 110 * f;
        z += 155 * f - 40 * f * d;
        a1 += -38.5f * f - 40 * f * d;
        bend += -13 * f;
        return;
    }
    y += -205 * (1 - (1 - f) * (1 - f)) * cs * cs;
    z += -63 * f - 30 * f * d;
    a1 += 24 * f + 30 * f * d;
    bend += -10.9f * f;
    z += d * f * 50 * (0.02f * i + 0.8f);
    y -= 50 * f * (d + 0.05f) * (6 - i);
}

// How high a card flying onto a meld group arcs over the cards it passes.
float MeldFlightLift(const TCardSlot& slot, int pile, float k, const TMeldLayState* lay) {
    const TTableHooks& th = CurrentTableHooks();
    const bool canasta = th.PartnershipTable;
    if (cg.gs.table.meldLayout == 0 || !lay || !lay->rearranging || lay->movingPile != pile ||
        slot.zielstapel != 12)
        return 0;
    if (canasta && IsSideView())
        return 0;
    const float s = std::sin(kPiFloat * k), b = 1 - (2 * k - 1) * (2 * k - 1);
    if (!canasta && !th.MeldTable)
        return 60 * s + 10 * b;
    int q = 0;
    if (slot.zielindex >= 1 && slot.zielindex <= kPileSlots) {
        const TCardSlot& t = spi(12).slot(slot.zielindex);
        if (t.gruppe == lay->group)
            q = t.gruppenpos;
    }
    const int n = std::clamp<int>(lay->oldCount, 0, 64);
    float w = 0;
    if (n >= 1 && q > lay->oldToNew[1])
        w += 0.5f;
    if (lay->exchange && q > lay->exchangePosition)
        w += 0.5f;
    if (w > 0 && n >= 1 && q > lay->oldToNew[n])
        w += 0.5f;
    int below = 0;
    for (int j = 1; j <= n; ++j)
        if (lay->oldToNew[j] < q)
            ++below;
    w += 0.1f * static_cast<float>(q - below - 1);
    if (canasta && !IsWild(slot.karte)) {
        const THand& sel = cg.gs.canSelhand.anz > 0 ? cg.gs.canSelhand : cg.gs.selhand;
        for (int i = 1; i <= sel.anz; ++i)
            if (IsWild(sel.k(i))) {
                w += 0.5f;
                break;
            }
    }
    const float lead = canasta ? 0.1f : 0.05f;
    return (130 * s + 240 * b) * w * std::max(0.0f, k - lead) * k;
}

// Meld groups of other seats wiggle while their owner's name item is highlighted.
void MeldWiggle(const TCardSlot& slot, int pile, int index, bool panel, bool canastaSide) {
    const int onTurn = cg.gs.akspieler;
    const int step = cg.gs.step;
    const THand& sel = CurrentTableHooks().PartnershipTable ? cg.gs.canSelhand : cg.gs.selhand;
    if (onTurn == 1 && sel.anz > 0 && (step == 2 || step == 3))
        return;
    const TCardDrawHooks& h = CardDrawHooks();
    const bool dialogs = h.MeldWiggleAllowed ? h.MeldWiggleAllowed() : MenuButtonMode == 1;
    if (!dialogs)
        return;
    TCardSlot& real = spi(pile).slot(index);
    const int owner = GroupOwner(slot.gruppe);
    if (owner > 1 && owner <= SeatCount) {
        const TSeatLabelHooks& sh = SeatLabelHooks();
        const float g = panel ? 0.0f : (sh.SeatItemValue ? sh.SeatItemValue(owner) : 0.0f);
        if (g > 0) {
            CardMesh.lifted = true;
            CardMesh.g = g;
            if (canastaSide)
                glTranslatef(0, 16 * g / kTableScale, 0);
            else
                glTranslatef(0, 0, 16 * g / kTableScale);
            glRotatef(std::sin(cg.gs.table.spinAngle / 18 * kPiFloat) * g * 2.2f, 0, 0, 1);
            real.animart = 4;
            return;
        }
    }
    if (real.animart == 4)
        real.animart = 0;
}

// What the steps of drawing one card share: its pose and size, its pile slot, the meld layout it
// may belong to, and the flight state of the placement being drawn.
struct TCardDraw {
    int32_t texture = 0;
    bool kipp = false;
    bool backside = false;
    float x = 0, y = 0, z = 0, W = 0, H = 0, corner = 0, bend = 0, skew = 0, a1 = 0, a2 = 0, a3 = 0;
    int32_t pile = 0, index = 0;
    bool hoverTint = false;
    float cs = 1;
    TCardSlot slot;
    bool realPile = false;
    TMeldLayState* lay = nullptr;
    bool meldArea = false, canasta = false, rummy = false, sideView = false, panelPlacement = false;
    float anchor[6] = {0, 0, 0, 0, 0, 0};
    bool anchorSet = false;
    bool moving = false;
    float p = 0;
    int target = 0;
    bool mirrorPass = false;
    bool atRest = false, panelHere = false, moves = false;
};

// Texture, name and grey level: binds the card's texture and tint, or the pick name, or draws untextured.
void BindCardTexture(TCardDraw& d) {
    GLSwitch(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    d.realPile = d.pile > 0 && d.index > 0;
    if (d.realPile)
        GetCardSlot(d.pile, d.index, 0, d.slot);
    CardMesh = TCardMeshState();
    if (PickMode) {
        glDisable(GL_TEXTURE_2D);
        d.texture = 0;
        glLoadName(static_cast<GLuint>(PickName));
    } else if (d.texture != 0) {
        GLSwitch(GL_TEXTURE_2D);
        if (DrawPass == dpMirror && d.texture == BackTexture && d.pile >= 2 && d.pile <= SeatCount &&
            SceneEnv.param.ref_weg <= 55) {
            const int back = SceneEnv.cardBack;
            if (back >= 0 && back < 9 && SceneEnv.backHighlights[back] > 0)
                d.texture = SceneEnv.backHighlights[back];
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(d.texture));
        glColor4f(1, 1, 1, SceneOptions().labelAlpha);
        CardTint(d.slot, d.pile, d.index, d.hoverTint);
    }
    if (d.texture != 0 && DrawPass == dpMirror) {
        GLSwitch(GL_BLEND);
        glColor4f(1, 1, 1, 0.5f);
    }
    if (d.texture == 0) {
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glBlendFunc(GL_ONE, GL_ZERO);
        CardMesh.L = 0;
    }
}

// Puts a meld card where its group lays it, and moves the cards of a group being rearranged.
void PlaceMeldCard(TCardDraw& d) {
    // A meld card at rest lies where its group's layout puts it; the pile table keeps that place.
    const TMeldContainerHooks& mc = MeldContainer();
    d.lay = mc.LayState ? mc.LayState() : nullptr;
    d.meldArea = d.realPile && d.pile == 12 && cg.gs.table.meldLayout != 0;
    const TTableHooks& th = CurrentTableHooks();
    d.canasta = th.PartnershipTable;
    d.rummy = d.canasta || th.MeldTable;
    d.sideView = IsSideView();
    if (d.meldArea && !(d.lay && d.lay->rearranging) && mc.CardPosition) {
        d.x = d.slot.pos[0];
        d.y = d.slot.pos[1];
        d.z = d.slot.pos[2];
        d.a1 = d.slot.rot[0];
        d.a2 = d.slot.rot[1];
        d.a3 = d.slot.rot[2];
        d.kipp = d.slot.kipp != 0;
        d.bend = d.slot.biegung;
        d.skew = d.slot.schraeg;
        static_cast<TPlacement&>(spi(d.pile).slot(d.index)) = static_cast<const TPlacement&>(d.slot);
    }
    // In the side view the first card of a meld group carries the group's panel instead of itself.
    d.panelPlacement = DrawPass == dpScene && !PickMode && d.sideView && d.pile == 12 && !d.backside &&
                       cg.gs.table.meldLayout != 0 && d.slot.gruppenpos == 1;
    // While a lay rearranges a group, its earlier cards glide from their old places to their new
    // ones, the group with them, and hop over the cards they pass.
    if (d.meldArea && d.lay && d.lay->rearranging && d.slot.gruppe == d.lay->group && d.lay->group > 0 &&
        mc.GroupPosition && mc.CardPosition && !(d.lay->exchange && d.index == d.lay->exchangeSlot) &&
        d.slot.gruppenpos >= 1 && d.slot.gruppenpos <= d.lay->oldCount) {
        float p = Clamp01(d.lay->progress);
        if (d.canasta && d.sideView)
            p = std::min(1.3f * p, 1.0f);
        float from[6] = {}, to[6] = {};
        mc.GroupPosition(d.lay->group, 0, from);
        mc.GroupPosition(d.lay->group, 1, to);
        for (int i = 0; i < 6; ++i)
            d.anchor[i] = from[i] + (to[i] - from[i]) * p;
        if (from[2] != to[2])
            d.anchor[1] -= 200 * (1 - (2 * p - 1) * (2 * p - 1));
        d.anchorSet = true;
        spi(d.pile).slot(d.index).bewegt = 0;
        d.slot.bewegt = 0;
        if (!d.panelPlacement) {
            const int oldPos = d.slot.gruppenpos;
            const int newPos = d.lay->oldToNew[oldPos];
            TPlacement pa, pb;
            mc.CardPosition(d.lay->group, oldPos, 0, d.index, pa);
            mc.CardPosition(d.lay->group, newPos > 0 ? newPos : oldPos, 1, d.index, pb);
            d.x = pa.pos[0] + (pb.pos[0] - pa.pos[0]) * p;
            d.y = pa.pos[1] + (pb.pos[1] - pa.pos[1]) * p;
            d.z = pa.pos[2] + (pb.pos[2] - pa.pos[2]) * p;
            if (cg.gs.akspieler == 1) {
                if (d.canasta && d.sideView)
                    d.y += (1 - p) * d.slot.versatz[1];
                else
                    d.z += (1 - p) * d.slot.versatz[2];
            }
            const float sn = std::sin(kPiFloat * p), b = 1 - (2 * p - 1) * (2 * p - 1);
            if (newPos >= oldPos && !(d.canasta && d.sideView)) {
                if (d.rummy) {
                    float m = newPos > oldPos ? 0.8f : 0.0f;
                    if (d.lay->exchange && newPos > d.lay->exchangePosition)
                        m += 1;
                    d.z += (160 * sn + 260 * b) * m;
                } else {
                    d.z += 100 * sn + 320 * b;
                }
            }
        }
    }
}

// The flight state of a moving card: whether it moves, how far along it is, where it goes.
void SetFlightState(TCardDraw& d) {
    d.moving = d.realPile && d.slot.bewegt != 0;
    d.p = d.realPile ? Clamp01(d.slot.fortschritt) : 0;
    d.target = d.slot.zielstapel;
    const bool meldFlight = d.moving && (d.pile == 12 || d.target == 12 || d.slot.vonstapel == 12);
    if (d.canasta && d.sideView && meldFlight)
        d.p = std::min(1.3f * d.p, 1.0f);
}

// Starts one placement from the resting pose, with a moving card's flight offsets on top.
void StartPlacement(TCardDraw& d, int placement, const float (&rest)[9], float W0, float H0) {
    if (placement == 2 && d.panelPlacement && d.texture != 0) {
        // The panel bound its own texture.
        GLSwitch(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(d.texture));
        GLSwitch(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, SceneOptions().labelAlpha);
    }
    d.x = rest[0];
    d.y = rest[1];
    d.z = rest[2];
    d.a1 = rest[3];
    d.a2 = rest[4];
    d.a3 = rest[5];
    d.bend = rest[6];
    d.skew = rest[7];
    d.kipp = rest[8] != 0;
    d.W = W0;
    d.H = H0;
    if (d.moves) {
        d.x += d.slot.versatz[0];
        d.y += d.slot.versatz[1];
        d.z += d.slot.versatz[2];
        d.bend += d.slot.flugbiegung;
        d.skew += d.slot.flugschraeg;
        d.a1 += d.slot.flugrot[0];
        d.a2 += d.slot.flugrot[1];
        d.a3 += d.slot.flugrot[2];
    }
}

// The transform: camera, mirror, flight arc, pile place, turn and flip of the card.
void TransformCard(TCardDraw& d) {
    // The transform.
    SetupCamera();
    glTranslatef(-1.196f, -0.285f, -2.6f);
    if (d.mirrorPass) {
        glRotatef(IsSideView() ? -65.0f : IsTopView() ? -119.5f : -70.0f, 1, 0, 0);
        glRotatef(9.6f, 1, 0, 0);
        glTranslatef(0.003f, 0, -0.006f);
        // A mirror in y; the mirrored card shows its other side.
        MirrorModelView();
    }
    if (d.moves && d.slot.arcFlag == 1 && d.p > 0.2f && d.p <= 1) {
        const float t = std::sin((d.p - 0.2f) / 4 * 5 * kArcPi);
        const TSpieler& from = spi(d.slot.vonstapel != 0 ? d.slot.vonstapel : d.pile);
        const float sx = from.anker[0], sz = from.anker[2];
        glTranslatef(t * (620 - sx) / 3 * (1.5f - d.p) / kTableScale, 0, 0);
        const float w = -t * (600 + sz) / 1.5f * (1.5f - d.p);
        glTranslatef(0, -w / kTableScale / 4, w / kTableScale);
    }
    glRotatef(35, 1, 0, 0);
    if (d.mirrorPass)
        glTranslatef(-0.008f, 1.105f, -0.02f);

    float place[6] = {d.anchor[0], d.anchor[1], d.anchor[2], d.anchor[3], d.anchor[4], d.anchor[5]};
    float pivotShift = 0;
    const bool flight = d.moves && (d.slot.animart == 2 || d.slot.animart == 3 || d.slot.animart == 6);
    if (flight) {
        const float k = std::max(0.0f, (d.p - 0.2f) / 0.8f);
        float posWeight = k, angleWeight = k;
        if (d.slot.flugart >= 0x808) {
            angleWeight = std::min(1.0f, std::max(0.0f, 1.5f * k));
            if (d.slot.flugart < 0x1010)
                posWeight = angleWeight;
        }
        d.x = d.slot.versatz[0];
        d.y = d.slot.versatz[1];
        d.z = d.slot.versatz[2];
        d.a1 = d.slot.flugrot[0];
        d.a2 = d.slot.flugrot[1];
        d.a3 = d.slot.flugrot[2];
        d.kipp = d.slot.flugkipp != 0;
        d.skew = d.slot.flugschraeg;
        d.bend = d.slot.flugbiegung;
        BlackjackSpread(d.slot, d.pile, d.index, d.cs, d.y, d.z, d.a1, d.bend);
        pivotShift = d.slot.drehversatz;
        float from[6] = {}, to[6] = {};
        if (d.slot.vonstapel != 0)
            getplayerpos(d.slot.vonstapel, d.slot.vonindex, from);
        if (d.slot.zielstapel != 0)
            getplayerpos(d.slot.zielstapel, d.slot.zielindex, to);
        for (int i = 0; i < 3; ++i)
            place[i] = from[i] + (to[i] - from[i]) * posWeight;
        for (int i = 3; i < 6; ++i)
            place[i] = from[i] + (to[i] - from[i]) * angleWeight;
        d.z += MeldFlightLift(d.slot, d.pile, posWeight, d.lay);
    } else if (d.realPile && !d.anchorSet) {
        getplayerpos(d.pile, d.index, place);
    }
    glTranslatef(place[0] / kTableScale, -place[1] / kTableScale, place[2] / kTableScale);
    glRotatef(place[3] - 10, 1, 0, 0);
    glRotatef(place[4] + 6, 0, 1, 0);
    glRotatef(place[5], 0, 0, 1);
    if (d.moves)
        glTranslatef(0, -spi(d.pile).slot(d.index).animScratch / kTableScale, 0);
    glTranslatef((d.x + d.W / 2) / kTableScale, -(d.y + d.H / 2) / kTableScale, d.z / kTableScale);
    // Cards flying into the meld area of the side view rise and settle again.
    if (d.moves && d.canasta && d.sideView && (d.target == 12 || d.pile == 12)) {
        const float q = Clamp01(d.slot.fortschritt);
        const float r = d.target == 12 ? q : 1 - q;
        glTranslatef(0, (d.H / 2 * 1.3f / kTableScale) * 2 * std::sin(kPiFloat * r) * r * r * 3.5f, 0);
    }

    // Hand cards turn about a point below their centre, table cards about their centre.
    const float v = (d.H / 2) * 1.3f / kTableScale;
    const float c = Clamp01(2 * d.p);
    const bool tableCard = d.pile > LastHandPile();
    const bool toHand = d.moves && d.target >= 1 && d.target <= LastHandPile();
    const bool toTable = d.moves && (d.target > LastHandPile() || d.target < 0);
    if (tableCard && (!d.moves || toTable))
        glTranslatef(0, v, 0);
    else if (tableCard && toHand)
        glTranslatef(0, v * (1 - c), 0);
    else if (!tableCard && d.realPile && toTable)
        glTranslatef(0, v * c, 0);
    glRotatef(d.a3, 0, 0, 1);
    glRotatef(d.a1, 1, 0, 0);
    glRotatef(d.a2, 0, 1, 0);
    // Meld groups of other seats wiggle while their owner's plate is highlighted.
    CardMesh.lifted = false;
    CardMesh.g = 0;
    if (d.meldArea && d.rummy && !d.moves)
        MeldWiggle(d.slot, d.pile, d.index, d.panelHere, d.sideView && d.canasta);
    // The cards of the winning combination of the seat under the mouse rise and wiggle.
    if (const TTableHooks& game = CurrentTableHooks(); !d.moves && game.WinningCardLift) {
        const float g = game.WinningCardLift(d.pile, d.index);
        if (g > 0) {
            CardMesh.lifted = true;
            CardMesh.g = g;
            if (d.pile == 12)
                glTranslatef(0, 0, 16 * g / kTableScale);
            glRotatef(std::sin(cg.gs.table.spinAngle / 18 * kPiFloat) * g * 2.2f, 0, 0, 1);
        }
    }
    if (tableCard && toHand)
        glTranslatef(0, v * c, 0);
    else if (!tableCard && d.realPile && toTable)
        glTranslatef(0, v * (1 - c), 0);
    else if (d.pile != -1)
        glTranslatef(0, v, 0);
    if (d.backside)
        glRotatef(180, 0, 1, 0);
    if (CurrentTableHooks().ThreeSeatTable && IsTopView() && (d.pile == 2 || d.pile == 3) && GameHandFaceUp(d.pile))
        glRotatef(d.moves && d.target == 12 ? (1 - d.p) * 198 : 198, 0, 1, 0);
    glTranslatef(-d.W / 2 / 497, (-d.H - pivotShift) / 2 / 497, 0);
}

// Lighting for the card: none in the mirror, for the small pile 14 and the dealer's hidden card.
void LightCard(TCardDraw& d) {
    // Lighting.
    if (d.mirrorPass) {
        glDisable(GL_LIGHTING);
    } else if (d.pile == 14) {
        d.W = 0.36f * static_cast<float>(SceneEnv.cardWidth);
        d.H = 0.36f * static_cast<float>(SceneEnv.cardHeight);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
    } else if (CurrentTableHooks().DealerShoe && d.pile == 1 && d.backside) {
        glDisable(GL_LIGHTING);
    } else {
        GLSwitch(GL_LIGHTING);
    }
}

// Notes a meld card's face texture and screen box for this frame.
void RecordMeldCard(const TCardDraw& d) {
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    TDrawnMeldCard c;
    c.index = d.index;
    c.texture = d.texture;
    c.box[0] = c.box[1] = 1e9f;
    c.box[2] = c.box[3] = -1e9f;
    for (float u : {0.0f, 1.0f}) {
        for (float v : {0.0f, 1.0f}) {
            GLdouble x = 0, y = 0, z = 0;
            if (gluProject(d.W * u / 497, d.H * v / 497, 0, mv, pr, vp, &x, &y, &z) != GL_TRUE)
                continue;
            y = vp[1] + vp[3] - y;
            c.box[0] = std::min(c.box[0], static_cast<float>(x));
            c.box[1] = std::min(c.box[1], static_cast<float>(y));
            c.box[2] = std::max(c.box[2], static_cast<float>(x));
            c.box[3] = std::max(c.box[3], static_cast<float>(y));
        }
    }
    DrawnMeldCards().push_back(c);
}

// The window box (pixels, GL's window coordinates) around the bent sheet of the card `d` places,
// under the current matrices and viewport. The bend moves each point of the sheet along one
// coordinate by a power of the distance from the middle line, so the sheet lies within the box of
// its points at the corners and on the middle lines; the eight corners of that box, projected,
// bound the sheet on the screen.
void ProbeCardBox(const TCardDraw& d, double box[4]) {
    TCardMeshState c;
    c.W = d.W;
    c.H = d.H;
    c.skew = d.skew;
    c.kipp = d.kipp;
    c.backside = d.backside;
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (float u : {0.0f, 0.5f, 1.0f})
        for (float v : {0.0f, 0.5f, 1.0f}) {
            const float p[3] = {u * c.W / 497 + CardBendOf(c, 1, d.bend, v, u),
                                v * c.H / 497 + CardBendOf(c, 2, d.bend, v, u), CardBendOf(c, 3, d.bend, v, u)};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        }
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    box[0] = box[1] = 1e9;
    box[2] = box[3] = -1e9;
    for (int corner = 0; corner < 8; ++corner) {
        const float x = corner & 1 ? hi[0] : lo[0], y = corner & 2 ? hi[1] : lo[1], z = corner & 4 ? hi[2] : lo[2];
        GLdouble wx = 0, wy = 0, wz = 0;
        // A corner behind the eye has no place on the screen: the whole window, to be safe.
        const double w = pr[3] * (mv[0] * x + mv[4] * y + mv[8] * z + mv[12]) +
                         pr[7] * (mv[1] * x + mv[5] * y + mv[9] * z + mv[13]) +
                         pr[11] * (mv[2] * x + mv[6] * y + mv[10] * z + mv[14]) +
                         pr[15] * (mv[3] * x + mv[7] * y + mv[11] * z + mv[15]);
        if (w <= 1e-6 || gluProject(x, y, z, mv, pr, vp, &wx, &wy, &wz) != GL_TRUE) {
            box[0] = vp[0];
            box[1] = vp[1];
            box[2] = vp[0] + vp[2];
            box[3] = vp[1] + vp[3];
            return;
        }
        box[0] = std::min(box[0], wx);
        box[1] = std::min(box[1], wy);
        box[2] = std::max(box[2], wx);
        box[3] = std::max(box[3], wy);
    }
}

// Fills the card mesh and draws the card (or its panel, outline or shadow volume) with its labels.
// Returns false when a probe only asked where a point of the card lands on the screen.
bool DrawPlacedCard(TCardDraw& d) {
    if (gProbe) {
        GLdouble mv[16], pr[16], wz = 0;
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        gluProject(d.W * gProbeU / 497, d.H * gProbeV / 497, 0, mv, pr, vp, &gProbeX, &gProbeY, &wz);
        gProbeY = vp[3] - gProbeY;
        return false;
    }
    TCardMeshState& mesh = CardMesh;
    mesh.W = d.W;
    mesh.H = d.H;
    mesh.corner = d.corner;
    mesh.bend = d.bend;
    mesh.skew = d.skew;
    mesh.kipp = d.kipp && !IsSideMeldReflectionOf(d.pile);
    mesh.backside = d.backside;
    mesh.pile = d.pile;
    mesh.index = d.index;
    mesh.moving = d.moves;
    mesh.animart = d.slot.animart;
    mesh.slotZ = d.slot.pos[2];
    mesh.progress = d.p;
    mesh.target = d.target;
    mesh.card = d.realPile ? d.slot.karte : TKarte{};
    // The texture is turned for the stock and pile 15.
    const TTableHooks& th = CurrentTableHooks();
    const bool toTurned = d.moves && (d.target == 11 || d.target == 15) && !th.ThreeSeatTable;
    const bool toTemporary = d.moves && d.target <= -2 && d.target >= -6;
    mesh.turned = ((d.pile == 11 || d.pile == 15) || toTurned) && !toTemporary;
    if (!mesh.turned && th.DealerShoe && d.pile == 13)
        mesh.turned = true;
    if (th.UprightTextures || (th.FaceDownDiscardPiles && d.target > 14))
        mesh.turned = false;
    if (d.mirrorPass) {
        float w = 0;
        if (d.moves && d.target != -d.pile)
            w = d.pile >= 1 && d.pile <= 6 ? 1 - d.p : d.p;
        else if (!d.moves && d.pile >= 1 && d.pile <= 6)
            w = 1;
        ReflectionEndAlphas(std::max(0.0f, d.z - d.y), w, mesh.rA, mesh.rB);
        if (d.moves && d.pile >= 1 && d.pile <= 6 && d.target == 12) {
            mesh.rA *= d.p;
            mesh.rB *= d.p;
        }
        if (d.slot.animart == 4) {
            mesh.rA *= 0.6f;
            mesh.rB *= 0.6f;
        }
    }
    if (IsSideMeldReflectionOf(d.pile))
        glTranslatef(0, 0, -7.0f * static_cast<float>(SceneEnv.cardSize) / 639);
    if (d.panelHere) {
        glPushMatrix();
        DrawMeldGroupPanel(d.index);
        glPopMatrix();
    } else if (DrawPass == dpShadow) {
        CollectCardOutline();
    } else {
        if (DrawPass == dpScene && !PickMode && d.meldArea && !d.backside)
            RecordMeldCard(d);
        DrawCardFace();
    }
    if (DrawPass == dpScene && !PickMode && d.realPile && !d.panelHere)
        DrawCardLabels(d.pile, d.index, d.backside);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    if (DrawPass == dpShadow && !d.panelHere)
        DrawCardShadowVolume();
    return true;
}
}  // namespace

float PileCardScale(int pile) {
    if (!CurrentTableHooks().CommunityCards)
        return 1.0f;
    if (pile == 12 || pile == -12)
        return kPokerBoardCardScale;
    return pile == 11 || pile == -11 ? kPokerStockCardScale : 1.0f;
}

namespace {
// The size a card is drawn at against the card size: its pile's, and on a flight between piles of
// different sizes it grows or shrinks on its way.
float CardDrawScale(int pile, int index) {
    if (!CurrentTableHooks().CommunityCards || index < 1 || index > kPileSlots)
        return 1.0f;
    const float own = PileCardScale(pile);
    const TCardSlot& slot = spi(pile).slot(index);
    if (slot.bewegt == 0)
        return own;
    const float from = PileCardScale(slot.vonstapel);
    return from + (own - from) * Clamp01(slot.fortschritt);
}
}  // namespace

void DrawCard(int32_t texture, bool kipp, bool backside, float x, float y, float z, float W, float H, float corner,
              float bend, float skew, float a1, float a2, float a3, float /*extraAngle*/, int32_t pile, int32_t index,
              bool hoverTint) {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL())
        return;
    TCardDraw d;
    d.texture = texture;
    d.kipp = kipp;
    d.backside = backside;
    d.x = x;
    d.y = y;
    d.z = z;
    d.W = W;
    d.H = H;
    d.corner = corner;
    d.bend = bend;
    d.skew = skew;
    d.a1 = a1;
    d.a2 = a2;
    d.a3 = a3;
    d.pile = pile;
    d.index = index;
    d.hoverTint = hoverTint;
    d.cs = d.pile == -5 ? 1.0f : cg.gs.cardScale;
    d.cs *= CardDrawScale(d.pile, index);
    d.W = d.W * d.cs * 0.99f;
    d.H = d.H * d.cs * 0.87f;
    if (app->options.detail3D == 1)
        d.corner /= 2;
    OutlineA.count = 0;
    OutlineB.count = 0;

    BindCardTexture(d);
    PlaceMeldCard(d);
    SetFlightState(d);
    // A moving card carries its flight values on top of its placement; a lifted one is drawn first
    // at its resting place too, so the pointer finds it in either.
    const bool twoPlacements = PickMode && d.moving;
    const float rest[9] = {d.x, d.y, d.z, d.a1, d.a2, d.a3, d.bend, d.skew, d.kipp ? 1.0f : 0.0f};
    d.mirrorPass = DrawPass == dpMirror;
    if (d.mirrorPass)
        d.backside = !d.backside;
    const float W0 = d.W, H0 = d.H;
    for (int placement = 1; placement <= 2; ++placement) {
        if (placement == 1 && !twoPlacements && !d.panelPlacement)
            continue;
        // The first placement shows the card where it rests (or the group's panel).
        d.atRest = placement == 1 && twoPlacements;
        d.panelHere = placement == 1 && d.panelPlacement;
        d.moves = d.moving && !d.atRest;
        StartPlacement(d, placement, rest, W0, H0);
        TransformCard(d);
        LightCard(d);
        if (!DrawPlacedCard(d))
            return;
    }
}

// --- The piles ----------------------------------------------------------------------------------
namespace {

bool PileTopFirst(int pile, int run) {
    if (pile >= 11)
        return false;
    const TTableHooks& th = CurrentTableHooks();
    bool top = true;
    if (th.HandsAsStacks && ((pile >= 1 && pile <= SeatCount) || (pile >= 7 && pile <= SeatCount + 6)))
        top = false;
    else if (th.DealerShoe && pile >= 1 && pile <= SeatCount)
        top = false;
    else if (pile == 1)
        top = false;
    if (th.FanOrderFollowsFace && pile >= 1 && pile <= SeatCount) {
        if (DrawPass == dpMirror)
            top = !top;
        if (GameHandFaceUp(pile) && !(th.ThreeSeatTable && IsTopView()))
            top = !top;
    } else if (DrawPass == dpMirror && run == 1) {
        top = !top;
    }
    return top;
}

bool IsStockPile(int pile) {
    if (pile == 11)
        return true;
    return pile >= 7 && pile <= 10 && CurrentTableHooks().WonTrickPiles;
}

}  // namespace

namespace {
// The open middle cards the prompt lets the player take one of (Schwimmen's middle): each of them
// is a choice of its own.
bool TakesFromOpenMiddle(int pile) {
    const TPromptRecord& q = cg.gs.prompt;
    return pile == 12 && q.takeExpected != 0 && (q.takePile == 12 || q.secondTakePile == 12);
}
}  // namespace

// The one rule for what the pointer can reach: the local human's own pile, the stock, and where the
// meld groups are laid out (Zurizud and the rummy games) the meld area and the discard pile, whose
// groups and top card the player lays off on and picks up.
bool PilePickable(int pile) {
    if (pile >= 1 && pile == cg.LocalHumanSeat())
        return true;
    if (pile == 11)
        return true;
    const TCardDrawHooks& h = CardDrawHooks();
    // The special choosing mode lets the player reach the seat it names.
    if (pile >= 1 && h.SpecialChoiceSeat && pile == h.SpecialChoiceSeat())
        return true;
    // The card to draw comes from another player's hand.
    if (const TTableHooks& game = CurrentTableHooks();
        pile >= 2 && pile <= SeatCount && game.DrawingFromOtherHand && game.DrawingFromOtherHand())
        return true;
    if (TakesFromOpenMiddle(pile))
        return true;
    return (pile == 12 || pile == 13) && cg.gs.table.meldLayout != 0;
}

namespace {
int32_t FaceOf(TKarte card) {
    const int suit = card.suit, rank = card.rank;
    if (suit < 1 || suit > 4 || rank < 1 || rank > 32)
        return 0;
    return FaceTextures[suit][rank];
}

bool NeighboursResting(const TSpieler& p, int i) {
    if (i > 1 && p.slot(i - 1).bewegt)
        return false;
    if (i < p.anzahl && p.slot(i + 1).bewegt)
        return false;
    return true;
}

int SpecialChoice() {
    const TCardDrawHooks& h = CardDrawHooks();
    return h.SpecialChoiceSeat ? h.SpecialChoiceSeat() : 0;
}

// Hearts: cards passed face down between hands keep their faces hidden in flight.
// A card face down on a family game's table: every such game's stock, War's hands, won piles and
// the hidden cards of a war, Old Maid's discard piles.
bool FaceDownOnFamilyTable(int pile, int i) {
    const int n = SeatCount;
    const TTableHooks& th = CurrentTableHooks();
    if (!th.StockMirrorsBacks)
        return false;
    if (pile == 11)
        return true;
    if (!th.HandsAsStacks && !th.FaceDownDiscardPiles)
        return false;
    if (th.FaceDownDiscardPiles)
        return pile >= 15 && pile <= 14 + n;
    if ((pile >= 1 && pile <= n) || (pile >= 7 && pile <= 6 + n))
        return true;
    return (pile == 15 || pile == 16) && th.CardFaceUp && !th.CardFaceUp(pile, i);
}

bool HeartsFlightBack(const TCardSlot& s) {
    if (!CurrentTableHooks().PassesFaceDown || !s.bewegt || cg.gs.step == 99)
        return false;
    const int n = SeatCount;
    const int from = s.vonstapel, to = s.zielstapel;
    const auto computerHand = [n](int pile) { return pile >= 2 && pile <= n; };
    const auto handOrPass = [n](int pile) { return pile >= 8 && pile <= n + 6; };
    return (computerHand(from) && handOrPass(to)) || (handOrPass(from) && computerHand(to)) ||
           (handOrPass(from) && to >= -n && to <= -2);
}

void DrawPileCard(int pile, int i, bool seatPile, int run) {
    const TSpieler& p = spi(pile);
    const TCardSlot& s = p.slot(i);
    if (s.karte.rank >= 100)
        return;
    const bool mirror = DrawPass == dpMirror, shadow = DrawPass == dpShadow, picking = DrawPass == dpPicking;
    const bool scene = DrawPass == dpScene;
    if (PickMode && !PilePickable(pile))
        return;
    PickName = seatPile ? pile * 100 + i : pile * 200 + i;
    const int n = SeatCount;
    const bool resting = !s.bewegt || s.animart == 1;
    const TTableHooks& game = CurrentTableHooks();
    int32_t face = FaceOf(s.karte);
    int32_t backFace = BackTexture;  // the back side's texture
    const int32_t substitute = SceneEnv.s0;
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
            if (resting && pile == 1)
                return;
            if (run == 0)
                front = false;
            else
                back = false;
        }
        // Stacks mirror only their faces, with the substitute picture.
        if (mirror && (pile == 11 || (game.WonTrickPiles && pile >= 7 && pile <= 10))) {
            if (run != 0)
                return;
            front = true;
            back = false;
            face = substitute;
        }
        if (game.ThreeSeatTable && s.bewegt && s.zielstapel == 11)
            face = substitute;
        if (game.DealerShoe) {
            // The dealer's hand shows its faces in the mirror; outside the scene's own picture the
            // hands lie face down, and a card flying to another seat hides its face.
            if (mirror && pile == 1) {
                front = true;
            } else if (scene) {
                front = back = true;
            } else if (pile == 7 || pile == 11 || pile == 13 || !shadow) {
                front = false;
                back = true;
            }
            if (s.bewegt && s.zielstapel >= -10 && s.zielstapel <= -2)
                face = substitute;
        }
        // A card shown to the others shows its face on its back as well.
        if (!shadow && game.CardShownOpen && game.CardShownOpen(pile, i)) {
            back = true;
            backFace = face;
            if (!s.bewegt)
                front = false;
        }
        if (HeartsFlightBack(s))
            face = substitute;
        if (game.HandsAsStacks) {
            if (shadow)
                back = false;
            // The pointer reaches the top card of the hand: the card a seat turns.
            if (picking)
                back = i == p.anzahl;
            // Hands and won piles lie face down: their backs show, seat 1's as well.
            if (resting && pile < 15 && (scene || picking))
                front = false;
            if (resting && pile < 15 && scene)
                back = true;
            const int effects = SceneOptions().effectsDetail;
            if ((shadow || mirror) && resting) {
                if (effects < 2 && i % 3 != 0)
                    front = false;
                else if (effects < 3 && i % 2 != 0)
                    front = false;
            }
        }
        if (mirror && pile == 1 && IsSideView())
            return;
        if (shadow && pile == 14 && i == 1)
            return;
        if (game.ThreeSeatTable && mirror) {
            if (IsTopView() && resting && (pile == 2 || pile == 3) && !GameHandFaceUp(pile))
                face = substitute;
            if (s.bewegt && s.zielstapel == 12)
                front = back = true;
        }
    } else {
        if (resting) {
            front = pile == 12 || pile == 13 || pile == 16;
            back = pile == 11 || pile == 15;
        }
        // War's battle piles hold turned cards and the face-down cards of a war on both sides.
        if (resting && game.HandsAsStacks && (pile == 15 || pile == 16)) {
            front = !game.CardFaceUp || game.CardFaceUp(pile, i);
            back = !front;
        }
        // Old Maid's pairs lie face down on every seat's discard pile, seat 2's (pile 16) too.
        if (resting && game.FaceDownDiscardPiles && (pile == 15 || pile == 16)) {
            front = false;
            back = true;
        }
        if (shadow) {
            front = true;
            back = false;
        } else if (mirror) {
            std::swap(front, back);
        }
        // The stock mirrors only its faces, with the substitute picture, in the first run.
        if (mirror && pile == 11) {
            if (run != 0)
                return;
            front = true;
            back = false;
            face = substitute;
        }
        if (s.bewegt) {
            const int to = s.zielstapel;
            const bool up = !game.DealerShoe;
            if (to >= -10 && to <= -2 && pile != 12 && pile != 13 && pile != 16 && !up)
                face = substitute;
            // A card flying within its own pile hides its face; a card only lifted under the
            // pointer (a meld group about to be laid onto) rests and keeps it.
            if (to == pile && !resting)
                face = substitute;
            if (game.ThreeSeatTable && mirror && ((pile == 11 && to == 15) || (pile == 15 && to == 11))) {
                front = true;
                face = substitute;
            }
        }
    }
    if (shadow && pile == 14 && i == 1)
        return;
    // A family table's face-down stacks and rows mirror their backs: their hidden faces, or the
    // blank stand-in, showed as a white smear on the cloth below them. So do the stock's cards while
    // they fly to the hands (they stay the stock's until they land): their blank stand-ins left a
    // white glow on the cloth during the deal.
    if (mirror && (resting || pile == 11) && FaceDownOnFamilyTable(pile, i))
        face = backFace;
    TQLXApplication* app = QLXApp();
    const int detail = app ? app->options.detail3D : 3;
    if (detail < 4 && NeighboursResting(p, i)) {
        const bool topResting = IsTopRestingCard(static_cast<int16_t>(pile), static_cast<int16_t>(i));
        if (IsStockPile(pile)) {
            if (shadow && !topResting && i % 3 != 0)
                return;
            if (mirror && !topResting && i % 2 != 0)
                return;
        } else if (pile == 1 && mirror && SceneOptions().effectsDetail < 2) {
            return;
        } else if (seatPile && pile != 1 && p.anzahl > 9 && !game.ThreeSeatTable && shadow) {
            if (i != p.anzahl && i % 2 != 0)
                return;
        }
    }
    if (picking) {
        if (seatPile && !GameCardSelectable(s))
            return;
        // Every card of the meld area names its group and every open middle card to take is a
        // choice; elsewhere the top and the bottom card serve, or every card while the special
        // choosing mode is on.
        const bool meldArea = pile == 12 && cg.gs.table.meldLayout != 0;
        const bool eachCard = meldArea || TakesFromOpenMiddle(pile);
        if (!seatPile && !eachCard && SpecialChoice() == 0 && i != p.anzahl && i != 1)
            return;
    }
    // Cards shown dimmed until their element is under the pointer.
    bool hover = false;
    if (pile == 1)
        hover = MeldDisplayRule(1);
    if (pile == 12 && cg.gs.table.meldLayout != 0 && MeldDisplayRule(12) && cg.gs.step != 9 && cg.gs.step != 10 &&
        s.gruppe > 0 && MeldContainer().GetGroupCards) {
        THand group;
        MeldContainer().GetGroupCards(s.gruppe, group);
        const int onTurn = cg.gs.akspieler, owner = group.owner;
        hover = owner != onTurn && !(game.PartnershipTable && owner >= 1 && CanastaSameTeam(owner, onTurn));
    }
    if ((game.CommunityCards || game.DealerShoe) && pile >= 1 && pile <= n)
        hover = game.SeatState && game.SeatState(pile) == 2;
    // Without the substitute picture a hidden face shows the back.
    if (face == 0 && substitute == 0 && FaceOf(s.karte) != 0)
        face = BackTexture;
    const float W = static_cast<float>(SceneEnv.cardWidth), H = static_cast<float>(SceneEnv.cardHeight);
    if (front)
        DrawCard(face, s.kipp != 0, false, s.pos[0], s.pos[1], s.pos[2], W, H, 5, s.biegung, s.schraeg, s.rot[0],
                 s.rot[1], s.rot[2], 0, pile, i, hover);
    if (back)
        DrawCard(backFace, s.kipp != 0, true, std::nearbyint(s.pos[0]), s.pos[1], s.pos[2], W, H, 5, s.biegung,
                 s.schraeg, s.rot[0], s.rot[1], s.rot[2], 0, pile, i, hover);
}

void DrawPileRange(int pile, bool seatPile, int run) {
    const TSpieler& p = spi(pile);
    if (p.anzahl <= 0)
        return;
    OutlineC.count = 0;
    const int n = std::min(p.anzahl, kPileSlots);
    bool down;
    if (seatPile)
        down = PileTopFirst(pile, run);
    else
        down = DrawPass == dpMirror && run == 0;
    if (pile == 12 && cg.gs.table.meldLayout != 0 && (DrawPass == dpScene || DrawPass == dpMirror)) {
        // Group by group, so that each group's cards are drawn together.
        int order[kPileSlots + 1];
        for (int k = 1; k <= n; ++k)
            order[k] = k;
        std::stable_sort(order + 1, order + n + 1, [&p](int a, int b) {
            const TCardSlot &sa = p.slot(a), &sb = p.slot(b);
            return sa.gruppe != sb.gruppe ? sa.gruppe < sb.gruppe : sa.gruppenpos < sb.gruppenpos;
        });
        for (int k = 1; k <= n; ++k)
            DrawPileCard(pile, order[down ? n + 1 - k : k], seatPile, run);
        return;
    }
    for (int k = 1; k <= n; ++k)
        DrawPileCard(pile, down ? n + 1 - k : k, seatPile, run);
}
}  // namespace

namespace {
// Skat keeps copies of the three hands in piles 4 to 6; they lie on no place of the table (drawn,
// a copy of a seat's hand stood beside that seat's fan).
bool HandBackupPile(int pile) {
    return CurrentTableHooks().ThreeSeatTable && pile >= 4 && pile <= 6;
}
}  // namespace

namespace {
// The share of the depth range that the cards drawn in front of the chips keep to.
constexpr double kOverChipsDepth = 0.05;
}  // namespace

void DrawPiles() {
    if (DrawPass == dpScene && !PickMode) {
        DrawnMeldCards().clear();
        DrawnMeldBadges().clear();
    }
    if (SceneOptions().hideCards)
        return;
    const int special = SpecialChoice();
    if (DrawPass == dpPicking && cg.gs.akspieler != 1 && !(special != 0 && special == cg.gs.akspieler))
        return;
    MirrorSign = DrawPass == dpMirror ? -1.0f : 1.0f;
    // Every flight advances whatever pile it starts from, so every pile that can hold cards is drawn:
    // a card the animation moves is never invisible. Empty piles cost nothing.
    const int seatEnd = kTablePiles;
    static const int kMiddle[5] = {16, 15, 13, 12, 11};
    for (int run = DrawPass == dpMirror ? 0 : 1; run <= 1; ++run) {
        if (DrawPass == dpPicking) {
            const TTableHooks& game = CurrentTableHooks();
            if (game.DrawingFromOtherHand && game.DrawingFromOtherHand()) {
                for (int pile = 2; pile <= SeatCount && pile <= 10; ++pile)
                    DrawPileRange(pile, true, run);
            } else {
                const int seat = cg.LocalHumanSeat();
                if (seat >= 1 && seat <= kTablePiles)
                    DrawPileRange(seat, true, run);
                if (special >= 1 && special <= 10 && special != seat)
                    DrawPileRange(special, true, run);
            }
        } else {
            for (int pile = 1; pile <= seatEnd; ++pile) {
                if ((pile < 11 || pile > 16) && !HandBackupPile(pile)) {
                    // Poker's far hands turned up at the showdown stand in front of the chips: the pot
                    // heaped before them hid the lower half of a shown hand.
                    const bool overChips = CurrentTableHooks().CommunityCards && DrawPass == dpScene && pile >= 2 &&
                                           pile <= SeatCount && GameHandFaceUp(pile);
                    if (overChips)
                        glDepthRange(0, kOverChipsDepth);
                    DrawPileRange(pile, true, run);
                    if (overChips)
                        glDepthRange(0, 1);
                }
            }
        }
        for (int pile : kMiddle)
            DrawPileRange(pile, false, run);
    }
}

bool CardScreenCentre(int pile, int index, double& x, double& y) {
    return CardScreenPoint(pile, index, 0.5f, 0.5f, x, y);
}

bool CardScreenPoint(int pile, int index, float u, float v, double& x, double& y) {
    if (pile < 1 || pile > kTablePiles || index > spi(pile).anzahl)
        return false;
    return CardPlaceScreenPoint(pile, index, u, v, x, y);
}

bool CardPlaceScreenPoint(int pile, int index, float u, float v, double& x, double& y) {
    gProbeU = u;
    gProbeV = v;
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL() || pile < 1 || pile > kTablePiles || index < 1 || index > kPileSlots)
        return false;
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

bool FreeCardWindowBox(bool kipp, bool backside, float x, float y, float z, float W, float H, float bend, float skew,
                       float a1, float a2, float a3, double box[4]) {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL())
        return false;
    // The card's transform as DrawCard builds it for a card of no pile, and nothing else: no
    // texture, light or colour is set.
    TCardDraw d;
    d.backside = backside;
    d.pile = d.index = -5;
    d.cs = 1.0f;
    d.sideView = IsSideView();
    const float rest[9] = {x, y, z, a1, a2, a3, bend, skew, kipp ? 1.0f : 0.0f};
    const int32_t pass = DrawPass;
    DrawPass = dpScene;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    StartPlacement(d, 2, rest, W * 0.99f, H * 0.87f);
    TransformCard(d);
    ProbeCardBox(d, box);
    glPopMatrix();
    DrawPass = pass;
    return true;
}

std::vector<TDrawnMeldCard>& DrawnMeldCards() {
    static std::vector<TDrawnMeldCard> cards;
    return cards;
}

TCardDrawHooks& CardDrawHooks() {
    static TCardDrawHooks hooks;
    return hooks;
}
