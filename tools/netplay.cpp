// Plays one seat of a network game headless: the real main form without a window, started as the
// program starts, driven through the real dialogs. The computer plays the own seat (the developer
// switch AutoPlay), card flights are instant, the round message and the standings list are
// answered as a player would, and after every move the cards on the table are counted.
//
//   netplay <program folder> --host | --join <address> [--bind A] [--players N] [--points C]
//           [--teams 0|1] [--sets 2|3] [--computer-seats N] [--chat LINE] [--seed S]
//           [--matches N] [--result FILE] [--frame-cap N] [--game NAME] [--name NAME]
//           [--abort-countdown] [--remove-seat N] [--broadcast A] [--time-limit C] [--idle]
//           [--expect-host-loss] [--expect-seat-loss] [--idle-turn R] [--quick-timer] [--lobby URL]
//           [--stall-turn R] [--forge records|moves|answers] [--leave-after-forge] [--noop-answer CODE]
//           [--rejoin yes|wrong-first]
//           [--games C] [--kontra C] [--nobody-bids C] [--bock C] [--ramsch C] [--special C]
//           [--flood moves|chat] [--flood-count N] [--private KEY]
//
// --game skat plays Skat (three seats) with the host's choices of Skat's options: --games C the
// number of games (1 "1 Spiel" .. 9 "60 Spiele"; 4, "12 Spiele", unless told), --kontra C (1 "Ohne
// Kontra" .. 4 "Kont.,Re,Sup,Hirsch"), --nobody-bids C (1 "Einpassen", 2 "Ramsch"), --bock C and
// --ramsch C the trigger of Bock and Ramsch games (1 none, 2 "Nach 60:60", 3 "Nach verlor. Kontra",
// 4 "Nach Grand Hand", 5 "Nach Spiel über 100"), --special C (1 none, 2 "Mit Rum", 3 "Mit Spitze",
// 4 "Grand zählt nur 20"). A Skat hand counts from the end of its deal, the bidding included. The
// Skat options a machine plays by are printed at the start and at the end of the match ("netplay:
// skat options ...").
//
// --private KEY (with --lobby): the welcome's "Privater Bereich" is ticked with KEY as its password,
// so the player enters the private area of that key instead of a room ("netplay: lobby private").
//
// --lobby URL plays through the Internet lobby whose server list is at URL (or, given as
// "server:<host>:<port>", on that relaying lobby server, where the table too runs through the
// relay and the lowest seat starts it): "Internetspiel", the
// welcome's "OK" with the player's name, the first room. A host then announces its table with the
// game list's "Spiel eröffnen" and opens it ("netplay: lobby announced"); a guest (no --join needed)
// refreshes the game list until a table that answered the probe is listed, prints each row
// ("netplay: lobby list"), and joins the first such one with "Teilnehmen". The time from
// "Internetspiel" to the welcome and that of each refresh with its probes are printed ("netplay:
// lobby welcome N ms", "netplay: lobby refresh N ms").
//
// --seed S: the random source of match M starts from S + 7919 M, and each Zurizud hand's deck, shuffled
// by the acting host, from that and the hand's number: a run deals the same cards whatever the pace.
//
// --join "" finds the table through the local-network scan (to the broadcast address, or the one
// given with --broadcast) and joins the first entry of the list of tables; it prints "netplay: scan
// N ms" and each "netplay: lan list" line.
//
// --stall-turn R (guest): the own seat's first turn of the hand after R rounds gets no move from this
// machine at all, not even at the time limit ("netplay: stall turn"); only keep-alives go out.
// --forge records|moves (guest): at the own seat's first turn of the first hand it sends the host
// records a guest has no say in ("records": a pile text "000", the host's own pile text of this hand
// again, game information, a welcome and a block message) or seven moves no prompt can take
// ("moves": values 4711 where a slot, a pile or a seat belongs), printing "netplay: forged". With
// "answers" it does so at the own seat's first open question of the first hand (Skat's first bidding
// question, Zurizud's first meld question), with four answer codes that question does not offer:
// 52 (Skat's "Einpassen"), 0, 130 and -1, each with the first value 4711. --leave-after-forge: the
// forger makes no move after it and leaves the table a few frames later ("netplay: left after
// forging"), ending 0.
// --noop-answer CODE (guest): at the own seat's first question of the first hand that offers CODE,
// the seat answers CODE about once a second instead of moving (Zurizud's 83 "neu beginnen" before
// anything is laid changes nothing), with its own time limit off, until the turn passes on or 30
// answers went out; then it prints "netplay: noop answers N, played for" (the host moved for it) or
// "netplay: noop answers N, gave up" and plays on.
// --flood moves|chat (guest): from the own seat's first turn of the first hand it floods the host:
// "moves" sends --flood-count moves no prompt takes (50 unless told) on every frame until the host
// drops it; "chat" sends --flood-count chat lines of 184 characters at once (200 unless told), then
// plays on. It prints "netplay: flooding" once and "netplay: flooded N" with the records sent.
// A guest that the host tells it was dropped prints "netplay: dropped by the host" and ends (5).
// --rejoin yes|wrong-first (guest): such a guest instead joins the same host again through the join
// dialog ("netplay: rejoin asked"), which asks for its seat with the seat's token; once the host
// takes it ("netplay: rejoined seat N") it waits in the waiting room until the host gives the seat
// back at the next hand and plays on to the match's end. With wrong-first the first join presents a
// spoilt token ("netplay: rejoin asked with a wrong token", "netplay: rejoin refused") and the next
// the right one. A second drop ends the run (5).
//
// --abort-countdown (host): "Abbruch" while the start countdown runs, a second "Abbruch" a moment
// later leaves the table, and the run ends. --remove-seat N (host): the seat's remove button is
// pressed as soon as a guest holds it; the table then waits.
//
// --time-limit C (host): the choice of the table's move time limit (1 none, 2 "5 Sek. pro Zug" ..
// 7 "60 Sek. pro Zug"). --idle: the own seat never moves and no round message is answered; the time
// limit moves for it and continues the round's messages. --idle-turn R: only the own seat's first
// turn of the hand after R rounds is left to the time limit. --quick-timer turns the developer switch
// of the short random limits on (with --time-limit 2 to 4 they last at most 0.6, 1.6 or 4 s; only
// the machine of the seat on turn draws them). --expect-host-loss: the loss of the host
// is no failure (the guest that becomes host starts the table again in the waiting room, with the
// players that came back); --expect-seat-loss: a dropped seat is no failure. Without them either
// ends the run (5). Every loss is printed ("netplay: host lost", "netplay: seat N dropped",
// "netplay: now host", "netplay: recovery K on" and "netplay: recovery off after T ms" for the
// waits of a substitute host; a guest that leaves after answering its round message, as the one
// that ended the match first does, is "netplay: seat N left after answering its round message",
// a failure only if another hand is dealt), and so is the progress: "netplay: hand R" when the
// hand after R rounds is dealt, "netplay: turn S" when network seat S comes on turn, "netplay: move R.M by S at
// T" when the M-th move of that hand (by seat S, steady clock T in microseconds) is on the table,
// "netplay: continue R" when the standings list is answered, and "netplay: match end at T" when
// the final standings show.
//
// What a player would see of the others is printed as it changes: "netplay: seats" (the state
// digit of seats 1..8), "netplay: names", "netplay: countdown on|off", "netplay: chat list" (each
// new line of the waiting room's chat list), "netplay: bubble N" (the speech-bubble text of network
// seat N), "netplay: status" (the address dialog's status line), "netplay: started"; bytes below
// 32 are written as \xNN.
//
// At the end of the match it writes the final total of every network seat to the result file,
// one line "seat total", then the times it saw things happen (steady clock, microseconds):
// "move R.M T" when the M-th move of the hand after R rounds is on its table, "continue R T" when
// it pressed the standings list's button after R rounds, "deal R T" when the hand after R rounds
// was dealt. It exits 0. It exits non-zero on a logic-error line in proto3.txt or a section of the
// computer player's plan it cannot lay (3), a refused join or table (4), a lost connection (5), a
// card lost or doubled (6), or a game that stops making progress (7). With --matches N the matches follow one another; a guest whose join fails
// between them tries again.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/prompt.h"
#include "framework/qlxmessages.h"
#include "framework/qlxquicktimer.h"
#include "framework/qlxrandom.h"
#include "games/games.h"
#include "games/trick/skat.h"
#include "net/httpserver.h"
#include "net/netglue.h"
#include "net/netlan.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "platform/netsocket.h"
#include "platform/ticks.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/lobbydlg.h"
#include "shell/exceptions.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"
#include "table/glu.h"

namespace {

// The tool's own give-up limits, which only end a run that would otherwise hang: generous enough
// for a sanitizer build on a busy machine, and stretched further by the test suite's time factor
// (ZZ_TEST_TIME_SCALE), as the tests' own waits are.
uint32_t GiveUpMs(uint32_t seconds) {
    const char* text = std::getenv("ZZ_TEST_TIME_SCALE");
    const int scale = text ? std::max(1, std::atoi(text)) : 1;
    return seconds * 1000u * static_cast<uint32_t>(scale);
}

struct Options {
    bool host = false;
    std::string join;
    bool joinByScan = false;  // --join "": the table is found through the local-network scan
    std::string broadcast;
    std::string bind;
    std::string name;
    std::string game = "canasta";
    std::string chat;
    std::string lobby;  // the lobby's server-list address
    std::string result = "netplay-result.txt";
    int players = 3;
    int points = 1;  // option 3's choice: 1 plays to 2500
    int teams = 0;
    int sets = 2;
    // Skat's choices of options 3 to 8 (0: the dialog's own choice).
    int skatOptions[9] = {};
    int computerSeats = 0;
    int removeSeat = 0;
    bool abortCountdown = false;
    int timeLimit = 0;
    bool idle = false;
    int idleTurn = -1;
    bool expectHostLoss = false;
    bool expectSeatLoss = false;
    bool quickTimer = false;
    int stallTurn = -1;
    std::string forge;
    bool leaveAfterForge = false;
    int noopAnswer = -1000;
    std::string rejoin;  // "", "yes" or "wrong-first"
    std::string flood;   // "", "moves" or "chat"
    int floodCount = 0;  // 0: the flood's own default
    std::string privateKey;
    int matches = 1;
    long frameCap = 2000000;
    uint32_t seed = 1;
};

// Message boxes are answered at once and remembered.
class Sink : public TQLXMessageSink {
public:
    int Show(const std::string& text, const std::string& caption, bool yesNo) override {
        shown.push_back(caption + ": " + text);
        std::fprintf(stderr, "netplay: message \"%s\"\n", text.c_str());
        return yesNo ? mrYes : mrOK;
    }
    std::vector<std::string> shown;
};

int Fail(int code, const std::string& why) {
    std::fprintf(stderr, "netplay: %s\n", why.c_str());
    return code;
}

// A logic error, or a section of the computer player's plan that does not fit the table it sees.
bool LogHasLogicError() {
    std::ifstream in("proto3.txt");
    std::string line;
    while (std::getline(in, line))
        if (line.find("Logikfehler") != std::string::npos ||
            line.find("Multizugabschnitt kann nicht") != std::string::npos ||
            line.find("Multizugabschnitt ist keine") != std::string::npos)
            return true;
    return false;
}

// Bytes below 32 as \xNN, so what a peer received shows in the output as it is.
std::string Visible(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 32) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

int64_t SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The piles whose cards are the deck's: pile 14 only mirrors the last card laid, and Skat keeps
// copies of the dealt hands in piles 4 to 6.
bool DeckPile(int p) {
    return p != 14 && !(cg.gameType == gtSkat && p >= 4 && p <= 6);
}

// The piles that hold cards, "pile:count" each, for a count that went wrong.
std::string PileCounts() {
    std::string out;
    for (int p = 1; p <= kPileRecords; ++p)
        if (DeckPile(p) && TablePile(p).anzahl > 0)
            out += " " + std::to_string(p) + ":" + std::to_string(TablePile(p).anzahl);
    return out;
}

int TableCards() {
    int n = 0;
    for (int p = 1; p <= kPileRecords; ++p)
        if (DeckPile(p))
            n += TablePile(p).anzahl;
    return n;
}

class Driver {
public:
    Driver(Tglapp& app, const Options& o, std::vector<std::string>& shown) : app_(app), o_(o), sink_(shown) {}

    // One step of the script per outer frame; non-zero ends the run with that code.
    int Step() {
        if (finished)
            return 0;
        busy = true;
        const int result = StepOnce();
        busy = false;
        return result;
    }
    bool busy = false;
    // A guest whose join fails asks to be started again (the later matches of a run).
    bool retryJoin = false;
    static constexpr int kRetry = -1;

    int StepOnce() {
        TNetz* n = Netz();
        const TShellDialogs& s = ShellDialogs();
        if (!n)
            return Fail(1, "no network object");
        if (stage_ >= 1)
            Observe(*n);
        if (stage_ == 6 || stage_ == 7)
            return Rejoin(*n);
        for (const std::string& c : n->uiCalls) {
            if (c == "dropped by host") {
                std::printf("netplay: dropped by the host\n");
                std::fflush(stdout);
                if (o_.rejoin.empty() || rejoined_)
                    return Fail(5, "dropped by the host");
                // The player joins the same host again, as the join dialog does.
                n->uiCalls.clear();
                started_ = false;
                stage_ = 6;
                stageTick_ = plat::GetTickCount();
                return 0;
            }
            // The host's pile of this hand, for --forge to send it again mid-hand.
            if (c.rfind("event 11 ", 0) == 0)
                lastPile_ = c.substr(9);
            const bool refused =
                c == "message 2" || c == "message 3" || c == "message 4" || c == "message 5" || c == "message 7";
            // Between the matches of a run the host may still be finishing the last one.
            if (retryJoin && !started_ && (refused || c == "message 101" || c == "event 3"))
                return kRetry;
            // A moment first, so that the refusal's message is on the screen.
            if (refused && refusalSeen_ && plat::GetTickCount() - refusalTick_ > 1000)
                return Fail(4, "refused: " + c);
            if (refused) {
                if (!refusalSeen_)
                    refusalTick_ = plat::GetTickCount();
                refusalSeen_ = true;
                return 0;
            }
            if ((c == "event 14" || c == "message 1") && started_)
                return Fail(5, "lost connection: " + c);
        }
        if (const int lost = ObserveLosses(*n))
            return lost;
        if (!sink_.empty() && !started_)
            return retryJoin ? kRetry : Fail(4, "refused: " + sink_.back());
        const uint32_t now = plat::GetTickCount();
        switch (stage_) {
            case 0: {
                app_.SetElementText(s.netTable, s.netNameField, 0, o_.name);
                if (!o_.lobby.empty()) {
                    if (const int failed = EnterLobby())
                        return failed;
                    if (o_.host) {
                        if (const int failed = AnnounceInLobby())
                            return failed;
                        stage_ = 1;
                    } else {
                        stage_ = 5;
                    }
                    stageTick_ = now;
                    break;
                }
                app_.Raise(s.newGameMenu, s.newGameNetwork);
                const int menu = s.netMenu;
                if (o_.host) {
                    app_.Raise(menu, app_.ElementByCaption(menu, "Einleiten"));
                    app_.Raise(s.netHost, app_.ElementByCaption(s.netHost, "OK"));
                    if (!n->isHost)
                        return Fail(4, "the table could not be hosted");
                    SetUpTable();
                } else {
                    app_.Raise(menu, app_.ElementByCaption(menu, "Teilnehmen"));
                    app_.SetElementText(s.netJoin, s.netJoinHost, 0, o_.join);
                    const int64_t scanStart = SteadyMicros();
                    app_.Raise(s.netJoin, app_.ElementByCaption(s.netJoin, "Verbinden"));
                    if (o_.joinByScan && !JoinFromLanList(scanStart))
                        return retryJoin ? kRetry : Fail(4, "no table found on the local network");
                    if (!n->isClient)
                        return retryJoin ? kRetry : Fail(4, "could not connect to " + o_.join);
                }
                stage_ = 1;
                stageTick_ = now;
                break;
            }
            case 1: {
                // Waiting room: ready as soon as the seat is there; the host starts when all are.
                // A chat line goes out first, once every seat is taken, so every player reads it.
                if (n->ownSeat >= 1 && !n->ready) {
                    if (!o_.chat.empty() && !chatSent_ && NetOccupiedSeats() >= o_.players) {
                        app_.SetElementText(s.netTable, s.chatField, 0, o_.chat);
                        app_.Raise(s.netTable, s.chatSend);
                        chatSent_ = true;
                    }
                    if (o_.chat.empty() || chatSent_) {
                        app_.SetChecked(s.netTable, s.netReady, true);
                        app_.Raise(s.netTable, s.netReady);
                    }
                }
                if (o_.host && o_.removeSeat >= 1 && o_.removeSeat <= kNetSeats && !removed_ &&
                    n->slots[o_.removeSeat].state == nsClient) {
                    app_.Raise(s.netTable, s.seatRemove[o_.removeSeat]);
                    std::printf("netplay: removed seat %d\n", o_.removeSeat);
                    removed_ = true;
                }
                if (o_.host && o_.abortCountdown && n->countdownRunning && !aborted_ && now - countdownTick_ > 800) {
                    // The first "Abbruch" stops the countdown; the second leaves the table.
                    app_.Raise(s.netTable, app_.ElementByCaption(s.netTable, "Abbruch"));
                    aborted_ = true;
                    abortTick_ = now;
                } else if (aborted_ && now - abortTick_ > 1500) {
                    app_.Raise(s.netTable, app_.ElementByCaption(s.netTable, "Abbruch"));
                    std::printf("netplay: left the table, role held: %d, listening: %d\n",
                                n->isHost || n->isClient ? 1 : 0, n->ServerSocket() != 0 ? 1 : 0);
                    finished = true;
                    return 0;
                }
                // A guest that took over the table gives the seats nobody came back to to the
                // computer once its wait is over, and starts the table.
                if (!o_.host && n->isHost && !n->recoveryRunning && !seatsFilled_ && now - hostTick_ > 6000) {
                    for (int seat = 1; seat <= TablePlayers() && seat <= kNetSeats; ++seat)
                        if (n->slots[seat].state == nsFree) {
                            app_.SetTopIndex(s.netTable, s.seatKind[seat], 2);
                            app_.Raise(s.netTable, s.seatKind[seat]);
                        }
                    seatsFilled_ = true;
                    stageTick_ = now;
                }
                const int players = o_.host ? o_.players : TablePlayers();
                const bool startsTable = n->isHost || (o_.host && n->IsActingHost());
                if (startsTable && n->AllReady() && NetOccupiedSeats() == players && players >= 2 &&
                    !n->countdownRunning && !n->recoveryRunning && n->phase == 1 && now - stageTick_ > 300 &&
                    !aborted_ && o_.removeSeat == 0) {
                    const int start = app_.ElementByCaption(s.netTable, "Start");
                    app_.Raise(s.netTable, start);
                }
                if (n->phase == 2 && MenuButtonMode != 0) {
                    std::printf("netplay: started\n");
                    if (Skat())
                        PrintSkatOptions();
                    started_ = true;
                    stage_ = 2;
                    progressTick_ = now;
                }
                if (now - stageTick_ > GiveUpMs(300))
                    return Fail(7, "the game did not start");
                break;
            }
            case 2:
                return Play(now);
            case 5:
                return JoinFromLobby(now);
            default:
                break;
        }
        return 0;
    }

    bool finished = false;

private:
    // --rejoin: once the connection the host dropped is closed, the join dialog again (stage 6), then
    // the host's answer (stage 7). With "wrong-first" the first join presents a spoilt token and is
    // refused; the next one presents the right token.
    int Rejoin(TNetz& n) {
        const TShellDialogs& s = ShellDialogs();
        const uint32_t now = plat::GetTickCount();
        if (stage_ == 6) {
            if (n.isClient || n.isHost) {
                if (now - stageTick_ > GiveUpMs(120))
                    return Fail(5, "the dropped connection did not close");
                return 0;
            }
            n.uiCalls.clear();
            sink_.clear();
            refusalSeen_ = false;
            if (o_.rejoin == "wrong-first" && !wrongTried_) {
                wrongTried_ = true;
                rightToken_ = n.ownToken;
                n.ownToken ^= 0x5a5a5a5a5a5a5a5aull;
            } else if (rightToken_ != 0) {
                n.ownToken = rightToken_;
                n.rejoinPossible = true;  // the refused join used it up
                rightToken_ = 0;
            }
            app_.Raise(s.newGameMenu, s.newGameNetwork);
            app_.Raise(s.netMenu, app_.ElementByCaption(s.netMenu, "Teilnehmen"));
            app_.SetElementText(s.netJoin, s.netJoinHost, 0, o_.join);
            app_.Raise(s.netJoin, app_.ElementByCaption(s.netJoin, "Verbinden"));
            std::printf("netplay: rejoin asked%s\n", rightToken_ != 0 ? " with a wrong token" : "");
            std::fflush(stdout);
            stage_ = 7;
            stageTick_ = now;
            return 0;
        }
        for (const std::string& c : n.uiCalls) {
            if (c.rfind("rejoined ", 0) == 0) {
                std::printf("netplay: rejoined seat %s\n", c.substr(9).c_str());
                std::fflush(stdout);
                n.uiCalls.clear();
                rejoined_ = true;
                lastMoves_ = lastRound_ = lastPhase_ = lastSeat_ = -1;
                lastInHand_ = false;
                stage_ = 1;
                stageTick_ = now;
                return 0;
            }
            if (c == "message 5" || c == "message 3" || c == "message 4") {
                std::printf("netplay: rejoin refused\n");
                std::fflush(stdout);
                if (rightToken_ == 0)
                    return Fail(4, "rejoin refused: " + c);
                stage_ = 6;
                stageTick_ = now;
                return 0;
            }
        }
        if (now - stageTick_ > GiveUpMs(120))
            return Fail(4, "no answer to the rejoin");
        return 0;
    }

    // Prints what changed of what a player sees of the table and the other players.
    void Observe(TNetz& n) {
        const TShellDialogs& s = ShellDialogs();
        std::string seats, names;
        for (int seat = 1; seat <= kNetSeats; ++seat) {
            seats += static_cast<char>('0' + n.slots[seat].state);
            names += (seat > 1 ? "|" : "") + n.slots[seat].name;
        }
        const std::string status = app_.GetElementText(s.netJoin, s.netJoinStatus);
        if (status != status_)
            std::printf("netplay: status \"%s\"\n", Visible(status).c_str());
        status_ = status;
        if (seats != seats_)
            std::printf("netplay: seats %s\n", seats.c_str());
        if (names != names_)
            std::printf("netplay: names %s\n", Visible(names).c_str());
        seats_ = seats;
        names_ = names;
        if (n.countdownRunning != countdown_) {
            std::printf("netplay: countdown %s\n", n.countdownRunning ? "on" : "off");
            countdown_ = n.countdownRunning;
            countdownTick_ = plat::GetTickCount();
        }
        if (const TQLXElement* list = app_.Element(s.netTable, s.chatList)) {
            const int count = list->Stringscount;
            if (count < chatLines_)
                chatLines_ = 0;
            for (int i = chatLines_ + 1; i <= count; ++i)
                std::printf("netplay: chat list \"%s\"\n",
                            Visible(app_.GetListString(s.netTable, s.chatList, i)).c_str());
            chatLines_ = count;
        }
        for (int seat = 1; seat <= kNetSeats; ++seat) {
            const std::string text = n.SeatChatText(seat);
            if (text != bubbles_[seat])
                std::printf("netplay: bubble %d \"%s\"\n", seat, Visible(text).c_str());
            bubbles_[seat] = text;
        }
        std::fflush(stdout);
    }

    int LobbyList() const { return app_.ElementByCaption(ShellDialogs().lobby, "InternetLB"); }

    // "Internetspiel", the welcome's "OK" with the player's name, then the first room.
    int EnterLobby() {
        const TShellDialogs& s = ShellDialogs();
        // "server:<host>:<port>" names a relaying lobby server; anything else is a server list.
        app_.Args = {o_.lobby.rfind("server:", 0) == 0 ? o_.lobby : "serverlist:" + o_.lobby};
        const int64_t start = SteadyMicros();
        app_.Raise(s.newGameMenu, s.newGameInternet);
        THTTPServer* lobby = HTTPServer();
        if (!lobby || lobby->state != lsWelcome)
            return Fail(4, "the lobby gave no welcome");
        std::printf("netplay: lobby welcome %lld ms\n", static_cast<long long>((SteadyMicros() - start) / 1000));
        app_.SetElementText(s.netHost, s.netHostName, 0, o_.name);
        if (!o_.privateKey.empty()) {
            app_.SetChecked(s.netHost, s.netHostPrivate, true);
            app_.SetElementText(s.netHost, s.netHostKey, 0, o_.privateKey);
        }
        app_.Raise(s.netHost, app_.ElementByCaption(s.netHost, "OK"));
        // The private area is entered at once, with its own list of games.
        if (!o_.privateKey.empty()) {
            if (lobby->state != lsInRoom)
                return Fail(4, "the private area was not entered");
            std::printf("netplay: lobby private\n");
            return 0;
        }
        if (lobby->state != lsConnected || !lobby->roomList.valid || lobby->roomList.count < 1)
            return Fail(4, "the lobby listed no room");
        app_.SetSelIndex(s.lobby, LobbyList(), 1);
        app_.Raise(s.lobby, s.lobbyButtons[1]);
        if (lobby->state != lsInRoom)
            return Fail(4, "the room was not entered");
        std::printf("netplay: lobby room \"%s\"\n", Visible(lobby->roomName).c_str());
        return 0;
    }

    // The game list's second button announces the table; the connect dialog's "OK" opens it.
    int AnnounceInLobby() {
        const TShellDialogs& s = ShellDialogs();
        app_.Raise(s.lobby, s.lobbyButtons[2]);
        app_.Raise(s.netHost, app_.ElementByCaption(s.netHost, "OK"));
        // On a relaying server the table is the relay's, and this copy one of its players.
        if (!Netz()->isHost && !Netz()->isClient)
            return Fail(4, "the table could not be hosted");
        SetUpTable();
        std::printf("netplay: lobby announced\n");
        return 0;
    }

    // Refreshes the game list about once a second until a table answered the probe, then joins it.
    int JoinFromLobby(uint32_t now) {
        const TShellDialogs& s = ShellDialogs();
        const THTTPServer* lobby = HTTPServer();
        if (!lobby || now - stageTick_ > GiveUpMs(300))
            return Fail(4, "no table in the lobby's game list");
        if (now - lobbyTick_ < 1000)
            return 0;
        lobbyTick_ = now;
        const int64_t start = SteadyMicros();
        app_.Raise(s.lobby, s.lobbyButtons[3]);
        std::printf("netplay: lobby refresh %lld ms\n", static_cast<long long>((SteadyMicros() - start) / 1000));
        const int list = LobbyList();
        const TQLXElement* rows = app_.Element(s.lobby, list);
        int chosen = 0;
        for (int i = 1; rows && i <= rows->Stringscount; ++i) {
            const std::string row = app_.GetListString(s.lobby, list, i);
            std::printf("netplay: lobby list \"%s\"\n", Visible(row).c_str());
            if (chosen == 0 && row.find("(SCHLECHTE") == std::string::npos)
                chosen = i;
        }
        if (chosen > 0) {
            app_.SetSelIndex(s.lobby, list, chosen);
            app_.Raise(s.lobby, s.lobbyButtons[1]);
            if (!Netz()->isClient)
                return Fail(4, "could not connect to the listed table");
            stage_ = 1;
            stageTick_ = now;
            return 0;
        }
        return 0;
    }

    // After a scan: what the list of tables shows, then "!Teilnehmen" on its first entry.
    bool JoinFromLanList(int64_t scanStart) {
        const TShellDialogs& s = ShellDialogs();
        std::printf("netplay: scan %lld ms\n", static_cast<long long>((SteadyMicros() - scanStart) / 1000));
        const TQLXDialog* list = app_.Dialog(s.netGames);
        if (!list || !list->visible) {
            std::printf("netplay: status \"%s\"\n", Visible(app_.GetElementText(s.netJoin, s.netJoinStatus)).c_str());
            return false;
        }
        if (const TQLXElement* l = app_.Element(s.netGames, s.netGamesList))
            for (int i = 1; i <= l->Stringscount; ++i)
                std::printf("netplay: lan list \"%s\"\n", Visible(app_.GetListString(s.netGames, s.netGamesList, i)).c_str());
        app_.Raise(s.netGames, app_.ElementByCaption(s.netGames, "!Teilnehmen"));
        return true;
    }

    void SetUpTable() {
        const TShellDialogs& s = ShellDialogs();
        const int d = s.netTable;
        auto choose = [&](int k, int choice) {
            app_.SetTopIndex(d, s.ruleLists[k], choice);
            app_.Raise(d, s.ruleLists[k]);
        };
        if (Skat()) {
            // Skat is played by three; options 3 to 8 are Skat's.
            choose(1, 1);
            for (int k = 3; k <= 8; ++k)
                if (o_.skatOptions[k] >= 1)
                    choose(k, o_.skatOptions[k]);
        } else {
            // Option 1 holds the player counts from 2 up.
            choose(1, std::max(1, o_.players - 1));
            choose(3, o_.points);
            if (o_.teams)
                choose(4, 2);
            choose(6, o_.sets == 3 ? 2 : 1);
        }
        if (o_.timeLimit >= 1)
            choose(2, o_.timeLimit);
        for (int i = 0; i < o_.computerSeats; ++i) {
            const int seat = o_.players - i;
            app_.SetTopIndex(d, s.seatKind[seat], 2);
            app_.Raise(d, s.seatKind[seat]);
        }
    }

    int Play(uint32_t now) {
        const TShellDialogs& s = ShellDialogs();
        TNetz* n = Netz();
        // The developer switch lets the computer play the own seat of a network game once the seat
        // counts as a computer's; an idle seat is left to its time limit.
        const bool stallNow = StallTurn();
        if (o_.stallTurn >= 0)
            n->timerSuspended = stallNow;  // no limit moves for the stalled seat on this machine
        const bool noopNow = NoopAnswerTurn(*n, now);
        const bool idleNow = o_.idle || IdleTurn() || stallNow || noopNow || (forged_ && o_.leaveAfterForge);
        const bool forgeAt = o_.forge == "answers" ? InHand() && cg.gs.prompt.questionOpen : cg.gs.phase == 4;
        if (!o_.forge.empty() && !forged_ && cg.gs.roundCounter == 0 && forgeAt && cg.gs.akspieler == 1 &&
            cg.gs.promptState == psAwaiting)
            Forge(*n);
        if (!o_.flood.empty() && (flooding_ || (cg.gs.roundCounter == 0 && cg.gs.phase == 4 &&
                                                cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting)))
            Flood(*n);
        if (forged_ && o_.leaveAfterForge) {
            // Nothing more from this seat; the records go out over the next frames, then it leaves.
            n->timerSuspended = true;
            if (cg.SeatKind(1) == skComputer)
                cg.SetSeatKind(1, skLocal);
            if (++framesSinceForge_ > 50) {
                std::printf("netplay: left after forging\n");
                std::fflush(stdout);
                finished = true;
                return 0;
            }
        }
        if (MenuButtonMode == 1 && cg.SeatKind(1) == skLocal && !idleNow)
            cg.SetSeatKind(1, skComputer);
        if (idleNow && cg.SeatKind(1) == skComputer)
            cg.SetSeatKind(1, skLocal);
        // Cards are counted once the deal is on the table: every card of the deck, always.
        if (InHand() && MenuButtonMode == 1) {
            const int expected = Skat() ? 32 : 54 * std::clamp<int>(cg.gs.can.settings.cardSets, 1, 3);
            if (cg.gs.movesThisHand != lastMoves_) {
                lastMoves_ = cg.gs.movesThisHand;
                stamps_ << "move " << cg.gs.roundCounter << "." << lastMoves_ << " " << SteadyMicros() << "\n";
                std::printf("netplay: move %d.%d by %d at %lld\n", cg.gs.roundCounter, lastMoves_,
                            LocalToNetSeat(lastSeat_), static_cast<long long>(SteadyMicros()));
                std::fflush(stdout);
                if (TableCards() != expected)
                    return Fail(
                        6, "cards on the table: " + std::to_string(TableCards()) + " of " + std::to_string(expected) +
                               " (piles" + PileCounts() + ", phase " + std::to_string(cg.gs.phase) + ")");
            }
        }
        if (InHand() && !lastInHand_) {
            if (leftAfterRound_ > 0)
                return Fail(5, "seat " + std::to_string(leftAfterRound_) + " dropped before the next hand");
            stamps_ << "deal " << cg.gs.roundCounter << " " << SteadyMicros() << "\n";
            // The figures so far, also of a match that does not end; written before the line that
            // announces the hand, so that a reader who saw the line finds them.
            WriteResult();
            std::printf("netplay: hand %d\n", cg.gs.roundCounter);
            std::fflush(stdout);
        }
        // Progress is a turn passing to another seat or a new hand: moves that repeat within one
        // turn for ever are none.
        if (InHand() && cg.gs.akspieler != lastSeat_) {
            std::printf("netplay: turn %d\n", LocalToNetSeat(cg.gs.akspieler));
            std::fflush(stdout);
        }
        if (cg.gs.roundCounter != lastRound_ || cg.gs.akspieler != lastSeat_ || cg.gs.phase != lastPhase_) {
            lastRound_ = cg.gs.roundCounter;
            lastSeat_ = cg.gs.akspieler;
            progressTick_ = now;
        }
        lastPhase_ = cg.gs.phase;
        lastInHand_ = InHand();
        if (!o_.chat.empty() && !playChatSent_ && cg.gs.movesThisHand > 3) {
            n->SendChat(o_.chat);
            playChatSent_ = true;
        }
        // The round message, then the standings list, as a player answers them; an idle player
        // leaves them to the time limit, and only the end of the match is read.
        if (!o_.idle && s.messageBox > 0 && app_.Dialog(s.messageBox)->visible && app_.IsVisible(s.messageBox, 3)) {
            app_.Raise(s.messageBox, 3);
            continueTick_ = now;
        }
        if (s.gameList > 0 && app_.Dialog(s.gameList)->visible) {
            const std::string caption = app_.GetElementText(s.gameList, 2);
            const std::string end = app_.GetFragment("f_dialog_ende");
            if (cg.gs.matchOver && !end.empty() && caption.find(end) != std::string::npos) {
                WriteResult();
                std::printf("netplay: match end at %lld\n", static_cast<long long>(SteadyMicros()));
                if (Skat())
                    PrintSkatOptions();
                std::fflush(stdout);
                finished = true;
                return 0;
            }
            if (!o_.idle) {
                continueTick_ = now;
                stamps_ << "continue " << cg.gs.roundCounter << " " << SteadyMicros() << "\n";
                std::printf("netplay: continue %d\n", cg.gs.roundCounter);
                std::fflush(stdout);
                app_.Raise(s.gameList, 2);
            }
        }
        if (now - progressTick_ > GiveUpMs(300))
            return Fail(7, "no progress for 300 s (phase " + std::to_string(cg.gs.phase) + ", seat " +
                               std::to_string(cg.gs.akspieler) + "; " + WaitState() + ")");
        return 0;
    }

    bool Skat() const { return cg.gameType == gtSkat; }
    // The Skat options this machine plays by, as the network start set them.
    static void PrintSkatOptions() {
        const TSkatOptions& o = SkatSt().options;
        std::printf("netplay: skat options games %d kontra %d%d%d%d%d nobody-bids %d bock %d ramsch %d triggers "
                    "%d%d%d%d%d%d%d%d%d ramsch-rules %d%d%d%d%d rum %d spitze %d grand %d\n",
                    o.gameLimit, o.kontra, o.kontraLevels[0], o.kontraLevels[1], o.kontraLevels[2],
                    o.kontraAfterDeclaration, o.ramschNobodyBids, o.bockLevel, o.ramschLevel, o.trigPassedIn,
                    o.trigKontraLost, o.trigGrandHandWon, o.trigGrandHandLost, o.trig6060, o.trigOver100,
                    o.trigSchneider, o.trigMatchEnd, o.bockRamsch, o.jacksPushed, o.jungfrau, o.grandHand,
                    o.durchmarsch, o.skatToMostAugen, o.rum, o.spitze, o.grandBase);
    }
    // The hand is on the table: Zurizud's play, and Skat's from the end of the deal to its result
    // (the bidding 6, the declaration 7, Kontra 8 and the Ramsch prelude 9 are moves of the hand too).
    bool InHand() const {
        const int p = cg.gs.phase;
        return Skat() ? p == 4 || (p >= 6 && p <= 9) : p == 4;
    }
    // The players of the table: the number in front of option 1's choice.
    static int TablePlayers() { return LeadingNumber(NetOptionText(1, std::max(1, ViewChoice(1)))); }

    // What a table that stopped waits for: the move timer and the dialogs a player would answer.
    std::string WaitState() {
        const TShellDialogs& s = ShellDialogs();
        const TNetz* n = Netz();
        std::ostringstream out;
        if (n)
            out << "timer " << n->timerRunning << (n->timerDefault ? " own" : " announced") << " stage "
                << n->timerStage << " warning " << n->timerLastWarning << " hold " << n->timerHold
                << " suspended " << n->timerSuspended << " started " << n->gameStarted << " recovery "
                << n->recoveryRunning << "; ";
        out << "step " << cg.gs.step << " prompt " << cg.gs.promptKind << " active " << app_.dlg.active
            << " round message " << (s.messageBox > 0 && app_.Dialog(s.messageBox)->visible) << " standings "
            << (s.gameList > 0 && app_.Dialog(s.gameList)->visible);
        return out.str();
    }

    // The own seat's first turn in the hand of --stall-turn, until the turn passes on.
    bool StallTurn() {
        if (o_.stallTurn < 0 || stallTurnDone_)
            return false;
        if (cg.gs.roundCounter == o_.stallTurn && cg.gs.phase == 4 && cg.gs.akspieler == 1) {
            if (!stallTurnOn_)
                std::printf("netplay: stall turn\n");
            stallTurnOn_ = true;
            return true;
        }
        stallTurnDone_ = stallTurnOn_;
        return false;
    }

    // Records of a hostile guest, sent to the host as a guest sends its own.
    void Forge(TNetz& n) {
        forged_ = true;
        std::vector<TNetRecord> records;
        auto record = [&](uint8_t kind, uint8_t sub) {
            TNetRecord r;
            n.NewRecord(r);
            r.kind = kind;
            r.sub = sub;
            r.route = nrToHost;
            return r;
        };
        if (o_.forge == "records") {
            TNetRecord r = record(nkInfoPush, ipPile);
            r.valueA = 11;
            r.text = "000";
            records.push_back(r);
            r.text = lastPile_;
            records.push_back(r);
            r = record(nkInfoPush, ipGameInfo);
            r.data[1] = static_cast<int8_t>(n.ownSeat);
            r.text = "FORGED-INFO";
            records.push_back(r);
            r = record(nkInfoPush, ipWelcome);
            r.text = "FORGED-WELCOME";
            records.push_back(r);
            r = record(nkInfoPush, ipBlockMsg);
            r.text = "BLOCKMSG";
            records.push_back(r);
        } else if (o_.forge == "answers") {
            for (const int code : {52, 0, 130, -1}) {
                TNetRecord r = record(nkInput, static_cast<uint8_t>(MoveKindToNetCode(mkAnswer)));
                r.valueA = 4711;
                r.valueB = code;
                records.push_back(r);
            }
        } else {
            // Code = move kind + 1: a card of the hand, a card of a pile, a selection, a flow step.
            const int moves[7][3] = {{1, 0, 4711}, {1, 4711, 1}, {4, 4711, 1}, {4, 11, 4711},
                                     {2, 4711, 0}, {5, 4711, 0}, {9, 4711, 4711}};
            for (const auto& m : moves) {
                TNetRecord r = record(nkInput, static_cast<uint8_t>(m[0]));
                r.valueA = m[1];
                r.valueB = m[2];
                if (m[0] == 2)
                    r.text = "005" + std::string(10, '\x01');
                records.push_back(r);
            }
        }
        for (const TNetRecord& r : records)
            n.SendRecord(r, 0);
        std::printf("netplay: forged %zu %s (pile of %zu)\n", records.size(), o_.forge.c_str(), lastPile_.size());
        std::fflush(stdout);
    }

    // --flood: moves no prompt takes on every frame, or a heap of chat lines at once.
    void Flood(TNetz& n) {
        if (!flooding_) {
            flooding_ = true;
            std::printf("netplay: flooding\n");
        }
        if (o_.flood == "chat") {
            if (floodSent_ > 0)
                return;
            const int lines = o_.floodCount > 0 ? o_.floodCount : 200;
            for (int i = 0; i < lines && n.isClient; ++i) {
                TNetRecord r;
                n.NewRecord(r);
                r.kind = nkChat;
                r.sub = 2;
                r.route = nrToHost;
                r.data[0] = static_cast<int8_t>(n.ownSeat);
                r.text = "FLUT " + std::to_string(i + 1) + " " + std::string(170, 'x');
                n.SendRecord(r, 0);
                ++floodSent_;
            }
            std::printf("netplay: flooded %d\n", floodSent_);
            std::fflush(stdout);
            return;
        }
        const int moves = o_.floodCount > 0 ? o_.floodCount : 50;
        for (int i = 0; i < moves && n.isClient; ++i) {
            TNetRecord r;
            n.NewRecord(r);
            r.kind = nkInput;
            r.sub = 1;  // a card of the hand, at a place no hand has
            r.route = nrToHost;
            r.valueB = 4711;
            n.SendRecord(r, 0);
            ++floodSent_;
        }
        if (floodSent_ % 5000 < moves)
            std::printf("netplay: flooded %d\n", floodSent_);
        std::fflush(stdout);
    }

    // --noop-answer: true while the own seat answers the code instead of moving, and, once the host
    // moves for it, until the turn passes on (this machine takes the host's moves for it then).
    bool NoopAnswerTurn(TNetz& n, uint32_t now) {
        if (o_.noopAnswer == -1000 || noopDone_)
            return false;
        const bool onTurn = cg.gs.roundCounter == 0 && InHand() && cg.gs.akspieler == 1;
        if (noopSent_ == 0 && !(onTurn && cg.gs.promptState == psAwaiting && cg.gs.prompt.questionOpen &&
                                AnswerOffered(o_.noopAnswer)))
            return false;
        if (noopPlayedFor_ || !onTurn || noopSent_ >= 30) {
            if (!noopPlayedFor_)
                std::printf("netplay: noop answers %d, %s\n", noopSent_, onTurn ? "gave up" : "played for");
            std::fflush(stdout);
            noopDone_ = !onTurn || !noopPlayedFor_;
            n.timerSuspended = !noopDone_;
            return !noopDone_;
        }
        n.timerSuspended = true;
        if (n.OwnMoveQueued()) {
            // The host's move for this seat is here: the turn is the host's to its end.
            noopPlayedFor_ = true;
            std::printf("netplay: noop answers %d, played for\n", noopSent_);
            std::fflush(stdout);
            return true;
        }
        if (cg.SeatKind(1) == skComputer)
            cg.SetSeatKind(1, skLocal);
        if (cg.gs.promptState == psAwaiting && AnswerOffered(o_.noopAnswer) && now - noopTick_ >= 1000) {
            noopTick_ = now;
            ++noopSent_;
            cg.SubmitMove(mkAnswer, 0, o_.noopAnswer, nullptr, false, false);
            std::printf("netplay: noop answer %d\n", noopSent_);
            std::fflush(stdout);
        }
        return true;
    }

    // The own seat's first turn in the hand of --idle-turn, until the turn passes on.
    bool IdleTurn() {
        if (o_.idleTurn < 0 || idleTurnDone_)
            return false;
        if (cg.gs.roundCounter == o_.idleTurn && cg.gs.phase == 4 && cg.gs.akspieler == 1) {
            if (!idleTurnOn_)
                std::printf("netplay: idle turn\n");
            idleTurnOn_ = true;
            return true;
        }
        idleTurnDone_ = idleTurnOn_;
        return false;
    }

    // Prints the losses of the table; non-zero when one is not expected.
    int ObserveLosses(TNetz& n) {
        if (!hostLost_ && std::find(n.uiCalls.begin(), n.uiCalls.end(), "host lost") != n.uiCalls.end()) {
            hostLost_ = true;
            std::printf("netplay: host lost\n");
            if (!o_.expectHostLoss)
                return Fail(5, "lost the host");
        }
        if (n.recoveryRunning != recovery_) {
            recovery_ = n.recoveryRunning;
            // The wait counts from the table's own start of the recovery: this loop sees it a frame
            // or more later on a busy machine, which made a full wait look shorter than it was.
            if (recovery_) {
                std::printf("netplay: recovery %d on\n", n.recoveryKind);
                recoveryTick_ = n.recoveryStart;
            } else {
                std::printf("netplay: recovery off after %u ms\n", plat::GetTickCount() - recoveryTick_);
            }
        }
        if (n.isHost && !o_.host && !nowHost_) {
            nowHost_ = true;
            hostTick_ = plat::GetTickCount();
            std::printf("netplay: now host\n");
        }
        for (int seat = 1; seat <= kNetSeats; ++seat) {
            if (dropped_[seat] || std::find(n.uiCalls.begin(), n.uiCalls.end(), "dropped " + std::to_string(seat)) ==
                                      n.uiCalls.end())
                continue;
            dropped_[seat] = true;
            std::printf("netplay: seat %d dropped\n", seat);
            if (o_.expectSeatLoss || o_.expectHostLoss)
                continue;
            // The guest that goes out in the last hand ends the match on its own machine first
            // (its move needs no trip over the network) and leaves once it has answered its round
            // message and seen the final standings, while this table may still be laying out that
            // hand. Such a leave is a loss only if another hand is dealt after it.
            if (n.slots[seat].syncValue == 4) {
                leftAfterRound_ = seat;
                std::printf("netplay: seat %d left after answering its round message\n", seat);
                continue;
            }
            return Fail(5, "seat " + std::to_string(seat) + " dropped");
        }
        std::fflush(stdout);
        return 0;
    }

    // Written whole under another name and then renamed, so that a reader never meets the file
    // emptied or half written.
    void WriteResult() {
        const std::string part = o_.result + ".part";
        {
            std::ofstream out(part, std::ios::trunc);
            for (int net = 1; net <= cg.seatCount; ++net)
                out << net << " " << cg.gs.totals[NetToLocalSeat(net)] << "\n";
            out << stamps_.str();
        }
        std::error_code ec;
        std::filesystem::rename(part, o_.result, ec);
    }

    Tglapp& app_;
    const Options& o_;
    std::vector<std::string>& sink_;
    int stage_ = 0;
    uint32_t stageTick_ = 0, progressTick_ = 0, continueTick_ = 0;
    uint32_t countdownTick_ = 0, abortTick_ = 0, lobbyTick_ = 0;
    int lastMoves_ = -1, lastRound_ = -1, lastPhase_ = -1, lastSeat_ = -1;
    bool lastInHand_ = false;
    bool started_ = false, chatSent_ = false, playChatSent_ = false, removed_ = false, aborted_ = false;
    bool refusalSeen_ = false;
    bool rejoined_ = false, wrongTried_ = false;
    uint64_t rightToken_ = 0;
    bool idleTurnOn_ = false, idleTurnDone_ = false;
    bool stallTurnOn_ = false, stallTurnDone_ = false, forged_ = false, flooding_ = false;
    int floodSent_ = 0;
    int framesSinceForge_ = 0;
    int noopSent_ = 0;
    bool noopDone_ = false, noopPlayedFor_ = false;
    uint32_t noopTick_ = 0;
    std::string lastPile_;
    bool hostLost_ = false, nowHost_ = false, seatsFilled_ = false, recovery_ = false;
    uint32_t recoveryTick_ = 0, hostTick_ = 0;
    bool dropped_[kNetSeats + 1] = {};
    int leftAfterRound_ = 0;  // a seat that left after answering its round message
    uint32_t refusalTick_ = 0;
    // What Observe printed last.
    std::string seats_, names_, status_, bubbles_[kNetSeats + 1];
    bool countdown_ = false;
    int chatLines_ = 0;
    std::ostringstream stamps_;
};

// The host keeps its table until every guest has seen the match end and left: closing it first
// would cut off a guest that is still playing the last moves of the match.
void WaitForGuestsToLeave(Tglapp& app) {
    const uint32_t start = plat::GetTickCount();
    while (plat::GetTickCount() - start < GiveUpMs(120) && !app.IsQuitting()) {
        const TNetz* n = Netz();
        bool guests = false;
        for (int seat = 1; n && seat <= kNetSeats; ++seat)
            guests = guests || (n->slots[seat].socket != 0 && plat::SocketOpen(n->slots[seat].socket));
        if (!guests)
            return;
        app.DoFrame(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: netplay <program folder> --host | --join <address> [--bind A] [--players N] "
                     "[--points C] [--teams 0|1] [--sets 2|3] [--computer-seats N] [--chat LINE] [--seed S] "
                     "[--matches N] [--result FILE] [--frame-cap N] [--game NAME] [--name NAME] [--abort-countdown] "
                     "[--remove-seat N] [--broadcast A] [--time-limit C] [--idle] [--expect-host-loss] "
                     "[--expect-seat-loss] [--idle-turn R] [--quick-timer] [--lobby URL] [--stall-turn R] "
                     "[--forge records|moves|answers] [--leave-after-forge] [--noop-answer CODE] "
                     "[--rejoin yes|wrong-first] [--games C] [--kontra C] "
                     "[--nobody-bids C] [--bock C] [--ramsch C] [--special C] [--flood moves|chat] "
                     "[--flood-count N] [--private KEY]\n");
        return 2;
    }
    Options o;
    for (int i = 2; i < argc; ++i) {
        const std::string key = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (key == "--host") {
            o.host = true;
            continue;
        }
        if (key == "--abort-countdown") {
            o.abortCountdown = true;
            continue;
        }
        if (key == "--leave-after-forge") {
            o.leaveAfterForge = true;
            continue;
        }
        if (key == "--idle" || key == "--expect-host-loss" || key == "--expect-seat-loss" || key == "--quick-timer") {
            (key == "--idle"               ? o.idle
             : key == "--expect-host-loss" ? o.expectHostLoss
             : key == "--expect-seat-loss" ? o.expectSeatLoss
                                           : o.quickTimer) = true;
            continue;
        }
        ++i;
        if (key == "--join") {
            o.join = value;
            o.joinByScan = o.join.empty();
        } else if (key == "--broadcast")
            o.broadcast = value;
        else if (key == "--bind")
            o.bind = value;
        else if (key == "--name")
            o.name = value;
        else if (key == "--game")
            o.game = value;
        else if (key == "--lobby")
            o.lobby = value;
        else if (key == "--chat")
            o.chat = value;
        else if (key == "--result")
            o.result = value;
        else if (key == "--players")
            o.players = std::clamp(std::atoi(value), 2, 6);
        else if (key == "--points")
            o.points = std::clamp(std::atoi(value), 1, 7);
        else if (key == "--teams")
            o.teams = std::atoi(value);
        else if (key == "--sets")
            o.sets = std::atoi(value);
        else if (key == "--games" || key == "--kontra" || key == "--nobody-bids" || key == "--bock" ||
                 key == "--ramsch" || key == "--special") {
            const int option = key == "--games"         ? 3
                               : key == "--kontra"      ? 4
                               : key == "--nobody-bids" ? 5
                               : key == "--bock"        ? 6
                               : key == "--ramsch"      ? 7
                                                        : 8;
            o.skatOptions[option] = std::max(1, std::atoi(value));
        } else if (key == "--computer-seats")
            o.computerSeats = std::max(0, std::atoi(value));
        else if (key == "--stall-turn")
            o.stallTurn = std::atoi(value);
        else if (key == "--forge")
            o.forge = value;
        else if (key == "--noop-answer")
            o.noopAnswer = std::atoi(value);
        else if (key == "--rejoin")
            o.rejoin = value;
        else if (key == "--flood")
            o.flood = value;
        else if (key == "--flood-count")
            o.floodCount = std::max(1, std::atoi(value));
        else if (key == "--private")
            o.privateKey = value;
        else if (key == "--idle-turn")
            o.idleTurn = std::atoi(value);
        else if (key == "--time-limit")
            o.timeLimit = std::clamp(std::atoi(value), 1, 7);
        else if (key == "--remove-seat")
            o.removeSeat = std::atoi(value);
        else if (key == "--matches")
            o.matches = std::max(1, std::atoi(value));
        else if (key == "--frame-cap")
            o.frameCap = std::atol(value);
        else if (key == "--seed")
            o.seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        else
            return Fail(2, "unknown switch " + key);
    }
    if (!o.host && o.join.empty() && !o.joinByScan && o.lobby.empty())
        return Fail(2, "--host, --join <address> or --lobby <address>");
    if (o.game == "skat")
        o.players = 3;
    if (o.name.empty())
        o.name = o.host ? "Host" : "Gast " + o.bind;
    const std::string result = std::filesystem::absolute(o.result).string();
    o.result = result;
    // Line by line, so what it prints keeps its order with the error lines in one output file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(argv[1]) != 0)
        return Fail(1, std::string("cannot enter ") + argv[1]);
    InstallErrorLog();
    InstallTableEngine();
    RegisterGames();
    InstantFlights = true;
    const std::function<void()> zurizudDeck = GameEntries(gtCanasta).BuildDeck;
    const std::function<void()> skatDeck = GameEntries(gtSkat).BuildDeck;
    int status = 0;
    int retries = 0;
    for (int match = 1; match <= o.matches && status == 0; ++match) {
        Sink sink;
        SetMessageSink(&sink);
        auto app = std::make_unique<Tglapp>(false, kZurizudEdition);
        const uint32_t seed = o.seed + static_cast<uint32_t>(match) * 7919u;
        CtlServices().SeedFromClock = [seed] { RandSeed(seed); };
        app->Raise(evReadUserName, evReadUserName);
        app->Raise(evStartup, evStartup);
        app->state = qsRunning;
        // Each hand's deck (the acting host's) from the seed and the hand's number. The random
        // source is drawn from in frames whose number follows the machine's pace (the waits for the
        // others) before the host shuffles: the deals, and with them the match's length, would
        // differ from run to run.
        for (const auto& [type, deck] : {std::pair{gtCanasta, zurizudDeck}, std::pair{gtSkat, skatDeck}})
            GameEntries(type).BuildDeck = [deck, seed] {
                RandSeed(seed * 1000u + static_cast<uint32_t>(cg.gs.roundCounter));
                if (deck)
                    deck();
            };
        const int type = GameTypeByInternalName(o.game);
        if (type < 0) {
            status = Fail(2, "no game \"" + o.game + "\"");
            break;
        }
        SelectMenuGame(*app, type, 0);
        // The fastest pace of the display options, taken as the developer switch takes it: no
        // pause before a move or a reply and no flight, so the driver waits for nobody and a match
        // costs the processor's time for the moves alone.
        const TShellDialogs& d = ShellDialogs();
        app->SetTopIndex(d.display, d.speedList, 6);
        app->SetTopIndex(d.display, d.showTimeList, 6);
        EnvServices().DeveloperMode = [] { return true; };
        loadenv(*app, false);
        if (TNetz* n = Netz()) {
            n->bindAddress = o.bind;
        }
        if (!o.broadcast.empty())
            LanDiscovery().broadcastAddress = o.broadcast;
        app->input.AutoPlay() = o.idle ? 0 : 1;
        QuickTimerSwitch() = o.quickTimer ? 1 : 0;
        Driver driver(*app, o, sink.shown);
        driver.retryJoin = !o.host && match > 1 && retries < 240;
        // The round message and the standings list wait in nested frames: the driver answers them
        // there, as a player would.
        int nestedStatus = 0;
        const auto handler = app->OnEvent;
        app->OnEvent = [&](int id, int param) {
            handler(id, param);
            if (id == evFrame && param == 0 && nestedStatus == 0 && !driver.busy) {
                nestedStatus = driver.Step();
                // A failure inside a modal wait ends the wait too, or the run would hang in it.
                if (nestedStatus != 0 && nestedStatus != Driver::kRetry)
                    app->ForceQuit();
            }
        };
        long frames = 0;
        while (!driver.finished && frames < o.frameCap && !app->IsQuitting()) {
            try {
                app->DoFrame(false);
                status = nestedStatus != 0 ? nestedStatus : driver.Step();
            } catch (...) {
                status = Fail(1, "exception in a frame");
            }
            if (status != 0)
                break;
            ++frames;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        if (status == 0 && !driver.finished)
            status = Fail(7, "the match did not end within the frame cap");
        // A guest that took over the table is its host now and waits for the others alike.
        if (status == 0 && Netz() && Netz()->isHost)
            WaitForGuestsToLeave(*app);
        if (status == 0 && LogHasLogicError())
            status = Fail(3, "a logic error in proto3.txt");
        if (TNetz* n = Netz()) {
            if (n->isHost)
                n->CloseHost();
            else if (n->isClient) {
                n->quietClose = true;
                n->CloseClient();
            }
        }
        app.reset();
        SetMessageSink(nullptr);
        if (status == Driver::kRetry) {
            ++retries;
            --match;
            status = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            continue;
        }
        retries = 0;
        if (status == 0)
            std::printf("netplay: match %d done\n", match);
    }
    return status;
}
