/*
 * Makes the three meld dialogs land on fixed ids by padding the dialog list, then writes a factory
 * choice into their elements. Elements are mostly found by visible caption, not by number, so the
 * strings here must match the dialogs' texts exactly. Level, sex and player count come from the
 * GameDialogs id table instead. The dialogs must exist before the settings are applied, since a
 * game whose dialog is missing is skipped.
 */
#include "shell/presets.h"

#include <functional>
#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "framework/qlxapp.h"
#include "platform/encoding.h"
#include "shell/optdialogs.h"

namespace {
// Ids follow the creation order, so padding to 33 makes the next dialog number 34. Dialogs are
// only added here, so a count already past the target is a failure.
bool FillTo(TQLXApplication& app, int count) {
    if (app.dlg.count > count)
        return false;
    while (app.dlg.count < count)
        app.CreateDialog(0, 0, 10, 10, false, "#", false, 0, "", 1);
    return true;
}

// The first element with exactly this text wins; 0 means no match or no such dialog.
int Find(TQLXApplication& app, int d, const char* caption) {
    const std::string want = plat::W1252(caption);
    const TQLXDialog* dialog = app.Dialog(d);
    for (int e = 1; dialog && e <= dialog->elementCount; ++e)
        if (app.GetElementText(d, e) == want)
            return e;
    return 0;
}
// The spinner list after a label or check box.
int ListAfter(TQLXApplication& app, int d, const char* caption) {
    const TQLXDialog* dialog = app.Dialog(d);
    const int e = Find(app, d, caption);
    // Takes the first spinner list numbered after the caption, without checking that it belongs to
    // it. The test e > 0 also guards the pointer, because Find returns 0 when the dialog is
    // missing.
    for (int k = e + 1; e > 0 && k <= dialog->elementCount; ++k)
        if (dialog->El(k).kind == ekSpinnerList)
            return k;
    return 0;
}
void List(TQLXApplication& app, int d, const char* caption, int entry) {
    app.SetTopIndex(d, ListAfter(app, d, caption), entry);
}
// Acts on the captioned element itself, while List acts on the spinner after it, so one caption
// can serve both.
void Check(TQLXApplication& app, int d, const char* caption, bool on) {
    app.SetChecked(d, Find(app, d, caption), on);
}
void Common(TQLXApplication& app, int type, int players) {
    const TGameDialogIds& ids = GameDialogs(type);
    app.SetTopIndex(ids.optionsDialog, ids.levelList, 2);
    app.SetTopIndex(ids.optionsDialog, ids.sexList, 1);
    // The entry is one less than the number of players: 4 gives 3, 2 gives 1. Dialogs without such
    // a list are left alone.
    if (ids.playerCountList > 0)
        app.SetTopIndex(ids.optionsDialog, ids.playerCountList, players - 1);
}
}  // namespace

bool BuildMeldOptionDialogs(TQLXApplication& app) {
    FillGameNameTables(app);
    if (!FillTo(app, kRommeOptionsDialogId - 1))
        return false;
    const int romme = BuildRommeOptionsDialog(app);
    const int canasta = BuildCanastaOptionsDialog(app);
    // Rommé and Zurizud take 34 and 35 back to back, so placeholders 36 to 61 are needed before
    // Gin Rummy. A false result leaves the dialogs made so far in place.
    if (!FillTo(app, kGinRummyOptionsDialogId - 1))
        return false;
    const int gin = BuildGinRummyOptionsDialog(app);
    return romme == kRommeOptionsDialogId && canasta == kCanastaOptionsDialogId && gin == kGinRummyOptionsDialogId;
}

void SetMeldFactorySettings(TQLXApplication& app, const std::function<bool(int)>& only) {
    const auto wanted = [&](int type) {
        const int dialog = GameDialogs(type).optionsDialog;
        // The filter receives the dialog id, not the game type, and is asked only about dialogs
        // that exist; an empty filter accepts all three.
        return dialog > 0 && app.Dialog(dialog) && (!only || only(dialog));
    };
    int d = GameDialogs(gtCanasta).optionsDialog;
    if (wanted(gtCanasta)) {
        Common(app, gtCanasta, 4);
        List(app, d, "Erster Kartengeber", 1);
        List(app, d, "Nächster Geber", 5);
        List(app, d, "Kartenblatt", 2);
        // The box is cleared, yet its list still gets an entry.
        Check(app, d, "Rundenzahl", false);
        List(app, d, "Rundenzahl", 16);
        Check(app, d, "Spielen bis", true);
        List(app, d, "Spielen bis", 7);
        List(app, d, "Startkarten", 1);
        List(app, d, "Karten ziehen", 1);
        Check(app, d, "In Zweierteams spielen (gegenübersitzende Spieler)", false);
        Check(app, d, "Wilde Canastas erlauben", false);
        Check(app, d, "Ablagestapel immer eingefroren", false);
        Check(app, d, "Negative Wertung, wenn kein Zurizud vorhanden", false);
        Check(app, d, "Rote 3 immer positiv werten", false);
    }

    // List and Check write to whichever dialog d holds, so it must change before each game's
    // block.
    d = GameDialogs(gtRomme).optionsDialog;
    if (wanted(gtRomme)) {
        Common(app, gtRomme, 4);
        List(app, d, "1. Kartengeber", 1);
        List(app, d, "Nächster Geber", 5);
        List(app, d, "Kartenblatt", 2);
        List(app, d, "Punkte-Wertung", 1);
        Check(app, d, "Rundenzahl", false);
        List(app, d, "Rundenzahl", 6);
        Check(app, d, "Spielen bis", true);
        List(app, d, "Spielen bis", 5);
        List(app, d, "Joker zählt", 2);
        List(app, d, "1. Satz ab", 6);
        Check(app, d, "Um die Ecke legen erlauben", false);
        Check(app, d, "Doppelte Farben in Sätzen erlauben", false);
        Check(app, d, "Anlegen an fremde Sätze erlauben", true);
        List(app, d, "Sortieren nach", 1);
    }

    d = GameDialogs(gtGinRummy).optionsDialog;
    if (wanted(gtGinRummy)) {
        Common(app, gtGinRummy, 2);
        Check(app, d, "Rundenzahl", false);
        List(app, d, "Rundenzahl", 16);
        // The caption differs from the "Spielen bis" of the other two games, so the blocks can't
        // share their strings.
        Check(app, d, "Bis Punktzahl", true);
        List(app, d, "Bis Punktzahl", 5);
        List(app, d, "Sortieren nach", 1);
        Check(app, d, "Oklahoma Gin", false);
        Check(app, d, "Zweiter Spieler darf Karten an Hand des Klopfers anlegen", true);
        Check(app, d, "Zweiter Spieler darf Karten an Gin-Hand des Klopfers anlegen", true);
    }
}
