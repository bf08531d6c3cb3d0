// Dialog events: every positive id reaches the dialog handlers in their order. Dialogs whose
// subsystem is not part of this build yet (saved games, network play, high scores, help,
// tutorial, the developer panels) only close on their back button.
#include "core/actionpanel.h"
#include "games/casino/chips.h"
#include "shell/diagcreate.h"
#include "shell/netgamedlg.h"
#include "shell/sink_menus.h"
#include "shell/unit1.h"

namespace {

}  // namespace

void Tglapp::DialogEvent(int id, int e) {
    if (id <= 0 || !Dialog(id))
        return;
    const TShellDialogs& s = ShellDialogs();
    const auto closeOnBack = [&] {
        if (e > 0 && e == BackButtonOf(*this, id))
            CloseDialog(id);
    };
    if (id == input.graphicsDialog) {
        // The graphics and sound dialog applies its options itself; the sink only takes it away.
        // In the chip games the options take effect at once and the chips follow the new detail.
        if (IsChipGame()) {
            ApplyOptions(false);
            LayoutAllChipStacks();
        }
        if (e == 2 && Dialog(id)->visible)
            CloseDialog(id);
        return;
    }
    if (id == s.helpPanel) {
        HelpPanelEvent(e);
        return;
    }
    if (id == s.help) {
        HelpDialogEvent(e);
        return;
    }
    if (id == s.saveMenu) {
        SaveDialogEvent(e);
        return;
    }
    if (id == s.loadMenu) {
        LoadDialogEvent(e);
        return;
    }
    if (id == s.ingameDialog) {
        QuestionDialogEvent(e);
        return;
    }
    if (id == s.infoPanel || id == s.clusterPanel)
        return;
    if (id == ShellDialogIds().buttonBar) {
        ButtonBarEvent(e);
        return;
    }
    if (id == s.gameList) {
        StandingsEvent(e);
        return;
    }
    // The network dialogs and the round message of a network game.
    if (NetDialogEvent(*this, id, e) || id == s.messageBox)
        return;
    if (id == s.highscore) {
        HighscoreEvent(e);
        return;
    }
    if (id == s.skatSortPanel || id == s.rommeSortPanel) {
        SortMenuEvent(id, e);
        return;
    }
    if (id == s.credits) {
        CreditsEvent(e);
        return;
    }
    if (GameOptionsEvent(id, e))
        return;
    if (id == s.optionsMenu || id == s.display) {
        SettingsEvent(id, e);
        return;
    }
    if (id == s.gameRunMenu) {
        InGameMenuEvent(e);
        return;
    }
    if (id == s.tutorialPanel || id == s.tutorialMenu) {
        TutorialDialogEvent(id, e);
        return;
    }
    if (id == s.mainMenu || id == s.gameMenu || id == s.newGameMenu || id == s.extrasMenu) {
        StartMenuEvent(id, e);
        return;
    }
    // Every other dialog of the program (Skat's "Kontra", "Bock und Ramsch", "Um Geld spielen"
    // among them) closes on its back button; the framework's own answer their buttons themselves.
    if (id >= FirstProgramDialog())
        closeOnBack();
}
