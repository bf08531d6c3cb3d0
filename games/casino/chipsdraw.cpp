// The chips drawn into the table scene: every chip a small textured coin, at rest in its pile,
// flying in an arc between stacks or fading across while it is exchanged with the bank, with the
// money labels beside the stacks. The walk over the piles also takes the gone chips out of them.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxapp.h"
#include "games/casino/chipmoney.h"
#include "games/casino/chips.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"

namespace {

constexpr float kEuroRadius[5] = {0.728f, 0.767f, 0.864f, 0.942f, 0.98f};
constexpr float kEuroThickness[5] = {0.759f, 0.877f, 0.973f, 1.082f, 1.0f};
// Where the chip plane's origin lies in the card frame (table units; y into the table), its height
// being the table top, and how large its units are there: the stacks' positions are laid out around
// the origin, and at this scale they stand between the seats' cards and the middle of the table.
constexpr float kPlaneX = 542, kPlaneY = 770, kTableTop = -274, kPlaneScale = 0.764f;

// How far from the places the layout gives them Blackjack draws seat 1's bet and stack (x, y).
constexpr float kSeatOneBetShift[2] = {-80, -1000}, kSeatOneStackShift[2] = {40, -750};

bool IsBlackjack() {
    return cg.gameType == gtBlackjack || cg.gameType == gtSiebzehnUndVier;
}
int Players() {
    return std::max(1, std::min<int>(SeatCount, kMaxSeats));
}
bool SeatInGame(int seat) {
    const auto& h = ChipGameHooks();
    return !h.SeatActive || h.SeatActive(seat);
}
TQLXApplication* GLApp() {
    TQLXApplication* app = QLXApp();
    return app && app->HasGL() ? app : nullptr;
}
int GeometryDetail() {
    const TQLXApplication* app = QLXApp();
    return app ? app->options.detail3D : 3;
}
bool LowDetail() {
    return SceneOptions().effectsDetail < 3;
}
bool LowestDetail() {
    return SceneOptions().effectsDetail < 2;
}

// The coin's vertices for one segment count and one band of a picture: a unit disc (radius 1) at
// height 0 for the faces and a unit-high wall for the edge, with the texture coordinates of the
// band. Made once per kind and kept, as the card faces keep their arrays.
struct TCoinMesh {
    std::vector<float> faceVertex, faceTex;  // triangle fan: centre, then the ring closed
    std::vector<float> edgeVertex, edgeTex;  // quad strip around the wall
};

// u0 and uw: the band of the face picture; edgeT0 and edgeT1 the rows of the edge picture at the
// coin's underside and top (the pictures lie bottom row first).
const TCoinMesh& CoinMesh(int segments, float u0, float uw, float edgeT0, float edgeT1) {
    static std::map<std::vector<float>, TCoinMesh> meshes;
    const std::vector<float> key = {static_cast<float>(segments), u0, uw, edgeT0, edgeT1};
    auto it = meshes.find(key);
    if (it != meshes.end())
        return it->second;
    TCoinMesh m;
    m.faceVertex = {0, 0, 0};
    m.faceTex = {u0 + uw / 2, 0.5f};
    // The circle starts at -2.7 and steps by a little less than a full turn's share: the last
    // point closes the ring onto the first.
    const double step = 2 * 3.1406 / segments;
    for (int i = 0; i <= segments; ++i) {
        const double a = i == segments ? -2.7 : -2.7 + i * step;
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        m.faceVertex.insert(m.faceVertex.end(), {c, s, 0});
        // The disc is the ellipse inscribed in the band, a little inside its border.
        m.faceTex.insert(m.faceTex.end(), {u0 + uw * (0.5f + 0.48f * c), 0.5f + 0.48f * s});
        const float u = u0 + uw * static_cast<float>(i) / static_cast<float>(segments);
        m.edgeVertex.insert(m.edgeVertex.end(), {c, s, 0, c, s, 1});
        m.edgeTex.insert(m.edgeTex.end(), {u, edgeT0, u, edgeT1});
    }
    return meshes.emplace(key, std::move(m)).first->second;
}

void DrawArrays(GLenum mode, const std::vector<float>& vertex, const std::vector<float>& tex) {
    glVertexPointer(3, GL_FLOAT, 0, vertex.data());
    glTexCoordPointer(2, GL_FLOAT, 0, tex.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertex.size() / 3));
}

// A chip's place at rest: its pose on the base point of its column.
TChipPose RestPose(int stack, int type, int slot, const TChipPose& pose, float k) {
    const TChipStack& st = ChipStack(stack);
    const TChipPile& pile = st.piles[static_cast<size_t>(type)];
    const int column = type == kChipMarker ? 0 : ChipStackColumns(stack, type, slot);
    TChipPose p = AddScaledPose(AddScaledPose(pose, ChipStackPlace(stack), 1), pile.columns[column], k);
    return p;
}

// Where a chip flying to a slot lands.
TChipPose LandingPose(int stack, int type, int slot, float k) {
    const TChipPile& pile = ChipPile(stack, type);
    const int index = type == kChipMarker ? std::max(0, slot - pile.count) : slot;
    return RestPose(stack, type, slot, ChipSlotPose(stack, type, slot, index, true), k);
}

std::vector<TDrawnChipLabel> drawnLabels;

// The window point (pixels, y downwards) of the point `at` of the current transform; false behind
// the eye.
bool WindowPoint(const double mv[16], const double pr[16], const GLint vp[4], const double at[3], double& x,
                 double& y) {
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = mv[r] * at[0] + mv[4 + r] * at[1] + mv[8 + r] * at[2] + mv[12 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
    if (clip[3] <= 0)
        return false;
    x = vp[0] + (clip[0] / clip[3] + 1) / 2 * vp[2];
    y = vp[3] - (vp[1] + (clip[1] / clip[3] + 1) / 2 * vp[3]);
    return true;
}

// Records the screen box around a stack's chips at rest, at the chip plane's transform, for the
// seats' labels and the hint panel to keep off.
void RecordRestingChipsBox(int stack) {
    double mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    std::array<float, 4> b{1e9f, 1e9f, -1e9f, -1e9f};
    for (int type = 0; type < kChipTypes; ++type) {
        const TChipPile& pile = ChipPile(stack, type);
        for (int slot = 0; slot < pile.count; ++slot) {
            const TChip& chip = pile.chips[static_cast<size_t>(slot)];
            if (chip.state != csPresent || ChipMergedInColumn(chip))
                continue;
            TChipImage images[2];
            ChipImages(chip, images);
            const TChipPose& p = images[0].pose;
            float r = 0, height = 0;
            ChipModelSize(chip.type, UseEuroChips() && chip.type != kChipMarker, ChipScale(), r, height);
            for (float dx : {-r, r})
                for (float dy : {-r, r})
                    for (float dz : {0.0f, height}) {
                        const double at[3] = {p.x + dx, p.y + dy, p.z + dz};
                        double x = 0, y = 0;
                        if (!WindowPoint(mv, pr, vp, at, x, y))
                            continue;
                        b = {std::min(b[0], static_cast<float>(x)), std::min(b[1], static_cast<float>(y)),
                             std::max(b[2], static_cast<float>(x)), std::max(b[3], static_cast<float>(y))};
                    }
        }
    }
    if (b[0] < b[2])
        DrawnChipBoxes().push_back(b);
}

// The money label of a stack at the current transform, recorded with where it appears.
void DrawStackLabel(int stack, const std::string& text, float fade) {
    double mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    // Where the label's text starts (the table labels begin a little up and in front of their
    // anchor).
    const double at[3] = {0.08, 0.15, 0.07};
    TDrawnChipLabel d;
    d.stack = stack;
    d.text = text;
    WindowPoint(mv, pr, vp, at, d.x, d.y);
    DrawTableLabel(text, stack, true, fade, d.box.data());
    if (d.box[0] < d.box[2])
        DrawnChipBoxes().push_back(d.box);
    drawnLabels.push_back(d);
}

std::string SeatName(int seat) {
    const auto& h = ChipGameHooks();
    if (h.SeatName)
        return h.SeatName(seat);
    return cg.PlayerNameFit(seat, true, std::string(), false, 0);
}

// The labels of a stack after its chips, in the main pass.
void DrawLabels(int stack) {
    const int n = Players();
    const int t = ChipStackPresent(stack, kChipNone);
    const float f = SeatChipFade(stack);
    if (stack == 1 || stack == kChipPot) {
        if (t > 0) {
            // The plates stand on the table in front of their chips: seen from the seat, a pile
            // behind a plate would show through it.
            StackPlateTransform(stack, false, true);
            DrawStackLabel(stack, FormatChipAmount(t), f);
        }
        return;
    }
    if (stack < 2 || stack > n || !SeatInGame(stack))
        return;
    const auto& h = ChipGameHooks();
    const float dialogFade = h.LabelDialogFade ? h.LabelDialogFade() : 0.0f;
    std::string text;
    float fade;
    if (f > 0) {
        const int dealer = GameEntries(gtBlackjack).DealerSeat ? GameEntries(gtBlackjack).DealerSeat() : 0;
        text = "!" + SeatName(stack);
        if (!(IsBlackjack() && stack == dealer))
            text += ": " + FormatChipAmount(t);
        fade = std::max(f, dialogFade);
    } else if (dialogFade > 0) {
        text = "!" + SeatName(stack);
        fade = dialogFade;
    } else {
        return;
    }
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    StackLabelTransform(stack, false);
    DrawStackLabel(stack, text, fade);
    if (depth)
        glEnable(GL_DEPTH_TEST);
}

// Shows the seats' hover elements of the table dialog for the seat under the mouse.
void UpdateHoverElements() {
    if (!QLXApp())
        return;
    const TShellDialogIds& ids = ShellDialogIds();
    if (ids.tableDialog == 0)
        return;
    const int seatAtMouse = ChipSeatAtMouse();
    const int stackAtMouse = ChipStackAtMouse(false, 0);
    for (int seat = 1; seat <= Players(); ++seat) {
        ctlui::SetVisible(ids.tableDialog, ids.tableList[seat + 8], seat == seatAtMouse);
        ctlui::SetVisible(ids.tableDialog, ids.tableList[seat + 14], seat == stackAtMouse);
    }
}

}  // namespace

TChipTextures& ChipTextures() {
    static TChipTextures textures;
    return textures;
}

std::vector<TDrawnChipLabel>& DrawnChipLabels() {
    return drawnLabels;
}

void ChipModelSize(int type, bool euro, float k, float& radius, float& height) {
    if (type == kChipMarker) {
        radius = (IsBlackjack() ? 0.13f : 0.1f) * kTableScale;
        height = (IsBlackjack() ? 0.01872f : 0.0144f) * kTableScale;
    } else if (euro && type >= 0 && type < 5) {
        radius = 0.09348f * k * kEuroRadius[type] * kTableScale;
        height = 0.0123f * k * kEuroThickness[type] * kTableScale;
    } else {
        radius = 0.084f * k * kTableScale;
        height = 0.015f * k * kTableScale;
    }
}

int ChipSegments(int detail, int culling) {
    static const int kSegments[4][5] = {
        {8, 12, 22, 30, 40}, {7, 11, 18, 26, 32}, {7, 10, 14, 18, 24}, {6, 8, 10, 12, 16}};
    if (detail < 1 || detail > 5)
        return 48;
    return kSegments[std::clamp(culling, 0, 3)][detail - 1];
}

namespace {
// The slot's place in its column, counted on past the column's top in the last column.
int RawColumnHeight(int slot, int stack) {
    return slot - ChipStackColumns(stack, 0, slot) * ChipColumnChips(stack);
}
}  // namespace

int ChipColumnHeight(int slot, int stack) {
    return std::min(RawColumnHeight(slot, stack), ChipColumnChips(stack) - 1);
}

bool ChipMergedInColumn(const TChip& chip) {
    return ChipHiddenInPile(chip) && RawColumnHeight(chip.slot, chip.stack) >= ChipColumnChips(chip.stack) - 1;
}

bool ChipTopVisible(const TChip& chip) {
    const TChipPile& pile = ChipPile(chip.stack, chip.pileType);
    const int next = chip.slot + 1;
    if (next >= pile.count || pile.chips[static_cast<size_t>(next)].state != csPresent)
        return true;
    const bool central = chip.stack == kChipBank || chip.stack == kChipPot;
    const int last0 = central ? 32 : 65, last1 = central ? 65 : 131;
    return chip.slot == last0 || chip.slot == last1;
}

bool ChipHiddenInPile(const TChip& chip) {
    return chip.state == csPresent && chip.type != kChipMarker && !ChipTopVisible(chip);
}

TChipPose AddScaledPose(const TChipPose& a, const TChipPose& b, float t) {
    return {a.x + t * b.x, a.y + t * b.y, a.z + t * b.z, a.a1 + t * b.a1, a.a2 + t * b.a2, a.a3 + t * b.a3};
}

int ChipImages(const TChip& chip, TChipImage images[2]) {
    const float k = ChipScale();
    const tAnimationHandler* q = ChipQueue();
    const bool moving = chip.state == csFlight && q && chip.runningMove >= 0 && chip.runningMove < q->runningCount;
    if (!moving) {
        TChipPose pose = chip.pose;
        const TChipPile& pile = ChipPile(chip.stack, chip.pileType);
        // A marker above a reserved first slot lies where the first slot's marker lay.
        if (chip.type == kChipMarker && chip.slot == 1 && pile.chips[0].state == csReserved)
            pose = ChipSlotPose(chip.stack, kChipMarker, 0, 0, true);
        images[0].pose = RestPose(chip.stack, chip.pileType, chip.slot, pose, k);
        if (LowestDetail()) {
            images[0].pose.x -= pose.x;
            images[0].pose.y -= pose.y;
            images[0].pose.a3 -= pose.a3;
        }
        images[0].opacity = 1;
        return 1;
    }
    const TRunningChipMove& m = q->running[static_cast<size_t>(chip.runningMove)];
    if (m.kind == rkMove || m.kind == rkMarker || m.kind == rkExchange) {
        const TChipPose from = RestPose(chip.stack, chip.pileType, chip.slot, chip.pose, k);
        const TChipPose to = LandingPose(m.to, m.destType, m.destSlot, k);
        if (m.kind == rkExchange) {
            // Out at the source while in at the destination; a chip at the table's height fades
            // across evenly, a high one leaves its place sooner than it arrives.
            const float t = m.t;
            images[0].pose = from;
            images[0].opacity = std::max(0.0f, 1 - (1 + std::max(0.0f, from.z) / 400) * t);
            images[1].pose = to;
            images[1].opacity = std::min(1.0f, (400 / std::max(1.0f, to.z) + 1) * t);
            return 2;
        }
        const float t = std::min(m.t, 1.0f), s = 1 - t;
        TChipPose p = AddScaledPose(AddScaledPose(TChipPose(), from, s), to, t);
        p.z += 400 * t * s;
        if (t < 0.2f)
            p.z += 150 * static_cast<float>(std::sin(2.5 * 3.14159 * t));
        else if (t <= 0.8f)
            p.z += 150;
        else
            p.z += 150 * static_cast<float>(std::sin(2.5 * 3.14159 * (1 - t)));
        if (chip.type == kChipMarker)
            p.a2 -= 360 * t;
        images[0].pose = p;
        images[0].opacity = 1;
        return 1;
    }
    // Hovered: on the pile's base point, unscaled.
    const TChipStack& st = ChipStack(chip.stack);
    images[0].pose = AddScaledPose(AddScaledPose(chip.pose, ChipStackPlace(chip.stack), 1),
                                   st.piles[static_cast<size_t>(chip.pileType)].columns[0], 1);
    images[0].opacity = 1;
    return 1;
}

TChipPose ChipStackPlace(int stack) {
    const TChipPose& at = ChipStack(stack).position;
    if (!IsBlackjack() || (stack != 1 && stack != 9))
        return at;
    // Towards the player, past seat 1's cards: the bet in front of them, the stack to its right,
    // where no other seat's cards lie.
    TChipPose p = at;
    p.x += stack == 9 ? kSeatOneBetShift[0] : kSeatOneStackShift[0];
    p.y += stack == 9 ? kSeatOneBetShift[1] : kSeatOneStackShift[1];
    return p;
}

void SetChipPlane(int pass) {
    SetupCamera();
    // The card frame, turned so that the table lies in x and y.
    glTranslatef(-1.196f, -0.285f, -2.6f);
    glRotatef(35 - 90, 1, 0, 0);
    glScalef(1 / kTableScale, 1 / kTableScale, 1 / kTableScale);
    glTranslatef(kPlaneX, kPlaneY, kTableTop);
    glScalef(kPlaneScale, kPlaneScale, kPlaneScale);
    // The mirror image lies below the table top.
    if (pass == dpMirror)
        glScalef(1, 1, -1);
}

namespace {
// The pose's translation and rotations onto the current transform (the chip plane's).
void MoveToPose(const TChipPose& pose) {
    glTranslatef(pose.x, pose.y, pose.z);
    if (pose.a1 != 0)
        glRotatef(pose.a1, 1, 0, 0);
    if (pose.a2 != 0)
        glRotatef(pose.a2, 0, 1, 0);
    if (pose.a3 != 0)
        glRotatef(pose.a3, 0, 0, 1);
}

// The texture bound by the chips' last bind in this pass (0: none known), so that a pile of one
// type binds its pictures once.
GLuint boundTexture = 0;
// The shadow pass counts the coins' faces in the stencil alone: it needs no pictures.
bool untexturedPass = false;
void BindChipTexture(int32_t texture) {
    if (static_cast<GLuint>(texture) == boundTexture)
        return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    boundTexture = static_cast<GLuint>(texture);
}
}  // namespace

void SetChipTransform(int pass, const TChipPose& pose) {
    SetChipPlane(pass);
    MoveToPose(pose);
}

void DrawChipModel(int code, int face, int segments, bool top, float brightness, float opacity, bool mirrored,
                   int cover) {
    const TChipTextures& tx = ChipTextures();
    const bool marker = code >= 10;
    const bool textured = !SceneOptions().texturesOff && !untexturedPass;
    float u0, uw;
    int32_t faceTexture, edgeTexture;
    float edgeT0 = 0, edgeT1 = 1;
    if (marker) {
        // The markers' picture: a third per kind word; its edge is the band's rim colour.
        const int kind = std::clamp(code - 10, 0, 2);
        uw = 1.0f / 3;
        u0 = kind * uw;
        faceTexture = edgeTexture = tx.markers;
        edgeT0 = 0.98f;
        edgeT1 = 0.99f;
    } else {
        uw = 0.2f;
        u0 = (std::clamp(code, 1, 5) - 1) * uw;
        faceTexture = face == 1 && tx.face2 != 0 ? tx.face2 : tx.face;
        edgeTexture = tx.edge;
    }
    const TCoinMesh& mesh = CoinMesh(segments, u0, uw, edgeT0, edgeT1);
    if (textured && edgeTexture != 0) {
        glEnable(GL_TEXTURE_2D);
        BindChipTexture(edgeTexture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // The edge a little darker than the faces, as the light falls from above. A coin standing for
    // several chips shows the edge picture once per chip.
    glColor4f(0.78f * brightness, 0.78f * brightness, 0.78f * brightness, opacity);
    if (cover > 1 && !marker) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glScalef(1, static_cast<float>(cover), 1);
        glMatrixMode(GL_MODELVIEW);
    }
    DrawArrays(GL_QUAD_STRIP, mesh.edgeVertex, mesh.edgeTex);
    if (cover > 1 && !marker) {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }
    if (textured && faceTexture != 0) {
        glEnable(GL_TEXTURE_2D);
        BindChipTexture(faceTexture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glColor4f(brightness, brightness, brightness, opacity);
    // The underside shows only in the mirror.
    if (mirrored)
        DrawArrays(GL_TRIANGLE_FAN, mesh.faceVertex, mesh.faceTex);
    if (top) {
        glTranslatef(0, 0, 1);
        DrawArrays(GL_TRIANGLE_FAN, mesh.faceVertex, mesh.faceTex);
    }
}

namespace {
// The chip drawn as a coin `cover` chips high, from the height baseZ (when not NaN) up to its top,
// onto the chip plane's transform, which it leaves as it found it.
void DrawChipCovering(const TChip& chip, int pass, int culling, bool topVisible, int cover, float baseZ) {
    TChipImage images[2];
    const int count = ChipImages(chip, images);
    if (!std::isnan(baseZ))
        images[0].pose.z = baseZ;
    const bool euro = UseEuroChips() && chip.type != kChipMarker;
    float radius, height;
    ChipModelSize(chip.type, euro, ChipScale(), radius, height);
    int segments = ChipSegments(GeometryDetail(), culling);
    if (chip.stack == kChipBank && chip.state == csPresent)
        segments = segments / 2 + 3;
    const float shade = chip.type == kChipMarker ? 1.0f : euro ? chip.shade : 1 - 0.3f * (1 - chip.shade);
    const int code = chip.type == kChipMarker ? 10 + chip.value : ChipTypeCode(chip.type);
    for (int i = 0; i < count; ++i) {
        float opacity = images[i].opacity;
        if (pass == dpShadow && count == 2 && opacity < 0.6f)
            continue;
        if (pass == dpMirror)
            opacity *= std::clamp(0.45f * (1 - images[i].pose.z / 500), 0.0f, 0.45f);
        if (pass >= 5 || opacity <= 0)
            continue;
        glPushMatrix();
        MoveToPose(images[i].pose);
        glScalef(radius, radius, height * static_cast<float>(cover));
        DrawChipModel(code, chip.face, segments, topVisible || chip.state != csPresent, shade, opacity,
                      pass == dpMirror, cover);
        glPopMatrix();
    }
}
}  // namespace

void DrawChip(const TChip& chip, int pass, int culling, bool topVisible, bool) {
    boundTexture = 0;
    SetChipPlane(pass);
    DrawChipCovering(chip, pass, culling, topVisible, 1, std::nanf(""));
}

void DrawChips(int pass) {
    if (!IsChipGame())
        return;
    UpdateHoverElements();
    const bool drawing = pass != 7 && pass != dpPicking && GLApp() != nullptr;
    if (pass == dpScene) {
        drawnLabels.clear();
        DrawnChipBoxes().clear();
    }
    std::vector<int> order = {kChipBank, kChipPot};
    const int n = Players();
    if (IsBlackjack())
        for (int s = 9; s <= n + 8; ++s)
            order.push_back(s);
    for (int s = 1; s <= n; ++s)
        order.push_back(s);
    if (drawing) {
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        boundTexture = 0;
        untexturedPass = pass == dpShadow;
        SetChipPlane(pass);
    }
    const bool low = LowDetail(), lowest = LowestDetail();
    const int geometry = GeometryDetail();
    static const int kTypeOrder[6] = {kChipMarker, 4, 3, 2, 1, 0};
    for (int stack : order) {
        // The gone chips leave their piles first; the chips above them move down.
        RemoveGoneChipsOf(stack);
        if (!drawing)
            continue;
        for (int type : kTypeOrder) {
            const TChipPile& pile = ChipPile(stack, type);
            // Hidden chips left out below a drawn chip of their column: that chip reaches down to
            // the first of them, so that the column stands whole with fewer coins.
            int skippedFrom = -1;
            for (int slot = 0; slot < pile.count; ++slot) {
                const TChip& chip = pile.chips[static_cast<size_t>(slot)];
                if (chip.state == csReserved || chip.state == csGone) {
                    skippedFrom = -1;
                    continue;
                }
                const bool flight = chip.state == csFlight;
                const bool hidden = ChipHiddenInPile(chip);
                // The chips beyond a column's height lie inside its top chip, which stands for them.
                if (ChipMergedInColumn(chip))
                    continue;
                int culling = 0, cover = 1;
                if (!flight) {
                    // The other seats show their money in their labels.
                    if (stack >= 2 && stack <= n)
                        continue;
                    if (pass == dpMirror)
                        culling = lowest ? 3 : low ? 2 : 1;
                    else if (pass == dpShadow && low)
                        culling = lowest ? 3 : 2;
                    if (pass == dpMirror && low) {
                        if (stack != kChipBank && ChipColumnHeight(slot, stack) > 25)
                            continue;
                        // Every third chip stands for itself and the two above it; the one or two
                        // left at the top are drawn singly.
                        if (slot % 3 == 0 && slot + 2 < pile.count) {
                            cover = 3;
                            DrawChipCovering(chip, pass, culling, false, cover, std::nanf(""));
                        } else if (slot >= pile.count / 3 * 3) {
                            DrawChipCovering(chip, pass, culling, ChipTopVisible(chip), 1, std::nanf(""));
                        }
                        continue;
                    }
                    // The faint mirror image and the shadow pass's stencil need no chip that lies
                    // under another: the chip above stands for its column.
                    const bool leftOut =
                        hidden && (pass == dpShadow || pass == dpMirror ||
                                   ((pass == dpScene || pass == dpDialogMask) && type != kChipMarker &&
                                    (lowest || geometry < 3 || (stack == kChipBank && geometry == 3))));
                    if (leftOut) {
                        if (skippedFrom < 0)
                            skippedFrom = slot;
                        continue;
                    }
                }
                float baseZ = std::nanf("");
                if (skippedFrom >= 0 && !flight) {
                    TChipImage base[2];
                    ChipImages(pile.chips[static_cast<size_t>(skippedFrom)], base);
                    baseZ = base[0].pose.z;
                    cover = ChipColumnHeight(slot, stack) - ChipColumnHeight(skippedFrom, stack) + 1;
                }
                skippedFrom = -1;
                DrawChipCovering(chip, pass, culling, ChipTopVisible(chip), cover, baseZ);
            }
        }
        if (pass == dpScene && !(stack >= 2 && stack <= n))
            RecordRestingChipsBox(stack);
        if (pass == dpScene && stack != kChipBank) {
            DrawLabels(stack);
            // The label's text may leave other arrays switched on.
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
            glEnable(GL_DEPTH_TEST);
            glDisable(GL_LIGHTING);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            boundTexture = 0;
            SetChipPlane(pass);
        }
    }
    if (drawing) {
        untexturedPass = false;
        glPopClientAttrib();
        glPopAttrib();
        boundTexture = 0;
    }
}
