// Zurizud's place in the controller: its game-type slot, its table hooks, the meld test the
// meld-group container asks and the container's connection to the card table.
#include "games/canasta/canasta.h"

#include "core/controller.h"
#include "core/k12.h"
#include "core/results.h"
#include "core/tutorial.h"
#include "games/canasta/canastaki.h"
#include "games/canasta/meldtable.h"

namespace canasta {
bool HandFaceUp(int seat) {
    return seat != 1 && cg.gs.phase != phDeal && cg.gs.phase != rpUpCard && cg.gs.step == rtResults;
}

void RegisterTableLooks() {
    TTableHooks& t = TableHooks(gtCanasta);
    t.PartnershipTable = true;
    t.MeldTable = true;
    t.FanOrderFollowsFace = true;
    t.SoftHandShade = true;
}

void Register() {
    TGameEntries& e = GameEntries(gtCanasta);
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.BuildDeck = [] { CanastaBuildDeck(); };
    e.FrameStep = [](TGameState& gs) { autoablauf(gs); };
    e.OnMove = [](int kind, int a, int b) { OnMove(kind, a, b); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult&) { return IsMatchOver(); };
    e.MatchInfoText = [](const TGameResult&) { return MatchInfoText(); };
    TTableHooks& t = TableHooks(gtCanasta);
    RegisterTableLooks();
    t.HandFaceUp = [](int seat) { return HandFaceUp(seat); };
    t.CardSelectable = [](const TCardSlot& slot) { return CardSelectable(slot); };
    t.MoveAllowed = [](TKarte card, int pile, int flag) { return MoveAllowed(card, pile, flag); };
    K12Hooks().ismeldung = [](const THand& cards) { return ismeldung(cards); };
    InstallMeldGroups();
    // The computer player, the flow's move search and the random move's hooks.
    e.AIMove = [] { canastaki::AIMove(); };
    CanastaServices().AIOnMove = [](int kind, int a, int b) { canastaki::OnMove(kind, a, b); };
    CanastaServices().MaxMoveForSeat = [](int seat, TKarte top, THand* melds, int maxMelds, int& count) {
        THand hand;
        CanastaSeatHand(seat, hand);
        CanastaMoveRecord plan;
        maxzug(seat, hand, top, plan, true);
        count = 0;
        for (int i = 1; i <= plan.count && count < maxMelds; ++i)
            handfrom64(plan.melds[i].cards, melds[count++]);
        return plan.total;
    };
    GameResultHooks(gtCanasta).PrepareTurn = [] { CanastaPrepareTurn(); };
    GameResultHooks(gtCanasta).AIMove = [] { canastaki::AIMove(); };
    // A lesson is played by two (its fixed hands and snapshots are laid for two seats), or by the
    // seats a section names, from its first frame on whatever the options say.
    TutorialGameRows(gtCanasta).FixOptions = [] {
        TutorialFixSeats(2);
        if (SeatCount != 4 && SeatCount != 6)
            cg.gs.can.settings.teamPlay = 0;
    };
    // What the shell and the network table read of the game: its figures and hooks.
    e.OptionsScoringPage = true;
    e.OptionsDurationShift = 25;
    e.OptionsPlayersHeight = 176;
    e.OptionsDurationHeight = 112;
    e.HandCardToggled = [] { CanastaUpdateSelection(); };
    e.LessonSkip3 = 1;
    e.LessonSkipLater = 1;
    e.CardScale = 0.7f;
    e.ShrinksCardsForMelds = true;
    e.OptionsChanged = [](int element, bool backwards) { OptionsDialogSetup(element, backwards); };
    e.OptionsOpened = [] { OptionsDialogSetup(0, false); };
    e.ScoringPreset = true;
    e.PicksAnyHandCard = true;
}
}  // namespace canasta
