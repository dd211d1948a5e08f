#pragma once

// One run of the page code without a window: a Workbench over a settings
// file of its own in a private folder made new for the run (so the user's
// remembered fonts, widths and names are neither used nor changed, and every
// run computes the same), and a scripted desktop whose messages go to
// standard error as they are shown. A run that cannot have such a folder
// says so and ends with status 1 before it starts.

#include <filesystem>
#include <memory>
#include <string>

#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "workbench/Workbench.h"

namespace csb::cli {

class CliDesktop : public ScriptedDesktop {
public:
    void message(const std::string& text, const std::string& caption) override;
};

class CliSession {
public:
    CliSession();
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    Workbench& bench() { return *m_bench; }
    CliDesktop& desktop() { return m_desktop; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<SettingsStore> m_store;
    CliDesktop m_desktop;
    std::unique_ptr<Workbench> m_bench;
};

// Splits one line of standard input at TABs (a trailing CR is dropped).
std::vector<std::string> SplitFields(std::string line);

}  // namespace csb::cli
