#pragma once

// Runs caisuanbao-cli as a child process, the way a script would, and
// collects its exit status, standard output and standard error.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace csb::test {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `args` is passed through the shell as written: quote where needed.
// `input` becomes the child's standard input.
inline CliResult RunCli(const std::string& args, const std::string& input = {}) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         ("csb-cli-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    fs::create_directories(dir);
    const fs::path in = dir / "in", out = dir / "out", err = dir / "err";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = std::string(CSB_CLI_PATH) + " " + args + " <'" + in.string() + "' >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    CliResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadWholeFile(out);
    result.err = ReadWholeFile(err);
    fs::remove_all(dir);
    return result;
}

}  // namespace csb::test
