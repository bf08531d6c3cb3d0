// Texas Hold'em's lessons: the table every lesson plays at, whatever the options dialog says, what a
// lesson's snapshot and a fixed lesson game leave for the script, and the player's own options given
// back when the lesson ends.
#include <algorithm>

#include "core/controller.h"
#include "core/tutorial.h"
#include "games/casino/poker.h"
#include "table/glu.h"

namespace poker {

namespace {

constexpr int kLessonSeats = 4;
constexpr int32_t kLessonCredit = 200;
constexpr int32_t kLessonBigBlind = 10;

// The player's own match options, kept while a lesson plays its table: the next game's set-up
// writes the options it holds into the options dialog.
struct TKeptOptions {
    bool kept = false;
    int32_t startCredit = 0, startBigBlind = 0, blindInterval = 0;
};
TKeptOptions& Kept() {
    static TKeptOptions k;
    return k;
}

// Four seats with 200 each, blinds of 10 and 5 that never rise, No Limit. The lessons' scripts
// count on these amounts, and on the first hand of a match: the player posts the small blind, seat
// 2 the big blind and seat 4 deals.
void LessonOptions() {
    TutorialFixSeats(kLessonSeats);
    TPokerTable& t = PokerSt().t;
    if (TKeptOptions& k = Kept(); !k.kept)
        k = {true, t.startCredit, t.startBigBlind, t.blindInterval};
    cg.gs.potLimitFlag = 0;
    cg.gs.splitLimitFlag = 0;
    // The game is named by its variant: the lesson's snapshots are No Limit's, from whichever
    // variant's menu the lesson was started.
    TGameNameTables& names = GameNames();
    names.display[gtPoker] = "No Limit Poker";
    names.internal[gtPoker] = "nlpoker";
    names.code[gtPoker] = "nlp";
    t.potLimit = t.splitLimit = 0;
    t.startCredit = kLessonCredit;
    t.startBigBlind = kLessonBigBlind;
    t.blindInterval = kBlindsNeverRise;
    // The new match read the dialog's blinds before the lesson's options came: the lesson's hand is
    // its match's first, and the blinds stay the same through it.
    if (cg.gs.roundCounter == 0)
        SetMinimum(t, kLessonBigBlind);
}

}  // namespace

void LessonRows() {
    TTutorialGameRows& rows = TutorialGameRows(gtPoker);
    rows.FixOptions = LessonOptions;
    // The lessons lay the seats' hole cards and the board over the cards the hand dealt.
    rows.layKeepsDeck = true;
    rows.LessonEnded = [] {
        TKeptOptions& k = Kept();
        if (!k.kept)
            return;
        TPokerTable& t = PokerSt().t;
        t.startCredit = k.startCredit;
        t.startBigBlind = k.startBigBlind;
        t.blindInterval = k.blindInterval;
        k.kept = false;
    };
    // A snapshot's table waits for the lesson's script.
    rows.AfterSnapshot = [] { cg.gs.prompt.playExpected = 0; };
    // Lessons from the third on start from the table of lesson I's first text.
    rows.PreferredSnapshot = TutorialLessonStartSnapshot;
    // A fixed lesson game seats every seat of the table again, one that left the match too: the new
    // game takes every seat whose state is not "out" into the hand.
    rows.MarkSeats = [](int state) {
        TPokerTable& t = PokerSt().t;
        const int n = std::min(std::max(SeatCount, static_cast<int>(Tutorial().playerCount)), kMaxSeats);
        for (int s = 1; s <= n; ++s)
            t.seats[s].state = static_cast<uint8_t>(state);
    };
}

}  // namespace poker
