// Doppelkopf's lessons: the options and table every lesson plays with, whatever the options dialog
// says, and how the step engine follows the lesson's scripted answers.
#include "core/controller.h"
#include "core/tutorial.h"
#include "games/trick/doppelkopf.h"
#include "table/glu_draw.h"

namespace {
// Every announcement and extra on, no queens-and-jacks solo, the second ten of hearts below the
// first; seat 4 deals, so that the player is asked first for a reservation and leads to the first
// trick, also in a solo; the cards go in packets of three, as the lessons lay the deck for.
void LessonOptions() {
    TutorialFixSeats(kDkPlayers);
    DoppelkopfOptions& o = DoppelkopfSt().options;
    o.roundLimit = kDkNoRoundLimit;
    o.pointLimit = 0;
    o.dealerChoice = 5;  // list index: seat 4
    o.soloLeader = 2;    // the seat after the dealer leads, as in a normal game
    o.fuchs = o.doppelkopf = o.karlchen = true;
    o.secondDulle = false;
    o.queensJacksSolo = false;
    for (int level = 1; level <= 5; ++level)
        o.announce[level] = true;
    cg.gs.dealMode = 0;
}
}  // namespace

void DoppelkopfLessonRows() {
    TTutorialGameRows& rows = TutorialGameRows(gtDoppelkopf);
    rows.FixOptions = LessonOptions;
    // Lessons III to V start from the table of lesson I's first text, taken before the deal.
    rows.PreferredSnapshot = TutorialLessonStartSnapshot;
    // A lesson's smaller table brings the player's hand nearer, clear of the own name plate.
    TableHooks(gtDoppelkopf).SeatLayout = [](TSpieler& pile, bool, float) { LessonHandNearer(pile); };
}
