// Skat's lessons: the options and table every lesson plays with, whatever the options dialog says,
// the player's fan while a lesson shows its fixed hands, the seat markers after a snapshot, and
// how the step engine follows the lesson's scripted answers.
#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/tutorial.h"
#include "games/trick/skat.h"
#include "table/glu.h"

namespace {
// Seat 3 deals, so the player is forehand, asked second in the bidding and leads to the first
// trick; the cards go three, four and three at a time as the lessons lay the deck for. The rules
// are the standard ones with Kontra and Re after the declaration, and a Ramsch when nobody bids,
// without Bock games, Spitze, "Rum", Jungfrau or Grand Hand, so no question comes that a lesson
// does not script.
void LessonOptions() {
    TutorialFixSeats(kSkatSeats);
    TSkatOptions& o = SkatSt().options;
    o.firstDealer = 3;
    o.rum = o.spitze = o.grand20 = 0;
    o.grandBase = 24;
    o.kontra = 1;
    o.kontraLevels[0] = 0;
    o.kontraLevels[1] = 1;
    o.kontraLevels[2] = 0;
    o.kontraAfterDeclaration = 1;
    o.bockRamsch = 1;
    o.ramschNobodyBids = 1;
    o.bockLevel = o.ramschLevel = 1;
    o.trigPassedIn = o.trigKontraLost = o.trigGrandHandWon = o.trigGrandHandLost = 0;
    o.trig6060 = o.trigOver100 = o.trigSchneider = o.trigMatchEnd = 0;
    o.jacksPushed = o.jungfrau = o.grandHand = o.durchmarsch = o.skatToMostAugen = 0;
    o.money = 0;
    cg.gs.dealMode = 0;
}

// The seat markers as the game's state says and no card to be played until the lesson asks. While
// a lesson shows a fixed hand (the table's phase 9 outside the Ramsch's prelude) the hand is an
// example of its own: no marker of the game played before stands beside a seat.
void ShowSeatsWaiting() {
    SkatResetButtons();
    if (cg.gs.phase == sksRamsch && SkatSt().state != sksRamsch)
        for (int seat = 1; seat <= kSkatSeats; ++seat)
            ctlui::ShowSeatPicture(seat, 0);
    cg.gs.prompt.playExpected = 0;
}
}  // namespace

// The fan of the player's fixed hand: the table's own fan for n cards, a little lower and tilted
// a little more towards the player, so that a whole hand of twelve stays inside the window.
void SkatLessonHandLayout(int count) {
    TSpieler& hand = TablePile(1);
    CardTargetPos(hand, false, static_cast<float>(count));
    hand.anker[1] -= 50;
    hand.anker[3] += 5;
}

// A step back at a section that has the snapshot of a later one (the snapshot taken three sections
// on shows the same table); later lessons start from the table of lesson I's first text.
int SkatLessonSnapshot(int current) {
    if (current == 113)
        return current + 3;
    return TutorialLessonStartSnapshot(current);
}

void SkatLessonRows() {
    TTutorialGameRows& rows = TutorialGameRows(gtSkat);
    rows.FixOptions = LessonOptions;
    // The middle sections' fixed hands lie in the table's own fan.
    rows.HandLayout = [](int count) {
        const int at = Tutorial().current;
        if (at >= 137 && at <= 180)
            SkatLessonHandLayout(count);
    };
    // Seats 2 and 3 are Paul and Lena; the fixed hand lies higher, nearer and further right, its
    // cards closer, and a hand of twelve in two lower, nearer rows.
    rows.Figures.seatNames = {{2, "Paul", 5}, {3, "Lena", 2}};
    rows.Figures.handY = 140;
    rows.Figures.handZ = -270;
    rows.Figures.handShiftX = 75;
    rows.Figures.handSpacingScale = 0.85f;
    rows.Figures.wideSpacing = 155;
    rows.Figures.wideRowsNearer = true;
    rows.AfterSnapshot = ShowSeatsWaiting;
    rows.ResetLabels = [](bool after) {
        if (after)
            ShowSeatsWaiting();
    };
    rows.PreferredSnapshot = SkatLessonSnapshot;
    // A loaded lesson table shows the buttons and game information of its state.
    rows.AfterLessonLoad = [] {
        SkatResetButtons();
        SkatShowGameInfo();
    };
    // Answering the Skat question or laying a card away keeps the seat, the step and the phase:
    // the question asked and the cards in the Skat change.
    rows.MoveMark = [] { return int(cg.gs.prompt.code) * 100 + TablePile(kSkatStock).anzahl; };
}
