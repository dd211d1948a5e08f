#pragma once

// A fresh, empty folder standing for the D: drive for the life of one test:
// CAISUANBAO_DRIVE_D points at it, and both go away afterwards.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace csb::test {

class TestDrive {
public:
    TestDrive() {
        // Settings writes are flushed to disk; a RAM folder keeps tests quick.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "csb-drive-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_root = pattern;
        if (const char* old = std::getenv(kVariable)) m_old = old;
        ::setenv(kVariable, m_root.c_str(), 1);
    }
    ~TestDrive() {
        if (m_old)
            ::setenv(kVariable, m_old->c_str(), 1);
        else
            ::unsetenv(kVariable);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TestDrive(const TestDrive&) = delete;
    TestDrive& operator=(const TestDrive&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    // Points the drive somewhere else (a place that cannot hold folders, say).
    void redirect(const std::filesystem::path& drive) { ::setenv(kVariable, drive.c_str(), 1); }

private:
    static constexpr const char* kVariable = "CAISUANBAO_DRIVE_D";
    std::filesystem::path m_root;
    std::optional<std::string> m_old;
};

}  // namespace csb::test
