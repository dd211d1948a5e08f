// caisuanbao-cli update-check [--notice]: what "检查更新" (or, with --notice,
// the notice check) reads in the update mailbox, as one line:
//   current<TAB>ADDRESS | newer<TAB>ADDRESS | offline | failed | none-configured
//   notice<TAB>TEXT | no-notice                                  (--notice)
// The mailbox is the build's, overridden by the CAISUANBAO_UPDATE_* variables
// as in the program. Texts are written with "\n", "\t" and "\\" for line
// breaks, tabs and backslashes, so each answer stays one line. No browser is
// opened.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "cli/Commands.h"
#include "pagekit/MailboxAccess.h"
#include "pagekit/UpdateScan.h"

namespace csb::cli {

namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

// The answers every check shares; false for the found / not found ones.
bool PrintCommonOutcome(MailboxOutcome outcome, const std::string& error) {
    switch (outcome) {
    case MailboxOutcome::NotConfigured: std::printf("none-configured\n"); return true;
    case MailboxOutcome::Offline: std::printf("offline\n"); return true;
    case MailboxOutcome::Failed:
        std::printf("failed\n");
        if (!error.empty()) std::fprintf(stderr, "caisuanbao-cli update-check: %s\n", error.c_str());
        return true;
    case MailboxOutcome::Found:
    case MailboxOutcome::NotFound: return false;
    }
    return false;
}

int RunUpdateCheck(bool notice) {
    const MailboxAccess access = UpdateMailbox();
    MailboxOutcome outcome;
    if (notice) {
        const NoticeScanResult result = ScanForNotice(access);
        outcome = result.outcome;
        if (!PrintCommonOutcome(outcome, result.error)) {
            if (outcome == MailboxOutcome::Found)
                std::printf("notice\t%s\n", Escaped(result.text).c_str());
            else
                std::printf("no-notice\n");
        }
    } else {
        const UpdateScanResult result = ScanForVersion(access);
        outcome = result.outcome;
        if (!PrintCommonOutcome(outcome, result.error))
            std::printf("%s\t%s\n", outcome == MailboxOutcome::Found ? "current" : "newer",
                        Escaped(result.address).c_str());
    }
    // "failed" is an answer too (the reason is on standard error): scripts
    // read the line, and the status says only whether one was printed.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

Runner DeclareUpdateCheck(CLI::App& app) {
    auto notice = std::make_shared<bool>(false);
    app.add_flag("--notice", *notice, "look for the announcement instead of the version");
    return [notice] { return RunUpdateCheck(*notice); };
}

}  // namespace csb::cli
