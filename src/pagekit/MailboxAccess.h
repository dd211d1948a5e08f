#pragma once

// Where the update mailbox lives: the POP3 address with its account, the page
// the connectivity probe reads, and how long each exchange may take. A build
// carries these as constants (empty unless the maker configured them); the
// CAISUANBAO_UPDATE_* environment variables override them, which is how the
// tests point the program at servers on loopback.

#include <string>

namespace csb {

struct MailboxAccess {
    std::string pop3Address;  // pop3://host:port (pop3s:// for TLS)
    std::string user;
    std::string password;
    std::string probeAddress;  // http:// or https://; empty: no probe, the computer counts as online
    int timeoutMs = 30000;     // for each exchange with either server

    // A copy without a mailbox neither checks nor asks anything.
    bool configured() const { return !pop3Address.empty(); }
};

inline constexpr int kDefaultMailboxTimeoutMs = 30000;

// The build's constants, each overridden by its environment variable when
// that is set (also when set to an empty text): CAISUANBAO_UPDATE_POP3,
// CAISUANBAO_UPDATE_USER, CAISUANBAO_UPDATE_PASSWORD, CAISUANBAO_UPDATE_PROBE
// and CAISUANBAO_UPDATE_TIMEOUT_MS (a whole number of milliseconds from 1 to
// 600000; anything else keeps the default). Read at each call.
MailboxAccess UpdateMailbox();

}  // namespace csb
