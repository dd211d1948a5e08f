#pragma once

// A fresh, empty folder standing for the D: drive for the life of one test:
// CAISUANBAO_DRIVE_D points at it, and both go away afterwards.

#include <filesystem>
#include <optional>
#include <string>

#include "TestPlatform.h"
#include "pagekit/SettingsStore.h"

namespace csb::test {

class TestDrive {
public:
    TestDrive() : m_root(MakeFolder(QuickTemporaryFolder(), "csb-drive-")), m_current(m_root) {
        if (const char* old = std::getenv(kVariable)) m_old = old;
        SetEnv(kVariable, m_root.string());
    }
    ~TestDrive() {
        if (m_old)
            SetEnv(kVariable, *m_old);
        else
            UnsetEnv(kVariable);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TestDrive(const TestDrive&) = delete;
    TestDrive& operator=(const TestDrive&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    // Points the drive somewhere else (a place that cannot hold folders, say).
    void redirect(const std::filesystem::path& drive) {
        m_current = drive;
        SetEnv(kVariable, drive.string());
    }

    // The settings file of a program whose drive D: is this folder.
    std::filesystem::path settingsFile() const {
#ifdef _WIN32
        // There the file's place is fixed on the real drive D:, which is not
        // a test's to write: the same path on this folder stands in for it.
        return m_current / "Documents" / "Tencent Files" / "Kv" / "ule.dll";
#else
        return SettingsStore::DefaultPath();
#endif
    }

private:
    static constexpr const char* kVariable = "CAISUANBAO_DRIVE_D";
    std::filesystem::path m_root;
    std::filesystem::path m_current;
    std::optional<std::string> m_old;
};

}  // namespace csb::test
