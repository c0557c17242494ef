// The HTTP client's worker thread: it runs every GET at once through one curl multi
// handle and hands back finished replies. It knows requests only by id and URL: the
// handlers and targets stay with HttpClient on the frame loop's thread. Destroying
// the worker aborts what is in flight and joins the thread at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/http_client.hpp"

namespace engine {

class HttpWorker {
public:
    struct Job {
        std::uint64_t id = 0;
        std::string url;
        long connectTimeoutMs = 0;
        long totalTimeoutMs = 0;
    };
    struct Finished {
        std::uint64_t id = 0;
        HttpResponse response;
    };

    /// Largest body accepted; a longer one fails the request.
    static constexpr std::size_t kMaxBodyBytes = 8 * 1024 * 1024;
    static constexpr long kMaxRedirects = 3;

    /// Starts the thread. Check isRunning(): without curl there is no worker.
    HttpWorker();
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    bool isRunning() const { return m_thread.joinable(); }
    /// Queues a GET; returns at once (any thread).
    void submit(Job job);
    /// Replies finished since the last call, in the order they finished (any thread).
    std::vector<Finished> takeFinished();

private:
    struct Transfer;

    void run();
    void startQueued();
    void collectDone();
    void finish(Transfer& transfer, int result);

    void* m_multi = nullptr;   // CURLM*, owned
    std::thread m_thread;
    std::mutex m_mutex;        // guards the three below
    std::vector<Job> m_queue;
    std::vector<Finished> m_finished;
    bool m_stopping = false;
    std::vector<Transfer*> m_transfers;   // worker thread only
};

}  // namespace engine
