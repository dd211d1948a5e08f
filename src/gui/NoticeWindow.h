#pragma once

// NoticeWindow: the maker's announcement, titled "公告：", 288 x 180 pixels at
// the lower right of the primary screen (40 pixels above its bottom edge).
// It draws the Workbench's NoticeBoard: the text in a transparent label,
// blinking red or blue on its own timer. Owned by the main window, modeless;
// closing it tells the board.

#include <QWidget>

class QLabel;
class QTimer;

namespace csb {
class NoticeBoard;
}

namespace csb::gui {

class NoticeWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 288;
    static constexpr int kHeight = 180;

    NoticeWindow(csb::NoticeBoard& board, QWidget* owner);

    QLabel* label() const { return m_label; }
    QTimer* blinkTimer() const { return m_blink; }

    // Where the window goes on a screen whose free area is `screen`.
    static QPoint placeOn(const QRect& screen);
    // Draws the board again (text, colour, timer).
    void refresh();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    csb::NoticeBoard& m_board;
    QLabel* m_label = nullptr;
    QTimer* m_blink = nullptr;
};

}  // namespace csb::gui
