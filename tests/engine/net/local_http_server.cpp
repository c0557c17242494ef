/*
 * Serves HTTP on the loopback address with one thread that accepts and one thread for each
 * connection. The constructor opens the listener and starts the acceptor, which hands every
 * accepted socket to serve(): read the request head, ask the route, wait out the delay, send.
 * m_mutex guards the stop flag and the list of open sockets. The destructor sets the flag first,
 * then wakes delays, sockets and the accept loop, and closes the listener only after all threads
 * have been joined.
 */
#include "local_http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>

namespace {
int listenOnLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The zeroed sin_port lets the kernel pick a free port, so getsockname() must follow bind() to
    // learn which.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 64) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
    }
}

bool sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; SIGPIPE would end the whole test
        // process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

LocalHttpServer::LocalHttpServer(Route route) : m_route(std::move(route)) {
    m_listener = listenOnLoopback(m_port);
    // On failure no thread starts and port 0 makes isListening() false.
    if (m_listener < 0 || pipe2(m_wake, O_CLOEXEC) != 0) {
        m_port = 0;
        return;
    }
    m_acceptor = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Unblocks a reply stuck in send() to a client that stopped reading.
        for (int fd : m_openFds) shutdown(fd, SHUT_RDWR);
    }
    m_stopped.notify_all();
    if (m_wake[1] >= 0 && write(m_wake[1], "x", 1) < 0) {}
    if (m_acceptor.joinable()) m_acceptor.join();
    // The acceptor has ended, so nothing is appended here any more. Holding m_mutex would
    // deadlock, because serve() takes it before returning.
    for (std::thread& connection : m_connections) connection.join();
    for (int fd : {m_listener, m_wake[0], m_wake[1]})
        if (fd >= 0) close(fd);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int LocalHttpServer::closedPort() {
    int port = 0;
    const int fd = listenOnLoopback(port);
    if (fd >= 0) close(fd);   // the port was free a moment ago and nothing listens now
    return port;
}

void LocalHttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // One lock covers the stop check and the registration, so a new socket is either closed
        // here or already listed for the destructor to shut down.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            close(fd);
            return;
        }
        m_openFds.push_back(fd);
        m_connections.emplace_back([this, fd] { serve(fd); });
    }
}

bool LocalHttpServer::waitOrStop(int delayMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // wait_for() returns the predicate, so true from this method means the whole delay passed
    // without a stop.
    return !m_stopped.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return m_stopping; });
}

void LocalHttpServer::serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::string method, path;
    std::istringstream(request) >> method >> path;
    if (!path.empty()) {
        ++m_requests;
        const Reply reply = m_route(path);
        if (waitOrStop(reply.delayMs)) {
            std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
            if (reply.declareLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
            head += "Connection: close\r\n\r\n";
            if (sendAll(fd, head) && sendAll(fd, reply.body)) ++m_answered;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Unlisting and closing under one lock keeps the destructor from shutting down a descriptor
    // number the system has already reused.
    m_openFds.erase(std::remove(m_openFds.begin(), m_openFds.end(), fd), m_openFds.end());
    close(fd);
}
