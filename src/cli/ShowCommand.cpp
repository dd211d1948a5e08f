// caisuanbao-cli show FILE: a table file (.Kv, .Kvy) as tab-separated text,
// every row and column, hidden ones included.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "cli/Commands.h"
#include "tables/TableFile.h"
#include "tables/TableText.h"

namespace csb::cli {

namespace {

int RunShow(const std::string& path) {
    Grid grid;
    std::string reason;
    if (!TableFile::Load(grid, path, &reason)) {
        std::fprintf(stderr, "caisuanbao-cli show: %s: %s\n", path.c_str(), reason.c_str());
        return 1;
    }
    const std::string tsv = GridAsTsv(grid);
    std::fwrite(tsv.data(), 1, tsv.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

Runner DeclareShow(CLI::App& app) {
    auto path = std::make_shared<std::string>();
    app.add_option("FILE", *path, "a calculation file (.Kv) or a report file (.Kvy)")->required();
    return [path] { return RunShow(*path); };
}

}  // namespace csb::cli
