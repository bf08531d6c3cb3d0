// Small helpers the round's rules (blackjack.cpp) and its flow (blackjack_flow.cpp) share; not part
// of the game's interface.
#pragma once

#include <string>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "games/casino/blackjack.h"

namespace blackjack_local {
// A text fragment, or an empty text when no application is running (headless runs).
inline std::string Frag(const std::string& key) {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key) : std::string();
}

// True for 17 und 4, false for Blackjack.
inline bool Variant() {
    return BlackjackSt().variant != 0;
}

// A seat's round record; a seat outside the table is a logic error.
inline TBlackjackSeat& Work(int seat) {
    if (seat < 1 || seat > kBlackjackMaxSeats)
        throw ERangeError();
    return BlackjackSt().work[seat];
}
}  // namespace blackjack_local
