// The chips in the program: the shell creates the queue at start-up and frees it at shut-down,
// lays the chips out again when the layout changes, and a click on a hovered chip reaches the game
// at once.
#include "core/ctlservices.h"
#include "games/casino/chipmoney.h"
#include "shell/services.h"
#include "shell/unit1.h"
#include "tests/chips/chipfixture.h"

namespace {

TEST(ChipWiring, TheShellCreatesTheQueueAndFreesItAtShutDown) {
    ResetGameAndTableState();
    FreeChipQueue();
    TempProgramFolder folder(true);
    auto app = HeadlessMainForm();
    ASSERT_NE(ChipQueue(), nullptr);
    ASSERT_TRUE(ShellSubsystems().ClickChip);
    ASSERT_TRUE(CtlServices().ChipsIdle);
    // In a chip game a changed layout lays every chip out again.
    cg.gameType = gtPoker;
    ChipCurrency().poker = kCurrencyDollarChips;
    SeatCount = 4;
    for (int s = 1; s <= kChipStacks; ++s)
        SetupChipStacks(s, 1);
    ASSERT_TRUE(LayoutChipStack(1, 2, 40, -1, 0));
    const TChipPose right = ChipPile(1, 2).chips[30].pose;
    ChipPile(1, 2).chips[30].pose.z = -1;
    app->Raise(evLayoutChanged, 0);
    EXPECT_FLOAT_EQ(ChipPile(1, 2).chips[30].pose.z, right.z);
    app->Destroy();
    EXPECT_EQ(ChipQueue(), nullptr);
    EXPECT_FALSE(ShellSubsystems().ClickChip);
    app.reset();
    ChipCurrency() = TChipCurrency();
    ResetGameAndTableState();
}

// A frame that leaves the scene out still runs the chips' pass that takes the gone chips out; the
// draw-on-change rule sees chips move and land.
TEST(ChipWiring, FramesWithoutTheSceneStillTakeTheGoneChipsOut) {
    ResetGameAndTableState();
    TempProgramFolder folder(true);
    auto app = HeadlessMainForm();
    cg.gameType = gtPoker;
    ChipCurrency().poker = kCurrencyDollarChips;
    SeatCount = 4;
    for (int s = 1; s <= kChipStacks; ++s)
        SetupChipStacks(s, 1);
    ASSERT_TRUE(LayoutChipStack(1, 0, 3, -1, 0));
    const uint64_t before = app->SceneDigest();
    ChipPile(1, 0).chips[1].state = csGone;
    ++ChipStack(1).gone;
    EXPECT_NE(app->SceneDigest(), before);
    app->DrawFrameScene();
    EXPECT_EQ(ChipStack(1).gone, 0);
    EXPECT_EQ(ChipPile(1, 0).count, 2);
    // At the table a chip in flight keeps the frames coming.
    MenuButtonMode = 1;
    EXPECT_FALSE(app->SceneAnimating());
    TChip dest;
    dest.stack = kChipPot;
    dest.type = 0;
    ChipQueue()->StartMove(ChipPile(1, 0).chips[1], dest, rkMove);
    EXPECT_TRUE(app->SceneAnimating());
    ChipQueue()->Clear();
    app->Destroy();
    app.reset();
    ChipCurrency() = TChipCurrency();
    ResetGameAndTableState();
}

TEST_F(ChipTest, AClickOnAHoveredChipReachesTheGameWithoutWaitingForTheChips) {
    Give(1, 1, 3);
    Give(2, 2, 1);
    Q().SetHoverStack(12, false);
    ASSERT_TRUE(Q().AddMove(2, 8, 20, 1, 4, 1));
    Q().ClickChip();
    EXPECT_EQ(cg.gs.move.kind, mkChipBet);
    EXPECT_EQ(cg.gs.move.a, 1);
    EXPECT_EQ(cg.gs.move.b, 2);
    // The hover runs, yet the step may react at once; no queued move starts in that call.
    EXPECT_TRUE(Q().CheckIdle());
    EXPECT_EQ(Q().queueCount, 1);
    EXPECT_FALSE(Q().CheckIdle());
    // Without a hovered chip of the human or the bank a click does nothing.
    Q().SetHoverStack(0, false);
    cg.gs.move.kind = mkNone;
    Q().ClickChip();
    EXPECT_EQ(cg.gs.move.kind, mkNone);
}

}  // namespace
