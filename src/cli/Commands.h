#pragma once

// The subcommands of caisuanbao-cli. Each lives in its own file and returns
// the process exit status: 0 done, 1 failed, 2 usage error.

#include <string>
#include <vector>

namespace csb::cli {

using Args = std::vector<std::string>;  // the arguments after the subcommand name

struct Command {
    const char* name;
    const char* usage;  // one line, after "caisuanbao-cli "
    int (*run)(const Args& args);
};

int RunVolume(const Args& args);
int RunShow(const Args& args);
int RunReport(const Args& args);
int RunLog(const Args& args);
int RunSawn(const Args& args);

// Every subcommand, in the order the usage text lists them.
const std::vector<Command>& AllCommands();

// Prints "usage: caisuanbao-cli <usage>" to standard error and returns 2.
int UsageError(const Command& command);
int UsageError(const char* name);

}  // namespace csb::cli
