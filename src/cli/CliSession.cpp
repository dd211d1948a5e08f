#include "cli/CliSession.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace csb::cli {

namespace fs = std::filesystem;

void CliDesktop::message(const std::string& text, const std::string& caption) {
    ScriptedDesktop::message(text, caption);
    std::fprintf(stderr, "%s %s\n", caption.c_str(), text.c_str());
}

namespace {

fs::path MakeTemporaryFolder() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            base / ("caisuanbao-cli-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
        if (fs::create_directory(candidate, ec)) return candidate;
    }
    return base / "caisuanbao-cli";
}

}  // namespace

CliSession::CliSession() : m_folder(MakeTemporaryFolder()) {
    m_store = std::make_unique<SettingsStore>(m_folder / "Documents" / "Tencent Files" / "Kv" / "ule.dll");
    m_bench = std::make_unique<Workbench>(*m_store, m_desktop);
    m_bench->start(1);
}

CliSession::~CliSession() {
    m_bench.reset();
    std::error_code ec;
    fs::remove_all(m_folder, ec);
}

std::vector<std::string> SplitFields(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

}  // namespace csb::cli
