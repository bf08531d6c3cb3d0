// What the flow tests of the four-seat trick games (Schafkopf, Jass) share on the real card table:
// the program's texts, a program folder, a fake clock, frames run to the next prompt, the prompt's
// answers, a fixed deal laid into the hands after the deal, the first card a seat may play, and a
// driver loop that hands every prompt to the game's own answers and logs the questions asked.
#ifndef ZZ_TESTS_SUPPORT_TRICKTABLE_H
#define ZZ_TESTS_SUPPORT_TRICKTABLE_H

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "core/controller.h"
#include "core/prompt.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablepile.h"
#include "tests/support/tablerun.h"

// The four seats' hands of a deal, seat 1 first.
using TrickDeal = std::array<std::vector<TKarte>, 4>;

// A question asked of a seat.
struct TableAsked {
    int seat;
    int code;
    bool operator==(const TableAsked& o) const { return seat == o.seat && code == o.code; }
};
inline std::ostream& operator<<(std::ostream& os, const TableAsked& a) {
    return os << "(" << a.seat << ", " << a.code << ")";
}

class TrickTable : public ::testing::Test {
protected:
    // `promptLimit`: the frames a prompt may take to come.
    explicit TrickTable(int promptLimit) : promptLimit_(promptLimit) {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.LoadMessages();
    }

    ~TrickTable() override { TablePileHook = nullptr; }

    // A fresh table for the game: the shared state and every pile cleared,
    // then `resetGame` clears the game's own records, the table engine is installed, `registerGame`
    // plugs the game in, cards fly at once and no menu button shows.
    static void ResetTable(const std::function<void()>& resetGame, void (*registerGame)()) {
        ResetGameAndTableState();
        resetGame();
        ClearPileRecords();
        InstallTableEngine();
        registerGame();
        InstantFlights = true;
        MenuButtonMode = 0;
    }

    void Frame() { RunTableFrame(clock); }
    int RunToPrompt() { return RunTableToPrompt(clock, promptLimit_); }
    static void Answer(int code) { cg.SubmitMove(mkAnswer, 0, code, nullptr, true, false); }
    // The answer codes the prompt offers, in their order.
    static std::vector<int> Answers() {
        std::vector<int> v;
        for (int i = 1; i <= cg.gs.prompt.answerCount; ++i)
            v.push_back(cg.gs.prompt.codes[i]);
        return v;
    }
    // Each seat's `cards` dealt cards replaced by its hand of `deal`.
    static void LayHands(const TrickDeal& deal, int cards) {
        for (int seat = 1; seat <= 4; ++seat) {
            TSpieler& p = TablePile(seat);
            ASSERT_EQ(p.anzahl, cards);
            for (int i = 1; i <= cards; ++i)
                p.slot(i).karte = deal[static_cast<size_t>(seat - 1)][static_cast<size_t>(i - 1)];
            handsyncfromcards(p);
        }
    }
    // The seat on turn plays the first of its cards it may play; false, with a test failure, when
    // it may play none.
    static bool PlayFirstAllowed() {
        const int seat = cg.gs.akspieler;
        const TSpieler& p = TablePile(seat);
        for (int i = 1; i <= p.anzahl; ++i)
            if (GameCardSelectable(p.slot(i))) {
                cg.SubmitMove(mkPlayCard, 0, i, nullptr, true, false);
                return true;
            }
        ADD_FAILURE() << "seat " << seat << " may play no card";
        return false;
    }
    // Runs frames and hands each prompt, with the seat on turn, to `onPrompt` until the deal's
    // result is shown (true), or until `stop` holds when the seat on turn owes a move (false).
    bool DriveWith(const std::function<bool()>& stop, const std::function<void(int code, int seat)>& onPrompt) {
        for (int n = 0; n < 400; ++n) {
            const int code = RunToPrompt();
            if (code == -1)
                return true;
            if (code == 0 || (stop && stop()))
                return false;
            onPrompt(code, cg.gs.akspieler);
        }
        return false;
    }
    // The questions logged with one of these codes.
    std::vector<TableAsked> AskedOf(std::initializer_list<int> codes) const {
        std::vector<TableAsked> v;
        for (const TableAsked& a : asked)
            for (int c : codes)
                if (a.code == c)
                    v.push_back(a);
        return v;
    }

    std::vector<TableAsked> asked;  // the questions asked, in their order
    int firstCardSeat = 0;          // the seat that played the deal's first card
    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app{false};

private:
    int promptLimit_;
};

#endif
