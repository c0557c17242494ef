// The store and the HTTP client in numbers: 10,000 reads, 100 durable writes, and the
// time from sending a request to a local server to its reply being delivered.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "engine/net/http_client.hpp"
#include "engine/store/key_value_store.hpp"

namespace {
namespace fs = std::filesystem;

// Times the key-value store and the HTTP client against local resources made for each run. The
// store benchmarks work on a fresh database that is seeded first and deleted afterwards; the HTTP
// one talks to a small server on its own thread. The order of these keys matters: the first two
// are used as text and the other six as integers, and both store benchmarks pick keys by index.
const char* const kGameKeys[] = {"BestScore",   "BestHeight", "gameCount",  "goldPropNum",
                                 "writePropNum", "pinkPropNum", "redPropNum", "bridPropNum"};

/// A store file of its own in a fresh folder (under $MEWLCHIME_BENCH_DIR when set, so
/// that the writes can be timed on a real disk rather than a memory file system).
class ScratchStore {
public:
    ScratchStore() {
        const char* base = std::getenv("MEWLCHIME_BENCH_DIR");
        std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "mewlchime-bench-XXXXXX").string();
        // mkdtemp() replaces the X's inside pattern itself, so the string then holds the real
        // folder name.
        if (mkdtemp(pattern.data())) m_dir = pattern;
        m_store = std::make_unique<engine::KeyValueStore>((m_dir / "store.sqlite3").string());
        // Every key gets a value, so the reads find real entries; the two text keys are then
        // overwritten with strings.
        for (const char* key : kGameKeys) m_store->setIntegerForKey(key, 7);
        m_store->setStringForKey("BestScore", "123456");
        m_store->setStringForKey("BestHeight", "4321");
    }
    ~ScratchStore() {
        // The store has to be closed before its folder is deleted, and members would be destroyed
        // only after this body. The error_code overload keeps a failed delete from throwing out of
        // a destructor.
        m_store.reset();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    engine::KeyValueStore& store() { return *m_store; }

private:
    fs::path m_dir;
    std::unique_ptr<engine::KeyValueStore> m_store;
};

void StoreTenThousandReads(benchmark::State& state) {
    ScratchStore scratch;
    engine::KeyValueStore& store = scratch.store();
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < 10000; ++i) {
            const char* key = kGameKeys[i % 8];
            // Each round of eight adds 6 + 4 characters and six times 7, which is 52; 1,250 rounds
            // make 65,000.
            if (i % 8 < 2) sum += static_cast<long long>(store.getStringForKey(key).size());
            else sum += store.getIntegerForKey(key);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(StoreTenThousandReads)->Unit(benchmark::kMillisecond);

void StoreHundredWrites(benchmark::State& state) {
    ScratchStore scratch;
    engine::KeyValueStore& store = scratch.store();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // Writes alternate between text and integer, 50 of each per iteration. The growing n
            // makes every value new, so no write repeats what is already stored. Odd i select
            // indices 3, 5 and 7.
            if (i % 2) store.setIntegerForKey(kGameKeys[2 + i % 6], ++n);
            else store.setStringForKey("BestScore", std::to_string(++n));
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(StoreHundredWrites)->Unit(benchmark::kMillisecond);

/// Answers every connection on 127.0.0.1 with a five-byte body.
class TinyServer {
public:
    TinyServer() {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The port is left at zero, so the system picks a free one; getsockname() then reads back
        // which.
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), size);
        listen(m_fd, 16);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        // Started last, because run() uses the listening socket at once.
        m_thread = std::thread([this] { run(); });
    }
    ~TinyServer() {
        // The thread must have ended before the socket is closed, or it could poll a closed
        // descriptor. Joining can take up to one poll timeout.
        m_stop = true;
        m_thread.join();
        close(m_fd);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/ad"; }

private:
    void run() {
        static const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // The 50 ms limit lets the loop look at m_stop even when nobody connects.
            if (poll(&p, 1, 50) <= 0) continue;
            const int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            char buffer[2048];
            std::string request;
            // The blank line ending the headers may arrive split over several reads, so the whole
            // text so far is searched.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            // Without MSG_NOSIGNAL, a client that has already hung up would end the process with
            // SIGPIPE.
            if (send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) {}
            close(client);
        }
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Delivery is polled as fast as possible here; in the game it waits for the next frame.
void HttpLocalRequestToDelivery(benchmark::State& state) {
    TinyServer server;
    engine::HttpClient& client = engine::HttpClient::instance();
    const std::string url = server.url();
    for (auto _ : state) {
        // The callback holds a reference to this local, so the loop below must wait until nothing
        // is pending before the scope ends.
        bool delivered = false;
        client.send({url, [&delivered](const engine::HttpResponse& r) { delivered = r.succeeded; }, {}});
        while (client.pendingCount() > 0) client.deliverReplies();
        if (!delivered) state.SkipWithError("the local request failed");
    }
    // Runs while the server still exists. The library may call this function several times to
    // settle the iteration count, so the client has to work again after a shutdown.
    client.shutdown();
}
BENCHMARK(HttpLocalRequestToDelivery)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
