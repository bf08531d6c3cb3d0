// THTTPServer: the lobby client. Every talk with the Internet lobby goes through it: the server
// list, the chosen server's state, its rooms and games, announcing a hosted table and leaving.
//
// A request runs on a worker thread of its own (an HTTP GET through libcurl, or the relay
// exchange of pseudonmhttp.h) while the caller keeps the frame loop running in nested frames.
// Requests on channels 1 and 2 are kept in order by tickets: a later request waits (up to 30 s)
// while its channel is busy; channel 3 (leaving the lobby) never waits. Each request has its own
// result object, so a worker that outlives its request writes only into its own result, which
// nobody reads any more; the counters the workers share with the main thread are atomic. The
// destructor stops running transfers and joins every worker before anything is freed.
#ifndef ZZ_NET_HTTPSERVER_H
#define ZZ_NET_HTTPSERVER_H

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

constexpr int kLobbyListMax = 201;
constexpr int kLobbyTimeoutMs = 10050;      // HTTP connect and read time-outs, and the relay wait
constexpr int kLobbyHttpWaitMs = 60000;     // how long a request waits for its HTTP worker
constexpr int kLobbyTicketWaitMs = 30000;   // how long a request waits for its channel
constexpr size_t kLobbyMaxReply = 256 * 1024;
constexpr const char* kLobbyKeyHeader = "X-Lobby-Key";  // its value percent-encoded
// The lobby's lists are outside input and must not aim the program at machines of their choice:
// a connect asks at most this many lobby servers of the server list, and the game list's hosts
// probed are at most this many different addresses.
constexpr int kLobbyServerTries = 3;
constexpr int kLobbyProbeMax = 8;

// Lobby states.
enum : uint8_t {
    lsNotConnected = 0,
    lsClosing = 1,
    lsConnecting = 2,
    lsWelcome = 3,
    lsConnected = 4,  // the room list is shown
    lsInRoom = 5,     // the game list is shown
    lsInGame = 6,     // a game was created or joined
    lsDirectConnecting = 7,
    lsListing = 8,
    lsError = 9,
};

// Transport modes of the lobby client.
enum : int32_t {
    tmHttp = 0,
    tmLan = 1,  // set by the shell for local-network play: no lobby
    tmHttp2 = 2,
    tmRelay = 3,
    tmMessage = 10,    // a server-list entry that only carries a message
    tmOpenPage = 20,   // a server-list entry that offers to open a web page
};

struct TLobbyEntry {
    int32_t value1 = 0, value2 = 0, value3 = 0, value4 = 0;
    std::string name;   // at most 64
    std::string text;   // at most 128
    std::string extra;  // at most 18
};

// One of the lobby's lists (servers, rooms or games).
struct TLobbyList {
    int32_t count = 0;
    std::array<TLobbyEntry, kLobbyListMax> entries;  // 0-based
    bool valid = false;
    uint32_t tick = 0;
};

// What the lobby does to dialogs and boxes; the shell fills these in. Unset ones do nothing (a
// question answers no), and every call is noted in THTTPServer::uiCalls.
struct TLobbyUi {
    std::function<std::string(const std::string& key)> Fragment;  // unset: the framework's, else the key
    std::function<void(const std::string& text)> ShowInfo;         // the info dialog while waiting
    std::function<void()> HideInfo;
    std::function<void(const std::string& caption, const std::string& text)> MessageBox;
    std::function<bool(const std::string& caption, const std::string& text)> AskYesNo;
    std::function<bool(int number)> AskMessage;   // a framework message with yes/no
    std::function<void(int number)> ShowMessage;  // a framework message
    std::function<void(int number)> NetMessage;   // a network message
    std::function<void(const std::string& page)> ShowHelpPage;
    // The welcome: its text line; the name field gets the player's name.
    std::function<void(const std::string& title, const std::string& text)> OpenWelcome;
    // The lobby dialog.
    std::function<void()> OpenLobby;
    std::function<void(bool hideOnly)> CloseLobby;
    std::function<void(const std::string& text)> SetLobbyStatus;
    // Rows as "a|b|c|" texts; the list is enabled.
    std::function<void(const std::vector<std::string>& rows)> SetLobbyRows;
    std::function<void()> SelectFirstRow;
    std::function<int()> SelectedRow;  // 1-based, 0 none
    // Button 1..3: caption ("" keeps it), shown, enabled; position 0 keeps it, else its left edge
    // (700 moves it away, -1 puts it at button 1's place).
    std::function<void(int button, const std::string& caption, bool shown, bool enabled, int position)> SetLobbyButton;
    // The address dialog's field becomes " " + address and "Verbinden" is pressed.
    std::function<void(const std::string& address)> ConnectTo;
    std::function<void()> StartHosting;  // the network menu's "Einleiten"
    std::function<void()> CloseNetGameDialog;
    std::function<bool()> PrivateGames;  // the connect dialog's private box with a password
    std::function<std::string()> Password;  // the connect dialog's password field
    std::function<std::string()> PlayerName;
    // Starts the system's opener on an http(s) address (an argument vector, no shell).
    std::function<void(const std::string& url)> OpenUrl;
    // Runs the table probe of the game hosts; the descriptions and the addresses that answered.
    std::function<void(const std::vector<std::string>& hosts, int timeoutMs, std::vector<std::string>& descriptions,
                       std::vector<std::string>& answered)>
        ProbeHosts;
    std::function<void()> SkipPresent;  // the frame leaves out its buffer swap
    std::function<void(bool enabled)> EnablePassword;  // the connect dialog's password elements
    std::function<bool()> PrivateBoxTicked;
};

class THTTPServer {
public:
    // singleChannel: one request channel instead of three. args: the program's arguments (the
    // first may be "serverlist:<address>" or "server:<address>"); lobbyHost: the settings store's
    // lobby host (may be empty).
    THTTPServer(bool singleChannel, const std::vector<std::string>& args, const std::string& lobbyHost,
                const std::string& internalGameName);
    ~THTTPServer();
    THTTPServer(const THTTPServer&) = delete;
    THTTPServer& operator=(const THTTPServer&) = delete;

    // ---- Requests
    // Runs one request and returns its reply (empty when it failed). id: the number expected in
    // front of the reply (0: none); channel 1..3 (0 is 1); busyText: shown while waiting.
    // key: the private area's key, sent to the lobby server only and never in the address: in the
    // header kLobbyKeyHeader over HTTP (HTTPS where the server list names it), in the request
    // record's text over the relay.
    std::string Request(const std::string& address, int id, const std::string& busyText, int channel,
                        const std::string& key = "");
    std::string LobbyParams() const;
    static void ParseList(TLobbyList& list, const std::string& text);
    // The reply check: true with the reply's body in `reply` when its number is `id`.
    bool CheckReply(std::string& reply, int id) const;
    std::string StateName() const;
    bool IsActive() const { return state != lsNotConnected && state != lsError; }
    bool IsIdle() const;

    // ---- The lobby flow (lobbyflow.cpp)
    void StartConnect() { ConnectLobby(1); }
    void ConnectLobby(int mode);
    bool QueryState(const std::string& server, int mode);
    std::string QueryState2(const std::string& server);
    void RequestRoomList(bool refresh);
    void RequestGameList(bool refresh);
    void ShowRoomList(bool selectFirst);
    void ShowGameList(bool selectFirst);
    bool EnterRoom(int n);
    void ListAction(int button);
    void JoinGame(const std::string& address);
    void CreateGame();
    void RepeatCreate(bool onChannel2);
    void RefreshAddress(bool refresh);
    void LeaveGame();
    void Disconnect(bool reopen, const std::string& text);
    void AbortDirectConnect();
    void Tick();
    // The lobby's part of network event 8: back to the state before the welcome, with the room
    // list emptied and shown anew.
    void ReturnToPreviousState();
    // The welcome's OK: the lobby name is the player's name; then the private room's games or the
    // room list.
    void WelcomeAccepted(const std::string& name);
    std::string RequestOwnIP(const std::string& busyText);
    void ShowLobbyInfo(const std::string& message);
    void HideLobbyInfo();
    // The private key as the lobby wants it: padded with blanks to 10 characters.
    std::string PaddedPassword() const;
    bool PrivateGames() const;
    // The probe time-out for a number of games.
    static int ProbeTimeoutMs(int games);
    // Whether a reply is an acceptable own address.
    static bool AcceptOwnIP(const std::string& reply);

    // ---- Data
    std::string serverListAddress;
    bool directServer = false;
    std::string serverAddress;
    std::string serverName;
    std::string serverFlags;
    int32_t relayPort = 0;
    int32_t keepAliveInterval = 0;
    int32_t serverClass = 0;
    int32_t transportMode = tmHttp;
    std::string stateText;
    std::string roomName;
    bool singleChannel = false;
    int32_t roomId = 0;
    TLobbyList serverList, roomList, gameList;
    std::vector<std::string> probeDescriptions, probeAddressesIn, probeAddressesAnswered;
    bool done = false;
    bool error = false;
    uint8_t state = lsNotConnected;
    uint8_t previousState = lsNotConnected;
    bool hosting = false;
    bool banned = false;
    uint32_t keepAliveStamp = 0;
    std::atomic<int32_t> waiting{0}, running{0}, inProgress{0};
    std::atomic<int32_t> workersEnded{0}, requestsEnded{0}, waitsBegun{0}, waitsEnded{0};
    std::array<std::atomic<int32_t>, 4> outstanding{};  // per channel 1..3
    // The lobby name: the relay requests' sender (the player's name; the key never goes with it).
    std::string lobbyName;
    std::string bindAddress;
    int connectTimeoutMs = kLobbyTimeoutMs;
    int readTimeoutMs = kLobbyTimeoutMs;
    int relayWaitMs = kLobbyTimeoutMs;
    int httpWaitMs = kLobbyHttpWaitMs;
    int ticketWaitMs = kLobbyTicketWaitMs;

    TLobbyUi ui;
    std::vector<std::string> uiCalls;
    // One nested frame; unset: the application's, or a short sleep without one.
    std::function<void()> pump;
    // Whether the program is quitting (a wait then ends); unset: the application's closing flag.
    std::function<bool()> quitting;
    // The protocol log; unset: the network object's.
    std::function<void(const std::string& line)> logSink;
    // The game id sent with relay requests; unset: the current game's.
    std::function<std::string()> gameId;
    // The interface language index for LOCAL; unset: the framework's.
    std::function<int()> languageIndex;

private:
    struct Result {
        std::atomic<bool> done{false};
        std::atomic<bool> error{false};
        std::string reply;  // written by the worker before it sets done
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void Pump();
    // A list request in the listing state: a refresh on channel 2 with a status line, else on
    // channel 1 with a busy text.
    std::string ListRequest(const std::string& address, int id, bool refresh, const std::string& statusKey,
                            const std::string& busyKey, const std::string& key = "");
    bool Quitting() const;
    void Log(const std::string& line) const;
    std::string Text(const std::string& key) const;
    void Note(const std::string& call);
    void ReapWorkers(bool all);
    std::vector<Worker> workers_;
    std::atomic<bool> stopping_{false};
};

// The program's lobby client (nullptr until network play is first chosen).
THTTPServer*& HTTPServer();

// Whether a list entry names a plain host: a name or dotted address of letters, digits, dots and
// hyphens, with no port, path or scheme of its own.
bool LobbyPlainHost(const std::string& name);

// The address as the protocol log may show it: PARAM1's value (which may hold a private key)
// written as "*".
std::string MaskLobbyAddress(const std::string& address);

#endif
