// 材算宝: the desktop program.

#include <QApplication>

#include "gui/Program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    csb::gui::Program program;
    program.start();
    return app.exec();
}
