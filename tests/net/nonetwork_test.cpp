// The test of a table that has no network play, for the game types the program instantiates it with.
#include "tests/net/nonetwork.h"

#include "shell/services.h"

TEST_P(NoNetworkTable, HostingIsRefusedWithTheNetworkMessageAndNothingListens) {
    ASSERT_TRUE(GameHasRules(GetParam())) << "the game is registered";
    cg.gameType = GetParam();
    cg.gs.optionsGameType = GetParam();
    cg.seatCount = 4;
    EXPECT_FALSE(OpenNetGame(*app, true));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, app->MessageByNumber(38).text);
    EXPECT_FALSE(net.netz.isHost);
    EXPECT_EQ(net.netz.ServerSocket(), 0u);
    EXPECT_FALSE(app->Dialog(ShellDialogs().netTable)->visible);
    EXPECT_FALSE(IsNetGameActive());
    // The seats of the table answer as in a game on one machine.
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_TRUE(NetSeatPresent(seat)) << seat;
        EXPECT_FALSE(NetSeatDropped(seat)) << seat;
    }
    EXPECT_EQ(CountActivePlayers(true), 4);
}
