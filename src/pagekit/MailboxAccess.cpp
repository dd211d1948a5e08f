/*
 * Builds the update mailbox's access from the build constants, replacing each with its environment
 * variable when that is set, and takes the timeout from its variable only when that parses as a
 * valid number.
 */
#include "pagekit/MailboxAccess.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "pagekit/MailboxConstants.h"

namespace csb {

namespace {

// A set variable wins even when empty, so an empty address turns the mailbox off, since
// configured() is then false.
void Override(std::string& value, const char* variable) {
    if (const char* set = std::getenv(variable)) value = set;
}

}  // namespace

MailboxAccess UpdateMailbox() {
    MailboxAccess access;
    access.pop3Address = build::kUpdatePop3;
    access.user = build::kUpdateUser;
    access.password = build::kUpdatePassword;
    access.probeAddress = build::kUpdateProbe;
    access.timeoutMs = kDefaultMailboxTimeoutMs;
    Override(access.pop3Address, "CAISUANBAO_UPDATE_POP3");
    Override(access.user, "CAISUANBAO_UPDATE_USER");
    Override(access.password, "CAISUANBAO_UPDATE_PASSWORD");
    Override(access.probeAddress, "CAISUANBAO_UPDATE_PROBE");
    if (const char* set = std::getenv("CAISUANBAO_UPDATE_TIMEOUT_MS")) {
        const std::string_view text(set);
        int ms = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
        // All of the text must be digits within range. "500ms" stops parsing at 'm', so `end`
        // falls short and 30000 stays; "0" or "700000" parse but fail the range check.
        if (error == std::errc{} && end == text.data() + text.size() && ms >= 1 && ms <= 600000)
            access.timeoutMs = ms;
    }
    return access;
}

}  // namespace csb
