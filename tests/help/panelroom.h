// The room the tutorial panel gives a lesson's text, read from the panel as the dialogs build it
// (in the units of the 4:3 screen): where a line starts and may end and how many lines stand above
// the panel's buttons.
#ifndef ZZ_TESTS_HELP_PANELROOM_H
#define ZZ_TESTS_HELP_PANELROOM_H

#include <algorithm>

#include "core/tutorial.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"

struct TPanelRoom {
    double left = 0, right = 0;
    int rows = 0;
    float scale = kTutorialTextScale;
};

inline TPanelRoom TutorialPanelRoom(const Tglapp& app) {
    const TShellDialogs& s = ShellDialogs();
    const TQLXDialog& d = *app.Dialog(s.tutorialPanel);
    const TQLXElement& text = *app.Element(s.tutorialPanel, s.tutorialText);
    TPanelRoom room;
    // A line is drawn 10 units right of the label and keeps 10 units from the panel's edge.
    room.left = d.x + text.x + 10;
    room.right = d.x + d.width - 10;
    // Line k's letters reach 8 + 20.88 k + 16 units below the label's top (descenders included);
    // they keep 2 units above the buttons.
    const int buttons =
        std::min(app.Element(s.tutorialPanel, s.tutorialNext)->y, app.Element(s.tutorialPanel, s.tutorialBack)->y);
    while (text.y + 8 + 20.88 * room.rows + 16 * room.scale <= buttons - 2)
        ++room.rows;
    return room;
}

#endif
