#include "tools/playshot_maumau.h"

#include <algorithm>
#include <vector>

#include "core/controller.h"
#include "games/family/maumau.h"
#include "games/family/schwimmen.h"
#include "table/glu.h"
#include "tools/playshot_prompt.h"

namespace {
using namespace playshotprompt;
bool Buttons() {
    const TPromptRecord& q = cg.gs.prompt;
    return q.questionOpen && q.answerCount >= 1;
}
TFamilyClick Answer(int code) {
    TFamilyClick c;
    c.answer = code;
    return c;
}
TFamilyClick Card(int pile, int card) {
    TFamilyClick c;
    c.pile = pile;
    c.card = card;
    return c;
}
}  // namespace

TFamilyClick MauMauHumanChoice() {
    const TPromptRecord& q = cg.gs.prompt;
    if (Buttons() && q.codes[q.answerCount] == mmAnswerMau)
        return Answer(mmAnswerMau);
    if (Buttons() && q.code == 33)
        return Answer(q.codes[MauMauBestSuit()]);
    std::vector<int> playable;
    const TSpieler& hand = TablePile(1);
    for (int i = 1; i <= hand.anzahl; ++i)
        if (GameCardSelectable(hand.slot(i)))
            playable.push_back(i);
    if (Buttons() && q.code != 37)
        return playable.empty() ? Answer(q.codes[1]) : Card(1, playable.front());
    const std::vector<float> score = MauMauScoreCards(playable);
    if (playable.size() >= 2 || (playable.size() == 1 && (score[0] > 0 || !Buttons()))) {
        size_t best = 0;
        for (size_t k = 1; k < playable.size(); ++k)
            if (score[k] >= score[best])
                best = k;
        return Card(1, playable[best]);
    }
    if (Buttons())
        return Answer(q.codes[1]);
    if (q.takeExpected && FamilyPileCount(kMauMauStock) > 0)
        return Card(kMauMauStock, FamilyPileCount(kMauMauStock));
    return TFamilyClick();
}

TFamilyClick TSchwimmenScript::Choose(int turnsThisRound) {
    const TSchwimmenState& st = SchwimmenSt();
    const TPromptRecord& q = cg.gs.prompt;
    if (q.code == swPromptDealer) {
        TSwimHand next{};
        const int n = FamilyPileCount(kSwimStock);
        for (int i = 0; i < 3 && n - i >= 1; ++i)
            next[static_cast<size_t>(i)] = TablePile(kSwimStock).slot(n - i).karte;
        return Answer(SchwimmenHandValue(next, st.pasch != 0) > SchwimmenPileValue(1) ? swAnswerNewHand
                                                                                      : swAnswerKeep);
    }
    if (q.code == swPromptTake) {
        const TKarte want = makek(plan[spTakeCard] / 100, plan[spTakeCard] % 100);
        int at = 0;
        for (int i = 1; i <= FamilyPileCount(kSwimMiddle); ++i)
            if (ksame(TablePile(kSwimMiddle).slot(i).karte, want))
                at = i;
        if (at == 0)
            at = std::clamp(plan[spTakePos], 1, std::max(1, FamilyPileCount(kSwimMiddle)));
        return Card(kSwimMiddle, at);
    }
    if (q.code != swPromptTurn)
        return TFamilyClick();
    std::fill(std::begin(plan), std::end(plan), 0);
    SchwimmenFind31(plan);
    const bool ready = SchwimmenPileValue(1) >= 290 || turnsThisRound >= 5;
    if (plan[spKind] == 0 && !ready)
        SchwimmenBestMove(plan);
    if (plan[spKind] == 2 && Offers(swAnswerAll)) {
        ++allExchanges;
        return Answer(swAnswerAll);
    }
    if (plan[spKind] == 1) {
        ++exchanges;
        return Card(1, std::clamp(plan[spGive], 1, 3));
    }
    if (ready && !SchwimmenKnocked() && Offers(swAnswerKnock)) {
        ++knocks;
        return Answer(swAnswerKnock);
    }
    ++passes;
    return Answer(swAnswerPass);
}
