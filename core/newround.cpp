// New game and new round: the shared state every game resets before it deals.
#include <algorithm>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/icardai.h"
#include "core/moveslots.h"
#include "framework/qlxapp.h"

namespace {
// What a game type tells the new round; nothing for a type out of range.
const TMoveEntries& EntriesOf(int type) {
    static const TMoveEntries none;
    return type < kGameTypes ? MoveEntries(type) : none;
}

// The type of the variant the game plays now: the game's own type unless it plays a variant.
int VariantNow(int type, const TGameState& gs) {
    const TMoveEntries& entries = EntriesOf(type);
    return entries.VariantType ? entries.VariantType(gs) : type;
}
}  // namespace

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
    const TMoveEntries& moves = EntriesOf(gameType);
    if (const int variant = VariantNow(gameType, gs); variant != gameType)
        names.CopyEntry(variant, gameType);
    if (moves.CurrentNames)
        moves.CurrentNames(names);
    if (const TGameEntries& entries = CurrentGameEntries(); moves.PositionsDealerCards && sv.PositionDealerCards)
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
    if (EntriesOf(gameType).SixRowTableList) {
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
    if (const int variant = VariantNow(gameType, gs); variant != gameType)
        levelDialog = variant;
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
    return VariantNow(gameType, gs);
}

int TCG::PlayerNameDialogType() const {
    if (const int variant = VariantNow(gameType, gs); variant != gameType && EntriesOf(gameType).VariantOwnsPlayerName)
        return variant;
    return gs.optionsGameType;
}

void TCG::RefreshActionPanel(bool loadHelp) {
    const TControllerServices& sv = CtlServices();
    const TShellDialogIds& ids = ShellDialogIds();
    ctlui::SetVisible(ids.tableDialog, ids.tableHiddenByRefresh, false);
    if (loadHelp && sv.LoadInnerHelp) {
        const int named = EntriesOf(gameType).VariantOwnsHelp ? VariantNow(gameType, gs) : int(gameType);
        sv.LoadInnerHelp(GameNames().internal[named < kGameTypes ? named : 0] + "i");
    }
    static const int kOthers[2][4] = {{75, 75, 75, 75}, {0, 80, 160, 240}};
    int geo[2][4];
    std::copy(&kOthers[0][0], &kOthers[0][0] + 8, &geo[0][0]);
    if (const TMoveEntries& entries = EntriesOf(gameType); entries.FourAnswerGeometry)
        entries.FourAnswerGeometry(geo);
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
