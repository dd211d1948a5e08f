#include "grid/Cell.h"

#include <array>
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

void SharedFont::make(const LogFont& font) {
    Node* made = new Node{font, 1};
    release();
    m_node = made;
}

LogFont& SharedFont::edit() {
    if (m_node->shares > 1) {
        Node* own = new Node{m_node->font, 1};
        release();
        m_node = own;
    }
    return m_node->font;
}

namespace {

// The fonts restyles made lately on this thread. A list is styled row by row
// as it is entered, each time by a new restyle: they all hand out one record,
// so that the cells of the list share it and a later pass over them all finds
// each cell done at a glance.
const SharedFont& RecentFont(const LogFont& font) {
    static thread_local std::array<SharedFont, 4> recent;
    static thread_local std::size_t next = 0;
    for (const SharedFont& made : recent)
        if (*made == font) return made;
    SharedFont& slot = recent[next];
    next = (next + 1) % recent.size();
    slot.make(font);
    return slot;
}

}  // namespace

void FontRestyle::restyle(SharedFont& font) {
    m_started = true;
    m_from = font;
    LogFont changed = *font;
    m_change(changed);
    // Also a font the change leaves as it is: equal records become one.
    m_to = RecentFont(changed);
    font = m_to;
}

}  // namespace csb
