#pragma once

// The settings file: a private-profile text file ("[section]" lines and
// key=value lines, GBK on disk) at one fixed place. Nothing is cached: every
// read asks the file, every write replaces the file at once.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace csb {

inline constexpr std::string_view kSettingsSection = "程序配置";

class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file);

    // Where the settings live. On Windows D:\Documents\Tencent Files\Kv\ule.dll;
    // elsewhere the drive D: is the folder $CAISUANBAO_DRIVE_D when set, else
    // $XDG_DATA_HOME/caisuanbao/D (default ~/.local/share/caisuanbao/D), and
    // the rest of the path is kept.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& path() const { return m_path; }

    // The value of a key in section "程序配置": empty when the file, the
    // section or the key is missing, or the file cannot be read as text. At
    // most 10239 bytes (GBK) of value, cut at a character boundary. Leading
    // characters with codes up to 32 are skipped in the key; section and key
    // match without regard to ASCII letter case.
    std::string read(std::string_view key) const;
    std::string read(std::string_view section, std::string_view key) const;
    // Several keys of section "程序配置" from one reading of the file, in the
    // order asked.
    std::vector<std::string> read(std::initializer_list<std::string_view> keys) const;

    // Stores key=value in section "程序配置", replacing the key's value or
    // adding the key (and the section). Every other line of the file stays
    // byte for byte. The file is replaced atomically: a temporary file in the
    // same folder, then a rename. A value the key already reads as (a missing
    // key reads as empty) leaves the file untouched. Returns false when
    // nothing could be written.
    bool write(std::string_view key, std::string_view value);
    bool write(std::string_view section, std::string_view key, std::string_view value);

    bool exists() const;

    // First-start creation: the three folders above the file (failures
    // ignored), then the file with the empty section. Returns exists().
    bool create();

private:
    std::filesystem::path m_path;
};

}  // namespace csb
