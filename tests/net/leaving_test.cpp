// A guest that answers and leaves at once, while the host relays another guest's record to it: the
// host reads what the leaving guest sent before it drops the seat.
#include "tests/net/nettest.h"

namespace {

using NetLeaving = NetTable;

TEST_F(NetLeaving, AGuestsLastRecordIsReadWhenTheRelayToItFailsFirst) {
    LoggedNetz& a = Join("Anna");
    LoggedNetz& b = Join("Bert");
    for (TNetz* n : {&H(), &a.netz, &b.netz})
        n->phase = 2;
    // Anna's answer reaches the host first; its relay goes to Bert, who answered too and left
    // before the host polled: his connection has ended with his answer unread.
    a.netz.syncValue = 3;
    ASSERT_TRUE(a.netz.SendSync(false));
    b.netz.syncValue = 4;
    ASSERT_TRUE(b.netz.SendSync(false));
    guests[1].reset();
    ASSERT_TRUE(PollUntil([&] { return H().slots[3].state == nsDropped; }));
    EXPECT_TRUE(Contains(host->log, "h_c_read _STATE(2): 3"));
    EXPECT_TRUE(Contains(host->log, "h_c_read _STATE(3): 4"));
    EXPECT_TRUE(Contains(host->log, "DISCONNECTED: Bert(3)"));
    // Anna, still at the table, got Bert's answer and his leaving from the host.
    ASSERT_TRUE(PollUntil([&] { return a.netz.slots[3].state == nsDropped; }));
    EXPECT_TRUE(Contains(a.log, "c_read _STATE(3): 4"));
}

}  // namespace
