// The family games on the real card table: the engine installed, flights landing at once, a fake
// clock, the program's texts, and helpers that run frames, lay out a stock and move for a seat.
#ifndef ZZ_TESTS_FAMILY_FAMILYTEST_H
#define ZZ_TESTS_FAMILY_FAMILYTEST_H

#include <gtest/gtest.h>

#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxrandom.h"
#include "games/family/family.h"
#include "games/family/war.h"
#include "table/glu.h"
#include "tests/support/cardhand.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"

inline void ResetFamily() {
    ResetGameAndTableState();
    for (int p = 1; p <= kPileRecords; ++p)
        TablePile(p) = TSpieler();
    WarSt() = TWarState();
    FamilyServices() = TFamilyServices();
}

class FamilyTableTest : public ::testing::Test {
protected:
    FamilyTableTest() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.LoadMessages();
        Reset();
    }
    ~FamilyTableTest() override {
        Reset();
        TablePileHook = nullptr;
    }
    static void Reset() {
        ResetFamily();
        // Every deal of a test comes from one fixed sequence: a deal drawn from the clock can
        // end a round at once (31 in Schwimmen) and fail a test now and then.
        RandSeed(20261213);
        CtlServices().SeedFromClock = [] {};
        InstallTableEngine();
        war::Register();
        InstantFlights = true;
        MenuButtonMode = 0;
    }
    // A pile's cards from slot 1 up (the last is the top).
    static void SetPile(int pile, const std::vector<TKarte>& cards) {
        TSpieler& p = spi(pile);
        p.anzahl = static_cast<int>(cards.size());
        for (int i = 1; i <= p.anzahl; ++i)
            p.slot(i).karte = cards[static_cast<size_t>(i - 1)];
        handsyncfromcards(p);
    }
    void Frame() { RunTableFrame(clock); }
    int RunToPrompt(int limit = 400) { return RunTableToPrompt(clock, limit); }
    void Answer(int code) { cg.SubmitMove(mkAnswer, 0, code, nullptr, true, false); }

    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app{false};
};

#endif
