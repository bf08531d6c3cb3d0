// Reading rendered frames back in GL tests: the pixels of the back buffer, where a point of the
// current model-view frame lands in the window, and how many pixels two frames differ in.
#ifndef ZZ_TESTS_SUPPORT_GLFRAME_H
#define ZZ_TESTS_SUPPORT_GLFRAME_H

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/qlxapp.h"
#include "table/glu_draw.h"

struct GLFrame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGB, bottom-up as GL reads it
};

// The back buffer of a w x h viewport.
inline GLFrame ReadGLFrame(int w, int h) {
    GLFrame f;
    f.w = w;
    f.h = h;
    f.px.resize(static_cast<size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, f.px.data());
    return f;
}

// The whole table scene (kind 5) on black.
inline GLFrame RenderTableFrame(int w, int h) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    RenderScene(5, false);
    return ReadGLFrame(w, h);
}

// The dialogs alone, drawn over black.
inline GLFrame RenderGuiFrame(TQLXApplication& app) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    app.DrawGui();
    return ReadGLFrame(app.viewportWidth, app.viewportHeight);
}

// Where a point of the current model-view frame lands in the window (GL pixels, y from below).
inline bool ProjectToWindow(double x, double y, double z, double& wx, double& wy) {
    double mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    const double in[4] = {x, y, z, 1};
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = mv[r] * in[0] + mv[4 + r] * in[1] + mv[8 + r] * in[2] + mv[12 + r] * in[3];
    for (int r = 0; r < 4; ++r)
        clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
    if (clip[3] <= 0)
        return false;
    wx = vp[0] + (clip[0] / clip[3] + 1) / 2 * vp[2];
    wy = vp[1] + (clip[1] / clip[3] + 1) / 2 * vp[3];
    return true;
}

// Pixels that differ clearly between two frames in a box (GL pixels, y from below): the three
// channels' differences add up to more than `threshold` (a faint reflection shows over 6).
inline int ChangedPixels(const GLFrame& a, const GLFrame& b, double x0, double y0, double x1, double y1,
                         int threshold = 60) {
    int n = 0;
    for (int py = std::max(0, static_cast<int>(y0)); py < std::min(a.h, static_cast<int>(y1)); ++py)
        for (int px = std::max(0, static_cast<int>(x0)); px < std::min(a.w, static_cast<int>(x1)); ++px) {
            const size_t i = (static_cast<size_t>(py) * a.w + px) * 3;
            const int d =
                std::abs(a.px[i] - b.px[i]) + std::abs(a.px[i + 1] - b.px[i + 1]) + std::abs(a.px[i + 2] - b.px[i + 2]);
            n += d > threshold;
        }
    return n;
}

// Where two frames differ clearly, in the rows from `top` to `bottom` (from the top) and the
// columns from `from` to `to` (all unless told): the extent of the changed pixels in window pixels (x from the left, y from the
// top), -1 when nothing differs.
struct InkExtent {
    int left = -1, right = -1, top = -1, bottom = -1, count = 0;
};
inline InkExtent InkBetween(const GLFrame& a, const GLFrame& b, int top = 0, int bottom = 1 << 20, int from = 0,
                            int to = 1 << 20) {
    InkExtent ink;
    for (int py = std::max(0, a.h - 1 - bottom); py <= std::min(a.h - 1, a.h - 1 - top); ++py)
        for (int px = std::max(0, from); px <= std::min(a.w - 1, to); ++px) {
            const size_t i = (static_cast<size_t>(py) * a.w + px) * 3;
            const int d =
                std::abs(a.px[i] - b.px[i]) + std::abs(a.px[i + 1] - b.px[i + 1]) + std::abs(a.px[i + 2] - b.px[i + 2]);
            if (d <= 60)
                continue;
            const int y = a.h - 1 - py;
            ink.left = ink.count == 0 ? px : std::min(ink.left, px);
            ink.right = std::max(ink.right, px);
            ink.top = ink.count == 0 ? y : std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    return ink;
}

#endif
