// caisuanbao-cli log: enters lots of logs through the log page exactly as a
// clerk types them, then prints the list (and saves it with -o).
//
// Each input line is length<TAB>diameter<TAB>pieces<TAB>price[<TAB>mode].
// Each field is typed into its input cell followed by Enter; an empty field
// is passed over with Enter alone, so the cell keeps what it held (the
// diameter advanced by the step, say). A missing mode types an empty mode:
// per cubic metre.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "tables/TableText.h"

namespace csb::cli {

namespace {

struct LogOptions {
    std::string step;
    std::string fee;
    bool precise = false;
    std::optional<std::string> company;
    std::optional<std::string> customer;
    std::optional<std::string> output;
};

// What a clerk does in one input cell: go there, type (if anything), Enter.
void TypeAndEnter(Grid& input, int column, const std::string& text) {
    input.setCurrentCell(kInputRow, column);
    if (!text.empty()) input.beginEdit(text);
    input.pressKey(vk::Return);
}

int RunLog(const LogOptions& options) {
    CliSession session;
    Workbench& bench = session.bench();
    if (options.company) bench.companyBox.setText(*options.company);
    if (options.customer) bench.logCustomerBox.setText(*options.customer);
    if (options.precise) bench.clickPrecise();

    Grid& input = bench.inputGrid;
    bench.focus(input);
    TypeAndEnter(input, inputcol::kStep, options.step);
    // The fee text goes in as given; absent, the cell stays empty.
    input.setCurrentCell(kInputRow, inputcol::kFee);
    input.setText(kInputRow, inputcol::kFee, options.fee);

    std::string line;
    int number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        std::vector<std::string> fields = SplitFields(line);
        if (fields.size() == 1 && fields[0].empty()) continue;  // blank line
        if (fields.size() < 4 || fields.size() > 5) {
            std::fprintf(stderr, "line %d: expected length, diameter, pieces, price and an optional mode\n",
                         number);
            return 2;
        }
        fields.resize(5);
        // The mode first, then the line from length to price; Enter on the
        // price adds it.
        input.setCurrentCell(kInputRow, inputcol::kMode);
        input.setText(kInputRow, inputcol::kMode, fields[4]);
        const int columns[] = {inputcol::kLength, inputcol::kDiameter, inputcol::kPieces, inputcol::kPrice};
        for (int i = 0; i < 4; ++i) TypeAndEnter(input, columns[i], fields[static_cast<std::size_t>(i)]);
    }

    std::fputs(GridAsTsv(bench.logGrid).c_str(), stdout);

    // A failed save names itself in a message, already on standard error.
    if (options.output) {
        session.desktop().saveFileAnswers.push_back(*options.output);
        if (!bench.logPage().save()) return 1;
    }
    return 0;
}

}  // namespace

Runner DeclareLog(CLI::App& app) {
    auto options = std::make_shared<LogOptions>();
    app.add_option("--step", options->step, "the diameter step (跳径)");
    app.add_option("--fee", options->fee, "the unloading fee rate text (卸码费)");
    app.add_flag("--precise", options->precise, "values to the cent (精确计算)");
    app.add_option("--company", options->company, "the company box (制表单位)");
    app.add_option("--customer", options->customer, "the customer box (客户单位)");
    app.add_option("-o", options->output, "save the list as this calculation file");
    return [options] { return RunLog(*options); };
}

}  // namespace csb::cli
