// Walks a lesson on the real main form and calls a check at each place the lesson waits for the
// player: when its "next" button comes up, and while seat 1's move is owed (once per lesson text).
#ifndef ZZ_TESTS_SUPPORT_LESSONWAITS_H
#define ZZ_TESTS_SUPPORT_LESSONWAITS_H

#include <functional>
#include <string>

#include "core/controller.h"
#include "core/tutorial.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/support/fakes.h"
#include "tools/lessondriver.h"

inline TLessonWalkResult WalkLessonCheckingEachWait(Tglapp& app, FakeClock& clock, int game, int lesson,
                                                    const std::function<void(const std::string&)>& atWait) {
    const TShellDialogs& s = ShellDialogs();
    int last = -1;
    const auto check = [&] {
        if (cg.gs.tutorial && app.Dialog(s.tutorialPanel)->visible && Tutorial().current != last) {
            last = Tutorial().current;
            atWait("section " + std::to_string(last));
        }
    };
    TTutorialServices& sv = TutorialServices();
    const auto showNext = sv.ShowNextButtons;
    sv.ShowNextButtons = [&, showNext](bool shown) {
        showNext(shown);
        if (shown)
            check();
    };
    // The walk's frames run with the scene left out, as the main loop runs a frame whose picture has
    // not changed: every check draws the table itself before it looks at it, and the hundreds of
    // frames between two checks were drawn into a buffer nobody read (most of the walk's time).
    const bool deferred = app.redraw.sceneDeferred;
    app.redraw.sceneDeferred = true;
    const TLessonWalkResult r = WalkLesson(app, game, lesson, "", [&] {
        clock.Advance(20);
        if (cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting)
            check();
    });
    app.redraw.sceneDeferred = deferred;
    sv.ShowNextButtons = showNext;
    return r;
}

#endif
