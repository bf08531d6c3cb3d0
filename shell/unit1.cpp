#include "shell/unit1.h"

#include "core/cards.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/results.h"
#include "shell/env.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "shell/diagcreate.h"
#include "shell/factory.h"

Tglapp::Tglapp(bool display) : TQLXApplication(display) {
    OnEvent = [this](int id, int param) { FormMouseWheelDown(id, param); };
    if (!OnCloseQuery) OnCloseQuery = [this] { return ccapp(); };
    // Window frames and panel layout look at the game on the table.
    gui.GameType = [] { return static_cast<int>(cg.gameType); };
    // Faults of the card tools are shown without waiting: a modal box would run frames in the
    // middle of the operation that found them.
    CardNoticeHook = [](const std::string& text) {
        if (QLXApp()) QLXApp()->ShowNotice(text, "");
    };
    ResultServices().ClickElement = [](int dialog, int element) {
        if (QLXApp()) QLXApp()->ClickElement(dialog, element);
    };
    // The table is drawn from the environment record.
    TableServices().View = [] { return static_cast<int>(env.view); };
    TableServices().HideStyle = [] { return static_cast<int>(env.hideStyle); };
    CtlServices().SetKSize = [] { setksize(); };
    CtlServices().LoadEnv = [this](bool reload) { loadenv(*this, reload); };
    InstallSceneDrawing();
}

Tglapp::~Tglapp() {
    // evShutdown must reach this form while it still exists.
    Destroy();
}

void Tglapp::FormMouseWheelDown(int id, int param) {
    switch (id) {
    case evStartup:
        WriteProtocol("Zurizud: start-up");
        SetLanguage("deutsch", 1);
        LoadFragments();
        LoadMessages();
        diagcreate();
        // The states of the program's dialogs, once they are built.
        LoadDialogStates();
        LoadPresetsWithoutState(*this);
        loadenv(*this, true);
        if (HasGL()) LoadTextureCached(MenuBackgroundTexture, "data/bilder/back.bmp", false, -1);
        InitMenuScene();
        // A one-game edition starts in its game's menu.
        if (ShellDialogs().gameMenu > 0)
            OpenDialog(ShellDialogs().gameMenu);
        break;
    case evFrame:
        if (param == evFrame) ++mainFrames;
        {
            // Finished flights reach the controller only once no card flies, newest first.
            TFinishedFlight done;
            while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
                carddone(done.fromPile, done.toPile, done.fromIndex, done.toIndex, done.style);
            // Computer players never move inside a nested frame.
            if (param == evFrame && MenuButtonMode != 0) cg.AITurn();
            AnimateFrame();
        }
        if (HasGL()) {
            if (param == evFrame && MenuButtonMode != 0 && (mainFrames % PickInterval(info.fps)) == 0)
                PickCard(mouseX, mouseY);
            RenderScene(SceneKindFromOptions(), false);
            // While no game is on the table the menu's cards fly behind the dialogs.
            if (MenuButtonMode == 0) DrawMenuScene();
        }
        break;
    case evShutdown:
        WriteProtocol("Zurizud: shut-down");
        SaveDialogStates();
        break;
    default:
        break;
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

bool Tglapp::ccapp() {
    // Outside a network game nothing is asked: the form closes.
    closing = 1;
    return true;
}
