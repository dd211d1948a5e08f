// caisuanbao-cli report receipt|transfer DIR [--title TEXT] [-o FILE.Kvy]:
// the report page's "制作收货报表" or "制作调货报表" on the folder DIR, printed
// as tab-separated text. With -o the sheet is then saved as the page's
// "保存" saves it, under the title TEXT (by default the one the page
// proposes); --title alone puts the title into the header without saving.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "base/FileIo.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "reportpage/ReportPage.h"
#include "tables/TableText.h"

namespace csb::cli {

namespace {

struct ReportOptions {
    std::string kind;
    std::string folder;
    std::optional<std::string> title;
    std::optional<std::string> output;
};

int RunReport(const ReportOptions& options) {
    // The page refuses an empty title and asks again; there is nobody to ask.
    if (options.folder.empty() || (options.title && options.title->empty()) ||
        (options.output && options.output->empty()))
        return UsageError("report");

    // The folder chooser only ever offers folders that exist.
    std::error_code ec;
    if (!std::filesystem::is_directory(PathFromUtf8(options.folder), ec)) {
        std::fprintf(stderr, "caisuanbao-cli report: %s: no such folder\n", options.folder.c_str());
        return 1;
    }

    CliSession session;
    ReportPage& page = session.bench().reportPage();
    CliDesktop& desktop = session.desktop();
    desktop.folderAnswers.push_back(options.folder);
    // A folder that cannot be listed is told on standard error as it is shown.
    if (!(options.kind == "transfer" ? page.transferReport() : page.receiptReport())) return 1;

    if (options.title || options.output) {
        desktop.inputAnswers.push_back(options.title.value_or(SuggestedReportTitle(CurrentMonth())));
        if (options.output) desktop.saveFileAnswers.push_back(*options.output);
        if (!page.save() && options.output) return 1;
    }

    const std::string tsv = GridAsTsv(session.bench().reportGrid);
    std::fwrite(tsv.data(), 1, tsv.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

Runner DeclareReport(CLI::App& app) {
    auto options = std::make_shared<ReportOptions>();
    app.add_option("KIND", options->kind, "receipt (收货, log lists) or transfer (调货, sawn sheets)")
        ->required()
        ->check(CLI::IsMember({"receipt", "transfer"}));
    app.add_option("DIR", options->folder, "the folder of calculation files")->required();
    app.add_option("--title", options->title, "the report's title; saves it into the header");
    app.add_option("-o", options->output, "save the report as this report file");
    return [options] { return RunReport(*options); };
}

}  // namespace csb::cli
