// Schnapsen on the real card table: the engine installed, flights landing at once, a fake clock,
// the program's texts, a fixed talon, and helpers that run frames and answer for either seat.
#ifndef ZZ_TESTS_SCHNAPSEN_SNPTEST_H
#define ZZ_TESTS_SCHNAPSEN_SNPTEST_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/controller.h"
#include "games/trick/schnapsen.h"
#include "table/glu.h"
#include "tests/support/cardhand.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"

inline void ResetSchnapsen() {
    ResetGameAndTableState();
    for (int p = 1; p <= kPileRecords; ++p)
        TablePile(p) = TSpieler();
    SchnapsenSt() = SchnapsenState();
    SchnapsenServices() = TSchnapsenServices();
}

class SchnapsenTableTest : public ::testing::Test {
protected:
    SchnapsenTableTest() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.LoadMessages();
        Reset();
    }
    ~SchnapsenTableTest() override {
        Reset();
        TablePileHook = nullptr;
    }
    static void Reset() {
        ResetSchnapsen();
        InstallTableEngine();
        schnapsen::Register();
        InstantFlights = true;
        MenuButtonMode = 0;
    }

    // A new match of `type` (Schnapsen or Sechsundsechzig) dealt by `dealer` from a talon given
    // from its top card down.
    void StartMatch(int type, int dealer, std::initializer_list<TKarte> talon) {
        SeatCount = 2;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(type, 0, false);
        SetTalon(dealer, talon);
        cg.StartGame();
    }
    // The next game of the match, with its own talon; the dealer is the game's.
    void NextGame(std::initializer_list<TKarte> talon) {
        cg.SetMenuButtonMode(1);
        cg.SelectGame(cg.gameType, 1, false);
        SetTalon(cg.gs.dealer, talon);
        cg.StartGame();
    }
    void SetTalon(int dealer, std::initializer_list<TKarte> talon) {
        cg.gs.computerOff = 1;
        cg.gs.dealer = dealer;
        cg.gs.akspieler = dealer;
        TSpieler& p = spi(kSnpTalon);
        const std::vector<TKarte> cards(talon);
        p.anzahl = static_cast<int>(cards.size());
        for (int i = 1; i <= p.anzahl; ++i)
            p.slot(i).karte = cards[static_cast<size_t>(p.anzahl - i)];
    }

    void Frame() { RunTableFrame(clock); }
    // The prompt's code when the seat on turn owes a move, -1 when the game's result is shown.
    int RunToPrompt(int limit = 200) { return RunTableToPrompt(clock, limit); }
    static int SlotOf(int pile, TKarte card) { return PileSlotOf(pile, card); }
    static bool Holds(int pile, TKarte card) { return SlotOf(pile, card) > 0; }
    void Answer(int code) { cg.SubmitMove(mkAnswer, 0, code, nullptr, true, false); }
    // The seat on turn plays a card (it must hold it).
    void Play(TKarte card) {
        const int i = SlotOf(cg.gs.akspieler, card);
        ASSERT_GT(i, 0) << "seat " << cg.gs.akspieler << " lacks " << int(card.rank) << "/" << int(card.suit);
        cg.SubmitMove(mkPlayCard, 0, i, nullptr, true, false);
    }
    std::vector<int> Answers() const {
        std::vector<int> v;
        for (int i = 1; i <= cg.gs.prompt.answerCount; ++i)
            v.push_back(cg.gs.prompt.codes[i]);
        return v;
    }
    static int CardsOnTable() {
        int n = 0;
        for (int p : {1, 2, 7, 8, kSnpTalon, kSnpTrick, kSnpTrump})
            n += spi(p).anzahl;
        return n;
    }

    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app{false};
};

#endif
