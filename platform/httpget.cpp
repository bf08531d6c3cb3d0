#include "platform/httpget.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
#include <mutex>

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

// libcurl is loaded at the first request, not with the program: it and the libraries it needs
// (TLS, name lookup, compression) would add their loading and set-up to every start, and most
// starts never reach the lobby. The entries this file calls are looked up once.
struct CurlApi {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    std::string problem;  // why the library could not be used; empty when it can
};

template <typename F>
bool Entry(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

// The loaded library's entries, with curl_global_init called once; `problem` says why not.
const CurlApi& Curl() {
    static CurlApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        // The library's file name of this ABI, from the OpenSSL build or the GnuTLS build.
        void* library = nullptr;
        for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
            if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
        if (!library) {
            const char* why = dlerror();
            api.problem = std::string("libcurl could not be loaded: ") + (why ? why : "not found");
            return;
        }
        const bool all = Entry(library, "curl_global_init", api.globalInit) &&
                         Entry(library, "curl_easy_init", api.easyInit) &&
                         Entry(library, "curl_easy_setopt", api.easySetopt) &&
                         Entry(library, "curl_easy_getinfo", api.easyGetinfo) &&
                         Entry(library, "curl_easy_perform", api.easyPerform) &&
                         Entry(library, "curl_easy_cleanup", api.easyCleanup) &&
                         Entry(library, "curl_easy_strerror", api.easyStrerror) &&
                         Entry(library, "curl_slist_append", api.slistAppend) &&
                         Entry(library, "curl_slist_free_all", api.slistFreeAll);
        if (!all) {
            api.problem = "libcurl lacks an entry this program calls";
            return;
        }
        // Kept loaded until the program ends: its global state lives as long as the process.
        api.globalInit(CURL_GLOBAL_DEFAULT);
    });
    return api;
}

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
        if (Curl().easyGetinfo(t->curl, CURLINFO_CONNECT_TIME_T, &us) != CURLE_OK || us <= 0)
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
    const CurlApi& api = Curl();
    if (!api.problem.empty())
        return fail(api.problem);
    CURL* curl = api.easyInit();
    if (!curl)
        return fail("no transfer handle");
    Transfer t;
    t.body = &body;
    t.maxBytes = options.maxBytes;
    t.abort = options.abort;
    t.readTimeoutMs = options.readTimeoutMs;
    t.curl = curl;
    t.start = t.lastData = Clock::now();
    api.easySetopt(curl, CURLOPT_URL, url.c_str());
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(curl, CURLOPT_FAILONERROR, 1L);
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    api.easySetopt(curl, CURLOPT_WRITEDATA, &t);
    api.easySetopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    api.easySetopt(curl, CURLOPT_HEADERDATA, &t);
    api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.easySetopt(curl, CURLOPT_XFERINFODATA, &t);
    api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    const std::string bind = "host!" + options.bindAddress;
    if (!options.bindAddress.empty())
        api.easySetopt(curl, CURLOPT_INTERFACE, bind.c_str());
    curl_slist* headers = nullptr;
    for (const std::string& h : options.headers)
        headers = api.slistAppend(headers, h.c_str());
    if (headers)
        api.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode rc = api.easyPerform(curl);
    api.easyCleanup(curl);
    api.slistFreeAll(headers);
    if (rc == CURLE_OK)
        return true;
    if (t.tooLong)
        return fail("reply longer than " + std::to_string(options.maxBytes) + " bytes");
    if (t.readTimedOut)
        return fail("read time-out");
    return fail(api.easyStrerror(rc));
}

}  // namespace plat
