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
#include "shell/tablehooks.h"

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
    InstallTableHooks(*this);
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
        main(param == 0);
        break;
    case evShutdown:
        WriteProtocol("Zurizud: shut-down");
        SaveDialogStates();
        break;
    default:
        if (id > 0) DialogEvent(id, param);
        break;
    }
}

bool Tglapp::ccapp() {
    // Outside a network game nothing is asked: the form closes.
    closing = 1;
    return true;
}
