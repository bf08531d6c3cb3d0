// Schafkopf's lessons: the options and table every lesson plays with, whatever the options dialog
// says, and how the step engine follows the lesson's scripted answers.
#include "core/controller.h"
#include "core/tutorial.h"
#include "games/trick/schafkopf.h"

namespace {
// Every game offered, with Tout, Kontra, Re and Ramsch; seat 2 starts the deal, so that seat 3 is
// asked first and the player leads to the first trick, and the cards go four at a time, as the
// lessons lay the deck for.
void LessonOptions() {
    TutorialFixSeats(kSkfPlayers);
    SchafkopfOptions& o = SchafkopfSt().options;
    o.startSeat = 3;  // list index: seat 2
    o.dealLimit = kSkfNoDealLimit;
    o.pointLimit = 0;
    o.tout = o.farbgeier = o.farbwenz = o.bettel = o.sie = true;
    o.kontra = o.re = o.ramsch = o.laufende = true;
    cg.gs.dealMode = 0;
}
}  // namespace

void SchafkopfLessonRows() {
    TTutorialGameRows& rows = TutorialGameRows(gtSchafkopf);
    rows.FixOptions = LessonOptions;
    // Lessons III to V start from the table of lesson I's first text, taken before the deal.
    rows.PreferredSnapshot = TutorialLessonStartSnapshot;
    // The game choice asks the suit and then Tout of the same seat in the same step: only the
    // question changes.
    rows.MoveMark = [] { return int(cg.gs.prompt.code); };
}
