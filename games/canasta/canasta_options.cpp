// The Zurizud options: reading the options page into the settings, the numbers of its list entries
// and value fields, and keeping the page's dependent controls consistent while it is changed.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "framework/qlxapp.h"
#include "games/canasta/canasta.h"
#include "platform/encoding.h"

namespace {
constexpr int32_t kNoLimit = 99999;

int Dialog() {
    return GameDialogs(gtCanasta).optionsDialog;
}

// The first element of the dialog with this caption (given in UTF-8).
int FindCaption(TQLXApplication& app, int d, const std::string& caption) {
    return app.ElementByCaption(d, plat::W1252(caption));
}
// The first element of a kind after element e; 0 when none.
int NextOfKind(TQLXApplication& app, int d, int e, uint8_t kind) {
    const TQLXDialog* dialog = app.Dialog(d);
    if (!dialog || e <= 0)
        return 0;
    for (int k = e + 1; k <= dialog->elementCount; ++k)
        if (dialog->El(k).kind == kind)
            return k;
    return 0;
}
int ListOf(TQLXApplication& app, int d, const std::string& caption) {
    return NextOfKind(app, d, FindCaption(app, d, caption), ekSpinnerList);
}
int EditOf(TQLXApplication& app, int d, const std::string& caption) {
    return NextOfKind(app, d, FindCaption(app, d, caption), ekEdit);
}
bool Checked(TQLXApplication& app, int d, const std::string& caption) {
    const int e = FindCaption(app, d, caption);
    return e > 0 && app.GetChecked(d, e);
}
int TopIndexOf(TQLXApplication& app, int d, int e, int lo, int hi, int fallback) {
    const int t = e > 0 ? app.GetTopIndex(d, e) : 0;
    return (t < lo || t > hi) ? fallback : t;
}
int32_t ValueOf(TQLXApplication& app, int d, const std::string& caption, int32_t factory, int32_t hi) {
    const int e = EditOf(app, d, caption);
    if (e <= 0)
        return factory;
    return CanastaReadLeadingNumber(app.GetElementValueText(d, e, false), factory, 0, hi);
}
int PlayersList() {
    return GameDialogs(gtCanasta).playerCountList;
}
}  // namespace

int32_t CanastaReadLeadingNumber(const std::string& text, int32_t fallback, int32_t lo, int32_t hi) {
    size_t i = 0;
    int64_t value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t(1) << 40);
        ++i;
    }
    if (i == 0)
        return std::clamp<int32_t>(fallback, lo, hi);
    return static_cast<int32_t>(std::clamp<int64_t>(value, lo, hi));
}

namespace canasta {
bool ReadOptions() {
    TQLXApplication* app = QLXApp();
    const int d = Dialog();
    if (!app || d <= 0 || !app->Dialog(d))
        return false;
    TCanastaSettings s = cg.gs.can.settings;
    const TCanastaSettings factory;
    // Seats.
    const int players = PlayersList() > 0 ? app->GetTopIndex(d, PlayersList()) : 0;
    const int seats = std::clamp(players + 1, 2, kMaxSeats);
    // Dealers, teams and meld rules.
    s.firstDealer = TopIndexOf(*app, d, ListOf(*app, d, "Erster Kartengeber"), 1, 7, factory.firstDealer);
    s.nextDealer = TopIndexOf(*app, d, ListOf(*app, d, "Nächster Geber"), 1, 7, factory.nextDealer);
    s.teamPlay = Checked(*app, d, "In Zweierteams spielen (gegenübersitzende Spieler)") ? 1 : 0;
    s.negativeWithoutCanasta = Checked(*app, d, "Negative Wertung, wenn kein Zurizud vorhanden") ? 1 : 0;
    s.wildCanastas = Checked(*app, d, "Wilde Canastas erlauben") ? 1 : 0;
    // Match length.
    const int roundsList = ListOf(*app, d, "Rundenzahl");
    const int pointsList = ListOf(*app, d, "Spielen bis");
    s.roundsLimit = CanastaReadLeadingNumber(app->GetCurrentItemText(d, roundsList), kNoLimit, 1, kNoLimit);
    const std::string points = app->GetCurrentItemText(d, pointsList);
    s.pointsLimit = points == "Keine Grenze" ? 0 : CanastaReadLeadingNumber(points, factory.pointsLimit, 0, kNoLimit);
    cg.ApplyLimitChoice(s.roundsLimit, s.pointsLimit, gtCanasta, roundsList);
    // Card sets.
    s.cardSets = TopIndexOf(*app, d, ListOf(*app, d, "Kartenblatt"), 1, 3, factory.cardSets);
    // Card values and bonuses.
    s.jokerValue = ValueOf(*app, d, "Joker", factory.jokerValue, 999);
    s.goingOutBonus = ValueOf(*app, d, "Fertigmachen Bonus", factory.goingOutBonus, 9999);
    s.concealedBonus = ValueOf(*app, d, "Hand fertigmachen Bonus", factory.concealedBonus, 9999);
    s.redThreeBonus = ValueOf(*app, d, "Rote 3 Bonus", factory.redThreeBonus, 9999);
    s.fourRedThreesBonus = ValueOf(*app, d, "4x Rote 3 Bonus", factory.fourRedThreesBonus, 9999);
    s.mixedCanasta = ValueOf(*app, d, "Unechter Zurizud", factory.mixedCanasta, 9999);
    s.naturalCanasta = ValueOf(*app, d, "Echter Zurizud", factory.naturalCanasta, 9999);
    s.wildCanasta = ValueOf(*app, d, "Wilder Zurizud", factory.wildCanasta, 9999);
    // Drawing and start cards.
    s.redThreesPositive = Checked(*app, d, "Rote 3 immer positiv werten") ? 1 : 0;
    s.cardsDrawn = CanastaReadLeadingNumber(app->GetCurrentItemText(d, ListOf(*app, d, "Karten ziehen")),
                                            factory.cardsDrawn, 1, 2);
    const std::string start = app->GetCurrentItemText(d, ListOf(*app, d, "Startkarten"));
    s.startCards = CanastaReadLeadingNumber(start, 0, 0, 16);
    if (s.startCards != 0 && s.startCards < 8)
        s.startCards = 0;
    s.pileAlwaysFrozen = Checked(*app, d, "Ablagestapel immer eingefroren") ? 1 : 0;
    if (s.teamPlay && seats != 4 && seats != 6)
        s.teamPlay = 0;

    cg.gs.can.settings = s;
    cg.seatCount = seats;
    SeatCount = seats;
    // A deck too small for the seats is never dealt from.
    CanastaFitCardSets();
    cg.gs.can.settings.cardsDealt = CanastaDealCount();
    return true;
}

void OptionsDialogSetup(int e, bool backwards) {
    TQLXApplication* app = QLXApp();
    const int d = Dialog();
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    const int players = PlayersList();
    const int seats = (players > 0 ? app->GetTopIndex(d, players) : 3) + 1;
    const int m = seats + 1;
    const bool fromPlayers = players > 0 && e == players;
    const int dealer = ListOf(*app, d, "Erster Kartengeber");
    if (dealer > 0 && (e == dealer || fromPlayers)) {
        int t = app->GetTopIndex(d, dealer);
        while (t > 1 && t > m) {
            t += backwards ? -1 : 1;
            if (t < 1 || t > 6)
                t = 1;
            app->SetTopIndex(d, dealer, t);
        }
    }
    const int sets = ListOf(*app, d, "Kartenblatt");
    if (sets > 0 && (e == sets || fromPlayers)) {
        if (seats <= 3 || app->GetTopIndex(d, sets) == 1)
            app->SetTopIndex(d, sets, 2);
    }
    const int team = FindCaption(*app, d, "In Zweierteams spielen (gegenübersitzende Spieler)");
    if (team > 0 && (e == team || fromPlayers)) {
        if (seats == 4 || seats == 6) {
            const TCanastaServices& sv = CanastaServices();
            app->SetEnabled(d, team, !(sv.NetSetupActive && sv.NetSetupActive()));
        } else {
            app->SetEnabled(d, team, false);
            app->SetChecked(d, team, false);
        }
    }
    const int wildLabel = FindCaption(*app, d, "Wilder Zurizud");
    const int wildEdit = NextOfKind(*app, d, wildLabel, ekEdit);
    if (wildEdit > 0)
        app->SetEnabled(d, wildEdit, false);
    if (wildLabel > 0)
        app->SetEnabled(d, wildLabel, true);
}
}  // namespace canasta
