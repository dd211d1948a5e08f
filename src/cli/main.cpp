// caisuanbao-cli: the program's page code without a window, for batch work
// and scripts.

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/Commands.h"

namespace csb::cli {

const std::vector<Command>& AllCommands() {
    static const std::vector<Command> commands = {
        {"volume", "volume L D [N]", &RunVolume},
        {"show", "show FILE", &RunShow},
        {"log", "log [--step S] [--fee TEXT] [--precise] [--company TEXT] [--customer TEXT] [-o FILE.Kv]",
         &RunLog},
        {"sawn", "sawn [--precise] [--freight TEXT] [--company TEXT] [--customer TEXT] [-o FILE.Kv] < LINES",
         &RunSawn},
        {"report", "report receipt|transfer DIR [--title TEXT] [-o FILE.Kvy]", &RunReport},
    };
    return commands;
}

int UsageError(const Command& command) {
    std::fprintf(stderr, "usage: caisuanbao-cli %s\n", command.usage);
    return 2;
}

int UsageError(const char* name) {
    for (const Command& c : AllCommands())
        if (std::strcmp(c.name, name) == 0) return UsageError(c);
    return 2;
}

}  // namespace csb::cli

static int PrintUsage() {
    std::fprintf(stderr, "usage:\n");
    for (const auto& c : csb::cli::AllCommands()) std::fprintf(stderr, "  caisuanbao-cli %s\n", c.usage);
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 2) return PrintUsage();
    const std::string name = argv[1];
    for (const auto& c : csb::cli::AllCommands()) {
        if (name == c.name) return c.run(csb::cli::Args(argv + 2, argv + argc));
    }
    return PrintUsage();
}
