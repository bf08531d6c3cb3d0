// Drawing of one dialog and its elements by kind; called by the GUI renderer.
#ifndef ZZ_FRAMEWORK_QLXELEMENTS_H
#define ZZ_FRAMEWORK_QLXELEMENTS_H

class TQLXApplication;

// The window, the glow frame and the elements of dialog i.
void DrawGuiDialog(TQLXApplication& app, int dialog);

#endif
