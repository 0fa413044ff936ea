/*
 * Serves each connection on a pool thread under limits on count, head size and time. A connection
 * is first counted against its client's address, then its head is peeked at until complete, and
 * only then does the library parse and answer it through a stream tied to a deadline. The count
 * per address is shared by the pool's threads under a mutex, and each successful admit must be
 * matched by one leave.
 */
#include "host/common/GuardedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as "wait for ever". Fractions are cut off,
// so 0.4 ms left gives 0 and poll merely looks.
int millisUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on the socket until the deadline; true when ready.
bool waitFor(socket_t sock, short events, Clock::time_point deadline) {
    // The time left is worked out anew on each round, so a signal that interrupts poll does not
    // extend the wait.
    for (;;) {
        pollfd p{sock, events, 0};
        const int n = ::poll(&p, 1, millisUntil(deadline));
        if (n < 0 && errno == EINTR) continue;
        // A hang-up or error also counts as ready: the recv or send that follows then reports it
        // at once.
        return n > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

// The address without its port, so that all connections of one client share one count. When it
// cannot be read the result is empty, and such connections are counted together under the empty
// key.
std::string peerAddress(socket_t sock) {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &length) != 0) return "";
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&addr)->sin_addr, text, sizeof text);
    } else if (addr.ss_family == AF_INET6) {
        ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&addr)->sin6_addr, text, sizeof text);
    }
    return text;
}

// True once the whole request head is waiting in the socket, looked at
// without taking it (the library then reads it at once); false when the
// client is too slow, sends too much, or goes away.
bool headArrives(socket_t sock, Clock::time_point deadline) {
    char buffer[GuardedHttpServer::kMaxHeadBytes];
    for (;;) {
        if (!waitFor(sock, POLLIN, deadline)) return false;
        // The bytes stay queued, so each peek starts again from the first one, and a blank line
        // split between two packets is still found.
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, MSG_PEEK);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the client closed its side before the head was complete.
        if (n <= 0) return false;
        if (memmem(buffer, static_cast<size_t>(n), "\r\n\r\n", 4)) return true;
        // Tested after the search, so a head of exactly 8192 bytes, blank line included, still
        // passes; a full buffer without the blank line is refused.
        if (static_cast<size_t>(n) == sizeof buffer) return false;
        // More is to come: wait for it rather than spin on what is there.
        const int pause = std::min(millisUntil(deadline), 20);
        if (pause <= 0) return false;
        ::usleep(static_cast<useconds_t>(pause) * 1000);
    }
}

// The socket as the library's Stream, every read and write bounded by the
// connection's deadline.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, Clock::time_point deadline) : sock_(sock), deadline_(deadline) {}

    bool is_readable() const override { return waitFor(sock_, POLLIN, deadline_); }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, deadline_); }

    // Gives -1 when nothing arrives by the deadline and 0 when the client has closed its side.
    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) return -1;
        ssize_t n;
        do n = ::recv(sock_, ptr, size, 0);
        while (n < 0 && errno == EINTR);
        return n;
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        // The count sent may be less than `size`. Without MSG_NOSIGNAL, writing to a connection
        // the client has closed would raise SIGPIPE, which by default ends the whole process.
        do n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(false, ip, port); }
    socket_t socket() const override { return sock_; }

private:
    void address(bool remote, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        auto* a = reinterpret_cast<sockaddr*>(&addr);
        // On failure `ip` and `port` keep what the caller put in them.
        if ((remote ? ::getpeername(sock_, a, &length) : ::getsockname(sock_, a, &length)) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            auto* in = reinterpret_cast<sockaddr_in*>(&addr);
            ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            port = ntohs(in->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            auto* in = reinterpret_cast<sockaddr_in6*>(&addr);
            ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
            port = ntohs(in->sin6_port);
        }
        ip = text;
    }

    socket_t sock_;
    Clock::time_point deadline_;
};

}  // namespace

GuardedHttpServer::GuardedHttpServer() {
    // The library calls this when it starts listening and owns the pool it gets back.
    new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    set_keep_alive_max_count(1);
}

bool GuardedHttpServer::admit(const std::string& client) {
    std::lock_guard<std::mutex> lock(clientsMutex_);
    // A new address starts at 0 here. With the limit at 32, the 32nd connection is taken and the
    // 33rd refused without changing the count.
    int& open = connections_[client];
    if (open >= kMaxConnectionsPerClient) return false;
    ++open;
    return true;
}

void GuardedHttpServer::leave(const std::string& client) {
    std::lock_guard<std::mutex> lock(clientsMutex_);
    auto it = connections_.find(client);
    // The entry goes with its last connection, so the map holds only addresses that are connected
    // now and does not grow with each one ever seen.
    if (it != connections_.end() && --it->second <= 0) connections_.erase(it);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    const std::string client = peerAddress(sock);
    bool ok = false;
    if (admit(client)) {
        // Both deadlines count from this moment, so a head that takes 2 of its 3 seconds leaves 28
        // of the 30 for the rest.
        const auto accepted = Clock::now();
        if (headArrives(sock, accepted + std::chrono::seconds(kHeadSeconds))) {
            DeadlineStream stream(sock, accepted + std::chrono::seconds(kResponseSeconds));
            bool closed = false;
            // The `true` tells the library to close after this request, and process_request is
            // called just once per connection.
            ok = process_request(stream, true, closed, nullptr);
        }
        // Only for admitted connections: a refused one was never counted, and leaving here would
        // free a place another connection still holds.
        leave(client);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

}  // namespace desktop
