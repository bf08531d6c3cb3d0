#include "core/randommove.h"

#include <cstring>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/moveslots.h"
#include "core/results.h"
#include "framework/qlxrandom.h"

namespace {
int PlayerCount() {
    return SeatCount < 1 ? 1 : (SeatCount > kMaxSeats ? kMaxSeats : SeatCount);
}

bool HoldsCards(int seat) {
    return seat >= 1 && seat <= kPileRecords && TablePile(seat).anzahl > 0;
}

// The seat a card is drawn from: the game's own rule, else the first other seat that still holds
// cards; 0 when none does.
int OldMaidFirstSeatWithCards() {
    const TResultHooks& game = CurrentResultHooks();
    if (game.FirstSeatToDraw)
        return game.FirstSeatToDraw();
    for (int s = 1; s <= PlayerCount(); ++s)
        if (s != cg.gs.akspieler && HoldsCards(s))
            return s;
    return 0;
}

// A seat at a random distance after the seat on turn, moved on past empty seats and the seat
// itself; 0 when no other seat holds cards (the search would never end).
int OldMaidRandomSeat() {
    const int n = PlayerCount();
    const int self = cg.gs.akspieler;
    if (n < 2 || OldMaidFirstSeatWithCards() == 0)
        return 0;
    int s = (self - 1 + Random(n - 1) + 1) % n + 1;
    while (s == self || !HoldsCards(s))
        s = s % n + 1;
    return s;
}

void EndLocalDrag() {
    if (ResultServices().EndLocalDrag)
        ResultServices().EndLocalDrag();
}

// Kind 3 from a random slot of the pile; nothing when the pile is empty.
bool TakeFrom(int pile) {
    if (pile < 1 || pile > kPileRecords)
        return false;
    const int count = TablePile(pile).anzahl;
    if (count <= 0)
        return false;
    cg.SubmitMove(mkTakeCard, pile, Random(count) + 1, nullptr, false, false);
    return true;
}
}  // namespace

THand& HeartsPassSet() {
    static THand pass;
    return pass;
}

void RandomAIMove(bool timeout) {
    TGameState& gs = cg.gs;
    const TPromptRecord& q = gs.prompt;
    const TMoveEntries& entries = CurrentMoveEntries();
    const int n = q.answerCount;

    // A timed-out take may end the player's drag.
    if (timeout && entries.TimeoutEndsTake && q.takeExpected)
        EndLocalDrag();

    // The game's own move (Hearts passes its first three cards).
    if (entries.RandomOwnMove && entries.RandomOwnMove())
        return;

    // An answer.
    if (q.questionOpen && n >= 1 && n <= 8 && (RandomReal() > 0.5 || entries.AlwaysAnswers)) {
        int code;
        bool keepTimer = false;
        if (!timeout) {
            code = q.codes[Random(n) + 1];
        } else if (entries.WholeTurnTimerCode != 0 && q.code == entries.WholeTurnTimerCode) {
            EndLocalDrag();
            const TResultHooks& canasta = CurrentResultHooks();
            const int count = canasta.TimeoutCount ? canasta.TimeoutCount() : 0;
            const bool flag = canasta.TimeoutFlag && canasta.TimeoutFlag();
            if (n == 3) {
                handclear(gs.canSelhand);
                cg.SubmitMove(mkSelection, 0, 0, &gs.canSelhand, false, true);
                code = q.codes[3];
            } else if (n == 2 && count >= 1 && !flag) {
                code = q.codes[2];
            } else {
                if (canasta.PrepareTurn)
                    canasta.PrepareTurn();
                if (canasta.AIMove)
                    canasta.AIMove();
                return;
            }
            keepTimer = true;
        } else if (entries.TimeoutFirstAnswerCodes && q.code > 0 && q.code < 256 &&
                   std::strchr(entries.TimeoutFirstAnswerCodes, q.code) != nullptr) {
            code = q.codes[1];
        } else {
            code = q.codes[n];
        }
        cg.SubmitMove(mkAnswer, 0, code, nullptr, false, keepTimer);
        return;
    }

    // A card: from the seat drawn from where a game plays from another seat's hand.
    int s = gs.akspieler;
    if (entries.PlaysFromOtherSeat) {
        const TResultHooks& oldMaid = CurrentResultHooks();
        s = (oldMaid.RandomDraw && oldMaid.RandomDraw()) ? OldMaidRandomSeat() : OldMaidFirstSeatWithCards();
        // No other seat holds a card: there is nothing to draw.
        if (s == 0)
            return;
    }
    if (q.playExpected && s >= 1 && s <= kPileRecords) {
        const TSpieler& pile = TablePile(s);
        const int count = pile.anzahl < kPileSlots ? pile.anzahl : kPileSlots;
        const int a = entries.PlaysFromOtherSeat ? s : 0;
        for (int i = 1; i <= count; ++i) {
            const double r = RandomReal();
            if ((r < 0.5 * i / count || timeout) && CardSelectable(pile.slot(i))) {
                cg.SubmitMove(mkPlayCard, a, i, nullptr, false, false);
                return;
            }
        }
        for (int i = 1; i <= count; ++i)
            if (CardSelectable(pile.slot(i))) {
                cg.SubmitMove(mkPlayCard, a, i, nullptr, false, false);
                return;
            }
    }

    // A take in a network game of a game that takes the stock there.
    if (!q.playExpected && cg.IsNetGame() && q.takeExpected && entries.NetTakeFromStock) {
        EndLocalDrag();
        const int pile = (q.takePile == -12 || q.takePile == -14) ? 11 : q.takePile;
        TakeFrom(pile);
        return;
    }

    // A take.
    if (q.takeExpected)
        TakeFrom(q.takePile);
}
