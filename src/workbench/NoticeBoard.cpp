/*
 * Each method updates the open flag, the text or the colour, then calls changed() so the listener
 * hears of it; a closed board ignores tickBlink and close.
 */
#include "workbench/NoticeBoard.h"

namespace csb {

void NoticeBoard::tickBlink() {
    if (!m_open) return;
    m_color = m_random.draw(1, 2) == 1 ? kRed : kBlue;
    changed();
}

void NoticeBoard::close() {
    if (!m_open) return;
    m_open = false;
    changed();
}

void NoticeBoard::open() {
    // Notifies even when the board is already open, unlike close.
    m_open = true;
    changed();
}

void NoticeBoard::setText(std::string text) {
    m_text = std::move(text);
    changed();
}

}  // namespace csb
