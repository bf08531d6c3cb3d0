/*
 * Gives several card games one set of procedures for limits, player count, seat order, dealing,
 * results and match end. They work on the global controller cg and the table piles, and take a
 * game's own limits and direction as a TFamilyOptions block. A round starts with
 * FamilyNewRoundPiles and FamilyChooseFirstSeat, then FamilyDealStep is called until it returns
 * true. At the end FamilyMatchResult turns round points into a result, and FamilyIsMatchOver
 * compares the round counter and the totals with the limits. Shell functions are reached through
 * the hooks in FamilyServices.
 */
#include "games/family/family.h"

#include <algorithm>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "core/recordio.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace {
// Without an application object the text is empty, so callers can join fragments without a test.
std::string Frag(const std::string& key, const std::string& s1 = "", const std::string& s2 = "") {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, s1, s2, "") : std::string();
}
// With 4 players seat 6 becomes 2 and seat -1 becomes 3. The loops end because FamilyPlayers never
// returns less than 1.
int Wrap(int seat) {
    const int n = FamilyPlayers();
    while (seat > n)
        seat -= n;
    while (seat < 1)
        seat += n;
    return seat;
}
}  // namespace

// Reads slots 1 to anzahl in order, so position i of the result is slot i of the pile.
THand FamilyPileHand(int pile) {
    THand h;
    const TSpieler& p = TablePile(pile);
    for (int i = 1; i <= p.anzahl; ++i)
        handaddk(h, p.slot(i).karte);
    return h;
}

int FamilyPileCount(int pile) {
    return TablePile(pile).anzahl;
}

int FamilyPlayers() {
    // Clamped on reading, so loops over the seats stay inside the table whatever SeatCount holds.
    return std::clamp(static_cast<int>(SeatCount), 1, kMaxSeats);
}

bool FamilyValidSeat(int seat) {
    return seat >= 1 && seat <= FamilyPlayers();
}

float FaintStockMirror(float alpha, int pile, bool moving, int target) {
    // The target counts only while the card is moving. The minimum can only lower the value: 0.5
    // becomes 0.08, 0.03 stays.
    return pile == 12 || (moving && target == 12) ? std::min(alpha, 0.08f) : alpha;
}

void FamilyVoice(const std::string& line, int seat, int code) {
    if (FamilyServices().PlayVoice)
        FamilyServices().PlayVoice(line, seat, code);
}

TFamilyServices& FamilyServices() {
    static TFamilyServices s;
    return s;
}

int FamilyParseLimit(const std::string& text) {
    const size_t blank = text.find(' ');
    // The empty test must come before text[0] is compared. "10" without a blank is refused here,
    // "1a Runden" in the loop below.
    if (text.empty() || text[0] < '0' || text[0] > '9' || blank == std::string::npos)
        return kFamilyNoLimit;
    long v = 0;
    for (size_t i = 0; i < blank; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return kFamilyNoLimit;
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v never grows past six digits and a long row of digits
        // cannot overflow.
        if (v > kFamilyNoLimit)
            return kFamilyNoLimit;
    }
    return static_cast<int>(v);
}

int FamilySeatAfter(const TFamilyOptions& o, int n) {
    // From seat 1 of 4, one place on is seat 2 with direction 1 and seat 4 with direction 2.
    return Wrap(o.direction == 2 ? cg.gs.akspieler - n : cg.gs.akspieler + n);
}

int FamilySeatBefore(const TFamilyOptions& o, int n) {
    return Wrap(o.direction == 2 ? cg.gs.akspieler + n : cg.gs.akspieler - n);
}

void FamilyAdvanceTurn(const TFamilyOptions& o) {
    cg.gs.akspieler = FamilySeatAfter(o, 1);
}

void FamilyRetreatTurn(const TFamilyOptions& o) {
    cg.gs.akspieler = FamilySeatBefore(o, 1);
}

// This is the table's own option, separate from the block's direction. An unset hook counts as
// running with the seat order.
bool FamilyTableAgainstSeatOrder() {
    const TFamilyServices& sv = FamilyServices();
    return sv.TableDirection && sv.TableDirection() == 2;
}

void FamilyPassTurnInTableDirection(const TFamilyOptions& o) {
    // Both procedures also obey o.direction, so the two settings combine: direction 2 at a table
    // against the seat order passes the turn to rising seat numbers again.
    if (FamilyTableAgainstSeatOrder())
        FamilyRetreatTurn(o);
    else
        FamilyAdvanceTurn(o);
}

int FamilyClampPlayers(int players) {
    // A damaged state file can leave the list on its first entry or past its last: one seat would
    // hold the whole deck and never pass the turn.
    return std::clamp(players, 2, kMaxSeats);
}

void FamilySetPlayers(int players) {
    // The count is kept twice and both copies must agree. FamilyPlayers reads the global one.
    SeatCount = players;
    cg.seatCount = players;
}

// The order of the words is the record's format and must match ReadFamilyOptions.
void WriteFamilyOptions(TRecordWriter& w, const TFamilyOptions& o) {
    w.I32(o.direction);
    w.I32(o.roundLimit);
    w.I32(o.pointsLimit);
}

void ReadFamilyOptions(TRecordReader& r, TFamilyOptions& o) {
    o.direction = r.I32();
    r.Range(o.direction, 1, 2, "direction");
    o.roundLimit = r.I32();
    r.Range(o.roundLimit, 0, kFamilyNoLimit, "round limit");
    o.pointsLimit = r.I32();
    r.Range(o.pointsLimit, 0, kFamilyNoLimit, "points limit");
}

void FamilyReadOptions(TFamilyOptions& o, int gameType, int fixedPlayers) {
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gameType);
    const int d = ids.optionsDialog;
    if (app && d > 0 && app->Dialog(d)) {
        if (ids.roundsList > 0)
            o.roundLimit = FamilyParseLimit(app->GetCurrentItemText(d, ids.roundsList));
        if (ids.pointsList > 0) {
            o.pointsLimit = FamilyParseLimit(app->GetCurrentItemText(d, ids.pointsList));
            // An entry without a number means no points limit, stored as 0.
            if (o.pointsLimit == kFamilyNoLimit)
                o.pointsLimit = 0;
        }
        // Follows the points list because it needs both limits.
        if (ids.roundsList > 0)
            cg.ApplyLimitChoice(o.roundLimit, o.pointsLimit, gameType, ids.roundsList);
        // List indices start at 0, so index 3 means 4 players. Index 0 would mean one player and
        // is raised to 2.
        if (fixedPlayers == 0 && ids.playerCountList > 0)
            FamilySetPlayers(FamilyClampPlayers(app->GetTopIndex(d, ids.playerCountList) + 1));
    }
    // A fixed count overrides the list. Otherwise the count is clamped once more, since without a
    // dialog it is still whatever was set earlier.
    if (fixedPlayers > 0)
        FamilySetPlayers(fixedPlayers);
    else
        FamilySetPlayers(FamilyClampPlayers(SeatCount));
}

void FamilyNewRoundPiles() {
    cg.NewRound();
    for (int p = 1; p <= kPileRecords; ++p) {
        TSpieler& pile = TablePile(p);
        // The count is set first and the pile's hand record rebuilt from it, so both say the pile
        // is empty.
        pile.anzahl = 0;
        handsyncfromcards(pile);
    }
    // Must stay last: the loop above would empty a stock filled before it.
    cg.BuildDeck52();
}

void FamilyChooseFirstSeat(const TFamilyOptions& o, bool newMatch) {
    TGameState& gs = cg.gs;
    gs.step = fsFirst;
    gs.phase = phStart;
    gs.stepCounter = 0;
    if (newMatch) {
        gs.startSeat = Random(FamilyPlayers()) + 1;
        gs.akspieler = gs.startSeat;
    } else {
        // A start seat that was never set counts as 1. The step after it rotates the start: with 4
        // seats and direction 1, rounds begun by seat 3 are followed by seats 4 and 1.
        gs.akspieler = gs.startSeat >= 1 ? gs.startSeat : 1;
        gs.akspieler = FamilySeatAfter(o, 1);
        gs.startSeat = gs.akspieler;
    }
}

bool FamilyDealStep(TGameState& gs, const TFamilyOptions& o, const std::function<int(int seat)>& cardsFor) {
    const int n = FamilyPlayers();
    if (gs.step < n) {
        // Counted before any card leaves, because the removal record below is worked out from it:
        // 52 cards less 15 dealt gives stock card 38 as the last one.
        const int stock = FamilyPileCount(kFamilyStock);
        int dealt = 0;
        if (gs.dealMode == 1) {
            // Stock cards already given to earlier hands in this call. Three hands of five pass 0,
            // 5 and 10 to sortinto, so no card is dealt twice.
            int below = 0;
            for (int i = 1; i <= n; ++i) {
                const int seat = FamilyTableAgainstSeatOrder() ? n + 1 - i : i;
                const int c = cardsFor(seat);
                sortinto(seat, c, below, static_cast<float>(i - 1) * 0.25f, kFamilyStock, 0);
                below += c;
            }
            dealt = below;
            gs.step = n;
        } else {
            // The turn moves before the hand is dealt, so the seat after the first seat gets cards
            // first. After n calls the turn has gone round and is back at the first seat.
            FamilyPassTurnInTableDirection(o);
            ++gs.step;
            dealt = cardsFor(gs.akspieler);
            sortinto(gs.akspieler, dealt, 0, 0, kFamilyStock, 0);
        }
        // The step waits for the deal's last card to land: the lowest stock card dealt in this call.
        gs.removal = TPendingRemoval{3, static_cast<int16_t>(kFamilyStock), static_cast<int16_t>(stock - dealt + 1)};
    }
    // True already in the call that deals the last hand, so the caller can switch to play at once.
    return gs.step >= n;
}

bool FamilyOthersWithoutCards() {
    int cards = 0;
    for (int s = 1; s <= FamilyPlayers(); ++s)
        if (s != cg.gs.akspieler)
            cards += TablePile(s).anzahl;
    return cards == 0;
}

int FamilyResultWinner(const TGameResult& r, int players, bool lowestWins) {
    int best = 1;
    // The strict comparisons keep the earlier seat on a tie: 3, 5, 5 gives seat 2.
    for (int s = 2; s <= players; ++s)
        if (lowestWins ? r.scores[s] < r.scores[best] : r.scores[s] > r.scores[best])
            best = s;
    return best;
}

void FamilyMatchResult(const std::function<int(int seat)>& roundPoints, bool lowestWins) {
    TGameResult r;
    const int n = FamilyPlayers();
    for (int s = 1; s <= n; ++s) {
        handsynctocards(TablePile(s));
        r.scores[s] = roundPoints(s);
    }
    // Needs the scores of all seats, so it stays after the loop.
    r.winner = FamilyResultWinner(r, n, lowestWins);
    r.kind = 0;
    cg.ShowRoundResults(r, false);
}

std::string FamilyResultText(const TGameResult& r) {
    // The winners' sentence brings its own full stop.
    std::string text = cg.GetResultMessage(r) + "\r\r" + Frag("f_dialog_abrechnung") + ": ";
    for (int s = 1; s <= FamilyPlayers(); ++s)
        text += "\r" + cg.PlayerName(s) + ": " + cg.ScoreText(r.scores[s], true, false) + Frag("f_dialog_punkte");
    return text;
}

namespace {
// The highest match total, or with countLosses the most rounds a seat has lost.
int HighestTotal(bool countLosses) {
    // Lost rounds are stored as negative totals: -2 and -5 give 5.
    int m = countLosses ? -cg.gs.totals[1] : cg.gs.totals[1];
    for (int s = 2; s <= FamilyPlayers(); ++s)
        m = std::max(m, countLosses ? -cg.gs.totals[s] : cg.gs.totals[s]);
    return m;
}
bool PointsLimitSet(const TFamilyOptions& o) {
    return o.pointsLimit > 0 && o.pointsLimit != kFamilyNoLimit;
}
}  // namespace

bool FamilyIsMatchOver(const TFamilyOptions& o, bool countLosses) {
    // No round limit is stored as 99999, so it needs no case of its own.
    if (cg.gs.roundCounter >= o.roundLimit)
        return true;
    return PointsLimitSet(o) && HighestTotal(countLosses) >= o.pointsLimit;
}

std::string FamilyMatchInfoText(const TFamilyOptions& o, bool countLosses) {
    const int rounds = cg.gs.roundCounter;
    // With both limits set the rounds are shown; points appear only when the rounds are unlimited.
    if (o.roundLimit == kFamilyNoLimit && PointsLimitSet(o))
        return Frag("f_dialog_spiellistepunkte", std::to_string(HighestTotal(countLosses)),
                    std::to_string(o.pointsLimit));
    if (o.roundLimit != kFamilyNoLimit)
        return Frag("f_dialog_spiellisterunden1", std::to_string(rounds), std::to_string(o.roundLimit));
    return std::to_string(rounds) + Frag(rounds == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt");
}

int FamilyRelativeScore() {
    int relative = 0;
    // Totals of 10, 4 and 7 give 6 + 3 = 9.
    for (int s = 2; s <= FamilyPlayers(); ++s)
        relative += cg.gs.totals[1] - cg.gs.totals[s];
    return relative;
}

std::string FamilyHighscoreEntry(int gameType, int tables, int score) {
    int table = 1;
    if (tables == 3) {
        const int level = cg.gs.setup[2].level;
        // Levels other than 2 and 3 share table 1.
        table = level == 2 ? 2 : (level == 3 ? 3 : 1);
    }
    const int place = InsertHighscore(gameType, table, score, false);
    return place > 0 ? HighscoreCongratulation(place) : std::string();
}

void FamilyShowTurnMarker() {
    const TFamilyServices& sv = FamilyServices();
    if (!sv.TurnMarker)
        return;
    const TGameState& gs = cg.gs;
    // Either sign hides the marker, because a game can set the end step while its phase is still
    // phPlay.
    sv.TurnMarker(gs.step == kFamilyRoundEndStep || gs.phase == phRoundOver ? 0 : gs.akspieler);
}

void FamilyLessonSeatLayout(TSpieler& pile) {
    LessonHandNearer(pile);
}
