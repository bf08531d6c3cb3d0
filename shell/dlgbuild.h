// Small element builders shared by the dialog construction. Captions are given as UTF-8 source
// text and stored as the program's Windows-1252; fragments are passed through unchanged.
#ifndef ZZ_SHELL_DLGBUILD_H
#define ZZ_SHELL_DLGBUILD_H

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/qlxapp.h"
#include "platform/encoding.h"

// A caption from source text.
inline std::string U(const char* utf8) {
    return plat::W1252(utf8);
}

// Holds only a reference to the application, so it is cheap to copy, every copy builds into the
// same application, and the application must outlive it. The int each builder returns is the new
// element's number, which later calls such as AddString or SetElementImage need.
struct DlgBuild {
    TQLXApplication& a;

    int Label(int x, int y, const std::string& text, int width = -1, float scale = 1) {
        return a.CreateElement(ekLabel, x, y, text, width, -1, 0, scale);
    }
    int Button(int x, int y, const std::string& text, int width = -1, int height = -1, float scale = 1) {
        return a.CreateElement(ekButton, x, y, text, width, height, 0, scale);
    }
    // Menu buttons: tab-style, 196 x 45, in the middle of the menu's window.
    int MenuButton(int y, const std::string& text) {
        const TQLXDialog* d = a.Dialog(a.dlg.current);
        // Centres the 196 wide button: a window 400 wide gives x = 102. Without a current dialog x
        // is 52, the same as for a window 300 wide. A window narrower than 196 would give a
        // negative x.
        const int x = d ? (d->width - 196) / 2 : 52;
        return a.CreateTabButton(ekButton, x, y, 196, 45, 0, text, "", 0, 0, 0, 0, 1);
    }
    int Check(int x, int y, const std::string& text) { return a.CreateElement(ekCheckBox, x, y, text, -1, -1, 0, 1); }
    // A spinner list with its values; "HorList2" takes four numbers, "HorList3" two.
    int List(int x, int y, int width, const std::vector<std::string>& values, const std::string& kind = "HorList2",
             float scale = 1) {
        const int e = a.CreateElement(ekSpinnerList, x, y, kind, width, 25, 0, scale);
        // Entries keep the vector's order and are passed on unconverted, so they must already be
        // Windows-1252, as Strings returns them.
        for (const std::string& v : values)
            a.AddString(e, v, 0);
        return e;
    }
    // The argument that is the height elsewhere carries the allowed characters here, and the one
    // the other builders leave at 0 carries the maximum length.
    int Edit(int x, int y, const std::string& value, int maxLength, int width = 70) {
        // Any character may be typed (allowed characters 0).
        return a.CreateElement(ekEdit, x, y, value, width, 0, static_cast<float>(maxLength), 1);
    }
    int Group(int x, int y, int width, int height, const std::string& text) {
        return a.CreateElement(ekGroupFrame, x, y, text, width, height, 0, 1);
    }
    int Radio(const std::string& name) { return a.CreateElement(ekRadioGroup, 0, 0, name, 0, 0, 0, 1); }
    int ScrollList(int x, int y, int width, int height, const std::string& name, float scale = 1) {
        return a.CreateElement(ekListBox, x, y, name, width, height, 0, scale);
    }
    int TextList(int x, int y, int width, int height, const std::string& name) {
        return a.CreateElement(ekDragArea, x, y, name, width, height, 0, 1);
    }
    int Picture(int x, int y, int width, int height, int image) {
        const int e = a.CreateRawElement(ekImageButton, x, y, width, height, bkDecoration, "");
        // The size is written into the element as 16-bit values, so neither side may exceed 32767.
        // If the lookup gives null, only this step is skipped.
        if (TQLXElement* el = a.Element(a.dlg.current, e)) {
            el->width = static_cast<int16_t>(width);
            el->height = static_cast<int16_t>(height);
        }
        a.SetElementImage(a.dlg.current, e, image);
        return e;
    }
    int Icon(int x, int y, const std::string& caption, int icon, const std::string& hintKey) {
        const int e = a.CreateRawElement(ekImageButton, x, y, 34, 34, bkIconButton, caption);
        // The hint is passed as a fragment key and looked up here, while the caption is used as
        // given.
        a.SetButtonIcon(a.dlg.current, e, icon, a.GetFragment(hintKey));
        return e;
    }
};

// Takes source text only, since each entry goes through U; an empty list gives an empty vector.
inline std::vector<std::string> Strings(std::initializer_list<const char*> values) {
    std::vector<std::string> out;
    for (const char* v : values)
        out.push_back(U(v));
    return out;
}

#endif
