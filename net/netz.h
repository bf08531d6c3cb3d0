// TNetz ("Netz", the network): the in-game side of network play. One object hosts a table or joins
// one as a guest, cuts the TCP stream into records, relays and handles them, seats up to seven
// guests, sends every record through SendRecord with its resend cache, and queues the moves that
// arrive for the controller. The program keeps one in its global (Netz()); several can live side
// by side, which the tests use to run a host and its guests in one process.
//
// Every record from a peer is outside input: lengths, seats and kinds are checked before anything
// is used, and a connection whose stream lost its alignment is closed without disturbing the table.
#ifndef ZZ_NET_NETZ_H
#define ZZ_NET_NETZ_H

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/cards.h"
#include "net/netoptions.h"
#include "net/netrecord.h"
#include "net/netrecover.h"
#include "platform/netsocket.h"

class TNetz;

// Seat states.
enum : uint8_t {
    nsComputer = 0,
    nsClient = 1,  // a connected guest
    nsHost = 2,
    nsFree = 3,
    nsDropped = 4,  // left during a game
    nsUnused = 5,   // beyond the chosen player count
};

constexpr int kNetSeats = 8;
constexpr int kNetQueueMax = 40;
constexpr uint16_t kNetDefaultPort = 1234;
constexpr int kNetNameMax = 20;
constexpr int kNetChatMax = 64;
constexpr int kNetChecksumMax = 32;

// What a host bears from connections before it closes them: so many connections without a seat at
// once (more are closed as they come), how long one may stay without a seat, how long the first
// bytes of a record may wait for the rest, how many records of one connection are refused before
// it is closed, and how many refusal lines one connection writes to the log per second.
constexpr int kSeatlessMax = 32;
constexpr uint32_t kSeatlessMaxMs = 5000;
constexpr uint32_t kPartialRecordMaxMs = 5000;
constexpr int kRefusalLimit = 8;
constexpr int kRefusalLinesPerSecond = 5;
// What a seated guest may send its host: records at a steady rate per second with a burst above
// it, and records not yet played (queued moves and bytes still unread) at most; a seat beyond
// either is cut off like any other misbehaving peer. An honest seat sends one turn's moves (a few
// dozen; at most about a hundred a second at the fastest pace) and a keep-alive now and then, far
// below both.
constexpr int kSeatRecordsPerSecond = 500;
constexpr int kSeatRecordBurst = 1000;
constexpr int kSeatBacklogMax = 240;
// Chat a seated guest may send: lines and characters at a steady rate with a burst above it.
// Lines beyond them are neither shown nor relayed; the seat stays.
constexpr int kChatLinesPerMinute = 30;
constexpr int kChatLineBurst = 8;
constexpr int kChatCharsPerMinute = 3000;
constexpr int kChatCharBurst = 1000;

// A budget that fills at a steady rate up to its burst; Take spends from it while it lasts.
struct TRateBudget {
    double left = -1;  // below 0: not yet used (full)
    uint32_t stamp = 0;
    bool Take(double cost, double burst, double perMs, uint32_t now);
};

// One network seat.
struct TNetSeat {
    uint8_t state = nsFree;
    std::string name;          // at most 20 characters
    std::string address;       // as the player reported it, at most 20
    std::string chatLines[6];  // speech-bubble lines, 0 newest, at most 64 each
    int32_t chatLife[6] = {};
    int32_t chatCount = 0;
    int32_t aiLevel = 0;
    bool ready = false;
    bool substitute = false;  // the designated substitute host
    int32_t syncValue = -1;
    bool allSyncedFlag = false;
    plat::SocketId socket = 0;  // the host's connection to this guest
    std::string checksum;       // at most 32
    uint32_t lastTick = 0;
    // The host's rejoin token of the seat: handed to its player when seated, asked back when a
    // dropped player comes again; 0 while none is out. Never logged.
    uint64_t token = 0;
    // The check value of the seat's token as the host announced it to every seat (TokenDigest;
    // empty: none). A substitute host checks a returning player against it: it never holds the
    // token itself.
    std::string tokenDigest;
    // The host after a lost host: the guest's count of the hand's moves has come (movesSynced),
    // and whether that guest still owes moves this machine lacks (movesOwed).
    bool movesSynced = true;
    bool movesOwed = false;
    // The host: the dropped seat's player came back on this connection; it takes the seat at the
    // start of the next hand (0: nobody waiting).
    plat::SocketId rejoinConnection = 0;
};

// A queue of records with the connection each came on or is meant for; at most 40 entries. The
// send cache also keeps the seat a record was meant for: its connection may be replaced while
// the record waits.
struct TNetQueue {
    struct Entry {
        TNetRecord record;
        plat::SocketId connection = 0;
        int seat = 0;
    };
    std::deque<Entry> entries;
    int Count() const { return static_cast<int>(entries.size()); }
};

// What a record does beyond the network object: the dialogs, the table and the LAN responder.
// The network dialogs and the lobby fill these in; every call is also noted in TNetz::uiCalls
// (the unset ones do nothing else), so the traffic's effects can be read without the dialogs.
struct TNetUi {
    std::function<void(int code, const std::string& text)> NetEvent;  // the numbered network events
    std::function<void(int code)> NetMessage;                         // the numbered network messages
    std::function<void(const std::string& line)> AddChatLine;         // the network game dialog's chat list
    std::function<void(const std::string& text, int senderSeat)> ApplyGameInfo;
    std::function<void(const std::string& text, bool leave)> BannedNotice;
    std::function<void(const std::string& text, bool leave)> LeaveNotice;
    std::function<void(int number)> ShowMessageNumber;  // an entry of the framework's message table
    // A relay server's notice: a message dialog (12342) or a plain box (12343, 12344).
    std::function<void(int kind, const std::string& text, const std::string& title)> ShowNotice;
    std::function<std::string()> GameDescription;         // the game information text; empty until it exists
    std::function<void(int netSeat)> SeatDroppedOnTable;  // the game core's and the panel's part
    std::function<void(int localSeat, int voice, int playerCount)> SeatVoice;
    std::function<void()> RedrawStandings;
    // The settings push of a relay, values already checked (-1: keep).
    std::function<void(int cardSpeed, int displayTime, int dealMode, int pokerSpeed, bool recompute)> ApplySettings;
    std::function<void()> StartResponder;  // the LAN responder
    std::function<void()> StopResponder;
    std::function<void()> OthersDropped;  // the name plates of the seats MarkOthersDropped marked
    std::function<void()> HostLost;       // a guest lost its host during a game or waiting room
    std::function<bool()> MoveUnderWay;   // the game core carries out a move (false)
    std::function<bool()> InternetGame;   // the game core's internet flag (false)
    std::function<bool()> LobbyActive;    // false
};

class TNetz {
public:
    TNetz();   // Create
    ~TNetz();  // closes every socket

    TNetz(const TNetz&) = delete;
    TNetz& operator=(const TNetz&) = delete;

    // ---- Data (names as the rest of the program reads them)
    int32_t gameNumber = 0;
    int32_t roomId = 0;
    std::string gameName;    // at most 32
    std::string playerName;  // at most 32
    int32_t phase = 0;       // 0 idle, 1 waiting room, 2 playing
    bool connected = false;
    bool quietClose = false;  // the next loss of the host shows nothing (the player leaves)
    int32_t allSynced = 0;
    int32_t syncValue = 0;
    std::string checksumText;
    bool recoveryRunning = false;
    int32_t recoveryKind = 0;
    uint32_t recoveryStart = 0;
    int32_t recoveryLength = 0;
    bool timerRunning = false;
    // Time limits other players announced and this one has not applied yet (at most 10).
    int32_t limitCount = 0;
    int32_t limitSeat[11] = {};
    int32_t limitValue[11] = {};
    bool countdownRunning = false;
    int32_t countdownKind = 0;
    uint32_t countdownStart = 0;
    int32_t countdownLength = 0;
    tUniRegelStruktur rules;  // the last game information decoded
    uint32_t chatAgeStamp = 0;
    bool timerSuspended = false;
    bool offline = false;  // the connection broke during a game; nothing more is sent
    bool transferRunning = false;
    bool banned = false;
    bool isHost = false;
    bool isClient = false;
    bool ready = false;
    int32_t seatSlots = 8;
    int32_t connectedCount = 0;
    int32_t ownSeat = 0;
    TNetSeat slots[kNetSeats + 1];  // 1..8; 0 unused
    TNetQueue inputQueue;
    TNetQueue sendCache;
    std::string statusText;
    std::string statusLine;
    int32_t gameCounter = 3;
    // Flags other parts of the program keep here.
    bool gameEnded = false;
    bool autoContinue = false;
    bool autoContinueAsked = false;
    bool timerHold = false;        // the move timer holds (also the pause flag)
    int32_t bubbleState[11] = {};  // per network seat: 0 a new pop-up, 2 popping up, 3 shown

    // Where this object's sockets live: the local address every socket binds (empty: every
    // interface; from the settings store) and the port a host listens on.
    std::string bindAddress;
    uint16_t hostPort = kNetDefaultPort;

    TNetUi ui;
    // Every call into `ui`, as "event 1 text", "message 3", ...; the newest 200.
    std::vector<std::string> uiCalls;

    // ---- Roles and connections
    void ResetSlots();
    void FreeAllSlots();
    bool StartHost(int seat, bool keepQueues);
    bool ConnectAsClient(uint16_t port, const std::string& host, bool keepQueues);
    void CloseHost();
    void CloseClient();
    bool IsActingHost() const;
    bool IsInternetSession() const;
    bool AllReady() const;
    // The listening socket (host) or the connection to the host (guest); 0 when none.
    plat::SocketId ServerSocket() const { return serverSocket; }
    plat::SocketId ClientSocket() const { return clientSocket; }
    // Cuts one record from the connection: 1 with the record, else minus the bytes held.
    int ReadRecords(TNetRecord& out, plat::SocketId connection);
    // The seat a connection holds on this host (0: none).
    int SeatOfConnection(plat::SocketId connection) const;
    // The host closes connections that stayed too long without a seat or with half a record
    // (netguard.cpp); the network tick calls it.
    void GuardConnections();
    // Connections the host holds that have no seat yet.
    int SeatlessCount() const { return static_cast<int>(seatlessSince.size()); }

    // ---- Records
    void NewRecord(TNetRecord& r) const;
    void HandleRecord(TNetRecord r, plat::SocketId connection);
    int TakeFreeSeat(int wanted, bool rejoin);

    // ---- Sending
    bool SendRecord(TNetRecord r, plat::SocketId connection);
    // Appends; refused (message 10) while the queue holds 40 entries of the same connection.
    bool QueueRecord(TNetQueue& queue, const TNetRecord& r, plat::SocketId connection, int seat = 0);
    // Entries of the queue that came on (or go to) the connection.
    static int QueuedFrom(const TNetQueue& queue, plat::SocketId connection);
    void FlushSendCache();
    void ClearQueue(TNetQueue& queue) { queue.entries.clear(); }
    bool HasQueuedInput() const { return !inputQueue.entries.empty(); }
    // The oldest received move, or a new (EMPTY) record. On the host a guest's move is relayed to
    // the other guests here, when it is played, and dropped when its connection does not hold the
    // seat on turn.
    TNetRecord PopQueuedInput();
    // The host: the move PopQueuedInput gave out last goes to the other guests, once the game has
    // accepted it; a move refused is never relayed.
    void RelayAcceptedInput();
    // A guest: the next queued move is one the host made for the own seat.
    bool OwnMoveQueued() const;
    bool SendChat(const std::string& line);
    // With a token: the request of a dropped player for its own seat in the running match.
    bool SendJoinRequest(int seat, bool rejoin, uint64_t token = 0);
    // kind 0..7; for kind 1 the cards (nullptr: the controller's selection).
    bool SendInput(int kind, int a, int b, const THand* cards = nullptr);
    bool SendGameStart(int value);
    bool SendDisconnect(int seat);
    bool SendGameInfo();
    bool SendPlayerInfo(bool toNewcomer, int newcomerSeat);
    bool SendPile(const std::string& pileText);
    bool SendTimeLimit(int seat, int tenths);
    bool KickSeat(int seat);
    bool SendWelcome(plat::SocketId connection);
    bool SendBlockMsg();
    bool SendSync(bool allSynchronised);
    bool SendKeepAlive();

    // ---- Lost players (the parts joining and sending need)
    bool StartRecovery(int kind, int lengthMs);
    int PendingRecovery() const { return recoveryRunning ? recoveryKind : 0; }
    bool EnsureSubstitute();
    std::string SubstituteInfo(bool asNumber) const;
    void DropSeat(int seat);

    // ---- Lost players and the substitute host (netrecover.cpp)
    // A wait runs, a role is held and the connection has not broken: no moves are made.
    bool RecoveryRunning() const;
    // The substitute host's wait may be cut short: everybody who can come back is back.
    bool RecoveryComplete() const;
    // Ends a wait: kind 2 reconnects to the substitute host, kind 1 gives up the seats still away.
    // Always false (the new value of recoveryRunning).
    bool EndRecovery(int kind);
    // Every connected guest's slot becomes dropped and loses the substitute mark.
    void DropAllClients();
    // A guest's reaction to the loss of its host on a local network: the substitute opens a table
    // on its own seat, the others wait 3 s and reconnect to it.
    void HostLost();
    // The per-tick parts: the running wait with the status line, keep-alives and the silence limit.
    void RunRecoveryWait();
    void KeepAliveAndSilence();
    TNetzSpecialChecker checker;
    // The port a substitute host listens on and the guests reconnect to (the table's port).
    uint16_t substitutePort = kNetDefaultPort;

    // ---- The move time limit (nettimer.cpp)
    bool timerDefault = false;  // started with the table's limit: only such a timer warns
    int32_t timerStage = 0;
    uint32_t timerStart = 0;
    int32_t timerLength = 0;  // ms, 100..60000 while a timer runs
    // The developer quick timer: short random limits for the three shortest choices (false).
    std::function<bool()> quickTimer;
    // Starts the limit of the seat on turn: 0 or -1 the table's limit (announced to the others),
    // else the length in ms. Always false.
    bool StartMoveTimer(int lengthMs);
    void StopMoveTimer() { timerRunning = false; }
    // The share of the limit still left, 0..1; 0 without a timer.
    double MoveTimeLeft() const;
    // The warning stage reached (seconds left at the stage marks, 100 once the time is over, -1
    // for nothing to say); with advance the stages move on.
    int MoveTimerWarning(bool advance);

    // The host times the turn of every remote seat too: once a seat owes its move past the
    // table's limit and the grace, the host plays that seat's turn (turn names what the table
    // shows at the prompt; remote false resets the watch). Keep-alives do not hold the table, nor
    // do answers that bring the table back to where it was in this turn.
    bool RemoteTurnOverdue(int localSeat, int64_t turn, bool remote);
    bool PlaysForSeat(int localSeat) const { return overdueSeat != 0 && overdueSeat == localSeat; }
    static constexpr int32_t kRemoteGraceMs = 5000;
    int32_t watchSeat = 0;
    int64_t watchTurn = -1;
    // What the table showed at each prompt of the watched turn, with the start of its time.
    std::vector<std::pair<int64_t, uint32_t>> watchSeen;
    uint32_t watchStart = 0;
    int32_t overdueSeat = 0;

    // ---- Announced time limits
    void PushLimit(int seat, int value);
    void ClearLimits() { limitCount = 0; }
    bool HasLimits() const { return limitCount > 0; }
    // The oldest pending limit; false when none.
    bool PopLimit(int& seat, int& value);
    // Starts the announced limit of the seat on turn once its prompt is shown here.
    void ApplyPendingLimits();
    // ---- Synchronisation reports
    void StoreSyncReport(const TNetRecord& r);
    void ResetSyncValues();
    // The host's pile for the coming hand arrived before this machine began waiting for it.
    bool pileReceived = false;
    // A pile is taken only from the host, between hands, and once per exchange.
    bool PileWindowOpen() const { return !pileReceived && (transferRunning || syncValue != 0); }
    // A guest the host told it was dropped: the closing connection is not a lost host.
    bool droppedByHost = false;
    // A guest whose connection the host closed in a running game, with no notice, connects to
    // the host's address once more before it counts the host as lost: a host that still answers
    // has dropped this guest only, and the guest leaves rather than open a second table. No
    // answer within kHostProbeMs (or a refusal) is a lost host.
    static constexpr uint32_t kHostProbeMs = 1500;
    // A host answers a new connection with its welcome; a host that died a moment ago may still
    // have completed the connection in its kernel, and resets it when its listening socket goes.
    // So only the welcome's bytes prove it alive: once connected, the probe waits this long for
    // them (or for the reset).
    static constexpr uint32_t kHostProbeAnswerMs = 15000;
    bool hostProbeUp = false;
    std::string hostAddressSeen;  // where the connection to the host went (empty: not connected)
    uint16_t hostPortSeen = 0;
    plat::SocketId hostProbe = 0;
    uint32_t hostProbeStart = 0;

    // ---- A dropped player back at its seat (netrejoin.cpp)
    // The guest: the token its host handed out with the seat, the seat and the host it holds for;
    // rejoinPossible once the host dropped this guest in a running match (the next join to the same
    // host asks for the seat with the token); rejoinAsked while such a join waits for its answer,
    // rejoinAwaited once it was taken, until the host's state of the match has come.
    uint64_t ownToken = 0;
    int32_t tokenSeat = 0;
    std::string tokenHost;
    uint16_t tokenPort = 0;
    bool rejoinPossible = false;
    bool rejoinAsked = false;
    bool rejoinAwaited = false;
    // The host's state of the match for the returning guest, held until its game starts.
    bool rejoinStateHeld = false;
    int32_t rejoinRound = 0;
    int32_t rejoinTurn = 0;             // network seat
    int32_t rejoinDealer = 0;           // network seat
    std::vector<int32_t> rejoinTotals;  // by network seat, from seat 1
    // The host, at the start of the next hand (the transfer, before the deck goes out): every seat
    // whose player came back is given back, with the match's state sent to that player.
    void GiveBackSeats();
    // Seats waiting for the next hand to be given back.
    int SeatsComingBack() const;
    static uint64_t NewSeatToken();
    // The check value of a token: 32 hex digits of its SHA-256; a token cannot be read back from it.
    static std::string TokenDigest(uint64_t token);
    // The token's check value is the one given (compared in constant time); false for token 0.
    static bool DigestMatches(uint64_t token, const std::string& digest);
    // The host tells every guest the check value of every seated player's token.
    void SendSeatDigests();

    // ---- The moves of the hand, for the recovery after a lost host (netresync.cpp)
    // Every move this machine played in the hand, in order (the records as sent or taken); with the
    // moves waiting in the input queue they are what it knows of the hand. The survivors of a lost
    // host know the same sequence up to different lengths: the one that knows more sends the rest.
    std::vector<TNetRecord> handMoves;
    int32_t handMovesRound = -1;
    void NoteMovePlayed(const TNetRecord& r);
    int KnownMoveCount() const;
    // The hand's moves this machine knows, from the index on.
    std::vector<TNetRecord> KnownMovesFrom(int from) const;
    // A guest back at a substitute host (or the substitute host) tells the other its count.
    void SendMoveCount(plat::SocketId connection);
    // A guest back at a substitute host makes no move until the two have compared the hand's
    // moves: one made before would come ahead of the moves it sends again.
    bool moveSyncAwaited = false;

    // ---- A machine that itself stood still (stopped, swapped out)
    // The tick notices a gap of more than kOwnStallMs since the one before: the silence of the
    // others in that time was this machine's own, and no wait or watch counts it against them.
    static constexpr uint32_t kOwnStallMs = 3000;
    uint32_t lastTickAt = 0;
    void ForgiveOwnStall(uint32_t now);
    static bool TokensEqual(uint64_t a, uint64_t b);

    // ---- Seats as the table sees them (local numbering, 1 is the own seat)
    // The seat has left the game: its slot is dropped (and, with otherThanOwn, it is not the own
    // seat; with silent, it has also sent nothing for 5 s). Always false without a role.
    bool SeatGone(int localSeat, bool otherThanOwn = false, bool silent = false) const;
    // A person plays the seat: a connected guest or the host.
    bool SeatHuman(int localSeat) const;
    // The network seat of the table's host (0: none known).
    int HostSeat() const;

    // ---- Chat lines of the speech bubbles
    void AddChatLine(const std::string& text, int seat);
    void AgeChatLines(int extra);
    std::string SeatChatText(int seat) const;

    // ---- The start countdown and the network tick (every third frame while a role is held)
    bool StartGameCountdown(int kind, int lengthMs);
    void Tick();
    void TickAt(int32_t frameCounter);
    // Every other seat held by a player is dropped (the connection to the table is lost).
    void MarkOthersDropped();
    // A numbered network event: the network object's own part, then the dialogs'.
    void RaiseEvent(int code, const std::string& text = "") { Event(code, text); }
    // The developer command "error": this machine's connection fails as a socket error would.
    void SimulateConnectionError();
    // The developer switch: the chat's developer commands act only while it answers true.
    std::function<bool()> developerMode;
    bool gameStarted = false;  // a network game was started (the shell and the games read it)
    int32_t timerLastWarning = 0;

    // ---- Diagnostics
    void Log(const std::string& line);
    void BuildStatusText();
    void ShowStatusLine(const std::string& text);
    std::string RecordToText(const TNetRecord& r) const;
    // The protocol-log sink; unset: the application's protocol log.
    std::function<void(const std::string& line)> logSink;

private:
    plat::SocketId serverSocket = 0;
    plat::SocketId clientSocket = 0;
    // Bytes of a record not yet complete, per connection; dropped when the connection closes.
    std::map<plat::SocketId, std::vector<uint8_t>> recvBuffers;
    // The host's watch over its connections (netguard.cpp): since when each connection without a
    // seat is there, since when each one's record is incomplete, and each one's refusals.
    struct RefusalCount {
        int count = 0;
        uint32_t secondStart = 0;
        int linesThisSecond = 0;
        int unlogged = 0;
    };
    std::map<plat::SocketId, uint32_t> seatlessSince;
    std::map<plat::SocketId, uint32_t> partialSince;
    std::map<plat::SocketId, RefusalCount> refusals;
    // What each guest connection sent its host so far: its records, its chat lines and characters,
    // and the chat it was refused since the last line on it.
    struct GuestBudgets {
        TRateBudget records, chatLines, chatChars;
        int chatRefused = 0;
        uint32_t chatLogged = 0;
    };
    std::map<plat::SocketId, GuestBudgets> budgets;
    // Spends a record of a guest connection from its budget; false when it is spent (the caller
    // cuts the seat off).
    bool RecordWithinBudget(plat::SocketId connection);
    // Whether a guest's chat line is within its seat's budget; a refused one is logged thinly.
    bool ChatWithinBudget(const TNetRecord& r, plat::SocketId connection);
    // Reading from a connection waits while its moves fill the input queue: the game takes one a
    // frame, and what the peer sent meanwhile stays in the socket. True while it waits; a guest
    // connection whose backlog outgrows what any honest seat sends is cut off instead.
    bool HoldReading(plat::SocketId connection);
    // The host ends a seat that sends more than any player could: the seat is told and dropped.
    void CutOffGuest(plat::SocketId connection, const std::string& why);
    // A received move found no place in the queue: the peer that sent it leaves the table.
    void MoveLost(plat::SocketId connection);
    // Connections closed at once because too many were without a seat, since the last line on it.
    int turnedAway = 0;
    uint32_t turnedAwayLogged = 0;
    bool AdmitConnection(plat::SocketId connection);
    void ForgetConnection(plat::SocketId connection);
    void CloseGuestConnection(plat::SocketId connection, const std::string& why);
    // Counts a refusal of a record from the connection: whether its line is written (at most a few a
    // second), and whether the connection has now been refused often enough to be closed.
    bool CountRefusal(plat::SocketId connection, bool& closeNow);

    void HostEvent(const plat::SocketEvent& ev);
    // A guest's connection to the host ended (closed or reset): a lost host, a drop or a leave.
    void HostConnectionEnded();
    void TakeMoveCount(const TNetRecord& r, plat::SocketId connection);
    // A guest: the host's check value of a seat's token.
    void TakeSeatDigest(const TNetRecord& r);
    // The host: a move a guest sent again after a lost host; false when none was owed.
    bool TakeResentMove(const TNetRecord& r, plat::SocketId connection);
    void SendMovesFrom(int from, plat::SocketId connection);
    void ClientEvent(const plat::SocketEvent& ev);
    // The guest leaves a table whose host closed the connection (dropped, an internet table, or
    // the waiting room): no substitute starts.
    void LeaveClosedTable();
    bool StartHostProbe();
    void HostProbeEvent(const plat::SocketEvent& ev);
    void EndHostProbe();
    // On the tick: a probe without an answer in time counts as a lost host.
    void CheckHostProbe();
    void ReadAndHandle(plat::SocketId connection, bool host);
    void HostConnectionGone(plat::SocketId connection);
    void CloseSilentGuest(int seat, uint32_t silentMs);
    void WaitBeforeDrop();
    void DropSeatOnTable(int seat);
    bool CheckRecord(const TNetRecord& r, plat::SocketId connection);
    void Refuse(const TNetRecord& r, plat::SocketId connection, const std::string& why, bool close);
    bool SeatFieldsValid(const TNetRecord& r, plat::SocketId connection);
    void HandleJoinRequest(const TNetRecord& r, plat::SocketId connection);
    // A dropped player's join with its token in a running match (netrejoin.cpp).
    void HandleRejoinRequest(const TNetRecord& r, plat::SocketId connection, uint64_t token);
    // The seat whose returning player waits on the connection (0: none).
    int ComingBackSeat(plat::SocketId connection) const;
    // The guest: the host's state of the match for the seat it gives back.
    void TakeRejoinState(const TNetRecord& r);
    void HandleClientOnly(const TNetRecord& r);
    void HandleTableMessage(const TNetRecord& r, plat::SocketId connection);
    void ApplySettingsPush(const TNetRecord& r);
    bool FromGuestAllowed(const TNetRecord& r, plat::SocketId connection);
    // Tells a seat's connection it was dropped, before the host closes it.
    void SendDropNotice(int seat, plat::SocketId connection);
    // The entry PopQueuedInput gave out last on the host, waiting for the game's verdict.
    TNetQueue::Entry relayPending;
    bool relayHeld = false;
    bool SendOn(plat::SocketId connection, const TNetRecord& r);
    // A new record of a kind, subkind, route and origin.
    TNetRecord MakeRecord(uint8_t kind, uint8_t sub, uint8_t route, uint8_t origin = 5) const;
    // Sends a record this program made: sub and data must hold values of -1..20.
    bool SendOwn(const TNetRecord& r, plat::SocketId connection);
    void LogRecord(const std::string& prefix, const TNetRecord& r);
    void Note(const std::string& call);
    void Event(int code, const std::string& text = "");
    void Message(int code);
    std::string OwnName() const;
    std::string LocalAddressText() const;
};

// The program's network game object (nullptr before start-up and after shut-down).
TNetz*& Netz();
// Installs the controller's and the shell's network hooks on the global object.
void InstallNetHooks();

// ---- Texts from peers
// The name without a private-game tag (only while private games are on: PrivateGamesOn).
std::string StripPrivateTag(const std::string& name);
std::function<bool()>& PrivateGamesOn();
// Codes below 32 become blanks: they mean marks and line breaks to the bitmap font.
std::string BlankControlCodes(std::string text);
// A line as the protocol log takes it: control bytes (line breaks among them) written as "\xNN" and
// a backslash as "\\", so that no peer's text can start a line of its own or pass for an escape.
std::string EscapeLogText(const std::string& line);
// A name as it may appear in the protocol log: its private tag, if any, written as "*".
std::string MaskPrivateTag(const std::string& name);

// ---- The settings push of a relay server
// The derived timings of the card-speed and display-duration levels: the card step and the short
// and long delays in ms. A level outside 1..6 leaves its value as it is.
struct TPushTimes {
    int32_t cardStep = 0, shortDelay = 0, longDelay = 0;
};
void SettingsPushTimes(int cardSpeed, int displayTime, int gameType, TPushTimes& times);

// ---- Game id
std::string GetGameIdFor(int gameType);
std::string GetGameId();  // of the game shown in the menu

// ---- Codecs
std::string EncodeCardList(const THand& hand);
// False (and nothing decoded) for a text that is not a whole card list.
bool DecodeCardList(const std::string& text, THand& hand);
struct TSpieler;
std::string PileText(const TSpieler& pile);
bool LoadPileText(TSpieler& pile, const std::string& text);
int NetToLocalSeat(int netSeat);
int LocalToNetSeat(int localSeat);
// The same with the own seat and the player count given.
int NetToLocalSeatFor(int netSeat, int own, int players);
int LocalToNetSeatFor(int localSeat, int own, int players);
// Sorts a hand in the controller's card order, alike on every machine.
void NetSortHand(THand& hand);
// The position of hand card b in a copy of the hand sorted in the controller's card order.
int SortedCardPosition(const THand& hand, int b);

#endif
