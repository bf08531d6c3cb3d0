// The player's clicks on the table and on the answer buttons as the main form receives them: the
// pointer over a pile's card or a hand card (what the picking would report), then the click.
#ifndef ZZ_TESTS_ROMME_CLICKS_H
#define ZZ_TESTS_ROMME_CLICKS_H

#include <gtest/gtest.h>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "table/glu.h"

// A click with the pointer over card `index` of `pile` (0: none) or over hand slot `handSlot`.
inline void ClickTable(TQLXApplication& app, int pile, int index, int handSlot) {
    Ziehcard = {pile, index};
    Selcard = handSlot;
    aStatus = asWaiting;
    app.Raise(evTableClick, evTableClick);
}

// A click on the answer button with this code.
inline void ClickAnswer(TQLXApplication& app, int code) {
    const TPromptRecord& q = cg.gs.prompt;
    for (int i = 1; i <= q.answerCount; ++i)
        if (q.codes[i] == code) {
            app.ClickElement(ShellDialogIds().actionPanel, AnswerButton(q.answerCount, i));
            return;
        }
    ADD_FAILURE() << "no answer " << code;
}

#endif
