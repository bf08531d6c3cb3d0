/*
 * Fetches lobby replies without blocking the program: Request hands a transfer to a worker thread
 * and keeps calling Pump until a reply, an error or a time limit ends the wait. Pump may lead to
 * another Request, so counters per channel hold a new request back while earlier transfers run
 * there; channel 3 skips that wait. The worker passes its outcome back through a shared Result,
 * and the destructor joins the workers before the client's counters and stop flag go. CheckReply
 * ties a reply to its request by the leading number, and ParseList turns record text into lobby
 * entries.
 */
#include "net/httpserver.h"

#include <charconv>

#include "framework/qlxapp.h"
#include "net/netlan.h"
#include "net/netz.h"
#include "net/pseudonmhttp.h"
#include "platform/httpget.h"
#include "platform/ticks.h"

namespace {

// An empty field counts as 0, but otherwise the whole field must be a number that fits 32 bits:
// "12a" and a lone "+" are refused. On refusal out keeps its old value. The plus sign is skipped
// by hand because std::from_chars does not accept one.
bool ParseNumberField(const std::string& s, int32_t& out) {
    if (s.empty()) {
        out = 0;
        return true;
    }
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    const char* last = s.data() + s.size();
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || first == last)
        return false;
    out = v;
    return true;
}

}  // namespace

// Returned by reference so that a caller can install or clear the pointer; it is null until
// someone does, and nothing here deletes the object.
THTTPServer*& HTTPServer() {
    static THTTPServer* server = nullptr;
    return server;
}

// Hides the value of each PARAM1 query parameter, in upper or lower case, before an address is
// logged: "x?param1=abc&b=2" becomes "x?param1=*&b=2". The name counts only right after '?' or
// '&', so a longer name ending in PARAM1 is left alone.
std::string MaskLobbyAddress(const std::string& address) {
    std::string out = address;
    size_t from = 0;
    for (;;) {
        size_t p = std::string::npos;
        for (size_t i = from; i + 7 <= out.size(); ++i) {
            std::string name = out.substr(i, 7);
            for (char& c : name)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            if (name == "PARAM1=" && i > 0 && (out[i - 1] == '?' || out[i - 1] == '&')) {
                p = i + 7;
                break;
            }
        }
        if (p == std::string::npos)
            return out;
        const size_t end = out.find('&', p);
        out.replace(p, (end == std::string::npos ? out.size() : end) - p, "*");
        // Searching on behind the star makes each round advance, so the loop ends even though the
        // masked parameter still matches.
        from = p + 1;
    }
}

THTTPServer::THTTPServer(bool single, const std::vector<std::string>& args, const std::string& lobbyHost,
                         const std::string& internalGameName)
    : singleChannel(single) {
    if (!lobbyHost.empty()) {
        std::string front = "http://" + lobbyHost + "/serverlist" + internalGameName;
        // Cut to 78 characters before the 15 of the fixed ending are added, so the ending survives
        // whole and the address has at most 93.
        if (front.size() > 78)
            front.resize(78);
        serverListAddress = front + "demo/server.php";
        if (serverListAddress.size() > 93)
            serverListAddress.resize(93);
    }
    const std::string first = args.empty() ? std::string() : args[0];
    // The first argument overrides the address built from the host. What precedes the marker is
    // ignored and everything after it is taken; "serverlist:" wins when both markers occur.
    if (const size_t p = first.find("serverlist:"); p != std::string::npos) {
        serverListAddress = first.substr(p + 11);
    } else if (const size_t q = first.find("server:"); q != std::string::npos) {
        serverListAddress = first.substr(q + 7);
        directServer = true;
    }
    for (auto& o : outstanding)
        o = 0;
}

THTTPServer::~THTTPServer() {
    // Running transfers are asked to stop and every worker is joined before the object goes.
    stopping_ = true;
    ReapWorkers(true);
}

// Without `all` only workers that have set their finished flag are joined, so the call hardly
// blocks; with it the call waits for every transfer to end. The join must come before the erase,
// because destroying a joinable std::thread terminates the program.
void THTTPServer::ReapWorkers(bool all) {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (all || it->finished->load()) {
            if (it->thread.joinable())
                it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void THTTPServer::Pump() {
    if (pump)
        pump();
    else
        NetNestedFrame();
}

bool THTTPServer::Quitting() const {
    if (quitting)
        return quitting();
    const TQLXApplication* app = QLXApp();
    return app && app->closing != 0;
}

void THTTPServer::Log(const std::string& line) const {
    if (logSink)
        logSink(line);
    else if (TNetz* n = Netz())
        n->Log(line);
}

// Falls back from the installed hook to the application's texts and at last to the key itself, so
// a caller gets something to show even without an application.
std::string THTTPServer::Text(const std::string& key) const {
    if (ui.Fragment)
        return ui.Fragment(key);
    if (const TQLXApplication* app = QLXApp())
        return app->GetFragment(key);
    return key;
}

void THTTPServer::Note(const std::string& call) {
    uiCalls.push_back(call);
    if (uiCalls.size() > 200)
        uiCalls.erase(uiCalls.begin());
}

// Starts with '&', so it must be appended to an address that already has a query. Without a hook
// or an application the language is 1.
std::string THTTPServer::LobbyParams() const {
    const int language = languageIndex ? languageIndex() : (QLXApp() ? QLXApp()->texts.column : 1);
    return "&LOCAL=" + std::to_string(language) + "&IDF=" + plat::UrlEncode(gameId ? gameId() : GetGameId());
}

// Channel 2 is asked separately because a worker keeps its ticket there after its Request has
// given up waiting and left the other three counters.
bool THTTPServer::IsIdle() const {
    return outstanding[2] == 0 && waiting + running + inProgress == 0;
}

// A state without a case, such as lsClosing, gives an empty string.
std::string THTTPServer::StateName() const {
    switch (state) {
        case lsNotConnected: return "isNotConnected";
        case lsConnecting: return "isConnecting";
        case lsWelcome: return "isWelcome";
        case lsConnected: return "isConnected";
        case lsInRoom: return "isInRoom";
        case lsInGame: return "isInGame";
        case lsDirectConnecting: return "isDirectConnecting";
        case lsListing: return "isListing";
        case lsError: return "isError";
        default: return "";
    }
}

// Accepts a reply whose number before the first '|' equals id and strips that prefix: "7|a|b#"
// with id 7 becomes "a|b#", and a bare "7" becomes empty. The reply can be rewritten even when the
// result is false, so pass a copy if the original is still needed.
bool THTTPServer::CheckReply(std::string& reply, int id) const {
    // A plain page without number or end mark is brought into the record form, each line becoming
    // a record. It gets the number 1, so only a request with id 1 accepts it. The length test also
    // keeps back() and reply[1] within the string.
    if (transportMode == tmHttp && reply.size() > 20 && reply.back() != '#' && reply[1] != '|') {
        std::string wrapped = "1|" + reply + "#";
        for (char& c : wrapped)
            if (c == '\n')
                c = '#';
        reply = wrapped;
    }
    const size_t bar = reply.find('|');
    const size_t prefixLength = bar == std::string::npos ? reply.size() : bar;
    if (prefixLength >= 9)
        return false;
    int32_t number = 0;
    const std::string prefix = reply.substr(0, prefixLength);
    // The empty prefix needs its own test, since ParseNumberField would read it as 0.
    if (prefix.empty() || !ParseNumberField(prefix, number) || number != id)
        return false;
    reply = bar == std::string::npos ? std::string() : reply.substr(bar + 1);
    return true;
}

std::string THTTPServer::Request(const std::string& address, int id, const std::string& busyText, int channel,
                                 const std::string& key) {
    ++inProgress;
    // An unknown channel becomes 1. With a single channel, 2 is folded into 1 as well, while 3
    // stays separate.
    if (channel < 1 || channel > 3 || (singleChannel && channel != 3))
        channel = channel == 3 ? 3 : 1;
    if (TNetz* n = Netz())
        n->ShowStatusLine("x");
    ReapWorkers(false);
    const bool relay = transportMode == tmRelay;
    // Owned jointly with the worker, so a transfer that outlasts this call still has somewhere to
    // write.
    auto result = std::make_shared<Result>();
    done = false;
    error = false;
    const uint32_t start = plat::GetTickCount();
    const int waitLimit = relay ? relayWaitMs : httpWaitMs;
    int32_t t = 0;
    bool abandoned = false;
    std::string reply;
    ++waiting;
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    auto since = [&] { return static_cast<int64_t>(static_cast<uint32_t>(plat::GetTickCount() - start)); };
    // t is this request's own share of the channel's counter, so outstanding minus t is what
    // others hold. On an idle channel the counter goes from 0 to 2, equals t, and the request
    // starts. If another transfer holds 2, the loop pumps until that is returned or ticketWaitMs
    // is over; after the timeout the request starts beside it, with the counter at 4.
    for (;;) {
        if (channel != 3) {
            while (outstanding[channel] - t > 0 && since() < ticketWaitMs && !abandoned) {
                Pump();
                if (state == lsClosing || Quitting())
                    abandoned = true;
            }
        }
        outstanding[channel] += 2;
        t += 2;
        if (outstanding[channel] == t || abandoned || channel == 3 || since() >= ticketWaitMs)
            break;
    }
    // A further round of the loop adds another 2, so the whole share must be given back, not a
    // fixed 2.
    const int32_t weight = t;
    --waiting;
    ++running;
    Log("Lobby: Anfrage " + MaskLobbyAddress(address) + " (Kanal " + std::to_string(channel) + ")");
    // The ticket stays on the channel exactly while the transfer runs: the worker takes it off when
    // it ends. So a request started inside another's wait goes as soon as that transfer is over,
    // and a late worker of an abandoned request still holds back the next one until it ends.
    if (abandoned) {
        error = true;
        // No worker starts on this path, so the ticket has to be returned here or it would block
        // the channel.
        outstanding[channel] -= weight;
    } else {
        auto finished = std::make_shared<std::atomic<bool>>(false);
        // Name, game and port are read here on the calling thread; the worker gets copies and need
        // not call the hooks or read members that may change meanwhile.
        const std::string sender = lobbyName;
        const std::string game = gameId ? gameId() : GetGameId();
        const uint16_t port = static_cast<uint16_t>(relayPort + 1);
        plat::HttpGetOptions options;
        options.connectTimeoutMs = connectTimeoutMs;
        options.readTimeoutMs = readTimeoutMs;
        options.maxBytes = kLobbyMaxReply;
        options.bindAddress = bindAddress;
        options.abort = &stopping_;
        if (!key.empty())
            options.headers.push_back(std::string(kLobbyKeyHeader) + ": " + plat::UrlEncode(key));
        const std::string bind = bindAddress;
        Worker w;
        w.finished = finished;
        // The worker reaches the client itself (its counters and stop flag, which live until the
        // destructor has joined it) and its own result; nothing on this stack frame.
        w.thread = std::thread([this, result, finished, address, channel, weight, relay, sender, game, port, options,
                                bind, key] {
            try {
                if (relay) {
                    TPseudoNMHttp p;
                    p.port = port;
                    p.bindAddress = bind;
                    p.Get(address, sender, game, &stopping_, key);
                    result->reply = p.resultText;
                    if (p.error)
                        result->error = true;
                    else if (p.done)
                        result->done = true;
                } else {
                    std::string body;
                    if (plat::HttpGet(address, options, body)) {
                        // The reply is stored before the flag is set, because the waiting loop's
                        // caller reads it as soon as it sees done.
                        result->reply = std::move(body);
                        result->done = true;
                    } else {
                        result->error = true;
                    }
                }
            } catch (...) {
                // An exception leaving a thread function would terminate the program, so it is
                // reported as a failed transfer.
                result->error = true;
            }
            // The finished flag must come last: ReapWorkers joins on it and expects no work to
            // remain.
            outstanding[channel] -= weight;
            ++workersEnded;
            *finished = true;
        });
        workers_.push_back(std::move(w));
    }
    const bool info = !busyText.empty();
    if (info)
        ShowLobbyInfo(busyText);
    ++waitsBegun;
    // The wait lasts at least 50 ms, even if the reply came after 10. The upper limit counts from
    // the start of Request, so time spent waiting for the ticket uses it up. Closing the lobby
    // ends the wait on channels 1 and 2 but not on 3; quitting ends it on each.
    while (!abandoned) {
        Pump();
        if (channel != 3 && state == lsClosing)
            error = true;
        if (result->done)
            done = true;
        if (result->error)
            error = true;
        if (Quitting())
            error = true;
        if (since() >= 50 && (done || error || since() >= waitLimit))
            break;
    }
    ++waitsEnded;
    if (info)
        HideLobbyInfo();
    // An error outweighs a reply that also arrived, and a timeout leaves done false, so both end
    // as failure.
    if (done && !error)
        reply = result->reply;
    else
        done = false;
    if (done && id != 0) {
        // Checked on a copy, so that the log line below can quote the reply as it came. An id of 0
        // skips the check and returns the reply with its prefix.
        std::string checked = reply;
        if (CheckReply(checked, id)) {
            reply = checked;
        } else {
            // Another request's reply (or none): the request failed, whatever the state.
            Log("Lobby: Antwort passt nicht zur Anfrage " + std::to_string(id) + ", Anfang \"" +
                reply.substr(0, std::min<size_t>(reply.find('|'), 9)) + "\"");
            done = false;
        }
    }
    // A failed request returns an empty string, but so can a successful one; callers must look at
    // done to tell them apart.
    if (!done)
        reply.clear();
    --inProgress;
    ++requestsEnded;
    --running;
    return reply;
}

// Records end with '#', fields with '|': "T|3|5|7|hi|x#" gives name T, the values 3, 5 and 7, text
// hi and extra x. One bad number or more than kLobbyListMax records rejects the whole list,
// whereas empty text is a valid list of no entries.
void THTTPServer::ParseList(TLobbyList& list, const std::string& text) {
    list.count = 0;
    list.valid = false;
    size_t pos = 0;
    bool failed = false;
    while (pos < text.size() && !failed) {
        if (list.count >= kLobbyListMax) {
            failed = true;
            break;
        }
        TLobbyEntry& e = list.entries[static_cast<size_t>(list.count)];
        bool recordEnded = false;
        for (int field = 0; field < 6 && !recordEnded; ++field) {
            const size_t end = text.find_first_of("|#", pos);
            const std::string value = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            // The end of the text closes a record just as '#' does, so the last '#' may be
            // missing.
            if (end == std::string::npos || text[end] == '#')
                recordEnded = true;
            pos = end == std::string::npos ? text.size() : end + 1;
            switch (field) {
                case 0: e.name = value.substr(0, 64); break;
                case 1: failed = !ParseNumberField(value, e.value1); break;
                case 2: failed = !ParseNumberField(value, e.value2); break;
                case 3: failed = !ParseNumberField(value, e.value3); break;
                case 4: e.text = value.substr(0, 128); break;
                case 5: e.extra = value.substr(0, 18); break;
            }
            if (failed)
                break;
        }
        if (failed)
            break;
        // Reached when the sixth field ended with '|': surplus fields are skipped up to the next
        // record.
        if (!recordEnded) {
            const size_t end = text.find('#', pos);
            pos = end == std::string::npos ? text.size() : end + 1;
        }
        e.value4 = e.value3;
        ++list.count;
    }
    if (failed) {
        // Entries read before the failure stay in the array, so only count and valid tell whether
        // they may be used.
        list.count = 0;
        return;
    }
    list.valid = true;
    list.tick = plat::GetTickCount();
}

void THTTPServer::ShowLobbyInfo(const std::string& message) {
    Note("info " + message);
    if (ui.ShowInfo)
        ui.ShowInfo(message);
}

void THTTPServer::HideLobbyInfo() {
    Note("info hidden");
    if (ui.HideInfo)
        ui.HideInfo();
}
