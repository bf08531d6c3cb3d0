// The chips with the test chip game in the Poker slot: a headless application for the protocol
// log, a fake clock, the queue created and the notices of the chips recorded.
#ifndef ZZ_TESTS_CHIPS_CHIPFIXTURE_H
#define ZZ_TESTS_CHIPS_CHIPFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cards.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "games/casino/chips.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/testchipgame.h"

inline std::vector<std::string>& ChipNotices() {
    static std::vector<std::string> notices;
    return notices;
}

class ChipTest : public ::testing::Test {
protected:
    ChipTest() {
        ResetGameAndTableState();
        InstallTableEngine();
        ChipNotices().clear();
        CardNoticeHook = [](const std::string& text) { ChipNotices().push_back(text); };
        InstallTestChipGame(6, 100);
        SeatCount = 6;
        cg.gameType = gtPoker;
        cg.gs.phase = 4;
        CreateChipQueue();
        ChipQueue()->Clear();
        InstallChipServices();
        for (int s = 1; s <= kChipStacks; ++s)
            SetupChipStacks(s, 1);
    }
    ~ChipTest() override {
        FreeChipQueue();
        RemoveTestChipGame();
        CardNoticeHook = nullptr;
        ResetGameAndTableState();
    }
    tAnimationHandler& Q() { return *ChipQueue(); }
    static void Give(int stack, int type, int n) { ASSERT_TRUE(LayoutChipStack(stack, type, n, -1, 0)); }
    static int Present(int stack, int type) {
        int n = 0;
        const TChipPile& p = ChipPile(stack, type);
        for (int s = 0; s < p.count; ++s)
            n += p.chips[s].state == csPresent;
        return n;
    }
    bool Noticed(const std::string& part) const {
        for (const std::string& n : ChipNotices())
            if (n.find(part) != std::string::npos)
                return true;
        return false;
    }
    // One frame as the table runs it: the idle check, the animation, the drawing's pass over the
    // stacks (which takes their gone chips out) and the animation's removal of the rest.
    bool Frame() {
        clock.Advance(16);
        const bool idle = Q().CheckIdle();
        Q().Animate();
        DrawChips(7);
        RemoveGoneChips();
        return idle;
    }
    // Frames until the queue is idle; the number of frames, or -1 past the cap.
    int RunToIdle(int cap = 3000) {
        for (int f = 0; f < cap; ++f)
            if (Frame())
                return f;
        return -1;
    }

    TQLXApplication app{false};
    FakeClock clock;
};

#endif
