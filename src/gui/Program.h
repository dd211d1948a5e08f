#pragma once

// The running program without its event loop: the settings store at its
// fixed place, the Qt desktop, the Workbench and the main window, built in
// that order. main() and the start-up benchmark both use it, so that what is
// measured is what runs.

#include <memory>

#include "gui/MainWin.h"
#include "gui/QtDesktop.h"
#include "pagekit/SettingsStore.h"
#include "workbench/Workbench.h"

namespace csb::gui {

class Program {
public:
    // Needs a QApplication. Maps the Chinese font names and loads Qt's own
    // Chinese texts first, so the window's widgets and Qt's dialogs (file
    // dialogs, message box buttons) find them.
    Program();
    ~Program();

    // Shows the window with the log page in front and runs the start-up
    // handler with the tick count as seed. CAISUANBAO_SHOW_PAGE=1 or 2 brings
    // the sawn or report page to the front instead (for screenshots).
    void start();

    MainWin& window() { return *m_window; }
    csb::Workbench& workbench() { return m_bench; }

private:
    csb::SettingsStore m_settings;
    QtDesktop m_desktop;
    csb::Workbench m_bench;
    std::unique_ptr<MainWin> m_window;
};

// Milliseconds since the computer started, as the seed of the generator.
unsigned TickCount();

// Loads Qt's Chinese translation (qtbase_zh_CN from the system's Qt
// translations) into the application, once. False when it is not installed:
// Qt's dialogs then stay in English.
bool InstallQtChineseTexts();

}  // namespace csb::gui
