#pragma once

// What NoticeWindow shows, without pixels: whether it is open, the
// announcement's text (empty until it has been fetched) and the text colour,
// which the blink timer draws anew, red or blue, every two seconds. The
// window draws it and is told of every change.

#include <functional>
#include <string>

#include "grid/Grid.h"
#include "workbench/Random.h"

namespace csb {

class NoticeBoard {
public:
    static constexpr Color kRed = Rgb(255, 0, 0);
    static constexpr Color kBlue = Rgb(0, 0, 255);
    static constexpr int kBlinkInterval = 2000;

    explicit NoticeBoard(Random& random) : m_random(random) {}

    bool isOpen() const { return m_open; }
    const std::string& text() const { return m_text; }
    // The text colour; kDefaultColor until the first blink.
    Color textColor() const { return m_color; }
    // Milliseconds; 0 while the window is closed.
    int blinkInterval() const { return m_open ? kBlinkInterval : 0; }

    // The blink timer ticked: a draw of 1 turns the text red, 2 blue.
    void tickBlink();
    // The user closed the window.
    void close();

    // The notice check opens the window and hands it the fetched text.
    void open();
    void setText(std::string text);

    // Runs after every change above.
    void onChange(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void changed() {
        if (m_listener) m_listener();
    }

    Random& m_random;
    bool m_open = false;
    std::string m_text;
    Color m_color = kDefaultColor;
    std::function<void()> m_listener;
};

}  // namespace csb
