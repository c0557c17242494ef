// HTTP GET requests sent on a worker thread; each reply is delivered on the frame
// loop's thread at the start of a frame (a frame task). Nothing blocks the frame loop.
// A request may name a target object: when the target has been destroyed by the time
// the reply comes, the reply is dropped and its handler never runs. Only http and
// https; connect timeout 5 s, total 20 s, at most 3 redirects, bodies up to 8 MiB.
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
    std::string body;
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
    static HttpClient& instance();
    void send(HttpRequest request);
    /// Delivers finished replies (run by the frame loop; tests call it).
    void deliverReplies();
    /// Requests in flight or waiting for delivery.
    std::size_t pendingCount() const;
    /// Stops the worker, dropping what is in flight (safe at exit).
    void shutdown();
    /// Overrides the timeouts (tests).
    void setTimeouts(long connectMs, long totalMs);

    struct Impl;

private:
    HttpClient();
    ~HttpClient();
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
