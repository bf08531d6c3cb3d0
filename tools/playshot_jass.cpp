#include "tools/playshot_jass.h"

#include "core/controller.h"
#include "games/trick/jass.h"
#include "table/glu.h"
#include "tools/playshot_prompt.h"

namespace {
using namespace playshotprompt;

// The offered suit the seat holds most cards of (the first offered on a tie), 0 when none is.
int LongestOfferedSuit() {
    int count[5] = {};
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i) {
        const int s = hand.slot(i).karte.suit;
        if (s >= 1 && s <= 4)
            ++count[s];
    }
    int best = 0;
    for (int s = 1; s <= 4; ++s)
        if (Offers(s) && (best == 0 || count[s] > count[best]))
            best = s;
    return best;
}
}  // namespace

TJassChoice TJassScript::Choose() {
    TJassChoice c;
    const TPromptRecord& q = cg.gs.prompt;
    switch (q.code) {
        case kJassAskGame:
        case kJassAskGamePushed:
            if (q.code == kJassAskGame && pushes == 0 && Offers(kJassSchieben)) {
                c.answer = kJassSchieben;
                ++pushes;
            } else {
                c.answer = LongestOfferedSuit();
                ++trumps;
            }
            return c;
        case kJassAskSlalom:
            c.answer = jgSlalomObenabe;
            return c;
        case kJassAskWeis:
        case kJassAskMoreWeis:
            // The list comes highest first; "Kein Weis mehr" (0) stands last.
            if (q.answerCount >= 1 && q.codes[1] > 0) {
                c.answer = q.codes[1];
                ++weis;
                return c;
            }
            if (q.code == kJassAskMoreWeis) {
                c.answer = kJassNoMoreWeis;
                return c;
            }
            break;
        default:
            break;
    }
    c.card = FirstSelectableCard();
    return c;
}
