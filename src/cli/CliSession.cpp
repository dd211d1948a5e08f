#include "cli/CliSession.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "base/FileIo.h"

namespace csb::cli {

namespace fs = std::filesystem;

void CliDesktop::message(const std::string& text, const std::string& caption) {
    ScriptedDesktop::message(text, caption);
    std::fprintf(stderr, "%s %s\n", caption.c_str(), text.c_str());
}

namespace {

// A folder of this run's own: made new (never one that was there before, so
// nobody else can have planted anything in it) and closed to other users.
// Without one the run cannot keep its settings apart from anybody's, and
// stops before it starts.
fs::path MakeScratchFolder() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    fs::path folder;
    std::string reason = ec ? "no temporary folder: " + ec.message() : std::string();
    if (!ec && MakePrivateFolder(base, "caisuanbao-cli-", folder, &reason)) return folder;
    std::fprintf(stderr, "caisuanbao-cli: cannot make a private scratch folder: %s\n", reason.c_str());
    std::exit(1);
}

}  // namespace

CliSession::CliSession() : m_folder(MakeScratchFolder()) {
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
