// Schnapsen's scoring: the game points of a decided game, the countdown from the points per
// Bummerl, the score table of the result list, the match end and the high-score entry; and the
// registration of Schnapsen and Sechsundsechzig with the controller and the card table.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/highscore.h"
#include "core/randommove.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "games/trick/schnapsen.h"
#include "games/trick/schnapsenki.h"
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
    int winner = gs.akspieler == 2 ? 2 : 1;
    SchnapsenUpdateTotals();
    std::string a, b, c;

    if (!st.closed) {
        if (st.lastTrickWinner == 1 || st.lastTrickWinner == 2) {
            if (st.variant) {
                st.total[winner - 1] += 10;
                a = Frag("f_snp_letzterstich10", Name(winner));
            } else {
                winner = st.lastTrickWinner;
                a = Frag("f_snp_letzterstich", Name(winner));
            }
        } else {
            winner = st.total[0] > st.total[1] ? 1 : 2;
            a = Frag("f_snp_augenerzielt", Name(winner), std::to_string(st.total[winner - 1]));
        }
    } else {
        const int closer = st.closer == 2 ? 2 : 1;
        const int closerTotal = st.total[closer - 1];
        if (closerTotal >= kSnpAugenToWin) {
            winner = closer;
            a = Frag("f_snp_gesperrtgewonnen", Name(closer), std::to_string(closerTotal));
        } else {
            winner = closer % 2 + 1;
            a = Frag("f_snp_gesperrtverloren", Name(closer), std::to_string(closerTotal));
        }
    }
    const int loser = winner % 2 + 1;

    int points;
    if (!st.closed) {
        const int t = st.total[loser - 1];
        if (t <= 0) {
            points = 3;
            b = Frag("f_snp_nullaugen", Name(loser));
        } else if (t <= 32) {
            points = 2;
            b = Frag("f_snp_unter33", Name(loser));
        } else {
            points = 1;
        }
    } else if (winner == st.closer) {
        const int t = st.atClosing[loser - 1];
        if (t <= 0) {
            points = 3;
            b = Frag("f_snp_nullaugensperren", Name(loser));
        } else if (t <= 32) {
            points = 2;
            b = Frag("f_snp_unter33sperren", Name(loser));
        } else {
            points = 1;
        }
    } else {
        if (st.atClosing[winner - 1] <= 0) {
            points = 3;
            b = Frag("f_snp_nullaugensperren", Name(winner));
        } else {
            points = 2;
        }
    }
    c = Frag(points == 1 ? "f_snp_erhaeltpunkt" : "f_snp_erhaeltpunkte", Name(winner), std::to_string(points));

    // The countdown: the winner's running score falls by the game points; at 0 it wins a Bummerl.
    int remaining = gs.totals[winner] - points;
    if (remaining <= 0) {
        remaining = 0;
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
    return (row.winner == 1 || row.winner == 2) && SchnapsenSt().bummerl[row.winner - 1] >= SchnapsenSt().bummerlLimit;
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
    for (int type : {int(gtSchnapsen), int(gtSechsundsechzig)}) {
        TGameEntries& e = GameEntries(type);
        e.Prepare = [](bool) { Prepare(); };
        e.NewGame = [](bool newMatch) { NewGame(newMatch); };
        e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
        e.AIMove = [] { schnapsenki::AIMove(); };
        e.BuildPrompt = [](int code) { return BuildPrompt(code); };
        e.MatchStartTotal = [] { return SchnapsenSt().pointsPerBummerl; };
        e.SaveRecord = [] {
            const std::string b = EncodeSchnapsenState(SchnapsenSt());
            return std::vector<uint8_t>(b.begin(), b.end());
        };
        e.LoadRecord = [](const std::vector<uint8_t>& bytes, bool apply, std::string& why) {
            SchnapsenState s;
            if (!DecodeSchnapsenState(std::string(bytes.begin(), bytes.end()), s, why))
                return false;
            if (apply)
                SchnapsenSt() = s;
            return true;
        };
        e.ResultText = [](const TGameResult& r) { return ResultText(r); };
        e.IsMatchOver = [](const TGameResult& r) { return IsMatchOver(r); };
        e.MatchInfoText = [](const TGameResult& r) { return MatchInfoText(r); };
        e.ScoreTable = [](bool over) { ScoreTable(over); };
        e.HighscoreEntry = [] { return HighscoreEntry(); };
        TTableHooks& t = TableHooks(type);
        t.CardSelectable = [](const TCardSlot& slot) { return CardSelectable(slot); };
        t.MoveAllowed = [](TKarte card, int, int) {
            const TSpieler& trick = TablePile(kSnpTrick);
            return trick.anzahl == 0 ? cg.gs.phase == 4 : MoveAllowed(card, trick.slot(1).karte);
        };
        t.TrickPlacement = [](int seat, int count, TPlacement& p) { SchnapsenPileLayout(seat, count, p); };
        t.TableLayout = [] { SchnapsenTableLayout(); };
    }
    TCardDrawHooks& draw = CardDrawHooks();
    draw.SchnapsenCardShownOpen = [](int pile, int index) { return SchnapsenCardShownOpen(pile, index); };
    // Each game answers for its own piles: the hook asks the current game's slot.
    TableHooks(gtSchnapsen).TrickPointsText = [](int pile) {
        std::string text;
        if (pile == 7 || pile == 8)
            SchnapsenSeatPointsText(pile, text);
        return text;
    };
    draw.TrickPointsText = [](int pile) { return GameTrickPointsText(pile); };
    TFlightServices& flight = FlightServices();
    flight.SchnapsenHintShown = [] { return SchnapsenSt().hintBusy != 0; };
    flight.SchnapsenMarriageHint = [](int mode, int value) { SchnapsenMarriageHint(mode, value); };
    GameResultHooks(gtSchnapsen).LossMarks = [](int seat) { return SchnapsenBummerl(seat); };
    schnapsenki::Register();
}
}  // namespace schnapsen
