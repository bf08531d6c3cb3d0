// The developer switch of the short move time limits of network play (developer key T): with it
// on, a developer sees a limit run out without waiting for it.
#ifndef ZZ_FRAMEWORK_QLXQUICKTIMER_H
#define ZZ_FRAMEWORK_QLXQUICKTIMER_H

#include <cstdint>

uint8_t& QuickTimerSwitch();

#endif
