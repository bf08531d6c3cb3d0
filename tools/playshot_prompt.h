// What the human seat's scripts in playshot read off the open prompt and seat 1's hand: whether an
// answer is offered, the first hand card the game lets seat 1 play, the hand's longest suit.
#ifndef ZZ_TOOLS_PLAYSHOT_PROMPT_H
#define ZZ_TOOLS_PLAYSHOT_PROMPT_H

#include <algorithm>
#include <initializer_list>

#include "core/controller.h"
#include "core/prompt.h"
#include "table/glu.h"

namespace playshotprompt {

// Whether the open prompt offers a button with this answer code.
inline bool Offers(int code) {
    return AnswerOffered(code);
}

// The first card of seat 1's hand the game's card check accepts, 0 when none is.
inline int FirstSelectableCard() {
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i)
        if (GameCardSelectable(hand.slot(i)))
            return i;
    return 0;
}

// The suit (1 to 4) seat 1 holds most cards of, the cards of the ranks in `ranksAside` not
// counted; the first such suit on a tie.
inline int LongestSuitBesides(std::initializer_list<int> ranksAside) {
    int count[5] = {};
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i) {
        const TKarte k = hand.slot(i).karte;
        if (k.suit >= 1 && k.suit <= 4 && std::find(ranksAside.begin(), ranksAside.end(), k.rank) == ranksAside.end())
            ++count[k.suit];
    }
    int best = 1;
    for (int s = 2; s <= 4; ++s)
        if (count[s] > count[best])
            best = s;
    return best;
}

}  // namespace playshotprompt

#endif
