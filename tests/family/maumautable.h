// Mau-Mau and Schwimmen on the real card table: the game registered and its state emptied before
// and after each test, and a new match with seat 1 dealing first, run to its first prompt with the
// computer players idle.
#ifndef ZZ_TESTS_FAMILY_MAUMAUTABLE_H
#define ZZ_TESTS_FAMILY_MAUMAUTABLE_H

#include "games/family/maumau.h"
#include "games/family/schwimmen.h"
#include "tests/family/familytest.h"

class MauMauTable : public FamilyTableTest {
protected:
    MauMauTable() {
        maumau::Register();
        MauMauSt() = TMauMauState();
    }
    ~MauMauTable() override { MauMauSt() = TMauMauState(); }
    // A new match with seat 1 dealing first, run to the first prompt; the computer players idle.
    void StartMatch(int seats) {
        MauMauSt().kartengeber = 2;
        SeatCount = seats;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtMauMau, 0, false);
        cg.StartGame();
        cg.gs.computerOff = 1;
        ASSERT_GT(RunToPrompt(), 0);
    }
};

class SchwimmenTable : public FamilyTableTest {
protected:
    SchwimmenTable() {
        schwimmen::Register();
        SchwimmenSt() = TSchwimmenState();
    }
    ~SchwimmenTable() override { SchwimmenSt() = TSchwimmenState(); }
    // A new match with seat 1 dealing, run to the dealer's choice; the computer players idle.
    void StartMatch(int seats) {
        SchwimmenSt().kartengeber = 2;
        SeatCount = seats;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtSchwimmen, 0, false);
        cg.StartGame();
        cg.gs.computerOff = 1;
        ASSERT_EQ(RunToPrompt(), swPromptDealer);
    }
};

#endif
