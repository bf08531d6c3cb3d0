#include "tools/playshot_blackjack.h"

#include "core/controller.h"
#include "games/casino/blackjack.h"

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
