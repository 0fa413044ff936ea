#pragma once
// GuardedHttpServer: the cpp-httplib server with the guards a service that
// any local program can reach needs, so slow or greedy clients cannot make
// it unreachable for the launcher:
//
//   - a request's head (request line and headers) must arrive whole within
//     kHeadSeconds of the connection, however it trickles in (a read timeout
//     alone lets a byte a second hold a thread for ever); a head larger than
//     kMaxHeadBytes is refused;
//   - one request a connection (no keep-alive), answered within
//     kResponseSeconds in all, each write within a few seconds;
//   - at most kMaxConnectionsPerClient connections of one address at a time,
//     on kThreads threads; connections beyond are closed at once.
//
// Routes, binding and listening are the library's own.

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>

namespace desktop {

class GuardedHttpServer : public httplib::Server {
public:
    static constexpr int kThreads = 8;
    static constexpr int kHeadSeconds = 3;
    static constexpr int kResponseSeconds = 30;
    static constexpr size_t kMaxHeadBytes = 8192;
    static constexpr int kMaxConnectionsPerClient = 32;

    GuardedHttpServer();

private:
    bool process_and_close_socket(socket_t sock) override;
    bool admit(const std::string& client);
    void leave(const std::string& client);

    std::mutex clientsMutex_;
    std::map<std::string, int> connections_;  // by client address
};

}  // namespace desktop
