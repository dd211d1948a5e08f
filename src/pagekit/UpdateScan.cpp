// The update mailbox reader inside its module (see MailboxReader.h).

#include <algorithm>
#include <optional>
#include <string_view>

#include "pagekit/ConnectivityProbe.h"
#include "pagekit/MailboxReader.h"
#include "pagekit/MailText.h"
#include "pagekit/Pop3Client.h"
#include "pagekit/texts.h"

namespace csb {

namespace {

// Once start is found, find_last_not_of cannot fail, so "  x\r\n" gives "x"; text made only of
// white space gives empty.
std::string_view TrimSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const std::size_t start = text.find_first_not_of(kSpace);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(kSpace) - start + 1);
}

// A null pointer means the caller cannot cancel.
bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

// Visits the mails in mailbox order until `visit` says stop. Every failure on
// the way is a failure: a mailbox that could not be read was not read.
template <typename Visit>
MailboxOutcome Scan(const MailboxAccess& access, const std::atomic<bool>* cancel, int bodyLines, Visit visit,
                    std::string& error) {
    // An unconfigured mailbox is answered before any network traffic.
    if (!access.configured()) return MailboxOutcome::NotConfigured;
    // An empty probe address skips the probe. A probe that fails because the caller cancelled
    // reports Failed, not Offline.
    if (!access.probeAddress.empty() && !ProbeOnline(access.probeAddress, access.timeoutMs, cancel))
        return Cancelled(cancel) ? MailboxOutcome::Failed : MailboxOutcome::Offline;
    Pop3Client client(access, cancel);
    if (!client.login()) {
        error = client.error();
        return MailboxOutcome::Failed;
    }
    const std::optional<std::uint64_t> count = client.messageCount();
    if (!count) {
        error = client.error();
        return MailboxOutcome::Failed;
    }
    // Mails are numbered from 1; a mailbox claiming 5000 mails is read only up to mail 1000.
    const std::uint64_t last = std::min(*count, kMaxMailsScanned);
    for (std::uint64_t n = 1; n <= last; ++n) {
        // Only the headers and the first bodyLines lines of each mail are fetched.
        const std::optional<std::string> raw = client.top(n, bodyLines);
        if (!raw) {
            error = client.error();
            return MailboxOutcome::Failed;
        }
        // The visitor runs before the cancel check, so a match in the mail just fetched still
        // counts as Found.
        if (visit(DecodeMail(*raw))) return MailboxOutcome::Found;
        // Cancellation is looked at between mails; a set flag ends the scan as Failed.
        if (Cancelled(cancel)) return MailboxOutcome::Failed;
    }
    return MailboxOutcome::NotFound;
}

}  // namespace

UpdateScanResult ReadMailboxForVersion(const MailboxAccess& access, const std::atomic<bool>* cancel) {
    UpdateScanResult result;
    result.outcome = Scan(
        access, cancel, kUpdateBodyLines,
        [&result](const MailText& mail) {
            // Each address mail overwrites the one before, so the last one seen before the version
            // mail is kept.
            if (mail.subject == mailtext::kAddressSubject) result.address = TrimSpace(mail.body);
            return mail.subject == mailtext::kVersionSubject;
        },
        result.error);
    return result;
}

NoticeScanResult ReadMailboxForNotice(const MailboxAccess& access, const std::atomic<bool>* cancel) {
    NoticeScanResult result;
    result.outcome = Scan(
        access, cancel, kNoticeBodyLines,
        [&result](const MailText& mail) {
            // Mails with any other subject are skipped; the first announcement stops the scan.
            if (mail.subject != mailtext::kNoticeSubject) return false;
            // Line breaks after the kept lines are dropped, so the text does not end in an empty
            // line.
            std::string text = FirstLines(mail.body, kNoticeBodyLines);
            while (!text.empty() && text.back() == '\n') text.pop_back();
            result.text = std::move(text);
            return true;
        },
        result.error);
    return result;
}

}  // namespace csb
