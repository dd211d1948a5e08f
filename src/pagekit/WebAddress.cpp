/*
 * Decides whether a text from a mail may be opened as a web address.
 */
#include "pagekit/WebAddress.h"

#include <algorithm>

namespace csb {

bool IsWebAddress(const std::string& text) {
    std::string head = text.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::size_t prefix = head.starts_with("http://") ? 7 : head.starts_with("https://") ? 8 : 0;
    // A bare prefix with nothing after it is refused.
    if (prefix == 0 || text.size() == prefix) return false;
    // Every byte is checked, prefix included: controls, space, DEL and backslash all reject.
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F || c == '\\';
    });
}

}  // namespace csb
