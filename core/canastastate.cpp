/*
 * Tells which seats share a side and which per-side slot a seat uses; without team play each seat
 * is its own side.
 */
#include "core/canastastate.h"

#include "core/controller.h"

bool CanastaTeamPlay() {
    return CurrentGameEntries().Core.CanastaMelds && cg.gs.can.settings.teamPlay != 0;
}

bool CanastaSameTeam(int a, int b) {
    if (!CanastaTeamPlay())
        return a == b;
    if (a < 1 || a > kMaxSeats || b < 1 || b > kMaxSeats)
        return a == b;
    return cg.gs.can.teams[a] == cg.gs.can.teams[b];
}

int CanastaSideIndex(int seat) {
    if (CanastaTeamPlay() && seat >= 1 && seat <= kMaxSeats) {
        const int t = cg.gs.can.teams[seat];
        // A team number out of range is never used as an index.
        if (t >= 1 && t <= kMaxSeats)
            return t;
    }
    return seat;
}
