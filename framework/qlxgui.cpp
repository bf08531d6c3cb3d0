// The GUI renderer: draws all visible dialogs over the scene every frame.
#include "framework/qlxgui.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/qlxapp.h"
#include "framework/qlxelements.h"
#include "framework/qlxfonts.h"
#include "platform/ticks.h"

namespace {

int Round(double v) {
    // A size computed from an empty list must not raise: the neutral value is 0.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

// --- Shared element arithmetic -------------------------------------------------------------

namespace {

// Whether a line may end after 1-based position p: a blank there, not followed by character 128 or "$".
bool LabelBreakAfter(const std::string& text, int p) {
    const int n = static_cast<int>(text.size());
    const auto next = p < n ? static_cast<unsigned char>(text[static_cast<size_t>(p)]) : 0;
    return p >= 1 && p <= n && text[static_cast<size_t>(p - 1)] == ' ' && next != 128 && next != '$';
}

// A line as the label draws it: without the line ends it closes with. Its closing blank is measured
// too, which keeps the line a blank's width clear of the edge.
std::string LabelLineInk(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

std::vector<std::string> BreakLabelLinesWith(const std::string& textArgument, int fitWidth,
                                             const std::function<float(const std::string&)>* measure, float room) {
    std::vector<std::string> lines;
    std::string text = textArgument;
    const double perLine = fitWidth / 1.22;
    const int L = Round(perLine);
    while (!text.empty()) {
        const int n = static_cast<int>(text.size());
        int e = n;
        if (n >= perLine && L < n) {
            e = L;
            int p = e;
            // Positions are 1-based: a blank at p ends the line when the next character may start one.
            while (p >= 2 && !LabelBreakAfter(text, p)) --p;
            e = p >= 2 ? p : L;
        }
        const auto cr = text.find('\r');
        if (cr != std::string::npos && static_cast<int>(cr) + 1 < e) e = static_cast<int>(cr) + 1;
        // A label without a fit width would never shorten its text: it shows it as one line.
        if (e < 1) e = n;
        if (measure && (*measure)(LabelLineInk(text.substr(0, static_cast<size_t>(e)))) > room) {
            // Back to the last blank that keeps the line's ink inside the room; a first word wider
            // than the room stays whole.
            int p = e - 1;
            while (p >= 2 && !(LabelBreakAfter(text, p) &&
                               (*measure)(LabelLineInk(text.substr(0, static_cast<size_t>(p)))) <= room))
                --p;
            if (p < 2) {
                p = 2;
                while (p < e && !LabelBreakAfter(text, p)) ++p;
            }
            e = p;
        }
        lines.push_back(text.substr(0, static_cast<size_t>(e)));
        text.erase(0, static_cast<size_t>(e));
    }
    return lines;
}

}  // namespace

std::vector<std::string> BreakLabelLines(const std::string& text, int fitWidth) {
    return BreakLabelLinesWith(text, fitWidth, nullptr, 0);
}

std::vector<std::string> BreakLabelLines(const std::string& text, int fitWidth,
                                         const std::function<float(const std::string&)>& measure, float room) {
    return BreakLabelLinesWith(text, fitWidth, &measure, room);
}

std::vector<std::string> TQLXApplication::LabelLines(const TQLXDialog& D, const TQLXElement& E,
                                                     const std::string& text) const {
    const int fit = E.fitWidth > 0 ? E.fitWidth : E.width;
    if (!E.breakByInk) return BreakLabelLines(text, fit);
    // The line is drawn 10 / aspect factor right of the label and keeps 10 units from the edge.
    const float room = static_cast<float>(D.width - 10 - E.x) - 10 / AspectFactor();
    const float scale = E.textScale;
    // Measured in the font the label draws in.
    TQLXFontTables& ft = QLXFonts();
    const int previous = ft.CurrentFont;
    if (E.kind == ekLabel && E.textScale < 1.5f) ft.CurrentFont = 2;
    std::vector<std::string> lines =
        BreakLabelLines(text, fit, [this, scale](const std::string& line) { return LineWidth(line, scale); }, room);
    ft.CurrentFont = previous;
    return lines;
}

int SliderThumbLength(int width, int entries) { return entries > 0 ? Round(static_cast<double>(width) / entries) : width; }

int SliderPositionForEntry(int entry, int entries, int width, int thumbLength) {
    if (entries - 1 == 0 || entries < 1) return 0;
    return Round(static_cast<double>(entry) / (entries - 1) * (width - thumbLength));
}

int SliderEntryForPosition(int position, int width, int thumbLength, int entries) {
    if (entries < 1) return 0;
    const int room = width - thumbLength;
    const int entry = room == 0 ? 1 : Round(static_cast<double>(position) / room * entries + 0.5);
    return std::clamp(entry, 1, entries);
}

int ScrollBarTopIndex(int position, int height, int thumbLength, int scrollTotal, int visibleRows) {
    const int room = height - thumbLength;
    if (room == 0 || scrollTotal - visibleRows < 1) return 0;
    return Round(static_cast<double>(position) / room * (scrollTotal - visibleRows));
}

// --- The frame of rendering ----------------------------------------------------------------

void TQLXApplication::BeginGuiViewport() {
    if (!StretchesGui() || gui.guiViewport) return;
    if (!glReady) return;
    int W = 0, H = 0;
    plat::GetClientSize(W, H);
    if (H < 1) H = 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovBase / 4.0 * 3.0, 4.0 / 3.0, 1, 50);
    glMatrixMode(GL_MODELVIEW);
    // The 4:3 layout is spread over the whole window: the aspect fitting has narrowed every
    // dialog by 4:3 / aspect, so the stretch gives them back their shape.
    const int width = Round(H * aspectValue);
    glViewport(Round((W - width) / 2.0), 0, width, H);
    gui.outsideFontScale = fontScale;
    fontScale = GuiFontScale();
    gui.guiViewport = 1;
}

void TQLXApplication::EndGuiViewport() {
    if (!StretchesGui()) return;
    if (!glReady) return;
    int W = 0, H = 0;
    plat::GetClientSize(W, H);
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovBase / 4.0 * 3.0, aspectValue, 1, 50);
    glMatrixMode(GL_MODELVIEW);
    // The scale the frame began with: every frame draws its dialogs' texts at the one scale they
    // were measured at.
    if (gui.guiViewport) fontScale = gui.outsideFontScale;
    gui.guiViewport = 0;
}

void TQLXApplication::DrawGui() {
    const uint32_t now = plat::GetTickCount();
    // Hint bookkeeping: the wait starts again whenever no icon button was under the mouse.
    if (gui.hintStartTick == 0) gui.hintStartTick = now;
    if (gui.hoveredIconButton == 0) gui.hintStartTick = 0;
    gui.hoveredIconButton = 0;
    gui.hoveredIconKey = 0;
    gui.caretDrawn = 0;
    // Caret blink.
    gui.caretTime += static_cast<int32_t>(now - gui.caretTick);
    gui.caretTick = now;
    if ((gui.caretOn && gui.caretTime > 500) || (!gui.caretOn && gui.caretTime > 300)) {
        gui.caretOn = gui.caretOn ? 0 : 1;
        gui.caretTime = 0;
    }
    if (!glReady) return;
    BeginGuiViewport();
    glDepthFunc(GL_ALWAYS);
    const bool fog = glIsEnabled(GL_FOG);
    glDisable(GL_FOG);
    // A frame drawn in boxes draws in each box only the dialogs whose drawing reaches it. Leaving
    // one out skips its bookkeeping too (hover, caret, pulse); a frame is drawn in boxes only after
    // a frame that had none of those, and nothing about the dialogs changed since.
    GLint scissor[4] = {0, 0, 0, 0};
    const bool boxed = redraw.boxedPass && glIsEnabled(GL_SCISSOR_TEST);
    if (boxed) glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const auto reachesPass = [&](int i) {
        TWindowBox reach;
        if (!DialogWindowReach(*this, i, reach)) return true;
        return reach.x0 < scissor[0] + scissor[2] && scissor[0] < reach.x1 && reach.y0 < scissor[1] + scissor[3] &&
               scissor[1] < reach.y1;
    };
    for (int pass = 1; pass <= 3; ++pass) {
        for (int i = 1; i <= dlg.count; ++i) {
            const TQLXDialog& D = dlg.list[static_cast<size_t>(i)];
            const bool overlay = i == dlg.overlayDialog;
            bool inPass = pass == 1   ? D.activeOnly == 0
                          : pass == 2 ? !overlay && D.activeOnly != 0
                                      : overlay;
            if (i == 3) inPass = pass == 3;
            if (!inPass || !DialogDrawn(i)) continue;
            if (boxed && !reachesPass(i)) continue;
            DrawGuiDialog(*this, i);
        }
    }
    if (!fullScreenFlag) DrawGlowFrame(-2, -1, 813, 609, true, false, true, 1);
    glDepthFunc(GL_LEQUAL);
    if (fog) glEnable(GL_FOG);
    EndGuiViewport();
}

bool TQLXApplication::DialogDrawn(int i) const {
    const TQLXDialog& D = dlg.list[static_cast<size_t>(i)];
    const bool showing = IsFadeShowing(D.fade);
    if (D.name == "#" && !showing) return false;
    if (i != dlg.active && D.activeOnly && !showing) return false;
    return (D.exists && D.visible) || showing;
}

bool TQLXApplication::DialogWindowDrawn(int i) const {
    const TQLXDialog& D = dlg.list[static_cast<size_t>(i)];
    if (i == dlg.overlayDialog || i == dlg.firstPanel || i == dlg.tablePanel) return false;
    return D.width > 0 && D.height > 0 && DialogDrawn(i);
}

void TQLXApplication::MaskShownDialogs() {
    if (!glReady) return;
    BeginGuiViewport();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ENABLE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    for (int i = 1; i <= dlg.count; ++i) {
        if (!DialogWindowDrawn(i)) continue;
        const TQLXDialog& D = dlg.list[static_cast<size_t>(i)];
        // The window's quad where DrawGuiDialog lays it.
        glLoadIdentity();
        glTranslatef(-0.803f, 0.605f, -1.9f);
        glTranslatef(D.x / 502.0f, -D.y / 502.0f, 0);
        const float w = D.width / 497.0f, h = -D.height / 497.0f;
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(0, h);
        glVertex2f(w, h);
        glVertex2f(w, 0);
        glEnd();
    }
    glPopMatrix();
    glPopAttrib();
    EndGuiViewport();
}

void TQLXApplication::UpdateFpsLabel() {
    TQLXDialog* overlay = dlg.overlayDialog ? Dialog(dlg.overlayDialog) : nullptr;
    if (!overlay || dlg.fpsLabel < 1) return;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2f", std::nearbyint(info.fps * 100.0) / 100.0);
    SetElementText(dlg.overlayDialog, dlg.fpsLabel, 0, "FPS " + std::string(figure) + " " + info.infoText);
    TQLXElement& label = overlay->El(dlg.fpsLabel);
    label.x = kFpsLabelX;
    label.y = kFpsLabelY;
    if (label.visible != options.showFps) SetVisible(dlg.overlayDialog, dlg.fpsLabel, options.showFps != 0);
}

// --- The glow frame --------------------------------------------------------------------------

namespace {

void GlowStrip(TQLXApplication& app, float x, float y, float width, float height, float u, float v, float alpha) {
    (void)app;
    glLoadIdentity();
    glTranslatef(-0.635f, 0.476f, -1.5f);
    glTranslatef(x / 637.0f, -y / 637.0f, 0);
    glTranslatef(0, 0, -0.005f);
    const float L = 0, R = width / 639.0f, T = 0, B = -height / 639.0f;
    if (u == -1 && v == -1) {
        const float M = (L + R) / 2;
        glBegin(GL_QUAD_STRIP);
        glColor4f(1, 1, 1, 0);
        glTexCoord2f(0.7525f, 0.125f);
        glVertex2f(L + 0.012f, T);
        glColor4f(1, 1, 1, 0.3f * alpha);
        glTexCoord2f(0.7525f, 0.0025f);
        glVertex2f(L, B);
        glColor4f(1, 1, 1, 0);
        glTexCoord2f(0.81375f, 0.125f);
        glVertex2f(M, T);
        glColor4f(1, 1, 1, 0.7f * alpha);
        glTexCoord2f(0.81375f, 0.0025f);
        glVertex2f(M, B);
        glColor4f(1, 1, 1, 0);
        glTexCoord2f(0.875f, 0.125f);
        glVertex2f(R - 0.012f, T);
        glColor4f(1, 1, 1, 0.3f * alpha);
        glTexCoord2f(0.875f, 0.0025f);
        glVertex2f(R, B);
        glEnd();
        return;
    }
    if (u == -1) return;
    const float d = 3.0f / 639.0f;
    float tl[2] = {L, T}, tr[2] = {R, T}, bl[2] = {L, B}, br[2] = {R, B};
    if (u > 0.5f && v < 0.5f) {
        bl[0] += d;
        br[0] -= d;
    } else if (u > 0.5f && v > 0.5f) {
        tl[0] += d;
        tr[0] -= d;
    } else if (u < 0.5f && v > 0.5f) {
        tr[1] -= d;
        br[1] += d;
    } else {
        tl[1] -= d;
        bl[1] += d;
    }
    const float s0 = u / 4 + 0.75f, t0 = v * 2 / 5 + 0.2f, k = 0.08f;
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2fv(bl);
    glTexCoord2f(s0 + k, t0);
    glVertex2fv(br);
    glTexCoord2f(s0 + k, t0 + 2 * k);
    glVertex2fv(tr);
    glTexCoord2f(s0, t0 + 2 * k);
    glVertex2fv(tl);
    glEnd();
}

}  // namespace

void TQLXApplication::DrawGlowFrame(float x, float y, float width, float height, bool noView, bool fill, bool edges,
                                    float alpha) {
    (void)noView;  // the 2D view step leaves the transform as it is
    if (!glReady) return;
    const bool culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    if (!gui.texturingOff) glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures.iconSheet));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 0.8f * alpha);
    glDisable(GL_LIGHTING);
    const float a = 0.8f * alpha;
    if (edges) {
        GlowStrip(*this, x, y, width + 3, 3, 0.55f, 0.05f, a);
        GlowStrip(*this, x, y + height - 3, width + 3, 3, 0.55f, 0.55f, a);
        GlowStrip(*this, x, y, 3, height + 2, 0.05f, 0.55f, a);
        GlowStrip(*this, x + width - 3, y, 3, height + 2, 0.05f, 0.05f, a);
    }
    if (fill) GlowStrip(*this, x + 3, y + 3, width - 6, 26, -1, -1, alpha);
    if (!options.lightingOff) glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    if (culling) glEnable(GL_CULL_FACE);
}

// --- Picture quads ---------------------------------------------------------------------------

namespace {

void PictureQuad(TQLXApplication& app, int texture, float width, float height, float grey, float x, float y,
                 bool mirroredCell) {
    if (!app.HasGL()) return;
    glDisable(GL_LIGHTING);
    if (!app.gui.texturingOff) glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glColor4f(grey, grey, grey, grey);
    glTranslatef(x / 497.0f, -y / 497.0f, 0);
    const float w = width / 639.0f, h = -height / 639.0f;
    const float s0 = mirroredCell ? 0.98f : 0.0f, s1 = mirroredCell ? 0.84f : 1.0f;
    const float tTop = mirroredCell ? 0.03f : 1.0f, tBottom = mirroredCell ? 0.21f : 0.0f;
    glBegin(GL_QUADS);
    glTexCoord2f(s0, tBottom);
    glVertex2f(0, h);
    glTexCoord2f(s1, tBottom);
    glVertex2f(w, h);
    glTexCoord2f(s1, tTop);
    glVertex2f(w, 0);
    glTexCoord2f(s0, tTop);
    glVertex2f(0, 0);
    glEnd();
    glTranslatef(-x / 497.0f, y / 497.0f, 0);
    if (!app.options.lightingOff) glEnable(GL_LIGHTING);
}

}  // namespace

void TQLXApplication::DrawPictureAt(int texture, float width, float height, float grey, float x, float y) {
    PictureQuad(*this, texture, width, height, grey, x, y, false);
}

void TQLXApplication::DrawPictureCell(int texture, float width, float height, float grey, float x, float y) {
    PictureQuad(*this, texture, width, height, grey, x, y, true);
}

