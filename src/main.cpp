// 材算宝: the desktop program.

#include <QApplication>

#include "gui/Program.h"
#include "gui/ScriptHooks.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    csb::gui::Program program;
    program.start();
    csb::gui::InstallScriptHooks(program);
    return app.exec();
}
