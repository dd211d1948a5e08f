// The update mailbox in a build without its reader (-DCSB_WITHOUT_MAILBOX=ON,
// the Windows build: Debian has no libcurl or GMime for it). Such a copy has
// no mailbox, whatever the environment names, and says so the way every copy
// without one does: no check runs, "检查更新" tells the clerk, and
// `caisuanbao-cli update-check` answers none-configured.

#include "pagekit/MailboxAccess.h"
#include "pagekit/UpdateScan.h"

namespace csb {

MailboxAccess UpdateMailbox() { return {}; }

UpdateScanResult ScanForVersion(const MailboxAccess&, const std::atomic<bool>*) {
    UpdateScanResult result;
    result.outcome = MailboxOutcome::NotConfigured;
    return result;
}

NoticeScanResult ScanForNotice(const MailboxAccess&, const std::atomic<bool>*) {
    NoticeScanResult result;
    result.outcome = MailboxOutcome::NotConfigured;
    return result;
}

}  // namespace csb
