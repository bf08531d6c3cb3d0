// Drawing only when the picture changed: the one rule that decides it, the digest of what the
// dialogs and the scene show, and how long a frame that drew nothing may wait.
//
// Marks alone would miss the many places that write into dialog and element records directly, so
// the rule compares a digest of everything the renderer reads with the digest taken when the last
// frame was drawn; marks cover what no record holds (input, a resize, an expose, textures). A false
// "changed" costs one frame; a missed one would leave a stale picture, so the digest takes in more
// than it strictly needs.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/qlxapp.h"
#include "framework/qlxdigest.h"
#include "framework/qlxservices.h"
#include "platform/ticks.h"
#include "platform/window.h"

namespace {

// The GUI's digest also takes in fades.
struct Digest : TPictureDigest {
    void Fade(const TQLXFade& f) {
        Value(f.shown);
        Value(f.alpha);
    }
};

// The caret's phase flips after 500 ms shown and 300 ms hidden.
int CaretPhaseLength(const TQLXGuiState& g) { return g.caretOn ? 500 : 300; }

constexpr int kHintRestMs = 1500;
// The longest a pass that drew nothing waits when no timer is due: a timer the loop does not know
// of is at most this late.
constexpr int kLongestIdleWaitMs = 250;

}  // namespace

uint64_t TQLXApplication::PictureDigest() {
    Digest d;
    // What the whole GUI depends on.
    d.Value(dlg.count);
    d.Value(dlg.active);
    d.Value(dlg.focusedDialog);
    d.Value(dlg.focusedElement);
    d.Bytes(keyFocus, sizeof keyFocus);
    d.Value(scon.changes);
    d.Value(windowWidth);
    d.Value(windowHeight);
    d.Value(viewportWidth);
    d.Value(viewportHeight);
    d.Value(aspectMode);
    d.Value(fullScreenFlag);
    d.Value(fontScale);
    d.Value(options.windowStyle);
    d.Value(options.highlightStyle);
    d.Value(options.reflection);
    d.Value(options.detail3D);
    d.Value(options.guiDrawing);
    d.Value(options.lightingOff);
    d.Value(options.noBlend);
    d.Value(gui.texturingOff);
    d.Value(gui.caretOn);
    for (const TQLXTimedFade& f : options.fades) d.Value(f.value);
    d.Bytes(&fontNormal, sizeof fontNormal);
    d.Bytes(&fontFocus, sizeof fontFocus);
    d.Bytes(&fontDisabled, sizeof fontDisabled);
    d.Bytes(&border1, sizeof border1);
    d.Bytes(&border2, sizeof border2);
    for (const TQLXIconButton& icon : dlg.icons) {
        d.Value(icon.key);
        d.Fade(icon.fade);
    }
    // Every dialog the renderer draws, with its elements.
    for (int n = 1; n <= dlg.count; ++n) {
        const TQLXDialog& D = dlg.list[static_cast<size_t>(n)];
        if (!((D.exists && D.visible) || IsFadeShowing(D.fade))) continue;
        d.Value(n);
        d.Value(D.exists);
        d.Value(D.visible);
        d.Value(D.x);
        d.Value(D.y);
        d.Value(D.width);
        d.Value(D.height);
        d.Bytes(D.colour, sizeof D.colour);
        d.Value(D.elementCount);
        d.Value(D.activeOnly);
        d.Value(D.background);
        d.Value(D.glowFrame);
        d.Value(D.border);
        d.Value(D.headerStyle);
        d.Text(D.name);
        d.Fade(D.fade);
        for (int e = 1; e <= D.elementCount; ++e) {
            const TQLXElement& E = D.El(e);
            if (!E.visible && !IsFadeShowing(E.fade)) continue;
            d.Value(e);
            d.Value(E.kind);
            d.Value(E.x);
            d.Value(E.y);
            d.Value(E.enabled);
            d.Value(E.visible);
            d.Text(E.caption);
            d.Text(E.hint);
            d.Text(E.thirdText);
            d.Value(E.mouseState);
            d.Value(E.tabNumber);
            d.Value(E.iconNumber);
            d.Value(E.width);
            d.Value(E.height);
            d.Value(E.thumbLength);
            d.Value(E.relief);
            d.Value(E.checked);
            d.Value(E.editMark);
            d.Value(E.SelIndex);
            d.Value(E.TopIndex);
            d.Value(E.visibleRows);
            d.Value(E.editWidth);
            d.Value(E.visibleChars);
            d.Value(E.mousePosition);
            d.Value(E.columns);
            d.Value(E.scrollOffset);
            d.Value(E.textScale);
            d.Value(E.controlling);
            d.Value(E.textBlock);
            d.Value(E.blockSize);
            d.Value(E.Stringscount);
            d.Value(E.scrollTotal);
            d.Value(E.variant);
            d.Value(E.buttonKind);
            d.Value(E.fitWidth);
            d.Fade(E.fade);
        }
    }
    // The scene.
    if (QLXNeighbours().SceneDigest) d.Value(QLXNeighbours().SceneDigest());
    return d.h;
}

bool TQLXApplication::FrameNeedsDrawing() {
    // The scene's own animations run without a record changing in between.
    return StillPictureChanged() || (QLXNeighbours().SceneAnimating && QLXNeighbours().SceneAnimating());
}

bool TQLXApplication::StillPictureChanged() {
    if (redraw.everyFrame || !redraw.onChange || redraw.marked || redraw.settleFrames > 0) return true;
    const uint32_t now = plat::GetTickCount();
    // Timed fades run without a record changing in between.
    for (const TQLXTimedFade& f : options.fades)
        if (f.state != 0) return true;
    if (gui.anglesDrawn) return true;
    // The caret of a focused edit field blinks.
    if (gui.caretDrawn && static_cast<int32_t>(now - gui.caretTick) + gui.caretTime > CaretPhaseLength(gui))
        return true;
    // An icon button under the mouse: its rest starts at the next drawn frame and its hint shows
    // after 1500 ms of it.
    if (gui.hoveredIconKey != 0) {
        if (gui.hintStartTick == 0) return true;
        const int n = Element(gui.hoveredIconKey / 1000, gui.hoveredIconKey % 1000)
                          ? Element(gui.hoveredIconKey / 1000, gui.hoveredIconKey % 1000)->iconNumber
                          : 0;
        const bool shown = n >= 1 && n <= 25 && dlg.icons[static_cast<size_t>(n)].shown;
        if (!shown && now - gui.hintStartTick >= static_cast<uint32_t>(kHintRestMs)) return true;
    }
    return PictureDigest() != redraw.drawnDigest;
}

namespace {
int64_t Area(const TWindowBox& b) { return static_cast<int64_t>(b.x1 - b.x0) * (b.y1 - b.y0); }

TWindowBox Joint(const TWindowBox& a, const TWindowBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Each box costs one more pass over the frame's drawing calls, about what the software renderer
// takes to fill this many pixels: two boxes whose joint box adds fewer become one.
constexpr int64_t kPixelsOfAPass = 60000;
constexpr size_t kMostBoxes = 6;
// The frames whose boxes are kept: a back buffer older than this is drawn whole.
constexpr size_t kKeptFrames = 3;

void JoinBoxes(std::vector<TWindowBox>& boxes) {
    while (boxes.size() > 1) {
        size_t bi = 0, bj = 1;
        int64_t least = INT64_MAX;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const int64_t added = Area(Joint(boxes[i], boxes[j])) - Area(boxes[i]) - Area(boxes[j]);
                if (added < least) {
                    least = added;
                    bi = i;
                    bj = j;
                }
            }
        if (least >= kPixelsOfAPass && boxes.size() <= kMostBoxes) return;
        boxes[bi] = Joint(boxes[bi], boxes[bj]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}
}  // namespace

bool TQLXApplication::FrameDamage(const std::vector<TWindowBox>& now, std::vector<TWindowBox>& damage) {
    damage.clear();
    // The caret and an icon's hint turn on the clock between the boxes' passes: the frame is drawn
    // whole while they show.
    if (gui.caretDrawn || gui.hoveredIconKey != 0) return false;
    const int age = plat::BackBufferAge();
    if (age < 1 || static_cast<size_t>(age) > redraw.movingBoxes.size()) return false;
    damage = now;
    for (int k = 0; k < age; ++k)
        damage.insert(damage.end(), redraw.movingBoxes[static_cast<size_t>(k)].begin(),
                      redraw.movingBoxes[static_cast<size_t>(k)].end());
    JoinBoxes(damage);
    return true;
}

void TQLXApplication::KeepMovingBoxes(bool known, const std::vector<TWindowBox>& now) {
    // A frame whose drawing read the screen back, or showed the dialogs' reflections, cannot be
    // repeated in boxes: the next one is drawn whole.
    if (!known || redraw.screenRead || reflectionPassesDrawn) {
        redraw.movingBoxes.clear();
        return;
    }
    redraw.movingBoxes.insert(redraw.movingBoxes.begin(), now);
    if (redraw.movingBoxes.size() > kKeptFrames) redraw.movingBoxes.resize(kKeptFrames);
}

void TQLXApplication::KeepStillPicture() {
    // Only frames drawn whole on change, of a scene whose moving things can be drawn in boxes.
    if (!glReady || redraw.boxedPass || !redraw.onChange || redraw.everyFrame || redraw.keepFailed ||
        !redraw.sceneMoves)
        return;
    // The scene fills the window from its corner; another viewport keeps nothing.
    const int w = viewportWidth, h = viewportHeight;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (w < 1 || h < 1 || viewport[0] != 0 || viewport[1] != 0 || viewport[2] != w || viewport[3] != h) return;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (redraw.keptTexture == 0 || redraw.keptWidth != w || redraw.keptHeight != h) {
        if (redraw.keptTexture == 0) glGenTextures(1, &redraw.keptTexture);
        glBindTexture(GL_TEXTURE_2D, redraw.keptTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        redraw.keptWidth = w;
        redraw.keptHeight = h;
    }
    glBindTexture(GL_TEXTURE_2D, redraw.keptTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    if (glGetError() != GL_NO_ERROR) {
        redraw.keepFailed = true;
        return;
    }
    redraw.stillKept = true;
}

bool TQLXApplication::StillPartInPlace() {
    return redraw.boxedPass && redraw.stillKept;
}

void TQLXApplication::CopyKeptPicture(const std::vector<TWindowBox>& boxes) {
    if (!redraw.stillKept) return;
    if (redraw.keptWidth != viewportWidth || redraw.keptHeight != viewportHeight) {
        redraw.stillKept = false;
        return;
    }
    // Laid back as one textured quad a box, pixel for pixel, inside the frame's own drawing: a copy
    // from another frame buffer would make the software renderer finish its work twice a box.
    const int w = redraw.keptWidth, h = redraw.keptHeight;
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_CURRENT_BIT |
                 GL_TRANSFORM_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, redraw.keptTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    for (const TWindowBox& b : boxes) {
        const float u0 = static_cast<float>(b.x0) / w, u1 = static_cast<float>(b.x1) / w;
        const float v0 = static_cast<float>(b.y0) / h, v1 = static_cast<float>(b.y1) / h;
        glTexCoord2f(u0, v0);
        glVertex2i(b.x0, b.y0);
        glTexCoord2f(u1, v0);
        glVertex2i(b.x1, b.y0);
        glTexCoord2f(u1, v1);
        glVertex2i(b.x1, b.y1);
        glTexCoord2f(u0, v1);
        glVertex2i(b.x0, b.y1);
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

int TQLXApplication::IdleWaitMs(bool nested) {
    const int frame = static_cast<int>(plat::RefreshPeriodMicros() / 1000);
    // A wait of the program (a modal loop, a wait for an animation or a reply) polls what it waits
    // for in its frames: it never sleeps longer than one refresh period.
    int ms = nested ? frame : kLongestIdleWaitMs;
    const uint32_t now = plat::GetTickCount();
    if (gui.caretDrawn)
        ms = std::min(ms, CaretPhaseLength(gui) - gui.caretTime - static_cast<int>(now - gui.caretTick));
    if (gui.hoveredIconKey != 0 && gui.hintStartTick != 0)
        ms = std::min(ms, kHintRestMs - static_cast<int>(now - gui.hintStartTick));
    // The frame-rate figure is refreshed five times a second while it shows.
    if (options.showFps) ms = std::min(ms, 200);
    // The start's loads left for later run one a frame.
    if (DeferredLoadsPending()) ms = std::min(ms, frame);
    if (QLXNeighbours().SceneWakeMs) {
        const int scene = QLXNeighbours().SceneWakeMs();
        if (scene == 0)
            ms = std::min(ms, frame);
        else if (scene > 0)
            ms = std::min(ms, scene);
    }
    return std::max(ms, 0);
}
