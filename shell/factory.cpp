/*
 * Gives option dialogs their starting values, either from preset files or from the choices coded
 * here. ApplyFactorySettings walks the dialogs listed in ShellDialogs and sets each through a
 * Setter, first to general defaults and then to the values of the single game, so later calls
 * override earlier ones. LoadPresetsWithoutState runs over the program's dialogs at the start: a
 * saved state is left alone, a preset is loaded where there is no state, and the coded values fill
 * in where both files are missing.
 */
#include "shell/factory.h"

#include "core/gamedialogs.h"
#include "platform/paths.h"
#include "shell/diagcreate.h"
#include "shell/dlgbuild.h"
#include "shell/presets.h"

// Elements count from 1, which leaves 0 free for "not found". The comparison is exact, blanks
// included, and the first match from `from` on wins.
int FindByCaption(TQLXApplication& app, int dialog, const std::string& caption, int from) {
    const TQLXDialog* D = app.Dialog(dialog);
    if (!D)
        return 0;
    for (int e = from; e <= D->elementCount; ++e)
        if (app.GetElementText(dialog, e) == caption)
            return e;
    return 0;
}

// A list's label is a separate element before it. Other elements between the two are skipped, so a
// label without a list of its own would yield the next list further down.
int ListAfter(TQLXApplication& app, int dialog, const std::string& caption) {
    const int at = FindByCaption(app, dialog, caption);
    const TQLXDialog* D = app.Dialog(dialog);
    if (!at || !D)
        return 0;
    for (int e = at + 1; e <= D->elementCount; ++e)
        if (D->El(e).kind == ekSpinnerList)
            return e;
    return 0;
}

namespace {

// Writes choices into one dialog. With dialog 0 its methods do nothing, and a caption that isn't
// found is passed over, so callers need no checks of their own.
struct Setter {
    TQLXApplication& a;
    int d;
    void List(int e, int index) {
        if (!e || d <= 0)
            return;
        a.SetTopIndex(d, e, index);
        a.SetSelIndex(d, e, index);
        // The caption holds the text of the chosen entry, so it has to follow the selection; it is
        // cut to the length an element stores inline.
        if (TQLXElement* el = a.Element(d, e))
            el->caption = a.GetListString(d, e, index).substr(0, kInlineTextLength);
    }
    void List(const char* caption, int index) {
        if (d > 0)
            List(ListAfter(a, d, U(caption)), index);
    }
    void Check(const char* caption, bool value = true) {
        const int e = d > 0 ? FindByCaption(a, d, U(caption)) : 0;
        if (e)
            a.SetChecked(d, e, value);
    }
    void CheckAt(int e, bool value = true) {
        if (d > 0)
            a.SetChecked(d, e, value);
    }
    // Every list shows its first entry unless told otherwise.
    void FirstEntries() {
        const TQLXDialog* D = d > 0 ? a.Dialog(d) : nullptr;
        for (int e = 1; D && e <= D->elementCount; ++e)
            if (D->El(e).kind == ekSpinnerList && D->El(e).Stringscount > 0)
                List(e, 1);
    }
    // Ten rounds with the limit on, the points limit off.
    void Limits(int rounds, int points) {
        const TQLXDialog* D = d > 0 ? a.Dialog(d) : nullptr;
        if (!D)
            return;
        if (rounds) {
            List(rounds, 6);
            // The limit's check box is expected directly before its list. The test for rounds > 1
            // keeps the index from falling to 0, and the kind test leaves a different neighbour
            // untouched.
            if (rounds > 1 && D->El(rounds - 1).kind == ekCheckBox)
                CheckAt(rounds - 1);
        }
        if (points)
            List(points, D->El(points).Stringscount);
    }
};

}  // namespace

// An empty `only` accepts every dialog. The result holds just the accepted ids, in the order they
// are handled here.
std::vector<int> ApplyFactorySettings(TQLXApplication& app, const std::function<bool(int)>& only) {
    TShellDialogs& s = ShellDialogs();
    std::vector<int> done;
    // A dialog left out gets a setter for dialog 0, which changes nothing.
    const auto begin = [&](int d) {
        const bool take = !only || only(d);
        if (take)
            done.push_back(d);
        Setter set{app, take ? d : 0};
        // Has to run before the caller's own choices, since it sets every filled list of the
        // dialog back to entry 1.
        set.FirstEntries();
        return set;
    };
    // An id of 0 means that the dialog doesn't exist, and its block is skipped.
    if (s.display) {
        Setter set = begin(s.display);
        set.List(s.sizeList, 3);
        set.List(s.viewList, 2);
        set.List(s.speedList, 3);
        set.List(s.showTimeList, 3);
        set.List(s.speechList, 2);
        set.CheckAt(s.hintCheck);
    }
    if (s.skatKontra) {
        Setter set = begin(s.skatKontra);
        set.Check("Mit Kontra und Re");
        set.Check("Nach der Spielansage");
    }
    if (s.skatBock) {
        Setter set = begin(s.skatBock);
        set.Check("Grand Hand erlaubt");
        set.Check("Gewinner des letzten Stichs");
    }
    if (s.skatMoney) {
        Setter set = begin(s.skatMoney);
        set.Check("1/10 Cent");
    }
    if (int d = s.optionsDialog[1]) {
        Setter set = begin(d);
        // These are plain element numbers, not captions: an element inserted before them in this
        // dialog shifts them, and the wrong boxes would be ticked.
        set.CheckAt(5);   // own rules, so the choices below count
        set.CheckAt(9);   // 12 rounds
        set.CheckAt(17);  // the first dealer by chance
        set.CheckAt(24);  // Kontra/Re
        set.CheckAt(31);  // standard scoring
        set.List(GameDialogs(1).levelList, 2);
    }
    for (int t : {0, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17}) {
        const int d = s.optionsDialog[t];
        if (!d)
            continue;
        Setter set = begin(d);
        // General values come first; the switch below may replace them.
        set.Limits(s.roundsList[t], s.pointsList[t]);
        // Computer players at the middle level; four players where the game lets one choose.
        set.List(GameDialogs(t).levelList, 2);
        set.List(GameDialogs(t).playerCountList, 3);
        switch (t) {
            case 0:
                set.List("Startkarten", 3);
                set.List("Mehrere \"2 Ziehen\"-Karten aufeinander gelegt", 2);
                set.Check("Karten neu mischen, wenn der Stapel aufgebraucht ist");
                set.Check("Wer die letzte Karte nicht ankündigt, muss 2 Karten ziehen");
                break;
            case 2:
                set.Check("Mit 3er Pasch");
                break;
            case 5:
                for (const char* c : {"Fuchs fangen", "Karlchen Müller", "Doppelkopf", "Re / Kontra", "Keine 90",
                                      "Keine 60", "Keine 30", "Schwarz"})
                    set.Check(c);
                set.List("Bei Solo zieht an", 2);
                break;
            case 6:
                for (const char* c : {"Tout", "Bettel", "Kontra", "Re", "Laufende zählen"})
                    set.Check(c);
                break;
            case 7:
            case 10:
                // Replaces what Limits chose: both lists go from the sixth and last entry back to
                // the first. A check box ticked before the rounds list stays ticked.
                set.List(s.roundsList[t], 1);
                set.List(s.pointsList[t], 1);
                // The blank at the end belongs to the caption. Without it the exact comparison
                // finds nothing and the box silently stays as it was.
                set.Check("Sperren des Talons (Zudrehen) erlaubt ");
                break;
            case 8:
                set.Check("Abkürzungen verwenden (z.B. \"Paar K\" statt \"Paar König\")");
                break;
            case 9:
                set.List("Rundenzahl", 16);
                set.List("Höchsteinsatz", 6);
                set.Check("Verdoppeln erlaubt  ");
                break;
            case 11:
                set.List("Rundenzahl", 16);
                set.List("Höchsteinsatz", 5);
                break;
            case 12:
                set.Check("Mit Weisen ");
                set.Check("Mit Stöcken ");
                break;
            case 13:
                set.Check("Mit Sonderregel \"Die Sonne abschießen\"");
                break;
            case 15:
                set.Check("Spielen, bis einer keine Karten mehr hat");
                break;
            default:
                break;
        }
    }
    return done;
}

void LoadPresetsWithoutState(TQLXApplication& app) {
    const std::string folder = app.programFolder + "/data/settings/di_";
    for (int d = app.FirstProgramDialog(); d <= app.dlg.count; ++d) {
        const std::string base = folder + std::to_string(d);
        // For dialog 12 the files are di_12.dco (the player's state) and di_12_def.dco (the
        // preset). The preset is read only when the first is missing and the second is there.
        if (plat::FileExists(base + ".dco") || !plat::FileExists(base + "_def.dco"))
            continue;
        // A preset was written with one page shown: its values count, its visibility does not.
        TQLXDialog* D = app.Dialog(d);
        // Loading overwrites the visible flags, so they are saved here by element order and put
        // back afterwards. This relies on the loads leaving elementCount as it is.
        std::vector<uint8_t> visible;
        for (int e = 1; D && e <= D->elementCount; ++e)
            visible.push_back(D->El(e).visible);
        app.LoadDialogFile(d, base + "_def.dco", 0);
        // The second file goes on top of the first and is never read without it.
        if (plat::FileExists(base + "_def2.dco"))
            app.LoadDialogFile(d, base + "_def2.dco", 3);
        for (int e = 1; D && e <= D->elementCount; ++e)
            D->El(e).visible = visible[static_cast<size_t>(e - 1)];
    }
    // A dialog with neither its state nor its preset starts from the factory settings the presets
    // were made of, so that a lost preset still gives the factory game.
    const auto bare = [&](int d) {
        const std::string base = folder + std::to_string(d);
        // The range test keeps out dialogs before the program's first one, which the loop above
        // doesn't handle either.
        return d >= app.FirstProgramDialog() && d <= app.dlg.count && !plat::FileExists(base + ".dco") &&
               !plat::FileExists(base + "_def.dco");
    };
    // Both calls share the same test, so a dialog whose state or preset file exists keeps its
    // values.
    ApplyFactorySettings(app, bare);
    SetMeldFactorySettings(app, bare);
}
