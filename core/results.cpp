// Result tables, the menu button, limits, the local seat, the winners sentence, the two layouts
// of the result list, and the turning point between rounds: round results and the match end.
#include "core/results.h"

#include <algorithm>
#include <cmath>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/pokercounter.h"
#include "core/slotof.h"
#include "framework/qlxapp.h"
#include "platform/encoding.h"

TResultDialogIds& ResultDialogIds() {
    static TResultDialogIds ids;
    return ids;
}

TResultServices& ResultServices() {
    static TResultServices services;
    return services;
}

namespace {
PArray<TResultHooks, 0, kGameTypes - 1>& ResultHookSlots() {
    static PArray<TResultHooks, 0, kGameTypes - 1> slots;
    return slots;
}
}  // namespace

TResultHooks& GameResultHooks(int gameType) {
    return ResultHookSlots()[gameType];
}

const TResultHooks& CurrentResultHooks() {
    return ResultHooksOf(cg.gameType);
}

const TResultHooks& ResultHooksOf(int gameType) {
    return SlotOrEmpty<TResultHooks, GameResultHooks>(gameType);
}

void ClearGameResultHooks() {
    for (auto& h : ResultHookSlots()) h = TResultHooks();
}

namespace {
constexpr int kTableRows = 201;
constexpr size_t kRowTextLength = 200;

int Mod201(int n) {
    const int r = n % kTableRows;
    return r < 0 ? r + kTableRows : r;
}

int PlayerCount() {
    return std::clamp<int>(SeatCount, 1, kMaxSeats);
}

std::string Frag(const std::string& key, const std::string& s1 = "", const std::string& s2 = "") {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, s1, s2) : std::string();
}

// The lowest computer level of seats 2..6, starting from 3; a game's own answer where it gives one.
int LowestLevel(const std::function<int()>& hook) {
    if (hook)
        return hook();
    int level = 3;
    for (int s = 2; s <= PlayerCount(); ++s)
        level = std::min<int>(level, cg.gs.setup[s].level);
    return level;
}
}  // namespace

int TutorialDigitValue(uint8_t b) {
    const int v = b & 0x7F;
    return v <= 8 ? v + 1 : 0;
}

// --- Result tables ----------------------------------------------------------------------------
int TCG::TableRow(int n) const {
    return Mod201(n);
}

std::string TCG::GetTableText(int n) const {
    return gs.resultTexts[Mod201(n)];
}

std::string TCG::GetTableCell(int n, int column) const {
    if (column == -1)
        return std::to_string(n);
    return gs.resultTexts[Mod201(n)];
}

int32_t TCG::GetTableInt(int n, int column) const {
    return gs.resultScores[Mod201(n)][column];
}

bool TCG::SetTableEntry(const std::string& text, int n, int column) {
    const int row = Mod201(n);
    if (column == 0) {
        gs.resultTexts[row] = text.substr(0, kRowTextLength);
    } else if (column >= 1 && column <= kMaxSeats) {
        // The games hand over numbers as text; anything else counts as 0.
        int32_t value = 0;
        try {
            size_t used = 0;
            const long long v = std::stoll(text, &used);
            if (v >= INT32_MIN && v <= INT32_MAX)
                value = static_cast<int32_t>(v);
        } catch (...) {
        }
        gs.resultScores[row][column] = value;
    }
    return true;
}

// --- Menu button, limits, local seat ----------------------------------------------------------
void TCG::SetMenuButtonMode(int mode) {
    MenuButtonMode = static_cast<uint8_t>(mode);
    TQLXApplication* app = QLXApp();
    const int bar = ShellDialogIds().buttonBar;
    if (!app || bar <= 0 || !app->Element(bar, 1))
        return;
    // The button's picture says what a click does: back to the menu (the sheet's arrow to the left,
    // button kind 18's picture) or leave the program (the power symbol, button kind 24's).
    if (mode == 1 || mode == 2) {
        app->SetElementHint(bar, 1, app->GetFragment("f_label_menubtn"));
        app->SetElementImage(bar, 1, app->textures.icons.kindPicture[18]);
    } else if (mode == 0) {
        app->SetElementHint(bar, 1, app->GetFragment("f_label_exitbtn"));
        app->SetElementImage(bar, 1, app->textures.icons.kindPicture[24]);
    }
}

void TCG::ApplyLimitChoice(int32_t& firstLimit, int32_t& secondLimit, int type, int element) {
    const TResultServices& rs = ResultServices();
    TQLXApplication* app = QLXApp();
    const int dialog = rs.OptionsDialog ? rs.OptionsDialog(type) : 0;
    const TQLXElement* el = (app && dialog > 0) ? app->Element(dialog, element) : nullptr;
    const bool ticked = el && el->controlling > 0 && app->GetChecked(dialog, el->controlling);
    if (ticked)
        secondLimit = 0;
    else
        firstLimit = 99999;
}

int TCG::LocalHumanSeat() const {
    const TResultHooks& game = ResultHooksOf(gameType);
    if (!game.Figures.HumansFromSeatTwo)
        return 1;
    const TResultServices& rs = ResultServices();
    if (game.PassDevice && game.PassDevice()) {
        const int picked = rs.LastPickedPile ? rs.LastPickedPile() : 0;
        return picked > 0 ? picked : 1;
    }
    const int n = PlayerCount();
    if (n <= 1)
        return 1;
    for (int s = n; s > 2; --s)
        if (TablePile(s).anzahl > 0)
            return s;
    return 2;
}

bool TCG::IsLocalHuman(int seat) const {
    if (ResultHooksOf(gameType).Figures.HumansFromSeatTwo)
        return seat >= 2 && seat <= PlayerCount();
    return seat == LocalHumanSeat();
}

// --- Winners sentence -------------------------------------------------------------------------
std::string WinnersSentence(const std::string* names, int count) {
    const std::string und = Frag("f_resultmessage_und");
    const std::string gewinnen = Frag("f_resultmessage_gewinnen");
    switch (count) {
        case 1:
            return names[0] + " " + Frag("f_resultmessage_gewinnt");
        case 2:
            return names[0] + " " + und + " " + names[1] + " " + gewinnen;
        case 3:
            return names[0] + ", " + names[1] + " " + und + " " + names[2] + " " + gewinnen;
        case 4:
            return names[0] + ", " + names[1] + ", " + names[2] + " " + und + " " + names[3] + " " + gewinnen;
        default:
            return std::string();
    }
}

// The winners are the winning seat and every other seat with the same round points.
std::string TCG::GetResultMessage(const TGameResult& result) const {
    std::string names[4];
    int count = 0;
    names[count++] = PlayerName(result.winner);
    const int w = result.winner;
    if (w >= 1 && w <= kMaxSeats)
        for (int s = 1; s <= PlayerCount() && count < 4; ++s)
            if (s != w && result.scores[s] == result.scores[w])
                names[count++] = PlayerName(s);
    return WinnersSentence(names, count);
}

// --- Layouts of the result list ---------------------------------------------------------------
namespace {
struct TResultLayout {
    int image, columns, width, x, designX, height, y, listWidth, listHeight, progressY, buttonY, buttonX;
    bool totals;
};

void ApplyResultLayout(const TResultLayout& l) {
    TQLXApplication* app = QLXApp();
    const int rl = ShellDialogIds().resultListDialog;
    TQLXDialog* d = (app && rl > 0) ? app->Dialog(rl) : nullptr;
    if (d) {
        const TResultDialogIds& ids = ResultDialogIds();
        if (TQLXElement* list = ids.scoreList > 0 ? app->Element(rl, ids.scoreList) : nullptr) {
            list->variant = static_cast<int16_t>(l.image);
            if (l.columns > 0)
                list->columns = static_cast<int16_t>(l.columns);
            list->width = l.listWidth;
            list->fitWidth = l.listWidth;
            list->height = l.listHeight;
        }
        d->width = static_cast<int16_t>(l.width);
        d->designWidth = l.width;
        if (l.x >= 0)
            d->x = static_cast<int16_t>(l.x);
        d->designX = l.designX;
        d->height = static_cast<int16_t>(l.height);
        d->y = static_cast<int16_t>(l.y);
        if (TQLXElement* label = ids.progressLabel > 0 ? app->Element(rl, ids.progressLabel) : nullptr)
            label->y = static_cast<int16_t>(l.progressY);
        if (TQLXElement* button = app->Element(rl, 2)) {
            button->y = static_cast<int16_t>(l.buttonY);
            button->x = static_cast<int16_t>(l.buttonX);
            button->designX = l.buttonX;
        }
        ctlui::SetVisible(rl, ids.totalsList, l.totals);
    }
    if (app)
        app->FitAllDialogsToAspect();
}
}  // namespace

void TCG::ResultLayoutWide() {
    // The button (140 wide) stands in the middle of the 640-wide list.
    ApplyResultLayout({0, 0, 640, 80, 80, 500, 50, 580, 180, 401, 440, 250, true});
}

void TCG::ResultLayoutNarrow() {
    ApplyResultLayout({-7, 4, 460, -1, 170, 420, 95, 395, 190, 320, 390, 160, false});
}

// --- Round results ----------------------------------------------------------------------------
namespace {
// The round's scores go into the result table and the totals, then each game's relative scores
// are worked out from them; only a counted round (kind 0) is tallied.
void TallyRoundScores(TCG& ctl, const TGameResult& result, int n, int type, bool casino, bool sparse) {
    const TResultServices& rs = ResultServices();
    if (result.kind == 0) {
        const int r = ++ctl.gs.roundCounter;
        for (int i = 1; i <= n; ++i) {
            ctl.SetTableEntry(std::to_string(result.scores[i]), r, i);
            ctl.gs.totals[i] = result.absoluteRows ? ctl.GetTableInt(r, i) : ctl.gs.totals[i] + ctl.GetTableInt(r, i);
        }
        ctl.SetTableEntry(result.rowText, r, 0);

        const TResultHooks& game = ResultHooksOf(type);
        if (casino || game.Figures.RanksByPlace) {
            const TResultHooks& current = CurrentResultHooks();
            if (casino) {
                if (game.RankEliminated)
                    game.RankEliminated(true);
                if (!sparse && rs.StorePlayersLeft)
                    rs.StorePlayersLeft(game.PlayersLeft ? game.PlayersLeft() : 0);
            }
            // The seats' own levels, whatever the game answers for its high scores.
            const int level = LowestLevel(nullptr);
            for (int i = 1; i <= n; ++i) {
                const int place = current.EliminationPlace ? current.EliminationPlace(i) : 0;
                int score = place == 0 ? 60000 : (7 - place) * 10000;
                score += 1000 * level + 500;
                // The games term stays within 1..499, so it never borrows from or runs into the
                // level digit.
                const int games = std::clamp(r, 1, 499);
                score += place <= 1 ? -games : games;
                ctl.gs.relScores[i] = score;
            }
        } else if (game.Figures.ScoresByBestLead) {
            const bool counting = game.CountingVariant && game.CountingVariant();
            for (int i = 1; i <= n; ++i) {
                if (counting) {
                    ctl.gs.relScores[i] = ctl.gs.totals[i];
                    continue;
                }
                int best = 0;
                for (int j = 1; j <= n; ++j)
                    if (j != i)
                        best = std::max(best, ctl.gs.totals[i] - ctl.gs.totals[j]);
                ctl.gs.relScores[i] = best;
            }
        } else {
            for (int i = 1; i <= n; ++i) {
                int sum = 0;
                for (int j = 1; j <= n; ++j)
                    if (j != i)
                        sum += ctl.gs.totals[i] - ctl.gs.totals[j];
                ctl.gs.relScores[i] = sum;
            }
        }
    }
}

// Empties the score and totals lists of the result list and answers the round's message (empty
// when drawing is sparse or for a game whose rounds end without it).
std::string ClearListsAndBuildMessage(const TGameResult& result, const TGameEntries& entries, int n, int type,
                                      bool sparse, int rl) {
    const TResultDialogIds& ids = ResultDialogIds();
    TQLXApplication* app = QLXApp();
    std::string message;
    if (!sparse) {
        if (app && rl > 0 && app->Dialog(rl)) {
            app->ClearList(rl, ids.scoreList, true);
            app->ClearList(rl, ids.totalsList, true);
            if (TQLXElement* e = ids.scoreList > 0 ? app->Element(rl, ids.scoreList) : nullptr)
                e->columns = static_cast<int16_t>(n + 2);
            if (TQLXElement* e = ids.totalsList > 0 ? app->Element(rl, ids.totalsList) : nullptr)
                e->columns = static_cast<int16_t>(TotalsColumns(n));
            app->SetCurrentDialog(rl);
        }
        if (!ResultHooksOf(type).Figures.RoundsUnannounced)
            message = entries.ResultText ? entries.ResultText(result) : result.message;
    }
    return message;
}

// Shows the round's outcome: in a network session the results are passed on, otherwise the round's
// message box; then the result list opens. A casino round without a counted result goes straight on.
void ShowRoundOutcome(TCG& ctl, const TGameResult& result, const std::string& message, int type, bool casino,
                      bool sparse, bool over, int rl, bool loaded) {
    const TResultServices& rs = ResultServices();
    const TControllerServices& sv = CtlServices();
    const TShellDialogIds& shell = ShellDialogIds();
    const TResultDialogIds& ids = ResultDialogIds();
    TQLXApplication* app = QLXApp();
    const bool debugSkip = app && app->options.debugW;
    if ((!over && sparse) || debugSkip || (casino && sparse))
        return;
    const TResultHooks& game = ResultHooksOf(type);
    const bool session = rs.IsNetSessionOpen && rs.IsNetSessionOpen();
    if (result.kind == 0) {
        ctlui::HideDialog(shell.helpPanel);
        ctlui::HideDialog(ids.tutorialPanel);
        ctlui::SetVisible(shell.buttonBar, shell.helpButton, false);
        if (!game.Figures.KeepsSeatMarkers && rs.HideSeatMarkers)
            rs.HideSeatMarkers();

        const bool chatVisible = sv.net.ChatVisible && sv.net.ChatVisible();
        // Chat above the round message.
        if (session && chatVisible && app && shell.chatDialog > 0) {
            if (TQLXDialog* chat = app->Dialog(shell.chatDialog)) {
                const bool keep =
                    ctlui::DialogVisible(rl) && rs.NetSeatDropped && rs.NetSeatDropped(1) && chat->dialogBelow == rl;
                if (!keep)
                    chat->dialogBelow = static_cast<int16_t>(ids.roundMessage);
            }
        }
        // In a network game the move timer starts again. A limit still running for a turn of the
        // hand that just ended (Zurizud's answer "R" keeps it through the move) stops first: left
        // running, it would keep the results' own limit from starting, and an idle player's
        // round message would wait for ever.
        const bool netGame = ctl.IsNetGame();
        if (netGame && sv.net.StopMoveTimer)
            sv.net.StopMoveTimer();
        if (!over && netGame && !(rs.TimerHold && rs.TimerHold()) && sv.net.StartMoveTimer)
            sv.net.StartMoveTimer(0);
        if (session) {
            // A network session passes the results on.
            if (rs.SetNetState)
                rs.SetNetState(3);
            if (rs.SendSync)
                rs.SendSync();
            if (rs.AutoContinue && rs.AutoContinue()) {
                if (app)
                    app->Raise(ids.roundMessage, 3);
            } else {
                ctlui::SetText(ids.roundMessage, 3, Frag("f_weiter2"));
                if (app && ids.roundMessage > 0)
                    app->ShowTextDialog(ids.roundMessage, ids.roundMessageText, false, message);
                if (chatVisible && app && shell.chatDialog > 0)
                    app->dlg.input = shell.chatDialog;
            }
            if (((rs.NetSeatDropped && rs.NetSeatDropped(1)) || (rs.SecondContinueFlag && rs.SecondContinueFlag())) &&
                rs.SetAutoContinue)
                rs.SetAutoContinue();
            if (rs.NetHumansConnected && rs.NetHumansConnected()) {
                ctl.ShowStandings(false);
                if (!over) {
                    if (app)
                        app->RunModal();
                    ctl.SetMenuButtonMode(1);
                    ctl.SelectGame(ctl.gameType, 1, false);
                } else {
                    ctl.SetMenuButtonMode(1);
                }
            }
        } else if (!game.Figures.RoundsUnannounced) {
            // The round's message.
            if (app) {
                app->MessageDialog(message, Frag("f_dialog_spielergebnis"), mtOk, "!" + Frag("f_dialog_weiter"),
                                   game.Figures.RoundMessageLayout,
                                   false);
                app->skipGui = 1;
            }
        }
        // The session's sync and move timer.
        if (session && rs.SendSync)
            rs.SendSync();
        if (!over && session && ctl.gs.phase != 0) {
            if (rs.ClearTimerHold)
                rs.ClearTimerHold();
            if (sv.net.StartMoveTimer)
                sv.net.StartMoveTimer(0);
            ctl.ShowStandings(false);
        }
        // The result list opens.
        if (!netGame && MenuButtonMode != 0 && app && rl > 0) {
            app->OpenDialog(rl);
            if (ctl.gs.tutorial && rs.ClickElement)
                rs.ClickElement(rl, 2);
        }
    } else if (loaded) {
        // A game the player saved at a round's end: its result list stands open again, and the
        // list's button leads on as it would have before the save.
        if (app && rl > 0)
            app->OpenDialog(rl);
        ctl.SetMenuButtonMode(2);
    } else {
        // Every game that keeps a move log gets its round separator, whichever game runs.
        for (int g = 0; g < kGameTypes; ++g)
            if (const TResultHooks& other = GameResultHooks(g); other.LogAppend)
                other.LogAppend("");
        if (rs.ClickElement)
            rs.ClickElement(rl, 2);
        if (game.Figures.CountsRounds && PokerCounter())
            PokerCounter()->CountRound();
        ctlui::HideDialog(rl);
        ctl.SetMenuButtonMode(1);
        ctl.SelectGame(ctl.gameType, 1, false);
    }
}
}  // namespace

// The result list of the round: the casino games' standings, the score tables of Schnapsen and Jass,
// every other game's score sheet scrolled to its last row; its button leads to the next round or,
// once the match is over, to the match's end.
void TCG::FillResultList(const TGameResult& result, bool over, const std::string& info) {
    const TResultServices& rs = ResultServices();
    const int type = gameType;
    const TGameEntries& entries = GameEntries(type);
    const TResultHooks& game = ResultHooksOf(type);
    const bool casino = game.Figures.UsesChips;
    const bool sparse = ctlui::SparseDrawing();
    const int rl = ShellDialogIds().resultListDialog;
    const std::string caption = Frag(over ? "f_dialog_ende" : "f_dialog_weiter");
    auto setCaption = [&] {
        ctlui::SetText(rl, 2, caption);
        if (over && IsNetGame() && rs.SetGameEnded)
            rs.SetGameEnded();
    };
    if (casino && !sparse) {
        FillStandings(&result);
        setCaption();
        if (!info.empty())
            SetProgressText(info);
    } else if (game.Figures.OwnScoreTable) {
        // Laid out before it is filled: the score table fits its texts to the list as shown.
        ResultLayoutWide();
        if (game.Figures.ScoreTableProgress)
            SetProgressText(info);
        if (entries.ScoreTable)
            entries.ScoreTable(over);
        // Their score tables leave the button alone; the end of the match is marked here so that
        // the button leads to the match result and the high-score entry as in every other game.
        if (over)
            setCaption();
    } else {
        if (!sparse)
            FillScoreSheet();
        ScrollScoreListToEnd();
        setCaption();
        SetProgressText(info);
    }
}

void TCG::ShowRoundResults(TGameResult result, bool loaded) {
    const TResultServices& rs = ResultServices();
    const TShellDialogIds& shell = ShellDialogIds();
    const int n = PlayerCount();
    const int type = gameType;
    const TResultHooks& game = ResultHooksOf(type);
    const bool casino = game.Figures.UsesChips;
    const bool sparse = ctlui::SparseDrawing();
    const int rl = shell.resultListDialog;

    // Applause for the local player's round, where the game's own rule allows it.
    if (result.winner == 1 && !game.Figures.NoWinApplause && rs.PlayEventSound && (!game.Applause || game.Applause()))
        rs.PlayEventSound(17);

    // Results pending.
    gs.phase = 5;

    // Counting.
    TallyRoundScores(*this, result, n, type, casino, sparse);

    // Lists cleared and the round's message.
    const TGameEntries& entries = GameEntries(type);
    const std::string message = ClearListsAndBuildMessage(result, entries, n, type, sparse, rl);

    // Match end and progress line.
    gs.matchOver = (entries.IsMatchOver && entries.IsMatchOver(result)) ? 1 : 0;
    const std::string info = entries.MatchInfoText ? entries.MatchInfoText(result) : std::string();
    const bool over = gs.matchOver != 0;

    // Games that count totals show them as the round's scores.
    if (game.Figures.ScoresAreTotals)
        for (int i = 1; i <= n; ++i)
            gs.relScores[i] = gs.totals[i];

    // The result list.
    FillResultList(result, over, info);

    // Display.
    ShowRoundOutcome(*this, result, message, type, casino, sparse, over, rl, loaded);
}

// --- Match end --------------------------------------------------------------------------------
void TCG::ShowGameResult() {
    const TResultServices& rs = ResultServices();
    const TShellDialogIds& shell = ShellDialogIds();
    const int n = PlayerCount();
    const int type = gameType;
    const TResultHooks& game = ResultHooksOf(type);
    // A game counting lost rounds ends on the totals the result list shows.
    const bool byTotal = game.Figures.WinsByTotal && game.Figures.WinsByTotal();
    // Teams playing to a target, whose result list shows their points: the message names the same
    // totals, not the seats' margins over all others (twice the teams' difference). A list showing
    // its totals (and their money at the tariff) never the margins either, which are four times
    // the totals in a game where every deal sums to zero.
    const bool byListTotal = game.Figures.WinsByListTotal;
    auto value = [&](int s) { return byTotal || byListTotal ? gs.totals[s] : gs.relScores[s]; };

    // Winners.
    int best = value(1);
    for (int s = 2; s <= n; ++s)
        best = game.Figures.LowestWins ? std::min(best, value(s)) : std::max(best, value(s));
    std::vector<int> winners;
    for (int s = 1; s <= n; ++s)
        if (value(s) == best)
            winners.push_back(s);

    // Sentence.
    std::string text;
    if (winners.size() == 1) {
        text = PlayerName(winners[0]) + Frag("f_dialog_gewinnt");
    } else {
        for (size_t k = 0; k < winners.size(); ++k) {
            if (k > 0)
                text += k + 1 == winners.size() ? Frag("f_dialog_und") : ", ";
            text += PlayerName(winners[k]);
        }
        text += Frag("f_dialog_gewinnen");
    }

    // Continuation.
    const std::string punkte = Frag("f_dialog_punkte");
    if (byTotal) {
        text += Frag("f_dialog_spielpunkte", ScoreText(best, true, false)) + ".";
        text += "\r\r" + Frag(plat::W1252("f_dialog_punktestände"));
        for (int s = 1; s <= n; ++s)
            text += "\r" + PlayerName(s) + ": " + ScoreText(gs.totals[s], true, false) + punkte;
    } else if (game.Figures.WinsByLossMarks) {
        text += " die Partie mit " + std::to_string(best) + " Bummerl.\r ";
        for (int s = 1; s <= 2; ++s) {
            const int b = game.LossMarks ? game.LossMarks(s) : 0;
            text += "\r" + PlayerName(s) + ": " + std::to_string(b) + " Bummerl";
        }
    } else if (game.Figures.UsesChips) {
        if (game.Figures.HouseDealer) {
            const TResultHooks& current = CurrentResultHooks();
            const int chips = current.ChipStackTotal ? current.ChipStackTotal(1) : 0;
            text = Frag("f_blackjack_result", ChipAmountText(chips), PlaceText(humanPlace));
        }
        if (n == 6 || game.Figures.HouseDealer) {
            const int level = LowestLevel(ResultHooksOf(type).LowestAILevel);
            static const char* const kLevels[4] = {"", "", "*Normal", "*Profi"};
            const std::string word =
                level == 1 ? Frag(plat::W1252("*Anfänger")) : Frag(kLevels[std::clamp(level, 0, 3)]);
            text += "\r\r" + Frag("*Schwierigkeit") + ": " + word;
        } else {
            text += "\r\r" + Frag("f_dialog_highscoreliste_na");
        }
    } else if (game.Figures.TeamsToTarget) {
        // The target sentence only when a team reached the target; a match the deal limit ended
        // names its winners and their points as the other games do.
        const int target = game.TargetScore ? game.TargetScore() : 0;
        if (target > 0 && best >= target) {
            text = PlayerName(winners[0]);
            if (winners.size() > 1)
                text += Frag("f_dialog_und") + PlayerName(winners[1]);
            text += " haben zuerst " + std::to_string(target) + " Punkte erreicht und gewinnen die Partie.";
        } else {
            text += Frag("f_dialog_spielgewinn", std::to_string(best)) + ".";
        }
        text += "\r\rGesamtpunkte: ";
        for (int team = 1; team <= 2; ++team)
            text += "\r" + PlayerName(team) + Frag("f_dialog_und") + PlayerName(team + 2) + ": " +
                    std::to_string(gs.totals[team]) + punkte;
    } else {
        const std::string best_text = ScoreText(best, true, false);
        text += Frag(game.Figures.LowestWins ? "f_dialog_spielgewinn2" : "f_dialog_spielgewinn", best_text) + ".";
        text += "\r\r" + Frag("f_dialog_gewinnverlust") + ": ";
        for (int s = 1; s <= n; ++s)
            text += "\r" + PlayerName(s) + ": " + ScoreText(value(s), true, false) + punkte;
    }

    // Panels and seat markers out of the way; the sentence in a dialog.
    ctlui::HideDialog(shell.helpPanel);
    ctlui::SetVisible(shell.buttonBar, shell.helpButton, false);
    if (!game.Figures.KeepsSeatMarkers && rs.HideSeatMarkers)
        rs.HideSeatMarkers();
    if (TQLXApplication* app = QLXApp())
        app->MessageDialog(text, Frag("f_dialog_spielergebnis"), mtOk, "!" + Frag("f_dialog_weiter"), -78, false);
}
