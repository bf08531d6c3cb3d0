// The start menus, the settings dialogs, the in-game menu and the games' options dialogs: opening
// a game's options, starting it from them, and the way back to the menus.
#include "shell/sink_menus.h"

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/tutorial.h"
#include "core/gamedialogs.h"
#include "core/icardai.h"
#include "games/casino/blackjack.h"
#include "games/casino/poker.h"
#include "games/canasta/canasta.h"
#include "games/canasta/romme.h"
#include "games/family/gofish.h"
#include "games/family/maumau.h"
#include "games/family/schwimmen.h"
#include "games/trick/jass.h"
#include "games/trick/skat.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/lobbydlg.h"
#include "shell/netgamedlg.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"
#include "table/glu_labels.h"

namespace {

std::string W(const char* utf8) {
    return plat::W1252(utf8);
}

bool IsButton(const TQLXElement* e) {
    return e && (e->kind == ekButton || e->kind == ekImageButton);
}

// The options routine of a game for a changed element; only the games this build has answer.
void RunOptionsSetup(int gameType, int element, bool backwards) {
    if (gameType < 0 || gameType >= kGameTypes)
        return;
    if (const TGameEntries& slot = GameEntries(gameType); slot.OptionsChanged)
        slot.OptionsChanged(element, backwards);
}

std::string PresetFile(const TQLXApplication& app, int dialog, bool scoringPage) {
    return app.programFolder + "/data/settings/di_" + std::to_string(dialog) + (scoringPage ? "_def2.dco" : "_def.dco");
}

}  // namespace

void ShowOptionsPage(TQLXApplication& app, int dialog, int tab, int page) {
    app.SelectTab(dialog, tab, page);
    // A page shows its controls but not the parts of a list that hangs under a check box; the
    // lists of the page bring their arrows and entry along.
    const TQLXDialog* d = app.Dialog(dialog);
    if (!d)
        return;
    for (int e = 1; e <= d->elementCount; ++e) {
        const TQLXElement& el = d->El(e);
        if (el.kind == ekSpinnerList && el.visible && el.controlling != tab && !el.links.empty())
            app.SetLinkedVisible(dialog, e, true);
    }
}

int BackButtonOf(TQLXApplication& app, int dialog) {
    const TQLXDialog* d = app.Dialog(dialog);
    if (!d)
        return 0;
    // The menus list their back button last, after buttons of their own at element 2.
    for (int e = d->elementCount; e >= 1; --e)
        if (IsButton(&d->El(e)) && app.GetElementText(dialog, e) == W("Zurück"))
            return e;
    return d->elementCount >= 2 && IsButton(&d->El(2)) ? 2 : 0;
}

void ShowMenuButton(TQLXApplication& app, bool show) {
    const int bar = ShellDialogIds().buttonBar;
    if (bar > 0 && app.Element(bar, 1))
        app.SetVisible(bar, 1, show);
}

void ReturnToGameMenu(TQLXApplication& app) {
    const TShellDialogs& s = ShellDialogs();
    ShowMenuButton(app, false);
    // The main menu lies under the game menu, so that leaving the game menu ends at the program's
    // own menu.
    app.ActivateDialog(s.mainMenu);
    app.OpenDialog(s.gameMenu);
}

// --- Game options -----------------------------------------------------------------------------

void Tglapp::CallEinzelspielDialog() {
    const int t = cg.gs.optionsGameType;
    const TGameDialogIds& ids = GameDialogs(t <= 18 ? t : 18);
    if (t < kGameTypes)
        if (const TGameEntries& slot = GameEntries(t); slot.OptionsOpened)
            slot.OptionsOpened();
    if (ids.optionsDialog <= 0)
        return;
    ShowOptionsPage(*this, ids.optionsDialog, ids.tabControl, 1);
    OpenDialog(ids.optionsDialog);
}

void Tglapp::start_neuesspiel(int mode, bool force) {
    if (MenuButtonMode != 0 && !force)
        return;
    if (mode != 1 && mode != 3)
        return;
    loadenv(*this, false);
    if (const int d = GameDialogs(cg.gs.optionsGameType <= 18 ? cg.gs.optionsGameType : 18).optionsDialog; d > 0)
        HideDialog(d);
    cg.SetMenuButtonMode(1);
    ShowMenuButton(*this, true);
    // A variant the menu chose (a lesson of Gin Rummy) starts as itself, with its flag.
    cg.SelectGame(cg.ChosenGameType(), 0, false);
}

bool Tglapp::GameOptionsEvent(int id, int e) {
    // Only the options dialogs themselves; the dialogs after Poker's count as Poker's for their type.
    if (!isinga(id))
        return false;
    const int t = getga(id);
    if (t > 17)
        return false;
    const TGameDialogIds& ids = GameDialogs(t);
    for (int page = 1; page <= 3; ++page)
        if (e == ids.tabButtons[page] && e > 0) {
            ShowOptionsPage(*this, id, ids.tabControl, page);
            return true;
        }
    if (e == ids.tabButtons[0] && e > 0) {
        CloseDialog(id);
        return true;
    }
    if (e == ids.startButton) {
        HideDialog(id);
        cg.SetMenuButtonMode(1);
        cg.gs.ginFlag = 0;
        cg.gs.sixtySixFlag = 0;
        cg.gs.seventeenFourFlag = 0;
        cg.gs.tutorial = 0;
        ShowMenuButton(*this, true);
        // The game the menu chose, whichever dialog started it: a variant the menu names (Gin
        // Rummy, Sechsundsechzig, Siebzehn und Vier) is started as itself, so that it keeps its flag.
        const int chosen = PlayedAsType(cg.gs.optionsGameType) == cg.gameType ? cg.gs.optionsGameType : cg.gameType;
        cg.SelectGame(chosen, 0, false);
        return true;
    }
    const bool current = t == PlayedAsType(cg.gameType) || t == cg.gs.optionsGameType;
    if (e == ids.presetButton2 && e > 0) {
        if (current && t < kGameTypes && GameEntries(t).ScoringPreset)
            LoadDialogFile(id, PresetFile(*this, id, true), 3);
        return true;
    }
    if (e == ids.presetButton && e > 0) {
        if (current) {
            LoadDialogFile(id, PresetFile(*this, id, false), 2);
            RunOptionsSetup(t, e, false);
        }
        return true;
    }
    // A changed control: its routine runs for the control on the page, or for the list whose
    // arrow or entry was clicked (its backward arrow directly follows it).
    const TQLXElement* el = Element(id, e);
    if (!el)
        return true;
    const int c = el->controlling;
    if (c <= 0 || c == ids.tabControl)
        RunOptionsSetup(t, e, false);
    else
        RunOptionsSetup(t, c, e == c + 1);
    return true;
}

// --- Settings -----------------------------------------------------------------------------------

void Tglapp::SettingsEvent(int id, int e) {
    const TShellDialogs& s = ShellDialogs();
    if (id == s.optionsMenu) {
        if (e == s.optionsBack)
            CloseDialog(id);
        else if (e == s.optionsGraphics)
            ShowGraphicsOptions();
        else if (e == s.optionsSound)
            ShowSoundOptions();
        else if (e == s.optionsDisplay)
            OpenDialog(s.display);
    } else if (id == s.display) {
        if (e == s.displayBack) {
            loadenv(*this, false);
            CloseDialog(id);
        } else {
            anzactualize(*this, e);
        }
    }
}

// --- In-game menu -------------------------------------------------------------------------------

void Tglapp::InGameMenuEvent(int e) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.gameRunMenu;
    const std::string caption = GetElementText(d, e);
    if (caption == "Spielliste") {
        // While a round's results are pending the list belongs to them.
        if (cg.gs.phase == 5) {
            CloseDialog(d);
            return;
        }
        cg.ShowStandings(false);
        SetElementText(s.gameList, 2, 0, GetFragment(W("*Zurück")));
        OpenDialog(s.gameList);
    } else if (e == BackButtonOf(*this, d) || caption == GetFragment(W("f_Zurück2")) ||
               caption == GetFragment(W("f_Zurücktut"))) {
        if (MenuButtonMode == 2)
            cg.SetMenuButtonMode(1);
        CloseDialog(d);
        if (cg.gs.tutorial && dlg.messageDialog > 0 && !Dialog(dlg.messageDialog)->visible)
            OpenDialog(ResultDialogIds().tutorialPanel);
    } else if (caption == GetFragment("f_spielbeenden") || caption == GetFragment("f_tutbeenden")) {
        CleanupCardAIs();
        cg.SetMenuButtonMode(0);
        if (cg.gs.tutorial) TutorialEnd();
        cg.gs.tutorial = 0;
        // What leaving a game takes off the table, network or not.
        modal = 0;
        HideDialog(s.ipanel);
        HideDialog(s.textPanel);
        // A question still open would stay over the menus.
        HideDialog(s.ingameDialog);
        const TShellDialogIds& ids = ShellDialogIds();
        if (ids.buttonBar > 0 && ids.helpButton > 0)
            SetVisible(ids.buttonBar, ids.helpButton, false);
        HideDialog(s.helpPanel);
        HideDialog(s.tutorialPanel);
        CloseDialog(d);
        ReturnToGameMenu(*this);
        InitMenuScene();
        resetGameNames(*this);
    } else if (caption == "Einstellungen") {
        OpenDialog(s.optionsMenu);
    } else if (caption == "Speichern") {
        if (!cg.gs.tutorial && !cg.IsNetGame())
            showspeichern(false);
    } else if (caption == "Hilfe") {
        buildhelp("");
        OpenDialog(s.help);
    }
}

// --- Start menus ----------------------------------------------------------------------------------

void Tglapp::StartMenuEvent(int id, int e) {
    const TShellDialogs& s = ShellDialogs();
    if (id == s.mainMenu) {
        // A game button (Poker's is followed by its two limit variants) opens that game's menu over
        // the main menu, so that leaving it comes back here.
        for (int t = 0; t <= 17; ++t) {
            const int button = GameMenuButton(t);
            if (button <= 0 || !(e == button || (e > button && e <= button + MenuVariantButtons(t))))
                continue;
            if (GameHasRules(t)) {
                SelectMenuGame(*this, t, e);
                OpenDialog(s.gameMenu);
            }
            return;
        }
        if (e == 1) {
            if (TQLXElement* list = Element(s.credits, s.creditsList))
                list->scrollOffset = -100.0f;
            OpenDialog(s.credits);
        } else if (e == s.mainMenuEnd) {
            CloseForm();
        }
    } else if (id == s.gameMenu) {
        // Over a running game the menu only closes.
        if (MenuButtonMode != 0) {
            if (e == s.gameMenuBack)
                CloseDialog(id);
            return;
        }
        if (e == s.gameMenuBack) {
            if (EditionGame != kCollectionEdition)
                CloseForm();
            else
                CloseDialog(id);
        } else if (e == s.gameMenuExtras) {
            if (const int tutorial = ElementByCaption(s.extrasMenu, GetFragment("f_tutorialtitel")))
                SetEnabled(s.extrasMenu, tutorial, true);
            OpenDialog(s.extrasMenu);
        } else if (e == s.gameMenuOptions) {
            OpenDialog(s.optionsMenu);
        } else if (e == s.gameMenuNew) {
            OpenDialog(s.newGameMenu);
        } else if (e == s.gameMenuLoad) {
            showladen(false);
        }
    } else if (id == s.newGameMenu) {
        if (e == s.newGameSingle)
            CallEinzelspielDialog();
        else if (e == s.newGameNetwork && e > 0) {
            PrepareLobbyClient(*this, false);
            OpenNetworkMenu(*this);
        } else if (e == s.newGameInternet && e > 0) {
            cg.gs.tutorial = 0;
            PrepareLobbyClient(*this, true);
        } else if (e == BackButtonOf(*this, id)) {
            CloseDialog(id);
        }
    } else if (id == s.extrasMenu) {
        const std::string caption = GetElementText(id, e);
        if (caption == "Mitwirkende") {
            if (TQLXElement* list = Element(s.credits, s.creditsList))
                list->scrollOffset = -100.0f;
            OpenDialog(s.credits);
        } else if (caption == "Bestenliste") {
            if (!highscoresLoaded) {
                loadsettz();
                highscoresLoaded = true;
            }
            buildhighscore(1);
            OpenDialog(s.highscore);
        } else if (caption == "Hilfe") {
            buildhelp("");
            OpenDialog(s.help);
        } else if (caption == GetFragment("f_tutorialtitel")) {
            OpenLessonDialog();
        } else if (e == BackButtonOf(*this, id)) {
            CloseDialog(id);
        }
    }
}
