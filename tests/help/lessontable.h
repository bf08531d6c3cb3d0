// The real main form drawn offscreen with a game's lesson walked on its table: the fixture shared by
// the GL tests that look, at every text of a lesson, at what the lesson panel leaves free.
#ifndef ZZ_TESTS_HELP_LESSONTABLE_H
#define ZZ_TESTS_HELP_LESSONTABLE_H

#include "core/controller.h"
#include "core/k12.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/factory.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace lessontable {

// A box in window pixels, from the top left.
struct Box {
    double x0, y0, x1, y1;
};
// Whether two boxes share some area (touching edges do not count).
inline bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace lessontable

// Mixed into a test fixture: OpenForLesson in its test, Close in its TearDown.
class LessonTable {
protected:
    LessonTable() : folder(true), app(true) {}
    // The main form at w x h (a window not of 4:3 takes the shape its size picks) with the
    // presets, the side view, the games and the scene's table and room; false without OpenGL.
    bool OpenForLesson(int w, int h) {
        if (w * 3 != h * 4)
            app.aspectMode = 4;
        return OpenLessonTable(app, w, h, false);
    }
    // Undoes what the lesson left: the meld groups too, or a lesson's melds would stand on the
    // next case's table.
    void Close() {
        TableServices() = TTableServices();
        cg.Reset();
        ClearTable();
        k12.Clear();
    }
    // A dialog's element (or the dialog itself, element 0) in window pixels.
    lessontable::Box Rect(int d, int e) const {
        const TQLXDialog* dialog = app.Dialog(d);
        const TQLXElement* el = e > 0 ? app.Element(d, e) : nullptr;
        const double x = dialog->x + (el ? el->x : 0), y = dialog->y + (el ? el->y : 0);
        const double w = el ? el->width : dialog->width, h = el ? el->height : dialog->height;
        const double sx = app.viewportWidth / 807.0, sy = app.viewportHeight / 607.0;
        return {x * sx, y * sy, (x + w) * sx, (y + h) * sy};
    }

    TempProgramFolder folder;
    FakeClock clock;
    Tglapp app;
    int checked = 0;  // the lesson's texts looked at
};

#endif
