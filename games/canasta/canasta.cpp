// Zurizud's place in the controller: its game-type slot, its table hooks, the meld test the
// meld-group container asks and the container's connection to the card table.
#include "games/canasta/canasta.h"

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/k12.h"
#include "core/moveslots.h"
#include "core/outsidehooks.h"
#include "core/results.h"
#include "core/tutorial.h"
#include "games/canasta/canastaki.h"
#include "games/canasta/meldtable.h"
#include "framework/qlxapp.h"
#include "platform/encoding.h"
#include "table/glu.h"

namespace {
// Anchors: x, y, z (larger: nearer the player) and three angles.
enum : int { aX = 0, aY = 1, aZ = 2, aFirst = 3, aSecond = 4, aThird = 5 };

// Seen from above, the other seats sit along the far edge and the two ends of the table; a lesson's
// table brings the stock, the middle and the discard pile nearer and the player's hand lower.
void LayoutFinish() {
    const bool wide = IsWideAspect();
    if (IsTopView() && SeatCount > 1) {
        for (int seat = 2; seat <= SeatCount; ++seat) {
            float* a = spi(seat).anker;
            const int slot = SeatScreenSlot(seat);
            const float def[6] = {0, 155, 0, 35, 185, 0};
            std::copy(def, def + 6, a);
            if (slot >= 3 && slot <= 5) {
                a[aX] = static_cast<float>(slot * 560 - 1585);
                a[aY] = 200;
                a[aZ] = -1130;
                if (slot == 3)
                    a[aSecond] += 10;
                if (slot == 4)
                    a[aZ] -= 10;
                if (slot == 5) {
                    a[aZ] += 55;
                    a[aSecond] -= 10;
                }
            } else if (slot == 2) {
                const float near[6] = {-135, 125, -650, 20, 285, -10};
                std::copy(near, near + 6, a);
                if (wide)
                    a[aX] -= 110;
            } else if (slot == 6) {
                a[aX] = 1300;
                a[aZ] = -450;
                a[aFirst] = 20;
                a[aSecond] = 87;
                a[aThird] = -10;
                if (wide)
                    a[aX] += 110;
            }
        }
    }
    if (!cg.gs.tutorial)
        return;
    for (int n = 11; n <= 13; ++n) {
        float* a = spi(n).anker;
        a[aZ] = a[aZ] * 1.4f - 150;
        a[aX] += 60;
    }
    spi(1).anker[aY] -= 47;
    spi(1).anker[aFirst] += 20;
    spi(2).anker[aZ] += 550;
}

// The table: the meld groups leave a margin the discard pile keeps clear of, the stock lies beside
// it and shows its count, the groups show their owner and their mirror image from the side; the
// long hands spread wider, and the other seats' fans lie flat as seen from the side in every view.
void FillTableLayout(TTableHooks& t) {
    t.Layout.DiscardInset = 4;
    t.Layout.SeatArc = {true, 0.9f, -0.08f, 0.06f, 1, 0, false, 0.91f, 16.65f};
    t.Layout.StockBesideDiscard = true;
    t.Layout.StockTouch = [](TSpieler& stock) {
        stock.anker[aX] -= 8;
        stock.anker[aZ] += 10;
        for (int i = 1; i <= kPileSlots; ++i) {
            TCardSlot& s = stock.slot(i);
            s.rot[2] = 28;
            if (cg.gs.table.canastaDecks == 3)
                s.pos[2] = 1.45f * static_cast<float>(i);
        }
    };
    // In a 4:3 window the pile's far edge lay on the first of the near meld rows: it lies a little
    // nearer the player, below that row's groups.
    t.Layout.NarrowSideDiscardNearer = 40;
    // Twos lie crosswise so that a frozen pile shows at a glance.
    t.Layout.TwosCrosswise = true;
    t.Layout.StockCountLabel = true;
    t.Layout.MeldOwnerLabels = true;
    t.Layout.SideMeldReflection = true;
    t.Layout.AnchorNudges = {{1, 0, 48, 0}};
    t.Layout.RoundTableScale = 1.05f;
    t.Layout.WideSeatSpread = 1.15;
    t.Layout.LongHandFan = true;
    t.Layout.FlatFan = true;
    t.Layout.SideFanEveryView = true;
    t.Layout.LayoutFinish = [] { LayoutFinish(); };
    t.Layout.SeatPlateTouch = [](int, float anchor[6]) {
        anchor[aX] += 80;
        if (cg.gs.tutorial)
            anchor[aZ] += 550;
    };
}
}  // namespace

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
    // Its cards are drawn smaller, and smaller still as the melds grow.
    TGameEntries& e = GameEntries(gtCanasta);
    e.CardScale = 0.7f;
    e.ShrinksCardsForMelds = true;
    // What the shell's hints, pictures and pointer read of the table: the opponents' closed hands
    // may lie under a hint, no chips, and the hand's selection follows the meld area under the pointer.
    e.HintOtherHandsAside = true;
    e.NoChipPictures = true;
    e.MeldAreaHovered = [] {
        if (cg.gs.akspieler == 1 && !cg.gs.can.flow.autoLay)
            CanastaCollectSelected(cg.gs.canSelhand);
    };
}

void DealMeldTestHand(bool fivesOnDiscard) {
    const TKarte hand[11] = {{14, 1, 0}, {14, 2, 0}, {8, 1, 0}, {8, 2, 0}, {8, 3, 0}, {6, 1, 0},
                             {6, 2, 0},  {6, 3, 0},  {9, 1, 0}, {9, 4, 0}, {1, 4, 0}};
    TSpieler& own = TablePile(cg.LocalHumanSeat());
    for (int i = 1; i <= 11; ++i) {
        const uint16_t hi = i <= own.anzahl ? own.slot(i).karte.hi : 0;
        own.slot(i).karte = hand[i - 1];
        own.slot(i).karte.hi = hi;
    }
    own.anzahl = 11;
    handsyncfromcards(own);
    CardTargetPos(own, false, 11);
    if (fivesOnDiscard) {
        TSpieler& discard = TablePile(13);
        if (discard.anzahl >= 2) {
            discard.slot(discard.anzahl - 1).karte.rank = 5;
            discard.slot(discard.anzahl - 1).karte.suit = 3;
            discard.slot(discard.anzahl).karte.rank = 5;
            discard.slot(discard.anzahl).karte.suit = 4;
            handsyncfromcards(discard);
        }
    }
}

void Register() {
    TGameEntries& e = GameEntries(gtCanasta);
    // Zurizud's hints and help keep their card names whatever the card pictures.
    e.KeepsCardNames = true;
    // How the core's helpers treat the game.
    e.Core.CanastaMelds = true;
    e.Core.OneCommentPerTurn = true;
    // Where the answer panel stands and how it lays the answers out.
    // Right of the discard pile, above the hand of up to twenty cards and the own name.
    e.Panel.BaseOffset = 135;
    e.Panel.OffsetFromTable = true;
    e.Panel.Top = 372;
    e.Panel.MeldGame = true;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtCanasta);
        rh.Figures.RoundMessageLayout = -77;
        rh.Figures.WinsByTotal = [] { return true; };
    }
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
    TFlightHooks& flights = FlightHooks(gtCanasta);
    TMoveEntries& moves = MoveEntries(gtCanasta);
    // The flights, the moves and the random move: answer "R"'s timer covers the whole turn and its
    // time-out plays on; a move that lays the selection carries it to the other machines; wild
    // cards are laid first; some flights into seat 1's hand are slower.
    moves.WholeTurnTimerCode = 'R';
    moves.SendsSelectionWithLay = true;
    moves.AlwaysAnswers = true;
    moves.NetTakeFromStock = true;
    flights.LaysSelection = true;
    flights.LaysWildFirst = true;
    // A lifted card of a long hand wobbles less.
    flights.LiftWobble = [](int count) { return count >= 30 ? 0.6 : 1.0; };
    // The hand's flights take the long way, the middle's high arc is low off the stock and its
    // cards rise sideways in the side view; the meld container tracks the middle's cards.
    flights.HandFlightsLong = true;
    flights.LowArcOffStock = true;
    flights.SideViewMiddle = true;
    flights.MeldCardsTracked = [] { return true; };
    flights.FlightTempoFactor = [](int from, int to) {
        const bool slow =
            (from == 1 || from == 11 || from == 13) && to == -1 && cg.gs.phase != 1 && cg.gs.table.subState == 1;
        return slow ? 0.7f : 1.0f;
    };
    t.HandFaceUp = [](int seat) { return HandFaceUp(seat); };
    t.CardSelectable = [](const TCardSlot& slot) { return CardSelectable(slot); };
    t.MoveAllowed = [](TKarte card, int pile, int flag) { return MoveAllowed(card, pile, flag); };
    FillTableLayout(t);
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
    // Clearing the slots takes back the meld groups' hooks and the computer player's services; the
    // shell's services stay.
    SetOutsideHooksReset(gtCanasta, [] {
        MeldContainer() = TMeldContainerHooks();
        CanastaServices().AIOnMove = nullptr;
        CanastaServices().MaxMoveForSeat = nullptr;
    });
    GameResultHooks(gtCanasta).PrepareTurn = [] { CanastaPrepareTurn(); };
    GameResultHooks(gtCanasta).AIMove = [] { canastaki::AIMove(); };
    // How the lesson engine shows its lessons: seat 2 is Lena; the fixed hand lies higher and nearer;
    // a scripted selection is the meld selection.
    {
        TTutorialGameRows& rows = TutorialGameRows(gtCanasta);
        rows.Figures.seatNames = {{2, "Lena", 2}};
        rows.Figures.handY = 180;
        rows.Figures.handZ = -300;
        rows.SelectCards = [](const THand& cards) { cg.gs.canSelhand = cards; };
    }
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
    e.OptionsChanged = [](int element, bool backwards) { OptionsDialogSetup(element, backwards); };
    e.OptionsOpened = [] { OptionsDialogSetup(0, false); };
    e.ScoringPreset = true;
    e.PicksAnyHandCard = true;
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    e.DebugInfoText = [] {
        const TCanastaState& c = cg.gs.can;
        return std::to_string(cg.gs.roundCounter) + "\r\ncg.gs.getBlender.res_i: " + std::to_string(c.planPoints) +
               "\r\ncg.gs.getBlender.res_ii: " + std::to_string(c.frozenPilePoints) + "\r\n";
    };
    e.InfoCheat = [](bool) { DealMeldTestHand(true); };
    // While the options dialog is open, playing in pairs is offered only to four or six seats.
    e.MenuOptionsFrame = [] {
        TQLXApplication* app = QLXApp();
        const int zd = GameDialogs(gtCanasta).optionsDialog;
        const int players = GameDialogs(gtCanasta).playerCountList;
        if (!app || zd <= 0 || app->dlg.active != zd || players <= 0)
            return;
        const int count = app->GetTopIndex(zd, players) + 1;
        const int team = GameDialogs(gtCanasta).Control("teamPlay");
        if (team > 0) {
            const bool pairs = count == 4 || count == 6;
            if (app->GetEnabled(zd, team) != pairs)
                app->SetEnabled(zd, team, pairs);
            if (!pairs && app->GetChecked(zd, team))
                app->SetChecked(zd, team, false);
        }
    };
    e.NetOwnDeck = true;
    e.ApplyNetOptions = &CanastaApplyNetOptions;
    // Two jokers per set: one black of each of the first two suits.
    e.NetDeckHolds = [](const TKarte& card) {
        return card.rank <= 13 || (card.rank == rkJoker && card.suit <= suSpades);
    };
    e.NetStandingsWait = true;
    e.LeftSeatMark = 555;
}
}  // namespace canasta
