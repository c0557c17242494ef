/*
 * Runs many HTTP transfers on one background thread with a curl multi handle. submit puts jobs in
 * a queue under the mutex and wakes the thread, which turns each job into a Transfer, drives them
 * all together and moves every result to the finished list for takeFinished to collect. Only the
 * queue, the finished list and the stop flag are shared; the transfers belong to the thread alone.
 * finish takes the mutex itself, so it must be called without holding it.
 */
#include "engine/net/http_worker.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

namespace engine {

// One request in progress, made by startQueued and deleted by the thread once it is done or
// aborted. curl holds raw pointers to it and to its error buffer, so it must stay at one address
// while the easy handle lives.
struct HttpWorker::Transfer {
    Job job;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle must already be out of the multi handle when this runs, so every delete of an
        // added transfer follows a curl_multi_remove_handle.
        if (easy) curl_easy_cleanup(easy);
    }

    /// curl's write callback: keeps the body up to the cap, aborts past it.
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // A body of exactly 8388608 bytes passes; the chunk that would take it one byte further is
        // refused whole.
        if (transfer->body.size() + bytes > kMaxBodyBytes) {
            transfer->tooLarge = true;
            return 0;   // anything but `bytes` aborts the transfer
        }
        transfer->body.append(data, bytes);
        return bytes;
    }
};

namespace {
CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }
}  // namespace

HttpWorker::HttpWorker() {
    m_multi = curl_multi_init();
    if (!m_multi) return;
    // Started in the body and not in an initializer, because the mutex and the stop flag are
    // declared after m_thread and must exist before run() uses them.
    m_thread = std::thread([this] { run(); });
}

// The order is fixed: set the flag, wake the thread, join it, and only then free the multi handle
// that it was using.
HttpWorker::~HttpWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    if (m_multi) curl_multi_wakeup(multiOf(m_multi));
    if (m_thread.joinable()) m_thread.join();
    if (m_multi) curl_multi_cleanup(multiOf(m_multi));
}

void HttpWorker::submit(Job job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    // A wakeup sent while the thread is not polling makes its next poll return at once, so a job
    // queued just before the poll does not wait out the second.
    if (m_multi) curl_multi_wakeup(multiOf(m_multi));
}

std::vector<HttpWorker::Finished> HttpWorker::takeFinished() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Finished> finished;
    // The swap keeps the lock short and ensures that a reply is handed out only once.
    finished.swap(m_finished);
    return finished;
}

// Each pass checks for a stop, adds new jobs, moves data and collects results, then sleeps. New
// jobs are added before the perform call so that they start in the same pass.
void HttpWorker::run() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) break;
        }
        startQueued();
        int running = 0;
        curl_multi_perform(multiOf(m_multi), &running);
        collectDone();
        // Sleeps until a transfer can move, a timeout is due, or submit()/stop wakes it.
        curl_multi_poll(multiOf(m_multi), nullptr, 0, 1000, nullptr);
    }
    // Aborted, not finished: nobody is left to deliver these to.
    for (Transfer* transfer : m_transfers) {
        curl_multi_remove_handle(multiOf(m_multi), transfer->easy);
        delete transfer;
    }
    m_transfers.clear();
}

void HttpWorker::startQueued() {
    std::vector<Job> jobs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The queue is taken in one step so that the curl setup below runs unlocked; submit is not
        // held up, and finish can lock the mutex.
        jobs.swap(m_queue);
    }
    for (Job& job : jobs) {
        auto* transfer = new Transfer;
        transfer->job = std::move(job);
        transfer->easy = curl_easy_init();
        if (!transfer->easy) {
            // finish prefers this text to curl's general message for the code.
            std::snprintf(transfer->error, sizeof transfer->error, "cannot make a request");
            finish(*transfer, CURLE_FAILED_INIT);
            delete transfer;
            continue;
        }
        CURL* easy = transfer->easy;
        curl_easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
        // Lets collectDone get from a finished easy handle back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        // Keeps curl from using signals for timeouts, which is unsuitable outside a
        // single-threaded program.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect cannot lead to another kind of protocol either.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // A fourth redirect fails the request.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer->job.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer->job.totalTimeoutMs);
        // Stops early when the server announces a length that is too large; onBody catches bodies
        // whose length was not announced.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBodyBytes));
        // Loopback hosts are reached directly even when the environment names a proxy.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mewlchime");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer);
        if (curl_multi_add_handle(multiOf(m_multi), easy) != CURLM_OK) {
            std::snprintf(transfer->error, sizeof transfer->error, "cannot start the request");
            finish(*transfer, CURLE_FAILED_INIT);
            delete transfer;
            continue;
        }
        m_transfers.push_back(transfer);
    }
}

void HttpWorker::collectDone() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(m_multi), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Copied now because the message is no longer valid once its handle is removed from the
        // multi handle.
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(multiOf(m_multi), message->easy_handle);
        finish(*transfer, result);
        // Transfers finish in any order, so the pointer has to be searched for. It is in the list
        // because only transfers that were added successfully can complete.
        m_transfers.erase(std::find(m_transfers.begin(), m_transfers.end(), transfer));
        delete transfer;
    }
}

// Turns a transfer into a reply. It runs before the Transfer is deleted, since the status code is
// read from the easy handle and the body is moved out of it.
void HttpWorker::finish(Transfer& transfer, int result) {
    Finished done;
    done.id = transfer.job.id;
    HttpResponse& response = done.response;
    response.url = transfer.job.url;
    if (transfer.easy) curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
    // Tested before the general error, because an abort by onBody reaches this point as a mere
    // write error.
    const bool tooLarge = transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED;
    if (tooLarge) {
        response.error = "the body is larger than 8 MiB";
    } else if (result != CURLE_OK) {
        response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(CURLcode(result));
    } else if (response.statusCode < 200 || response.statusCode > 299) {
        response.error = "HTTP " + std::to_string(response.statusCode);
        response.body = std::move(transfer.body);
    } else {
        response.succeeded = true;
        response.body = std::move(transfer.body);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished.push_back(std::move(done));
}

}  // namespace engine
