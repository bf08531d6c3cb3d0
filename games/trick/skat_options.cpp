// Skat's options: read from the main options dialog and its three sub-dialogs ("Kontra", "Bock
// und Ramsch", "Um Geld spielen"), written back, reset to the standard rules and kept consistent;
// and the computer characters, seven numbers per seat read from data/oldsk/ch.txt.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "framework/qlxapp.h"
#include "games/trick/skat.h"
#include "games/trick/trick_kit_app.h"
#include "platform/encoding.h"
#include "platform/paths.h"

namespace {
// Element numbers of the main Skat dialog.
enum : int {
    // Rule set 1 is this element; refresh sets its partner, element 5, as eRuleSet + 1 for any
    // other rule set.
    eRuleSet = 4,
    // The three fixed limits are read as eLimit3 + i against a table of 3, 36 and 72, so 8, 9 and
    // 10 must stay consecutive and in that order.
    eLimit3 = 8,
    eLimit36 = 9,
    eLimit72 = 10,
    eOwnLimit = 11,
    // First of four consecutive dealer buttons, 14 to 17, standing for firstDealer 1, 2, 3 and 0.
    eDealer1 = 14,
    eOwnLimitEdit = 19,
    eOwnLimitLabel = 20,
    eRum = 21,
    eSpitze = 22,
    eGrand20 = 23,
    // Kontra, Bock/Ramsch and money are reached as eKontra + i and pair with the buttons
    // eOptionsButton1 + i and the sub-dialogs i + 1. A new element between them would break the
    // pairing.
    eKontra = 24,
    eBockRamsch = 25,
    eMoney = 26,
    eOptionsButton1 = 27,
    // First of four consecutive buttons, 31 to 34, for scoringMode 1 to 4.
    eScoring1 = 31,
    eIsko = 37,
};

void Log(const std::string& text) {
    SkatLog(text);
}

// The service is an optional callback; while none is set the game counts as local.
bool Network() {
    const TSkatServices& sv = SkatServices();
    return sv.NetworkGame && sv.NetworkGame();
}

// The service's folder comes first, then a non-empty one from the running application, then the
// current directory, so a path can be built even without an application.
std::string ProgramFolder() {
    const TSkatServices& sv = SkatServices();
    if (sv.ProgramFolder)
        return sv.ProgramFolder();
    if (const TQLXApplication* app = QLXApp(); app && !app->programFolder.empty())
        return app->programFolder;
    return plat::CurrentDirectory();
}

// A short-lived view of the application and Skat's dialog numbers, fetched anew by each function
// that needs it. Its accessors test the dialog and the element first, so a missing control reads
// as unchecked and setting it does nothing.
struct Dialogs {
    TQLXApplication* app = nullptr;
    int main = 0;
    int sub[4] = {};  // 1 Kontra, 2 Bock und Ramsch, 3 money
    bool Has(int d) const { return app && d > 0 && app->Dialog(d); }
    bool Checked(int d, int e) const { return Has(d) && e > 0 && app->Element(d, e) && app->GetChecked(d, e); }
    // The sub-dialogs' controls, by the names the shell gave them.
    int Named(int d, const char* name) const { return Has(d) ? GameDialogs(gtSkat).Control(name) : 0; }
    // Named gives 0 for a missing dialog, and Checked refuses element 0, so the two need no test
    // between them.
    bool CheckedNamed(int d, const char* name) const { return Checked(d, Named(d, name)); }
    void Set(int d, int e, bool on) const {
        if (Has(d) && e > 0 && app->Element(d, e))
            app->SetChecked(d, e, on);
    }
    void SetNamed(int d, const char* name, bool on) const { Set(d, Named(d, name), on); }
};

// Without an application the numbers are still filled in, but Has answers false for each of them.
Dialogs Find() {
    Dialogs r;
    r.app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtSkat);
    r.main = ids.optionsDialog;
    for (int i = 1; i <= 3; ++i)
        r.sub[i] = ids.subDialogs[i];
    return r;
}

// The index ties each control name to the field TriggerField returns for it; reordering one list
// without the other would swap options silently.
const char* const kTriggerNames[8] = {"bockPassedIn", "bockKontraLost", "bockGrandHandWon", "bockGrandHandLost",
                                      "bock6060",     "bockOver100",    "bockSchneider",    "bockMatchEnd"};
// The pointer leads into the o passed in and lives no longer than it. The index must be 0 to 7; it
// is not checked.
uint8_t* TriggerField(TSkatOptions& o, int i) {
    uint8_t* f[8] = {&o.trigPassedIn, &o.trigKontraLost, &o.trigGrandHandWon, &o.trigGrandHandLost,
                     &o.trig6060,     &o.trigOver100,    &o.trigSchneider,    &o.trigMatchEnd};
    return f[i];
}
const char* const kKontraNames[3] = {"kontra", "kontraRe", "kontraReSupHirsch"};
// Position i stands for moneyPerPoint i + 1.
const char* const kMoneyNames[4] = {"cents10th", "cents4th", "cents2nd", "cents1"};

// The typed own game limit: 1..200; an empty or unreadable field keeps the previous limit. The
// field shows the limit that counts.
void ReadOwnLimit(const Dialogs& D, TSkatOptions& o, int32_t previous) {
    const std::string text = D.app->GetElementText(D.main, eOwnLimitEdit);
    long v = 0;
    // The fallback is itself checked: a previous limit of 0 or 500 gives 36.
    int32_t limit = previous >= 1 && previous <= 200 ? previous : 36;
    // Typed "250" becomes 200 and "0" or "-5" becomes 1. Ten digits or more do not parse, so the
    // fallback stays.
    if (SkatParseInt(text, v, 9))
        limit = static_cast<int32_t>(std::clamp<long>(v, 1, 200));
    o.gameLimit = limit;
    o.ownLimit = 1;
    // The text is compared, not the number, so "007" is rewritten as "7" while a field that
    // already shows the limit is left alone.
    if (text != std::to_string(limit))
        D.app->SetElementText(D.main, eOwnLimitEdit, 0, std::to_string(limit));
}
}  // namespace

std::string SkatCharacterFile() {
    return ProgramFolder() + "/data/oldsk/ch.txt";
}

// Records end with a semicolon and each field with a comma. Records count from 1 and fields from
// 0: in "a,5,7,;b,1,2,;" record 2, field 1 is "1", found by skipping one semicolon and then one
// comma. On failure the result is empty, the reason is logged and false comes back.
bool readchfield(const std::string& file, int record, int field, std::string& result, const std::string& name) {
    result.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log("Skat: " + name + ": " + file + " cannot be read");
        return false;
    }
    // Clearing the result here keeps a half-read field from reaching the caller.
    auto fail = [&](const char* what) {
        Log("Skat: " + name + ": " + file + " " + what + " (record " + std::to_string(record) + ", field " +
            std::to_string(field) + ")");
        result.clear();
        return false;
    };
    char c = 0;
    for (int semis = 0; semis < record - 1;) {
        if (!in.get(c))
            return fail("ends before the record");
        if (c == ';')
            ++semis;
    }
    for (int commas = 0; commas < field;) {
        if (!in.get(c))
            return fail("ends before the field");
        // Stopping at the semicolon keeps a short record from borrowing fields of the next one.
        if (c == ';')
            return fail("has no such field in the record");
        if (c == ',')
            ++commas;
    }
    while (true) {
        if (!in.get(c))
            return fail("ends inside the field");
        if (c == ',')
            return true;
        // The last field of a record needs its comma too; "7;" fails where "7,;" is read.
        if (c == ';')
            return fail("has a field without its closing comma");
        result += c;
    }
}

// The level is the record number in the character file. The values are gathered locally and copied
// at the end, so a seat gets a whole character or seven zeros, never a mixture.
void SkatReadCharacter(int seat, int level) {
    TSeatSetup& setup = cg.gs.setup[seat];
    int32_t values[kSkatCharValues] = {};
    bool ok = true;
    const std::string file = SkatCharacterFile();
    // Numbering starts at 1, which passes over whatever stands before the record's first comma.
    // The first failure ends the loop through ok.
    for (int f = 1; f <= kSkatCharValues && ok; ++f) {
        std::string text;
        long v = 0;
        ok = readchfield(file, level, f, text, "character of seat " + std::to_string(seat));
        // Nine digits at most keep the number within int32_t for the cast below.
        if (ok && !SkatParseInt(text, v, 9)) {
            Log("Skat: character field \"" + text + "\" is no number");
            ok = false;
        }
        if (ok)
            values[f - 1] = static_cast<int32_t>(v);
    }
    if (!ok) {
        Log("Skat: seat " + std::to_string(seat) + " plays with the neutral character");
        std::fill(std::begin(values), std::end(values), 0);
    }
    for (int i = 0; i < kSkatCharValues; ++i)
        setup.values[i] = values[i];
}

// Fills the seats' levels and characters and, unless charactersOnly is set, the options from the
// dialogs. In a network game it returns before touching anything, so options set for the table are
// not overwritten by the local dialog.
void skatreadoptions(bool charactersOnly) {
    if (Network())
        return;
    const Dialogs D = Find();
    const TGameDialogIds& ids = GameDialogs(gtSkat);
    // Level 3 holds when the dialog or its list is missing; a list without a usable selection is
    // clamped into 1 to 3.
    int level = 3;
    if (D.Has(D.main) && ids.levelList > 0 && D.app->Element(D.main, ids.levelList))
        level = std::clamp(D.app->GetTopIndex(D.main, ids.levelList), 1, 3);
    for (int seat = 1; seat <= kSkatSeats; ++seat) {
        cg.gs.setup[seat].level = level;
        SkatReadCharacter(seat, level);
    }
    if (charactersOnly || !D.Has(D.main))
        return;
    TSkatOptions& o = SkatSt().options;
    // Kept before the loop below can overwrite gameLimit, because ReadOwnLimit falls back on it
    // when the typed text is unreadable.
    const int32_t previousLimit = o.gameLimit;
    o.ruleSet = D.Checked(D.main, eRuleSet) ? 1 : 0;
    // Cleared first; ReadOwnLimit sets it again when the own limit is chosen.
    o.ownLimit = 0;
    static const int kLimits[3] = {3, 36, 72};
    for (int i = 0; i < 3; ++i)
        if (D.Checked(D.main, eLimit3 + i))
            o.gameLimit = kLimits[i];
    if (D.Checked(D.main, eOwnLimit))
        ReadOwnLimit(D, o, previousLimit);
    // Button order, not seat order: the fourth button stands for 0. If none is checked, the old
    // dealer stays.
    static const int kDealers[4] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i)
        if (D.Checked(D.main, eDealer1 + i))
            o.firstDealer = kDealers[i];
    for (int i = 0; i < 4; ++i)
        if (D.Checked(D.main, eScoring1 + i))
            o.scoringMode = i + 1;
    o.rum = D.Checked(D.main, eRum);
    o.spitze = D.Checked(D.main, eSpitze);
    o.grand20 = D.Checked(D.main, eGrand20);
    // grandBase is derived from grand20, so the two must change together wherever either is set.
    o.grandBase = o.grand20 ? 20 : 24;
    o.kontra = D.Checked(D.main, eKontra);
    o.bockRamsch = D.Checked(D.main, eBockRamsch);
    o.money = D.Checked(D.main, eMoney);

    // A sub-dialog that does not exist leaves its options as they were instead of switching them
    // off.
    if (const int k = D.sub[1]; D.Has(k)) {
        for (int i = 0; i < 3; ++i)
            o.kontraLevels[i] = D.CheckedNamed(k, kKontraNames[i]);
        o.kontraAfterDeclaration = D.CheckedNamed(k, "kontraAfterDeclaration");
    }
    if (const int b = D.sub[2]; D.Has(b)) {
        for (int i = 0; i < 8; ++i)
            *TriggerField(o, i) = D.CheckedNamed(b, kTriggerNames[i]);
        // A list gives its position, held to 1 to 5; a missing list counts as 1.
        auto level = [&](const char* name) {
            const int l = D.Named(b, name);
            return l > 0 && D.app->Element(b, l) ? std::clamp(D.app->GetTopIndex(b, l), 1, 5) : 1;
        };
        o.bockLevel = level("bockRounds");
        o.ramschLevel = level("ramschRounds");
        o.jacksPushed = D.CheckedNamed(b, "jacksPushed");
        o.jungfrau = D.CheckedNamed(b, "jungfrau");
        o.grandHand = D.CheckedNamed(b, "grandHand");
        o.durchmarsch = D.CheckedNamed(b, "durchmarsch");
        o.skatToMostAugen = D.CheckedNamed(b, "skatToMostAugen");
        o.ramschNobodyBids = D.CheckedNamed(b, "ramschNobodyBids");
    }
    // With no box checked the previous moneyPerPoint remains.
    if (const int m = D.sub[3]; D.Has(m))
        for (int i = 0; i < 4; ++i)
            if (D.CheckedNamed(m, kMoneyNames[i]))
                o.moneyPerPoint = i + 1;
}

// Skat's options at a network table: the standard rules and scoring with the host's number of
// games, the dealer of the first game network seat 1; every addition off unless the host's choices
// switch it on.
void SkatApplyNetOptions(const std::function<int(int k)>& choice, const std::function<int(int k)>& number) {
    TSkatOptions& o = SkatSt().options;
    o.ruleSet = 1;
    o.scoringMode = 1;
    o.ownLimit = 1;
    // The host's number gets the same bounds as a typed limit: 0 becomes 1 and 500 becomes 200.
    o.gameLimit = std::clamp(number(3), 1, 200);
    o.firstDealer = 1;
    o.rum = o.spitze = o.grand20 = 0;
    o.grandBase = 24;
    o.kontra = o.kontraLevels[0] = o.kontraLevels[1] = o.kontraLevels[2] = o.kontraAfterDeclaration = 0;
    o.bockRamsch = 0;
    o.bockLevel = o.ramschLevel = 1;
    o.trigPassedIn = o.trigKontraLost = o.trigGrandHandWon = o.trigGrandHandLost = o.ramschNobodyBids = 0;
    o.trig6060 = o.trigOver100 = o.trigSchneider = o.trigMatchEnd = 0;
    o.jacksPushed = o.jungfrau = o.grandHand = o.durchmarsch = o.skatToMostAugen = o.money = 0;
    o.moneyPerPoint = 1;
    // "Mit Kontra", "Mit Kontra und Re", "Kont.,Re,Sup,Hirsch": each choice allows one level more.
    const int kontra = choice(4);
    // The tests build on one another: choice 3 passes this one and the next, giving the first two
    // levels but not the third. Choice 1 leaves Kontra off.
    if (kontra > 1)
        o.kontra = o.kontraLevels[0] = o.kontraAfterDeclaration = 1;
    if (kontra > 2)
        o.kontraLevels[1] = 1;
    if (kontra > 3)
        o.kontraLevels[2] = 1;
    o.ramschNobodyBids = choice(5) == 2 ? 1 : 0;
    // The Bock and Ramsch options name one trigger each (2 60:60, 3 a lost Kontra, 4 Grand Hand,
    // 5 a game over 100); a trigger set for one kind fires for the other only when its option
    // names the same one (the network check compares the choice).
    auto trigger = [&o](int chosen) {
        if (chosen == 2)
            o.trig6060 = 1;
        else if (chosen == 3)
            o.trigKontraLost = 1;
        else if (chosen == 4)
            o.trigGrandHandWon = o.trigGrandHandLost = 1;
        else if (chosen == 5)
            o.trigOver100 = 1;
    };
    // Choice 1 means no Bock. A higher one also raises the level to 2 and sets its trigger in the
    // fields shared with Ramsch: Bock 3 with Ramsch 5 leaves both trigKontraLost and trigOver100
    // on.
    if (const int bock = choice(6); bock > 1) {
        o.bockRamsch = 1;
        o.bockLevel = 2;
        trigger(bock);
    }
    if (const int ramsch = choice(7); ramsch > 1) {
        o.bockRamsch = 1;
        o.ramschLevel = 2;
        trigger(ramsch);
        // Choosing a Ramsch trigger brings these five variations with it; the host has no separate
        // choice for them here.
        o.jacksPushed = o.jungfrau = o.grandHand = o.durchmarsch = o.skatToMostAugen = 1;
    }
    // One choice covers the three additions, so at most one of them is on at a network table.
    switch (choice(8)) {
        case 2:
            o.rum = 1;
            break;
        case 3:
            o.spitze = 1;
            break;
        case 4:
            o.grand20 = 1;
            o.grandBase = 20;
            break;
        default:
            break;
    }
}

// Writes the options into the dialogs and then has OptionsDialogSetup read them back. Every
// control must therefore be set before that last call, or its old state would replace the option.
void skatoptionsrefresh() {
    const Dialogs D = Find();
    if (!D.Has(D.main))
        return;
    const TSkatOptions& o = SkatSt().options;
    D.Set(D.main, eRuleSet, o.ruleSet == 1);
    D.Set(D.main, eRuleSet + 1, o.ruleSet != 1);
    // A limit no button can show, such as 50, is shown as an own limit even when ownLimit is 0, so
    // one of the four buttons is on in every case.
    const bool own = o.ownLimit || (o.gameLimit != 3 && o.gameLimit != 36 && o.gameLimit != 72);
    D.Set(D.main, eLimit3, !own && o.gameLimit == 3);
    D.Set(D.main, eLimit36, !own && o.gameLimit == 36);
    D.Set(D.main, eLimit72, !own && o.gameLimit == 72);
    D.Set(D.main, eOwnLimit, own);
    // The text has to be in place before the read-back, which would otherwise take the old text as
    // the limit.
    if (own && D.app->Element(D.main, eOwnLimitEdit))
        D.app->SetElementText(D.main, eOwnLimitEdit, 0, std::to_string(o.gameLimit));
    static const int kDealers[4] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i)
        D.Set(D.main, eDealer1 + i, o.firstDealer == kDealers[i]);
    for (int i = 0; i < 4; ++i)
        D.Set(D.main, eScoring1 + i, o.scoringMode == i + 1);
    D.Set(D.main, eRum, o.rum);
    D.Set(D.main, eSpitze, o.spitze);
    D.Set(D.main, eGrand20, o.grand20);
    D.Set(D.main, eKontra, o.kontra);
    D.Set(D.main, eBockRamsch, o.bockRamsch);
    D.Set(D.main, eMoney, o.money);
    if (const int k = D.sub[1]; D.Has(k)) {
        for (int i = 0; i < 3; ++i)
            D.SetNamed(k, kKontraNames[i], o.kontraLevels[i]);
        D.SetNamed(k, "kontraAfterDeclaration", o.kontraAfterDeclaration);
        // The opposite button is set explicitly, so the pair shows exactly one choice.
        D.SetNamed(k, "kontraAfterFirstTrick", !o.kontraAfterDeclaration);
    }
    if (const int b = D.sub[2]; D.Has(b)) {
        // TriggerField needs a changeable object and o is const here; the copy is just read.
        TSkatOptions copy = o;
        for (int i = 0; i < 8; ++i)
            D.SetNamed(b, kTriggerNames[i], *TriggerField(copy, i));
        for (const bool bock : {true, false}) {
            const int l = D.Named(b, bock ? "bockRounds" : "ramschRounds");
            if (l > 0 && D.app->Element(b, l))
                D.app->SetTopIndex(b, l, bock ? o.bockLevel : o.ramschLevel);
        }
        D.SetNamed(b, "jacksPushed", o.jacksPushed);
        D.SetNamed(b, "jungfrau", o.jungfrau);
        D.SetNamed(b, "grandHand", o.grandHand);
        D.SetNamed(b, "durchmarsch", o.durchmarsch);
        D.SetNamed(b, "skatToMostAugen", o.skatToMostAugen);
        D.SetNamed(b, "skatToLastTrick", !o.skatToMostAugen);
        D.SetNamed(b, "ramschNobodyBids", o.ramschNobodyBids);
    }
    if (const int m = D.sub[3]; D.Has(m))
        for (int i = 0; i < 4; ++i)
            D.SetNamed(m, kMoneyNames[i], o.moneyPerPoint == i + 1);
    skat::OptionsDialogSetup();
}

// The dialog is read first, so game limit, dealer, rule set and the sub-dialogs' settings survive.
// Then the additions go off, the scoring returns to 1 and the dialog is redrawn from the result.
void skatoptionsdefault() {
    skatreadoptions(false);
    TSkatOptions& o = SkatSt().options;
    o.rum = o.spitze = o.grand20 = o.kontra = o.bockRamsch = 0;
    o.grandBase = 24;
    o.scoringMode = 1;
    skatoptionsrefresh();
}

// Accepts surrounding blanks, one sign and one to maxDigits digits; the sign does not count but
// leading zeros do. On failure value keeps what it held, so callers can preset a default.
bool SkatParseInt(const std::string& text, long& value, int maxDigits) {
    size_t i = 0, n = text.size();
    // The cast matters: isspace and isdigit are undefined for negative char values, which accented
    // letters can have.
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1])))
        --n;
    bool neg = false;
    if (i < n && (text[i] == '-' || text[i] == '+'))
        neg = text[i++] == '-';
    // Rejects empty text and a sign standing alone, and bounds the length before the sum can
    // overflow.
    if (i >= n || n - i > static_cast<size_t>(maxDigits))
        return false;
    long v = 0;
    for (; i < n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        v = v * 10 + (text[i] - '0');
    }
    value = neg ? -v : v;
    return true;
}

namespace skat {
// Reading comes first, because the standard-rules box and the enabled controls below follow from
// the fresh options.
void OptionsDialogSetup() {
    skatreadoptions(false);
    const Dialogs D = Find();
    if (!D.Has(D.main))
        return;
    const TSkatOptions& o = SkatSt().options;
    // This box is derived and never read back as an option. Money is left out of the test, so
    // playing for money does not clear it.
    D.Set(D.main, eIsko, !o.rum && !o.spitze && !o.grand20 && !o.kontra && !o.bockRamsch && o.scoringMode == 1);
    for (int i = 0; i < 3; ++i)
        if (D.app->Element(D.main, eOptionsButton1 + i))
            D.app->SetEnabled(D.main, eOptionsButton1 + i, D.Checked(D.main, eKontra + i));
    const TSkatServices& sv = SkatServices();
    // While a network game is being set up the own-limit field stays disabled even with its button
    // on.
    const bool own = D.Checked(D.main, eOwnLimit) && !(sv.NetworkSetup && sv.NetworkSetup());
    for (int e : {eOwnLimitEdit, eOwnLimitLabel})
        if (D.app->Element(D.main, e))
            D.app->SetEnabled(D.main, e, own);
}

// Clicking the standard-rules box resets instead of toggling: the setup call at the end checks it
// again, even if the click had cleared it.
void OptionsDialogEvent(int element) {
    const Dialogs D = Find();
    if (element == eIsko) {
        // The standard rules: every addition off, the standard scoring.
        skatoptionsdefault();
    } else if (element >= eOptionsButton1 && element < eOptionsButton1 + 3 && D.Has(D.main)) {
        // Each "Optionen" button opens its sub-dialog while its check box is on.
        const int i = element - eOptionsButton1;
        if (D.Checked(D.main, eKontra + i) && D.Has(D.sub[i + 1]))
            D.app->OpenDialog(D.sub[i + 1]);
        // Opening a sub-dialog changes no option yet, so the refresh is skipped.
        return;
    }
    OptionsDialogSetup();
}
}  // namespace skat
