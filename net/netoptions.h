// The options of a hosted network game, the game information text that describes a table to the
// other players, and the room rule codes a lobby server may lay on the options.
//
// Option 1 is the player count and option 2 the time limit of every game; options 3 to 8 belong
// to the game type. Only Zurizud and Skat have network options; every other game type has none.
#ifndef ZZ_NET_NETOPTIONS_H
#define ZZ_NET_NETOPTIONS_H

#include <cstdint>
#include <functional>
#include <string>

class TNetz;

// tUniRegelStruktur ("universal rule record"): a game information text decoded.
struct tUniRegelStruktur {
    int32_t timeLimit = 0;    // the choice of option 2
    int32_t playerCount = 0;  // the number in front of option 1's choice text
    int32_t thirdOption = 0;  // the number in front of option 3's choice text (points, games)
    int32_t options[9] = {};  // 1..8: the choices
    int32_t computerSeats = 0;
    int32_t humanSeats = 0;  // guests and the host
    int32_t freeSeats = 0;
    std::string senderName;
    std::string gameName;
};

// The option vocabulary of a game type: index 0 the caption, -1 the number of choices as text,
// 1.. the choice texts; empty where the option has nothing.
std::string NetOptionTextFor(int gameType, int option, int index);
// The same for the controller's game type.
std::string NetOptionText(int option, int index);
// The entry (from 1) an acting host's new table shows first for option `option` of the game played.
int NetOptionInitial(int option);
int NetOptionCount(int option);
// The number before the first blank; else the number after the blank without its first
// character; else 0.
int LeadingNumber(const std::string& text);

// What the network game dialog shows, reached through the shell: option choices (1-based, 0 for
// none), the seats' computer levels (1..3), the game name line and the refresh after a change.
// Unset hooks keep the values in the view itself, which is what a program without dialogs needs.
struct TNetTableView {
    std::function<int(int option)> GetChoice;
    std::function<void(int option, int choice)> SetChoice;
    std::function<void(int option, bool enabled)> SetOptionEnabled;
    std::function<int(int seat)> GetLevel;
    std::function<void(int seat, int level)> SetLevel;
    std::function<void(const std::string& name)> ShowGameName;
    std::function<void()> Refresh;
    // The countdown line (seconds -1: hidden) and the two steps of a countdown that ends.
    std::function<void(int seconds, const std::string& text)> ShowCountdown;
    std::function<void()> CancelStart;                             // the dialog's "Abbruch"
    std::function<void()> StartGame;                               // the game starts at the countdown's end
    std::function<void()> PickOwnVoice;                            // the own seat's voice when the dialog opens
    std::function<void(const std::string& pileText)> PileArrived;  // the host's deck for the next hand
    std::function<double()> MoveTimeLeft;                          // the share of the running move limit left (0..1)
    // The address dialog: idle again with a status text, and whether a connection is under way.
    std::function<void(const std::string& status)> AddressDialogIdle;
    std::function<bool()> AddressDialogBusy;

    int choice[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};
    int level[9] = {0, 2, 2, 2, 2, 2, 2, 2, 2};
    bool optionEnabled[9] = {false, true, true, true, true, true, true, true, true};
};
TNetTableView& NetTableView();
int ViewChoice(int option);
void ViewSetChoice(int option, int choice);
int ViewLevel(int seat);

// Whether n players match option 1's current choice (choice 0 counts as 1).
bool PlayerCountMatches(int n);

// The game information text of the table this program hosts: eight option digits, eight seat
// triples (kind, level, substitute) and the game name; its decoded form is kept in `net`.
std::string NetGameDescription(TNetz& net);
// Decodes a game information text; a copy goes to `keep` when given.
tUniRegelStruktur DecodeGameInfo(const std::string& text, TNetz* keep = nullptr);
// The line of a game list: name, players, time limit and option 3.
std::string DescribeGameInfo(const std::string& text);
// A guest takes the host's game information. A text shorter than the options and seats is refused
// (false, nothing changed); a digit outside its range leaves that seat or option as it was.
bool ApplyGameInfo(TNetz& net, const std::string& text, int senderSeat);

// Keeps Zurizud's "Teammodus" in step with the player count on the acting host: no teams with 3
// or 5 players; the list can be changed only at 4 or 6.
bool NetTeamModeChoice(TNetz& net);

// The chosen lobby server's flags text with its room rule codes (empty outside the lobby).
std::string& LobbyServerFlags();
int LobbyRuleS();
bool LobbyRuleHidden(int k);
bool LobbyRuleDisabled(int k);
int LobbyRuleX(int k);
int LobbyRuleForced(int k);
int LobbyRuleInitial(int k);
// The options before option k the lobby's rules hide.
int HiddenOptionsBefore(int k);
// The row an option takes in the dialog: 1 for Skat, else 0, plus the hidden options before it.
int OptionRowIndex(int k);

// Five nested frames with the pending window events (waits that keep the screen alive).
void PumpFrames();

#endif
