// caisuanbao-cli sawn [--precise] [--freight TEXT] [--company TEXT]
// [--customer TEXT] [-o FILE.Kv]: lines of sawn timber from standard input,
// typed into the sawn page's sheet as a clerk would, and the sheet as the
// page computes it, as tab-separated text; with -o also saved as "保存" does.
//
// Each input line is length, width, thickness, pieces per bundle, bundles
// and price, and optionally a remark, separated by tabs. An empty field
// leaves its cell empty; any other field goes into the cell as it is (a
// space stays a space, which the sheet reads as a factor of 0). Blank lines
// are passed over.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "sawnpage/SawnLayout.h"
#include "sawnpage/SawnPage.h"
#include "tables/TableText.h"

namespace csb::cli {

namespace {

constexpr std::size_t kMaxFields = 7;  // six numbers and a remark

struct SawnOptions {
    bool precise = false;
    std::optional<std::string> freight, company, customer, output;
};

int RunSawn(const SawnOptions& options) {
    std::vector<std::vector<std::string>> lines;
    std::string line;
    for (int number = 1; std::getline(std::cin, line); ++number) {
        std::vector<std::string> fields = SplitFields(line);
        if (fields.size() == 1 && fields[0].empty()) continue;  // blank line
        if (fields.size() > kMaxFields) {
            std::fprintf(stderr,
                         "line %d: expected at most length, width, thickness, pieces per bundle, "
                         "bundles, price and a remark\n",
                         number);
            return 2;
        }
        lines.push_back(std::move(fields));
    }

    CliSession session;
    Workbench& bench = session.bench();
    Grid& sheet = bench.sawnGrid;
    SawnPage& page = bench.sawnPage();

    // Rows are added as the clerk adds them: with "增加行", above the totals.
    while (sheet.rowCount() - 2 < static_cast<int>(lines.size())) page.addRow();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const std::vector<std::string>& fields = lines[i];
        // Fields 0-5 go to the length to the price, the remark to its column.
        for (std::size_t f = 0; f < fields.size(); ++f)
            sheet.setText(row, f < 6 ? sawncol::kLength + static_cast<int>(f) : sawncol::kRemark, fields[f]);
    }
    if (options.freight) sheet.setText(sheet.rowCount() - 1, sawntotal::kFreight, *options.freight);
    if (options.precise) bench.clickPrecise();
    page.recalculate();

    int status = 0;
    if (options.company) bench.companyBox.setText(*options.company);
    if (options.customer) bench.sawnCustomerBox.setText(*options.customer);
    if (options.output) {
        session.desktop().saveFileAnswers.push_back(*options.output);
        // A failed save names itself in a message, already on stderr.
        if (!page.save()) status = 1;
    }

    const std::string tsv = GridAsTsv(sheet);
    std::fwrite(tsv.data(), 1, tsv.size(), stdout);
    if (std::fflush(stdout) != 0) status = 1;
    return status;
}

}  // namespace

Runner DeclareSawn(CLI::App& app) {
    auto options = std::make_shared<SawnOptions>();
    app.add_flag("--precise", options->precise, "values to the cent (精确计算)");
    app.add_option("--freight", options->freight, "the freight cell of the totals row (运费)");
    app.add_option("--company", options->company, "the company box (制表单位)");
    app.add_option("--customer", options->customer, "the customer box (客户单位)");
    app.add_option("-o", options->output, "save the sheet as this calculation file");
    return [options] { return RunSawn(*options); };
}

}  // namespace csb::cli
