// Jass's scoring: the options, the bookings up to the target, the deal's result, the match end,
// its status line, score table and high scores, the table display; and the registration of the
// entries Jass's slot offers before its flow.
#include <algorithm>
#include <initializer_list>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/savegame.h"
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "games/trick/jass.h"
#include "games/trick/trick_kit_app.h"
#include "games/trick/trick_steps.h"
#include "platform/encoding.h"
#include "table/glu_draw.h"

namespace {
std::string Name(int seat) {
    return cg.PlayerNameFit(seat, false, "", false, 0);
}

int Partner(int seat) {
    return jass::Partner(seat);
}

int TeamOf(int seat) {
    return jass::TeamOf(seat);
}

void Say(const std::string& text, int seat) {
    if (JassServices().PlayVoice)
        JassServices().PlayVoice(text, seat, 1);
}

constexpr int kScoreRows = 200;
}  // namespace

// --- Options ---------------------------------------------------------------------------------------
int JassOptionNumber(const std::string& text) {
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return kJassNoDealLimit;
    // The last blank parts the number from its unit: "15 Runden" leaves "15", while a bare "15"
    // stays whole.
    const size_t blank = text.rfind(' ');
    const std::string digits = blank == std::string::npos ? text : text.substr(0, blank);
    long long v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return kJassNoDealLimit;
        // Capping after each digit keeps v at kJassNoDealLimit or below, so a number of any length
        // can overflow neither the product nor the cast to int.
        v = std::min<long long>(v * 10 + (c - '0'), kJassNoDealLimit);
    }
    return static_cast<int>(v);
}

void JassReadOptions() {
    // The seat counts are set before the dialog is looked for, so they hold even when the early
    // return below leaves the options at their former values.
    SeatCount = kJassPlayers;
    cg.seatCount = kJassPlayers;
    JassOptions& o = JassSt().options;
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtJass);
    const int d = ids.optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    if (ids.roundsList > 0)
        o.deals = JassOptionNumber(app->GetCurrentItemText(d, ids.roundsList));
    if (ids.pointsList > 0) {
        const std::string item = app->GetCurrentItemText(d, ids.pointsList);
        // A target of 0 means the match has no point limit. The item needs its own test, because
        // JassOptionNumber would turn its text into kJassNoDealLimit instead of 0.
        o.target = item == "Keine Grenze" ? 0 : JassOptionNumber(item);
    }
    auto checked = [&](const char* name) { return trick::OptionTicked(*app, ids, name); };
    o.weis = checked("weis");
    o.stoeck = checked("stoeck");
    o.obenabe = checked("obenabe");
    o.undenufe = checked("undenufe");
    o.slalom = checked("slalom");
    if (const int e = ids.Control("bookingOrder"); e > 0)
        o.bookingOrder = std::clamp(app->GetTopIndex(d, e), 1, 3);
}

namespace jass {
void OptionsDialogSetup() {
    JassReadOptions();
    TQLXApplication* app = QLXApp();
    const int d = GameDialogs(gtJass).optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    const int list = GameDialogs(gtJass).Control("bookingOrder");
    if (list <= 0)
        return;
    // The list's label stands just before it, its arrows and field after it.
    const int label = list - 1;
    const JassOptions& o = JassSt().options;
    // The booking order matters only when Weis or Stöck can score besides the tricks.
    const bool on = o.weis || o.stoeck;
    // Five neighbouring elements switch together: with the list at 20 these are 19 to 23. Their
    // ids must therefore stay consecutive in the dialog; a missing one is skipped.
    for (int e = label; e <= label + 4; ++e)
        if (app->Element(d, e))
            app->SetEnabled(d, e, on);
}
}  // namespace jass

// --- Bookings ----------------------------------------------------------------------------------------
int JassTeamDealPoints(int seat) {
    if (seat < 1 || seat > kJassPlayers)
        throw ERangeError();
    const JassState& st = JassSt();
    int sum = 0;
    // Points are kept per seat and summed here, so both partners yield the same figure: 30 trick
    // points for seat 1, with 12 trick points and 20 Weis for seat 3, make 62 for either.
    for (int s : {seat, Partner(seat)})
        sum += st.trickPts[s] + st.weisPts[s] + st.stoeckPts[s] + st.lastPts[s];
    return sum;
}

// Adds the running deal to the match totals. Either seat of a team may be asked, which relies on
// both partners carrying the team's score in the totals, as JassDealResultRow hands it to both.
int JassTeamTotal(int seat) {
    return JassTeamDealPoints(seat) + cg.gs.totals[seat];
}

// Seats 1 and 2 stand for the two teams. The points of the deal in progress count too, so the
// match can be decided in the middle of a deal.
bool JassTargetReached() {
    return jass::TargetReached(JassSt().options.target, JassTeamTotal(1), JassTeamTotal(2));
}

void JassNotePointSource(int team, const std::string& word) {
    if (team < 1 || team > 2)
        throw ERangeError();
    JassSources& s = JassSt().sources[team];
    // The list has room for kJassSourceWords words. JassBookTrickEnd empties it before it books,
    // and each booking adds at most one word per team.
    if (s.count >= kJassSourceWords)
        throw ERangeError();
    s.words[s.count++] = word;
}

void JassBookStoeck() {
    JassState& st = JassSt();
    // Indexed by team, with place 0 unused. Gathering the teams first gives a team the word once,
    // even when both partners had points pending.
    bool marked[3] = {};
    for (int seat = 1; seat <= kJassPlayers; ++seat) {
        if (st.stoeckPending[seat] <= 0)
            continue;
        Say("+20 Punkte", seat);
        st.stoeckPts[seat] += st.stoeckPending[seat];
        st.stoeckPending[seat] = 0;
        marked[TeamOf(seat)] = true;
    }
    for (int team = 1; team <= 2; ++team)
        if (marked[team])
            JassNotePointSource(team, plat::W1252("Stöck"));
}

void JassBookWeis() {
    JassState& st = JassSt();
    bool marked[3] = {};
    for (int seat = 1; seat <= kJassPlayers; ++seat) {
        if (st.weisPending[seat] > 0)
            marked[TeamOf(seat)] = true;
        st.weisPts[seat] += st.weisPending[seat];
        st.weisPending[seat] = 0;
    }
    for (int team = 1; team <= 2; ++team)
        if (marked[team])
            JassNotePointSource(team, "Weis");
}

void JassBookTrick() {
    JassState& st = JassSt();
    const int winner = st.trickWinner;
    if (winner < 1 || winner > kJassPlayers)
        throw ERangeError();
    bool marked = false;
    for (int i = 1; i <= st.trick.anz && i <= kJassPlayers; ++i) {
        const int p = JassCardPoints(st.trick.k(i));
        // A trick of worthless cards still goes to its winner but adds no source word, so the
        // result text does not credit it.
        marked = marked || p > 0;
        st.trickPts[winner] += p;
    }
    if (marked)
        JassNotePointSource(TeamOf(winner), "Stich");
}

// Books the finished trick's points in the chosen order and stops at the first booking that brings
// a team to the target. The order can decide the match: with a target of 1000, team 1 at 985 with
// 20 Stöck pending and team 2 at 990 winning 14 in the trick, Stöck first takes team 1 to 1005 and
// the trick is not booked at all.
bool JassBookTrickEnd() {
    JassState& st = JassSt();
    // The sources cover this trick's bookings alone; words of an earlier trick would otherwise
    // show up in the winning text.
    for (int team = 1; team <= 2; ++team)
        st.sources[team] = JassSources();
    static void (*const kBook[3])() = {JassBookStoeck, JassBookWeis, JassBookTrick};  // by jass::TBooking
    for (const jass::TBooking booking : jass::BookingOrder(st.options.bookingOrder)) {
        kBook[booking]();
        if (JassTargetReached())
            return true;
    }
    return false;
}

// --- The deal's result ---------------------------------------------------------------------------------
void JassDealResultRow(TGameResult& result) {
    const JassState& st = JassSt();
    const int a = JassTeamDealPoints(1), b = JassTeamDealPoints(2);
    result = TGameResult();
    result.kind = 0;
    result.winner = 0;
    result.scores[1] = a;
    result.scores[2] = b;
    result.scores[3] = a;
    result.scores[4] = b;
    const int t = st.trumpType;
    // Only a suit or one of the four named games has a name to print; for another type the row
    // text stays empty.
    if ((t >= 1 && t <= 4) || t == jgObenabe || t == jgUndenufe || t == jgSlalomObenabe || t == jgSlalomUndenufe)
        result.rowText = CardNameTables().Suit(std::clamp(DeckStyle(), 1, 3), t) + " gespielt";
    std::string text;
    if (JassTargetReached()) {
        // The winner is a team number and at the same time that team's first seat, hence w and w +
        // 2 in the text.
        const int w = jass::TargetWinner(JassTeamTotal(1), JassTeamTotal(2));
        const JassSources& src = st.sources[w];
        std::string from;
        if (src.count > 0) {
            from = "(mit Punkten aus " + src.words[0];
            // The last word is joined with " und ", the earlier ones with commas: three words read
            // "Stöck, Weis und Stich".
            for (int i = 1; i < src.count; ++i)
                from += (i == src.count - 1 ? " und " : ", ") + src.words[i];
            from += ") ";
        }
        text = Name(w) + " und " + Name(w + 2) + " erreichen " + from + "zuerst " + std::to_string(st.options.target) +
               " Punkte und gewinnen die Partie.";
    } else {
        const std::string last = plat::W1252(" (5 Punkte für den letzten Stich).");
        const bool team1Last = st.lastTrickSeat == 1 || st.lastTrickSeat == 3;
        const bool team2Last = st.lastTrickSeat == 2 || st.lastTrickSeat == 4;
        text = Name(1) + " und " + Name(3) + " erhalten " + std::to_string(a) + " Punkte" + (team1Last ? last : ".") +
               "\r" + Name(2) + " und " + Name(4) + " erhalten " + std::to_string(b) + " Punkte" +
               (team2Last ? last : ".");
    }
    result.message = text;
}

void JassDealResult() {
    TGameResult result;
    JassDealResultRow(result);
    cg.ShowRoundResults(result);
}

// --- The match -------------------------------------------------------------------------------------------
namespace jass {
bool IsMatchOver() {
    const JassOptions& o = JassSt().options;
    // MatchOver gets the totals as a zero-based array, seat 1 at index 0. Points of a deal not yet
    // added to the totals do not count here, unlike in JassTargetReached.
    int totals[kJassPlayers];
    for (int seat = 1; seat <= kJassPlayers; ++seat)
        totals[seat - 1] = cg.gs.totals[seat];
    return jass::MatchOver(cg.gs.roundCounter, o.deals, o.target, totals);
}

std::string MatchInfoText() {
    const int n = cg.gs.roundCounter;
    int totals[kJassPlayers];
    for (int seat = 1; seat <= kJassPlayers; ++seat)
        totals[seat - 1] = cg.gs.totals[seat];
    return std::to_string(n) + (n == 1 ? " Runde gespielt, " : " Runden gespielt, ") +
           std::to_string(trick::HighestTotal(totals)) + " von " + trick::LimitText(JassSt().options.target, 0) +
           " Punkten erreicht";
}

std::string ResultText(const TGameResult& result) {
    return result.message;
}

namespace {
TQLXElement* List(int list) {
    TQLXApplication* app = QLXApp();
    const int rl = ShellDialogIds().resultListDialog;
    return (app && rl > 0 && list > 0 && app->Dialog(rl)) ? app->Element(rl, list) : nullptr;
}
// Appends one row cell by cell. The list breaks its rows by the column count, so a call must pass
// exactly as many cells as there are columns, seven for four seats.
void Cells(int list, std::initializer_list<std::string> cells) {
    TQLXApplication* app = QLXApp();
    if (!List(list))
        return;
    app->SetCurrentDialog(ShellDialogIds().resultListDialog);
    for (const std::string& c : cells)
        app->AddString(list, c, 0);
}
// A team's header stands in the list's first row above its column, as the score sheet's seat
// headers do: raised ("!^") the game list's headers ran into the dialog's title and the summary's
// into the game list's last row.
std::string TeamHeader(int firstSeat) {
    return "!" + cg.PlayerNameFit(firstSeat, true, "", false, 0) + "+" +
           cg.PlayerNameFit(firstSeat + 2, true, "", false, 0);
}
}  // namespace

// Appends header, deals and totals to two lists that are expected to be empty, then sets the
// dialog's text for going on or for the end of the match.
void ScoreTable(bool matchOver) {
    const TResultDialogIds& ids = ResultDialogIds();
    TGameState& gs = cg.gs;
    const int deals = ids.scoreList, totals = ids.totalsList;
    if (TQLXElement* el = List(deals))
        el->columns = static_cast<decltype(el->columns)>(cg.seatCount + 3);
    // The summary has the game list's columns, so each team's total stands under its column.
    if (TQLXElement* el = List(totals))
        el->columns = static_cast<decltype(el->columns)>(cg.seatCount + 3);
    Cells(deals, {"!", TeamHeader(1), "", TeamHeader(2), "", "!", "!"});
    const int rows = std::min(gs.roundCounter, kScoreRows);
    for (int j = 1; j <= rows; ++j)
        Cells(deals, {"!", "!" + cg.ScoreText(cg.GetTableInt(j, 1), true, false), "",
                      "!" + cg.ScoreText(cg.GetTableInt(j, 2), true, false), "", "!", cg.GetTableText(j)});
    Cells(deals, {"", "", "", "", "", "!", ""});
    if (TQLXElement* el = List(deals)) {
        // At least one column keeps the division below from dividing by zero. Twenty deals give 22
        // rows with header and closing row, 154 cells over 7 columns; with 10 visible rows the top
        // index becomes 12.
        const int columns = el->columns >= 1 ? el->columns : 1;
        QLXApp()->SetTopIndex(ShellDialogIds().resultListDialog, deals,
                              std::max(0, el->Stringscount / columns - el->visibleRows));
    }
    // Header, totals with their label in the wide last column, and an empty last row: a list draws
    // its last row at its bottom edge, where the label lay below the list's box.
    Cells(totals, {"!", TeamHeader(1), "", TeamHeader(2), "", "!", "!"});
    Cells(totals, {"!", "!" + std::to_string(gs.totals[1]), "", "!" + std::to_string(gs.totals[2]), "", "!",
                   "Gesamtpunkte"});
    Cells(totals, {"", "", "", "", "", "", ""});
    if (TQLXApplication* app = QLXApp())
        ctlui::SetText(ShellDialogIds().resultListDialog, 2,
                       app->GetFragment(matchOver ? "f_dialog_ende" : "f_dialog_weiter", "", "", ""));
}

std::string HighscoreEntry() {
    const int a = cg.gs.totals[1], b = cg.gs.totals[2];
    // The margin is seat 1's lead over seat 2: 1020 to 870 gives 150. A draw or a defeat gives 0
    // and ends without touching the table.
    const int margin = b < a ? a - b : 0;
    const int level = cg.gs.setup[2].level;
    // Levels 2 and 3 have tables of their own; any other level goes into table 1. The level is
    // taken from seat 2, an opponent of seat 1.
    const int table = level == 2 || level == 3 ? level : 1;
    if (margin <= 0)
        return std::string();
    const int place = InsertHighscore(gtJass, table, margin, false);
    if (place <= 0 || place > 10)
        return std::string();
    // The entry is inserted with its margin alone and gets its text afterwards, so saving has to
    // wait until the name is filled in.
    THighscoreEntry& e = cg.highscores.At(gtJass, table, place);
    const std::string name = cg.PlayerNameFit(1, false, "", false, 0) + " (Endstand " + std::to_string(a) + " : " +
                             std::to_string(b) + " Punkte)";
    e.name = name.substr(0, kHighscoreNameLength);
    cg.SaveHighscores();
    return "Sie haben den " + std::to_string(place) + ". Platz in der Bestenliste erreicht.";
}
}  // namespace jass

// --- Table display ---------------------------------------------------------------------------------------
std::string JassScoreBoardText() {
    std::string text;
    // Seat and team share a number here: team 1 is seats 1 and 3. The totals include the running
    // deal, so the board grows as tricks are booked.
    for (int team = 1; team <= 2; ++team)
        text += cg.PlayerNameFit(team, true, "", false, 0) + " + " + cg.PlayerNameFit(team + 2, true, "", false, 0) +
                ": " + std::to_string(JassTeamTotal(team)) + "\r";
    return text;
}

JassTableView JassTableViewNow() {
    JassTableView v;
    // The deal is played until its result is scored (the result's window then lies over the
    // table's left edge, where the symbol stands).
    const bool playing = cg.gs.phase == trick::phPlay && cg.gs.step <= kJassDealOver;
    const int t = JassPlayedType();
    if (playing &&
        ((t >= 1 && t <= 4) || t == jgObenabe || t == jgUndenufe || t == jgSlalomObenabe || t == jgSlalomUndenufe))
        v.symbol = t;
    const int seat = cg.gs.akspieler;
    if (playing && seat >= 1 && seat <= kJassPlayers)
        v.turnSeat = seat;
    v.scoreBoard = JassScoreBoardText();
    // Between the deal's last trick and the next deal the result's window and the result list lie
    // over the table: the board goes for them.
    const int phase = cg.gs.phase;
    v.scoreBoardShown = phase == trick::phStart || phase == trick::phDeal || phase == trick::phChoice ||
                        (phase == trick::phPlay && cg.gs.step <= kJassDealOver);
    return v;
}

void JassTableDisplay() {
    if (JassServices().ShowTable)
        JassServices().ShowTable(JassTableViewNow());
}
