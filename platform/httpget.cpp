#include "platform/httpget.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

struct Transfer {
    std::string* body = nullptr;
    size_t maxBytes = 0;
    bool tooLong = false;
    const std::atomic<bool>* abort = nullptr;
    int readTimeoutMs = 0;
    CURL* curl = nullptr;
    bool connected = false;
    Clock::time_point start;
    Clock::time_point lastData;
    bool readTimedOut = false;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body->size() + n > t->maxBytes) {
        t->tooLong = true;
        return 0;  // ends the transfer with a write error
    }
    t->body->append(data, n);
    t->lastData = Clock::now();
    return n;
}

size_t OnHeader(char*, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->lastData = Clock::now();
    return size * count;
}

// libcurl calls this about once a second and whenever data moves: it carries the abort request
// and the read time-out, which libcurl has no option for.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->abort && t->abort->load())
        return 1;
    // Until the connection is up the connect time-out rules; the read time-out counts from there.
    if (!t->connected) {
        curl_off_t us = 0;
        if (curl_easy_getinfo(t->curl, CURLINFO_CONNECT_TIME_T, &us) != CURLE_OK || us <= 0)
            return 0;
        t->connected = true;
        const auto up = t->start + std::chrono::microseconds(us);
        if (up > t->lastData)
            t->lastData = up;
    }
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t->lastData).count();
    if (quiet > t->readTimeoutMs) {
        t->readTimedOut = true;
        return 1;
    }
    return 0;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size())
            return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

bool IsHttpAddress(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

std::string UrlEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool HttpGet(const std::string& url, const HttpGetOptions& options, std::string& body, std::string* error) {
    body.clear();
    auto fail = [&](const std::string& why) {
        body.clear();
        if (error)
            *error = why;
        return false;
    };
    if (!IsHttpAddress(url))
        return fail("not an http or https address");
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl)
        return fail("no transfer handle");
    Transfer t;
    t.body = &body;
    t.maxBytes = options.maxBytes;
    t.abort = options.abort;
    t.readTimeoutMs = options.readTimeoutMs;
    t.curl = curl;
    t.start = t.lastData = Clock::now();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const std::string bind = "host!" + options.bindAddress;
    if (!options.bindAddress.empty())
        curl_easy_setopt(curl, CURLOPT_INTERFACE, bind.c_str());
    curl_slist* headers = nullptr;
    for (const std::string& h : options.headers)
        headers = curl_slist_append(headers, h.c_str());
    if (headers)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    if (rc == CURLE_OK)
        return true;
    if (t.tooLong)
        return fail("reply longer than " + std::to_string(options.maxBytes) + " bytes");
    if (t.readTimedOut)
        return fail("read time-out");
    return fail(curl_easy_strerror(rc));
}

}  // namespace plat
