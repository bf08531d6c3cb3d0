// HTTP GET for the lobby client, through libcurl. The call blocks; the lobby runs it on a worker
// thread of its own. Only http and https addresses are fetched (the lobby's addresses come partly
// from server lists, which are outside input), redirects are not followed, and a reply longer than
// the cap fails the request instead of growing without bound.
#ifndef ZZ_PLATFORM_HTTPGET_H
#define ZZ_PLATFORM_HTTPGET_H

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace plat {

struct HttpGetOptions {
    int connectTimeoutMs = 10050;
    // The longest time without a byte of the reply once connected.
    int readTimeoutMs = 10050;
    size_t maxBytes = 256 * 1024;
    std::string bindAddress;  // the local address to leave from (empty: any)
    // Set by another thread to end the transfer early (the transfer then fails).
    const std::atomic<bool>* abort = nullptr;
    // Header lines sent with the request ("Name: value").
    std::vector<std::string> headers;
};

// True with the reply's body when the server answered with a 2xx status; false on any failure,
// with a short reason in *error when it is given.
bool HttpGet(const std::string& url, const HttpGetOptions& options, std::string& body, std::string* error = nullptr);

// Whether the address names the http or https scheme (the only ones HttpGet fetches).
bool IsHttpAddress(const std::string& url);

// Percent-encodes a query value: everything but letters, digits and "-_.~" becomes %XX.
std::string UrlEncode(const std::string& value);

}  // namespace plat

#endif
