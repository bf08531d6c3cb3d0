// Fitting the 4:3 design of dialogs and element texts to the screen aspect in use.
#ifndef ZZ_FRAMEWORK_QLXASPECT_H
#define ZZ_FRAMEWORK_QLXASPECT_H

#include <cstdint>

// A dialog's horizontal box fitted to an aspect (r = 4:3 / aspect) from its design box.
struct TAspectBox {
    int32_t x = 0;
    int32_t width = 0;
};

// The fitted box of a dialog. keepWidth centres every dialog; the message dialog keeps to the
// right edge when it is a right-hand dialog.
TAspectBox FitDialogBox(int32_t designX, int32_t designWidth, int32_t currentWidth, double aspect, bool keepWidth,
                        bool messageDialog);

// Whether a dialog counts as a left-hand dialog for fitting (and its elements widen by 5 %).
bool IsLeftAspectDialog(int32_t designX, int32_t designWidth, bool keepWidth);

// The fitted box of an element of a dialog. keepRightEdge: dialogs 1 to 6 other than the message
// dialog move their elements with the right edge; labels keep their width; image buttons are not
// widened in left dialogs.
TAspectBox FitElementBox(int32_t designX, int32_t fitWidth, int32_t currentWidth, double aspect, bool keepRightEdge,
                         bool leftDialog, bool isLabel, bool isImageButton);

#endif
