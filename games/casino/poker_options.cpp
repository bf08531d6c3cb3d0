// Texas Hold'em's options dialog: the lists written in the chosen currency, the terms and the
// abbreviations, the money options locked while a match runs, and the values a new match reads.
#include <algorithm>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "framework/qlxapp.h"
#include "games/casino/casinodialog.h"
#include "games/casino/chipmoney.h"
#include "games/casino/poker.h"
#include "platform/encoding.h"

namespace poker {

namespace {

// The controls' names in the dialog.
const char* const kCredit = "credit";
const char* const kBlinds = "blinds";
const char* const kRise = "blindRise";
const char* const kCurrency = "currency";
const char* const kEnglish = "englishTerms";
const char* const kSpeed = "speedFolded";
const char* const kAbbreviations = "abbreviations";
// The abbreviation box's caption names the pair in the language of the terms.
const char* const kAbbreviationsDe = "Abkürzungen verwenden (z.B. \"Paar K\" statt \"Paar König\")";
const char* const kAbbreviationsEn = "Abkürzungen verwenden (z.B. \"Paar K\" statt \"Pair King\")";

const TGameDialogIds& Ids() {
    return GameDialogs(gtPoker);
}

int OptionsDialog() {
    TQLXApplication* app = QLXApp();
    const int d = GameDialogs(gtPoker).optionsDialog;
    return app && d > 0 && app->Dialog(d) ? d : 0;
}

int Element(const char* name) {
    return Ids().Control(name);
}

void ReloadChipPictures() {
    ChipCurrency().poker = PokerSt().currency;
    if (PokerShell().LoadChipPictures)
        PokerShell().LoadChipPictures();
}

// The money lists in the currency now chosen.
void WriteMoneyLists(int d) {
    TQLXApplication* app = QLXApp();
    if (const int l = Element(kCredit); l > 0)
        for (int k = 1; k <= 4; ++k)
            app->SetContainerString(FormatChipAmount(StartCreditOfEntry(k)), d, l, k);
    if (const int l = Element(kBlinds); l > 0)
        for (int k = 1; k <= 3; ++k) {
            const int32_t big = BigBlindOfEntry(k);
            app->SetContainerString(FormatChipAmount(big) + " (B), " + FormatChipAmount(big / 2) + " (S)", d, l, k);
        }
}

}  // namespace

TPokerShellServices& PokerShell() {
    static TPokerShellServices s;
    return s;
}

void OptionsDialogSetup(int) {
    const int d = OptionsDialog();
    if (d == 0)
        return;
    TQLXApplication* app = QLXApp();
    TPokerState& st = PokerSt();
    const int currency = casino::Entry(Ids(), d, kCurrency);
    if (currency >= 1 && currency <= 3)
        st.currency = currency;
    ReloadChipPictures();
    WriteMoneyLists(d);
    const int abbreviations = Element(kAbbreviations);
    if (abbreviations > 0)
        st.nameStyle = app->GetChecked(d, abbreviations) ? 2 : 3;
    const int speed = casino::Entry(Ids(), d, kSpeed);
    if (speed >= 1 && speed <= 3)
        st.speed = speed;
    const bool english = casino::Checked(Ids(), d, kEnglish);
    if (english == (st.germanTerms != 0)) {
        st.germanTerms = english ? 0 : 1;
        // A match on the table shows its labels and its open betting answers in the new terms.
        if (cg.gameType == gtPoker && (MenuButtonMode == 1 || MenuButtonMode == 2)) {
            PokerTableTexts();
            if (cg.gs.prompt.code == kPromptBet && cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1) {
                cg.BuildPrompt(kPromptBet);
                cg.ShowActionPanel(false, false);
            }
        }
    }
    if (abbreviations > 0)
        app->SetElementText(d, abbreviations, 0, plat::W1252(st.germanTerms ? kAbbreviationsDe : kAbbreviationsEn));
    // The money of a match is fixed once it runs: credit, blinds, their rise and the currency, from
    // the credit's label to the currency list's last part, just before the terms' box.
    const int first = Element(kCredit) - 1, last = Element(kEnglish) - 1;
    for (int e = first; first > 0 && e <= last; ++e)
        app->SetEnabled(d, e, MenuButtonMode == 0);
}

void PokerOptionsToDialog() {
    const int d = OptionsDialog();
    if (d == 0)
        return;
    TQLXApplication* app = QLXApp();
    const TPokerState& st = PokerSt();
    if (const int e = Element(kAbbreviations); e > 0)
        app->SetChecked(d, e, st.nameStyle == 2);
    casino::SetEntry(Ids(), d, kSpeed, std::clamp<int>(st.speed, 1, 3));
    if (const int e = Element(kEnglish); e > 0)
        app->SetChecked(d, e, st.germanTerms == 0);
    casino::SetEntry(Ids(), d, kCurrency, std::clamp<int>(st.currency, 1, 3));
    casino::SetEntry(Ids(), d, kCredit, StartCreditEntry(st.t.startCredit));
    casino::SetEntry(Ids(), d, kBlinds, BigBlindEntry(st.t.startBigBlind));
    casino::SetEntry(Ids(), d, kRise, BlindIntervalEntry(st.t.blindInterval));
}

void PokerOptionsFromDialog() {
    const int d = OptionsDialog();
    if (d == 0)
        return;
    TQLXApplication* app = QLXApp();
    TPokerState& st = PokerSt();
    if (const int list = GameDialogs(gtPoker).playerCountList; list > 0) {
        // Entry 1 is "2 Spieler": the seat count is the shown entry + 1.
        const int n = std::clamp(app->GetTopIndex(d, list) + 1, 2, kMaxSeats);
        SeatCount = n;
        cg.seatCount = n;
    }
    const int currency = casino::Entry(Ids(), d, kCurrency);
    if (currency >= 1 && currency <= 3)
        st.currency = currency;
    ReloadChipPictures();
    if (const int e = casino::Entry(Ids(), d, kCredit); e > 0)
        st.t.startCredit = StartCreditOfEntry(e);
    if (const int e = casino::Entry(Ids(), d, kBlinds); e > 0)
        st.t.startBigBlind = BigBlindOfEntry(e);
    if (const int e = casino::Entry(Ids(), d, kRise); e > 0)
        st.t.blindInterval = BlindIntervalOfEntry(e);
    if (const int e = Element(kAbbreviations); e > 0)
        st.nameStyle = app->GetChecked(d, e) ? 2 : 3;
    if (const int e = casino::Entry(Ids(), d, kSpeed); e >= 1 && e <= 3)
        st.speed = e;
    st.germanTerms = casino::Checked(Ids(), d, kEnglish) ? 0 : 1;
}

}  // namespace poker
