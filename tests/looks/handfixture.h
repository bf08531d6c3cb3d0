// A family game's table in the real main form, run to seat 1's first prompt in the side view: the
// fixture the looks tests of what stands beside the player's hand share.
#ifndef ZZ_TESTS_LOOKS_HANDFIXTURE_H
#define ZZ_TESTS_LOOKS_HANDFIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

// A case's name in the test's name: its game's name and the window's size.
template <class Case>
std::string HandCaseName(const ::testing::TestParamInfo<Case>& i) {
    return std::string(i.param.name) + "_" + std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
}

// `Case` names the game (gameType, seats, 0 for the options' count) and the window (w, h).
template <class Case>
class HandTableTest : public ::testing::TestWithParam<Case> {
protected:
    HandTableTest() : folder(true), app(true) {}
    void SetUp() override {
        const Case& c = this->GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, c.w, c.h, c.gameType, 5, c.seats));
        // The side view, as the program's display presets show the table.
        TableServices().View = [] { return static_cast<int>(vwSide); };
        SetupTableLayout(false);
        ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
        ASSERT_GT(spi(1).anzahl, 0);
    }
    void TearDown() override { CloseFamilyTable(); }

    // Every card of the hand at the top of its lift, as the pointer or a choice raises it.
    void RaiseHand() {
        for (int i = 1; i <= spi(1).anzahl; ++i) {
            TCardSlot& s = spi(1).slot(i);
            LiftCard(s, 0, 1, i);
            s.hubphase = 2;
            CardFlightStep(s);
        }
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

#endif
