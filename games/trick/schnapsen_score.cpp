// Schnapsen's scoring: the game points of a decided game, the countdown from the points per
// Bummerl, the score table of the result list, the match end and the high-score entry; and the
// registration of Schnapsen and Sechsundsechzig with the controller and the card table.
#include <algorithm>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/highscore.h"
#include "core/randommove.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "games/trick/schnapsen.h"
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

    if (SchnapsenServices().AddStatCounter)
        SchnapsenServices().AddStatCounter(winner, 1, points);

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
void ScrollToEnd(int list) {
    TQLXApplication* app = QLXApp();
    const int rl = ShellDialogIds().resultListDialog;
    TQLXElement* el = (app && rl > 0 && list > 0 && app->Dialog(rl)) ? app->Element(rl, list) : nullptr;
    if (!el)
        return;
    const int columns = el->columns >= 1 ? el->columns : 1;
    app->SetTopIndex(rl, list, std::max(0, el->Stringscount / columns - el->visibleRows));
}
// The headers stand in one row above their columns, as on the score sheet: raised ("!^") the
// summary's headers ran into the game list's last row and the game list's into the title.
std::string SeatHeader(int seat) {
    return "!" + cg.PlayerNameFit(seat, true, "", false, 0);
}
}  // namespace

// The game list has four columns: a blank, the two seats' countdowns and the row's text; the
// summary list five: a blank, the two Bummerl counts, a blank and its label.
void ScoreTable(bool matchOver) {
    const TResultDialogIds& ids = ResultDialogIds();
    const SchnapsenState& st = SchnapsenSt();
    TGameState& gs = cg.gs;
    const int games = ids.scoreList;
    const int summary = ids.totalsList;
    auto row = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        Cell(games, a);
        Cell(games, b);
        Cell(games, c);
        Cell(games, d);
    };
    auto emptyRow = [&] { row("!", "!", "!", ""); };
    const std::string perBummerl = "!" + cg.ScoreText(st.pointsPerBummerl, true, false);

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
                row("     " + std::string(121, '-'), "!", "!", "");
                for (int k = 0; k < 4; ++k)
                    emptyRow();
            }
        }
        if (fresh)
            row("!", perBummerl, perBummerl, "");
        row("!", "!" + cg.ScoreText(v1, true, false), "!" + cg.ScoreText(v2, true, false), cg.GetTableText(j));
    }
    // A list's last row is drawn as its footer, at its bottom edge: an empty one, as the score
    // sheet ends, keeps the last game among the rows.
    row("", "", "", "");

    Cell(summary, "!");
    Cell(summary, SeatHeader(1));
    Cell(summary, SeatHeader(2));
    Cell(summary, "!");
    Cell(summary, "!");
    Cell(summary, "!");
    for (int s = 1; s <= 2; ++s)
        Cell(summary, "!" + cg.ScoreText(st.bummerl[s - 1], true, false));
    Cell(summary, "!");
    Cell(summary, Frag("f_snp_bummerl"));
    for (int k = 0; k < 5; ++k)
        Cell(summary, "");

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
    for (int type : {int(gtSchnapsen), int(gtSechsundsechzig)}) {
        TGameEntries& e = GameEntries(type);
        e.Prepare = [](bool) { Prepare(); };
        e.NewGame = [](bool newMatch) { NewGame(newMatch); };
        e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
        e.AIMove = [] { RandomAIMove(false); };
        e.BuildPrompt = [](int code) { return BuildPrompt(code); };
        e.MatchStartTotal = [] { return SchnapsenSt().pointsPerBummerl; };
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
    draw.TrickPointsText = [](int pile) {
        std::string text;
        if (cg.gameType != gtSchnapsen || (pile != 7 && pile != 8))
            return text;
        SchnapsenSeatPointsText(pile, text);
        return text;
    };
    TFlightServices& flight = FlightServices();
    flight.SchnapsenHintShown = [] { return SchnapsenSt().hintBusy != 0; };
    flight.SchnapsenMarriageHint = [](int mode, int value) { SchnapsenMarriageHint(mode, value); };
    ResultServices().SchnapsenBummerl = [](int seat) { return SchnapsenBummerl(seat); };
}
}  // namespace schnapsen
