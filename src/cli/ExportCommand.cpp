// caisuanbao-cli export log|sawn|report FILE -o OUT.xlsx: opens FILE on that
// page as "打开" does and runs the page's "导出到Execl" with OUT as the name
// chosen in the save dialog (so a name without an extension gets ".xlsx").
// A file that cannot be opened or a workbook that cannot be written is told
// on standard error and gives status 1; an OUT that was there stays as it was.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "logpage/LogPage.h"
#include "reportpage/ReportPage.h"
#include "sawnpage/SawnPage.h"

namespace csb::cli {

namespace {

struct ExportOptions {
    std::string page;
    std::string file;
    std::string output;
};

int RunExport(const ExportOptions& options) {
    if (options.file.empty() || options.output.empty()) return UsageError("export");
    CliSession session;
    Workbench& bench = session.bench();
    CliDesktop& desktop = session.desktop();
    desktop.openFileAnswers.push_back(options.file);
    desktop.saveFileAnswers.push_back(options.output);
    if (options.page == "log") return bench.logPage().open() && bench.logPage().exportToSheet() ? 0 : 1;
    if (options.page == "sawn") return bench.sawnPage().open() && bench.sawnPage().exportToSheet() ? 0 : 1;
    return bench.reportPage().open() && bench.reportPage().exportToSheet() ? 0 : 1;
}

}  // namespace

Runner DeclareExport(CLI::App& app) {
    auto options = std::make_shared<ExportOptions>();
    app.add_option("PAGE", options->page, "the page that opens FILE and exports it: log, sawn or report")
        ->required()
        ->check(CLI::IsMember({"log", "sawn", "report"}));
    app.add_option("FILE", options->file, "a calculation file (.Kv) or a report file (.Kvy)")->required();
    app.add_option("-o", options->output, "the workbook to write (.xlsx is added to a name without one)")
        ->required();
    return [options] { return RunExport(*options); };
}

}  // namespace csb::cli
