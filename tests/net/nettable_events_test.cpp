// Network events, messages and the chat line of a running game, on the real main form's dialogs.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "net/netchat.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "shell/diagcreate.h"
#include "shell/netevents.h"
#include "shell/services.h"
#include "shell/tablehooks.h"
#include "shell/unit1.h"
#include "tests/support/fakes.h"

namespace {

// Raises network events and messages by number on the real main form and checks what the player
// would see. The fixture loads the German texts, builds the dialogs and takes the shared network
// object from Netz. Its own OnEvent handler notes each element event in a list and hands it on to
// the handler found there, so the form still reacts while a test counts. Results are read from
// dialog texts and states, the recorded message boxes and the chat list. The network object and cg
// are global, so tests put back values that could disturb the next one.
class NetEvents : public ::testing::Test {
protected:
    NetEvents() : folder(true), app(false) {
        // The language is chosen before fragments and messages are loaded, and both are there
        // before diagcreate builds the dialogs.
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.LoadMessages();
        app.diagcreate();
        net = Netz();
        // The loopback address keeps a host that a test really opens on this machine.
        net->bindAddress = "127.0.0.1";
        net->hostPort = 0;
        net->ui.InternetGame = [this] { return internet; };
        net->ui.AddChatLine = [this](const std::string& line) { chatList.push_back(line); };
        NetTableView().PickOwnVoice = nullptr;
        // Taken after diagcreate, so a handler that the form installs while it is built is the one
        // kept and called.
        sink = app.OnEvent;
        app.OnEvent = [this](int id, int param) {
            raised.push_back({id, param});
            if (sink)
                sink(id, param);
        };
    }
    ~NetEvents() override {
        app.OnEvent = sink;
        net->ui.InternetGame = nullptr;
        // Closes a host that a test really opened. Tests that only set isHost to play the role
        // clear it themselves before they end.
        if (net->isHost)
            net->CloseHost();
    }
    // Gives a count and not a yes or no, so that a test can tell one press from two.
    int Raised(int dialog, int element) const {
        int n = 0;
        for (const auto& r : raised)
            n += r.first == dialog && r.second == element;
        return n;
    }
    bool Open(int d) const { return app.Dialog(d) && app.Dialog(d)->visible; }
    std::string F(const char* key) const { return app.GetFragment(key); }

    // Declared before app, so the folder exists when the form is built and goes after it.
    TempProgramFolder folder;
    Tglapp app;
    RecordingMessageSink messages;
    TNetz* net = nullptr;
    // Bound before the constructor's body runs diagcreate; being a reference, it also shows
    // numbers set later.
    const TShellDialogs& s = ShellDialogs();
    bool internet = false;
    std::vector<std::pair<int, int>> raised;
    TQLXApplication::EventSink sink;
    std::vector<std::string> chatList;
};

TEST_F(NetEvents, Event3ClosesTheWaitingRoomAndLeavesTheInternetPhase) {
    for (bool inInternet : {false, true}) {
        // The event ends the guest's role either way. Only the phase differs: it falls from 1 to 0
        // on the local network and keeps its 1 on the internet.
        internet = inInternet;
        net->isClient = true;
        net->phase = 1;
        app.OpenDialog(s.netTable);
        net->RaiseEvent(3);
        EXPECT_FALSE(net->isClient);
        EXPECT_EQ(net->phase, inInternet ? 1 : 0);
        EXPECT_FALSE(Open(s.netTable)) << inInternet;
    }
}

TEST_F(NetEvents, Event5StartsOrStopsTheCountdown) {
    FakeClock clock;
    net->RaiseEvent(5, "3000");
    ASSERT_TRUE(net->countdownRunning);
    EXPECT_EQ(net->countdownLength, 3000);
    const uint32_t started = net->countdownStart;
    // Without this step a restarted countdown would get the same start stamp, and the comparison
    // below would prove nothing.
    clock.Advance(700);
    net->RaiseEvent(5, "5000");
    EXPECT_EQ(net->countdownStart, started) << "a running countdown is not restarted";
    EXPECT_EQ(net->countdownLength, 3000);
    // The text is a length in milliseconds, but "1" is the order to stop and works on a running
    // countdown.
    net->RaiseEvent(5, "1");
    EXPECT_FALSE(net->countdownRunning);
}

TEST_F(NetEvents, Event1OpensTheNetworkGameDialog) {
    net->phase = 1;
    net->RaiseEvent(1);
    EXPECT_TRUE(Open(s.netTable));
    EXPECT_EQ(app.GetElementText(s.netTable, 1), "Netzwerkspiel");
}

TEST_F(NetEvents, Message2IsAStatusLineOnTheLocalNetworkAndABoxOnTheInternet) {
    net->RaiseEvent(0);  // nothing
    ShowNetMessage(app, 2);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(app.GetElementText(s.netJoin, s.netJoinStatus), F("f_2"));
    // InternetGame reads this flag when it is asked, so the same message number now takes the
    // other way.
    internet = true;
    ShowNetMessage(app, 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, F("f_2s"));
    EXPECT_EQ(messages.shown[0].caption, "Internetspiel");
    ShowNetMessage(app, 8);  // no such message
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(NetEvents, Message11NamesTheFirstOptionTheRoomForbids) {
    cg.gameType = 4;
    // The code names option 3 and its value 6, which is "10000 Punkte" in game 4. The flags are
    // cleared before the checks, so a failed ASSERT cannot leave them to later tests.
    LobbyServerFlags() = "x3:6Z";
    ShowNetMessage(app, 11);
    LobbyServerFlags().clear();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("`Spielen bis: 10000 Punkte\xB4"), std::string::npos)
        << messages.shown[0].text;
}

TEST_F(NetEvents, Event14EndsARunningGameOnThisMachine) {
    net->isClient = true;
    net->ownSeat = 2;
    net->seatSlots = 3;
    // cg is global, so the seat count is kept and put back at the end.
    const auto seats = cg.seatCount;
    cg.seatCount = 3;
    net->slots[1].state = nsHost;
    net->slots[2].state = nsClient;
    net->slots[3].state = nsClient;
    net->RaiseEvent(14);
    EXPECT_FALSE(net->offline) << "nothing happens before the game started";
    EXPECT_TRUE(messages.shown.empty());

    net->gameStarted = true;
    net->RaiseEvent(14);
    EXPECT_TRUE(net->offline);
    EXPECT_TRUE(net->timerSuspended);
    // The other players' seats are dropped, while seat 2, this machine's own, stays a client.
    EXPECT_EQ(net->slots[1].state, nsDropped);
    EXPECT_EQ(net->slots[2].state, nsClient);
    EXPECT_EQ(net->slots[3].state, nsDropped);
    for (int seat : {1, 3}) {
        // The plates are numbered as seen from this machine, so the network seat is converted
        // first. A dropped player's name begins with the \x01 mark.
        const int plate = SeatNameElement(NetToLocalSeat(seat));
        EXPECT_EQ(app.GetElementText(s.ipanel, plate).substr(0, 2), "\x01 ") << "seat " << seat;
        EXPECT_TRUE(app.IsVisible(s.ipanel, plate));
    }
    // Local seat 1 is this machine's own player, who gets no mark.
    EXPECT_NE(app.GetElementText(s.ipanel, SeatNameElement(1)).substr(0, 1), "\x01");
    ASSERT_GE(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, app.MessageByNumber(32).text);
    EXPECT_EQ(app.GetElementText(s.gameList, 2), "Ende");
    EXPECT_EQ(Raised(s.gameList, 2), 1);
    net->isClient = false;
    cg.seatCount = seats;
}

TEST_F(NetEvents, Event26At100PressesTheRoundMessagesContinueOncePerCall) {
    net->gameStarted = true;
    cg.gs.step = 99;  // between hands
    app.OpenDialog(s.messageBox);
    app.SetVisible(s.messageBox, 3, true);
    net->RaiseEvent(26, "100");
    EXPECT_EQ(Raised(s.messageBox, 3), 1);
    // The same value again is not skipped as already handled: the count goes from 1 to 2.
    net->RaiseEvent(26, "100");
    EXPECT_EQ(Raised(s.messageBox, 3), 2);
    EXPECT_EQ(net->timerLastWarning, 100);
    net->RaiseEvent(26, "9");
    EXPECT_EQ(Raised(s.messageBox, 3), 2) << "time left: nothing is pressed";
    EXPECT_EQ(app.GetElementText(s.messageBox, 3), std::string("\x18\x64 ") + F("f_weiter3"));
    cg.gs.step = 0;
}

TEST_F(NetEvents, Event25TakesTheNameTypedIntoTheDialog) {
    net->isHost = true;
    net->ownSeat = 1;
    net->slots[1].name = "Anna";
    app.OpenDialog(s.netTable);
    app.ActivateDialog(s.netTable);
    // The name is taken from the field being typed in, so the focus is set on it by hand. The tick
    // then raises event 25, and the name goes to the player and to the own seat's slot.
    app.dlg.focusedDialog = s.netTable;
    app.dlg.focusedElement = s.netNameField;
    app.SetElementText(s.netTable, s.netNameField, 0, "Berta");
    net->TickAt(1);
    EXPECT_EQ(net->playerName, "Berta");
    EXPECT_EQ(net->slots[1].name, "Berta");
    net->isHost = false;
}

TEST_F(NetEvents, TheCountdownLineLocksTheDialog) {
    net->isHost = true;
    ShowCountdownText(4);
    // The countdown line has no caption to look for; it is the element right after "IP".
    const int ip = app.ElementByCaption(s.netTable, "IP");
    EXPECT_EQ(app.GetElementText(s.netTable, ip + 1), "Spiel startet in 4 Sek.");
    EXPECT_FALSE(app.GetEnabled(s.netTable, s.chatField));
    EXPECT_FALSE(app.GetEnabled(s.netTable, s.ruleLists[3]));
    // -1 ends the countdown: the chat field opens again for host and guest, the rule lists for the
    // host alone.
    ShowCountdownText(-1);
    EXPECT_TRUE(app.GetEnabled(s.netTable, s.chatField));
    EXPECT_TRUE(app.GetEnabled(s.netTable, s.ruleLists[3]));
    // With no countdown the tick's hiding leaves the lists to the dialog's own refresh.
    app.SetEnabled(s.netTable, s.seatKind[2], false);
    ShowCountdownText(-1);
    EXPECT_FALSE(app.GetEnabled(s.netTable, s.seatKind[2]));
    // A guest's lists stay locked when the countdown ends.
    net->isHost = false;
    ShowCountdownText(3);
    ShowCountdownText(-1);
    EXPECT_TRUE(app.GetEnabled(s.netTable, s.chatField));
    EXPECT_FALSE(app.GetEnabled(s.netTable, s.ruleLists[3]));
}

TEST_F(NetEvents, DeveloperWordsActOnlyWithTheDeveloperSwitch) {
    ASSERT_TRUE(net->StartHost(1, false));
    net->phase = 1;
    // The pass without the switch has to come first. With the switch "/1" drops the connection,
    // and the host is opened just once, before the loop.
    for (bool developer : {false, true}) {
        app.input.developerMode = developer ? 1 : 0;
        chatList.clear();
        for (const char* word : {"/1", "shutdown"}) {
            app.SetElementText(s.chatPanel, s.chatPanelField, 0, word);
            SubmitChatInput(app);
        }
        EXPECT_EQ(net->ServerSocket() == 0, developer) << "\"/1\" drops the connection";
        // The close handling runs: the question whether to leave the network game, or the closing screen.
        EXPECT_EQ(app.closing != 0 || !messages.shown.empty(), developer) << developer;
        EXPECT_EQ(chatList.size(), 1u) << "\"shutdown\" is sent as a chat line; \"/1\" never is";
        EXPECT_EQ(app.GetElementText(s.chatPanel, s.chatPanelField), "");
    }
    app.input.developerMode = 0;
}

TEST_F(NetEvents, PrivateTagsGoOnlyWhileAPrivateGameIsSetUp) {
    // The tag goes only if the box is ticked and the key is not empty. Text after the tag stays,
    // so "Gast<xy>: Hallo" becomes "Gast: Hallo", and a "<" that is never closed, as in "<3", is
    // no tag.
    struct Case {
        bool ticked;
        const char* key;
        const char* name;
        const char* shown;
    } cases[] = {
        {false, "geheim", "Gast<ABCDEFGHIJ>", "Gast<ABCDEFGHIJ>"},
        {true, "", "Gast<ABCDEFGHIJ>", "Gast<ABCDEFGHIJ>"},
        {true, "geheim", "Gast<ABCDEFGHIJ>", "Gast"},
        {true, "geheim", "Gast<xy>: Hallo", "Gast: Hallo"},
        {true, "geheim", "Gast: Hallo <3", "Gast: Hallo <3"},
    };
    for (const Case& c : cases) {
        app.SetChecked(s.netHost, s.netHostPrivate, c.ticked);
        app.SetElementText(s.netHost, s.netHostKey, 0, c.key);
        EXPECT_EQ(StripPrivateTag(c.name), c.shown) << c.ticked << " " << c.key << " " << c.name;
    }
    app.SetChecked(s.netHost, s.netHostPrivate, false);
}

}  // namespace
