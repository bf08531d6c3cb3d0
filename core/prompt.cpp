// Prompts: what the seat on turn is asked for, and the question store of its answers.
#include "core/prompt.h"

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxapp.h"

void SetQuestion(const std::string (&captions)[8], const int (&codes)[8]) {
    TPromptRecord& q = cg.gs.prompt;
    // The first empty caption ends the list: with captions 1 and 3 set but 2 empty, answerCount is
    // 1, although all eight texts and codes are stored below.
    int n = 0;
    while (n < 8 && !captions[n].empty()) ++n;
    q.answerCount = n;
    for (int i = 1; i <= 8; ++i) {
        q.texts[i] = captions[i - 1].substr(0, kCaptionLength);
        q.codes[i] = static_cast<int16_t>(codes[i - 1]);
    }
    q.texts[0].clear();
    q.questionOpen = 1;
}

void SetQuestion(std::initializer_list<std::pair<std::string, int>> answers) {
    std::string captions[8];
    int codes[8] = {};
    int i = 0;
    for (const auto& a : answers) {
        // The record has room for eight answers; further ones are dropped.
        if (i == 8) break;
        captions[i] = a.first;
        codes[i] = a.second;
        ++i;
    }
    SetQuestion(captions, codes);
}

// Each level offers its call with the level as code, and the refusal with -1: level 2 gives the
// "f_skat_re" caption code 2. Any other level leaves the current question untouched.
void SetDoublingQuestion(int level) {
    static const char* const kKeys[4][2] = {{"f_skat_kontra", "f_skat_keinkontra"},
                                            {"f_skat_re", "f_skat_keinre"},
                                            {"f_skat_sup", "f_skat_keinsup"},
                                            {"f_skat_hirsch", "f_skat_keinhirsch"}};
    if (level < 1 || level > 4)
        return;
    SetQuestion({{PromptCaption(kKeys[level - 1][0]), level}, {PromptCaption(kKeys[level - 1][1]), -1}});
}

// Closes the gap so answers stay numbered from 1: removing 1 of 3 moves 2 to 1 and 3 to 2, then
// clears 3. Button numbers found earlier with AnswerWithCode may be stale afterwards.
void RemoveAnswer(int i) {
    TPromptRecord& q = cg.gs.prompt;
    if (i < 1 || i > q.answerCount) return;
    for (int k = i; k < q.answerCount; ++k) {
        q.texts[k] = q.texts[k + 1];
        q.codes[k] = q.codes[k + 1];
    }
    q.texts[q.answerCount].clear();
    q.codes[q.answerCount] = 0;
    --q.answerCount;
}

// Gives the 1-based position of the first match, so 0 can mean not offered.
int AnswerWithCode(int code) {
    const TPromptRecord& q = cg.gs.prompt;
    for (int i = 1; i <= q.answerCount && i <= 8; ++i)
        if (q.codes[i] == code)
            return i;
    return 0;
}

bool AnswerOffered(int code) {
    return AnswerWithCode(code) > 0;
}

// The prefix also keeps the caption non-empty when the fragment has no text, so SetQuestion does
// not end its list there.
std::string PromptCaption(const std::string& key) {
    return "!" + ctlui::Fragment(key);
}

void TCG::ShowPrompt(int code) {
    BuildPrompt(code);
    gs.promptKind = kPromptKindShown;
    gs.promptState = psAwaiting;
    ShowActionPanel(false, false);
}

void TCG::BuildPrompt(int code) {
    TPromptRecord& q = gs.prompt;
    // These defaults are set before the game's hook runs, so hook and switch need only change what
    // differs. The code is not among them and survives from the previous prompt unless a branch
    // sets it.
    q.takeExpected = 1;
    q.playExpected = 1;
    q.questionOpen = 0;
    q.takePile = 11;
    q.secondTakePile = 0;
    q.selectionMode = 0;

    const TGameEntries& entries = GameEntries(gameType);
    // A hook that returns true has built the whole prompt; on false the shared rows continue with
    // whatever it already changed.
    if (!(entries.BuildPrompt && entries.BuildPrompt(code))) {
        switch (code) {
            case 35:
                // Keeps the stored prompt's take setting while asking for continue, and records
                // code 37 rather than 35, so later readers see an ordinary continue prompt.
                q.takeExpected = gs.storedPrompt.takeExpected;
                SetQuestion({{PromptCaption("f_dialog_weiter"), 37}});
                q.code = 37;
                break;
            case 36:
                q.takeExpected = 0;
                q.code = code;
                break;
            case 37:
                q.takeExpected = 0;
                if (entries.Panel.NoPlayAtContinue) q.playExpected = 0;
                SetQuestion({{PromptCaption("f_dialog_weiter"), 37}});
                q.code = code;
                break;
            case 53:
                q.playExpected = 0;
                SetQuestion({{PromptCaption("f_dialog_fertig"), 53}});
                q.code = code;
                break;
            case 54:
                q.code = code;
                break;
            case 58:
            case 80:
                q.takeExpected = 0;
                q.code = code;
                break;
            default:
                // A code without a row keeps the defaults and the previous prompt's code.
                if (const TGameEntries& entries = CurrentGameEntries(); entries.ClearPenalty) entries.ClearPenalty();
                break;
        }
    }

    // Has to come after the prompt is built, because the help chapter is looked up by the prompt's
    // code.
    UpdateHelpButton();

    // Nothing may cover the table while the local player must move in a network game.
    const TShellDialogIds& ids = ShellDialogIds();
    // The first overlay decides for the whole group: while it is hidden, the other dialogs below
    // are left alone.
    if (IsNetGame() && gs.akspieler == 1 && ctlui::DialogVisible(ids.overlayDialog) &&
        (q.takeExpected || q.playExpected || q.questionOpen)) {
        ctlui::HideDialog(ids.overlayDialog);
        ctlui::HideDialog(ids.resultListDialog);
        if (TQLXApplication* app = QLXApp()) ctlui::HideDialog(app->dlg.current);
        ctlui::HideDialog(ids.overlayDialog2);
        ctlui::HideDialog(ids.overlayDialog3);
    }
}
