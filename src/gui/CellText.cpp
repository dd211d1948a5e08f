#include "gui/CellText.h"

#include <QFontMetrics>

namespace csb::gui {

FittedText FitText(const QString& text, const QFont& font, int width) {
    FittedText fitted{font, text, true};
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || width <= 0) return fitted;
    if (QFontMetrics(font).horizontalAdvance(text) <= width) return fitted;

    fitted.whole = false;
    const int size = font.pixelSize();
    // A font given in points (not a cell font) is only cut.
    for (int pixels = size - 1; size > 0 && pixels >= kSmallestCellTextPixels; --pixels) {
        fitted.font.setPixelSize(pixels);
        if (QFontMetrics(fitted.font).horizontalAdvance(text) <= width) return fitted;
    }
    if (size > kSmallestCellTextPixels) fitted.font.setPixelSize(kSmallestCellTextPixels);
    // Bold letters are wider: at the smallest size the text may fit without.
    fitted.font.setBold(false);
    if (QFontMetrics(fitted.font).horizontalAdvance(text) <= width) return fitted;
    fitted.text = QFontMetrics(fitted.font).elidedText(text, Qt::ElideRight, width);
    return fitted;
}

}  // namespace csb::gui
