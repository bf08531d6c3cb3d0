// Zurizud's place in the controller: its game-type slot, its table hooks and the meld test the
// meld-group container asks. The flow and the computer player fill the rest of the slot.
#include "games/canasta/canasta.h"

#include "core/controller.h"
#include "core/k12.h"

namespace canasta {
bool HandFaceUp(int seat) {
    return seat != 1 && cg.gs.phase != 1 && cg.gs.phase != 3 && cg.gs.step == 10;
}

void Register() {
    TGameEntries& e = GameEntries(gtCanasta);
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult&) { return IsMatchOver(); };
    e.MatchInfoText = [](const TGameResult&) { return MatchInfoText(); };
    TTableHooks& t = TableHooks(gtCanasta);
    t.HandFaceUp = [](int seat) { return HandFaceUp(seat); };
    K12Hooks().ismeldung = [](const THand& cards) { return ismeldung(cards); };
}
}  // namespace canasta
