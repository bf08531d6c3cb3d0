// Chat lines (the dialog's list and the speech bubbles), the start countdown and the network tick.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "net/netchat.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "tests/support/fakes.h"

namespace {

// Checks how chat lines wrap, age and stack up in a seat's bubble, and how the waiting room counts
// down to the start. Wrapping asks a function for the width of a character, so with OneUnit widths
// read as string lengths. The ageing and countdown tests put a TNetz on a fake clock and call
// AgeChatLines or TickAt by hand. The countdown answers through callbacks in the view that
// NetTableView shares, which the fixture fills and resets.
float OneUnit(char) {
    return 1.0f;
}

TEST(ChatListLine, WrapsIntoTwoLines) {
    struct Case {
        std::string text, first, second;
    } cases[] = {
        {"kurz", "kurz", ""},
        // The line breaks at the last blank before it is full; the blank goes.
        {"one two three four five six seven eight nine", "one two three four five six", "seven eight nine"},
        // A word that fills the line breaks where the line is past full.
        {std::string(40, 'a'), std::string(31, 'a'), std::string(9, 'a')},
        // A second line still too wide is cut and ends in "..".
        {std::string(80, 'b'), std::string(31, 'b'), std::string(27, 'b') + ".."},
        {std::string(28, 'c') + " " + std::string(60, 'd'), std::string(28, 'c'), std::string(27, 'd') + ".."},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = WrapChatListLine(c.text, OneUnit);
        ASSERT_EQ(lines.size(), c.second.empty() ? 1u : 2u) << c.text;
        EXPECT_EQ(lines[0], c.first);
        if (lines.size() == 2) {
            EXPECT_EQ(lines[1], c.second);
        }
    }
    // Wider characters fill the line sooner.
    const auto wide = [](char ch) { return ch == 'W' ? 3.0f : 1.0f; };
    // Eight W take 24 units, the blank makes 25 and "aaaaa" ends at 30. The next blank would be
    // unit 31, where the line is already past full, so the break falls back to the first blank.
    const std::vector<std::string> lines = WrapChatListLine("WWWWWWWW aaaaa bbbb", wide);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "WWWWWWWW");
}

class ChatAgeing : public ::testing::Test {
protected:
    // Ageing counts elapsed time from this stamp, so it has to start at the fake clock's present.
    ChatAgeing() { net.chatAgeStamp = clock.Now(); }
    FakeClock clock;
    TNetz net;
};

TEST_F(ChatAgeing, ReceivedMovesTakeALineAwayThatTimeAloneKeeps) {
    net.AddChatLine("Hallo", 2);
    // At a life of 30 elapsed time takes nothing, here 20 steps of 5 s. Ten received moves take
    // 15, so the life goes 30, 15, 0.
    net.slots[2].chatLife[0] = 30;
    for (int i = 0; i < 20; ++i) {
        clock.Advance(5000);
        net.AgeChatLines(0);
    }
    ASSERT_EQ(net.slots[2].chatCount, 1);
    EXPECT_EQ(net.slots[2].chatLife[0], 30);
    const int lives[] = {15, 0};
    for (int life : lives) {
        net.AgeChatLines(10);
        ASSERT_EQ(net.slots[2].chatCount, 1);
        EXPECT_EQ(net.slots[2].chatLife[0], life);
    }
    // A line whose life is 0 still stands; the next ageing by moves removes it.
    net.AgeChatLines(10);
    EXPECT_EQ(net.slots[2].chatCount, 0);
    EXPECT_EQ(net.SeatChatText(2), "");
}

TEST_F(ChatAgeing, TheClockAgesWholeSecondsOnly) {
    net.AddChatLine("Hallo", 1);
    struct Step {
        int steps, life;
    } steps[] = {{1, 100}, {1, 99}, {8, 94}, {90, 40}};  // in 600 ms steps: 0.6 s, 1.2 s, 6 s, 60 s
    for (const Step& s : steps) {
        for (int i = 0; i < s.steps; ++i) {
            // A step is shorter than a second, so the rest has to carry over: two steps make 1.2 s
            // and take 1, ten make 6 s and take 6. If each call dropped its rest, the life would
            // stay at 100.
            clock.Advance(600);
            net.AgeChatLines(0);
        }
        EXPECT_EQ(net.slots[1].chatLife[0], s.life);
    }
}

TEST_F(ChatAgeing, ASeatShowsItsFiveNewestLines) {
    for (int i = 1; i <= 6; ++i)
        net.AddChatLine("Zeile " + std::to_string(i), 3);
    EXPECT_EQ(net.slots[3].chatCount, 5);
    // The newest line comes first, and the sixth has pushed out "Zeile 1".
    EXPECT_EQ(net.SeatChatText(3), "Zeile 6\r\x05\rZeile 5\r\x05\rZeile 4\r\x05\rZeile 3\r\x05\rZeile 2");
    net.AddChatLine(std::string(100, 'x'), 4);
    EXPECT_EQ(net.SeatChatText(4), std::string(64, 'x'));
    EXPECT_EQ(net.bubbleState[4], 0);
    net.bubbleState[4] = 2;  // a bubble popping up keeps popping
    net.AddChatLine("noch", 4);
    EXPECT_EQ(net.bubbleState[4], 2);
}

// The countdown in the waiting room: the text the dialog shows and the start of the game.
class Countdown : public ::testing::Test {
protected:
    Countdown() : folder(true), app(MakeTestApp(false)) {
        app->SetLanguage("deutsch", 1);
        app->LoadFragments();
        cg.gameType = 4;
        // The reset comes before the callbacks are set, as it would wipe them. The host and one
        // guest fill the two seats that choice 1 asks for, so the countdown runs on unless a test
        // changes a seat.
        NetTableView() = TNetTableView();
        NetTableView().choice[1] = 1;  // 2 players
        NetTableView().ShowCountdown = [this](int s, const std::string& text) {
            seconds.push_back(s);
            lastText = text;
        };
        NetTableView().StartGame = [this] { ++started; };
        NetTableView().CancelStart = [this] { ++cancelled; };
        net.phase = 1;
        net.slots[1].state = nsHost;
        net.slots[2].state = nsClient;
        for (int s = 3; s <= 8; ++s)
            net.slots[s].state = nsUnused;
    }
    ~Countdown() override {
        // The callbacks hold a pointer to this fixture, so they must not stay in the shared view
        // after it is gone.
        NetTableView() = TNetTableView();
        cg.gameType = 0;
    }
    void SitAs(bool host) {
        net.isHost = host;
        net.isClient = !host;
        net.ownSeat = host ? 1 : 2;
        ASSERT_TRUE(net.StartGameCountdown(1, 3000));
    }
    // Ticks every 15th frame from now on, with the clock at `ms` after the countdown's start.
    void TickAt(uint32_t ms) {
        clock.Set(start + ms);
        frame += 15;
        net.TickAt(frame);
    }
    FakeClock clock;
    // Reads the clock, so it has to stay declared after it.
    uint32_t start = clock.Now();
    TempProgramFolder folder;
    std::unique_ptr<TQLXApplication> app;
    TNetz net;
    int32_t frame = 0;
    std::vector<int> seconds;
    std::string lastText;
    int started = 0, cancelled = 0;
};

TEST_F(Countdown, TheHostStartsTheGameThreeAndAHalfSecondsAfterTheStart) {
    SitAs(true);
    EXPECT_EQ(lastText, "Spiel startet in 4 Sek.") << "the first figure shows before any tick";
    EXPECT_FALSE(net.StartGameCountdown(1, 3000)) << "one countdown at a time";
    TickAt(0);
    EXPECT_EQ(lastText, "Spiel startet in 4 Sek.");
    // The figures fit the time left until 3500 ms, rounded half up: 2.5 s shows 3, 0.5 s shows 1
    // and the last millisecond shows 0.
    for (uint32_t ms : {1000u, 2000u, 3000u, 3499u})
        TickAt(ms);
    EXPECT_EQ(seconds, (std::vector<int>{4, 4, 3, 2, 1, 0}));
    EXPECT_EQ(started, 0);
    TickAt(3500);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(net.countdownRunning);
    TickAt(3600);
    EXPECT_EQ(seconds.back(), -1) << "the countdown line hides";
    EXPECT_EQ(started, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(Countdown, AGuestWaitsForTheHostLongerThanTheHostWaits) {
    SitAs(false);
    EXPECT_EQ(seconds, (std::vector<int>{4})) << "a guest shows the first figure at once too";
    TickAt(4000);
    EXPECT_TRUE(net.countdownRunning);
    TickAt(6500);
    EXPECT_FALSE(net.countdownRunning);
    EXPECT_EQ(started, 0) << "only the host starts the game";
    EXPECT_EQ(cancelled, 0);
}

TEST_F(Countdown, TheHostCancelsWhenThePlayersNoLongerMatch) {
    SitAs(true);
    TickAt(500);
    EXPECT_EQ(cancelled, 0);
    // One player is left where the option asks for two, so the next countdown step cancels, well
    // before the 3500 ms are over.
    net.slots[2].state = nsFree;  // the guest left
    TickAt(1000);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(Countdown, TheTickCountsGuestsAndAgesChatLinesEveryTime) {
    int nameChecks = 0;
    net.ui.NetEvent = [&](int code, const std::string&) { nameChecks += code == 25; };
    net.slots[3].state = nsClient;
    net.AddChatLine("Hallo", 2);
    net.slots[2].chatLife[0] = 30;
    net.AgeChatLines(10);  // 15
    net.TickAt(1);         // not a 15th frame: no countdown step
    EXPECT_EQ(net.connectedCount, 2);
    EXPECT_EQ(nameChecks, 1);
    EXPECT_TRUE(seconds.empty());
    EXPECT_EQ(net.slots[2].chatLife[0], 15);
}

}  // namespace
