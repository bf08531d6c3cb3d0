// Window frames, surface panels and the panel layout hooks.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
// Infinities and NaN become 0, because casting them to int is undefined.
int Round(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::nearbyint(v));
}

struct Box {
    float x, y, w, h;
};

// Gives 1 for anything up to 1 and leaves exact powers alone: 1280 gives 2048, 1024 stays 1024.
// Above 2^30 the shift would overflow an int.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Window pixel of a layout point on the 2D plane of the primitives.
bool ProjectLayout(float x, float y, double& px, double& py) {
    // The result depends on the matrices current at the call, so the modelview must be the one the
    // layout plane is drawn with; BlurBehind loads the identity first.
    GLdouble model[16], proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    double z = 0;
    // One GL unit is 637 layout units on the plane z = -1.5, and y changes sign because layout y
    // grows downwards while window pixels count from the bottom.
    return gluProject(-0.635 + x / 637.0, 0.476 - y / 637.0, -1.5, model, proj, view, &px, &py, &z) == GL_TRUE;
}

// Softens the screen behind a panel: copies of it drawn along a small spiral.
void BlurBehind(TQLXApplication& app, Box box, float alpha, int detail) {
    const float aspect = static_cast<float>(app.aspectValue);
    if (box.w < 10 || box.h < 10) return;
    // Clips the box to the layout area. The right limit widens with the screen: 807 at 4:3, 1076
    // at 16:9.
    if (box.y + box.h > 607) box.h = 607 - box.y;
    const float right = 807 * aspect * 3 / 4;
    if (box.x + box.w > right) box.w = right - box.x;
    // Clipping can leave a thin or even negative size, so the size test is repeated.
    if (box.w < 10 || box.h < 10) return;
    // The caller's modelview matrix is lost here, so a caller has to set its drawing origin after
    // this call.
    glLoadIdentity();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box grows by 10 units on each side. Its bottom left corner goes first because that is
    // the low corner in window pixels.
    if (!ProjectLayout(box.x - 10, box.y + box.h + 10, x0, y0) || !ProjectLayout(box.x + box.w + 10, box.y - 10, x1, y1))
        return;
    int W = 0, H = 0;
    plat::GetClientSize(W, H);
    // Rounding outwards covers partly touched pixels, and the clamp keeps the copy inside the
    // client area. A box wholly off screen collapses to no width or height and returns below.
    const int px0 = std::clamp(static_cast<int>(std::floor(x0)), 0, W), py0 = std::clamp(static_cast<int>(std::floor(y0)), 0, H);
    const int px1 = std::clamp(static_cast<int>(std::ceil(x1)), 0, W), py1 = std::clamp(static_cast<int>(std::ceil(y1)), 0, H);
    const int cw = px1 - px0, ch = py1 - py0;
    if (cw < 4 || ch < 4) return;
    app.redraw.screenRead = true;
    TQLXGuiState& g = app.gui;
    // The texture is shared by all panels and only grows. It is sized from the whole window, not
    // the panel, so a 1280 x 720 window allocates 2048 x 1024 and further panels in that window
    // need no new storage.
    if (g.grabTexture == 0 || g.grabWidth < cw || g.grabHeight < ch) {
        if (g.grabTexture == 0) glGenTextures(1, &g.grabTexture);
        g.grabWidth = std::max(g.grabWidth, NextPowerOfTwo(W));
        g.grabHeight = std::max(g.grabHeight, NextPowerOfTwo(H));
        glBindTexture(GL_TEXTURE_2D, g.grabTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, g.grabWidth, g.grabHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // The same rectangle in layout units, from the pixels actually copied.
    GLdouble model[16], proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    double ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0, zw = 0, tmp = 0;
    double unused = 0;
    // Projecting a point of the plane yields its window depth, which gluUnProject needs to bring
    // the pixel corners back onto the same plane. Using the original box instead would shift the
    // picture by the rounding and clamping done above.
    gluProject(0, 0, -1.5, model, proj, view, &unused, &tmp, &zw);
    gluUnProject(px0, py0, zw, model, proj, view, &ax, &ay, &az);
    gluUnProject(px1, py1, zw, model, proj, view, &bx, &by, &bz);
    // Only the lower left part of the texture holds the copy: 600 pixels in a 2048 wide texture
    // end at s = 0.293.
    const float s1 = static_cast<float>(cw) / g.grabWidth, t1 = static_cast<float>(ch) / g.grabHeight;
    const int m = detail == 3 ? 6 : detail == 4 ? 8 : 12;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g.grabTexture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < m; ++i) {
        // One copy of the screen serves all passes: each copy stalls the software renderer.
        if (i == 0) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, px0, py0, cw, ch);
        // The passes wind 2.3 turns outwards. With 12 passes the radius runs from about 0.9 to 4.9
        // layout units.
        const double angle = static_cast<double>(i) / m * 2 * kPi * 2.3;
        double radius = 0.00157 * (4.0 * i / m + 0.8) * (m / 24.0 + 0.6);
        if (detail == 3 || detail == 4) radius = 0.00157 * (4.0 * i / m + 0.8) * (m / 24.0 + 0.7) * 0.8;
        const float dx = static_cast<float>(radius * std::cos(angle)), dy = static_cast<float>(radius * std::sin(angle));
        // Later passes lie further out and count less: with 12 passes the weight falls from 0.55
        // to about 0.14, times the panel's alpha.
        glColor4f(1, 1, 1, (0.55f - 0.45f * i / m) * alpha);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(static_cast<float>(ax) + dx, static_cast<float>(ay) + dy, static_cast<float>(az));
        glTexCoord2f(s1, 0);
        glVertex3f(static_cast<float>(bx) + dx, static_cast<float>(ay) + dy, static_cast<float>(az));
        glTexCoord2f(s1, t1);
        glVertex3f(static_cast<float>(bx) + dx, static_cast<float>(by) + dy, static_cast<float>(bz));
        glTexCoord2f(0, t1);
        glVertex3f(static_cast<float>(ax) + dx, static_cast<float>(by) + dy, static_cast<float>(bz));
        glEnd();
    }
}

// Nine-patch quads centred on the current origin, in GL units.
void NinePatch(float W, float H, float R, float U, const float (&s)[4], const float (&t)[4]) {
    // R and U must not exceed half the size or the inner edges would cross; DrawSurfacePanel
    // limits them first. At exactly half, the middle column or row has no extent. Row 0 is the
    // bottom one, so t[0] belongs to the lower edge.
    const float xs[4] = {-W / 2, -W / 2 + R, W / 2 - R, W / 2};
    const float ys[4] = {-H / 2, -H / 2 + U, H / 2 - U, H / 2};
    glBegin(GL_QUADS);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            glTexCoord2f(s[k], t[r]);
            glVertex2f(xs[k], ys[r]);
            glTexCoord2f(s[k + 1], t[r]);
            glVertex2f(xs[k + 1], ys[r]);
            glTexCoord2f(s[k + 1], t[r + 1]);
            glVertex2f(xs[k + 1], ys[r + 1]);
            glTexCoord2f(s[k], t[r + 1]);
            glVertex2f(xs[k], ys[r + 1]);
        }
    glEnd();
}

// Dialog numbers start at 1; 1, 2 and 43 never count. A recorded design position takes precedence
// over the live one, so moving the dialog does not change the answer. With x = 450, a width of 360
// reaches 810 and qualifies, while 340 ends at 790 and does not.
bool IsRightPanel(const TQLXApplication& app, int d) {
    if (d < 1 || d > app.dlg.count || d == 43 || d <= 2) return false;
    const TQLXDialog& D = app.dlg.list[static_cast<size_t>(d)];
    const int x = D.designWidth > 0 ? D.designX : D.x;
    const int w = D.designWidth > 0 ? D.designWidth : D.width;
    return x >= 401 && x <= 519 && x + w >= 801;
}

// Slot 0 is skipped and the first match wins. Without a match, number keeps the caller's value.
const TQLXDialog* FindDialog(const TQLXApplication& app, const std::string& name, int& number) {
    for (int d = 1; d <= app.dlg.count; ++d)
        if (app.dlg.list[static_cast<size_t>(d)].name == name) {
            number = d;
            return &app.dlg.list[static_cast<size_t>(d)];
        }
    return nullptr;
}

}  // namespace

// Does two things: it translates the current matrix when GL is ready, and returns the same shift
// in layout units. At alpha 0.5 the shift is 0.55 GL units, returned as 351; at alpha 1 it is 0.
float TQLXApplication::DialogSlideOffset(int dialog, bool slideLeft, float alpha) {
    if (dialog == dlg.overlayDialog || dialog == dlg.firstPanel || dialog == 43 || dialog == 1 || dialog == 2) return 0;
    if (!IsRightPanel(*this, dialog)) return 0;
    float p = (1 - alpha) * 1.1f;
    if (slideLeft) p = -p;
    if (glReady) glTranslatef(p, 0, 0);
    return static_cast<float>(Round(p * 639));
}

// Surfaces 1 to 11 name their texture directly, while surface 0 is a window panel whose texture,
// corners and box are chosen from its geometry. For surface 0 the absolute value of mode is also
// the dialog number, and a negative mode suppresses the slide. The result is true on every path,
// even when nothing is drawn.
bool TQLXApplication::DrawSurfacePanel(int surface, float cornerWidth, float cornerHeight, float x, float y,
                                       float width, float height, float alpha, int emboss, int mode) {
    if (!glReady || surface < 0 || surface > 11) return true;
    const float af = AspectFactor();
    const float aspect = static_cast<float>(aspectValue);
    int s = surface;
    Box drawn{x, y, width, height};
    Box blur = drawn;
    bool thirds = false;
    if (surface == 0) {
        const int d = std::abs(mode);
        if (af * width > 100 && height > 160) blur = {x + 9, y + 11, width - 18, height - 22};
        // Strips at the bottom or top edge come first, so they win over the dialog's own kind.
        if (y >= 562 || y + height <= 38) {
            s = 9;
            cornerWidth = y >= 562 ? 20 : 38;
            cornerHeight = y >= 562 ? 20 : 18;
        } else if (IsRightPanel(*this, d)) {
            s = 8;
            cornerWidth = 100;
            cornerHeight = 120;
            const TQLXDialog& D = dlg.list[static_cast<size_t>(d)];
            const float slide = mode < 0 ? 0 : DialogSlideOffset(d, D.x + D.width / 2 < 380, alpha);
            // A right-hand panel ignores the given y, width and height: it spans the full height
            // with 10 units of overhang at both ends.
            drawn = {x + slide, -10, 360 / af, 620};
            blur = drawn;
            // Size decides between the two general textures. With an aspect factor of 1, 800 x 600
            // gives 600 + 600 = 1200 and takes surface 0; 500 x 400 gives 775 and takes surface
            // 10.
            thirds = true;
        } else if (height + 0.75f * af * width >= 840 && d != dlg.messageDialog) {
            s = 0;
        } else {
            s = 10;
            cornerWidth = 80;
            cornerHeight = 70;
            const bool message = d == dlg.messageDialog;
            const TQLXDialog* D = d >= 1 && d <= dlg.count ? &dlg.list[static_cast<size_t>(d)] : nullptr;
            const bool grown = (D && D->name == "Spielliste") || height >= 420 ||
                               std::find(gui.grownPanels.begin(), gui.grownPanels.end(), d) != gui.grownPanels.end() ||
                               (message && x > 300);
            // These cases move the top edge only and keep the bottom fixed: y = 100 with height
            // 300 becomes y = 145 with height 255, both ending at 400.
            if (grown) {
                drawn.y -= 7;
                drawn.h += 7;
            } else if (message) {
                drawn.y += 27;
                drawn.h -= 27;
            } else if (height > 160) {
                drawn.y += 45;
                drawn.h -= 45;
            }
            // The blurred area stays inside the panel's edge, so it does not show outside the
            // rounded corners.
            blur = {drawn.x + 6, drawn.y + 8, drawn.w - 12, drawn.h - 16};
        }
        if (s == 9) blur = {drawn.x + 3, drawn.y + 3, drawn.w - 6, drawn.h - 6};
        if (s == 8) blur = {blur.x + 9, blur.y, blur.w - 9, blur.h};
        // Tested last, so a very small panel overrides whichever texture was picked above; the box
        // adjustments already made remain.
        if (width + height <= 250 && height <= 38) {
            s = 1;
            cornerWidth = cornerHeight = 5;
        }
    }
    const int texture = textures.surfaces[s];
    if (texture < 0) return true;
    const int detail = options.detail3D;
    const bool wasLit = glIsEnabled(GL_LIGHTING);
    const bool culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // Only window panels soften the scene: an element's panel lies on its window's panel, where a
    // second blur would not show, and every screen copy stalls the software renderer.
    if (surface == 0 && detail > 2 && glVersion > 19) {
        BlurBehind(*this, blur, alpha, detail);
    }
    // Modes 1 and 2 use a larger scale, 0.002276 instead of about 0.00157 GL units per layout
    // unit. Mode 2 also leaves font slot 2 current after the return.
    const bool centred = mode == 1 || mode == 2;
    const bool atOrigin = s == 1 || s == 2 || s == 11;
    float Q = 1.0f / 637;
    if (centred) {
        Q = 0.002276f;
        if (mode == 2) QLXFonts().CurrentFont = 2;
    }
    // Must follow the blur, which resets the matrix. Otherwise the centred small surfaces keep the
    // caller's origin as their top left corner, and x and y do not affect their place.
    if (!atOrigin || !centred) {
        SetTextOrigin(drawn.x + drawn.w / 2 + 1, drawn.y + drawn.h / 2 - 18.5f);
        if (!centred) Q = 1.0f / 637;
        // The text origin lies 0.031 above the image plane's origin; the panel sits on its box.
        glTranslatef(0, 0.031f - 19.5f / 637, 0);
        // Emboss moves the panel about 1.6 layout units: 1 towards the upper left, 2 towards the
        // lower right.
        const float e = emboss == 1 ? 0.0025f : emboss == 2 ? -0.0025f : 0.0f;
        glTranslatef(-e, e, 0);
    } else {
        glTranslatef(drawn.w / 2 * 0.002276f, -drawn.h / 2 * 0.002276f, 0);
    }
    glColor4f(1, 1, 1, alpha);
    if (!gui.texturingOff) glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    const float W = drawn.w * Q, H = drawn.h * Q;
    // The corner width is divided by the widening against 4:3, so 80 becomes 60 at 16:9.
    float R = cornerWidth / (aspect * 3 / 4) * Q, U = cornerHeight * Q;
    // Corners are cut to half the panel. Texture 9 also scales the other dimension to keep its
    // corner shape: with W = 30 and R = 20 in the same unit, R becomes 15 and U shrinks to 75 %.
    if (2 * R > W && R > 0) {
        if (s == 9) U *= (W / 2) / R;
        R = W / 2;
    }
    if (2 * U > H && U > 0) {
        if (s == 9) R *= (H / 2) / U;
        U = H / 2;
    }
    // Equal middle coordinates stretch the texture's centre line across the middle patches; the
    // right-hand panel's texture is divided into thirds instead.
    float sc[4] = {0, 0.5f, 0.5f, 1};
    if (thirds) {
        sc[1] = 1.0f / 3;
        sc[2] = 2.0f / 3;
    }
    float tc[4] = {0, 0.5f, 0.5f, 1};
    // Texture 9 holds two strips one above the other. A panel below 500 reads t from 0.5 to 1, the
    // others from 0 to 0.5.
    if (s == 9) {
        const float off = drawn.y > 500 ? 0.5f : 0.0f;
        for (float& t : tc) t = t * 0.5f + off;
        if (drawn.y >= 562) {
            sc[1] = 0.2f;
            sc[2] = 0.8f;
        }
    }
    NinePatch(W, H, R, U, sc, tc);
    // A second pass thickens the panel at lower detail. For a texel of alpha 0.5 at full panel
    // alpha, detail 1 raises the coverage from 0.5 to 0.6.
    if (!atOrigin && detail <= 4) {
        glColor4f(1, 1, 1, alpha * (detail <= 2 ? 0.4f : detail == 3 ? 0.2f : 0.1f));
        NinePatch(W, H, R, U, sc, tc);
    }
    // Takes back the centring move, so DrawWindowBorder can go on from its own origin.
    if (centred && atOrigin) glTranslatef(-drawn.w / 2 * 0.002276f, drawn.h / 2 * 0.002276f, 0);
    glDisable(GL_BLEND);
    if (wasLit && !options.lightingOff) glEnable(GL_LIGHTING);
    if (culling) glEnable(GL_CULL_FACE);
    return true;
}

// Styles 4 and 3 hand the drawing to other methods; the remaining styles build a rounded body with
// edge layers here. Each style leaves the origin moved down by the box's height, at its lower left
// corner. Nothing moves when GL is not ready.
void TQLXApplication::DrawWindowBorder(int texture, float width, float height, float cornerSize, float alpha,
                                       bool small) {
    if (!glReady) return;
    const int style = QLXFonts().windowStyle;
    if (style == 4) {
        DrawSurfacePanel(1, 10, 10, 0, -45, width, height, alpha, 0, 1);
        glTranslatef(0, -height / 497, 0);
        return;
    }
    if (style == 3) {
        DrawCurvedFrame(1, 0, -36, width, height, alpha);
        glTranslatef(0, -height / 497, 0);
        return;
    }
    if (texture > 0 && !gui.texturingOff) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glTranslatef(0, -height / 497, 0);
    // Heights 53 and 77 are treated as big although they are under 100. This choice sets the
    // radius, the corner segments and the number of edge layers.
    const bool big = !small && (height >= 100 || height == 53 || height == 77);
    const int detail = std::clamp(options.detail3D, 1, 5);
    // The subtraction of 3 belongs to the small case alone: at detail 3 a big box gets 13 segments
    // per corner, a small one 6.
    int segments = big ? (detail >= 4 ? 17 : detail == 3 ? 13 : detail == 2 ? 11 : 7)
                       : (detail >= 4 ? 13 : detail == 3 ? 9 : detail == 2 ? 9 : 7) - 3;
    if (segments < 2) segments = 2;
    const float aspect = static_cast<float>(aspectValue);
    const float sel = SelectByAspect(1, width >= 80 ? 0.92f : 0.85f, width >= 80 ? 0.86f : 0.78f);
    // The corner radius in layout units, kept round on wide screens.
    const float r = cornerSize / (big ? 60.0f : 90.0f) * 0.25f * sel;
    // The 45 % limits keep opposite corners from meeting. A vertical radius of 100 gives a
    // horizontal one of 100 at 4:3 and 75 at 16:9.
    const float ry = std::min(r * width, height * 0.45f);
    const float rx = std::min(ry * 4 / 3 / aspect, width * 0.45f);
    const float lower = height > 150 ? 12.0f : 0.0f;
    const TQLXColour& A = border1;
    const TQLXColour& B = border2;
    // The exact heights must be tested before the > 60 case, which would otherwise catch 105.
    const float bodyAlpha = (height == 105 ? 0.84f : height == 53 ? 0.9f : height > 60 ? 1.0f : 0.92f) * alpha;
    // Outline of a rounded box inset by (ix, iy) units; points from the top left, clockwise.
    const auto outline = [&](float ix, float iy) {
        // Each outline has 4 * (segments + 1) points in the same order, whatever its inset. The
        // strips below rely on this to pair outer and inner points by index.
        std::vector<std::pair<float, float>> pts;
        const float cx[4] = {ix + rx, width - ix - rx, width - ix - rx, ix + rx};
        const float cy[4] = {height - iy - ry, height - iy - ry, iy + ry, iy + ry};
        const float start[4] = {180, 90, 0, 270};
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k <= segments; ++k) {
                const double a = (start[c] - 90.0 * k / segments) * kPi / 180;
                pts.emplace_back(cx[c] + std::max(0.0f, rx - ix * 0) * static_cast<float>(std::cos(a)),
                                 cy[c] + std::max(0.0f, ry) * static_cast<float>(std::sin(a)) - lower);
            }
        return pts;
    };
    // Blends from border1 at the lower left to border2 at the upper right, with the horizontal
    // position counting twice as much as the vertical. Small boxes start at 40 % border2.
    const auto bodyColour = [&](float u, float w, float a) {
        float m = (0.5f * w + u) / 1.5f;
        if (!big) m = 0.6f * m + 0.4f;
        glColor4f(m * B.r + (1 - m) * A.r, m * B.g + (1 - m) * A.g, m * B.b + (1 - m) * A.b,
                  (m * B.a + (1 - m) * A.a) * a);
    };
    const auto highlight = [&](float u, float w, float a) {
        // k is the added brightness. It peaks at the lower right (u = 1, w = 0 gives 0.61, raised
        // to 0.87), and values below -0.8 are folded back up, so the upper left also gets a glint
        // (-1.12 becomes 0.22).
        float k = ((1.5f * u + 0.5f - 0.6f * w) / 1.8f - 0.7f) * 1.48f;
        if (k < -0.8f) k = -(k + 0.8f) * 3.2f - 0.8f;
        if (k > 0.52f) k += 3 * (k - 0.52f);
        const float m = u;
        const float ha = k > -0.5f && k < 0.55f ? 0.96f * a : 0.5f * a;
        glColor4f(std::min(1.0f, 1.5f * (m * B.r + (1 - m) * A.r + k * 0.3f)),
                  std::min(1.0f, 1.5f * (m * B.g + (1 - m) * A.g + k * 0.3f)),
                  std::min(1.0f, 1.5f * (m * B.b + (1 - m) * A.b + k * 0.3f)), ha * 0.5f);
    };
    const auto vertex = [&](const std::pair<float, float>& p) { glVertex2f(p.first / 497, p.second / 497); };
    const auto body = outline(0, 0);
    glBegin(GL_POLYGON);
    for (const auto& p : body) {
        bodyColour(p.first / width, p.second / height, bodyAlpha);
        vertex(p);
    }
    glEnd();
    const int layers = big ? 4 : 3;
    // Neighbouring entries bound one layer: 0 to 1.56 is the bright edge, 1.56 to 2.4 the dark
    // line. Layer 4 multiplies its pair by 3 across and 2 down, running from 7.2 x 4.8 to 36 x 24.
    const float insets[4] = {0, 1.3f * 1.2f, 2 * 1.2f, 12};
    for (int layer = 2; layer <= layers; ++layer) {
        const int bias = big ? 0 : detail == 1 ? -1 : -2;
        // Drops layers at low detail: a big box loses layer 4 at detail 1, and a small one gets
        // layer 3 only from detail 3.
        if (detail - layer + bias < -2) continue;
        const float o = insets[layer - 2], in = insets[layer - 1];
        const auto outer = outline(o * (layer == 4 ? 3 : 1), o * (layer == 4 ? 2 : 1));
        const auto inner = outline(in * (layer == 4 ? 3 : 1), in * (layer == 4 ? 2 : 1));
        glBegin(GL_TRIANGLE_STRIP);
        // Runs one step past the end, and the modulo returns to the first pair to close the ring.
        for (size_t k = 0; k <= outer.size(); ++k) {
            const auto& po = outer[k % outer.size()];
            const auto& pi = inner[k % inner.size()];
            const float uo = po.first / width, wo = po.second / height;
            const float ui = pi.first / width, wi = pi.second / height;
            if (layer == 2) {
                bodyColour(uo, wo, bodyAlpha);
                vertex(po);
                highlight(ui, wi, alpha);
                vertex(pi);
            } else if (layer == 3) {
                highlight(uo, wo, alpha);
                vertex(po);
                glColor4f(0, 0, 0, 0.3f * alpha);
                vertex(pi);
            } else {
                // An inner glow that fades to nothing towards the middle.
                const float la = ((1 - uo) * 0.2f + 0.38f + 0.16f * (uo + wo)) * alpha * 0.3f;
                glColor4f(A.r, A.g, A.b, la);
                vertex(po);
                glColor4f(A.r, A.g, A.b, 0);
                vertex(pi);
            }
        }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}

// The origin is the box's top left corner, and the matrix is restored on return. The horizontal
// position is ignored.
void TQLXApplication::DrawCurvedFrame(int kind, float, float y, float width, float height, float alpha) {
    if (!glReady || width * height < 1) return;
    const int detail = std::clamp(options.detail3D, 1, 5);
    int steps = detail >= 4 ? 12 : detail == 3 ? 10 : detail == 2 ? 8 : 7;
    const bool flat = kind == 1 || height < 361;
    if (flat) steps -= 3;
    glPushMatrix();
    // A low frame of kind 0 starts 6 units further down and is 10 units taller.
    if (kind == 0 && height < 361) {
        glTranslatef(0, -0.01207f, 0);
        height += 10;
    } else if (kind == 0) {
        glTranslatef(0, -y / 497 * 0, 0);
    }
    glDisable(GL_TEXTURE_2D);
    const float W = width / 497, H = height / 497;
    // A calm body under the ribbon keeps the dialog's texts readable over the table.
    const TQLXColour& B = border2;
    glBegin(GL_QUADS);
    glColor4f(B.r, B.g, B.b, B.a * alpha * 0.9f);
    glVertex2f(0, 0);
    glVertex2f(0, -H);
    glColor4f(B.r * 0.6f, B.g * 0.6f, B.b * 0.6f, B.a * alpha * 0.9f);
    glVertex2f(W, -H);
    glVertex2f(W, 0);
    glEnd();
    // The ribbon: four strips whose brightness follows a half sine across the border.
    const float band = (flat ? 9.0f : 14.0f) / 497;
    const auto shade = [&](float v) {
        const float c = 0.4f + 0.6f * v;
        glColor4f(c * 0.85f, c * 0.92f, c, alpha * (0.15f + 0.65f * v));
    };
    // Each side runs along its full edge and grows inwards along its normal, so neighbouring
    // strips overlap in the corners.
    const float corners[4][4] = {{0, 0, W, 0}, {W, 0, W, -H}, {W, -H, 0, -H}, {0, -H, 0, 0}};
    const float normals[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    for (int side = 0; side < 4; ++side) {
        const float* c = corners[side];
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= steps; ++i) {
            // With 9 steps in a band of 9 units, step 3 lies 3 units inside with v = 0.87 and an
            // alpha of 0.71; both rims have v = 0 and an alpha of 0.15.
            const float v = static_cast<float>(std::sin(kPi * i / steps));
            const float d = band * i / steps;
            shade(v);
            glVertex2f(c[0] + normals[side][0] * d, c[1] + normals[side][1] * d);
            glVertex2f(c[2] + normals[side][0] * d, c[3] + normals[side][1] * d);
        }
        glEnd();
    }
    glPopMatrix();
}

// The style is stored even without a picture; the elements move only with one. The moves add to
// the current positions, so a repeated call shifts them again.
void TQLXApplication::SetDialogHeader(int dialog, int headerStyle, const std::string& picture, float scale,
                                      int headerFlag) {
    TQLXDialog* d = Dialog(dialog);
    if (!d) return;
    d->headerStyle = static_cast<int16_t>(headerStyle);
    if (picture.empty()) return;
    (void)headerFlag;
    // A scale of 1.5 gives c = 6: the first element moves down by 9, the others by 6. A scale
    // below 1 moves them up.
    const int c = Round((scale - 1) * 12);
    if (d->elementCount >= 1) {
        d->El(1).textScale = scale;
        d->El(1).y = static_cast<int16_t>(d->El(1).y + Round(1.5 * c));
    }
    for (int e = 2; e <= d->elementCount; ++e) d->El(e).y = static_cast<int16_t>(d->El(e).y + c);
}

// --- Layout hooks ----------------------------------------------------------------------------

int TQLXApplication::HelpPanelOffset() const {
    int number = 0;
    const TQLXDialog* help = FindDialog(*this, "Hilfe", number);
    if (help && help->visible && dlg.active == number) return 0;
    // The callbacks may be unset; the defaults 0 and -1 then lead to an offset of 0.
    const int state = gui.HelpState ? gui.HelpState() : 0;
    if (state == 1 || state == 2) return 0;
    const int game = gui.GameType ? gui.GameType() : -1;
    if (game == gtPoker) return 200;
    if (game == gtBlackjack) return 30;
    if (game == gtSkat || game == gtDoppelkopf || game == gtSchafkopf) return -Round(8 * AspectFactor());
    return 0;
}

// Sets absolute positions, so repeated calls do no harm. It does nothing outside Blackjack or when
// the dialog does not exist.
void TQLXApplication::ApplyBlackjackPanelLayout() {
    if (!gui.GameType || gui.GameType() != gtBlackjack) return;
    int number = 0;
    if (!FindDialog(*this, "Spielliste", number)) return;
    TQLXDialog& d = dlg.list[static_cast<size_t>(number)];
    // The value element is the list; its row sits lower in Blackjack.
    for (int e = 1; e <= d.elementCount; ++e)
        if (d.El(e).kind == ekMultiColumnList) {
            d.El(e).y = 315;
            break;
        }
    // Runs after the list was placed, so these values win if the list is element 2 itself. The
    // design position is set along with x to keep both in step.
    if (d.elementCount >= 2) {
        d.El(2).y = 355;
        d.El(2).x = 140;
        d.El(2).designX = 140;
    }
}

// Being visible is not enough: the list must also be the active dialog. Without a game callback
// the answer is false.
bool TQLXApplication::IsBlackjackListOnTop() const {
    int number = 0;
    const TQLXDialog* list = FindDialog(*this, "Spielliste", number);
    return list && list->visible && dlg.active == number && gui.GameType && gui.GameType() == gtBlackjack;
}

// Changes x in place and returns the column unchanged on every path. Like HelpPanelOffset, it
// makes no adjustment while the help dialog is active or the help state is 1 or 2.
int TQLXApplication::AdjustPanelColumn(int& x, int column) const {
    int number = 0;
    const TQLXDialog* help = FindDialog(*this, "Hilfe", number);
    const int state = gui.HelpState ? gui.HelpState() : 0;
    if ((help && help->visible && dlg.active == number) || state == 1 || state == 2) return column;
    const int game = gui.GameType ? gui.GameType() : -1;
    if (game == gtBlackjack) {
        // Blackjack replaces the incoming x instead of shifting it: column 1 gives -15, column 2
        // gives 70, and column 0 gives -190.
        x = 85 * column - 100;
        if (column == 0) x -= 90;
    } else if (game == gtSkat) {
        if (column == 5) x += 20;
        if (column == 1) x += 15;
    } else if ((game == gtDoppelkopf || game == gtSchafkopf) && column == 1) {
        x += 12;
    }
    return column;
}
