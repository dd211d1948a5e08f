#include "paint/CellText.h"

#include <QFontMetrics>

namespace csb::paint {

FittedText FitText(const QString& text, const QFont& font, int width, int smallestPixels) {
    FittedText fitted{font, text, true};
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || width <= 0) return fitted;
    if (QFontMetrics(font).horizontalAdvance(text) <= width) return fitted;

    fitted.whole = false;
    const int size = font.pixelSize();
    // A font given in points (not a cell font) is only cut.
    for (int pixels = size - 1; size > 0 && pixels >= smallestPixels; --pixels) {
        fitted.font.setPixelSize(pixels);
        if (QFontMetrics(fitted.font).horizontalAdvance(text) <= width) return fitted;
    }
    if (size > smallestPixels) fitted.font.setPixelSize(smallestPixels);
    // Bold letters are wider: at the smallest size the text may fit without.
    fitted.font.setBold(false);
    if (QFontMetrics(fitted.font).horizontalAdvance(text) <= width) return fitted;
    fitted.text = QFontMetrics(fitted.font).elidedText(text, Qt::ElideRight, width);
    return fitted;
}

}  // namespace csb::paint
