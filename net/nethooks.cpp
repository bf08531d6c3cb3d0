// The controller's view of the network game: the hooks it calls, answered by the global object.
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/results.h"
#include "net/netglue.h"
#include "net/netz.h"
#include "platform/ticks.h"

// Fills the controller's and the round results' service tables. The entries that read the network
// object ask Netz() anew on every call instead of keeping a pointer, so they may be installed
// before the object exists; without one they answer false, 0, -1 or an empty text, or do nothing.
void InstallNetHooks() {
    TNetGameHooks& h = CtlServices().net;
    h.IsNetGameActive = [] { return Netz() && (Netz()->isHost || Netz()->isClient); };
    h.IsActingHost = [] { return Netz() && Netz()->IsActingHost(); };
    h.HasQueuedInput = [] { return Netz() && Netz()->HasQueuedInput(); };
    h.PopQueuedInput = [](TNetMoveInput& in) {
        if (!Netz())
            return false;
        // The kind is tested after the record was fetched. A record of another kind is not handed
        // on, and the caller's structure then keeps its old values.
        const TNetRecord r = Netz()->PopQueuedInput();
        if (r.kind != nkInput)
            return false;
        in.code = r.sub;
        in.a = r.valueA;
        in.b = r.valueB;
        in.cardList = r.text;
        return true;
    };
    h.SendInput = [](int kind, int a, int b, const THand* cards) {
        if (Netz())
            Netz()->SendInput(kind, a, b, cards);
    };
    h.DecodeCardList = [](const std::string& text, THand& cards) { return DecodeCardList(text, cards); };
    // The second argument is fixed to true here; the controller chooses only the silence.
    h.SeatGone = [](int seat, bool silence) { return Netz() && Netz()->SeatGone(seat, true, silence); };
    h.RecoveryRunning = [] { return Netz() && Netz()->RecoveryRunning(); };
    h.PendingRecovery = [] { return Netz() ? Netz()->PendingRecovery() : 0; };
    h.MoveTimerRunning = [] { return Netz() && Netz()->timerRunning; };
    h.StartMoveTimer = [](int mode) {
        if (Netz())
            Netz()->StartMoveTimer(mode);
    };
    h.StopMoveTimer = [] {
        if (Netz())
            Netz()->StopMoveTimer();
    };
    h.MoveTimerWarning = [](bool advance) { return Netz() ? Netz()->MoveTimerWarning(advance) : -1; };
    // The name inside the lambda is the free function, not the hook of the same name; its bool
    // result is dropped.
    h.NetSortCurrentHand = [](bool noWriteBack) { NetSortCurrentHand(noWriteBack); };
    h.FirstWindowOpen = [] { return Netz() && Netz()->checker.FirstWindowOpen(plat::GetTickCount()); };
    h.RelayAcceptedInput = [] {
        if (Netz())
            Netz()->RelayAcceptedInput();
    };
    h.RemoteTurnOverdue = [](int seat, int64_t turn, bool remote) {
        return Netz() && Netz()->RemoteTurnOverdue(seat, turn, remote);
    };
    // Restricted to the host: a guest gets false without PlaysForSeat being asked.
    h.PlaysForSeat = [](int seat) { return Netz() && Netz()->isHost && Netz()->PlaysForSeat(seat); };
    h.OwnMoveQueued = [] { return Netz() && Netz()->OwnMoveQueued(); };
    h.SeatAILevel = [](int seat) {
        // The controller counts seats locally while slots is indexed by network seat, so the
        // number is translated and must lie in 1 to kNetSeats before it is used as an index.
        const int netSeat = LocalToNetSeat(seat);
        if (!Netz() || netSeat < 1 || netSeat > kNetSeats)
            return 0;
        return static_cast<int>(Netz()->slots[netSeat].aiLevel);
    };

    // The flags the round results keep in the network object.
    TResultServices& rs = ResultServices();
    rs.SetGameEnded = [] {
        if (Netz())
            Netz()->gameEnded = true;
    };
    rs.TimerHold = [] { return Netz() && Netz()->timerHold; };
    rs.ClearTimerHold = [] {
        if (Netz())
            Netz()->timerHold = false;
    };
    rs.AutoContinue = [] { return Netz() && Netz()->autoContinue; };
    rs.SetAutoContinue = [] {
        if (Netz())
            Netz()->autoContinue = true;
    };
    rs.SecondContinueFlag = [] { return Netz() && Netz()->autoContinueAsked; };
    rs.NetSeatDropped = [](int seat) { return NetSeatDropped(seat); };
    rs.NetHumansConnected = [] { return NetHumansConnected(); };
    rs.NetSeatPresent = [](int seat) { return NetSeatPresent(seat); };
    // Only stores the value; sending is the separate SendSync hook.
    rs.SetNetState = [](int state) {
        if (Netz())
            Netz()->syncValue = state;
    };
    rs.SendSync = [] {
        if (Netz())
            Netz()->SendSync(false);
    };
    rs.NetPlayerName = [](int seat) {
        const TNetz* n = Netz();
        // Wider than IsNetGameActive: an object marked offline still supplies names although it is
        // neither host nor client.
        if (!n || !(n->isHost || n->isClient || n->offline))
            return std::string();
        // People by the names they gave; the computer seats by the names the game start gave them.
        const int net = LocalToNetSeat(seat);
        if (net >= 1 && net <= kNetSeats && n->slots[net].state != nsComputer && !n->slots[net].name.empty())
            return n->slots[net].name;
        // Fallback for computer seats, unnamed slots and seats without a network number. This
        // table is indexed by the local seat, not by the translated one.
        return seat >= 1 && seat <= kMaxSeats ? cg.seatNames[seat] : std::string();
    };
}
