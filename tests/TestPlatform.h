#pragma once

// The few things tests need from the system, the same on Linux and Windows:
// environment variables, the process id, fresh folders.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

namespace csb::test {

inline void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

inline void UnsetEnv(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");  // an empty value removes the variable
#else
    ::unsetenv(name);
#endif
}

inline int ProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

// Where tests put files they write and flush often: a RAM folder where the
// system has one, keeping thousands of flushed writes quick.
inline std::filesystem::path QuickTemporaryFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// A new, empty folder under `base`, named `prefix` and a unique tail; an
// empty path when none could be made.
inline std::filesystem::path MakeFolder(const std::filesystem::path& base, const std::string& prefix) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            base / (prefix + std::to_string(ProcessId()) + "-" + std::to_string(random()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) return candidate;
    }
    return {};
}

// Makes every file write of this process fail beyond `bytes` bytes, the way
// a full disk or a quota does; root is not exempt. Windows has no such limit
// for a process: there set() is false and the tests that need it skip.
class FileSizeLimit {
public:
    static constexpr const char* kUnavailable = "Windows cannot limit the size of the files a process writes";

#ifdef _WIN32
    explicit FileSizeLimit(unsigned long long) {}
    bool set() const { return false; }
#else
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
#endif
};

}  // namespace csb::test
