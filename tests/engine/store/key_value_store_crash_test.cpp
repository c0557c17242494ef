// Durability for real: writer processes (this test program started again, which turns
// into a writer before main when it finds kWriterEnv) set values in a loop and are
// killed with SIGKILL at random moments. After each kill the store must open without a
// complaint and hold, for every key, the last value whose set had returned, or the one
// being set when the kill came; never anything else.
#include "engine/store/key_value_store.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "store_scratch.hpp"

extern char** environ;

namespace {

// "<database path>|<progress fd>|<key prefix>"
const char* const kWriterEnv = "MEWLCHIME_STORE_CRASH_WRITER";
// Bigger than a database page, so that a torn write would show in the text.
constexpr std::size_t kTextSize = 6000;

std::string textFor(long n) { return "v" + std::to_string(n) + ":" + std::string(kTextSize, char('a' + n % 26)); }

/// The n of a text made by textFor, or nothing when the text is not one of them.
std::optional<long> numberOfText(const std::string& text) {
    long n = 0;
    char colon = 0;
    std::istringstream in(text);
    if (text.empty() || text[0] != 'v' || !(in.ignore(1) >> n >> colon) || colon != ':') return std::nullopt;
    if (text != textFor(n)) return std::nullopt;
    return n;
}

void report(int fd, char phase, char key, long n) {
    char line[64];
    const int size = std::snprintf(line, sizeof line, "%c %c %ld\n", phase, key, n);
    // One write of a short line is atomic on a pipe; a full pipe just blocks the writer.
    if (write(fd, line, static_cast<std::size_t>(size)) != size) _exit(3);
}

/// The writer: announces each set ('a'), makes it, then confirms it ('d'). Never returns.
[[noreturn]] void runWriter(const std::string& setting) {
    const std::size_t bar1 = setting.find('|'), bar2 = setting.find('|', bar1 + 1);
    const std::string file = setting.substr(0, bar1);
    const int fd = std::atoi(setting.substr(bar1 + 1, bar2 - bar1 - 1).c_str());
    const std::string prefix = setting.substr(bar2 + 1);
    engine::KeyValueStore store(file);
    report(fd, 'r', '-', 0);
    for (long n = store.getIntegerForKey(prefix + "Counter") + 1;; ++n) {
        report(fd, 'a', 'c', n);
        store.setIntegerForKey(prefix + "Counter", static_cast<int>(n));
        report(fd, 'd', 'c', n);
        report(fd, 'a', 't', n);
        store.setStringForKey(prefix + "Text", textFor(n));
        report(fd, 'd', 't', n);
    }
}

[[maybe_unused]] const bool g_isWriter = [] {
    if (const char* setting = std::getenv(kWriterEnv)) runWriter(setting);
    return false;
}();

/// What one key may hold after a kill, from the writer's reports.
struct KeyHistory {
    long committed = 0;               // the last value known to be there
    std::optional<long> inFlight;     // announced, not confirmed

    void announce(long n) { inFlight = n; }
    void confirm(long n) {
        committed = n;
        inFlight.reset();
    }
    bool allows(long n) const { return n == committed || (inFlight && n == *inFlight); }
    /// After the check: the value read is what is there now.
    void settle(long n) {
        committed = n;
        inFlight.reset();
    }
};

class Writer {
public:
    Writer(const std::string& file, const std::string& prefix) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        m_read = fds[0];
        // Everything the child needs is made before fork: after it, only exec.
        const int childFd = fcntl(fds[1], F_DUPFD, 10);   // without close-on-exec
        close(fds[1]);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, kWriterEnv, std::strlen(kWriterEnv)) != 0) env.emplace_back(*e);
        std::string setting = kWriterEnv;
        setting.append("=").append(file).append("|").append(std::to_string(childFd)).append("|").append(prefix);
        env.push_back(std::move(setting));
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};

        m_pid = fork();
        if (m_pid == 0) {
            execve(self, argv, envp.data());
            _exit(127);
        }
        close(childFd);
    }
    ~Writer() {
        kill();
        if (m_read >= 0) close(m_read);
    }

    /// Waits until the writer has opened the store (or a few seconds passed).
    bool waitUntilReady() {
        while (m_lines.find("r ") == std::string::npos)
            if (!readSome(5000)) return false;
        return true;
    }
    void kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        while (readSome(1000)) {}
    }
    /// Feeds every report into the histories (after kill()).
    void apply(KeyHistory& counter, KeyHistory& text) const {
        std::istringstream in(m_lines);
        char phase, key;
        long n;
        while (in >> phase >> key >> n) {
            KeyHistory& history = key == 'c' ? counter : text;
            if (phase == 'a') history.announce(n);
            if (phase == 'd') history.confirm(n);
        }
    }
    bool started() const { return m_pid > 0 && m_read >= 0; }

private:
    bool readSome(int timeoutMs) {
        pollfd p{m_read, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t got = read(m_read, buffer, sizeof buffer);
        if (got <= 0) return false;
        m_lines.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t m_pid = -1;
    int m_read = -1;
    std::string m_lines;
};

class KeyValueStoreCrash : public StoreScratch {
protected:
    struct Keys {
        std::string prefix;
        KeyHistory counter, text;
    };

    /// Opens the store as the next launch would and checks every key against its history.
    void checkStore(std::vector<Keys>& keys, int round) {
        SCOPED_TRACE("after kill " + std::to_string(round));
        ProblemLines problems;
        engine::KeyValueStore store(path());
        EXPECT_TRUE(store.isPersistent());
        for (Keys& k : keys) {
            const long counter = store.getIntegerForKey(k.prefix + "Counter");
            EXPECT_TRUE(k.counter.allows(counter)) << k.prefix << "Counter = " << counter << ", expected "
                                                   << k.counter.committed << " or the value in flight";
            const std::string text = store.getStringForKey(k.prefix + "Text");
            const std::optional<long> n = text.empty() ? std::optional<long>(0) : numberOfText(text);
            ASSERT_TRUE(n.has_value()) << k.prefix << "Text holds a value nobody wrote (" << text.size() << " bytes)";
            EXPECT_TRUE(k.text.allows(*n)) << k.prefix << "Text = v" << *n << ", expected v" << k.text.committed
                                           << " or the value in flight";
            k.counter.settle(counter);
            k.text.settle(*n);
        }
        EXPECT_TRUE(problems.lines().empty()) << problems.lines().front();
        EXPECT_TRUE(filesStartingWith("store.sqlite3.corrupt").empty());
    }

    /// Runs one writer per prefix at once, kills them all after a random moment, checks.
    void killRounds(std::vector<Keys>& keys, int rounds) {
        std::mt19937 random(20240611);
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::unique_ptr<Writer>> writers;
            for (const Keys& k : keys) writers.push_back(std::make_unique<Writer>(path(), k.prefix));
            for (auto& w : writers) ASSERT_TRUE(w->started());
            // Most kills land mid-loop; every fourth one may land while the store opens.
            if (round % 4 != 3) {
                for (auto& w : writers) ASSERT_TRUE(w->waitUntilReady());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
            for (std::size_t i = 0; i < writers.size(); ++i) {
                writers[i]->kill();
                writers[i]->apply(keys[i].counter, keys[i].text);
            }
            checkStore(keys, round);
            if (HasFatalFailure()) return;
        }
    }
};

TEST_F(KeyValueStoreCrash, AKilledWriterLeavesTheOldValueOrTheNewOne) {
    std::vector<Keys> keys(1);
    killRounds(keys, 100);
    EXPECT_GT(keys[0].counter.committed, 100) << "the writers were killed before they wrote much";
}

// A second copy of the game writing at the same time must not corrupt the file either.
TEST_F(KeyValueStoreCrash, TwoWritersAtOnceLeaveAConsistentFile) {
    std::vector<Keys> keys(2);
    keys[0].prefix = "first";
    keys[1].prefix = "second";
    killRounds(keys, 25);
    EXPECT_GT(keys[0].counter.committed, 0);
    EXPECT_GT(keys[1].counter.committed, 0);
}

}  // namespace
