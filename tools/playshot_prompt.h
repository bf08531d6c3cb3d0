// What the human seat's scripts in playshot read off the open prompt: whether it offers an answer,
// and the first hand card the game lets seat 1 play.
#ifndef ZZ_TOOLS_PLAYSHOT_PROMPT_H
#define ZZ_TOOLS_PLAYSHOT_PROMPT_H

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

}  // namespace playshotprompt

#endif
