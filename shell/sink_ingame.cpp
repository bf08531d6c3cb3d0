// The dialogs of a game on the table: the question dialog, the button bar, the help panel, the
// standings list between rounds, the sorting menus and the credits.
#include "shell/sink_ingame.h"

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/results.h"
#include "framework/qlxmessages.h"
#include "games/canasta/romme.h"
#include "games/casino/blackjack.h"
#include "games/casino/poker.h"
#include "games/family/maumau.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/netgamedlg.h"
#include "shell/optdialogs.h"
#include "shell/services.h"
#include "shell/sink_menus.h"
#include "shell/unit1.h"

int QuestionAnswerNumber(int element) {
    if (element <= 0)
        return 0;
    const TShellDialogIds& ids = ShellDialogIds();
    for (int n = 1; n <= 8; ++n)
        for (int k = 1; k <= n; ++k)
            if (ids.answerButtons[n][k] == element)
                return k;
    return 0;
}

bool IsBetControl(int element) {
    const TShellDialogIds& ids = ShellDialogIds();
    for (int k = 1; k <= 4; ++k)
        if (element > 0 && ids.betControls[k] == element)
            return true;
    return false;
}

void Tglapp::QuestionDialogEvent(int e) {
    const int d = ShellDialogs().ingameDialog;
    // The bet and raise controls belong to the casino games: the answer that carries the amount
    // shows it anew and the controls follow it.
    if (IsBetControl(e)) {
        const TShellDialogIds& ids = ShellDialogIds();
        int control = 0;
        for (int k = 1; k <= 4; ++k)
            if (ids.betControls[k] == e)
                control = k;
        const TGameEntries& entries = CurrentGameEntries();
        if (entries.PressStakeControl) {
            const auto [row, answer] = entries.PressStakeControl(control);
            SetElementText(d, ids.answerButtons[row][answer], 0, cg.gs.prompt.texts[answer]);
            if (entries.UpdateStakeControls)
                entries.UpdateStakeControls();
        }
        return;
    }
    const TQLXElement* el = Element(d, e);
    if (!el || (el->kind != ekButton && el->kind != ekImageButton))
        return;
    const int answer = QuestionAnswerNumber(e);
    if (answer < 1 || answer > 8) {
        MessageText("Error in di_dialog input: i=" + std::to_string(answer), Title, false);
        return;
    }
    const int value = cg.gs.prompt.codes[answer];
    HideDialog(d);
    // The first number is what the game makes of the answer (the answer itself, a chosen raise).
    const TGameEntries& entries = CurrentGameEntries();
    const int first = entries.AnswerFirstNumber ? entries.AnswerFirstNumber(answer) : 0;
    cg.SubmitMove(mkAnswer, first, value, nullptr, false, false);
}

void Tglapp::ButtonBarEvent(int e) {
    const TShellDialogs& s = ShellDialogs();
    const TShellDialogIds& ids = ShellDialogIds();
    if (e == 1) {
        if (MenuButtonMode == 0) {
            CloseForm();
            return;
        }
        // A network game goes on while its menu is open; a game of one's own pauses.
        if (!cg.IsNetGame())
            cg.SetMenuButtonMode(2);
        if (cg.gs.tutorial)
            HideDialog(s.tutorialPanel);
        const int d = s.gameRunMenu;
        const std::string name = GameNames().display[cg.gameType];
        if (name == "Texas Hold`em Poker") {
            SetElementText(d, 2, 0, name.substr(0, name.rfind(' ')));
            SetElementText(d, 1, 0, "Poker");
        } else {
            SetElementText(d, 2, 0, "");
            SetElementText(d, 1, 0, name);
        }
        SetElementText(d, 3, 0, "");
        if (const int list = ElementByCaption(d, "Spielliste")) {
            SetEnabled(d, list, cg.gs.roundCounter >= 1 || CurrentGameEntries().GameListFromStart);
            SetVisible(d, list, !cg.gs.tutorial);
        }
        if (const int save = ElementByCaption(d, "Speichern"))
            SetEnabled(d, save, !cg.gs.tutorial && !cg.IsNetGame());
        if (const TQLXDialog* menu = Dialog(d); menu && menu->elementCount > 0)
            SetVisible(d, menu->elementCount, !cg.gs.tutorial);
        OpenDialog(d);
    } else if (e == ids.helpButton && e > 0) {
        if (CtlServices().ShowInnerHelp)
            CtlServices().ShowInnerHelp();
    }
    // The chat button opens or closes the chat line of a network game; the name button does nothing.
    if (e == 3 && cg.IsNetGame()) {
        const TNetShellHooks& h = NetShellHooks();
        const TShellDialogs& s = ShellDialogs();
        if (s.chatPanel > 0 && Dialog(s.chatPanel) && Dialog(s.chatPanel)->visible) {
            if (h.CloseChatInput)
                h.CloseChatInput();
        } else if (s.chatPanel > 0) {
            OpenDialog(s.chatPanel);
            if (h.OpenChatInput)
                h.OpenChatInput();
        }
    }
}

void Tglapp::HelpPanelEvent(int e) {
    const TShellDialogs& s = ShellDialogs();
    if (e != s.helpButton || e <= 0)
        return;
    HideDialog(s.helpPanel);
    HideDialog(s.tutorialPanel);
    const TShellDialogIds& ids = ShellDialogIds();
    if (ids.buttonBar > 0 && ids.helpButton > 0)
        SetVisible(ids.buttonBar, ids.helpButton, true);
}

void Tglapp::StandingsEvent(int e) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.gameList;
    const TQLXDialog* list = Dialog(d);
    if (!list || e != 2)
        return;
    if (MenuButtonMode != 2 && !(dlg.active == d && list->visible))
        return;
    const std::string caption = GetElementText(d, 2);
    const std::string matchEnd = GetFragment("f_dialog_ende");
    const TResultServices& rs = ResultServices();
    if (caption == GetFragment(plat::W1252("*Zurück"))) {
        CloseDialog(d);
    } else if (!matchEnd.empty() && caption.size() >= matchEnd.size() &&
               caption.compare(caption.size() - matchEnd.size(), matchEnd.size(), matchEnd) == 0 &&
               caption != GetFragment("f_dialog_weiter")) {
        // The end of the match: its result, the high-score entry, then back to the menus.
        HideDialog(d);
        cg.ShowGameResult();
        if (!(rs.IsNetSessionOpen && rs.IsNetSessionOpen())) {
            const std::string entry = cg.EnterHighscore();
            if (!entry.empty()) {
                if (rs.PlayEventSound)
                    rs.PlayEventSound(18);
                MessageDialog(entry, GetFragment(plat::W1252("f_dialog_glückwunsch")), mtOk,
                              "!" + GetFragment("f_dialog_weiter"), 0, false);
            }
        }
        cg.SetMenuButtonMode(0);
        cg.gs.tutorial = 0;
        modal = 0;
        HideDialog(s.ipanel);
        HideDialog(s.textPanel);
        if (EditionGame == kCollectionEdition) {
            ShowMenuButton(*this, false);
            // The menus the match was started from are left behind: the main menu alone is open.
            for (int menu : {s.newGameMenu, s.gameMenu})
                HideDialog(menu);
            ActivateDialog(s.mainMenu);
        } else {
            SelectMenuGame(*this, EditionGame, 0);
            ReturnToGameMenu(*this);
        }
        resetGameNames(*this);
    } else if (IsNetGameActive()) {
        // Ready for the next hand: the transfer loop of the next deal waits for everyone.
        NetContinueFromStandings(*this);
    } else {
        // The next round of the match.
        HideDialog(d);
        MenuButtonMode = 1;
        cg.SelectGame(cg.gameType, 1, false);
    }
}

void Tglapp::SortMenuEvent(int id, int e) {
    const TShellDialogs& s = ShellDialogs();
    if (id == s.skatSortPanel) {
        const TQLXElement* el = Element(id, e);
        if (!el || (el->kind != ekButton && el->kind != ekImageButton))
            return;
        TSpieler& hand = TablePile(cg.LocalHumanSeat());
        handsyncfromcards(hand);
        handsort(hand.hand, e);
        handsynctocards(hand);
    }
    // The games with a sort panel (Rommé and Gin Rummy, Mau-Mau): the suit button sorts by suit,
    // the other by rank.
    if (const TGameEntries& entries = CurrentGameEntries(); id == s.rommeSortPanel && entries.SetSortMode) {
        const TQLXElement* el = Element(id, e);
        if (!el || (el->kind != ekButton && el->kind != ekImageButton))
            return;
        entries.SetSortMode(GetElementText(id, e) != std::string(1, '\x8a'));
    }
}

void Tglapp::CreditsEvent(int e) {
    if (e == BackButtonOf(*this, ShellDialogs().credits))
        CloseDialog(ShellDialogs().credits);
}
