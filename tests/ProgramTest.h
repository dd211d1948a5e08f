#pragma once

// The program without a window, on its own empty D: drive: a Workbench over
// a settings file there, a scripted desktop, start-up run. Page tests derive
// from it and drive the Workbench the way a user does.

#include <memory>

#include <gtest/gtest.h>

#include "TestDrive.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "workbench/Workbench.h"

namespace csb::test {

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() { restart(); }

    // A fresh program on the same drive (what was stored there stays).
    void restart(unsigned seed = 7) {
        m_bench.reset();
        m_desktop = ScriptedDesktop{};
        m_store = std::make_unique<SettingsStore>(m_drive.settingsFile());
        m_bench = std::make_unique<Workbench>(*m_store, m_desktop);
        m_bench->start(seed);
    }

    Workbench& bench() { return *m_bench; }

    TestDrive m_drive;
    ScriptedDesktop m_desktop;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Workbench> m_bench;
};

}  // namespace csb::test
