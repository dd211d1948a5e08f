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

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "sawnpage/SawnPage.h"
#include "tables/TableText.h"

namespace csb::cli {

namespace {

constexpr std::size_t kMaxFields = 7;  // six numbers and a remark
constexpr int kRemarkColumn = 8;

struct Options {
    bool precise = false;
    std::optional<std::string> freight, company, customer, output;
};

// nullopt on a usage error.
std::optional<Options> ParseOptions(const Args& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--precise") {
            options.precise = true;
            continue;
        }
        std::optional<std::string>* target = arg == "--freight"    ? &options.freight
                                             : arg == "--company"  ? &options.company
                                             : arg == "--customer" ? &options.customer
                                             : arg == "-o"         ? &options.output
                                                                   : nullptr;
        if (target == nullptr || i + 1 >= args.size()) return std::nullopt;
        *target = args[++i];
    }
    return options;
}

}  // namespace

int RunSawn(const Args& args) {
    const std::optional<Options> options = ParseOptions(args);
    if (!options) return UsageError("sawn");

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
        // Fields 0-5 go to columns 0-5, the remark to column 8.
        for (std::size_t f = 0; f < fields.size(); ++f)
            sheet.setText(row, f < 6 ? static_cast<int>(f) : kRemarkColumn, fields[f]);
    }
    if (options->freight) sheet.setText(sheet.rowCount() - 1, 6, *options->freight);
    if (options->precise) bench.clickPrecise();

    // The cursor moves, and the sheet recalculates.
    sheet.clearCurrentCell();
    sheet.setCurrentCell(1, 0);

    int status = 0;
    if (options->company) bench.companyBox.setText(*options->company);
    if (options->customer) bench.sawnCustomerBox.setText(*options->customer);
    if (options->output) {
        session.desktop().saveFileAnswers.push_back(*options->output);
        // A failed save names itself in a message, already on stderr.
        if (!page.save()) status = 1;
    }

    const std::string tsv = GridAsTsv(sheet);
    std::fwrite(tsv.data(), 1, tsv.size(), stdout);
    if (std::fflush(stdout) != 0) status = 1;
    return status;
}

}  // namespace csb::cli
