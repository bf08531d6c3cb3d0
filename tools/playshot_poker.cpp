#include "tools/playshot_poker.h"

#include <algorithm>
#include <cstdio>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/pokerki.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tools/playshot_plugin.h"

namespace {

// The answer with `code`, when the prompt offers it enabled.
bool Offered(int code) {
    const TPromptRecord& q = cg.gs.prompt;
    for (int k = 1; k <= q.answerCount; ++k)
        if (q.codes[k] == code)
            return !GameEntries(gtPoker).BetAnswerEnabled || GameEntries(gtPoker).BetAnswerEnabled(k);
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

namespace {
// Poker's part of playshot; --variant picks the limit variant, whose button follows Poker's.
class TPokerPart : public TPlayshotGame {
public:
    // Poker's options: the seats (six unless --seats says otherwise), then start. The list's top
    // index is the number of the entry it shows, counted from 1, and its first entry is "2 Spieler".
    bool OptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z) override {
        const int wanted = (s.seats > 0 ? std::min(s.seats, 6) : 6) - 1;
        if (z.playerCountList > 0 && s.app.GetTopIndex(d, z.playerCountList) != wanted) {
            s.ClickOn(d, s.Arrow(d, z.playerCountList, s.app.GetTopIndex(d, z.playerCountList) < wanted));
            return false;
        }
        return s.StartWith(d, z.startButton);
    }

    // The human seat: it folds, calls or checks, raises with the raise controls and goes all-in
    // (TPokerScript). Pictures: the blinds and markers after the first deal, a betting round after
    // the flop, a raise set with the raise controls, a showdown with seat 1's best cards lifted
    // under the mouse, one with a side pot, a seat dropping out.
    void Play(TPlayshotSeat& s) override {
        s.TakeDueShots();
        const TGameState& gs = cg.gs;
        if (!blindsShot_ && gs.phase == 4 && gs.promptState == psAwaiting) {
            blindsShot_ = true;
            s.ShotAt("blinds", s.frame + 20);
            s.waitUntil = s.frame + 21;
            return;
        }
        // At the showdown the mouse rests on seat 1's place, whose best five cards rise.
        const bool showdown = PokerShowdownWithSeat1();
        const bool sidePot = PokerSidePotWon();
        if (showdown && (!showdownShot_ || (sidePot && !sidePotShot_))) {
            const double w = s.app.windowWidth, h = s.app.windowHeight, aspect = s.app.AspectFactor();
            playshot::Move(static_cast<int>((30.0 / 80 * 1.25 * w - w / 2) / (aspect * 3 / 4) + w / 2),
                           static_cast<int>(32.0 / 60 * 1.33 * h));
            s.shot = sidePot ? "sidepot" : "showdown";
            (sidePot ? sidePotShot_ : showdownShot_) = true;
            return;
        }
        if (!droppedShot_ && PokerSeatDroppedOut()) {
            droppedShot_ = true;
            s.shot = "elimination";
        }
        if (!s.SeatMayAct(8) || !PokerBetAsked())
            return;
        // The first betting round after the flop the seat takes part in, once its answers are in.
        if (s.PromptShotOnce(PokerBoardCards() == 3 ? "flopbetting" : nullptr))
            return;
        if (!chosen_) {
            choice_ = script_.Choose();
            chosen_ = true;
            pressed_ = 0;
        }
        const TShellDialogIds& ids = ShellDialogIds();
        if (pressed_ < choice_.pressCount) {
            const int control = ids.betControls[choice_.presses[pressed_]];
            if (!s.app.IsVisible(ids.actionPanel, control) || !s.app.GetEnabled(ids.actionPanel, control) ||
                s.ClickOn(ids.actionPanel, control))
                ++pressed_;
            return;
        }
        // The raise as the controls made it, before it is answered.
        if (choice_.answer == PokerRaiseCode() && !raiseShot_ && choice_.pressCount > 0) {
            raiseShot_ = true;
            s.shot = "raisecontrols";
            s.waitUntil = s.frame + 2;
            return;
        }
        if (s.PressAnswer(choice_.answer)) {
            ++s.humanTurns;
            chosen_ = false;
        }
    }

    void Report() const override {
        std::printf("playshot: the human seat folded %d times, called or checked %d times, raised %d times, went "
                    "all-in %d times\n",
                    script_.folds, script_.calls, script_.raises, script_.allIns);
    }

private:
    TPokerScript script_;
    TPokerChoice choice_;
    bool chosen_ = false;
    int pressed_ = 0;
    bool blindsShot_ = false, showdownShot_ = false, sidePotShot_ = false, droppedShot_ = false,
         raiseShot_ = false;
};
}  // namespace

std::unique_ptr<TPlayshotGame> MakePokerPlayshot() {
    return std::make_unique<TPokerPart>();
}
