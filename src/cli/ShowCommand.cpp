// caisuanbao-cli show FILE: a table file (.Kv, .Kvy) as tab-separated text,
// every row and column, hidden ones included.

#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "tables/TableFile.h"
#include "tables/TableText.h"

namespace csb::cli {

int RunShow(const Args& args) {
    if (args.size() != 1) return UsageError("show");
    Grid grid;
    std::string reason;
    if (!TableFile::Load(grid, args[0], &reason)) {
        std::fprintf(stderr, "caisuanbao-cli show: %s: %s\n", args[0].c_str(), reason.c_str());
        return 1;
    }
    const std::string tsv = GridAsTsv(grid);
    std::fwrite(tsv.data(), 1, tsv.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace csb::cli
