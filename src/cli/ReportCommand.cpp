// caisuanbao-cli report receipt|transfer DIR [--title TEXT] [-o FILE.Kvy]:
// the report page's "制作收货报表" or "制作调货报表" on the folder DIR, printed
// as tab-separated text. With -o the sheet is then saved as the page's
// "保存" saves it, under the title TEXT (by default the one the page
// proposes); --title alone puts the title into the header without saving.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/FileIo.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "reportpage/ReportPage.h"
#include "reportpage/texts.h"
#include "tables/TableText.h"

namespace csb::cli {

namespace {

struct ReportOptions {
    bool transfer = false;
    std::string folder;
    std::optional<std::string> title;
    std::optional<std::string> output;
};

bool ParseOptions(const Args& args, ReportOptions& options) {
    if (args.size() < 2 || (args[0] != "receipt" && args[0] != "transfer")) return false;
    options.transfer = args[0] == "transfer";
    options.folder = args[1];
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return false;
        if (args[i] == "--title")
            options.title = args[i + 1];
        else if (args[i] == "-o")
            options.output = args[i + 1];
        else
            return false;
    }
    // The page refuses an empty title and asks again; there is nobody to ask.
    return !options.folder.empty() && !(options.title && options.title->empty()) &&
           !(options.output && options.output->empty());
}

}  // namespace

int RunReport(const Args& args) {
    ReportOptions options;
    if (!ParseOptions(args, options)) return UsageError("report");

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
    if (!(options.transfer ? page.transferReport() : page.receiptReport())) return 1;

    if (options.title || options.output) {
        desktop.inputAnswers.push_back(options.title.value_or(reporttext::kTitleInitial));
        if (options.output) desktop.saveFileAnswers.push_back(*options.output);
        if (!page.save() && options.output) return 1;
    }

    const std::string tsv = GridAsTsv(session.bench().reportGrid);
    std::fwrite(tsv.data(), 1, tsv.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace csb::cli
