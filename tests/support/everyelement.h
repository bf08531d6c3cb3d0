// A dialog that holds one element of every kind the GUI draws (buttons, a disabled one, labels, a
// check box, an edit field, a spinner, a scrolled list, a group frame, tabs, image and icon
// buttons, an owner-drawn box, a multi-column list, a drag area), opened: what the GUI rendering
// tests look at and what `make bench` times the GUI pass with.
#ifndef ZZ_TESTS_SUPPORT_EVERYELEMENT_H
#define ZZ_TESTS_SUPPORT_EVERYELEMENT_H

#include <functional>

#include "framework/qlxapp.h"

struct TEveryElementIds {
    int dialog = 0, button = 0, disabledButton = 0, label = 0, longLabel = 0, check = 0, edit = 0, spinner = 0,
        list = 0, multi = 0, group = 0, tab = 0, image = 0, icon = 0, owner = 0, drag = 0;
};

// Builds the dialog after the framework's own six and opens it; ownerDrawn is the owner-drawn
// box's callback (dialog, element).
inline TEveryElementIds OpenEveryElementDialog(TQLXApplication& a, std::function<void(int, int)> ownerDrawn) {
    TEveryElementIds ids;
    // Dialog 6 is the framework's options dialog, whose elements keep to its right edge.
    while (a.dlg.count < 6)
        a.CreateDialog(0, 0, 10, 10, true, "#", false, 0, "", 1);
    ids.dialog = a.CreateDialog(60, 40, 680, 520, true, "Testdialog", true, 10, "", 1);
    ids.group = a.CreateElement(ekGroupFrame, 20, 300, "Gruppe", 300, 150, 0, 1);
    ids.tab = a.CreateElement(ekTabControl, 340, 330, "Seite 1/Seite 2", 320, 120, 0, 1);
    ids.button = a.CreateElement(ekButton, 30, 50, "!Spielen", 170, 36, 0, 1);
    ids.disabledButton = a.CreateElement(ekButton, 220, 50, "!Beenden", 170, 36, 0, 1);
    a.SetEnabled(ids.dialog, ids.disabledButton, false);
    ids.label = a.CreateElement(ekLabel, 30, 100, "Name", -1, -1, 0, 1);
    ids.longLabel = a.CreateElement(ekLabel, 30, 125, "Ein langer Text, der in mehreren Zeilen steht.", 16, -1, 0, 1);
    ids.check = a.CreateElement(ekCheckBox, 420, 50, "Musik", -1, -1, 0, 1);
    ids.edit = a.CreateElement(ekEdit, 420, 100, "Wolfgang", 200, -1, 20, 1);
    ids.spinner = a.CreateElement(ekSpinnerList, 420, 150, "HorList2", 160, 25, 0, 1);
    for (const char* s : {"Leicht", "Mittel", "Schwer"})
        a.AddString(ids.spinner, s, 0);
    a.SetTopIndex(ids.dialog, ids.spinner, 2);
    ids.list = a.CreateElement(ekListBox, 230, 100, "", 150, 128, 0, 1);
    for (int n = 1; n <= 50; ++n)
        a.AddString(ids.list, n == 21 || n == 26 ? "WWWWWWWW" : "i", 0);
    ids.image = a.CreateRawElement(ekImageButton, 620, 200, 34, 34, 19, "");
    ids.icon = a.CreateRawElement(ekImageButton, 580, 200, 34, 34, bkIconButton, "?");
    a.SetButtonIcon(ids.dialog, ids.icon, 3, "Hilfe zum Spiel");
    ids.owner = a.CreateElement(ekOwnerDrawn, 40, 420, "", 50, 20, 0, 1);
    a.Element(ids.dialog, ids.owner)->drawCallback = std::move(ownerDrawn);
    ids.multi = a.CreateElement(ekMultiColumnList, 40, 330, "", 240, 90, 3, 1);
    for (const char* s : {"Name", "Punkte", "Spiele", "Anna", "120", "3", "Bert", "90", "3", "Summe", "210", "6"})
        a.AddString(ids.multi, s, 0);
    ids.drag = a.CreateElement(ekDragArea, 360, 340, "", 280, 100, 0, 1);
    a.AddString(ids.drag, "!Zurizud", 0);
    a.AddString(ids.drag, "Karten", 0);
    a.OpenDialog(ids.dialog);
    return ids;
}

#endif
