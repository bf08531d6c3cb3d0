#include "tools/playshot_blackjack.h"

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/casino/blackjack.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tools/playshot_plugin.h"

bool BlackjackBetAsked() {
    return cg.gs.prompt.code == kBlackjackPromptBet;
}

int BlackjackBetAnswer() {
    return cg.gs.prompt.answerCount >= 1 ? cg.gs.prompt.codes[1] : 0;
}

int BlackjackPlayAnswer(bool doubleOffered) {
    const int t = BlackjackHandValue(1, -1);
    if (doubleOffered && (t == 10 || t == 11))
        return kAnswerDouble;
    return t < 17 ? kAnswerCard : kAnswerNoCard;
}

int BlackjackDoubleCode() {
    return kAnswerDouble;
}

namespace {
// Blackjack's and Siebzehn und Vier's part of playshot.
class TBlackjackPart : public TPlayshotGame {
public:
    // The bets are asked in their own phase.
    bool AsksInPhase(int phase) const override { return phase == 4 || phase == 10; }

    // The rounds list stands alone (no box switches it): the rounds, then start.
    bool OptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z) override {
        const int top = s.app.GetTopIndex(d, z.roundsList);
        if (top != s.rounds) {
            s.ClickOn(d, s.Arrow(d, z.roundsList, top < s.rounds));
            return false;
        }
        return s.StartWith(d, z.startButton);
    }

    // The human seat: each bet set with the bet buttons (raised twice, lowered once, so that both
    // kinds are pressed) and placed with its answer; in play it doubles 10 and 11 where it may,
    // draws below 17 and stands on the rest. Pictures: the bets on their spots, a hand in play, the
    // dealer's reveal and a settlement.
    void Play(TPlayshotSeat& s) override {
        s.TakeDueShots();
        const TGameState& gs = cg.gs;
        if (!betsShot_ && gs.phase == 1) {
            betsShot_ = true;
            s.shot = "bets";
        }
        if (!revealShot_ && gs.phase == 4 && gs.step == 11) {
            revealShot_ = true;
            s.ShotAt("reveal", s.frame + 25);
        }
        if (!settleShot_ && gs.phase == 4 && gs.step >= 21 && gs.step < 77) {
            settleShot_ = true;
            s.ShotAt("settlement", s.frame + 30);
        }
        if (!s.SeatMayAct(8))
            return;
        if (BlackjackBetAsked()) {
            static const int kPresses[3] = {3, 1, 2};  // large up, small up, small down
            const TShellDialogIds& ids = ShellDialogIds();
            if (presses_ < 3) {
                const int control = ids.betControls[kPresses[presses_]];
                if (!s.app.IsVisible(ids.actionPanel, control) || s.ClickOn(ids.actionPanel, control))
                    ++presses_;
                return;
            }
            presses_ = 0;
            if (s.PressAnswer(BlackjackBetAnswer()))
                ++s.humanTurns;
            return;
        }
        if (!handShot_ && s.humanTurns >= 2) {
            handShot_ = true;
            s.shot = "hand";
            s.waitUntil = s.frame + 2;
            return;
        }
        if (s.PressAnswer(BlackjackPlayAnswer(s.AnswerWithCode(BlackjackDoubleCode()) != 0)))
            ++s.humanTurns;
    }

private:
    int presses_ = 0;
    bool betsShot_ = false, revealShot_ = false, settleShot_ = false, handShot_ = false;
};
}  // namespace

std::unique_ptr<TPlayshotGame> MakeBlackjackPlayshot() {
    return std::make_unique<TBlackjackPart>();
}
