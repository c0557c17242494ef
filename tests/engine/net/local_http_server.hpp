// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for the HTTP client's
// tests: each connection gets one reply, chosen by the route function from the path,
// optionally after a delay, then the connection closes. Destroying the server ends
// every delay and connection at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        int delayMs = 0;             // wait this long before answering
        bool declareLength = true;   // false: no Content-Length, the body ends at close
    };
    using Route = std::function<Reply(const std::string& path)>;

    explicit LocalHttpServer(Route route);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool isListening() const { return m_port != 0; }
    int port() const { return m_port; }
    std::string url(const std::string& path) const;
    /// Requests read so far.
    int requestCount() const { return m_requests; }
    /// Replies sent whole so far.
    int answeredCount() const { return m_answered; }

    /// A port on 127.0.0.1 where nothing listens (connections are refused).
    static int closedPort();

private:
    void acceptLoop();
    void serve(int fd);
    bool waitOrStop(int delayMs);

    Route m_route;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};   // a byte here ends the accept loop
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::vector<std::thread> m_connections;
    std::vector<int> m_openFds;
    std::atomic<int> m_requests{0};
    std::atomic<int> m_answered{0};
};
