#include "shell/tablehooks.h"

#include <string>

#include "core/cardnames.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "games/canasta/canasta.h"
#include "shell/diagcreate.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"

namespace {
TQLXApplication* App = nullptr;

int Panel() {
    return ShellDialogs().ipanel;
}

bool PanelShown() {
    const int d = Panel();
    const TQLXDialog* dialog = App && d > 0 && d <= App->dlg.count ? App->Dialog(d) : nullptr;
    return dialog && dialog->visible;
}

bool InGame(int seat) {
    return seat >= 1 && seat <= cg.seatCount && seat <= kMaxSeats;
}

int SeatMarker(int seat) {
    return seat >= 1 && seat <= 8 ? ShellDialogs().seatPictures[seat] : 0;
}

float Fade(int element) {
    return App && element > 0 && Panel() > 0 ? ElementFade(*App, Panel(), element) : 0.0f;
}

// The message box shows a hand's result while its title is the result fragment.
float ResultBoxAlpha() {
    const int md = App ? App->dlg.messageDialog : 0;
    if (md < 1 || md > App->dlg.count)
        return 0;
    const TQLXDialog* d = App->Dialog(md);
    if (!d || !(d->visible || d->fade.direction == 2) || d->fade.alpha <= 0)
        return 0;
    if (App->GetElementText(md, 1) != App->GetFragment("f_dialog_spielergebnis"))
        return 0;
    return d->fade.alpha;
}

// Shown by the name button of the network game; off in a game on one machine.
int ShowPlatesSwitch = 0;
}  // namespace

int SeatNameElement(int seat) {
    // Behind the marker pictures of the panel lie eleven triples of per-seat elements, seat 0 first;
    // the first of each triple carries the seat's name.
    const int firstMarker = ShellDialogs().markerButtons[3];
    if (firstMarker <= 0 || seat < 0 || seat > 10)
        return 0;
    return firstMarker + 8 + 3 * seat;
}

float ElementFade(const TQLXApplication& app, int dialog, int element) {
    const TQLXElement* el = app.Element(dialog, element);
    if (!el)
        return 0;
    if (el->fade.direction != 0)
        return el->fade.alpha;
    return el->visible ? 1.0f : 0.0f;
}

void InstallTableHooks(TQLXApplication& app) {
    App = &app;

    TSeatLabelHooks& h = SeatLabelHooks();
    h.NameText = [](int seat) { return InGame(seat) ? cg.PlayerName(seat) : std::string(); };
    // Every seat's name stands at its place while the game's panel is up.
    h.NameFade = [](int seat) { return InGame(seat) && PanelShown() ? 1.0f : 0.0f; };
    h.StatusFade = [](int seat) { return InGame(seat) ? Fade(SeatMarker(seat)) : 0.0f; };
    h.StatusPicture = [](int seat) {
        const TQLXElement* el = App && SeatMarker(seat) > 0 ? App->Element(Panel(), SeatMarker(seat)) : nullptr;
        return el && el->variant > 0 ? static_cast<int>(el->variant) : 0;
    };
    h.SeatItemValue = [](int seat) { return SeatItemValue(seat); };
    // The program builds no dialog of its own for the plates.
    h.PlateDialogAlpha = [] { return 0.0f; };
    h.ResultBoxAlpha = [] { return ResultBoxAlpha(); };
    h.ShowPlates = [] { return ShowPlatesSwitch; };
    // Speech bubbles carry chat lines of a network game only.
    h.ChatText = [](int) { return std::string(); };
    h.BubbleAlpha = [](int) { return 1.0f; };

    TCardDrawHooks& c = CardDrawHooks();
    c.PanelHighlight = [](int element) {
        if (!App || element <= 0 || Panel() <= 0 || !App->IsVisible(Panel(), element))
            return -1.0f;
        return Fade(element);
    };
    c.StockElement = [] { return ShellDialogs().cardPositions[49]; };
    c.SeatElement = [](int seat) { return SeatMarker(seat); };
    c.MeldWiggleAllowed = [] {
        if (!App)
            return false;
        const TShellDialogs& s = ShellDialogs();
        const int top = App->dlg.active;
        const bool onTop = top > 0 && (top == s.gameList || top == App->dlg.messageDialog);
        const bool help = s.helpPanel > 0 && s.helpPanel <= App->dlg.count && App->Dialog(s.helpPanel)->visible;
        return onTop && !help;
    };

    TSeatPanelHooks& p = SeatPanelHooks();
    p.PlayerCount = [] { return static_cast<int>(cg.seatCount); };
    p.NameItemVisible = [](int seat) {
        return App && Panel() > 0 && SeatNameElement(seat) > 0 && App->IsVisible(Panel(), SeatNameElement(seat));
    };
    p.NameItemAlpha = [](int seat) { return Fade(SeatNameElement(seat)); };
    p.SetNameItemVisible = [](int seat, bool visible) {
        if (App && Panel() > 0 && SeatNameElement(seat) > 0)
            App->SetVisible(Panel(), SeatNameElement(seat), visible);
    };
    p.SetMarkerVisible = [](int seat, bool visible) {
        if (App && Panel() > 0 && SeatMarker(seat) > 0)
            App->SetVisible(Panel(), SeatMarker(seat), visible);
    };

    // Zurizud marks the seat on turn with the turn picture; seat 0 hides every marker.
    TCanastaServices& z = CanastaServices();
    if (!z.ShowSeatMarker)
        z.ShowSeatMarker = [](int seat, bool visible) {
            if (!App || Panel() <= 0)
                return;
            const TShellDialogs& s = ShellDialogs();
            const TQLXElement* turn = s.markerButtons[4] > 0 ? App->Element(Panel(), s.markerButtons[4]) : nullptr;
            for (int k = 1; k <= 8; ++k) {
                if (seat != 0 && k != seat)
                    continue;
                if (turn && turn->variant > 0)
                    App->SetElementImage(Panel(), SeatMarker(k), turn->variant);
                App->SetVisible(Panel(), SeatMarker(k), visible);
            }
        };
}
