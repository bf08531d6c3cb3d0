#include "tools/playshot_poker.h"

#include "core/controller.h"
#include "core/ctlservices.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/pokerki.h"

namespace {

// The answer with `code`, when the prompt offers it enabled.
bool Offered(int code) {
    const TPromptRecord& q = cg.gs.prompt;
    for (int k = 1; k <= q.answerCount; ++k)
        if (q.codes[k] == code)
            return !CtlServices().PokerActionEnabled || CtlServices().PokerActionEnabled(k);
    return false;
}

int CallOrCheck() {
    return Offered(poker::mvCall) ? poker::mvCall : poker::mvCheck;
}

}  // namespace

TPokerChoice TPokerScript::Choose() {
    TPokerChoice c;
    const poker::TPokerTable& t = poker::PokerSt().t;
    const int turn = turns++;
    const bool someoneOut = poker::PokerSeatsInGame(t) < t.n;
    if (allIns == 0 && turn >= 6 && (someoneOut || turn >= 12) && Offered(poker::mvAllIn)) {
        c.answer = poker::mvAllIn;
    } else if (folds == 0 && turn == 2) {
        c.answer = poker::mvFold;
    } else if (turn % 3 == 1 && Offered(poker::mvRaise)) {
        c.answer = poker::mvRaise;
        if (poker::RaiseControlsShown()) {
            const int presses[3] = {3, 1, 2};
            for (int p : presses)
                c.presses[c.pressCount++] = p;
        }
    } else {
        // Otherwise the seat plays as the computer player would in its place.
        poker::TPokerDecision d;
        poker::PokerDecide(1, d);
        int code = poker::mvFold;
        int32_t value = 0;
        poker::DecisionMove(d, code, value);
        c.answer = code == poker::mvAllIn && !Offered(code) ? CallOrCheck() : code;
        if (c.answer == poker::mvCall || c.answer == poker::mvCheck)
            c.answer = Offered(CallOrCheck()) ? CallOrCheck() : poker::mvFold;
        if (c.answer == poker::mvRaise && !Offered(poker::mvRaise))
            c.answer = CallOrCheck();
        if (c.answer == poker::mvRaise && poker::RaiseControlsShown()) {
            const int presses[3] = {3, 1, 2};
            for (int p : presses)
                c.presses[c.pressCount++] = p;
        }
    }
    switch (c.answer) {
        case poker::mvFold:
            ++folds;
            break;
        case poker::mvRaise:
            ++raises;
            break;
        case poker::mvAllIn:
            ++allIns;
            break;
        default:
            ++calls;
            break;
    }
    return c;
}

int PokerRaiseCode() {
    return poker::mvRaise;
}

bool PokerBetAsked() {
    return cg.gs.prompt.code == poker::kPromptBet;
}

int PokerBoardCards() {
    return TablePile(poker::kBoard).anzahl;
}

bool PokerShowdownWithSeat1() {
    const poker::TPokerTable& t = poker::PokerSt().t;
    return cg.gs.phase == poker::ppBetting && cg.gs.step >= 10 && cg.gs.step < 99 &&
           t.seats[1].state == poker::ssInHand && poker::PokerSeatsInHand(t) >= 2;
}

bool PokerSidePotWon() {
    const poker::TPokerTable& t = poker::PokerSt().t;
    if (cg.gs.phase != poker::ppBetting || cg.gs.step < 10)
        return false;
    for (int s = 1; s <= t.n; ++s)
        if (t.seats[s].potWon && t.seats[s].firstPotWon > 1)
            return true;
    return false;
}

bool PokerSeatDroppedOut() {
    const poker::TPokerTable& t = poker::PokerSt().t;
    if (cg.gs.phase != poker::ppBetting || cg.gs.step != 99)
        return false;
    for (int s = 1; s <= t.n; ++s)
        if (t.seats[s].state != poker::ssOut && ChipStackTotal(s) < t.minimum)
            return true;
    return false;
}
