// The program's start loads no HTTP library: libcurl (with the TLS and name-lookup libraries it
// pulls in) is loaded by the first request, which it then serves as a linked library would.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/httpget.h"
#include "tests/net/fakelobby.h"

namespace {

// Whether either build of libcurl is in the process already (nothing is loaded by asking).
bool CurlLoaded() {
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
        if (void* library = dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {
            dlclose(library);
            return true;
        }
    return false;
}

TEST(StartLibraries, TheHttpLibraryIsLoadedByTheFirstRequestAndServesIt) {
    EXPECT_FALSE(CurlLoaded());
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    // An address of another scheme is refused before anything is loaded.
    std::string body, error;
    EXPECT_FALSE(plat::HttpGet("ftp://127.0.0.1/", plat::HttpGetOptions(), body, &error));
    EXPECT_FALSE(CurlLoaded());
    EXPECT_TRUE(plat::HttpGet(fake.Base() + "/_set?ip=10.1.2.3", plat::HttpGetOptions(), body, &error)) << error;
    EXPECT_EQ(body, "ok");
    EXPECT_TRUE(CurlLoaded());
    // A refused connection comes back as the library's own reason.
    plat::HttpGetOptions quick;
    quick.connectTimeoutMs = 2000;
    EXPECT_FALSE(plat::HttpGet("http://127.0.0.1:1/", quick, body, &error));
    EXPECT_NE(error.find("onnect"), std::string::npos) << error;
}

}  // namespace
