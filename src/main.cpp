// 材算宝: the desktop program.

#include <QApplication>
#include <chrono>

#include "gui/Program.h"
#include "gui/ScriptHooks.h"
#include "pagekit/BackgroundWork.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        csb::gui::Program program;
        program.start();
        csb::gui::InstallScriptHooks(program);
        status = app.exec();
    }
    // The window is gone and a mailbox check still at work has been told to
    // stop; a moment for it to do so, never the server's whole time-out.
    csb::BackgroundWork::waitForAll(std::chrono::seconds(2));
    return status;
}
