#pragma once

// Runs caisuanbao-cli as a child process, the way a script would, and
// collects its exit status, standard output and standard error.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../TestPlatform.h"
#include "base/FileIo.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/wait.h>
#endif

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
inline std::string ReadWholeFile(const std::string& utf8Path) { return ReadWholeFile(PathFromUtf8(utf8Path)); }

// The program beside the test binary (on Windows the build path is a Linux
// one the child would not find).
inline std::string CliPath() {
#ifdef _WIN32
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return Utf8FromPath(std::filesystem::path(self).parent_path() / "caisuanbao-cli.exe");
#else
    return CSB_CLI_PATH;
#endif
}

// `args` is passed through the shell as written, quoted for a POSIX shell
// with single quotes. `input` becomes the child's standard input.
inline CliResult RunCli(const std::string& args, const std::string& input = {}) {
    namespace fs = std::filesystem;
    const fs::path dir = MakeFolder(fs::temp_directory_path(), "csb-cli-");
    const std::string in = Utf8FromPath(dir / "in"), out = Utf8FromPath(dir / "out"),
                      err = Utf8FromPath(dir / "err");
    std::ofstream(PathFromUtf8(in), std::ios::binary) << input;
    CliResult result;
#ifdef _WIN32
    // cmd.exe quotes with double quotes only; the outer pair keeps it from
    // taking the program's quotes for its own. The command goes as UTF-16, so
    // Chinese arguments arrive as they were written.
    std::string windowsArgs = args;
    std::replace(windowsArgs.begin(), windowsArgs.end(), '\'', '"');
    const std::string command = "\"\"" + CliPath() + "\" " + windowsArgs + " <\"" + in + "\" >\"" + out +
                                "\" 2>\"" + err + "\"\"";
    std::wstring wide(command.size(), L'\0');
    wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, command.data(),
                                                               static_cast<int>(command.size()), wide.data(),
                                                               static_cast<int>(wide.size()))));
    result.status = ::_wsystem(wide.c_str());
#else
    const std::string command =
        CliPath() + " " + args + " <'" + in + "' >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    result.out = ReadWholeFile(out);
    result.err = ReadWholeFile(err);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return result;
}

}  // namespace csb::test
