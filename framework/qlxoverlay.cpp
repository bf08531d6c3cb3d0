// The dialogs' reflections on the table and the blur overlay: screen copies laid back over
// the table with textured quads. The copies go from the frame buffer into existing textures and
// never through main memory.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/qlxapp.h"

void TQLXApplication::PrepareScreenTextures() {
    if (!glReady) return;
    const int w = windowWidth, h = windowHeight;
    if (w < 1 || h < 1) return;
    // The old copies go first.
    for (uint32_t& t : screenTextures)
        if (t) {
            glDeleteTextures(1, &t);
            t = 0;
        }
    // New copies of the window's size, black until the first copy.
    const std::vector<unsigned char> zeros(static_cast<size_t>(w) * h * 3, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (uint32_t& t : screenTextures) {
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // The overlay plane's copy keeps the alpha that tells the dialogs from the table.
        const GLint format = &t == &screenTextures[1] ? GL_RGBA : GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, zeros.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    screenTextureWidth = w;
    screenTextureHeight = h;
    overlayPicture = false;
}

void TQLXApplication::LeaveTableOutOfOverlayCopy() {
    if (!glReady) return;
    GLfloat clear[4];
    GLboolean mask[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
}

void TQLXApplication::CopyScreenForOverlay() {
    if (!glReady || !screenTextures[1]) return;
    glBindTexture(GL_TEXTURE_2D, screenTextures[1]);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, screenTextureWidth, screenTextureHeight);
    overlayPicture = true;
    redraw.screenRead = true;
}

namespace {
// The reflection runs below the window for this share of its height: strongest at the window's
// edge, where it meets its mirror image, and fading out with the distance, as a hand card's image
// fades from the table.
constexpr float kReflectionDepth = 0.6f;
// How far above a window's lower edge (pixels) the row lies that its reflection repeats: inside its
// frame, below its last line of text.
constexpr double kReflectionRowAboveEdge = 3;

// Where a dialog's window lies in the GUI's frame, as DrawGuiDialog lays it: the model-view matrix
// is set to the window's upper left corner, and its lower right corner is (w, h).
void LoadDialogWindowFrame(const TQLXDialog& D, float& w, float& h) {
    glLoadIdentity();
    glTranslatef(-0.803f, 0.605f, -1.9f);
    glTranslatef(D.x / 502.0f, -D.y / 502.0f, 0);
    w = D.width / 497.0f;
    h = -D.height / 497.0f;
}

// Window coordinates of a point of the current frame.
bool ProjectPoint(double x, double y, GLdouble& wx, GLdouble& wy) {
    GLdouble mv[16], pr[16], z;
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    return gluProject(x, y, 0, mv, pr, vp, &wx, &wy, &z) == GL_TRUE;
}

// The GUI's viewport and projection for the dialogs' reflections; the scene's are kept and given
// back by the destructor.
struct TGuiFrameScope {
    TQLXApplication& app;
    GLdouble projection[16];
    GLint viewport[4];
    explicit TGuiFrameScope(TQLXApplication& a) : app(a) {
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        app.BeginGuiViewport();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~TGuiFrameScope() {
        glPopMatrix();
        app.EndGuiViewport();
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    TGuiFrameScope(const TGuiFrameScope&) = delete;
    TGuiFrameScope& operator=(const TGuiFrameScope&) = delete;
};
}  // namespace

bool DialogReflectionsScreenBox(int box[4]) {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL()) return false;
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    {
        TGuiFrameScope scope(*app);
        const TQLXDialogState& dlg = app->dlg;
        for (int i = 1; i <= dlg.count; ++i) {
            if (!app->DialogWindowDrawn(i)) continue;
            float w = 0, h = 0;
            LoadDialogWindowFrame(dlg.list[static_cast<size_t>(i)], w, h);
            // The reflection's quad: from the window's lower edge down by its share of the height.
            for (const float y : {h, h * (1 + kReflectionDepth)})
                for (const float x : {0.0f, w}) {
                    GLdouble wx = 0, wy = 0;
                    if (!ProjectPoint(x, y, wx, wy)) continue;
                    if (x1 < x0) {
                        x0 = x1 = wx;
                        y0 = y1 = wy;
                    }
                    x0 = std::min(x0, wx);
                    x1 = std::max(x1, wx);
                    y0 = std::min(y0, wy);
                    y1 = std::max(y1, wy);
                }
        }
    }
    if (x1 < x0) return false;
    // A pixel's worth of room on every side for the rasteriser's rounding.
    box[0] = static_cast<int>(std::floor(x0)) - 2;
    box[1] = static_cast<int>(std::floor(y0)) - 2;
    box[2] = static_cast<int>(std::ceil(x1)) + 2 - box[0];
    box[3] = static_cast<int>(std::ceil(y1)) + 2 - box[1];
    return true;
}

void DrawDialogReflections(uint32_t texture, float alpha) {
    TQLXApplication* app = QLXApp();
    if (!app || !app->HasGL() || !texture) return;
    const int W = app->screenTextureWidth, H = app->screenTextureHeight;
    if (W < 1 || H < 1) return;
    {
        TGuiFrameScope scope(*app);
        // Blended onto what lies there, textured, over everything and without writing depth; the
        // copy's alpha keeps the table's own picture out.
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glShadeModel(GL_SMOOTH);
        const TQLXDialogState& dlg = app->dlg;
        for (int i = 1; i <= dlg.count; ++i) {
            if (!app->DialogWindowDrawn(i)) continue;
            float w = 0, h = 0;
            LoadDialogWindowFrame(dlg.list[static_cast<size_t>(i)], w, h);
            // Where the window's corners lie in the screen copy.
            GLdouble x0, y0, x1, y1;
            if (!ProjectPoint(0, 0, x0, y0) || !ProjectPoint(w, h, x1, y1)) continue;
            const float s0 = static_cast<float>(x0 / W), s1 = static_cast<float>(x1 / W);
            // The reflection shows the window's box, not what is written in it: every row of it
            // repeats a row of the window's lower frame, a couple of pixels above its edge, where no
            // text stands. A mirror image of the rows above showed the window's text upside down
            // on the felt.
            const float tEdge = static_cast<float>((y1 + kReflectionRowAboveEdge) / H);
            const float tFar = tEdge;
            glBegin(GL_QUADS);
            glColor4f(1, 1, 1, alpha);
            glTexCoord2f(s0, tEdge);
            glVertex2f(0, h);
            glTexCoord2f(s1, tEdge);
            glVertex2f(w, h);
            glColor4f(1, 1, 1, 0);
            glTexCoord2f(s1, tFar);
            glVertex2f(w, h * (1 + kReflectionDepth));
            glTexCoord2f(s0, tFar);
            glVertex2f(0, h * (1 + kReflectionDepth));
            glEnd();
        }
    }
    glColor4f(1, 1, 1, 1);
    // Depth back on.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void TQLXApplication::DrawBlurOverlay(bool soft) {
    if (!glReady || !screenTextures[0]) return;
    const int n = soft ? 20 : 24;
    redraw.screenRead = true;
    const auto copy = [&] {
        glBindTexture(GL_TEXTURE_2D, screenTextures[0]);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, screenTextureWidth, screenTextureHeight);
    };
    // The first copy, of the auxiliary buffer for soft shadows.
    glReadBuffer(soft ? GL_AUX0 : GL_BACK);
    copy();
    glReadBuffer(GL_BACK);
    float w = 6.38484f, g = -1.12972f;
    if (aspectValue > 4.0 / 3.0 + 1e-6) {
        w = static_cast<float>(aspectValue) * 6.38484f / 4 * 3;
        g = -1.12972f - (w - 6.38484f) / 2;
    }
    glMatrixMode(GL_MODELVIEW);
    // Quad after quad, each a little larger and shifted; the plain blur copies the screen again
    // every third quad.
    for (int i = 1; i <= n; ++i) {
        if (soft && i <= 2) continue;
        if (!soft && i > 1 && i % 3 == 0) copy();
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // Blended and textured, without writing depth.
        glLoadIdentity();
        glEnable(GL_BLEND);
        glColor4f(1, 1, 1, soft ? 4.0f / 20 * 1.5f : 2.6f * (2.6f / 24 + t * 0.05f) * 0.3f);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glDepthMask(GL_FALSE);
        if (soft) {
            glDisable(GL_DEPTH_TEST);
            glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glBindTexture(GL_TEXTURE_2D, screenTextures[0]);
        // Into the table's frame.
        glTranslatef(-0.44f, -3.6f, 0);
        glTranslatef(0, 2.4f, 0);
        glTranslatef(-1.62f, 3.15f, -2.57f);
        // The quad wobbles on a circle.
        const float e = t * 2 * 3.14159f * 5;
        float x0, y0, qw, qh, z;
        if (soft) {
            const float m = 1.5f + t * 2.4f;
            qw = w;
            qh = -4.77775f;
            x0 = g + std::cos(e) * 0.65f * m * 0.005f;
            y0 = m * std::sin(e) * 1.15f * 0.005f + 0.44f;
            z = -4.97f;
        } else {
            const float k = -1.5f * t + 1.9f, s = k + 1;
            const float m = 2.6f * t * 0.008f + 0.005f;
            qw = w * s;
            qh = -4.77775f * s;
            x0 = std::cos(e) * m + (g - w * 0.5f * k);
            y0 = m * std::sin(e) + (0.44f - k * -2.388875f);
            z = -4.97f * s;
        }
        // The quad as a fan about its middle.
        glBegin(GL_TRIANGLE_FAN);
        glTexCoord2f(0.5f, 0.5f);
        glVertex3f(x0 + qw / 2, y0 + qh / 2, z);
        glTexCoord2f(0, 1);
        glVertex3f(x0, y0, z);
        glTexCoord2f(0, 0);
        glVertex3f(x0, y0 + qh, z);
        glTexCoord2f(1, 0);
        glVertex3f(x0 + qw, y0 + qh, z);
        glTexCoord2f(1, 1);
        glVertex3f(x0 + qw, y0, z);
        glTexCoord2f(0, 1);
        glVertex3f(x0, y0, z);
        glEnd();
        // Depth back on.
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }
}
