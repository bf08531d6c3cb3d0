// Chat lines (the dialog's list and the speech bubbles), the start countdown and the network tick.
#include "net/netchat.h"

#include "framework/qlxapp.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "platform/ticks.h"

namespace {

// The list's line: a blank or (once past the hard limit) any character may end it.
constexpr float kLineFull = 29.28f;
constexpr float kLineHard = 31.72f;

std::string Fragment(const std::string& key) {
    if (TQLXApplication* app = QLXApp())
        return app->GetFragment(key);
    return key;
}

float Width(const std::string& s, const std::function<float(char)>& width) {
    float w = 0;
    for (char c : s)
        w += width(c);
    return w;
}

}  // namespace

std::vector<std::string> WrapChatListLine(const std::string& text, const std::function<float(char)>& width) {
    float w = 0;
    size_t candidate = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        w += width(text[i]);
        if (text[i] == ' ' || w > kLineHard)
            candidate = i;
        if (w > kLineFull && candidate != std::string::npos && candidate > 0) {
            std::string second = text.substr(candidate);
            if (!second.empty() && second[0] == ' ')
                second.erase(0, 1);
            while (Width(second, width) > kLineFull && second.size() > 2)
                second = second.substr(0, second.size() - std::min<size_t>(3, second.size())) + "..";
            return {text.substr(0, candidate), second};
        }
    }
    return {text};
}

std::string CountdownText(int seconds) {
    return Fragment("f_gamestarts") + std::to_string(seconds) + Fragment("f_sek");
}

void ShowCountdownText(int seconds) {
    TNetTableView& v = NetTableView();
    if (v.ShowCountdown)
        v.ShowCountdown(seconds, seconds < 0 ? std::string() : CountdownText(seconds));
}

std::string TNetz::SeatChatText(int seat) const {
    if (seat < 1 || seat > kNetSeats)
        return "";
    const TNetSeat& s = slots[seat];
    std::string text;
    for (int i = 0; i < s.chatCount && i < 6; ++i) {
        if (i > 0)
            text += "\r\x05\r";
        text += s.chatLines[i];
    }
    return text;
}

// The whole seconds the countdown line shows: one more than have yet to pass, so a countdown of
// three seconds reads 4 at its start and 1 in its last second.
static int CountdownSecondsLeft(int32_t lengthMs, int64_t elapsedMs) {
    return static_cast<int>((lengthMs + 1000 - elapsedMs) / 1000);
}

bool TNetz::StartGameCountdown(int kind, int lengthMs) {
    if (countdownRunning)
        return false;
    countdownRunning = true;
    countdownKind = kind;
    countdownStart = plat::GetTickCount();
    countdownLength = lengthMs;
    // The first figure shows at once: the tick refreshes the line only every fifth frame, and a
    // slow seat would otherwise let a short countdown pass without ever showing it.
    if (phase == 1)
        ShowCountdownText(CountdownSecondsLeft(lengthMs, 0));
    return true;
}

void TNetz::Tick() {
    TQLXApplication* app = QLXApp();
    TickAt(app ? app->info.frameCounter : 0);
}

void TNetz::TickAt(int32_t frame) {
    const uint32_t tickNow = plat::GetTickCount();
    if (lastTickAt != 0 && tickNow - lastTickAt > kOwnStallMs)
        ForgiveOwnStall(tickNow);
    lastTickAt = tickNow;
    if (isHost) {
        checker.OnTick();
        GuardConnections();
    }
    if (phase == 1 && frame % 5 == 0) {
        TNetTableView& view = NetTableView();
        if (IsActingHost() && countdownRunning) {
            int present = 0;
            for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
                if (slots[s].state == nsComputer || slots[s].state == nsClient || slots[s].state == nsHost)
                    ++present;
            if (!PlayerCountMatches(present) && view.CancelStart)
                view.CancelStart();
        }
        int seconds = -1;
        if (countdownRunning) {
            const uint32_t now = plat::GetTickCount();
            const int64_t elapsed = static_cast<int32_t>(now - countdownStart);
            seconds = CountdownSecondsLeft(countdownLength, elapsed);
            if (IsActingHost()) {
                if (elapsed >= countdownLength + 500) {
                    for (int s = 1; s <= kNetSeats; ++s)
                        if (slots[s].state == nsClient)
                            slots[s].lastTick = now;
                    countdownRunning = false;
                    if (view.StartGame)
                        view.StartGame();
                }
            } else if (elapsed >= countdownLength + 3500) {
                countdownRunning = false;
            }
            if (seconds < 0)
                seconds = 0;
        }
        ShowCountdownText(seconds);
        if (frame % 20 == 0)
            Event(2);
    }
    // The move timer's warnings (not noted with the other calls: they come on every tick).
    if (timerRunning && !timerSuspended && gameStarted && timerDefault && ui.NetEvent)
        ui.NetEvent(26, std::to_string(MoveTimerWarning(true)));
    connectedCount = 0;
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
        if (slots[s].state == nsClient)
            ++connectedCount;
    // Event 25 runs on every tick; it is not noted with the other calls.
    ApplyPendingLimits();
    if (ui.NetEvent) {
        ui.NetEvent(25, "");
        if (timerRunning)
            ui.NetEvent(27, "");
    }
    AgeChatLines(0);
    CheckHostProbe();
    RunRecoveryWait();
    KeepAliveAndSilence();
}

void TNetz::SimulateConnectionError() {
    plat::SocketEvent ev;
    ev.kind = plat::SockEvent::Error;
    ev.error = 10060;  // neither an aborted nor a refused connection
    if (isHost) {
        HostEvent(ev);  // no connection: the host only refreshes its seats
    } else if (isClient && clientSocket) {
        const plat::SocketId connection = clientSocket;
        ev.socket = connection;
        ClientEvent(ev);
        plat::CloseSocket(connection);  // a real error releases it in the socket layer
    }
}
