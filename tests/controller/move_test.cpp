/*
 * Drives moves through SubmitMove and AITurn against fake network hooks. A local move is checked
 * against the open prompt, stored in cg.gs.move and, where the forwarding rules allow, handed to
 * SendInput, which logs it in sent. A remote move starts in queue, is popped by AITurn, checked
 * for range and held cards, and then submitted without being sent on. An accepted move other than
 * a selection sets the prompt idle, so tests call Prompt again before a case that depends on it.
 */
#include <deque>

#include "core/moveslots.h"
#include "tests/controller/ctlfixture.h"

namespace {
// cards is the size of the card set passed along, or -1 when the caller passed none, which keeps a
// null set apart from an empty one.
struct Sent {
    int kind, a, b, cards;
};

class MoveTest : public ControllerTest {
protected:
    MoveTest() {
        // The hooks read the fixture's members at call time, so a test can change net, host or
        // goneSeat between two moves without installing them again.
        TNetGameHooks& n = CtlServices().net;
        n.IsNetGameActive = [this] { return net; };
        n.IsActingHost = [this] { return host; };
        n.SeatGone = [this](int seat, bool) { return seat == goneSeat; };
        n.RecoveryRunning = [] { return false; };
        n.SendInput = [this](int k, int a, int b, const THand* c) { sent.push_back({k, a, b, c ? c->anz : -1}); };
        n.HasQueuedInput = [this] { return !queue.empty(); };
        n.PopQueuedInput = [this](TNetMoveInput& in) {
            if (queue.empty()) return false;
            in = queue.front();
            queue.pop_front();
            return true;
        };
        n.DecodeCardList = [](const std::string& text, THand& h) {
            // Test encoding: rank and suit digits per card.
            handclear(h);
            // "81" becomes rank 8, suit 1, used below as the ace of clubs; a single leftover digit
            // is ignored.
            for (size_t i = 0; i + 1 < text.size(); i += 2) handaddk(h, makek(text[i] - '0', text[i + 1] - '0'));
            return true;
        };
        InstallRecordingGame(gtSchwimmen);
        cg.gameType = gtSchwimmen;
    }
    // Opens a prompt for one seat. cg.gs.move and prompt.moveCards keep their old contents, so
    // tests that check for an unchanged move clear them first.
    void Prompt(int seat, uint8_t kind, bool play, bool take) {
        cg.gs.akspieler = seat;
        cg.SetSeatKind(seat, kind);
        cg.gs.promptState = psAwaiting;
        cg.gs.prompt.playExpected = play;
        cg.gs.prompt.takeExpected = take;
    }
    bool net = true, host = false;
    int goneSeat = 0;
    std::vector<Sent> sent;
    std::deque<TNetMoveInput> queue;
};
}  // namespace

TEST_F(MoveTest, AcceptanceByKindAndExpectation) {
    struct Case {
        int kind;
        bool play, take, accepted;
    };
    // A card play needs playExpected and a card draw takeExpected; answers, flow steps and chip
    // bets need neither. A selection leaves the prompt open even with both set.
    const Case cases[] = {{mkPlayCard, true, false, true},  {mkPlayCard, false, true, false},
                          {mkTakeCard, false, true, true},  {mkTakeCard, true, false, false},
                          {mkAnswer, false, false, true},   {mkFlowStep, false, false, true},
                          {mkChipBet, false, false, true},  {mkSelection, true, true, false},
                          {mkUnused5, true, true, false}};
    net = false;
    for (const Case& c : cases) {
        Prompt(1, skLocal, c.play, c.take);
        cg.gs.move = TMoveRecord();
        cg.SubmitMove(c.kind, 3, 4, nullptr, false, false);
        EXPECT_EQ(cg.gs.promptState, c.accepted ? psIdle : psAwaiting) << c.kind;
        // b is 4 in the submitted move and 0 in the cleared record, so a refused move must not
        // have been stored.
        EXPECT_EQ(cg.gs.move.b, c.accepted ? 4 : 0) << c.kind;
    }
}

TEST_F(MoveTest, OnMoveOnlyForGameTypesTwoToSixAndOnlyForAcceptedMoves) {
    net = false;
    Prompt(1, skLocal, false, false);
    // Refused, as no card play is expected, so it leaves no OnMove entry; the answer with b = 7
    // leaves the one entry. A recording game is installed for gtSkat as well, so a call there
    // would show up in calls.
    cg.SubmitMove(mkPlayCard, 0, 2, nullptr, false, false);
    cg.SubmitMove(mkAnswer, 0, 7, nullptr, false, false);
    InstallRecordingGame(gtSkat);
    cg.gameType = gtSkat;
    cg.SubmitMove(mkAnswer, 0, 8, nullptr, false, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"OnMove 2/0/7"}));
}

TEST_F(MoveTest, SelectionReplacesTheCardSetAndLeavesThePromptOpen) {
    Prompt(1, skLocal, true, true);
    THand h;
    handaddk(h, makek(rkAce, suClubs));
    cg.SubmitMove(mkSelection, 0, 0, &h, false, false);
    EXPECT_EQ(cg.gs.prompt.moveCards.anz, 1);
    EXPECT_EQ(cg.gs.promptState, psAwaiting);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].cards, 1);
}

TEST_F(MoveTest, ForwardingRules) {
    struct Case {
        const char* name;
        int seat;
        uint8_t kind;
        bool host;
        int gone;
        bool noSend;
        bool sends;
    };
    // A local seat's move is sent unless the caller forbids it, a computer seat's only by the
    // host, and a remote seat's only by the host once that seat is gone.
    const Case cases[] = {
        {"local seat", 1, skLocal, false, 0, false, true},
        {"local seat, no send", 1, skLocal, false, 0, true, false},
        {"guest, computer seat", 2, skComputer, false, 0, false, false},
        {"host, computer seat", 2, skComputer, true, 0, false, true},
        {"host, remote seat", 3, skRemote, true, 0, false, false},
        {"host, dropped remote seat", 3, skRemote, true, 3, false, true},
        {"guest, dropped remote seat", 3, skRemote, false, 3, false, false},
    };
    for (const Case& c : cases) {
        sent.clear();
        host = c.host;
        goneSeat = c.gone;
        Prompt(c.seat, c.kind, false, false);
        cg.SubmitMove(mkAnswer, 0, 5, nullptr, c.noSend, false);
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u) << c.name;
    }
    net = false;
    sent.clear();
    Prompt(1, skLocal, false, false);
    cg.SubmitMove(mkAnswer, 0, 5, nullptr, false, false);
    EXPECT_TRUE(sent.empty());
}

TEST_F(MoveTest, RefusedCardClicksAreNotSent) {
    Prompt(1, skLocal, false, false);
    cg.SubmitMove(mkPlayCard, 0, 1, nullptr, false, false);
    cg.SubmitMove(mkTakeCard, 11, 1, nullptr, false, false);
    EXPECT_TRUE(sent.empty());
    Prompt(1, skLocal, true, true);
    cg.SubmitMove(mkPlayCard, 0, 1, nullptr, false, false);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(MoveTest, MoveTimerStopsExceptInZurizudsAnswerR) {
    int stops = 0;
    bool running = true;
    CtlServices().net.MoveTimerRunning = [&running] { return running; };
    CtlServices().net.StopMoveTimer = [&stops] { ++stops; };
    Prompt(1, skLocal, false, false);
    cg.SubmitMove(mkAnswer, 0, 1, nullptr, false, false);
    // The last argument true leaves the timer running, so the count stays at 1.
    cg.SubmitMove(mkAnswer, 0, 1, nullptr, false, true);
    EXPECT_EQ(stops, 1);
    MoveEntries(gtCanasta).WholeTurnTimerCode = 'R';  // as Zurizud's slot says
    cg.gameType = gtCanasta;
    // A prompt code equal to WholeTurnTimerCode keeps the timer running over the answer; 'Q' below
    // differs and stops it.
    cg.gs.prompt.code = 'R';
    cg.SubmitMove(mkAnswer, 0, 1, nullptr, false, false);
    EXPECT_EQ(stops, 1);
    cg.gs.prompt.code = 'Q';
    cg.SubmitMove(mkAnswer, 0, 1, nullptr, false, false);
    EXPECT_EQ(stops, 2);
}

TEST_F(MoveTest, RemoteMoveIsSubmittedWithoutBeingSentAgain) {
    TSpieler& hand = TablePile(2);
    // Slot 3 must lie within the hand, or AITurn would drop the move.
    hand.anzahl = 5;
    Prompt(2, skRemote, true, false);
    queue.push_back({static_cast<uint8_t>(MoveKindToNetCode(mkPlayCard)), 0, 3, ""});
    cg.AITurn();
    EXPECT_EQ(cg.gs.move.kind, mkPlayCard);
    EXPECT_EQ(cg.gs.move.b, 3);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(queue.empty());
}

TEST_F(MoveTest, HostForwardsTheQueuedMoveOfADroppedSeat) {
    host = true;
    goneSeat = 3;
    Prompt(3, skRemote, false, false);
    cg.SubmitMove(mkAnswer, 0, 9, nullptr, false, false);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].b, 9);
}

TEST_F(MoveTest, BadRemoteMovesAreDropped) {
    // Hand slots 1 to 5 and stock slots 1 to 4 are in range here, so the cases' 6, 0 and 5 lie
    // just outside. One ace of clubs is held; "81" twice asks for two.
    TablePile(2).anzahl = 5;
    TablePile(2).slot(1).karte = makek(rkAce, suClubs);
    TablePile(11).anzahl = 4;
    struct Case {
        const char* name;
        TNetMoveInput in;
        bool play, take;
    };
    const Case cases[] = {
        {"a over 32767", {static_cast<uint8_t>(MoveKindToNetCode(mkAnswer)), 40000, 1, ""}, false, false},
        {"b below -32768", {static_cast<uint8_t>(MoveKindToNetCode(mkAnswer)), 0, -40000, ""}, false, false},
        {"slot beyond the hand", {static_cast<uint8_t>(MoveKindToNetCode(mkPlayCard)), 0, 6, ""}, true, false},
        {"slot 0", {static_cast<uint8_t>(MoveKindToNetCode(mkPlayCard)), 0, 0, ""}, true, false},
        {"pile 21", {static_cast<uint8_t>(MoveKindToNetCode(mkTakeCard)), 21, 1, ""}, false, true},
        {"slot beyond the stock", {static_cast<uint8_t>(MoveKindToNetCode(mkTakeCard)), 11, 5, ""}, false, true},
        {"card not held", {static_cast<uint8_t>(MoveKindToNetCode(mkSelection)), 0, 0, "81" "81"}, true, true},
        {"unknown code", {9, 0, 1, ""}, true, true},
        {"kind 7", {0, 0, 1, ""}, true, true},
    };
    for (const Case& c : cases) {
        Prompt(2, skRemote, c.play, c.take);
        cg.gs.move = TMoveRecord();
        handclear(cg.gs.prompt.moveCards);
        queue.push_back(c.in);
        cg.AITurn();
        // A bad move is taken off the queue all the same, so it cannot block the next one, while
        // the prompt keeps waiting.
        EXPECT_TRUE(queue.empty()) << c.name;
        EXPECT_EQ(cg.gs.promptState, psAwaiting) << c.name;
        EXPECT_EQ(cg.gs.move.b, 0) << c.name;
        EXPECT_EQ(cg.gs.prompt.moveCards.anz, 0) << c.name;
    }
    // The ace of clubs is held once: one copy is a legal selection.
    Prompt(2, skRemote, true, true);
    queue.push_back({static_cast<uint8_t>(MoveKindToNetCode(mkSelection)), 0, 0, "81"});
    cg.AITurn();
    EXPECT_EQ(cg.gs.prompt.moveCards.anz, 1);
    EXPECT_EQ(cg.gs.selhand.anz, 1);
    EXPECT_TRUE(sent.empty());
}

TEST_F(MoveTest, NetCodesMapToMoveKinds) {
    // Going to the net code and back must return each kind, so no two kinds may share a code.
    for (int k = 0; k <= 7; ++k) EXPECT_EQ(NetCodeToMoveKind(MoveKindToNetCode(k)), k);
    EXPECT_EQ(MoveKindToNetCode(mkNone), 0);
    EXPECT_EQ(NetCodeToMoveKind(1), mkPlayCard);
}

TEST_F(MoveTest, LocalValuesOutsideSixteenBitsAreRefused) {
    net = false;
    Prompt(1, skLocal, false, false);
    // 70000 does not fit 16 bits and would wrap to 4464 if it were cut; the move is refused and
    // the prompt stays open.
    cg.SubmitMove(mkAnswer, 70000, 1, nullptr, false, false);
    EXPECT_EQ(cg.gs.promptState, psAwaiting);
}
