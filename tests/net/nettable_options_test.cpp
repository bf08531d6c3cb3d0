// Network game options, the game information text and the room rule codes.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "tests/support/fakes.h"

namespace {

// Checks the option texts, the room's rule codes and the game information text that a host sends
// to its guests. That text holds eight option digits, then three digits for each of eight seats
// (kind, level, substitute), then the game's name. NetGameDescription builds it from the dialog's
// view and the seats; ApplyGameInfo, DecodeGameInfo and DescribeGameInfo read it. The view, the
// room flags and cg.gameType are global and steer many of these functions, so the fixture sets
// them before each test and resets them after it.
constexpr int kSkat = 1, kZurizud = 4, kHearts = 13;

// The German texts, a clean dialog view and Zurizud selected.
class NetOptionsTest : public ::testing::Test {
protected:
    NetOptionsTest() : folder(true), app(MakeTestApp(false)) {
        app->SetLanguage("deutsch", 1);
        app->LoadFragments();
        // An earlier test may have left choices or room flags behind, and both change what the
        // functions return.
        NetTableView() = TNetTableView();
        LobbyServerFlags().clear();
        cg.gameType = kZurizud;
    }
    ~NetOptionsTest() override {
        NetTableView() = TNetTableView();
        LobbyServerFlags().clear();
        cg.gameType = 0;
    }
    TempProgramFolder folder;
    std::unique_ptr<TQLXApplication> app;
};

// Fills the seat digits up to 24, three for each of eight seats. The first part has to be a
// multiple of three long, or the result overshoots: 22 digits would become 25.
std::string Seats(const std::string& first, const std::string& rest = "400") {
    std::string s = first;
    while (s.size() < 24)
        s += rest;
    return s;
}

TEST_F(NetOptionsTest, OptionTexts) {
    struct Case {
        // Index -1 asks for the number of choices, as text, and index 0 for the option's heading.
        // An index past the last choice, or an option the game does not have, gives an empty text.
        int game, option, index;
        const char* text;
    } cases[] = {
        {kZurizud, 2, -1, "7"},
        {kSkat, 2, -1, "7"},
        {kHearts, 2, -1, "7"},
        {kSkat, 5, 2, "Ramsch"},
        {kZurizud, 6, 0, "Kartensätze"},
        {kZurizud, 3, 6, "10000 Punkte"},
        {kZurizud, 3, 8, ""},
        {kZurizud, 8, -1, "0"},
        {kZurizud, 8, 0, ""},
        {kSkat, 1, -1, "1"},
        {kSkat, 8, 4, "Grand zählt nur 20"},
        {kHearts, 3, -1, "0"},
        {kHearts, 1, 1, ""},
        {kZurizud, 9, -1, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetOptionTextFor(c.game, c.option, c.index), plat::W1252(c.text))
            << c.game << " " << c.option << " " << c.index;
    EXPECT_EQ(NetOptionCount(7), 6);  // Zurizud's "Nächster Geber"
}

TEST_F(NetOptionsTest, LeadingNumber) {
    // Later digits do not join the first number: "2 Sätze (104+4)" gives 2.
    struct Case {
        const char* text;
        int number;
    } cases[] = {{"5000 Punkte", 5000}, {"Kein Zeitlimit", 0}, {"3 Spieler", 3}, {"2 Sätze (104+4)", 2}, {"", 0},
                 {"x 12", 2},           {"Nach 60:60", 0},     {"60", 60}};
    for (const Case& c : cases)
        EXPECT_EQ(LeadingNumber(plat::W1252(c.text)), c.number) << c.text;
}

TEST_F(NetOptionsTest, PlayerCountMatchesTheFirstOption) {
    NetTableView().choice[1] = 0;  // none chosen counts as the first choice: 2 players
    EXPECT_TRUE(PlayerCountMatches(2));
    // Choices count from 1 and the smallest table has two players, so choice 3 means four.
    NetTableView().choice[1] = 3;
    EXPECT_TRUE(PlayerCountMatches(4));
    EXPECT_FALSE(PlayerCountMatches(2));
}

TEST_F(NetOptionsTest, RoomRuleCodes) {
    // A code is a letter, an option number, one separator and a value; ":", "-" and "_" all
    // separate. Without a usable value the answer is -1, or 0 for s. In "i5-zx4_1Z" the z spoils
    // the value of i5, yet x4 is still found and gives 1.
    struct Case {
        const char* flags;
        bool hidden3, disabled3;
        int s, forced2, initial5, x4;
    } cases[] = {
        {"", false, false, 0, -1, -1, -1},         {"b3", true, false, 0, -1, -1, -1},
        {"d3f2:4", false, true, 0, 4, -1, -1},     {"s-2", false, false, 2, -1, -1, -1},
        {"i5-zx4_1Z", false, false, 0, -1, -1, 1},  // a letter is no value
        {"f2:", false, false, 0, -1, -1, -1},       // the text ends before the value
    };
    for (const Case& c : cases) {
        LobbyServerFlags() = c.flags;
        EXPECT_EQ(LobbyRuleHidden(3), c.hidden3) << c.flags;
        EXPECT_EQ(LobbyRuleDisabled(3), c.disabled3) << c.flags;
        EXPECT_EQ(LobbyRuleS(), c.s) << c.flags;
        EXPECT_EQ(LobbyRuleForced(2), c.forced2) << c.flags;
        EXPECT_EQ(LobbyRuleInitial(5), c.initial5) << c.flags;
        EXPECT_EQ(LobbyRuleX(4), c.x4) << c.flags;
    }
    // A forced value is an index into the option's choices, not the seconds themselves.
    LobbyServerFlags() = "f2:3";
    EXPECT_EQ(NetOptionText(2, LobbyRuleForced(2)), "10 Sek. pro Zug");
}

TEST_F(NetOptionsTest, AHiddenOptionMovesTheRowsAfterItUp) {
    // OptionRowIndex is not a row number but how many rows option k moves up. Row 4 stands at 70 +
    // 33 * 4 = 202, and with option 3 hidden at 70 + 33 * 3 = 169.
    auto rowY = [](int k) { return 70 + 33 * (k - OptionRowIndex(k)); };
    EXPECT_EQ(rowY(4), 202);
    LobbyServerFlags() = "b3";
    EXPECT_EQ(rowY(3), 169) << "the hidden row keeps its place";
    EXPECT_EQ(rowY(4), 202 - 33);
    EXPECT_EQ(rowY(8), 334 - 33);
    LobbyServerFlags().clear();
    cg.gameType = kSkat;  // Skat's player count has one choice and never shows
    EXPECT_EQ(rowY(2), 70 + 33);
}

TEST_F(NetOptionsTest, GameInformationRoundTrip) {
    TNetz host;
    host.isHost = true;
    host.ownSeat = 1;
    host.gameName = "Donnerstagsrunde";
    // Seats count from 1, so entry 0 only fills the gap.
    const uint8_t states[9] = {0, nsHost, nsClient, nsComputer, nsFree, nsUnused, nsUnused, nsUnused, nsUnused};
    for (int s = 1; s <= 8; ++s)
        host.slots[s].state = states[s];
    host.slots[2].substitute = true;
    TNetTableView& v = NetTableView();
    const int choices[9] = {0, 3, 3, 6, 2, 4, 2, 5, 0};
    for (int k = 1; k <= 8; ++k)
        v.choice[k] = choices[k];
    // The only level that differs from the default 2, so seat 3 reads "130": computer, level 3, no
    // substitute.
    v.level[3] = 3;
    const std::string text = NetGameDescription(host);
    EXPECT_EQ(text,
              "33624250"
              "320221130420520520520520"
              "Donnerstagsrunde")
        << "options, then kind, level, substitute per seat, then the name";
    // The player count and the third option hold the number that the choice stands for, 4 and
    // 10000, while the time limit holds the choice itself, 3.
    EXPECT_EQ(host.rules.playerCount, 4);
    EXPECT_EQ(host.rules.thirdOption, 10000);
    EXPECT_EQ(host.rules.timeLimit, 3);
    EXPECT_EQ(host.rules.humanSeats, 2);
    EXPECT_EQ(host.rules.computerSeats, 1);
    EXPECT_EQ(host.rules.freeSeats, 1);

    // The guest's dialog starts from its own defaults and follows the host.
    NetTableView() = TNetTableView();
    int refreshed = 0;
    std::string shownName;
    NetTableView().Refresh = [&] { ++refreshed; };
    NetTableView().ShowGameName = [&](const std::string& n) { shownName = n; };
    TNetz guest;
    guest.isClient = true;
    guest.ownSeat = 2;
    guest.slots[2].state = nsClient;
    ASSERT_TRUE(ApplyGameInfo(guest, text, 1));
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(NetTableView().choice[k], choices[k]) << "option " << k;
    EXPECT_EQ(NetTableView().choice[8], 1) << "Zurizud has no option 8: its digit changes nothing";
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ(guest.slots[s].state, states[s]) << "seat " << s;
    EXPECT_EQ(NetTableView().level[3], 3);
    EXPECT_TRUE(guest.slots[2].substitute);
    EXPECT_FALSE(guest.slots[1].substitute);
    EXPECT_EQ(guest.gameName, "Donnerstagsrunde");
    EXPECT_EQ(shownName, "Donnerstagsrunde");
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(guest.rules.playerCount, 4);
}

TEST_F(NetOptionsTest, SeatDigits311AreTheSubstituteHostAtLevelOne) {
    TNetz guest;
    guest.isClient = true;
    guest.ownSeat = 2;
    // Seat 1 reads "311" and seat 2 "221"; Seats adds six free ones as "400". That gives the two
    // human and six free seats decoded below.
    const std::string text = "11111111" + Seats("311221") + "Runde";
    ASSERT_TRUE(ApplyGameInfo(guest, text, 1));
    EXPECT_EQ(guest.slots[1].state, nsHost);
    EXPECT_EQ(NetTableView().level[1], 1);
    EXPECT_TRUE(guest.slots[1].substitute);
    EXPECT_EQ(guest.slots[2].state, nsClient);
    const tUniRegelStruktur r = DecodeGameInfo(text);
    EXPECT_EQ(r.humanSeats, 2);
    EXPECT_EQ(r.freeSeats, 6);
    EXPECT_EQ(r.gameName, "Runde");
}

TEST_F(NetOptionsTest, ApplyGameInfoRefusesWhatIsOutOfRange) {
    TNetz guest;
    guest.isClient = true;
    guest.ownSeat = 2;
    guest.slots[2].state = nsClient;
    guest.slots[3].state = nsComputer;
    guest.slots[4].state = nsComputer;
    TNetTableView& v = NetTableView();
    v.choice[4] = 2;
    v.level[3] = 2;
    // Too short to hold the seats: nothing changes.
    EXPECT_FALSE(ApplyGameInfo(guest, "3362425032022113340040", 1));
    EXPECT_EQ(v.choice[1], 1);
    EXPECT_EQ(guest.slots[1].state, nsFree);

    // Option 4 offers two choices, option 1 five: digits 7 and 9 are no choices; seat 4's kind 9
    // and seat 5's kind 0 are no values either.
    const std::string text =
        "91772110"
        "320"
        "221"
        "121"
        "923"
        "000"
        "400"
        "400"
        "400"
        "Kurz\x01"
        "\x0D"
        "name";
    ASSERT_TRUE(ApplyGameInfo(guest, text, 1));
    EXPECT_EQ(v.choice[1], 1);
    EXPECT_EQ(v.choice[3], 7) << "a digit in range is taken";
    EXPECT_EQ(v.choice[4], 2);
    EXPECT_EQ(guest.slots[3].state, nsComputer);
    EXPECT_EQ(v.level[3], 2);
    EXPECT_TRUE(guest.slots[3].substitute);
    EXPECT_EQ(guest.slots[4].state, nsComputer) << "an unknown kind leaves the seat";
    EXPECT_FALSE(guest.slots[4].substitute);
    EXPECT_EQ(guest.slots[5].state, nsFree);
    EXPECT_EQ(guest.gameName, "Kurz  name") << "control codes of a peer's name become blanks";
}

TEST_F(NetOptionsTest, DescribeGameInfo) {
    // The digits 2, 3 and 1 stand for three players, 10 seconds and 2500 points, and two of the
    // seats are human. A name of 20 characters stays whole; a longer one keeps 18 and gets "..",
    // which makes 20 again.
    struct Case {
        const char* name;
        const char* line;
    } cases[] = {
        {"Abendrunde", "Abendrunde (2/3 Spieler, 10 Sek. pro Zug, 2500 Punkte)"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQR.. (2/3 Spieler, 10 Sek. pro Zug, 2500 Punkte)"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST (2/3 Spieler, 10 Sek. pro Zug, 2500 Punkte)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeGameInfo("23111111" + Seats("310210400") + c.name), c.line) << c.name;
}

TEST_F(NetOptionsTest, TeamModeFollowsThePlayerCount) {
    struct Case {
        int players;
        bool enabled;
        int choice;
    } cases[] = {{5, false, 1}, {3, false, 1}, {4, true, 2}, {6, true, 2}, {2, false, 2}};
    TNetz host;
    host.isHost = true;
    host.ownSeat = 1;
    for (const Case& c : cases) {
        // Set anew for each case, because an odd player count has just changed it to 1.
        NetTableView().choice[4] = 2;  // "2er Teams"
        host.rules.playerCount = c.players;
        NetTeamModeChoice(host);
        EXPECT_EQ(NetTableView().optionEnabled[4], c.enabled) << c.players;
        EXPECT_EQ(NetOptionText(4, NetTableView().choice[4]), c.choice == 1 ? "Ohne Teams" : "2er Teams") << c.players;
    }
    // A guest does not touch the list.
    TNetz guest;
    guest.isClient = true;
    guest.rules.playerCount = 5;
    NetTableView().choice[4] = 2;
    NetTeamModeChoice(guest);
    EXPECT_EQ(NetTableView().choice[4], 2);
}

}  // namespace
