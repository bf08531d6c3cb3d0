// Helpers of the offscreen pictures of the network dialogs: boxes in window pixels, where two frames
// differ, and a frame written as a PPM picture.
#ifndef ZZ_TESTS_NET_DIALOGPICTURE_H
#define ZZ_TESTS_NET_DIALOGPICTURE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/qlxapp.h"
#include "tests/support/glframe.h"

namespace netpicture {

// A rectangle in window pixels, y downwards.
struct Rect {
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < x0 || y1 < y0; }
    bool Overlaps(const Rect& o) const { return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const Rect& o, double slack) const {
        return x0 >= o.x0 - slack && x1 <= o.x1 + slack && y0 >= o.y0 - slack && y1 <= o.y1 + slack;
    }
};

inline std::string Describe(const Rect& r) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.0f,%.0f)-(%.0f,%.0f)", r.x0, r.y0, r.x1, r.y1);
    return b;
}

// Where two frames differ clearly inside a window (all of it by default): the bounding box of those
// pixels (y downwards).
inline Rect DiffBox(const GLFrame& a, const GLFrame& b, Rect window = {0, 0, 1e9, 1e9}) {
    Rect r{1e9, 1e9, -1, -1};
    for (int y = 0; y < a.h; ++y)
        for (int x = std::max(0, static_cast<int>(window.x0)); x < std::min(a.w, static_cast<int>(window.x1)); ++x) {
            if (a.h - 1 - y < window.y0 || a.h - 1 - y >= window.y1)
                continue;
            const size_t i = (static_cast<size_t>(y) * a.w + x) * 3;
            if (std::abs(a.px[i] - b.px[i]) + std::abs(a.px[i + 1] - b.px[i + 1]) + std::abs(a.px[i + 2] - b.px[i + 2]) <= 60)
                continue;
            const double top = a.h - 1 - y;
            r.x0 = std::min(r.x0, static_cast<double>(x));
            r.x1 = std::max(r.x1, static_cast<double>(x) + 1);
            r.y0 = std::min(r.y0, top);
            r.y1 = std::max(r.y1, top + 1);
        }
    return r;
}

inline void WritePicture(const GLFrame& f, const std::string& path) {
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fprintf(out, "P6\n%d %d\n255\n", f.w, f.h);
        for (int y = f.h - 1; y >= 0; --y)
            std::fwrite(&f.px[static_cast<size_t>(y) * f.w * 3], 1, static_cast<size_t>(f.w) * 3, out);
        std::fclose(out);
    }
}

// Pictures for a person to look at: the frame written as `name`.ppm into the folder that the
// environment variable `folderVariable` names, when it names one.
inline void KeepPicture(const GLFrame& f, const char* folderVariable, const std::string& name) {
    if (const char* dir = std::getenv(folderVariable))
        WritePicture(f, std::string(dir) + "/" + name + ".ppm");
}

// A window size a dialog is drawn at.
struct Size {
    int w, h;
};

// An element's box in window pixels.
inline Rect ElementBox(const TQLXApplication& app, int dialog, int e) {
    const TQLXDialog& D = *app.Dialog(dialog);
    const TQLXElement& el = D.El(e);
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    return {(D.x + el.x) * sx, (D.y + el.y) * sy, (D.x + el.x + el.width) * sx, (D.y + el.y + el.height) * sy};
}

}  // namespace netpicture

#endif
