/*
 * Runs the shared HTTP client against a small local server and checks its replies, limits,
 * threading, events and shutdown. route() decides what the server answers for a path; send()
 * queues a request, and its handler runs later from a frame task, so the tests turn frames by hand
 * with runFramesUntilIdle(). The client outlives each test, which is why TearDown shuts it down
 * and restores its timeouts. The last test starts this same program again as a child, which the
 * initialiser of g_isExitChild catches before main.
 */
#include "engine/net/http_client.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/event_log.hpp"
#include "engine/base/frame_tasks.hpp"
#include "engine/base/log.hpp"
#include "local_http_server.hpp"

extern char** environ;

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testing::HasSubstr;
using Clock = std::chrono::steady_clock;

namespace {

// 8,388,608 bytes, the largest body the tests expect the client to accept: /exact sends this many
// and /big one more.
constexpr std::size_t kCap = 8 * 1024 * 1024;
// Long against the 300 ms timeout and the shutdown bound of half this value, so neither can be met
// by simply waiting for the reply.
constexpr int kSlowMs = 4000;

// A program that sends a slow request and leaves at once: the exit must neither hang
// nor crash. This test program turns into it before main when it finds the variable.
const char* const kExitChildEnv = "MEWLCHIME_HTTP_EXIT_CHILD";
// Set during static initialisation, so in the child the lambda leaves the process before any test
// starts. Without the variable it just yields false.
[[maybe_unused]] const bool g_isExitChild = [] {
    if (const char* url = std::getenv(kExitChildEnv)) {
        HttpClient::instance().send({url, [](const HttpResponse&) {}, {}});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));   // the request is on the wire
        // std::exit runs the destructors of static objects while the request is still unanswered,
        // which is the situation under test; _exit would skip them.
        std::exit(0);
    }
    return false;
}();

LocalHttpServer::Reply route(const std::string& path) {
    LocalHttpServer::Reply reply;
    if (path == "/hello") {
        reply.body = "hello";
    } else if (path == "/missing") {
        reply.status = 404;
        reply.body = "not here";
    } else if (path == "/slow") {
        reply.delayMs = kSlowMs;
        reply.body = "late";
    } else if (path == "/exact") {
        reply.body.assign(kCap, 'e');
    } else if (path == "/big") {
        reply.body.assign(kCap + 1, 'b');
    } else if (path == "/big-unannounced") {
        reply.body.assign(kCap + 1, 'b');
        // With no length announced the client cannot refuse the body from the headers and has to
        // count the bytes as they arrive.
        reply.declareLength = false;
    } else if (path.rfind("/hop/", 0) == 0) {
        // Skips the five characters of "/hop/". /hop/3 leads to 2, 1 and 0, so the number is the
        // count of redirects before the page that lands.
        const int left = std::atoi(path.c_str() + 5);
        if (left == 0) {
            reply.body = "landed";
        } else {
            reply.status = 302;
            reply.headers.push_back({"Location", "/hop/" + std::to_string(left - 1)});
        }
    } else if (path == "/to-file") {
        reply.status = 302;
        reply.headers.push_back({"Location", "file:///etc/passwd"});
    } else {
        reply.status = 404;
    }
    return reply;
}

class HttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isListening());
        // Keeps the http events alone, so that a test can compare the list whole without events of
        // other kinds in it.
        engine::EventLog::instance().setListener([this](const nlohmann::json& e) {
            if (e["kind"] == "http") m_events.push_back(e);
        });
    }
    void TearDown() override {
        // The listener holds this fixture and must go before the fixture does. The shutdown then
        // drops requests whose handlers may refer to a test's locals, while m_server is still
        // alive.
        engine::EventLog::instance().setListener(nullptr);
        client().shutdown();
        client().setTimeouts(HttpClient::kConnectTimeoutMs, HttpClient::kTotalTimeoutMs);
    }

    static HttpClient& client() { return HttpClient::instance(); }

    /// Runs frames (the frame tasks) until nothing is pending, for at most `limit`.
    static bool runFramesUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        const auto deadline = Clock::now() + limit;
        while (client().pendingCount() > 0 && Clock::now() < deadline) {
            // Replies are handed over by a frame task; without this call pendingCount() would stay
            // up until the deadline. The short sleep leaves the worker time to run.
            engine::FrameTasks::runAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return client().pendingCount() == 0;
    }

    /// Sends every URL at once and answers their replies by URL.
    std::map<std::string, HttpResponse> fetchAll(const std::vector<std::string>& urls) {
        // Keyed by the URL that was asked for, even after redirects, so the URLs in one call must
        // differ or a reply would overwrite another.
        std::map<std::string, HttpResponse> replies;
        for (const std::string& url : urls)
            client().send({url, [&replies](const HttpResponse& r) { replies[r.url] = r; }, {}});
        EXPECT_TRUE(runFramesUntilIdle());
        return replies;
    }

    LocalHttpServer m_server{route};
    std::vector<nlohmann::json> m_events;
};

TEST_F(HttpClientTest, EachOutcomeOfAGet) {
    struct Case {
        const char* name;
        std::string url;
        bool succeeded;
        long status;
        std::optional<std::string> body;   // checked when given
        std::size_t bodySize;
        const char* error;                 // a part of the reason, when it failed
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/hello";
    // A body over the cap keeps status 200, because the headers had come before it was refused,
    // but its bytes are dropped. Status 0 means that no HTTP reply was received at all.
    const Case cases[] = {
        {"success", m_server.url("/hello"), true, 200, "hello", 5, ""},
        {"not found keeps its body", m_server.url("/missing"), false, 404, "not here", 8, "404"},
        {"a body of exactly 8 MiB", m_server.url("/exact"), true, 200, std::nullopt, kCap, ""},
        {"a body one byte over, announced", m_server.url("/big"), false, 200, "", 0, "8 MiB"},
        {"a body one byte over, unannounced", m_server.url("/big-unannounced"), false, 200, "", 0, "8 MiB"},
        {"three redirects", m_server.url("/hop/3"), true, 200, "landed", 6, ""},
        {"four redirects", m_server.url("/hop/4"), false, 302, std::nullopt, 0, "redirect"},
        {"a redirect to a file", m_server.url("/to-file"), false, 302, std::nullopt, 0, ""},
        {"a refused connection", closed, false, 0, "", 0, ""},
        {"ftp", "ftp://127.0.0.1/file", false, 0, "", 0, "only http and https"},
        {"file", "file:///etc/passwd", false, 0, "", 0, "only http and https"},
        {"not a URL", "no scheme at all", false, 0, "", 0, "not a URL"},
    };
    std::vector<std::string> urls;
    for (const Case& c : cases) urls.push_back(c.url);
    // The five plain pages cost one request each, /hop/3 four (3, 2, 1, 0), /hop/4 also four (4,
    // 3, 2, 1, then it stops) and the redirect to a file one: 14 in all. The refused connection
    // and the rejected URLs add none.
    const int requestsBefore = m_server.requestCount();
    const auto replies = fetchAll(urls);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(replies.count(c.url), 1u);
        const HttpResponse& r = replies.at(c.url);
        EXPECT_EQ(r.succeeded, c.succeeded);
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_EQ(r.body.size(), c.bodySize);
        if (c.body) {
            EXPECT_TRUE(r.body == *c.body);
        }
        // An empty string is found in any text, so rows with "" leave the wording open. The next
        // check still demands a reason exactly when the request failed.
        EXPECT_THAT(r.error, HasSubstr(c.error));
        EXPECT_EQ(r.error.empty(), c.succeeded);
        EXPECT_THAT(r.body, testing::Not(HasSubstr("root:")));
    }
    // Only what may be fetched reaches the server; each hop is a request, a fourth is not made.
    EXPECT_EQ(m_server.requestCount() - requestsBefore, 1 + 1 + 1 + 1 + 1 + 4 + 4 + 1);
}

TEST_F(HttpClientTest, AReplySlowerThanTheTimeoutFails) {
    // The connect limit comes first, then the total. The total of 300 ms runs out long before the
    // 4000 ms delay, so no status has arrived.
    client().setTimeouts(1000, 300);
    const auto replies = fetchAll({m_server.url("/slow")});
    const HttpResponse& r = replies.at(m_server.url("/slow"));
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_THAT(r.error, HasSubstr("timed out"));
}

// The frame loop runs handlers; the worker never does, and a request that fails at once
// is still answered on a later frame, not inside send().
TEST_F(HttpClientTest, RepliesRunOnlyInAFrameOnTheFrameLoopsThread) {
    std::vector<std::thread::id> ranOn;
    auto note = [&ranOn](const HttpResponse&) { ranOn.push_back(std::this_thread::get_id()); };
    client().send({m_server.url("/hello"), note, {}});
    client().send({"gopher://127.0.0.1/", note, {}});
    EXPECT_TRUE(ranOn.empty());

    // Waits for the server to answer without turning a frame, then a little longer so the worker
    // can take the reply in. A handler run by the worker would show up in ranOn by then.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (m_server.answeredCount() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(ranOn.empty()) << "a reply ran outside a frame";
    // Both outcomes may be known by now, but a request counts as pending until its reply is
    // delivered.
    EXPECT_EQ(client().pendingCount(), 2u);

    ASSERT_TRUE(runFramesUntilIdle());
    EXPECT_THAT(ranOn, testing::ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));
}

TEST_F(HttpClientTest, AReplyWhoseTargetHasGoneIsDropped) {
    // Made with new and not by a factory, so the test holds the single reference and release()
    // destroys the object at once, with no pool to drain.
    auto* gone = new engine::Object();
    auto* staying = new engine::Object();
    bool goneRan = false, stayingRan = false;
    client().send({m_server.url("/hello"), [&](const HttpResponse&) { goneRan = true; }, gone});
    client().send({m_server.url("/hello"), [&](const HttpResponse&) { stayingRan = true; }, staying});
    EXPECT_EQ(gone->referenceCount(), 1) << "a request must not keep its target alive";
    gone->release();

    ASSERT_TRUE(runFramesUntilIdle());
    EXPECT_FALSE(goneRan);
    EXPECT_TRUE(stayingRan);
    const auto replies = std::count_if(m_events.begin(), m_events.end(), [](auto& e) { return e["call"] == "reply"; });
    EXPECT_EQ(replies, 1) << "a dropped reply is no event";
    staying->release();
}

TEST_F(HttpClientTest, SendingAndDeliveringAreEvents) {
    const std::string hello = m_server.url("/hello"), missing = m_server.url("/missing");
    client().send({hello, {}, {}});   // fire and forget: still a reply event
    // The first request is finished before the second is sent; two in flight together could be
    // answered in either order and the list below is ordered.
    ASSERT_TRUE(runFramesUntilIdle());
    client().send({missing, [](const HttpResponse&) {}, {}});
    ASSERT_TRUE(runFramesUntilIdle());

    // bytes is the length of the body: 5 for "hello" and 8 for "not here", which is reported
    // although the 404 counts as a failure. The frame stays 0 because running the frame tasks
    // alone does not advance it.
    const std::vector<nlohmann::json> expected = {
        {{"frame", 0}, {"kind", "http"}, {"call", "GET"}, {"url", hello}},
        {{"frame", 0}, {"kind", "http"}, {"call", "reply"}, {"url", hello}, {"ok", true}, {"bytes", 5}},
        {{"frame", 0}, {"kind", "http"}, {"call", "GET"}, {"url", missing}},
        {{"frame", 0}, {"kind", "http"}, {"call", "reply"}, {"url", missing}, {"ok", false}, {"bytes", 8}},
    };
    EXPECT_EQ(m_events, expected);
}

// The house ad asks for its picture from the reply to its first request.
TEST_F(HttpClientTest, AHandlerMaySendTheNextRequest) {
    std::string picture;
    // The inner send() runs during delivery. The new request must be counted before the loop looks
    // at pendingCount() again, or the wait would end before the second reply. picture is a local
    // of the test, so the inner handler does not depend on the outer one still existing.
    client().send({m_server.url("/hello"), [&](const HttpResponse& first) {
                       EXPECT_TRUE(first.succeeded);
                       client().send({m_server.url("/hop/1"), [&](const HttpResponse& r) { picture = r.body; }, {}});
                   },
                   {}});
    ASSERT_TRUE(runFramesUntilIdle());
    EXPECT_EQ(picture, "landed");
}

TEST_F(HttpClientTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    std::vector<std::string> errors;
    engine::log::Capture capture([&](engine::log::Level level, std::string_view, std::string_view message) {
        if (level == engine::log::Level::Error) errors.emplace_back(message);
    });
    bool secondRan = false;
    // Uncaught, the exception would leave through runAll() into the test and could take the other
    // reply with it. The two may arrive in either order, so the test does not rely on which runs
    // first.
    client().send({m_server.url("/hello"), [](const HttpResponse&) { throw std::runtime_error("bad reply"); }, {}});
    client().send({m_server.url("/hello"), [&](const HttpResponse&) { secondRan = true; }, {}});
    ASSERT_TRUE(runFramesUntilIdle());
    EXPECT_TRUE(secondRan);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("bad reply"));
}

TEST_F(HttpClientTest, ShutdownDropsWhatIsInFlightAtOnceAndTheClientStartsAgain) {
    bool ran = false;
    for (int i = 0; i < 3; ++i) client().send({m_server.url("/slow"), [&](const HttpResponse&) { ran = true; }, {}});
    // Waits until the server has all three requests, so that shutdown() meets requests truly under
    // way and not ones still queued.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (m_server.requestCount() < 3 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const auto before = Clock::now();
    client().shutdown();
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(kSlowMs / 2)) << "shutdown waited for the replies";
    EXPECT_EQ(client().pendingCount(), 0u);
    // Tries both ways a late reply could still come out: the frame task and a direct delivery.
    engine::FrameTasks::runAll();
    client().deliverReplies();
    EXPECT_FALSE(ran);

    // There is no call to restart the client; sending is enough after a shutdown.
    const auto replies = fetchAll({m_server.url("/hello")});
    EXPECT_TRUE(replies.at(m_server.url("/hello")).succeeded);
}

TEST_F(HttpClientTest, AProgramLeavingWithARequestInFlightExitsCleanlyAndAtOnce) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kExitChildEnv) + "=" + m_server.url("/slow"));
    std::vector<char*> envp;
    // Pointers are taken only once env is complete, since a further push_back could move the
    // strings and leave them dangling. execve also needs the null entry at the end.
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    // On Linux this names the running executable, and after the fork it is the same program in the
    // child.
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};

    const auto started = Clock::now();
    const pid_t child = fork();
    // A fork of a process with several threads copies just the calling one, and locks held by
    // others stay locked. So the child does nothing but execve and _exit, and its arguments are
    // built beforehand. 127 tells a failed start from a clean exit.
    if (child == 0) {
        execve(self, argv, envp.data());
        _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // WNOHANG returns 0 while the child runs, so a hang ends in a failure after 20 seconds instead
    // of blocking the whole run.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() - started > std::chrono::seconds(20)) {
            kill(child, SIGKILL);
            // Collects the killed child so that it does not stay behind as a zombie.
            waitpid(child, &status, 0);
            FAIL() << "the program did not exit";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The reply is due after 4000 ms and the child leaves after about 200, so a count of 0 shows
    // that it did not stay for the answer.
    EXPECT_EQ(m_server.answeredCount(), 0) << "the exit waited for the reply";
}

}  // namespace
