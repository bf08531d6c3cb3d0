/*
 * Connects the shell to the network game object and holds the main form's closing and player name
 * logic. CreateNetGameObject builds the object, publishes it through Netz() and fills the hook
 * table; the queries and LeaveNetGame then work through hooks alone, so they also run while
 * nothing is installed. An unset hook counts as "no network game". The form's close query uses the
 * same table to end a client connection before the window goes.
 */
#include "shell/services.h"

#include <cstdio>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxapp.h"
#include "games/canasta/canasta.h"
#include "net/netz.h"
#include "platform/settings.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/lobbydlg.h"
#include "shell/netevents.h"
#include "shell/names.h"
#include "shell/netgamedlg.h"
#include "shell/netlandlg.h"
#include "shell/unit1.h"

// Built on the first call with every hook empty, so callers test a hook before calling it.
TNetShellHooks& NetShellHooks() {
    static TNetShellHooks hooks;
    return hooks;
}

TShellSubsystemHooks& ShellSubsystems() {
    static TShellSubsystemHooks hooks;
    return hooks;
}

void CreateNetGameObject() {
    TNetz* netz = new TNetz();
    std::string address;
    // Without a stored value the object keeps the bindAddress it was constructed with.
    if (plat::ReadSetting(std::string("\\SOFTWARE\\Olmira\\") + kProgramName, "BindAddress", address))
        netz->bindAddress = address;
    InstallLobbyNetHooks(*netz);
    // A relay server's settings push replaces the display options' speeds (values already checked).
    netz->ui.ApplySettings = [](int cardSpeed, int displayTime, int dealMode, int, bool recompute) {
        // A negative number leaves that option alone: cardSpeed -1 with displayTime 3 changes only
        // env.displayTime.
        if (cardSpeed >= 0) env.cardSpeed = cardSpeed;
        if (displayTime >= 0) env.displayTime = displayTime;
        if (dealMode >= 0) env.dealMode = dealMode;
        if (!recompute) return;
        // Starts from the current times and runs after the assignments above, so the derived times
        // follow the new speeds.
        TPushTimes times{env.flightSpeed, env.shortPause, env.longPause};
        SettingsPushTimes(env.cardSpeed, env.displayTime, cg.gameType, times);
        env.flightSpeed = times.cardStep;
        env.shortPause = times.shortDelay;
        env.longPause = times.longDelay;
    };
    Netz() = netz;
    InstallNetHooks();
    // Zurizud's turn ends with the move timer's warnings back at their first value.
    CanastaServices().ResetMoveTimer = [] {
        if (Netz()) Netz()->timerLastWarning = 20;
    };
    InstallNetDialogHooks();
    InstallNetGameDialog();
    InstallLanDiscovery();
    // The lambdas fetch Netz() on each call instead of capturing the pointer, so after
    // FreeNetGameObject they do nothing or report false or 0.
    TNetShellHooks& h = NetShellHooks();
    h.SessionSetup = [] { return Netz() && Netz()->offline; };
    h.State = [] { return Netz() ? static_cast<int>(Netz()->phase) : 0; };
    h.CloseHost = [](bool) {
        if (Netz()) Netz()->CloseHost();
    };
    h.CloseClient = [](bool) {
        if (Netz()) Netz()->CloseClient();
    };
    h.SetLeaving = [] {
        if (Netz()) Netz()->quietClose = true;
    };
    h.SendChat = [](const std::string& text) {
        if (Netz()) Netz()->SendChat(text);
    };
}

void FreeNetGameObject() {
    // Deleting null is harmless, so this may run without a network object.
    delete Netz();
    Netz() = nullptr;
}

bool IsNetGameActive() {
    const TNetGameHooks& net = CtlServices().net;
    return net.IsNetGameActive && net.IsNetGameActive();
}

bool IsNetSessionOpen() {
    const TNetShellHooks& h = NetShellHooks();
    return IsNetGameActive() || (h.SessionSetup && h.SessionSetup());
}

// The modal state and both panels are cleared for local games too; only the closing below needs a
// network game.
void LeaveNetGame(TQLXApplication& app) {
    app.modal = 0;
    const TShellDialogs& s = ShellDialogs();
    if (s.ipanel)
        app.HideDialog(s.ipanel);
    if (s.textPanel)
        app.HideDialog(s.textPanel);
    if (!IsNetGameActive())
        return;
    const TNetShellHooks& h = NetShellHooks();
    const TNetGameHooks& net = CtlServices().net;
    if (net.IsActingHost && net.IsActingHost()) {
        if (h.CloseHost)
            h.CloseHost(true);
    } else {
        // Must precede CloseClient, because the hook's bool is ignored and quietClose alone
        // carries the wish.
        if (h.SetLeaving)
            h.SetLeaving();
        if (h.CloseClient)
            h.CloseClient(true);
    }
}

std::string ReadMachineKeyString(const std::string& keyPath, const std::string& valueName) {
    std::string value;
    try {
        if (!plat::ReadSetting(keyPath, valueName, value))
            return "";
    } catch (...) {
        return "";
    }
    // The dash keeps an existing empty value apart from a missing one, so callers can test
    // presence with empty().
    return value.empty() ? "-" : value;
}

void RecordOggRegistration() {
    const struct {
        const char* key;
        const char* value;
        const char* marker;
    } parts[] = {
        {"\\SOFTWARE\\Classes\\CLSID\\{1F6315AD-8396-4D41-94B8-A0FE653B0146}\\InprocServer32", "ThreadingModel",
         "data/splitter.nui"},
        {"\\SOFTWARE\\Classes\\CLSID\\{21336D1A-35E8-4169-A2EF-5D0AC2A37A97}\\InprocServer32", "ThreadingModel",
         "data/decoder.nui"},
        {"\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\MCI Extensions", "ogg", "data/oggmci.nui"},
    };
    for (const auto& p : parts) {
        // Caught per entry, so one failure does not stop the remaining markers.
        try {
            if (ReadMachineKeyString(p.key, p.value).empty())
                continue;
            // "wb" creates the file or cuts an existing one to zero length; a file that cannot be
            // opened is skipped silently.
            if (FILE* f = std::fopen(p.marker, "wb"))
                std::fclose(f);
        } catch (...) {
        }
    }
}

// --- The main form's close query and name field ------------------------------------------------

bool Tglapp::ccapp() {
    const TNetShellHooks& h = NetShellHooks();
    // Second pass: the question was already answered, so only the client connection is left to
    // close.
    if (closing) {
        if (IsNetGameActive() && h.CloseClient)
            h.CloseClient(true);
        return true;
    }
    const bool answer = IsNetGameActive() ? wirklichbeenden() : true;
    if (!answer)
        return false;
    if (closeScreen && Dialog(closeScreen)) {
        // The first request shows the closing screen; the next one closes the window.
        for (int d = FirstProgramDialog(); d <= dlg.count; ++d)
            if (d != closeScreen && d != dlg.overlayDialog && d != dlg.firstPanel)
                HideDialog(d);
        OpenDialog(closeScreen);
        // Returning false keeps the window open for the closing screen, and this flag lets the
        // next request through.
        closing = 1;
        return false;
    }
    closing = 1;
    return true;
}

bool Tglapp::wirklichbeenden() {
    // A close request arriving while the question is still open counts as agreed, so no second
    // question is stacked on it.
    if (askingQuit)
        return true;
    askingQuit = true;
    bool answer = false;
    try {
        answer = SkipQuitQuestion() || MessageById(35) == 6;
    } catch (...) {
        // Left set, the flag would make each later request pass unasked.
        askingQuit = false;
        throw;
    }
    askingQuit = false;
    return answer;
}

void Tglapp::setPlayerName(int dialog, int element) {
    // Cut to 100 bytes before the space check, so a long name with a leading space ends up with
    // 99.
    std::string name = GetElementText(dialog, element).substr(0, 100);
    if (name.empty() || name == " ") {
        name = GetFragment("f_spieler") + " 1";
        SetElementText(dialog, element, 0, name);
    } else if (name[0] == ' ') {
        // Removes one space only: "  Ann" becomes " Ann".
        name.erase(0, 1);
        SetElementText(dialog, element, 0, name);
    }
    cg.seatNames[1] = name;
    if (TQLXElement* field = Element(dialog, element)) {
        // Puts the caret behind the last character, since the text may just have been replaced.
        field->SelIndex = static_cast<int16_t>(name.size());
        field->TopIndex = 0;
    }
}
