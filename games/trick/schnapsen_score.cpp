// Schnapsen's scoring: the game points of a decided game, the countdown from the points per
// Bummerl, the score table of the result list, the match end and the high-score entry; and the
// registration of Schnapsen and Sechsundsechzig with the controller and the card table.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/highscore.h"
#include "core/moveslots.h"
#include "core/randommove.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "games/trick/schnapsen.h"
#include "games/trick/schnapsenki.h"
#include "games/trick/trick_steps.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace {
std::string Frag(const std::string& key, const std::string& s1 = "", const std::string& s2 = "",
                 const std::string& s3 = "") {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, s1, s2, s3) : std::string();
}
std::string Name(int seat) {
    return cg.PlayerName(seat);
}
// Line feed, then carriage return: the break of the result texts.
const std::string kBreak = "\n\r";
constexpr int kScoreRows = 200;
}  // namespace

int SchnapsenBummerl(int seat) {
    return (seat == 1 || seat == 2) ? SchnapsenSt().bummerl[seat - 1] : 0;
}

void SchnapsenGameEnd() {
    SchnapsenState& st = SchnapsenSt();
    TGameState& gs = cg.gs;
    SchnapsenUpdateTotals();
    schnapsen::TGameEndState state;
    state.sixtySix = st.variant != 0;
    state.closed = st.closed != 0;
    state.closer = st.closer;
    state.lastTrickWinner = st.lastTrickWinner;
    state.seatOnTurn = gs.akspieler;
    for (int i = 0; i < 2; ++i) {
        state.total[i] = st.total[i];
        state.atClosing[i] = st.atClosing[i];
    }
    const schnapsen::TGameEnd end = schnapsen::GameEnd(state);
    const int winner = end.winner;
    st.total[winner - 1] += end.bonus;

    std::string a, b, c;
    switch (end.why) {
        case schnapsen::TEndReason::lastTrickBonus:
            a = Frag("f_snp_letzterstich10", Name(winner));
            break;
        case schnapsen::TEndReason::lastTrick:
            a = Frag("f_snp_letzterstich", Name(winner));
            break;
        case schnapsen::TEndReason::augen:
            a = Frag("f_snp_augenerzielt", Name(winner), std::to_string(st.total[winner - 1]));
            break;
        case schnapsen::TEndReason::closerReached:
            a = Frag("f_snp_gesperrtgewonnen", Name(winner), std::to_string(st.total[winner - 1]));
            break;
        case schnapsen::TEndReason::closerFailed: {
            const int closer = winner % 2 + 1;
            a = Frag("f_snp_gesperrtverloren", Name(closer), std::to_string(st.total[closer - 1]));
            break;
        }
    }
    const int loser = winner % 2 + 1;
    switch (end.extra) {
        case schnapsen::TPointsReason::noAugen:
            b = Frag("f_snp_nullaugen", Name(end.extraSeat));
            break;
        case schnapsen::TPointsReason::under33:
            b = Frag("f_snp_unter33", Name(end.extraSeat));
            break;
        case schnapsen::TPointsReason::noAugenAtClosing:
            b = Frag("f_snp_nullaugensperren", Name(end.extraSeat));
            break;
        case schnapsen::TPointsReason::under33AtClosing:
            b = Frag("f_snp_unter33sperren", Name(end.extraSeat));
            break;
        case schnapsen::TPointsReason::none:
            break;
    }
    const int points = end.points;
    c = Frag(points == 1 ? "f_snp_erhaeltpunkt" : "f_snp_erhaeltpunkte", Name(winner), std::to_string(points));

    // The countdown: the winner's running score falls by the game points; at 0 it wins a Bummerl.
    const schnapsen::TCountdown countdown = schnapsen::Countdown(gs.totals[winner], points);
    const int remaining = countdown.remaining;
    if (countdown.bummerl) {
        ++st.bummerl[winner - 1];
        if (!c.empty() && c.back() == '.')
            c.pop_back();
        c += Frag("f_snp_undbummerl");
    }
    if (!b.empty())
        a += kBreak + b;

    TGameResult row;
    row.kind = 0;
    row.winner = winner;
    row.scores[winner] = remaining;
    row.scores[loser] = gs.totals[loser];
    row.absoluteRows = 1;
    row.rowText = c;
    row.message = a.empty() ? c : c + kBreak + kBreak + a;
    cg.ShowRoundResults(row);
}

namespace schnapsen {
bool IsMatchOver(const TGameResult& row) {
    return (row.winner == 1 || row.winner == 2) &&
           schnapsen::MatchOver(SchnapsenSt().bummerl[row.winner - 1], SchnapsenSt().bummerlLimit);
}

std::string MatchInfoText(const TGameResult&) {
    return std::string();
}

std::string ResultText(const TGameResult& row) {
    return row.message;
}

namespace {
void Cell(int list, const std::string& text) {
    TQLXApplication* app = QLXApp();
    const int rl = ShellDialogIds().resultListDialog;
    if (!app || rl <= 0 || list <= 0 || !app->Dialog(rl))
        return;
    app->SetCurrentDialog(rl);
    app->AddString(list, text, 0);
}
TQLXElement* List(int list) {
    TQLXApplication* app = QLXApp();
    const int rl = ShellDialogIds().resultListDialog;
    return (app && rl > 0 && list > 0 && app->Dialog(rl)) ? app->Element(rl, list) : nullptr;
}
// One row of a list: the cells given, then empty cells up to the list's column count, so that
// every row starts in the first column.
void Row(int list, std::initializer_list<std::string> cells) {
    const TQLXElement* el = List(list);
    const int columns = el && el->columns >= 1 ? el->columns : static_cast<int>(cells.size());
    int k = 0;
    for (const std::string& cell : cells)
        if (k++ < columns)
            Cell(list, cell);
    for (; k < columns; ++k)
        Cell(list, "");
}
// Scrolled so that the last data row shows in the last visible row: the header stands above the
// rows and the last row is the footer.
void ScrollToEnd(int list) {
    TQLXApplication* app = QLXApp();
    const TQLXElement* el = List(list);
    if (!el)
        return;
    const int columns = el->columns >= 1 ? el->columns : 1;
    const int dataRows = el->Stringscount / columns - 2;
    app->SetTopIndex(ShellDialogIds().resultListDialog, list, std::max(0, dataRows - el->visibleRows));
}
// The headers stand in one row above their columns, as on the score sheet: raised ("!^") the
// summary's headers ran into the game list's last row and the game list's into the title.
std::string SeatHeader(int seat) {
    return "!" + cg.PlayerNameFit(seat, true, "", false, 0);
}
// A row's text in lines that each show whole in the game list's text column; the list would cut
// a longer one at its last word and hide the rest.
std::vector<std::string> TextLines(int list, int column, const std::string& text) {
    TQLXApplication* app = QLXApp();
    const int rl = ShellDialogIds().resultListDialog;
    if (!List(list) || app->ListCellFits(rl, list, column, text))
        return {text};
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && !app->ListCellFits(rl, list, column, longer)) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    lines.push_back(line);
    return lines;
}
}  // namespace

// The game list has four columns: a blank, the two seats' countdowns and the row's text, which
// goes on in the rows below where it is longer than its column; the summary list labels the two
// Bummerl counts in its first column.
void ScoreTable(bool matchOver) {
    const TResultDialogIds& ids = ResultDialogIds();
    const SchnapsenState& st = SchnapsenSt();
    TGameState& gs = cg.gs;
    const int games = ids.scoreList;
    const int summary = ids.totalsList;
    auto row = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        Row(games, {a, b, c, d});
    };
    auto emptyRow = [&] { row("!", "!", "!", ""); };
    const std::string perBummerl = "!" + cg.ScoreText(st.pointsPerBummerl, true, false);
    // The list ends the line at its right edge.
    const std::string separator = "     " + std::string(121, '-');

    row("!", SeatHeader(1), SeatHeader(2), "!");
    emptyRow();
    emptyRow();
    const int rows = std::min(gs.roundCounter, kScoreRows);
    for (int j = 1; j <= rows; ++j) {
        const int v1 = cg.GetTableInt(j, 1), v2 = cg.GetTableInt(j, 2);
        bool fresh = j == 1;
        if (j > 1) {
            const int p1 = cg.GetTableInt(j - 1, 1), p2 = cg.GetTableInt(j - 1, 2);
            fresh = !(v1 <= p1 && v2 <= p2) && std::max(v1, v2) == st.pointsPerBummerl;
            if (fresh) {
                row(separator, "!", "!", "");
                for (int k = 0; k < 4; ++k)
                    emptyRow();
            }
        }
        if (fresh)
            row("!", perBummerl, perBummerl, "");
        const std::vector<std::string> lines = TextLines(games, 4, cg.GetTableText(j));
        row("!", "!" + cg.ScoreText(v1, true, false), "!" + cg.ScoreText(v2, true, false), lines.front());
        for (size_t k = 1; k < lines.size(); ++k)
            row("!", "!", "!", lines[k]);
    }
    // A list's last row is drawn as its footer, at its bottom edge: an empty one, as the score
    // sheet ends, keeps the last game among the rows.
    row("", "", "", "");

    Row(summary, {"!", SeatHeader(1), SeatHeader(2), "!"});
    Row(summary, {"!" + Frag("f_snp_bummerl"), "!" + cg.ScoreText(st.bummerl[0], true, false),
                  "!" + cg.ScoreText(st.bummerl[1], true, false), "!"});
    Row(summary, {});

    ScrollToEnd(games);
    ScrollToEnd(summary);
    ctlui::SetText(ShellDialogIds().resultListDialog, 2, Frag(matchOver ? "f_dialog_ende" : "f_dialog_weiter"));
    // The match is ranked by Bummerl.
    for (int s = 1; s <= 2; ++s)
        gs.relScores[s] = st.bummerl[s - 1];
}

std::string HighscoreEntry() {
    const SchnapsenState& st = SchnapsenSt();
    const int slot = st.variant ? gtSechsundsechzig : gtSchnapsen;
    const int level = cg.gs.setup[2].level;
    const int table = level == 2 ? 2 : (level == 3 ? 3 : 1);
    const int value = st.bummerl[0] - st.bummerl[1];
    const int place = InsertHighscore(slot, table, value, false);
    if (place <= 0)
        return std::string();
    THighscoreEntry& e = cg.highscores.At(slot, table, place);
    const std::string name = Frag("f_snp_endstand", cg.PlayerName(1), std::to_string(st.bummerl[0]),
                                  std::to_string(st.bummerl[1]));
    e.name = name.substr(0, kHighscoreNameLength);
    cg.SaveHighscores();
    return Frag("f_snp_highscoreplatz", std::to_string(place));
}

void Register() {
    SchnapsenLessonRows();
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtSchnapsen);
        rh.Figures.WinsByLossMarks = true;
        rh.Figures.OwnScoreTable = true;
        rh.Figures.ScoreFormat = [] { return 2; };
    }
    // The answers stand in a column beside the hand; its answers 'b' and 'j' are no stakes.
    GameEntries(gtSchnapsen).Panel.AnswerColumn = true;
    GameEntries(gtSchnapsen).Panel.NoStakeAnswers = true;
    for (int type : {int(gtSchnapsen), int(gtSechsundsechzig)}) {
        TGameEntries& e = GameEntries(type);
        e.Prepare = [](bool) { Prepare(); };
        e.NewGame = [](bool newMatch) { NewGame(newMatch); };
        e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
        e.AIMove = [] { schnapsenki::AIMove(); };
        e.BuildPrompt = [](int code) { return BuildPrompt(code); };
        e.MatchStartTotal = [] { return SchnapsenSt().pointsPerBummerl; };
        // The record's serialisers work on a byte string.
        RegisterSavedRecord(
            e, SchnapsenSt,
            [](const SchnapsenState& s) {
                const std::string b = EncodeSchnapsenState(s);
                return std::vector<uint8_t>(b.begin(), b.end());
            },
            [](const std::vector<uint8_t>& bytes, SchnapsenState& s, std::string& why) {
                return DecodeSchnapsenState(std::string(bytes.begin(), bytes.end()), s, why);
            });
        e.ResultText = [](const TGameResult& r) { return ResultText(r); };
        e.IsMatchOver = [](const TGameResult& r) { return IsMatchOver(r); };
        e.MatchInfoText = [](const TGameResult& r) { return MatchInfoText(r); };
        e.ScoreTable = [](bool over) { ScoreTable(over); };
        e.HighscoreEntry = [] { return HighscoreEntry(); };
        TTableHooks& t = TableHooks(type);
        t.CardSelectable = [](const TCardSlot& slot) { return CardSelectable(slot); };
        t.MoveAllowed = [](TKarte card, int, int) {
            const TSpieler& trick = TablePile(kSnpTrick);
            return trick.anzahl == 0 ? cg.gs.phase == trick::phPlay : MoveAllowed(card, trick.slot(1).karte);
        };
        t.TrickPlacement = [](int seat, int count, TPlacement& p) { SchnapsenPileLayout(seat, count, p); };
        t.TableLayout = [] { SchnapsenTableLayout(); };
    }
    // Sechsundsechzig is played in Schnapsen's slot (its own type only names it): these entries
    // are read while the game runs.
    TTableHooks& t = TableHooks(gtSchnapsen);
    // How the card drawing and the seat labels show this table.
    t.TalonTable = true;
    // The hand fills the window's lower edge and a chosen card rises towards the talon: the own
    // name stands in the band between the two.
    t.OwnNameHeight = 0.765f;
    t.MirrorAlpha = [](float alpha, int pile, bool, int, TKarte, float) {
        return pile == 11 ? std::min(alpha, 0.3f) : alpha;
    };
    TFlightHooks& flights = FlightHooks(gtSchnapsen);
    // The hand's cards other than the chosen one are lifted less.
    flights.OtherCardLift = 26;
    flights.StockFlightsTurn = true;
    // 66 is Schnapsen with its flag: its type names the options and the player's name.
    MoveEntries(gtSchnapsen).VariantType = [](const TGameState& gs) {
        return gs.sixtySixFlag ? int(gtSechsundsechzig) : int(gtSchnapsen);
    };
    MoveEntries(gtSchnapsen).VariantOwnsPlayerName = true;
    t.CardShownOpen = [](int pile, int index) { return SchnapsenCardShownOpen(pile, index); };
    t.TrickPointsText = [](int pile) {
        std::string text;
        if (pile == 7 || pile == 8)
            SchnapsenSeatPointsText(pile, text);
        return text;
    };
    t.HintShown = [] { return SchnapsenSt().hintBusy != 0; };
    t.MarriageHint = [](int mode, int value) { SchnapsenMarriageHint(mode, value); };
    // The tricks lie by seat in the middle and go to the won-card piles from 7 on, the two seats'
    // piles 7 and 8 showing their points; the player's fan is narrower.
    t.Layout.TrickPileBase = 7;
    t.Layout.TrickBySeat = true;
    t.Layout.TrickPointsPiles = 2;
    t.Layout.OwnHandSpread = 0.7;
    // Sechsundsechzig's own type, which a run reaches only as Schnapsen with its flag: its arc as
    // before.
    TableHooks(gtSechsundsechzig).Layout.SeatArc.angleA = 0.91f;
    TableHooks(gtSechsundsechzig).Layout.SeatArc.angleB = 16.65f;
    GameResultHooks(gtSchnapsen).LossMarks = [](int seat) { return SchnapsenBummerl(seat); };
    // The computer player's search in the flow's services: the flow's reset and the hover's
    // look-ahead.
    TSchnapsenServices& sv = SchnapsenServices();
    sv.AIReset = [] { SchnapsenAIReset(); };
    sv.RunAISearch = [](int card, int seat) { SchnapsenRunAISearch(card, seat); };
    // What the shell and the network table read of the game: its figures and hooks.
    for (int type : {int(gtSchnapsen), int(gtSechsundsechzig)})
        GameEntries(type).OptionsFixedSeats = true;
    GameEntries(gtSchnapsen).VariantPlayed = [] { return cg.gs.sixtySixFlag ? int(gtSechsundsechzig) : -1; };
    GameEntries(gtSchnapsen).RestoreNames = [](TGameNameTables& names, const std::function<std::string(const char*)>&) {
        names.display[gtSchnapsen] = "Schnapsen";
        names.internal[gtSchnapsen] = "schnapsen";
        names.code[gtSchnapsen] = "snp";
    };
    GameEntries(gtSchnapsen).EveryFrame = [] { SchnapsenAIFrame(); };
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    for (int type : {int(gtSchnapsen), int(gtSechsundsechzig)}) {
        GameEntries(type).HintWonStacksAside = true;
        GameEntries(type).HintOtherHandsAside = true;
    }
    GameEntries(gtSchnapsen).DebugInfoText = [] {
        return std::to_string(cg.gs.roundCounter) + "\r\n" + SchnapsenAIInfoText();
    };
    // Pointing at a button lets the look-ahead on a card give way.
    GameEntries(gtSchnapsen).AnswerPointed = [](int code) { SchnapsenAnswerPreview(code); };
}
}  // namespace schnapsen
