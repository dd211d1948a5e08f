#include "pagekit/NumberCells.h"

#include "base/Numbers.h"
#include "pagekit/texts.h"

namespace csb {

std::optional<std::string> OddNumberNote(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const NumberReading reading = ReadNumber(text);
    if (reading.whole) return std::nullopt;
    return std::string(text::kOddNumberRead) + ToText(reading.value) + text::kOddNumberEnd;
}

}  // namespace csb
