// Jass's lessons: the options and table every lesson plays with, whatever the options dialog says,
// and how the step engine follows the lesson's scripted answers.
#include "core/controller.h"
#include "core/tutorial.h"
#include "games/trick/jass.h"
#include "table/glu.h"

namespace {
// Every game type offered, Weis and Stöck on, the bookings in the first order and a target no
// lesson deal reaches; the cards are dealt three at a time, as the lesson lays the deck for.
void LessonOptions() {
    TutorialFixSeats(kJassPlayers);
    JassOptions& o = JassSt().options;
    o.weis = o.stoeck = true;
    o.obenabe = o.undenufe = o.slalom = true;
    o.bookingOrder = 1;
    o.target = 1000;
    cg.gs.dealMode = 0;
}
}  // namespace

void JassLessonRows() {
    TTutorialGameRows& rows = TutorialGameRows(gtJass);
    rows.FixOptions = LessonOptions;
    // Lessons III to V start from the table of lesson I's first text, taken before the deal.
    rows.PreferredSnapshot = TutorialLessonStartSnapshot;
    // Choosing Slalom asks the direction next, and announcing a Weis asks for the card: the seat,
    // the step and the phase stay, only the question changes.
    rows.MoveMark = [] { return int(cg.gs.prompt.code); };
}
