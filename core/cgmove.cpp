// The one entry through which every move passes, and the moves that arrive from other machines.
#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/moveslots.h"
#include "core/prompt.h"

int NetCodeToMoveKind(int code) {
    return (code >= 1 && code <= 7) ? code - 1 : mkNone;
}

int MoveKindToNetCode(int kind) {
    return (kind >= 0 && kind <= 6) ? kind + 1 : 0;
}

namespace {
bool Fits16(int v) {
    return v >= -32768 && v <= 32767;
}
}  // namespace

// A guest sends only its own moves; the acting host also sends those of the computer seats and of
// players who have dropped out, which it makes in their place.
bool TCG::ForwardsMove() const {
    const TNetGameHooks& net = CtlServices().net;
    const int seat = gs.akspieler;
    if (seat == 1) return true;
    const bool host = net.IsActingHost && net.IsActingHost();
    if (!host) return false;
    if (SeatKind(seat) == skComputer) return true;
    if (SeatKind(seat) == skRemote && net.PlaysForSeat && net.PlaysForSeat(seat)) return true;
    return SeatKind(seat) == skRemote && net.SeatGone && net.SeatGone(seat, true) &&
           !(net.RecoveryRunning && net.RecoveryRunning());
}

void TCG::SubmitMove(int kind, int a, int b, const THand* cards, bool noSend, bool keepTimer) {
    const TNetGameHooks& net = CtlServices().net;
    const bool netGame = IsNetGame();
    if (!Fits16(a) || !Fits16(b) || kind < 0 || kind > 7) {
        ControllerLog("ACHTUNG! Logikfehler: SubmitMove mit ungültigen Werten " + std::to_string(kind) + "/" +
                      std::to_string(a) + "/" + std::to_string(b));
        return;
    }

    if (!keepTimer && netGame) {
        // In some games one answer's running timer covers the whole turn.
        const int wholeTurn = CurrentMoveEntries().WholeTurnTimerCode;
        const bool keep =
            wholeTurn != 0 && gs.prompt.code == wholeTurn && net.MoveTimerRunning && net.MoveTimerRunning();
        if (!keep && net.StopMoveTimer) net.StopMoveTimer();
    }

    if (kind == mkSelection && cards) gs.prompt.moveCards = *cards;

    const bool accepted = kind == mkAnswer || kind == mkFlowStep || kind == mkChipBet ||
                          (kind == mkPlayCard && gs.prompt.playExpected) ||
                          (kind == mkTakeCard && gs.prompt.takeExpected);
    if (accepted) {
        ++gs.movesThisHand;
        gs.promptState = psIdle;
        gs.move.a = static_cast<int16_t>(a);
        gs.move.b = static_cast<int16_t>(b);
        gs.move.kind = static_cast<uint8_t>(kind);
        ctlui::HideDialog(ShellDialogIds().actionPanel);
        if (gameType >= gtSchwimmen && gameType <= gtSchafkopf) {
            const TGameEntries& entries = GameEntries(gameType);
            if (entries.OnMove) entries.OnMove(kind, a, b);
        }
    }

    // A card click that did not answer the prompt changed nothing here, so the other machines
    // must not act on it either.
    const bool clickRefused = (kind == mkPlayCard || kind == mkTakeCard) && !accepted;
    if (!netGame || noSend || clickRefused || !ForwardsMove() || !net.SendInput)
        return;
    // Where the game says so, the local player's selection is not sent while it changes: a move that
    // lays it (a new meld, or a click on a meld to lay it off) carries it first, so that the other
    // machines lay the same cards.
    const bool laysSelection = (kind == mkAnswer && b == 82) || (kind == mkTakeCard && a == 12);
    if (CurrentMoveEntries().SendsSelectionWithLay && gs.akspieler == 1 && SeatKind(1) == skLocal && laysSelection)
        net.SendInput(mkSelection, 0, 0, &gs.canSelhand);
    // A click on a card of the own hand names this machine's seat number, which is another seat on the
    // other machines: the card is sent as one of the hand of the seat on turn (first value 0).
    const int sentA = kind == mkPlayCard && !CurrentMoveEntries().PlaysFromOtherSeat ? 0 : a;
    net.SendInput(kind, sentA, b, kind == mkSelection ? &gs.prompt.moveCards : nullptr);
}

// Values from another machine are checked before they reach the game: the numbers must fit the
// move record, a slot must exist in its pile, a card set must be held by the seat on turn and an
// answer must be one the seat's open question offers (the games act on any answer code they know,
// whatever they asked, and a peer's forged code would take a step no other machine takes).
bool TCG::ValidRemoteMove(int kind, int a, int b, const THand* cards) const {
    if (!Fits16(a) || !Fits16(b)) return false;
    const int seat = gs.akspieler;
    auto slotExists = [](int pile, int slot) {
        return pile >= 1 && pile <= kPileRecords && slot >= 1 && slot <= TablePile(pile).anzahl;
    };
    switch (kind) {
        case mkPlayCard: {
            const bool otherSeat = CurrentMoveEntries().PlaysFromOtherSeat;
            const int from = otherSeat ? a : seat;
            if (!otherSeat && a != 0)
                return false;
            if (otherSeat && (from < 1 || from > SeatCount))
                return false;
            return slotExists(from, b);
        }
        case mkTakeCard:
            return slotExists(a, b);
        case mkSelection: {
            if (!cards || seat < 1 || seat > kPileRecords) return false;
            THand held;
            const TSpieler& pile = TablePile(seat);
            for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i) handaddk(held, pile.karten[i - 1].karte);
            for (int i = 1; i <= cards->anz; ++i) {
                const int at = handfindk(held, cards->k(i));
                if (at == 0) return false;
                handdelat(held, at);
            }
            return true;
        }
        case mkFlowStep:
            return a >= 1 && a <= SeatCount;
        case mkAnswer:
            return gs.prompt.questionOpen && AnswerOffered(b);
        case mkChipBet:
            return true;
        default:
            return false;
    }
}

bool TCG::TakeRemoteInput() {
    const TNetGameHooks& net = CtlServices().net;
    TNetMoveInput in;
    if (!net.PopQueuedInput || !net.PopQueuedInput(in)) return false;
    if (net.NetSortCurrentHand) net.NetSortCurrentHand(false);
    const int kind = in.code <= 7 ? NetCodeToMoveKind(in.code) : mkNone;
    THand cards;
    const bool decoded = kind != mkSelection || (net.DecodeCardList && net.DecodeCardList(in.cardList, cards));
    if (!decoded || !ValidRemoteMove(kind, in.a, in.b, kind == mkSelection ? &cards : nullptr)) {
        ControllerLog("Netz: ungültiger Zug verworfen (Code " + std::to_string(in.code) + ", " + std::to_string(in.a) +
                      ", " + std::to_string(in.b) + ", Spieler " + std::to_string(gs.akspieler) + ")");
        return true;
    }
    // Only what this machine accepts goes on: a card click the prompt does not expect is dropped,
    // as the machine that made it would not have sent it either.
    const bool refusedClick = (kind == mkPlayCard && !gs.prompt.playExpected) ||
                              (kind == mkTakeCard && !gs.prompt.takeExpected);
    if (refusedClick) {
        ControllerLog("Netz: unerwarteter Zug verworfen (Code " + std::to_string(in.code) + ", Spieler " +
                      std::to_string(gs.akspieler) + ")");
        return true;
    }
    if (net.RelayAcceptedInput) net.RelayAcceptedInput();
    // A move the host made for the own seat (its time ran out there) is not sent back.
    const bool own = gs.akspieler == 1;
    if (kind == mkSelection) {
        gs.prompt.moveCards = cards;
        gs.canSelhand = cards;
        gs.selhand = cards;
        SubmitMove(mkSelection, in.a, in.b, &cards, true, false);
    } else {
        SubmitMove(kind, in.a, in.b, nullptr, own, false);
    }
    return true;
}
