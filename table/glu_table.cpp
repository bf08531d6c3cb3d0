// The table in its four shapes and the dark rectangle that turns stencil marks into shadows.
// The angle constants 3.1406 and 6.2812 are the table's own: the rims close where they always did.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/qlxapp.h"
#include "table/glu_draw.h"

namespace {
int Detail() {
    TQLXApplication* app = QLXApp();
    return app ? app->options.detail3D : 3;
}

bool WideScreen() {
    TQLXApplication* app = QLXApp();
    if (!app) return false;
    return app->aspectMode == 1 || app->aspectMode == 2 || app->aspectMode == 4 || app->aspectMode == 5;
}

// The table's transparency colour, or white.
float TableAlpha() {
    const int tr = SceneEnv.param.transparenz;
    return tr > 0 ? 1.0f - static_cast<float>(tr) / 99.0f : 1.0f;
}

void Vertex(const TTableDraw& t, float s, float tt, float x, float y, float z) {
    if (!t.untextured) glTexCoord2f(s, tt);
    if (t.foldedLightmap)
        glMultiTexCoord2f(GL_TEXTURE1, s / static_cast<float>(t.sizeW) + t.lightmapOffset,
                          tt / static_cast<float>(t.sizeH));
    glVertex3f(x, y, z);
}
}  // namespace

// Off until the state it leaves for the frames after a mirrored one gives them the same pixels.
bool LightmapFolding = false;

bool LightmapFoldable() {
    static const bool twoUnits = [] {
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        return ext && std::strstr(ext, "GL_ARB_multitexture") && std::strstr(ext, "GL_ARB_texture_env_combine") &&
               units >= 2;
    }();
    const int rund = SceneEnv.param.rund;
    return LightmapFolding && twoUnits && SceneEnv.tischlm > 0 && SceneEnv.param.transparenz <= 0 && rund >= 0 && rund <= 2 &&
           !SceneOptions().texturesOff;
}

void BeginFoldedLightmap(TTableDraw& t) {
    t.foldedLightmap = true;
    t.lightmapOffset = 0;
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(SceneEnv.tischlm));
    // The lightmap pass's blending (destination times source, twice) as the unit's combiner: the
    // table's colour times the lightmap, doubled, so that 128 leaves it as it is.
    static const GLint kCombiner[][2] = {
        {GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB},   {GL_COMBINE_RGB_ARB, GL_MODULATE},
        {GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB},   {GL_OPERAND0_RGB_ARB, GL_SRC_COLOR},
        {GL_SOURCE1_RGB_ARB, GL_TEXTURE},        {GL_OPERAND1_RGB_ARB, GL_SRC_COLOR},
        {GL_COMBINE_ALPHA_ARB, GL_REPLACE},      {GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB},
        {GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA}};
    for (const auto& e : kCombiner) glTexEnvi(GL_TEXTURE_ENV, static_cast<GLenum>(e[0]), e[1]);
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 2.0f);
    glActiveTexture(GL_TEXTURE0);
}

void EndFoldedLightmap(TTableDraw& t) {
    if (!t.foldedLightmap) return;
    t.foldedLightmap = false;
    glActiveTexture(GL_TEXTURE1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1.0f);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

int OvalSegments(int detail, bool wide) {
    static const int kNarrow[5] = {30, 44, 60, 80, 104};
    static const int kWide[5] = {40, 54, 68, 88, 110};
    if (detail < 1 || detail > 5) return 48;
    return wide ? kWide[detail - 1] : kNarrow[detail - 1];
}

int RoundSegments(int detail) {
    return OvalSegments(detail, false);
}

int StripCount(int detail) {
    static const int kStrips[5] = {10, 16, 22, 30, 40};
    if (detail < 1 || detail > 5) return 22;
    return kStrips[detail - 1];
}

namespace {
// The camera and the table's own frame: the table top is its plane z = 0, up is +z.
void ApplyTableFrame() {
    SetupCamera();
    glTranslatef(0, 0.12f, 0);
    glRotatef(-55, 1, 0, 0);
    glTranslatef(0, 2.4f, 0.2f);
    glTranslatef(205.0f / 100 - 3.72f + 0.05f, 150.0f / 100 + 1.65f, -9 + 643.0f / 100);
}
}  // namespace

double ShadowFloorDepth = 0.25;

void SetShadowFloor() {
    glPushMatrix();
    ApplyTableFrame();
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glPopMatrix();
    // The frame's z axis is the floor's normal; the floor passes through (0, 0, -depth).
    double n[3] = {m[8], m[9], m[10]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    ShadowFloor.known = len > 1e-9;
    if (!ShadowFloor.known) return;
    double d = 0;
    for (int r = 0; r < 3; ++r) {
        n[r] /= len;
        d += n[r] * (m[12 + r] - ShadowFloorDepth * m[8 + r]);
    }
    ShadowFloor.plane[0] = n[0];
    ShadowFloor.plane[1] = n[1];
    ShadowFloor.plane[2] = n[2];
    ShadowFloor.plane[3] = d;
}

void MarkMirrorPart(const TTableDraw& t, bool inMask) {
    if (t.mirrorMask) glStencilOp(GL_KEEP, GL_KEEP, inMask ? GL_INCR : GL_KEEP);
}

void SetTableTransform(TTableDraw& t) {
    ApplyTableFrame();
    t.x0 = 0;
    t.y0 = 0.02f;
    t.z = 0;
    t.w = 3.3f;
    t.h = -3.625f;
    if (!t.lightmap && SceneEnv.param.transparenz > 0) {
        GLSwitch(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, TableAlpha());
    }
    if (CurrentTableHooks().Layout.DealerTable) glTranslatef(-0.08f, 0.12f, 0);
}

void DrawTableRect(TTableDraw& t) {
    t.w *= 1.065f;
    t.h *= 0.935f;
    t.y0 -= 0.16f;
    glRotatef(3, 0, 0, 1);
    glTranslatef(-0.2f, -0.2f, 0);
    const float sw = static_cast<float>(t.sizeW), sh = static_cast<float>(t.sizeH);
    MarkMirrorPart(t, true);
    glBegin(GL_TRIANGLE_FAN);
    Vertex(t, sw / 2, sh / 2, t.x0 + t.w / 2, t.y0 + t.h / 2, t.z);
    Vertex(t, 0, 0, t.x0, t.y0, t.z);
    Vertex(t, 0, sh, t.x0, t.y0 + t.h, t.z);
    Vertex(t, sw, sh, t.x0 + t.w, t.y0 + t.h, t.z);
    Vertex(t, sw, 0, t.x0 + t.w, t.y0, t.z);
    Vertex(t, 0, 0, t.x0, t.y0, t.z);
    glEnd();
    EndFoldedLightmap(t);
    if (t.second > 0 && !t.maskFlag) {
        MarkMirrorPart(t, false);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t.second));
        const float k = static_cast<float>(SceneEnv.param.kbreite);
        const float y = t.y0 + t.h;
        // The front edge hangs down from the near side; it faces the viewer.
        glBegin(GL_QUADS);
        Vertex(t, 0, 0, t.x0, y, t.z - 0.2f);
        Vertex(t, k, 0, t.x0 + t.w, y, t.z - 0.2f);
        Vertex(t, k, 1, t.x0 + t.w, y, t.z);
        Vertex(t, 0, 1, t.x0, y, t.z);
        glEnd();
    }
}

void DrawTableOval(TTableDraw& t) {
    const bool side = IsSideView();
    const float cx = 1.68f, cy = -2.1f;
    const float r = TableScale(false) * 1.8f;
    if (CurrentTableHooks().Layout.DealerTable) glTranslatef(0.06f, 0, 0);
    glTranslatef(-1.68f * 0.02f, 0, 0);
    if (side) glTranslatef(0, -0.45f, 0);
    const int n = OvalSegments(Detail(), WideScreen());
    // The lightmap lies a little to the side of the top's texture.
    const float o = t.lightmap ? 0.018f : 0;
    if (t.foldedLightmap) t.lightmapOffset = 0.018f;
    const float sw = static_cast<float>(t.sizeW), sh = static_cast<float>(t.sizeH);
    const int tr = SceneEnv.param.transparenz;
    const bool fade = tr > 10 && !t.lightmap;
    const int nearEnd = static_cast<int>(n / 2.75);
    auto rimAlpha = [&](float a) { return 1.0f - static_cast<float>(tr) / 150.0f / (0.8f * std::sin(a) + 1.2f); };

    MarkMirrorPart(t, true);
    glBegin(GL_TRIANGLE_FAN);
    if (fade) {
        float centre = 1.0f - static_cast<float>(tr) / 150.0f / 1.2f;
        if (side) centre = 0.65f - static_cast<float>(tr) / 150.0f / 1.2f;
        if (IsTopView()) centre = 0.75f - 0.8f * static_cast<float>(tr) / 150.0f / 1.2f;
        glColor4f(1, 1, 1, centre);
    }
    Vertex(t, sw * 0.48f + o, side ? sh * 0.48f * 0.4f : sh * 0.48f, cx, side ? cy * 1.6f : cy, t.z);
    for (int i = 0; i <= n; ++i) {
        if (i % 2 != 0 && i > nearEnd && i != n) continue;
        const int k = i == n ? 0 : i;
        const float a = static_cast<float>(k) / static_cast<float>(n) * 3.1406f * 2 - 2.7f;
        float z = t.z;
        const float f = static_cast<float>(k) / static_cast<float>(n);
        if (side && f > 0.05f && f < 0.35f) {
            const float q = (f - 0.2f) / 0.15f;
            z -= (1 - q * q) * 35.0f / 639.0f;
        }
        if (fade) glColor4f(1, 1, 1, rimAlpha(a));
        Vertex(t, (std::cos(a) + 1) / 2 * 0.96f * sw + o, (std::sin(a) + 1) / 2 * 0.96f * sh, cx + std::cos(a) * r,
               cy + std::sin(a) * r, z);
    }
    glEnd();
    EndFoldedLightmap(t);

    if (t.second > 0 && !t.maskFlag) {
        MarkMirrorPart(t, false);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(t.second));
        float height = 0.18f;
        if (tr > 10) {
            height = 0.06f;
            glColor4f(1, 1, 1, 1.0f - static_cast<float>(tr) / 99.0f * 0.5f);
        }
        const float k = static_cast<float>(SceneEnv.param.kbreite);
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= nearEnd; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(n) * 3.1406f * 2 - 2.7f;
            const float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
            const float s = static_cast<float>(i) / static_cast<float>(n) * k + o;
            Vertex(t, s, 0.01f, x, y, t.z);
            Vertex(t, s, 0.99f, x, y, t.z - height);
        }
        glEnd();
    }
}

namespace {
// The outline of the strip table: near side (s non-zero) and far side.
float StripOutline(int s, float u, float h, float y0) {
    float e;
    if (s != 0)
        e = u < 0.08f ? 1 - (0.08f - u) : u > 0.92f ? 1 - (u - 0.92f) : 1;
    else
        e = u < 0.3f ? 0.3f - u : u > 0.7f ? u - 0.7f : 0;
    const float c = std::sin((u * 0.5f + 0.25f) * 3.14159f);
    const float f = s != 0 ? c * c - 0.2f : 1.2f - c * c;
    return e * h * 0.6f + y0 + f * h * 0.3f + static_cast<float>(s) * h * 0.27f;
}

float Ripple(float x) {
    return (0.0125f - std::sin(x * 3000) / 80) / 2;
}
}  // namespace

void DrawTableStrips(TTableDraw& t) {
    glRotatef(7, 0, 0, 1);
    glTranslatef(-1.3f, -1.12f, 0);
    glRotatef(30, 0, 0, 1);
    if (CurrentTableHooks().Layout.DealerTable) glTranslatef(-0.25f, 0.2f, 0);
    const float scale = TableScale(true);
    t.w *= scale;
    t.h *= scale;
    const int n = StripCount(Detail());
    MarkMirrorPart(t, true);
    const float sw = static_cast<float>(t.sizeW), sh = static_cast<float>(t.sizeH);
    for (int i = 0; i < n; ++i) {
        const float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
        const float x0 = u0 * t.w * 1.06f, x1 = u1 * t.w * 1.06f;
        const float n0 = StripOutline(1, u0, t.h, t.y0), n1 = StripOutline(1, u1, t.h, t.y0);
        const float f0 = StripOutline(0, u0, t.h, t.y0), f1 = StripOutline(0, u1, t.h, t.y0);
        const float z0 = t.z - Ripple(x0), z1 = t.z - Ripple(x1);
        // Texture coordinates follow u across and the outline along the strip.
        auto tv = [&](float y) { return (y - t.y0) / t.h * sh; };
        glBegin(GL_TRIANGLE_FAN);
        Vertex(t, (u0 + u1) / 2 * sw, tv((n0 + n1 + f0 + f1) / 4), (x0 + x1) / 2, (n0 + n1 + f0 + f1) / 4,
               (z0 + z1) / 2);
        Vertex(t, u0 * sw, tv(f0), x0, f0, z0);
        Vertex(t, u0 * sw, tv(n0), x0, n0, z0);
        Vertex(t, u1 * sw, tv(n1), x1, n1, z1);
        Vertex(t, u1 * sw, tv(f1), x1, f1, z1);
        Vertex(t, u0 * sw, tv(f0), x0, f0, z0);
        glEnd();
    }
}

void DrawTableRound(TTableDraw& t) {
    const int rund = SceneEnv.param.rund;
    glTranslatef(3.3f * 0.027f, 0, 0);
    glTranslatef(-0.2566f, 0, 0);
    const float cx = 1.97f, cy = -2.1f;
    const int n = RoundSegments(Detail());
    const int rings = n / 16 + 3;
    float r = TableScale(true) * 2.16f;
    if (CurrentTableHooks().Layout.RoundTableScale != 1.0f) r *= CurrentTableHooks().Layout.RoundTableScale;
    if (CurrentTableHooks().Layout.DealerTable) glTranslatef(0.07f, 0, 0);
    const int tr = SceneEnv.param.transparenz;
    const int first = n / 5, last = n - n / 5;
    auto used = [&](int i) { return i % 2 == 0 || i <= first || i >= last || i == n; };
    auto angle = [&](int i) { return static_cast<float>(i) / static_cast<float>(n) * 6.2812f - 1.4f; };
    const bool mask = t.maskPass;

    // The cloth.
    if (!mask || rund == 4) {
        MarkMirrorPart(t, rund == 4);
        const bool own = t.lightmap || rund == 6;
        float texScale = own ? 0.9f : (rund == 4 ? 0.2f : 2.4f);
        const float off = own ? 0.016f : 0;
        // Scaled, the cloth's rim meets the inner edge of the wooden ring.
        const float sx = own ? 0.8f : 0.65f * 1.19f, sy = own ? 0.8f : 0.65f;
        if (!own && !t.untextured) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(SceneEnv.tisch2));
        if (rund == 5 && !t.lightmap) glColor4f(1, 1, 1, 1);
        glBegin(GL_TRIANGLE_FAN);
        Vertex(t, 0.5f * texScale + off, 0.5f * texScale, cx, cy, t.z);
        for (int i = 0; i <= n; ++i) {
            if (!used(i)) continue;
            const float a = angle(i);
            const float x = std::cos(a) * sx, y = std::sin(a) * sy;
            Vertex(t, (x / 1.6f + 0.5f) * texScale + off, (y / 1.6f + 0.5f) * texScale, cx + x * r, cy + y * r, t.z);
        }
        glEnd();
    }
    // The wooden ring.
    if (!t.lightmap && rund != 6 && (!mask || rund == 3 || rund == 5)) {
        MarkMirrorPart(t, rund == 3 || rund == 5);
        if (!t.untextured) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(SceneEnv.tisch));
        float texScale = 1;
        if (rund == 4) glColor4f(1, 1, 1, 1);
        if (rund == 5) {
            glColor4f(1, 1, 1, 1.0f - static_cast<float>(tr) / 99.0f);
            texScale = 0.2f;
        }
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i <= n; ++i) {
            if (!used(i)) continue;
            const float a = angle(i), c = std::cos(a), s = std::sin(a);
            const float ix = 0.65f * 1.4f * 0.85f * c * r, iy = 0.65f * s * r;
            const float u = static_cast<float>(i) / static_cast<float>(n) * 8 * texScale;
            Vertex(t, u, 0.6f * texScale, cx + ix, cy + iy, t.z);
            Vertex(t, u, 0, cx + c * r, cy + s * r, t.z);
        }
        glEnd();
    }
    // The padded rail, shaded by hand: the lighting alone leaves it flat.
    if (!mask && !t.lightmap) {
        MarkMirrorPart(t, false);
        if (!t.untextured) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(SceneEnv.tisch3));
        GLSwitch(GL_LIGHTING);
        const float k = static_cast<float>(SceneEnv.param.kbreite);
        for (int v = 0; v < rings; ++v) {
            glBegin(GL_QUAD_STRIP);
            for (int i = 0; i <= n; ++i) {
                if (!used(i)) continue;
                const float a = angle(i), c = std::cos(a), s = std::sin(a);
                const float u = static_cast<float>(i) / static_cast<float>(n);
                for (int e = 0; e <= 1; ++e) {
                    const float f = static_cast<float>(v + e) / static_cast<float>(rings) * 0.15f;
                    float hgt = std::sin(static_cast<float>(v + e) / static_cast<float>(rings) * 3.141f) * 0.1f;
                    if (hgt > 0.07f) hgt = (hgt - 0.07f) * 0.3f + 0.07f;
                    float g = 8 * hgt;
                    if (u > 0.55f) g += 30 * (u - 0.55f) * (u - 0.55f) * (1 - u);
                    if (u < 0.45f) g += 30 * u * (0.45f - u) * (0.45f - u);
                    if (g > 1) g = 1;
                    glColor4f(g, g, g, 1);
                    Vertex(t, u * k * 4, static_cast<float>(v + e) / static_cast<float>(rings),
                           cx + c * r * (1 + f), cy + s * r * (1 + 1.4f * f), t.z + hgt);
                }
            }
            glEnd();
        }
        glColor4f(1, 1, 1, 1);
    }
}

namespace {
// The darkening rectangle in its frame: origin, width and depth. The frame is the camera's (plain
// variant) or the identity (soft variant), moved by the three translations of ApplyShadowRectFrame.
void ShadowRectGeometry(bool soft, float& x0, float& y0, float& w, float& d) {
    TQLXApplication* app = QLXApp();
    y0 = 0.02f;
    const bool wide = WideScreen();
    if (!soft) {
        w = 4.62f * 0.908f;
        const bool closing = app && app->closing;
        d = -3.625f * (closing ? 0.87f : 1.2f);
        if (closing) y0 += 0.12f * d;
        if (IsTopView()) d *= 1.2f;
        x0 = -0.006f * 4.62f;
        if (wide && app) {
            const float grow = app->SelectByAspect(1.35f, 1.3f, 1.0f);
            const float shift = app->SelectByAspect(0.126f, 0.12f, 0);
            w *= grow;
            x0 -= shift * w;
        }
    } else {
        w = 4.62f * 1.4f;
        d = -3.625f * 1.8f;
        x0 = -0.2f * w;
        y0 = 0.02f - 0.2f * d;
        if (wide) {
            w *= 2;
            x0 -= 0.36f * w;
            y0 -= 0.1f * d;
        }
    }
}

void ApplyShadowRectFrame() {
    glTranslatef(-0.44f, -3.6f, -2.6f);
    glTranslatef(0, 2.4f, 0.2f);
    glTranslatef(-1.62f, 3.15f, -2.57f);
}
}  // namespace

void DrawShadowRect(bool soft) {
    const float gray = static_cast<float>(SceneEnv.param.gray);
    if (!soft) {
        SetupCamera();
        GLSwitch(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0, 0, 0, gray / 99.0f);
        glDisable(GL_TEXTURE_2D);
    } else {
        glLoadIdentity();
        GLSwitch(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_TEXTURE_2D);
        glColor4f(0, 0, 0, 0.05f);
    }
    glDisable(GL_LIGHTING);
    ApplyShadowRectFrame();
    float w, d, x0, y0;
    ShadowRectGeometry(soft, x0, y0, w, d);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(x0 + w / 2, y0 + d / 2, 0);
    glVertex3f(x0, y0, 0);
    glVertex3f(x0, y0 + d, 0);
    glVertex3f(x0 + w, y0 + d, 0);
    glVertex3f(x0 + w, y0, 0);
    glVertex3f(x0, y0, 0);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

bool ShadowRectScreenBox(bool soft, int box[4]) {
    GLint vp[4];
    GLdouble mv[16], pr[16];
    glGetIntegerv(GL_VIEWPORT, vp);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glPushMatrix();
    if (soft)
        glLoadIdentity();
    else
        SetupCamera();
    ApplyShadowRectFrame();
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glPopMatrix();
    float w, d, x0, y0;
    ShadowRectGeometry(soft, x0, y0, w, d);
    const float corners[4][2] = {{x0, y0}, {x0 + w, y0}, {x0, y0 + d}, {x0 + w, y0 + d}};
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    for (const auto& c : corners) {
        double eye[4], clip[4];
        for (int r = 0; r < 4; ++r) eye[r] = mv[r] * c[0] + mv[4 + r] * c[1] + mv[12 + r];
        for (int r = 0; r < 4; ++r)
            clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
        // A corner at or behind the eye has no place on the screen: no box then.
        if (clip[3] <= 1e-6) return false;
        const double sx = vp[0] + (clip[0] / clip[3] + 1) / 2 * vp[2];
        const double sy = vp[1] + (clip[1] / clip[3] + 1) / 2 * vp[3];
        lo[0] = std::min(lo[0], sx);
        lo[1] = std::min(lo[1], sy);
        hi[0] = std::max(hi[0], sx);
        hi[1] = std::max(hi[1], sy);
    }
    // A pixel of margin: the rectangle's edge pixels are sampled at their centres.
    const int left = std::max(vp[0], static_cast<int>(std::floor(lo[0])) - 1);
    const int bottom = std::max(vp[1], static_cast<int>(std::floor(lo[1])) - 1);
    const int right = std::min(vp[0] + vp[2], static_cast<int>(std::ceil(hi[0])) + 1);
    const int top = std::min(vp[1] + vp[3], static_cast<int>(std::ceil(hi[1])) + 1);
    box[0] = left;
    box[1] = bottom;
    box[2] = std::max(0, right - left);
    box[3] = std::max(0, top - bottom);
    return true;
}
