// The GUI renderer: draws all visible dialogs over the scene every frame.
#include "framework/qlxapp.h"

void TQLXApplication::DrawGui() {
    // No dialog is drawn yet.
}

void TQLXApplication::DrawBlurOverlay(int, float) {
    // The blur overlay needs the framework's pictures; until they exist it draws nothing.
}
