// The baseline: the smallest Qt Widgets program with a window of the same
// size, up to its first paint. Prints the milliseconds since the process
// started.

#include <QApplication>
#include <QWidget>

#include "StartupClock.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("baseline"));
    window.setGeometry(50, 50, 800, 600);
    csb::bench::FirstPaint watch(&window);
    window.show();
    return app.exec();
}
