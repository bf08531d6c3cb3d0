/*
 * Picks where a seat's computer level comes from; seat 1 returns before either source is asked.
 */
#include "core/seatlevel.h"

#include "core/controller.h"
#include "core/ctlservices.h"

int GetSeatAILevel(int seat) {
    if (seat == 1)
        return 3;
    int level = 3;
    const TNetGameHooks& net = CtlServices().net;
    if (net.IsNetGameActive && net.IsNetGameActive()) {
        // Without the hook the 0 ends as 3 below.
        level = net.SeatAILevel ? net.SeatAILevel(seat) : 0;
    } else if (seat >= 1 && seat <= kMaxSeats) {
        level = cg.gs.setup[seat].level;
    }
    return level >= 1 && level <= 3 ? level : 3;
}
