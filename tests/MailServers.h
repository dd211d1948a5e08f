#pragma once

// The loopback servers of the update-check tests:
// - the shared dovecot and probe page that tests/mail/mail-fixture.sh starts
//   before these tests (CSB_MAIL_FIXTURE names its folder), one account per
//   mailbox situation (tests/mail/mailboxes.py);
// - a misbehaving POP3 or web server of its own per test
//   (tests/mail/hostile_server.py), which logs what it saw.
// And the CAISUANBAO_UPDATE_* variables pointing the program at them.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pagekit/MailboxAccess.h"

extern char** environ;

namespace csb::test {

// The shared servers' ports, from the fixture's servers.env.
struct MailFixture {
    int pop3Port = 0;
    int probePort = 0;

    static const MailFixture& get() {
        static const MailFixture fixture = load();
        return fixture;
    }
    bool ready() const { return pop3Port > 0 && probePort > 0; }
    std::string pop3Address() const { return "pop3://127.0.0.1:" + std::to_string(pop3Port); }
    std::string probeAddress() const { return "http://127.0.0.1:" + std::to_string(probePort) + "/"; }

    // The mailbox of one situation (an account of mailboxes.py).
    MailboxAccess access(const std::string& account) const {
        MailboxAccess a;
        a.pop3Address = pop3Address();
        a.user = account;
        a.password = "secret";
        a.probeAddress = probeAddress();
        a.timeoutMs = 10000;
        return a;
    }

private:
    static MailFixture load() {
        MailFixture f;
        const char* dir = std::getenv("CSB_MAIL_FIXTURE");
        if (dir == nullptr) return f;
        std::ifstream in(std::filesystem::path(dir) / "servers.env");
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const int value = std::atoi(line.c_str() + eq + 1);
            if (line.compare(0, eq, "CSB_TEST_POP3_PORT") == 0) f.pop3Port = value;
            if (line.compare(0, eq, "CSB_TEST_PROBE_PORT") == 0) f.probePort = value;
        }
        return f;
    }
};

// A port nothing listens on: connections are refused at once.
inline int ClosedPort() {
    // The discard port is not served on the machines we test on.
    return 9;
}

// One misbehaving server for the life of a test.
class HostileServer {
public:
    // kind "pop3" or "http"; modes as listed in hostile_server.py.
    HostileServer(const std::string& kind, const std::string& mode) : m_kind(kind) {
        char pattern[] = "/tmp/csb-hostile-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) m_dir = pattern;
        m_log = m_dir / "events.log";
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        const std::string script = std::string(CSB_TEST_MAIL_DIR) + "/hostile_server.py";
        std::vector<std::string> args = {CSB_PYTHON3, script, kind, mode, m_log.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, CSB_PYTHON3, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The first line it prints is its port.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        char c;
        while (::poll(&p, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        ::close(out[0]);
        m_port = std::atoi(line.c_str());
    }
    ~HostileServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    int port() const { return m_port; }
    std::string address() const {
        return (m_kind == "http" ? "http://127.0.0.1:" : "pop3://127.0.0.1:") + std::to_string(m_port) + "/";
    }
    // The events it logged so far, one per line.
    std::vector<std::string> events() const {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events())
            if (e.compare(0, prefix.size(), prefix) == 0) ++n;
        return n;
    }
    // Waits (up to ten seconds) until `prefix` was logged `times` times.
    bool waitFor(const std::string& prefix, int times = 1) const {
        for (int i = 0; i < 1000; ++i) {
            if (count(prefix) >= times) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    std::string m_kind;
    std::filesystem::path m_dir;
    std::filesystem::path m_log;
    pid_t m_pid = -1;
    int m_port = 0;
};

// Sets CAISUANBAO_UPDATE_* for the life of a test and restores them after.
class UpdateEnvironment {
public:
    UpdateEnvironment() {
        for (const char* name : kNames)
            if (const char* old = std::getenv(name)) m_old[name] = old;
    }
    ~UpdateEnvironment() {
        for (const char* name : kNames) {
            const auto it = m_old.find(name);
            if (it == m_old.end())
                ::unsetenv(name);
            else
                ::setenv(name, it->second.c_str(), 1);
        }
    }
    UpdateEnvironment(const UpdateEnvironment&) = delete;
    UpdateEnvironment& operator=(const UpdateEnvironment&) = delete;

    void set(const MailboxAccess& a) {
        ::setenv("CAISUANBAO_UPDATE_POP3", a.pop3Address.c_str(), 1);
        ::setenv("CAISUANBAO_UPDATE_USER", a.user.c_str(), 1);
        ::setenv("CAISUANBAO_UPDATE_PASSWORD", a.password.c_str(), 1);
        ::setenv("CAISUANBAO_UPDATE_PROBE", a.probeAddress.c_str(), 1);
        ::setenv("CAISUANBAO_UPDATE_TIMEOUT_MS", std::to_string(a.timeoutMs).c_str(), 1);
    }
    // A copy without a mailbox.
    void clear() {
        for (const char* name : kNames) ::setenv(name, "", 1);
    }

private:
    static constexpr const char* kNames[] = {"CAISUANBAO_UPDATE_POP3", "CAISUANBAO_UPDATE_USER",
                                             "CAISUANBAO_UPDATE_PASSWORD", "CAISUANBAO_UPDATE_PROBE",
                                             "CAISUANBAO_UPDATE_TIMEOUT_MS"};
    std::map<std::string, std::string> m_old;
};

}  // namespace csb::test
