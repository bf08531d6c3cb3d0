#include "tools/playshot_schafkopf.h"

#include "core/controller.h"
#include "games/trick/schafkopf.h"
#include "games/trick/schafkopfki.h"
#include "table/glu.h"
#include "tools/playshot_prompt.h"

namespace {
// The answer codes of the bidding's and the game choice's buttons.
constexpr int kPlay = 93, kWeiter = 37, kPlayOn = 96, kPass = 43, kNormal = 95;

using playshotprompt::Offers;

struct THandCount {
    int oberUnter = 0, aces = 0;
    int suit[5] = {};  // the cards of each suit besides the Ober and Unter
};
THandCount CountHand() {
    THandCount c;
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i) {
        const TKarte k = hand.slot(i).karte;
        if (k.rank == rkQueen || k.rank == rkJack)
            ++c.oberUnter;
        else if (k.suit >= 1 && k.suit <= 4)
            ++c.suit[k.suit];
        if (k.rank == rkAce)
            ++c.aces;
    }
    return c;
}

// The offered suit the seat holds most cards of (the first offered on a tie), 0 when none is.
int BestOfferedSuit(const THandCount& c) {
    int best = 0;
    for (int s = 1; s <= 4; ++s)
        if (Offers(s) && (best == 0 || c.suit[s] > c.suit[best]))
            best = s;
    return best;
}
}  // namespace

TSchafkopfChoice TSchafkopfScript::Choose() {
    TSchafkopfChoice c;
    const THandCount h = CountHand();
    switch (cg.gs.prompt.code) {
        case kSkfAskBid:
            c.answer = h.oberUnter >= 2 && Offers(kPlay) ? kPlay : kWeiter;
            bids += c.answer == kPlay ? 1 : 0;
            return c;
        case kSkfAskPlayOn:
            c.answer = h.oberUnter >= 3 ? kPlayOn : kPass;
            return c;
        case kSkfAskGame: {
            int strongest = 1;
            for (int s = 2; s <= 4; ++s)
                if (h.suit[s] > h.suit[strongest])
                    strongest = s;
            soloSuit = strongest;
            if (Offers(skgSie))
                chosenGame = skgSie;
            else if (Offers(skgFarbsolo) && h.oberUnter + h.suit[strongest] >= 6)
                chosenGame = skgFarbsolo;
            else if (Offers(skgRufspiel))
                chosenGame = skgRufspiel;
            else {
                chosenGame = 0;
                for (int g = skgSie; g <= skgRufspiel && chosenGame == 0; ++g)
                    if (Offers(g))
                        chosenGame = g;
            }
            c.answer = chosenGame != 0 ? chosenGame : kPass;
            games += chosenGame != 0 ? 1 : 0;
            return c;
        }
        case kSkfAskSuit:
            // A solo's suit where it is offered, else the offered suit with the most cards; a called
            // suit likewise (the ace of it is not the seat's own).
            c.answer = chosenGame != skgRufspiel && Offers(soloSuit) ? soloSuit : BestOfferedSuit(h);
            return c;
        case kSkfAskTout:
            c.answer = kNormal;
            return c;
        case kSkfAskKontra:
        case kSkfAskRe: {
            const int give = cg.gs.prompt.code == kSkfAskKontra ? 1 : 2;
            const bool strong = h.oberUnter >= 3 || (give == 1 && h.oberUnter >= 2 && h.aces >= 1);
            c.answer = strong && Offers(give) ? give : -1;
            kontras += c.answer == give ? 1 : 0;
            return c;
        }
        default:
            break;
    }
    // The card the computer player would play for the seat, else the first the game accepts.
    UseTrumpRules(&SchafkopfTrumpRules());
    PrepareView(1);
    const TKarte chosen = ChooseCard();
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i)
        if (GameCardSelectable(hand.slot(i)) && (c.card == 0 || ksame(hand.slot(i).karte, chosen)))
            c.card = i;
    return c;
}
