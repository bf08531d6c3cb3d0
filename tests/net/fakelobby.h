// Starts tests/support/fake_lobby.py on free loopback ports for one test and stops it at the end.
#ifndef ZZ_TESTS_NET_FAKELOBBY_H
#define ZZ_TESTS_NET_FAKELOBBY_H

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/httpget.h"

class FakeLobby {
public:
    FakeLobby() {
        int out[2];
        if (pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execl("/usr/bin/python3", "python3", ZZ_FAKE_LOBBY, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        if (f && std::fscanf(f, "PORTS %d %d", &httpPort, &relayPort) != 2)
            httpPort = relayPort = 0;
        if (f)
            std::fclose(f);
    }
    ~FakeLobby() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    FakeLobby(const FakeLobby&) = delete;
    FakeLobby& operator=(const FakeLobby&) = delete;

    bool Running() const { return httpPort > 0; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(httpPort); }
    std::string Lobby() const { return Base() + "/lobby"; }
    void Set(const std::string& key, const std::string& value) const {
        std::string body;
        plat::HttpGet(Base() + "/_set?" + key + "=" + plat::UrlEncode(value), plat::HttpGetOptions(), body);
    }
    // One record to every player at a relayed table (the fields as a query: kind=7&sub=6&...).
    void Send(const std::string& query) const {
        std::string body;
        plat::HttpGet(Base() + "/_send?" + query, plat::HttpGetOptions(), body);
    }
    // Every request the lobby got, one per line.
    std::string Log() const {
        std::string body;
        plat::HttpGet(Base() + "/_log", plat::HttpGetOptions(), body);
        return body;
    }

    int httpPort = 0;
    int relayPort = 0;

private:
    pid_t pid_ = -1;
};

#endif
