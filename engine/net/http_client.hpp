// HTTP GET requests sent on a worker thread; each reply is delivered on the frame
// loop's thread at the start of a frame (a frame task). Nothing blocks the frame loop.
// A request may name a target object: when the target has been destroyed by the time
// the reply comes, the reply is dropped and its handler never runs. Only http and
// https; connect timeout 5 s, total 20 s, at most 3 redirects, bodies up to 8 MiB.
//
// Every failure (no connection, a timeout, a non-2xx status, a body too large, a URL
// that is not http or https) comes back as a reply like any other, on a later frame,
// after one log line. The worker never sees handlers or targets: they stay on the
// frame loop's thread, and a request does not keep its target alive. Call everything
// from the frame loop's thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/ref.hpp"

namespace engine {

struct HttpResponse {
    std::string url;
    bool succeeded = false;   // a 2xx answer whose body arrived whole
    long statusCode = 0;      // 0 when no answer came
    std::string body;         // kept for non-2xx answers too; empty on other failures
    std::string error;        // why it failed, for the log
};

struct HttpRequest {
    std::string url;
    /// Runs on the frame loop's thread; may be empty (fire and forget).
    std::function<void(const HttpResponse&)> handler;
    /// Optional: the reply is dropped when this object is gone.
    WeakRef<Object> target;
};

class HttpClient {
public:
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kTotalTimeoutMs = 20000;
    /// The frame task that delivers replies.
    static constexpr const char* kFrameTaskName = "http-replies";

    static HttpClient& instance();
    /// Queues the request and returns at once (the worker starts on the first send).
    void send(HttpRequest request);
    /// Delivers finished replies (run by the frame loop; tests call it). A handler may
    /// send more requests; their replies come on a later call.
    void deliverReplies();
    /// Requests in flight or waiting for delivery.
    std::size_t pendingCount() const;
    /// Stops the worker, dropping what is in flight (safe at exit). A later send starts again.
    void shutdown();
    /// Overrides the timeouts of the requests sent from now on (tests).
    void setTimeouts(long connectMs, long totalMs);

    struct Impl;

private:
    HttpClient();
    ~HttpClient();
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
