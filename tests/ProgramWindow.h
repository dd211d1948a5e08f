#pragma once

// The program in its window, offscreen, on its own empty D: drive, with a
// scripted desktop: the settings store, the Workbench and MainWin, started.
// Members go in the reverse order: the window first, the drive last.

#include <memory>

#include "TestDrive.h"
#include "gui/MainWin.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "workbench/Workbench.h"

namespace csb::test {

struct ProgramWindow {
    explicit ProgramWindow(unsigned seed = 42) : window(std::make_unique<gui::MainWin>(bench)) {
        window->show();
        window->start(seed);
    }

    TestDrive drive;
    SettingsStore settings{SettingsStore::DefaultPath()};
    ScriptedDesktop desktop;
    Workbench bench{settings, desktop};
    std::unique_ptr<gui::MainWin> window;
};

}  // namespace csb::test
