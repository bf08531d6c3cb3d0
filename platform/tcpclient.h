// A blocking TCP client for worker threads (the lobby's relay exchange): every call waits at most
// its time limit and can be ended early from another thread through the abort flag. It has its own
// Asio context, so it never touches the frame loop's sockets.
#ifndef ZZ_PLATFORM_TCPCLIENT_H
#define ZZ_PLATFORM_TCPCLIENT_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class BlockingTcpClient {
public:
    explicit BlockingTcpClient(const std::atomic<bool>* abort = nullptr);
    ~BlockingTcpClient();
    BlockingTcpClient(const BlockingTcpClient&) = delete;
    BlockingTcpClient& operator=(const BlockingTcpClient&) = delete;

    // Resolves the host and connects, the local end bound to bindAddress when it is not empty.
    bool Connect(const std::string& host, uint16_t port, const std::string& bindAddress, int timeoutMs);
    // Sends all bytes; false when they could not all go within the limit or the connection failed.
    bool Send(const void* data, size_t size, int timeoutMs);
    // Waits up to the limit for bytes and takes at most max of them: the count taken, 0 when none
    // came in time, -1 when the connection closed or failed.
    int Receive(void* out, size_t max, int timeoutMs);
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat

#endif
