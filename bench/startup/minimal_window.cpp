// The baseline: the smallest Qt Widgets program with a window of the same
// size that paints one line of Chinese text in the font the program's lists
// use (黑体, drawn with the system's CJK font, 14 pixels, bold), up to its
// first paint. Both programs pay for the font database and the CJK font's
// loading, so the ratio shows what the program adds on top. Prints the
// milliseconds since the process started.

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QWidget>

#include "StartupClock.h"

namespace {

class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont font(QString::fromUtf8("黑体"));
        font.setPixelSize(14);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8("原木材积 锯材 合计 立方"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // As the program does: the Windows face is drawn with the CJK font here.
    QFont::insertSubstitution(QString::fromUtf8("黑体"), QStringLiteral("WenQuanYi Micro Hei"));
    TextWindow window;
    window.setWindowTitle(QStringLiteral("baseline"));
    window.setGeometry(50, 50, 800, 600);
    csb::bench::FirstPaint watch(&window);
    window.show();
    return app.exec();
}
