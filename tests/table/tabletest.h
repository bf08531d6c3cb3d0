// A clean table for each case: controller, game slots, engine services and both pile tables reset,
// the random source seeded, and the view and aspect under the test's control.
#ifndef ZZ_TESTS_TABLE_TABLETEST_H
#define ZZ_TESTS_TABLE_TABLETEST_H

#include <gtest/gtest.h>

#include "core/ctlservices.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/gamefigures.h"

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        cg.Reset();
        ClearGameSlots();
        // The games' figures the shared results and the answer panel read, as the games give them.
        UseGameFigures();
        ClearTable();
        CtlServices() = TControllerServices();
        InstallTableEngine();
        TableServices() = TTableServices();
        TableServices().View = [this] { return view; };
        TableServices().AspectRatio = [this] { return aspect; };
        TableServices().AspectClass = [this] { return aspectClass; };
        SeatCount = 4;
        SeedRandom(7);
    }
    void TearDown() override {
        TableServices() = TTableServices();
        CtlServices() = TControllerServices();
        TablePileHook = nullptr;
        ClearGameSlots();
    }
    // Puts count cards into a pile (rank cycling through 1..8, suit 1).
    static void Fill(int pile, int count, int rank = 0) {
        TSpieler& p = spi(pile);
        p.anzahl = count;
        for (int i = 1; i <= count; ++i)
            p.slot(i).karte = makek(rank ? rank : 1 + (i - 1) % 8, 1);
    }

    int view = vwNormal;
    double aspect = 4.0 / 3.0;
    int aspectClass = 0;
};

#endif
