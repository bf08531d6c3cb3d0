// The lobby's relay transport: a lobby request address ("host?ACTION=...&PARAM1=...&LOCAL=...")
// travels as one network record of kind 10 over a fresh TCP connection to the lobby server's relay
// port, and the reply records up to one whose text is "END" are turned back into the text an HTTP
// lobby would have answered (request number, "|", the records separated by "#"). It all runs on
// the lobby client's worker thread, one exchange per request.
#ifndef ZZ_NET_PSEUDONMHTTP_H
#define ZZ_NET_PSEUDONMHTTP_H

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "net/netrecord.h"

namespace plat {
class BlockingTcpClient;
}

constexpr int kRelayMaxReplies = 101;     // reply records kept; one more before "END" fails
constexpr int kRelayExchangeMs = 7050;    // one whole exchange
constexpr int kRelaySendRetryMs = 4999;   // a send that cannot go out this long fails

// The result text of an exchange: the end code, "|", then each record's text (followed by its
// sender when the record's first number is 65 or more), separated by "#".
std::string RelayResultText(int endCode, const std::vector<TNetRecord>& replies);

// TSimpleCS ("simple client socket"): one connection, one request, the replies.
class TSimpleCS {
public:
    explicit TSimpleCS(const std::atomic<bool>* abort = nullptr) : abort_(abort) {}
    // Connects to the host record's text at the port, sends the request, reads records until
    // "END". True when a complete reply arrived without error; the result text is then built.
    bool Exchange(const TNetRecord& host, const TNetRecord& request, int timeLimitMs, uint16_t port);
    // Sends the record whole, retrying up to kRelaySendRetryMs; throws when it cannot.
    void SendRecord(const TNetRecord& r, plat::BlockingTcpClient& socket);
    // Reads at most the bytes that complete the record under way (waiting up to waitMs): 1 with a
    // complete record carrying both magic numbers, 2 with one whose magic is wrong, else minus the
    // bytes now held (also when the connection ended: see closed).
    int ReadRecord(uint8_t* buffer, plat::BlockingTcpClient& socket, int& held, TNetRecord& out, int waitMs);

    std::vector<TNetRecord> replies;
    int32_t endCode = 0;
    std::string resultText;
    int32_t step = 0;  // 1 connecting, 2 connected, 3 request sent
    bool done = false;
    bool error = false;
    bool closed = false;  // the relay closed the connection
    std::string bindAddress;

private:
    const std::atomic<bool>* abort_;
};

// TPseudoNMHttp ("pseudo HTTP"): what the lobby client's worker calls instead of an HTTP GET.
class TPseudoNMHttp {
public:
    // Splits a request address into a record: false when it cannot be parsed (a seventh
    // parameter). With hostOnly the record's text is the host; otherwise it is PARAM1's value
    // (percent-decoded), followed by "!" and the extra text when one is given.
    static bool Parse(const std::string& address, bool hostOnly, const std::string& extra, TNetRecord& out);
    // One exchange: the request to the address's host at `port`, the result in resultText. A key
    // (the private area's) travels in the record's text behind PARAM1 and "!".
    void Get(const std::string& address, const std::string& senderName, const std::string& gameId,
             const std::atomic<bool>* abort = nullptr, const std::string& key = "");

    uint16_t port = 0;
    std::string bindAddress;
    int timeLimitMs = kRelayExchangeMs;
    std::string resultText;
    bool done = false;
    bool error = false;
};

#endif
