// Drawing of one dialog and its elements by kind; called by the GUI renderer.
#ifndef ZZ_FRAMEWORK_QLXELEMENTS_H
#define ZZ_FRAMEWORK_QLXELEMENTS_H

class TQLXApplication;

// The window, the glow frame and the elements of dialog i.
void DrawGuiDialog(TQLXApplication& app, int dialog);

// The box in layout units (808 x 608) of the bubble a label with image 123 draws behind its text
// (the question's heading above the answers): it runs as wide as the text, past the label's own
// box. False for any other element or a text too short for a bubble.
bool LabelBubbleBox(TQLXApplication& app, int dialog, int element, double box[4]);

#endif
