// Tests on the fixed port 1234 (each on its own 127.0.0.x address, run one at a time under a
// CTest resource lock): the guest's default address and port, and the shut-down of the program.
#include "shell/unit1.h"
#include "tests/net/nettest.h"
#include "tests/support/fakes.h"

namespace {

TEST(NetFixedPort, AGuestWithoutPortAndAddressGoesToLocalhostOn1234) {
    ResetGameAndTableState();
    int error = 0;
    RawPeer peer;
    const plat::SocketId listener = plat::ListenTcp(
        "127.0.0.1", kNetDefaultPort, [&](const plat::SocketEvent& ev) { peer.Handle(ev); }, &error);
    ASSERT_NE(listener, 0u) << error;
    LoggedNetz guest("Gast");
    guest.netz.bindAddress.clear();
    ASSERT_TRUE(guest.netz.ConnectAsClient(0, "", false));
    EXPECT_TRUE(PollUntil([&] { return !peer.Records().empty(); }));
    ASSERT_FALSE(peer.Records().empty());
    EXPECT_EQ(peer.Records()[0].kind, nkJoinRequest);
    EXPECT_EQ(peer.Records()[0].text, "Gast");
    peer.socket = 0;
    plat::CloseSocket(listener);
}

TEST(NetFixedPort, ShutDownFreesTheObjectWithItsSockets) {
    TempProgramFolder folder(true);
    ResetGameAndTableState();
    auto app = std::make_unique<Tglapp>(false);
    ASSERT_NE(Netz(), nullptr);
    Netz()->bindAddress = "127.0.0.2";
    Netz()->playerName = "Hanna";
    ASSERT_TRUE(Netz()->StartHost(1, false));
    EXPECT_EQ(plat::LocalPort(Netz()->ServerSocket()), kNetDefaultPort);
    LoggedNetz guest("Gast");
    guest.netz.bindAddress = "127.0.0.3";
    ASSERT_TRUE(guest.netz.ConnectAsClient(kNetDefaultPort, "127.0.0.2", false));
    ASSERT_TRUE(PollUntil([&] { return guest.netz.ownSeat == 2; }));

    app->Destroy();  // evShutdown first
    EXPECT_EQ(Netz(), nullptr);
    EXPECT_TRUE(PollUntil([&] { return !guest.netz.isClient; }));
    RawPeer probe;
    probe.socket = plat::ConnectTcp("127.0.0.2", kNetDefaultPort, "127.0.0.3",
                                    [&](const plat::SocketEvent& ev) { probe.Handle(ev); });
    ASSERT_TRUE(PollUntil([&] { return probe.up || probe.closed; }));
    EXPECT_FALSE(probe.up);
    EXPECT_EQ(probe.error, plat::kSockConnRefused);
    // A guest that finds no table hears of it.
    LoggedNetz late("Spaet");
    late.netz.bindAddress = "127.0.0.3";
    ASSERT_TRUE(late.netz.ConnectAsClient(kNetDefaultPort, "127.0.0.2", false));
    ASSERT_TRUE(PollUntil([&] { return Contains(late.netz.uiCalls, "event 14"); }));
    EXPECT_TRUE(Contains(late.netz.uiCalls, "message 101"));
    EXPECT_FALSE(late.netz.isClient);
    app.reset();
}

}  // namespace
