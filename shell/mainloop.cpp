// The frame's work of the main form.
#include "core/controller.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"

void Tglapp::main(bool nested) {
    if (!nested) ++mainFrames;
    {
        // Finished flights reach the controller only once no card flies, newest first.
        TFinishedFlight done;
        while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
            carddone(done.fromPile, done.toPile, done.fromIndex, done.toIndex, done.style);
        // Computer players never move inside a nested frame.
        if (!nested && MenuButtonMode != 0) cg.AITurn();
        AnimateFrame();
    }
    if (HasGL()) {
        if (!nested && MenuButtonMode != 0 && (mainFrames % PickInterval(info.fps)) == 0) PickCard(mouseX, mouseY);
        RenderScene(SceneKindFromOptions(), false);
        // While no game is on the table the menu's cards fly behind the dialogs.
        if (MenuButtonMode == 0) DrawMenuScene();
    }
}

int Tglapp::PickInterval(float fps) {
    // Picking draws the scene once more: at high frame rates every few frames are enough.
    if (fps > 105) return 4;
    if (fps > 65) return 3;
    if (fps > 45) return 2;
    return 1;
}

void Tglapp::carddone(int fromPile, int /*toPile*/, int fromIndex, int /*toIndex*/, uint8_t /*style*/) {
    cg.RemovePlayedCard(fromPile, fromIndex);
}

void Tglapp::onestep() {
    AnimateFrame();
}

