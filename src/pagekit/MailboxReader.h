#pragma once

// The update mailbox reader (libcurl, GMime and the many libraries under
// them) is built as a module of its own, loaded at the first check instead of
// with the program: a start would otherwise map and bind all of them, and
// every symbol looked up while the window comes up would search them too.
// ScanForVersion and ScanForNotice (UpdateScan.h) load it and call through
// the table below.

#include <atomic>

#include "pagekit/UpdateScan.h"

namespace csb {

// The readers themselves, inside the module (and linked directly by the
// tests of the mail decoding).
UpdateScanResult ReadMailboxForVersion(const MailboxAccess& access, const std::atomic<bool>* cancel);
NoticeScanResult ReadMailboxForNotice(const MailboxAccess& access, const std::atomic<bool>* cancel);

struct MailboxReader {
    UpdateScanResult (*scanForVersion)(const MailboxAccess&, const std::atomic<bool>*);
    NoticeScanResult (*scanForNotice)(const MailboxAccess&, const std::atomic<bool>*);
};

// The module's file name, looked for beside the running program.
inline constexpr const char* kMailboxModuleFile = "libcaisuanbao-mailbox.so";
// The one symbol the module exports: a function returning its table.
inline constexpr const char* kMailboxModuleEntry = "csb_mailbox_reader";

}  // namespace csb

extern "C" const csb::MailboxReader* csb_mailbox_reader();
