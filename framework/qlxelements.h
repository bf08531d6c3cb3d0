// Drawing of one dialog and its elements by kind; called by the GUI renderer.
#ifndef ZZ_FRAMEWORK_QLXELEMENTS_H
#define ZZ_FRAMEWORK_QLXELEMENTS_H

class TQLXApplication;
struct TWindowBox;

// The window, the glow frame and the elements of dialog i.
void DrawGuiDialog(TQLXApplication& app, int dialog);

// The box in layout units (808 x 608) of the bubble a label with image 123 draws behind its text
// (the question's heading above the answers): it runs as wide as the text, past the label's own
// box. False for any other element or a text too short for a bubble.
bool LabelBubbleBox(TQLXApplication& app, int dialog, int element, double box[4]);

// The box in layout units (808 x 608: x0, y0, x1, y1) that dialog i's drawing can reach as it
// stands: its window and its elements' boxes, each as far as its texts and frames run. False when
// it can reach anywhere: while it fades (it may slide), or when it holds elements drawn by their
// owners or bubbles as wide as their texts.
bool DialogLayoutReach(TQLXApplication& app, int dialog, double box[4]);

// The same reach in window pixels under the current projection and viewport (the GUI's frame, as
// DrawGui sets it); false when the dialog can reach anywhere.
bool DialogWindowReach(TQLXApplication& app, int dialog, TWindowBox& box);

#endif
