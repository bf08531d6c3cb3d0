// The Zurizud options: reading the options page into the settings, the numbers of its list entries
// and value fields, and keeping the page's dependent controls consistent while it is changed.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "framework/qlxapp.h"
#include "games/canasta/canasta.h"
#include "platform/encoding.h"

namespace {
// Serves as both the upper bound and the fallback for the rounds limit, so a list entry without
// leading digits reads as 99999 rounds. The points limit uses 0 for its unlimited entry instead.
constexpr int32_t kNoLimit = 99999;

int Dialog() {
    return GameDialogs(gtCanasta).optionsDialog;
}

// The control of the options dialog the shell named so; 0 when there is none.
int Named(const char* name) {
    return GameDialogs(gtCanasta).Control(name);
}
// A control the dialog lacks counts as unchecked, so its setting becomes 0 rather than the factory
// value.
bool Checked(TQLXApplication& app, int d, const char* name) {
    const int e = Named(name);
    return e > 0 && app.GetChecked(d, e);
}
// An index outside lo..hi is replaced by the fallback, not moved to the nearest bound. A missing
// control yields 0 and takes the same path, because the callers pass a lo of 1.
int TopIndexOf(TQLXApplication& app, int d, int e, int lo, int hi, int fallback) {
    const int t = e > 0 ? app.GetTopIndex(d, e) : 0;
    return (t < lo || t > hi) ? fallback : t;
}
int32_t ValueOf(TQLXApplication& app, int d, const char* name, int32_t factory, int32_t hi) {
    const int e = Named(name);
    if (e <= 0)
        return factory;
    return CanastaReadLeadingNumber(app.GetElementValueText(d, e, false), factory, 0, hi);
}
int PlayersList() {
    return GameDialogs(gtCanasta).playerCountList;
}
}  // namespace

// The choices are numbered from 1, and an unexpected number mostly ends in the default branch.
// Choice 5 is a single selection, so at most one of the four special rules (2 to 5) is switched
// on.
void CanastaApplyNetOptions(const std::function<int(int k)>& choice, const std::function<int(int k)>&) {
    TCanastaSettings& z = cg.gs.can.settings;
    // The range check below lets only 1 to 7 index this table: choice 1 gives 2500, choice 7 gives
    // 15000, and anything else gives 5000.
    static const int kPoints[8] = {5000, 2500, 4000, 5000, 6000, 7500, 10000, 15000};
    const int points = choice(3);
    const int special = choice(5);
    z.firstDealer = 1;
    z.nextDealer = choice(7) + 1;
    z.roundsLimit = 99999;
    z.pointsLimit = points >= 1 && points <= 7 ? kPoints[points] : 5000;
    z.cardSets = choice(6) == 2 ? 3 : 2;
    z.teamPlay = choice(4) == 2 ? 1 : 0;
    z.negativeWithoutCanasta = special == 4 ? 1 : 0;
    z.wildCanastas = special == 2 ? 1 : 0;
    z.cardsDealt = 11;
    z.redThreesPositive = special == 3 ? 1 : 0;
    z.goingOutBonus = 100;
    z.concealedBonus = 200;
    z.mixedCanasta = 300;
    z.naturalCanasta = 500;
    z.wildCanasta = 1000;
    z.redThreeBonus = 100;
    z.fourRedThreesBonus = 800;
    z.jokerValue = 50;
    z.cardsDrawn = 1;
    z.startCards = 0;
    z.pileAlwaysFrozen = special == 5 ? 1 : 0;
}

// Reads digits from the very start of the text and stops at the first other character: "5000 x"
// gives 5000, while "-5" or " 5" has no leading digit and gives the fallback. Either result is
// clamped to lo..hi.
int32_t CanastaReadLeadingNumber(const std::string& text, int32_t fallback, int32_t lo, int32_t hi) {
    size_t i = 0;
    int64_t value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // Capping at 2^40 after each digit keeps the next multiplication within 64 bits however
        // long the text is. The cap still exceeds any 32-bit hi, so an oversized number ends up as
        // hi.
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t(1) << 40);
        ++i;
    }
    if (i == 0)
        return std::clamp<int32_t>(fallback, lo, hi);
    return static_cast<int32_t>(std::clamp<int64_t>(value, lo, hi));
}

namespace canasta {
// Returns false before touching any setting if the application or the dialog is missing. Otherwise
// the page is read into a copy, which is stored once the dependent values have been corrected.
bool ReadOptions() {
    TQLXApplication* app = QLXApp();
    const int d = Dialog();
    if (!app || d <= 0 || !app->Dialog(d))
        return false;
    TCanastaSettings s = cg.gs.can.settings;
    const TCanastaSettings factory;
    // Seats.
    const int players = PlayersList() > 0 ? app->GetTopIndex(d, PlayersList()) : 0;
    // List entry 1 stands for two seats. No list or no selection gives 0 + 1, which the clamp
    // raises to 2.
    const int seats = std::clamp(players + 1, 2, kMaxSeats);
    // Dealers, teams and meld rules.
    s.firstDealer = TopIndexOf(*app, d, Named("firstDealer"), 1, 7, factory.firstDealer);
    s.nextDealer = TopIndexOf(*app, d, Named("nextDealer"), 1, 7, factory.nextDealer);
    s.teamPlay = Checked(*app, d, "teamPlay") ? 1 : 0;
    s.negativeWithoutCanasta = Checked(*app, d, "negativeWithoutCanasta") ? 1 : 0;
    s.wildCanastas = Checked(*app, d, "wildCanastas") ? 1 : 0;
    // Match length.
    const int roundsList = GameDialogs(gtCanasta).roundsList;
    const int pointsList = GameDialogs(gtCanasta).pointsList;
    s.roundsLimit = CanastaReadLeadingNumber(app->GetCurrentItemText(d, roundsList), kNoLimit, 1, kNoLimit);
    const std::string points = app->GetCurrentItemText(d, pointsList);
    // The unlimited entry has no digits, so without this exact text match it would turn into the
    // factory limit.
    s.pointsLimit = points == "Keine Grenze" ? 0 : CanastaReadLeadingNumber(points, factory.pointsLimit, 0, kNoLimit);
    cg.ApplyLimitChoice(s.roundsLimit, s.pointsLimit, gtCanasta, roundsList);
    // Card sets.
    s.cardSets = TopIndexOf(*app, d, Named("cardSets"), 1, 3, factory.cardSets);
    // Card values and bonuses.
    s.jokerValue = ValueOf(*app, d, "jokerValue", factory.jokerValue, 999);
    s.goingOutBonus = ValueOf(*app, d, "goingOutBonus", factory.goingOutBonus, 9999);
    s.concealedBonus = ValueOf(*app, d, "concealedBonus", factory.concealedBonus, 9999);
    s.redThreeBonus = ValueOf(*app, d, "redThreeBonus", factory.redThreeBonus, 9999);
    s.fourRedThreesBonus = ValueOf(*app, d, "fourRedThreesBonus", factory.fourRedThreesBonus, 9999);
    s.mixedCanasta = ValueOf(*app, d, "mixedCanasta", factory.mixedCanasta, 9999);
    s.naturalCanasta = ValueOf(*app, d, "naturalCanasta", factory.naturalCanasta, 9999);
    s.wildCanasta = ValueOf(*app, d, "wildCanasta", factory.wildCanasta, 9999);
    // Drawing and start cards.
    s.redThreesPositive = Checked(*app, d, "redThreesPositive") ? 1 : 0;
    s.cardsDrawn = CanastaReadLeadingNumber(app->GetCurrentItemText(d, Named("cardsDrawn")), factory.cardsDrawn, 1, 2);
    const std::string start = app->GetCurrentItemText(d, Named("startCards"));
    s.startCards = CanastaReadLeadingNumber(start, 0, 0, 16);
    // Values from 1 to 7 are dropped to 0, leaving either 0 or 8 to 16.
    if (s.startCards != 0 && s.startCards < 8)
        s.startCards = 0;
    s.pileAlwaysFrozen = Checked(*app, d, "pileAlwaysFrozen") ? 1 : 0;
    if (s.teamPlay && seats != 4 && seats != 6)
        s.teamPlay = 0;

    // The two calls that follow take no arguments, so the settings and both seat counts must be in
    // the globals first. The deal count comes last, once the card sets have been fitted.
    cg.gs.can.settings = s;
    cg.seatCount = seats;
    SeatCount = seats;
    // A deck too small for the seats is never dealt from.
    CanastaFitCardSets();
    cg.gs.can.settings.cardsDealt = CanastaDealCount();
    return true;
}

// Parameter e is the control that changed. A change of the player list rechecks the dealer, card
// set and team controls, since all three depend on the seat count.
void OptionsDialogSetup(int e, bool backwards) {
    TQLXApplication* app = QLXApp();
    const int d = Dialog();
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    const int players = PlayersList();
    const int seats = (players > 0 ? app->GetTopIndex(d, players) : 3) + 1;
    const int m = seats + 1;
    const bool fromPlayers = players > 0 && e == players;
    const int dealer = Named("firstDealer");
    if (dealer > 0 && (e == dealer || fromPlayers)) {
        int t = app->GetTopIndex(d, dealer);
        // Steps past entries above seats + 1 in the direction of travel. With three seats, entry 5
        // goes back to 4, or forward through 6 and round to 1. Entry 1 always ends the loop.
        while (t > 1 && t > m) {
            t += backwards ? -1 : 1;
            if (t < 1 || t > 6)
                t = 1;
            app->SetTopIndex(d, dealer, t);
        }
    }
    const int sets = Named("cardSets");
    if (sets > 0 && (e == sets || fromPlayers)) {
        // Up to three seats force entry 2; with more seats only entry 1 is moved there, so entry 3
        // stays selectable.
        if (seats <= 3 || app->GetTopIndex(d, sets) == 1)
            app->SetTopIndex(d, sets, 2);
    }
    const int team = Named("teamPlay");
    if (team > 0 && (e == team || fromPlayers)) {
        if (seats == 4 || seats == 6) {
            const TCanastaServices& sv = CanastaServices();
            // An unset NetSetupActive callback counts as no net setup, which leaves the box
            // enabled.
            app->SetEnabled(d, team, !(sv.NetSetupActive && sv.NetSetupActive()));
        } else {
            app->SetEnabled(d, team, false);
            // Disabling alone would not be enough, because ReadOptions looks at the check mark and
            // not at the enabled state.
            app->SetChecked(d, team, false);
        }
    }
    // The wild canasta's value is fixed: its field is shown but not edited, its label stays lit.
    const int wildEdit = Named("wildCanasta");
    // Relies on the label's control number being directly below that of its field.
    const int wildLabel = wildEdit > 0 ? wildEdit - 1 : 0;
    if (wildEdit > 0)
        app->SetEnabled(d, wildEdit, false);
    if (wildLabel > 0)
        app->SetEnabled(d, wildLabel, true);
}
}  // namespace canasta
