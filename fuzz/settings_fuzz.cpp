// Any bytes at all as the settings file: reads must not crash and stay within
// their size bound, and a write that reports success must leave its key
// readable and every other key as it was.

#include "base/TextCodec.h"
#include "pagekit/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path g_folder;

void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(g_folder, ec);
}

const fs::path& Folder() {
    if (g_folder.empty()) {
        // Each write is flushed to the disk: a RAM folder keeps the runs fast.
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "csb-settings-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        g_folder = pattern;
        std::atexit(RemoveFolder);
    }
    return g_folder;
}

struct Setting {
    std::string_view section;
    std::string_view key;
};

constexpr Setting kSettings[] = {
    {csb::kSettingsSection, "制表单位"},
    {csb::kSettingsSection, "原木字体"},
    {csb::kSettingsSection, "company"},
    {csb::kSettingsSection, "k"},
    {"Other", "COMPANY"},
};
constexpr std::size_t kCount = sizeof kSettings / sizeof kSettings[0];

void Check(bool condition) {
    if (!condition) std::abort();
}

// Writes one key and checks the result against what was read before.
void WriteAndCheck(csb::SettingsStore& store, std::size_t index, std::string (&values)[kCount],
                   const std::string& value) {
    if (!store.write(kSettings[index].section, kSettings[index].key, value)) return;
    values[index] = value;
    for (std::size_t i = 0; i < kCount; ++i)
        Check(store.read(kSettings[i].section, kSettings[i].key) == values[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Folder() / "ule.dll";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    csb::SettingsStore store(file);
    std::string values[kCount];
    for (std::size_t i = 0; i < kCount; ++i) {
        values[i] = store.read(kSettings[i].section, kSettings[i].key);
        Check(csb::GbkLength(values[i]) <= 10239);
    }
    WriteAndCheck(store, 0, values, "木材厂" + std::to_string(size));
    WriteAndCheck(store, 2, values, "Timber & Co. " + std::to_string(size));
    return 0;
}
