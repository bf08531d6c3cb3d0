/*
 * Turns a lobby request address into a network record, exchanges it over one TCP connection and
 * builds a text answer from the records that come back. Get parses the address twice, once for the
 * host and once for the request, then hands both records to a fresh TSimpleCS. Its Exchange
 * connects, sends and collects replies until the end record, the time limit, an abort or an error.
 * Get reports the outcome in its own done and error flags, and resultText is filled only by a
 * complete exchange.
 */
#include "net/pseudonmhttp.h"

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "platform/tcpclient.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The lobby client percent-encodes every query value; the relay gets the value itself.
std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A percent sign counts as an escape only with two hex digits behind it: "%41" becomes
        // 'A', while "%4" or "%zz" is copied as it stands.
        if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

int CommandCode(const std::string& action) {
    static const struct {
        const char* name;
        int code;
    } table[] = {{"GET_SERVERLIST", lcGetServerList}, {"GET_ROOMLIST", lcGetRoomList}, {"GET_GAMELIST", lcGetGameList},
                 {"GET_IP", lcGetIp},                 {"GET_STATE", lcGetState},        {"CREATE", lcCreate},
                 {"CLOSE", lcClose},                  {"IPREFRESH", lcIpRefresh},       {"REBOOT", lcReboot},
                 {"ADDSERVER", lcAddServer},          {"GET_STATE2", lcGetState2}};
    // Names match in either case, and an unknown action is not an error but gets lcOther.
    const std::string u = Upper(action);
    for (const auto& e : table)
        if (u == e.name)
            return e.code;
    return lcOther;
}

TNetRecord FreshRecord() {
    TNetRecord r;
    r.sender = "<empty>";
    return r;
}

}  // namespace

std::string RelayResultText(int endCode, const std::vector<TNetRecord>& replies) {
    // End code 3 with the replies "a" (valueA 0) and "b" (valueA 65, sender "x") gives "3|a#bx";
    // without replies it is "3|".
    std::string out = std::to_string(endCode) + "|";
    for (size_t i = 0; i < replies.size(); ++i) {
        if (i > 0)
            out += '#';
        out += replies[i].text;
        if (replies[i].valueA >= 65)
            out += replies[i].sender;
    }
    return out;
}

bool TPseudoNMHttp::Parse(const std::string& address, bool hostOnly, const std::string& extra, TNetRecord& out) {
    out = FreshRecord();
    const size_t q = address.find('?');
    const std::string host = address.substr(0, q);
    std::string rest = q == std::string::npos ? std::string() : address.substr(q + 1);
    std::string param1;
    int count = 0;
    while (!rest.empty()) {
        // A seventh parameter stops the parse with out only partly filled, so callers must drop
        // the record on false.
        if (++count > 6)
            return false;
        const size_t eq = rest.find('=');
        const std::string name = Upper(rest.substr(0, eq));
        rest = eq == std::string::npos ? std::string() : rest.substr(eq + 1);
        const size_t amp = rest.find('&');
        // The value is cut at '&' before it is decoded, so an encoded "%26" stays part of the
        // value.
        const std::string value = PercentDecode(rest.substr(0, amp));
        rest = amp == std::string::npos ? std::string() : rest.substr(amp + 1);
        // Unknown names are skipped, and a repeated name overwrites the earlier value. LOCAL takes
        // a single digit; anything else, such as "12", gives 0.
        if (name == "ACTION")
            out.sub = static_cast<uint8_t>(CommandCode(value));
        else if (name == "PARAM1")
            param1 = value;
        else if (name == "LOCAL")
            out.data[0] = static_cast<int8_t>(value.size() == 1 && value[0] >= '0' && value[0] <= '9' ? value[0] - '0' : 0);
    }
    if (hostOnly)
        out.text = host;
    else
        out.text = extra.empty() ? param1 : param1 + "!" + extra;
    if (out.text.size() > kRecordTextMax)
        out.text.resize(kRecordTextMax);
    out.magic = kRecordMagic;
    out.tailMagic = kRecordTailMagic;
    return true;
}

void TPseudoNMHttp::Get(const std::string& address, const std::string& senderName, const std::string& gameId,
                        const std::atomic<bool>* abort, const std::string& key) {
    done = false;
    error = false;
    resultText.clear();
    try {
        TNetRecord host, request;
        if (!Parse(address, true, "", host) || !Parse(address, false, key, request))
            throw std::runtime_error("bad request address");
        // With game id "G", PARAM1 "7" and key "k" the text is "G7!k". The prefix can push the
        // text past the limit again, hence this second cut, which drops characters from the end.
        request.text = (gameId + request.text).substr(0, kRecordTextMax);
        request.kind = nkLobbyRequest;
        request.sender = senderName.substr(0, kRecordSenderMax);
        TSimpleCS cs(abort);
        cs.bindAddress = bindAddress;
        cs.Exchange(host, request, timeLimitMs, port);
        resultText = cs.resultText;
        // Running out of time or an abort while waiting for replies leaves both flags false, so
        // callers have to test done, not just error.
        done = cs.done && !cs.error;
        error = cs.error;
    } catch (...) {
        done = false;
        error = true;
    }
}

void TSimpleCS::SendRecord(const TNetRecord& r, plat::BlockingTcpClient& socket) {
    const TNetRecordBytes bytes = WriteNetRecord(r);
    if (!socket.Send(bytes.data(), bytes.size(), kRelaySendRetryMs))
        throw std::runtime_error("socket sendbuf failed, socket buffer is full");
}

int TSimpleCS::ReadRecord(uint8_t* buffer, plat::BlockingTcpClient& socket, int& held, TNetRecord& out, int waitMs) {
    const int want = static_cast<int>(kNetRecordSize) - held;
    const int got = socket.Receive(buffer + held, static_cast<size_t>(want), waitMs);
    if (got < 0) {
        closed = true;
        // A closed connection and a short read both return 0 or less, so the caller has to look at
        // closed to tell them apart.
        return -held;
    }
    held += got;
    if (held < static_cast<int>(kNetRecordSize))
        return -held;
    held = 0;
    out = ReadNetRecord(buffer);
    return out.magic == kRecordMagic && out.tailMagic == kRecordTailMagic ? 1 : 2;
}

bool TSimpleCS::Exchange(const TNetRecord& host, const TNetRecord& request, int timeLimitMs, uint16_t port) {
    replies.clear();
    resultText.clear();
    endCode = 0;
    done = false;
    error = false;
    closed = false;
    step = 1;
    // Started before Connect, so time spent connecting and sending is taken off what is left for
    // the replies.
    const auto start = Clock::now();
    plat::BlockingTcpClient socket(abort_);
    if (!socket.Connect(host.text, port, bindAddress, timeLimitMs)) {
        error = true;
        return false;
    }
    step = 2;
    // The send has its own bound, kRelaySendRetryMs, and does not look at timeLimitMs. If it
    // throws, the exception passes through here to Get.
    SendRecord(request, socket);
    step = 3;
    uint8_t buffer[kNetRecordSize];
    int held = 0;
    while (!done && !error) {
        const int64_t left = timeLimitMs - MsSince(start);
        if (left <= 0 || (abort_ && abort_->load()))
            break;
        TNetRecord r;
        // Waits in slices of at most 100 ms, so that the abort flag and the time limit are checked
        // in between; with 40 ms left it waits 40.
        const int k = ReadRecord(buffer, socket, held, r, static_cast<int>(std::min<int64_t>(left, 100)));
        if (k == 2) {
            error = true;
        } else if (k == 1) {
            // END is tested before the store limit, so 101 replies followed by END still succeed.
            if (r.text == "END") {
                // The end code is read as a signed byte: 255 becomes -1.
                endCode = static_cast<int8_t>(r.sub);
                done = true;
            } else if (static_cast<int>(replies.size()) >= kRelayMaxReplies) {
                // The store holds 101 records: a longer reply is refused, not cut short.
                error = true;
            } else {
                replies.push_back(r);
            }
        } else if (closed) {
            error = true;
        }
    }
    socket.Close();
    const bool ok = done && !error;
    if (ok)
        resultText = RelayResultText(endCode, replies);
    return ok;
}
