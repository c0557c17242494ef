/*
 * Accepts GET requests, hands them to a worker thread and runs their handlers later on the
 * caller's side. send files the handler and target in a waiting table under a fresh id and submits
 * only the id, URL and timeouts to the worker; deliverReplies, run as a frame task, collects what
 * came back and matches it to the table by id. Requests that cannot start go through the refused
 * list and the same delivery path, so a handler is never called from inside send.
 */
#include "engine/net/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <unordered_map>
#include <vector>

#include "engine/base/event_log.hpp"
#include "engine/base/frame_tasks.hpp"
#include "engine/base/log.hpp"
#include "engine/net/http_worker.hpp"

namespace engine {
namespace {
const char* const kTag = "http";

/// Whether url is an absolute http or https URL; otherwise why not.
bool isFetchable(const std::string& url, std::string& why) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        why = "cannot read the URL";
        return false;
    }
    bool fetchable = false;
    // The flag lets the parser accept schemes libcurl does not know, so that they get the clearer
    // message below and not a parse error.
    if (CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME); code != CURLUE_OK) {
        why = std::string("not a URL (") + curl_url_strerror(code) + ")";
    } else {
        char* scheme = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        std::string name = scheme ? scheme : "";
        curl_free(scheme);
        // Schemes are case-insensitive, so the name is lowered before the comparison.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        fetchable = name == "http" || name == "https";
        if (!fetchable) why = "only http and https are fetched, not " + name;
    }
    curl_url_cleanup(parsed);
    return fetchable;
}
}  // namespace

// Holds all state of the client. An entry stays in waiting from send until its reply is delivered
// or shutdown clears the table.
struct HttpClient::Impl {
    struct Waiting {
        std::string url;
        std::function<void(const HttpResponse&)> handler;
        WeakRef<Object> target;
    };

    std::unique_ptr<HttpWorker> worker;
    std::unordered_map<std::uint64_t, Waiting> waiting;
    // Failures known without a connection: delivered on the next frame like the rest.
    std::vector<HttpWorker::Finished> refused;
    // Keeps counting across shutdown, so a reply still held by a running deliverReplies cannot
    // match a request sent afterwards.
    std::uint64_t lastId = 0;
    long connectMs = kConnectTimeoutMs;
    long totalMs = kTotalTimeoutMs;
    bool curlReady = false;

    // Reuses a running worker or makes a new one. A worker that failed to start is discarded, so
    // the next send tries again.
    bool startWorker() {
        if (worker && worker->isRunning()) return true;
        worker = std::make_unique<HttpWorker>();
        if (worker->isRunning()) return true;
        worker.reset();
        return false;
    }

    void deliver(HttpWorker::Finished& finished) {
        auto found = waiting.find(finished.id);
        if (found == waiting.end()) return;   // dropped by shutdown()
        // The entry is moved out and erased before the handler runs, because the handler may call
        // send or shutdown, which change the table.
        Waiting request = std::move(found->second);
        waiting.erase(found);
        const HttpResponse& response = finished.response;
        // isBound separates a request that never named a target, which is still delivered, from
        // one whose target has been destroyed.
        if (request.target.isBound() && request.target.expired()) {
            log::debug(kTag, "dropped the reply of " + response.url + ": the object that asked is gone");
            return;
        }
        EventLog::instance().emit(
            kTag, "reply", {{"url", response.url}, {"ok", response.succeeded}, {"bytes", response.body.size()}});
        if (!response.succeeded) log::warn(kTag, "GET " + response.url + " failed: " + response.error);
        if (!request.handler) return;
        // An exception leaving here would end the loop in deliverReplies and lose the replies
        // after this one.
        try {
            request.handler(response);
        } catch (const std::exception& e) {
            log::error(kTag, "the reply handler of " + response.url + " threw: " + e.what());
        } catch (...) {
            log::error(kTag, "the reply handler of " + response.url + " threw");
        }
    }
};

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>()) {
    // Touch the task list now so that it is made first and outlives this client.
    FrameTasks::remove(kFrameTaskName);
    m_impl->curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!m_impl->curlReady) log::error(kTag, "cannot set up libcurl; every request will fail");
}

HttpClient::~HttpClient() {
    // The worker thread must be joined before libcurl's global state is torn down.
    shutdown();
    if (m_impl->curlReady) curl_global_cleanup();
}

void HttpClient::send(HttpRequest request) {
    EventLog::instance().emit(kTag, "GET", {{"url", request.url}});
    // Added on every send because shutdown removes the task.
    FrameTasks::add(kFrameTaskName, [] { HttpClient::instance().deliverReplies(); });
    const std::uint64_t id = ++m_impl->lastId;
    const std::string url = request.url;
    m_impl->waiting[id] = {url, std::move(request.handler), std::move(request.target)};

    std::string why;
    // The order matters: a bad URL is refused without starting a worker. When the URL is fine but
    // libcurl or the worker is not, why is still empty and gets the general text.
    if (!isFetchable(url, why) || !m_impl->curlReady || !m_impl->startWorker()) {
        if (why.empty()) why = "the HTTP client cannot run";
        HttpWorker::Finished refused;
        refused.id = id;
        refused.response.url = url;
        refused.response.error = why;
        m_impl->refused.push_back(std::move(refused));
        return;
    }
    m_impl->worker->submit({id, url, m_impl->connectMs, m_impl->totalMs});
}

void HttpClient::deliverReplies() {
    std::vector<HttpWorker::Finished> finished;
    // Swapping empties the shared list, so a request refused while a handler runs lands there for
    // the next call and not in the vector being walked.
    finished.swap(m_impl->refused);
    if (m_impl->worker) {
        std::vector<HttpWorker::Finished> fetched = m_impl->worker->takeFinished();
        std::move(fetched.begin(), fetched.end(), std::back_inserter(finished));
    }
    // A handler may send, deliver or shut down: each reply is looked up as it comes.
    for (HttpWorker::Finished& reply : finished) m_impl->deliver(reply);
}

std::size_t HttpClient::pendingCount() const { return m_impl->waiting.size(); }

void HttpClient::shutdown() {
    // Destroying the worker joins its thread, so no further replies can arrive while the tables
    // are cleared.
    m_impl->worker.reset();
    m_impl->waiting.clear();
    m_impl->refused.clear();
    FrameTasks::remove(kFrameTaskName);
}

void HttpClient::setTimeouts(long connectMs, long totalMs) {
    // Zero would not mean "at once": libcurl takes it as its default connect timeout, and as no
    // limit for the total. Hence the minimum of 1 ms.
    m_impl->connectMs = std::max(1L, connectMs);
    m_impl->totalMs = std::max(1L, totalMs);
}

}  // namespace engine
