// A match's final message against its result list, for the trick-taking and the casino games: whole
// matches of deals through the controller's round results with each game's own entries, and every
// figure the final message names is the one the result list shows for that seat.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "games/casino/blackjack.h"
#include "games/casino/chips.h"
#include "games/games.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/jass.h"
#include "games/trick/schafkopf.h"
#include "games/trick/skat.h"
#include "tests/controller/resultfixture.h"
#include "tests/support/globals.h"

namespace {

const char* const kNames[7] = {"", "Anna", "Berta", "Carla", "Dora", "Emil", "Fritz"};

class FinalMessage : public ResultTest {
protected:
    ~FinalMessage() override {
        SkatSt() = SkatState();
        SchafkopfSt() = SchafkopfState();
        DoppelkopfSt() = DoppelkopfState();
        JassSt() = JassState();
        BlackjackSt() = TBlackjackState();
        for (int s = 1; s <= kBlackjackMaxSeats; ++s)
            ChipStack(s) = TChipStack();
        ResetGameAndTableState();
        ClearGameSlots();
    }
    void Start(int type, int seats) {
        ResetGameAndTableState();
        ResultServices() = TResultServices();
        RegisterGames();
        SkatSt() = SkatState();
        JassSt() = JassState();
        cg.gameType = type;
        SeatCount = seats;
        cg.seatCount = seats;
        for (int s = 1; s <= seats; ++s)
            cg.seatNames[s] = kNames[s];
    }
    // The match's deals through the round results; the last one ends the match.
    void Play(const std::vector<std::vector<int>>& deals, const std::function<void()>& beforeDeal = nullptr) {
        for (size_t k = 0; k < deals.size(); ++k) {
            if (beforeDeal)
                beforeDeal();
            TGameResult r;
            for (size_t s = 0; s < deals[k].size(); ++s)
                r.scores[static_cast<int>(s) + 1] = deals[k][s];
            r.winner = 1;
            r.message = "Runde";
            cg.ShowRoundResults(r);
            ASSERT_EQ(cg.gs.matchOver != 0, k + 1 == deals.size()) << "deal " << k + 1;
        }
    }
    std::string FinalText() {
        sink.shown.clear();
        cg.ShowGameResult();
        EXPECT_EQ(sink.shown.size(), 1u);
        return sink.shown.empty() ? std::string() : sink.shown[0].text;
    }
    // The figure the message gives after "\r" + `who` + ": ", up to the next blank.
    static std::string FigureAfter(const std::string& text, const std::string& who) {
        const size_t at = text.find("\r" + who + ": ");
        if (at == std::string::npos)
            return "(" + who + " not named)";
        const size_t from = at + who.size() + 3;
        return text.substr(from, text.find(' ', from) - from);
    }
    // The seats' figures in the totals list's row whose label (the cell after them) is `label`,
    // without the cells' "!".
    std::vector<std::string> TotalsRow(int seats, const std::string& label) {
        const std::vector<std::string> cells = Cells(ResultDialogIds().totalsList);
        const auto at = std::find(cells.begin(), cells.end(), label);
        if (at == cells.end())
            return {};
        long last = at - cells.begin() - 1;
        if (last >= 0 && cells[last] == "!")
            --last;
        if (last + 1 < seats)
            return {};
        std::vector<std::string> out;
        for (long k = last + 1 - seats; k <= last; ++k)
            out.push_back(cells[k].empty() || cells[k][0] != '!' ? cells[k] : cells[k].substr(1));
        return out;
    }
};

struct Case {
    const char* name;
    int type, seats;
    std::function<void()> options;     // the match's options, set before its first deal
    std::function<void()> beforeDeal;  // what the game counts itself at each deal's end
    std::vector<std::vector<int>> deals;
};

// The score-sheet games and Jass: the final message's figure for every seat (every team in Jass)
// is the one the result list shows for it in the row the message names ("Gewinn/Verlust"), or in
// its totals where the list has no such row; the winning figure is the highest of them.
TEST_F(FinalMessage, EveryFigureOfTheFinalMessageIsTheResultListsFigure) {
    const Case cases[] = {
        {"Skat", gtSkat, 3, [] { SkatSt().options.gameLimit = 3; }, [] { ++SkatSt().gamesPlayed; },
         {{48, 0, 0}, {0, -72, 0}, {0, 0, 23}}},
        {"Skat, a game passed in", gtSkat, 3, [] { SkatSt().options.gameLimit = 4; }, [] { ++SkatSt().gamesPlayed; },
         {{-40, 0, 0}, {0, 0, 0}, {0, 0, 96}, {0, 120, 0}}},
        {"Schafkopf", gtSchafkopf, 4, [] { SchafkopfSt().options.dealLimit = 3; }, nullptr,
         {{30, -10, -10, -10}, {-20, 20, 20, -20}, {-5, -5, -5, 15}}},
        {"Schafkopf for money", gtSchafkopf, 4,
         [] {
             SchafkopfSt().options.dealLimit = 2;
             SchafkopfSt().options.tariff = 10;
         },
         nullptr, {{-60, 20, 20, 20}, {10, -10, 10, -10}}},
        {"Doppelkopf", gtDoppelkopf, 4, [] { DoppelkopfSt().options.roundLimit = 3; }, nullptr,
         {{3, -3, 3, -3}, {-4, -4, 4, 4}, {9, -3, -3, -3}}},
        {"Jass", gtJass, 4, [] { JassSt().options.deals = 2; }, nullptr, {{40, 117, 40, 117}, {159, 0, 159, 0}}},
    };
    const std::string summe = F("f_dialog_summe"), gewinnverlust = F("f_dialog_gewinnverlust");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.type, c.seats);
        c.options();
        ASSERT_NO_FATAL_FAILURE(Play(c.deals, c.beforeDeal));

        // Who the message names, and the list's figure for each.
        std::vector<std::string> who, shown;
        if (c.type == gtJass) {
            // The teams' totals row: "!", team 1, "", team 2, ...
            const std::vector<std::string> row = Row(ResultDialogIds().totalsList, 7, 1);
            who = {std::string("Anna") + F("f_dialog_und") + "Carla", std::string("Berta") + F("f_dialog_und") + "Dora"};
            shown = {row[1].substr(1), row[3].substr(1)};
        } else {
            shown = TotalsRow(c.seats, gewinnverlust);
            if (shown.empty())
                shown = TotalsRow(c.seats, summe);
            for (int s = 1; s <= c.seats; ++s)
                who.push_back(kNames[s]);
        }
        ASSERT_EQ(shown.size(), who.size());

        const std::string text = FinalText();
        std::string best;
        for (size_t i = 0; i < who.size(); ++i) {
            EXPECT_EQ(FigureAfter(text, who[i]), shown[i]) << who[i] << " in\n" << text;
            if (best.empty() || std::stoi(shown[i]) > std::stoi(best))
                best = shown[i];
        }
        // The winning figure, where the message names one: the highest the list shows.
        const std::string winning = app.GetFragment("f_dialog_spielgewinn", best) + ".";
        if (c.type != gtJass || text.find(" haben zuerst ") == std::string::npos) {
            EXPECT_NE(text.find(winning), std::string::npos) << winning << " in\n" << text;
        }
    }
}

// A seat's chips as the chip stacks hold them: 200s, 20s and ones.
void SetChips(int seat, int amount) {
    TChipStack& st = ChipStack(seat);
    st = TChipStack();
    st.piles[4].count = amount / 200;
    st.piles[2].count = amount % 200 / 20;
    st.piles[0].count = amount % 20;
}

// Blackjack and 17 und 4: the chips and the place the final message gives the human are the ones
// the standings show in the human's row.
TEST_F(FinalMessage, BlackjackFinalMessageNamesTheStandingsChipsAndPlace) {
    struct BlackjackCase {
        int variant;
        std::vector<int> chips;  // per seat; the dealer's seat (the middle one) holds the bank
    } cases[] = {
        {0, {450, 900, 5000, 120}},  // second of three
        {0, {1380, 900, 5000, 120}},  // ahead
        {1, {300, 300, 5000, 20}},   // level with seat 2
        {1, {40, 500, 5000}},       // behind the only other player
    };
    for (const BlackjackCase& c : cases) {
        const int n = static_cast<int>(c.chips.size());
        SCOPED_TRACE(std::to_string(c.variant) + ": " + std::to_string(c.chips[0]) + " of " + std::to_string(n));
        Start(gtBlackjack, n);
        BlackjackSt() = TBlackjackState();
        TBlackjackState& st = BlackjackSt();
        st.variant = static_cast<uint8_t>(c.variant);
        st.opt.roundsLimit = 2;
        st.opt.minBet = 10;
        st.dealer = n / 2 + 1;
        for (int s = 1; s <= kBlackjackMaxSeats; ++s)
            st.saved[s].state = st.work[s].state = s <= n ? bsPlaying : bsOut;
        for (int s = 1; s <= n; ++s)
            SetChips(s, c.chips[s - 1]);
        ASSERT_NO_FATAL_FAILURE(Play({std::vector<int>(n, 0), std::vector<int>(n, 0)}));

        // The human's row of the standings: place, name, last hand, chips.
        const std::vector<std::string> cells = Cells(ResultDialogIds().scoreList);
        std::vector<std::string> row;
        for (size_t k = 0; k + 4 <= cells.size(); k += 4)
            if (cells[k + 1] == cg.PlayerNameFit(1, true, "", false, 0))
                row.assign(cells.begin() + static_cast<long>(k), cells.begin() + static_cast<long>(k) + 4);
        ASSERT_EQ(row.size(), 4u);
        ASSERT_EQ(row[3], "!" + ChipAmountText(c.chips[0]));
        const int place = std::stoi(row[0].substr(1));
        const std::string text = FinalText();
        EXPECT_EQ(text.rfind(app.GetFragment("f_blackjack_result", row[3].substr(1), cg.PlaceText(place)), 0), 0u)
            << text;
    }
}

}  // namespace
