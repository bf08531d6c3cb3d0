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
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

inline TKarte K(int rank, int suit) {
    return makek(rank, suit);
}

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

    void Frame() {
        clock.Advance(16);
        TFinishedFlight done;
        while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
            cg.RemovePlayedCard(done.fromPile, done.fromIndex);
        cg.AITurn();
        AnimateFrame();
    }
    // Frames until the seat on turn owes a move (the prompt's code), or the game's result is shown (-1).
    int RunToPrompt(int limit = 200) {
        for (int n = 0; n < limit; ++n) {
            if (cg.gs.promptState == psAwaiting && FlightsInProgress == 0)
                return cg.gs.prompt.code;
            if (MenuButtonMode == 2)
                return -1;
            Frame();
        }
        ADD_FAILURE() << "no prompt within " << limit << " frames (phase " << int(cg.gs.phase) << ", step "
                      << cg.gs.step << ")";
        return 0;
    }
    static int SlotOf(int pile, TKarte card) {
        for (int i = 1; i <= spi(pile).anzahl; ++i)
            if (ksame(spi(pile).slot(i).karte, card))
                return i;
        return 0;
    }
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
