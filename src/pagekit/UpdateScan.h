#pragma once

// What the update mailbox says, read the whole way in one blocking call: the
// connectivity probe, the login, the count and the mails in mailbox order.
// These run off the user-interface thread (and in the command line); the
// caller decides what the clerk is told.

#include <atomic>
#include <cstdint>
#include <string>

#include "pagekit/MailboxAccess.h"

namespace csb {

// Mails past this many are not visited, whatever count the mailbox claims.
inline constexpr std::uint64_t kMaxMailsScanned = 1000;
// Body lines fetched per mail: the update scan needs the address line, the
// announcement up to 100 lines.
inline constexpr int kUpdateBodyLines = 10;
inline constexpr int kNoticeBodyLines = 100;

enum class MailboxOutcome {
    NotConfigured,  // this copy has no mailbox
    Offline,        // the probe got no answer
    Failed,         // connecting, logging in, the count or a fetch failed (or the caller gave up)
    Found,          // the mail looked for is there
    NotFound,       // the whole mailbox was read without it
};

struct UpdateScanResult {
    MailboxOutcome outcome = MailboxOutcome::Failed;
    // The body of the last address mail before the scan stopped, without the
    // white space around it; empty when there was none.
    std::string address;
    std::string error;  // why it failed, for diagnostics
};

struct NoticeScanResult {
    MailboxOutcome outcome = MailboxOutcome::Failed;
    // The first lines of the first announcement's body, without the line
    // breaks after them.
    std::string text;
    std::string error;
};

// Looks for the version mail, noting the download address on the way.
// `cancel`, when given, must outlive the call; once set, the scan stops with
// Failed.
UpdateScanResult ScanForVersion(const MailboxAccess& access, const std::atomic<bool>* cancel = nullptr);

// Looks for the first announcement.
NoticeScanResult ScanForNotice(const MailboxAccess& access, const std::atomic<bool>* cancel = nullptr);

}  // namespace csb
