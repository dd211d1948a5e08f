// The program's own start-up, exactly as main() runs it (settings store, Qt
// desktop, Workbench, main window, start-up handler), up to the first paint of
// the main window. Prints the milliseconds since the process started.

#include <QApplication>

#include "StartupClock.h"
#include "gui/Program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    csb::gui::Program program;
    csb::bench::FirstPaint watch(&program.window());
    program.start();
    return app.exec();
}
