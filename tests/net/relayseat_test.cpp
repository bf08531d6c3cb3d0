// A relayed table's acting host takes a newcomer's description of the table: a description made
// before the newcomer knew who sits there names the acting host's own seat free. The newcomer
// itself gets that description back from the relay, after the acting host's.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "net/httpserver.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "tests/support/fakes.h"

namespace {

class RelaySeats : public ::testing::Test {
protected:
    RelaySeats() : folder(true), app(MakeTestApp(false)), lobby(false, {}, "", "zurizud") {
        app->SetLanguage("deutsch", 1);
        app->LoadFragments();
        NetTableView() = TNetTableView();
        cg.gameType = gtCanasta;
        lobby.transportMode = tmRelay;
        HTTPServer() = &lobby;
        // Every player is the relay's client; the lowest seat acts as the host.
        net.isClient = true;
        net.ui.InternetGame = [] { return true; };
        net.ownSeat = 1;
        net.slots[1].state = nsClient;
        net.slots[2].state = nsClient;
    }
    ~RelaySeats() override {
        HTTPServer() = nullptr;
        NetTableView() = TNetTableView();
        cg.gameType = 0;
    }
    TempProgramFolder folder;
    std::unique_ptr<TQLXApplication> app;
    THTTPServer lobby;
    TNetz net;
};

TEST_F(RelaySeats, ANewcomersDescriptionLeavesTheActingHostsOwnSeatAndSeatsTheOthers) {
    ASSERT_TRUE(net.IsActingHost());
    // Seat 2's description: seat 1 free, seat 2 its own, seat 3 a newcomer, seat 4 a computer.
    const std::string text = "11111110" "400" "200" "200" "120" "400" "400" "400" "400" "Runde";
    ASSERT_TRUE(ApplyGameInfo(net, text, 2));
    EXPECT_EQ(net.slots[1].state, nsClient);
    EXPECT_TRUE(net.IsActingHost());
    EXPECT_EQ(net.slots[2].state, nsClient);
    EXPECT_EQ(net.slots[3].state, nsClient) << "a player the relay seated is taken";
    EXPECT_EQ(net.slots[4].state, nsFree) << "the acting host's choice of a free seat stays";
}

// The relay echoes the newcomer's early description to it after the acting host's: the newcomer
// keeps the opener seated and itself a guest (it took itself for the acting host and called off
// every start countdown the opener began).
TEST_F(RelaySeats, TheNewcomersOwnEarlyDescriptionComingBackLeavesTheOpenerSeated) {
    net.ownSeat = 2;
    ASSERT_FALSE(net.IsActingHost());
    const std::string own = "11111110" "400" "200" "400" "400" "400" "400" "400" "400" "Runde";
    EXPECT_TRUE(ApplyGameInfo(net, own, 2));
    EXPECT_EQ(net.slots[1].state, nsClient);
    EXPECT_FALSE(net.IsActingHost());
    // What the acting host says is still taken.
    const std::string host = "11111110" "200" "200" "200" "400" "400" "400" "400" "400" "Runde";
    ASSERT_TRUE(ApplyGameInfo(net, host, 1));
    EXPECT_EQ(net.slots[3].state, nsClient);
}

}  // namespace
