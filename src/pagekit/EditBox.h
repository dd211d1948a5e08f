#pragma once

// A one-line edit box without pixels: the text, the page's text-changed
// handler and the view's refresh. The program and the user change the text
// through the same call, so the handler sees every change, including an
// assignment of the text the box already holds.

#include <string>
#include <utility>

#include "grid/Event.h"

namespace csb {

class EditBox {
public:
    EditBox() = default;
    explicit EditBox(std::string designText) : m_text(std::move(designText)) {}

    const std::string& text() const { return m_text; }

    // Stores the text, runs the text-changed handler once, then lets the
    // view show the text.
    void setText(std::string text) {
        m_text = std::move(text);
        onTextChanged();
        onChanged();
    }

    // The page's handlers; they read text().
    Event<void()> onTextChanged;
    // The view refreshes on this, after the page's handlers.
    Event<void()> onChanged;

private:
    std::string m_text;
};

}  // namespace csb
