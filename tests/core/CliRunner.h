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
inline std::string ReadWholeFile(const std::string& utf8Path) {
    return ReadWholeFile(PathFromUtf8(utf8Path));
}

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

#ifdef _WIN32
inline std::wstring Wide(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(
        CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

// Runs a command line with the three files as standard input, output and
// error; returns the exit status, or -1 when the process could not start.
inline int RunWindowsProcess(const std::string& commandLine, const std::filesystem::path& in,
                             const std::filesystem::path& out, const std::filesystem::path& err) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto open = [&](const std::filesystem::path& path, bool write) {
        return ::CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ, &inherit,
                             write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = open(in, false);
    startup.hStdOutput = open(out, true);
    startup.hStdError = open(err, true);
    std::wstring line = Wide(commandLine);
    PROCESS_INFORMATION process{};
    int status = -1;
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                         &process)) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (::GetExitCodeProcess(process.hProcess, &code)) status = static_cast<int>(code);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) ::CloseHandle(h);
    return status;
}
#endif

// `args` is passed through the shell as written, quoted for a POSIX shell
// with single quotes. `input` becomes the child's standard input.
inline CliResult RunCli(const std::string& args, const std::string& input = {}) {
    namespace fs = std::filesystem;
    const fs::path dir = MakeFolder(fs::temp_directory_path(), "csb-cli-");
    const fs::path in = dir / "in", out = dir / "out", err = dir / "err";
    std::ofstream(in, std::ios::binary) << input;
    CliResult result;
#ifdef _WIN32
    // No shell: the child gets the files as its standard handles. Windows
    // quotes with double quotes only; the command line goes as UTF-16, so
    // Chinese arguments arrive as they were written.
    std::string commandLine = "\"" + CliPath() + "\" " + args;
    std::replace(commandLine.begin(), commandLine.end(), '\'', '"');
    result.status = RunWindowsProcess(commandLine, in, out, err);
#else
    const std::string command =
        CliPath() + " " + args + " <'" + in.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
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
