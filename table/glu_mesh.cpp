// A card face as a thin, rounded, bent sheet: two caps with round corners and a strip between
// them. The same emitters draw it, mirror it, or collect its outline for the shadow volume.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/qlxapp.h"
#include "table/glu_draw.h"

TCardMeshState CardMesh;
TOutlineList OutlineA, OutlineB, OutlineC;

void TOutlineList::Add(float x, float y, float z) {
    if (count >= 40) return;
    ++count;
    p[count - 1][0] = x;
    p[count - 1][1] = y;
    p[count - 1][2] = z;
}

double ShadowExtrusion = 1;
bool CardMeshArrays = true;
TShadowFloor ShadowFloor;

float CardBendOf(const TCardMeshState& c, int mode, float bend, float v, float u) {
    if (c.backside) u = 1 - u;
    if (!c.kipp) {
        const float a = bend * (1 - c.skew * u);
        const float d = 2 * v - 1;
        if (mode == 2) return -d * d * d * a * a / 6400;
        if (mode == 3) return (c.backside ? -1.0f : 1.0f) * d * d * a / 100;
        return 0;
    }
    const float a = bend * (1 - c.skew * v) * c.W / c.H;
    const float d = 2 * u - 1;
    if (mode == 1) return -d * d * d * a * a / 6400;
    if (mode == 3) return (c.backside ? -1.0f : 1.0f) * d * d * a / 100;
    return 0;
}

float CardBend(int mode, float bend, float v, float u) {
    return CardBendOf(CardMesh, mode, bend, v, u);
}

namespace {
int Detail() {
    TQLXApplication* app = QLXApp();
    return app ? app->options.detail3D : 3;
}

bool InVolumePass() {
    return DrawPass == dpShadow;
}

// A face drawn from arrays: its vertices and the primitives they form, sent in one go when the
// face is complete. The software renderer then takes the whole face in a few calls instead of
// three calls per vertex.
struct TFaceVertex {
    float x, y, z, s, t, r, g, b, a;
};
struct TFacePrimitive {
    GLenum mode;
    GLint first;
    GLsizei count;
};
struct TFaceBatch {
    bool on = false;
    bool coloured = false;  // the pass gives every vertex a colour of its own
    std::vector<TFaceVertex> vertices;
    TFacePrimitive prims[4] = {};
    int primCount = 0;
};
TFaceBatch Batch;

// One vertex of the face at (u, v); in the shadow-volume pass a point of the outline instead.
void EmitVertex(float u, float v, TOutlineList& list) {
    const TCardMeshState& c = CardMesh;
    const float x = u * c.W / 497 + CardBend(1, c.bend, v, u);
    const float y = v * c.H / 497 + CardBend(2, c.bend, v, u);
    const float z = CardBend(3, c.bend, v, u);
    if (InVolumePass()) {
        if (!c.backside) list.Add(x, y, z);
        return;
    }
    float s = u, t = v;
    if (DrawPass == dpMirror) {
        s = 1 - u;
    } else if (c.turned) {
        s = 1 - u;
        t = 1 - v;
    }
    if (Batch.on) {
        TFaceVertex p{x, y, z, s, t, 1, 1, 1, 1};
        if (DrawPass == dpMirror) {
            p.a = ReflectionAlpha(v);
            Batch.coloured = true;
        } else if (DrawPass == dpScene) {
            CardShadeValue(s, t, p.r, p.a);
            p.g = p.b = p.r;
            Batch.coloured = true;
        }
        Batch.vertices.push_back(p);
        return;
    }
    glTexCoord2f(s, t);
    if (DrawPass == dpMirror)
        ReflectionColour(v);
    else
        CardShadeColour(s, t);
    glVertex3f(x, y, z);
}

void BeginFace() {
    Batch.on = CardMeshArrays && !PickMode && !InVolumePass();
    Batch.coloured = false;
    Batch.vertices.clear();
    Batch.primCount = 0;
}

// Draws the collected face and leaves the texture coordinate and colour current that the last
// vertex would have left, as the vertex-by-vertex drawing does.
void EndFace() {
    if (!Batch.on) return;
    Batch.on = false;
    if (Batch.vertices.empty()) return;
    const TFaceVertex* v = Batch.vertices.data();
    constexpr GLsizei stride = sizeof(TFaceVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &v->x);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, &v->s);
    if (Batch.coloured) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, stride, &v->r);
    }
    for (int i = 0; i < Batch.primCount; ++i)
        glDrawArrays(Batch.prims[i].mode, Batch.prims[i].first, Batch.prims[i].count);
    if (Batch.coloured) glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    const TFaceVertex& last = Batch.vertices.back();
    glTexCoord2f(last.s, last.t);
    if (Batch.coloured) glColor4f(last.r, last.g, last.b, last.a);
}

float CornerV() {
    return CardMesh.corner / 100;
}
float CornerU() {
    return CardMesh.corner / 100 * CardMesh.H / CardMesh.W;
}

void EmitCornerFan(float su, float sv, float du, float dv, float vStart, float uStart) {
    const int m = CornerPoints();
    const float r = CornerV(), rw = CornerU();
    for (int i = 0; i <= m; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(m);
        const float a = t * t, b = (1 - t) * (1 - t);
        EmitVertex(uStart + du * (su > 0 ? a : b) * rw, vStart + dv * (sv > 0 ? a : b) * r, OutlineA);
    }
}

void EmitCardStrip(float p1, float p2, float p3, float p4) {
    const int n = StripSubdivisions();
    if (!CardMesh.kipp) {
        float step = p4 / static_cast<float>(n);
        if (IsSideMeldReflection()) step *= 0.67f;
        for (int i = 0; i <= n; ++i) {
            const float s = p2 + static_cast<float>(i) * step;
            EmitVertex(p1, s, OutlineB);
            EmitVertex(p1 + 1, s, OutlineA);
        }
    } else {
        for (int i = 0; i <= n; ++i) {
            const float s = p1 + static_cast<float>(i) * p3 / static_cast<float>(n);
            EmitVertex(s, p2 + 1, OutlineB);
            EmitVertex(s, p2, OutlineA);
        }
    }
}

void Begin(GLenum mode) {
    if (Batch.on) {
        if (Batch.primCount < 4)
            Batch.prims[Batch.primCount] = {mode, static_cast<GLint>(Batch.vertices.size()), 0};
        return;
    }
    if (!InVolumePass()) glBegin(mode);
}
void End() {
    if (Batch.on) {
        if (Batch.primCount < 4) {
            TFacePrimitive& p = Batch.prims[Batch.primCount++];
            p.count = static_cast<GLsizei>(Batch.vertices.size()) - p.first;
        }
        return;
    }
    if (!InVolumePass()) glEnd();
}
void LoadName() {
    if (PickMode) glLoadName(static_cast<GLuint>(PickName));
}
}  // namespace

bool IsSideMeldReflection() {
    return IsSideView() && CurrentTableHooks().Layout.SideMeldReflection && CardMesh.pile == 12 && DrawPass == dpMirror;
}

int StripSubdivisions() {
    const TCardMeshState& c = CardMesh;
    static const int kByDetail[5] = {1, 2, 4, 6, 8};
    const int detail = Detail();
    int n = detail >= 1 && detail <= 5 ? kByDetail[detail - 1] : 4;
    if (c.pile < CurrentTableHooks().Layout.FineStripPiles) n = std::max(n, 4);
    if (MenuButtonMode == 0) n += 2;
    const bool lift = c.moving && c.animart == 1;
    if (!lift && !(c.pile == 1 && InVolumePass()) && ReducedDetail) {
        n = std::min(n, 3);
        if (SceneOptions().shadowDetail2) n = std::min(n, 2);
    }
    if (n > 1 && (c.pile == 1 || c.pile == 11)) n += 1;
    if (!IsSideMeldReflection()) {
        const int lastHand = CurrentTableHooks().Layout.LastBentPile;
        if ((c.pile > lastHand || IsStackPile(c.pile)) && !c.moving) n = 1;
    }
    // The stock casts one block shadow: its rectangle is collected once per pile.
    if (InVolumePass() && c.pile == 11 && IsStackPile(11) && !c.moving && SceneOptions().shadowDetail1 &&
        OutlineC.count <= 4) {
        const float p1 = 0, p2 = 0;
        OutlineC.Add(p1 * c.W / 497, (0.1f + p2) * c.H / 497, 0);
        OutlineC.Add((p1 + 1) * c.W / 497, (0.1f + p2) * c.H / 497, 0);
        OutlineC.Add(p1 * c.W / 497, (0.9f + p2) * c.H / 497, 0);
        OutlineC.Add((p1 + 1) * c.W / 497, (0.9f + p2) * c.H / 497, 0);
    }
    return n;
}

int CornerPoints() {
    const TCardMeshState& c = CardMesh;
    const int detail = Detail();
    int m = detail >= 1 && detail <= 5 ? detail : 4;
    if (MenuButtonMode == 0) m += 1;
    if (ReducedDetail && m > 2) m = 2;
    if (m > 1 && (c.pile == 1 || c.pile == 11)) m += 1;
    if (c.pile == 11 && c.pile >= 1 && spi(11).anzahl > c.index && !c.moving) m = std::min(m, 4);
    return m;
}

void DrawCardFace() {
    const TCardMeshState& c = CardMesh;
    const float r = CornerV(), rw = CornerU();
    BeginFace();
    if (IsSideMeldReflection()) {
        LoadName();
        Begin(GL_TRIANGLE_STRIP);
        EmitCardStrip(0, 0.4f, 0, 1 - c.corner / 50);
        End();
        EndFace();
        return;
    }
    if (!c.kipp) {
        LoadName();
        Begin(GL_POLYGON);
        EmitCornerFan(1, -1, 1, 1, 0, 0);
        EmitCornerFan(-1, 1, -1, 1, 0, 1);
        End();
        LoadName();
        Begin(GL_TRIANGLE_STRIP);
        EmitCardStrip(0, r, 0, 1 - 2 * r);
        End();
        LoadName();
        Begin(GL_POLYGON);
        EmitCornerFan(1, -1, -1, -1, 1, 1);
        EmitCornerFan(-1, 1, 1, -1, 1, 0);
        End();
    } else {
        LoadName();
        Begin(GL_POLYGON);
        EmitCornerFan(-1, 1, 1, -1, 1, 0);
        EmitCornerFan(1, -1, 1, 1, 0, 0);
        End();
        LoadName();
        Begin(GL_TRIANGLE_STRIP);
        EmitCardStrip(rw, 0, 1 - 2 * rw, 0);
        End();
        LoadName();
        Begin(GL_POLYGON);
        EmitCornerFan(-1, 1, -1, 1, 0, 1);
        EmitCornerFan(1, -1, -1, -1, 1, 1);
        End();
    }
    EndFace();
}

void CollectCardOutline() {
    const TCardMeshState& c = CardMesh;
    if (!c.kipp) {
        EmitCornerFan(1, -1, 1, 1, 0, 0);
        EmitCornerFan(-1, 1, -1, 1, 0, 1);
        EmitCardStrip(0, c.corner / 100, 0, 1 - c.corner / 50);
        EmitCornerFan(1, -1, -1, -1, 1, 1);
        EmitCornerFan(-1, 1, 1, -1, 1, 0);
    } else {
        EmitCornerFan(-1, 1, 1, -1, 1, 0);
        EmitCornerFan(1, -1, 1, 1, 0, 0);
        EmitCardStrip((c.corner / 100) * c.H / c.W, 0, 1 - (c.corner / 50) * c.H / c.W, 0);
        EmitCornerFan(-1, 1, -1, 1, 0, 1);
        EmitCornerFan(1, -1, -1, -1, 1, 1);
    }
}

namespace {
// The light the shadow volumes are cast from, in eye space.
constexpr double kShadowLight[3] = {20, 20, 40};

// How far the outline point p (card space; m maps it to eye space) is pushed away from the light,
// as a multiple of its distance from it: just far enough to pass the shadow floor below the table,
// never farther than ShadowExtrusion. Beyond the floor a volume's walls lie behind the opaque table
// and change no stencil value, but the software renderer would still fill them.
double ExtrusionToFloor(const double m[16], const float p[3], const double light[3]) {
    const double far = ShadowExtrusion;
    if (!ShadowFloor.known) return far;
    double eye[3], dir[3];
    for (int r = 0; r < 3; ++r) {
        eye[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
        dir[r] = eye[r] - light[r];
    }
    const double* n = ShadowFloor.plane;
    const double height = n[0] * eye[0] + n[1] * eye[1] + n[2] * eye[2] - n[3];
    const double fall = n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2];
    // A point on or below the floor, or a ray that never meets it, keeps the full length.
    if (height <= 0 || fall >= 0) return far;
    return std::min(far, -height / fall);
}
}  // namespace

void DrawCardShadowVolume() {
    const TCardMeshState& c = CardMesh;
    if (OutlineA.count == 0) return;
    double m[16];
    glTranslatef(0, 0, 0.1f);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const double t1[3] = {m[12], m[13], m[14]};
    glTranslatef(0, 0, -0.1f);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const double t0[3] = {m[12], m[13], m[14]};
    const double L[3] = {10, 10, 20};
    double d1 = 0, d0 = 0;
    for (int i = 0; i < 3; ++i) {
        d1 += (L[i] - t1[i]) * (L[i] - t1[i]);
        d0 += (L[i] - t0[i]) * (L[i] - t0[i]);
    }
    const bool frontLit = d1 < d0;
    const bool onePass = ShadowFrontPass == 2;
    if (onePass)
        // The faces that count up are the front faces: those wound clockwise, or for a card whose
        // lit side faces the light the others.
        glFrontFace(DrawPass == dpShadow && frontLit ? GL_CCW : GL_CW);
    else if (DrawPass == dpShadow && frontLit)
        glCullFace(ShadowFrontPass ? GL_FRONT : GL_BACK);
    else
        glCullFace(ShadowFrontPass ? GL_BACK : GL_FRONT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    // The light in the card's own frame.
    double inv[16] = {};
    InvertRotationMatrix(m, inv);
    double q[3];
    MatrixTimesVector(inv, q, kShadowLight[0] - t0[0], kShadowLight[1] - t0[1], kShadowLight[2] - t0[2]);
    const bool stack = IsStackPile(c.pile);
    const bool blockShadow = SceneOptions().shadowDetail1 && stack;
    const bool skipAll = stack && c.index <= 1 && !c.moving;
    const int na = OutlineA.count, nb = OutlineB.count;
    int extra = 0;
    if (blockShadow && c.index > 1 && OutlineC.count == 8 && !c.moving) extra = 10;
    // The volume's walls are quad strips: with arrays on they are collected and sent in one go.
    static std::vector<float> wall;
    int stripStart[3] = {0, 0, 0};
    int strips = 1;
    wall.clear();
    if (!CardMeshArrays) glBegin(GL_QUAD_STRIP);
    for (int k = 1; k <= na + nb + 1 + extra; ++k) {
        float p[3];
        if (k <= na) {
            for (int i = 0; i < 3; ++i) p[i] = OutlineA.p[k - 1][i];
        } else if (k <= na + nb) {
            for (int i = 0; i < 3; ++i) p[i] = OutlineB.p[nb - (k - na)][i];
        } else if (k == na + nb + 1) {
            for (int i = 0; i < 3; ++i) p[i] = OutlineA.p[0][i];
        } else {
            const int e = k - na - nb - 1;
            static const int kPoint[10] = {1, 2, 2, 1, 1, 3, 4, 4, 3, 3};
            const float* src = OutlineC.p[kPoint[e - 1] - 1];
            p[0] = src[0];
            p[1] = src[1];
            p[2] = (e == 3 || e == 4 || e == 8 || e == 9) ? c.slotZ / kTableScale : 0;
            if (e == 1 || e == 6) {
                if (CardMeshArrays) {
                    stripStart[strips++] = static_cast<int>(wall.size() / 3);
                } else {
                    glEnd();
                    glBegin(GL_QUAD_STRIP);
                }
            }
        }
        if (p[0] == -10) continue;
        if (blockShadow) p[1] *= 0.99f;
        if (skipAll) continue;
        const double x = ExtrusionToFloor(m, p, kShadowLight);
        const double far[3] = {p[0] + x * (p[0] - q[0]), p[1] + x * (p[1] - q[1]), p[2] + x * (p[2] - q[2])};
        if (!CardMeshArrays) {
            glVertex3f(p[0], p[1], p[2]);
            glVertex3d(far[0], far[1], far[2]);
            continue;
        }
        wall.insert(wall.end(), {p[0], p[1], p[2]});
        for (double f : far) wall.push_back(static_cast<float>(f));
    }
    if (!CardMeshArrays) {
        glEnd();
    } else if (!wall.empty()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, wall.data());
        const int total = static_cast<int>(wall.size() / 3);
        for (int i = 0; i < strips; ++i) {
            const int end = i + 1 < strips ? stripStart[i + 1] : total;
            if (end - stripStart[i] >= 4) glDrawArrays(GL_QUAD_STRIP, stripStart[i], end - stripStart[i]);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glDisable(GL_BLEND);
    if (!onePass) GLSwitch(GL_CULL_FACE);
}
