#include "core/randommove.h"

#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxrandom.h"

namespace {
// The seat Old Maid draws from: the first other seat that still holds cards; 0 when none does.
int OldMaidSource() {
    for (int s = 1; s <= SeatCount && s <= kPileRecords; ++s)
        if (s != cg.gs.akspieler && TablePile(s).anzahl > 0) return s;
    return 0;
}
}  // namespace

void RandomAIMove(bool timeout) {
    TGameState& gs = cg.gs;
    const TPromptRecord& q = gs.prompt;
    const int n = q.answerCount;
    if (q.questionOpen && n >= 1 && n <= 8 &&
        (RandomReal() > 0.5 || cg.gameType == gtOldMaid || cg.gameType == gtSkat || cg.gameType == gtCanasta)) {
        const int pick = timeout ? n : Random(n) + 1;
        cg.SubmitMove(mkAnswer, 0, q.codes[pick], nullptr, false, false);
        return;
    }
    const int s = cg.gameType == gtOldMaid ? OldMaidSource() : gs.akspieler;
    if (q.playExpected && s >= 1 && s <= kPileRecords) {
        const TSpieler& pile = TablePile(s);
        const int count = pile.anzahl;
        const int a = cg.gameType == gtOldMaid ? s : 0;
        for (int i = 1; i <= count && i <= kPileSlots; ++i) {
            const double r = RandomReal();
            if ((r < 0.5 * i / count || timeout) && CardSelectable(pile.slot(i))) {
                cg.SubmitMove(mkPlayCard, a, i, nullptr, false, false);
                return;
            }
        }
        for (int i = 1; i <= count && i <= kPileSlots; ++i)
            if (CardSelectable(pile.slot(i))) {
                cg.SubmitMove(mkPlayCard, a, i, nullptr, false, false);
                return;
            }
    }
    if (q.takeExpected && q.takePile >= 1 && q.takePile <= kPileRecords) {
        const int count = TablePile(q.takePile).anzahl;
        // An empty pile offers nothing to take.
        if (count > 0) cg.SubmitMove(mkTakeCard, q.takePile, Random(count) + 1, nullptr, false, false);
    }
}
