// Selecting and starting a game, the per-frame turn driver and the end of card flights.
#include <cmath>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/savegame.h"
#include "core/deck.h"
#include "core/icardai.h"
#include "core/randommove.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"

void ControllerLog(const std::string& text) {
    if (TQLXApplication* app = QLXApp()) {
        try {
            app->WriteProtocol(text);
        } catch (...) {
        }
    }
}

void ControllerTrace(const std::string& text) {
    TQLXApplication* app = QLXApp();
    if (app && app->input.developerMode)
        ControllerLog(text);
}

bool TCG::IsNetGame() const {
    const TNetGameHooks& net = CtlServices().net;
    return net.IsNetGameActive && net.IsNetGameActive();
}

// Seats 2 and up of a new match get opponents whose first names do not clash with the seats
// before them and whose voices, where the draws allow, differ from theirs.
void TCG::DrawOpponentIdentity(int seat) {
    std::string dealer;
    const TGameEntries& entries = CurrentGameEntries();
    const bool isDealer = entries.DealerSeat && entries.DealerSeat() == seat;
    if (isDealer) dealer = ctlui::Fragment("f_blackjack_dealer");
    DrawSeatIdentity(gs.identities.v, seat, isDealer ? &dealer : nullptr);
}

void TCG::TakeSeatNames() {
    const TControllerServices& sv = CtlServices();
    for (int i = 1; i <= SeatCount && i <= kMaxSeats; ++i) {
        seatNames[i] = gs.identities[i].name.substr(0, 100);
        SetVoice(i, gs.identities[i].voice);
    }
    if (gs.tutorial && sv.TutorialSetPlayerNames) sv.TutorialSetPlayerNames();
    for (int i = 1; i <= SeatCount && i <= kMaxSeats; ++i) SetVoice(i, voices[i]);
}

void TCG::SelectGame(int type, int keepMatch, bool keepCanasta) {
    TControllerServices& sv = CtlServices();
    TGameNameTables& names = GameNames();
    // The menu's variants are played by their base game with a flag; the flags are cleared by
    // the shell before another game is chosen.
    if (type == gtSechsundsechzig) {
        names.CopyEntry(gtSechsundsechzig, gtSchnapsen);
        gs.sixtySixFlag = 1;
    } else if (type == gtSiebzehnUndVier) {
        names.CopyEntry(gtSiebzehnUndVier, gtBlackjack);
        gs.seventeenFourFlag = 1;
    } else if (type == gtGinRummy) {
        names.CopyEntry(gtGinRummy, gtRomme);
        gs.ginFlag = 1;
    }
    type = PlayedAsType(type);
    if (type < 0 || type >= kGameTypes) throw ERangeError();

    const bool net = IsNetGame();
    if (!net) {
        seatCount = SeatCount;
        gameType = static_cast<uint8_t>(type);
        gs.optionsGameType = static_cast<uint8_t>(type);
        SetSeatKind(1, skLocal);
        for (int i = 2; i <= 8; ++i) SetSeatKind(i, skComputer);
    }
    ResetTableIcons();
    if (keepMatch == 0) CardAIMatchStarts();

    const TGameEntries& entries = GameEntries(gameType);
    if (entries.NewGame && !(gameType == gtCanasta && keepCanasta)) entries.NewGame(keepMatch == 0);

    if (keepMatch == 0) {
        gs.roundCounter = 0;
        int start = 0;
        if (gameType == gtPoker)
            start = 150;
        else if (entries.MatchStartTotal)
            start = entries.MatchStartTotal();
        for (int i = 1; i <= kMaxSeats; ++i) gs.totals[i] = start;
    }

    gs.promptState = psIdle;
    gs.bubbleShowing = 0;
    gs.removal.flag = 0;
    gs.phase = 0;
    gs.stepCounter = 0;
    if (sv.ClearChips) sv.ClearChips();
    for (int i = 1; i <= 10; ++i) gs.bubbles[i].state = 0;

    const int voiceEntry = sv.OptionsVoiceEntry ? sv.OptionsVoiceEntry(gs.optionsGameType) : 1;
    const int localVoice = voiceEntry == 1 ? 2 : 5;
    gs.identities[1].voice = static_cast<uint8_t>(localVoice);
    SetVoice(1, localVoice);
    if (sv.SeedFromClock)
        sv.SeedFromClock();
    else
        Randomize();

    if (!net) {
        if (keepMatch == 0)
            for (int i = 2; i <= SeatCount && i <= kMaxSeats; ++i) DrawOpponentIdentity(i);
        TakeSeatNames();
        if (sv.ReadKeptSetting) gs.keptSetting = sv.ReadKeptSetting();
    }
}

void TCG::StartGame() {
    const TControllerServices& sv = CtlServices();
    ResetTableIcons();
    const TGameEntries& entries = GameEntries(gameType);
    if (entries.Prepare) entries.Prepare(false);
    TakeSeatNames();
    ShowStandings(false);
    if (sv.WriteKeptSetting) sv.WriteKeptSetting(gs.keptSetting);
    if (gameType == gtHearts && entries.Prepare) entries.Prepare(true);
    ResumeLoadedRandomState();
}

void TCG::CopyTableToRecords() {
    for (int p = 1; p <= kPileRecords; ++p) {
        TSpieler& pile = TablePile(p);
        CopyPileToRecord(piles[p], pile);
        handsyncfromcards(pile);
    }
}

void TCG::CopyRecordsToTable() {
    for (int p = 1; p <= kPileRecords; ++p) CopyRecordToPile(TablePile(p), piles[p]);
}

namespace {
// The framework's stopwatches measure the controller's frame: 2 the game step, 3 the computer
// move, 4 the copies of the piles.
void StartProfileTimer(int n) {
    if (TQLXApplication* app = QLXApp()) app->StartTimer(n);
}
void StopProfileTimer(int n) {
    if (TQLXApplication* app = QLXApp()) app->StopTimer(n);
}
}  // namespace

void TCG::ComputerMove() {
    StartProfileTimer(4);
    CopyTableToRecords();
    StopProfileTimer(4);
    if (!gs.computerOff) {
        StartProfileTimer(3);
        if (TAbstractCardAIImpl* ai = GetCardAIByType(gameType)) {
            ai->MakeMove();
        } else if (const TGameEntries& entries = GameEntries(gameType); entries.AIMove) {
            entries.AIMove();
        } else if (gameType == gtWar || gameType == gtGoFish || gameType == gtOldMaid) {
            RandomAIMove(false);
        }
        StopProfileTimer(3);
    }
    // Skat's computer player works on copies that must not reach the table.
    if (gameType != gtSkat) CopyRecordsToTable();
}

int64_t TCG::TurnFingerprint() const {
    // FNV-1a over the hand's round, the seat on turn, what it is asked and the cards of every pile.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint8_t>(v >> (8 * i));
            h *= 1099511628211ull;
        }
    };
    const TPromptRecord& q = gs.prompt;
    for (int64_t v : {int64_t{gs.roundCounter}, int64_t{gs.akspieler}, int64_t{gs.phase}, int64_t{q.code},
                      int64_t{q.questionOpen}, int64_t{q.takeExpected}, int64_t{q.playExpected}, int64_t{q.answerCount}})
        mix(v);
    for (int i = 0; i <= 8; ++i) {
        if (i >= 1) mix(q.codes[i]);
        for (unsigned char c : q.texts[i]) mix(c);
    }
    // The cards of a pile in any order: sorting a hand again is no move.
    for (int p = 1; p <= kPileRecords; ++p) {
        const TSpieler& pile = TablePile(p);
        uint64_t cards = 0;
        for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i) {
            const TKarte k = pile.karten[i - 1].karte;
            uint64_t c = k.rank | k.suit << 8 | static_cast<uint64_t>(k.hi) << 16;
            c = (c ^ (c >> 30)) * 0xbf58476d1ce4e5b9ull;
            c = (c ^ (c >> 27)) * 0x94d049bb133111ebull;
            cards += c ^ (c >> 31);
        }
        mix(pile.anzahl);
        mix(static_cast<int64_t>(cards));
    }
    return static_cast<int64_t>(h >> 1);
}

void TCG::AITurn() {
    if (gameType == gtSechsundsechzig || gameType == gtSiebzehnUndVier || gameType == gtGinRummy ||
        gameType >= kGameTypes)
        return;
    const TControllerServices& sv = CtlServices();
    const TNetGameHooks& net = sv.net;
    const bool netGame = IsNetGame();
    const uint32_t now = ctlui::Now();
    const int stepDelay = sv.StepDelay ? sv.StepDelay() : 0;
    const int32_t sinceStep = static_cast<int32_t>(now - static_cast<uint32_t>(gs.lastStepTick));

    // Turn work for the seat that owes a move.
    if (sinceStep >= stepDelay && gs.promptState == psAwaiting && !gs.tutorial) {
        const int seat = gs.akspieler;
        const uint8_t kind = SeatKind(seat);
        const bool actingHost = net.IsActingHost && net.IsActingHost();
        const bool recoveryRunning = net.RecoveryRunning && net.RecoveryRunning();
        const bool timerRunning = net.MoveTimerRunning && net.MoveTimerRunning();
        if (netGame && !timerRunning && gs.phase >= 2 && seat == 1 && net.StartMoveTimer) net.StartMoveTimer(0);
        if (const TGameEntries& entries = CurrentGameEntries(); entries.CaseMemoryWants && entries.CaseMemoryWants()) {
            CopyTableToRecords();
            if (entries.RecordSituation) entries.RecordSituation();
        }
        bool remoteTaken = false;
        // A guest also takes the move the host made for the own seat when its time ran out there.
        const bool ownFromHost = netGame && !actingHost && seat == 1 && net.OwnMoveQueued && net.OwnMoveQueued();
        if (netGame && ((kind == skComputer && !actingHost) || (kind == skRemote && seat != 1) || ownFromHost) &&
            net.HasQueuedInput && net.HasQueuedInput() && !(net.FirstWindowOpen && net.FirstWindowOpen()))
            remoteTaken = TakeRemoteInput();
        if (!remoteTaken && netGame) {
            const bool gone = net.SeatGone && net.SeatGone(seat, false);
            const int pending = net.PendingRecovery ? net.PendingRecovery() : 0;
            if (gone && pending == 0 && gameType == gtPoker) {
                SubmitMove(mkAnswer, 0, gs.prompt.codes[1], nullptr, true, false);
            } else if (net.MoveTimerRunning && net.MoveTimerRunning() && net.MoveTimerWarning &&
                       net.MoveTimerWarning(false) == 100 && !recoveryRunning && seat == 1) {
                RandomAIMove(true);
            }
        }
        // A remote seat that has dropped out is played by the acting host.
        const bool droppedRemote = kind == skRemote && net.SeatGone && net.SeatGone(seat, true) && !recoveryRunning;
        // So is one that owes its move past the limit: keep-alives alone do not hold the table, nor
        // do answers that leave the table as it was (the turn is named by what it shows).
        const bool overdue = netGame && actingHost && !remoteTaken && net.RemoteTurnOverdue &&
                             net.RemoteTurnOverdue(seat, TurnFingerprint(),
                                                   kind == skRemote && !droppedRemote && !recoveryRunning);
        const bool autoPlay = sv.AutoPlay && sv.AutoPlay();
        if ((kind == skComputer || droppedRemote || overdue) && (!netGame || actingHost || (autoPlay && seat == 1))) {
            const int replyDelay = sv.ReplyDelay ? sv.ReplyDelay() : 0;
            const int32_t sincePanel = static_cast<int32_t>(now - static_cast<uint32_t>(ActionPanelShownTick));
            if (seat != 1 || sincePanel >= 2 * replyDelay) ComputerMove();
        }
    }

    // Voice queue.
    if (sv.VoiceBusy) sv.VoiceBusy(0);

    // Speech bubbles.
    const bool sparse = ctlui::SparseDrawing();
    uint8_t lastState = 0;
    for (int i = 0; i <= 10; ++i) {
        TBubbleTimer& t = gs.bubbles[i];
        if (t.state == kBubbleArmed) {
            const int32_t shown = static_cast<int32_t>(now - static_cast<uint32_t>(t.startTick));
            const bool stays = !sparse && (shown <= t.displayTime || (sv.VoiceBusy && sv.VoiceBusy(i) != 0));
            if (!stays) {
                t.state = 0;
                if (t.dialog > 0 && t.element > 0) ctlui::SetVisible(t.dialog, t.element, false);
            }
        }
        if (t.state != 0) lastState = t.state;
    }
    gs.bubbleShowing = lastState;

    // Time since the last game step; Poker runs faster once the human is out.
    gs.elapsed = static_cast<int32_t>(now - static_cast<uint32_t>(gs.lastStepTick));
    if (const TGameEntries& entries = CurrentGameEntries(); entries.HumanEliminated && entries.HumanEliminated()) {
        const double f = entries.SpeedFactor ? entries.SpeedFactor() : 1.0;
        gs.elapsed = static_cast<int32_t>(std::nearbyint(gs.elapsed * f));
    }

    // Voice state after the sweep.
    gs.voiceBusy = (sv.VoiceBusy && sv.VoiceBusy(0) != 0) ? 1 : 0;

    // The game's own step, only while the table is idle. A lesson's gate is asked only once the
    // table is at rest (no voice, no chips or cards in flight), so a lesson never advances past a
    // move still on its way; it is asked before the prompt test, as a scripted move waits for it.
    const bool atRest = MenuButtonMode != 2 && !ctlui::Paused() && !gs.voiceBusy && (!sv.ChipsIdle || sv.ChipsIdle()) &&
                        !(sv.CardsFlying && sv.CardsFlying());
    const bool tutorialLets = atRest && (!gs.tutorial || !sv.TutorialGate || sv.TutorialGate());
    if (atRest && tutorialLets && gs.promptState == psIdle && !gs.bubbleShowing && gs.removal.flag == 0) {
        gs.lastStepTick = static_cast<int32_t>(now);
        if (gs.meldGroupsInUse && sv.RebuildMeldGroups) sv.RebuildMeldGroups();
        if (gameType == gtRomme && sv.ResetMeldSlotValues) sv.ResetMeldSlotValues();
        const TGameEntries& entries = GameEntries(gameType);
        StartProfileTimer(2);
        if (entries.FrameStep) entries.FrameStep(gs);
        StopProfileTimer(2);
        if (gs.akspieler == 1) stepValue = 0;
    }
}

void TCG::RemovePlayedCard(int pile, int card) {
    if (static_cast<int16_t>(pile) != gs.removal.pile || static_cast<int16_t>(card) != gs.removal.card) return;
    if (pile >= 1 && pile <= kPileRecords) {
        TSpieler& p = TablePile(pile);
        int i = 1;
        while (i <= p.anzahl && i <= kPileSlots) {
            if (p.slot(i).karte.rank == 0) {
                handsyncfromcards(p);
                handdelat(p.hand, i);
                handsynctocards(p);
            } else {
                ++i;
            }
        }
    }
    gs.removal.pile = 0;
    gs.removal.card = 0;
    gs.removal.flag = 0;
}

void TCG::BuildDeck52() {
    ::BuildDeck52(TablePile(11));
}
