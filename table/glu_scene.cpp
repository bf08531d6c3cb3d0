// One frame of the card table in its passes: backdrop, table and lightmap, the mirrored image
// through the stencil, the cards, the stencil shadow volumes and their darkening, the labels.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <chrono>
#include <cmath>
#include <ctime>

#include "framework/qlxapp.h"
#include "framework/qlxservices.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"

TSceneEnvironment SceneEnv;
int32_t FaceTextures[5][33] = {};
int32_t BackTexture = 0;
uint8_t ReducedDetail = 0;
uint8_t ShadowFrontPass = 0;
bool BackdropBehindTable = true;
bool MirrorMaskInTablePass = true;
bool ShadowVolumesInOnePass = true;

TSceneOptions& SceneOptions() {
    static TSceneOptions options;
    return options;
}

TSceneHooks& SceneHooks() {
    static TSceneHooks hooks;
    return hooks;
}

TSceneProfile& SceneProfile() {
    static TSceneProfile profile;
    return profile;
}

const char* ScenePassName(int pass) {
    static const char* const kNames[spPassCount] = {"backdrop", "table", "mirror", "cards", "shadows", "labels"};
    return pass >= 0 && pass < spPassCount ? kNames[pass] : "";
}

namespace {
std::chrono::steady_clock::time_point gPassStart;
std::clock_t gPassCpuStart = 0;

// Starts the pass clocks of a profiled frame.
void ProfileStart() {
    TSceneProfile& p = SceneProfile();
    if (!p.on) return;
    for (double& ms : p.ms) ms = 0;
    for (double& ms : p.cpu) ms = 0;
    glFinish();
    if (p.onMark) p.onMark(-1);
    gPassStart = std::chrono::steady_clock::now();
    gPassCpuStart = std::clock();
}

// Charges the work since the last mark to `pass`.
void ProfileMark(int pass) {
    TSceneProfile& p = SceneProfile();
    if (!p.on) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    p.ms[pass] += std::chrono::duration<double, std::milli>(now - gPassStart).count();
    p.cpu[pass] += 1000.0 * static_cast<double>(cpu - gPassCpuStart) / CLOCKS_PER_SEC;
    if (p.onMark) p.onMark(pass);
    gPassStart = now;
    gPassCpuStart = cpu;
}

TQLXApplication* GLApp() {
    TQLXApplication* app = QLXApp();
    return app && app->HasGL() ? app : nullptr;
}

bool LowEffectsDetail() {
    return SceneOptions().effectsDetail < 3;
}

bool IsChipGame() {
    const TSceneHooks& h = SceneHooks();
    if (h.IsChipGame) return h.IsChipGame();
    return CurrentTableHooks().Layout.ChipGame;
}

// The benchmark's stand-in for a layer: a cleared frame with a line of digits.
void TimingLayer() {
    TQLXApplication* app = GLApp();
    if (!app) return;
    SetupCamera();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    app->DrawText("1234567890", 0, 1, 0, 0);
}

// behind: the opaque table is already drawn and its depth written; the picture goes to the far
// plane and fills only the pixels the table left free.
void DrawBackdrop(bool behind) {
    TQLXApplication* app = GLApp();
    if (!app) return;
    glDepthMask(GL_FALSE);
    glColor4f(1, 1, 1, 1);
    if (behind) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthRange(1, 1);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    // The 800 x 600 layout widened to the screen: on a wider screen the margins grow.
    float mx = static_cast<float>(app->layoutOffset[0]);
    float my = static_cast<float>(app->layoutOffset[1]);
    const float widened = static_cast<float>((800.0 * app->aspectValue / (4.0 / 3.0) - 800.0) / 2.0);
    if (widened > mx) mx = widened;
    const float x = -mx, y = static_cast<float>(app->layoutOffset[2]) - my;
    const float w = 808 + 2 * mx, hgt = 608 + 2 * my;
    if (IsTopView()) {
        const float n = static_cast<float>(FloorRepeats(SceneEnv.room, app->aspectValue));
        // The picture is opaque: drawn unblended (mode 10), which the software renderer fills faster.
        if (SceneEnv.boden > 0) app->DrawImage(SceneEnv.boden, x, y, w, hgt, 0, false, 0, 0, 10, 1, n, 1, n);
    } else if (SceneEnv.out > 0) {
        app->DrawImage(SceneEnv.out, x, y, w, hgt, 0, false, 0, 0, 10);
    }
    if (behind) glDepthRange(0, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// The state the room picture leaves behind, in which the table has always been drawn: the table
// drawn first must find the same.
void BackdropTrailingState() {
    TQLXApplication* app = GLApp();
    if (!app) return;
    glColor4f(1, 1, 1, 1);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    if ((IsTopView() ? SceneEnv.boden : SceneEnv.out) > 0) {
        // What the picture drawing restores.
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (!app->options.lightingOff) glEnable(GL_LIGHTING);
        if (!app->options.wireframe) glEnable(GL_TEXTURE_2D);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Set while the table pass marks the mirror's stencil mask.
bool gMarkMirrorMask = false;

// The mirror's mask pass can be run for its state alone: a context of version 3 or later discards
// the rasteriser's work on request.
bool RasterizerDiscardAvailable() {
    static const bool available = [] {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return version && version[0] >= '3' && version[0] <= '9' && version[1] == '.';
    }();
    return available;
}

void DrawTableLayer(uint8_t mode, bool maskFlag) {
    SetupCamera();
    switch (mode) {
    case 1:
        glDisable(GL_LIGHTING);
        GLSwitch(GL_TEXTURE_2D);
        GLSwitch(GL_BLEND);
        // The lightmap is multiplied onto the table with doubling: 128 leaves it as it is.
        glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
        glColor4f(1, 1, 1, 1);
        glDisable(GL_DEPTH_TEST);
        break;
    case 0:
        GLSwitch(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        glDisable(GL_BLEND);
        break;
    case 6:
    case 7:
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glColor4f(1, 1, 1, 1);
        break;
    default:
        break;
    }
    TTableDraw t;
    t.lightmap = mode == 1;
    t.untextured = mode == 6 || mode == 7;
    t.maskPass = mode == 7 || mode == 8;
    t.maskFlag = maskFlag;
    t.mirrorMask = mode == 0 && gMarkMirrorMask;
    if (t.lightmap) {
        t.sizeW = t.sizeH = 1;
        t.texture = SceneEnv.tischlm;
        t.second = 0;
    } else {
        t.sizeW = SceneEnv.param.tbreite;
        t.sizeH = SceneEnv.param.thoehe;
        t.texture = SceneEnv.tisch;
        t.second = SceneEnv.tisch3;
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t.texture));
    const bool folded = mode == 0 && LightmapFoldable();
    if (folded) BeginFoldedLightmap(t);
    SetTableTransform(t);
    const int rund = SceneEnv.param.rund;
    if (rund == 0)
        DrawTableRect(t);
    else if (rund == 1)
        DrawTableOval(t);
    else if (rund == 2)
        DrawTableStrips(t);
    else if (rund >= 3 && rund <= 6)
        DrawTableRound(t);
    EndFoldedLightmap(t);
    GLSwitch(GL_LIGHTING);
    GLSwitch(GL_DEPTH_TEST);
}
}  // namespace

bool TableAllowsReflections() {
    return SceneEnv.paramLoaded && SceneEnv.param.reflection != 0;
}

uint8_t SceneKindFromOptions() {
    TQLXApplication* app = QLXApp();
    if (!app) return 0;
    const bool reflect = app->options.reflection != 0;
    const bool shadows = app->effShadows != 0;
    if (reflect && shadows) return 5;
    if (reflect) return 4;
    if (shadows) return 2;
    return 0;
}

uint8_t MenuSceneKind(uint8_t kind) {
    // The mirror and the shadows show the cards and chips on the table and nothing else: with none
    // there the plain scene gives the menu the same picture, and the software renderer compiles no
    // code for the drawing states of their passes before the first menu frame.
    if (kind == 1 || IsChipGame()) return kind;
    for (int p = 1; p <= kTablePiles; ++p)
        if (spi(p).anzahl > 0) return kind;
    return 0;
}

int FloorRepeats(int room, double aspect) {
    const double k = room == 2 ? 5 : room == 4 ? 2 : 3;
    return static_cast<int>(std::nearbyint(k * aspect * 3.0 / 4.0 * 1.4));
}

void InstallSceneDrawing() {
    QLXNeighbours().DrawLayer = [](int layer, int mode) {
        DrawLayer(static_cast<uint8_t>(layer), static_cast<uint8_t>(mode), false, false);
    };
    // The dialogs' reflections show on the table while a game is on a table that reflects, as
    // strongly as it mirrors the cards.
    QLXNeighbours().ReflectionsOnTable = [] { return MenuButtonMode != 0 && TableAllowsReflections(); };
    QLXNeighbours().TableMirrorStrength = [] {
        return TableAllowsReflections() ? static_cast<float>(SceneEnv.param.reflection) / 99.0f : 0.0f;
    };
}

// --- The fixed state routines -----------------------------------------------------------------
namespace {
constexpr GLbitfield kPassState = GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT;
}

void BeginReflectionMask() {
    glPushAttrib(kPassState);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}

void BeginReflectedDraw() {
    glPopAttrib();
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0, 255);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDepthFunc(GL_LEQUAL);
}

void EndReflection() {
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
}

// Both faces of the volumes in one pass, each face counting by its own side: a context of version 2
// or later sets the stencil operation per side. The counts wrap instead of stopping at 0 and 255,
// so that the order in which a pixel's faces arrive does not change its final count; they start
// from kShadowCountZero, so that a pixel whose faces count down more often than up ends below it,
// unshadowed, as it ended at 0 when all faces counting up came first.
namespace {
constexpr GLint kShadowCountZero = 128;

bool ShadowVolumesOnePassAvailable() {
    static const bool available = [] {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return version && version[0] >= '2' && version[0] <= '9' && version[1] == '.';
    }();
    return ShadowVolumesInOnePass && available;
}

void BeginShadowVolumesOnePass() {
    glDisable(GL_CULL_FACE);
    glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
    glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
    ShadowFrontPass = 2;
}
}  // namespace

void BeginShadowVolumes() {
    glPushAttrib(kPassState);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The clear value goes back with the pass state.
    if (ShadowVolumesOnePassAvailable()) glClearStencil(kShadowCountZero);
    glClear(GL_STENCIL_BUFFER_BIT);
    glFrontFace(GL_CW);
    GLSwitch(GL_CULL_FACE);
    GLSwitch(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    ShadowFrontPass = 1;
}

void ShadowVolumeSecondPass() {
    glStencilFunc(GL_ALWAYS, 0, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    ShadowFrontPass = 0;
}

void BeginShadowDarkening() {
    glPopAttrib();
    glDepthFunc(GL_EQUAL);
    GLSwitch(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0, 255);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_LIGHT0);
}

void EndShadows() {
    GLSwitch(GL_LIGHT0);
    glDisable(GL_STENCIL_TEST);
}

// --- RenderScene and DrawLayer ----------------------------------------------------------------
void RenderScene(uint8_t kind, bool timing) {
    TQLXApplication* app = GLApp();
    if (!app) return;
    bool reflect = (kind == 4 || kind == 5) && TableAllowsReflections();
    bool shadows = kind == 2 || kind == 5;
    if (SceneOptions().effectsOff) reflect = shadows = false;
    if (kind == 1) {
        DrawLayer(2, 7, false, timing);
        return;
    }
    ProfileStart();
    // Under an opaque table the room picture is never seen: it is drawn after the table, where the
    // depth test spares the software renderer the covered pixels. The picture is drawn unblended,
    // so the frame is the same in either order. Not for the round tables: the seams between cloth,
    // ring and rail let a few pixels of the room through, which the lightmap darkens.
    const int rund = SceneEnv.param.rund;
    const bool backdropBehind =
        BackdropBehindTable && SceneEnv.param.transparenz <= 0 && rund >= 0 && rund <= 2 && !timing;
    if (backdropBehind) {
        BackdropTrailingState();
    } else {
        DrawBackdrop(false);
        ProfileMark(spBackdrop);
    }
    if (reflect) {
        // The table pass marks the mirror's stencil mask itself, which spares the software renderer
        // a table-sized pass: the mask pass then runs with the rasteriser's work discarded, for the
        // state it leaves behind alone. The table is drawn without depth writes here, like the mask,
        // so the same pixels are marked.
        const bool marked = MirrorMaskInTablePass && !timing && RasterizerDiscardAvailable();
        glDepthMask(GL_FALSE);
        if (marked) {
            glClear(GL_STENCIL_BUFFER_BIT);
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 0, 1);
            gMarkMirrorMask = true;
        }
        DrawLayer(1, 0, false, timing);
        if (marked) {
            gMarkMirrorMask = false;
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glDisable(GL_STENCIL_TEST);
        }
        DrawLayer(1, 1, false, timing);
        glDepthMask(GL_TRUE);
        ProfileMark(spTable);
        // Discarded, the mask pass's stencil clear leaves the marks as they are.
        if (marked) glEnable(GL_RASTERIZER_DISCARD);
        BeginReflectionMask();
        DrawLayer(1, 7, true, timing);
        if (marked) glDisable(GL_RASTERIZER_DISCARD);
        BeginReflectedDraw();
        DrawLayer(3, 4, false, timing);
        DrawLayer(2, 4, false, timing);
        EndReflection();
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawLayer(1, 6, false, timing);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        ProfileMark(spMirror);
    } else {
        DrawLayer(1, 0, false, timing);
        DrawLayer(1, 1, false, timing);
        ProfileMark(spTable);
    }
    if (backdropBehind) {
        DrawBackdrop(true);
        ProfileMark(spBackdrop);
    }
    DrawLayer(2, 2, false, timing);
    DrawLayer(3, 2, false, timing);
    ProfileMark(spCards);
    if (shadows) {
        // Shadows show only inside the darkening rectangle: the volumes' long walls are filled
        // there alone, which spares the software renderer their pixels outside it.
        int box[4] = {};
        const bool clipped =
            !app->SoftShadowsActive() && !glIsEnabled(GL_SCISSOR_TEST) && ShadowRectScreenBox(false, box);
        if (clipped) {
            glScissor(box[0], box[1], box[2], box[3]);
            glEnable(GL_SCISSOR_TEST);
        }
        SetShadowFloor();
        const bool onePass = ShadowVolumesOnePassAvailable();
        BeginShadowVolumes();
        if (onePass) {
            // One pass over the cards' outlines instead of two: half the vertices for the main
            // thread to prepare and bin, the same faces shaded.
            BeginShadowVolumesOnePass();
            DrawLayer(4, 2, false, timing);
            ShadowFrontPass = 0;
        } else {
            DrawLayer(4, 2, false, timing);
            ShadowVolumeSecondPass();
            DrawLayer(4, 2, false, timing);
        }
        BeginShadowDarkening();
        if (onePass) glStencilFunc(GL_LESS, kShadowCountZero, 255);
        // Soft shadows need an auxiliary colour buffer; without one (Mesa offers none) the plain
        // darkening is drawn.
        const bool soft = app->SoftShadowsActive();
        if (soft) {
            glDisable(GL_DEPTH_TEST);
            glDrawBuffer(GL_AUX0);
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(0, 0, 0, 1);
            DrawLayer(5, 2, false, timing);
            glDrawBuffer(GL_BACK);
            GLSwitch(GL_DEPTH_TEST);
        } else {
            // The darkening reaches every marked pixel in front of the far plane: the table, its
            // rim and the cards, never the room picture, which lies at the far plane. The volumes
            // end at the shadow floor, so a ray past the table's edge can leave one through its
            // open end and mark a pixel of the room.
            GLboolean depthWrites = GL_TRUE;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDepthFunc(GL_GREATER);
            glDepthRange(1, 1);
            DrawLayer(5, 2, false, timing);
            glDepthRange(0, 1);
            glDepthMask(depthWrites);
            glDepthFunc(GL_EQUAL);
            GLSwitch(GL_DEPTH_TEST);
        }
        EndShadows();
        if (clipped) glDisable(GL_SCISSOR_TEST);
        if (soft) app->DrawBlurOverlay(true);
        ProfileMark(spShadows);
    }
    if (SceneOptions().guiVisible) {
        glDepthFunc(GL_LEQUAL);
        DrawLayer(7, 2, false, timing);
        ProfileMark(spLabels);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDepthFunc(GL_LEQUAL);
}

void DrawLayer(uint8_t layer, uint8_t mode, bool maskFlag, bool timing) {
    if (!GLApp()) return;
    // A table in play shows every picture: what the start left for later is loaded first. The
    // menu's hidden table needs none of them.
    if (MenuButtonMode != 0) GLApp()->FinishDeferredLoads();
    if (timing) {
        TimingLayer();
        return;
    }
    if (mode == 8 && !SceneOptions().texturesOff) {
        // The dialogs' reflection masks write the stencil alone (no alpha test decides a pixel):
        // drawn untextured they mask the same pixels, and the software renderer samples no
        // texture for them.
        SceneOptions().texturesOff = 1;
        glDisable(GL_TEXTURE_2D);
        DrawLayer(layer, mode, maskFlag, timing);
        SceneOptions().texturesOff = 0;
        GLSwitch(GL_TEXTURE_2D);
        return;
    }
    switch (layer) {
    case 1:
        // A lightmap folded into the table's pass needs no pass of its own; the state its pass
        // leaves behind is set all the same, so that what follows finds what it always found.
        if (mode == 1 && LightmapFoldable()) {
            GLSwitch(GL_TEXTURE_2D);
            GLSwitch(GL_BLEND);
            glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
            glColor4f(1, 1, 1, 1);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(SceneEnv.tischlm));
            GLSwitch(GL_LIGHTING);
            GLSwitch(GL_DEPTH_TEST);
            break;
        }
        DrawTableLayer(mode, maskFlag);
        break;
    case 2:
        if (mode == 4) {
            ReducedDetail = LowEffectsDetail() ? 1 : 0;
            DrawPass = dpMirror;
            DrawPiles();
            // In the side view the real cards must never hide behind their mirrored image: the
            // mirror's depth lies above the cloth there, and a card lying on the table (a trick in
            // the middle, a won pile) would show only as the faint back of its reflection. Every
            // game's table, not only Zurizud's meld area.
            if (IsSideView()) glClear(GL_DEPTH_BUFFER_BIT);
        } else if (mode == 2) {
            ReducedDetail = 0;
            DrawPass = dpScene;
            DrawPiles();
        } else if (mode == 8) {
            ReducedDetail = 0;
            DrawPass = dpDialogMask;
            DrawPiles();
        } else if (mode == 7) {
            ReducedDetail = 1;
            DrawPass = dpPicking;
            DrawPiles();
        }
        break;
    case 3:
        if (!IsChipGame()) break;
        if (mode == 2)
            DrawPass = dpScene;
        else if (mode == 4)
            DrawPass = dpMirror;
        else if (mode == 8)
            DrawPass = dpDialogMask;
        if (SceneHooks().DrawChips &&
            (DrawPass == dpScene || DrawPass == dpShadow || DrawPass == dpDialogMask || DrawPass == dpMirror))
            SceneHooks().DrawChips(DrawPass);
        break;
    case 4:
        ReducedDetail = LowEffectsDetail() ? 1 : 0;
        DrawPass = dpShadow;
        DrawPiles();
        if (SceneHooks().DrawChips && IsChipGame()) SceneHooks().DrawChips(dpShadow);
        break;
    case 5: {
        TQLXApplication* app = GLApp();
        DrawShadowRect(MenuButtonMode != 0 && app && app->SoftShadowsActive());
        break;
    }
    case 7:
        DrawPass = mode == 4 ? dpMirror : dpLabels;
        if (SceneHooks().DrawSeatLabels)
            SceneHooks().DrawSeatLabels();
        else
            DrawAllSeatLabels();
        break;
    default:
        break;
    }
}
