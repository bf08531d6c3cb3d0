// playshot's part in a network game of Zurizud: the way through the network dialogs to the first
// deal, as a host or as a guest, on the local network or through the Internet lobby ("Internetspiel":
// welcome, room list, game list), and the guest's chat line during play. Every step is a click or a
// key of the player, through the script's hands; the program's state is read only to know when to
// act and when to take a picture.
#ifndef ZZ_TOOLS_PLAYSHOT_NET_H
#define ZZ_TOOLS_PLAYSHOT_NET_H

#include <functional>
#include <string>

class Tglapp;

enum class NetRole { kNone, kHost, kJoin, kLobbyHost, kLobbyJoin };

// "host", "join", "lobby-host", "lobby-join"; kNone for anything else.
NetRole NetRoleByName(const std::string& name);

// A line typed as a player types it: for each character its key, then the character itself
// (text in UTF-8; umlauts go out on the keys a German keyboard has for them).
void TypeLine(const std::string& utf8);
// The Enter key, with the control character it types.
void PressEnter();

// The end of a network match on this machine: "playshot: totals" with the final total of each
// network seat (also written to resultFile, one line "seat total", when it is given); a host keeps
// its table until its guests have left (at most two minutes), so that none is cut off in the last
// moves; then the table is left. False when the totals are not there.
bool FinishNetGame(Tglapp& app, bool host, const std::string& resultFile);

class TNetScript {
public:
    // clickOn: the script's hand, which rests the mouse on an element before it clicks (false while
    // it is still on its way or the element is not there); across as in playshot's ElementCentre.
    using ClickOn = std::function<bool(int dialog, int element, double down, double across)>;
    TNetScript(Tglapp& app, NetRole role, ClickOn clickOn) : app_(app), role_(role), clickOn_(std::move(clickOn)) {}

    // One step in the network dialogs from "Netzwerkspiel" of the new-game menu on; true once the
    // game runs on this machine. `shot` names a picture to take after this frame. A failure
    // (a refused step) leaves a line in `failure`.
    bool SetUp(long frame, std::string& shot);
    // During play, before the seat's own move: the guest types a chat line once, in the first hand
    // while the other seat is on turn; pictures of the speech bubble. True while it is typing.
    bool Play(long frame, bool ownTurn, std::string& shot);

    NetRole role() const { return role_; }
    // Through "Internetspiel" and the lobby rather than "Netzwerkspiel".
    bool Lobby() const { return role_ == NetRole::kLobbyHost || role_ == NetRole::kLobbyJoin; }
    std::string failure;
    bool trace = false;
    // Skat's table of three: the host sets Skat's option rows (skatGames, "1 Spiel" or "3 Spiele",
    // Kontra up to Hirsch, Ramsch when nobody bids, Bock after 60:60) and gives the third seat to the
    // computer; the guest joins as in Zurizud's game.
    bool skat = false;
    int skatGames = 3;
    // The lines the players type: the guest's in the waiting room and during play.
    static const char* const kRoomLine;
    static const char* const kPlayLine;

private:
    bool Host() const { return role_ == NetRole::kHost || role_ == NetRole::kLobbyHost; }
    // The lobby dialog's list: its number of rows, and a click that picks its first row.
    int LobbyRows() const;
    bool PickFirstLobbyRow();
    bool Shown(int d) const;
    // A list of the network game dialog set to the entry with this text by clicks on its arrows.
    bool ChooseByText(int list, const std::string& text);
    // The seat line of the other player, "Client: ..." or "Host: ...", with its ready mark.
    bool OtherSeatReady() const;
    bool OwnSeatTaken() const;
    bool ChatListHas(const std::string& text) const;
    std::string CountdownText() const;

    Tglapp& app_;
    NetRole role_;
    ClickOn clickOn_;
    int step_ = 0;
    long waitUntil_ = 0;
    long lastFrame_ = 0;
    int tracedStep_ = -1;
    long shotAt_ = -1;
    long refreshAt_ = 0;  // the guest's next "Aktualisieren" of the lobby's game list
    bool rowPicked_ = false;
    bool shotTaken_ = false;
    // A picture once 30 frames have passed since the first call (nested frames, which do not run
    // the script, may step past any given frame); true on the calls after it was taken.
    bool ShotAfter(long frame, const char* name, std::string& shot);
    bool nudged_[2] = {false, false};  // each option list moved off its entry once and back
    // Skat's option rows and its computer seat, chosen one after the other; true when all stand.
    bool SkatOptions();
    int skatStep_ = 0;
    bool tableShot_ = false, countdownShot_ = false;
    bool typed_ = false;
    long typedAt_ = -1, bubbleShotAt_ = -1;
    bool bubbleShot_ = false;
};

#endif
