// New game and new round: the shared state every game resets before it deals.
#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/icardai.h"
#include "framework/qlxapp.h"

void TCG::NewGame() {
    const TControllerServices& sv = CtlServices();
    RefreshActionPanel(true);
    if (sv.SetupTableLayout) sv.SetupTableLayout(false);
    const TTableHooks& hooks = TableHooks(gameType);
    for (int seat = 1; seat <= SeatCount && seat <= kMaxSeats; ++seat)
        if (hooks.HandFaceUp && hooks.HandFaceUp(seat) && sv.PlaceSeatAnchor) sv.PlaceSeatAnchor(seat);
    if (sv.SetKSize) sv.SetKSize();

    // A loaded game brings its variant back without passing through SelectGame.
    TGameNameTables& names = GameNames();
    if (gameType == gtSchnapsen && gs.sixtySixFlag)
        names.CopyEntry(gtSechsundsechzig, gtSchnapsen);
    else if (gameType == gtBlackjack && gs.seventeenFourFlag)
        names.CopyEntry(gtSiebzehnUndVier, gtBlackjack);
    else if (gameType == gtRomme && gs.ginFlag)
        names.CopyEntry(gtGinRummy, gtRomme);
    if (gameType == gtPoker) {
        if (gs.splitLimitFlag) {
            names.display[gtPoker] = "Split Limit Poker";
            names.internal[gtPoker] = "slpoker";
            names.code[gtPoker] = "slp";
        } else if (gs.potLimitFlag) {
            names.display[gtPoker] = "Pot Limit Poker";
            names.internal[gtPoker] = "plpoker";
            names.code[gtPoker] = "plp";
        } else {
            names.display[gtPoker] = "No Limit Poker";
            names.internal[gtPoker] = "nlpoker";
            names.code[gtPoker] = "nlp";
        }
    }
    if (const TGameEntries& entries = CurrentGameEntries(); gameType == gtBlackjack && sv.PositionDealerCards)
        sv.PositionDealerCards(entries.DealerCardFaceUp && entries.DealerCardFaceUp() ? 3 : 2);
    if (gs.tutorial) ctlui::HideDialog(ShellDialogIds().actionPanel);
    gs.removal.flag = 0;
}

void TCG::NewRound() {
    const TControllerServices& sv = CtlServices();
    const TShellDialogIds& ids = ShellDialogIds();
    gs.identityValue = 0;
    gs.removal.flag = 0;
    gs.dealMode = sv.DealMode ? sv.DealMode() : 0;

    for (int n = 1; n <= 8; ++n)
        for (int k = 1; k <= n; ++k) ctlui::SetEnabled(ids.actionPanel, ids.answerButtons[n][k], true);
    RefreshActionPanel(true);

    gs.cardScale = (sv.CardSizeChoice && sv.CardSizeChoice() == 1) ? 0.8f : 1.0f;
    gs.meldGroupsInUse = 0;
    for (int seat = 1; seat <= SeatCount && seat <= kMaxSeats; ++seat) {
        for (int h = 1; h <= 3; ++h) handclear(gs.roundHands[seat][h]);
        gs.roundCounters[seat][1] = 0;
        gs.roundCounters[seat][2] = 0;
    }
    gs.prompt.takeExpected = 0;
    gs.prompt.code = 0;

    const int td = ids.tableDialog;
    ctlui::HideAllElements(td);
    ctlui::ShowDialog(td);
    ctlui::SetVisible(td, ids.tableBase, true);
    SeatCount = seatCount;
    if (gameType == gtPoker) {
        for (int i = 1; i <= 6; ++i) {
            ctlui::SetVisible(td, ids.tableList[i], true);
            ctlui::SetVisible(td, ids.tableList[i + 8], false);
            ctlui::SetVisible(td, ids.tableList[i + 14], false);
        }
    } else {
        for (int i = 1; i <= 54; ++i) ctlui::SetVisible(td, ids.tableList[i], true);
    }
    // The card drawing finds a hand position's element here: a card whose element is hidden is
    // drawn dimmed where the hide option asks for it.
    for (int i = 1; i <= 54; ++i) gs.table.elementIds[i] = ids.tableList[i];
    for (int seat = 1; seat <= SeatCount && seat <= kMaxSeats; ++seat) {
        ctlui::SetVisible(td, ids.seatList[seat], false);
        TablePile(seat).anzahl = 0;
    }
    for (int p = 1; p <= kPileRecords; ++p) TablePile(p).nummer = p;
    if (sv.SetupTableLayout) sv.SetupTableLayout(true);
    if (sv.ClearTableMarks) sv.ClearTableMarks();

    // The local player's name and every seat's level come from the options of the game played;
    // the variants have options dialogs of their own.
    int levelDialog = gs.optionsGameType;
    if (gameType == gtBlackjack && gs.seventeenFourFlag)
        levelDialog = gtSiebzehnUndVier;
    else if (gameType == gtSchnapsen && gs.sixtySixFlag)
        levelDialog = gtSechsundsechzig;
    else if (gameType == gtRomme && gs.ginFlag)
        levelDialog = gtGinRummy;
    SetVoice(1, voices[1]);
    for (int seat = 1; seat <= SeatCount && seat <= kMaxSeats; ++seat)
        gs.setup[seat].level = sv.OptionsLevelEntry ? sv.OptionsLevelEntry(levelDialog) : 3;
    gs.setup[1].level = 3;

    if (sv.SetKSize) sv.SetKSize();
    gs.stepCounter = 0;
    gs.movesThisHand = 0;
    if (sv.LoadEnv) sv.LoadEnv(false);
    // Read after the environment is loaded: loading puts the player word into a name field left
    // empty, and a name read before that would leave the first game's seat nameless.
    if (sv.OptionsPlayerName) gs.identities[1].name = sv.OptionsPlayerName(PlayerNameDialogType()).substr(0, 255);
    CreateCardAIs();
    if (gs.tutorial && sv.TutorialFixOptions) sv.TutorialFixOptions();
}

int TCG::ChosenGameType() const {
    if (gs.optionsGameType != gameType && PlayedAsType(gs.optionsGameType) == gameType) return gs.optionsGameType;
    if (gameType == gtRomme && gs.ginFlag) return gtGinRummy;
    if (gameType == gtSchnapsen && gs.sixtySixFlag) return gtSechsundsechzig;
    if (gameType == gtBlackjack && gs.seventeenFourFlag) return gtSiebzehnUndVier;
    return gameType;
}

int TCG::PlayerNameDialogType() const {
    if (gameType == gtRomme && gs.ginFlag) return gtGinRummy;
    if (gameType == gtSchnapsen && gs.sixtySixFlag) return gtSechsundsechzig;
    return gs.optionsGameType;
}

void TCG::RefreshActionPanel(bool loadHelp) {
    const TControllerServices& sv = CtlServices();
    const TShellDialogIds& ids = ShellDialogIds();
    ctlui::SetVisible(ids.tableDialog, ids.tableHiddenByRefresh, false);
    if (loadHelp && sv.LoadInnerHelp) {
        const int named = (gameType == gtRomme && gs.ginFlag) ? int(gtGinRummy) : int(gameType);
        sv.LoadInnerHelp(GameNames().internal[named < kGameTypes ? named : 0] + "i");
    }
    static const int kPokerGerman[2][4] = {{80, 140, 130, 100}, {20, 110, 260, 438}};
    static const int kPoker[2][4] = {{80, 110, 110, 80}, {20, 110, 230, 390}};
    static const int kSchafkopf[2][4] = {{105, 105, 105, 105}, {-80, 30, 140, 250}};
    static const int kOthers[2][4] = {{75, 75, 75, 75}, {0, 80, 160, 240}};
    const int(*geo)[4] = kOthers;
    if (gameType == gtPoker)
        geo = (CurrentGameEntries().GermanTerms && CurrentGameEntries().GermanTerms()) ? kPokerGerman : kPoker;
    else if (gameType == gtSchafkopf)
        geo = kSchafkopf;
    if (TQLXApplication* app = QLXApp())
        for (int k = 1; k <= 4; ++k) {
            const int el = ids.answerButtons[4][k];
            if (ids.actionPanel <= 0 || el <= 0) continue;
            if (TQLXElement* e = app->Element(ids.actionPanel, el)) {
                e->width = geo[0][k - 1];
                e->x = static_cast<int16_t>(geo[1][k - 1]);
            }
        }
    UpdateHelpButton();
    if (gs.tutorial && sv.TutorialFixOptions) sv.TutorialFixOptions();
}

void TCG::UpdateHelpButton() {
    const TControllerServices& sv = CtlServices();
    const TShellDialogIds& ids = ShellDialogIds();
    if (gs.akspieler == 1 && !gs.tutorial && sv.HasInnerHelpChapter && sv.HasInnerHelpChapter(gs.prompt.code)) {
        if (sv.AutoHelp && sv.AutoHelp()) {
            if (sv.ShowInnerHelp) sv.ShowInnerHelp();
        } else {
            ctlui::HideDialog(ids.helpPanel);
            ctlui::SetVisible(ids.buttonBar, ids.helpButton, true);
        }
        return;
    }
    ctlui::SetText(ids.helpPanel, ids.helpText, "");
    ctlui::HideDialogNow(ids.helpPanel);
    ctlui::SetVisible(ids.buttonBar, ids.helpButton, false);
}
