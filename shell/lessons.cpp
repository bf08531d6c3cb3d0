// Lessons from the shell's side: the lesson dialog of "Extras", the tutorial panel and what the
// step engine asks of the form (the panel's text and buttons, the in-game menu during a lesson,
// message boxes, a new game).
#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/soundcontainer.h"
#include "core/tutorial.h"
#include "core/workers.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/dlg_parts.h"
#include "shell/env.h"
#include "shell/services.h"
#include "shell/sink_menus.h"
#include "shell/unit1.h"
#include "table/glu.h"

namespace {

// Headings looked up in the lesson file: lesson n uses entry n - 1. A heading also serves as the
// button's caption when its section yields no text.
const char* const kLessons[] = {"I.", "II.", "III.", "IV.", "V."};

// The in-game menu's buttons a lesson rearranges: its end button takes "f_tutbeenden", its back
// button "f_Zurücktut"; saving and the standings are hidden, the others close up.
void ArrangeGameMenu(Tglapp& app, bool lesson) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.gameRunMenu;
    const TQLXDialog* menu = app.Dialog(d);
    if (!menu)
        return;
    // Buttons are recognised by the caption they carry now, so the old texts are the ones the
    // opposite state left behind. A second call with the same `lesson` finds neither old caption
    // and changes no text; visibility and heights are simply set to the same values again.
    const std::string endOld = app.GetFragment(lesson ? "f_spielbeenden" : "f_tutbeenden");
    const std::string endNew = app.GetFragment(lesson ? "f_tutbeenden" : "f_spielbeenden");
    const std::string backOld = app.GetFragment(plat::W1252(lesson ? "f_Zurück2" : "f_Zurücktut"));
    const std::string backNew = app.GetFragment(plat::W1252(lesson ? "f_Zurücktut" : "f_Zurück2"));
    for (int e = 1; e <= menu->elementCount; ++e) {
        const std::string caption = app.GetElementText(d, e);
        TQLXElement* el = app.Element(d, e);
        if (caption == endOld) {
            app.SetElementText(d, e, 0, endNew);
            app.FitElementText(d, e, 0, 0.6f, 0.4f);
        } else if (caption == backOld) {
            app.SetElementText(d, e, 0, backNew);
            app.FitElementText(d, e, 0, 0.6f, 0.4f);
        } else if (caption == "Speichern" || caption == "Spielliste") {
            app.SetVisible(d, e, !lesson);
        } else if (caption == "Einstellungen") {
            // With "Speichern" and "Spielliste" hidden, the remaining rows move up:
            // "Einstellungen" from 160 to 110, and "Hilfe" from 260 to 160, the place
            // "Einstellungen" has outside a lesson.
            el->y = static_cast<int16_t>(lesson ? 110 : 160);
        } else if (caption == "Hilfe") {
            el->y = static_cast<int16_t>(lesson ? 160 : 260);
        }
    }
}

}  // namespace

// Fills the callbacks through which the step engine reaches the form. Many of them capture `this`,
// so RemoveTutorialServices has to run before the form goes away.
void Tglapp::InstallTutorialServices() {
    InstallTutorialController();
    TableServices().TutorialPlaceCards = [] { TutorialPlaceCards(""); };
    TTutorialServices& t = TutorialServices();
    t.FilterText = [this](const std::string& text) { return filtertext(text); };
    t.StartNewGame = [this] { start_neuesspiel(3, true); };
    t.ShowPanelText = [this](const std::string& text) {
        const TShellDialogs& s = ShellDialogs();
        // The text is set before the panel opens, so it never appears with the previous step's
        // words.
        SetElementText(s.tutorialPanel, s.tutorialText, 0, text);
        OpenDialog(s.tutorialPanel);
    };
    t.HidePanel = [this] { HideDialog(ShellDialogs().tutorialPanel); };
    t.ShapePanelText = [this](int lines, float scale) {
        const TShellDialogs& s = ShellDialogs();
        if (TQLXElement* text = Element(s.tutorialPanel, s.tutorialText)) {
            text->visibleRows = static_cast<int16_t>(lines);
            text->textScale = scale;
        }
    };
    t.ShowNextButtons = [this](bool shown) {
        const TShellDialogs& s = ShellDialogs();
        if (!Dialog(s.tutorialPanel))
            return;
        const TQLXElement* next = Element(s.tutorialPanel, s.tutorialNext);
        // The earlier state is noted before SetVisible changes it. Only a change from hidden to
        // shown puts the next button back to its design position and fits the panel again;
        // repeated calls with `shown` true leave the layout alone.
        const bool was = next && next->visible;
        SetVisible(s.tutorialPanel, s.tutorialNext, shown);
        SetVisible(s.tutorialPanel, s.tutorialBack, shown);
        if (shown && !was) {
            if (TQLXElement* next = Element(s.tutorialPanel, s.tutorialNext))
                next->designX = kTutorialNextX;
            FitDialogsToAspect(false, s.tutorialPanel, false);
        }
    };
    t.ArrangeMenu = [this](bool lesson) { ArrangeGameMenu(*this, lesson); };
    t.EndLessonButton = [this] {
        const TShellDialogs& s = ShellDialogs();
        // The caption "f_tutbeenden" is on the menu only while ArrangeGameMenu has set it for a
        // lesson. If it is found, the lesson ends through the menu's own event; otherwise
        // TutorialEnd is called directly.
        if (const int e = ElementByCaption(s.gameRunMenu, GetFragment("f_tutbeenden")))
            InGameMenuEvent(e);
        else
            TutorialEnd();
    };
    t.MessageBox = [this](const std::string& text, const std::string& caption) {
        MessageDialog(text, caption, mtOk, "!" + GetFragment("f_dialog_weiter"), 0, false);
    };
    t.Notice = [this](const std::string& text) { ShowNotice(text, GetFragment("f_tutorialtitel")); };
    t.KeyboardFocusOff = [this] { FocusShown() = 0; };
    // The narration: a part of the game's own track, played by the music worker.
    t.RequestMusic = [](const std::string& name, int start, bool reopen, int end) {
        // The service passes `reopen` before `end`, the worker takes it last, so the two change
        // places here. Without a music thread the request is dropped.
        if (cg.mpThread)
            cg.mpThread->RequestMusic(name, start, end, reopen);
    };
    t.RequestMusic2 = [](const std::string& name, int start, bool reopen, int end) {
        if (cg.mpThread)
            cg.mpThread->RequestMusic2(name, start, end, reopen);
    };
    t.ApplyVolumes = [] {
        if (TSoundContainer* c = SoundContainer())
            c->ApplyVolumes(true);
    };
    t.SelectMusicAgain = [] {
        // SelectMusic is an optional hook, so it is tested before the call.
        if (ShellSubsystems().SelectMusic)
            ShellSubsystems().SelectMusic(true);
    };
    t.DealSettings = [] {
        env.cardSpeed = 3;
        env.displayTime = 3;
    };
    t.LayoutTable = [] {
        // The layout is set up first, then the hands lying face up get their seat's anchor. Both
        // `anker` and `ankerjetzt` receive the same six values, so the two do not differ
        // afterwards.
        SetupTableLayout(false);
        for (int seat = 1; seat <= SeatCount && seat <= kMaxSeats; ++seat)
            if (GameHandFaceUp(seat)) {
                float anchor[6];
                GetSeatAnchor(seat, anchor);
                for (int k = 0; k < 6; ++k)
                    TablePile(seat).anker[k] = TablePile(seat).ankerjetzt[k] = anchor[k];
            }
    };
    t.RefreshCardButtons = [] { cg.UpdateCardButtons(); };
    t.ProgramFolder = [this] { return programFolder; };
}

void Tglapp::RemoveTutorialServices() {
    // Assigning an empty struct drops all the engine's callbacks at once. TutorialPlaceCards lives
    // in the table's services and has to be cleared separately.
    TutorialServices() = TTutorialServices();
    TableServices().TutorialPlaceCards = nullptr;
}

// Loads the chosen game's lesson file, whose name is the internal game name plus "t.txt", and then
// sets up one button per lesson before the dialog opens.
void Tglapp::OpenLessonDialog() {
    const TShellDialogs& s = ShellDialogs();
    TutorialLoadLessons(GameNames().internal[cg.ChosenGameType()] + "t.txt");
    lessonCount = 5;
    for (int i = 1; i <= 5; ++i) {
        const int button = s.lessonButtons[i];
        std::string caption = TutorialSectionText(kLessons[i - 1]);
        if (i == 1 && caption.empty())
            caption = TutorialSectionText("Start");
        // Existence is judged by the section, not by its caption: a section without text still
        // counts and gets its numeral as caption. The first lesson may stand under "Start" instead
        // of "I.".
        const bool exists = TutorialFindSection(kLessons[i - 1]) > 0 || (i == 1 && TutorialFindSection("Start") > 0);
        // Shown with the dialog's own fade: a button shown at once keeps the alpha it faded out to
        // while the dialog was closed, and would stay transparent. A missing lesson's button goes
        // at once.
        if (i >= 2 && exists)
            SetVisible(s.tutorialMenu, button, true);
        else if (i >= 2)
            SetVisibleNow(s.tutorialMenu, button, false);
        // `lessonCount` ends up as the number of lessons before the first gap. With III and V
        // missing it becomes 2 at i = 3, and the test for 5 keeps the later gap from raising it to
        // 4.
        if (!exists && lessonCount == 5)
            lessonCount = i - 1;
        SetElementText(s.tutorialMenu, button, 0, caption.empty() ? std::string(kLessons[i - 1]) : caption);
        FitElementText(s.tutorialMenu, button, 0, 0.6f, 0.4f);
    }
    OpenDialog(s.tutorialMenu);
    FocusShown() = 0;
}

// Hides the menus, starts the tutorial and then moves the step position to the chosen lesson.
// `lesson` runs from 1 to 5, as it indexes kLessons.
void Tglapp::LessonButton(int lesson) {
    const TShellDialogs& s = ShellDialogs();
    HideDialog(s.tutorialMenu);
    // The lesson starts from the menus: they go, as they do for a game.
    for (int d : {s.extrasMenu, s.gameMenu, s.newGameMenu})
        HideDialog(d);
    TutorialStart();
    // TutorialStart may leave the game without a tutorial; the step position is then left
    // untouched.
    if (!cg.gs.tutorial)
        return;
    TTutorialState& t = Tutorial();
    const int pos = TutorialFindSection(kLessons[lesson - 1]);
    if (lesson == 1) {
        // The position is set one before the heading. With "I." at 5 it is 4; with "I." missing or
        // at 1, the place before "Start" is used, and never less than 0.
        int p = pos - 1;
        if (p < 1)
            p = std::max(TutorialFindSection("Start") - 1, 0);
        t.current = p;
    } else if (lesson == 2) {
        t.current = std::max(pos - 1, 0);
    } else {
        // Later lessons are entered from behind: the position goes past the heading by 2 plus the
        // game's own skip, and TutorialStepBack works from there. A heading at 40 and a skip of 3
        // give 45.
        int extra = lesson == 3 ? 2 : 2;
        extra += lesson == 3 ? CurrentGameEntries().LessonSkip3 : CurrentGameEntries().LessonSkipLater;
        t.current = pos + extra;
        TutorialStepBack();
    }
    // Set last, so that whatever the branches above left here is overwritten and no step's actions
    // count as already run.
    t.actionsRanFor = -1;
}

// Serves two dialogs. The lesson menu is handled completely in the first block; any other `id` is
// read against the tutorial panel's element numbers, so callers should pass only these two.
void Tglapp::TutorialDialogEvent(int id, int e) {
    const TShellDialogs& s = ShellDialogs();
    if (id == s.tutorialMenu) {
        for (int i = 1; i <= 5; ++i)
            if (e == s.lessonButtons[i]) {
                LessonButton(i);
                return;
            }
        if (e == BackButtonOf(*this, id))
            CloseDialog(id);
        return;
    }
    if (e == s.tutorialNext)
        TutorialButtonClick(1);
    else if (e == s.tutorialBack)
        TutorialButtonClick(2);
}
