// State of the mouse and keyboard input, the element callbacks the main form assigns, the hint
// bubble, and the numbers the option files need to find the framework's two option dialogs.
#ifndef ZZ_FRAMEWORK_QLXINPUT_H
#define ZZ_FRAMEWORK_QLXINPUT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TQLXInputState {
    using ElementHandler = std::function<void(int dialog, int element)>;

    // Callbacks (empty = not assigned).
    ElementHandler elementCallback;    // end of every activation, before the element's event
    ElementHandler dragCallback;       // after every drag step
    ElementHandler pressCallback;      // on press
    ElementHandler mouseOverCallback;  // the mouse entered an element
    ElementHandler mouseOutCallback;   // the mouse left an element
    ElementHandler enterKeyHandler;    // Enter in the main form's chosen dialogs
    // The options dialogs' own behaviour: a preview of the options while one of them is active,
    // and the answer to their buttons (true when the element was one of theirs).
    std::function<void()> PreviewOptions;
    std::function<bool(int dialog, int element)> AnswerOptionsDialog;

    // Mouse.
    int32_t lastX = 0, lastY = 0, lastPhase = 0;  // last dispatched position and phase
    int32_t fullScreenXCorrection = 0;
    int32_t dragAnchorX = 0, dragAnchorY = 0;  // window pixels
    uint8_t mouseButtonDown = 0;
    int32_t rotationSpeeds[3] = {550, 200, 50};
    int32_t rotationMode = 0;  // 0..3

    // The program window's place while no real window exists (headless runs); with a window the
    // platform answers.
    int32_t windowLeft = 0, windowTop = 0;

    // Hints.
    uint8_t hints = 0;  // the hints option
    uint8_t hintShown = 0;
    int32_t hintOwnerDialog = 0, hintOwnerElement = 0;

    // Keyboard.
    int32_t lastDirection = 0;  // 2 back, 4 forward
    uint8_t enterGuard = 0;     // Enter activates once until a key is released
    uint8_t keyHandled = 0;     // set by the main form during evKey: no navigation for this key
    std::string typed;          // the last three keys, for the frame-rate code
    uint8_t developerMode = 0;
    uint8_t diagnostics[4] = {0, 0, 0, 0};  // developer switches Q, S, D and 9
    // The developer switches by what the main form does with them: Q lets the computer play the
    // human seat too, S runs the game fast without drawing the table, D shows the info panel;
    // the fourth holds the card animation.
    uint8_t& AutoPlay() { return diagnostics[0]; }
    uint8_t& FastSimulation() { return diagnostics[1]; }
    uint8_t& InfoPanelSwitch() { return diagnostics[2]; }
    uint8_t& AnimationPause() { return diagnostics[3]; }

    // The last activated element (the default element callback's record).
    int32_t lastClickedDialog = 0, lastClickedElement = 0;

    // Option dialogs: the tools dialog and the graphics and sound dialog (0 until built), and the
    // tools dialog's two labels that show the window's left and top.
    int32_t toolsDialog = 0;
    int32_t graphicsDialog = 0;
    int32_t windowLeftField = 0, windowTopField = 0;
    uint8_t graphicsFromCommandLine = 0;  // detail switch "2" or "3" preset the graphics
    uint8_t graphicsApplied = 0;          // the user applied graphics changes since
    // Dialogs whose state the main form restores itself.
    std::vector<int32_t> notRestored;
};

// The frame-rate code typed anywhere flips the frame-rate display.
inline const char* const kFrameRateCode = "FPS";

#endif
