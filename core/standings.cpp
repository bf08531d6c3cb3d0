// The result list: the score sheet of a match, or the standings of the casino games.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "platform/encoding.h"

namespace {
int PlayerCount() {
    return std::clamp<int>(SeatCount, 1, kMaxSeats);
}

std::string Frag(const std::string& key, const std::string& s1 = "", const std::string& s2 = "") {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, s1, s2) : std::string();
}

// Adds one cell to a list of the result list.
void Cell(int list, const std::string& text) {
    TQLXApplication* app = QLXApp();
    const int rl = ShellDialogIds().resultListDialog;
    if (!app || rl <= 0 || list <= 0 || !app->Element(rl, list))
        return;
    app->SetCurrentDialog(rl);
    app->AddString(list, text, 0);
}

void EmptyRow(int list, int cells) {
    for (int i = 0; i < cells; ++i)
        Cell(list, "");
}

// An amount of euros with two decimals and the German decimal comma, as the chip amounts write
// theirs, and a trailing blank.
std::string Money(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f ", value);
    std::string text = buffer;
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// The score sheet spreads its columns over the list, so every seat's name fits in one header row.
std::string SeatHeader(int seat) {
    return "!" + cg.PlayerNameFit(seat, true, "", false, 0);
}

// Both lists cleared, their column counts set and the result list made current.
void StartLists(bool imageReset) {
    TQLXApplication* app = QLXApp();
    const int rl = ShellDialogIds().resultListDialog;
    if (!app || rl <= 0 || !app->Dialog(rl))
        return;
    const TResultDialogIds& ids = ResultDialogIds();
    const int n = PlayerCount();
    app->ClearList(rl, ids.scoreList, true);
    app->ClearList(rl, ids.totalsList, true);
    if (TQLXElement* e = ids.scoreList > 0 ? app->Element(rl, ids.scoreList) : nullptr) {
        e->columns = static_cast<int16_t>(n + 2);
        if (imageReset)
            e->variant = 0;
    }
    if (TQLXElement* e = ids.totalsList > 0 ? app->Element(rl, ids.totalsList) : nullptr)
        e->columns = static_cast<int16_t>(TotalsColumns(n));
    app->SetCurrentDialog(rl);
}
}  // namespace

// The size of the round line under the lists; a long line is drawn smaller to fit.
constexpr float kProgressTextScale = 1.0f;

int TotalsColumns(int players) {
    return players + 2;
}

void TCG::SetProgressText(const std::string& text) {
    TQLXApplication* app = QLXApp();
    const int rl = ShellDialogIds().resultListDialog;
    const int label = ResultDialogIds().progressLabel;
    if (!app || rl <= 0 || label <= 0)
        return;
    const TQLXDialog* d = app->Dialog(rl);
    TQLXElement* el = app->Element(rl, label);
    if (!d || !el)
        return;
    // The line is drawn as a centred label draws it: 1.3 times the label's scale, moved left by
    // the label's own estimate of half its width, begun 10 / aspect factor right of the label and
    // by DrawText 5 x (drawn scale - 1) left of that. Measured as drawn (in the labels' font), it
    // gets a smaller scale until it keeps 10 units from either side of the dialog, and the label is
    // placed so that the line's middle is the dialog's.
    TQLXFontTables& ft = QLXFonts();
    const int font = ft.CurrentFont;
    ft.CurrentFont = 2;
    const float af = app->AspectFactor();
    float scale = kProgressTextScale;
    float width = app->LineWidth("!" + text, scale);
    while (width > d->width - 20 && scale > kProgressTextScale / 2) {
        scale -= 0.03f;
        width = app->LineWidth("!" + text, scale);
    }
    const double start =
        -std::nearbyint(5.7 * app->TextWidth(text) * scale) + 10 / af - 5 * (1.3 * scale - 1);
    ft.CurrentFont = font;
    const int x = static_cast<int>(std::nearbyint(d->width / 2.0 - start - width / 2.0));
    el->x = static_cast<int16_t>(x);
    el->designX = x;
    el->textScale = scale;
    app->SetElementText(rl, label, 0, "!" + text);
}

void TCG::ScrollScoreListToEnd() {
    TQLXApplication* app = QLXApp();
    const int rl = ShellDialogIds().resultListDialog;
    const int list = ResultDialogIds().scoreList;
    TQLXElement* el = (app && rl > 0 && list > 0) ? app->Element(rl, list) : nullptr;
    if (!el)
        return;
    const int columns = el->columns >= 1 ? el->columns : 1;
    const int lines = el->Stringscount / columns;
    app->SetTopIndex(rl, list, std::max(0, lines - el->visibleRows));
    // The arrow and the scroll bar follow the list only when they are activated.
    const TResultServices& rs = ResultServices();
    if (rs.ClickElement)
        for (size_t k = 1; k <= 2 && k < el->links.size(); ++k)
            rs.ClickElement(rl, el->links[k]);
}

void TCG::AddGinBonusRows() {
    const int n = PlayerCount();
    const int list = ResultDialogIds().scoreList;
    for (int s = 1; s <= n; ++s)
        gs.relScores[s] = gs.totals[s];
    const TResultHooks& game = ResultHooksOf(gameType);
    if (!gs.matchOver || !game.BonusPoints)
        return;
    for (int j = 1; j <= 3; ++j) {
        if (game.BonusPoints(j, 1) <= 0 && game.BonusPoints(j, 2) <= 0)
            continue;
        Cell(list, "");
        for (int s = 1; s <= n; ++s) {
            const int bonus = game.BonusPoints(j, s);
            if (bonus == 0) {
                Cell(list, "");
                continue;
            }
            Cell(list, "!" + ScoreText(bonus, false, true));
            gs.relScores[s] += bonus;
        }
        Cell(list, "+ " + (game.BonusText ? game.BonusText(j) : std::string()));
    }
}

void TCG::FillScoreSheet() {
    const TResultDialogIds& ids = ResultDialogIds();
    const int n = PlayerCount();
    const int r = gs.roundCounter;
    const TResultHooks& game = ResultHooksOf(gameType);
    const bool bonusRows = game.Figures.BonusRows && game.Figures.BonusRows();
    ResultLayoutWide();

    // The score sheet.
    Cell(ids.scoreList, "!");
    for (int s = 1; s <= n; ++s)
        Cell(ids.scoreList, SeatHeader(s));
    Cell(ids.scoreList, "!");
    for (int i = std::max(1, r - r % 201); i <= r; ++i) {
        Cell(ids.scoreList, "!" + std::to_string(i) + ".");
        for (int s = 1; s <= n; ++s)
            Cell(ids.scoreList, "!" + ScoreText(GetTableInt(i, s), true, false));
        // A round's line longer than its column goes on in the rows below it, broken at blanks.
        TQLXApplication* app = QLXApp();
        const int rl = ShellDialogIds().resultListDialog;
        const std::string text = GetTableText(i);
        const std::vector<std::string> lines =
            app && rl > 0 ? app->BreakListCell(rl, ids.scoreList, n + 2, text) : std::vector<std::string>{text};
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k > 0)
                EmptyRow(ids.scoreList, n + 1);
            Cell(ids.scoreList, lines[k]);
        }
    }
    if (bonusRows)
        AddGinBonusRows();
    EmptyRow(ids.scoreList, n + 2);

    // Totals, in the score sheet's columns: each row's label follows its numbers in the wide last
    // column. The round-number column is too narrow for a word: its cells start left of the list.
    Cell(ids.totalsList, "!");
    for (int s = 1; s <= n; ++s)
        Cell(ids.totalsList, SeatHeader(s));
    Cell(ids.totalsList, "!");
    auto label = [&](const std::string& text) { Cell(ids.totalsList, text); };
    Cell(ids.totalsList, "");
    for (int s = 1; s <= n; ++s)
        Cell(ids.totalsList, "!" + ScoreText(gs.totals[s], true, false));
    label(Frag("f_dialog_summe"));

    // The match scores, in money where the options play for money.
    const int tariff = game.Figures.TariffRow && game.CentsPerPoint ? game.CentsPerPoint() : 0;
    const bool scoreRow = game.Figures.MatchScoreRow || (game.Figures.TariffRow && tariff != 0);
    if (scoreRow) {
        const bool inMoney = game.MoneyOption && game.MoneyOption();
        std::string rateLabel;
        Cell(ids.totalsList, "");
        if (game.Figures.TariffRow) {
            rateLabel = "[" + std::to_string(tariff) + " ct/Pkt]";
            for (int s = 1; s <= n; ++s) {
                gs.relScores[s] = gs.totals[s];
                const double money = std::nearbyint(static_cast<double>(gs.relScores[s]) * tariff) / 100;
                Cell(ids.totalsList, "!" + Money(money));
            }
        } else if (inMoney) {
            static const int kDivisor[5] = {1, 10, 4, 2, 1};
            static const char* const kLabels[5] = {"[1 ct pro Punkt]", "[1/10 ct pro Punkt]", "[1/4 ct pro Punkt]",
                                                   "[1/2 ct pro Punkt]", "[1 ct pro Punkt]"};
            const int code = std::clamp(game.RateCode ? game.RateCode() : 4, 0, 4);
            rateLabel = kLabels[code];
            for (int s = 1; s <= n; ++s) {
                const double money = std::nearbyint(static_cast<double>(gs.relScores[s]) / kDivisor[code]) / 100;
                Cell(ids.totalsList, (s == 1 ? "!" : s == 2 ? "! " : "!  ") + Money(money));
            }
        } else {
            for (int s = 1; s <= n; ++s)
                Cell(ids.totalsList, "!" + ScoreText(gs.relScores[s], true, false));
        }
        if (bonusRows)
            label(Frag("f_dialog_gewinnverlust") + (game.BonusText ? game.BonusText(0) : std::string()));
        else if (inMoney || game.Figures.TariffRow)
            label(Frag("f_dialog_gewinn") + " " + rateLabel);
        else
            label(Frag("f_dialog_gewinnverlust"));
    }
    EmptyRow(ids.totalsList, TotalsColumns(n));
}

std::string TCG::StandingsProgressText() const {
    const int r = gs.roundCounter;
    const TResultHooks& current = CurrentResultHooks();
    const int limit = current.RoundsLimit ? current.RoundsLimit() : 0;
    std::string text;
    if (limit > 200)
        text = std::to_string(r) + Frag(r == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt") + "\r";
    else if (limit == 1)
        text = Frag("f_dialog_spiellisterunde1", std::to_string(r), std::to_string(limit)) + "\r";
    else
        text = Frag("f_dialog_spiellisterunden1", std::to_string(r), std::to_string(limit)) + "\r";
    if (current.DealerBroke && current.DealerBroke()) {
        text.pop_back();
        text += " " + Frag("f_dealerpleite") + "\r";
    }
    const int interval = current.BlindsInterval ? current.BlindsInterval() : 0;
    if (r > 0 && interval >= 1 && r % interval == 0) {
        const int stake = current.MinStake ? current.MinStake() : 0;
        text += plat::W1252("Blinds wurden erhöht auf ") + ChipAmountText(stake) + " (B), " +
                ChipAmountText(stake / 2) + " (S).";
    }
    return text;
}

void TCG::FillStandings(const TGameResult* result) {
    const TResultServices& rs = ResultServices();
    const TResultDialogIds& ids = ResultDialogIds();
    const int n = PlayerCount();
    const int list = ids.scoreList;
    ResultLayoutNarrow();

    // Chip totals; the dealer's seat is not a player.
    const TResultHooks& current = CurrentResultHooks();
    PArray<int, 1, kMaxSeats> chips;
    const TGameEntries& entries = CurrentGameEntries();
    const int dealer = entries.DealerSeat ? entries.DealerSeat() : 0;
    for (int s = 1; s <= n; ++s) {
        chips[s] = current.ChipStackTotal ? current.ChipStackTotal(s) : 0;
        if (s == dealer)
            chips[s] = -1;
        if (rs.StoreChipTotal)
            rs.StoreChipTotal(s, chips[s]);
    }
    auto present = [&](int s) { return !rs.NetSeatPresent || rs.NetSeatPresent(s); };
    auto elimPlace = [&](int s) { return current.EliminationPlace ? current.EliminationPlace(s) : 0; };

    // Order: seats still in by chips, then the others by the place they went out with.
    PArray<int, 1, kMaxSeats> order;
    for (int s = 1; s <= n; ++s)
        order[s] = s;
    for (int pass = 1; pass < n; ++pass)
        for (int k = 1; k < n; ++k) {
            const int a = order[k], b = order[k + 1];
            bool swap = false;
            if (present(b) && !present(a))
                swap = true;
            else if (present(a) && present(b))
                // Seats out of the match with the same (empty) total stand by the place they went out with.
                swap = chips[b] > chips[a] || (chips[b] == chips[a] && elimPlace(a) > 0 && elimPlace(b) > 0 &&
                                               elimPlace(b) < elimPlace(a));
            else if (!present(a) && !present(b))
                swap = elimPlace(b) < elimPlace(a);
            if (swap)
                std::swap(order[k], order[k + 1]);
        }

    // Header.
    Cell(list, "!" + Frag("f_dialog_platz"));
    Cell(list, Frag("*Name"));
    Cell(list, "!" + Frag("f_spiel"));
    Cell(list, "!" + Frag("f_cash"));
    EmptyRow(list, 4);

    // One row per player.
    int place = 1, row = 0, previous = 0, humanRow = 0, firstOutRow = 0;
    for (int k = 1; k <= n; ++k) {
        const int s = order[k];
        if (s == dealer)
            continue;
        ++row;
        if (row > 1 && chips[s] < chips[previous])
            place = row;
        previous = s;
        int shown = place;
        const int eliminatedIn = current.EliminationRound ? current.EliminationRound(s) : 0;
        if (eliminatedIn > 0 && elimPlace(s) > shown)
            shown = elimPlace(s);
        if (s == 1) {
            humanPlace = shown;
            humanRow = row + 1;
        }
        const int hand = result ? result->scores[s] : (rs.SeatLastHand ? rs.SeatLastHand(s) : 0);
        Cell(list, "!" + std::to_string(shown) + ".");
        Cell(list, PlayerNameFit(s, true, "", false, 0));
        Cell(list, "!" + ScoreText(hand, false, false));
        bool inGame;
        // A seat that folded its last hand is still in the match where the game says so.
        const int minStake = current.MinStake ? current.MinStake() : 0;
        if (current.Figures.FoldedStayIn)
            inGame = (!current.SeatInGame || current.SeatInGame(s)) && chips[s] >= minStake;
        else
            inGame = (!current.SeatActive || current.SeatActive(s)) && chips[s] >= minStake;
        if (inGame) {
            Cell(list, "!" + ChipAmountText(chips[s]));
        } else {
            Cell(list, "!" + Frag("f_ausgeschieden"));
            if (firstOutRow == 0)
                firstOutRow = row + 1;
        }
    }
    EmptyRow(list, 4);
    // The rows from the first player out on are drawn faded.
    if (TQLXApplication* app = QLXApp()) {
        const int rl = ShellDialogIds().resultListDialog;
        if (rl > 0 && list > 0 && app->Element(rl, list))
            app->SetThirdText(rl, list, std::to_string(humanRow) + std::to_string(firstOutRow > 0 ? firstOutRow : 9));
    }
    SetProgressText(StandingsProgressText());
}

void TCG::ShowStandings(bool) {
    StartLists(true);
    const TResultHooks& game = ResultHooksOf(gameType);
    const bool casino = game.Figures.UsesChips;
    if (casino) {
        FillStandings(nullptr);
    } else if (game.Figures.OwnScoreTable) {
        ResultLayoutWide();
        if (game.Figures.ScoreTableProgress)
            SetProgressText("");
        const TGameEntries& entries = GameEntries(gameType);
        if (entries.ScoreTable)
            entries.ScoreTable(false);
    } else {
        FillScoreSheet();
    }
    ScrollScoreListToEnd();
    // A game may keep the line of its last round in the label.
    if (!casino && !game.Figures.KeepsProgressLine)
        SetProgressText("");
}
