#pragma once

// The subcommands of caisuanbao-cli. Each lives in its own file: it declares
// its options and arguments on a CLI11 subcommand and hands back what runs
// once they are parsed. Every run returns the process exit status: 0 done,
// 1 a file could not be read or written, 2 a usage error.

#include <functional>
#include <vector>

namespace CLI {
class App;
}

namespace csb::cli {

using Runner = std::function<int()>;

struct Command {
    const char* name;
    const char* usage;    // one line, after "caisuanbao-cli "
    const char* summary;  // what it does, for --help
    // Declares the options on `app` and returns what runs with their values.
    Runner (*declare)(CLI::App& app);
};

Runner DeclareVolume(CLI::App& app);
Runner DeclareShow(CLI::App& app);
Runner DeclareLog(CLI::App& app);
Runner DeclareSawn(CLI::App& app);
Runner DeclareReport(CLI::App& app);
Runner DeclarePrint(CLI::App& app);
Runner DeclareExport(CLI::App& app);
Runner DeclareUpdateCheck(CLI::App& app);

// Every subcommand, in the order the usage text lists them.
const std::vector<Command>& AllCommands();

// Prints "usage: caisuanbao-cli <usage>" of the named subcommand to standard
// error and returns 2: for what the parser cannot check (the lines on
// standard input, say).
int UsageError(const char* name);

}  // namespace csb::cli
