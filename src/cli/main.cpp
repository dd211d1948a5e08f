// caisuanbao-cli: the program's page code without a window, for batch work
// and scripts.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli/Commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include "base/FileIo.h"
#endif

namespace csb::cli {

const std::vector<Command>& AllCommands() {
    static const std::vector<Command> commands = {
        {"volume", "volume L D [N]", "the unit volume of one log (and the line volume of N pieces)",
         &DeclareVolume},
        {"show", "show FILE", "a table file (.Kv, .Kvy) as tab-separated text", &DeclareShow},
        {"log",
         "log [--step S] [--fee TEXT] [--precise] [--company TEXT] [--customer TEXT] [-o FILE.Kv] < LINES",
         "lines of logs typed into the log page; prints the list", &DeclareLog},
        {"sawn", "sawn [--precise] [--freight TEXT] [--company TEXT] [--customer TEXT] [-o FILE.Kv] < LINES",
         "lines of sawn timber typed into the sawn page; prints the sheet", &DeclareSawn},
        {"report", "report receipt|transfer DIR [--title TEXT] [-o FILE.Kvy]",
         "the monthly report of a folder of calculation files", &DeclareReport},
        {"print",
         "print log|sawn|report FILE -o OUT.pdf [--title TEXT] [--company TEXT] [--paper A4|A5|B5|Letter] "
         "[--landscape]",
         "a page's print command, every page written to a PDF file", &DeclarePrint},
        {"export", "export log|sawn|report FILE -o OUT.xlsx",
         "opens a file on a page and exports the page's grid as a workbook", &DeclareExport},
        {"update-check", "update-check [--notice]",
         "what the update mailbox says: current or newer version (or, with --notice, the announcement)",
         &DeclareUpdateCheck},
    };
    return commands;
}

int UsageError(const char* name) {
    for (const Command& c : AllCommands()) {
        if (std::strcmp(c.name, name) == 0) {
            std::fprintf(stderr, "usage: caisuanbao-cli %s\n", c.usage);
            break;
        }
    }
    return 2;
}

}  // namespace csb::cli

namespace {

int PrintUsage() {
    std::fprintf(stderr, "usage:\n");
    for (const auto& c : csb::cli::AllCommands()) std::fprintf(stderr, "  caisuanbao-cli %s\n", c.usage);
    return 2;
}

// The arguments after the program's name as UTF-8 text, last first (as
// CLI11 takes them), with standard input, output and error set to bytes.
std::vector<std::string> ReversedArguments(int argc, char** argv) {
#ifdef _WIN32
    // argv is in the ANSI code page, which cannot hold every Chinese file
    // name; the wide command line can.
    (void)argc;
    (void)argv;
    std::vector<std::string> args;
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) args.push_back(csb::Utf8FromPath(wide[i]));
        ::LocalFree(wide);
    }
    // Output is the same bytes as on Linux (UTF-8, lines ending in LF), for
    // scripts and files; a console shows it as UTF-8 while we run.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    static const UINT consoleCodePage = ::GetConsoleOutputCP();
    if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8))
        std::atexit([] { ::SetConsoleOutputCP(consoleCodePage); });
#else
    std::vector<std::string> args(argv, argv + argc);
#endif
    if (!args.empty()) args.erase(args.begin());
    return std::vector<std::string>(args.rbegin(), args.rend());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace csb::cli;
    CLI::App app{"材算宝 without a window: the pages' own code for batch work and scripts", "caisuanbao-cli"};
    app.require_subcommand(1);
    // "/x" is an argument on every system, never a Windows-style option: a
    // folder such as /data/月报 must reach the command as typed.
    app.allow_windows_style_options(false);
    // A repeated option takes its last value, as scripts that append
    // options expect.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    std::map<const CLI::App*, std::pair<const Command*, Runner>> runners;
    for (const Command& command : AllCommands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.summary);
        runners[sub] = {&command, command.declare(*sub)};
    }

    try {
        app.parse(ReversedArguments(argc, argv));
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        for (const auto& [sub, entry] : runners) {
            if (sub->parsed()) {
                std::fprintf(stderr, "caisuanbao-cli %s: %s\n", entry.first->name, error.what());
                return UsageError(entry.first->name);
            }
        }
        return PrintUsage();
    }
    for (const auto& [sub, entry] : runners)
        if (sub->parsed()) return entry.second();
    return PrintUsage();
}
