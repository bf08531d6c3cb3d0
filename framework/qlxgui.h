// The GUI renderer's own state, the layout hooks it consults, and the small pieces of element
// arithmetic that the renderer and the mouse input share.
#ifndef ZZ_FRAMEWORK_QLXGUI_H
#define ZZ_FRAMEWORK_QLXGUI_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/gametypes.h"

// The overlay's frame-rate label sits in the top left corner: the right one holds the window
// buttons and the main form's icon buttons beside them.
constexpr int kFpsLabelX = 10, kFpsLabelY = 0;

struct TQLXGuiState {
    // Caret blink: on for 500 ms, off for 300 ms.
    uint8_t caretOn = 0;
    int32_t caretTime = 0;
    uint32_t caretTick = 0;
    // Icon-button hints: the tick the mouse came to rest (0 = not yet taken) and the icon button
    // under the mouse in this frame (0 = none).
    uint32_t hintStartTick = 0;
    int32_t hoveredIconButton = 0;
    int32_t hoveredIconKey = 0;  // dialog x 1000 + element of that button (0 = none)
    // A focused edit field's caret was drawn in the last frame (its blink changes the picture).
    uint8_t caretDrawn = 0;
    // The last drawn frame showed something that turns with the view angles (a spinning icon, a
    // pulsing element, glowing glyphs): the angles turn all the time, so it changes every frame.
    uint8_t anglesDrawn = 0;
    // The dialog being drawn has the active-only flag.
    uint8_t activeOnlyPass = 0;
    // The GUI viewport of the wide aspect modes is in force (the card table reads it).
    uint8_t guiViewport = 0;
    // The font scale outside the GUI viewport, given back when it ends.
    float outsideFontScale = 0;
    // Option switch: draw everything untextured.
    uint8_t texturingOff = 0;
    // Copy of the screen behind a panel for the blur.
    uint32_t grabTexture = 0;
    int32_t grabWidth = 0, grabHeight = 0;
    // Elements of the graphics-options dialog (dialog x 1000 + element) whose check boxes show
    // "off" while they are disabled.
    int32_t dimmedCheckBoxes[3] = {0, 0, 0};
    // Dialogs of the application whose surface panel grows by 7 units at the top.
    std::vector<int32_t> grownPanels;
    // Application hooks (neutral when unset): the game type of the controller, and the state
    // value of the help dialog (1 or 2: the help panel is in use).
    std::function<int()> GameType;
    std::function<int()> HelpState;
};


// The lines a label shows for a text and a fit width: breaks at the last blank before the line
// length (never before character 128 or "$") and at the first carriage return.
std::vector<std::string> BreakLabelLines(const std::string& text, int fitWidth);
// The same breaking where a line must also measure no wider than `room` by `measure`: it ends at
// the last blank that keeps it inside; a word wider than the room stays whole on its own line.
std::vector<std::string> BreakLabelLines(const std::string& text, int fitWidth,
                                         const std::function<float(const std::string&)>& measure, float room);

// Element arithmetic guarded against empty lists and full-length thumbs: each gives the neutral
// value where the plain formula would divide by zero.
// Thumb length of a spinner list's slider: width / entries.
int SliderThumbLength(int width, int entries);
// Slider thumb position for the current entry of a spinner list (arrow steps).
int SliderPositionForEntry(int entry, int entries, int width, int thumbLength);
// Current entry of a spinner list for a slider thumb position (slider drags), within 1..entries.
int SliderEntryForPosition(int position, int width, int thumbLength, int entries);
// First visible row of a list for a scroll-bar thumb position (scroll-bar drags).
int ScrollBarTopIndex(int position, int height, int thumbLength, int scrollTotal, int visibleRows);

#endif
