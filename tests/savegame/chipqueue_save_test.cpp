// Blackjack saved while chip moves still wait in the queue: the waiting moves land in the save, so
// that the loaded game's chips add up to the bets and amounts its records book.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "core/savegame.h"
#include "games/casino/blackjack.h"
#include "games/casino/chips.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/headlessprogram.h"

namespace {

// A moment of the first game at which to save, checked after a frame.
struct Moment {
    const char* name;
    std::function<bool()> reached;
};

bool Queued() {
    return ChipQueue() && ChipQueue()->queueCount > 0;
}
int Players() {
    return std::clamp<int>(cg.seatCount, 1, kBlackjackMaxSeats);
}
bool SomeSeat(const std::function<bool(const TBlackjackSeat&)>& f) {
    const TBlackjackState& st = BlackjackSt();
    for (int s = 1; s <= Players(); ++s)
        if (s != st.dealer && f(st.saved[s]))
            return true;
    return false;
}

const std::vector<Moment>& Moments() {
    static const std::vector<Moment> moments = {
        // A bet just placed: its chips wait to go from the seat's stack to its bet spot.
        {"BetQueued",
         [] {
             return cg.gs.phase == bpBets && Queued() &&
                    SomeSeat([](const TBlackjackSeat& r) { return r.bet > 0 && r.state == bsPlaying; });
         }},
        // A seat just settled: its bet and any payout wait to move.
        {"SettlementQueued",
         [] {
             return cg.gs.phase == bpPlay && Queued() &&
                    SomeSeat([](const TBlackjackSeat& r) { return r.state == bsDone && r.amount != 0; });
         }},
    };
    return moments;
}

class ChipQueueSaveTest : public HeadlessProgramTest, public ::testing::WithParamInterface<Moment> {
protected:
    ChipQueueSaveTest() : HeadlessProgramTest(18, 5) {}

    // Starts Blackjack from the main menu with the computer on every seat.
    void Start() {
        const TGameDialogIds& ids = GameDialogs(gtBlackjack);
        app.ActivateDialog(S().mainMenu);
        Click(S().mainMenu, GameMenuButton(gtBlackjack));
        Click(S().gameMenu, S().gameMenuNew);
        Click(S().newGameMenu, S().newGameSingle);
        ASSERT_EQ(app.dlg.active, ids.optionsDialog);
        Click(ids.optionsDialog, ids.startButton);
        ASSERT_EQ(MenuButtonMode, 1);
        for (int s = 1; s <= kMaxSeats; ++s)
            cg.SetSeatKind(s, skComputer);
    }
};

TEST_P(ChipQueueSaveTest, TheLoadedChipsAddUpToTheRecordedAmounts) {
    // Not every deal comes to the moment (a round of pushes settles no amount): the first game of
    // one seed after another is played until one does.
    bool reached = false;
    for (uint32_t seed = 1; seed <= 20 && !reached; ++seed) {
        ForgetRunningGame(gtBlackjack);
        FixedDeals(seed);
        ASSERT_NO_FATAL_FAILURE(Start());
        for (int i = 0; i < 40000 && !reached && cg.gs.roundCounter == 0; ++i) {
            Frames(1);
            reached = GetParam().reached();
        }
    }
    ASSERT_TRUE(reached) << "no first game came to the moment";
    ASSERT_EQ(cg.gs.roundCounter, 0);

    std::filesystem::create_directories("save");
    ASSERT_FALSE(cg.SaveGame("save/probe", "probe", true)) << Protocol();
    LoadFromDialog();
    ASSERT_EQ(Protocol().find("refused"), std::string::npos) << Protocol();
    ASSERT_EQ(ChipQueue()->queueCount, 0);

    // In the first game a seat's stack and bet spot hold the starting capital and what the game
    // gave it once settled; the bet spot holds the bet until the seat is settled.
    const TBlackjackState& st = BlackjackSt();
    for (int s = 1; s <= Players(); ++s) {
        if (s == st.dealer)
            continue;
        SCOPED_TRACE("seat " + std::to_string(s));
        const TBlackjackSeat& r = st.saved[s];
        const int stack = ChipStackTotal(s), spot = ChipStackTotal(s + 8);
        if (r.state == bsDone) {
            EXPECT_EQ(spot, 0);
            EXPECT_EQ(stack, st.opt.startCapital + r.amount);
        } else {
            EXPECT_EQ(spot, r.bet);
            EXPECT_EQ(stack + spot, st.opt.startCapital);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blackjack, ChipQueueSaveTest, ::testing::ValuesIn(Moments()),
                         [](const ::testing::TestParamInfo<Moment>& i) { return std::string(i.param.name); });

}  // namespace
