#include "grid/Cell.h"

#include <cstdlib>

namespace csb {

int LogFont::pixelSize() const {
    if (height == 0) return 12;
    return std::abs(height);
}

bool LogFont::sameLook(const LogFont& other) const {
    return faceName == other.faceName && height == other.height && weight == other.weight &&
           italic == other.italic && underline == other.underline && strikeOut == other.strikeOut;
}

SharedFont::SharedFont() noexcept {
    // One record for every default-made font, never freed: its count starts
    // at a share no cell holds, and cells made by static objects may give
    // theirs back after every static is gone.
    static Node* const node = new Node{LogFont{}, 1};
    m_node = node;
    ++m_node->shares;
}

SharedFont::SharedFont(const LogFont& font) : m_node(new Node{font, 1}) {}

LogFont& SharedFont::edit() {
    if (m_node->shares > 1) {
        Node* own = new Node{m_node->font, 1};
        release();
        m_node = own;
    }
    return m_node->font;
}

void FontRestyle::restyle(SharedFont& font) {
    m_started = true;
    m_from = font;
    LogFont changed = *font;
    m_change(changed);
    if (changed == *font)
        m_to = font;
    else
        m_to = SharedFont(changed);
    font = m_to;
}

}  // namespace csb
