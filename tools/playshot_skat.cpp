#include "tools/playshot_skat.h"

#include "core/controller.h"
#include "games/trick/skat.h"
#include "table/glu.h"
#include "tools/playshot_prompt.h"

namespace {
int Jacks() {
    int n = 0;
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i)
        n += hand.slot(i).karte.rank == rkJack ? 1 : 0;
    return n;
}

// The suit of which the hand holds the most cards besides the jacks.
int LongestSuit() {
    return playshotprompt::LongestSuitBesides({rkJack});
}

// The hand's card with the fewest Augen that is no jack (the last such on a tie).
int LowestCard() {
    const TSpieler& hand = spi(1);
    int best = 0, bestAugen = 99;
    for (int i = 1; i <= hand.anzahl; ++i) {
        const TKarte k = hand.slot(i).karte;
        const int a = skataugen(k.rank);
        if (k.rank != rkJack && a <= bestAugen) {
            best = i;
            bestAugen = a;
        }
    }
    return best > 0 ? best : hand.anzahl;
}
}  // namespace

TSkatChoice TSkatScript::Choose() {
    TSkatChoice c;
    c.press = true;
    const int code = cg.gs.prompt.code;
    const TSkatFlow& f = SkatFlow();
    switch (code) {
        case kSkatAskBid:
        case kSkatAskHold: {
            const int index = SkatSt().bidTable[kSkatBidIndex];
            const int value = code == kSkatAskHold             ? f.currentBid
                              : index >= 1 && index <= 100 ? SkatSt().bidTable[index]
                                                           : 0;
            const bool go = Jacks() >= 2 && value > 0 && value <= 30 && cg.gs.prompt.answerCount >= 2;
            c.answer = go ? (code == kSkatAskBid ? kSkatBid : kSkatHold) : kSkatPass;
            bids += go ? 1 : 0;
            return c;
        }
        case kSkatAskSkat:
        case kSkatAskSkatRum:
            c.answer = kSkatTake;
            return c;
        case kSkatAskDiscard:
            c.press = false;
            c.card = LowestCard();
            // A click that did not reach the card is asked again with the same hand: counted once.
            if (spi(1).anzahl != discardHand_) {
                ++discards;
                discardHand_ = spi(1).anzahl;
            }
            return c;
        case kSkatAskDiscardDone:
            c.answer = kSkatDone;
            return c;
        case kSkatAskGame:
            c.answer = Jacks() >= 3 ? int(sgGrand) : LongestSuit();
            ++games;
            return c;
        case kSkatAskLevel:
        case kSkatAskNull:
            c.answer = 1;
            return c;
        case kSkatAskSpitze:
            c.answer = kSkatSpitzeNo;
            return c;
        case kSkatAskKontra:
        case kSkatAskRe:
        case kSkatAskSup:
        case kSkatAskHirsch: {
            const int level = code == kSkatAskKontra ? 1 : code == kSkatAskRe ? 2 : code == kSkatAskSup ? 3 : 4;
            const bool give = Jacks() >= 2 || SkatSt().game.declarer == 1;
            c.answer = give ? level : -1;
            kontras += give ? 1 : 0;
            return c;
        }
        case kSkatAskGrandHand:
            c.answer = kSkatGesund;
            return c;
        case kSkatAskPush:
            c.answer = kSkatHandGame;
            return c;
        case kSkatAskJungfrau:
            c.answer = 0;
            return c;
        case kSkatAskSeen:
            c.answer = kSkatAskSeen;
            return c;
        default: {
            c.press = false;
            const TSpieler& hand = spi(1);
            for (int i = 1; i <= hand.anzahl; ++i)
                if (GameCardSelectable(hand.slot(i))) {
                    c.card = i;
                    return c;
                }
            c.card = 1;
            return c;
        }
    }
}
