// Whole matches played by the program itself, the computer on every seat: chosen in the menus,
// the shortest match the options dialog offers, every round through its result list, and the
// final message's figures against the list the last round left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/results.h"
#include "platform/keys.h"
#include "shell/diagcreate.h"
#include "shell/optdialogs.h"
#include "tests/support/headlessprogram.h"
#include "tests/support/workerwait.h"

namespace {

class ProgramMatch : public HeadlessProgramTest, public ::testing::WithParamInterface<int> {
protected:
    ProgramMatch() : HeadlessProgramTest(kCollectionEdition, 5) {}

    void Key(int vk, int shift) {
        app.KeyDownHook(vk, shift);
        app.KeyUpHook(vk);
    }
    bool ListShown() const {
        const int list = S().gameList;
        return MenuButtonMode == 2 && list > 0 && app.Dialog(list)->visible;
    }
    // From the main menu to a running match of `menuGame` with its first limit list at its first
    // entry, the computer on seat 1 and no pauses.
    void StartMatch(int menuGame) {
        app.ActivateDialog(S().mainMenu);
        Click(S().mainMenu, GameMenuButton(menuGame));
        Click(S().gameMenu, S().gameMenuNew);
        Click(S().newGameMenu, S().newGameSingle);
        const TGameDialogIds& ids = GameDialogs(menuGame);
        if (menuGame == gtSkat) {
            Click(ids.optionsDialog, app.ElementByCaption(ids.optionsDialog, "1 Runde (3 Spiele)"));
        } else {
            ASSERT_GT(ids.roundsList, 0);
            // A limit list under a check box counts while the box is ticked.
            const int box = app.Element(ids.optionsDialog, ids.roundsList)->controlling;
            if (box > 0 && app.Element(ids.optionsDialog, box)->kind == ekCheckBox &&
                !app.GetChecked(ids.optionsDialog, box))
                Click(ids.optionsDialog, box);
            for (int k = 0; k < 20; ++k)
                Click(ids.optionsDialog, app.Element(ids.optionsDialog, ids.roundsList)->links[0]);
            ASSERT_EQ(app.GetTopIndex(ids.optionsDialog, ids.roundsList), 1);
        }
        for (char c : std::string("KLOMP"))
            Key(c, plat::ssShift);
        if (app.input.AutoPlay() != 1)
            Key('Q', plat::ssShift);
        ASSERT_EQ(app.input.AutoPlay(), 1);
        app.SetTopIndex(S().display, S().speedList, 5);
        app.SetTopIndex(S().display, S().showTimeList, 6);
        Click(ids.optionsDialog, ids.startButton);
        ASSERT_EQ(MenuButtonMode, 1);
    }
    // Every round through its result list; the last one's button ends the match.
    void PlayToTheEnd() {
        const int list = S().gameList;
        for (int round = 1; round <= 40; ++round) {
            long n = 0;
            for (; n < 200000 && !ListShown(); ++n) {
                clock.Advance(20);
                app.Raise(evFrame, -2);
                ProgramWorkerThrough();
            }
            ASSERT_TRUE(ListShown()) << "round " << round << ", phase " << int(cg.gs.phase);
            if (app.GetElementText(list, 2) != app.GetFragment("f_dialog_weiter"))
                return;
            Click(list, 2);
        }
        FAIL() << "no end after 40 rounds";
    }
    std::vector<std::string> Cells(int list) {
        const int rl = S().gameList;
        std::vector<std::string> cells;
        for (int k = 1; k <= app.Element(rl, list)->Stringscount; ++k)
            cells.push_back(app.GetListString(rl, list, k));
        return cells;
    }
    std::string FinalText() {
        messages.shown.clear();
        Click(S().gameList, 2);
        EXPECT_FALSE(messages.shown.empty());
        return messages.shown.empty() ? std::string() : messages.shown.front().text;
    }
};

// The figure the message gives after "\r" + `who` + ": ", up to the next blank.
std::string FigureAfter(const std::string& text, const std::string& who) {
    const size_t at = text.find("\r" + who + ": ");
    if (at == std::string::npos)
        return "(" + who + " not named)";
    const size_t from = at + who.size() + 3;
    return text.substr(from, text.find(' ', from) - from);
}
std::string Bare(const std::string& cell) {
    return cell.empty() || cell[0] != '!' ? cell : cell.substr(1);
}

// Every figure of the final message is the result list's: a seat's match score as the list's
// "Gewinn/Verlust" row shows it (its totals where it has no such row), Jass's teams' totals, and
// Schnapsen's Bummerl, in Blackjack and 17 und 4 the human's chips and place in the standings.
TEST_P(ProgramMatch, TheFinalMessageNamesTheResultListsFigures) {
    const int menuGame = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartMatch(menuGame));
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd());
    const TResultDialogIds& ids = ResultDialogIds();
    const int n = SeatCount, type = cg.gameType;
    const std::vector<std::string> scoreCells = Cells(ids.scoreList), totalsCells = Cells(ids.totalsList);
    std::vector<std::string> names(1), fitted(1);
    for (int s = 1; s <= n; ++s) {
        names.push_back(cg.PlayerName(s));
        fitted.push_back(cg.PlayerNameFit(s, true, "", false, 0));
    }
    const std::string finalText = FinalText();
    std::vector<std::string> who, shown;
    std::string wholeText;
    if (type == gtBlackjack) {
        // The standings: place, name, last hand, chips; the human's row.
        const std::vector<std::string>& cells = scoreCells;
        std::vector<std::string> row;
        for (size_t k = 0; k + 4 <= cells.size(); k += 4)
            if (cells[k + 1] == fitted[1])
                row.assign(cells.begin() + static_cast<long>(k), cells.begin() + static_cast<long>(k) + 4);
        ASSERT_EQ(row.size(), 4u) << ::testing::PrintToString(cells);
        const int place = std::stoi(Bare(row[0]));
        const std::string chips = row[3] == "!" + app.GetFragment("f_ausgeschieden") ? ChipAmountText(0) : Bare(row[3]);
        wholeText = app.GetFragment("f_blackjack_result", chips, cg.PlaceText(place));
    } else if (type == gtJass) {
        // The teams' totals row: "!", team 1, "", team 2, ...
        const std::vector<std::string>& cells = totalsCells;
        ASSERT_GE(cells.size(), 14u);
        for (int team = 1; team <= 2; ++team) {
            who.push_back(names[team] + app.GetFragment("f_dialog_und") + names[team + 2]);
            shown.push_back(Bare(cells[7 + 2 * team - 1]));
        }
    } else if (type == gtSchnapsen) {
        // The Bummerl row: its label, then the seats' counts.
        const std::vector<std::string>& cells = totalsCells;
        const auto at = std::find(cells.begin(), cells.end(), "!Bummerl");
        ASSERT_TRUE(at != cells.end() && cells.end() - at > n) << ::testing::PrintToString(cells);
        for (int s = 1; s <= n; ++s) {
            who.push_back(names[s]);
            shown.push_back(Bare(*(at + s)));
        }
    } else {
        // The seats' figures stand before their row's label, a "!" between them where fewer than
        // six seats play.
        const std::vector<std::string>& cells = totalsCells;
        auto row = [&](const std::string& label) {
            std::vector<std::string> out;
            // Gin Rummy's label goes on with the bonus it includes.
            const auto at = std::find_if(cells.begin(), cells.end(),
                                         [&](const std::string& c) { return c.rfind(label, 0) == 0; });
            if (at == cells.end())
                return out;
            long last = at - cells.begin() - 1;
            if (last >= 0 && cells[last] == "!")
                --last;
            for (long k = last + 1 - n; k >= 0 && k <= last; ++k)
                out.push_back(Bare(cells[k]));
            return out;
        };
        // The message names the match scores ("Gewinn/Verlust") or the totals ("Punktestände").
        if (finalText.find(app.GetFragment("f_dialog_gewinnverlust") + ": ") != std::string::npos)
            shown = row(app.GetFragment("f_dialog_gewinnverlust"));
        if (shown.empty())
            shown = row(app.GetFragment("f_dialog_summe"));
        ASSERT_EQ(shown.size(), static_cast<size_t>(n)) << ::testing::PrintToString(cells);
        for (int s = 1; s <= n; ++s)
            who.push_back(names[s]);
    }
    const std::string& text = finalText;
    if (!wholeText.empty()) {
        EXPECT_EQ(text.rfind(wholeText, 0), 0u) << text;
    }
    for (size_t i = 0; i < who.size(); ++i)
        EXPECT_EQ(FigureAfter(text, who[i]), shown[i])
            << who[i] << " in\n" << text << "\n" << ::testing::PrintToString(scoreCells) << "\n"
            << ::testing::PrintToString(totalsCells);
}

INSTANTIATE_TEST_SUITE_P(NewestGames, ProgramMatch,
                         ::testing::Values(gtSkat, gtSchafkopf, gtJass, gtDoppelkopf, gtBlackjack,
                                           gtSiebzehnUndVier),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(OtherGames, ProgramMatch,
                         ::testing::Values(gtSchnapsen, gtSechsundsechzig, gtMauMau, gtSchwimmen, gtRomme, gtCanasta, gtHearts, gtGinRummy, gtWar,
                                           gtGoFish, gtOldMaid),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
