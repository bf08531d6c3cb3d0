// Developer tools of the main form: codes typed anywhere, two developer keys and the buttons of
// the developer panel. They are meant for testing the program, so the ones that change scores or
// cards stay out of reach unless the developer switch is on, and never in a network game.
#include <string>

#include "core/controller.h"
#include "core/pile.h"
#include "framework/gametypes.h"
#include "games/casino/chips.h"
#include "games/casino/poker_cases.h"
#include "games/casino/poker_win.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/services.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"

namespace {

constexpr size_t kTypedKeys = 32;

bool EndsWith(const std::string& s, const char* code) {
    const std::string c(code);
    return s.size() >= c.size() && s.compare(s.size() - c.size(), c.size(), c) == 0;
}

void PlayEffect(int effect) {
    if (ShellSubsystems().PlayEffect)
        ShellSubsystems().PlayEffect(effect, 0, 0);
}

// The case-memory panel's buttons: learning on (the next mode) and off, the playing flag, the
// memory cleared or saved under its own name.
void CaseMemoryButton(const std::string& caption) {
    poker::tClusterer* m = poker::CaseMemory();
    if (!m)
        return;
    if (caption == "!on")
        m->StartLearning();
    else if (caption == "!off")
        m->StopLearning();
    else if (caption == "!pon")
        m->SetPlaying(true);
    else if (caption == "!poff")
        m->SetPlaying(false);
    else if (caption == "!reset")
        m->Clear();
    else if (caption == "!save")
        m->SaveToFile(m->FileName());
}

}  // namespace

void Tglapp::TypedCode(int key) {
    if (typedKeys.size() > kTypedKeys)
        typedKeys.erase(0, 1);
    typedKeys += static_cast<char>(key & 0xFF);
    // The framework flips its computer-plays-the-human-seat switch on Shift+Q while the developer
    // switch is on. The same flip is made here directly: raising the key again would feed this
    // buffer and the key event once more.
    const auto shiftQ = [this] {
        if (input.developerMode)
            input.AutoPlay() = input.AutoPlay() ? 0 : 1;
    };
    if (EndsWith(typedKeys, "WOFR")) {
        if (input.developerMode) {
            textsVisible = !textsVisible;
            PlayEffect(2);
        }
    } else if (EndsWith(typedKeys, "KLOMP")) {
        input.developerMode = input.developerMode ? 0 : 1;
        loadenv(*this, false);
        PlayEffect(2);
    } else if (EndsWith(typedKeys, "SEMBY")) {
        if (input.developerMode) {
            loadenv(*this, false);
            shiftQ();
            input.developerMode = 0;
            loadenv(*this, false);
        } else {
            input.developerMode = 1;
            loadenv(*this, false);
            shiftQ();
        }
        PlayEffect(2);
    } else {
        return;
    }
    ShowInfoPanelTools(*this, input.developerMode != 0, IsNetGameActive());
}

void Tglapp::DeveloperKey(int key) {
    const TShellDialogs& s = ShellDialogs();
    if (key == 187) {
        // The current game from the start; in the collection's main menu no game is chosen yet.
        if (!GameHasRules(cg.gameType))
            return;
        cg.SetMenuButtonMode(0);
        LeaveNetGame(*this);
        for (int d : {s.helpPanel, s.tutorialPanel})
            if (d)
                HideDialog(d);
        if (s.gameRunMenu)
            CloseDialog(s.gameRunMenu);
        if (s.mainMenu)
            ActivateDialog(s.mainMenu);
        InitMenuScene();
        for (int d : {s.newGameMenu, s.gameMenu})
            if (d)
                HideDialog(d);
        if (s.mainMenu)
            CloseDialog(s.mainMenu);
        cg.SetMenuButtonMode(1);
        cg.SelectGame(cg.gameType, 0, false);
    }
    if (key == 191 && MenuButtonMode != 0 && !IsNetGameActive())
        dotestsave(true);
}

bool Tglapp::DeveloperPanelEvent(int id, int param) {
    const TShellDialogs& s = ShellDialogs();
    if (s.clusterPanel && id == s.clusterPanel) {
        // The memory learns and forgets only for a developer, and never in a network game.
        if (input.developerMode != 0 && !IsNetGameActive())
            CaseMemoryButton(GetElementText(id, param));
        return true;
    }
    if (!s.infoPanel || id != s.infoPanel)
        return false;
    // The buttons that change scores or cards answer only to a developer, and never in a network
    // game, whatever shows on the panel.
    const bool allowed = input.developerMode != 0 && !IsNetGameActive();
    if (param == s.infoResetHighscore && allowed) {
        cg.ResetHighscores(false);
    } else if (param == s.infoConsistency && allowed) {
        int found = 0;
        int expected = 0;
        for (int rank = 1; rank <= 13; ++rank)
            for (int suit = 1; suit <= 4; ++suit) {
                ++expected;
                int copies = 0;
                const auto count = [&](int p) {
                    TSpieler& pile = TablePile(p);
                    handsyncfromcards(pile);
                    for (int i = 1; i <= pile.anzahl; ++i)
                        copies += pile.slot(i).karte.rank == rank && pile.slot(i).karte.suit == suit ? 1 : 0;
                };
                count(11);
                for (int seat = 1; seat <= SeatCount && seat <= 6; ++seat)
                    count(seat);
                found += copies == 2 ? 100 : copies;
            }
        MessageText("Summe soll:" + std::to_string(expected) + ", Summe ist: " + std::to_string(found), "", false);
    } else if (param == s.infoCheat && allowed && CurrentGameEntries().InfoCheat) {
        CurrentGameEntries().InfoCheat(MenuButtonMode != 0);
    }
    const std::string caption = GetElementText(id, param);
    if (caption == "X" && allowed) {
        CanastaTestPosition();
    } else if (caption == "Save" && allowed && MenuButtonMode != 0) {
        dotestsave(true);
    } else if (caption == "TimerStart") {
        LayoutAllChipStacks();
    } else if (caption == "TimerStop") {
        ShowResultDialog();
    } else if ((caption == "Testfall1" || caption == "Testfall2") && allowed && CurrentGameEntries().DevTestCase &&
               MenuButtonMode != 0) {
        CurrentGameEntries().DevTestCase(caption == "Testfall1" ? 1 : 2);
    }
    return true;
}
