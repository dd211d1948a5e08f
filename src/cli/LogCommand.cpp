// caisuanbao-cli log: enters lots of logs through the log page exactly as a
// clerk types them, then prints the list (and saves it with -o).
//
// Each input line is length<TAB>diameter<TAB>pieces<TAB>price[<TAB>mode].
// Each field is typed into its input cell followed by Enter; an empty field
// is passed over with Enter alone, so the cell keeps what it held (the
// diameter advanced by the step, say). A missing mode types an empty mode:
// per cubic metre.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cli/CliSession.h"
#include "cli/Commands.h"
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

bool ParseOptions(const Args& args, LogOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        auto optionalValue = [&](std::optional<std::string>& into) {
            std::string v;
            if (!value(v)) return false;
            into = v;
            return true;
        };
        bool ok = true;
        if (a == "--step")
            ok = value(options.step);
        else if (a == "--fee")
            ok = value(options.fee);
        else if (a == "--precise")
            options.precise = true;
        else if (a == "--company")
            ok = optionalValue(options.company);
        else if (a == "--customer")
            ok = optionalValue(options.customer);
        else if (a == "-o")
            ok = optionalValue(options.output);
        else
            ok = false;
        if (!ok) return false;
    }
    return true;
}

// What a clerk does in one input cell: go there, type (if anything), Enter.
void TypeAndEnter(Grid& input, int column, const std::string& text) {
    input.setCurrentCell(1, column);
    if (!text.empty()) input.beginEdit(text);
    input.pressKey(vk::Return);
}

}  // namespace

int RunLog(const Args& args) {
    LogOptions options;
    if (!ParseOptions(args, options)) return UsageError("log");

    CliSession session;
    Workbench& bench = session.bench();
    if (options.company) bench.companyBox.setText(*options.company);
    if (options.customer) bench.logCustomerBox.setText(*options.customer);
    if (options.precise) bench.clickPrecise();

    Grid& input = bench.inputGrid;
    bench.focus(input);
    TypeAndEnter(input, 0, options.step);
    // The fee text goes in as given; absent, the cell stays empty.
    input.setCurrentCell(1, 1);
    input.setText(1, 1, options.fee);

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
        input.setCurrentCell(1, 2);
        input.setText(1, 2, fields[4]);
        for (int i = 0; i < 4; ++i) TypeAndEnter(input, 3 + i, fields[static_cast<std::size_t>(i)]);
    }

    std::fputs(GridAsTsv(bench.logGrid).c_str(), stdout);

    if (options.output) {
        session.desktop().saveFileAnswers.push_back(*options.output);
        const std::size_t messages = session.desktop().messages.size();
        bench.logPage().save();
        if (session.desktop().messages.size() != messages) return 1;
    }
    return 0;
}

}  // namespace csb::cli
