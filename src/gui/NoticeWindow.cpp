/*
 * Shows a NoticeBoard's text in a small top-level window placed near the lower right of the
 * primary screen. refresh copies the board's text, colour and blink interval onto the label and
 * the timer; each timer tick only calls the board's tickBlink, and closing the window stops the
 * timer and tells the board.
 */
#include "gui/NoticeWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "workbench/NoticeBoard.h"
#include "workbench/texts.h"

namespace csb::gui {

NoticeWindow::NoticeWindow(csb::NoticeBoard& board, QWidget* owner)
    : QWidget(owner, Qt::Window), m_board(board) {
    setObjectName("noticeWindow");
    // Closing deletes the window; the label and timer are its children and are deleted with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(text::kNoticeTitle));
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    resize(kWidth, kHeight);

    m_label = new QLabel(this);
    m_label->setObjectName("noticeLabel");
    m_label->setGeometry(0, 0, 280, 156);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setAutoFillBackground(false);  // the window shows through
    m_label->setTextFormat(Qt::PlainText);

    m_blink = new QTimer(this);
    m_blink->setObjectName("blinkTimer");
    connect(m_blink, &QTimer::timeout, this, [this] { m_board.tickBlink(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(placeOn(screen->availableGeometry()));
    refresh();
}

QPoint NoticeWindow::placeOn(const QRect& screen) {
    // Right edge flush with the free area, bottom 40 pixels above it: a free area at (0,0) of 1920
    // x 1040 gives (1632, 820).
    return {screen.x() + screen.width() - kWidth, screen.y() + screen.height() - kHeight - 40};
}

void NoticeWindow::refresh() {
    const QString text = QString::fromStdString(m_board.text());
    // Setting the text only when it changed spares the label a relayout and repaint on every
    // refresh.
    if (m_label->text() != text) m_label->setText(text);
    QPalette palette = m_label->palette();
    const Color color = m_board.textColor();
    // kDefaultColor means the window's own text colour; any other value is split into its red,
    // green and blue parts.
    palette.setColor(QPalette::WindowText, color == kDefaultColor
                                               ? this->palette().color(QPalette::WindowText)
                                               : QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    m_label->setPalette(palette);
    const int interval = m_board.blinkInterval();
    if (interval <= 0)
        m_blink->stop();
    else if (!m_blink->isActive() || m_blink->interval() != interval)
        m_blink->start(interval);
}

void NoticeWindow::closeEvent(QCloseEvent* event) {
    // Stopping first means no further tick reaches the board after it has been closed.
    m_blink->stop();
    m_board.close();
    QWidget::closeEvent(event);
}

}  // namespace csb::gui
